// The interlinear view through its api wrapper, over fixture Bibles with Strong's numbers: the
// segments of a verse from the word mapping (forward and reversed, the flags, the 9999 numbers),
// each line rendered into the recording interface with its tag offsets and the right-to-left
// direction only around Old Testament source text, a source work that is not installed, the
// reversal of word mappings, and the Strong's numbers behind a position of the target text.
//
// The fixture ("INT" maps "ORIG", the Hebrew and Greek text, onto the "KJV"):
//   John 1:1  ORIG  En arche en ho logos                 KJV  In the beginning was the Word
//             Strong's (KJV)  NT:1722 NT:746 NT:2258 NT:3588 NT:3056
//             alternate (ALT) NT:1722 NT:746 NT:1510 NT:3588
//             mapping  [1 51] [1 52 53] [1 54] [1 55] [1 56]
//   John 1:2  ORIG  houtos en en                         KJV  The same was
//             mapping  [2 53 51] [0 52]
//   Gen 1:1   ORIG  bereshit bara elohim et hashamayim   KJV  In the beginning God created the
//                                                             heaven and the earth
//             Strong's OT:7225 OT:1254 OT:430 OT:853 OT:8064 OT:9999
//             mapping  [1 51 52 53] [1 55] [1 54] [1] [1 56 57] [0 58]
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_api/interlinear_interface_api.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/strongs.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"
#include "testsupport/recording_render_interface.h"

namespace {

uint32_t verse(const char* text) { return BibleInfo.verse(text); }

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

std::string numbers(const std::vector<uint32_t>& keys) {
  std::string out;
  for (uint32_t k : keys) out += (out.empty() ? "" : " ") + std::string(Tstrongs_number(k).as_string(0));
  return out;
}

// The calls of a render that matter here, one per line: "tag TYPE OFFSET", "text TEXT" (the
// no-break space as "_"), "direction D"; style changes are left out.
std::vector<std::string> calls(const std::string& json) {
  std::vector<std::string> out;
  static const std::regex tag(R"re(\{"op":"add_tag","type":(\d+),"value":(\d+),"offset":(\d+),)re");
  static const std::regex text(R"re(\{"op":"add_text","text":"(.*)"\})re");
  static const std::regex direction(R"re(\{"op":"set_direction","direction":(\d+)\})re");
  size_t start = 0;
  for (size_t end; (end = json.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = json.substr(start, end - start);
    std::smatch m;
    if (std::regex_search(line, m, tag)) {
      out.push_back("tag " + m[1].str() + " " + m[3].str());
    } else if (std::regex_match(line, m, text)) {
      std::string t = m[1].str();
      for (size_t at; (at = t.find("\xC2\xA0")) != std::string::npos;) t.replace(at, 2, "_");
      out.push_back("text " + t);
    } else if (std::regex_match(line, m, direction)) {
      out.push_back("direction " + m[1].str());
    }
  }
  return out;
}

class Interlinear : public ::testing::Test {
 protected:
  Interlinear() {
    if (!Tstrongs_number::is_initialized()) Tstrongs_number::initialize(PersistentDataManager);
    kjv = works.add("KJV.KDR", "King James Version", "KJV");
    orig = works.add("ORIG.KDR", "Hebrew and Greek Texts", "ORIG");
    alt = works.add("ALT.KDR", "Alternate Strong's Numbers", "ALT");
    trn = works.add("TRN.KDR", "Transliteration", "TRN");
    par = works.add("PAR.KDR", "Parsings", "PAR");
    verse_text(kjv, "John 1:1", "In the beginning was the Word");
    verse_text(kjv, "John 1:2", "The same was");
    verse_text(kjv, "Gen 1:1", "In the beginning God created the heaven and the earth");
    verse_text(orig, "John 1:1", "En arche en ho logos");
    verse_text(orig, "John 1:2", "houtos en en");
    verse_text(orig, "Gen 1:1", "bereshit bara elohim et hashamayim");
    verse_text(trn, "John 1:1", "En Arche En Ho Logos");
    verse_text(par, "John 1:1", "PREP N-DSF V-IAI-3S T-NSM N-NSM");
    strongs(kjv, "John 1:1", {"NT:1722", "NT:746", "NT:2258", "NT:3588", "NT:3056"});
    strongs(kjv, "John 1:2", {"NT:3778", "NT:2258", "NT:1722"});
    strongs(kjv, "Gen 1:1", {"OT:7225", "OT:1254", "OT:430", "OT:853", "OT:8064", "OT:9999"});
    strongs(alt, "John 1:1", {"NT:1722", "NT:746", "NT:1510", "NT:3588"});
    interlinear = interlinear_work("INT.KDR", "Interlinear", {"ORIG", "KJV", "PAR"});
  }

  void verse_text(uint32_t id, const char* where, const char* text) {
    works.put_codes(id, SECTION_BIBLE_TEXT, verse(where), works.words(id, text));
  }
  void strongs(uint32_t id, const char* where, const std::vector<std::string>& numbers) {
    works.put_codes(id, SECTION_ENGLISHMANS, verse(where), Tfixture_works::strongs(numbers));
  }
  // An interlinear work whose names are (source, target, parsings), with the fixture's mappings.
  uint32_t interlinear_work(const char* file, const char* brief, const std::vector<std::string>& names) {
    const uint32_t id = works.add(file, std::string(brief) + " Work", brief);
    works.add_names(id, SECTION_REFERENCE_WORKS, names);
    works.put_u32s(id, SECTION_GENERAL_DATA, GD_INTERLINEAR, {0, 1});
    works.put_u32s(id, SECTION_GENERAL_DATA, GD_PARSINGS, {2});
    works.put_values(id, SECTION_INTERLINEAR, verse("John 1:1"), {1, 51, 1, 52, 53, 1, 54, 1, 55, 1, 56});
    works.put_values(id, SECTION_INTERLINEAR, verse("John 1:2"), {2, 53, 51, 0, 52});
    works.put_values(id, SECTION_INTERLINEAR, verse("Gen 1:1"),
                     {1, 51, 52, 53, 1, 55, 1, 54, 1, 1, 56, 57, 0, 58});
    return id;
  }
  Tinterlinear_interface_api* view(uint32_t work) {
    return new Tinterlinear_interface_api(work, trn, kjv, alt, NO_REFERENCE_WORK);
  }
  // Each segment as "source | target | transliterated | parsings | Strong's | alternate".
  static std::vector<std::string> segments(Tinterlinear_interface_api& v) {
    std::vector<std::string> out;
    const Tinterlinear_interface& i = v.interlinear_interface();
    for (uint32_t s = 0; s < v.segment_count(); ++s) {
      const auto& g = i.segment(s);
      out.push_back(joined(g.source) + " | " + joined(g.target) + " | " + joined(g.transliterated) +
                    " | " + joined(g.parsings) + " | " + numbers(g.strongs) + " | " +
                    numbers(g.alternate_strongs));
    }
    return out;
  }

  Tengine_test_environment env;
  Tfixture_works works;
  uint32_t kjv, orig, alt, trn, par, interlinear;
};

TEST_F(Interlinear, SegmentsOfAVerse) {
  std::unique_ptr<Tinterlinear_interface_api> v(view(interlinear));
  EXPECT_EQ(v->source(), orig);
  EXPECT_EQ(v->target(), kjv);
  EXPECT_EQ(v->parsings(), par);  // located through the interlinear work's item 50
  EXPECT_EQ(v->interlinear(), interlinear);
  ASSERT_TRUE(v->set_verse(verse("John 1:1")));
  EXPECT_EQ(v->verse(), verse("John 1:1"));
  EXPECT_EQ(segments(*v), (std::vector<std::string>{
                              "En | In | En | PREP | NT:1722 | NT:1722",
                              "arche | the beginning | Arche | N-DSF | NT:746 | NT:746",
                              "en | was | En | V-IAI-3S | NT:2258 | NT:1510",
                              "ho | the | Ho | T-NSM | NT:3588 | NT:3588",
                              "logos | Word | Logos | N-NSM | NT:3056 | ",
                          }));
  // Two source words in one phrase, then a phrase of no source word that takes the next Strong's
  // number.
  ASSERT_TRUE(v->set_verse(verse("John 1:2")));
  EXPECT_EQ(segments(*v), (std::vector<std::string>{"houtos en | was The |  |  | NT:3778 NT:2258 | ",
                                                    " | same |  |  | NT:1722 | "}));
  // A verse without a mapping has no segments; an invalid verse is refused.
  EXPECT_TRUE(v->set_verse(verse("John 1:3")));
  EXPECT_EQ(v->segment_count(), 0u);
  EXPECT_FALSE(v->set_verse(0xFFFFFFFFu));
}

TEST_F(Interlinear, FlagsTakeEffectAtTheNextVerse) {
  std::unique_ptr<Tinterlinear_interface_api> v(view(interlinear));
  // The 9999 number of the last phrase hides its segment unless asked for.
  ASSERT_TRUE(v->set_verse(verse("Gen 1:1")));
  EXPECT_EQ(v->segment_count(), 5u);
  v->set_show_9999_numbers(true);
  EXPECT_EQ(v->segment_count(), 5u);
  ASSERT_TRUE(v->set_verse(verse("Gen 1:1")));
  ASSERT_EQ(v->segment_count(), 6u);
  EXPECT_EQ(segments(*v)[5], " | and |  |  | OT:9999 | ");
  EXPECT_EQ(segments(*v)[3], "et |  |  |  | OT:853 | ");
  // Reversed: one segment per run of target words, each with the source words it comes from
  // ("and" comes from the 9999 number and goes; the last two words are mapped by no phrase).
  v->set_show_9999_numbers(false);
  v->set_reverse_mapping(true);
  v->set_reverse_target(true);
  ASSERT_TRUE(v->set_verse(verse("Gen 1:1")));
  EXPECT_TRUE(v->reverse_mapping());
  EXPECT_EQ(segments(*v), (std::vector<std::string>{
                              "bereshit |  beginning the In |  |  | OT:7225 | ",
                              "elohim | God |  |  | OT:430 | ",
                              "bara | created |  |  | OT:1254 | ",
                              "hashamayim |  heaven the |  |  | OT:8064 | ",
                          }));
}

TEST_F(Interlinear, LinesRenderWithTheirTagOffsets) {
  std::unique_ptr<Tinterlinear_interface_api> v(view(interlinear));
  Trecording_render_interface ri;
  v->set_render_interface(&ri);
  ASSERT_TRUE(v->set_verse(verse("John 1:1")));
  const uint32_t key = verse("John 1:1");
  struct Case {
    const char* line;
    void (Tinterlinear_interface_api::*render)(uint32_t);
    uint32_t segment;
    std::vector<std::string> calls;
  };
  auto strongs_tag = [&](uint32_t segment, uint32_t j, uint32_t flag) {
    return "tag 9 " + std::to_string(key * 65536u + segment * 128 + j * 2 + flag);
  };
  const Case cases[] = {
      // A New Testament source line sends no direction.
      {"source", &Tinterlinear_interface_api::render_source, 1, {"tag 12 1", "text arche"}},
      {"target", &Tinterlinear_interface_api::render_target, 1, {"tag 12 1025", "text the_beginning"}},
      {"target of segment 3", &Tinterlinear_interface_api::render_target, 3, {"tag 12 1027", "text the"}},
      {"transliterated", &Tinterlinear_interface_api::render_transliterated, 1,
       {"tag 12 1048577", "text Arche"}},
      {"parsings", &Tinterlinear_interface_api::render_parsings, 0,
       {"tag 30 1073741824", "text PREP"}},
      {"equal Strong's", &Tinterlinear_interface_api::render_strongs, 1, {strongs_tag(1, 0, 1), "text 746"}},
      {"different Strong's", &Tinterlinear_interface_api::render_strongs, 2,
       {"text <", strongs_tag(2, 0, 1), "text 2258", "text >"}},
      {"different alternate", &Tinterlinear_interface_api::render_alternate_strongs, 2,
       {"text <", strongs_tag(2, 0, 0), "text 1510", "text >"}},
      // A number that the other list lacks is followed by "?".
      {"Strong's without alternate", &Tinterlinear_interface_api::render_strongs, 4,
       {"text <", strongs_tag(4, 0, 1), "text 3056", "text ?", "text >"}},
      // An empty list renders one blank.
      {"empty alternate", &Tinterlinear_interface_api::render_alternate_strongs, 4, {"text  "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ri.clear();
    (v.get()->*c.render)(c.segment);
    EXPECT_EQ(calls(ri.lines()), c.calls) << ri.lines();
  }
  // An Old Testament source line is set right to left, and back after its words only.
  ASSERT_TRUE(v->set_verse(verse("Gen 1:1")));
  ri.clear();
  v->render_source(0);
  EXPECT_EQ(calls(ri.lines()), (std::vector<std::string>{"direction 1", "tag 12 0", "text bereshit",
                                                         "direction 0"}));
  ri.clear();
  v->render_target(0);
  EXPECT_EQ(calls(ri.lines()), (std::vector<std::string>{"tag 12 1024", "text In_the_beginning"}));
  // A segment beyond the verse's is refused.
  EXPECT_THROW(v->render_target(5), Xout_of_bounds);
}

// Each line's tag whole, as a client reads a hot spot: TAG_WORDS (12) with value 0 for the source
// (offset the segment number), the target (1024 + segment) and the transliteration
// (1048576 + segment), TAG_PARSINGS (30) from 1073741824 for the parsings; the reference work is
// 0xFFFFFFFE (-2) on every line. The offsets tell the row and the segment back.
TEST_F(Interlinear, TagsTellTheRowAndSegmentOfEachLine) {
  std::unique_ptr<Tinterlinear_interface_api> v(view(interlinear));
  Trecording_render_interface ri;
  v->set_render_interface(&ri);
  ASSERT_TRUE(v->set_verse(verse("John 1:1")));
  const struct {
    const char* row;
    void (Tinterlinear_interface_api::*render)(uint32_t);
    uint32_t segment;
    const char* tag;
  } lines[] = {
      {"source", &Tinterlinear_interface_api::render_source, 0,
       R"({"op":"add_tag","type":12,"value":0,"offset":0,"work":-2})"},
      {"source", &Tinterlinear_interface_api::render_source, 3,
       R"({"op":"add_tag","type":12,"value":0,"offset":3,"work":-2})"},
      {"target", &Tinterlinear_interface_api::render_target, 3,
       R"({"op":"add_tag","type":12,"value":0,"offset":1027,"work":-2})"},
      {"transliterated", &Tinterlinear_interface_api::render_transliterated, 3,
       R"({"op":"add_tag","type":12,"value":0,"offset":1048579,"work":-2})"},
      {"parsings", &Tinterlinear_interface_api::render_parsings, 3,
       R"({"op":"add_tag","type":30,"value":0,"offset":1073741827,"work":-2})"},
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(std::string(line.row) + " " + std::to_string(line.segment));
    ri.clear();
    (v.get()->*line.render)(line.segment);
    const std::string json = ri.lines();
    const size_t at = json.find("{\"op\":\"add_tag\"");
    ASSERT_NE(at, std::string::npos) << json;
    EXPECT_EQ(json.substr(at, json.find('\n', at) - at), line.tag);
    EXPECT_EQ(json.find("add_tag", json.find('\n', at)), std::string::npos) << json;  // one tag a line
    // The client's reading of the offset.
    const std::regex offset_of(R"("type":(\d+),"value":0,"offset":(\d+))");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(json, m, offset_of));
    const uint32_t type = uint32_t(std::stoul(m[1].str())), offset = uint32_t(std::stoul(m[2].str()));
    const char* row = type == 30 ? "parsings" : offset >= 1048576 ? "transliterated" : offset >= 1024 ? "target" : "source";
    const uint32_t base = type == 30 ? 1073741824u : offset >= 1048576 ? 1048576u : offset >= 1024 ? 1024u : 0u;
    EXPECT_STREQ(row, line.row);
    EXPECT_EQ(offset - base, line.segment);
  }
}

TEST_F(Interlinear, MissingSourceWorkLeavesItsWordsEmpty) {
  const uint32_t lost = interlinear_work("LOST.KDR", "Lost", {"Missing Hebrew", "KJV", "PAR"});
  std::unique_ptr<Tinterlinear_interface_api> v(view(lost));
  EXPECT_EQ(v->source(), NO_REFERENCE_WORK);
  EXPECT_EQ(v->target(), kjv);
  ASSERT_TRUE(v->set_verse(verse("Gen 1:1")));
  ASSERT_EQ(v->segment_count(), 5u);
  EXPECT_EQ(segments(*v)[0], " | In the beginning |  |  | OT:7225 | ");
  Trecording_render_interface ri;
  v->set_render_interface(&ri);
  v->render_source(0);
  EXPECT_EQ(calls(ri.lines()), (std::vector<std::string>{"direction 1", "tag 12 0", "text  ",
                                                         "direction 0"}));
}

TEST_F(Interlinear, DamagedLinksAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint32_t> links;  // item 10
    std::vector<uint32_t> parsings;  // item 50, none when empty
  };
  const Case cases[] = {
      {"no links", {}, {}},
      {"one link", {0}, {}},
      {"parsings of eight bytes", {0, 1}, {2, 2}},
  };
  uint32_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = "Damaged" + std::to_string(++n) + ".KDR";
    const uint32_t id = works.add(file, "Damaged " + std::to_string(n), file);
    works.add_names(id, SECTION_REFERENCE_WORKS, {"ORIG", "KJV", "PAR"});
    if (!c.links.empty()) works.put_u32s(id, SECTION_GENERAL_DATA, GD_INTERLINEAR, c.links);
    if (!c.parsings.empty()) works.put_u32s(id, SECTION_GENERAL_DATA, GD_PARSINGS, c.parsings);
    Tdll_exception::clear();
    EXPECT_THROW(Tinterlinear_interface_api(id, trn, kjv, alt, NO_REFERENCE_WORK), Xinvalid_data);
    EXPECT_NE(std::string(Tdll_exception::error_message()).find("Invalid size"), std::string::npos);
  }
  Tdll_exception::clear();
}

TEST_F(Interlinear, StrongsBehindATargetPosition) {
  Tinterlinear_interface i(interlinear, trn, kjv, alt, NO_REFERENCE_WORK);
  struct Case {
    uint32_t offset;  // code offset in the KJV's verse
    bool found;
    const char* numbers;
  };
  const Case cases[] = {{0, true, "1722"}, {1, true, "746"}, {2, true, "746"}, {3, true, "1510"},
                        {4, true, "3588"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    std::string result = "stale";
    EXPECT_EQ(i.kjv_to_strongs(verse("John 1:1"), c.offset, result), c.found);
    EXPECT_EQ(result, c.numbers);
  }
  std::string result = "stale";
  EXPECT_FALSE(i.kjv_to_strongs(verse("John 1:3"), 0, result));
  EXPECT_EQ(result, "");
}

TEST(InterlinearMapping, Reversal) {
  struct Case {
    const char* name;
    std::vector<uint32_t> flat;
    std::vector<uint32_t> reversed;
  };
  const Case cases[] = {
      {"two phrases crossed", {1, 52, 1, 51}, {1, 52, 1, 51}},
      // Target word 2 is not referenced: a phrase of its own with only its count.
      {"a gap", {1, 51, 1, 53}, {1, 51, 1, 1, 52}},
      // Two target words of one phrase make one phrase of count 2.
      {"a phrase of two target words", {1, 51, 52, 1, 53}, {2, 51, 1, 52}},
      // A phrase of no source word still numbers one source word.
      {"a phrase without source words", {0, 51, 1, 52}, {1, 51, 1, 52}},
      // Target words after the highest referenced one get no phrase.
      {"nothing after the last reference", {2, 51}, {1, 51, 52}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> flat = c.flat;
    Tinterlinear_mapping_interface::reverse(flat);
    EXPECT_EQ(flat, c.reversed);
  }
}

TEST(InterlinearWords, ReverseAndFilter) {
  std::vector<std::string> words{"a", "b", "c"};
  Tinterlinear_interface::reverse(words);
  EXPECT_EQ(words, std::vector<std::string>{" c b a"});
  std::vector<std::string> one{"a"};
  Tinterlinear_interface::reverse(one);
  EXPECT_EQ(one, std::vector<std::string>{"a"});
}

}  // namespace
