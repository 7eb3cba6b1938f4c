// What the shared toolbars, the Edit menu and the information panel show for the active pane and
// for a pane that edits a note; the caret moved in a pane's editor; the close button where no pane
// below the window takes it; the Bible-insert command after a change of selection; a content that
// is no editor opened in a window of its own.
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app_core/bible_references.h"
#include "app_core/current_pane.h"
#include "app_core/engine_bridge.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/menu_factories.h"
#include "app_core/open_reference_work.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_core/toolbar_groups.h"
#include "app_display/fake_iterator.h"
#include "app_display/string_list.h"
#include "app_display/string_list_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/command_records.h"
#include "app_script/info_panel_face.h"
#include "app_shell/command_frame.h"
#include "app_shell/document_window.h"
#include "catalogue_test_support.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "pane_test_support.h"
#include "testsupport/engine_env.h"

namespace {

using namespace app_script;
using pane_test::Trecording_pane;

// The groups a pane shows or hides, each a path on the toolbars.
const char* const kOwn = "Tool Pane Group";
const char* const kRelated = "Tool Pane Related";

// An information panel that records what it is asked.
class Trecording_info_panel final : public TInfo_Panel_Face {
 public:
  bool Info_Panel_Shown() const override { return shown; }
  void Show_Info_Panel(bool show) override {
    shown = show;
    heard.push_back(show ? "show" : "hide");
  }
  QWidget* Info_Panel_Pane() const override { return nullptr; }
  void Show_Info_Panel_For(TVLDR_Control*) override { heard.push_back("show for"); }
  void Scroll_Info_Panel(bool) override {}
  QWidget* Panel_Widget() const override { return widget; }
  void Refresh_Info_Panel() override { heard.push_back("refresh"); }
  bool shown = false;
  QWidget* widget = nullptr;
  std::vector<std::string> heard;
};

class ToolGroups : public pane_test::Panes {
 protected:
  ToolGroups() {
    app_core::Declare_Toolbar_Group("", EMBEDDINGS_GROUP);
    for (const char* group : {kOwn, "Multipane_Group", "Editing_Tools", "Base_Editing_Tools", "Global_Editing_Tools",
                              "Common", "CrossReference", "RelatedReferences"})
      app_core::Declare_Toolbar_Group("", group);
    app_core::Declare_Toolbar_Group("RelatedReferences", kRelated);
    hide_all();
    edit = app_core::Create_Menu_Item("Edit", "", 0, {-1, -1}, false, false);
    frame.Main_Menu()->addAction(edit->Action());
    auto own = std::make_unique<TScript_Class>();
    own->Name = "Tool Pane";
    own->Base_Code = 5000;
    own->Data_Kind = foundation::DK_Commentary_Verse;
    own->Template_Toolbar_Group = kOwn;
    own->Related_References_Group = kRelated;
    Register_Class(std::move(own));
    kept_tools = app_core::Preferences().Commentary_Com_Editing_Tools;
    kept_classic = app_core::Classic_UI;
  }
  ~ToolGroups() override {
    app_core::Preferences().Commentary_Com_Editing_Tools = kept_tools;
    app_core::Classic_UI = kept_classic;
  }
  // Every group starts hidden (a group declared on a main toolbar shows).
  void hide_all() {
    for (const char* group : {kOwn, "Multipane_Group", "Editing_Tools", "Base_Editing_Tools", "Global_Editing_Tools",
                              "Common", "CrossReference"})
      app_core::Show_Toolbar_Group("", group, false);
    app_core::Show_Toolbar_Group("RelatedReferences", kRelated, false);
    app_core::Show_Toolbar_Group(EMBEDDINGS_GROUP, "Tool Pane", false);
  }
  // Whether the group of the path shows on main toolbar 0.
  bool shown(const std::string& parent, const std::string& name) {
    return frame.Main_Toolbar(0)->Group_Visible(parent, name);
  }
  std::map<std::string, bool> groups() {
    return {{"embeddings", shown(EMBEDDINGS_GROUP, "Tool Pane")},
            {"own", shown("", kOwn)},
            {"related", shown("RelatedReferences", kRelated)},
            {"cross reference", shown("", "CrossReference")},
            {"editing tools", shown("", "Editing_Tools")},
            {"base editing tools", shown("", "Base_Editing_Tools")},
            {"global editing tools", shown("", "Global_Editing_Tools")}};
  }
  app_shell::TCommand_Frame frame;
  app_core::TProgram_Menu_Item* edit = nullptr;
  bool kept_tools = false;
  bool kept_classic = false;
};

// Activation shows the pane's groups, the editing tools of a writable editor (Editing_Tools only
// by the preference) and the Edit menu; deactivation hides them again and disables the Edit menu.
TEST_F(ToolGroups, ActivationShowsThePanesGroupsAndDeactivationHidesThem) {
  const struct Tcase {
    const char* name;
    bool writable, tools_preference;
    uint8_t kind;
    std::map<std::string, bool> active;
  } cases[] = {
      {"a read-only editor", false, true, foundation::DK_Commentary_Verse,
       {{"embeddings", true}, {"own", true}, {"related", true}, {"cross reference", true}, {"editing tools", false},
        {"base editing tools", false}, {"global editing tools", true}}},
      {"a writable editor with the editing tools", true, true, foundation::DK_Commentary_Verse,
       {{"embeddings", true}, {"own", true}, {"related", true}, {"cross reference", true}, {"editing tools", true},
        {"base editing tools", true}, {"global editing tools", true}}},
      {"a writable editor without the editing tools", true, false, 0,
       {{"embeddings", true}, {"own", true}, {"related", true}, {"cross reference", true}, {"editing tools", false},
        {"base editing tools", true}, {"global editing tools", false}}},
  };
  for (const Tcase& k : cases) {
    hide_all();
    app_core::Preferences().Commentary_Com_Editing_Tools = k.tools_preference;
    TVLDR_Control pane;
    pane.Set_Script_Name("Tool Pane");
    pane.Data_Kind = k.kind;
    pane.Ensure_Editor()->Virtual_Editor().Set_Read_Only(!k.writable);
    edit->Action()->setVisible(false);
    pane.Send_Focus();
    EXPECT_EQ(groups(), k.active) << k.name;
    EXPECT_TRUE(edit->Action()->isVisible()) << k.name;
    edit->Set_Is_Enabled(true);
    pane.Send_Defocus();
    std::map<std::string, bool> inactive = k.active;
    for (const char* hidden : {"embeddings", "own", "related", "editing tools", "base editing tools"})
      inactive[hidden] = false;
    EXPECT_EQ(groups(), inactive) << k.name;
    EXPECT_FALSE(edit->Action()->isVisible()) << k.name;
    EXPECT_FALSE(edit->Is_Enabled()) << k.name;
  }
}

// The information panel at activation: 56 follows whether there is a panel to toggle; in the
// classic interface the first activation shows the panel, a later one leaves it, a pane inside the
// panel hides it, and the panel is refreshed unless the content is a pane.
TEST_F(ToolGroups, ActivationShowsAndRefreshesTheInformationPanel) {
  const struct Tcase {
    const char* name;
    bool classic, registered, inside_panel, pane_content;
    std::vector<std::string> first, second;
    bool toggle_enabled;
  } cases[] = {
      {"tabbed", false, true, false, false, {}, {}, true},
      {"classic without a panel", true, false, false, false, {}, {}, false},
      {"classic", true, true, false, false, {"show", "refresh"}, {"refresh"}, true},
      {"classic, a pane inside the panel", true, true, true, false, {"hide", "refresh"}, {"hide", "refresh"}, true},
      {"classic, a pane holding a pane", true, true, false, true, {"show"}, {}, true},
  };
  for (const Tcase& k : cases) {
    app_core::Classic_UI = k.classic;
    app_shell::TVLDR_Window window;
    Trecording_info_panel panel;
    TVLDR_Control* holder = window.Root_Pane().Add_Blank_Child(false, false);
    if (k.inside_panel) panel.widget = holder;
    if (k.registered) Register_Info_Panel(k.classic ? &window : nullptr, &panel);
    auto* pane = new TVLDR_Control(holder);
    pane->Set_Script_Name("Tool Pane");
    if (k.pane_content)
      pane->Insert_Content(new TVLDR_Control);
    else
      pane->Ensure_Editor();
    pane->Send_Focus();
    EXPECT_EQ(panel.heard, k.first) << k.name;
    EXPECT_EQ(pane->Is_Command_Enabled(56), k.toggle_enabled) << k.name;
    pane->Send_Defocus();
    panel.heard.clear();
    pane->Send_Focus();
    EXPECT_EQ(panel.heard, k.second) << k.name;
    pane->Send_Defocus();
    Register_Info_Panel(k.classic ? &window : nullptr, nullptr);
  }
}

// The close button of a pane that cannot close itself and has no parent pane: the window's last
// focused pane takes the focus when it is not the current pane and can take it, else it is asked
// for its reference; nothing while the guard is set.
TEST_F(ToolGroups, TheCloseButtonAtTheTopGoesToTheLastFocusedPane) {
  const struct Tcase {
    const char* name;
    bool guard, last_visible, last_current;
    bool focused;
    std::vector<std::string> heard;
  } cases[] = {
      {"another pane is the current one", false, true, false, true, {}},
      {"the last focused pane is the current one", false, true, true, false, {"pane 76"}},
      {"a hidden pane", false, false, false, false, {"pane 76"}},
      {"the guard set", true, true, false, false, {}},
  };
  for (const Tcase& k : cases) {
    app_shell::TVLDR_Window window;
    window.resize(400, 300);
    window.show();
    std::vector<std::string> last_heard;
    auto* last = new Trecording_pane(last_heard, &window.Root_Pane());
    last->Set_Script_Name("Tool Pane");
    window.Root_Pane().Place_Child(last);
    TVLDR_Control* other = window.Root_Pane().Add_Blank_Child(false, false);
    other->Set_Script_Name("Tool Pane");
    QCoreApplication::processEvents();
    // The current pane is the one holding the keyboard focus.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    (k.last_current ? static_cast<TVLDR_Control*>(last) : other)->setFocus();
    QCoreApplication::processEvents();
    last->setVisible(k.last_visible);
    window.Last_Focused_Pane = last;
    app_core::Set_Focus_Destination(nullptr);
    window.Root_Pane().Close_Button_Guard = k.guard;
    last_heard.clear();
    ASSERT_EQ(app_core::Get_Current_Pane(), k.last_current ? static_cast<QWidget*>(last) : other) << k.name;
    window.Root_Pane().Send_Close_Button(0);
    EXPECT_EQ(app_core::Current_Control() == last, k.focused) << k.name;
    EXPECT_EQ(last_heard, k.heard) << k.name;
    app_core::Set_Focus_Destination(nullptr);
    window.Last_Focused_Pane = nullptr;
  }
}

// Panes over works of the catalogue held in memory.
class WorkPanes : public ToolGroups {
 protected:
  WorkPanes() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    kjv = road_test::Catalogue_Work(works, "King James Version", "KJV", {SECTION_BIBLE_TEXT});
    notes = road_test::Catalogue_Work(works, "Study Notes", "Notes", {SECTION_VERSE_RANGE_COMMENTARY});
  }
  ~WorkPanes() override {
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  Tengine_test_environment env;
  Tfixture_works works;
  int32_t kjv = -1, notes = -1;
};

// A note being edited: the pane's groups give way to the editing tools and the Edit menu is
// enabled, the information panel shows the edit; ending the edit puts everything back.
TEST_F(WorkPanes, EditingANoteSwapsTheToolsAndRefreshesTheInformationPanel) {
  app_core::Preferences().Commentary_Com_Editing_Tools = true;
  app_core::Classic_UI = false;
  Trecording_info_panel panel;
  Register_Info_Panel(nullptr, &panel);
  app_shell::TVLDR_Window window;
  TVLDR_Control* pane = window.Root_Pane().Add_Editor_Child(notes, "John 3:16");
  pane->Set_Script_Name("Tool Pane");
  pane->Data_Kind = foundation::DK_Commentary_Verse;
  pane->Send_Focus();
  ASSERT_TRUE(shown("", kOwn));
  panel.heard.clear();
  pane->Remember_Note_Reference();
  ASSERT_TRUE(pane->Begin_Note_Edit());
  EXPECT_EQ(groups(), (std::map<std::string, bool>{{"embeddings", false},
                                                    {"own", false},
                                                    {"related", false},
                                                    {"cross reference", true},
                                                    {"editing tools", true},
                                                    {"base editing tools", true},
                                                    {"global editing tools", true}}));
  EXPECT_TRUE(edit->Is_Enabled());
  EXPECT_EQ(panel.heard, std::vector<std::string>{"refresh"});
  panel.heard.clear();
  pane->End_Note_Edit();
  EXPECT_EQ(groups(), (std::map<std::string, bool>{{"embeddings", true},
                                                    {"own", true},
                                                    {"related", true},
                                                    {"cross reference", true},
                                                    {"editing tools", false},
                                                    {"base editing tools", false},
                                                    {"global editing tools", true}}));
  EXPECT_FALSE(edit->Is_Enabled());
  EXPECT_EQ(panel.heard, std::vector<std::string>{"refresh"});
  pane->Send_Defocus();
  Register_Info_Panel(nullptr, nullptr);
}

// A one-key Bible source at a verse.
class Tverse_source final : public display::TFake_Iterator {
 public:
  explicit Tverse_source(uint32_t key) : TFake_Iterator(nullptr, foundation::DK_Bible) {
    Set_Text("For God so loved the world.");
    _Set_Range(Titerator_range(display::Make_Position(0, key), display::Make_Position(0, key)));
    _Set_Position(display::Make_Position(0, key));
  }
  uint8_t Get_Data_Kind() override { return foundation::DK_Bible; }
};

// The caret moved: when its key's text differs from the pane's reference text (letter case aside)
// 107 follows the selection, and a pane that is not subordinate takes the caret's reference and
// sends itself Script_Set_Reference.
TEST_F(WorkPanes, TheCaretMovedTakesTheCaretsReference) {
  const uint32_t verse = app_core::Parse_Bible_Reference("John 3:16");
  const std::string text = app_core::Reference_Text_For_Kind(kjv, foundation::DK_Bible, int32_t(verse));
  ASSERT_FALSE(text.empty());
  std::string lower = text;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  const struct Tcase {
    const char* name;
    std::string reference;
    bool subordinate, select;
    bool copy_enabled, set_reference;
  } cases[] = {
      {"the same reference", lower, false, false, true, false},
      {"another reference", "Gen 1:1", false, false, false, true},
      {"another reference, a selection", "Gen 1:1", false, true, true, true},
      {"a subordinate pane", "Gen 1:1", true, false, false, false},
  };
  for (const Tcase& k : cases) {
    app_shell::TVLDR_Window window;
    window.resize(400, 300);
    window.show();
    auto* pane = new Trecording_pane(heard, &window.Root_Pane());
    window.Root_Pane().Place_Child(pane);
    pane->Set_Pane_Reference_Work(kjv);
    pane->Data_Kind = foundation::DK_Bible;
    pane->Set_Subordinate(k.subordinate);
    Tverse_source source(verse);
    display::TAbstract_Virtual_Editor& ve = pane->Ensure_Editor()->Virtual_Editor();
    ve.Set_Data_Source(&source);
    QCoreApplication::processEvents();
    ASSERT_EQ(ve.Get_Caret_Key(), verse) << k.name;
    if (k.select) ve.Set_Selection_Range(0, ve.Paragraph_Start_Position(0), ve.Paragraph_End_Position(0));
    pane->Reference_Text = k.reference;
    pane->Enable_Command(Make_Script_Id(-1, 107), true);
    heard.clear();
    pane->Send_Caret_Moved(0);
    EXPECT_EQ(pane->Is_Command_Enabled(107), k.copy_enabled) << k.name;
    ve.Set_Data_Source(nullptr);
  }
}

// A change of selection updates the Bible-insert command of a writable editor: text that is no
// Bible reference, or nothing selected, cannot be inserted as one; a read-only editor leaves the
// command alone. (Each case starts with the command enabled.)
TEST_F(WorkPanes, ASelectionChangeUpdatesTheBibleInsertCommand) {
  const struct {
    const char* name;
    bool writable, select;
    bool enabled_after;
  } cases[] = {{"text that is no reference", true, true, false},
               {"nothing selected", true, false, false},
               {"a read-only editor", false, true, true}};
  for (const auto& k : cases) {
    TVLDR_Control pane;
    display::TVLDR_Virtual_Editor* editor = pane.Ensure_Editor();
    pane.resize(600, 400);
    display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
    display::TString_List lines;
    lines.Add("the world");
    display::TString_List_Iterator source(&lines);
    ve.Set_Data_Source(&source);
    ve.Set_Read_Only(!k.writable);
    pane.Enable_Command(Make_Script_Id(-1, 115), true);
    if (k.select) ve.Set_Selection_Range(0, ve.Paragraph_Start_Position(0), ve.Paragraph_End_Position(0));
    pane.Send_Selection_Changed(0);
    EXPECT_EQ(pane.Is_Command_Enabled(115), k.enabled_after) << k.name;
    ve.Set_Data_Source(nullptr);
  }
}

// Runs the open commands of a test, recording "<number> <work> <kind> <key>".
class Trecording_open_host final : public app_core::TOpen_Command_Host {
 public:
  bool Run_Open_Command(int32_t number, const app_core::TOpen_Request& request) override {
    heard.push_back(std::to_string(number) + " " + std::to_string(request.Work) + " " + std::to_string(request.Kind) +
                    " " + std::to_string(request.Key));
    return true;
  }
  std::vector<std::string> heard;
};

// A pane whose content answers where it stands as a template does: at a verse of the KJV.
class Tlisting_pane final : public TVLDR_Control {
 public:
  Tlisting_pane(int32_t work, uint32_t key) : work_(work), key_(key) {}
  void Handle_Command(int32_t code, TScript_Cell& cell) override {
    if (code == 60 && cell != 0) {
      auto* info = reinterpret_cast<TPathmark_Reference_Info*>(cell);
      info->Work = work_;
      info->Kind = foundation::DK_Bible;
      info->Key = key_;
      return;
    }
    TVLDR_Control::Handle_Command(code, cell);
  }

 private:
  int32_t work_;
  uint32_t key_;
};

// Script_Open_To_Full_Window for a content that is no editor opens the work, kind and key the
// pane's position record names, in a new window.
TEST_F(WorkPanes, AContentThatIsNoEditorOpensWhereItStands) {
  Trecording_open_host host;
  app_core::TOpen_Command_Host* before = app_core::Set_Open_Command_Host(&host);
  const uint32_t verse = app_core::Parse_Bible_Reference("John 3:16");
  Tlisting_pane pane(kjv, verse);
  pane.Insert_Content(new QLineEdit);
  pane.Send_Open_To_Full_Window();
  ASSERT_EQ(host.heard.size(), 1u);
  EXPECT_EQ(host.heard[0].substr(host.heard[0].find(' ') + 1),
            std::to_string(kjv) + " 3 " + std::to_string(verse));
  // Without content nothing opens.
  Tlisting_pane empty(kjv, verse);
  empty.Send_Open_To_Full_Window();
  EXPECT_EQ(host.heard.size(), 1u);
  app_core::Set_Open_Command_Host(before);
}

}  // namespace
