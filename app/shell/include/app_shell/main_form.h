#pragma once
// The program's main window, TVLDR_Main_Form, in the classic arrangement: the owner of the menu
// bar, the four edge frames with the toolbars and the status bar, the hidden central control
// that receives the global commands the window raises, the welcome page, and the program's
// idle pass, message hook and exception handler.
//
// Creation (Form_Create) in order: the error file is emptied; the window is the program's main
// window and reports errors with the prefix "[Starting up] "; the global managers are made (the
// first engine request starts the engine); the arrangement follows the preference "UI\Classic"
// unless the command line or the configuration store fixed it; the accelerators; the menus (File
// with Bookshelf and Exit, Window, Help, and "Reference Works" with the empty script id); the
// welcome page when the classic flag is clear; the cached comma and period texts; the
// application handlers; the central control with its three keys (Alt+Left back, Alt+Right
// forward, Shift+Delete); the frame of commands; caption "Loading..."; without a stored desktop
// the default command bindings and a maximised window; the catalogue and the bookshelf (without
// a Bible message 380 is shown and the window marks itself closing); the toolbars laid out; the
// prefix cleared. Creation fails by raising; the window is then gone again.
//
// The welcome page: VLDR1.HTML of the program folder when the configuration-store integer
// "Software\Larkmoor\Veldaro\Runs" is above 0 and that file exists, else VLDR.HTML; shown, "Runs"
// becomes 1. It is a local page in a text browser (no scripts, nothing fetched from elsewhere); a
// link is handed to global command 144 (Script_Navigate) and kept from the browser when the
// command cleared it; else an http or https link opens in the desktop's browser and a local link
// in the page.
//
// The idle pass runs whenever the event loop has nothing left to do (never inside itself; while
// closing only its tail): the focus destination gets the focus; the Window menu is rebuilt when
// asked (global command 5); the first pass frees the start-up status window (Free_Status hook)
// and queues the start-up macro of a first parameter beginning with "@" (and, when the status
// window was in use and the preference "Show Startup Hints" is on or the last run did not end
// cleanly, the start-up welcome: first one modal turn of the event loop (the dummy form), in which
// what waits in the event queue runs, the start-up macro among it; then, unless the window is closing
// by then, on the program's first run the set-up helper, global command 274, and the persistent
// integer "Have Run Application" becomes 1, and the start-up hints are offered; and, for an option
// FOCUS with a whole number, the bringing to the front of the program's window of that
// number); the deferred frees run
// when no handler is running; in the classic arrangement a document window that has just become
// the active child is laid out anew when it is maximised; the tail lifts the repaint freeze,
// restores the normal cursor, closes one message-log level and runs global command 276
// (Script_Idle) with hourglass mode off.
//
// An exception that reaches a handler (Application_Exception): the handler takes itself away (a
// second one goes to the program's plain handler), the message is reported with the prefix
// "[Exception] " to the message log and the error file, the message log stops, the error dialog
// shows the message, and the event loop ends with status 1; the program then closes its
// window and the engine in order and leaves no clean-shut-down marker.
//
// The classic arrangement (the classic flag set, by the command-line option CLASSIC among others):
// the window is a frame of document windows, an MDI area filling the space between the edge
// frames, in which every document window opened (Add_Window_Page) is an MDI child; Ctrl+F6 and
// Ctrl+Shift+F6 step through them in creation order, and closing the main window first asks each
// of them to close. Otherwise a document window is a top-level window.
//
// Closing: the close query first asks whether the reading-plan program runs (its lock
// "Lectoplan"); when it does, message 98 is shown and the window stays. Otherwise the central
// control is asked to close its panes. Closing then sets the closing state, the prefix
// "[Shutting down] ", runs global command 1 with the central control, tells the start-up script
// object to deinstall and ends the event loop.
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app_script/automation.h"
#include "app_script/script_ids.h"
#include "app_shell/held_inputs.h"

#include <QTextBrowser>

namespace app_core {
class TMain_Form_Services;
}

namespace app_script {
class TScript_Control;
class TVLDR_Control;
}

namespace display {
class TTool_Win;
}

namespace app_shell {

class TCommand_Frame;
class TShell_Global_Commands;
class TTabbed_Arrangement;
class TVLDR_Window;
class TWindow_Frame;
class TProgram_Macro_Host;
class TVLDR_Hint_Window;
class TPane_Hint_Texts;

class TVLDR_Main_Form final : public QWidget, public app_script::TAutomation_Main_Window {
 public:
  // Form_Create (above); raises what the engine start or the catalogue raise.
  TVLDR_Main_Form();
  ~TVLDR_Main_Form() override;

  // The rest of the start after creation: what the engine reported shows from here on, the
  // start-up script object of the global category initialises (global command 14), status
  // message 1161 at 100.
  void Finish_Start_Up();

  // ---- What the main block hooks in ----
  // Frees the start-up status window at the first idle pass.
  std::function<void()> Free_Status;
  // Runs once the first idle pass, the start-up welcome and the start-up macro are done, also
  // when the macro closed the window (the main block's snapshot and bookshelf dump).
  std::function<void()> Start_Up_Work_Done;

  // ---- The automation channel's view ----
  bool Being_Created() const override { return Starting_Up; }
  void Set_Foreground() override;
  void Force_Foreground() override;

  // ---- Reports and commands ----
  // During creation one line in the error file (a message box when it cannot be written),
  // afterwards one line in the message log, category Errors; the prefix goes before it.
  void Report_Error(const std::string& text);
  // Message 74 ("Application error: ") and the text, through Report_Error.
  void Report_Application_Error(const std::string& text);
  // The global command run with the central control as its control; nothing without one.
  void Run_Global_Command(const app_script::TScript_Id& id, app_script::TScript_Cell& param);
  void Run_Global_Command(int32_t number);
  // The open document windows (the classic arrangement counts its windows).
  int32_t Open_Window_Count() const;
  // Context-help mode: the help cursor over the window while it is on.
  void Set_Help_Mode(bool on);
  bool Help_Mode() const { return (Shell_Flags & 1) != 0; }
  // The classic arrangement works as a frame of document windows.
  bool Is_MDI_Frame() const;
  // Opens a document window for the work with the caption and window kind (above); the window,
  // nullptr when none could be made. A window added sets Adding_Window until the command that
  // opened it has finished.
  TVLDR_Window* Add_Window_Page(int32_t work, const std::string& caption, int32_t window_kind);
  void Clear_Adding_Window() { Adding_Window = false; }
  TWindow_Frame& Windows() { return *windows_; }

  // ---- The desktop layout (main_form_layout.cpp, app_shell/desktop_layout.h) ----
  // Form_Close stores the layout block through the persistent-data manager.
  void Save_Layout();
  // The block Save_Layout stores for the window as it is now.
  std::string Layout_Block();
  // Creation (apply) and Finish_Start_Up (without): reads the stored placement. With apply and
  // the window in its normal state it is minimised, maximised or placed as stored (a left or top
  // beyond the screen becomes 0, a placement off every screen comes onto the primary one); a
  // missing or refused block maximises it. The default command bindings are made in every case
  // but a good block read without apply.
  void Load_Layout(bool apply);
  // The central control's focus and works-change commands go to the global scripts 8 and 61.
  void Make_Default_Bindings();
  // Maximised, its normal bounds the primary screen's working area: without a window manager,
  // which alone maximises a window, it fills the screen all the same.
  void Maximise();

  // ---- The tabbed arrangement (main_form_tabs.cpp, app_shell/tabbed_arrangement.h) ----
  // Builds the arrangement into the frame's central area (outside the classic arrangement): the
  // document windows open as its tabs, the welcome page shows while there is none.
  void Build_New_UI();
  // nullptr in the classic arrangement.
  TTabbed_Arrangement* Arrangement() const { return tabbed_; }
  // Once the catalogue and its categories are in: the navigation panel's work lists filled, its
  // commands given the ways to open and replace works, and the panel made to follow the current
  // pane whenever the current tab changes.
  void Connect_Navigation_Panel();
  // Registers the form's services to the core (nullptr-safe to repeat) and takes them back.
  void Register_Services();
  void Unregister_Services();
  // The navigation panel shows the current tab's current pane (no reference without a tab).
  void Sync_Navigation_Panel();
  // Switches between the frame of document windows and the tabbed arrangement at run time;
  // every window stays open with its panes. Nothing in the classic arrangement, which has no
  // tabbed controls to switch to.
  void Set_MDI_Mode(bool on);
  // Page mode (app_shell/page_mode.h): on, the frame of document windows is left, the window is
  // maximised and every document window becomes a page of the central control, which fills the
  // central area; off, every page becomes a document window again. Nothing when unchanged.
  void Set_Page_Mode(bool on);
  bool Page_Mode() const { return page_mode_; }
  // The window that holds the pane becomes the current tab's companion (Show_Window_In_Tab) when
  // it is not the current tab's window.
  void Show_Window_In_Tab(TVLDR_Window* window);
  // Replace_Pane_Work's share in the tabbed arrangement: the window that holds the control gives
  // its tab to the current window (the one opened for the control's new work); whether a widget
  // lies in the right-hand panel; the mark under which the next window opens into the current
  // tab's right-hand panel. Nothing (false) in the classic arrangement.
  bool Replace_Tab_Window(QWidget* control);
  bool In_Right_Panel(const QWidget* widget) const;
  void Set_New_Window_Mark(bool marked);
  // The back/forward history of the current tab: a new entry (false and an application error
  // without a current tab), back, forward, to entry index; each then updates commands 272, 229
  // (back) and 273, 230 (forward), writing "History commands: back on|off, forward on|off" to the
  // message log (Windows) when that changed.
  bool Save_Tab_Snapshot();
  void History_Back();
  void History_Forward();
  void History_Go_To(int32_t index);
  void Update_History_Commands();
  // Takes the arrangement's global commands back from the global category (when they are still
  // registered there).
  void Drop_Global_Commands();
  // Sets the closing state once: the program's closing flag and the prefix "[Shutting down] ".
  void Begin_Shut_Down();
  bool Closing() const;

  // ---- The application handlers ----
  void Application_Idle();
  void Application_Exception(const std::string& message);
  void Application_Activate();
  void Application_Deactivate();
  void Application_Hint(const QString& text);
  // True once the exception handler took itself away (a further exception is not its own).
  bool Handles_Exceptions() const { return handles_exceptions_; }
  // The welcome page's link: false when the navigation is cancelled.
  bool Welcome_Navigate(const QUrl& url);

  // ---- State ----
  // Set when the bookshelf found no Bible: the window is never shown, the program ends.
  bool No_Bible() const { return no_bible_; }
  bool Ended_By_Exception() const { return ended_by_exception_; }
  TCommand_Frame& Frame() { return *frame_; }
  app_script::TVLDR_Control* Central_Control() const { return central_; }
  QTextBrowser* Welcome_Browser() const { return browser_; }
  // The last released input the message hook saw: a key code, 1 left button, 2 right, 4 middle.
  int32_t Last_Released_Input() const { return last_released_input_; }

  bool Starting_Up = true;
  bool First_Idle_Pending = false;
  bool First_Show_Pending = false;
  bool Adding_Window = false;
  bool Window_Menu_Pending = false;
  bool Tile_Pending = false;
  bool Retitle_Pending = false;
  // Bit 0 context-help mode, bit 1 the idle pass is running.
  uint8_t Shell_Flags = 0;
  // The focus flag: set when the user went back to the calling program (global command 259), so
  // that no window of this program takes the activation back when the program is activated;
  // cleared when the central control takes the focus (global command 8).
  bool No_Refocus = false;
  // Set until the main form's install (global command 2) has run; the install runs once.
  bool Install_Pending = true;
  std::string Comma_Text, Period_Text;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Release_Parts();
  void Build_Menus();
  void Build_Accelerators();
  void Build_Central_Control();
  void Build_Welcome_Page();
  void Build_Window_Frame();
  bool Form_Close_Query();
  void Form_Close();
  void First_Idle_Pass();
  void Run_Start_Up_Macro(const std::string& parameter);
  void Start_Up_Welcome();
  // One piece of the start-up work queued by the first idle pass has ended; after the last,
  // Start_Up_Work_Done runs.
  void Start_Up_Step_Done();
  void Idle_Tail();
  void Next_Window(bool forward);
  // F6 and Shift+F6: the current pane gets F6 as a key that no control used, with Shift for back.
  static void Next_Pane(bool previous);
  void Refocus(int64_t window);

  bool no_bible_ = false;
  bool closing_ = false;
  bool closed_ = false;
  bool shut_down_begun_ = false;
  bool handles_exceptions_ = true;
  bool ended_by_exception_ = false;
  bool start_up_work_done_ = false;
  int32_t start_up_steps_pending_ = 0;
  // Set by Finish_Start_Up: idle passes run from then on (an event loop that turns during
  // creation does not start the deferred start-up work early).
  bool start_finished_ = false;
  int32_t last_released_input_ = 0;
  QWidget* body_ = nullptr;
  QPointer<QTextBrowser> browser_;
  // The window that was active when the program lost the activation.
  QPointer<QWidget> last_active_form_;
  app_script::TVLDR_Control* central_ = nullptr;
  std::unique_ptr<TCommand_Frame> frame_;
  // The document windows and, in the classic arrangement, the MDI area that holds them.
  std::unique_ptr<TWindow_Frame> windows_;
  QWidget* mdi_area_ = nullptr;
  TTabbed_Arrangement* tabbed_ = nullptr;
  // The global commands the tabbed arrangement carries out (registered while it exists).
  std::unique_ptr<TShell_Global_Commands> global_commands_;
  // What the form does for the core on request (app_core/main_form_services.h), registered
  // while the form's parts live (made and freed by Register_Services / Unregister_Services).
  app_core::TMain_Form_Services* services_ = nullptr;
  // The enabling of the history commands last written to the log (bit 0 back, bit 1 forward).
  int32_t history_commands_logged_ = -1;
  bool page_mode_ = false;
  std::unique_ptr<TProgram_Macro_Host> macro_host_;
  // The program's hint window, which shows every control's hint while the main window lives.
  std::unique_ptr<TVLDR_Hint_Window> hint_window_;
  // The current pane's values of the hint codes, registered while the window lives.
  std::unique_ptr<TPane_Hint_Texts> pane_hint_texts_;
  QMetaObject::Connection idle_connection_, state_connection_;

 public:
  // ---- The start's own steps and the idle pass's steps for panes, menus and toolbars
  // (main_form_steps.cpp) ----
  // The two floating "Tool Bar" windows (index 0 and 1), made hidden with the window as parent.
  display::TTool_Win* Tool_Window(int index) const { return index == 0 || index == 1 ? tool_windows_[index] : nullptr; }
  // The down-arrow key is held (the message hook follows its presses and releases).
  bool Down_Key_Held() const { return down_key_held_; }
  // The start-up welcome's offer of the start-up hints, told whether the last run ended
  // uncleanly (the dialogs lie above this library: the main block hooks it in; the welcome
  // raises without it).
  std::function<void(bool unclean_start)> Offer_Startup_Hints;

 private:
  // Creation: the display engine's exception reports go to the file Exception_File_Name names;
  // the two tool windows.
  void Set_Display_Exception_File();
  void Build_Tool_Windows();
  // The idle pass: with a document window active and no focus destination, the control that has
  // the keyboard focus is told to focus its child (VLDR_Message_Focus_Child).
  void Idle_Focus_Child();
  // The idle pass: the control that has the keyboard focus (app_core::Focused_Control), when it
  // lies inside a pane, is entered (entered_controls.h), so that the pane is told, and shows its
  // tools, once the focus has come to it.
  void Idle_Enter_Focused_Control();
  // The idle pass: a pending menu-bar redraw (with the active document window maximised its size
  // is given to it again, restored then maximised, else the menu bar is repainted), and the
  // toolbars marked for layout are laid out, the edges after them.
  void Idle_Menus_And_Toolbars();
  // The idle pass: the pending caret movement is delivered, the paste commands follow the
  // clipboard, and the held down-arrow key and left mouse button: while either is held no
  // background job runs; once both are up, the current pane re-reads its caret's context when
  // one of them was just released, then one background job step runs.
  void Idle_Pane_Steps();
  display::TTool_Win* tool_windows_[2] = {nullptr, nullptr};
  bool down_key_held_ = false;
  bool resizing_child_ = false;
  THeld_Inputs held_inputs_;
};

// The program's main window; nullptr while there is none.
TVLDR_Main_Form* Main_Form();

// The error message dialog with the text (the one place the program shows it): the dialog the
// program set, else the plain error box.
void Show_Error_Message(const std::string& text);
// Sets the error message dialog (nullptr: the plain error box again). The dialogs lie above this
// library, so the program hands the shell its dialog.
void Set_Error_Message_Shower(std::function<void(const std::string&)> shower);

// The program folder's welcome page for this run (above); empty when neither file exists.
std::string Welcome_Page_File();

// What becomes of a link of the welcome page: the link text goes to global command 144
// (Script_Navigate) for the control; when the command cleared it the program took it (Taken). Otherwise an http
// or https link opens in the desktop's browser; a link to a file beside the page (relative, or
// absolute in the page's folder) is shown in the browser; anything else is refused.
enum class TWelcome_Link { Taken, Desktop_Browser, Local_Page, Refused };
TWelcome_Link Welcome_Link_Action(app_script::TScript_Control* control, const QUrl& link, const QUrl& page,
                                  QUrl& target);

}  // namespace app_shell
