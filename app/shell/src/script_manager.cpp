/*
 * Keeps a counted list of script objects by key and runs script commands through app_script. A
 * managed run holds its category's entry from Acquire to Release, while Run_Script alone leaves
 * the counts untouched. Script objects with negative keys send their install, deinstall and
 * preferences work to global commands. The manager is made on first use and lives until
 * Finish_Script_Manager.
 */
#include "app_shell/script_manager.h"

#include "app_panes/popup_panel.h"
#include "app_core/hourglass.h"
#include "app_script/command_names.h"
#include "app_script/execute_script.h"
#include "app_script/reference_bars.h"
#include "app_script/window_templates.h"

#include <set>

namespace app_shell {

namespace {

// The global commands a script object runs.
constexpr int32_t kInstall = 2, kDeinstall = 3, kPreferences = 14;

std::unique_ptr<TScript_Manager> manager_;

void run_global(int32_t number, app_script::TScript_Cell& cell) {
  Run_Script(app_script::Make_Script_Id(app_script::GLOBAL_CATEGORY, number), nullptr, cell);
}

}  // namespace

bool Hourglass_Mode = true;

void TScript::Install(QWidget* form) {
  // Only negative keys reach the global command; a script with key 0 or above does nothing here.
  if (Key >= 0) return;
  TScript_Install_Record record{form, Key};
  // The cell carries the address of a local record, so it is valid only until this call returns.
  app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
  run_global(kInstall, cell);
}

void TScript::Deinstall(QWidget* form) {
  if (Key >= 0) return;
  TScript_Install_Record record{form, Key};
  app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
  run_global(kDeinstall, cell);
}

void TScript::Initialise() {
  if (Key >= 0) return;
  run_global(kPreferences, app_script::No_Argument);
}

TScript_Manager::~TScript_Manager() {
  while (!scripts_.empty()) {
    // The two vectors run in parallel, so a script and its count leave together.
    scripts_.pop_back();
    counts_.pop_back();
  }
}

int32_t TScript_Manager::index_of(int32_t key) const {
  for (size_t i = 0; i < scripts_.size(); ++i)
    if (scripts_[i]->Key == key) return int32_t(i);
  return -1;
}

// The list holds pointers, so the returned reference survives growth of the vector; it ends when
// Release erases the entry.
TScript& TScript_Manager::Acquire(int32_t key) {
  const int32_t i = index_of(key);
  if (i >= 0) {
    ++counts_[size_t(i)];
    return *scripts_[size_t(i)];
  }
  scripts_.push_back(std::make_unique<TScript>(key));
  counts_.push_back(1);
  return *scripts_.back();
}

void TScript_Manager::Release(int32_t key) {
  const int32_t i = index_of(key);
  // A persistent script may stay listed at count 0; a further Release must not take it below that.
  if (i < 0 || counts_[size_t(i)] == 0) return;
  if (--counts_[size_t(i)] > 0 || scripts_[size_t(i)]->Persistent) return;
  scripts_.erase(scripts_.begin() + i);
  counts_.erase(counts_.begin() + i);
}

int32_t TScript_Manager::Use_Count(int32_t key) const {
  const int32_t i = index_of(key);
  // -1 means the key is not listed, while 0 means a persistent script that nobody holds.
  return i < 0 ? -1 : counts_[size_t(i)];
}

int32_t Install_Window_Templates(QWidget* form) {
  std::set<int32_t> sent;
  for (const app_script::TWindow_Template& row : app_script::Window_Templates()) {
    // Base codes count up while categories count down from -1: a base code of 0 gives -1, and one
    // of CODES_PER_CATEGORY gives -2.
    const int32_t category = -(row.Base_Code / app_script::CODES_PER_CATEGORY) - 1;
    // Several templates can share a category, and each category gets its install command once per
    // call.
    if (sent.count(category) || !app_script::Has_Registered_Executor(category)) continue;
    sent.insert(category);
    TScript_Install_Record record{form, category};
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
    app_script::Execute_Script(category, app_script::Script_Install, nullptr, cell);
  }
  // The popup template's commands go to its panel, not to an executor of the category: its
  // registration runs here.
  app_panes::Register_Popup_Template();
  // Registrations that ask for work and key boxes once their class is in the registry get them now.
  app_script::Complete_Reference_Controls();
  return int32_t(sent.size());
}

TScript_Manager& Script_Manager() {
  if (!manager_) manager_ = std::make_unique<TScript_Manager>();
  return *manager_;
}

// A later Script_Manager() call starts again with an empty list.
void Finish_Script_Manager() { manager_.reset(); }

void Run_Script(const app_script::TScript_Id& id, app_script::TScript_Control* control, app_script::TScript_Cell& param) {
  const int32_t code = app_script::Script_Code_Of(id);
  if (Hourglass_Mode) app_core::Show_Hourglass_Cursor();
  app_script::Execute_Script(id.Category, code, control, param);
}

void Run_Managed_Script(const app_script::TScript_Id& id, app_script::TScript_Control* control,
                        app_script::TScript_Cell& param) {
  TScript_Manager& manager = Script_Manager();
  manager.Acquire(id.Category);
  // The destructor gives the hold back even when the script throws. A nested run of the same
  // category takes the count from 1 to 2 and back, so the entry outlasts the inner run.
  struct Trelease {
    TScript_Manager& manager;
    int32_t key;
    ~Trelease() { manager.Release(key); }
  } release{manager, id.Category};
  Run_Script(id, control, param);
}

}  // namespace app_shell
