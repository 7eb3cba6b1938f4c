#pragma once
// The Bible information service: the Bible canon (book names, keys of books, chapters and
// verses, reference ranges, abbreviation styles) as the program asks for it. It holds no data:
// every operation goes to the engine's Bible-information object (Engine_Bible_Info, fetched when
// the global managers are made) with the same arguments in the same order. Keys, book numbers,
// chapter and verse numbers and styles are the engine's unsigned 32-bit values.
//
// Texts come back whole, however long: the engine writes them into a buffer that grows until
// the text fits. An empty engine text is an empty string.
#include <cstdint>
#include <string>

namespace app_core {

class TBible_Info {
 public:
  std::string Book_As_String(uint32_t book, uint32_t style);
  void Book_Name_Append(const std::string& names);
  uint32_t Book_Name_Count();
  std::string Category_As_String(uint32_t category);
  std::string Chapter_As_String(uint32_t key, uint32_t format);
  // The range's first and last book, chapter numbers and verse numbers (all 0xFFFFFFFF for a
  // text that is no range).
  void Bible_Range_Information(const std::string& range, uint32_t& first_book, uint32_t& last_book,
                               uint32_t& first_chapter, uint32_t& last_chapter, uint32_t& first_verse,
                               uint32_t& last_verse);
  std::string Verse_As_String(uint32_t key, uint32_t format);
  std::string Verse_Range_As_String(uint32_t first_key, uint32_t last_key, uint32_t format);
  void Clear_Book_Name_Tables();
  void Clear_Category_Name_Table();
  uint32_t Default_Abbreviation_Style();
  uint32_t First_Book_Number_Of_Range(const std::string& range);
  // The first key of the range.
  uint32_t Parse_Reference(const std::string& range);
  uint32_t First_Verse_In_Book(const std::string& book);
  uint32_t Last_Key_In_Range(const std::string& range);
  uint32_t Last_Verse_In_Book(const std::string& book);
  bool Is_Valid_Verse_Range(const std::string& range);
  bool Is_Whole_Book(const std::string& range);
  bool Is_Whole_Chapter(const std::string& range);
  bool Is_Whole_Verse(const std::string& range);
  bool Is_Verse_Range(const std::string& range);
  uint32_t Chapters_In_Book(uint32_t book);
  uint32_t Verses_In_Chapter(uint32_t book, uint32_t chapter);
  std::string Range_In_Single_Book_As_String(uint32_t book, uint32_t first_chapter, uint32_t last_chapter,
                                             uint32_t first_verse, uint32_t last_verse);
  void Set_Categories(const std::string& categories);
  // Kept by the engine.
  void Set_Default_Abbreviation_Style(uint32_t style);
  uint32_t Verse_Key_From_String(const std::string& text);
  uint32_t Book_As_Key(const std::string& text);
  uint32_t Chapter_As_Key(const std::string& text);
  uint32_t First_Bible_Book();
  uint32_t First_Chapter();
  uint32_t First_Verse();
  uint32_t First_New_Testament();
  uint32_t Last_Bible_Book();
  uint32_t Last_Chapter();
  uint32_t Last_Verse();
  uint32_t Verses_In_Range(const std::string& range);
};

}  // namespace app_core
