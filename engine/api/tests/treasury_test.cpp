// The treasury through its api wrapper, over a small treasury work against the Bible "KJV": the
// groups of a verse in the client's phrase order with their captions and references, edits
// written and read back, the verse lock between two wrappers, and the works that name no usable
// Bible.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_api/treasury_interface_api.h"
#include "engine_kvcomp/compiled_text.h"
#include "engine_refs/bible_info.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"

namespace {

uint32_t verse(const char* text) { return BibleInfo.verse(text); }

std::string passage(uint32_t first, uint32_t last) {
  std::string text = BibleInfo.verse_as_string(0, first);
  if (last != first) text += "-" + BibleInfo.verse_as_string(0, last);
  return text;
}

// A whole chapter or book as a passage.
std::string chapter(const char* text) {
  const Tbible_chapter c(BibleInfo.chapter(text));
  return passage(c.first_verse().key, c.last_verse().key);
}
std::string book(const char* text) {
  const Tbible_book b(BibleInfo.book(text));
  return passage(b.first_verse().key, b.last_verse().key);
}

class Treasury : public ::testing::Test {
 protected:
  Treasury() {
    kjv = works.add("KJV.KDR", "King James Version", "KJV");
    works.put_codes(kjv, SECTION_BIBLE_TEXT, verse("Gen 1:1"),
                    works.words(kjv, "In the beginning God created the heaven and the earth"));
    tsk = works.add("TSK.KDR", "Treasury of Scripture Knowledge", "TSK");
    works.add_names(tsk, SECTION_REFERENCE_WORKS, {"Missing Bible", "KJV"});
    works.put_u32s(tsk, SECTION_GENERAL_DATA, GD_TREASURY_BIBLE, {1});
    // One stored verse range: Hebrews 11:3-4.
    works.put_u32s(tsk, SECTION_GENERAL_DATA, GD_VERSE_RANGE_ARRAY,
                   {(verse("Heb 11:3") << 16) | verse("Heb 11:4")});
    auto c = [](uint32_t range, uint32_t index) { return Tfixture_works::code(range, index); };
    const uint32_t general = c(CONTROL, 5), additional = c(CONTROL, 4), phrase = c(CONTROL, 6),
                   mark = c(CONTROL, 7), nop = c(CONTROL, 0);
    works.put_codes(tsk, SECTION_TREASURY, verse("Gen 1:1"), {
        general, c(VERSE, verse("John 1:1")), mark, c(CHAPTER, BibleInfo.chapter("Ps 33")),
        additional, c(BOOK, BibleInfo.book("Job")),
        phrase, c(PARAMETER, 1), c(PARAMETER, 3), c(VERSE, verse("Prov 8:22")), c(VERSE_RANGE, 0),
        nop, phrase, c(PARAMETER, 4), c(PARAMETER, 2), mark, c(VERSE, verse("Isa 45:18")),
        phrase, c(PARAMETER, 9), c(PARAMETER, 3),
        phrase, c(PARAMETER, 5), c(PARAMETER, 0)});
  }

  // Each client phrase as "caption: references", a reference as its passage with "*" when marked.
  static std::vector<std::string> groups(Ttreasury_interface_api& t) {
    std::vector<std::string> out;
    for (uint32_t p = 0; p < t.phrase_count(); ++p) {
      std::string line = std::string(t.phrase_text(p)) + ":";
      for (uint32_t r = 0; r < t.reference_count(p); ++r) {
        Tmarked_verse_range range{};
        t.get_reference(p, r, range);
        line += " " + passage(range.first, range.last) + (range.marked ? "*" : "");
      }
      out.push_back(line);
    }
    return out;
  }

  Tengine_test_environment env;
  Tfixture_works works;
  uint32_t kjv = NO_REFERENCE_WORK;
  uint32_t tsk = NO_REFERENCE_WORK;
};

TEST_F(Treasury, GroupsAndCaptionsInClientOrder) {
  Ttreasury_interface_api t(tsk);
  EXPECT_EQ(t.bible_version(), kjv);
  ASSERT_TRUE(t.set_verse(verse("Gen 1:1")));
  // The phrases first, in stored order; then the general and the additional group.
  EXPECT_EQ(groups(t), (std::vector<std::string>{
                           "In the beginning: Proverbs 8:22 Hebrews 11:3-Hebrews 11:4",
                           "God created: Isaiah 45:18*",
                           "*** Invalid position ***:",
                           ":",
                           "general references for verse: John 1:1 " + chapter("Ps 33") + "*",
                           "additional unclassified scriptures: " + book("Job"),
                       }));
  uint32_t index = 0, count = 0;
  t.get_phrase(1, index, count);
  EXPECT_EQ(index, 4u);
  EXPECT_EQ(count, 2u);
  EXPECT_TRUE(t.is_writable());
  EXPECT_FALSE(t.is_modified());
}

TEST_F(Treasury, VerseWithoutEntryHasTheTwoFixedGroups) {
  Ttreasury_interface_api t(tsk);
  ASSERT_TRUE(t.set_verse(verse("Gen 1:2")));
  EXPECT_EQ(groups(t), (std::vector<std::string>{"general references for verse:",
                                                 "additional unclassified scriptures:"}));
  // An invalid verse changes nothing.
  EXPECT_FALSE(t.set_verse(0xFFFFFFFFu));
  EXPECT_EQ(t.verse(), verse("Gen 1:2"));
}

TEST_F(Treasury, EditsAreWrittenAndReadBack) {
  {
    Ttreasury_interface_api t(tsk);
    ASSERT_TRUE(t.set_verse(verse("Gen 1:1")));
    t.append(0, {100, 102, true});
    Tmarked_verse_range back{};
    t.get_reference(0, 2, back);
    EXPECT_EQ(back.first, 100u);
    EXPECT_EQ(back.last, 102u);
    EXPECT_TRUE(back.marked);
    EXPECT_TRUE(t.is_modified());
    t.remove(1, 0, 0);  // nothing
    t.replace(1, 0, {verse("Isa 45:12"), verse("Isa 45:12"), false});
    t.insert(4, 0, {verse("Rev 4:11"), verse("Rev 4:11"), false});
    t.remove(5, 0, 1);  // the additional group is empty now
    t.write();
    EXPECT_FALSE(t.is_modified());
  }
  Ttreasury_interface_api again(tsk);
  ASSERT_TRUE(again.set_verse(verse("Gen 1:1")));
  const std::string added = passage(100, 102) + "*";
  EXPECT_EQ(groups(again),
            (std::vector<std::string>{
                "In the beginning: Proverbs 8:22 Hebrews 11:3-Hebrews 11:4 " + added,
                "God created: Isaiah 45:12",
                "*** Invalid position ***:",
                ":",
                "general references for verse: Revelation 4:11 John 1:1 " + chapter("Ps 33") + "*",
                "additional unclassified scriptures:",
            }));
}

// Removing no references changes nothing: on a verse just read the entry stays unmodified, so
// that write stores nothing; in any group, with an index at the end of the group or beyond it.
TEST_F(Treasury, RemovingNoReferencesLeavesAFreshVerseUnmodified) {
  const uint32_t changes = works.work(tsk)->changes();
  Ttreasury_interface_api t(tsk);
  for (const char* where : {"Gen 1:1", "Gen 1:2"}) {
    SCOPED_TRACE(where);
    ASSERT_TRUE(t.set_verse(verse(where)));
    const std::vector<std::string> before = groups(t);
    for (uint32_t phrase = 0; phrase < t.phrase_count(); ++phrase)
      for (uint32_t index : {0u, t.reference_count(phrase), 99u}) t.remove(phrase, index, 0);
    EXPECT_FALSE(t.is_modified());
    EXPECT_EQ(groups(t), before);
  }
  // Nothing was written: the verse without an entry still has none.
  t.write();
  EXPECT_EQ(works.work(tsk)->get(SECTION_TREASURY, verse("Gen 1:2")), "");
  EXPECT_EQ(works.work(tsk)->changes(), changes);
}

TEST_F(Treasury, SecondInterfaceOnAVerseIsNotWritable) {
  Tdll_exception::clear();
  auto* first = new Ttreasury_interface_api(tsk);
  Ttreasury_interface_api second(tsk);
  ASSERT_TRUE(first->set_verse(verse("Gen 1:1")));
  ASSERT_TRUE(second.set_verse(verse("Gen 1:1")));
  EXPECT_TRUE(first->is_writable());
  EXPECT_FALSE(second.is_writable());
  // The second reads the entry but may not change it.
  EXPECT_EQ(groups(second), groups(*first));
  EXPECT_THROW(second.append(0, {1, 1, false}), Xinvalid_operation);
  EXPECT_EQ(Tdll_exception::error_type(), ENGINE_ERROR_INVALID_OPERATION);
  EXPECT_NE(std::string(Tdll_exception::error_message()).find("No write access"), std::string::npos);
  EXPECT_THROW(second.remove(0, 0, 1), Xinvalid_operation);
  EXPECT_FALSE(second.is_modified());
  second.write();  // not writable: nothing happens
  // The first moves on: the verse is free for the next set_verse.
  ASSERT_TRUE(first->set_verse(verse("Gen 1:2")));
  EXPECT_FALSE(second.is_writable());
  ASSERT_TRUE(second.set_verse(verse("Gen 1:1")));
  EXPECT_TRUE(second.is_writable());
  // Ending a wrapper gives up its lock.
  first->api_destroy();
  Ttreasury_interface_api third(tsk);
  ASSERT_TRUE(third.set_verse(verse("Gen 1:2")));
  EXPECT_TRUE(third.is_writable());
  Tdll_exception::clear();
}

TEST_F(Treasury, WorksWithoutAUsableBibleAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint32_t> item;  // general-data item 29, none when empty
    const char* error;
  };
  const Case cases[] = {
      {"no item", {}, "Invalid size"},
      {"a name no work has", {0}, "Invalid Bible version"},
      {"an index beyond the names", {7}, "Invalid Bible version"},
      {"eight bytes", {1, 1}, "Invalid size"},
  };
  uint32_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = "Treasury" + std::to_string(++n) + ".KDR";
    const uint32_t id = works.add(file, std::string("Treasury ") + c.name, file);
    works.add_names(id, SECTION_REFERENCE_WORKS, {"Missing Bible", "KJV"});
    if (!c.item.empty()) works.put_u32s(id, SECTION_GENERAL_DATA, GD_TREASURY_BIBLE, c.item);
    Tdll_exception::clear();
    EXPECT_THROW(Ttreasury_interface_api t(id), Xinvalid_data);
    EXPECT_NE(std::string(Tdll_exception::error_message()).find(c.error), std::string::npos)
        << Tdll_exception::error_message();
  }
  Tdll_exception::clear();
}

}  // namespace
