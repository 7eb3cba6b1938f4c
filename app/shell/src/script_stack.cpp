/*
 * Records running scripts as category and number pairs in two parallel vectors. Start_Script_Stack
 * creates the one shared stack and registers it with app_script; Script_Stack throws until that
 * has happened.
 */
#include "app_shell/script_stack.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace app_shell {

namespace {
std::unique_ptr<TScript_Stack> stack_;
}

void TScript_Stack::Push(int32_t category, int32_t number) {
  categories_.push_back(category);
  numbers_.push_back(number);
}

// On an empty stack the index is -1, which Delete ignores.
void TScript_Stack::Delete_Last() { Delete(Count() - 1); }

void TScript_Stack::Delete(int32_t index) {
  if (index < 0 || index >= Count()) return;
  numbers_.erase(numbers_.begin() + index);
  categories_.erase(categories_.begin() + index);
}

// Unlike Delete, a bad index throws std::out_of_range here.
int32_t TScript_Stack::Category(int32_t index) const { return categories_.at(size_t(index)); }

int32_t TScript_Stack::Number(int32_t index) const { return numbers_.at(size_t(index)); }

// The number alone is compared, so a match in another category counts too.
bool TScript_Stack::Is_Running(int32_t number) const {
  return std::find(numbers_.begin(), numbers_.end(), number) != numbers_.end();
}

void Start_Script_Stack() {
  if (stack_) return;
  stack_ = std::make_unique<TScript_Stack>();
  app_script::Set_Script_Stack(stack_.get());
}

void Finish_Script_Stack() {
  // The registered pointer is withdrawn first, so that it never points to a destroyed stack.
  app_script::Set_Script_Stack(nullptr);
  stack_.reset();
}

TScript_Stack& Script_Stack() {
  if (!stack_) throw app_script::EScript_Stack_Missing();
  return *stack_;
}

}  // namespace app_shell
