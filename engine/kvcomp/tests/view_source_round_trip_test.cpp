// The renderer's view source read back by the text compiler. Every fixture record of the renderer
// (one of every kind of code, over the names of the fixture work) is rendered in view source and
// compiled over the same work; the record that comes out, rendered and compiled again, must hold
// the same codes. Lines of compiler source that use the tags whose source form needs care
// (languages, text types, hypertext ends, text items, error texts) must come back from their view
// source to the same codes. The one known difference is listed with its reason.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine_kvcomp/text_compiler.h"
#include "engine_kvcomp/valid_location.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "testsupport/renderer_fixture.h"
#include "text_compiler_env.h"

namespace text_compiler_test {
namespace {

// "RANGE:value" for each code, one blank between them.
std::string readable(const std::vector<uint32_t>& codes) {
  std::string out;
  for (uint32_t code : codes) {
    uint32_t range = 0, value = 0;
    UintConverter->decode(code, range, value);
    out += (out.empty() ? "" : " ") + std::to_string(range) + ":" + std::to_string(value);
  }
  return out;
}

class ViewSourceRoundTrip : public ::testing::Test, public renderer_fixture::Trenderer_fixture {
 protected:
  ViewSourceRoundTrip() {
    textcomp_initialize();
    for (Tvalid_location_base*& list : lists) list = create_validlocation();
  }
  ~ViewSourceRoundTrip() override {
    for (Tvalid_location_base* list : lists) list->DestroySelf();
  }

  // The codes the compiler makes of one line, with a fresh compiler over the fixture work (so
  // names resolve to the indexes the record was built with). The work's targets and pages are
  // forgotten first: each compile defines them anew.
  std::vector<uint32_t> compiled(const std::string& line, uint32_t& code) {
    work->delete_key(SECTION_GENERAL_DATA, GD_TARGETS);
    work->delete_key(SECTION_GENERAL_DATA, GD_PAGES);
    Treference_work handle(id);
    std::vector<std::string> content;
    auto* compiler = new Ttext_compiler(&handle, UintConverter, nullptr, lists[0], lists[1], lists[2], SharedWords,
                                        &env.logger, new Trecording_content(&content));
    compiler->reset_autotag_state();
    compiler->reset_cell_state();
    compiler->reset_hypertext_state();
    compiler->reset_popuplist_state();
    compiler->set_key(SECTION_DICTIONARY_TEXT, 7, nullptr);
    Tnumeric_array_base* codes = _create_uintarray(0, 16);
    Tpchar_base* view = _create_pchar_string(line.c_str());
    const TUEC result = compiler->compile(view, &codes);
    code = result.Code;
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < codes->count(); ++i) out.push_back((*codes)[i]);
    view->DestroySelf();
    codes->DestroySelf();
    compiler->DestroySelf();
    return out;
  }

  Tvalid_location_base* lists[3] = {};
};

// The fixture records are written by hand (local words where the shared words hold the word, no
// blank counts, codes that view source does not show), so the compiler's record of their source
// is its own canonical form of them; that record, rendered in view source and compiled again,
// must be the same record. The compiler's result for the fixture's source is pinned too.
TEST_F(ViewSourceRoundTrip, EveryFixtureRecordCompilesBackToItsCodes) {
  struct Tknown {
    uint32_t refusal;        // the compiler's code for the fixture record's source
    const char* refused;     // why that source is refused
  };
  const std::map<std::string, Tknown> known = {
      // A hypertext keeps only the first tag after its start: view source writes BEGIN_HYPERTEXT
      // and skips the code after the control, so a target without its own hypertext directive
      // comes out as a second hypertext start (refused), and a Bible-reference target is lost.
      {"hypertext", {9, "expected: a hypertext whose target has no hypertext directive of its own"}},
  };
  for (const renderer_fixture::Trecord_case& c : renderer_fixture::record_cases()) {
    const auto entry = known.find(c.name);
    const Tknown expected = entry == known.end() ? Tknown{0, nullptr} : entry->second;
    const std::string source = text(c.codes, true);
    uint32_t refusal = 0;
    const std::vector<uint32_t> record = compiled(source, refusal);
    EXPECT_EQ(expected.refusal, refusal)
        << c.name << ": " << source << " (" << (expected.refused ? expected.refused : "none expected") << ")";
    const std::string again_source = text(record, true);
    uint32_t again_refusal = 0;
    const std::vector<uint32_t> again = compiled(again_source, again_refusal);
    EXPECT_EQ(expected.refusal, again_refusal) << c.name << ": " << again_source;
    EXPECT_EQ(readable(record), readable(again)) << c.name << ": " << again_source;
  }
}

// Source lines whose codes have a source form that needs care: each is compiled, its record
// rendered in view source, and that source compiled again to the same codes.
TEST_F(ViewSourceRoundTrip, CompiledLinesComeBackFromTheirViewSource) {
  const char* const lines[] = {
      // A language opens its text type; the next language or ENGLISH closes it, the line's end
      // closes what is left (twice for the first of two languages).
      "<GREEK>logos <HEBREW>dabar <ENGLISH>word",
      "In <GREEK>logos <HEBREW>dabar",
      "<TRANSLITERATED_GREEK>logos, <TRANSLITERATED>x <ENGLISH>y",
      // Text types, nested, with punctuation after the end.
      "<BTT:Italic>In <BTT:Topic>the<ETT> beginning<ETT>, Faith",
      "In <BTT:Italic>the <ETT>beginning",
      // Hypertext ends with and without the blank after them.
      "<BEGIN_HELP_HYPERTEXT:Getting Started>Faith <END_HYPERTEXT>the",
      "<BEGIN_HYPERTEXT><TOPIC:Faith> Faith<END_HYPERTEXT> the",
      "In <TOPIC:Hope> the",
      // Text items that the renderer does not show, and an error text.
      "<PHRASE:3,2>In <MARK><ADDITIONAL><GENERAL>the",
      "In <ERROR:Unknown reference> the",
      // Items whose tag implies a blank after it and items whose tag does not, each with and
      // without a blank after the tag.
      "<HELP:Getting Started> the <HELP:Getting Started>the",
      "<OUTLINE:\\Exodus\\The crossing (14:1-31)> In <OUTLINE:\\Exodus\\The crossing (14:1-31)>In",
      "In <FOOTNOTE:3> the <FOOTNOTE:4>the",
      "In <LOCATION:31.78,35.22;^Jerusalem> the <LOCATION:31.78,35.22;^Jerusalem>the",
      "In <DATE_RANGE:586 BC - 538 BC> the <DATE_RANGE:586 BC - 538 BC>the",
      "In <LAUNCH:Notepad;notepad.exe> the <LAUNCH:Notepad;notepad.exe>the",
  };
  for (const char* line : lines) {
    uint32_t refusal = 0;
    const std::vector<uint32_t> record = compiled(line, refusal);
    ASSERT_EQ(0u, refusal) << line;
    const std::string source = text(record, true);
    uint32_t again_refusal = 0;
    const std::vector<uint32_t> again = compiled(source, again_refusal);
    EXPECT_EQ(0u, again_refusal) << line << " -> " << source;
    EXPECT_EQ(readable(record), readable(again)) << line << " -> " << source;
  }
}

}  // namespace
}  // namespace text_compiler_test
