// The program as macros see it: the values of the value words from the program status values,
// the catalogue, the window list and the last activated pane; the settings on the status values
// and the main window; the lesson-completion text of a work's lesson marks. Works are held in
// memory; windows run on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <sstream>

#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_flags.h"
#include "app_core/program_globals.h"
#include "app_core/program_status.h"
#include "app_core/reference_work_list.h"
#include "app_script/command_names.h"
#include "app_script/macro_language.h"
#include "app_script/pane_control.h"
#include "app_script/script_control.h"
#include "app_shell/macro_host.h"
#include "app_shell/pane_parts.h"
#include "app_shell/script_stack.h"
#include "app_shell/window_list.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"

namespace {

// Runs short macro texts against the program's macro host and checks what they report and what
// they change. The fixture sets up the engine, the global managers and the shell's lists, and
// installs the host; run() then passes a text through a source that collects the reported values,
// which the tests compare in order. Status values, window list, work list and last activated pane
// are shared program state that tests fill directly before running a macro. Works come from memory
// through lessons().
QApplication& App() {
  // Static because QApplication keeps referring to argc and argv for as long as it lives.
  static int argc = 1;
  static char name[] = "app_shell_macro_host_tests";
  static char* argv[] = {name, nullptr};
  // The initializer runs once, so all tests share one application; Qt allows only one at a time.
  static QApplication* application = [] {
    // Must come before the application is made, which is when Qt picks its platform. A value
    // already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *application;
}

class Tsource : public app_script::TMacro_Command_Interface {
 public:
  void Report(const std::string& text, int32_t kind) override {
    // Only value reports are collected; the base class still gets every report, so normal handling
    // goes on.
    if (kind == app_script::Macro_Report_Value) values.push_back(text);
    TMacro_Command_Interface::Report(text, kind);
  }
  std::vector<std::string> values;
};

// A pane that answers the reference-info query with a Bible reference and two hits.
class Tanswering_pane final : public app_script::TVLDR_Control {
 public:
  void Handle_Command(int32_t code, app_script::TScript_Cell& cell) override {
    if (code != app_script::Script_Query_Pathmark_Reference_Info) return TVLDR_Control::Handle_Command(code, cell);
    // The cell carries the address of the asker's record, and the assignment fills that record
    // with a copy of the prepared answer.
    auto& info = *reinterpret_cast<app_script::TPathmark_Reference_Info*>(cell);
    info = answer;
  }
  app_script::TPathmark_Reference_Info answer;
};

class MacroHost : public ::testing::Test {
 protected:
  MacroHost() {
    App();
    foundation::Fill_Kind_Nouns();
    // The engine is in place before the managers are created and is withdrawn only after they are
    // finalized.
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    app_shell::Start_Script_Stack();
    app_shell::Start_Window_List();
    app_shell::Start_Pane_Parts();
    app_script::Set_Macro_Host(&host);
    // The status values outlive a single test, so they are reset at both ends of the fixture.
    app_core::Program_Status_Values() = {};
  }
  // Undoes the constructor's steps in reverse order. The work list is emptied while the managers
  // and the engine are still there.
  ~MacroHost() override {
    app_core::Program_Status_Values() = {};
    app_script::Set_Macro_Host(nullptr);
    app_shell::Finish_Pane_Parts();
    app_shell::Finish_Window_List();
    app_shell::Finish_Script_Stack();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  std::vector<std::string> run(const std::string& text) {
    // A new source for each run, so anything a later run still sees was kept by the program and
    // not by the source.
    Tsource source;
    source.Set_Text(text);
    app_script::Run_Macro_Text(source);
    return source.values;
  }
  // A work whose symbols are the names, with the values given for the first names.
  int32_t lessons(const std::string& full, const std::string& brief, const std::vector<std::string>& names,
                  const std::vector<std::string>& values) {
    const uint32_t id = works.add(brief + ".KDR", full, brief);
    works.add_names(id, SECTION_SYMBOL_NAMES, names);
    // Values go to symbols by position, each ended by a zero byte; names beyond the last value get
    // none. The byte is built as a one-character string because appending the literal "\0" would
    // add nothing.
    for (uint32_t k = 0; k < values.size(); ++k) works.work(id)->put(SECTION_SYMBOLS, k, values[k] + std::string(1, '\0'));
    // Returns the place in the reference work list, which a pane's answer uses as its Work, not
    // the engine's id.
    return app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(id)));
  }

  // Members outlive the destructor's body, so the works still exist while the work list is being
  // cleared.
  Tengine_test_environment env;
  Tfixture_works works;
  app_shell::TProgram_Macro_Host host;
};

TEST_F(MacroHost, ValueWordsReadTheProgramsState) {
  app_core::TProgram_Status_Values& status = app_core::Program_Status_Values();
  status.Clipboard_Count = 3;
  status.System_Key_Text = "John 3:16";
  status.Last_Lesson_Work = "Lessons";
  status.Last_Lesson = 4;
  // Null entries are enough, since WINDOW_COUNT only counts them.
  app_shell::Window_List().Add(nullptr);
  app_shell::Window_List().Add(nullptr);
  struct Tcase {
    const char* text;
    std::vector<std::string> values;
  } cases[] = {
      {"CLIPBOARD_COUNT", {"3"}},
      {"SYSTEM_KEY_TEXT", {"John 3:16"}},
      {"WINDOW_COUNT", {"2"}},
      {"INFO_VISIBLE", {"0"}},
      // The lesson's work is read once.
      {"LAST_LESSON LAST_LESSON_RW LAST_LESSON_RW", {"4", "Lessons", ""}},
      {"CALLBACK = 77 CALLBACK", {"", "77"}},
      {"CALLBACK_HINT = \"Back to the plan\" CALLBACK_HINT", {"", "Back to the plan"}},
      // Without an activated pane there is no reference info.
      {"GET_REF_INFO", {""}},
  };
  // A setting reports an empty value and a following read reports the new one, so "CALLBACK = 77
  // CALLBACK" gives "" and then "77".
  for (const Tcase& c : cases) EXPECT_EQ(run(c.text), c.values) << c.text;
  // The handle set by a macro remains in the status values after its run has ended.
  EXPECT_EQ(status.Callback_Handle, 77);
}

TEST_F(MacroHost, ReferenceInfoOfTheLastActivatedPane) {
  const int32_t work = lessons("Lessons in Romans", "LR", {}, {});
  Tanswering_pane pane;
  pane.answer.Work = work;
  pane.answer.Kind = foundation::DK_Bible;
  // Stored as a parsed key, yet reported as "John 3:16" because the kind is Bible; the dictionary
  // key 12 is reported as a plain number.
  pane.answer.Key = app_core::Bible_Info().Parse_Reference("John 3:16");
  pane.answer.Hits = {4, 9};
  pane.answer.Target_Kind = foundation::DK_Dictionary;
  pane.answer.Target_Key = 12;
  app_script::Set_Last_Active_Pane(&pane);
  // The hits 4 and 9 come last, joined into one quoted text.
  EXPECT_EQ(run("GET_REF_INFO"),
            std::vector<std::string>{"\"Lessons in Romans\", DK_Bible, \"John 3:16\", DK_Dictionary, 12, \"4,9\""});
  // Without a work: no name.
  pane.answer.Work = -1;
  // The two empty fields look different: a missing work leaves nothing before the first comma,
  // while an empty hit list still gives a pair of quotes.
  pane.answer.Hits.clear();
  EXPECT_EQ(run("GET_REF_INFO"), std::vector<std::string>{", DK_Bible, \"John 3:16\", DK_Dictionary, 12, \"\""});
}

TEST_F(MacroHost, LessonCompletionTextHasOneMarkPerLessonNumber) {
  // The highest usable lesson number is 3, so the text has three marks, and lesson 2, which no
  // symbol names, still gets its 0. The endings x, 0 and 2000000000 add no marks; the last must
  // not stretch the text to that length.
  lessons("Lessons in Romans", "LR",
          {"LESSON_1", "LESSON_3", "LESSON_DONE:1", "LESSON_DONE:3", "LESSON_DONE:x", "LESSON_DONE:0",
           "LESSON_DONE:2000000000", "OTHER"},
          {"True", "False"});
  lessons("Empty Lessons", "EL", {"OTHER"}, {"True"});
  struct Tcase {
    const char* work;
    std::string text;
  } cases[] = {
      {"Lessons in Romans", "100"},
      {"lr", "100"},
      {"Empty Lessons", ""},
      {"Nowhere", ""},
  };
  // A work is found by its full name or by its short one, whatever the case: "lr" finds LR. An
  // unknown work gives an empty text, just like a work without lessons.
  for (const Tcase& c : cases) EXPECT_EQ(app_core::Get_Lesson_Completion_Text(c.work), c.text) << c.work;
  EXPECT_EQ(run("GET_CA \"Lessons in Romans\""), std::vector<std::string>{"100"});
  // While this flag is set even a work that has just given "100" gives nothing. It is
  // program-wide, so it is put back for the tests that follow.
  app_core::Shutting_Down = true;
  EXPECT_EQ(app_core::Get_Lesson_Completion_Text("Lessons in Romans"), "");
  app_core::Shutting_Down = false;
}

TEST_F(MacroHost, WindowSettingsChangeTheMainWindow) {
  QWidget main;
  main.resize(300, 200);
  host.Main_Window = &main;
  EXPECT_EQ(run("MAIN.WIDTH = 640 MAIN.HEIGHT = 480"), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(main.size(), QSize(640, 480));
  // PAUSE stops repainting of the main window until RESUME allows it again.
  run("PAUSE");
  EXPECT_FALSE(main.updatesEnabled());
  run("RESUME");
  EXPECT_TRUE(main.updatesEnabled());
  // Without a main window the settings change nothing and report as before.
  host.Main_Window = nullptr;
  // The setting still reports its one empty value, and the width staying at 640 shows that the
  // former window was left alone.
  EXPECT_EQ(run("MAIN.WIDTH = 100"), std::vector<std::string>{""});
  EXPECT_EQ(main.width(), 640);
}

}  // namespace
