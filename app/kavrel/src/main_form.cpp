/*
 * Builds the program's main window and carries it from start to end. The constructor registers the
 * window with the core and macro modules, starts the engine, then assembles menus, toolbars,
 * bookshelf and macro host in an order where later steps rely on earlier ones. Finish_Start_Up
 * queues the first idle pass, which reaches Start_Up_Work_Done either directly or by way of a
 * start-up macro. The shut-down flags, one in the form and one global, are raised on closing or
 * when no Bible is found, and make the late start-up work stop early.
 */
#include "app_kavrel/main_form.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QCoreApplication>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include "app_core/bookshelf_categories.h"
#include "app_core/bookshelf_load.h"
#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/main_window.h"
#include "app_core/menu_factories.h"
#include "app_core/program_flags.h"
#include "app_core/program_globals.h"
#include "app_core/program_status.h"
#include "app_core/toolbar_docking.h"
#include "app_core/toolbar_groups.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/vldr_logger.h"
#include "app_kavrel/bookshelf_dump.h"
#include "app_kavrel/status_form.h"
#include "app_script/category_commands.h"
#include "app_script/macro_language.h"
#include "app_script/macro_services.h"
#include "app_script/macro_test_run.h"
#include "app_script/script_class.h"
#include "app_script/window_templates.h"
#include "app_shell/command_frame.h"
#include "app_shell/macro_host.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "platform/msgbox.h"

namespace kavrel {

namespace {

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// The start-up macro's reports: into the message log (its own log file is written by the run);
// errors also in a plain message box.
class Tstart_up_display final : public app_script::TQA_Display {
 public:
  // The unnamed flag is ignored, so both kinds of line reach the log alike.
  void Add_Line(const std::string& text, bool) override {
    foundation::Log_Message("Start-up macro: " + text, foundation::LOG_Scripts);
    foundation::Log_Outdent();
  }
  void Show_Error_Box(const std::string& text) override {
    platform::message_box(text.c_str(), "Veldaro", platform::MB_OK | platform::MB_ICONERROR);
  }
};

}  // namespace

// Argument 0 is the program itself, so a lone program name gives an empty string and "program
// @demo" gives "@demo". The application object must exist before this is called.
std::string First_Parameter() {
  const QStringList arguments = QCoreApplication::arguments();
  return arguments.size() > 1 ? arguments[1].toStdString() : std::string();
}

// The destructor does not run for an object whose constructor throws, hence the try block around
// nearly everything. being_created_ falls only when all steps have succeeded.
TMain_Form::TMain_Form() {
  setObjectName("TVLDR_Main_Form");
  setWindowTitle("Veldaro");
  resize(800, 600);
  app_core::Set_Main_Window(this);
  app_script::Set_Automation_Main_Window(this);
  try {
    app_core::Create_Global_Managers();
    // The clipboard's change count starts at 1 when the clipboard holds anything.
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    app_core::Program_Status_Values().Clipboard_Count = clipboard && !clipboard->formats().isEmpty() ? 1 : 0;
    Log("Engine started" + std::string(app_core::Unclean_Start() ? " after an unclean shut-down" : ""));
    app_core::Load_Reference_Work_List();
    Log("Catalogue loaded: " + std::to_string(app_core::Reference_Work_List().Count()) + " works");
    // The window and pane templates, by which works are offered.
    if (app_script::Script_Class_List().Count() == 1) app_script::Register_Window_Templates();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    body_ = new QWidget(this);
    layout->addWidget(body_);
    // The layout sizes body_ separately from the form, so its own resize events are watched in
    // eventFilter as well.
    body_->installEventFilter(this);
    frame_ = std::make_unique<app_shell::TCommand_Frame>(body_);
    layout->setMenuBar(frame_->Main_Menu());
    // Needs frame_ for the menu bar, and must precede Install_Bookshelf, whose callback fills the
    // Bookshelf submenu made here.
    Build_Menus();
    // The standard toolbar groups, the main toolbar's buttons in them, the main toolbar on the
    // top edge.
    app_core::Build_Toolbar_Groups();
    app_core::Group_Main_Toolbar_Buttons();
    app_core::Dock_Toolbar(frame_->Main_Toolbar(0), 1);
    // The bookshelf: every work offered in the category menus, one button per Bible on the Bible
    // toolbar (main toolbar 1, on the top edge below the main toolbar).
    app_core::Set_Bible_Toolbar(frame_->Main_Toolbar(1));
    app_script::Start_Category_Commands();
    if (!app_core::Install_Bookshelf([] { app_core::Build_Bookshelf_Categories(); })) {
      // Without a Bible the program cannot run: it ends as soon as its creation is over.
      Log("No Bible installed, the program ends: " + foundation::Msg_Cannot_Run_Program_You_Have_380());
      no_bible_ = true;
      // Nothing is thrown here: the rest of the constructor still runs, so the form is whole and
      // its destructor does the usual tidying. With the flag already up, Start_Up_Work_Done
      // returns at once and closeEvent logs nothing.
      shutting_down_ = true;
      app_core::Shutting_Down = true;
    }
    app_core::Dock_Toolbar(frame_->Main_Toolbar(1), 1);
    // The top edge's toolbars take the size their buttons need, and the edges are laid out anew.
    for (app_core::TProgram_Toolbar* toolbar : {frame_->Main_Toolbar(0), frame_->Main_Toolbar(1)})
      if (toolbar) toolbar->Widget()->resize(toolbar->Needed_Width(), toolbar->Needed_Height());
    app_core::Update_Status_Bar_Grip();
    macro_host_ = std::make_unique<app_shell::TProgram_Macro_Host>();
    macro_host_->Main_Window = this;
    // Only a raw pointer is handed out. macro_host_ keeps ownership, which is why the destructor
    // withdraws the pointer before the member dies.
    app_script::Set_Macro_Host(macro_host_.get());
    app_script::Install_Macro_Services();
  } catch (...) {
    app_core::Shutting_Down = true;
    app_script::Set_Automation_Main_Window(nullptr);
    app_core::Set_Main_Window(nullptr);
    app_core::Set_Bible_Toolbar(nullptr);
    app_core::Category_List().Clear();
    app_script::Stop_Category_Commands();
    throw;
  }
  being_created_ = false;
}

// Macro services go first, while the host and window are still registered. The host pointer is
// cleared only if it is still this form's own, so a host set by other code stays in place.
TMain_Form::~TMain_Form() {
  app_script::Remove_Macro_Services();
  if (&app_script::Macro_Host() == macro_host_.get()) app_script::Set_Macro_Host(nullptr);
  app_script::Set_Automation_Main_Window(nullptr);
  app_core::Set_Main_Window(nullptr);
  app_core::Set_Bible_Toolbar(nullptr);
  // Reset by hand so that the frame goes while body_, a child widget deleted later by the QWidget
  // base, still exists.
  frame_.reset();
  app_core::Category_List().Clear();
  app_script::Stop_Category_Commands();
}

void TMain_Form::Build_Menus() {
  QMenuBar& bar = *frame_->Main_Menu();
  app_core::TProgram_Menu_Item* file = app_core::Create_Menu_Item("&File", "", 0, {}, true, true);
  // The categories fill the Bookshelf submenu while the bookshelf is installed.
  file->Add_Item(app_core::Create_Menu_Item(foundation::Msg_Bookshelf_734(), "", 0, {}, true, true));
  file->Action()->menu()->addSeparator();
  app_core::TProgram_Menu_Item* exit = app_core::Create_Menu_Item("E&xit", "Ends Veldaro", 0, {}, true, true);
  file->Add_Item(exit);
  // Leaving through close() brings closeEvent into play, so the shut-down flags are up before the
  // event loop ends.
  QObject::connect(exit->Action(), &QAction::triggered, this, [this] { close(); });
  bar.addAction(file->Action());
  app_core::TProgram_Menu_Item* window = app_core::Create_Menu_Item("&Window", "", 9, {}, true, true);
  bar.addAction(window->Action());
  app_core::TProgram_Menu_Item* help = app_core::Create_Menu_Item("&Help", "", 10, {}, true, true);
  bar.addAction(help->Action());
}

void TMain_Form::Finish_Start_Up() {
  // What the engine reported during its start shows from here on.
  app_core::Application_Logger().Set_Buffering(false);
  // A zero timer fires once control is back in the event loop. With the form as context, the call
  // is dropped if the form is destroyed first.
  QTimer::singleShot(0, this, [this] { First_Idle_Pass(); });
}

void TMain_Form::First_Idle_Pass() {
  Free_Status_Window();
  Log("First idle pass");
  const std::string parameter = First_Parameter();
  if (!parameter.empty() && parameter[0] == '@') {
    // The parameter is captured by value because the local is gone when the timer fires, and it
    // keeps its leading '@'. The return below prevents the closing work from running twice, since
    // Run_Start_Up_Macro calls it itself.
    QTimer::singleShot(0, this, [this, parameter] { Run_Start_Up_Macro(parameter); });
    return;
  }
  Start_Up_Work_Done();
}

void TMain_Form::Run_Start_Up_Macro(const std::string& parameter) {
  Log("Start-up macro " + parameter);
  Tstart_up_display display;
  app_script::Run_QA_Macro(parameter, display);
  Log("Start-up macro ended");
  // Runs after the macro, so a dump or snapshot shows the state the macro left. If the macro
  // closed the window, nothing is written.
  Start_Up_Work_Done();
}

void TMain_Form::Start_Up_Work_Done() {
  if (shutting_down_) return;
  const QString dump = qEnvironmentVariable("VELDARO_BOOKSHELF_DUMP");
  if (!dump.isEmpty()) {
    QFile file(dump);
    // A failed open skips the write. write() gives -1 on error, so zero bytes still count as
    // success, and flush() brings out errors that buffering would hide.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(QByteArray::fromStdString(Bookshelf_Dump())) >= 0 && file.flush();
    Log((written ? "Bookshelf written to " : "Bookshelf not written: ") + dump.toStdString());
  }
  const QString snapshot = qEnvironmentVariable("VELDARO_SNAPSHOT");
  if (!snapshot.isEmpty()) {
    const std::string menu_path = qEnvironmentVariable("VELDARO_SNAPSHOT_MENU").toStdString();
    // The format is PNG whatever the file name's extension.
    const bool saved = (menu_path.empty() ? grab().toImage() : Picture_With_Menu_Open(*this, menu_path)).save(snapshot, "PNG");
    Log((saved ? "Snapshot " : "Snapshot failed: ") + snapshot.toStdString());
    // Read only when a snapshot was asked for, and obeyed even if saving it failed.
    if (qEnvironmentVariable("VELDARO_SNAPSHOT_EXIT") == "1") close();
  }
}

void TMain_Form::Set_Foreground() {
  Log("Main window set to the foreground");
  activateWindow();
}

void TMain_Form::Force_Foreground() {
  Log("Main window brought to the front");
  // show() alone would leave a minimized window minimized, while showNormal() on others would undo
  // a maximized state.
  if (isMinimized()) showNormal();
  else show();
  raise();
  activateWindow();
}

// Closing is never refused. The guard keeps the flags and the log entry to one time, and the
// explicit quit() ends the event loop even if other windows are open.
void TMain_Form::closeEvent(QCloseEvent* event) {
  if (!shutting_down_) {
    shutting_down_ = true;
    app_core::Shutting_Down = true;
    Log("Main window closing");
  }
  event->accept();
  QCoreApplication::quit();
}

void TMain_Form::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Resize events can arrive while no frame exists, before it is built or after it is released.
  if (frame_) frame_->Realign();
}

bool TMain_Form::eventFilter(QObject* watched, QEvent* event) {
  if (watched == body_ && event->type() == QEvent::Resize && frame_) frame_->Realign();
  // The event is passed on, not consumed, so body_ still handles its own resize.
  return QWidget::eventFilter(watched, event);
}

}  // namespace kavrel
