// The parsings pane over the engine's own code in this process: a syntax-notes encyclopedia that
// the test compiles from fixtures/SyntaxNotes.KTX (topics GENITIVE, NOUN and VARIANT) listed in a
// syntax-notes category, beside a settings work in memory whose "Parsings" and "Topic" text types
// have distinct point sizes and whose "Parsings" paragraph type a first-line indent of 5 points,
// so that the recorded render shows the style of each text and every indent.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/paragraph_styles.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/render_styles.h"
#include "app_display/parsings_iterator.h"
#include "app_display/render_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_display/virtual_editor_interface.h"
#include "app_panes/parsings_pane.h"
#include "engine_api/creator.h"
#include "engine_api/style_api.h"
#include "engine_render/paragraph_type.h"
#include "engine_render/text_type.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation_ui/shared_handles.h"
#include "pane_test_support.h"
#include "section_ids/section_ids.h"
#include "source_compiler_env.h"
#include "testsupport/memory_work.h"
#include "testsupport/renderer_fixture.h"

namespace {

using namespace display;
using Tlines = std::vector<std::string>;

// The calls that carry the parsings as lines: "tag TYPE VALUE WORK", "text ...", "eol",
// "indent AMOUNT TYPE", fonts by point size and paragraphs by style name. The offsets of the
// topic links are kept apart.
class Trecording_render final : public TRender_Interface {
 public:
  // The text comes with its length, so the string is built from both and needs no terminator.
  TUEC add_text(char* text, uint32_t length) override {
    calls.push_back("text " + std::string(text, length));
    return {0, 0};
  }
  // Value and work are printed as signed numbers, so a field holding -1 reads "-1" and not
  // 4294967295.
  void add_tag(Ttag tag) override {
    calls.push_back("tag " + std::to_string(tag.type) + " " + std::to_string(int32_t(tag.value)) + " " +
                    std::to_string(int32_t(tag.reference_work_id)));
    // The offset stays out of the call's line, so the expected lists need not name it; a test
    // compares the offsets with each other instead.
    if (tag.type == TAG_TOPICS) link_offsets.push_back(tag.offset);
  }
  TUEC add_eol() override {
    calls.push_back("eol");
    return {0, 0};
  }
  void Add_Indent(int32_t value, int32_t type) override {
    calls.push_back("indent " + std::to_string(value) + " " + std::to_string(type));
  }
  // A missing style and a style without a name both give "paragraph " with nothing after it, since
  // a std::string must not be built from a null pointer.
  void begin_paragraph(const Tparagraph_style_api* style) override {
    const char* name = style ? style->get_name() : nullptr;
    calls.push_back(std::string("paragraph ") + (name ? name : ""));
  }
  // The recorder keeps no font, so its Attach is paired with a Detach at once. The size is read
  // first, before the reference is given up.
  void Set_Font(foundation::TXFont* font) override {
    calls.push_back("font " + std::to_string(font->Font().point_size()));
    font->Attach();
    font->Detach();
  }
  std::vector<std::string> calls;
  std::vector<uint32_t> link_offsets;
};

// The expected lists build the font lines from the two sizes, "font 11" and "font 13", but spell
// "indent 5" out; a new INDENT must be carried into those strings by hand.
constexpr int32_t PARSINGS_SIZE = 11, TOPIC_SIZE = 13, INDENT = 5;
// The parsings work that the program registers; any number shows where it is used.
constexpr int32_t PARSINGS_WORK = 77;

// A size of 0 or less creates the type without a font or size of its own, as is done for "Normal".
void add_text_type(Tmemory_reference_work* work, const char* name, int32_t size) {
  renderer_fixture::Trenderer_fixture::text_type(work, name, [size](Ttext_type& type) {
    if (size <= 0) return;
    type.set_font("DejaVu Sans");
    type.set_size(&size);
  });
}

// Gives each test a compiled notes work and a settings work, both in the program's list, but no
// category: a test that wants links calls Add_Syntax_Notes_Category itself. Render then turns
// lines into recorded calls, which are compared with lists put together from the helpers below.
class ParsingsPane : public pane_test::Panes {
 protected:
  void SetUp() override {
    // A fixture file that cannot be opened is not noticed here: the text stays empty and goes on
    // to the compiler.
    std::ifstream in(std::string(PARSINGS_FIXTURE_DIR) + "/SyntaxNotes.KTX", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    source.write("SyntaxNotes.KTX", text.str());
    // A fatal failure in SetUp skips the test's body, but TearDown still runs, so TearDown has to
    // work after a partial setup.
    ASSERT_EQ(source.compile("SyntaxNotes").Code, 0u) << source.log();

    auto* settings = new Tmemory_reference_work("Settings.KDR");
    settings->put_text(SECTION_GENERAL_DATA, GD_FULL_NAME, "Settings Reference Work");
    settings->put_text(SECTION_GENERAL_DATA, GD_SHORT_NAME, "Settings");
    add_text_type(settings, "Normal", 0);
    add_text_type(settings, "Parsings", PARSINGS_SIZE);
    add_text_type(settings, "Topic", TOPIC_SIZE);
    // The unit is set together with the amount, so that 5 means points; the render is expected to
    // report the indent as INDENT_Left_Points.
    renderer_fixture::Trenderer_fixture::paragraph_type(settings, "Parsings", [](Tparagraph_type& p) {
      const uint32_t first = INDENT;
      p.set_first(&first);
      const Tmargin_units points = ::MARGIN_POINTS;
      p.set_margin_units(&points);
    });
    // The settings work is loaded before the notes are installed and is expected to take id 0,
    // which is checked below.
    const uint32_t settings_id = ReferenceWorkManager->load_cache(settings, "Settings.KDR");
    *SettingsReferenceWork = Treference_work(settings_id);
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    Treference_work work;
    // Installs the .KDR that the compile above wrote, so the compile has to come first.
    ReferenceWorkManager->install(source.path("SyntaxNotes.KDR").c_str(), &work, false, nullptr, nullptr, 0);
    ASSERT_TRUE(work.is_valid());
    ASSERT_EQ(settings_id, 0u);
    app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(settings_id)));
    // This is the work's index in the program's list, not the engine's id that goes into Create.
    // The category entry and the expected topic tags use this index.
    notes = app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(work.id())));
    Set_Parsings_Reference_Work(PARSINGS_WORK);
  }
  // Undoes SetUp from the far end: categories, style caches and the work list are emptied while
  // the engine is still in use, and the engine is let go last.
  void TearDown() override {
    Set_Parsings_Reference_Work(-1);
    app_core::Category_List().Clear();
    app_core::Release_Paragraph_Style_Cache();
    app_core::Release_Style_Caches();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // A syntax-notes category whose bookshelf lists the compiled work.
  void Add_Syntax_Notes_Category() {
    const int32_t category = app_core::Category_List().Add_Category(false, "SYNTAX NOTES", foundation::DK_Syntax_Notes);
    app_core::Category_List().Get_Item(category)->Bookshelf->Add_Entry(notes, foundation::DK_Encyclopedia, -1, 0,
                                                                      "Fixture Syntax Notes");
  }
  // Uses a new iterator and recorder for each call, so no calls carry over from an earlier render.
  // The check is an EXPECT because a fatal assertion cannot stand in a function that returns a
  // value.
  Trecording_render Render(const Tlines& lines) {
    TParsings_Iterator iterator(-1, foundation::DK_Book);
    iterator.Set_Lines(lines);
    Trecording_render ri;
    EXPECT_TRUE(iterator.Render(&ri));
    return ri;
  }

  source_compiler_test::Tsource_fixture source;
  int32_t notes = -1;
};

const std::string INDENT_TYPE = std::to_string(int32_t(INDENT_Left_Points));
const std::string WORDS = "tag " + std::to_string(int32_t(TAG_WORDS)) + " 0 " + std::to_string(PARSINGS_WORK);
const std::string PARSINGS_FONT = "font " + std::to_string(PARSINGS_SIZE);
const std::string TOPIC_FONT = "font " + std::to_string(TOPIC_SIZE);

// What every render begins with.
Tlines head() {
  // These four calls come even when there are no lines to show.
  return {"paragraph Parsings", "tag " + std::to_string(int32_t(TAG_KEYS)) + " 0 " + std::to_string(PARSINGS_WORK),
          WORDS, PARSINGS_FONT};
}
// A term that no syntax-notes work explains.
Tlines plain(const std::string& term) {
  // The words tag and the Parsings font are set again after the term although nothing changed them
  // here. A linked term needs that same ending to close its link and font, so linked() can reuse
  // this list.
  return {"text " + term, WORDS, PARSINGS_FONT, "text  ", "indent 0 " + INDENT_TYPE, "eol"};
}
// A term linked to its note in the work.
Tlines linked(const std::string& term, int32_t number, int32_t work) {
  // Only the Topic font and the topic tag come before the plain form: linked("Noun", 49, notes)
  // starts with "font 13", then the tag with value 49, then "text Noun".
  Tlines lines = {TOPIC_FONT, "tag " + std::to_string(int32_t(TAG_TOPICS)) + " " + std::to_string(number) + " " +
                                  std::to_string(work)};
  for (const std::string& line : plain(term)) lines.push_back(line);
  return lines;
}
// The byte 0xA0 is a no-break space in Latin-1. A hex digit written straight after it in the
// literal would be read as part of the escape.
Tlines separator() { return {"text \xA0", "eol", "indent 5 " + INDENT_TYPE, "eol"}; }
Tlines set_apart() { return {"eol", "indent 5 " + INDENT_TYPE, "eol"}; }

Tlines joined(std::initializer_list<Tlines> parts) {
  Tlines all;
  for (const Tlines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(ParsingsPane, TermsSeparatorsAndNotesRenderWithTheirLinks) {
  Add_Syntax_Notes_Category();
  // Adding or dropping a term changes this count and may shift the numbers 31, 49 and 88 that the
  // cases expect.
  EXPECT_EQ(Parsing_Terms().size(), 91u);
  struct Tcase {
    const char* what;
    Tlines lines;
    Tlines calls;
  };
  // In the second case the first "-" is a plain term, the empty line vanishes and the next two "-"
  // become one separator(). "GeNiTiVe" finds term 31 yet is shown as typed. In the third case
  // "Used as" gains a full stop and two spaces.
  const std::vector<Tcase> cases = {
      {"a noun's lines; genitive in any case links to term 31",
       {"Noun", "Feminine", "genitive"},
       joined({head(), linked("Noun", 49, notes), plain("Feminine"), linked("genitive", 31, notes)})},
      {"two separators in a row give one; a first one is a term; empty lines are skipped",
       {"-", "NOUN", "", "-", "-", "GeNiTiVe"},
       joined({head(), plain("-"), linked("NOUN", 49, notes), separator(), linked("GeNiTiVe", 31, notes)})},
      {"a variant note links to its article; a use note without one is text alone",
       {"Variant", "Used as"},
       joined({head(), set_apart(), {"text Text allows for variant parsing."},
               {TOPIC_FONT, "tag " + std::to_string(int32_t(TAG_TOPICS)) + " 88 " + std::to_string(notes),
                "text   More...", WORDS, PARSINGS_FONT},
               {"indent 5 " + INDENT_TYPE}, set_apart(), {"text Used as.  ", "indent 5 " + INDENT_TYPE}})},
      {"no lines: the block's head alone", {}, head()},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    const Trecording_render ri = Render(c.lines);
    EXPECT_EQ(ri.calls, c.calls);
  }
  // Every link takes an offset of its own.
  const Trecording_render ri = Render({"NOUN", "GENITIVE"});
  // Fatal, because the next line indexes both entries.
  ASSERT_EQ(ri.link_offsets.size(), 2u);
  EXPECT_NE(ri.link_offsets[0], ri.link_offsets[1]);
}

TEST_F(ParsingsPane, WithoutASyntaxNotesWorkNoTermLinks) {
  // The notes work is installed and in the program's list here, yet nothing links: terms are
  // looked up through the syntax-notes category.
  EXPECT_EQ(Render({"Noun", "Genitive"}).calls, joined({head(), plain("Noun"), plain("Genitive")}));
  // With only two works listed, 5 is no index of either, so the last check passes only if the
  // successful lookup wrote the work.
  int32_t work = 5, index = 5;
  EXPECT_FALSE(Find_Syntax_Topic("GENITIVE", work, index));
  // Listed, but the term is not among its topics.
  Add_Syntax_Notes_Category();
  EXPECT_FALSE(Find_Syntax_Topic("DATIVE", work, index));
  EXPECT_TRUE(Find_Syntax_Topic("GENITIVE", work, index));
  EXPECT_EQ(work, notes);
}

TEST_F(ParsingsPane, TheExecutorReportsWhatItDoesNotHandle) {
  app_panes::TParsings_Pane_Executor executor;
  struct Tcase {
    int32_t number;
    Tlines log;
  } cases[] = {
      {600, {"Application error: Invalid script passed to Parsings Pane: 600"}},
      {40, {"Unimplemented Parsings Pane Script: Script_Focus_Reference"}},
      {3, {}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.number);
    // The whole log is compared, so lines from SetUp or an earlier case must go first.
    log.lines.clear();
    app_script::TScript_Cell data = 0;
    executor.Execute(c.number, nullptr, data);
    EXPECT_EQ(log.lines, c.log);
  }
}

TEST_F(ParsingsPane, AnOpenWithoutAWorkWritesTheMissingFileLineAndOpensNothing) {
  app_panes::TParsings_Pane_Executor executor;
  int32_t opened = 0;
  // The opener outlives this call and refers to the local counter, so it is taken out again at the
  // end. The checks between are EXPECTs, which do not leave the test before that happens.
  app_panes::Set_Parsings_Window_Opener([&](int32_t) {
    ++opened;
    return nullptr;
  });
  app_script::TScript_Open_Record record;
  record.Reference_Work = -1;
  // A record whose work is -1 and a null record must end alike. The cast gives both list elements
  // the same type, without which the loop's list would not compile.
  for (app_script::TScript_Open_Record* given : {&record, static_cast<app_script::TScript_Open_Record*>(nullptr)}) {
    log.lines.clear();
    app_script::TScript_Cell data = reinterpret_cast<app_script::TScript_Cell>(given);
    executor.Execute(7, nullptr, data);
    EXPECT_EQ(log.lines, Tlines{"Parsings file is missing or not specified"});
  }
  EXPECT_EQ(opened, 0);
  app_panes::Set_Parsings_Window_Opener(nullptr);
}

TEST_F(ParsingsPane, AnOpenForAPaneSetsItUpOverTheLines) {
  Add_Syntax_Notes_Category();
  app_panes::TParsings_Pane_Executor executor;
  // The test owns the pane; the record carries only a plain pointer to it.
  std::unique_ptr<app_script::TVLDR_Control> pane(app_script::TVLDR_Control::Create_For_Work(nullptr, false, true, notes));
  app_script::TScript_Open_Record record;
  record.Reference_Work = notes;
  record.Category = 0;
  record.Target = pane.get();
  record.Text = "NMSG";
  record.Lines = {"Noun", "genitive"};
  // The cell holds the record's address, so the record must live until Execute returns.
  app_script::TScript_Cell data = reinterpret_cast<app_script::TScript_Cell>(&record);
  executor.Execute(7, nullptr, data);
  EXPECT_EQ(pane->Script_Name(), "Parsings Pane");
  // The pane takes the book kind, although its work is shelved as an encyclopedia.
  EXPECT_EQ(pane->Data_Kind, foundation::DK_Book);
  EXPECT_EQ(pane->Category_Index, 0);
  EXPECT_EQ(pane->Reference_Text, "NMSG");
  ASSERT_NE(pane->Editor(), nullptr);
  // The cast gives null if the pane was set up over another kind of data source, which the next
  // check catches.
  auto* iterator = dynamic_cast<TParsings_Iterator*>(pane->Editor()->Virtual_Editor().Get_Data_Source());
  ASSERT_NE(iterator, nullptr);
  // The lines are kept as given, in order and case. The extra parentheses keep the macro from
  // splitting the braced list at its comma.
  EXPECT_EQ(iterator->Lines(), (Tlines{"Noun", "genitive"}));
  EXPECT_EQ(iterator->Get_Data_Kind(), foundation::DK_Book);
}

}  // namespace
