# Writes the chapter and verse counts of data/canon/kjv_versification.txt as C++ constants.
# cmake -DSOURCE=<versification.txt> -DOUTPUT=<counts.inc> -P make_counts.cmake
file(STRINGS ${SOURCE} lines REGEX "^[0-9]+\\|")
set(book_chapters "")
set(chapter_verses "")
set(books 0)
set(chapters 0)
foreach(line IN LISTS lines)
  string(REPLACE "|" ";" fields "${line}")
  list(GET fields 2 count)
  list(GET fields 3 verses)
  string(REPLACE " " ", " verses "${verses}")
  string(APPEND book_chapters "${count}, ")
  string(APPEND chapter_verses "    ${verses},\n")
  math(EXPR books "${books} + 1")
  math(EXPR chapters "${chapters} + ${count}")
endforeach()
if(NOT books EQUAL 66 OR NOT chapters EQUAL 1189)
  message(FATAL_ERROR "${SOURCE}: ${books} books and ${chapters} chapters, expected 66 and 1189")
endif()
file(WRITE ${OUTPUT}.tmp
"// Made at build time from data/canon/kjv_versification.txt (King James Version).
constexpr uint8_t kKjvBookChapters[66] = {${book_chapters}};
constexpr uint8_t kKjvChapterVerses[1189] = {
${chapter_verses}};
")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
