#pragma once
// The stack of the script ids now running, innermost last, as the command road sees it. The
// stack itself belongs to the shell, which registers it at start (Set_Script_Stack); using the
// stack with none registered raises EScript_Stack_Missing.
//
// The already-pushed flag: TScript_Control::Send_Command sets it after pushing an id itself, so
// that Execute_Script, which the command's body reaches, does not push the same command again.
#include <cstdint>
#include <stdexcept>

namespace app_script {

class EScript_Stack_Missing : public std::logic_error {
 public:
  EScript_Stack_Missing() : std::logic_error("No script stack is registered") {}
};

class TScript_Stack_Face {
 public:
  virtual void Push(int32_t category, int32_t number) = 0;
  // Removes the innermost entry (nothing on an empty stack).
  virtual void Delete_Last() = 0;
  virtual int32_t Count() const = 0;
  virtual int32_t Category(int32_t index) const = 0;
  virtual int32_t Number(int32_t index) const = 0;
  virtual bool Already_Pushed() const = 0;
  virtual void Set_Already_Pushed(bool pushed) = 0;
  // Whether a command of that number runs, whatever its category.
  virtual bool Is_Running(int32_t number) const = 0;

 protected:
  ~TScript_Stack_Face() = default;
};

// Registers the stack (nullptr: none); answers the one registered before.
TScript_Stack_Face* Set_Script_Stack(TScript_Stack_Face* stack);
TScript_Stack_Face& Script_Stack();

// Pushes an id and takes it off again when it goes out of scope, on every path (an exception
// included), so that the stack holds only the commands that run.
class TScript_Stack_Entry {
 public:
  TScript_Stack_Entry() = default;
  ~TScript_Stack_Entry() { Pop(); }
  TScript_Stack_Entry(const TScript_Stack_Entry&) = delete;
  TScript_Stack_Entry& operator=(const TScript_Stack_Entry&) = delete;
  void Push(int32_t category, int32_t number);
  // Takes the entry off now (nothing when it is off already).
  void Pop();

 private:
  bool pushed_ = false;
};

}  // namespace app_script
