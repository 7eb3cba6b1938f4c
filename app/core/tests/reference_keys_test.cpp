// Bible keys, their texts in every book-name style and the keys of related data kinds, over the
// real canon of the build's kavrel.dat with the book names of the build's book_names.txt (as the
// set-up program writes them for an installation), and the book-name languages of the
// configuration store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/key_conversion.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/kind_relations.h"
#include "app_core/program_globals.h"
#include "app_core/query_reference.h"
#include "app_core/reference_texts.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "kvutil/intset.h"
#include "foundation/os_interface.h"
#include "foundation/vak_access.h"
#include "engine_refs/strongs.h"
#include "engine_store/engine_globals.h"
#include "kvpdm/pdm.h"
#include "platform/test_support.h"
#include "testsupport/engine_env.h"
#include "testsupport/book_names.h"

namespace {

using namespace foundation;

// The style loops run from 0 to 6, and the round-trip test asserts that this equals
// Book_Name_Count(), so a style added to the book names has to be counted here too.
constexpr int32_t STYLE_COUNT = 7;


// Each test gets a fresh environment, engine and set of managers. Style choices and other state
// held by the managers therefore last for one test only.
class Bible_Keys : public ::testing::Test {
 protected:
  // The member env is built before this body runs, so the canon environment already exists here.
  // The book names are written and the engine is installed before the managers are created.
  Bible_Keys() {
    Write_Book_Names();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
  }
  // Teardown runs in reverse: the managers are finalized while the engine is still installed, then
  // the engine pointer is cleared. The member env is destroyed only after this body.
  ~Bible_Keys() override {
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // The signed cast turns a key with the top bit set into a negative number, so callers can reject
  // a failed lookup with ASSERT_GE(key, 0) before casting back.
  static int32_t verse(const char* text) { return int32_t(app_core::Bible_Info().Verse_Key_From_String(text)); }
  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
};

// Every verse of the canon, written in each of the seven book-name styles, reads back as itself.
TEST_F(Bible_Keys, EveryVerseKeyRoundTripsThroughItsTextInEveryStyle) {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  // Ties the loop bound to the loaded names, so that no style goes untested.
  ASSERT_EQ(bible.Book_Name_Count(), uint32_t(STYLE_COUNT));
  const uint32_t first = bible.First_Verse(), last = bible.Last_Verse();
  // Verse keys are consecutive, so the distance between the ends plus one is the number of verses.
  // It also guards the loop below against an empty or reversed range.
  ASSERT_EQ(last - first + 1, 31102u);
  // Shared by all styles: after the tenth failure the inner loop stops, and it ends at once for
  // each remaining style, so one broken style cannot flood the log with thousands of lines.
  int failures = 0;
  for (int32_t style = 0; style < STYLE_COUNT; ++style) {
    for (uint32_t key = first; key <= last && failures < 10; ++key) {
      const std::string text = app_core::Bible_Reference_Text(key, style);
      if (text.empty() || app_core::Parse_Bible_Reference(text) != key) {
        ADD_FAILURE() << "style " << style << " key " << key << " text \"" << text << "\"";
        ++failures;
      }
    }
  }
}

TEST_F(Bible_Keys, PartsOfAVersesText) {
  struct Tcase {
    const char* verse;
    const char* book_part;
    // Names the chapter even for a book of one chapter: the verse text "Jude 5" omits it, yet its
    // chapter part is "Jude 1".
    const char* chapter_part;
    int32_t chapter, number;
  } cases[] = {
      {"1 John 3:16", "1 John", "1 John 3", 3, 16},
      {"Genesis 1:1", "Genesis", "Genesis 1", 1, 1},
      // A book of one chapter is written without its chapter.
      {"Jude 5", "Jude", "Jude 1", 1, 5},
      {"3 John 14", "3 John", "3 John 1", 1, 14},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.verse);
    const int32_t key = verse(c.verse);
    // A failed lookup must stop here, because the casts below would turn -1 into a huge unsigned
    // key.
    ASSERT_GE(key, 0);
    EXPECT_EQ(app_core::Bible_Book_Part(uint32_t(key), 0), c.book_part);
    EXPECT_EQ(app_core::Bible_Chapter_Part(uint32_t(key)), c.chapter_part);
    EXPECT_EQ(app_core::Key_Range_Information(uint32_t(key)), c.chapter);
    EXPECT_EQ(app_core::Verse_Number_Of_Key(uint32_t(key)), c.number);
  }
  // A key far beyond the canon gives an empty text or -1 and does not raise an error.
  EXPECT_EQ(app_core::Bible_Book_Part(0xFFFFFFF0u, 0), "");
  EXPECT_EQ(app_core::Key_Range_Information(0xFFFFFFF0u), -1);
  // Normalizing expands the short book name and keeps the range, with its end still written as a
  // verse number alone.
  EXPECT_EQ(app_core::Normalize_Bible_Range("jn 3:16-18"), "John 3:16-18");
}

// The verses tested are direct neighbours across the border, Malachi 4:6 and Matthew 1:1, so a
// border off by one verse either way fails.
TEST_F(Bible_Keys, TestamentBordersOfVersesAndStrongsNumbers) {
  const int32_t matthew = verse("Matthew 1:1");
  ASSERT_GE(matthew, 0);
  EXPECT_EQ(app_core::First_NT_Reference(), uint32_t(matthew));
  EXPECT_TRUE(app_core::Is_Old_Testament_Key(uint32_t(verse("Malachi 4:6"))));
  EXPECT_FALSE(app_core::Is_Old_Testament_Key(uint32_t(matthew)));
  struct Tcase {
    const char* number;
    bool hebrew;
  } cases[] = {
      {"OT:1", true}, {"OT:8674", true}, {"NT:1", false}, {"NT:2", false}, {"NT:5624", false},
  };
  for (const Tcase& c : cases) {
    const int32_t key = app_core::Strongs_Number_Key(c.number);
    ASSERT_GE(key, 0) << c.number;
    EXPECT_EQ(app_core::Is_Hebrew_Strongs_Key(uint32_t(key)), c.hebrew) << c.number;
  }
}

// A Strong's number is written whatever book-name style the reader chose for the Bible: the
// engine knows two forms of a number only (0 whole, 1 the number alone) and refuses the others,
// which write it whole.
TEST_F(Bible_Keys, StrongsNumbersAreWrittenWholeInEveryBibleStyle) {
  // The style is shared state of Bible_Info, which the loop overwrites, so it is saved here and
  // put back at the end.
  const uint32_t chosen = app_core::Bible_Info().Default_Abbreviation_Style();
  for (const char* number : {"NT:26", "OT:157"}) {
    const int32_t key = app_core::Strongs_Number_Key(number);
    ASSERT_GE(key, 0) << number;
    for (uint32_t style = 0; style < uint32_t(STYLE_COUNT); ++style) {
      SCOPED_TRACE(std::string(number) + " in style " + std::to_string(style));
      app_core::Bible_Info().Set_Default_Abbreviation_Style(style);
      // Style 1 is also the engine's own form of the number alone.
      EXPECT_EQ(app_core::Reference_Text_For_Kind(-1, DK_Lexicon, key), style == 1 ? std::string(number).substr(3) : number);
    }
  }
  app_core::Bible_Info().Set_Default_Abbreviation_Style(chosen);
}

// The engine as the program reaches it, handing out Strong's numbers that count how many are
// alive.
class Tcounting_creator final : public Tcreator {
 public:
  // The constructor adds one to the creator's live count and the destructor takes one off, so the
  // count returns to zero only when every number handed out has been destroyed.
  class Tcounted final : public Tstrongs_number {
   public:
    Tcounted(const std::string& text, int& live) : Tstrongs_number(text), live_(live) { ++live_; }
    ~Tcounted() override { --live_; }

   private:
    // A reference into the creator, which must therefore outlive the numbers it made.
    int& live_;
  };
  Tstrongs_number_api* strongs_num_from_string(const char* text) override {
    ++made;
    // A null text becomes an empty one, because a std::string may not be built from a null
    // pointer.
    return new Tcounted(text ? text : "", live);
  }
  // The made count only grows and proves that the engine was asked; live is the balance of objects
  // not yet destroyed.
  int made = 0, live = 0;
};

// Every routine that reads a Strong's number through the engine gives the engine's object back
// before it returns, whatever the text.
TEST_F(Bible_Keys, StrongsNumbersReadPerCallAreReleased) {
  Tcounting_creator counting;
  app_core::Use_Engine(&counting);
  for (const char* text : {"OT:25", "NT:5624", "G3588", "25", "OT:99999", "not a number", ""}) {
    SCOPED_TRACE(text);
    // The results are ignored, as only the release of the engine's objects matters here. The texts
    // include malformed, out-of-range and empty ones so that the failure paths are covered too.
    app_core::Strongs_Number_Key(text);
    app_core::Guess_Reference_Kind(text);
    app_core::Parse_Reference_For_Kind(text, -1, DK_Lexicon);
    EXPECT_EQ(counting.live, 0);
  }
  // Seven texts with at least two engine calls each make 14. Without this check the test would
  // also pass if no routine reached the counting creator.
  EXPECT_GE(counting.made, 14);
  // The counting creator is local, so the real engine must be back before it goes out of scope and
  // before the fixture finalizes the managers.
  app_core::Use_Engine(creator());
}

TEST_F(Bible_Keys, KeysConvertBetweenTheBibleAndItsCommentaryKinds) {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  const int32_t john = int32_t(bible.Book_As_Key("John"));
  const int32_t john3 = int32_t(bible.Chapter_As_Key("John 3"));
  const int32_t jude = int32_t(bible.Chapter_As_Key("Jude"));
  ASSERT_GE(john, 0);
  ASSERT_GE(john3, 0);
  // A chapter or book key converts to its first verse, and a verse converts to the chapter or book
  // holding it: John 3 gives John 3:1, and John 3:16 gives John 3. Pairs without a conversion give
  // -1, while a map and its legend share the key 4.
  struct Tcase {
    uint8_t from;
    int32_t key;
    uint8_t to;
    int32_t converted;
  } cases[] = {
      {DK_Commentary_Chapter, john3, DK_Bible, verse("John 3:1")},
      {DK_Commentary_Chapter, jude, DK_Bible, verse("Jude 1")},
      {DK_Commentary_Book, john, DK_Bible, verse("John 1:1")},
      {DK_Bible, verse("John 3:16"), DK_Commentary_Book, john},
      {DK_Bible, verse("John 3:16"), DK_Commentary_Chapter, john3},
      {DK_Treasury, verse("John 3:16"), DK_Interlinear, -1},
      {DK_Commentary_Book, john, DK_Commentary_Chapter, -1},
      {DK_Map, 4, DK_Photo, -1},
      {DK_Photo, 4, DK_Map, -1},
      {DK_Map, 4, DK_Map_Legend, 4},
      {DK_Bible, verse("John 3:16"), DK_Bible, verse("John 3:16")},
  };
  for (const Tcase& c : cases)
    EXPECT_EQ(app_core::Convert_Key_Kind(-1, c.from, c.key, -1, c.to), c.converted)
        << Data_Kind_Name(c.from) << " " << c.key << " -> " << Data_Kind_Name(c.to);
}

// Takes the place of the reference dialog: it records what it was asked to show and replies with a
// prepared answer.
class Trecording_dialog final : public app_core::TReference_Dialog_Face {
 public:
  bool Show_Reference_Dialog(const std::string& caption, bool verse_only, int32_t mode, std::string& text) override {
    // Recorded before text is overwritten, so the entry holds the text offered to the user, as in
    // "Verse Reference|verses|1|John 1:1".
    shown.push_back(caption + "|" + (verse_only ? "verses" : "any") + "|" + std::to_string(mode) + "|" + text);
    text = answer;
    return confirm;
  }
  std::vector<std::string> shown;
  std::string answer;
  bool confirm = true;
};

TEST_F(Bible_Keys, AQueriedReferenceIsReadAsACommentaryKey) {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  Trecording_dialog dialog;
  app_core::Set_Reference_Dialog_Face(&dialog);
  // The kind is passed in and out. A general commentary answered with "John" becomes a book
  // commentary with the book's key. A book commentary answered with "John 3:16-18" becomes a verse
  // commentary, yet returns -1. A cancelled or unreadable answer returns -1 and leaves the kind
  // alone.
  struct Tcase {
    uint8_t kind;
    const char* answer;
    bool confirm;
    std::string shown;
    int32_t key;
    uint8_t kind_after;
  } cases[] = {
      {DK_Commentary, "John", true, "Verse Reference|any|3|John 1:1", int32_t(bible.Book_As_Key("John")), DK_Commentary_Book},
      {DK_Commentary_Chapter, "John 3", true, "Verse Reference|verses|1|John 1:1", int32_t(bible.Chapter_As_Key("John 3")),
       DK_Commentary_Chapter},
      {DK_Commentary_Book, "John 3:16-18", true, "Verse Reference|verses|0|John 1:1", -1, DK_Commentary_Verse},
      {DK_Commentary_Verse, "John 3", false, "Verse Reference|verses|2|John 1:1", -1, DK_Commentary_Verse},
      {DK_Commentary, "Nowhere 3", true, "Verse Reference|any|3|John 1:1", -1, DK_Commentary},
      {DK_Bible, "John 3:16", true, "Verse Reference|verses|3|John 1:1", -1, DK_Bible},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::string(Data_Kind_Name(c.kind)) + " " + c.answer);
    dialog.shown.clear();
    dialog.answer = c.answer;
    dialog.confirm = c.confirm;
    uint8_t kind = c.kind;
    std::string text = "John 1:1";
    EXPECT_EQ(app_core::Query_Reference(-1, kind, text, false), c.key);
    EXPECT_EQ(dialog.shown, std::vector<std::string>{c.shown});
    EXPECT_EQ(int(kind), int(c.kind_after));
    // The answer comes back in text even when the dialog was cancelled or no key was found.
    EXPECT_EQ(text, c.answer);
  }
  uint8_t kind = DK_Book;
  std::string text = "John 1:1";
  try {
    app_core::Query_Reference(-1, kind, text, false);
    // Reached only if the call returns, since an unsupported kind must throw.
    ADD_FAILURE() << "a book was queried";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Unsupported section passed to Query_Reference");
  }
  // The dialog is a local object, so it is unregistered before it goes out of scope.
  app_core::Set_Reference_Dialog_Face(nullptr);
}

TEST_F(Bible_Keys, DateRangesAndOneValueArraysComeFromTheEngine) {
  // The codes here are 0 for a first range wholly before the second, 2 for one inside it, 4 for
  // one wholly after it, and 5 when the first text is not a date range.
  struct Tcase {
    const char* a;
    const char* b;
    uint32_t code;
  } cases[] = {
      {"100 AD - 200 AD", "300 AD - 400 AD", 0}, {"250 AD - 300 AD", "200 AD - 400 AD", 2},
      {"500 AD - 600 AD", "200 AD - 400 AD", 4}, {"xyz", "200 AD - 400 AD", 5},
  };
  for (const Tcase& c : cases) EXPECT_EQ(app_core::Compare_Date_Ranges(c.a, c.b), c.code) << c.a << " / " << c.b;
  Tuint_array_api_base* array = app_core::New_Uint_Array(4711);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->get_count(), 1u);
  EXPECT_EQ(array->get_element(0), 4711u);
  // The array comes from the engine and is handed back through the matching release routine, not
  // with delete.
  app_core::Destroy_Engine_Object(array);
}

// In these cases compatible kinds are also convertible, but not the reverse: a Bible key converts
// to a commentary chapter although the two kinds are not compatible.
TEST(KindRelations, CompatibleAndConvertibleKinds) {
  struct Tcase {
    uint8_t a, b;
    bool compatible, convertible;
  } cases[] = {
      {DK_Commentary_Verse, DK_Commentary, true, true},
      {DK_Commentary, DK_Commentary_Verse, true, true},
      {DK_Commentary_Book, DK_Commentary_Verse, false, false},
      {DK_Map, DK_Map_Legend, true, true},
      {DK_Photo_Legend, DK_Photo, true, true},
      {DK_Song_Text, DK_Song, true, true},
      {DK_Song, DK_Song_Music, false, false},
      {DK_Map, DK_Photo, false, false},
      {DK_Bible, DK_Bible, true, true},
      {DK_Bible, DK_Commentary_Chapter, false, true},
      {DK_Commentary_Verse, DK_Treasury, false, true},
      {DK_Interlinear, DK_Commentary, false, true},
      {DK_Bible, DK_Interlinear, false, false},
      {DK_Englishmans, DK_Commentary, false, false},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::string(Data_Kind_Name(c.a)) + " " + Data_Kind_Name(c.b));
    EXPECT_EQ(app_core::Kinds_Compatible(c.a, c.b), c.compatible);
    EXPECT_EQ(app_core::Kinds_Convertible(c.a, c.b), c.convertible);
  }
  for (int kind = 0; kind < 38; ++kind) {
    // Relies on the map and photo kinds, with their legends, having adjacent values, so inserting
    // another kind between them would change what is expected here. The encyclopedia counts as
    // graphic but not as a picture.
    const bool picture = (kind >= DK_Map && kind <= DK_Photo_Legend) || kind == DK_Timeline;
    EXPECT_EQ(app_core::Is_Picture_Kind(uint8_t(kind)), picture) << kind;
    EXPECT_EQ(app_core::Is_Graphic_Kind(uint8_t(kind)), picture || kind == DK_Encyclopedia) << kind;
  }
}

// The languages are read from the configuration store once, kept in upper case.
TEST(BookNameLanguages, ReadOnceFromTheConfigurationStore) {
  platform::TempRoot root;
  platform::create_directories(root.native("c/prog/veldaro"));
  Set_Program_File_Name(root.native("c/prog/veldaro/kavrel"));
  VAK_Write_String("Software\\Larkmoor\\Kavrel\\BookNames\\Languages", "|English|Deutsch|Francais");
  // The list is kept for the whole process, so anything read earlier must be dropped before the
  // new value can be seen.
  app_core::Forget_Book_Name_Languages();
  struct Tcase {
    int32_t index;
    const char* language;
  } by_index[] = {{-1, "ENGLISH"}, {0, "ENGLISH"}, {1, "DEUTSCH"}, {2, "FRANCAIS"}, {3, "ENGLISH"}};
  for (const Tcase& c : by_index) EXPECT_EQ(app_core::Book_Name_Language(c.index), c.language) << c.index;
  // The lookup ignores case, and an unknown language gives -1.
  EXPECT_EQ(app_core::Book_Name_Language_Index("deutsch"), 1);
  EXPECT_EQ(app_core::Book_Name_Language_Index("Latin"), -1);
  // Kept for the run: a later change of the store is not seen.
  VAK_Write_String("Software\\Larkmoor\\Kavrel\\BookNames\\Languages", "|Latin");
  EXPECT_EQ(app_core::Book_Name_Language_Index("Latin"), -1);
  app_core::Forget_Book_Name_Languages();
  // After forgetting, the next lookup reads the store again and finds the list that now holds
  // Latin alone.
  EXPECT_EQ(app_core::Book_Name_Language_Index("Latin"), 0);
  // Drops the test's list and closes the store while the temporary root still exists, so that
  // later tests in the process do not inherit either.
  app_core::Forget_Book_Name_Languages();
  Close_VAK();
  Set_Program_File_Name("");
}

}  // namespace
