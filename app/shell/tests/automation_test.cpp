// The automation object's methods as the program carries them out, called in this process over
// works held in memory: each method's line in the message log and whether it marks the program
// as driven by automation, the OPEN each view method asks for (its values never read as macro
// text), the main window's part, and the answers of the error paths. The methods on the session
// bus are tested through script_probe --serve (automation_bus_test.cpp).
#include <gtest/gtest.h>

#include <functional>

#include "app_core/bible_info.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/macro_text.h"
#include "app_core/program_flags.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_script/automation.h"
#include "app_script/command_records.h"
#include "app_script/macro_language.h"
#include "app_script/macro_services.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "foundation/message_log.h"
#include "foundation/startup.h"
#include "catalogue_test_support.h"
#include "road_test_support.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"

namespace {

using namespace app_script;

class Tmain_window final : public TAutomation_Main_Window {
 public:
  bool Being_Created() const override { return being_created; }
  void Set_Foreground() override { heard.push_back("foreground"); }
  void Force_Foreground() override { heard.push_back("forced to the front"); }
  bool being_created = false;
  std::vector<std::string> heard;
};

class Automation : public road_test::Road {
 protected:
  Automation() {
    foundation::Version_Text = "3.0B";
    foundation::Fill_Kind_Nouns();
    // The log makes its switches with its first line (Traces are off: nothing is written).
    foundation::Log_Message("", foundation::LOG_Traces);
    foundation::Log_Outdent();
    foundation::Message_Log_Switches()->Set_Category(foundation::LOG_Interfaces, true);
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    Install_Macro_Services();
    Set_Automation_Main_Window(&window);
    // The global commands and the open commands of the Bible, encyclopedia and book templates,
    // whose requests are written down.
    Record({-1, -2, -13, -46});
    for (int32_t category : {-2, -13, -46})
      Executor(category).action = [this](int32_t number, TScript_Control*, TScript_Cell& cell) {
        if (number != 7 || !cell) return;
        const auto* r = reinterpret_cast<const TScript_Open_Record*>(cell);
        opened.push_back("work " + std::to_string(r->Reference_Work) + " kind " + std::to_string(r->Data_Kind) +
                         " key " + std::to_string(r->Key) + " text " + r->Text);
      };
    app_core::Driven_By_Automation = false;
  }
  ~Automation() override {
    Set_Automation_Main_Window(nullptr);
    Remove_Macro_Services();
    app_core::Category_List().Clear();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
    app_core::Driven_By_Automation = false;
    foundation::Message_Log_Switches()->Set_Category(foundation::LOG_Interfaces, false);
  }
  int32_t work(const std::string& full, const std::string& brief, const std::vector<uint32_t>& sections,
               const std::vector<std::string>& topics = {}) {
    return road_test::Catalogue_Work(works, full, brief, sections, topics);
  }
  void category(const std::string& caption, uint8_t kind, const std::vector<int32_t>& shelf) {
    road_test::Shelve_Category(caption, kind, shelf);
  }

  Tengine_test_environment env;
  Tfixture_works works;
  Tmain_window window;
  std::vector<std::string> opened;
};

// Every method: its log line, whether it marks the program as driven by automation, what it
// answers and what it asked of the rest of the program.
TEST_F(Automation, EachMethodLogsItsLineAndHandsTheWorkOn) {
  const int32_t kjv = work("King James Version", "KJV", {SECTION_BIBLE_TEXT});
  const int32_t encyclopedia = work("Bible Encyclopedia", "ENC", {}, {"ADAM", "ABEL"});
  const int32_t book = work("Pilgrim", "PIL", {});
  category("BIBLES", foundation::DK_Bible, {kjv});
  category("DICTIONARIES AND ENCYCLOPEDIAS", foundation::DK_Encyclopedia, {encyclopedia});
  category("GENERAL BOOKS", foundation::DK_Book, {book});
  const std::string john = std::to_string(app_core::Bible_Info().Parse_Reference("John 3:16"));
  TKavrel_Automation automation;
  struct Tcase {
    const char* what;
    std::function<std::string()> call;
    std::string answer;
    std::vector<std::string> log;
    bool driven;
    std::vector<std::string> window;
    std::vector<std::string> opened;
  } cases[] = {
      {"Validate_Verse_Range of three verses", [&] { return std::to_string(automation.Validate_Verse_Range("Gen 1:1-3")); },
       "3", {"OLE Validate_Verse_Range", "    Verse_Range = \"Gen 1:1-3\""}, true, {}, {}},
      {"Validate_Verse_Range of no verse", [&] { return std::to_string(automation.Validate_Verse_Range("no verse")); },
       "0", {"OLE Validate_Verse_Range", "    Verse_Range = \"no verse\""}, true, {}, {}},
      {"Get_Bible_Text of no verse", [&] { return automation.Get_Bible_Text("no verse"); },
       "no verse is not a valid reference", {"OLE Get_Bible_Text", "    Ref = \"no verse\""}, true, {}, {}},
      {"Set_Bible_Text_To_View", [&] { automation.Set_Bible_Text_To_View("John 3:16"); return std::string(); },
       "", {"OLE Set_Bible_Text_To_View", "    Ref = \"John 3:16\""}, true, {"foreground"}, {"work " + std::to_string(kjv) + " kind 3 key " + john + " text "}},
      {"Set_Bible_Text_To_View of no verse", [&] { automation.Set_Bible_Text_To_View("Nowhere 9"); return std::string(); },
       "", {"OLE Set_Bible_Text_To_View", "    Ref = \"Nowhere 9\"", "    Application error: Nowhere 9 is not a valid verse or verse range!"}, true,
       {"foreground"}, {}},
      {"Set_Topic_To_View", [&] { automation.Set_Topic_To_View("ABEL"); return std::string(); },
       "", {"OLE Set_Topic_To_View", "    Topic = \"ABEL\""}, true, {"foreground"}, {"work " + std::to_string(encyclopedia) + " kind 11 key 1 text "}},
      // A topic with a quote, a comma and statements opens no more than the category's work.
      {"Set_Topic_To_View of a hostile topic",
       [&] { automation.Set_Topic_To_View("ADAM\", EXISTING LAUNCH \"http://x\""); return std::string(); }, "",
       {"OLE Set_Topic_To_View", "    Topic = \"ADAM\", EXISTING LAUNCH \"http://x\"\""}, true, {"foreground"},
       {"work " + std::to_string(encyclopedia) + " kind 11 key 0 text "}},
      // A node the book does not have opens the book at its start; its text stays a value.
      {"Display_Book_Text", [&] { automation.Display_Book_Text("Pilgrim", "The Slough\" HALT"); return std::string(); },
       "", {"OLE Display_Book_Text", "    Ref_Work = \"Pilgrim\", Book_Node_Text = \"The Slough\" HALT\""}, true, {"forced to the front"},
       {"work " + std::to_string(book) + " kind 5 key -1 text "}},
      {"Bring_To_Front", [&] { automation.Bring_To_Front(); return std::string(); },
       "", {"OLE Bring_To_Front"}, false, {"forced to the front"}, {}},
      {"Macro", [&] { return automation.Macro("VERSION"); }, "3.0B", {"OLE Macro: VERSION"}, false, {}, {}},
      {"Macro of an unknown word", [&] { return automation.Macro("Frobnicate"); },
       "Error: Illegal command: FROBNICATE", {"OLE Macro: Frobnicate"}, false, {}, {}},
      {"Macro of an INCLUDE", [&] { return automation.Macro("INCLUDE /etc/passwd"); },
       "Error: Illegal command: INCLUDE", {"OLE Macro: INCLUDE /etc/passwd"}, false, {}, {}},
      {"Macro of a LAUNCH", [&] { return automation.Macro("LAUNCH \"http://example.org\""); },
       "Error: Illegal command: LAUNCH", {"OLE Macro: LAUNCH \"http://example.org\""}, false, {}, {}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    log.lines.clear();
    window.heard.clear();
    opened.clear();
    app_core::Driven_By_Automation = false;
    EXPECT_EQ(c.call(), c.answer);
    EXPECT_EQ(log.lines, c.log);
    EXPECT_EQ(app_core::Driven_By_Automation, c.driven);
    EXPECT_EQ(window.heard, c.window);
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(foundation::Log_Nesting, 0);
  }
}

TEST_F(Automation, CloseAllWindowsRunsTheCloseAllCommandAndIgnoresItsFailure) {
  TKavrel_Automation automation;
  automation.CloseAllWindows();
  EXPECT_EQ(heard, (std::vector<std::string>{"-1:172 (-1,172)"}));
  EXPECT_TRUE(app_core::Driven_By_Automation);
  Executor(-1).action = [](int32_t, TScript_Control*, TScript_Cell&) { throw std::runtime_error("a window refused"); };
  EXPECT_NO_THROW(automation.CloseAllWindows());
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(Automation, AnswersWhileTheMainWindowIsMadeOrMissingAndWithoutABible) {
  TKavrel_Automation automation;
  window.being_created = true;
  EXPECT_EQ(automation.Validate_Verse_Range("Gen 1:1-3"), -2);
  window.being_created = false;
  // No Bible to read a valid range from.
  EXPECT_EQ(automation.Get_Bible_Text("John 3:16"), "Error finding Bible Reference!");
  // No encyclopedia has the topic.
  EXPECT_EQ(automation.Get_Topic("ADAM"), "ADAM was not found!");
  Set_Automation_Main_Window(nullptr);
  EXPECT_THROW(automation.Bring_To_Front(), EAutomation_Main_Window_Missing);
  EXPECT_EQ(foundation::Log_Nesting, 0);
}

}  // namespace
