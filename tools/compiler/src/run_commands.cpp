// The compiler's commands: one command on one file, the command line's command, the make by
// file age over the In Use list, batches of one command, and the buttons that start them.
#include <QApplication>
#include <QLabel>
#include <QTabWidget>

#include "engine_binding.h"
#include "foundation/message_table.h"
#include "main_form.h"
#include "make.h"
#include "platform/cp1252.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/ui/toolkit_text.h"
#include "texts.h"

namespace compiler {
namespace {

// Clears the busy flag when the command ends, also by an exception.
class TBusy_Scope {
 public:
  // The destructor writes false, not the earlier value, so two scopes on the same flag must not
  // nest: the inner one would clear it while the outer command still runs.
  explicit TBusy_Scope(bool& busy) : busy_(busy) { busy_ = true; }
  ~TBusy_Scope() { busy_ = false; }
  TBusy_Scope(const TBusy_Scope&) = delete;
  TBusy_Scope& operator=(const TBusy_Scope&) = delete;

 private:
  bool& busy_;
};

}  // namespace

// Windows paths are resolved and absolute paths kept; other names are put under folder_. With
// folder_ "/work", "a.ktx" becomes "/work/a.ktx"; a folder that already ends in a slash gets no
// second one, and an empty folder leaves the name as it is.
std::string TMainForm::Complete_Path(const std::string& file) const {
  if (platform::is_windows_path(file)) return platform::resolve_path(file);
  if (!file.empty() && file.front() == '/') return file;
  return folder_ + (folder_.empty() || folder_.back() == '/' ? "" : "/") + file;
}

bool TMainForm::Call_Engine(TCommand command, const std::string& stem) {
  Tcreator& engine = Get_Engine();
  // The counter runs on across commands, so only its change since this point says anything about
  // this one.
  const uint64_t errors_before = status_->Error_Count();
  const char* path = stem.c_str();
  bool failed = false;
  switch (command) {
    case CMD_MARK: engine.mark(path, status_.get()); break;
    case CMD_VERIFY: engine.verify(path, status_.get()); break;
    case CMD_COMPILE: failed = engine.compile(path, status_.get(), logger_.get()).Code != 0; break;
    case CMD_OPTIMIZE: engine.optimize(path, status_.get()); break;
    case CMD_BUILD: engine.build(path, status_.get()); break;
    case CMD_INDEX: engine.presearch(path, status_.get(), reinterpret_cast<void*>(uintptr_t{1})); break;
  }
  if (status_->Error_Count() != errors_before) failed = true;
  if (failed) outcome_.errors = true;
  return failed;
}

// The result says whether the command ran without being stopped; engine errors come back
// separately through failed, which may be null. A caller that passes no pointer therefore goes on
// after an engine error.
bool TMainForm::Run_Command(const std::string& file, TCommand command, bool* failed) {
  const std::string path = Complete_Path(file);
  // The log is chosen before anything can be reported, so that the warning below and the engine's
  // messages land in this work's log. It throws when the log cannot be created, and then the
  // command does not start.
  status_->Set_Log_File(path);
  Set_Status_Text(Progress_Word(command) + " " + path + "...");
  Compiler_PageControl->setCurrentWidget(Status_Sheet);
  FileLabel->setText(platform::ui::toolkit_text(path));
  show();
  const std::string stem = Without_Extension(path);
  // Clears a stop left over from an earlier command, which would otherwise end this one at its
  // first check.
  status_->Set_Abort(false);
  {
    TBusy_Scope busy(busy_);
    // A dynamic extension that no database library owns is noted where the work's messages go.
    if (command == CMD_COMPILE || Command_Kinds[command] == KIND_DYNAMIC) {
      const TDynamic_Extension dynamic = Dynamic_Extension();
      if (!dynamic.note.empty()) status_->warning(dynamic.note.c_str());
    }
    const bool engine_failed = Call_Engine(command, stem);
    if (failed) *failed = engine_failed;
  }
  // Log failures were held back while the engine ran and are thrown here, after the busy flag is
  // cleared. In that case the lines below do not run and the outcome is not marked as aborted.
  status_->Raise_Log_Failure();
  const bool completed = !status_->abort_requested();
  if (!completed) outcome_.aborted = true;
  return completed;
}

void TMainForm::Run_Command_Line_Command(const std::string& file, TCommand command) {
  if (!Check_Extension(file, Command_Kinds[command])) {
    outcome_.extension_refused = true;
    return;
  }
  status_->Clear_Messages();
  // The exception is noted in the status text and passed on, so the caller still has to handle it.
  // An engine error alone still ends with the done text; it shows in the outcome instead.
  try {
    Append_Status_Text(Text(Run_Command(file, command) ? MSG_DONE : MSG_ABORTED));
  } catch (...) {
    Append_Status_Text(Text(MSG_EXCEPTION));
    throw;
  }
}

// There is room for one command: queuing a second before the first is taken replaces it.
void TMainForm::Queue_Command(TCommand command, const std::string& file) {
  pending_ = true;
  pending_command_ = command;
  pending_file_ = file;
}

bool TMainForm::Take_Pending_Command(TCommand& command, std::string& file) {
  if (!pending_) return false;
  // The slot is emptied on taking, so a queued command is handed out once.
  pending_ = false;
  command = pending_command_;
  file = pending_file_;
  return true;
}

// Brings the target up to date by first doing the same for the kind it is made from, down to the
// source, which needs no work. A false result with failed set means an engine error; with failed
// empty it means the user stopped the step.
bool TMainForm::Make_Target(const std::string& file, TFile_Kind target, std::optional<TCommand>& failed) {
  if (target == KIND_SOURCE) return true;
  // Relies on TFile_Kind numbering the kinds in the order they are built, each made from the one
  // just before it.
  const TFile_Kind input = TFile_Kind(target - 1);
  if (!Make_Target(file, input, failed)) return false;
  // The ages are compared only after the input was made, so a step that has just renewed its input
  // also makes this target out of date.
  if (!Needs_Rebuild(Complete_Path(file), input, target)) {
    Compiler_PageControl->setCurrentWidget(Status_Sheet);
    return true;
  }
  // A step the engine reported an error in leaves nothing for the next step to build on.
  const auto step = [&](TCommand command) {
    bool engine_failed = false;
    // Returns without setting failed, which is how Make_In_Use tells a stop from an error.
    if (!Run_Command(file, command, &engine_failed)) return false;
    if (engine_failed) failed = command;
    return !engine_failed;
  };
  switch (target) {
    case KIND_DYNAMIC: return step(CMD_COMPILE);
    // A static work takes two commands; the build is skipped when optimize was stopped or reported
    // an error.
    case KIND_STATIC: return step(CMD_OPTIMIZE) && step(CMD_BUILD);
    default: return step(CMD_INDEX);
  }
}

void TMainForm::Make_In_Use(TFile_Kind target) {
  status_->Clear_Messages();
  try {
    // The names as they stand when the make starts: the lists stay usable while it runs.
    for (const std::string& file : Names(InUse_ListBox)) {
      std::optional<TCommand> failed;
      if (!Make_Target(file, target, failed)) {
        // The first file that does not come through ends the whole make, and the files after it in
        // the list are left as they are. The step is named only if it failed by an error.
        if (failed)
          Set_Status_Text(foundation::Substitute_2(Text(MSG_STEP_FAILED), Command_Name(*failed), file));
        else
          Append_Status_Text(Text(MSG_ABORTED));
        Compiler_PageControl->setCurrentWidget(Status_Sheet);
        return;
      }
    }
    Set_Status_Text(Text(MSG_MAKE_COMPLETE));
    QApplication::beep();
  } catch (...) {
    Append_Status_Text(Text(MSG_EXCEPTION));
    throw;
  }
}

// One file with the wrong extension rejects the whole selection. The list stays filled in that
// case, so callers must go by the result and not by the list.
bool TMainForm::Choose_Files(TFile_Kind kind, const std::string& description,
                             const std::string& pattern, std::vector<std::string>& files) {
  files = host_.Choose_Files(this, description, pattern, folder_);
  if (files.empty()) return false;
  for (const std::string& file : files)
    if (!Check_Extension(file, kind)) return false;
  return true;
}

void TMainForm::Run_Batch(TCommand command, TBatch_Source source) {
  std::vector<std::string> files;
  if (source == TBatch_Source::In_Use) {
    files = Names(InUse_ListBox);
    if (files.empty()) return;
  } else {
    const TFile_Kind kind = Command_Kinds[command];
    const std::string pattern = kind == KIND_DYNAMIC ? "*" + Dynamic_Extension().extension
                                                     : "*" + File_Kinds()[kind].extension;
    if (!Choose_Files(kind, Text(MSG_FIRST_KIND + kind), pattern, files)) return;
  }
  status_->Clear_Messages();
  try {
    for (const std::string& file : files) {
      // No failed pointer is passed, so an engine error in one file lets the batch go on with the
      // next; only a stop or an exception ends it early.
      if (!Run_Command(file, command)) {
        Append_Status_Text(Text(MSG_ABORTED));
        return;
      }
    }
    Append_Status_Text(Text(MSG_DONE));
  } catch (...) {
    Append_Status_Text(Text(MSG_EXCEPTION));
    throw;
  }
}

// The status display pumps window events while the engine works, so a button can be clicked in the
// middle of a command. Each handler that starts work asks here first, directly or through
// Run_Manual.
bool TMainForm::Refuse_While_Busy() {
  if (!busy_) return false;
  platform::message_box(Text(MSG_COMMAND_RUNNING).c_str(), "Veldaro Compiler", platform::MB_OK);
  return true;
}

void TMainForm::Verify_ButtonClick() {
  if (Refuse_While_Busy()) return;
  FileLabel->setText(platform::ui::toolkit_text(Text(MSG_STARTING)));
  Run_Batch(CMD_VERIFY, TBatch_Source::In_Use);
}

void TMainForm::Dynamic_ButtonClick() {
  if (Refuse_While_Busy()) return;
  FileLabel->setText(platform::ui::toolkit_text(Text(MSG_STARTING)));
  Make_In_Use(KIND_DYNAMIC);
}

void TMainForm::Static_ButtonClick() {
  if (Refuse_While_Busy()) return;
  FileLabel->setText(platform::ui::toolkit_text(Text(MSG_STARTING)));
  Make_In_Use(KIND_STATIC);
}

void TMainForm::Indexed_ButtonClick() {
  if (Refuse_While_Busy()) return;
  FileLabel->setText(platform::ui::toolkit_text(Text(MSG_STARTING)));
  Make_In_Use(KIND_INDEX);
}

// Runs the one command on the chosen files whatever their ages, unlike the make, which skips
// targets that are up to date.
void TMainForm::Run_Manual(TCommand command) {
  if (Refuse_While_Busy()) return;
  Run_Batch(command, TBatch_Source::Chosen);
}

void TMainForm::MarkReferences_ButtonClick() { Run_Manual(CMD_MARK); }
void TMainForm::ManualVerify_ButtonClick() { Run_Manual(CMD_VERIFY); }
void TMainForm::ManualCompile_ButtonClick() { Run_Manual(CMD_COMPILE); }
void TMainForm::ManualOptimize_ButtonClick() { Run_Manual(CMD_OPTIMIZE); }
void TMainForm::ManualStatic_ButtonClick() { Run_Manual(CMD_BUILD); }
void TMainForm::ManualIndex_ButtonClick() { Run_Manual(CMD_INDEX); }

void TMainForm::Edit_ButtonClick() {
  if (Refuse_While_Busy()) return;
  std::vector<std::string> files;
  if (!Choose_Files(KIND_SOURCE, Text(MSG_FIRST_KIND + KIND_SOURCE), "*.ktx", files)) return;
  status_->Clear_Messages();
  try {
    for (const std::string& file : files) {
      const int result = host_.Shell_Open(file);
      // Results up to 32 are errors, after the convention of the Windows ShellExecute call. The
      // first one ends the loop, so the remaining files are not opened.
      if (result <= 32) {
        platform::message_box(Shell_Open_Error_Text(result).c_str(), Text(MSG_ERROR).c_str(),
                              platform::MB_OK);
        return;
      }
    }
  } catch (...) {
    Append_Status_Text(Text(MSG_EXCEPTION));
    throw;
  }
}

// Compares without regard to the case of ASCII letters. On a mismatch it tells the user itself, so
// callers only have to give up.
bool Check_Extension(const std::string& file, TFile_Kind kind) {
  const std::string& expected = File_Kinds()[kind].extension;
  if (platform::ascii_iequals(File_Extension(file), expected)) return true;
  QApplication::beep();
  platform::message_box(foundation::Substitute_2(Text(MSG_EXPECTED_EXTENSION), expected, file).c_str(),
                        Text(MSG_INVALID_EXTENSION).c_str(), platform::MB_OK);
  return false;
}

// Looks the code up in a table of message numbers: code 2 gives message 48, while a code not
// listed, such as 7, gives message 62.
std::string Shell_Open_Error_Text(int code) {
  static const std::pair<int, int32_t> kTexts[] = {{0, 47},  {2, 48},  {3, 49},  {11, 50}, {5, 51},
                                                    {27, 52}, {30, 53}, {29, 54}, {28, 55}, {32, 56},
                                                    {31, 58}, {8, 59},  {26, 61}};
  for (const auto& [error, message] : kTexts)
    if (error == code) return Text(message);
  return Text(62);
}

}  // namespace compiler
