/*
 * Carries out the program's numbered global commands for one main form: windows, help, clipboard,
 * information lookup, bookmarks, alignment, docking and preferences. Install_Global_Actions binds
 * each number to a handler and Remove_Global_Actions takes the handlers away again; the state
 * shared between them is kept in state(). Handlers read the window list, current pane and
 * preferences at the moment a command runs, so nothing is cached between commands. A preferences
 * observer brings the main window into line whenever preferences are applied, and the idle command
 * polls a watch that catalogues new reference works.
 */
#include "app_shell/global_actions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <functional>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

#include "app_core/modal_watch.h"
#include "app_shell/confirm_exit.h"
#include "app_shell/pane_parts.h"
#include "app_shell/preference_controls.h"
#include "app_shell/script_manager.h"
#include "app_shell/selection_dialogs.h"
#include "app_core/bookmarks.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/clipboard_copy.h"
#include "app_core/command_state.h"
#include "app_core/current_pane.h"
#include "app_core/engine_bridge.h"
#include "app_core/help.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/help_pages.h"
#include "app_core/key_input.h"
#include "app_core/menu_factories.h"
#include "app_core/message_boxes.h"
#include "app_core/new_reference_works.h"
#include "app_core/open_reference_work.h"
#include "app_core/pane_framework.h"
#include "app_core/preferences.h"
#include "app_core/program_controls.h"
#include "app_core/program_globals.h"
#include "app_core/program_broadcasts.h"
#include "app_core/program_message_carrier.h"
#include "app_core/program_launch.h"
#include "app_core/program_status.h"
#include "app_core/passage_texts.h"
#include "app_core/reference_copy.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/vldr_logger.h"
#include "app_display/footnote_iterator.h"
#include "app_display/virtual_editor.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "foundation/data_kinds.h"
#include "foundation/error_file.h"
#include "app_script/execute_script.h"
#include "app_script/command_names.h"
#include "app_script/global_command_names.h"
#include "app_script/global_commands.h"
#include "app_script/information_lookup.h"
#include "app_script/macro_dialog.h"
#include "app_script/macro_services.h"
#include "app_script/main_toolbars.h"
#include "app_core/toolbar_docking.h"
#include "app_core/toolbar_groups.h"
#include "app_shell/menu_item.h"
#include "app_shell/toolbar.h"
#include "app_script/script_class.h"
#include "app_script/command_records.h"
#include "app_script/pane_control.h"
#include "app_shell/apply_preferences.h"
#include "app_shell/button_glyphs.h"
#include "app_shell/command_frame.h"
#include "app_shell/dock_commands.h"
#include "app_shell/document_window.h"
#include "app_shell/info_panel.h"
#include "app_shell/left_panel.h"
#include "app_shell/main_form.h"
#include "app_shell/reference_folder_watch.h"
#include "app_shell/small_dialogs.h"
#include "app_shell/tabbed_arrangement.h"
#include "app_shell/window_frame.h"
#include "app_shell/window_menu_list.h"
#include "app_shell/windows_changed.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/vak_access.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

using app_script::TScript_Cell;
using app_script::TScript_Control;

// Command numbers within GLOBAL_CATEGORY. Some are used as the start of a run, so their neighbours
// matter too: 193 to 201 for the first nine windows, 185 to 189 for alignment, 176 to 179 and 207
// to 210 for docking toolbars.
constexpr int32_t kScript_Done = 1, kScript_Windows = 5, kScript_Print_Article = 87, kScript_Print_Selection = 88,
                  kScript_Close_Window = 11, kScript_Sibling_Focus_Change = 12, kScript_Help = 13,
                  kScript_Information = 67, kScript_Help_Button = 156, kScript_Exit = 157, kScript_Clear = 162,
                  kScript_Mail = 163, kScript_Close_All = 172, kScript_Window_More = 192, kScript_Window_1 = 193,
                  kScript_LPL = 214, kScript_Help_Button_Popup = 217, kScript_RefWork_Manager = 232,
                  kScript_Bookmarks = 240, kScript_Add_Bookmark = 241, kScript_Confirm_Multiple_Clear = 244, kScript_Window_Menu_Click = 252,
                  kScript_Tutorials = 264, kScript_Idle = 276, kScript_Set_Explore_Mode = 146,
                  kScript_Set_Focus_Mode = 147, kScript_Toggle_Explore_Mode = 151, kScript_Cascade = 159,
                  kScript_Tile = 160, kScript_Arrange = 161, kScript_Previous = 168, kScript_Next = 169,
                  kScript_View_Error_Log = 203, kScript_Append_Mode = 239, kScript_AutoHighlight = 251,
                  kScript_Callback_Button = 259, kScript_Maker_Site = 261, kScript_Exchange_Site = 267,
                  kScript_Focus_Reference = 40, kScript_Focus_Reference_Work = 41, kScript_Toggle_Left_Menu = 153,
                  kScript_Macro_Command = 260, kScript_Popup = 191, kScript_Toolbar_Help = 212,
                  kScript_Help_On_Control = 266, kScript_About = 158, kScript_Align_Text_Default = 185,
                  kScript_Align_Text_Full = 189, kScript_Alignment = 36, kScript_Copy = 54,
                  kScript_Copy_To_Clipboard = 173, kScript_Restore = 242, kScript_Save_Source = 52,
                  kScript_Status_Bar_Help = 213, kScript_Focus = 8, kScript_Dialog = 15,
                  kScript_Align_Status_Bar_Bottom = 164, kScript_Align_Status_Bar_Top = 165,
                  kScript_Align_Main_Tool_Bar_Bottom = 176, kScript_Align_Local_Tool_Bar_Bottom = 207,
                  kScript_Close_Application = 167, kScript_Install = 2;
// The program message that sets an editor's text alignment.
constexpr int32_t kMessage_Set_Alignment = 31;
constexpr int32_t kHelp_Mail = 3906, kHelp_Information = 24000, kHelp_Work_Missing = 3980,
                  kHelp_Bookmark_Invalid = 3982, kHelp_Multiple_Clear = 4700, kHelp_Error_Log = 3903,
                  kHelp_Copy_Failed = 4113;
// These two numbers appear only in the log line of open_hit; what is opened is decided by the
// hit's own kind.
constexpr int32_t kOpen_Dictionary = 7507, kOpen_Encyclopedia = 5507;
// The help context of the preference "Clipboard\Confirm multiple clear".
constexpr int32_t kPreference_Confirm_Multiple_Clear = 136;
// The help context of the preference "Rabbit Trail" (explore mode).
constexpr int32_t kPreference_Rabbit_Trail = 197;
// The help contexts of the preferences "Clipboard\Append" and "ZereRuzod".
constexpr int32_t kPreference_Clipboard_Append = 116, kPreference_ZereRuzod = 282;

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// What has to survive between commands. Numbers records every handler bound through add, so that
// removal can undo exactly those. The two dialogs are held by QPointer, which turns null by itself
// when a dialog is deleted, whether by closing or along with its owner.
struct Tstate {
  TVLDR_Main_Form* Form = nullptr;
  std::unique_ptr<TReference_Folder_Watch> Watch;
  std::vector<int32_t> Numbers;
  QPointer<QDialog> Lookup_List;
  QPointer<app_script::TMacro_Dialog> Macro_Dialog;
};

// The state is built on the first call, so it does not depend on the order in which static objects
// of different files are constructed.
Tstate& state() {
  static Tstate kept;
  return kept;
}

// Callbacks that a host may set. Choose_Bookmark takes the place of the bookmark input dialog,
// Add_Bookmark receives the gathered place, and the two "shown" hooks are handed to Modal_May_Show
// before a modal dialog runs.
TGlobal_Action_Hooks hooks_;

// ---- The document windows, in the window-list order ----

std::vector<TVLDR_Window*> open_windows(TVLDR_Main_Form& form) {
  // The tab order counts only when there is an arrangement and the form is not an MDI frame;
  // otherwise the created windows are listed. Commands 193 to 201, the Select Window dialog and
  // the check mark all use positions in this list, so they must all take it from here.
  if (TTabbed_Arrangement* tabs = form.Arrangement(); tabs && !form.Is_MDI_Frame()) return tabs->Tab_Windows();
  return form.Windows().Created_Windows();
}

// Chooses between tabs and document windows by the same test as open_windows. If the two tests
// differed, the active window could not be found in the list and no entry would be checked.
TVLDR_Window* active_window(TVLDR_Main_Form& form) {
  if (TTabbed_Arrangement* tabs = form.Arrangement(); tabs && !form.Is_MDI_Frame()) return tabs->Current_Window();
  return form.Windows().Active_Window();
}

// Brings a window to the front in the way its container needs: by selecting its tab, by activating
// the MDI sub-window around it, or as a plain top-level window. A null window is ignored.
void activate_window(TVLDR_Main_Form& form, TVLDR_Window* window) {
  if (!window) return;
  if (TTabbed_Arrangement* tabs = form.Arrangement(); tabs && !form.Is_MDI_Frame()) {
    tabs->Select_Tab(window);
    return;
  }
  // The sub-window may be several parents up, so the whole chain is climbed. Once one is found the
  // search ends there, even if that sub-window no longer sits in an area.
  for (QWidget* up = window; up; up = up->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(up)) {
      if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
      return;
    }
  window->show();
  window->raise();
  window->activateWindow();
}

// The Window menu of the menu bar (its caption without the "&" is message 738).
QMenu* window_menu(TVLDR_Main_Form& form) {
  // Returns null when there is no menu bar or no action with the caption, and callers then skip
  // the window list.
  QMenuBar* bar = form.Frame().Main_Menu();
  if (!bar) return nullptr;
  const QString caption = platform::ui::toolkit_text(foundation::Msg_Window_738());
  for (QAction* action : bar->actions()) {
    // The text is copied before the "&" is taken out, because QString::remove changes the string
    // in place and the action's mnemonic has to stay.
    if (QString(action->text()).remove('&') != caption) continue;
    // A Window menu with no entries of its own yet gets its drop-down here, for the list.
    if (!action->menu()) {
      // The form is the parent of the new menu and so deletes it; setMenu does not take ownership.
      auto* menu = new QMenu(&form);
      menu->setTitle(action->text());
      action->setMenu(menu);
    }
    return action->menu();
  }
  return nullptr;
}

// Fills the Window menu from the present windows and marks the active one. Commands 5 and 252 both
// come here; the sibling-focus command only moves the check mark.
void rebuild_window_list(TVLDR_Main_Form& form) {
  QMenu* menu = window_menu(form);
  if (!menu) return;
  const std::vector<TVLDR_Window*> windows = open_windows(form);
  const TVLDR_Window* active = active_window(form);
  std::vector<QString> captions;
  int32_t active_index = -1;
  for (TVLDR_Window* window : windows) {
    // Taken before the caption is pushed, so the size is the position this window is about to get.
    // Without an active window the index stays -1.
    if (window == active) active_index = int32_t(captions.size());
    captions.push_back(window->windowTitle());
  }
  // An entry hands back a command number, which runs through the form like any other global
  // command. The form is captured by reference and must therefore outlive the menu's entries.
  Rebuild_Window_List(*menu, captions, active_index, [&form](int32_t number) { form.Run_Global_Command(number); });
  int32_t entries = 0;
  bool separator = false;
  // This pass only gathers figures for the log. Actions without the property are the menu's own
  // items and are not counted.
  for (QAction* action : menu->actions()) {
    const QVariant command = action->property(WINDOW_LIST_COMMAND_PROPERTY);
    if (!command.isValid()) continue;
    if (action->isSeparator())
      separator = true;
    else
      ++entries;
  }
  Log("Window menu: " + std::to_string(windows.size()) + " windows, " + std::to_string(entries) + " entries" +
      (separator ? ", separator" : ", no separator") + (windows.size() > 9 ? ", More Windows" : ""));
}

// 192: "Select Window" lists the captions of the open document windows; the window chosen with OK
// is activated. A window that closed while the dialog was open is not activated.
void select_window(TVLDR_Main_Form& form) {
  // The captions are filled in the same order as this vector, so the row chosen in the dialog can
  // be used directly as an index into it.
  const std::vector<TVLDR_Window*> windows = open_windows(form);
  QStringList captions;
  for (TVLDR_Window* window : windows) captions << window->windowTitle();
  TSelect_Window_Dialog dialog(&form);
  dialog.Fill(captions);
  Log("Global command 192: Select Window with " + std::to_string(captions.size()) + " captions: " +
      captions.join(QStringLiteral(" | ")).toStdString());
  if (!app_core::Modal_May_Show(dialog, hooks_.Select_Window_Shown, "Global command 192: not shown: no screen")) return;
  const int32_t result = dialog.Show_Modal();
  const int32_t chosen = dialog.Chosen();
  // Cancel, no row and a row beyond the list all end here, which makes the index below valid.
  if (result != mrOk || chosen < 0 || size_t(chosen) >= windows.size()) {
    Log("Global command 192: no window chosen");
    return;
  }
  TVLDR_Window* window = windows[size_t(chosen)];
  // The modal dialog ran an event loop in which windows could close. The kept pointer is therefore
  // only compared with a fresh list, and it is not dereferenced until it has been found there.
  const std::vector<TVLDR_Window*> still_open = open_windows(form);
  if (std::find(still_open.begin(), still_open.end(), window) == still_open.end()) {
    Log("Global command 192: the chosen window has closed meanwhile");
    return;
  }
  Log("Global command 192: activating " + window->windowTitle().toStdString());
  activate_window(form, window);
}

// The main window as the windows-changed command (5) sees it.
class Twindows_form final : public TWindows_Changed_Form {
 public:
  explicit Twindows_form(TVLDR_Main_Form& form) : form_(form) {}
  int32_t Window_Count() const override { return int32_t(open_windows(form_).size()); }
  bool Classic() const override { return app_core::Classic_UI; }
  bool MDI_Frame() const override { return form_.Is_MDI_Frame(); }
  // Counts over the MDI area's sub-windows; without an area there are none to be minimised, so the
  // answer is 0.
  int32_t Minimised_Windows() const override {
    QMdiArea* area = form_.Windows().Area();
    if (!area) return 0;
    int32_t minimised = 0;
    for (QMdiSubWindow* sub : area->subWindowList())
      if (sub->isMinimized()) ++minimised;
    return minimised;
  }
  bool Active_Window_Maximised() const override {
    TVLDR_Window* active = form_.Windows().Active_Window();
    return active && form_.Windows().Is_Maximised(*active);
  }
  void Set_Keep_Maximised(bool keep) override { form_.Windows().Keep_Maximised = keep; }
  void Rebuild_Window_List() override { rebuild_window_list(form_); }
  void Show_Welcome_Page(bool shown) override {
    // The welcome page belongs to the tabbed arrangement's window area; in the frame of document
    // windows it stays hidden.
    QTextBrowser* page = form_.Welcome_Browser();
    TTabbed_Arrangement* tabs = form_.Arrangement();
    if (page && tabs) page->setVisible(shown && !tabs->Is_MDI_Mode());
  }
  // Does nothing in MDI mode or without an arrangement, the same condition under which the welcome
  // page stays hidden.
  void Empty_Right_Panel() override {
    if (TTabbed_Arrangement* tabs = form_.Arrangement(); tabs && !tabs->Is_MDI_Mode()) tabs->Empty_Right_Panel();
  }
  void Change_Client_Height(int32_t change) override {
    // A maximised or full-screen window keeps the size the screen gives it.
    if (form_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    // The height cannot fall below 0: at height 300 a change of -400 gives 0, and a change of -50
    // gives 250.
    form_.resize(form_.width(), std::max(form_.height() + change, 0));
  }

 private:
  TVLDR_Main_Form& form_;
};

// The adapter lives only for this call. Windows_Changed makes its decisions through it and returns
// the steps it took, which are used here for the log line alone.
void windows_changed(TVLDR_Main_Form& form) {
  Twindows_form face(form);
  const std::vector<std::string> done = Windows_Changed(app_core::Preferences(), form.Frame(), face);
  std::string line = "Global command 5: " + std::to_string(face.Window_Count()) + " windows";
  for (const std::string& step : done) line += "; " + step;
  Log(line);
}

// ---- Closing ----

void process_pending_events() {
  // Exceptions are held back so that an event handler which throws cannot break off close_all or
  // exit_program halfway.
  try {
    QCoreApplication::processEvents();
  } catch (...) {
    // Whatever a pending event raises here is of no concern to the closing.
  }
}

// Closes a document window; an MDI child goes with the sub-window that carries it.
void close_document_window(TVLDR_Window& window) {
  // Only the direct parent is looked at. A document window with any other parent, or none, is
  // closed itself.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget()))
    sub->close();
  else
    window.close();
}

// Command 11: the current tab closes in the tabbed arrangement; otherwise the window of the pane
// that sent the command (else of the current pane).
void close_window(TVLDR_Main_Form& form, TScript_Control* control) {
  // In the tabbed arrangement the sender does not matter: the current tab closes, even if another
  // pane sent the command.
  if (TTabbed_Arrangement* tabs = form.Arrangement(); tabs && !tabs->Is_MDI_Mode()) {
    tabs->Close_Current_Tab();
    return;
  }
  // A script control need not be a widget, so this is a cross-cast that may give null. The current
  // pane then stands in for the sender.
  QWidget* pane = control ? dynamic_cast<QWidget*>(control) : nullptr;
  if (!pane) pane = app_core::Get_Current_Pane();
  // Climbs to the nearest document window and closes that one only. A pane outside any document
  // window closes nothing.
  for (QWidget* up = pane; up; up = up->parentWidget())
    if (auto* window = dynamic_cast<TVLDR_Window*>(up)) {
      Log("Global command 11: closing " + window->windowTitle().toStdString());
      close_document_window(*window);
      return;
    }
}

// Closes the created windows from the last in the list to the first. Window commands are switched
// off beforehand, so they are no longer offered while the windows go.
void close_all(TVLDR_Main_Form& form) {
  std::vector<TVLDR_Window*> windows = form.Windows().Created_Windows();
  Log("Global command 172: closing " + std::to_string(windows.size()) + " windows");
  Disable_Window_Commands();
  // Closing one window may delete others. The guarded pointers turn null when that happens, and
  // the loop then passes over them.
  std::vector<QPointer<TVLDR_Window>> kept(windows.begin(), windows.end());
  for (auto window = kept.rbegin(); window != kept.rend(); ++window)
    if (*window) close_document_window(**window);
  process_pending_events();
}

// Works in two stages. The first call merely closes the form; when the command comes again while
// the form is closing, the document windows are closed and whatever is left of them is deleted.
void exit_program(TVLDR_Main_Form& form) {
  if (!form.Closing()) {
    Log("Global command 1: the main window closes");
    form.close();
    return;
  }
  close_all(form);
  int32_t freed = 0;
  for (;;) {
    // The list is fetched anew on every turn, because deleting one window can take others with it.
    // The loop ends only because a deleted window leaves Created_Windows.
    std::vector<TVLDR_Window*> left = form.Windows().Created_Windows();
    if (left.empty()) break;
    delete left.front();
    ++freed;
  }
  process_pending_events();
  Log("Global command 1 while shutting down: every document window closed, " + std::to_string(freed) + " freed");
}

// ---- Help ----

TScript_Control* current_pane() { return dynamic_cast<TScript_Control*>(app_core::Current_Content_Pane()); }

// Data 1 asks for help on the active window's information panel, any other value for help on the
// current content pane. The chosen control then receives its own help command.
void help(TVLDR_Main_Form& form, TScript_Cell data) {
  QWidget* target = nullptr;
  if (data == 1) {
    if (TVLDR_Window* window = active_window(form)) target = window->Info_Panel();
  } else {
    target = app_core::Current_Content_Pane();
  }
  // With no panel or pane to ask, the help contents are shown instead.
  if (!target) {
    const std::string folder = app_core::Program_Help_Folder();
    Log("Help contents: " + folder);
    app_core::Show_Help_Page(folder, 0);
    return;
  }
  auto has_context = [](QWidget* widget) { return widget->property(app_core::HELP_CONTEXT_PROPERTY).toInt() != 0; };
  QWidget* chosen = target;
  // There is no break, so the outermost control with a help context wins. A pane inside a larger
  // control with its own context gets help for the larger one.
  for (QWidget* up = target; up; up = up->parentWidget())
    if (dynamic_cast<app_script::TVLDR_Control*>(up) && has_context(up)) chosen = up;
  // Reached with no context only if the climb found none. The search then goes down through
  // content children until one has a context or the chain ends; the last control reached is asked
  // in either case.
  while (!has_context(chosen)) {
    auto* pane = dynamic_cast<app_script::TVLDR_Control*>(chosen);
    QWidget* content = pane ? pane->Find_Content_Child() : nullptr;
    if (!content || !dynamic_cast<app_script::TVLDR_Control*>(content)) break;
    chosen = content;
  }
  if (auto* control = dynamic_cast<TScript_Control*>(chosen)) {
    Log("Help asked of the pane " + chosen->objectName().toStdString() + ", help context " +
        std::to_string(chosen->property(app_core::HELP_CONTEXT_PROPERTY).toInt()));
    // The control gets a fresh 0, not the data this command was called with.
    TScript_Cell flag = 0;
    control->Send_Command(kScript_Help, flag);
  }
}

// ---- Clipboard ----

void clear_clipboard() {
  // A reference into the program status, so setting it to 0 below changes the shared count.
  int32_t& count = app_core::Program_Status_Values().Clipboard_Count;
  app_core::TPreferences& preferences = app_core::Preferences();
  // The question comes only with two or more items and while the preference is on; a single item
  // is cleared without asking.
  if (count > 1 && preferences.Clipboard_Confirm_Multiple_Clear) {
    bool ticked = false;
    const int32_t answer = app_core::Message_Box_Ex(foundation::Msg_Confirm_256(),
                                                    foundation::Msg_The_Clipboard_Contains_Multiple_Items_371(),
                                                    kHelp_Multiple_Clear, foundation::Msg_Dont_Ask_This_Question_Again_271(),
                                                    true, ticked);
    // Any answer but Yes leaves everything as it was, including the preference: a tick in the box
    // counts only together with Yes.
    if (answer != app_core::RESULT_YES) return;
    if (ticked) {
      preferences.Clipboard_Confirm_Multiple_Clear = false;
      preferences.Save_Preference(kPreference_Confirm_Multiple_Clear);
      // Command 244 shows the same preference as a check mark, so it has to be unchecked along
      // with it.
      app_core::Set_Command_Checked({app_script::GLOBAL_CATEGORY, kScript_Confirm_Multiple_Clear}, false);
    }
  }
  // Logged before the count is reset, since the count is a reference and would otherwise be
  // reported as 0.
  Log("Global command 162: clipboard cleared (" + std::to_string(count) + " items)");
  count = 0;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
  app_core::Clear_Copy_State();
  app_core::Enable_Paste_Commands(false);
  // The clipboard is already cleared at this point. Without a pane framework or a message carrier
  // there is nobody to notify, so those two exceptions are dropped.
  try {
    app_core::Broadcast_Message({app_core::VLDR_MESSAGE_CLIPBOARD_CHANGE_NOTICE, 0, 0, 0});
  } catch (const app_core::ENo_Pane_Framework&) {
  } catch (const app_core::ENo_Message_Carrier&) {
  }
}

// The line that a copied selection ends with: the selection's reference as the pane formats it
// for its work and key kind, then where the text came from. A pane without a work gives the
// reference alone.
std::string copy_source_line(TScript_Control& pane) {
  auto* control = dynamic_cast<app_script::TVLDR_Control*>(&pane);
  if (!control) return std::string();
  const std::string reference = control->Get_Selection_Reference();
  const int32_t work = control->Work_Index();
  // An index outside the list means a pane without a work, for which no source line can be formed.
  if (work < 0 || work >= app_core::Reference_Work_Count()) return reference;
  const std::string source = app_core::Reference_Source_Line(work);
  return reference.empty() ? source : reference + " " + source;
}

// The cell carries a value both ways: going in it is a parameter of the command, coming back it is
// the address of a text, or 0 for none. The text is copied into a string at once, so the result
// does not depend on how long the control keeps its buffer.
std::string contents_answer(TScript_Control& control, int32_t number, TScript_Cell cell) {
  control.Send_Command(number, cell);
  return cell ? std::string(reinterpret_cast<const char*>(cell)) : std::string();
}

// Command 173: the current pane's selection with its three forms and its source line, else
// (no pane) the central control's contents. Nothing gathered: the pane (or the central control)
// copies itself with its own Copy command.
void copy_to_clipboard(TVLDR_Main_Form& form) {
  // Gathers plain text, RTF and the program's own form, then puts all three on the clipboard
  // together. The central control stands in when there is no pane, but gives plain text only.
  TScript_Control* pane = current_pane();
  TScript_Control* source = pane ? pane : form.Central_Control();
  if (!source) return;
  std::string text, rtf, program_text;
  try {
    if (pane) {
      text = contents_answer(*pane, app_script::Script_Contents, 1);
      rtf = contents_answer(*pane, app_script::Script_RTF_Contents, 0);
      program_text = contents_answer(*pane, app_script::Script_Kavrel_Contents, 0);
      if (!text.empty()) {
        std::string line = copy_source_line(*pane);
        // The source line is added to the plain text only, and only when something was selected;
        // otherwise the empty test below would no longer see an empty selection.
        text += "\r\n" + line + "\r\n";
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        // The trailing line breaks were taken off for this log entry alone; the copied text
        // already has the full line.
        Log("Global command 173: source line " + line);
      }
    } else {
      text = contents_answer(*source, app_script::Script_Contents, 0);
    }
  } catch (const std::exception& error) {
    // A failure in any of the three requests gives up the whole copy before the clipboard is
    // touched, so its former content stays.
    Log(std::string("Global command 173: copy failed: ") + error.what());
    app_core::Message_Box(foundation::Msg_Copy_To_Clipboard_Failed_257(), kHelp_Copy_Failed);
    return;
  }
  // Plain text decides. Without it the RTF and program forms are not used, and the source copies
  // itself.
  if (text.empty()) {
    Log(std::string("Global command 173: nothing selected, the ") + (pane ? "pane" : "central control") +
        " copies itself");
    TScript_Cell cell = 0;
    source->Send_Command(kScript_Copy, cell);
    return;
  }
  app_core::Copy_To_Clipboard(text, rtf, program_text);
  Log("Global command 173: " + std::to_string(text.size()) + " characters copied, " +
      std::to_string(app_core::Clipboard_Text().size()) + " on the clipboard");
}

// Command 242: the program's last copy goes back on the clipboard, replacing whatever is there
// (else its last picture); without either the clipboard is cleared.
void restore_clipboard() {
  std::string what;
  // Text is tried first, then the last picture. The clipboard is cleared only when neither was
  // kept; a refused picture does not clear it.
  if (app_core::Put_Back_Last_Copy()) {
    what = "the last copied text";
  } else if (!app_core::Last_Copied_Bitmap().isNull()) {
    what = app_core::Copy_Bitmap_To_Clipboard(app_core::Last_Copied_Bitmap()) ? "the last copied picture"
                                                                              : "nothing (the picture was refused)";
  } else {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
    what = "nothing kept, the clipboard cleared";
  }
  // Called after the clipboard has its new content, so that the paste commands are set by what is
  // there now.
  app_core::Update_Paste_State();
  Log("Global command 242: " + what + ", " + std::to_string(app_core::Clipboard_Text().size()) + " on the clipboard");
}

// Command 52: the current pane writes its work out as source. The pane's own operation is called:
// its command 52 may be bound to this global command.
void save_source() {
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(app_core::Current_Content_Pane());
  if (!pane) {
    Log("Global command 52: no pane");
    return;
  }
  const bool written = pane->Save_Source();
  // The index is checked against the list before a name is looked up, as a pane may have no work.
  const int32_t work = pane->Work_Index();
  Log("Global command 52: " + std::string(written ? "source written for " : "nothing written for ") +
      (work >= 0 && work < app_core::Reference_Work_Count() ? app_core::Reference_Work_Name(work) : "a pane without a work"));
}

// ---- The pane's selected text ----

std::string selected_text() {
  // Without a pane, or when the pane answers 0, the result is an empty string. Mail and
  // information lookup both start from this text.
  TScript_Control* pane = current_pane();
  if (!pane) return std::string();
  TScript_Cell cell = 0;
  pane->Send_Command(app_script::Script_Contents, cell);
  return cell ? std::string(reinterpret_cast<const char*>(cell)) : std::string();
}

// An empty selection is not refused: the mail program is then started with an empty body. The box
// appears only if Send_Mail_Text reports failure.
void mail() {
  const std::string text = selected_text();
  if (Send_Mail_Text(text)) return;
  app_core::Message_Box(foundation::Msg_Error_Sending_Mail_69(), kHelp_Mail);
}

// ---- Information lookup ----

std::vector<app_script::TLookup_Hit> works_knowing(const std::string& word) {
  // Looks the word up in every work of the list. Kind 11 marks a topic from the string table and
  // kind 10 a dictionary entry; a work with both gives two hits, so it can appear twice in the
  // list shown.
  std::vector<app_script::TLookup_Hit> hits;
  const int32_t count = app_core::Reference_Work_Count();
  for (int32_t work = 0; work < count; ++work) {
    // Places in the list may be empty, so they are skipped before any lookup.
    if (!app_core::Reference_Work_List().Get_Item(work)) continue;
    if (const int32_t topic = app_core::Find_In_Work_String_Table(work, word); topic >= 0) hits.push_back({work, 11, topic});
    if (const int32_t entry = app_core::Find_Dictionary_Entry(work, word); entry >= 0) hits.push_back({work, 10, entry});
  }
  std::string tried = "Information lookup of " + word + ": " + std::to_string(hits.size()) + " works";
  Log(tried);
  return hits;
}

void open_hit(const app_script::TLookup_Hit& hit) {
  Log("Information lookup opens " + app_core::Reference_Work_Name(hit.Work) + " at " + std::to_string(hit.Index) +
      " (" + (hit.Kind == 10 ? "Dictionary Window " + std::to_string(kOpen_Dictionary)
                              : "Encyclopedia " + std::to_string(kOpen_Encyclopedia)) +
      ")");
  // The kind is narrowed to one byte, which the values 10 and 11 from works_knowing fit.
  app_core::Open_Reference_Work(hit.Work, uint8_t(hit.Kind), hit.Index, true);
}

void information_lookup(TVLDR_Main_Form& form) {
  const std::string selection = selected_text();
  Log("Information lookup of the selection \"" + selection + "\"");
  // Information_Lookup picks the words out of the selection and calls works_knowing for them. The
  // result holds the word it settled on and that word's hits.
  const app_script::TLookup_Result result = app_script::Information_Lookup(selection, works_knowing);
  if (result.Word.empty()) {
    Log("Information lookup: no word in the selection");
    return;
  }
  // A word that no work knows ends quietly; works_knowing has already logged the count.
  if (result.Hits.empty()) return;
  // The list form: "Information on <word>", one line per work; OK opens the chosen one.
  if (state().Lookup_List) delete state().Lookup_List;
  // The dialog deletes itself on closing, which also sets the kept QPointer to null. A list still
  // open from an earlier lookup was deleted just before, so only one exists at a time.
  auto* dialog = new QDialog(&form);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setObjectName("Information_List");
  std::string caption = foundation::Msg_Information_On_339();
  // The bar in the message marks where the word goes: "Information on |" with the word "grace"
  // becomes "Information on grace". A message without a bar is used unchanged.
  if (const size_t bar = caption.find('|'); bar != std::string::npos) caption.replace(bar, 1, result.Word);
  dialog->setWindowTitle(platform::ui::toolkit_text(caption));
  dialog->setProperty(app_core::HELP_CONTEXT_PROPERTY, kHelp_Information);
  auto* layout = new QVBoxLayout(dialog);
  auto* list = new QListWidget(dialog);
  for (const app_script::TLookup_Hit& hit : result.Hits)
    list->addItem(QString::fromStdString(platform::cp1252_to_utf8(app_core::Reference_Work_Name(hit.Work))));
  // The first row is selected beforehand, so OK opens the first hit even if nothing was clicked.
  list->setCurrentRow(0);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, dialog, &QDialog::accept);
  // A copy is needed because result ends with this function, while the dialog is still open and
  // answers later.
  const std::vector<app_script::TLookup_Hit> hits = result.Hits;
  // Rows and hits were filled in the same order, so the row is the index. A list without a current
  // row gives -1 and opens nothing.
  QObject::connect(dialog, &QDialog::accepted, dialog, [list, hits] {
    const int row = list->currentRow();
    if (row >= 0 && row < int(hits.size())) open_hit(hits[size_t(row)]);
  });
  state().Lookup_List = dialog;
  Log("Information list \"" + caption + "\": " + std::to_string(hits.size()) + " entries");
  // Unlike exec, open returns at once; the choice arrives later through the accepted signal.
  dialog->open();
}

// ---- Other programs ----

void start_reading_plan() {
  // The path is put together with a backslash, as program paths are written here, and resolve_path
  // turns it into one the platform can open.
  const std::string program = platform::resolve_path(app_core::Configured_Program_Path() + "\\lectoplan");
  Log("Global command 214: starting " + program);
  app_core::Desktop_Program_Starter().Open(program, std::string(), platform::resolve_path(app_core::Configured_Program_Path()));
}

// Keeps a command bound although its program cannot be started: the user is told so by name and
// does not meet a menu item that does nothing.
void program_not_available(const std::string& program) {
  Log("Global command: " + program + " is not part of this system");
  app_core::Message_Box(foundation::Msg_Not_Available_396() + ": " + program, 0);
}

// ---- The document windows' order and arrangement ----

// 168, 169: the window before or after the active one in the window list, round at the ends.
void step_window(TVLDR_Main_Form& form, bool forward) {
  const std::vector<TVLDR_Window*> windows = open_windows(form);
  if (windows.size() < 2) return;
  const auto found = std::find(windows.begin(), windows.end(), active_window(form));
  // An active window that is not in the list counts as position 0, so stepping forward from there
  // goes to the second window.
  const size_t at = found == windows.end() ? 0 : size_t(found - windows.begin());
  // The size is added before 1 is subtracted because the positions are unsigned. With three
  // windows, back from position 0 gives (0 + 3 - 1) % 3 = 2, and forward from 2 gives 0.
  const size_t next = forward ? (at + 1) % windows.size() : (at + windows.size() - 1) % windows.size();
  Log("Global command " + std::to_string(forward ? kScript_Next : kScript_Previous) + ": window " +
      windows[next]->windowTitle().toStdString());
  activate_window(form, windows[next]);
}

// ---- The current pane's reference boxes ----

// 40, 41: the current pane's key box or work box (of its template, on the reference bar) takes
// the focus, as the pane's own operations do it.
void focus_reference(bool work_box) {
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(app_core::Current_Content_Pane());
  if (!pane) return;
  if (work_box) pane->Send_Focus_Reference_Work();
  else pane->Send_Focus_Reference();
  // The box is looked up for the log alone; the pane has already been told to move the focus. The
  // log says "asked for" when the box does not hold the focus at this moment.
  const app_script::TScript_Class* named = pane->Script_Class();
  QWidget* box = named ? (work_box ? named->Work_Box : named->Key_Box) : nullptr;
  Log("Global command " + std::to_string(work_box ? kScript_Focus_Reference_Work : kScript_Focus_Reference) + ": " +
      (work_box ? "work" : "key") + " box of " + pane->Script_Name() +
      (box ? (box->hasFocus() ? " has the focus" : " asked for the focus") : " missing"));
}

// 153: the tabbed arrangement's left panel shown or hidden.
void toggle_left_panel(TVLDR_Main_Form& form) {
  TTabbed_Arrangement* tabs = form.Arrangement();
  if (!tabs || !tabs->Left_Panel) return;
  QWidget* panel = tabs->Left_Panel;
  // isHidden tells whether the panel itself was hidden. isVisible would also be false while a
  // parent is hidden, and the toggle would then go the wrong way.
  panel->setVisible(panel->isHidden());
  Log(std::string("Global command 153: the left panel is ") + (panel->isHidden() ? "hidden" : "shown"));
}

// ---- The popup area ----

// 191: the popup area of the current pane's document window shown or hidden; shown, its panel
// takes the focus when it can; (-1, 191) checked while it is shown.
void toggle_popup_area() {
  TVLDR_Window* window = Document_Window_Around(app_core::Current_Content_Pane());
  QWidget* holder = window ? window->Popup_Holder() : nullptr;
  if (!holder) {
    Log("Global command 191: no popup area");
    return;
  }
  // Holds the new state, not the old one: a hidden area is about to be shown. The visibility, the
  // check mark and the log all follow this one value.
  const bool shown = holder->isHidden();
  holder->setVisible(shown);
  if (shown) {
    holder->raise();
    // The holder's pane is the popup panel.
    for (QWidget* panel : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (dynamic_cast<app_script::TVLDR_Control*>(panel) && panel->isEnabled() && panel->focusPolicy() != Qt::NoFocus) {
        // The first enabled control that accepts focus gets it and the search ends; if there is
        // none, the focus stays where it was.
        panel->setFocus();
        break;
      }
  }
  app_core::Set_Command_Checked({app_script::GLOBAL_CATEGORY, kScript_Popup}, shown);
  Log(std::string("Global command 191: the popup area of ") + window->windowTitle().toStdString() + " is " +
      (shown ? "shown" : "hidden"));
}

// ---- Text alignment ----

// 185-189: alignment 0 (default) to 4 (full) for the information panel (data 1) or the current
// pane: its content control is told the alignment, then the target runs its Alignment command
// with the current pane.
void align_text(TVLDR_Main_Form& form, int32_t number, TScript_Cell data) {
  // The commands lie in a row, so the distance from the first is the alignment: 185 gives 0, 187
  // gives 2 and 189 gives 4.
  const int32_t alignment = number - kScript_Align_Text_Default;
  QWidget* target = app_core::Current_Content_Pane();
  if (data == 1) {
    TVLDR_Window* window = active_window(form);
    // Without an active window the target is null. The casts below pass that on, and the command
    // ends at the test for content.
    target = window ? window->Info_Panel() : nullptr;
  }
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(target);
  QWidget* content = pane ? pane->Find_Content_Child() : nullptr;
  if (!content) return;
  app_core::Perform_Program_Message(content, kMessage_Set_Alignment, 0, alignment);
  Log("Global command " + std::to_string(number) + ": alignment " + std::to_string(alignment) + " for " +
      pane->Script_Name());
  // The cell names the current pane even if the information panel is the target, so the two can
  // differ.
  TScript_Cell cell = reinterpret_cast<TScript_Cell>(app_core::Current_Content_Pane());
  pane->Send_Command(kScript_Alignment, cell);
}

// ---- Bookmarks ----

void bookmarks() {
  std::string name;
  bool chosen = false;
  // A hook answers instead of the dialog and gives the name in the program's own encoding; the
  // dialog's answer has to be converted back to cp1252 further down.
  if (hooks_.Choose_Bookmark) {
    chosen = hooks_.Choose_Bookmark(name);
  } else {
    QStringList names;
    // Entries without fields have no name and are left out. The gaps do no harm, because the
    // bookmark is later found by name and not by its row.
    for (const std::vector<std::string>& fields : Bookmark_Entries(app_core::Bookmark_List()))
      if (!fields.empty()) names << QString::fromStdString(platform::cp1252_to_utf8(fields[0]));
    bool ok = false;
    const QString answer = QInputDialog::getItem(state().Form, QStringLiteral("Bookmarks"), QStringLiteral("Bookmark"),
                                                 names, 0, false, &ok);
    chosen = ok && !answer.isEmpty();
    name = platform::utf8_to_cp1252(answer.toStdString());
  }
  if (chosen) Open_Bookmark(name);
  // A list of one character is a delimiter with no entries behind it, so it takes more than one
  // for there to be a bookmark. The command is set again even after a cancelled choice.
  app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, kScript_Bookmarks}, app_core::Bookmark_List().size() > 1);
}

// The current content pane's place, offered to the add-bookmark dialog; nothing without an
// editor there.
void add_bookmark() {
  // From the navigation panel (the focus is out of the panes) this is the current tab's pane.
  QWidget* pane = app_core::Current_Content_Pane();
  // The place is filled by Bookmark_Place_Of_Pane and may be used only if that call returns true.
  TBookmark_Place place;
  if (!Bookmark_Place_Of_Pane(pane, place)) {
    Log("Add bookmark: the current pane shows no work in an editor");
    return;
  }
  Log("Add bookmark: " + place.Default_Name + " at " + place.Key_Text + " of " + place.Work_Name + ", caret " +
      std::to_string(place.Position) + "/" + std::to_string(place.Offset));
  if (hooks_.Add_Bookmark) hooks_.Add_Bookmark(place);
}

// ---- Registration ----

void add(int32_t number, std::function<void(TScript_Control*, TScript_Cell&)> handler) {
  // Handlers must be bound through here. A number that is not recorded would keep its handler
  // after Remove_Global_Actions, along with the form pointer captured in it.
  app_script::Set_Global_Command_Handler(number, std::move(handler));
  state().Numbers.push_back(number);
}

}  // namespace

TGlobal_Action_Hooks& Global_Action_Hooks() { return hooks_; }

void Install_Main_Form(TVLDR_Main_Form& form, TScript_Cell data) {
  // The cell carries the address of an install record. Nothing happens if it is null, names
  // another form, or the form is not waiting to be installed.
  const auto* record = reinterpret_cast<const TScript_Install_Record*>(data);
  if (record == nullptr || record->Form != &form || !form.Install_Pending) {
    Log("Global command 2: nothing to install");
    return;
  }
  // Cleared before the central control is looked at, so a second command 2 does nothing, even if
  // the first found no central control.
  form.Install_Pending = false;
  app_script::TVLDR_Control* central = form.Central_Control();
  if (central == nullptr) return;
  // Closing the main window asks the close question; the windows-changed and sibling-focus
  // commands of the central control are the global ones.
  central->Bind_Command_Script(kScript_Close_Window, app_script::GLOBAL_CATEGORY, kScript_Close_Application);
  central->Bind_Command_Script(kScript_Windows, app_script::GLOBAL_CATEGORY, kScript_Windows);
  central->Bind_Command_Script(kScript_Sibling_Focus_Change, app_script::GLOBAL_CATEGORY, kScript_Sibling_Focus_Change);
  Log("Global command 2: the central control's close, windows-changed and sibling-focus commands bound");
}

// Command 146 turns explore mode on, 147 turns it off and 151 switches it over. Any other number
// leaves before something is stored.
void Set_Explore_Mode(int32_t number) {
  app_core::TPreferences& preferences = app_core::Preferences();
  bool explore = preferences.Rabbit_Trail;
  if (number == kScript_Set_Explore_Mode) explore = true;
  else if (number == kScript_Set_Focus_Mode) explore = false;
  else if (number == kScript_Toggle_Explore_Mode) explore = !explore;
  else return;
  preferences.Rabbit_Trail = explore;
  preferences.Save_Preference(kPreference_Rabbit_Trail);
  // The check mark belongs to the toggle command 151, whichever of the three commands ran.
  app_core::Set_Command_Checked({app_script::GLOBAL_CATEGORY, kScript_Toggle_Explore_Mode}, explore);
  app_script::Update_Explore_Focus_Button();
  Log(std::string("Global command ") + std::to_string(number) + ": " + (explore ? "explore" : "focus") + " mode");
}

void Toggle_Option_Command(int32_t number) {
  app_core::TPreferences& preferences = app_core::Preferences();
  // The chain picks both the option and the help context under which it is saved; the two must
  // belong together, or the wrong preference would be written.
  bool* option = nullptr;
  int32_t help_context = 0;
  if (number == kScript_Append_Mode) option = &preferences.Clipboard_Append, help_context = kPreference_Clipboard_Append;
  else if (number == kScript_Confirm_Multiple_Clear)
    option = &preferences.Clipboard_Confirm_Multiple_Clear, help_context = kPreference_Confirm_Multiple_Clear;
  else if (number == kScript_AutoHighlight) option = &preferences.ZereRuzod, help_context = kPreference_ZereRuzod;
  else return;
  // The menu item's check shows the stored option, so the new check is the option turned over.
  *option = !*option;
  preferences.Save_Preference(help_context);
  app_core::Set_Command_Checked({app_script::GLOBAL_CATEGORY, number}, *option);
  Log("Global command " + std::to_string(number) + ": " + (*option ? "checked" : "unchecked"));
  // Only this option changes what the panes show, so only it needs a reload. When there is no
  // framework or carrier, the option has still been saved.
  if (number == kScript_AutoHighlight) {
    try {
      app_core::Broadcast_Reload_All();
    } catch (const app_core::ENo_Pane_Framework&) {
    } catch (const app_core::ENo_Message_Carrier&) {
    }
  }
}

void Open_Maker_Site(int32_t number) {
  if (number != kScript_Maker_Site && number != kScript_Exchange_Site) return;
  const std::string address = number == kScript_Maker_Site ? MAKER_WEB_SITE : MAKER_EXCHANGE_SITE;
  Log("Global command " + std::to_string(number) + ": opening " + address);
  app_core::Program_Starter().Open(address, std::string(), platform::resolve_path(app_core::Configured_Program_Path()));
}

app_script::TMacro_Dialog& Show_Macro_Commands_Dialog(QWidget* owner) {
  QPointer<app_script::TMacro_Dialog>& kept = state().Macro_Dialog;
  // One dialog is kept and shown again on later calls, so an owner passed later has no effect
  // while it exists. If the dialog has been deleted the pointer is null and a new one is made.
  if (!kept) {
    kept = new app_script::TMacro_Dialog(owner);
    Log("Global command 260: Execute macro commands dialog made");
  }
  kept->show();
  kept->raise();
  kept->activateWindow();
  return *kept;
}

int32_t Control_Help_Context(QObject* control) {
  // Speed buttons keep their help context in a field, while widgets and actions keep it in a
  // property; hence the separate test, made first. An object of another type gives 0, which
  // callers take as no help.
  if (app_core::TProgram_Speed_Button* button = app_core::As_Speed_Button(control)) return button->Help_Context;
  if (auto* widget = qobject_cast<QWidget*>(control)) return widget->property(app_core::HELP_CONTEXT_PROPERTY).toInt();
  if (auto* action = qobject_cast<QAction*>(control)) return action->property(app_core::HELP_CONTEXT_PROPERTY).toInt();
  return 0;
}

// True only when the box was shown and accepted; false covers both a closed box and one that could
// not be shown.
bool Show_About_Box(QWidget* owner) {
  TAbout_Box box(owner);
  if (!app_core::Modal_May_Show(box, hooks_.About_Box_Shown, "Global command 158: the about box is not shown: no screen"))
    return false;
  Log("Global command 158: the about box");
  return box.Show_Modal() == QDialog::Accepted;
}

void Arrange_Document_Windows(QMdiArea& area, int32_t number, bool vertical) {
  if (number == kScript_Cascade) {
    area.cascadeSubWindows();
  } else if (number == kScript_Tile) {
    Tile_Windows(area, vertical);
  } else if (number == kScript_Arrange) {
    // The minimised windows in a row along the bottom edge, in the order they were made.
    int x = 0;
    // Each minimised window starts where the one before it ended: with two that are 160 wide, they
    // stand at 0 and 160. Windows that are not minimised keep their place.
    for (QMdiSubWindow* sub : area.subWindowList(QMdiArea::CreationOrder)) {
      if (!sub->isMinimized()) continue;
      sub->move(x, area.viewport()->height() - sub->height());
      x += sub->width();
    }
  } else {
    return;
  }
  Log("Global command " + std::to_string(number) + ": " + std::to_string(area.subWindowList().size()) +
      " windows arranged");
}

QDialog* Show_Error_Log(QWidget* owner) {
  QFile file(QString::fromStdString(foundation::Error_Log_Name));
  // An empty name and a file that cannot be opened are treated alike: the user gets a message and
  // the caller a null pointer.
  if (foundation::Error_Log_Name.empty() || !file.open(QIODevice::ReadOnly)) {
    Log("Global command 203: the error file cannot be opened");
    app_core::Message_Box(foundation::Msg_Cannot_Open_Startup_Error_Log_177(), kHelp_Error_Log);
    return nullptr;
  }
  auto* dialog = new QDialog(owner);
  // The dialog deletes itself when closed, so a caller that keeps the returned pointer must guard
  // it.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setObjectName("Startup_Error_Log");
  dialog->setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Startup_Error_Log_483()));
  auto* layout = new QVBoxLayout(dialog);
  auto* list = new QListWidget(dialog);
  int32_t lines = 0;
  while (!file.atEnd()) {
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    // The line ends were stripped above, so an empty line in the file still becomes an empty row,
    // and rows and lines stay equal in number.
    list->addItem(QString::fromStdString(platform::cp1252_to_utf8(line.toStdString())));
    ++lines;
  }
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  Log("Global command 203: " + foundation::Msg_Startup_Error_Log_483() + ", " + std::to_string(lines) + " lines");
  // Shown without blocking; the file has been read completely by now and is closed when the
  // function returns.
  dialog->show();
  return dialog;
}

// Splits the bookmark list into entries and each entry into fields. Both levels name their own
// delimiter in their first character: ";/A/W/10/5;/B" gives two entries, the first with the fields
// A, W, 10 and 5, the second with B alone.
std::vector<std::vector<std::string>> Bookmark_Entries(const std::string& list) {
  // Every entry follows one delimiter (the list's first character), as Find_Bookmark counts them.
  std::vector<std::vector<std::string>> entries;
  // A single character can only be the delimiter, so there are no entries.
  if (list.size() < 2) return entries;
  const char delimiter = list.front();
  size_t start = 1;
  // The comparison includes the size itself, so a delimiter at the very end yields one more, empty
  // entry. For ";/A;" the result is an entry with the field A and then an empty one.
  while (start <= list.size()) {
    size_t end = list.find(delimiter, start);
    if (end == std::string::npos) end = list.size();
    const std::string entry = list.substr(start, end - start);
    start = end + 1;
    std::vector<std::string> fields;
    // An empty entry still adds an empty field list. Leaving it out would shift the later entries
    // against the index that Find_Bookmark returns.
    if (!entry.empty()) {
      // An entry's first character is its own delimiter.
      const char field_delimiter = entry.front();
      // Starts behind the field delimiter. Two delimiters in a row give an empty field, so later
      // fields keep their numbers.
      size_t at = 1;
      for (;;) {
        const size_t next = entry.find(field_delimiter, at);
        fields.push_back(entry.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) break;
        at = next + 1;
      }
    }
    entries.push_back(fields);
  }
  return entries;
}

// Finds the bookmark by name, checks its work and key kind, and opens the work in a new window.
// The fields used are 1 for the work, 2 for the key kind and 3 for the key; field 0 is the name.
bool Open_Bookmark(const std::string& name) {
  const int32_t index = app_core::Find_Bookmark(name);
  const std::vector<std::vector<std::string>> entries = Bookmark_Entries(app_core::Bookmark_List());
  if (index < 0 || size_t(index) >= entries.size()) return false;
  const std::vector<std::string>& fields = entries[size_t(index)];
  // Short entries are allowed: a field that is not there reads as an empty string, which then
  // fails the checks for work or kind below.
  auto field = [&fields](size_t i) { return i < fields.size() ? fields[i] : std::string(); };
  const int32_t work = app_core::Find_Reference_Work(field(1));
  if (work < 0) {
    Log("Bookmark " + name + ": work " + field(1) + " not available");
    app_core::Message_Box(foundation::Msg_Reference_Work_Is_Not_Available_417(), kHelp_Work_Missing);
    return false;
  }
  int32_t kind = 0, key = 0;
  // std::stoi throws on text without a number or out of range. If only the key fails, the kind
  // already read is set back to 0, so either failure leads to the "invalid" answer.
  try {
    kind = std::stoi(field(2));
    key = std::stoi(field(3));
  } catch (const std::exception&) {
    kind = 0;
  }
  // The kind is passed on as one byte, so only 1 to 255 may go through; 256 would otherwise turn
  // into 0.
  if (kind <= 0 || kind > 255) {
    Log("Bookmark " + name + ": invalid (key kind " + field(2) + ")");
    app_core::Message_Box(foundation::Msg_This_Bookmark_Is_Invalid_1549(), kHelp_Bookmark_Invalid);
    return false;
  }
  // Fields 4 and 5 are the caret's place in the key's text; the key is the work's own.
  app_core::TBookmark bookmark;
  app_core::TOpen_Options options;
  options.New_Window = true;
  options.Use_Work_Text = true;
  // The caret is a refinement only: if the entry cannot be parsed for it, the options keep their
  // default place and the work opens all the same.
  if (app_core::Parse_Bookmark(app_core::Bookmark_Entry_At(index), bookmark)) {
    options.Caret_Position = bookmark.Position;
    options.Caret_Offset = bookmark.Offset;
  }
  Log("Bookmark " + name + " opens " + field(1) + " at key " + std::to_string(key) + ", caret " +
      std::to_string(options.Caret_Position) + "/" + std::to_string(options.Caret_Offset));
  return app_core::Open_Reference_Work(work, uint8_t(kind), key, options);
}

namespace {

// "Bookmark |" with "|" the number of bookmarks plus one.
std::string numbered_bookmark_name() {
  int32_t count = 0;
  // Empty entries are not counted: three bookmarks and an empty entry give the number 4. The
  // number comes from the count alone, so after a deletion it can repeat a name still in use.
  for (const std::string& entry : app_core::Bookmark_Entries())
    if (!entry.empty()) ++count;
  std::string name = foundation::Msg_Bookmark_117();
  const size_t bar = name.find('|');
  if (bar != std::string::npos) name.replace(bar, 1, std::to_string(count + 1));
  return name;
}

// The footnotes a pane's editor shows; nullptr for any other content.
display::TFootnote_Iterator* footnote_source(app_script::TVLDR_Control& control) {
  // The control must have an editor; Bookmark_Place_Of_Pane tests that before calling. The type of
  // the data source is what tells a footnote pane from others.
  return dynamic_cast<display::TFootnote_Iterator*>(control.Editor()->Virtual_Editor().Get_Data_Source());
}

// The place of a pane that shows footnotes: the footnote the caret stands in, its number as the
// key of kind 13; "Footnote for " and the reference of the key whose footnotes are shown as the
// reference text, and as the name unless a bookmark has that name already. False when the caret
// is in no footnote (the key shows none).
bool footnote_place(app_script::TVLDR_Control& control, display::TFootnote_Iterator& source, int32_t work,
                    TBookmark_Place& place) {
  auto* face = dynamic_cast<display::TVirtual_Editor_Interface*>(&control.Editor()->Virtual_Editor());
  display::TTag tag{};
  // All three tests must hold before the tag can be used; they come before anything is written to
  // the place.
  if (!face || !face->Virtual_Editor() || !face->Virtual_Editor()->Footnote_Tag_At_Caret(tag)) return false;
  place.Kind = foundation::DK_Footnote;
  place.Key = int32_t(tag.value);
  const std::string text = foundation::Substitute_1(
      foundation::Msg_Footnote_For_1341(),
      app_core::Reference_Text_For_Kind(work, source.Get_Data_Kind(), int32_t(source.Loaded_Key())));
  place.Key_Text = text;
  place.Default_Name = app_core::Find_Bookmark(text) < 0 ? text : numbered_bookmark_name();
  app_script::Caret_Place(&control, place.Position, place.Offset);
  return true;
}

}  // namespace

// Describes where a pane stands so that a bookmark can be made of it. On false the place must not
// be used: it may be unchanged, or reset with only the work's name in it.
bool Bookmark_Place_Of_Pane(QWidget* pane, TBookmark_Place& place) {
  auto* control = dynamic_cast<app_script::TVLDR_Control*>(pane);
  if (!control || !control->Editor()) return false;
  app_script::TPathmark_Reference_Info info;
  // The cell carries the address of the local info, and the pane writes its answer there while the
  // command runs.
  app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&info);
  control->Send_Command(app_script::Script_Query_Pathmark_Reference_Info, cell);
  // A footnote pane answers for the pane it follows; its footnotes are of its own work.
  display::TFootnote_Iterator* footnotes = footnote_source(*control);
  // The pane's own work is preferred only when it shows footnotes and has one; in other cases the
  // work from the answer counts.
  const int32_t work = footnotes && control->Work_Index() >= 0 ? control->Work_Index() : info.Work;
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return false;
  // Reset so that nothing from an earlier use remains, such as a caret position that the Bible
  // case below does not set.
  place = TBookmark_Place();
  place.Work_Name = app_core::Reference_Work_List().Get_Item(work)->Full_Name();
  if (footnotes) return footnote_place(*control, *footnotes, work, place);
  place.Kind = info.Kind;
  place.Key = int32_t(info.Key);
  place.Key_Text = app_core::Reference_Text_For_Kind(work, info.Kind, int32_t(info.Key));
  place.Default_Name = numbered_bookmark_name();
  // A Bible bookmark keeps the verse alone.
  if (info.Kind != foundation::DK_Bible) app_script::Caret_Place(pane, place.Position, place.Offset);
  return true;
}

// The body is encoded as UTF-8 and then percent-escaped, which leaves plain ASCII: "a b" gives
// "mailto:?body=a%20b". A "&" in the text is escaped too and cannot start another mail field.
QString Mail_Address(const QString& body) {
  return QStringLiteral("mailto:?body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
}

bool Send_Mail_Text(const std::string& text) {
  // xdg-email hands the address to the desktop's mail program. If it is not installed the function
  // returns false, and mail() then shows its message.
  const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
  if (program.isEmpty()) {
    Log("Mail: xdg-email is not installed");
    return false;
  }
  const QString address = Mail_Address(QString::fromStdString(platform::cp1252_to_utf8(text)));
  QProcess process;
  // The address goes as one argument in a list and not through a shell, so spaces and quotes in it
  // need no escaping.
  process.start(program, {address});
  // Blocks the caller for up to 30 seconds. A timeout, a crash and an exit code other than 0 all
  // count as failure.
  const bool done = process.waitForFinished(30000);
  const bool ok = done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  Log(std::string("Mail: xdg-email ") + (ok ? "took " : "failed with ") + address.toStdString());
  return ok;
}

// Brings the window commands in line with the number of open windows. Closing needs one window,
// stepping to the next or previous needs two, and cascade and tile depend on the MDI frame and not
// on the count.
void Set_Window_Count_Commands(int32_t count, bool mdi_frame) {
  const bool any = count > 0;
  for (int32_t number : {11, 172}) app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, number}, any);
  // With the last window gone, the commands that need a document are switched off too, along with
  // the window menus. They are not switched on again here when a window opens.
  if (!any) {
    for (int32_t number : {173, 181, 182, 52}) app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, number}, false);
    Disable_Window_Commands();
  }
  for (int32_t number : {159, 160}) app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, number}, mdi_frame);
  for (int32_t number : {168, 169}) app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, number}, count >= 2);
  for (int32_t number : {152, 250}) app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, number}, any);
}

void Disable_Window_Commands() {
  // The menus that serve document windows go, and the File menu's Print item is disabled.
  Show_Window_Menus(false);
  // Menu items are looked up only when a command shell exists; the rest of the function works
  // without one.
  if (app_core::Has_Command_Shell())
    if (app_core::TProgram_Menu_Item* print = app_core::Find_Menu_Item(foundation::Msg_File_733(), foundation::Msg_Print_1098()))
      print->Action()->setEnabled(false);
  for (int32_t number : {kScript_Print_Article, kScript_Print_Selection, kScript_Add_Bookmark})
    app_core::Broadcast_Command({app_script::GLOBAL_CATEGORY, number}, false, nullptr, true);
  app_core::Enable_Selection_Commands(false);
  Log("No window: print article (87), print selection (88), add bookmark (241) and the selection commands off");
}

namespace {

// The main window's modes as a page of the Preferences dialog changes them.
class Tform_modes final : public TPreference_Window_Modes {
 public:
  explicit Tform_modes(TVLDR_Main_Form& form) : form_(form) {}
  bool Classic() const override { return app_core::Classic_UI; }
  bool MDI_Frame() const override { return form_.Is_MDI_Frame(); }
  // The adapter keeps no state: each call goes straight to the form, so a page always sees the
  // mode as it is at that moment.
  void Set_MDI_Mode(bool on) override { form_.Set_MDI_Mode(on); }
  bool Page_Mode() const override { return form_.Page_Mode(); }
  void Set_Page_Mode(bool on) override { form_.Set_Page_Mode(on); }
  // An empty caption list with no active entry leaves the menu without window entries; the handler
  // does nothing because there is no entry to call it.
  void Remove_Window_List() override {
    if (QMenu* menu = window_menu(form_)) Rebuild_Window_List(*menu, {}, -1, [](int32_t) {});
  }
  // Runs the same global command 5 as an opened or closed window does, so both ways bring the
  // window up to date in the same steps.
  void Windows_Changed() override { form_.Run_Global_Command(kScript_Windows); }
  void Set_Tile_Vertical(bool vertical) override { form_.Windows().Tile_Vertical = vertical; }

 private:
  TVLDR_Main_Form& form_;
};

std::string joined_steps(const std::vector<std::string>& done) {
  std::string line;
  // Two steps "a" and "b" become ": a; b". Without steps the result is empty, so the caller's log
  // line ends cleanly.
  for (size_t i = 0; i < done.size(); ++i) line += (i == 0 ? ": " : "; ") + done[i];
  return line;
}

}  // namespace

namespace {

// The program message that tells a pane the default alignment (its long parameter).
constexpr int32_t kVLDR_Message_Set_Alignment = 31;

// What the main window takes over whenever the preferences are applied, at the start and after
// the Preferences dialog: the captions' alignment, the default alignment told to every pane and
// every pane reloaded, and the explore or focus mode the preferences hold.
// Every action of the menu and the menus below it.
void each_menu_action(const QList<QAction*>& actions, const std::function<void(QAction&)>& visit) {
  // Goes depth first: an action is visited before the actions of the menu below it. Separators are
  // visited as well, so the visitor must cope with them.
  for (QAction* action : actions) {
    visit(*action);
    if (QMenu* menu = action->menu()) each_menu_action(menu->actions(), visit);
  }
}

// The main window's own parts as the preferences say: the pictures of the menu items, the main
// toolbar's pictures and words, the "Search" menu against "Concordance..." in the Bookshelf menu
// and the search buttons, the status bar shown, the buttons of the 2.1 style, the information
// panel's button and menu item, and the toolbars' look and size.
std::string main_window_parts(const app_core::TPreferences& preferences) {
  // Returns what was done as pieces that each begin with ", ", ready to be hung on the caller's
  // log line. Without an installed form nothing is changed and the text is empty.
  TVLDR_Main_Form* form = state().Form;
  if (!form) return "";
  std::string done;
  // Items with a short and a long caption show the short one with "Reduced menu text".
  if (QMenuBar* bar = form->Frame().Main_Menu())
    each_menu_action(bar->actions(), [&preferences](QAction& action) {
      action.setIconVisibleInMenu(!preferences.No_Menu_Bitmaps);
      // Other actions in the menu are plain QActions, for which the cast gives null. Items with
      // only one of the two captions keep their text.
      auto* item = dynamic_cast<TVLDR_Menu_Item*>(&action);
      if (item && !item->Short_Caption.empty() && !item->Long_Caption.empty())
        item->setText(
            platform::ui::toolkit_text(preferences.Reduced_Menu_Text ? item->Short_Caption : item->Long_Caption));
    });
  if (QMenuBar* bar = form->Frame().Main_Menu()) {
    const int32_t pictured = Set_Menu_Bitmaps(*bar, form->Frame(), preferences.No_Menu_Bitmaps);
    done += preferences.No_Menu_Bitmaps ? ", no pictures on menus" : ", " + std::to_string(pictured) + " pictures on menus";
  }
  // If no such item is found, or it is of another type, the cast gives null and the Search menu is
  // left alone.
  if (auto* search = dynamic_cast<TVLDR_Menu_Item*>(app_core::Find_Menu_Item(foundation::Msg_Search_739(), ""))) {
    search->Set_Is_Visible(!preferences.Hide_Search);
    done += preferences.Hide_Search ? ", the Search menu hidden" : ", the Search menu shown";
  }
  // Takes the preference as it is, while the Search menu takes it reversed: exactly one of the two
  // ways to search is offered.
  if (app_core::TProgram_Menu_Item* concordance =
          app_core::Find_Menu_Item(foundation::Msg_Bookshelf_734(), foundation::Msg_Concordance_740()))
    concordance->Action()->setVisible(preferences.Hide_Search);
  done += Apply_Main_Toolbar_Style(preferences.SetupHelper_Main_Toolbar_Style);
  done += Apply_Hide_Search(form->Frame(), preferences.Hide_Search, app_core::Classic_UI);
  if (QWidget* status = form->Frame().Status_Bar()) {
    status->setVisible(preferences.Status_Bar_Enabled);
    done += preferences.Status_Bar_Enabled ? ", the status bar shown" : ", the status bar hidden";
  }
  // The tabs retitled in the tab text format the preferences just set, and placed as "UI\Tab
  // positioning" says.
  if (TTabbed_Arrangement* arrangement = form->Arrangement()) {
    arrangement->Row().Retitle_All_Tabs();
    arrangement->Row().Tab_Row().Set_Tab_Positioning(preferences.UI_Tab_Positioning);
    done += ", tabs retitled";
  }
  done += Place_Style_2_1_Buttons(form->Frame(), preferences.Style_2_1_Buttons);
  done += Show_Info_Panel_Controls(form->Frame(), preferences.Show_Info_Panels);
  // Buttons with an alternate glyph show it with "Nongraphics buttons", before the toolbars are
  // laid out and scaled below.
  const int32_t glyphs = Set_Button_Glyphs(preferences.Nongraphics_Buttons);
  if (glyphs > 0)
    done += ", " + std::to_string(glyphs) + (preferences.Nongraphics_Buttons ? " alternate" : " normal") + " glyphs";
  // The tool panels are no meta-object classes of their own: found among the widgets.
  for (QWidget* widget : form->findChildren<QWidget*>())
    if (auto* panel = dynamic_cast<TTool_Panel*>(widget)) {
      // The flag alone changes nothing on the screen; update asks for the repaint that shows it.
      panel->Ctl3D = preferences.Toolbars_Toolbar_3D;
      panel->update();
    }
  // Every upper and lower toolbar scaled to the toolbar size; a size that is no percentage leaves
  // the toolbars as they are.
  if (preferences.Toolbar_Magnification > 0)
    for (bool main_set : {true, false})
      for (int32_t i = 0; i < 10; ++i)
        if (TVLDR_Toolbar* toolbar = form->Frame().Toolbar(main_set, i)) toolbar->Set_Scale(preferences.Toolbar_Magnification);
  done += ", toolbars at " + std::to_string(preferences.Toolbar_Magnification) + "%";
  app_core::Show_Tool_Labels(preferences.Show_Tool_Labels);
  done += preferences.Show_Tool_Labels ? ", tool labels shown" : ", tool labels hidden";
  app_core::Update_Status_Bar_Grip();
  return done;
}

class Tmain_window_preferences final : public app_core::TPreferences_Observer {
 public:
  // Runs each time preferences are applied. The window's own parts come first, then the panes,
  // then the mode; the text from the first step is kept for the log line at the end.
  void Preferences_Applied(const app_core::TPreferences& preferences) override {
    const std::string parts = main_window_parts(preferences);
    Set_Captions_Centred(preferences.Center_Captions);
    try {
      // The alignment goes out before the reload, so panes reload with it already set. Both calls
      // share one try block: if the first throws, the reload is skipped too.
      app_core::Broadcast_Message({kVLDR_Message_Set_Alignment, 0, preferences.Default_Alignment(), 0});
      app_core::Broadcast_Reload_All();
    } catch (const app_core::ENo_Pane_Framework&) {
      // No pane framework yet: no pane to tell.
    } catch (const app_core::ENo_Message_Carrier&) {
      // Nothing carries the program's messages yet: no pane to tell either.
    }
    TScript_Cell data = 0;
    // The mode goes through the global command and not straight into the preference, so that the
    // check mark and the explore button follow as well. It stores the value it was chosen by, so
    // the preference does not change.
    app_script::Execute_Global_Script(preferences.Rabbit_Trail ? kScript_Set_Explore_Mode : kScript_Set_Focus_Mode,
                                      nullptr, data);
    Log(std::string("Preferences applied: captions ") + (preferences.Center_Captions ? "centred" : "from the left") +
        ", default alignment " + std::to_string(preferences.Default_Alignment()) + ", every pane reloaded" + parts);
  }
};

// Registered by address, so it has to live as long as it is registered; as a static object it
// outlasts every install and removal.
Tmain_window_preferences main_window_preferences;

}  // namespace

// Applies the stored preferences once to a new main window, through the same mode adapter that the
// preference pages use.
void Take_Start_Preferences(TVLDR_Main_Form& form) {
  Tform_modes modes(form);
  Log("Preferences applied at the start" +
      joined_steps(Apply_Start_Preferences(app_core::Preferences(), form.Frame(), modes)));
}

void Install_Global_Actions(TVLDR_Main_Form& form) {
  // Clears an earlier installation first, so installing twice neither leaves handlers that point
  // to the former form nor registers the observer twice.
  Remove_Global_Actions();
  Tstate& kept = state();
  kept.Form = &form;
  app_core::Add_Preferences_Observer(&main_window_preferences);
  app_script::Install_Global_Commands();
  // The handlers copy this pointer, so Remove_Global_Actions must run before the form is
  // destroyed.
  TVLDR_Main_Form* f = &form;
  for (int32_t number : {kScript_Done, kScript_Exit})
    add(number, [f](TScript_Control*, TScript_Cell&) { exit_program(*f); });
  add(kScript_Windows, [f](TScript_Control*, TScript_Cell&) { windows_changed(*f); });
  add(kScript_Window_Menu_Click, [f](TScript_Control*, TScript_Cell&) { rebuild_window_list(*f); });
  add(kScript_Sibling_Focus_Change, [f](TScript_Control*, TScript_Cell&) {
    if (QMenu* menu = window_menu(*f)) {
      const std::vector<TVLDR_Window*> windows = open_windows(*f);
      const auto found = std::find(windows.begin(), windows.end(), active_window(*f));
      // Only the check mark moves here; the captions are not rebuilt. An active window outside the
      // list gives -1, which stands for none.
      Check_Window_List(*menu, found == windows.end() ? -1 : int32_t(found - windows.begin()));
    }
  });
  add(kScript_Window_More, [f](TScript_Control*, TScript_Cell&) { select_window(*f); });
  // Binds 193 to 201 to positions 0 to 8 of the window list. The list is read when the command
  // runs, and a position beyond its end does nothing.
  for (int32_t i = 0; i < 9; ++i)
    add(kScript_Window_1 + i, [f, i](TScript_Control*, TScript_Cell&) {
      const std::vector<TVLDR_Window*> windows = open_windows(*f);
      if (size_t(i) < windows.size()) activate_window(*f, windows[size_t(i)]);
    });
  for (int32_t number : {kScript_Help, kScript_Help_Button, kScript_Help_Button_Popup})
    add(number, [f](TScript_Control*, TScript_Cell& data) { help(*f, data); });
  add(kScript_Information, [f](TScript_Control*, TScript_Cell&) { information_lookup(*f); });
  add(kScript_Clear, [](TScript_Control*, TScript_Cell&) { clear_clipboard(); });
  add(kScript_Mail, [](TScript_Control*, TScript_Cell&) { mail(); });
  add(kScript_Copy_To_Clipboard, [f](TScript_Control*, TScript_Cell&) { copy_to_clipboard(*f); });
  add(kScript_Restore, [](TScript_Control*, TScript_Cell&) { restore_clipboard(); });
  add(kScript_Save_Source, [](TScript_Control*, TScript_Cell&) { save_source(); });
  add(kScript_Close_All, [f](TScript_Control*, TScript_Cell&) { close_all(*f); });
  add(kScript_Close_Window, [f](TScript_Control* control, TScript_Cell&) { close_window(*f, control); });
  add(kScript_LPL, [](TScript_Control*, TScript_Cell&) { start_reading_plan(); });
  add(kScript_RefWork_Manager,
      [](TScript_Control*, TScript_Cell&) { program_not_available("the reference-work manager"); });
  add(kScript_Tutorials, [](TScript_Control*, TScript_Cell&) { program_not_available("the tutorial program"); });
  add(kScript_Bookmarks, [](TScript_Control*, TScript_Cell&) { bookmarks(); });
  add(kScript_Add_Bookmark, [](TScript_Control*, TScript_Cell&) { add_bookmark(); });
  for (int32_t number : {kScript_Set_Explore_Mode, kScript_Set_Focus_Mode, kScript_Toggle_Explore_Mode})
    add(number, [number](TScript_Control*, TScript_Cell&) { Set_Explore_Mode(number); });
  for (int32_t number : {kScript_Append_Mode, kScript_Confirm_Multiple_Clear, kScript_AutoHighlight})
    add(number, [number](TScript_Control*, TScript_Cell&) { Toggle_Option_Command(number); });
  for (int32_t number : {kScript_Cascade, kScript_Tile, kScript_Arrange})
    add(number, [f, number](TScript_Control*, TScript_Cell&) {
      // Without an MDI area there is nothing to arrange. The tiling direction is read at the time
      // of the command, so a changed preference takes effect at once.
      if (QMdiArea* area = f->Windows().Area()) Arrange_Document_Windows(*area, number, f->Windows().Tile_Vertical);
    });
  add(kScript_Previous, [f](TScript_Control*, TScript_Cell&) { step_window(*f, false); });
  add(kScript_Next, [f](TScript_Control*, TScript_Cell&) { step_window(*f, true); });
  add(kScript_View_Error_Log, [f](TScript_Control*, TScript_Cell&) { Show_Error_Log(f); });
  for (int32_t number : {kScript_Maker_Site, kScript_Exchange_Site})
    add(number, [number](TScript_Control*, TScript_Cell&) { Open_Maker_Site(number); });
  add(kScript_Focus_Reference, [](TScript_Control*, TScript_Cell&) { focus_reference(false); });
  add(kScript_Focus_Reference_Work, [](TScript_Control*, TScript_Cell&) { focus_reference(true); });
  add(kScript_Toggle_Left_Menu, [f](TScript_Control*, TScript_Cell&) { toggle_left_panel(*f); });
  add(kScript_Macro_Command, [f](TScript_Control*, TScript_Cell&) { Show_Macro_Commands_Dialog(f); });
  add(kScript_Popup, [](TScript_Control*, TScript_Cell&) { toggle_popup_area(); });
  for (int32_t number : {kScript_Toolbar_Help, kScript_Help_On_Control})
    add(number, [number](TScript_Control*, TScript_Cell& data) {
      // The data must hold the address of a QObject exactly as such: reinterpret_cast adjusts
      // nothing, so the address of another base of the same object would be misread.
      const int32_t context = Control_Help_Context(reinterpret_cast<QObject*>(data));
      Log("Global command " + std::to_string(number) + ": help context " + std::to_string(context));
      if (context != 0) app_core::Show_Help_Context(context, false);
    });
  // The central control took the focus: the focus flag is cleared and the paste commands follow
  // the clipboard.
  add(kScript_Focus, [f](TScript_Control*, TScript_Cell&) {
    if (f->No_Refocus) Log("Global command 8: the focus flag cleared");
    f->No_Refocus = false;
    const QMimeData* data = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
    // Only the wording of the log depends on this; the paste commands themselves are set by
    // Update_Paste_State.
    const bool holds = data && (data->hasText() || data->hasImage());
    app_core::Update_Paste_State();
    Log(std::string("Global command 8: ") +
        (holds ? "the clipboard holds something, the paste commands on" : "the clipboard is empty, the paste commands as they were"));
  });
  add(kScript_Status_Bar_Help, [f](TScript_Control*, TScript_Cell&) {
    const int32_t context = Control_Help_Context(f->Frame().Status_Bar());
    Log("Global command 213: help context " + std::to_string(context));
    if (context != 0) app_core::Show_Help_Context(context, false);
  });
  add(kScript_About, [f](TScript_Control*, TScript_Cell&) { Show_About_Box(f); });
  add(kScript_Install, [f](TScript_Control*, TScript_Cell& data) { Install_Main_Form(*f, data); });
  add(kScript_Close_Application, [f](TScript_Control* control, TScript_Cell&) {
    // The last argument tells whether the central control sent the command, as happens when
    // Install_Main_Form has bound its close command to this one. A command without a sender never
    // counts as that.
    Confirm_Exit(dynamic_cast<app_script::TVLDR_Control*>(control), f->isVisible(),
                 control != nullptr && control == f->Central_Control());
  });
  add(kScript_Callback_Button, [f](TScript_Control*, TScript_Cell&) {
    // Set before control goes back to the calling program. It stays set until the central control
    // gets the focus again and command 8 clears it.
    f->No_Refocus = true;
    Return_To_Calling_Program();
  });
  for (int32_t number = kScript_Align_Text_Default; number <= kScript_Align_Text_Full; ++number)
    add(number, [f, number](TScript_Control*, TScript_Cell& data) { align_text(*f, number, data); });
  // The status bar (164, 165) and the toolbars (176-179, 207-210) on an edge, logged with the
  // place they then have in the window.
  auto dock = [f](int32_t number, QObject* data) {
    QWidget* docked = nullptr;
    const std::string done = Dock_By_Command(f->Frame(), number, data, app_core::Classic_UI, &docked);
    Log("Global command " + std::to_string(number) + ": " +
        (docked ? done + " " + Place_In_Window(f->Frame(), *docked) : "no toolbar to dock"));
  };
  for (int32_t number : {kScript_Align_Status_Bar_Bottom, kScript_Align_Status_Bar_Top})
    add(number, [dock, number](TScript_Control*, TScript_Cell&) { dock(number, nullptr); });
  // Each start covers four commands in a row, 176 to 179 and 207 to 210, which differ only in the
  // number passed on.
  for (int32_t first : {kScript_Align_Main_Tool_Bar_Bottom, kScript_Align_Local_Tool_Bar_Bottom})
    for (int32_t number = first; number < first + 4; ++number)
      add(number, [dock, number](TScript_Control*, TScript_Cell& data) { dock(number, reinterpret_cast<QObject*>(data)); });
  add(kScript_Dialog, [f](TScript_Control*, TScript_Cell& data) {
    Tform_modes modes(*f);
    // Here the cell is a plain number, the page to apply, and not an address.
    const int32_t page = int32_t(data);
    Log("Global command 15: page " + std::to_string(page) + " applied" +
        joined_steps(Apply_Preferences_Page(page, app_core::Preferences(), f->Frame(), modes)));
  });
  // The watch is given its surroundings as callbacks and does nothing by itself; the idle command
  // below makes it look at the folder.
  kept.Watch = std::make_unique<TReference_Folder_Watch>();
  kept.Watch->Folder_List = [] { return foundation::Reference_Work_Path(); };
  kept.Watch->Key_Waiting = [] { return app_core::Key_Down_Pending(); };
  // Tells whether the list already has a work with this base name. The name must come in upper
  // case, without folder or extension, because the entries are reduced to that form before
  // comparing.
  kept.Watch->Catalogued = [](const std::string& base_name) {
    app_core::TReference_Work_List& list = app_core::Reference_Work_List();
    for (int32_t i = 0; i < list.Count(); ++i) {
      const app_core::TReference_Work_Info* entry = list.Get_Item(i);
      if (!entry) continue;
      std::string file = QString::fromStdString(entry->File_Name()).toUpper().toStdString();
      const size_t slash = file.find_last_of("\\/:");
      // Both kinds of slash and the drive colon end the folder part. "C:\dir\abc.x" is first
      // raised to upper case, then cut to "ABC.X" and at last to "ABC"; only the last dot counts,
      // so "A.B.X" gives "A.B".
      if (slash != std::string::npos) file.erase(0, slash + 1);
      if (const size_t dot = file.rfind('.'); dot != std::string::npos) file.erase(dot);
      if (file == base_name) return true;
    }
    return false;
  };
  kept.Watch->Catalogue = [](const std::string& file) {
    Log("Reference-work folder: new work file " + file);
    // What the engine reports about the file goes to the message log, not into a box: nobody
    // asked for this file to be opened.
    app_core::TVLDR_Logger& logger = app_core::Application_Logger();
    // Remembers whether someone further out is already collecting messages. If so, the texts are
    // left for that caller and buffering stays on.
    const bool buffering = logger.Buffering();
    logger.Set_Buffering(true);
    int32_t index = -1;
    try {
      index = app_core::Install_New_Reference_Work(false, true, file, std::string());
    } catch (...) {
      // Before the exception goes on, the collected texts are discarded and buffering is switched
      // off, or later messages would pile up unseen.
      if (!buffering) logger.Take_Texts(), logger.Set_Buffering(false);
      throw;
    }
    if (!buffering) {
      for (const std::string& text : logger.Take_Texts()) Log("Reference-work folder: the engine says: " + text);
      logger.Set_Buffering(false);
    }
    // A negative index means that the file was not taken into the list, so a name is looked up
    // only for 0 and above.
    Log(index >= 0 ? "Reference-work folder: catalogued " + file + " as " + std::to_string(index) + " (" +
                         app_core::Reference_Work_Name(index) + ")"
                   : "Reference-work folder: " + file + " not catalogued");
  };
  add(kScript_Idle, [](TScript_Control*, TScript_Cell&) {
    // The watch is tested because removal resets it.
    if (state().Watch) state().Watch->Poll();
  });
}

// Undoes the installation and may also be called when nothing is installed, as
// Install_Global_Actions does at its start: the lists are then empty and the pointers null.
void Remove_Global_Actions() {
  Tstate& kept = state();
  // A null handler takes the binding away, and with it the captured form pointer.
  for (int32_t number : kept.Numbers) app_script::Set_Global_Command_Handler(number, nullptr);
  kept.Numbers.clear();
  kept.Watch.reset();
  // Both dialogs may already have deleted themselves; the guarded pointers are then null and
  // nothing is deleted twice.
  if (kept.Lookup_List) delete kept.Lookup_List;
  if (kept.Macro_Dialog) delete kept.Macro_Dialog;
  // The form pointer shows whether Install_Global_Commands has run, so it must not be cleared
  // before this test.
  if (kept.Form) app_script::Remove_Global_Commands();
  app_core::Remove_Preferences_Observer(&main_window_preferences);
  kept.Form = nullptr;
}

}  // namespace app_shell
