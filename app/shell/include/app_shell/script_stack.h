#pragma once
// The program's stack of running script ids: the numbers and the categories in two parallel
// integer lists, innermost last, with the already-pushed flag. Made and registered with the
// command road by Start_Script_Stack, freed by Finish_Script_Stack.
#include <cstdint>
#include <vector>

#include "app_script/script_stack.h"

namespace app_shell {

class TScript_Stack final : public app_script::TScript_Stack_Face {
 public:
  void Push(int32_t category, int32_t number) override;
  void Delete_Last() override;
  // Removes one entry from both lists; nothing outside the stack.
  void Delete(int32_t index);
  int32_t Count() const override { return int32_t(numbers_.size()); }
  // Raise std::out_of_range outside the stack.
  int32_t Category(int32_t index) const override;
  int32_t Number(int32_t index) const override;
  bool Already_Pushed() const override { return already_pushed_; }
  void Set_Already_Pushed(bool pushed) override { already_pushed_ = pushed; }
  bool Is_Running(int32_t number) const override;

 private:
  std::vector<int32_t> numbers_;
  std::vector<int32_t> categories_;
  bool already_pushed_ = false;
};

// The global stack; made and registered at unit start, unregistered and freed at unit end.
void Start_Script_Stack();
void Finish_Script_Stack();
TScript_Stack& Script_Stack();

}  // namespace app_shell
