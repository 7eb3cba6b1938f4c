// Texts read as references: Bible references completed, the kind a text most likely names, and
// the check of Strong's-number expressions, over the engine's own code in this process. Bible
// texts are read with the canon in memory (its book names); Strong's numbers need the real
// canon of the build's kavrel.dat, which has no book names until an installation gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app_core/bible_info.h"
#include "app_core/engine_bridge.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/program_globals.h"
#include "app_core/reference_texts.h"
#include "engine_api/creator.h"
#include "engine_refs/generic_reference.h"
#include "engine_refs/key_offset.h"
#include "section_ids/section_ids.h"
#include "foundation/data_kinds.h"
#include "testsupport/engine_env.h"

namespace {

using namespace foundation;

class Engine_Texts : public ::testing::Test {
 protected:
  explicit Engine_Texts(Tengine_test_environment::Tcanon canon) : env(canon) {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
  }
  ~Engine_Texts() override {
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  Tengine_test_environment env;
};

class Bible_Texts : public Engine_Texts {
 protected:
  Bible_Texts() : Engine_Texts(Tengine_test_environment::FIXTURE_CANON) {}
};

class Strongs_Texts : public Engine_Texts {
 protected:
  Strongs_Texts() : Engine_Texts(Tengine_test_environment::KAVREL_CANON) {}
};

TEST(Reference_Texts, TestamentPrefixesAreTakenOutWherever) {
  struct Case {
    const char* text;
    const char* stripped;
  } cases[] = {
      {"OT:25", "25"}, {"NT:25+OT:3", "25+3"}, {"25", "25"}, {"ot:25", "ot:25"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(app_core::Strip_Testament_Prefixes(c.text), c.stripped) << c.text;
}

TEST_F(Bible_Texts, ATypedReferenceIsTidiedAndCompleted) {
  struct Case {
    const char* text;
    const char* completed;
  } cases[] = {
      // Already a verse: only tidied.
      {"  john   3:16 ", "JOHN 3:16"},
      {"", ""},
      {"john 3", "JOHN 3:1"},
      {" john\t  3 ", "JOHN 3:1"},
      {"JOHN", "JOHN 1:1"},
      {"25", "25 1:1"},
      // Books whose names begin with a number.
      {"1 john", "1 JOHN 1:1"},
      {"1 John 3", "1 JOHN 3:1"},
      {"1 John 3 16", "1 JOHN 3:16"},
      // No number at the end: the first verse of the book.
      {"Grace", "GRACE 1:1"},
  };
  for (const Case& c : cases) EXPECT_EQ(app_core::Complete_Bible_Reference(c.text), c.completed) << c.text;
}

TEST_F(Bible_Texts, TheKindATextNamesBibleVersesRangesAndTopics) {
  struct Case {
    const char* text;
    uint8_t kind;
  } cases[] = {
      {"John 3:16", DK_Bible},
      {"john", DK_Bible},
      {"Jn 3", DK_Bible},
      {"1 John", DK_Bible},
      {"1 John 3", DK_Bible},
      {"Jn 3:16-18", DK_Commentary_Verse},
      {"Genesis 1:1-Exodus 2:3", DK_Commentary_Verse},
      // A "-" in a text that names no range is no verse range.
      {"Grace - and Peace", DK_Encyclopedia},
      {"Grace", DK_Encyclopedia},
      {"", DK_Encyclopedia},
  };
  for (const Case& c : cases) EXPECT_EQ(int(app_core::Guess_Reference_Kind(c.text)), int(c.kind)) << c.text;
}

// An engine reference whose text form is longer than any caller's buffer: it fills what it is
// given, as the engine's references do.
class Long_Reference : public Tgeneric_reference {
 public:
  void api_as_string(uint32_t, char* buffer, uint32_t size) override {
    const std::string text(600, 'x');
    const size_t n = std::min<size_t>(text.size(), size - 1);
    text.copy(buffer, n);
    buffer[n] = '\0';
  }
};

TEST_F(Bible_Texts, AGenericReferenceSpeaksInTheStyleAndIsCut) {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  const uint32_t john316 = bible.Verse_Key_From_String("John 3:16");
  const uint32_t john318 = bible.Verse_Key_From_String("John 3:18");
  const uint32_t john3 = bible.Chapter_As_Key("John 3");
  struct Case {
    uint32_t section;
    uint32_t first;
    uint32_t last;
    uint32_t style;
    const char* text;
  } cases[] = {
      {SECTION_BIBLE_TEXT, john316, john316, 0, "John 3:16"},
      {SECTION_BIBLE_TEXT, john316, john316, 2, "Jn 3:16"},
      {SECTION_BIBLE_TEXT, john316, john318, 0, "John 3:16-18"},
      {SECTION_CHAPTER_COMMENTARY, john3, john3, 0, "John 3"},
      // The text-section form; the work's name and the offsets are never asked for.
      {SECTION_GENERAL_TEXT, 12, 12, 0, "GENERAL_TEXT:(12,-2), (12,-2)"},
  };
  for (const Case& c : cases) {
    Tgeneric_reference reference(c.section, Tkey_offset(c.first, 0), Tkey_offset(c.last, 0));
    EXPECT_EQ(app_core::Generic_Reference_Text(c.style, &reference), c.text) << c.text;
  }
  EXPECT_EQ(app_core::Generic_Reference_Text(0, nullptr), "");
  Long_Reference long_reference;
  EXPECT_EQ(app_core::Generic_Reference_Text(0, &long_reference), std::string(511, 'x'));
}

TEST_F(Strongs_Texts, TheKindATextNamesStrongsNumbers) {
  struct Case {
    const char* text;
    uint8_t kind;
  } cases[] = {
      // Without a testament a number is tried as an Old Testament number first.
      {"25", DK_Lexicon},
      {" 2 5 ", DK_Lexicon},
      {"OT:25", DK_Lexicon},
      {"NT:5624", DK_Lexicon},
      {"nt:25", DK_Lexicon},
      {"25+26", DK_Englishmans},
      {"OT:25 | OT:26", DK_Englishmans},
      {"NT:99999", DK_Encyclopedia},
      {"25++26", DK_Encyclopedia},
  };
  for (const Case& c : cases) EXPECT_EQ(int(app_core::Guess_Reference_Kind(c.text)), int(c.kind)) << c.text;
}

TEST_F(Strongs_Texts, ExpressionsOfStrongsNumbers) {
  struct Case {
    bool new_testament;
    const char* text;
    bool valid;
    const char* message;
  } cases[] = {
      {false, "1+2", true, ""},
      {false, "1 | 2", true, ""},
      {true, "(5624)", false, "Syntax error"},
      {false, "1&(2|3)", false, "Missing Strongs number"},
      {false, "1++2", false, "Missing Strongs number"},
      {false, "+1", false, "Syntax error"},
      {false, "1+", false, "Syntax error"},
      {false, "12a", false, "Invalid character (\"a\") in expression"},
      {false, "OT:12", false, "Invalid character (\"O\") in expression"},
      {false, "", false, "No Strongs number"},
      {false, " \t", false, "No Strongs number"},
      // Blanks go first: 1 2 is the one number 12.
      {false, "1 2", true, ""},
      {true, "5624", true, ""},
      {true, "5625", false, "\"5625\" is not a valid Strong's number"},
      {false, "99999", false, "\"99999\" is not a valid Strong's number"},
      {true, "1-99999", false, "\"99999\" is not a valid Strong's number"},
  };
  for (const Case& c : cases) {
    std::string message = "left over";
    EXPECT_EQ(app_core::Validate_Strongs_Numbers(c.new_testament, c.text, message), c.valid) << c.text;
    EXPECT_EQ(message, c.message) << c.text;
  }
}

}  // namespace
