// The commentary manager over dynamic commentary works with book, chapter and verse-range notes:
// the note lists of a passage, the icons and counts of a verse, the search list, and the nearest
// range note of a passage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_refs/bible_info.h"
#include "engine_store/commentary_manager.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work_manager.h"
#include "kvutil/filepointer.h"
#include "platform/files.h"
#include "work_files.h"

namespace {

uint32_t verse(const char* text) { return Tverse_range(text).first_key(); }

// A note as "section first-last": passages and range keys in Bible text, book and chapter
// notes by their keys' texts, range keys as "#index"; offsets in brackets when they are set.
std::string describe(const Tgeneric_reference& note) {
  auto position = [&](const Tkey_offset& at) {
    std::string text;
    switch (note.section()) {
      case SECTION_BOOK_COMMENTARY: text = BibleInfo.book_as_string(0, at.key); break;
      case SECTION_CHAPTER_COMMENTARY: text = BibleInfo.chapter_as_string(0, at.key); break;
      case SECTION_BIBLE_TEXT: text = BibleInfo.verse_as_string(0, at.key); break;
      default: text = "#" + std::to_string(at.key);
    }
    if (at.offset != Tkey_offset::NO_OFFSET) text += "[" + std::to_string(at.offset) + "]";
    return text;
  };
  return std::to_string(note.section()) + " " + position(note.first_value()) + "-" +
         position(note.last_value());
}

std::vector<std::string> describe(const Tgeneric_reference_list& notes) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < notes.count(); ++i) out.push_back(describe(notes[i]));
  return out;
}

class Commentary : public ::testing::Test {
 protected:
  Commentary() {
    for (int32_t account = 0; account < 4; ++account) Set_File_Space(account, INT32_MAX);
  }
  // A commentary work with range notes on the ranges given (in that order), chapter notes and
  // book notes on the chapters and books of the verses given.
  uint32_t commentary(const std::string& name, const std::vector<const char*>& ranges,
                      const std::vector<const char*>& chapters,
                      const std::vector<const char*>& books) {
    const std::string file = env.works() + "/" + name + ".KDR";
    Treference_work work = install_dynamic(file, false);
    for (const char* range : ranges) {
      const uint32_t key = work.api_add_verse_range(range);
      work.write(SECTION_VERSE_RANGE_COMMENTARY, key, range, uint32_t(std::strlen(range) + 1));
    }
    for (const char* chapter : chapters)
      work.write(SECTION_CHAPTER_COMMENTARY, BibleInfo.chapter_of_verse(verse(chapter)), "c", 2);
    for (const char* book : books)
      work.write(SECTION_BOOK_COMMENTARY, BibleInfo.book_of_verse(verse(book)), "b", 2);
    return work.id();
  }
  std::vector<std::string> notes_of(uint32_t work, const char* passage) {
    Tverse_range range(passage);
    Tgeneric_reference_list notes;
    manager.refwork_get_note_list(work, range, notes);
    return describe(notes);
  }

  Tengine_test_environment env;
  Tcommentary_manager manager;
};

TEST_F(Commentary, NoteListsOfAPassage) {
  const uint32_t work = commentary("Notes", {"Gen 1:1-3", "Gen 1:2", "Gen 2:1-4"}, {"Gen 1:1"},
                                   {"Gen 1:1"});
  // A range note is listed once for each verse that lists it, the chapter note once, the book
  // note last.
  EXPECT_EQ((std::vector<std::string>{"1 Genesis 1:1-Genesis 1:3", "5 Genesis 1-Genesis 1",
                                      "1 Genesis 1:1-Genesis 1:3", "1 Genesis 1:2-Genesis 1:2",
                                      "1 Genesis 1:1-Genesis 1:3", "4 Genesis-Genesis"}),
            notes_of(work, "Gen 1:1-3"));
  // A whole book gives its book note, whether the work has one or not.
  EXPECT_EQ((std::vector<std::string>{"4 Exodus-Exodus"}), notes_of(work, "Exo"));
  // A verse without range notes lists neither its chapter nor a range.
  EXPECT_EQ((std::vector<std::string>{"4 Genesis-Genesis"}), notes_of(work, "Gen 1:10"));

  Tverse_range range("Gen 1:3-2:1");
  Tgeneric_reference_list passages, keys, chapters, books;
  manager.get_verse_range_note_list(work, range, passages);
  manager.get_verse_range_note_key_list(work, range, keys);
  manager.get_chapter_note_list(work, range, chapters);
  manager.get_book_note_list(work, range, books);
  EXPECT_EQ((std::vector<std::string>{"1 Genesis 1:1[0]-Genesis 1:3[0]",
                                      "1 Genesis 2:1[0]-Genesis 2:4[0]"}),
            describe(passages));
  EXPECT_EQ((std::vector<std::string>{"43 #0[1]-#0[1]", "43 #2[1]-#2[1]"}), describe(keys));
  EXPECT_EQ((std::vector<std::string>{"5 Genesis 1-Genesis 1"}), describe(chapters));
  EXPECT_EQ((std::vector<std::string>{"4 Genesis-Genesis"}), describe(books));
}

TEST_F(Commentary, IconsAndSearchList) {
  const uint32_t verses = commentary("Verses", {"Gen 1:1-2"}, {}, {});
  const uint32_t both = commentary("Both", {"Gen 1:1"}, {"Gen 1:5"}, {});
  const uint32_t books = commentary("Books", {}, {}, {"Exo 1:1"});
  manager.set_participation_list({verses, 77, both, books});
  EXPECT_EQ((std::vector<uint32_t>{verses, both, books}), manager.participation_list());

  struct Case {
    const char* verse;
    bool verse_icon, chapter_icon, book_icon, multiple;
  };
  const Case cases[] = {
      {"Gen 1:1", true, true, false, true},    // two works with range notes, one chapter note
      {"Gen 1:2", true, true, false, true},    // one range note and the chapter note
      {"Gen 1:3", false, true, false, false},  // the chapter note only
      {"Exo 2:1", false, false, true, false},  // the book note only
      {"Lev 1:1", false, false, false, false},
  };
  for (const Case& c : cases) {
    const uint32_t key = verse(c.verse);
    EXPECT_EQ(c.verse_icon, manager.show_verse_icon(key)) << c.verse;
    EXPECT_EQ(c.chapter_icon, manager.show_chapter_icon(key)) << c.verse;
    EXPECT_EQ(c.book_icon, manager.show_book_icon(key)) << c.verse;
    EXPECT_EQ(c.verse_icon || c.chapter_icon || c.book_icon, manager.has_note(key)) << c.verse;
    EXPECT_EQ(c.multiple, manager.has_multiple_notes(key)) << c.verse;
  }
  EXPECT_TRUE(manager.has_note(verse("Gen 1:2"), verses));
  EXPECT_FALSE(manager.has_note(verse("Gen 1:2"), both));
  EXPECT_FALSE(manager.has_note(verse("Gen 1:2"), 77));

  // The first id comes first and only once.
  manager.set_rw_search_list({books, both, verses}, both);
  EXPECT_EQ((std::vector<uint32_t>{both, books, verses}), manager.search_list());
  manager.set_rw_search_list({verses, books}, Tcommentary_manager::NO_FIRST_WORK);
  EXPECT_EQ((std::vector<uint32_t>{verses, books}), manager.search_list());
  manager.set_rw_search_list({verses, both, books}, Tcommentary_manager::NO_FIRST_WORK);

  Tverse_range range("Gen 1:2-5");
  std::vector<uint32_t> ranges, chapters, book_ids, other;
  manager.refwork_list(range, SECTION_VERSE_RANGE_COMMENTARY, ranges);
  manager.refwork_list(range, SECTION_CHAPTER_COMMENTARY, chapters);
  manager.refwork_list(range, SECTION_BOOK_COMMENTARY, book_ids);
  manager.refwork_list(range, SECTION_BIBLE_TEXT, other);
  EXPECT_EQ((std::vector<uint32_t>{verses}), ranges);
  EXPECT_EQ((std::vector<uint32_t>{both}), chapters);
  EXPECT_TRUE(book_ids.empty());
  EXPECT_TRUE(other.empty());

  const Tbible_reference_list list("Exo 3:1; Gen 1:5");
  EXPECT_TRUE(manager.has_note(books, list, SECTION_BOOK_COMMENTARY));
  EXPECT_TRUE(manager.has_note(both, list, SECTION_CHAPTER_COMMENTARY));
  EXPECT_FALSE(manager.has_note(verses, list, SECTION_VERSE_RANGE_COMMENTARY));

  // Every note of the search list, work by work.
  Tverse_range first("Gen 1:1");
  Tgeneric_reference_list notes;
  manager.get_note_list(first, notes);
  EXPECT_EQ((std::vector<std::string>{"1 Genesis 1:1-Genesis 1:2", "1 Genesis 1:1-Genesis 1:1",
                                      "5 Genesis 1-Genesis 1"}),
            describe(notes));
}

TEST_F(Commentary, NearestKey) {
  const uint32_t work =
      commentary("Ranges", {"Gen 5:1-3", "Gen 1:3-4", "Gen 3:4", "Gen 10:1-10", "Gen 7:1"}, {}, {});
  const uint32_t empty = commentary("Empty", {}, {"Gen 1:1"}, {});
  const Treference_work w(work);
  auto key_of = [&](const char* range) {
    Tverse_range wanted(range);
    return w.verse_range_to_index(&wanted);
  };
  struct Case {
    const char* passage;
    const char* range;
    bool found;
  };
  const Case cases[] = {
      {"Gen 1:4", "Gen 1:3-4", true},      {"Gen 1:1-3", "Gen 1:3-4", true},
      {"Gen 1:1", "Gen 1:3-4", false},  // before every range: the first one
      {"Gen 3:1-4", "Gen 3:4", true},      {"Gen 10:10", "Gen 10:1-10", true},
      {"Gen 7:1", "Gen 7:1", true},        {"Gen 5:2", "Gen 5:1-3", true},
      {"Gen 4:1", "Gen 3:4", false},       {"Gen 6:1", "Gen 5:1-3", false},
      {"Gen 11:1", "Gen 10:1-10", false},  {"Exo 1:1", "Gen 10:1-10", false},
  };
  for (const Case& c : cases) {
    bool found = !c.found;
    EXPECT_EQ(key_of(c.range), manager.find_nearest_key(work, c.passage, found)) << c.passage;
    EXPECT_EQ(c.found, found) << c.passage;
  }
  // A work without range notes, and no work.
  bool found = true;
  EXPECT_EQ(NO_KEY, manager.find_nearest_key(empty, "Gen 1:1", found));
  EXPECT_EQ(NO_KEY, manager.find_nearest_key(NO_REFERENCE_WORK, "Gen 1:1", found));
}

}  // namespace
