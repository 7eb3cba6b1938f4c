// The decoder: the items it reads from code arrays, in both modes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "engine_kvcomp/compiled_text.h"
#include "engine_kvcomp/decoder.h"
#include "text_test_env.h"

namespace {

using text_test::converter;
using text_test::shared_words;

// Positions in the shared word table: the tests expect 521 to read as "and" and 11253 as "the", so
// these constants depend on the order of that table.
constexpr uint32_t SHARED_AND = 521;
constexpr uint32_t SHARED_THE = 11253;

// A test gives its codes to set, lets items walk the decoder to the end, and compares the single
// string that comes back.
class DecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name becomes part of the work's name, so the tests of this fixture do not
    // use one another's work.
    work = text_test::new_work(std::string("decoder-") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".kdr");
    decoder = std::make_unique<Tdecoder>(work.get(), shared_words(), converter());
    codes = _create_uintarray(0, 16);
  }
  // The code array is a plain pointer and needs this call; the work and the decoder are released
  // by their smart pointers.
  void TearDown() override { codes->DestroySelf(); }

  // Sets the array of (range, index) codes.
  void set(std::initializer_list<std::pair<uint32_t, uint32_t>> items, bool preparation) {
    codes->reset();
    for (auto [range, index] : items) codes->append(converter()->encoded(range, index));
    // The mode goes in before the codes, because the first item is asked for right after set
    // without an advance in between.
    decoder->set_text_preparation(preparation);
    decoder->set(*codes);
  }
  // The items from the current one on, each as its kind and the value of its accessor.
  std::string items() {
    std::string out;
    // next only looks at the current item and can be called repeatedly; advance moves on and
    // returns false at the end. The loop therefore starts from next, or the first item would be
    // lost.
    for (bool more = decoder->next() != Tdecoder_id::END; more; more = decoder->advance()) {
      out += out.empty() ? "" : " ";
      switch (decoder->next()) {
        case Tdecoder_id::TEXT: out += "TEXT:" + std::string(decoder->text()); break;
        case Tdecoder_id::CHARACTERS: out += "CHARACTERS:" + std::string(decoder->text()); break;
        case Tdecoder_id::SHARED_WORD: out += "SHARED_WORD:" + std::string(decoder->shared_word()); break;
        case Tdecoder_id::LOCAL_WORD: out += "LOCAL_WORD:" + std::string(decoder->local_word()); break;
        case Tdecoder_id::LOCAL_WORD_EX: out += "LOCAL_WORD_EX:" + std::string(decoder->local_word_ex()); break;
        case Tdecoder_id::SUFFIX: out += std::string("SUFFIX:") + decoder->suffix(); break;
        case Tdecoder_id::PREFIX: out += std::string("PREFIX:") + decoder->prefix(); break;
        case Tdecoder_id::INFIX: out += std::string("INFIX:") + decoder->infix(); break;
        case Tdecoder_id::STANDALONE: out += std::string("STANDALONE:") + decoder->standalone(); break;
        case Tdecoder_id::PARAMETER: out += "PARAMETER:" + std::to_string(decoder->word_mode()); break;
        case Tdecoder_id::SCALE:
          out += "SCALE:" + std::to_string(decoder->scale().x) + "," + std::to_string(decoder->scale().y);
          break;
        case Tdecoder_id::PHRASE:
          out += "PHRASE:" + std::to_string(decoder->phrase().index) + "," +
                 std::to_string(decoder->phrase().count);
          break;
        case Tdecoder_id::RECTANGLE: {
          const Trectangle& r = decoder->rectangle();
          // Prints the four sides and, after the slash, the number of topics. The cast is there
          // because topics returns a const array and count is called on a non-const one.
          out += "RECTANGLE:" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                 std::to_string(r.right) + "," + std::to_string(r.bottom) + "/" +
                 std::to_string(const_cast<Tnumeric_array_base&>(decoder->topics()).count());
          break;
        }
        case Tdecoder_id::TEXT_TYPE:
          // A text type carries its priority with it, so both are printed: type 2 with priority 4
          // reads "2@4".
          out += "TEXT_TYPE:" + std::to_string(decoder->text_type()) + "@" + std::to_string(decoder->priority());
          break;
        case Tdecoder_id::PRIORITY: out += "PRIORITY:" + std::to_string(decoder->priority()); break;
        case Tdecoder_id::VERSE: {
          // The caller owns the verse object and destroys it after taking its key.
          Tbible_verse_base* v = decoder->verse();
          out += "VERSE:" + std::to_string(v->as_key());
          v->DestroySelf();
          break;
        }
        case Tdecoder_id::PAGE: out += "PAGE:" + std::to_string(decoder->page()); break;
        case Tdecoder_id::LINK: out += "LINK:" + std::to_string(decoder->link()); break;
        case Tdecoder_id::MACRO: out += "MACRO:" + std::to_string(decoder->macro()); break;
        case Tdecoder_id::SCRIPT: out += "SCRIPT:" + std::to_string(decoder->script()); break;
        // An unexpected kind is printed with its number, so it shows up in the comparison instead
        // of vanishing.
        default: out += "kind " + std::to_string(static_cast<uint32_t>(decoder->next())); break;
      }
    }
    return out;
  }

  // Members are destroyed in reverse order, so the decoder, which was given a plain pointer to the
  // work, goes before the work does.
  std::unique_ptr<Tdatabase_text_work> work;
  std::unique_ptr<Tdecoder> decoder;
  Tnumeric_array_base* codes = nullptr;
};

TEST_F(DecoderTest, WordsAndPunctuationInBothModes) {
  set({{SHARED_WORDS, SHARED_THE}, {SHARED_WORDS, SHARED_AND}, {SUFFIX, ','}}, true);
  // Three codes become one text: a blank joins the two words, and the suffix follows without one.
  EXPECT_EQ(items(), "TEXT:the and,");
  // The end is stable: once items has reached it, next keeps saying END and advance keeps
  // returning false.
  EXPECT_EQ(decoder->next(), Tdecoder_id::END);
  EXPECT_FALSE(decoder->advance());
  set({{SHARED_WORDS, SHARED_THE}, {SHARED_WORDS, SHARED_AND}, {SUFFIX, ','}}, false);
  EXPECT_EQ(items(), "SHARED_WORD:the SHARED_WORD:and SUFFIX:,");
}

// In text-preparation mode a word's case mode is applied inside the text; read item by item, it
// is a PARAMETER item after the word.
TEST_F(DecoderTest, CaseModesBelongToTheirWord) {
  set({{PREFIX, '('}, {SHARED_WORDS, SHARED_THE}, {PARAMETER, INIT_CAP}, {SHARED_WORDS, SHARED_AND},
       {PARAMETER, UPPER}, {SUFFIX, ')'}},
      true);
  // Each mode changes the word before it: INIT_CAP makes "The" and UPPER makes "AND". The prefix
  // is followed directly by its word, and the blank falls between the two words.
  EXPECT_EQ(items(), "TEXT:(The AND)");
  set({{SHARED_WORDS, SHARED_THE}, {PARAMETER, INIT_CAP}}, false);
  EXPECT_EQ(items(), "SHARED_WORD:the PARAMETER:1");
}

TEST_F(DecoderTest, CharactersTakeTheirClosingSuffix) {
  set({{CONTROL, CONTROL_CHARACTERS}, {PREFIX, '('}, {SUFFIX, ')'}}, false);
  EXPECT_EQ(items(), "CHARACTERS:()");
  set({{CONTROL, CONTROL_CHARACTERS}, {PREFIX, '<'}, {PREFIX, '<'}, {SUFFIX, '>'}, {SUFFIX, '.'}}, false);
  // The run takes both prefixes and the first suffix, then closes. The '.' is also a suffix but
  // comes after the closing one, so it is an item of its own.
  EXPECT_EQ(items(), "CHARACTERS:<<> SUFFIX:.");
}

TEST_F(DecoderTest, ItemsWithTheirFollowingCodes) {
  set({{CONTROL, CONTROL_RECTANGLE}, {PARAMETER, 1}, {PARAMETER, 2}, {PARAMETER, 3}, {PARAMETER, 4},
       {TOPIC, 7}, {TOPIC, 8}, {CONTROL, CONTROL_SCALE}, {PARAMETER, 2}, {PARAMETER, 3},
       {CONTROL, CONTROL_PHRASE}, {PARAMETER, 5}, {PARAMETER, 6}, {TEXT_TYPE, 2}, {PRIORITY, 4},
       {PRIORITY, 4}, {VERSE, 2}, {RANGE_PAGE, 3}, {RANGE_LINK, 4}, {RANGE_MACRO, 5}, {RANGE_SCRIPT, 6}},
      false);
  // The rectangle takes four parameters and then topics until another kind of code comes, here 7
  // and 8, hence "/2". TEXT_TYPE takes only the first PRIORITY, which leaves the second as a
  // separate item.
  EXPECT_EQ(items(),
            "RECTANGLE:1,2,3,4/2 SCALE:2,3 PHRASE:5,6 TEXT_TYPE:2@4 PRIORITY:4 VERSE:2 PAGE:3 LINK:4 "
            "MACRO:5 SCRIPT:6");
}

// Codes that are no item are passed over on the way to the next item: no item comes twice.
TEST_F(DecoderTest, CodesThatAreNoItemAreSkipped) {
  set({{COMMON, 5}, {VERSE, 1}, {CONTROL, CONTROL_NEW_LINE}, {HIDDEN_VERSE, 3}, {VERSE, 2},
       {CONTROL, CONTROL_HEBREW}},
      false);
  // VERSE 1 is followed by two codes that are no item. It must still appear once, not once more
  // for each skipped code.
  EXPECT_EQ(items(), "VERSE:1 VERSE:2");
  set({{CONTROL, CONTROL_TAB}}, false);
  // With nothing but a skipped code in the array, the end is reached before any advance.
  EXPECT_EQ(decoder->next(), Tdecoder_id::END);
}

TEST_F(DecoderTest, AnEmptyArrayEndsAtOnce) {
  set({}, true);
  EXPECT_EQ(decoder->next(), Tdecoder_id::END);
  EXPECT_FALSE(decoder->advance());
}

// A new array starts afresh: no blank owed from the last word of the one before.
TEST_F(DecoderTest, ANewArrayOwesNoBlank) {
  set({{SHARED_WORDS, SHARED_THE}}, true);
  EXPECT_EQ(items(), "TEXT:the");
  set({{SHARED_WORDS, SHARED_AND}}, true);
  // The word "the" leaves a blank owed. If set did not drop it, this text would begin with a
  // blank.
  EXPECT_EQ(items(), "TEXT:and");
}

// Parameters cut off by the end of the array read as 0; nothing is read past the end.
TEST_F(DecoderTest, MissingParametersReadAsZero) {
  set({{CONTROL, CONTROL_SCALE}, {PARAMETER, 9}}, false);
  // Only the missing second parameter becomes 0; the 9 that is present is kept.
  EXPECT_EQ(items(), "SCALE:9,0");
  set({{TEXT_TYPE, 1}}, false);
  EXPECT_EQ(items(), "TEXT_TYPE:1@0");
}

TEST_F(DecoderTest, LocalWordsComeFromTheWork) {
  // The words are added after SetUp has made the decoder, so it has to see entries that were not
  // there when it was constructed.
  work->string_table(SECTION_LOCAL_WORDS)->add("Zed");
  work->string_table(SECTION_LOCAL_WORDS_EX)->add("Veldaro");
  set({{LOCAL_WORDS, 0}, {LOCAL_WORDS_EX, 0}, {LOCAL_WORDS_EX, 9}}, false);
  // Index 9 lies beyond the one word in the table and gives an item with empty text, not a failure
  // or an early end.
  EXPECT_EQ(items(), "LOCAL_WORD:Zed LOCAL_WORD_EX:Veldaro LOCAL_WORD_EX:");
}

}  // namespace
