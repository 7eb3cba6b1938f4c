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
#include "app_script/command_records.h"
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
// an integer, flag or record reference (Value; also the install word and the test dispatch's
// record, which the operation here does not hand on), a flag (Flag), the caller's cell itself (Cell,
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
  // Leaves the control's template, as a control that is being torn down does, so that its last
  // commands no longer run through the template: name and class both go, without a registry
  // lookup (an empty name is no class to look for).
  void Leave_Script_Class();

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

  // The senders, one per command that has one, in the order of the control's operations: each
  // packs its arguments into a cell as its command carries it and sends the command. Commands
  // that carry the sending control: 0, 1, 3, 5, 8, 14, 22 to 30, 39 and 43; a value: 12, 15 to
  // 20, 31 to 38, 42, 51, 61, 68, 84 to 86, 91, 95, 97 to 99 and 112. A value is as wide as the
  // cell, since most of these carry a control or a record (the child that changed, the sender of
  // a content event, a hit object) as often as a number; the flags: Help 1 or 0,
  // Change_Reference and Exit_Editing -1 or 0, Key_Changed this control or nil; the dispatch
  // senders a TDispatch_Script_Record with this control as sender (Set_And_Focus: the key is also
  // the offset, paragraph 0, link kind 1, the empty reference record and no text); the others
  // nothing (No_Argument). Senders that answer read the cell back after the command.
  virtual void Send_Init() { Send_Control_Cell(0); }
  virtual void Send_Done() { Send_Control_Cell(1); }
  virtual void Send_Next_Strongs_Reference() { Send_Command(65); }
  virtual void Send_Prior_Strongs_Reference() { Send_Command(66); }
  virtual void Send_Information() { Send_Command(67); }
  // The cell refers to a TInstall_Word holding a new block of the two integers.
  virtual void Send_Install(int32_t first, int32_t second);
  virtual void Send_Deinstall() { Send_Control_Cell(3); }
  virtual std::string Send_Contents(bool wanted);
  virtual void Send_Windows() { Send_Control_Cell(5); }
  virtual void Send_Dispatcher(QWidget* source, int32_t work, int32_t paragraph,
                               const std::array<uint32_t, 4>& reference, const std::string& text, uint32_t offset, uint32_t key, uint8_t link_kind, uint8_t kind);
  // A new control of the receiver's kind owned by the given parent; a derived control that can be
  // made this way answers one of its own kind.
  virtual TScript_Control* New_Instance(QWidget* owner) const;
  virtual void Send_Focus() { Send_Control_Cell(8); }
  virtual void Send_Defocus() { Send_Command(9); }
  virtual void Send_Key_Changed(bool answer_wanted);
  virtual void Send_Size() { Send_Command(10); }
  virtual void Send_Close_Window() { Send_Command(11); }
  virtual void Send_Help(bool flag) { Send_Flag_Cell(13, 1, 0, flag); }
  virtual void Send_Focus_Reference() { Send_Command(40); }
  virtual void Send_Focus_Reference_Work() { Send_Command(41); }
  virtual void Send_Preferences() { Send_Control_Cell(14); }
  virtual void Send_Dialog(TScript_Cell value) { Send_Value_Cell(15, value); }
  virtual void Send_Delegation(TScript_Cell value) { Send_Value_Cell(16, value); }
  virtual void Send_Activate_Text(TScript_Cell value) { Send_Value_Cell(17, value); }
  virtual void Send_Properties(TScript_Cell value) { Send_Value_Cell(18, value); }
  virtual void Send_Select(TScript_Cell value) { Send_Value_Cell(19, value); }
  virtual void Send_Close_Button(TScript_Cell value) { Send_Value_Cell(20, value); }
  virtual void Send_Set_Reference_Work() { Send_Control_Cell(22); }
  // Sends Script_Set_Reference, then runs the built-in handler for it once more with (-1, 23) on
  // the script stack and No_Argument, so that it runs even when the command is bound elsewhere
  // or suppressed (not when the command's road destroyed the control).
  virtual void Send_Set_Reference();
  virtual void Send_Set_SubReference() { Send_Control_Cell(24); }
  virtual void Send_Next_Reference_Work() { Send_Control_Cell(25); }
  virtual void Send_Previous_Reference_Work() { Send_Control_Cell(26); }
  virtual void Send_Next_Reference() { Send_Control_Cell(27); }
  virtual void Send_Previous_Reference() { Send_Control_Cell(28); }
  virtual void Send_Next_SubReference() { Send_Control_Cell(29); }
  virtual void Send_Previous_SubReference() { Send_Control_Cell(30); }
  virtual void Send_Child_Reference_Work_Change(TScript_Cell value) { Send_Value_Cell(31, value); }
  virtual void Send_Child_Reference_Change(TScript_Cell value) { Send_Value_Cell(91, value); }
  virtual void Send_Reference_Edit_Focus(TScript_Cell value) { Send_Value_Cell(32, value); }
  virtual void Send_Caret_Moved(TScript_Cell value) { Send_Value_Cell(33, value); }
  virtual void Send_Scrolled(TScript_Cell value) { Send_Value_Cell(34, value); }
  virtual void Send_New_Child(TScript_Cell value) { Send_Value_Cell(35, value); }
  virtual void Send_Alignment(TScript_Cell value) { Send_Value_Cell(36, value); }
  virtual void Send_Attach(TScript_Cell value) { Send_Value_Cell(37, value); }
  virtual void Send_Detach(TScript_Cell value) { Send_Value_Cell(38, value); }
  virtual void Send_Visibility() { Send_Control_Cell(39); }
  virtual void Send_Child_Caption_Change(TScript_Cell value) { Send_Value_Cell(42, value); }
  virtual void Send_Align() { Send_Control_Cell(43); }
  virtual void Send_Clipboard_Change() { Send_Command(44); }
  virtual void Send_Next_Embedding() { Send_Command(45); }
  virtual void Send_Prior_Embedding() { Send_Command(46); }
  virtual void Send_Next_Like_Embedding() { Send_Command(47); }
  virtual void Send_Prior_Like_Embedding() { Send_Command(48); }
  virtual void Send_Next_Bible_Reference() { Send_Command(49); }
  virtual void Send_Prior_Bible_Reference() { Send_Command(50); }
  virtual void Send_Child_Size_Change_Notice(TScript_Cell value) { Send_Value_Cell(51, value); }
  virtual void Send_Save_Source() { Send_Command(52); }
  virtual void Send_Show_Info_Panel() { Send_Command(62); }
  virtual void Send_Sibling_Focus_Change(TScript_Cell value) { Send_Value_Cell(12, value); }
  virtual void Send_Scroll_Info_Down() { Send_Command(63); }
  virtual void Send_Scroll_Info_Up() { Send_Command(64); }
  virtual void Send_Tab_Stop() { Send_Command(55); }
  virtual void Send_Toggle_Info() { Send_Command(56); }
  // Passes a TTranslate_Key_Record and answers its Key afterwards.
  virtual int32_t Send_Translate_Key(int32_t value, uint8_t byte, int32_t value_2);
  virtual void Send_Copy() { Send_Command(54); }
  virtual TScript_Cell Send_Create_Debugger() { return Send_Answer_Cell(57); }
  virtual void Send_Display_Next_Reference() { Send_Command(58); }
  virtual void Send_Display_Next_Strongs() { Send_Command(72); }
  virtual void Send_Display_Next_Topic() { Send_Command(70); }
  virtual void Send_Display_Previous_Reference() { Send_Command(59); }
  virtual void Send_Query_Pathmark_Reference_Info(TPathmark_Reference_Info& info) { Send_Record_Cell(60, &info); }
  virtual void Send_Reference_Works_Change(TScript_Cell value) { Send_Value_Cell(61, value); }
  virtual void Send_Current_Context(TScript_Cell value) { Send_Value_Cell(68, value); }
  virtual void Send_Lost_Key() { Send_Command(74); }
  virtual void Send_Child_Notification(TScript_Cell pointer) { Send_Value_Cell(75, pointer); }
  virtual void Send_Query_Reference() { Send_Command(76); }
  virtual void Send_Print() { Send_Command(77); }
  virtual bool Send_Query_Print();
  virtual void Send_Change_Reference(bool flag) { Send_Flag_Cell(79, -1, 0, flag); }
  virtual void Send_Lost_Key_2() { Send_Command(74); }
  virtual void Send_Test_Dispatch(QWidget* source, int32_t work, uint8_t flag, const std::array<uint32_t, 4>& reference,
                                  const std::string& text, uint32_t offset, uint32_t key, uint8_t link_kind,
                                  uint8_t kind);
  virtual void Send_Cancel_Mode() { Send_Command(81); }
  virtual void Send_Finalization() { Send_Command(82); }
  virtual void Send_Right_Pane_Reference() { Send_Command(83); }
  virtual void Send_Find_Found(TScript_Cell value) { Send_Value_Cell(84, value); }
  virtual void Send_Replace_Found(TScript_Cell value) { Send_Value_Cell(85, value); }
  virtual void Send_Replace_Replaced(TScript_Cell value) { Send_Value_Cell(86, value); }
  virtual void Send_Print_Article() { Send_Command(87); }
  virtual void Send_Print_Selection() { Send_Command(88); }
  virtual void Send_Focus_Next() { Send_Command(89); }
  virtual void Send_Focus_Prior() { Send_Command(90); }
  virtual void Send_Set_And_Focus(QWidget* source, int32_t work, uint32_t key, uint8_t kind);
  virtual void Send_Reset_Current_Context() { Send_Command(93); }
  virtual void Send_Notify_Alternate_Caption_Change() { Send_Command(94); }
  virtual void Send_Request_Caption_Change(TScript_Cell value) { Send_Value_Cell(95, value); }
  virtual void Send_Reload_All() { Send_Command(96); }
  virtual void Send_Reload_RSK(TScript_Cell value) { Send_Value_Cell(97, value); }
  virtual void Send_Selection_Changed(TScript_Cell value) { Send_Value_Cell(98, value); }
  virtual void Send_Pane_Added(TScript_Cell value) { Send_Value_Cell(99, value); }
  virtual void Send_Remove_Pane() { Send_Command(100); }
  virtual TScript_Cell Send_Get_Next_Pane_Reference_Work() { return Send_Answer_Cell(101); }
  virtual void Send_Add_Pane() { Send_Command(102); }
  virtual void Send_Toggle_Multipane_Link() { Send_Command(103); }
  virtual void Send_Toggle_Multipane_Paging() { Send_Command(104); }
  virtual void Send_RTF_Contents() {}
  virtual void Send_Kavrel_Contents() {}
  virtual void Send_Toggle_Footnote() { Send_Command(110); }
  virtual void Send_Translate_Hint() { Send_Command(111); }
  virtual void Send_Window_Child_Focus_Notification(TScript_Cell value) { Send_Value_Cell(112, value); }
  virtual void Send_Toggle_Auto_Tag() { Send_Command(114); }
  virtual void Send_Insert_Bible() { Send_Command(115); }
  virtual void Send_Insert_Text_Type() { Send_Command(116); }
  virtual void Send_Delete_Key() { Send_Command(117); }
  virtual void Send_Change_Key_Reference() { Send_Command(118); }
  virtual void Send_Exit_Editing(bool flag) { Send_Flag_Cell(119, -1, 0, flag); }
  virtual void Send_Exit_Editing_No_Save() { Send_Command(120); }
  virtual void Send_Display_Missing_Key(const std::string& text_1, const std::string& text_2, uint8_t flag);
  virtual void Send_Refresh_Display() { Send_Command(122); }
  virtual void Send_Save_Edits() { Send_Command(123); }
  virtual void Send_Save_Key_To_File() { Send_Command(124); }
  virtual void Send_Load_From_File() { Send_Command(125); }
  virtual void Send_Edit_Find() { Send_Command(126); }
  virtual void Send_Edit_Replace() { Send_Command(127); }
  virtual void Send_Insert_Date() { Send_Command(128); }
  virtual void Send_Insert_Paragraph_Type() { Send_Command(129); }
  virtual void Send_Toggle_Edit_Tools() { Send_Command(130); }
  virtual void Send_Delete_Text() { Send_Command(131); }
  virtual void Send_Edit_Cut() { Send_Command(132); }
  virtual void Send_Edit_Copy() { Send_Command(133); }
  virtual void Send_Edit_Paste() { Send_Command(134); }
  virtual void Send_View_Source() { Send_Command(135); }
  virtual void Send_Insert_Symbol() { Send_Command(136); }
  virtual void Send_Word_Count() { Send_Command(137); }
  virtual void Send_Spell_Check() { Send_Command(138); }
  virtual void Send_Create_New_Key() { Send_Command(139); }
  virtual void Send_Edit_Text() { Send_Command(140); }
  virtual void Send_Insert_Topic() { Send_Command(141); }
  virtual void Send_Insert_Link() { Send_Command(142); }
  virtual void Send_Publish() { Send_Command(143); }
  virtual bool Send_Navigate(const std::string& text);
  virtual void Send_Open_To_Full_Window() { Send_Command(145); }
  virtual void Send_Open_Embedding_Right() { Send_Command(148); }
  virtual void Send_Open_Embedding_New() { Send_Command(149); }
  virtual void Send_Englishmans_Search() { Send_Command(150); }
  virtual void Send_Search_For_SubKey(int32_t value, const std::string& text);


  // Makes this control the focus destination.
  void Request_Focus();
  // Takes any control out of its layout and its parent. One that had a parent is retired (hidden,
  // forgotten and freed later by the event loop, since its owner may still be using it); one
  // without is freed now (a script control through Destroy, which waits for its running commands).
  static void Discard_Control(QWidget* control);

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
  // The cells of the senders: this control; a value; one of two values by a flag; a record by
  // reference; a cell that starts at 0 and is answered as the handler left it.
  void Send_Control_Cell(int32_t number);
  void Send_Value_Cell(int32_t number, TScript_Cell value);
  void Send_Flag_Cell(int32_t number, TScript_Cell yes, TScript_Cell no, bool flag);
  void Send_Record_Cell(int32_t number, void* record);
  TScript_Cell Send_Answer_Cell(int32_t number);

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
