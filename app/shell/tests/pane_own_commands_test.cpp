// What the shared toolbars, the Edit menu and the information panel show for the active pane and
// for a pane that edits a note; the caret moved in a pane's editor; the close button where no pane
// below the window takes it; the Bible-insert commands after a change of selection; a content that
// is no editor opened in a window of its own; the window's choice pane and tab as panes change;
// the search hits a pane holds; Bible children; the scroll bar of a multipane grid.
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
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
#include "app_core/help.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/menu_factories.h"
#include "app_core/open_reference_work.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "app_core/toolbar_groups.h"
#include "app_display/fake_iterator.h"
#include "app_display/parsings_reference_work.h"
#include "app_display/scroller.h"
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
#include "foundation/message_table.h"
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

// The Edit menu's note items follow the note editor: Save, Exit, Cut and Copy come on while a note
// is edited and go off again when the edit ends.
TEST_F(WorkPanes, TheEditMenusNoteItemsFollowTheNoteEditor) {
  app_core::Classic_UI = false;
  std::map<int32_t, app_core::TProgram_Menu_Item*> items;
  for (int32_t number : {119, 123, 132, 133}) {
    items[number] = app_core::Create_Menu_Item(std::to_string(number), "", 0, {app_core::GLOBAL_COMMANDS, number},
                                               true, false);
    edit->Add_Item(items[number]);
  }
  auto states = [&items] {
    std::string text;
    for (const auto& [number, item] : items) text += std::to_string(number) + (item->Is_Enabled() ? " on " : " off ");
    return text;
  };
  app_shell::TVLDR_Window window;
  TVLDR_Control* pane = window.Root_Pane().Add_Editor_Child(notes, "John 3:16");
  pane->Set_Script_Name("Tool Pane");
  pane->Data_Kind = foundation::DK_Commentary_Verse;
  pane->Send_Focus();
  pane->Remember_Note_Reference();
  ASSERT_TRUE(pane->Begin_Note_Edit());
  EXPECT_EQ(states(), "119 on 123 on 132 on 133 on ");
  pane->End_Note_Edit();
  EXPECT_EQ(states(), "119 off 123 off 132 off 133 off ");
  pane->Send_Defocus();
}

// A pane that goes while it edits a note takes the note's being-edited mark along: the note can be
// edited again at once, in another pane.
TEST_F(WorkPanes, APaneGoneWhileItEditsANoteLeavesTheNoteFree) {
  app_shell::TVLDR_Window window;
  auto editing_pane = [&] {
    TVLDR_Control* pane = window.Root_Pane().Add_Editor_Child(notes, "John 3:16");
    pane->Data_Kind = foundation::DK_Commentary_Verse;
    pane->Remember_Note_Reference();
    return pane;
  };
  TVLDR_Control* pane = editing_pane();
  const int32_t key = pane->Note_Key;
  ASSERT_TRUE(pane->Begin_Note_Edit());
  app_core::TReference_Work_Info& info = *app_core::Reference_Work_List().Get_Item(notes);
  ASSERT_TRUE(info.Has_Kind_Mark(foundation::DK_Commentary_Verse, key));
  delete pane;
  EXPECT_FALSE(info.Has_Kind_Mark(foundation::DK_Commentary_Verse, key));
  TVLDR_Control* again = editing_pane();
  EXPECT_TRUE(again->Begin_Note_Edit());
  again->End_Note_Edit();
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

// A pane that refuses every change of its reference when asked.
class Trefusing_pane final : public Trecording_pane {
 public:
  using Trecording_pane::Trecording_pane;
  void Handle_Command(int32_t code, TScript_Cell& cell) override {
    Trecording_pane::Handle_Command(code, cell);
    if (code == 79 && refuse) Change_Action = caNone;
  }
  bool refuse = false;
};

// The caret moved: when its key's text differs from the pane's reference text (letter case aside)
// 107 follows the selection, and a pane that is not subordinate takes the caret's reference and
// sends itself Script_Set_Reference, unless it refuses the change.
TEST_F(WorkPanes, TheCaretMovedTakesTheCaretsReference) {
  const uint32_t verse = app_core::Parse_Bible_Reference("John 3:16");
  const std::string text = app_core::Reference_Text_For_Kind(kjv, foundation::DK_Bible, int32_t(verse));
  ASSERT_FALSE(text.empty());
  std::string lower = text;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  const struct Tcase {
    const char* name;
    std::string reference;
    bool subordinate, select, refuse;
    bool copy_enabled, set_reference;
  } cases[] = {
      {"the same reference", lower, false, false, false, true, false},
      {"another reference", "Gen 1:1", false, false, false, false, true},
      {"another reference, a selection", "Gen 1:1", false, true, false, true, true},
      {"a subordinate pane", "Gen 1:1", true, false, false, false, false},
      {"the change refused", "Gen 1:1", false, false, true, false, false},
  };
  for (const Tcase& k : cases) {
    app_shell::TVLDR_Window window;
    window.resize(400, 300);
    window.show();
    auto* pane = new Trefusing_pane(heard, &window.Root_Pane());
    window.Root_Pane().Place_Child(pane);
    pane->Set_Pane_Reference_Work(kjv);
    pane->Data_Kind = foundation::DK_Bible;
    pane->Set_Subordinate(k.subordinate);
    pane->refuse = k.refuse;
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
    EXPECT_EQ(std::find(heard.begin(), heard.end(), "pane 23") != heard.end(), k.set_reference)
        << k.name << " " << ::testing::PrintToString(heard);
    ve.Set_Data_Source(nullptr);
  }
}

// A change of selection updates the Bible-insert commands of a writable editor: text that is no
// Bible reference, or nothing selected, cannot be inserted as one (115); a text type is given to
// selected text only (116); a read-only editor leaves both alone. (Each case starts with both
// enabled.)
TEST_F(WorkPanes, ASelectionChangeUpdatesTheBibleInsertCommand) {
  const struct {
    const char* name;
    bool writable, select;
    bool enabled_after, text_type_after;
  } cases[] = {{"text that is no reference", true, true, false, true},
               {"nothing selected", true, false, false, false},
               {"a read-only editor", false, true, true, true}};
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
    pane.Enable_Command(Make_Script_Id(-1, 116), true);
    if (k.select) ve.Set_Selection_Range(0, ve.Paragraph_Start_Position(0), ve.Paragraph_End_Position(0));
    pane.Send_Selection_Changed(0);
    EXPECT_EQ(pane.Is_Command_Enabled(115), k.enabled_after) << k.name;
    EXPECT_EQ(pane.Is_Command_Enabled(116), k.text_type_after) << k.name;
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

// The caret moved keeps the editor's place and, when the place changed, enables 68 by whether
// Bible references stand at the caret; at the same place again nothing is asked.
TEST_F(WorkPanes, TheCaretMovedKeepsThePlaceAndFollowsTheReferencesAtTheCaret) {
  const uint32_t verse = app_core::Parse_Bible_Reference("John 3:16");
  std::vector<uint32_t> answer;
  int32_t asked = 0;
  Set_Caret_References([&](TVLDR_Control&) {
    ++asked;
    return answer;
  });
  const struct Tcase {
    const char* name;
    std::vector<uint32_t> references;
    bool enabled;
  } cases[] = {{"no reference at the caret", {}, false},
               {"one reference", {verse}, true},
               {"several references", {verse, verse + 1}, true}};
  for (const Tcase& k : cases) {
    app_shell::TVLDR_Window window;
    window.resize(400, 300);
    window.show();
    TVLDR_Control* pane = window.Root_Pane().Add_Editor_Child(kjv, "John 3:16");
    pane->Data_Kind = foundation::DK_Bible;
    Tverse_source source(verse);
    display::TAbstract_Virtual_Editor& ve = pane->Editor()->Virtual_Editor();
    ve.Set_Data_Source(&source);
    QCoreApplication::processEvents();
    pane->Reference_Text = app_core::Reference_Text_For_Kind(kjv, foundation::DK_Bible, int32_t(verse));
    answer = k.references;
    asked = 0;
    pane->Enable_Command(Make_Script_Id(-1, 68), !k.enabled);
    pane->Send_Caret_Moved(0);
    EXPECT_EQ(pane->Is_Command_Enabled(68), k.enabled) << k.name;
    EXPECT_EQ(pane->Editor_Position, ve.Get_Caret_Position()) << k.name;
    EXPECT_EQ(asked, 1) << k.name;
    pane->Send_Caret_Moved(0);
    EXPECT_EQ(asked, 1) << k.name;
    ve.Set_Data_Source(nullptr);
  }
  Set_Caret_References(nullptr);
}

// The window's choice pane, shown for a pane: choosing (19) in another pane closes it only with
// the preference that hides popups, choosing in the choice pane or inside it never; a key change of the
// pane it is shown for closes it, another pane's does not; the pane made active again closes it
// in the classic arrangement.
TEST_F(ToolGroups, TheChoicePaneClosesAsTheUserMovesOn) {
  enum Taction {
    Select_Other,
    Select_In_Choice,
    Select_Inside_Choice,
    Key_Change_Owner,
    Key_Change_Other,
    Reactivate_Owner
  };
  const struct Tcase {
    const char* name;
    Taction action;
    bool autohide, classic;
    bool shown_after;
  } cases[] = {
      {"choosing in another pane, popups hide", Select_Other, true, false, false},
      {"choosing in another pane, popups stay", Select_Other, false, false, true},
      {"choosing in the choice pane", Select_In_Choice, true, false, true},
      {"choosing in a pane inside the choice pane", Select_Inside_Choice, true, false, true},
      {"the key of its pane changes", Key_Change_Owner, false, false, false},
      {"the key of another pane changes", Key_Change_Other, false, false, true},
      {"its pane active again, classic", Reactivate_Owner, false, true, false},
      {"its pane active again, tabbed", Reactivate_Owner, false, false, true},
  };
  const bool kept_autohide = app_core::Preferences().Popups_Autohide;
  for (const Tcase& k : cases) {
    app_core::Preferences().Popups_Autohide = k.autohide;
    app_core::Classic_UI = k.classic;
    app_shell::TVLDR_Window window;
    TVLDR_Control* owner = window.Root_Pane().Add_Blank_Child(false, false);
    TVLDR_Control* other = window.Root_Pane().Add_Blank_Child(false, false);
    owner->Set_Script_Name("Tool Pane");
    other->Set_Script_Name("Tool Pane");
    owner->Send_Focus();
    owner->Send_Defocus();
    TVLDR_Control* choice = window.Show_Choices({"Gen 1:1", "Exod 1:1"});
    window.Place_Choice_Pane(owner);
    ASSERT_EQ(window.Shown_Choice_Pane(), choice) << k.name;
    switch (k.action) {
      case Select_Other: other->Send_Select(0); break;
      case Select_In_Choice: choice->Send_Select(0); break;
      case Select_Inside_Choice: choice->Add_Blank_Child(false, false)->Send_Select(0); break;
      case Key_Change_Owner: owner->Send_Key_Changed(true); break;
      case Key_Change_Other: other->Send_Key_Changed(true); break;
      case Reactivate_Owner:
        owner->Send_Focus();
        owner->Send_Defocus();
        break;
    }
    EXPECT_EQ(window.Shown_Choice_Pane() != nullptr, k.shown_after) << k.name;
  }
  app_core::Preferences().Popups_Autohide = kept_autohide;
}

// The close button at the top while the window's choice pane shows: the choice pane takes the
// focus unless the focus lies in the window's last focused pane, which then gets the close button.
TEST_F(ToolGroups, TheCloseButtonAtTheTopGoesToAShownChoicePaneFirst) {
  const struct Tcase {
    const char* name;
    bool focus_in_last;
    bool choice_focused;
    std::vector<std::string> heard;
  } cases[] = {{"the focus elsewhere", false, true, {}},
               {"the focus in the last focused pane", true, false, {"pane 20"}}};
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
    TVLDR_Control* choice = window.Show_Choices({"Gen 1:1"});
    window.Place_Choice_Pane(last);
    QCoreApplication::processEvents();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    (k.focus_in_last ? static_cast<TVLDR_Control*>(last) : other)->setFocus();
    QCoreApplication::processEvents();
    window.Last_Focused_Pane = last;
    app_core::Set_Focus_Destination(nullptr);
    last_heard.clear();
    window.Root_Pane().Send_Close_Button(0);
    EXPECT_EQ(app_core::Current_Control() == choice, k.choice_focused) << k.name;
    EXPECT_EQ(last_heard, k.heard) << k.name;
    EXPECT_FALSE(window.Root_Pane().Close_Button_Guard) << k.name;
    app_core::Set_Focus_Destination(nullptr);
    window.Last_Focused_Pane = nullptr;
  }
}

// Records the tabs retitled, passing everything else to the framework registered before.
class Tretitle_recorder final : public app_core::TPane_Framework {
 public:
  Tretitle_recorder() : inner_(app_core::Set_Pane_Framework(this)) {}
  ~Tretitle_recorder() { app_core::Set_Pane_Framework(inner_); }
  Tretitle_recorder(const Tretitle_recorder&) = delete;
  Tretitle_recorder& operator=(const Tretitle_recorder&) = delete;
  std::vector<QWidget*> Document_Windows() const override { return inner_->Document_Windows(); }
  QWidget* Current_Tab_Window() const override { return inner_->Current_Tab_Window(); }
  QWidget* Last_Activated_Pane() const override { return inner_->Last_Activated_Pane(); }
  void Clear_Last_Activated_Pane() override { inner_->Clear_Last_Activated_Pane(); }
  QWidget* Last_Active_Pane() const override { return inner_->Last_Active_Pane(); }
  QWidget* Macro_Dialog_Pane() const override { return inner_->Macro_Dialog_Pane(); }
  void Leave_Control(QWidget* control) override { inner_->Leave_Control(control); }
  void Remove_Dispatcher_Links(QWidget* pane) override { inner_->Remove_Dispatcher_Links(pane); }
  QWidget* Add_Window_Page(QWidget* control, const std::string& name, bool flag) override {
    return inner_->Add_Window_Page(control, name, flag);
  }
  int32_t Open_Window_Count() const override { return inner_->Open_Window_Count(); }
  void Retitle_Tab(QWidget* pane) override { retitled.push_back(pane); }
  std::vector<QWidget*> retitled;

 private:
  app_core::TPane_Framework* inner_;
};

// Editing a note in the pane that is its window's root retitles the window's tab as the edit
// begins and as it ends; a pane below the root retitles it only as the edit ends, so that the tab
// drops its "Editing" mark; a caption given to a pane retitles the tab of its window's root.
TEST_F(WorkPanes, TheWindowsTabIsRetitledForItsRootPane) {
  const struct Tcase {
    const char* name;
    bool root;
    size_t retitles;
  } cases[] = {{"the root pane", true, 2}, {"a pane below the root", false, 1}};
  for (const Tcase& k : cases) {
    app_shell::TVLDR_Window window;
    TVLDR_Control* pane = &window.Root_Pane();
    if (k.root) {
      pane->Set_Pane_Reference_Work(notes);
      pane->Ensure_Editor();
    } else {
      pane = window.Root_Pane().Add_Editor_Child(notes, "John 3:16");
    }
    pane->Data_Kind = foundation::DK_Commentary_Verse;
    Tretitle_recorder recorder;
    pane->Remember_Note_Reference();
    ASSERT_TRUE(pane->Begin_Note_Edit()) << k.name;
    pane->End_Note_Edit();
    EXPECT_EQ(recorder.retitled, std::vector<QWidget*>(k.retitles, &window.Root_Pane())) << k.name;
  }
  app_shell::TVLDR_Window window;
  TVLDR_Control* child = window.Root_Pane().Add_Blank_Child(true, false);
  Tretitle_recorder recorder;
  child->Set_Pane_Caption("John 3");
  ASSERT_FALSE(recorder.retitled.empty());
  EXPECT_EQ(recorder.retitled.back(), &window.Root_Pane());
}

// A pane holds one reference of the hits it is given and lets go of it when other hits (or none)
// replace them and when it goes; activation enables 182 (find next) by whether it holds hits; a
// popup's content hands its hits to its child panes; beginning a note edit drops the hits.
TEST_F(WorkPanes, APaneHoldsItsSearchHits) {
  app_core::TSearch_Hit_List* hits = (new app_core::TSearch_Hit_List)->Attach();
  {
    TVLDR_Control pane;
    pane.Set_Script_Name("Tool Pane");
    EXPECT_TRUE(pane.Set_Search_Hits(kjv, hits, "love", true));
    EXPECT_EQ(hits->Reference_Count(), 2);
    EXPECT_FALSE(pane.Set_Search_Hits(kjv, hits, "love", true));
    EXPECT_EQ(hits->Reference_Count(), 2);
    EXPECT_EQ(pane.Hit_List_Work(), kjv);
    EXPECT_EQ(pane.Hit_List_Text(), "love");
    pane.Send_Focus();
    EXPECT_TRUE(pane.Is_Command_Enabled(182));
    pane.Send_Defocus();
    EXPECT_TRUE(pane.Set_Search_Hits(-1, nullptr, "", true));
    EXPECT_EQ(hits->Reference_Count(), 1);
    pane.Send_Focus();
    EXPECT_FALSE(pane.Is_Command_Enabled(182));
    pane.Send_Defocus();
    pane.Set_Search_Hits(kjv, hits, "love", true);
  }
  EXPECT_EQ(hits->Reference_Count(), 1);
  {
    TVLDR_Control holder;
    holder.Set_Subordinate(true);
    TVLDR_Control* child = holder.Add_Blank_Child(false, false);
    EXPECT_FALSE(holder.Set_Search_Hits(kjv, hits, "love", true));
    EXPECT_EQ(child->Hit_List(), hits);
    EXPECT_EQ(hits->Reference_Count(), 3);
  }
  EXPECT_EQ(hits->Reference_Count(), 1);
  {
    app_shell::TVLDR_Window window;
    TVLDR_Control* pane = window.Root_Pane().Add_Editor_Child(notes, "John 3:16");
    pane->Data_Kind = foundation::DK_Commentary_Verse;
    pane->Set_Search_Hits(notes, hits, "love", true);
    pane->Remember_Note_Reference();
    ASSERT_TRUE(pane->Begin_Note_Edit());
    EXPECT_EQ(pane->Hit_List(), nullptr);
    EXPECT_EQ(hits->Reference_Count(), 1);
    pane->End_Note_Edit();
  }
  hits->Detach();
}

// A Bible child is placed like any child, with its work, caption and border, and handed to the
// pane builders to be made a Bible pane.
// Activation enables Find (181) for a pane of a catalogue work and not for a pane of the parsings
// work, which shows what other works hold and refuses searching; a pane without a script name
// never has it.
TEST_F(WorkPanes, FindFollowsWhetherThePanesWorkCanBeSearched) {
  auto* parsings = new display::TFake_Parsings_Reference_Work();
  parsings->Set_Name("Larkmoor Parsings");
  parsings->Set_Index(app_core::Reference_Work_List().Count());
  const int32_t parsings_work = app_core::Reference_Work_List().Add(parsings);
  const struct {
    const char* script_name;
    int32_t work;
    bool find;
  } cases[] = {
      {"Tool Pane", kjv, true},
      {"Tool Pane", parsings_work, false},
      {"Tool Pane", -1, true},
      {"", kjv, false},
  };
  for (const auto& k : cases) {
    TVLDR_Control pane;
    pane.Set_Script_Name(k.script_name);
    pane.Set_Pane_Reference_Work(k.work);
    pane.Send_Focus();
    EXPECT_EQ(pane.Is_Command_Enabled(181), k.find) << k.script_name << " " << k.work;
    pane.Send_Defocus();
    pane.Set_Pane_Reference_Work(-1);
  }
}

TEST_F(WorkPanes, ABibleChildIsBuiltAsABiblePane) {
  const struct Tcase {
    const char* name;
    bool caption, border;
  } cases[] = {{"with caption and border", true, true}, {"bare", false, false}};
  for (const Tcase& k : cases) {
    TVLDR_Control parent;
    builders.heard.clear();
    TVLDR_Control* child = parent.Add_Bible_Child(kjv, k.caption, k.border);
    ASSERT_NE(child, nullptr) << k.name;
    EXPECT_EQ(child->Parent_Pane(), &parent) << k.name;
    EXPECT_EQ(child->Work_Index(), kjv) << k.name;
    EXPECT_EQ(child->Caption_Visible(), k.caption) << k.name;
    EXPECT_EQ(child->Border(), k.border) << k.name;
    EXPECT_EQ(child->Script_Name(), "Bible Pane") << k.name;
    EXPECT_EQ(std::count(builders.heard.begin(), builders.heard.end(), "bible pane " + std::to_string(kjv)), 1)
        << k.name;
  }
}

// In a multipane grid the editor of the pane made active drives the grid's scroll bar and the
// editor that had it lets go; a pane that goes while another holds the bar leaves the bar working;
// switching the grid off takes the bar from the editor.
TEST_F(ToolGroups, TheActivePaneOfAMultipaneGridTakesItsScrollBar) {
  TVLDR_Control grid;
  grid.resize(600, 400);
  grid.Set_Multipane(true);
  TVLDR_Control* first = grid.Add_Editor_Child(-1, "First");
  TVLDR_Control* second = grid.Add_Editor_Child(-1, "Second");
  auto* bar = dynamic_cast<display::TControlScroller*>(grid.Scroller());
  ASSERT_NE(bar, nullptr);
  auto bar_of = [](TVLDR_Control* pane) { return pane->Editor()->Virtual_Editor().Get_Vertical_Scrollbar(); };
  first->Send_Focus();
  EXPECT_EQ(bar_of(first), bar);
  EXPECT_NE(bar_of(second), bar);
  EXPECT_EQ(grid.Scrolled_Content(), first->Editor());
  first->Send_Defocus();
  second->Send_Focus();
  EXPECT_EQ(bar_of(second), bar);
  EXPECT_NE(bar_of(first), bar);
  EXPECT_EQ(bar->parentWidget(), &grid);
  delete first;
  EXPECT_TRUE(bool(bar->OnScroll));
  second->Send_Defocus();
  grid.Set_Multipane(false);
  EXPECT_EQ(bar_of(second), nullptr);
}

// Save Source asks for the file in a chooser titled for the work that offers the work's file name
// with "ktx"; a cancelled chooser writes nothing. Without a screen and without a watcher the
// chooser is not shown at all (nobody could answer it).
TEST_F(WorkPanes, SaveSourceAsksForTheFileInAChooserForTheWork) {
  std::unique_ptr<TVLDR_Control> pane(TVLDR_Control::Create_For_Work(nullptr, false, false, kjv));
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) EXPECT_FALSE(pane->Save_Source());
  QString title, offered;
  int32_t help = 0, shown = 0;
  Set_Save_Source_Chooser_Watcher([&](QFileDialog& chooser) {
    ++shown;
    title = chooser.windowTitle();
    offered = chooser.selectedFiles().isEmpty() ? QString() : QFileInfo(chooser.selectedFiles().first()).fileName();
    help = chooser.property(app_core::HELP_CONTEXT_PROPERTY).toInt();
    chooser.reject();
  });
  EXPECT_FALSE(pane->Save_Source());
  Set_Save_Source_Chooser_Watcher(nullptr);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(title.toStdString(),
            foundation::Substitute_1(foundation::Msg_Save_As_Source_File_215(), "King James Version"));
  EXPECT_EQ(offered.toStdString(), "KJV.ktx");
  EXPECT_EQ(help, 5600);
}

}  // namespace
