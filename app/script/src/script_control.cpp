/*
 * Runs the commands of a script control. A sent command passes through its pre-notification, then
 * its body, then its post-notification; the body is either the control's own handler or a script
 * bound in the command table. Script bodies are unpacked from a single cell into typed arguments,
 * run, and their answer is packed back into the cell. Since a script can ask for the control's
 * destruction, a nesting count and a shared alive flag decide when deletion happens and whether
 * the control may still be touched.
 */
#include "app_script/script_control.h"

#include <cstdlib>

#include "app_core/application_errors.h"
#include "app_core/program_flags.h"
#include "app_script/command_names.h"
#include "app_script/control_retirement.h"
#include "app_script/dispatcher.h"
#include "app_script/execute_script.h"
#include "app_script/script_class.h"
#include "app_script/script_stack.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"

namespace app_script {

namespace {

// Closes the log level a line opened, on every path.
class Tlog_level {
 public:
  Tlog_level() = default;
  ~Tlog_level() { foundation::Log_Outdent(); }
  Tlog_level(const Tlog_level&) = delete;
  Tlog_level& operator=(const Tlog_level&) = delete;
};

bool in_range(int32_t number, int32_t first, int32_t last) { return number >= first && number <= last; }

// The commands whose sender passes the sending control.
bool carries_control(int32_t n) {
  // No number is both here and in carries_value, so the order in which Run_Command tests the two
  // does not matter.
  return n == 0 || n == 1 || n == 10 || n == 11 || in_range(n, 22, 30) || n == 39 || n == 43;
}

// The commands whose per-command operation receives the cell's integer or record reference.
bool carries_value(int32_t n) {
  return n == 6 || n == 7 || n == 12 || in_range(n, 15, 20) || in_range(n, 31, 38) || n == 42 || n == 51 ||
         n == 53 || n == 60 || n == 61 || n == 68 || n == 79 || in_range(n, 84, 86) || n == 91 || n == 92 ||
         n == 95 || in_range(n, 97, 99) || n == 112;
}

// The commands whose sender passes an integer, a flag or a record that the per-command operation
// receives: those whose operation hands the value on, and the install block and test dispatch,
// which the operation receives without handing them on.
bool passes_content(int32_t n) { return carries_value(n) || n == Script_Install || n == Script_Test_Dispatch; }

// The cell borrows the string's buffer: it is valid only while that string lives unchanged. Empty
// text becomes 0, which text_of_cell turns back into an empty string.
TScript_Cell text_cell(const std::string& text) {
  return text.empty() ? 0 : reinterpret_cast<TScript_Cell>(text.c_str());
}

std::string text_of_cell(TScript_Cell cell) {
  return cell ? std::string(reinterpret_cast<const char*>(cell)) : std::string();
}

}  // namespace

TNotification_Target Make_Notification_Target(TScript_Control* control, int32_t code) {
  return TNotification_Target{control, code};
}

// False sends Execute_Command straight to the script with the caller's cell, without unpacking
// arguments or packing an answer.
bool Has_Command_Operation(int32_t number) {
  if (number < 0 || number >= BUILT_IN_COMMAND_COUNT) return false;
  return !(in_range(number, 107, 109) || number == 113 || number == 146 || number == 147 ||
           in_range(number, 151, 154));
}

// A Number of -1 marks a command as unbound, so a new control handles every built-in command
// through Handle_Command until a script is bound.
TScript_Control::TScript_Control(QWidget* parent) : display::TLayout(parent) {
  command_table_.fill(TScript_Id{-1, -1});
}

// Send_Command frames still running hold their own share of this flag and read it after the
// control is gone.
TScript_Control::~TScript_Control() { *alive_ = false; }

// The name is kept even when no class is found, and script_class_ is then null. A leading asterisk
// is logged but does not stop the lookup. The class pointer is borrowed from the list.
void TScript_Control::Set_Script_Name(const std::string& name) {
  script_name_ = name;
  if (!name.empty() && name[0] == '*') app_core::Log_Error(foundation::Msg_Class_Name_Starts_With_Asterisk_286());
  TScript_Class* found = nullptr;
  Find_Script_Class_By_Name(name, &found);
  script_class_ = found;
}

void TScript_Control::Leave_Script_Class() {
  script_name_.clear();
  script_class_ = nullptr;
}

// With a name set, this only checks the registry and logs; script_class_ is not looked up again.
// Without name or class, the control gets a private class that it owns, so that script_class_ is
// not null.
void TScript_Control::Ensure_Script_Class() {
  if (app_core::Shutting_Down) return;
  if (!script_name_.empty()) {
    if (Script_Class_List().Find_Name(script_name_) < 0)
      app_core::Log_Error("Class " + script_name_ + " not defined");
  } else if (!script_class_) {
    private_class_ = std::make_unique<TScript_Class>();
    script_class_ = private_class_.get();
  }
}

// The target receives this control in a local cell, so what it writes there does not reach the
// command's own cell. It gets a full Send_Command, with its own notifications. Callers check that
// Target is not null. After the send only the log guard runs, because this control may have been
// deleted by then.
void TScript_Control::Notify(const TNotification_Target& target, const char* kind, int32_t command) {
  foundation::Log_Message(Script_Command_Name(command) + kind + target.Target->Script_Name() + "," +
                              std::to_string(target.Code % 500) + ") for " + script_name_,
                          foundation::LOG_Scripts);
  Tlog_level level;
  TScript_Cell cell = reinterpret_cast<TScript_Cell>(this);
  target.Target->Send_Command(target.Code, cell);
}

void TScript_Control::Send_Command(int32_t code, TScript_Cell& cell) {
  // A copy of the shared flag, because the member itself disappears with the control.
  const std::shared_ptr<bool> alive = alive_;
  // Runs last on every path: a destruction asked for while the command ran happens now, unless
  // another command on the control is still running.
  struct Tpending_destruction {
    // Declared before the stack entry and the nesting guard, so its destructor runs after theirs
    // and sees the lowered count.
    TScript_Control* control;
    const std::shared_ptr<bool>& alive;
    ~Tpending_destruction() {
      if (*alive && control->destroy_pending_ && control->nesting_count_ == 0) delete control;
    }
  } pending{this, alive};
  TScript_Stack_Entry entry;
  struct Tnesting {
    TScript_Control* control;
    const std::shared_ptr<bool>& alive;
    bool counted = true;
    // Can be called early and again by the destructor: counted makes sure the count goes down
    // once, and alive keeps it from touching a deleted control.
    void End() {
      if (counted && *alive) --control->nesting_count_;
      counted = false;
    }
    ~Tnesting() { End(); }
  } nesting{this, alive};
  ++nesting_count_;

  // Drops the class part of the code and keeps the sign in v: -1507 gives n = 7 and v = -7.
  // Widening to 64 bits first keeps the absolute value defined for the smallest int32_t.
  const int32_t n = int32_t(std::llabs(int64_t(code)) % 500);
  const int32_t v = code < 0 ? -n : n;
  const bool pushed = !app_core::Shutting_Down;
  if (pushed) entry.Push(Script_Category_Of(code), n);

  const TNotification_Target pre = pre_notifications_[size_t(n)];
  if (pre.Target) Notify(pre, " pre-notification to (", v);

  // Suppression skips the body but not the notifications. A negative code runs the body even when
  // the command is suppressed.
  if (!Is_Command_Suppressed(n) || v < 0) {
    const TScript_Id bound =
        n < BUILT_IN_COMMAND_COUNT ? command_table_[size_t(n)] : Make_Script_Id(-1, v);
    if (bound.Number == -1) {
      Handle_Command(v, cell);
    } else {
      // The command's id is on the stack already: the Execute_Script its body reaches does not
      // push it again. The mark is taken back after the body, so that it never passes to an
      // unrelated command run later.
      struct Tpushed_mark {
        explicit Tpushed_mark(bool set) {
          if (set) Script_Stack().Set_Already_Pushed(true);
        }
        ~Tpushed_mark() {
          // The stack may be gone once the body has run, and an exception leaving a destructor
          // would end the program.
          try {
            Script_Stack().Set_Already_Pushed(false);
          } catch (const EScript_Stack_Missing&) {
          }
        }
      } mark(pushed);
      Execute_Command(bound, cell);
    }
  }

  // Lowered before the post-notification, so that its receiver can destroy this control at once
  // when no other command is running on it. During the pre-notification and the body, Destroy only
  // records the request.
  nesting.End();
  // Copied out of the table, since the control and its table may vanish during the call.
  const TNotification_Target post = post_notifications_[size_t(n)];
  if (post.Target) Notify(post, " post-notification to (", v);
  // The control may be gone now: only the script stack is touched from here on.
  entry.Pop();
}

void TScript_Control::Send_Command(int32_t code) {
  TScript_Cell cell = No_Argument;
  Send_Command(code, cell);
}

void TScript_Control::Handle_Command(int32_t, TScript_Cell&) {}

// The command run is the one in the bound id, which need not be the one sent. When it has an
// operation, only Number % 500 is used further.
void TScript_Control::Execute_Command(const TScript_Id& id, TScript_Cell& cell) {
  const int32_t number = id.Number % 500;
  foundation::Log_Message(Script_Command_Name(number) + " execution for " + script_name_, foundation::LOG_Scripts);
  Tlog_level level;
  if (!Has_Command_Operation(number)) {
    TScript_Id target = id;
    // A number below 500 is relative to the class: 108 with a base code of 1500 becomes 1608.
    // Larger numbers already include a base.
    if (id.Number < 500) target.Number = number + Base_Code();
    Run_Script_For_Command(target, this, cell);
    return;
  }
  TCommand_Arguments arguments;
  TCommand_Answer answer;
  switch (number) {
    case Script_Contents:
      arguments.Flag = cell != 0;
      Run_Command(number, arguments, answer);
      // Kept in a member because the cell will point into it after this method returns. The
      // pointer holds until the member is next changed.
      Contents_Text = answer.Text;
      cell = text_cell(Contents_Text);
      return;
    case Script_RTF_Contents:
      Run_Command(number, arguments, answer);
      RTF_Text = answer.Text;
      cell = text_cell(RTF_Text);
      return;
    case Script_Kavrel_Contents:
      Run_Command(number, arguments, answer);
      Engine_Contents_Text = answer.Text;
      cell = text_cell(Engine_Contents_Text);
      return;
    case Script_Help:
      // Only exactly 1 sets the flag here, while the other flag commands accept any nonzero cell.
      arguments.Flag = cell == 1;
      break;
    case Script_Key_Changed:
    case Script_Exit_Editing:
      arguments.Flag = cell != 0;
      break;
    case Script_Create_Debugger:
    case Script_Child_Notification:
      // Passes the address of the caller's cell rather than a copy of its value.
      arguments.Cell = &cell;
      break;
    case Script_Query_Print:
      Run_Command(number, arguments, answer);
      // Yes is given back as -1 and no as 0.
      cell = answer.Yes ? -1 : 0;
      return;
    case Script_Get_Next_Pane_Reference_Work:
      Run_Command(number, arguments, answer);
      cell = answer.Value;
      return;
    case Script_Display_Missing_Key:
      // A zero cell means no record was sent, and the arguments keep their defaults.
      if (const auto* record = reinterpret_cast<const TMissing_Key_Record*>(cell)) {
        arguments.Text_1 = record->Text_1;
        arguments.Text_2 = record->Text_2;
        arguments.Byte = record->Flag;
      }
      break;
    case Script_Navigate:
      arguments.Text = reinterpret_cast<const char*>(cell);
      Run_Command(number, arguments, answer);
      // A yes leaves the caller's cell as it was; only a refusal clears it.
      if (!answer.Yes) cell = 0;
      return;
    case Script_Search_For_SubKey:
      if (const auto* info = reinterpret_cast<const TSub_Key_Info*>(cell)) {
        arguments.Value = info->Value;
        arguments.Text_1 = info->Text;
      }
      break;
    default:
      if (passes_content(number)) arguments.Value = cell;
      break;
  }
  Run_Command(number, arguments, answer);
}

// Does the reverse of Execute_Command: packs the typed arguments into a cell, runs the script
// under this control's own base code, and reads the answer from the cell afterwards.
void TScript_Control::Run_Command(int32_t number, const TCommand_Arguments& arguments, TCommand_Answer& answer) {
  // No script runs for these two and the answer stays as it came in.
  if (number == Script_RTF_Contents || number == Script_Kavrel_Contents) return;
  const TScript_Id id = Make_Script_Id(-1, Base_Code() + number);
  if (number == Script_Create_Debugger || number == Script_Child_Notification) {
    Run_Script_For_Command(id, this, arguments.Cell ? *arguments.Cell : No_Argument);
    return;
  }
  if (number == Script_Display_Missing_Key) {
    // The record lives on this stack frame, so the script may use its address only while it runs.
    // Changes made to the record are not copied back.
    TMissing_Key_Record record{arguments.Text_1, arguments.Text_2, arguments.Byte};
    TScript_Cell cell = reinterpret_cast<TScript_Cell>(&record);
    Run_Script_For_Command(id, this, cell);
    return;
  }
  if (number == Script_Search_For_SubKey) {
    TSub_Key_Info info{int32_t(arguments.Value), arguments.Text_1};
    TScript_Cell cell = reinterpret_cast<TScript_Cell>(&info);
    Run_Script_For_Command(id, this, cell);
    return;
  }
  TScript_Cell cell = 0;
  // The encoding differs by command: a set flag is 1 for contents and help, -1 for leaving
  // editing, and the control's address for a changed key. Commands in none of these groups send 0.
  if (carries_control(number))
    cell = reinterpret_cast<TScript_Cell>(this);
  else if (carries_value(number))
    cell = arguments.Value;
  else if (number == Script_Contents || number == Script_Help)
    cell = arguments.Flag ? 1 : 0;
  else if (number == Script_Exit_Editing)
    cell = arguments.Flag ? -1 : 0;
  else if (number == Script_Key_Changed)
    cell = arguments.Flag ? reinterpret_cast<TScript_Cell>(this) : 0;
  Run_Script_For_Command(id, this, cell);
  switch (number) {
    case Script_Contents:
      answer.Text = text_of_cell(cell);
      break;
    case Script_Query_Print:
    case Script_Navigate:
      answer.Yes = cell != 0;
      break;
    case Script_Get_Next_Pane_Reference_Work:
      answer.Value = cell;
      break;
    default:
      break;
  }
}

// Goes directly to Execute_Command: no notifications, no suppression check and no raised nesting
// count. Whatever ends up in the cell is dropped.
void TScript_Control::Run_Script_With(const TScript_Id& id, TScript_Control* control) {
  TScript_Cell cell = reinterpret_cast<TScript_Cell>(control);
  Execute_Command(id, cell);
}

// Binding the number -1 returns the command to Handle_Command. An index outside the table is
// ignored, and Get_Command_Binding answers such an index as if it were unbound.
void TScript_Control::Bind_Command_Script(int32_t index, int32_t category, int32_t number) {
  if (index < 0 || index >= BUILT_IN_COMMAND_COUNT) return;
  command_table_[size_t(index)] = TScript_Id{category, number};
}

TScript_Id TScript_Control::Get_Command_Binding(int32_t index) const {
  if (index < 0 || index >= BUILT_IN_COMMAND_COUNT) return TScript_Id{-1, -1};
  return command_table_[size_t(index)];
}

void TScript_Control::Set_Command_Suppressed(int32_t index, bool suppressed) {
  if (index < 0 || index >= NOTIFICATION_SLOTS) return;
  suppressed_[size_t(index)] = suppressed;
}

// Out of range counts as not suppressed.
bool TScript_Control::Is_Command_Suppressed(int32_t index) const {
  if (index < 0 || index >= NOTIFICATION_SLOTS) return false;
  return suppressed_[size_t(index)];
}

void TScript_Control::Set_Post_Notification(int32_t index, const TNotification_Target& target) {
  if (index < 0 || index >= NOTIFICATION_SLOTS) {
    app_core::Log_Error("Attempt to set out-of-range post-notification");
    return;
  }
  // A full code must belong to the target's class: 1507 fits a base code of 1500, since both give
  // 3 when divided by 500, but not 2000, which gives 4. Codes below 500 and targets without a
  // script name skip this test. A null target is accepted and clears the slot.
  if (target.Target && !target.Target->Script_Name().empty() && target.Code >= 500 &&
      target.Code / 500 != target.Target->Base_Code() / 500) {
    app_core::Log_Error("Attempt to set post-notification for another class");
    return;
  }
  post_notifications_[size_t(index)] = target;
}

TNotification_Target TScript_Control::Get_Pre_Notification(int32_t index) const {
  if (index < 0 || index >= NOTIFICATION_SLOTS) {
    app_core::Log_Error("Attempt to get out-of-range pre-notification");
    return {};
  }
  return pre_notifications_[size_t(index)];
}

TNotification_Target TScript_Control::Get_Post_Notification(int32_t index) const {
  if (index < 0 || index >= NOTIFICATION_SLOTS) {
    app_core::Log_Error("Attempt to get out-of-range post-notification");
    return {};
  }
  return post_notifications_[size_t(index)];
}

bool TScript_Control::Is_Class_Code(int32_t code) const {
  return script_class_ && (code == script_class_->Base_Code || code == script_class_->Alternate_Code);
}

// 0 stands for a control without a class; Register_Class refuses that value, so no class
// registered there has it.
int32_t TScript_Control::Base_Code() const { return script_class_ ? script_class_->Base_Code : 0; }

// True means the object no longer exists and must not be touched. False means a command is still
// running; the outermost Send_Command then deletes the control as it finishes.
bool TScript_Control::Destroy() {
  if (nesting_count_ > 0) {
    destroy_pending_ = true;
    app_core::Report_Application_Error("Attempt to destroy TScript_Control in unsynchronized manner");
    return false;
  }
  delete this;
  return true;
}

void TScript_Control::Request_Focus() { Set_Focus_Destination(this); }

void TScript_Control::Discard_Control(QWidget* control) {
  if (!control) return;
  // Read before setParent clears it, because both the layout cleanup and the choice of how to
  // dispose of the control depend on it.
  QWidget* parent = control->parentWidget();
  if (auto* layout = dynamic_cast<display::TLayout*>(parent)) layout->Remove_Constraints(control);
  control->setParent(nullptr);
  if (parent) {
    Retire_Control(control);
  } else if (auto* script = dynamic_cast<TScript_Control*>(control)) {
    // Goes through Destroy instead of delete, so that a control with a running command is kept
    // until that command ends.
    script->Destroy();
  } else {
    delete control;
  }
}

bool TScript_Control::Pane_Work(int32_t&) const { return false; }

bool TScript_Control::Refuses_Change() const { return false; }

}  // namespace app_script
