// The macro language's statements that reach the rest of the program: EXECUTE by the names of
// global, editor and user commands, the dispatcher's argument list and EXECUTE MACRO; OPEN of a
// work of a category (also from values passed by a caller), its concordance form and FOCUS; and
// macro texts run for the program's own operations through the core's Execute_Macro_Text. Works
// are held in memory in the test's own engine and catalogue.
#include <gtest/gtest.h>

#include <sstream>

#include "app_core/bible_info.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/macro_text.h"
#include "app_core/message_boxes.h"
#include "app_core/program_globals.h"
#include "app_core/program_launch.h"
#include "app_core/reference_work_list.h"
#include "app_script/command_names.h"
#include "app_script/command_records.h"
#include "app_script/control_retirement.h"
#include "app_script/dispatcher.h"
#include "app_script/macro_language.h"
#include "app_script/macro_services.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "foundation/startup.h"
#include "catalogue_test_support.h"
#include "road_test_support.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"

namespace {

using namespace app_script;
using road_test::Road;
using road_test::Trecording_control;

class Tsource : public TMacro_Interface {
 public:
  explicit Tsource(const std::string& text, bool own = true) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) Lines.push_back(line);
    Allow_Include_And_Launch = own;
  }
  void Report(const std::string& text, int32_t kind) override {
    if (kind != Macro_Report_Echo) reports.push_back(std::to_string(kind) + ":" + text);
    TMacro_Interface::Report(text, kind);
  }
  std::vector<std::string> reports;
};

// The program as far as these statements ask it: a current pane, windows to bring to the front,
// panes to find and editor commands to run, each call written down.
class Thost final : public TMacro_Host, public app_core::TProgram_Starter {
 public:
  TScript_Control* Current_Pane() override { return pane; }
  TScript_Control* Bring_Existing_Window_To_Front(uint8_t kind, int32_t work) override {
    heard.push_back("front " + std::to_string(kind) + " " + std::to_string(work));
    return existing;
  }
  // FOCUS passes -1 for a work or key that was not given, so a bare FOCUS DK_BIBLE is written down
  // as "find 3 -1 -1".
  TScript_Control* Find_Matching_Pane(uint8_t kind, int32_t work, int32_t key) override {
    heard.push_back("find " + std::to_string(kind) + " " + std::to_string(work) + " " + std::to_string(key));
    return match;
  }
  bool Run_Editor_Command(int32_t command) override {
    heard.push_back("editor " + std::to_string(command));
    return has_editor;
  }
  // The match is exact and in capitals. 217 is a number the tests can recognise again in what the
  // macro runner receives; -1 means there is no such macro.
  int32_t User_Macro_Number(const std::string& name) override { return name == "MINE" ? 217 : -1; }
  void Open(const std::string& file, const std::string& parameters, const std::string&) override {
    heard.push_back("launch " + file + " " + parameters);
  }
  std::vector<std::string> heard;
  // Not owned: the tests point it at their own local controls and set it back to null before those
  // go out of scope.
  TScript_Control* pane = nullptr;
  TScript_Control* existing = nullptr;
  TScript_Control* match = nullptr;
  bool has_editor = true;
};

class Statements : public Road {
 protected:
  Statements() {
    foundation::Version_Text = "3.0B";
    foundation::Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    Set_Macro_Host(&host);
    app_core::Set_Program_Starter(&host);
    Install_Macro_Services();
    // The global commands, and the templates of Bibles (507), encyclopedias (6007) and the
    // concordance (23507), whose open requests are written down.
    Record({-1, -2, -3, -13, -48});
    // A category spans 500 codes, so 507 is number 7 of category -2, 6007 is number 7 of -13 (base
    // 6000) and 23507 is number 7 of -48 (base 23500). Category -3, with base 1000, is recorded
    // without an action, as its user command just has to arrive.
    for (int32_t category : {-1, -2, -13, -48})
      Executor(category).action = [this](int32_t number, TScript_Control*, TScript_Cell& cell) {
        // Number 7 is the open command in each of these categories. Other commands and a null cell
        // leave the list alone, so opened holds nothing but open requests.
        if (number != 7 || !cell) return;
        const auto* r = reinterpret_cast<const TScript_Open_Record*>(cell);
        opened.push_back("work " + std::to_string(r->Reference_Work) + " kind " + std::to_string(r->Data_Kind) +
                         " key " + std::to_string(r->Key) + " text " + r->Text);
      };
  }
  // Undoes the constructor's steps in reverse. The members env and works are destroyed after this
  // body, so the lists and managers go while the engine's environment and its works still exist.
  ~Statements() override {
    Remove_Macro_Services();
    app_core::Set_Program_Starter(nullptr);
    Set_Macro_Host(nullptr);
    app_core::Category_List().Clear();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  int32_t work(const std::string& full, const std::string& brief, const std::vector<uint32_t>& sections,
               const std::vector<std::string>& topics = {}) {
    return road_test::Catalogue_Work(works, full, brief, sections, topics);
  }
  void category(const std::string& caption, uint8_t kind, const std::vector<int32_t>& shelf) {
    road_test::Shelve_Category(caption, kind, shelf);
  }
  // A new source for each call means that no variable carries over from one text to the next.
  std::vector<std::string> run(const std::string& text) {
    Tsource source(text);
    Run_Macro_Text(source);
    return source.reports;
  }

  Tengine_test_environment env;
  Tfixture_works works;
  Thost host;
  std::vector<std::string> opened;
};

TEST_F(Statements, ExecuteFindsGlobalEditorAndUserCommandsByName) {
  Trecording_control outer("outer", heard), inner("inner", heard);
  // The current pane is the inner one, but the class with the user command belongs to the outer,
  // so finding REFRESH_NOTES takes the search up through the parent.
  inner.setParent(&outer);
  auto outer_class = std::make_unique<TScript_Class>();
  outer_class->Name = "Outer Pane";
  outer_class->Base_Code = 1000;
  Set_User_Command_Name(*outer_class, 157, "Refresh_Notes");
  // Registration takes over the class object. A negative index means it was refused, and the
  // REFRESH_NOTES case could not work then, so the test stops here.
  ASSERT_GE(Register_Class(std::move(outer_class)), 0);
  outer.Set_Script_Name("Outer Pane");
  host.pane = &inner;
  struct Tcase {
    const char* text;
    std::vector<std::string> heard;
    std::vector<std::string> reports;
  } cases[] = {
      // A global command runs at once for the current pane.
      {"EXECUTE script_close_all", {"-1:172 (-1,172)"}, {"7:"}},
      // A built-in command goes to the current pane; /MAIN makes it global.
      {"EXECUTE SCRIPT_HELP", {"inner 13 nesting 1 stack (-1,13)"}, {"7:"}},
      {"EXECUTE /MAIN SCRIPT_HELP", {"-1:13 (-1,13)"}, {"7:"}},
      {"EXECUTE command_caret_left", {"host editor"}, {"7:"}},
      // User command 1 of the enclosing pane's class (base 1000) is its command 1157, which the
      // pane's road runs in the class's category: (-3, 157).
      {"EXECUTE REFRESH_NOTES", {"-3:157 (-3,157)"}, {"7:"}},
      {"EXECUTE SCRIPT_USER_THING 1",
       {},
       {"6:Error: Unknown or contextually illegal script/command",
        "4:Error: Invalid script or editor command: SCRIPT_USER_THING"}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.text);
    heard.clear();
    host.heard.clear();
    const std::vector<std::string> reports = run(c.text);
    std::vector<std::string> all = heard;
    // Just the first word of a host entry is kept, so "editor" and its command number become "host
    // editor" and the table does not depend on the number. Host entries come after the road's,
    // whatever the order between the two lists was.
    for (const std::string& h : host.heard) all.push_back("host " + h.substr(0, h.find(' ')));
    EXPECT_EQ(all, c.heard);
    EXPECT_EQ(reports, c.reports);
  }
  // Without a virtual editor the search goes on and finds nothing.
  host.has_editor = false;
  EXPECT_EQ(run("EXECUTE COMMAND_TOP"),
            (std::vector<std::string>{"6:Error: Unknown or contextually illegal script/command",
                                      "4:Error: Invalid script or editor command: COMMAND_TOP"}));
  host.pane = nullptr;
}

TEST_F(Statements, TheDispatchersArgumentListBecomesItsRecord) {
  const int32_t bible = work("Bible", "BB", {SECTION_BIBLE_TEXT});
  const int32_t dictionary = work("Dictionary", "DI", {});
  // Names are added under the work's index in the engine, not its index in the list. AARON becomes
  // entry 0 and ABEL entry 1, which is the key expected in the dictionary case.
  works.add_names(uint32_t(app_core::Reference_Work_List().Get_Item(dictionary)->Engine_Index()),
                  SECTION_DICTIONARY_ENTRIES, {"AARON", "ABEL"});
  std::string record;
  Executor(-1).action = [&](int32_t number, TScript_Control*, TScript_Cell& cell) {
    if (number != Script_Dispatcher) return;
    const auto& d = reinterpret_cast<const TDispatch_Script_Record*>(cell)->Dispatch;
    // Before the bar stand work, kind, key, offset, paragraph and text; after it come link kind
    // and flag with no gap. So "10 1 0 0 ABEL|10" behind the work is kind 10, key 1, offset and
    // paragraph 0, the text ABEL, link kind 1 and flag 0.
    record = std::to_string(d.Work) + " " + std::to_string(d.Kind) + " " + std::to_string(d.Key) + " " +
             std::to_string(d.Offset) + " " + std::to_string(d.Paragraph) + " " + d.Text + "|" +
             std::to_string(d.Link_Kind) + std::to_string(d.Flag);
  };
  const uint32_t john = app_core::Bible_Info().Parse_Reference("John 3:16");
  struct Tcase {
    // An empty work name becomes -2 in the record. A bare 12 is taken as the key itself, while a
    // quoted key is looked up, as a verse for a Bible and as an entry for a dictionary.
    std::string text;
    std::string record;  // "" when the command did not run
    std::vector<std::string> reports;
  } cases[] = {
      {"EXECUTE SCRIPT_DISPATCHER (\"BB\", DK_BIBLE, \"John 3:16\")",
       std::to_string(bible) + " 3 " + std::to_string(john) + " 0 0 |10", {"7:"}},
      {"EXECUTE SCRIPT_DISPATCHER (\"\", DK_BIBLE, 12, 4, 2)", "-2 3 12 4 2 |10", {"7:"}},
      {"EXECUTE SCRIPT_DISPATCHER (\"Dictionary\", DK_DICTIONARY, \"ABEL\")",
       std::to_string(dictionary) + " 10 1 0 0 ABEL|10", {"7:"}},
      {"EXECUTE SCRIPT_DISPATCHER \"BB\"", "", {"4:Error: Expected parameter list, found \"BB\""}},
      {"EXECUTE SCRIPT_DISPATCHER (\"None\", DK_BIBLE, 1)", "", {"4:Error: Unknown reference work: None"}},
      {"EXECUTE SCRIPT_DISPATCHER (\"BB\" DK_BIBLE, 1)", "", {"4:Error: Expected \",\", found: DK_BIBLE"}},
      {"EXECUTE SCRIPT_DISPATCHER (\"BB\", DK_UNKNOWN, 1)", "", {"4:Error: Unknown data kind: DK_UNKNOWN"}},
      {"EXECUTE SCRIPT_DISPATCHER (\"BB\", DK_BIBLE, \"Nowhere 99\")", "", {"4:Error: Invalid key: Nowhere 99"}},
      {"EXECUTE SCRIPT_DISPATCHER (\"Dictionary\", DK_DICTIONARY, \"SETH\")", "", {"4:Error: Invalid key: SETH"}},
      {"EXECUTE SCRIPT_DISPATCHER (\"\", DK_BIBLE, \"-2\")", "", {"4:Error: Invalid key: -2"}},
      {"EXECUTE SCRIPT_DISPATCHER (\"\", DK_BIBLE, 1, x)", "", {"4:Error: Invalid offset: X"}},
      {"EXECUTE SCRIPT_DISPATCHER (\"\", DK_BIBLE, 1, 2, y)", "", {"4:Error: Invalid paragraph: Y"}},
      {"EXECUTE SCRIPT_DISPATCHER (\"\", DK_BIBLE, 1; 1", "", {"4:Error: Expected \",\" or \")\", found: ;"}},
      {"EXECUTE SCRIPT_DISPATCHER (\"\", DK_BIBLE, 1, 2, 3, 4)", "", {"4:Error: Expected \")\", found: ,"}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.text);
    record.clear();
    // The 1 on a line of its own shows whether the macro went on. After a command that ran, "7:1"
    // is added to the expected reports; after an error in the argument list the run ends and the 1
    // is not reached. An empty record marks those error cases.
    EXPECT_EQ(run(c.text + "\n1"), c.record.empty() ? c.reports : [&] {
      std::vector<std::string> r = c.reports;
      r.push_back("7:1");
      return r;
    }());
    EXPECT_EQ(record, c.record);
  }
}

TEST_F(Statements, ExecuteMacroRunsTheEditorMacroOfTheName) {
  road_test::Trecording_macros macros(heard);
  Set_Macro_Runner(&macros);
  // A name with an underscore in front is looked up among the commands in any letter case; MINE
  // has none and gets its number, 217, from the host. The 1 after _command_top gives no report, so
  // the macro does not go on after this statement.
  struct Tcase {
    const char* text;
    std::vector<std::string> heard;
    std::vector<std::string> reports;
  } cases[] = {
      {"EXECUTE MACRO _command_top 1", {"macro:58 (-2147483647,58)"}, {}},
      {"EXECUTE MACRO _SCRIPT_CLOSE_ALL", {"macro:77 (-2147483647,77)"}, {}},
      {"EXECUTE MACRO MINE", {"macro:217 (-2147483647,217)"}, {}},
      {"EXECUTE MACRO _NOTHING 1", {}, {"4:Error: Invalid keyboard macro command: _NOTHING"}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.text);
    heard.clear();
    EXPECT_EQ(run(c.text), c.reports);
    EXPECT_EQ(heard, c.heard);
  }
  // 0 is the number of a command that exists, so a caller must not read it as "not found".
  EXPECT_EQ(Macro_Number("_COMMAND_NULL"), 0);
  EXPECT_EQ(Macro_Number("_script_help_button"), 61);
  // Script commands count on from 61, with 156 taken off their code. SCRIPT_CLOSE_ALL fits: the
  // road knows it as 172, and 61 + 172 - 156 = 77, as in the table above. Here the sum is 181.
  EXPECT_EQ(Macro_Number("_Script_Idle"), 61 + 276 - 156);
}

TEST_F(Statements, OpenFindsTheWorkOfTheCategoryAndOpensItsTemplate) {
  const int32_t kjv = work("King James Version", "KJV", {SECTION_BIBLE_TEXT});
  const int32_t web = work("World English Bible", "WEB", {SECTION_BIBLE_TEXT});
  const int32_t book = work("Pilgrim", "PIL", {});
  // Pilgrim is in the catalogue but not on this shelf, which the "No match in category" case
  // needs. The answer to ? in the work's place still lists it, because that list is not limited to
  // the shelf.
  category("BIBLES", foundation::DK_Bible, {kjv, web});
  category("GENERAL BOOKS", foundation::DK_Book, {book});
  const std::string john = std::to_string(app_core::Bible_Info().Parse_Reference("John 3:16"));
  const std::string k = std::to_string(kjv), w = std::to_string(web);
  struct Tcase {
    // An empty work name gives the King James Version, which stands first on the shelf. A given
    // name may be the full or the short one, and "web" finds WEB. The category may be bare or
    // quoted.
    std::string text;
    std::vector<std::string> opened;
    // "Invalid key" comes without the word Error: the work still opens, with key -1, and the macro
    // goes on to the 1. The reports here that begin with "Error:" end the run, so their 1 is
    // missing.
    std::vector<std::string> reports;
  } cases[] = {
      {"OPEN BIBLES, \"\", DK_BIBLE, \"John 3:16\"\n1", {"work " + k + " kind 3 key " + john + " text "}, {"7:1"}},
      {"OPEN \"Bibles\", \"web\", DK_BIBLE, \"John 3:16\", NEW 1", {"work " + w + " kind 3 key " + john + " text "}, {"7:1"}},
      {"OPEN BIBLES, \"WEB\", DK_BIBLE\n1", {"work " + w + " kind 3 key -1 text "}, {}},
      {"OPEN BIBLES, \"\", DK_BIBLE, \"Nowhere\" 1", {"work " + k + " kind 3 key -1 text "}, {"4:Invalid key: Nowhere", "7:1"}},
      {"OPEN ?", {}, {"7:|BIBLES|GENERAL BOOKS"}},
      {"OPEN BIBLES, ?", {}, {"7:|King James Version|World English Bible|Pilgrim"}},
      {"OPEN BIBLES, \"\", DK_BIBLE, \"John 3:16\", ?", {}, {"7:|NEW|EXISTING"}},
      {"OPEN NOWHERE, \"\", DK_BIBLE 1", {}, {"4:Error: Invalid category: NOWHERE"}},
      {"OPEN \"Bibles\\Old\", \"\", DK_BIBLE 1", {}, {"4:Error: Invalid category: Bibles\\Old"}},
      {"OPEN BIBLES \"KJV\" 1", {}, {"4:Error: Expected comma, Found: \"KJV\""}},
      {"OPEN BIBLES, \"Vulgate\", DK_BIBLE 1", {}, {"4:Error: Invalid reference work name: Vulgate"}},
      {"OPEN BIBLES, \"\" DK_BIBLE 1", {}, {"4:Error: Expected comma, found: DK_BIBLE"}},
      {"OPEN BIBLES, \"\", DK_NOTHING 1", {}, {"4:Error: Invalid data kind: DK_NOTHING"}},
      {"OPEN BIBLES, \"\", DK_LEXICON 1", {}, {"4:Error: No default reference work for type: DK_Lexicon in category: BIBLES"}},
      {"OPEN BIBLES, \"Pilgrim\", DK_BIBLE 1", {}, {"4:Error: No match in category"}},
      {"OPEN BIBLES, \"\", DK_BIBLE, \"John 3:16\", LATER 1", {}, {"4:Error: Modifier error"}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.text);
    opened.clear();
    EXPECT_EQ(run(c.text), c.reports);
    EXPECT_EQ(opened, c.opened);
  }
  // A kind that no template opens is the command's own report of the exception (a message box in
  // a start-up macro's run); nothing opens.
  category("FAMILIES", foundation::DK_Genealogy, {book});
  opened.clear();
  EXPECT_EQ(run("OPEN FAMILIES, \"Pilgrim\", DK_GENEALOGY 1"),
            std::vector<std::string>{"5:Error: Application error - Bookmark reference to unsupported section: 14"});
  EXPECT_TRUE(opened.empty());
  // A "?" answer is the output, and the macro goes on after it.
  EXPECT_EQ(app_core::Execute_Macro_Text("OPEN BIBLES, ?", app_core::TMacro_Origin::Outside),
            "|King James Version|World English Bible|Pilgrim");
  // After the answer the rest of the text is read as new statements. The comma left over is then
  // an illegal command, and its error replaces the list as the output.
  EXPECT_EQ(app_core::Execute_Macro_Text("OPEN BIBLES, ?, DK_BIBLE", app_core::TMacro_Origin::Outside),
            "Error: Illegal command: ,");
}

TEST_F(Statements, OpenExistingDispatchesToTheWindowOrOpensANewOne) {
  const int32_t kjv = work("King James Version", "KJV", {SECTION_BIBLE_TEXT});
  category("BIBLES", foundation::DK_Bible, {kjv});
  const uint32_t john = app_core::Bible_Info().Parse_Reference("John 3:16");
  Trecording_control window_pane("window", heard);
  std::string dispatched;
  window_pane.action = [&](int32_t code, TScript_Cell& cell) {
    if (code != Script_Dispatcher) return;
    const TDispatch& d = reinterpret_cast<const TDispatch_Script_Record*>(cell)->Dispatch;
    dispatched = std::to_string(d.Work) + " " + std::to_string(d.Kind) + " " + std::to_string(d.Key) + " " +
                 std::to_string(d.Offset) + " " + std::to_string(d.Paragraph) + " " + std::to_string(d.Link_Kind);
  };
  const std::string text = "OPEN BIBLES, \"\", DK_BIBLE, \"John 3:16\", EXISTING";
  // The host is asked first for a window of kind 3 with this work. When it returns a pane, the
  // verse goes there through the dispatcher command and no open command is sent, so opened stays
  // empty.
  host.existing = &window_pane;
  EXPECT_EQ(run(text), std::vector<std::string>{});
  EXPECT_EQ(host.heard, std::vector<std::string>{"front 3 " + std::to_string(kjv)});
  // The verse appears twice because OPEN puts it in both the key and the offset; the 0 after it is
  // the paragraph and the 1 the link kind.
  EXPECT_EQ(dispatched, std::to_string(kjv) + " 3 " + std::to_string(john) + " " + std::to_string(john) + " 0 1");
  EXPECT_TRUE(opened.empty());
  // No such window: a new one opens.
  host.existing = nullptr;
  run(text);
  EXPECT_EQ(opened, std::vector<std::string>{"work " + std::to_string(kjv) + " kind 3 key " + std::to_string(john) + " text "});
}

TEST_F(Statements, OpenValuesAreNeverReadAsMacroText) {
  // Topics are numbered from 0 in the order given: ADAM is 0 and ABEL 1 here, and NOAH is 0 in the
  // second work.
  const int32_t encyclopedia = work("Bible Encyclopedia", "ENC", {}, {"ADAM", "ABEL"});
  const int32_t second = work("Second Encyclopedia", "SEC", {}, {"NOAH"});
  category("DICTIONARIES AND ENCYCLOPEDIAS", foundation::DK_Encyclopedia, {encyclopedia, second});
  struct Tcase {
    // The values stand in the order category, work, kind, key and modifier.
    app_core::TOpen_Values values;
    // A topic that is not found is reported, and the first encyclopedia still opens, at key 0,
    // where a Bible would open at -1.
    std::vector<std::string> opened;
    std::string output;
  } cases[] = {
      {{"DICTIONARIES AND ENCYCLOPEDIAS", "", "DK_ENCYCLOPEDIA", "ABEL", "NEW"},
       {"work " + std::to_string(encyclopedia) + " kind 11 key 1 text "}, ""},
      // A topic that only a later work of the category has opens that work.
      {{"DICTIONARIES AND ENCYCLOPEDIAS", "", "DK_ENCYCLOPEDIA", "NOAH", ""},
       {"work " + std::to_string(second) + " kind 11 key 0 text "}, ""},
      // Quotes, commas and statements inside a value stay in the value.
      {{"DICTIONARIES AND ENCYCLOPEDIAS", "", "DK_ENCYCLOPEDIA", "ADAM\", EXISTING HALT", "EXISTING"},
       {"work " + std::to_string(encyclopedia) + " kind 11 key 0 text "}, "Invalid key: ADAM\", EXISTING HALT"},
      {{"DICTIONARIES AND ENCYCLOPEDIAS", "X\", \"\", DK_BIBLE", "DK_ENCYCLOPEDIA", "", ""}, {},
       "Error: Invalid reference work name: X\", \"\", DK_BIBLE"},
      {{"GENERAL BOOKS\" HALT", "", "DK_BOOK", "", ""}, {}, "Error: Invalid category: GENERAL BOOKS\" HALT"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.values.Key + c.values.Work);
    opened.clear();
    host.heard.clear();
    // The host has no existing window in this test, so the case with EXISTING also ends in a new
    // one.
    EXPECT_EQ(app_core::Execute_Open_Values(c.values), c.output);
    EXPECT_EQ(opened, c.opened);
  }
}

TEST_F(Statements, OpenConcordanceRunsTheConcordanceWindowsOpenCommand) {
  const int32_t kjv = work("King James Version", "KJV", {SECTION_BIBLE_TEXT});
  struct Tcase {
    const char* text;
    // With two words given, the second is the one passed on: "light", "darkness" opens with the
    // text darkness. The kind is 0 and the key -1, so work and text are what tell the concordance
    // what to show.
    std::vector<std::string> opened;
    // The modifier is read before the open: a ? there lists the choices, an unknown word is an
    // error, and in both cases nothing opens.
    std::vector<std::string> reports;
  } cases[] = {
      {"OPEN CONCORDANCE, \"KJV\", \"light\" 1", {"work " + std::to_string(kjv) + " kind 0 key -1 text light"}, {"7:1"}},
      {"OPEN CONCORDANCE, \"KJV\", \"light\", \"darkness\", NEW", {"work " + std::to_string(kjv) + " kind 0 key -1 text darkness"}, {}},
      {"OPEN CONCORDANCE, \"KJV\", \"light\", \"dark\", ?", {}, {"7:|NEW|EXISTING"}},
      {"OPEN CONCORDANCE, \"KJV\", \"light\", \"dark\", SOON", {}, {"4:Error: Modifier error"}},
      {"OPEN CONCORDANCE \"KJV\"", {}, {"4:Error: Expected comma, Found: \"KJV\""}},
      {"OPEN CONCORDANCE, \"NONE\", \"x\"", {}, {"4:Error: Invalid reference work name: NONE"}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.text);
    opened.clear();
    EXPECT_EQ(run(c.text), c.reports);
    EXPECT_EQ(opened, c.opened);
  }
}

TEST_F(Statements, FocusMakesTheMatchingPaneTheFocusDestination) {
  const int32_t kjv = work("King James Version", "KJV", {SECTION_BIBLE_TEXT});
  Trecording_control current("current", heard), found("found", heard);
  const std::string john = std::to_string(app_core::Bible_Info().Parse_Reference("John 3:16"));
  struct Tcase {
    const char* text;
    // Without a current pane FOCUS ends with "No windows open" and does not ask the host, even
    // though a match is set. With one, the host is asked after kind, work and key have been read,
    // so a bad kind or work leaves the host's list empty.
    bool with_pane, matches;
    std::vector<std::string> host;
    // A key that cannot be read is reported, but the search goes on with -1 in its place and the
    // pane found still gets the focus.
    std::vector<std::string> reports;
    bool focused;
  } cases[] = {
      {"FOCUS DK_BIBLE 1", false, true, {}, {"6:Error: No windows open"}, false},
      {"FOCUS DK_BIBLE 1", true, true, {"find 3 -1 -1"}, {}, true},
      {"FOCUS DK_BIBLE, KJV, \"John 3:16\"", true, true, {"find 3 " + std::to_string(kjv) + " " + john}, {}, true},
      {"FOCUS DK_BIBLE, KJV, \"Nowhere\"", true, true, {"find 3 " + std::to_string(kjv) + " -1"}, {"4:Invalid key: Nowhere"}, true},
      {"FOCUS DK_BIBLE", true, false, {"find 3 -1 -1"}, {"6:Error: No matching pane"}, false},
      {"FOCUS DK_NOTHING", true, true, {}, {"4:Error: Invalid data kind: DK_NOTHING"}, false},
      {"FOCUS DK_BIBLE, VULGATE", true, true, {}, {"4:Error: Invalid reference work name: VULGATE"}, false},
      {"FOCUS DK_BIBLE, ?", true, true, {}, {"7:|King James Version"}, false},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.text);
    host.heard.clear();
    host.pane = c.with_pane ? &current : nullptr;
    host.match = c.matches ? &found : nullptr;
    // Cleared for each case, or the focus set by an earlier one would make a case that must not
    // focus look as if it had.
    app_script::Set_Focus_Destination(nullptr);
    EXPECT_EQ(run(c.text), c.reports);
    EXPECT_EQ(host.heard, c.host);
    EXPECT_EQ(app_script::Current_Control() == &found, c.focused);
  }
  // The controls are locals of this test, so the focus must not point at one of them once it
  // returns.
  app_script::Set_Focus_Destination(nullptr);
  host.pane = nullptr;
}

// Macro texts of the program's own operations and of other programs run through the core, each
// in a source of its own; those from outside run without INCLUDE and LAUNCH.
TEST_F(Statements, MacroTextsRunThroughTheCoreWithTheirOrigin) {
  struct Tcase {
    const char* text;
    // Outside turns INCLUDE and LAUNCH into illegal commands, with the same error as the unknown
    // Frobnicate, and the starter is not reached. Own lets LAUNCH through.
    app_core::TMacro_Origin origin;
    std::string output;
    std::vector<std::string> host;
  } cases[] = {
      {"VERSION", app_core::TMacro_Origin::Outside, "3.0B", {}},
      {"Frobnicate", app_core::TMacro_Origin::Outside, "Error: Illegal command: FROBNICATE", {}},
      {"INCLUDE /etc/passwd", app_core::TMacro_Origin::Outside, "Error: Illegal command: INCLUDE", {}},
      {"LAUNCH \"http://example.org\"", app_core::TMacro_Origin::Outside, "Error: Illegal command: LAUNCH", {}},
      {"LAUNCH \"http://example.org\"", app_core::TMacro_Origin::Own, "", {"launch http://example.org "}},
      {"$A = 2 $A", app_core::TMacro_Origin::Own, "2", {}},
      // Variables do not outlive a call.
      {"$A", app_core::TMacro_Origin::Own, "", {}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.text);
    host.heard.clear();
    EXPECT_EQ(app_core::Execute_Macro_Text(c.text, c.origin), c.output);
    EXPECT_EQ(host.heard, c.host);
  }
}

// LAUNCH goes through the core's launch: an address that looks dangerous is asked about first,
// and a No launches nothing.
TEST_F(Statements, LaunchAsksBeforeADangerousCommand) {
  struct Tbox final : app_core::TMessage_Box_Face {
    int32_t Show_Message_Box(const std::string& caption, const std::string&, int32_t help, const std::string&, bool,
                             int32_t, bool&, int32_t) override {
      asked.push_back(caption + " " + std::to_string(help));
      return answer;
    }
    std::vector<std::string> asked;
    int32_t answer = app_core::RESULT_NO;
  } box;
  app_core::Set_Message_Box_Face(&box);
  // The No holds back just the launch: the macro carries on and reports the 1.
  EXPECT_EQ(run("LAUNCH \"http://example.org/copy\" 1"), std::vector<std::string>{"7:1"});
  EXPECT_EQ(box.asked, std::vector<std::string>{"WARNING 22000"});
  EXPECT_TRUE(host.heard.empty());
  box.answer = app_core::RESULT_YES;
  run("LAUNCH \"http://example.org/copy\"");
  EXPECT_EQ(host.heard, std::vector<std::string>{"launch http://example.org/copy "});
  // The box is a local of this test, so the core must let go of it before the test returns.
  app_core::Set_Message_Box_Face(nullptr);
}

}  // namespace
