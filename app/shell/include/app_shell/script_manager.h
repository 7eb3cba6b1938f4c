#pragma once
// Start-up script objects and the program's script manager.
//
// A script object (TScript) stands for one category of commands while the program starts and
// ends: for a negative key (a category) it runs the global install, deinstall and initialise
// commands for that category; a key of 0 or above (a catalogue index) runs nothing. The manager
// hands out script objects by key with a use count; a persistent object stays when its count
// drops to 0, any other is freed then.
#include <cstdint>
#include <memory>
#include <vector>

#include "app_script/script_ids.h"

class QWidget;

namespace app_script {
class TScript_Control;
}

namespace app_shell {

// What Script_Install and Script_Deinstall carry: the main window and the script object's key.
struct TScript_Install_Record {
  QWidget* Form = nullptr;
  int32_t Key = 0;
};

class TScript {
 public:
  explicit TScript(int32_t key) : Key(key) {}
  virtual ~TScript() = default;

  // Global command 2 (Script_Install) with the form and the key; only for a negative key.
  void Install(QWidget* form);
  // Global command 3 (Script_Deinstall), as Install.
  void Deinstall(QWidget* form);
  // Global command 14 (Script_Preferences) with the empty argument; only for a negative key.
  void Initialise();

  int32_t Key;
  bool Persistent = true;
};

class TScript_Manager {
 public:
  // Frees every script object, the last first.
  ~TScript_Manager();
  // The script object of the key with its use count raised by one; a new one with count 1 when
  // none has the key.
  TScript& Acquire(int32_t key);
  // Nothing for an unknown key or a count already at 0; else the count drops by one, and at 0 a
  // script object that is not persistent is freed and forgotten.
  void Release(int32_t key);
  // The use count of the key; -1 when no script object has it.
  int32_t Use_Count(int32_t key) const;
  int32_t Count() const { return int32_t(scripts_.size()); }

 private:
  int32_t index_of(int32_t key) const;
  std::vector<std::unique_ptr<TScript>> scripts_;
  std::vector<int32_t> counts_;
};

// Sends Script_Install, with the form and the category, once to each template category that has
// an executor of the program's own, in the order of the template table (window_templates.h):
// each template's registration makes its tool groups, submenu, menu items, buttons and keys.
// Categories with only the reporting executor are left out. The number of categories sent it.
// Then the popup template registers (Register_Popup_Template), which is not counted, and every
// template gets the work, key and sub-reference boxes its registration asked for
// (Complete_Reference_Controls).
int32_t Install_Window_Templates(QWidget* form);

// The program's manager, made on first use and freed with Finish_Script_Manager.
TScript_Manager& Script_Manager();
void Finish_Script_Manager();

// Whether running a command shows the hourglass cursor (on unless the idle pass switched it off).
extern bool Hourglass_Mode;

// Runs the id's combined code through Execute_Script in the id's category, with the hourglass
// cursor shown first while hourglass mode is on.
void Run_Script(const app_script::TScript_Id& id, app_script::TScript_Control* control, app_script::TScript_Cell& param);
// Run_Script with the script object of the id's category acquired around it.
void Run_Managed_Script(const app_script::TScript_Id& id, app_script::TScript_Control* control,
                        app_script::TScript_Cell& param);

}  // namespace app_shell
