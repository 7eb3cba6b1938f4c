// The senders of TScript_Control: each packs its command's cell and sends it on the road.
#include "app_core/program_flags.h"
#include "app_script/command_names.h"
#include "app_script/dispatcher.h"
#include "app_script/script_control.h"
#include "app_script/script_stack.h"

namespace app_script {

void TScript_Control::Send_Control_Cell(int32_t number) {
  TScript_Cell cell = reinterpret_cast<TScript_Cell>(this);
  Send_Command(number, cell);
}

void TScript_Control::Send_Value_Cell(int32_t number, TScript_Cell value) {
  TScript_Cell cell = value;
  Send_Command(number, cell);
}

void TScript_Control::Send_Flag_Cell(int32_t number, TScript_Cell yes, TScript_Cell no, bool flag) {
  TScript_Cell cell = flag ? yes : no;
  Send_Command(number, cell);
}

void TScript_Control::Send_Record_Cell(int32_t number, void* record) {
  TScript_Cell cell = reinterpret_cast<TScript_Cell>(record);
  Send_Command(number, cell);
}

TScript_Cell TScript_Control::Send_Answer_Cell(int32_t number) {
  TScript_Cell cell = 0;
  Send_Command(number, cell);
  return cell;
}

void TScript_Control::Send_Install(int32_t first, int32_t second) {
  // A block the handler did not take is freed with the word.
  TInstall_Word word = std::make_unique<TInstall_Block>(TInstall_Block{first, second});
  Send_Record_Cell(Script_Install, &word);
}

std::string TScript_Control::Send_Contents(bool wanted) {
  TScript_Cell cell = wanted ? 1 : 0;
  Send_Command(Script_Contents, cell);
  return cell ? std::string(reinterpret_cast<const char*>(cell)) : std::string();
}

TScript_Control* TScript_Control::New_Instance(QWidget* owner) const { return new TScript_Control(owner); }

void TScript_Control::Send_Key_Changed(bool answer_wanted) {
  Send_Flag_Cell(Script_Key_Changed, reinterpret_cast<TScript_Cell>(this), 0, answer_wanted);
}

void TScript_Control::Send_Set_Reference() {
  const std::shared_ptr<bool> alive = alive_;
  Send_Control_Cell(Script_Set_Reference);
  if (!*alive) return;
  TScript_Stack_Entry entry;
  if (!app_core::Shutting_Down) entry.Push(GLOBAL_CATEGORY, Script_Set_Reference);
  TScript_Cell cell = No_Argument;
  Handle_Command(Script_Set_Reference, cell);
}

int32_t TScript_Control::Send_Translate_Key(int32_t value, uint8_t byte, int32_t value_2) {
  TTranslate_Key_Record record{value, byte, value_2, 0};
  Send_Record_Cell(Script_Translate_Key, &record);
  return record.Key;
}

bool TScript_Control::Send_Query_Print() { return Send_Answer_Cell(Script_Query_Print) != 0; }

void TScript_Control::Send_Display_Missing_Key(const std::string& text_1, const std::string& text_2, uint8_t flag) {
  TMissing_Key_Record record{text_1, text_2, flag};
  Send_Record_Cell(Script_Display_Missing_Key, &record);
}

bool TScript_Control::Send_Navigate(const std::string& text) {
  TScript_Cell cell = reinterpret_cast<TScript_Cell>(text.c_str());
  Send_Command(Script_Navigate, cell);
  return cell != 0;
}

void TScript_Control::Send_Search_For_SubKey(int32_t value, const std::string& text) {
  TSub_Key_Info info{value, text};
  Send_Record_Cell(Script_Search_For_SubKey, &info);
}

void TScript_Control::Send_Dispatcher(QWidget* source, int32_t work, int32_t paragraph,
                                      const std::array<uint32_t, 4>& reference, const std::string& text,
                                      uint32_t offset, uint32_t key, uint8_t link_kind, uint8_t kind) {
  TDispatch_Script_Record record;
  record.Sender = this;
  Make_Dispatch(source, work, kind, record.Dispatch, paragraph, link_kind, reference, text, offset, key);
  Send_Record_Cell(Script_Dispatcher, &record);
}

void TScript_Control::Send_Test_Dispatch(QWidget* source, int32_t work, uint8_t flag,
                                         const std::array<uint32_t, 4>& reference, const std::string& text,
                                         uint32_t offset, uint32_t key, uint8_t link_kind, uint8_t kind) {
  TDispatch_Script_Record record;
  record.Sender = this;
  Make_Dispatch_With_Flag(source, work, kind, record.Dispatch, flag, link_kind, reference, text, offset, key);
  Send_Record_Cell(Script_Test_Dispatch, &record);
}

void TScript_Control::Send_Set_And_Focus(QWidget* source, int32_t work, uint32_t key, uint8_t kind) {
  TDispatch_Script_Record record;
  record.Sender = this;
  Make_Dispatch(source, work, kind, record.Dispatch, 0, 1, {}, "", key, key);
  Send_Record_Cell(Script_Set_And_Focus, &record);
}

}  // namespace app_script
