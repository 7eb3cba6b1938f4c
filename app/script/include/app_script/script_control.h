#pragma once
// The scriptable control from which the content control of every pane and window is derived:
// a constraint layout with one road by which every command reaches it, Send_Command.
//
// On that road the control consults its suppression flags, its pre- and post-notification tables
// and its command table, so that a window template can, per pane and per command, silence a
// command, send it to its own template script instead of the pane's built-in handler, or be told
// before and after a child pane runs it. Every step is written to the message log (category
// Scripts, indented by nesting), and every running command is on the script stack.
//
// Numbers 0 to 155 are the built-in commands, 156 to 499 the template's own (user) commands; a
// code of 500 or more names command (code mod 500) of a template's block; a negative code is an
// indirect command, which runs even when suppressed.
//
// The nesting count and the script stack entry of a command are restored on every path, an
// exception included, so that one failing command never leaves the control refusing others.
// A control that is asked to go away (Destroy) while a command on it runs goes away once the
// last of its commands has ended.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app_display/layout.h"
#include "app_script/script_ids.h"

namespace app_script {

class TScript_Class;
class TScript_Control;
struct TDispatch;

inline constexpr int32_t NOTIFICATION_SLOTS = 500;

struct TNotification_Target {
  TScript_Control* Target = nullptr;
  int32_t Code = 0;
};
TNotification_Target Make_Notification_Target(TScript_Control* control, int32_t code);

// The record Script_Display_Missing_Key carries.
struct TMissing_Key_Record {
  std::string Text_1;
  std::string Text_2;
  uint8_t Flag = 0;
};
// The record Script_Search_For_SubKey carries.
struct TSub_Key_Info {
  int32_t Value = 0;
  std::string Text;
};
// What Script_Dispatcher, Script_Test_Dispatch and Script_Set_And_Focus carry.
struct TDispatch_Script_Record;

// Private data a template's builder hangs on its pane; released with the control.
class TPane_Data {
 public:
  virtual ~TPane_Data() = default;
};

// What Execute_Command hands a per-command operation, taken from the caller's cell by command:
// an integer, flag or record reference (Value), a flag (Flag), the caller's cell itself (Cell,
// for Script_Create_Debugger and Script_Child_Notification), a text (Text, Script_Navigate) or the
// fields of a record (Text_1, Text_2, Byte, Value).
struct TCommand_Arguments {
  TScript_Cell Value = 0;
  bool Flag = false;
  TScript_Cell* Cell = nullptr;
  const char* Text = nullptr;
  std::string Text_1;
  std::string Text_2;
  uint8_t Byte = 0;
};
// What a per-command operation answers: a text (Script_Contents and the two other contents
// commands), a yes or no (Script_Query_Print, Script_Navigate) or a value
// (Script_Get_Next_Pane_Reference_Work).
struct TCommand_Answer {
  std::string Text;
  bool Yes = false;
  TScript_Cell Value = 0;
};

class TScript_Control : public display::TLayout {
 public:
  // Every command bound to (-1, -1): the built-in handler.
  explicit TScript_Control(QWidget* parent = nullptr);
  ~TScript_Control() override;
  TScript_Control(const TScript_Control&) = delete;
  TScript_Control& operator=(const TScript_Control&) = delete;

  // Stores the name; a name that starts with "*" logs message 286 (kept all the same); the class
  // is the registered class of that name, or none.
  virtual void Set_Script_Name(const std::string& name);
  const std::string& Script_Name() const { return script_name_; }
  TScript_Class* Script_Class() const { return script_class_; }
  // Nothing while shutting down. A name without a registered class logs "Class <name> not
  // defined"; a control without a name and class gets a private class of its own.
  void Ensure_Script_Class();

  // The road of one command: nesting count up; the id (category of the code, code mod 500) on the
  // script stack; the pre-notification; the body unless suppressed (an indirect command always
  // runs): a bound script through Execute_Command, else Handle_Command, and user commands
  // through Execute_Command; nesting count down; the post-notification; the stack entry off.
  // A notification target receives a cell of its own holding this control. Exceptions pass on.
  virtual void Send_Command(int32_t code, TScript_Cell& cell);
  void Send_Command(int32_t code);
  // The built-in handler; empty here.
  virtual void Handle_Command(int32_t code, TScript_Cell& cell);
  // Runs the body that a bound script id or a user command names: a built-in command with a
  // per-command operation runs Run_Command; any other number, when below 500, becomes
  // (number mod 500) + the class's base code and runs through Run_Script_For_Command.
  void Execute_Command(const TScript_Id& id, TScript_Cell& cell);
  // Execute_Command with a cell that holds the control.
  void Run_Script_With(const TScript_Id& id, TScript_Control* control);

  // Index 0 .. 155; other indexes change nothing.
  void Bind_Command_Script(int32_t index, int32_t category, int32_t number);
  // (-1, -1) outside 0 .. 155.
  TScript_Id Get_Command_Binding(int32_t index) const;
  // Index 0 .. 499; other indexes change nothing.
  void Set_Command_Suppressed(int32_t index, bool suppressed);
  // False for an index outside 0 .. 499.
  bool Is_Command_Suppressed(int32_t index) const;
  // Index outside 0 .. 499: "Attempt to set out-of-range post-notification" in the log. A named
  // target with a code of 500 or more outside its own class's block: "Attempt to set
  // post-notification for another class". Otherwise stored.
  void Set_Post_Notification(int32_t index, const TNotification_Target& target);
  // Outside 0 .. 499: "Attempt to get out-of-range pre-notification" (post-) in the log and an
  // empty target.
  TNotification_Target Get_Pre_Notification(int32_t index) const;
  TNotification_Target Get_Post_Notification(int32_t index) const;

  int32_t Nesting_Count() const { return nesting_count_; }
  bool Is_Busy() const { return nesting_count_ > 0; }
  // The code is the base code or the alternate code of the control's class.
  bool Is_Class_Code(int32_t code) const;
  // The base code of the control's class; 0 without one.
  int32_t Base_Code() const;

  // Frees a control made with new. While a command on it runs, the destruction is refused with an
  // application error and happens once the command has ended; answers whether it went now.
  bool Destroy();
  bool Destroy_Pending() const { return destroy_pending_; }

  // Senders of the dispatcher's commands: each builds a dispatch record with this control as its
  // sender and passes a reference to it.
  void Send_Dispatcher(QWidget* source, int32_t work, int32_t paragraph, const std::array<uint32_t, 4>& reference,
                       const std::string& text, uint32_t offset, uint32_t key, uint8_t link_kind, uint8_t kind);
  void Send_Test_Dispatch(QWidget* source, int32_t work, uint8_t flag, const std::array<uint32_t, 4>& reference,
                          const std::string& text, uint32_t offset, uint32_t key, uint8_t link_kind, uint8_t kind);

  // Script_Set_And_Focus: the key is also the offset; paragraph 0, link kind 1, the empty
  // reference record and no text.
  void Send_Set_And_Focus(QWidget* source, int32_t work, uint32_t key, uint8_t kind);

  // A pane control answers true with its reference work; other controls false.
  virtual bool Pane_Work(int32_t& work) const;
  // Whether the control refused the change a test dispatch asked about (a pane's change action of
  // none).
  virtual bool Refuses_Change() const;

  // Texts kept alive for the callers of the contents commands.
  std::string Contents_Text;
  std::string RTF_Text;
  std::string Engine_Contents_Text;
  std::unique_ptr<TPane_Data> Pane_Data;

 protected:
  // The per-command operations of the built-in commands that have one (all but 107 to 109, 113,
  // 146, 147 and 151 to 154). Here each runs the script (-1, base code + number) through
  // Run_Script_For_Command with a cell of its own: this control for 0, 1, 10, 11, 22 to 30, 39 and
  // 43; the value for the commands that carry an integer or a record; the caller's cell for 57 and
  // 75; the flag for 4 and 13 (1 or 0), 119 (-1 or 0) and 21 (this control or nil); a zero cell
  // otherwise. Contents commands answer the text the cell points to afterwards; 105 and 106 do
  // nothing.
  virtual void Run_Command(int32_t number, const TCommand_Arguments& arguments, TCommand_Answer& answer);

  // The notification tables; templates set post-notifications through Set_Post_Notification.
  std::array<TNotification_Target, NOTIFICATION_SLOTS> pre_notifications_{};
  std::array<TNotification_Target, NOTIFICATION_SLOTS> post_notifications_{};

 private:
  void Notify(const TNotification_Target& target, const char* kind, int32_t command);

  std::array<TScript_Id, 156> command_table_;
  int32_t nesting_count_ = 0;
  std::string script_name_;
  std::array<bool, NOTIFICATION_SLOTS> suppressed_{};
  TScript_Class* script_class_ = nullptr;
  std::unique_ptr<TScript_Class> private_class_;
  bool destroy_pending_ = false;
  // False once the control is gone; a running Send_Command holds a copy.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Whether the built-in command has a per-command operation.
bool Has_Command_Operation(int32_t number);

}  // namespace app_script
