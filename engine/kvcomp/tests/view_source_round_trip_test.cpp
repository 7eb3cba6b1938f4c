// The renderer's view source read back by the text compiler: every fixture
// record of the renderer (one of every kind of code, over the names of the
// fixture work) is rendered in view source and compiled over the same work; the
// record that comes out, rendered and compiled again, must hold the same codes.
// The records whose source is refused or that do not come back whole are listed
// with the reason; any other difference fails.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine_kvcomp/text_compiler.h"
#include "engine_kvcomp/valid_location.h"
#include "engine_store/engine_globals.h"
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

  // The codes the compiler makes of one line, with a fresh compiler over the
  // fixture work (so names resolve to the indexes the record was built with).
  std::vector<uint32_t> compiled(const std::string& line, uint32_t& code) {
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

// The fixture records are written by hand (local words where the shared words
// hold the word, no blank counts, codes that view source does not show), so the
// compiler's record of their source is its own canonical form of them; that
// record, rendered in view source and compiled again, must be the same record.
// The compiler's refusal code for the fixture's source is pinned too.
TEST_F(ViewSourceRoundTrip, EveryFixtureRecordCompilesBackToItsCodes) {
  struct Tknown {
    uint32_t refusal;        // the compiler's code for the fixture record's source
    const char* refused;     // why that source is refused
    const char* difference;  // why the compiled record does not come back whole
  };
  const char* const blank_before_heading =
      "open fault: the blank before a chapter heading compiles to INFIX 32, "
      "which view source does "
      "not write back";
  const std::map<std::string, Tknown> known = {
      {"text types",
       {14,
        "open fault: view source closes TEXT_TYPE 0 and INTERNAL_TEXT_TYPE 3 "
        "that it never opened",
        nullptr}},
      {"hypertext",
       {9,
        "expected: in view source BEGIN_HYPERTEXT skips one more code, so a "
        "hypertext target "
        "comes out doubled and a Bible-reference target is dropped",
        nullptr}},
      {"chapter heading left to right", {0, nullptr, blank_before_heading}},
      {"chapter heading right to left", {0, nullptr, blank_before_heading}},
      {"named items",
       {1,
        "open fault: the compiler refuses the <ERROR_TEXT:...> that view "
        "source writes",
        "open fault: view source writes blanks around <END_HYPERTEXT> that "
        "compile to INFIX 32"}},
      {"controls",
       {1,
        "open fault: the compiler refuses the <Parameter:8> that view source "
        "writes",
        "open fault: view source writes a language switch and the text type it "
        "opens "
        "(<GREEK><BEGIN_TEXT_TYPE:GREEK>), which compile twice"}},
  };
  for (const renderer_fixture::Trecord_case& c : renderer_fixture::record_cases()) {
    const auto entry = known.find(c.name);
    const Tknown expected = entry == known.end() ? Tknown{0, nullptr, nullptr} : entry->second;
    const std::string source = text(c.codes, true);
    uint32_t refusal = 0;
    const std::vector<uint32_t> record = compiled(source, refusal);
    EXPECT_EQ(expected.refusal, refusal) << c.name << ": " << source << " ("
                                         << (expected.refused ? expected.refused : "none expected") << ")";
    const std::string again_source = text(record, true);
    uint32_t again_refusal = 0;
    const std::vector<uint32_t> again = compiled(again_source, again_refusal);
    if (expected.difference == nullptr)
      EXPECT_EQ(readable(record), readable(again)) << c.name << ": " << again_source;
    else
      EXPECT_NE(readable(record), readable(again)) << c.name << " now comes back whole: drop it from the list";
  }
}

}  // namespace
}  // namespace text_compiler_test
