// The popup list pane over the KJV hits of "born again" made by the display engine's Bible search
// runner and attached to a document window: the list shows the hits' references, the three copies
// read back from the program's clipboard record, and the steps through the list, which hand the
// parent pane the forward or backward notification at the list's ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <array>
#include <string>
#include <vector>

#include "app_core/category_pane.h"
#include "app_core/clipboard_copy.h"
#include "app_core/current_pane.h"
#include "app_core/open_reference_work.h"
#include "app_core/program_globals.h"
#include "app_core/preferences.h"
#include "app_core/scratch_work.h"
#include "app_core/search_hit_list.h"
#include "app_dialogs/search_criteria.h"
#include "app_display/search_source.h"
#include "app_display/work_text_rendering.h"
#include "app_core/work_text_renderer.h"
#include "app_panes/popup_list.h"
#include "app_script/dispatcher.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "app_script/window_templates.h"
#include "app_shell/document_window.h"
#include "app_shell/pane_parts.h"
#include "app_shell/script_stack.h"
#include "app_shell/window_list.h"
#include "app_shell/popup_list_pane.h"
#include "app_shell/virtual_list_box.h"
#include "engine_kvcomp/text_compiler.h"
#include "search_fixture.h"

namespace {

using namespace search_test;
using app_shell::TVLDR_Window;

// A parent pane that keeps the child notifications it is sent.
class Tparent_pane final : public app_script::TVLDR_Control {
 public:
  using TVLDR_Control::TVLDR_Control;
  void Send_Child_Notification(app_script::TScript_Cell value) override { notified.push_back(int32_t(value)); }
  std::vector<int32_t> notified;
};

// A pane linked to the list that keeps the dispatches it is sent: work, kind and key.
class Tlinked_pane final : public app_script::TVLDR_Control {
 public:
  using TVLDR_Control::TVLDR_Control;
  void Send_Dispatcher(QWidget*, int32_t work, int32_t, const std::array<uint32_t, 4>&, const std::string&, uint32_t,
                       uint32_t key, uint8_t, uint8_t kind) override {
    heard.push_back(std::to_string(work) + " " + std::to_string(kind) + " " + std::to_string(key));
  }
  std::vector<std::string> heard;
};

// Opens links the way the tabbed arrangement asks: each open command run is written down and
// answered with a pane of its own, which becomes the current control.
class Topening_host final : public app_core::TCategory_Pane_Host, public app_core::TOpen_Command_Host {
 public:
  app_core::TLink_Pane_Facts Pane_Facts(QWidget*) override { return {}; }
  bool New_Window_Flag(int32_t) override { return true; }
  bool Page_Mode() override { return false; }
  bool Left_Panel_Anchored() override { return false; }
  void Set_Right_Panel_Opening(bool) override {}
  QWidget* Right_Panel_Pane() override { return nullptr; }
  bool Close_Right_Panel_Window() override { return true; }
  void Set_Right_Panel_Window(QWidget*) override {}
  void Repaint_Pane(QWidget*) override {}
  QWidget* Open_In_Popup_Panel(QWidget*, int32_t, const app_core::TOpen_Request&) override { return nullptr; }
  void Relayout_In_Parent(QWidget*, int32_t) override {}
  QWidget* Open_Footnote_In_Popup(QWidget*, int32_t, int32_t) override { return nullptr; }
  bool Run_Open_Command(int32_t, const app_core::TOpen_Request& r) override {
    runs.push_back(std::to_string(r.Work) + " " + std::to_string(int(r.Kind)) + " " + std::to_string(r.Key));
    opened.push_back(std::make_unique<app_script::TVLDR_Control>(nullptr));
    app_core::Set_Current_Control(opened.back().get());
    return true;
  }
  std::vector<std::string> runs;
  std::vector<std::unique_ptr<app_script::TVLDR_Control>> opened;
};

class PopupListPane : public Search_Dialog {
 protected:
  void SetUp() override {
    Search_Dialog::SetUp();
    app_shell::Start_Script_Stack();
    app_shell::Start_Window_List();
    app_shell::Start_Pane_Parts();
    if (!app_script::Dispatcher_Exists()) app_script::Create_Dispatcher();
    display::Register_Work_Text_Renderer();
    // References are checked by compiling them into the scratch work, made anew in this
    // installation; the text compiler's tag names are those the engine's start fills.
    textcomp_initialize();
    app_core::Forget_Scratch_Reference_Work();
    ASSERT_GE(app_core::Scratch_Reference_Work(), 0);
    app_shell::Start_Popup_List_Pane();
    append = app_core::Preferences().Clipboard_Append;
    message = app_core::Preferences().Clipboard_Message;
    app_core::Preferences().Clipboard_Append = false;
    app_core::Preferences().Clipboard_Message = false;
    app_core::Clear_Copy_State();
  }
  void TearDown() override {
    app_core::Preferences().Clipboard_Append = append;
    app_core::Preferences().Clipboard_Message = message;
    app_core::Clear_Copy_State();
    app_shell::Finish_Popup_List_Pane();
    app_core::Set_Work_Text_Renderer(nullptr);
    app_core::Forget_Scratch_Reference_Work();
    window.reset();
    app_script::Free_Dispatcher();
    app_shell::Finish_Pane_Parts();
    app_shell::Finish_Window_List();
    app_shell::Finish_Script_Stack();
    Search_Dialog::TearDown();
  }
  // A window holding the hits of the phrase in its search pane, and a popup list pane built by
  // its template's Script_Init inside a parent pane of the window.
  void make(const std::string& phrase) {
    window = std::make_unique<TVLDR_Window>(nullptr, -1);
    window->resize(600, 450);
    window->show();
    app_core::TSearch_Hit_List* hits = display::Search_Bible(app_dialogs::Build_Query(phrase), "King James Version",
                                                             false, app_dialogs::SEARCH_FOOTNOTES, Book(0), Book(65));
    ASSERT_NE(hits, nullptr);
    window->Set_Search_Hits(hits, phrase);
    parent = new Tparent_pane(window->Document_Content());
    pane = new app_script::TVLDR_Control(parent);
    run(0);
    QApplication::processEvents();
  }
  void run(int32_t number) {
    app_script::TScript_Cell none = 0;
    app_script::Execute_Script(app_panes::POPUP_LIST_CATEGORY, number, pane, none);
  }
  app_shell::TVLDR_VirtualListBox& list() { return *app_shell::Popup_List_Box(pane); }

  std::unique_ptr<TVLDR_Window> window;
  Tparent_pane* parent = nullptr;
  app_script::TVLDR_Control* pane = nullptr;
  bool append = false, message = false;
};

TEST_F(PopupListPane, ListsTheWindowsHitsAndCopiesThem) {
  make("born again");
  ASSERT_NE(app_shell::Popup_List_Box(pane), nullptr);
  EXPECT_EQ(pane->Script_Name(), "Popup List");
  ASSERT_EQ(list().Count(), 3);
  std::vector<std::string> shown;
  for (const app_panes::TPopup_List_Entry& entry : app_shell::Popup_List_Entries(*pane)) {
    shown.push_back(entry.Text);
    EXPECT_EQ(entry.Work, kjv) << entry.Text;
    EXPECT_GE(entry.Key, 0) << entry.Text;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"John 3:3", "John 3:7", "1 Peter 1:23"}));
  // Out of the list: no hit.
  const app_shell::TWindow_Hit none = app_shell::Window_Search_Hit_Info(pane, 3);
  EXPECT_EQ(none.Work, -1);
  EXPECT_EQ(none.Kind, -1);
  EXPECT_EQ(none.Key, -1);

  // Copy list (158): every reference followed by CR LF.
  run(158);
  EXPECT_EQ(app_core::Last_Clipboard_Text(), "John 3:3\r\nJohn 3:7\r\n1 Peter 1:23\r\n");
  // Copy reference (156): the highlighted entry, a valid Bible reference, as its own text.
  list().SetItemIndex(1);
  run(156);
  EXPECT_EQ(app_core::Last_Clipboard_Text(), "John 3:7");
  // Copy all (157): each verse's text, each block followed by CR LF CR LF.
  run(157);
  const std::string all = app_core::Last_Clipboard_Text();
  const char* verses[] = {"Except a man be born again", "Ye must be born again", "Being born again"};
  size_t from = 0;
  for (const char* verse : verses) {
    const size_t at = all.find(verse, from);
    ASSERT_NE(at, std::string::npos) << verse << " in " << all;
    const size_t end = all.find("\r\n\r\n", at);
    ASSERT_NE(end, std::string::npos) << all;
    from = end + 4;
  }
  EXPECT_EQ(from, all.size()) << all;
}

// Activating an entry (17) sends the linked panes a dispatch of that hit's work, kind and key.
TEST_F(PopupListPane, ActivatingAnEntryMovesTheLinkedPanesToItsHit) {
  make("born again");
  auto* linked = new Tlinked_pane(window->Document_Content());
  app_script::Dispatcher().Add_Link(pane, linked, 0);
  for (int32_t index : {1, 2}) {
    list().SetItemIndex(index);
    run(17);
    const app_shell::TWindow_Hit hit = app_shell::Window_Search_Hit_Info(pane, index);
    ASSERT_FALSE(linked->heard.empty());
    EXPECT_EQ(linked->heard.back(),
              std::to_string(kjv) + " " + std::to_string(foundation::DK_Bible) + " " + std::to_string(hit.Key));
  }
  EXPECT_EQ(linked->heard.size(), 2u);
  app_script::Dispatcher().Remove_Links(linked);
}

TEST_F(PopupListPane, StepsMoveThroughTheListAndPastItsEndsTellTheParent) {
  make("born again");
  ASSERT_EQ(list().Count(), 3);
  struct {
    const char* what;
    int32_t at;
    int32_t number;
    int32_t index_after;
    std::vector<int32_t> notified;
  } cases[] = {
      {"next inside the list", 0, 58, 1, {}},
      {"next on the last entry: forward", 2, 58, 2, {1}},
      {"previous inside the list", 2, 59, 1, {}},
      {"previous on the first entry: backward", 0, 59, 0, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    parent->notified.clear();
    list().SetItemIndex(c.at);
    run(c.number);
    EXPECT_EQ(list().ItemIndex(), c.index_after);
    EXPECT_EQ(parent->notified, c.notified);
  }
}

// Choosing an entry (19) in the tabbed arrangement opens its hit at once through the category-pane
// request, and the pane opened is the focus destination; not while the list only takes the focus,
// and never in the classic arrangement, where the linked panes follow on activation.
TEST_F(PopupListPane, ChoosingAnEntryInTheTabbedArrangementOpensItsHit) {
  make("born again");
  // The templates that links open in (the Bible window for a Bible hit).
  app_script::Register_Window_Templates();
  Topening_host host;
  app_core::TCategory_Pane_Host* const pane_host = app_core::Set_Category_Pane_Host(&host);
  app_core::Set_Open_Command_Host(&host);
  const bool classic = app_core::Classic_UI;
  const struct {
    const char* what;
    bool classic, setting_focus;
    bool opens;
  } cases[] = {
      {"tabbed", false, false, true},
      {"tabbed, the list taking the focus", false, true, false},
      {"classic", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    app_core::Classic_UI = c.classic;
    list().Setting_Focus = c.setting_focus;
    host.runs.clear();
    host.opened.clear();
    app_core::Set_Current_Control(nullptr);
    list().SetItemIndex(2);
    run(19);
    const app_shell::TWindow_Hit hit = app_shell::Window_Search_Hit_Info(pane, 2);
    if (c.opens) {
      ASSERT_EQ(host.runs, (std::vector<std::string>{std::to_string(kjv) + " " + std::to_string(foundation::DK_Bible) +
                                                     " " + std::to_string(hit.Key)}));
      EXPECT_EQ(app_core::Current_Control(), host.opened.back().get());
    } else {
      EXPECT_TRUE(host.runs.empty());
    }
    for (const std::string& line : report.lines) ADD_FAILURE() << line;
  }
  list().Setting_Focus = false;
  app_core::Classic_UI = classic;
  app_core::Set_Current_Control(nullptr);
  app_core::Set_Open_Command_Host(nullptr);
  app_core::Set_Category_Pane_Host(pane_host);
  app_script::Free_Script_Class_List();
}

// After an entry is activated the focus goes back to the Bible pane the list's parent leads to.
TEST_F(PopupListPane, ActivatingAnEntryGivesTheFocusBackToTheParentsBiblePane) {
  make("born again");
  auto* bible = new app_script::TVLDR_Control(window->Document_Content());
  bible->Data_Kind = foundation::DK_Bible;
  auto* text = new QWidget;
  bible->Insert_Content(text);
  parent->Linked_Pane = bible;
  app_core::Set_Current_Control(nullptr);
  list().SetItemIndex(0);
  run(17);
  EXPECT_EQ(app_core::Current_Control(), text);
  parent->Linked_Pane = nullptr;
  app_core::Set_Current_Control(nullptr);
}

}  // namespace
