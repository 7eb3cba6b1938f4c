#include "app_kavrel/main_block.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProcess>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "app_display/default_printer.h"
#include "app_core/current_pane.h"
#include "app_core/engine_bridge.h"
#include "app_core/reference_work_list.h"
#include "app_core/work_change_notices.h"
#include "app_script/command_names.h"
#include "app_script/command_records.h"
#include "app_script/pane_control.h"
#include "app_script/script_control.h"
#include "app_core/help_pages.h"
#include "app_core/message_boxes.h"
#include "app_core/preference_options.h"
#include "app_core/preferences.h"
#include "app_dialogs/bible_reference_dialog.h"
#include "app_dialogs/bookmark_forms.h"
#include "app_dialogs/commentary_question_dialog.h"
#include "app_dialogs/copyright_notices_dialog.h"
#include "app_dialogs/download_store.h"
#include "app_dialogs/guided_help.h"
#include "app_dialogs/organize_dialog.h"
#include "app_shell/help_pointer_mode.h"
#include "app_dialogs/view_source_dialog.h"
#include "app_display/vldr_editor.h"
#include "app_dialogs/concordance_windows.h"
#include "app_dialogs/music_pane.h"
#include "app_dialogs/timeline_window.h"
#include "app_dialogs/error_message_dialog.h"
#include "app_dialogs/message_box.h"
#include "app_dialogs/new_study_note_dialog.h"
#include "app_dialogs/pathmarker_dialog.h"
#include "app_dialogs/photo_location_dialog.h"
#include "app_dialogs/preferences_dialog.h"
#include "app_dialogs/edit_print_commands.h"
#include "app_dialogs/search_commands.h"
#include "app_dialogs/startup_hint_dialog.h"
#include "app_dialogs/interlinear_pane.h"
#include "app_dialogs/strongs_enhanced.h"
#include "app_dialogs/encyclopedia_panes.h"
#include "app_dialogs/book_window.h"
#include "app_dialogs/treasury_window.h"
#include "app_dialogs/work_dialog_commands.h"
#include "app_core/program_flags.h"
#include "app_core/program_globals.h"
#include "app_core/program_status.h"
#include "app_core/status_window.h"
#include "app_display/program_messages.h"
#include "app_display/work_text_rendering.h"
#include "app_kavrel/command_line_switch.h"
#include "app_kavrel/damaged_files.h"
#include "app_kavrel/delay.h"
#include "app_kavrel/exception_handler.h"
#include "app_kavrel/focus_table.h"
#include "app_kavrel/note_edit_dump.h"
#include "app_kavrel/screen_dump.h"
#include "app_kavrel/screen_places.h"
#include "app_kavrel/global_command_log.h"
#include "app_kavrel/tool_hooks.h"
#include "app_kavrel/message_box_answers.h"
#include "app_kavrel/bookshelf_dump.h"
#include "app_kavrel/work_dialog_hooks.h"
#include "app_kavrel/media_back_end.h"
#include "app_kavrel/media_module.h"
#include "app_kavrel/pane_dump.h"
#include "app_kavrel/pane_fonts.h"
#include "app_kavrel/plain_box.h"
#include "app_kavrel/reference_bar_picture.h"
#include "app_kavrel/popup_levels.h"
#include "app_kavrel/pane_views.h"
#include "app_kavrel/reading_view.h"
#include "app_kavrel/reference_marks.h"
#include "app_kavrel/service_file.h"
#include "app_kavrel/starting_automation.h"
#include "app_kavrel/start_up_paints.h"
#include "app_kavrel/status_form.h"
#include "app_panes/bible_pane.h"
#include "app_panes/fixed_bible_pane.h"
#include "app_panes/footnote_pane.h"
#include "app_panes/help_pane.h"
#include "app_panes/maps_window.h"
#include "app_panes/commentary_pane.h"
#include "app_panes/combination_pane.h"
#include "app_panes/commentary_window.h"
#include "app_panes/missing_entry.h"
#include "app_panes/multipane_bible_window.h"
#include "app_panes/pane_builders.h"
#include "app_panes/study_note_placeholder.h"
#include "app_panes/tabbed_commentary_pane.h"
#include "app_script/button_command_target.h"
#include "app_script/dispatcher.h"
#include "app_script/automation.h"
#include "app_script/execute_script.h"
#include "app_shell/message_options.h"
#include "app_shell/popup_list_pane.h"
#include "app_shell/search_templates.h"
#include "app_shell/dde_server.h"
#include "app_shell/error_report.h"
#include "app_shell/link_hosts.h"
#include "app_shell/main_form.h"
#include "app_shell/script_manager.h"
#include "app_shell/pane_parts.h"
#include "app_shell/reference_edit_factory.h"
#include "app_shell/script_stack.h"
#include "app_shell/window_list.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/options.h"
#include "foundation/program_units.h"
#include "foundation/startup.h"
#include "foundation/start_up_trace.h"
#include "foundation/trace.h"
#include "foundation/vak_access.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/root_check.h"
#include "platform/single_instance.h"
#include "platform/ui/toolkit_text.h"

namespace kavrel {

namespace {

constexpr const char* kInstance_Lock = "Veldaro V3";
constexpr const char* kMain_Window_Caption = "Veldaro v4";
constexpr const char* kClean_Marker = "\\Software\\Larkmoor\\Kavrel\\Clean";

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// The program globals' options: CALLBACK (a whole number), CALLBACK_HINT, CLASSIC.
void Initialize_Globals() {
  app_core::TProgram_Status_Values& values = app_core::Program_Status_Values();
  std::string value;
  if (foundation::Get_Option("CALLBACK", "NOCALLBACK", foundation::Argument_Text, value) == foundation::OPTION_GIVEN && !value.empty()) {
    char* end = nullptr;
    const long long number = std::strtoll(value.c_str(), &end, 10);
    if (end && *end == '\0' && number >= INT32_MIN && number <= INT32_MAX) values.Callback_Handle = number;
  }
  values.Callback_Hint = "Go back to main application";
  if (foundation::Get_Option("CALLBACK_|HINT", "NOCALLBACK_|HINT", foundation::Argument_Text, value) == foundation::OPTION_GIVEN && !value.empty())
    values.Callback_Hint = value;
  if (foundation::Get_Option("CLASSIC", "", foundation::Argument_Text, value) == foundation::OPTION_GIVEN) {
    app_core::Classic_UI = true;
    app_core::Classic_UI_Forced = true;
  }
}

// Asks the copy that runs to come to the front; nothing when no copy answers.
void Activate_Running_Instance() {
  QDBusMessage call = QDBusMessage::createMethodCall(app_script::AUTOMATION_SERVICE, app_script::AUTOMATION_PATH,
                                                     app_script::AUTOMATION_INTERFACE, "Bring_To_Front");
  // Only the copy that runs: the bus must not start another one.
  call.setAutoStartService(false);
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
  Log(reply.type() == QDBusMessage::ReplyMessage ? "Start: the running copy was asked to the front"
                                                 : "Start: the running copy did not answer: " + reply.errorMessage().toStdString());
}

// The companion program of the program folder, started without a shell and not waited for.
void Start_Companion() {
  const std::string companion = foundation::Program_Directory() + "Notice.exe";
  const QFileInfo file(QString::fromStdString(companion));
  if (!file.isFile() || !file.isExecutable()) return;
  QProcess::startDetached(file.absoluteFilePath(), {}, QString::fromStdString(foundation::Program_Directory()));
  Log("Start: companion started");
}

// The program folder as the configuration store keeps it: with "\" at its end, which the readers
// of the value expect (a native path takes it as its separator).
std::string Stored_Program_Path() {
  std::string folder = foundation::Program_Directory();
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder + "\\";
}

std::vector<std::string> Words(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  return words;
}

// A text on one log line: carriage returns and line feeds shown as \r and \n, backslashes doubled.
std::string One_Log_Line(const QByteArray& bytes) {
  std::string line;
  for (const char c : bytes) {
    if (c == '\r')
      line += "\\r";
    else if (c == '\n')
      line += "\\n";
    else if (c == '\\')
      line += "\\\\";
    else
      line += c;
  }
  return line;
}

// The test hook VELDARO_LOG_CLIPBOARD=1: the clipboard's formats, plain text (UTF-8) and rich text
// are written to the message log, one line each, so that a run's copies can be read back (the
// offscreen platform's clipboard lives in the process).
void Log_Clipboard() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr) {
    Log("Clipboard: none");
    return;
  }
  Log("Clipboard formats: " + data->formats().join(' ').toStdString());
  Log("Clipboard text: " + One_Log_Line(data->text().toUtf8()));
  Log("Clipboard rich text: " + One_Log_Line(data->data("text/rtf")));
}

// The test hooks once the start-up work is done: with VELDARO_LOG_CLIPBOARD=1 the clipboard is
// logged (Log_Clipboard); with VELDARO_FOCUS_TABLE=1 the focus rows are logged (focus_table.h); with
// VELDARO_NOTE_EDIT_DUMP=FILE the current pane's note editing is written to FILE (note_edit_dump.h); with
// VELDARO_REFERENCE_MARKS=1 the category marks of the reference tasks (reference_marks.h); with
// VELDARO_POPUP_LEVELS=1 the levels of the popup panels (popup_levels.h); with VELDARO_PANE_VIEWS=WORD
// what the panes on screen show and where they paint the word (pane_views.h); with VELDARO_PANE_DUMP=FILE
// what the Bible and commentary panes show is kept in FILE (pane_dump.h); with
// VELDARO_SCREEN_DUMP=FILE what the window shows, kept in FILE (screen_dump.h); with
// VELDARO_READING_VIEW=FILE the current pane's text view (reading_view.h); with
// VELDARO_BOOKSHELF_DUMP=FILE what the bookshelf made is written to FILE; with VELDARO_SNAPSHOT=FILE the window is grabbed into FILE
// (a PNG; with VELDARO_SNAPSHOT_MENU=PATH such as "File>Bookshelf" with those menus held open
// over it); with VELDARO_SNAPSHOT_EXIT=1 as well the window then closes as by File, Exit. With
// VELDARO_SNAPSHOT_REFERENCE_BAR=FILE the current pane's reference bar is grabbed first
// (reference_bar_picture.h).
void Test_Hooks_After_Start_Up(app_shell::TVLDR_Main_Form& form) {
  if (qEnvironmentVariable("VELDARO_LOG_CLIPBOARD") == "1") Log_Clipboard();
  Log_Script_Stack_After_Start_Up();
  Run_Toolbar_Editor_Hooks();
  Start_Focus_Table();
  Start_Pane_Dump();
  Start_Note_Edit_Dump();
  Start_Screen_Dump(form);
  Start_Reference_Marks_Log();
  Start_Popup_Levels_Log();
  Start_Pane_Views_Log();
  Start_Reading_View_Dump();
  const QString dump = qEnvironmentVariable("VELDARO_BOOKSHELF_DUMP");
  if (!dump.isEmpty() && !form.Closing()) {
    QFile file(dump);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(QByteArray::fromStdString(Bookshelf_Dump())) >= 0 && file.flush();
    Log((written ? "Bookshelf written to " : "Bookshelf not written: ") + dump.toStdString());
  }
  // VELDARO_CHOOSE_MENU=PATH: the menu item of the path is chosen, and the pane that is current
  // afterwards is logged with its work, kind and key.
  if (const std::string choice = qEnvironmentVariable("VELDARO_CHOOSE_MENU").toStdString(); !choice.empty() && !form.Closing()) {
    const bool chosen = Choose_Menu_Item(form, choice);
    Log((chosen ? "Menu item chosen: " : "Menu item not found: ") + choice);
    auto* pane = dynamic_cast<app_script::TScript_Control*>(app_core::Current_Content_Pane());
    app_script::TPathmark_Reference_Info info;
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&info);
    if (pane) pane->Send_Command(app_script::Script_Query_Pathmark_Reference_Info, cell);
    Log(pane ? "Current pane " + pane->Script_Name() + " work " +
                   (info.Work >= 0 ? app_core::Reference_Work_List().Get_Item(info.Work)->Short_Name() : std::string("-")) +
                   " kind " + std::to_string(info.Kind) + " key " + std::to_string(info.Key)
             : std::string("No current pane"));
  }
  const QString bar = qEnvironmentVariable("VELDARO_SNAPSHOT_REFERENCE_BAR");
  if (!bar.isEmpty() && !form.Closing()) Save_Reference_Bar_Picture(bar.toStdString());
  const QString snapshot = qEnvironmentVariable("VELDARO_SNAPSHOT");
  if (snapshot.isEmpty()) return;
  const std::string menu_path = qEnvironmentVariable("VELDARO_SNAPSHOT_MENU").toStdString();
  const bool saved = (menu_path.empty() || form.Closing() ? form.grab().toImage() : Picture_With_Menu_Open(form, menu_path))
                         .save(snapshot, "PNG");
  Log((saved ? "Snapshot " : "Snapshot failed: ") + snapshot.toStdString());
  if (qEnvironmentVariable("VELDARO_LOG_PANE_FONTS") == "1") Log_Pane_Fonts();
  if (qEnvironmentVariable("VELDARO_SNAPSHOT_EXIT") == "1" && !form.Closing()) form.close();
}

// The test hook VELDARO_HOLD_MAIN_WINDOW=FILE: the start waits before it makes the main window,
// with the program's messages (and so the automation calls) handled meanwhile, until FILE exists
// or two minutes have passed.
void Hold_Before_Main_Window() {
  const QString file = qEnvironmentVariable("VELDARO_HOLD_MAIN_WINDOW");
  if (file.isEmpty()) return;
  Log("Start: main window held until " + file.toStdString() + " exists");
  QElapsedTimer held;
  held.start();
  while (!QFileInfo::exists(file) && held.elapsed() < 120000) {
    QEventLoop wait;
    QTimer::singleShot(20, &wait, &QEventLoop::quit);
    wait.exec();
  }
  Log("Start: main window no longer held");
}

// The test hook VELDARO_PREFERENCES="PATH=VALUE;...": the preferences of those persistence
// names take the values (a two-way option "1" or "0", a number for the others) as if they had been
// stored, for a run that needs another value than the shipped one (the start reads no stored
// preferences yet). Each is logged as set, or as not set for an unknown name or a value that does
// not fit.
void Apply_Preference_Hook() {
  const std::string text = qEnvironmentVariable("VELDARO_PREFERENCES").toStdString();
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find(';', start), text.size());
    const std::string item = text.substr(start, end - start);
    start = end + 1;
    const size_t equals = item.find('=');
    if (equals == std::string::npos) continue;
    const std::string path = item.substr(0, equals), value = item.substr(equals + 1);
    bool applied = false;
    for (const app_core::TPreference_Option& option : app_core::Preference_Options()) {
      if (option.Path != path || !option.Set) continue;
      try {
        switch (option.Type) {
          case app_core::TOption_Type::Boolean: option.Set(app_core::Preferences(), value == "1"); break;
          case app_core::TOption_Type::Integer:
          case app_core::TOption_Type::Byte: option.Set(app_core::Preferences(), int32_t(std::stol(value))); break;
          case app_core::TOption_Type::Text: option.Set(app_core::Preferences(), value); break;
          case app_core::TOption_Type::Real: option.Set(app_core::Preferences(), std::stod(value)); break;
        }
        applied = true;
      } catch (const std::exception&) {
      }
      break;
    }
    Log((applied ? "Preference set: " : "Preference not set: ") + item);
  }
}

// The test hook VELDARO_PREFERENCES_DIALOG="NAME=1;NAME=0;...": the Preferences dialog, once shown,
// gets those window classes' new-window boxes set and is saved, as a user would do it; each box
// is logged as set (with its state before) or as not found. A name that is no window class names
// a check box or radio button of a page ("Main_Toolbar_Left=1").
void Answer_Preferences_Dialog_Hook() {
  const QString text = qEnvironmentVariable("VELDARO_PREFERENCES_DIALOG");
  if (text.isEmpty()) return;
  app_dialogs::Set_Preferences_Dialog_Watcher([text](app_dialogs::TPreferences_Dialog& dialog) {
    for (const QString& item : text.split(';', Qt::SkipEmptyParts)) {
      const QString name = item.section('=', 0, 0);
      std::string was;
      for (QCheckBox* box : dialog.Advanced->New_Window_Boxes)
        if (box->text() == name && box->isEnabled()) {
          was = box->isChecked() ? " (was on)" : " (was off)";
          box->setChecked(item.section('=', 1) == "1");
        }
      if (QAbstractButton* button = dialog.findChild<QAbstractButton*>(name); was.empty() && button && button->isCheckable()) {
        was = button->isChecked() ? " (was on)" : " (was off)";
        button->setChecked(item.section('=', 1) == "1");
      }
      Log((was.empty() ? "Preferences dialog: no box " : "Preferences dialog: set ") + item.toStdString() + was);
    }
    dialog.OK_Button->click();
  });
}

// The test hook VELDARO_SAVE_SOURCE_FILE=path: the file chooser of a pane's Save Source, once
// shown, gets that file chosen and is accepted, as a user would do it.
void Answer_Save_Source_Hook() {
  const QString file = qEnvironmentVariable("VELDARO_SAVE_SOURCE_FILE");
  if (file.isEmpty()) return;
  app_script::Set_Save_Source_Chooser_Watcher([file](QFileDialog& chooser) {
    Log("Save source dialog: " + chooser.windowTitle().toStdString() + ", offered " +
        (chooser.selectedFiles().isEmpty() ? std::string() : QFileInfo(chooser.selectedFiles().first()).fileName().toStdString()));
    chooser.selectFile(file);
    static_cast<QDialog&>(chooser).accept();  // QFileDialog's own accept, through the dialog
  });
}

// The test hook VELDARO_COPYRIGHT_NOTICES=1: the Copyright Notices dialog, once shown, has its
// editor's text logged (line ends as " | ") and is closed.
void Answer_Copyright_Notices_Hook() {
  if (qEnvironmentVariable("VELDARO_COPYRIGHT_NOTICES") != QLatin1String("1")) return;
  app_dialogs::Set_Copyright_Dialog_Watcher([](app_dialogs::TCopyright_Dialog& dialog) {
    QString text = platform::ui::toolkit_text(dialog.Editor->Get_Text());
    text.replace(QLatin1String("\r\n"), QLatin1String(" | ")).replace('\n', QLatin1String(" | "));
    Log("Copyright notices dialog: " + platform::ui::stored_text(dialog.windowTitle()) + ": " +
        platform::ui::stored_text(text));
    dialog.reject();
  });
}

// The test hook VELDARO_ORGANIZE_DIALOG="hide=NAME" or "cancel": the Organize Reference Works
// dialog, once shown, logs its categories ("+" after an expanded one), then hides the first
// leaf whose caption begins with NAME and presses Close, or presses Cancel.
void Answer_Organize_Hook() {
  const QString action = qEnvironmentVariable("VELDARO_ORGANIZE_DIALOG");
  if (action.isEmpty()) return;
  app_dialogs::Set_Organize_Dialog_Watcher([action](app_dialogs::TOrganize_Dialog& dialog) {
    std::string shown;
    for (int i = 0; i < dialog.Outline->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* node = dialog.Outline->topLevelItem(i);
      shown += (i ? ", " : "") + node->text(0).toStdString() + (node->isExpanded() ? "+" : "");
    }
    Log("Organize dialog: " + dialog.windowTitle().toStdString() + ": " + shown);
    if (action.startsWith(QLatin1String("hide="))) {
      const QList<QTreeWidgetItem*> leaves =
          dialog.Outline->findItems(action.mid(5), Qt::MatchStartsWith | Qt::MatchRecursive);
      for (QTreeWidgetItem* leaf : leaves)
        if (leaf->childCount() == 0 && leaf->parent() != nullptr) {
          dialog.Outline->setCurrentItem(leaf);
          dialog.Hide_Button->click();
          break;
        }
      dialog.Close_Button->click();
    } else {
      dialog.Cancel_Button->click();
    }
  });
}

// The test hook VELDARO_VIEW_SOURCE=1: the View Source dialog, once shown, is logged (its caption,
// whether the memo is read-only, whether Save is on, the source's length and first line) and is
// closed with its Close button; with VELDARO_VIEW_SOURCE_PICTURE=FILE it is grabbed into FILE (a
// PNG) first.
void Answer_View_Source_Hook() {
  if (qEnvironmentVariable("VELDARO_VIEW_SOURCE") != QLatin1String("1")) return;
  app_dialogs::Set_View_Source_Watcher([](app_dialogs::TView_Source_Dialog& dialog) {
    const QString picture = qEnvironmentVariable("VELDARO_VIEW_SOURCE_PICTURE");
    if (!picture.isEmpty()) dialog.grab().save(picture);
    const std::string source = dialog.Source();
    Log("View source dialog: " + dialog.windowTitle().toStdString() +
        (dialog.Memo->isReadOnly() ? ", read-only" : ", writable") +
        (dialog.Save_Button->isEnabled() ? ", Save on, " : ", Save off, ") + std::to_string(source.size()) +
        " characters: " + source.substr(0, source.find("\r\n")));
    dialog.Close_Button->click();
  });
}

// The test hook VELDARO_RAISE_IN_GLOBAL_COMMAND=N: global command N raises "Global command N
// failed on purpose"; every other global command is reported as without the hook.
class Traising_global_commands final : public app_script::TScript_Executor {
 public:
  explicit Traising_global_commands(int32_t number) : number_(number) {}
  void Execute(int32_t number, app_script::TScript_Control*, app_script::TScript_Cell&) override {
    if (number == number_) throw std::runtime_error("Global command " + std::to_string(number) + " failed on purpose");
    app_script::Report_Unhandled_Script("Specials", number);
  }
  // The executor of the global commands before the hook, given back afterwards.
  app_script::TScript_Executor* Before = nullptr;

 private:
  int32_t number_;
};

std::unique_ptr<Traising_global_commands> Raising_Hook() {
  const QString number = qEnvironmentVariable("VELDARO_RAISE_IN_GLOBAL_COMMAND");
  bool ok = false;
  const int value = number.toInt(&ok);
  if (!ok) return nullptr;
  auto hook = std::make_unique<Traising_global_commands>(value);
  hook->Before = app_script::Set_Script_Executor(app_script::GLOBAL_CATEGORY, hook.get());
  return hook;
}

// The program's parts that live for the run, taken back in the reverse order.
struct Tprogram_parts {
  Tprogram_parts() {
    // The program's own window messages first: panes and windows talk through them from their
    // first moment on.
    display::Register_Program_Messages();
    // The plain texts of works (automation's Get_Bible_Text and Get_Topic, copies) are rendered
    // by the display layer.
    display::Register_Work_Text_Renderer();
    app_core::Install_Help_Pages(app_core::Program_Help_Folder());
    app_shell::Start_Script_Stack();
    // The dispatcher carries every pane's moves to the panes linked to it.
    app_script::Create_Dispatcher();
    app_shell::Start_Window_List();
    app_shell::Start_Error_Report();
    app_shell::Start_Pane_Parts();
    // Links and hot spots followed in panes open their panes through the shell.
    app_shell::Start_Link_Hosts();
    app_panes::Start_Pane_Builders();
    app_panes::Start_Footnote_Pane();
    app_panes::Start_Help_Pane();
    app_panes::Start_Picture_Windows();
    app_shell::Start_Popup_List_Pane();
    app_panes::Start_Bible_Pane();
    app_panes::Start_Multipane_Bible_Window();
    app_panes::Start_Fixed_Bible_Pane();
    app_panes::Start_Commentary_Pane();
    app_panes::Start_Tabbed_Commentary_Pane();
    app_panes::Start_Commentary_Window();
    app_panes::Start_Combination_Pane();
    app_shell::Start_Search_Templates();
    app_shell::Start_Reference_Edits();
    app_dialogs::Start_Bible_Reference_Dialog();
    app_dialogs::Start_Search_Commands();
    app_dialogs::Start_Edit_Print_Commands();
    // On the offscreen platform no one could answer the print dialog a job without a printer
    // offers: the job says at once that nothing was printed, as the message boxes there take
    // their default answer.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) display::Set_Print_Dialog_Offer(nullptr);
    app_dialogs::Start_Bookmark_Dialog();
    app_dialogs::Start_Pathmarker_Dialog();
    app_dialogs::Start_Preferences_Dialog();
    app_dialogs::Start_Copyright_Notices();
    app_dialogs::Start_Work_Dialog_Commands();
    app_dialogs::Start_Organize_Dialog();
    app_dialogs::Start_Guided_Help();
    app_dialogs::Start_Download_Store();
    app_shell::Start_Help_Pointer_Mode();
    // A catalogue entry hidden, removed or shown again is announced to the program's windows.
    app_core::Set_Work_Change_Notices(&app_core::Window_Work_Change_Notices());
    app_dialogs::Start_View_Source_Command();
    app_dialogs::Start_Startup_Hints_Command();
    app_dialogs::Start_New_Study_Note_Dialog();
    app_dialogs::Start_Commentary_Question();
    app_dialogs::Start_Strongs_Templates();
    app_dialogs::Start_Interlinear_Templates();
    app_dialogs::Start_Encyclopedia_Templates();
    app_dialogs::Start_Book_Templates();
    app_dialogs::Start_Treasury_Templates();
    app_dialogs::Start_Concordance_Windows();
    app_dialogs::Start_Picture_Window_Services();
    // The music panes play their songs with the media module's player.
    Register_Song_Player();
    app_dialogs::Start_Music_Pane();
    app_dialogs::Start_Timeline_Window();
    // A writable notes work shows the study-note placeholder where it has no note.
    app_panes::Set_Study_Note_Placeholder_Maker(app_panes::Make_Study_Note_Placeholder);
    // Speed buttons and menu items send their commands through the script layer.
    app_script::Start_Button_Command_Target();
    app_core::Set_Message_Box_Face(&box);
    Install_Message_Box_Answers(&box);
    app_shell::Set_Error_Message_Shower([](const std::string& text) { app_dialogs::Show_Error_Message(text); });
    previous_box = platform::set_message_box_handler(Plain_Box);
  }
  ~Tprogram_parts() {
    Free_Status_Window();
    Stop_Start_Sound();
    platform::set_message_box_handler(previous_box);
    app_shell::Set_Error_Message_Shower(nullptr);
    Remove_Message_Box_Answers();
    app_core::Set_Message_Box_Face(nullptr);
    app_script::Stop_Button_Command_Target();
    app_panes::Set_Study_Note_Placeholder_Maker(nullptr);
    app_dialogs::Finish_Timeline_Window();
    app_dialogs::Finish_Music_Pane();
    app_dialogs::Set_Song_Player_Maker(nullptr);
    app_dialogs::Finish_Concordance_Windows();
    app_dialogs::Finish_Picture_Window_Services();
    app_dialogs::Finish_Encyclopedia_Templates();
    app_dialogs::Finish_Treasury_Templates();
    app_dialogs::Finish_Book_Templates();
    app_dialogs::Finish_Interlinear_Templates();
    app_dialogs::Finish_Strongs_Templates();
    app_dialogs::Finish_Commentary_Question();
    app_dialogs::Finish_New_Study_Note_Dialog();
    app_dialogs::Finish_Bible_Reference_Dialog();
    app_dialogs::Finish_Startup_Hints_Command();
    app_dialogs::Finish_Preferences_Dialog();
    app_dialogs::Finish_Work_Dialog_Commands();
    app_core::Set_Work_Change_Notices(nullptr);
    app_shell::Finish_Help_Pointer_Mode();
    app_dialogs::Finish_Download_Store();
    app_dialogs::Finish_Guided_Help();
    app_dialogs::Finish_Organize_Dialog();
    app_dialogs::Finish_Copyright_Notices();
    app_dialogs::Finish_View_Source_Command();
    app_dialogs::Finish_Pathmarker_Dialog();
    app_dialogs::Finish_Bookmark_Dialog();
    app_dialogs::Finish_Edit_Print_Commands();
    app_dialogs::Finish_Search_Commands();
    app_shell::Finish_Reference_Edits();
    app_panes::Finish_Combination_Pane();
    app_shell::Finish_Search_Templates();
    app_panes::Finish_Commentary_Window();
    app_panes::Finish_Tabbed_Commentary_Pane();
    app_panes::Finish_Commentary_Pane();
    app_panes::Finish_Fixed_Bible_Pane();
    app_panes::Finish_Multipane_Bible_Window();
    app_panes::Finish_Bible_Pane();
    app_shell::Finish_Popup_List_Pane();
    app_panes::Finish_Picture_Windows();
    app_panes::Finish_Help_Pane();
    app_panes::Finish_Footnote_Pane();
    app_panes::Finish_Pane_Builders();
    app_shell::Finish_Link_Hosts();
    app_shell::Finish_Pane_Parts();
    app_shell::Finish_Script_Manager();
    app_shell::Finish_Error_Report();
    app_shell::Finish_Window_List();
    app_script::Free_Dispatcher();
    app_shell::Finish_Script_Stack();
    app_core::Set_Work_Text_Renderer(nullptr);
    display::Unregister_Program_Messages();
  }
  app_dialogs::TProgram_Message_Box box;
  platform::MessageBoxHandler previous_box = nullptr;
};

// The end of the units: the engine goes first (it closes its works), then the program globals
// (left to the end of the process when an automation client drove the run), then the units.
void Finalize_Units() {
  app_core::Unload_Engine();
  Log("End: engine unloaded");
  if (!app_core::Driven_By_Automation) app_core::Finalize_Globals();
  foundation::Program_Units_Stop();
}

}  // namespace

int Kavrel_Main(int argc, char** argv) {
  // The first steps are timed here and logged once the log can be written.
  const double entered = platform::process_age_ms();
  if (platform::refuse_unsafe_root()) return 1;
  Choose_Media_Back_End();
  // The toolkit spreads large image fills and conversions over a pool of worker threads, one a
  // processor, and every thread that allocates gets a malloc arena of its own; each keeps its
  // stack pages and arena for the rest of the run. A reader's windows gain nothing from more than
  // two such workers, and the program's few other threads share one arena beside the main one.
  mallopt(M_ARENA_MAX, 2);
  TKavrel_Application application(argc, argv);
  // The message log's switches are the options form, made on the first message; the form goes
  // before the application does.
  struct Tlog_host {
    app_shell::TProgram_Message_Log_Host host;
    Tlog_host() { foundation::Set_Message_Log_Host(&host); }
    ~Tlog_host() {
      foundation::Forget_Message_Log_Switches();
      foundation::Set_Message_Log_Host(nullptr);
    }
  } log_host;
  QThreadPool::globalInstance()->setMaxThreadCount(2);
  const double application_made = platform::process_age_ms();
  const std::vector<std::string> words = Words(argc, argv);
  foundation::Set_Application_Name("Kavrel");
  foundation::Set_Application_Version("4.0C");
  if (!foundation::Program_Units_Start()) return 0;
  Initialize_Globals();
  Log("Start: units and program globals");
  foundation::Trace_Start_Up_Step_At("program entered", entered);
  foundation::Trace_Start_Up_Step_At("application made", application_made);
  foundation::Trace_Start_Up_Step("units started");
  int status = 0;
  {
    Tprogram_parts parts;
    foundation::Trace_Start_Up_Step("program parts started");
    status = [&]() -> int {
      // An empty or damaged store is named and, when the user agrees, set aside; never read as
      // an empty one that would ask for the program to be installed again.
      if (!Store_Usable()) {
        Log("End: the configuration store cannot be used");
        return 1;
      }
      foundation::Trace_Start_Up_Step("configuration store checked");
      Create_Status_Window();
      Show_Video_Splash();
      foundation::Trace_Start_Up_Step("status window shown");

      platform::SingleInstanceLock instance;
      if (!instance.acquire(kInstance_Lock, 0)) {
        Log("Start: another copy holds the instance lock");
        Delay(3);
        instance.acquire(kInstance_Lock, 0);
      }
      if (!instance.held()) {
        Activate_Running_Instance();
        return 0;
      }
      Log("Start: instance lock taken");
      foundation::Trace_Start_Up_Step("instance lock taken");

      app_core::Set_Status(foundation::Msg_Registering_OLE_Server_421(), 1);
      // The DDE topics share the automation object's bus connection; a macro poked before the main
      // window is made is refused.
      std::unique_ptr<app_shell::TDDE_Server> dde;
      // Until the main window registers itself, automation calls find the program starting.
      std::unique_ptr<TStarting_Main_Window> starting;
      try {
        if (Command_Line_Switch(words, "REGSERVER")) {
          const bool done = Register_Service_File(QCoreApplication::applicationFilePath().toStdString());
          Log(done ? "Start: registered " + Service_File_Name() : "Start: registration failed");
          return done ? 0 : 1;
        }
        if (Command_Line_Switch(words, "UNREGSERVER")) {
          const bool done = Unregister_Service_File();
          Log(done ? "Start: unregistered " + Service_File_Name() : "Start: unregistration failed");
          return done ? 0 : 1;
        }
        if (app_script::Register_Automation()) {
          starting = std::make_unique<TStarting_Main_Window>();
          Log("Start: automation serving");
          dde = std::make_unique<app_shell::TDDE_Server>(
              [] {
                const app_shell::TVLDR_Main_Form* form = app_shell::Main_Form();
                return form && !form->Starting_Up;
              },
              getuid());
          Log(dde->Register() ? "Start: DDE topics serving" : "Start: DDE topics not on the bus");
        } else {
          Log("Start: automation not on the bus");
        }
      } catch (const std::exception& e) {
        Log(std::string("Start: automation registration failed: ") + e.what());
      }

      foundation::Trace_Start_Up_Step("automation registered");
      Start_Companion();
      foundation::VAK_Write_String("Software\\Larkmoor\\Veldaro\\Program Path", Stored_Program_Path());
      // The memory reserve: a large block taken and given back around the small one. Neither is
      // read or written, so neither is cleared (clearing 2 MiB touched every page of it).
      auto large = std::make_unique_for_overwrite<char[]>(0x1FFC00);
      auto reserve = std::make_unique_for_overwrite<char[]>(4);
      large.reset();
      QGuiApplication::setApplicationDisplayName(kMain_Window_Caption);
      app_core::Set_Status(foundation::Msg_Configuring_Application_255(), 1);

      Hold_Before_Main_Window();
      Log("Start: main window");
      std::unique_ptr<app_shell::TVLDR_Main_Form> main_form;
      app_shell::Main_Error_Report().Starting_Up = true;
      try {
        main_form = std::make_unique<app_shell::TVLDR_Main_Form>();
      } catch (const std::exception& e) {
        // The settings or study-notes work the engine could not start with is named, and set
        // aside when the user agrees; any other failure is reported as it is.
        if (!Offer_Fixed_Work_Set_Aside(e.what())) Handle_Exception(e.what());
      }
      starting.reset();
      app_shell::Main_Error_Report().Starting_Up = false;
      foundation::Trace_Start_Up_Step("main window made");
      if (!main_form) {
        app_core::Set_Status("Shutting down", 0);
        Log("End: the start failed");
        dde.reset();
        app_script::Unregister_Automation();
        instance.release();
      } else if (main_form->No_Bible()) {
        // The user was told (message 380); the window is never shown, the end is an orderly one.
        app_core::Set_Status("Shutting down", 0);
        Log("End: no Bible installed");
        instance.release();
        foundation::VAK_Set_Flag(kClean_Marker);
        dde.reset();
        app_script::Unregister_Automation();
        main_form.reset();
      } else {
        Apply_Preference_Hook();
        Start_Screen_Places();
        Answer_Preferences_Dialog_Hook();
        Answer_Save_Source_Hook();
        Answer_Copyright_Notices_Hook();
        Answer_Work_Dialog_Hooks();
        Answer_Organize_Hook();
        Answer_View_Source_Hook();
        const std::unique_ptr<Traising_global_commands> raising = Raising_Hook();
        struct Tunhook {
          Traising_global_commands* hook;
          ~Tunhook() {
            if (hook) app_script::Set_Script_Executor(app_script::GLOBAL_CATEGORY, hook->Before);
          }
        } unhook{raising.get()};
        // After the raising hook, so that a raising command is logged before it raises.
        const std::unique_ptr<TGlobal_Command_Log> command_log = Start_Global_Command_Log();
        main_form->Free_Status = [] { Free_Status_Window(); };
        main_form->Offer_Startup_Hints = [](bool unclean_start) {
          const app_shell::TVLDR_Main_Form* shown = app_shell::Main_Form();
          app_dialogs::Offer_Startup_Hints(unclean_start, shown ? shown->windowTitle() : QString());
        };
        app_shell::TVLDR_Main_Form* form = main_form.get();
        std::unique_ptr<TStart_Up_Paints> paints;
        if (foundation::Start_Up_Traced()) paints = std::make_unique<TStart_Up_Paints>(form);
        main_form->Start_Up_Work_Done = [form, watch = paints.get()] {
          foundation::Trace_Start_Up_Step("start-up work done");
          if (watch) watch->Start_Up_Work_Done();
          Test_Hooks_After_Start_Up(*form);
        };
        foundation::VAK_Write_Integer("Software\\Larkmoor\\Veldaro\\Current Run", int32_t(main_form->winId()));
        app_core::Set_Status(foundation::Msg_Loading_Preferences_366(), 1);
        main_form->Finish_Start_Up();
        foundation::Trace_Start_Up_Step("start-up finished");
        app_core::Set_Status(foundation::Msg_Final_Initialization_315(), 100);
        main_form->setWindowTitle(kMain_Window_Caption);
        // A close asked while the start-up still ran (a HALT over the bus, say) has shut the
        // window down already: the program then ends instead of showing it again.
        int loop_status = 0;
        if (main_form->Closing()) {
          Log("Start: the main window was closed during the start-up");
        } else {
          main_form->show();
          foundation::Trace_Start_Up_Step("main window shown");
          Log("Start: message loop");
          loop_status = QApplication::exec();
        }
        const bool by_exception = main_form->Ended_By_Exception() || Ended_By_Exception();
        if (!main_form->Closing() || by_exception) main_form->close();
        Log("End: message loop ended");
        reserve.reset();
        instance.release();
        if (by_exception) {
          // What was stored is kept (the engine closes its works below); the next start is told
          // that this run did not end cleanly.
          Log("End: ended by an exception, no clean shut-down marked");
        } else {
          foundation::VAK_Set_Flag(kClean_Marker);
          Log("End: clean shut-down marked");
        }
        dde.reset();
        app_script::Unregister_Automation();
        main_form.reset();
        return by_exception || loop_status != 0 ? 1 : 0;
      }
      return 1;
    }();
  }
  Finalize_Units();
  return status;
}

}  // namespace kavrel
