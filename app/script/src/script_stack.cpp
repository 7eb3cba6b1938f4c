#include "app_script/script_stack.h"

namespace app_script {

namespace {
TScript_Stack_Face* stack_ = nullptr;
}

TScript_Stack_Face* Set_Script_Stack(TScript_Stack_Face* stack) {
  TScript_Stack_Face* before = stack_;
  stack_ = stack;
  return before;
}

TScript_Stack_Face& Script_Stack() {
  if (!stack_) throw EScript_Stack_Missing();
  return *stack_;
}

void TScript_Stack_Entry::Push(int32_t category, int32_t number) {
  Script_Stack().Push(category, number);
  pushed_ = true;
}

void TScript_Stack_Entry::Pop() {
  if (!pushed_) return;
  pushed_ = false;
  if (stack_) stack_->Delete_Last();
}

}  // namespace app_script
