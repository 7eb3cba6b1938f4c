/*
 * Connects the print and note editing commands of the script layer with the Qt dialogs they need.
 * Start_Edit_Print_Commands creates one Tprogram_dialogs, lends it to the script layer as both
 * dialog faces, and registers a handler for each listed command number. A command runs in the
 * script layer and calls back through a face when it needs an answer from the user; note commands
 * then log the state of the note. Finish_Edit_Print_Commands withdraws the handlers and faces
 * before it destroys the object.
 */
#include "app_dialogs/edit_print_commands.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <array>
#include <memory>

#include "app_dialogs/edit_link_form.h"
#include "app_dialogs/print_options_dialog.h"
#include "app_dialogs/word_count_form.h"
#include "app_dialogs/spelling_form.h"
#include "app_dialogs/symbol_picker.h"
#include "app_core/current_pane.h"
#include "app_core/command_state.h"
#include "app_display/default_printer.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/command_names.h"
#include "app_script/global_print_commands.h"
#include "app_script/note_edit_commands.h"
#include "app_script/pane_control.h"
#include "foundation/message_log.h"
#include "app_shell/shell_global_commands.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

// Start and Finish both walk these two tables, so a number added here is registered and withdrawn
// without further changes.
constexpr int32_t PRINT_NUMBERS[] = {247, 248, 249, 250, 253, 254, 255, 256, 257, 258};
constexpr int32_t NOTE_NUMBERS[] = {114, 115, 116, 117, 118, 119, 120, 124, 125, 128, 129,
                                    130, 131, 132, 133, 134, 136, 137, 138, 141, 142};

// The control that has the focus when a dialog opens gets it back when the dialog is gone, so
// that the editor commands that follow (typed keys, a macro's editor commands) act on the note
// even where the window system gives the focus to no window of the program.
class Tfocus_kept {
 public:
  // Must be constructed before the dialog opens, since it records the focus of that moment; the
  // destructor gives it back on every way out of the method.
  Tfocus_kept()
      : destination_(app_core::Current_Control()), control_(app_core::Focused_Control()) {}
  ~Tfocus_kept() {
    // Both members are QPointers, which turn null when their widget is destroyed, so a control
    // that vanished while the dialog was open is skipped.
    if (control_) control_->setFocus();
    // Asked after setFocus: the remembered destination is put in place only if there is still no
    // current control, and does not displace one that is.
    if (destination_ && !app_core::Current_Control()) app_core::Set_Focus_Destination(destination_);
  }
  Tfocus_kept(const Tfocus_kept&) = delete;
  Tfocus_kept& operator=(const Tfocus_kept&) = delete;

 private:
  QPointer<QWidget> destination_, control_;
};

// The script layer sees this object only through its two faces and holds plain pointers to it; the
// object must outlive their registration.
class Tprogram_dialogs final : public app_script::TPrint_Dialogs_Face, public app_script::TNote_Edit_Dialogs_Face {
 public:
  app_script::TPrint_Request Print_Dialog(QPrinter& printer) override {
    if (!print_dialog_) {
      print_dialog_ = std::make_unique<QPrintDialog>(&printer, QApplication::activeWindow());
      // The limits are set once, when the dialog is made, and stay with it for later calls.
      print_dialog_->setMinMax(app_script::PRINT_FIRST_PAGE, app_script::PRINT_LAST_PAGE);
      // Setting the options replaces Qt's defaults: printing to a PDF file stays offered.
      print_dialog_->setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile);
    }
    app_script::TPrint_Request request;
    if (print_dialog_->exec() != QDialog::Accepted) return request;
    request.Accepted = true;
    // From and To are filled only for a chosen page range; otherwise they keep the values a new
    // request has.
    if (printer.printRange() == QPrinter::PageRange) {
      request.From = printer.fromPage();
      request.To = printer.toPage();
    }
    // Keeps the number of copies at 1 or more, whatever the printer reports.
    request.Copies = std::max(1, printer.copyCount());
    return request;
  }
  void Print_Setup(QPrinter& printer) override {
    QPageSetupDialog setup(&printer, QApplication::activeWindow());
    setup.exec();
  }
  int32_t Print_Choice(const app_script::TVLDR_Control& pane) override {
    // Each option is offered when the pane has its command enabled.
    std::array<bool, 7> enabled = {};
    // The index is the option's code: entry 3 tells whether the command in
    // PRINT_OPTION_COMMANDS[3] is enabled. The table needs at least as many entries as this array.
    for (size_t code = 0; code < enabled.size(); ++code)
      enabled[code] = pane.Is_Command_Enabled(app_core::TTools_List::Slot_Of(PRINT_OPTION_COMMANDS[code]));
    TPrintOptionsDlg dialog(enabled, QApplication::activeWindow());
    const int32_t code = dialog.Run();
    // A negative code means that the dialog was cancelled; it is passed on to the caller
    // unchanged.
    foundation::Log_Message("Print options: " + (code < 0 ? std::string("cancelled") : "code " + std::to_string(code) + " chosen"),
                            foundation::LOG_Other);
    return code;
  }

  // The first name is preselected and no other text can be typed. An empty result means cancelled,
  // so an empty entry among the names could not be told from that.
  std::string Choose_Name(const std::string& caption, const std::vector<std::string>& names) override {
    const Tfocus_kept focus;
    QStringList shown;
    for (const std::string& name : names) shown << platform::ui::toolkit_text(name);
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(QApplication::activeWindow(), platform::ui::toolkit_text(caption), QString(), shown, 0, false, &ok);
    return ok ? platform::ui::stored_text(chosen) : std::string();
  }
  std::string Ask_Text(const std::string& caption, const std::string& prompt) override {
    const Tfocus_kept focus;
    bool ok = false;
    const QString typed = QInputDialog::getText(QApplication::activeWindow(), platform::ui::toolkit_text(caption),
                                                platform::ui::toolkit_text(prompt), QLineEdit::Normal, QString(), &ok);
    // Cancelling and accepting an empty line both give an empty string.
    return ok ? platform::ui::stored_text(typed) : std::string();
  }
  std::string File_Name(bool for_saving) override {
    const Tfocus_kept focus;
    const QString filter = "Text files (*.txt);;All files (*)";
    const QString chosen = for_saving ? QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), QString(), filter)
                                      : QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(), filter);
    foundation::Log_Message(std::string("Note file ") + (for_saving ? "to save: " : "to load: ") +
                                (chosen.isEmpty() ? std::string("none") : chosen.toStdString()),
                            foundation::LOG_Other);
    // An empty name means that no file was chosen. The path is passed on as UTF-8 and does not go
    // through stored_text as typed texts do.
    return chosen.toStdString();
  }
  int32_t Choose_Symbol() override {
    const Tfocus_kept focus;
    TInsert_Symbol_Form dialog(QApplication::activeWindow());
    // Returns -1 when no symbol was accepted.
    return dialog.exec() == app_shell::mrOk ? dialog.Code() : -1;
  }
  bool Edit_Link(std::string& text, std::string& address) override {
    const Tfocus_kept focus;
    // Made on first use and kept for the run.
    if (!link_form_) link_form_ = std::make_unique<TEdit_Link_Form>(QApplication::activeWindow());
    // The form still holds what was last typed, so each call fills it anew before it is shown.
    link_form_->Start(platform::ui::toolkit_text(text), platform::ui::toolkit_text(address));
    // Leaves both arguments untouched on cancel; they are overwritten only after OK.
    if (link_form_->exec() != QDialog::Accepted) return false;
    text = platform::ui::stored_text(link_form_->Link_Text->text());
    address = platform::ui::stored_text(link_form_->URL->text());
    return true;
  }
  void Show_Word_Count(const app_script::TWord_Count& count) override {
    const Tfocus_kept focus;
    foundation::Log_Message("Word count: " + std::to_string(count.Words) + " words, " + std::to_string(count.Paragraphs) +
                                " paragraphs, " + std::to_string(count.Characters_With_Spaces) + " characters with blanks, " +
                                std::to_string(count.Characters) + " without",
                            foundation::LOG_Other);
    TWord_Count_Form form(QApplication::activeWindow());
    form.Set_Figures(count.Words, count.Characters, count.Characters_With_Spaces, count.Paragraphs);
    form.exec();
  }
  // The judge and the abbreviation setting come from the same spelling form, which
  // Finish_Edit_Print_Commands frees separately because this class does not own it.
  app_script::TSpell_Judge& Spelling_Judge() override { return Spell_Check_Form(); }
  bool Ignore_Book_Abbreviations() override { return Spell_Check_Form().Ignore_Book_Abbreviations(); }

 private:
  std::unique_ptr<QPrintDialog> print_dialog_;
  std::unique_ptr<TEdit_Link_Form> link_form_;
};

// Sole owner of the dialogs object; null before Start_Edit_Print_Commands and after
// Finish_Edit_Print_Commands.
std::unique_ptr<Tprogram_dialogs> dialogs;

// A text on one log line: carriage returns and line feeds shown as \r and \n.
std::string one_line(const std::string& text) {
  std::string line;
  for (const char c : text) line += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
  return line;
}

// After a note command the message log tells what the pane's note (or the current pane's) holds: its text, its
// source (the links as the tags they are) and whether it is modified, so that a run of the
// program shows what each command did.
void log_note_command(int32_t number, app_script::TVLDR_Control* pane) {
  std::string line = "Note command " + std::to_string(number) + " " + app_script::Script_Command_Name(number) + ":";
  if (pane == nullptr) pane = app_script::Current_VLDR_Pane();
  display::TVLDR_Virtual_Editor* editor = pane ? pane->Editor() : nullptr;
  if (editor == nullptr) {
    foundation::Log_Message(line + " no note", foundation::LOG_Other);
    return;
  }
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  // The end of the last paragraph closes the range to be read; a note without paragraphs gives the
  // empty range 0 to 0.
  const int32_t end = ve.Paragraph_Count() > 0 ? ve.Paragraph_End_Position(ve.Paragraph_Count() - 1) : 0;
  line += std::string(pane->Is_Editing() ? " editing" : " not editing") + (ve.Get_Modified() ? " modified" : "");
  // A note that cannot be read must not make the command fail for the sake of its log line. The
  // whole right side is evaluated before anything is appended, so an exception leaves no
  // half-written text in the line.
  try {
    line += " text \"" + one_line(app_script::Editor_Plain_Text(ve, 0, end)) + "\" source \"" +
            one_line(app_script::Editor_Source_Text(ve, pane->Work_Index(), 0, end, pane->Saved_Iterator)) + "\"";
  } catch (const std::exception& error) {
    line += std::string(" unreadable: ") + error.what();
  }
  foundation::Log_Message(line, foundation::LOG_Other);
}

}  // namespace

void Start_Edit_Print_Commands() {
  // The object has to exist before its pointer is handed out as a face below.
  dialogs = std::make_unique<Tprogram_dialogs>();
  app_script::Set_Print_Dialogs_Face(dialogs.get());
  // A job that finds no printer offers Qt's print dialog, where a PDF file may be chosen.
  display::Set_Print_Dialog_Offer([](QPrinter& printer) {
    const Tfocus_kept focus;
    return platform::print::Print_Dialog(printer, QApplication::activeWindow(), false);
  });
  app_script::Set_Note_Edit_Dialogs_Face(dialogs.get());
  for (int32_t number : PRINT_NUMBERS)
    app_shell::Set_Global_Command_Handler(
        number, [number](app_script::TScript_Control*, app_script::TScript_Cell&) { app_script::Run_Print_Command(number); });
  for (int32_t number : NOTE_NUMBERS)
    app_shell::Set_Global_Command_Handler(number, [number](app_script::TScript_Control* control, app_script::TScript_Cell&) {
      // Gives null when the command came without a control or from one of another kind;
      // log_note_command then falls back to the current pane.
      auto* pane = dynamic_cast<app_script::TVLDR_Control*>(control);
      app_script::Run_Note_Edit_Command(number, pane);
      // Logged after the command has run, so the line shows the note as the command left it.
      log_note_command(number, pane);
    });
}

void Finish_Edit_Print_Commands() {
  for (int32_t number : PRINT_NUMBERS) app_shell::Set_Global_Command_Handler(number, nullptr);
  for (int32_t number : NOTE_NUMBERS) app_shell::Set_Global_Command_Handler(number, nullptr);
  // The faces are set to null before dialogs.reset() below; in the other order the script layer
  // would for a while hold pointers to a destroyed object.
  app_script::Set_Print_Dialogs_Face(nullptr);
  display::Set_Print_Dialog_Offer(nullptr);
  app_script::Set_Note_Edit_Dialogs_Face(nullptr);
  Free_Spell_Check_Form();
  dialogs.reset();
}

}  // namespace app_dialogs
