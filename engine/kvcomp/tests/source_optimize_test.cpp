// Compiled works through optimize and the static build: hand-written sources (fixtures/optimize/)
// whose dictionary names, reference-work names, outline titles and cross references and
// verse-range keys stand out of their sorted order, so that optimizing moves them. Every key
// renders the same from the kept .OLD work and from the built .KSR (keys matched by what they
// name), and the tables that point at moved keys and names point at the same things afterwards:
// the footnote, target and page locations, the embedded content, the picture types, the links to
// other works, the outline's cross references and the verse-range keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine_navigate/outline_interface.h"
#include "engine_optimize/optimize.h"
#include "engine_refs/sections.h"
#include "engine_store/build_static.h"
#include "engine_store/crossreference.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/image_interface.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "source_compiler_env.h"
#include "testsupport/goldens.h"
#include "testsupport/recording_render_interface.h"
#include "testsupport/settings_work.h"

namespace source_compiler_test {
namespace {

namespace fs = std::filesystem;

// The string table that names the keys of a text section, where optimizing sorts it.
uint32_t naming_table(uint32_t section) {
  switch (section) {
    case SECTION_DICTIONARY_TEXT: return SECTION_DICTIONARY_ENTRIES;
    case SECTION_HELP_TEXT: return SECTION_HELP_NAMES;
    case SECTION_TOPIC_TEXT: return SECTION_TOPIC_NAMES;
    default: return NO_KEY;
  }
}

std::string string_at(Treference_work& work, uint32_t section, uint32_t position) {
  Tstrtable_base* table = work.string_table(section);
  return table && position < table->count() ? (*table)[position] : "(none)";
}

// What a key stands for, the same before and after optimizing: a name, a verse range or the
// number itself.
std::string key_label(Treference_work& work, uint32_t section, uint32_t key) {
  std::string label = Tsection(section).as_string() + std::string(" ");
  if (naming_table(section) != NO_KEY) return label + string_at(work, naming_table(section), key);
  if (section == SECTION_VERSE_RANGE_COMMENTARY) {
    char text[128] = {};
    work.api_verse_range_as_text(key, text, sizeof text);
    return label + text;
  }
  return label + std::to_string(key);
}

// A render with each page the renderer reports by its position in the sorted page names (a
// page of the text, and a jump's tag) written as the page's name.
std::string with_page_names(Treference_work& work, const std::string& lines) {
  static const std::regex page(R"(("op":"add_page","page":|"op":"add_tag","type":33,"value":[0-9]+,"offset":)([0-9]+))");
  std::string out;
  auto at = lines.cbegin();
  for (std::smatch m; std::regex_search(at, lines.cend(), m, page); at = m.suffix().first)
    out += m.prefix().str() + m[1].str() + "\"" +
           string_at(work, SECTION_PAGES, uint32_t(std::stoul(m[2].str()))) + "\"";
  return out + std::string(at, lines.cend());
}

// Every key of every text section rendered, by its label.
std::map<std::string, std::string> renders(Treference_work& work) {
  std::map<std::string, std::string> out;
  Tsection names;
  for (uint32_t section = 0; section < SECTION_COUNT; ++section) {
    if (!names.is_text(section) || !work.api_has_section(section)) continue;
    for (uint32_t key = work.api_first_key(section); key != NO_KEY && key != PAST_LAST_KEY;
         key = work.api_next_key(section, key)) {
      // A verse range named by the source without text has a key in the source work but no
      // record; optimizing leaves it out.
      Tscoped_blob record;
      if (work.read(section, key, record.get()) && record->size() > 0) {
        Trecording_render_interface ri;
        work.api_render(section, key, &ri, false);
        out[key_label(work, section, key)] = with_page_names(work, ri.lines());
      }
      if (key == work.api_last_key(section)) break;
    }
  }
  return out;
}

// The locations of a general-data item (entries of stride words starting with a section and a
// key), each as the label of the key it names, after the name that the item's entry stands for
// when a table names them.
std::vector<std::string> locations(Treference_work& work, uint32_t item, uint32_t stride,
                                   uint32_t names = NO_KEY) {
  const std::vector<uint32_t> words = read_words(work.r(), SECTION_GENERAL_DATA, item);
  std::vector<std::string> out;
  for (size_t i = 0; i + stride <= words.size(); i += stride) {
    const std::string name = names == NO_KEY ? "" : string_at(work, names, uint32_t(i / stride)) + ": ";
    out.push_back(name + (words[i] < SECTION_COUNT ? key_label(work, words[i], words[i + 1]) : "unset"));
  }
  return out;
}

std::vector<uint32_t> keys_of(Treference_work& work, uint32_t section) {
  std::vector<uint32_t> keys;
  for (uint32_t k = work.first_key(section); k != NO_KEY; k = work.next_key(section, k)) keys.push_back(k);
  return keys;
}

// The path of the outline node that each cross reference of the table leads to, by its text.
std::map<std::string, std::string> cross_references(Treference_work& work) {
  std::map<std::string, std::string> out;
  std::unique_ptr<Toutline_interface_base, void (*)(Toutline_interface_base*)> outline(
      _create_outlint(&work), [](Toutline_interface_base* o) { o->DestroySelf(); });
  Tstrtable_base* table = work.string_table(SECTION_OUTLINE_XREFS);
  for (uint32_t x = 0; table && x < table->count(); ++x) {
    uint32_t node = NO_KEY;
    char* path = nullptr;
    std::string target = "(no node)";
    if (outline->get_xref_id(x, node) && outline->get_path(node, path) && path) {
      target = path;
      delete[] path;
    }
    out[(*table)[x]] = target;
  }
  return out;
}

class OptimizeCompiled : public ::testing::Test {
 protected:
  // The sources, and the pictures the notes name (stored compressed: Zeta; as they are: Alpha).
  void SetUp() override {
    fs::copy(golden_path("engine/kvcomp/tests/fixtures/optimize"), f.folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    f.write("zeta.bmp", std::string(300, 'z') + "BM zeta");
    f.write("alpha.bmp", "BM alpha picture");
  }

  // Compiles fixtures/optimize/<name>.KTX, optimizes the work and builds it; opens the kept
  // source (.OLD) and the built work (.KSR).
  void compile_optimize_build(const std::string& name) {
    ASSERT_EQ(0u, f.compile(name).Code) << f.log();
    ASSERT_EQ(std::string::npos, f.log().find("error|")) << f.log();
    Trecording_status status;
    {
      optimize tool(f.path(name).c_str(), &status);
      ASSERT_TRUE(tool.succeeded()) << ::testing::PrintToString(status.lines);
    }
    ASSERT_TRUE(build_static(f.path(name).c_str(), &status).succeeded()) << ::testing::PrintToString(status.lines);
    ReferenceWorkManager->close_all_reference_works();
    install_memory_settings_work();
    ReferenceWorkManager->install(f.path(name + ".OLD").c_str(), &old_work, false, nullptr, nullptr, 0);
    ReferenceWorkManager->install(f.path(name + ".KSR").c_str(), &built, false, nullptr, nullptr, 0);
    ASSERT_TRUE(old_work.is_valid());
    ASSERT_TRUE(built.is_valid());
    EXPECT_FALSE(old_work.is_optimized());
    EXPECT_TRUE(built.is_optimized());
  }

  void TearDown() override { ReferenceWorkManager->close_all_reference_works(); }

  // Every key renders the same from both works; returns the labels.
  std::vector<std::string> expect_same_renders() {
    const std::map<std::string, std::string> before = renders(old_work), after = renders(built);
    std::vector<std::string> labels;
    for (const auto& [label, text] : before) {
      labels.push_back(label);
      EXPECT_NE(std::string::npos, text.find("add_text")) << label;
      const auto found = after.find(label);
      if (found == after.end())
        ADD_FAILURE() << "no key for " << label << " in the built work";
      else
        EXPECT_EQ(text, found->second) << label;
    }
    EXPECT_EQ(before.size(), after.size());
    return labels;
  }

  Tsource_fixture f;
  Treference_work old_work, built;
};

TEST_F(OptimizeCompiled, MovedNamesAndVerseRangesKeepTheirTextAndLocations) {
  ASSERT_NO_FATAL_FAILURE(compile_optimize_build("notes"));
  EXPECT_EQ((std::vector<std::string>{"DICTIONARY_TEXT Abba", "DICTIONARY_TEXT Moriah", "DICTIONARY_TEXT Zion",
                                      "EMBEDDED_CONTENT 0", "FOOTNOTE_TEXT 1", "FOOTNOTE_TEXT 2", "FOOTNOTE_TEXT 3", "FOOTNOTE_TEXT 4",
                                      "VERSE_RANGE_COMMENTARY Gen 1:1", "VERSE_RANGE_COMMENTARY Gen 1:1-3",
                                      "VERSE_RANGE_COMMENTARY John 3:16"}),
            expect_same_renders());

  // The dictionary names came out sorted, so their keys moved.
  EXPECT_EQ("Zion", string_at(old_work, SECTION_DICTIONARY_ENTRIES, 0));
  EXPECT_EQ("Abba", string_at(built, SECTION_DICTIONARY_ENTRIES, 0));
  // Section-43 keys, walked in verse order: the source numbered its ranges in the order it met
  // them (Genesis 1:3, met without text, holds key 1); the optimized work numbers the ranges
  // that hold text in verse order, without gaps.
  EXPECT_EQ((std::vector<uint32_t>{3, 2, 1, 0}), keys_of(old_work, SECTION_VERSE_RANGE_COMMENTARY));
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), keys_of(built, SECTION_VERSE_RANGE_COMMENTARY));

  // Footnote n still names the key whose text holds its tag.
  const std::vector<std::string> footnotes = {"unset", "DICTIONARY_TEXT Zion", "DICTIONARY_TEXT Moriah",
                                              "VERSE_RANGE_COMMENTARY John 3:16",
                                              "VERSE_RANGE_COMMENTARY Gen 1:1-3"};
  EXPECT_EQ(footnotes, locations(old_work, GD_FOOTNOTE_LOCATIONS, 2));
  EXPECT_EQ(footnotes, locations(built, GD_FOOTNOTE_LOCATIONS, 2));
  // So do the targets and pages, each by its name.
  const std::vector<std::string> targets = {"Beginning: VERSE_RANGE_COMMENTARY Gen 1:1", "Hill: DICTIONARY_TEXT Moriah"};
  EXPECT_EQ(targets, locations(old_work, GD_TARGETS, 3, SECTION_TARGET_NAMES));
  EXPECT_EQ(targets, locations(built, GD_TARGETS, 3, SECTION_TARGET_NAMES));
  std::vector<std::string> pages = locations(old_work, GD_PAGES, 3, SECTION_PAGES);
  EXPECT_EQ((std::vector<std::string>{"Second: DICTIONARY_TEXT Zion", "First: VERSE_RANGE_COMMENTARY John 3:16"}), pages);
  std::vector<std::string> built_pages = locations(built, GD_PAGES, 3, SECTION_PAGES);
  std::sort(pages.begin(), pages.end());
  std::sort(built_pages.begin(), built_pages.end());
  EXPECT_EQ(pages, built_pages);

  // Each picture reads back as its file, whether it was stored compressed or not: its type moved
  // with its number.
  for (Treference_work* work : {&old_work, &built})
    for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"Zeta", std::string(300, 'z') + "BM zeta"},
                                      {"Alpha", "BM alpha picture"}}) {
      Tstrtable_base* names = work->string_table(SECTION_BITMAP_NAMES);
      ASSERT_TRUE(names && names->has_index(names->index(name.c_str()))) << name;
      std::unique_ptr<Timage_interface_base, void (*)(Timage_interface_base*)> image(
          _create_imgint_key(work, names->index(name.c_str())), [](Timage_interface_base* i) { i->DestroySelf(); });
      ASSERT_TRUE(image) << name;
      EXPECT_EQ(bytes, std::string(static_cast<const char*>(image->pointer()), image->size())) << name;
    }
  EXPECT_EQ("Zeta", string_at(old_work, SECTION_BITMAP_NAMES, 0));
  EXPECT_EQ("Alpha", string_at(built, SECTION_BITMAP_NAMES, 0));

  // The dictionary entry whose passage is about John 3:16 is still the one found for the verse.
  Tcrossreference finder(CommentaryManager);
  for (Treference_work* work : {&old_work, &built}) {
    Cbible_reference_list verse;
    verse = "John 3:16";
    std::unique_ptr<Tsection_hits_base, void (*)(Tsection_hits_base*)> hits(
        finder.get_bible_hits(&verse, work->id(), SECTION_DICTIONARY_TEXT), [](Tsection_hits_base* h) { h->DestroySelf(); });
    ASSERT_EQ(1u, hits->count());
    std::unique_ptr<Tsection_hit_base> hit((*hits)[0]);
    EXPECT_EQ("DICTIONARY_TEXT Zion", key_label(*work, SECTION_DICTIONARY_TEXT, hit->key()));
  }

  // The interlinear source and target, the treasury's Bible and the parsings work name the same
  // works in the sorted table.
  for (Treference_work* work : {&old_work, &built}) {
    std::vector<std::string> linked;
    for (uint32_t item : {GD_INTERLINEAR, GD_TREASURY_BIBLE, GD_PARSINGS})
      for (uint32_t position : read_words(work->r(), SECTION_GENERAL_DATA, item))
        linked.push_back(string_at(*work, SECTION_REFERENCE_WORKS, position));
    EXPECT_EQ((std::vector<std::string>{"WH", "KJV", "WH", "WH"}), linked);
  }
  EXPECT_EQ("WH", string_at(old_work, SECTION_REFERENCE_WORKS, 0));
  EXPECT_EQ("KJV", string_at(built, SECTION_REFERENCE_WORKS, 0));
}

TEST_F(OptimizeCompiled, OutlineCrossReferencesLeadToTheSameNodes) {
  ASSERT_NO_FATAL_FAILURE(compile_optimize_build("outline"));
  EXPECT_EQ(4u, expect_same_renders().size());
  const std::map<std::string, std::string> before = cross_references(old_work);
  EXPECT_EQ(4u, before.size());
  EXPECT_EQ(before, cross_references(built));
  for (const auto& [xref, path] : before) EXPECT_NE("(no node)", path) << xref;
  // The table was sorted: its first entry moved.
  EXPECT_NE(string_at(old_work, SECTION_OUTLINE_XREFS, 0), string_at(built, SECTION_OUTLINE_XREFS, 0));
}

}  // namespace
}  // namespace source_compiler_test
