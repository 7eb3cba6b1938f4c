#include "app_shell/preference_controls.h"
#include "app_shell/main_form.h"

#include "app_shell/bookshelf_commands.h"
#include "app_shell/start_up_set_up.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextBrowser>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <stdexcept>

#include "app_core/application_errors.h"
#include "app_core/bookshelf_categories.h"
#include "app_core/bookshelf_load.h"
#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/help.h"
#include "app_core/handler_depth.h"
#include "app_core/hourglass.h"
#include "app_core/main_window.h"
#include "app_core/menu_factories.h"
#include "app_core/message_boxes.h"
#include "app_core/pane_freeze.h"
#include "app_core/persistent_data_manager.h"
#include "app_core/preferences.h"
#include "app_core/program_flags.h"
#include "app_core/program_globals.h"
#include "app_core/program_status.h"
#include "app_core/reference_work_list.h"
#include "app_core/background_jobs.h"
#include "app_core/status_window.h"
#include "app_core/system_checks.h"
#include "app_core/toolbar_docking.h"
#include "app_core/toolbar_groups.h"
#include "app_core/vldr_logger.h"
#include "app_core/current_pane.h"
#include "app_display/key_translator.h"
#include "app_display/program_message_delivery.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_shell/menu_item.h"
#include "app_shell/main_menu_commands.h"
#include "app_script/category_commands.h"
#include "app_script/control_retirement.h"
#include "app_script/editor_macros.h"
#include "app_script/execute_script.h"
#include "app_script/macro_language.h"
#include "app_script/main_menus.h"
#include "app_script/main_toolbars.h"
#include "app_script/macro_services.h"
#include "app_script/macro_test_run.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "app_script/window_templates.h"
#include "app_shell/command_frame.h"
#include "app_shell/error_report.h"
#include "app_shell/font_size_check.h"
#include "app_shell/hint_window.h"
#include "app_shell/hint_pane_texts.h"
#include "app_shell/context_help.h"
#include "app_shell/macro_host.h"
#include "app_shell/script_manager.h"
#include "app_shell/toolbar_stream.h"
#include "app_shell/toolbar_iterator.h"
#include "app_shell/window_list.h"
#include "app_shell/document_window.h"
#include "app_shell/small_forms.h"
#include "app_shell/window_frame.h"
#include "app_shell/global_actions.h"
#include "app_shell/shell_global_commands.h"
#include "app_shell/tabbed_arrangement.h"
#include "foundation/error_file.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/options.h"
#include "foundation/startup.h"
#include "foundation/start_up_trace.h"
#include "foundation/vak_access.h"
#include "platform/msgbox.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

TVLDR_Main_Form* main_form_ = nullptr;

constexpr const char* kRuns = "Software\\Larkmoor\\Veldaro\\Runs";
// Global commands the window raises.
constexpr int32_t kScript_Done = 1, kScript_Windows = 5,
                  kScript_Navigate = 144, kScript_Idle = 276, kScript_Help = 13,
                  kScript_Setup_Helper = 274;
// The help context of the status bar.
constexpr int32_t kStatus_Bar_Help = 98;
// The central control's keys (key codes of the key translator: virtual-key code + $100).
constexpr uint16_t kKey_Left = 0x125, kKey_Right = 0x127, kKey_Delete = 0x12E, kKey_F6 = 0x175;

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// The start-up macro's reports: into the message log (its own log file is written by the run);
// errors also in a message box. The box does not wait for its OK: the macro and the start go on
// (a statement that fails at every turn never holds the start), and while one box shows, later
// errors are only logged.
class Tstart_up_display final : public app_script::TQA_Display {
 public:
  void Add_Line(const std::string& text, bool) override {
    foundation::Log_Message("Start-up macro: " + text, foundation::LOG_Scripts);
    foundation::Log_Outdent();
  }
  void Show_Error_Box(const std::string& text) override {
    static QPointer<QMessageBox> shown;
    if (shown) return;
    shown = new QMessageBox(QMessageBox::Critical, "Veldaro", QString::fromStdString(text), QMessageBox::Ok,
                            main_form_);
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->setWindowModality(Qt::NonModal);
    shown->show();
    foundation::Log_Message("Start-up macro: error shown: " + text, foundation::LOG_Scripts);
    foundation::Log_Outdent();
  }
};

// The program's first parameter that is no option (options follow "/"), so that a start-up macro
// given after an option (/SILENT @file) is still found.
std::string First_Parameter() {
  const QStringList arguments = QCoreApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (!arguments[i].startsWith('/')) return arguments[i].toStdString();
  return std::string();
}

// The nearest pane at or above the widget.
app_script::TVLDR_Control* Pane_At_Or_Above(QWidget* widget) {
  for (; widget; widget = widget->parentWidget())
    if (auto* pane = dynamic_cast<app_script::TVLDR_Control*>(widget)) return pane;
  return nullptr;
}

}  // namespace

TVLDR_Main_Form* Main_Form() { return main_form_; }

namespace {
std::function<void(const std::string&)>& error_message_shower() {
  static std::function<void(const std::string&)> shower;
  return shower;
}
}  // namespace

void Set_Error_Message_Shower(std::function<void(const std::string&)> shower) {
  error_message_shower() = std::move(shower);
}

void Show_Error_Message(const std::string& text) {
  if (error_message_shower()) {
    error_message_shower()(text);
    return;
  }
  // The plain error box; without a screen it writes the text to standard error.
  platform::message_box(text.c_str(), "Error", platform::MB_OK | platform::MB_ICONERROR);
}

std::string Welcome_Page_File() {
  const std::string folder = foundation::Program_Directory();
  const std::string later = folder + "VLDR1.HTML", first = folder + "VLDR.HTML";
  if (foundation::VAK_Value_Exists(kRuns) && foundation::VAK_Read_Integer(kRuns) > 0 &&
      QFileInfo(QString::fromStdString(later)).isFile())
    return later;
  return QFileInfo(QString::fromStdString(first)).isFile() ? first : std::string();
}

TVLDR_Main_Form::TVLDR_Main_Form() {
  setObjectName("TVLDR_Main_Form");
  setWindowTitle("Veldaro");
  resize(800, 600);
  // The error file starts empty for the window's own start-up lines.
  if (!foundation::Error_Log_Name.empty()) foundation::Create_Error_Log();
  Starting_Up = true;
  Main_Error_Report().Starting_Up = true;
  Main_Error_Report().Log_Prefix = "[Starting up] ";
  main_form_ = this;
  app_core::Set_Main_Window(this);
  Set_Click_State(&Shell_Flags, &last_released_input_);
  app_script::Set_Automation_Main_Window(this);
  try {
    app_core::Create_Global_Managers();
    // The clipboard's change count starts at 1 when the clipboard holds anything.
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    app_core::Program_Status_Values().Clipboard_Count = clipboard && !clipboard->formats().isEmpty() ? 1 : 0;
    Log("Engine started" + std::string(app_core::Unclean_Start() ? " after an unclean shut-down" : ""));
    foundation::Trace_Start_Up_Step("engine started");
    if (!app_core::Classic_UI_Forced) {
      try {
        app_core::Classic_UI = app_core::Preferences().UI_Classic;
      } catch (const app_core::EPreferences&) {
        // Without preferences the arrangement stays as the program globals set it.
      }
    }
    First_Show_Pending = true;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    body_ = new QWidget(this);
    layout->addWidget(body_);
    body_->installEventFilter(this);
    frame_ = std::make_unique<TCommand_Frame>(body_);
    // The status bar's help (global command 213) shows the page of its help context.
    frame_->Status_Bar()->setProperty(app_core::HELP_CONTEXT_PROPERTY, kStatus_Bar_Help);
    // The edges' scroll buttons take the hints the options hold for them.
    frame_->Load_Scroll_Button_Hints();
    app_core::Poll_Status_Escape();
    // The information panel's button list reads the toolbars docked on the frame's edges.
    TToolbar_Iterator::Set_Docked_Containers(
        [frame = frame_.get()] { return Info_Panel_Containers(*frame, app_core::Classic_UI); });
    layout->setMenuBar(frame_->Main_Menu());
    Build_Accelerators();
    Build_Menus();
    Install_Main_Menu_Commands(*this);
    foundation::Trace_Start_Up_Step("menus built");
    // The workspace and pane menus' keys work as the menu bar's do.
    Take_Menu_Keys(app_script::Workspace_Menu(), *this);
    Take_Menu_Keys(app_script::Pane_Menu(), *this);
    // A right click on the empty main window opens the workspace menu.
    frame_->Central()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(frame_->Central(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
      // A right click in a pane opens the pane's own menu only; the request the pane leaves
      // unanswered rises to here and must not open this one over it.
      for (QWidget* under = frame_->Central()->childAt(at); under && under != frame_->Central();
           under = under->parentWidget())
        if (dynamic_cast<app_script::TVLDR_Control*>(under)) return;
      if (QMenu* menu = app_script::Workspace_Menu().Action()->menu()) menu->popup(frame_->Central()->mapToGlobal(at));
    });
    // Every pane's right-click menu starts with the pane menu's items; a right click on the status
    // bar opens the status bar menu.
    frame_->Set_Context_Menu_Template(app_script::Pane_Menu().Action()->menu());
    frame_->Status_Bar()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(frame_->Status_Bar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
      if (QMenu* menu = app_script::Status_Bar_Menu().Action()->menu()) menu->popup(frame_->Status_Bar()->mapToGlobal(at));
    });
    if (!app_core::Classic_UI) Build_Welcome_Page();
    Build_Window_Frame();
    Comma_Text = foundation::Msg_Comma_245();
    Period_Text = foundation::Msg_Period_408();
    Set_Display_Exception_File();
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
      idle_connection_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                                          [this] { Application_Idle(); });
    qApp->installEventFilter(this);
    state_connection_ = QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state == Qt::ApplicationActive)
        Application_Activate();
      else
        Application_Deactivate();
    });
    Build_Central_Control();
    // The one executor of the global commands with the actions the shell carries out.
    Install_Global_Actions(*this);
    // The main form's install (global command 2): its central control's commands bound.
    TScript(app_script::GLOBAL_CATEGORY).Install(this);
    Register_Services();
    foundation::Trace_Start_Up_Step("central control built");
    // The window and pane templates, by which works are offered.
    if (app_script::Script_Class_List().Count() == 1) app_script::Register_Window_Templates();
    setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Loading_200()));
    First_Idle_Pending = true;
    Build_Tool_Windows();
    // The standard toolbar groups, the main toolbar's buttons in them, the main toolbar on the
    // top edge.
    app_core::Build_Toolbar_Groups();
    Log("Command buttons made: " + std::to_string(app_script::Build_Command_Buttons()));
    Mark_Main_Toolbar_Buttons(*frame_);
    app_core::Group_Main_Toolbar_Buttons();
    app_core::Dock_Toolbar(frame_->Main_Toolbar(0), 1);
  // Each template's registration: its tool groups, submenu, menu items, buttons and keys.
  Log("Templates installed: " + std::to_string(Install_Window_Templates(this)));
    // The bookshelf: every work offered in the category menus, one button per Bible on the Bible
    // toolbar (a panel of its own, on the top edge after the main toolbars).
    app_core::Set_Bible_Toolbar(frame_->Bible_Toolbar());
    app_script::Start_Category_Commands();
    // The category numbers and the start-up set-up (global command 14) are carried out here.
    Install_Bookshelf_Commands();
    Install_Start_Up_Set_Up(*this);
    app_core::Load_Reference_Work_List();
    Log("Catalogue loaded: " + std::to_string(app_core::Reference_Work_List().Count()) + " works");
    foundation::Trace_Start_Up_Step("catalogue loaded");
    if (!app_core::Install_Bookshelf([] { app_core::Build_Bookshelf_Categories(); })) {
      // Without a Bible the program cannot run: it ends as soon as its creation is over.
      Log("No Bible installed, the program ends: " + foundation::Msg_Cannot_Run_Program_You_Have_380());
      no_bible_ = true;
      closing_ = true;
      app_core::Shutting_Down = true;
    }
    foundation::Trace_Start_Up_Step("bookshelf installed");
    Connect_Navigation_Panel();
    // Main toolbar 1, the large captioned buttons, belongs to the tabbed interface.
    if (!app_core::Classic_UI) app_core::Dock_Toolbar(frame_->Main_Toolbar(1), 1);
    app_core::Dock_Toolbar(frame_->Bible_Toolbar(), 1);
    // The main toolbars as the user last saved them in the toolbar editor.
    if (!no_bible_) {
      app_core::TPersistent_Data_Manager data;
      Log("Main toolbars restored: " + std::to_string(Restore_Main_Toolbars(data)));
      // The restored toolbars make their groups anew, shown; the callback button stays hidden
      // unless a calling program gave its window.
      app_core::Show_Toolbar_Group("", foundation::Msg_Callback_1262(), app_core::Callback_Window() != 0);
    }
    // Main toolbar 0 belongs to the classic interface; the tabbed one has main toolbar 1 instead.
    if (!app_core::Classic_UI && frame_->Main_Toolbar(0)) frame_->Main_Toolbar(0)->Widget()->hide();
    // The top edge's toolbars take the size their buttons need, and the edges are laid out anew.
    app_core::TProgram_Toolbar* bibles = frame_->Bible_Toolbar();
    for (app_core::TProgram_Toolbar* toolbar : {frame_->Main_Toolbar(0), frame_->Main_Toolbar(1), bibles})
      if (toolbar) toolbar->Widget()->resize(toolbar->Needed_Width(), toolbar->Needed_Height());
    app_core::Update_Status_Bar_Grip();
    app_core::Poll_Status_Escape();
    macro_host_ = std::make_unique<TProgram_Macro_Host>();
    macro_host_->Main_Window = this;
    app_script::Set_Macro_Host(macro_host_.get());
    app_script::Install_Macro_Services();
    app_script::Install_Editor_Macro_Runner();
    hint_window_ = std::make_unique<TVLDR_Hint_Window>();
    hint_window_->Install();
    pane_hint_texts_ = std::make_unique<TPane_Hint_Texts>();
    foundation::Trace_Start_Up_Step("toolbars restored");
    Load_Layout(true);
    // The buttons and menu items are made enabled; the commands that follow the number of open
    // windows take their state at the first idle pass, so that with no window open at start-up
    // print article, print selection and add bookmark start off.
    Window_Menu_Pending = true;
  } catch (...) {
    app_core::Shutting_Down = true;
    Release_Parts();
    throw;
  }
  Main_Error_Report().Log_Prefix.clear();
  Main_Error_Report().Starting_Up = false;
  Starting_Up = false;
}

void TVLDR_Main_Form::Release_Parts() {
  if (idle_connection_) QObject::disconnect(idle_connection_);
  if (state_connection_) QObject::disconnect(state_connection_);
  idle_connection_ = {};
  state_connection_ = {};
  if (qApp) qApp->removeEventFilter(this);
  hint_window_.reset();
  pane_hint_texts_.reset();
  Remove_Main_Menu_Commands();
  if (frame_) frame_->Set_Context_Menu_Template(nullptr);
  app_script::Free_Menu_Popups();
  Set_Click_State(nullptr, nullptr);
  // The document windows go while the program's parts they use are still there.
  if (windows_) {
    windows_->Window_Opened = nullptr;
    windows_->Window_Gone = nullptr;
  }
  Remove_Global_Actions();
  Unregister_Services();
  windows_.reset();
  Drop_Global_Commands();
  delete tabbed_;
  tabbed_ = nullptr;
  delete mdi_area_;
  mdi_area_ = nullptr;
  app_core::Remove_Background_Job_Idle_Pass();
  app_script::Remove_Editor_Macro_Runner();
  app_script::Remove_Macro_Services();
  if (macro_host_ && &app_script::Macro_Host() == macro_host_.get()) app_script::Set_Macro_Host(nullptr);
  app_script::Set_Automation_Main_Window(nullptr);
  app_core::Set_Main_Window(nullptr);
  app_core::Set_Bible_Toolbar(nullptr);
  if (central_) {
    if (frame_) frame_->Set_Main_Key_Translator(nullptr);
    delete central_;
    central_ = nullptr;
  }
  if (frame_) TToolbar_Iterator::Set_Docked_Containers(nullptr);
  frame_.reset();
  app_core::Category_List().Clear();
  app_script::Stop_Category_Commands();
  Remove_Bookshelf_Commands();
  Remove_Start_Up_Set_Up();
  Main_Error_Report().Log_Prefix.clear();
  Main_Error_Report().Starting_Up = false;
  if (main_form_ == this) main_form_ = nullptr;
}

TVLDR_Main_Form::~TVLDR_Main_Form() {
  handles_exceptions_ = false;
  try {
    Release_Parts();
  } catch (...) {
    // The window goes all the same.
  }
}

void TVLDR_Main_Form::Build_Accelerators() {
  // The invisible accelerators: each a shortcut of the window.
  struct Tkey {
    QKeySequence keys;
    std::function<void()> action;
  } keys[] = {
      {QKeySequence(Qt::SHIFT | Qt::Key_F1), [this] { Set_Help_Mode(true); }},
      {QKeySequence(Qt::CTRL | Qt::Key_F6), [this] { Next_Window(true); }},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), [this] { Next_Window(false); }},
      {QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { Next_Window(true); }},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), [this] { Next_Window(false); }},
      {QKeySequence(Qt::Key_F6), [] { Next_Pane(false); }},
      {QKeySequence(Qt::SHIFT | Qt::Key_F6), [] { Next_Pane(true); }},
      {QKeySequence(Qt::ALT | Qt::Key_X), [this] { close(); }},
  };
  for (const Tkey& key : keys) {
    auto* action = new QAction(this);
    action->setShortcut(key.keys);
    QObject::connect(action, &QAction::triggered, this, key.action);
    addAction(action);
  }
}

void TVLDR_Main_Form::Next_Pane(bool previous) {
  // The current pane moves the focus on (back with Shift), as F6 pressed in it does.
  if (QWidget* pane = app_core::Get_Current_Pane())
    display::Perform_Program_Message(pane, display::vldr_message::Key_Down, previous ? display::SHIFT_Shift : 0, kKey_F6);
}

void TVLDR_Main_Form::Build_Menus() {
  QMenuBar& bar = *frame_->Main_Menu();
  app_core::TProgram_Menu_Item* file = app_core::Create_Menu_Item("&File", "", 0, {}, true, true);
  // The categories fill the Bookshelf submenu while the bookshelf is installed.
  file->Add_Item(app_core::Create_Menu_Item(foundation::Msg_Bookshelf_734(), "", 0, {}, true, true));
  // The File menu's own entries follow the Bookshelf submenu; Edit, Search, Options, Window and
  // Help follow File.
  bar.addAction(file->Action());
  app_script::Build_Main_Menus(bar, *file);
  // The reference works' menu, with the empty script id. Nothing puts items into it, so the bar
  // does not show it: an empty menu would only open onto nothing.
  app_core::TProgram_Menu_Item* works =
      app_core::Create_Menu_Item(foundation::Msg_Reference_Works_887(), "", 0, {-1, -1}, true, true);
  bar.addAction(works->Action());
  works->Action()->setVisible(false);
}

void TVLDR_Main_Form::Build_Central_Control() {
  central_ = new app_script::TVLDR_Control(nullptr);
  central_->setObjectName("Central_Control");
  central_->Set_Pane_Visible(false);
  central_->setEnabled(false);
  central_->setParent(body_);
  central_->hide();
  central_->Key_Translator = std::make_unique<display::TKey_Translator>();
  const int32_t back = -272, forward = -273, shift_delete = -28662;
  central_->Key_Translator->Define_Key(kKey_Left, display::SHIFT_Alt, 1, &back, 0);
  central_->Key_Translator->Define_Key(kKey_Right, display::SHIFT_Alt, 1, &forward, 0);
  central_->Key_Translator->Define_Key(kKey_Delete, display::SHIFT_Shift, 1, &shift_delete, 0);
  // The categories' keys go into the same translator.
  frame_->Set_Main_Key_Translator(central_->Key_Translator.get());
  // Without a stored desktop the central control's focus and works-change commands go to the
  // global scripts of the same numbers.
  if (app_core::TPersistent_Data_Manager().Desktop_Size() == 0) {
    Make_Default_Bindings();
    Maximise();
  }
}

void TVLDR_Main_Form::Build_Window_Frame() {
  QMdiArea* area = nullptr;
  if (app_core::Classic_UI) {
    area = new QMdiArea(frame_->Central());
    area->setObjectName("MDI_Area");
    auto* layout = new QVBoxLayout(frame_->Central());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    area->show();
    mdi_area_ = area;
    Log("Classic arrangement: document windows open in the MDI area");
  }
  windows_ = std::make_unique<TWindow_Frame>(area);
  if (!app_core::Classic_UI) Build_New_UI();
  windows_->Windows_Changed = [this](bool added) {
    Window_Menu_Pending = true;
    if (added) return;
    try {
      if (app_core::Preferences().Tiling_Auto_Tile) Tile_Pending = true;
    } catch (const app_core::EPreferences&) {
    }
  };
}

bool TVLDR_Main_Form::Is_MDI_Frame() const { return windows_ && windows_->Is_MDI_Frame(); }

TVLDR_Window* TVLDR_Main_Form::Add_Window_Page(int32_t work, const std::string& caption, int32_t window_kind) {
  if (!windows_) return nullptr;
  TVLDR_Window* window = windows_->Add_Window_Page(work, caption, window_kind);
  if (!window) return nullptr;
  Adding_Window = true;
  Retitle_Pending = true;
  // The command that opened the window finishes before the event loop turns again.
  QTimer::singleShot(0, this, [this] { Clear_Adding_Window(); });
  Log("Document window " + std::to_string(window->Serial()) + " opened for work " + std::to_string(work) +
      (Is_MDI_Frame() ? " in the MDI area" : ""));
  return window;
}

void TVLDR_Main_Form::Build_Welcome_Page() {
  const std::string page = Welcome_Page_File();
  if (page.empty()) return;
  foundation::VAK_Write_Integer(kRuns, 1);
  browser_ = new QTextBrowser(frame_->Central());
  browser_->setObjectName("Welcome_Panel");
  // Links are the program's: nothing opens by itself, and nothing is fetched from elsewhere.
  browser_->setOpenLinks(false);
  browser_->setOpenExternalLinks(false);
  browser_->setSearchPaths({QString::fromStdString(foundation::Program_Directory())});
  QObject::connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { Welcome_Navigate(url); });
  browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(page)));
  auto* layout = new QVBoxLayout(frame_->Central());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  browser_->show();
  Log("Welcome page " + page);
}

TWelcome_Link Welcome_Link_Action(app_script::TScript_Control* control, const QUrl& link, const QUrl& page,
                                  QUrl& target) {
  target = link;
  // The link's text goes to the global navigation command itself (a pane's own command 144 would
  // not hand the text on); the command takes the link by clearing the text.
  const std::string text = link.toString().toStdString();
  app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(text.c_str());
  app_script::Run_Script_For_Command(app_script::Make_Script_Id(app_script::GLOBAL_CATEGORY, kScript_Navigate), control,
                                     cell);
  if (cell == 0) return TWelcome_Link::Taken;
  const QString scheme = link.scheme().toLower();
  if (scheme == "http" || scheme == "https") return TWelcome_Link::Desktop_Browser;
  const QUrl local = link.isRelative() ? page.resolved(link) : link;
  if (!local.isLocalFile() || !page.isLocalFile()) return TWelcome_Link::Refused;
  const QFileInfo file(local.toLocalFile());
  if (!file.isFile() || file.canonicalPath() != QFileInfo(page.toLocalFile()).canonicalPath()) return TWelcome_Link::Refused;
  target = QUrl::fromLocalFile(file.canonicalFilePath());
  return TWelcome_Link::Local_Page;
}

bool TVLDR_Main_Form::Welcome_Navigate(const QUrl& url) {
  QUrl target;
  const TWelcome_Link action = Welcome_Link_Action(central_, url, browser_ ? browser_->source() : QUrl(), target);
  static const char* const names[] = {"taken by the program", "opened in the desktop's browser", "shown", "refused"};
  Log("Welcome page link " + url.toString().toStdString() + " " + names[int(action)]);
  switch (action) {
    case TWelcome_Link::Desktop_Browser:
      QDesktopServices::openUrl(target);
      return true;
    case TWelcome_Link::Local_Page:
      if (browser_) browser_->setSource(target);
      return true;
    default:
      return false;
  }
}

void TVLDR_Main_Form::Finish_Start_Up() {
  app_core::Poll_Status_Escape();
  // What the engine reported during its start shows from here on.
  app_core::Application_Logger().Set_Buffering(false);
  Check_Display_Font_Size();
  // The start-up script objects: the global category's runs its preferences command; those of the
  // installed works (keys 0 and above) run nothing.
  TScript(app_script::GLOBAL_CATEGORY).Initialise();
  for (int32_t work = 0; work < app_core::Reference_Work_List().Count(); ++work) {
    app_core::Poll_Status_Escape();
    TScript(work).Initialise();
  }
  foundation::Trace_Start_Up_Step("start-up scripts run");
  app_core::Set_Status(foundation::Msg_Restoring_Desktop_1161(), 100);
  Load_Layout(false);
  start_finished_ = true;
}

void TVLDR_Main_Form::Set_Foreground() {
  Log("Main window set to the foreground");
  activateWindow();
}

void TVLDR_Main_Form::Force_Foreground() {
  Log("Main window brought to the front");
  if (isMinimized())
    showNormal();
  else
    show();
  raise();
  activateWindow();
  // Where the window system refuses to hand over the activation (Wayland), the window asks for
  // attention instead.
  if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) QApplication::alert(this);
}

void TVLDR_Main_Form::Report_Error(const std::string& text) { Main_Error_Report().Report_Error(text); }

void TVLDR_Main_Form::Report_Application_Error(const std::string& text) {
  Report_Error(foundation::Msg_Application_Error_74() + text);
}

void TVLDR_Main_Form::Run_Global_Command(const app_script::TScript_Id& id, app_script::TScript_Cell& param) {
  if (!central_) return;
  // Straight to the executor of the global commands, with the central control as the command's
  // control: the central control's own table would keep the numbers below 156 for itself.
  app_script::Run_Script_For_Command(id, central_, param);
}

void TVLDR_Main_Form::Run_Global_Command(int32_t number) {
  app_script::TScript_Cell cell = 0;
  Run_Global_Command(app_script::Make_Script_Id(app_script::GLOBAL_CATEGORY, number), cell);
}

int32_t TVLDR_Main_Form::Open_Window_Count() const {
  if (Is_MDI_Frame()) return windows_->Window_Count;
  return tabbed_ ? tabbed_->Tab_Count() : Window_List().Open_Window_Count();
}

void TVLDR_Main_Form::Set_Help_Mode(bool on) {
  if (on) {
    Shell_Flags |= 1;
    setCursor(Qt::WhatsThisCursor);
    grabMouse(Qt::WhatsThisCursor);
  } else {
    Shell_Flags &= uint8_t(~1);
    unsetCursor();
    releaseMouse();
  }
}

void TVLDR_Main_Form::mousePressEvent(QMouseEvent* event) {
  if (Help_Mode()) {
    // The control under the mouse: a pane shows its own help.
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    // A pane asks for its own help; a speed button's click (still in the mode) shows its tool
    // properties, a control with a help context its topic; the mode ends in every case.
    if (app_script::TVLDR_Control* pane = Pane_At_Or_Above(under)) pane->Send_Command(kScript_Help);
    else Context_Help_Click(under);
    Set_Help_Mode(false);
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void TVLDR_Main_Form::Next_Window(bool forward) {
  if (Is_MDI_Frame()) {
    windows_->Next_Window(forward);
    return;
  }
  if (tabbed_) {
    const std::vector<TVLDR_Window*> tabs = tabbed_->Tab_Windows();
    TVLDR_Window* current = tabbed_->Current_Window();
    if (tabs.size() < 2 || !current) return;
    const size_t at = size_t(std::find(tabs.begin(), tabs.end(), current) - tabs.begin());
    if (at == tabs.size()) return;
    tabbed_->Select_Tab(tabs[forward ? (at + 1) % tabs.size() : (at + tabs.size() - 1) % tabs.size()]);
    return;
  }
  const std::vector<app_script::TScript_Control*>& roots = Window_List().Root_Panes();
  if (roots.size() < 2) return;
  QWidget* active = QApplication::activeWindow();
  size_t at = roots.size();
  for (size_t i = 0; i < roots.size(); ++i)
    if (roots[i] && roots[i]->window() == active) at = i;
  if (at == roots.size()) return;
  const size_t next = forward ? (at == 0 ? roots.size() - 1 : at - 1) : (at + 1 == roots.size() ? 0 : at + 1);
  if (QWidget* window = roots[next] ? roots[next]->window() : nullptr) {
    window->raise();
    window->activateWindow();
  }
}

bool TVLDR_Main_Form::Closing() const { return closing_; }

void TVLDR_Main_Form::Begin_Shut_Down() {
  if (shut_down_begun_) return;
  shut_down_begun_ = true;
  closing_ = true;
  app_core::Shutting_Down = true;
  if (Main_Error_Report().Log_Prefix.empty()) Main_Error_Report().Log_Prefix = "[Shutting down] ";
}

// ---- Idle pass ----

void TVLDR_Main_Form::Application_Idle() {
  if (!start_finished_ || (Shell_Flags & 2)) return;
  Shell_Flags |= 2;
  try {
    if (!closing_) {
      if (QWidget* destination = app_script::Current_Control()) {
        QWidget* window = destination->window();
        if (destination->isVisible() && destination->isEnabled() && window && window->isVisible() && window->isEnabled()) {
          try {
            destination->setFocus();
          } catch (const std::exception&) {
            foundation::Log_Message("Idle-time focus exception", foundation::LOG_Errors);
            foundation::Log_Outdent();
          }
        }
        app_script::Set_Focus_Destination(nullptr);
      }
      Idle_Focus_Child();
      Idle_Enter_Focused_Control();
      if (!Adding_Window) {
        if (Window_Menu_Pending && app_script::Open_Depth() == 0) {
          Window_Menu_Pending = false;
          Run_Global_Command(kScript_Windows);
        }
        Idle_Menus_And_Toolbars();
        if (First_Idle_Pending) First_Idle_Pass();
        if (Tile_Pending) {
          Tile_Pending = false;
          if (windows_) windows_->Tile();
        }
        Idle_Pane_Steps();
        // Controls retired by panes go once no handler runs any more.
        if (app_core::Handler_Depth() == 0) app_script::Free_Retired_Controls();
        // A document window that has just become the active child lays its panes out anew when
        // it is maximised.
        if (windows_) windows_->Note_Active_Child();
        // A window added since the last pass: the current tab's caption from its content, and the
        // navigation panel at the place the window shows by now.
        if (Retitle_Pending) {
          Retitle_Pending = false;
          if (tabbed_ && !Is_MDI_Frame()) {
            tabbed_->Retitle_Current_Tab();
            Sync_Navigation_Panel();
          }
        }
        // The tab row's places are logged again once the row has moved.
        if (tabbed_ && !Is_MDI_Frame()) tabbed_->Row().Log_Row_State();
      }
    }
    Idle_Tail();
  } catch (const std::exception& error) {
    Shell_Flags &= uint8_t(~2);
    Application_Exception(error.what());
    return;
  } catch (...) {
    // A work found damaged during an idle step (a background task reading it) ends nothing: it
    // is logged, and the panes that show the work say so.
    Shell_Flags &= uint8_t(~2);
    const std::string damage = app_core::Take_Engine_Damage();
    if (damage.empty()) throw;
    Log("Damaged work met in an idle step: " + damage);
    return;
  }
  Shell_Flags &= uint8_t(~2);
}

void TVLDR_Main_Form::Idle_Tail() {
  app_core::Lift_Pending_Freeze();
  app_core::Restore_Normal_Cursor();
  foundation::Log_Outdent();
  // The idle command runs only when a handler of the global commands is there to take it.
  if (app_script::Has_Registered_Executor(app_script::GLOBAL_CATEGORY) && !closing_) {
    const bool hourglass = Hourglass_Mode;
    Hourglass_Mode = false;
    struct Trestore {
      bool value;
      ~Trestore() { Hourglass_Mode = value; }
    } restore{hourglass};
    Run_Global_Command(kScript_Idle);
  }
}

void TVLDR_Main_Form::First_Idle_Pass() {
  First_Idle_Pending = false;
  if (Free_Status) Free_Status();
  Log("First idle pass");
  foundation::Trace_Start_Up_Step("first idle pass");
  // The start-up work queued here ends with Start_Up_Step_Done each: this pass, and the welcome
  // and the start-up macro when they are queued.
  start_up_steps_pending_ = 1;
  // The start-up welcome, when the status window was in use and hints are wanted or the last run
  // did not end cleanly.
  bool hints = false;
  try {
    hints = app_core::Preferences().Show_Startup_Hints;
  } catch (const app_core::EPreferences&) {
  }
  if (foundation::Not_Silent && (hints || app_core::Unclean_Start())) {
    ++start_up_steps_pending_;
    QTimer::singleShot(0, this, [this] {
      Start_Up_Welcome();
      Start_Up_Step_Done();
    });
  }
  std::string focus;
  if (foundation::Get_Option("F|OCUS", "", foundation::Argument_Text, focus) == foundation::OPTION_GIVEN) {
    char* end = nullptr;
    const long long window = std::strtoll(focus.c_str(), &end, 10);
    if (!focus.empty() && end && *end == '\0') QTimer::singleShot(0, this, [this, window] { Refocus(window); });
  }
  const std::string parameter = First_Parameter();
  if (!parameter.empty() && parameter[0] == '@') {
    ++start_up_steps_pending_;
    QTimer::singleShot(0, this, [this, parameter] {
      Run_Start_Up_Macro(parameter);
      Start_Up_Step_Done();
    });
  }
  QTimer::singleShot(0, this, [this] { Start_Up_Step_Done(); });
}

void TVLDR_Main_Form::Start_Up_Step_Done() {
  // Once the window closes no further piece of the start-up work comes.
  if (start_up_work_done_ || (--start_up_steps_pending_ > 0 && !closing_)) return;
  start_up_work_done_ = true;
  if (Start_Up_Work_Done) Start_Up_Work_Done();
}

void TVLDR_Main_Form::Start_Up_Welcome() {
  if (closing_) return;
  // What waits in the event queue (the start-up macro among it) runs first, in one modal turn of
  // the event loop.
  Show_Dummy_Form();
  if (closing_) return;
  // The first run of the program runs the set-up helper (global command 274) once. The run is
  // marked before the helper shows: a helper that does not come back (a damaged guided-help work,
  // the program ended meanwhile) is not met again at every start.
  app_core::TPersistent_Data_Manager data;
  if (data.Read_Integer(1, -1, 0, "Have Run Application") == 0) {
    data.Write_Integer(1, -1, "Have Run Application", 1);
    Log("Start-up welcome: the set-up helper runs");
    Run_Global_Command(kScript_Setup_Helper);
  }
  // The first-run hint after an unclean end, else the start-up hints when one is available.
  if (!Offer_Startup_Hints) throw std::logic_error("The start-up hints are not hooked in");
  Offer_Startup_Hints(app_core::Unclean_Start());
}

void TVLDR_Main_Form::Run_Start_Up_Macro(const std::string& parameter) {
  Log("Start-up macro " + parameter);
  Tstart_up_display display;
  app_script::Run_QA_Macro(parameter, display);
  Log("Start-up macro ended");
  foundation::Trace_Start_Up_Step("start-up macro run");
}

// ---- Message hook and application events ----

bool TVLDR_Main_Form::event(QEvent* event) {
  // A key that no pane used comes up from the document window: the central control's
  // translator has the window's own keys (the categories' keys, Alt with the arrows).
  auto* message = dynamic_cast<display::TProgram_Message_Event*>(event);
  if (message == nullptr || message->Index != display::vldr_message::Key_Down) return QWidget::event(event);
  if (central_ && !closing_)
    message->Result = display::Perform_Program_Message(central_, message->Index, message->Word, message->Parameter);
  return true;
}

bool TVLDR_Main_Form::eventFilter(QObject* watched, QEvent* event) {
  if (watched == body_) {
    if (event->type() == QEvent::Resize && frame_) frame_->Realign();
    return QWidget::eventFilter(watched, event);
  }
  if (closing_ || !watched->isWidgetType()) return QWidget::eventFilter(watched, event);
  try {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) down_key_held_ = true;
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && Help_Mode()) {
          Set_Help_Mode(false);
          return true;
        }
        // Esc closes the tab chooser and goes no further.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && tabbed_ && tabbed_->Escape_Tab_Chooser())
          return true;
        break;
      case QEvent::FocusIn: {
        // The reader moving the focus (Tab, a shortcut) closes the drop-down lists; the program
        // giving it back to the current pane on its own does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (tabbed_ && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                        reason == Qt::ShortcutFocusReason || reason == Qt::MouseFocusReason))
          tabbed_->Dismiss_Popups(static_cast<QWidget*>(watched));
        break;
      }
      case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
          down_key_held_ = false;
        last_released_input_ = static_cast<QKeyEvent*>(event)->nativeVirtualKey()
                                   ? int32_t(static_cast<QKeyEvent*>(event)->nativeVirtualKey())
                                   : static_cast<QKeyEvent*>(event)->key();
        break;
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonPress: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        // A press closes the drop-down lists it does not land in: the widget under the mouse
        // decides (the press also comes up here for each parent that did not take it).
        if (event->type() == QEvent::MouseButtonPress && tabbed_) {
          QWidget* under = QApplication::widgetAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
          tabbed_->Dismiss_Popups(under ? under : static_cast<QWidget*>(watched));
        }
        if (button == Qt::RightButton)
          last_released_input_ = 2;
        else if (event->type() == QEvent::MouseButtonRelease && button == Qt::LeftButton)
          last_released_input_ = 1;
        else if (event->type() == QEvent::MouseButtonRelease && button == Qt::MiddleButton)
          last_released_input_ = 4;
        break;
      }
      case QEvent::StatusTip:
        Application_Hint(static_cast<QStatusTipEvent*>(event)->tip());
        break;
      default:
        break;
    }
  } catch (...) {
    // The hook never stops a message.
  }
  return QWidget::eventFilter(watched, event);
}

void TVLDR_Main_Form::Application_Hint(const QString& text) {
  if (!frame_) return;
  if (auto* bar = qobject_cast<QStatusBar*>(frame_->Status_Bar())) bar->showMessage(text);
}

void TVLDR_Main_Form::Application_Activate() {
  if (closing_) return;
  const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
  const bool has_data = clipboard && !clipboard->formats().isEmpty();
  app_core::TProgram_Status_Values& values = app_core::Program_Status_Values();
  if (has_data != (values.Clipboard_Count > 0)) {
    values.Clipboard_Count = has_data ? values.Clipboard_Count + 1 : 0;
    Run_Global_Command(44);
  }
  // The window that was active before gets the activation back when it is still there, unless
  // the user went back to the calling program.
  if (No_Refocus) return;
  if (last_active_form_ && !QApplication::topLevelWidgets().contains(last_active_form_.data())) last_active_form_ = nullptr;
  if (last_active_form_ && last_active_form_->isVisible() && last_active_form_->isEnabled() &&
      QApplication::activeWindow() != last_active_form_)
    last_active_form_->activateWindow();
}

void TVLDR_Main_Form::Application_Deactivate() {
  QToolTip::hideText();
  last_active_form_ = QApplication::activeWindow();
}

void TVLDR_Main_Form::Refocus(int64_t window) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->internalWinId() && int64_t(top->internalWinId()) == window) {
      Log("Window " + std::to_string(window) + " brought to the front");
      top->raise();
      top->activateWindow();
      return;
    }
  }
}

void TVLDR_Main_Form::Application_Exception(const std::string& message) {
  handles_exceptions_ = false;
  Main_Error_Report().Log_Prefix = "[Exception] ";
  Report_Error(message);
  // The error file keeps it too, whatever the log's switches (during creation the report wrote it
  // there already).
  if (!Main_Error_Report().Starting_Up) foundation::Append_Error_Log("[Exception] " + message);
  foundation::Log_Disabled = true;
  Show_Error_Message(message);
  ended_by_exception_ = true;
  Begin_Shut_Down();
  QCoreApplication::exit(1);
}

// ---- Showing and closing ----

void TVLDR_Main_Form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!First_Show_Pending) return;
  First_Show_Pending = false;
  // Repainting waits for the first idle pass.
  app_core::Lock_Pane_Updates(this);
  app_core::Unlock_Pane_Updates(this);
}

void TVLDR_Main_Form::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (frame_) frame_->Realign();
}

bool TVLDR_Main_Form::Form_Close_Query() {
  // A reading-plan program that runs is asked about first, before any window is asked to close.
  if (app_core::Is_Reading_Plan_Running()) {
    const std::string message = foundation::Msg_The_Lectoplan_Is_Running_Please_98();
    Log("Main window stays open: " + message);
    app_core::Message_Box(message, 0);
    return false;
  }
  if (windows_ && !windows_->Close_Query_Windows()) return false;
  if (!central_) return true;
  // The central control's Close_Window command decides (bound to the close question, 167); its
  // close action is still caFree when the program may end.
  central_->Close_Action = app_script::caFree;
  central_->Send_Close_Window();
  return central_->Close_Action == app_script::caFree;
}

void TVLDR_Main_Form::Form_Close() {
  Begin_Shut_Down();
  Log("Main window closing");
  Save_Layout();
  if (central_) {
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(central_);
    Run_Global_Command(app_script::Make_Script_Id(app_script::GLOBAL_CATEGORY, kScript_Done), cell);
  }
  TScript(app_script::GLOBAL_CATEGORY).Deinstall(this);
  if (central_) central_->Key_Translator.reset();
}

void TVLDR_Main_Form::closeEvent(QCloseEvent* event) {
  if (closed_) {
    event->accept();
    return;
  }
  if (!ended_by_exception_ && !no_bible_ && !Form_Close_Query()) {
    event->ignore();
    return;
  }
  closed_ = true;
  Form_Close();
  event->accept();
  if (!ended_by_exception_) QCoreApplication::quit();
}

}  // namespace app_shell
