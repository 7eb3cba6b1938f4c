/*
 * Keeps the program-wide list of script classes and registers new ones. The list is built on first
 * use, together with an adapter through which the application core looks classes up. Both stay
 * until they are freed, and the next use builds a new pair. Registration checks a class, builds
 * its navigation controls if a command shell exists, then gives ownership to the list and returns
 * the class's position. Position 0 is filled by the list's constructor, so some lookups can use it
 * for "not found".
 */
#include "app_script/script_class.h"

#include <stdexcept>

#include <QMenuBar>

#include "app_core/application_errors.h"
#include "app_core/script_class_facts.h"
#include "app_core/program_controls.h"
#include "app_core/toolbar_groups.h"
#include "app_script/reference_bars.h"
#include "app_display/key_translator.h"
#include "foundation/message_table.h"

namespace app_script {

namespace {

// The registry as the application core asks it: positions, 0 for none; and the facts of a class
// (the program's templates derive from none: their base-class names are empty).
class Tcore_view final : public app_core::TScript_Class_Registry, public app_core::TScript_Class_Facts_Source {
 public:
  explicit Tcore_view(TScript_Class_List& list) : list_(list) {}
  int32_t Find_Script_Class(uint8_t kind) override { return list_.Find_Data_Kind(kind); }
  // The list reports a missing name as -1, which becomes 0 here, so a caller cannot tell it from a
  // match at position 0. Class_Index passes the -1 on unchanged.
  int32_t Find_Script_Class_By_Name(const std::string& name) override {
    const int32_t index = list_.Find_Name(name);
    return index < 0 ? 0 : index;
  }
  bool Class_Facts(int32_t index, app_core::TScript_Class_Facts& facts) override {
    // Get_Item throws outside the list, so the range is tested first. A bad position or an empty
    // slot gives false and leaves facts untouched.
    if (index < 0 || index >= list_.Count() || !list_.Get_Item(index)) return false;
    const TScript_Class& script_class = *list_.Get_Item(index);
    facts.Name = script_class.Name;
    facts.Base_Code = script_class.Base_Code;
    facts.Data_Kind = script_class.Data_Kind;
    facts.Default_Pane = script_class.Default_Pane;
    facts.Category_Caption = script_class.Category_Caption;
    return true;
  }
  int32_t Class_Index(const std::string& name) override { return list_.Find_Name(name); }

 private:
  // Borrowed, not owned: the list must outlive the view.
  TScript_Class_List& list_;
};

// Declared before core_view_: statics are destroyed in reverse order, so at exit the view goes
// before the list it refers to.
std::unique_ptr<TScript_Class_List> list_;
std::unique_ptr<Tcore_view> core_view_;

}  // namespace

TScript_Class::TScript_Class() = default;
TScript_Class::~TScript_Class() = default;

// A context of 0 counts as not set and gives way to the general number, here and in the next two
// methods.
int32_t TScript_Class::Key_Box_Help() const { return Key_Box_Help_Context ? Key_Box_Help_Context : 1505; }
int32_t TScript_Class::Work_Box_Help() const { return Work_Box_Help_Context ? Work_Box_Help_Context : 1500; }
int32_t TScript_Class::Sub_Reference_Help() const {
  return Sub_Reference_Help_Context ? Sub_Reference_Help_Context : 1510;
}

void Set_Listed_In_Category(TScript_Class& script_class, uint8_t listed) {
  if (script_class.Listed_In_Category != listed) script_class.Listed_In_Category = listed;
}

// Numbers 156 to 500 map to slots 0 to 344; others are ignored. The vector grows only as far as
// needed: naming 158 first gives it 3 entries, the name in slot 2 and empty strings in slots 0 and
// 1. Its size therefore depends on the highest number named so far.
void Set_User_Command_Name(TScript_Class& script_class, int32_t number, const std::string& name) {
  if (number < 156 || number > 500) return;
  std::vector<std::string>& names = script_class.User_Command_Names;
  if (names.size() < size_t(number - 155)) names.resize(size_t(number - 155));
  names[size_t(number - 156)] = name;
}

// Fills position 0, so that the 0 Find_Data_Kind gives for no match is still a position in the
// list.
TScript_Class_List::TScript_Class_List() { Add_Named("Unknown"); }
TScript_Class_List::~TScript_Class_List() = default;

TScript_Class* TScript_Class_List::Get_Item(int32_t index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("TScript_Class_List index out of range");
  return items_[size_t(index)].get();
}

// Destroys the entry that was there, so raw pointers obtained from Get_Item for this position
// become invalid. A null argument leaves an empty slot, which the searches skip.
void TScript_Class_List::Put_Item(int32_t index, std::unique_ptr<TScript_Class> script_class) {
  if (index < 0 || index >= Count()) throw std::out_of_range("TScript_Class_List index out of range");
  items_[size_t(index)] = std::move(script_class);
}

int32_t TScript_Class_List::Add(std::unique_ptr<TScript_Class> script_class) {
  items_.push_back(std::move(script_class));
  return Count() - 1;
}

int32_t TScript_Class_List::Find_Base_Code(int32_t code) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (items_[size_t(i)] && items_[size_t(i)]->Base_Code == code) return i;
  return -1;
}

int32_t TScript_Class_List::Find_Name(const std::string& name) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (items_[size_t(i)] && items_[size_t(i)]->Name == name) return i;
  return -1;
}

int32_t TScript_Class_List::Add_Named(const std::string& name) {
  auto script_class = std::make_unique<TScript_Class>();
  script_class->Name = name;
  return Add(std::move(script_class));
}

// Answers 0 when nothing matches, where the searches by base code and by name answer -1. The first
// match wins.
int32_t TScript_Class_List::Find_Data_Kind(uint8_t kind) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (items_[size_t(i)] && items_[size_t(i)]->Data_Kind == kind) return i;
  return 0;
}

// The view is built on the finished list and only then given to the core, which receives raw
// pointers; ownership stays here.
TScript_Class_List& Script_Class_List() {
  if (!list_) {
    list_ = std::make_unique<TScript_Class_List>();
    core_view_ = std::make_unique<Tcore_view>(*list_);
    app_core::Set_Script_Class_Registry(core_view_.get());
    app_core::Set_Script_Class_Facts_Source(core_view_.get());
  }
  return *list_;
}

// The order matters: the core lets go of the view first, then the view is destroyed, then the
// list. Classes die with the list, so pointers to them must not be used afterwards.
void Free_Script_Class_List() {
  if (!list_) return;
  app_core::Set_Script_Class_Registry(nullptr);
  app_core::Set_Script_Class_Facts_Source(nullptr);
  core_view_.reset();
  list_.reset();
}

int32_t Find_Script_Class_By_Name(const std::string& name, TScript_Class** found) {
  if (found) *found = nullptr;
  if (name.empty()) {
    app_core::Report_Application_Error(foundation::Msg_Find_Class_On_Null_Class_316());
    return -1;
  }
  TScript_Class_List& list = Script_Class_List();
  const int32_t index = list.Find_Name(name);
  if (index >= 0 && found) *found = list.Get_Item(index);
  return index;
}

// Takes ownership in every case: a refused class is destroyed on return and the answer is -1. The
// checks come before any control is built, so a refusal leaves no toolbar group behind.
int32_t Register_Class(std::unique_ptr<TScript_Class> script_class) {
  if (!script_class || script_class->Name.empty()) {
    app_core::Report_Application_Error(foundation::Msg_Registering_A_Null_Class_Name_420());
    return -1;
  }
  if (script_class->Base_Code == 0) {
    app_core::Report_Application_Error(foundation::Msg_Registering_A_Class_With_No_381());
    return -1;
  }
  TScript_Class_List& list = Script_Class_List();
  if (list.Find_Name(script_class->Name) >= 0) {
    app_core::Log_Error(foundation::Msg_Redefinition_Of_Script_Class_414() + script_class->Name);
    return -1;
  }
  const bool shell = app_core::Has_Command_Shell();
  if (shell && script_class->Menu_Item != nullptr) {
    if (QMenuBar* bar = app_core::Command_Shell().Main_Menu()) {
      const QList<QAction*> top = bar->actions();
      // Only the first two entries of the main menu are off limits to a class; a shorter menu bar
      // ends the loop early.
      for (int i = 0; i < 2 && i < int(top.size()); ++i)
        if (top[i] == script_class->Menu_Item) {
          app_core::Log_Error(foundation::Msg_Cannot_Use_Internal_Menus_In_422() + script_class->Name);
          return -1;
        }
    }
  }
  // The navigation controls the class asks for live on the main window's toolbars: without them
  // (a program part that runs without its window) the class keeps none.
  if (shell) Build_Reference_Controls(*script_class);
  // The move hands over the pointer, not the object, so this reference stays good after
  // script_class itself has become null.
  TScript_Class& added = *script_class;
  const int32_t index = list.Add(std::move(script_class));
  if (shell) {
    app_core::Declare_Toolbar_Group(EMBEDDINGS_GROUP, added.Name);
    app_core::Show_Toolbar_Group(EMBEDDINGS_GROUP, added.Name, false);
  }
  return index;
}

}  // namespace app_script
