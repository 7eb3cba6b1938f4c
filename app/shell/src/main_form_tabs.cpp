// The main window's tabbed arrangement: building it, the switch to the frame of document windows
// and back, the current tab's back/forward history and the information panel toggle of the
// tabbed interface.
#include <QLayout>
#include <QTextBrowser>

#include "app_core/bookmarks.h"
#include "app_core/command_state.h"
#include "app_core/current_pane.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/open_reference_work.h"
#include "app_core/pane_replacement.h"
#include "app_script/command_names.h"
#include "app_script/command_records.h"
#include "app_script/script_control.h"
#include "app_shell/left_panel.h"
#include "app_core/program_controls.h"
#include "app_script/execute_script.h"
#include "app_shell/command_frame.h"
#include "app_shell/document_window.h"
#include "app_shell/main_form.h"
#include "app_shell/page_mode.h"
#include "app_shell/shell_global_commands.h"
#include "app_shell/tabbed_arrangement.h"
#include "app_shell/window_frame.h"
#include "app_shell/xref_outline.h"
#include "foundation/message_log.h"

namespace app_shell {

namespace {

constexpr int32_t kScript_Close_Window = 11, kScript_Back_History = 229, kScript_Forward_History = 230, kScript_Navigate_Back = 272,
                  kScript_Navigate_Forward = 273;

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// The innermost pane: down through the contents that are panes; nullptr for what is no pane.
app_script::TVLDR_Control* Innermost_Pane(QWidget* pane) {
  auto* shown = dynamic_cast<app_script::TVLDR_Control*>(pane);
  while (shown)
    if (auto* inner = dynamic_cast<app_script::TVLDR_Control*>(shown->Content())) shown = inner;
    else break;
  return shown;
}

// The place a pane stands at, as it answers the Pathmark query; kind 0 and work -1 for a widget
// that is no script pane.
app_script::TPathmark_Reference_Info Place_Of(QWidget* widget) {
  app_script::TPathmark_Reference_Info info;
  if (auto* pane = dynamic_cast<app_script::TScript_Control*>(widget)) {
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&info);
    pane->Send_Command(app_script::Script_Query_Pathmark_Reference_Info, cell);
  }
  return info;
}

}  // namespace

void TVLDR_Main_Form::Build_New_UI() {
  if (tabbed_ || !windows_) return;
  tabbed_ = new TTabbed_Arrangement(frame_->Central(), *windows_);
  tabbed_->Closing = [this] { return closing_; };
  tabbed_->Close_Tab_Clicked = [this] { Run_Global_Command(kScript_Close_Window); };
  tabbed_->Current_Tab_Changed = [this] {
    Update_History_Commands();
    Sync_Navigation_Panel();
  };
  // The current tab's pane moved (a caret key, a click, a chapter step): the navigation panel
  // shows where it now stands.
  tabbed_->Current_Tab_Retitled = [this] { Sync_Navigation_Panel(); };
  windows_->Window_Opened = [this](TVLDR_Window& window) { tabbed_->Window_Opened(window); };
  windows_->Window_Gone = [this](TVLDR_Window& window) { tabbed_->Window_Closed(window); };
  // Closing the current tab and its back and forward steps come as global commands.
  global_commands_ = std::make_unique<TShell_Global_Commands>(*this);
  // The welcome page shows in the main panel while no tab exists.
  if (browser_) {
    delete frame_->Central()->layout();
    tabbed_->Mount_Welcome_Page(browser_);
  }
  Connect_Navigation_Panel();
  Log("Tabbed arrangement built");
}

void TVLDR_Main_Form::Connect_Navigation_Panel() {
  if (!tabbed_ || !tabbed_->Left_Panel) return;
  TLeft_Panel* panel = tabbed_->Left_Panel;
  panel->Open_Window_Count = [this] { return Open_Window_Count(); };
  panel->Current_Pane = [] { return app_core::Current_Content_Pane(); };
  panel->Focus_Content = [] { app_core::Set_Focus_Destination(app_core::Current_Content_Pane()); };
  panel->Pane_Place = [](QWidget* pane, TLeft_Panel::TPane_Place& place) {
    app_script::TVLDR_Control* shown = Innermost_Pane(pane);
    if (!shown) return false;
    place.Pane = shown;
    const app_script::TPathmark_Reference_Info info = Place_Of(shown);
    place.Work = info.Work;
    place.Kind = info.Kind;
    return true;
  };
  panel->Open_Work = [](int32_t work, uint8_t kind, int32_t key, const std::string& search) {
    Log("Navigation panel: open work " + std::to_string(work) + " kind " + std::to_string(int(kind)) + " key " +
        std::to_string(key) + " \"" + search + "\"");
    app_core::TOpen_Options options;
    options.Key_Text = search;
    try {
      return app_core::Open_Reference_Work(work, kind, key, options);
    } catch (const std::exception& error) {
      Log(std::string("Navigation panel: ") + error.what());
      return false;
    }
  };
  panel->Replace_Work = [this](QWidget* pane, int32_t work, uint8_t kind, int32_t key, const std::string& typed) {
    auto* shown = dynamic_cast<app_script::TVLDR_Control*>(pane);
    Log("Navigation panel: work " + std::to_string(work) + " kind " + std::to_string(int(kind)) + " key " +
        std::to_string(key) + " into the pane of kind " + (shown ? std::to_string(int(shown->Data_Kind)) : "?"));
    TVLDR_Window* window_before = tabbed_ ? tabbed_->Live_Current_Window() : nullptr;
    app_core::TOpen_Options options;
    options.Key_Text = typed;
    try {
      app_core::Replace_Pane_Work(pane, work, kind, key, options, true);
    } catch (const std::exception& error) {
      Log(std::string("Navigation panel: ") + error.what());
    }
    // The current tab's pane changed its place without a change of tab: the panel follows it
    // (a new tab brings its own synchronisation).
    if (!tabbed_ || closing_) return;
    TVLDR_Window* window = tabbed_->Live_Current_Window();
    if (window && window == window_before) Sync_Navigation_Panel();
  };
  panel->On_Global_Command = [this](int32_t number) { Run_Global_Command(number); };
  // A bookmark opens in a new window with its work's own key text, the caret at its place.
  panel->Open_Bookmark = [](int32_t work, uint8_t kind, int32_t key, int32_t position, int32_t offset) {
    app_core::TOpen_Options options;
    options.New_Window = true;
    options.Use_Work_Text = true;
    options.Caret_Position = position;
    options.Caret_Offset = offset;
    try {
      return app_core::Open_Reference_Work(work, kind, key, options);
    } catch (const std::exception& error) {
      Log(std::string("Bookmarks: ") + error.what());
      return false;
    }
  };
  // The Links tree asks the current pane for its place (the editor's key text at the caret, the
  // work of an editor or search box), builds its outlines and opens what is chosen.
  panel->Links_Reference = [](TLeft_Panel::TLinks_Reference& reference) {
    TXref_Place place;
    if (!Current_Xref_Place(place)) return false;
    reference.Work = place.Work;
    reference.Kind = place.Kind;
    reference.Key = place.Key;
    reference.Key_Text = place.Key_Text;
    return true;
  };
  panel->Xref_Outline = [](int32_t category, int32_t mode, const TLeft_Panel::TLinks_Reference& reference) {
    try {
      return Create_Xref_Outline(category, mode,
                                 Xref_Place_Of(reference.Work, reference.Kind, reference.Key, reference.Key_Text));
    } catch (const std::exception& error) {
      Log(std::string("Links: ") + error.what());
      return TLeft_Panel::TLinks_Outline();
    }
  };
  panel->Open_Cross_Reference_Node = [](const TOutline_Node_Data& record, uint8_t kind) {
    Prepare_Cross_Reference(record, -1, kind);
  };
  panel->Open_Pathmark_Node = [](const TOutline_Node_Data& record, const std::string& text, uint8_t kind) {
    Prepare_Pathmark(record, text, kind);
  };
  // The stored bookmarks (the panel is connected before any change to them); the list follows
  // every save.
  try {
    app_core::Load_Bookmarks();
  } catch (const std::exception& error) {
    Log(std::string("Bookmarks: ") + error.what());
  }
  panel->Fill_Bookmarks();
  panel->Reference_Works_Changed(-1);
}

void TVLDR_Main_Form::Sync_Navigation_Panel() {
  if (!tabbed_ || !tabbed_->Left_Panel || closing_) return;
  TLeft_Panel* panel = tabbed_->Left_Panel;
  TVLDR_Window* window = tabbed_->Current_Window();
  QWidget* current = window ? app_core::Current_Content_Pane() : nullptr;
  // The current pane speaks for the current tab only from inside it: a tab just opened from the
  // panel (a bookmark, say) has not taken the focus yet, and the pane of the tab before it is
  // still the current one.
  TVLDR_Window* companion = window ? window->Right_Window.data() : nullptr;
  if (current && !window->isAncestorOf(current) && !(companion && companion->isAncestorOf(current)))
    current = Innermost_Pane(tabbed_->Current_Tab_Pane());
  app_script::TPathmark_Reference_Info info = Place_Of(current);
  // A pane of the tab without a place of its own (a search pane whose hit was just clicked) lets
  // the window's own content speak, which the hit has moved.
  if (current && (info.Work < 0 || info.Kind == 0))
    if (QWidget* main = Innermost_Pane(window->Content_Pane()); main && main != current) info = Place_Of(main);
  const std::string text = info.Work >= 0 ? app_core::Reference_Text_For_Kind(info.Work, info.Kind, int32_t(info.Key))
                                          : std::string();
  panel->Sync_To_Pane(info.Kind, text, text, info.Work, int32_t(info.Key));
}

void TVLDR_Main_Form::Drop_Global_Commands() {
  global_commands_.reset();
}

void TVLDR_Main_Form::Set_MDI_Mode(bool on) {
  if (!tabbed_ || tabbed_->Is_MDI_Mode() == on) return;
  hide();
  tabbed_->Set_MDI_Mode(on);
  show();
}

void TVLDR_Main_Form::Set_Page_Mode(bool on) {
  if (on == page_mode_ || !central_ || !windows_) return;
  page_mode_ = on;
  if (on) {
    Set_MDI_Mode(false);
    showMaximized();
    Windows_To_Pages(*windows_, *central_, *frame_->Central());
    Log("Page mode on: " + std::to_string(central_->Page_Control().Page_Count()) + " pages");
    return;
  }
  Pages_To_Windows(*central_, [this](const std::string& caption) { return Add_Window_Page(-1, caption, 0); });
  Log("Page mode off");
}

void TVLDR_Main_Form::Show_Window_In_Tab(TVLDR_Window* window) {
  if (!tabbed_ || !window) return;
  TVLDR_Window* current = tabbed_->Current_Window();
  if (!current) throw std::logic_error("Assertion failure in VLDRMa");
  if (window != current) tabbed_->Set_Right_Panel_Window(window);
}

namespace {

TVLDR_Window* Window_Holding(QWidget* widget) {
  for (; widget; widget = widget->parentWidget())
    if (auto* window = dynamic_cast<TVLDR_Window*>(widget)) return window;
  return nullptr;
}

}  // namespace

bool TVLDR_Main_Form::Replace_Tab_Window(QWidget* control) {
  if (!tabbed_ || closing_) return false;
  TVLDR_Window* current = tabbed_->Current_Window();
  return current && tabbed_->Replace_Tab_Window(Window_Holding(control), current);
}

bool TVLDR_Main_Form::In_Right_Panel(const QWidget* widget) const { return tabbed_ && tabbed_->In_Right_Panel(widget); }

void TVLDR_Main_Form::Set_New_Window_Mark(bool marked) {
  if (tabbed_) tabbed_->Open_Into_Right_Panel = marked;
}

bool TVLDR_Main_Form::Save_Tab_Snapshot() {
  if (!tabbed_ || !tabbed_->Current_Window()) {
    Report_Application_Error("Attempt to save back/forward snapshot without a current tab");
    return false;
  }
  const bool added = tabbed_->Save_Tab_Snapshot();
  Update_History_Commands();
  return added;
}

void TVLDR_Main_Form::History_Back() {
  if (!tabbed_) return;
  tabbed_->History_Back();
  Update_History_Commands();
}

void TVLDR_Main_Form::History_Forward() {
  if (!tabbed_) return;
  tabbed_->History_Forward();
  Update_History_Commands();
}

void TVLDR_Main_Form::History_Go_To(int32_t index) {
  if (!tabbed_) return;
  tabbed_->History_Go_To(index);
  Update_History_Commands();
}

void TVLDR_Main_Form::Update_History_Commands() {
  TTab* tab = tabbed_ && tabbed_->Current_Window() ? tabbed_->Current_Tab() : nullptr;
  const bool back = tab && tab->History().Back_Count() > 0;
  const bool forward = tab && tab->History().Forward_Count() > 0;
  for (int32_t number : {kScript_Navigate_Back, kScript_Back_History})
    app_core::Set_Command_Enabled({app_core::GLOBAL_COMMANDS, number}, back);
  for (int32_t number : {kScript_Navigate_Forward, kScript_Forward_History})
    app_core::Set_Command_Enabled({app_core::GLOBAL_COMMANDS, number}, forward);
  const int32_t state = (back ? 1 : 0) | (forward ? 2 : 0);
  if (state == history_commands_logged_) return;
  history_commands_logged_ = state;
  foundation::Log_Message(std::string("History commands: back ") + (back ? "on" : "off") + ", forward " +
                              (forward ? "on" : "off"),
                          foundation::LOG_Windows);
  foundation::Log_Outdent();
}

}  // namespace app_shell
