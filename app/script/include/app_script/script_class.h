#pragma once
// Script classes: the templates of window and pane kinds ("Bible Pane", "Multipane Bible Window",
// ...) and the program-wide registry of them.
//
// A class carries its name, the block of 500 command codes its executor owns (Base_Code, a
// multiple of 500), the data kind it shows, its boxes, menu item and toolbar group, help contexts,
// key bindings, the names of its own commands 156 and up, and the options the pane control reads.
// The registry's item 0 is the class "Unknown", made with the registry; a pane without a script
// name counts as index 0.
#include <QObject>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app_core/script_classes.h"

class QAction;
class QWidget;

namespace display {
class TKey_Translator;
}

namespace app_script {

class TScript_Class {
 public:
  TScript_Class();
  ~TScript_Class();
  TScript_Class(const TScript_Class&) = delete;
  TScript_Class& operator=(const TScript_Class&) = delete;

  uint8_t Listed_In_Category = 0;
  bool Editing_Tools_Allowed = true;
  int32_t Alternate_Code = 0;
  bool Has_Work_Box = false;
  bool Has_Key_Box = false;
  bool Has_Sub_Reference_Box = false;
  bool Free_Caption = true;
  std::string Category_Caption;
  int32_t Base_Code = 0;
  std::string Related_References_Group;
  bool No_Display_Navigation = false;
  bool Always_Go_To_Key = false;
  bool Skip_Work_Buttons = false;
  std::string Template_Toolbar_Group;
  QAction* Menu_Item = nullptr;
  std::string Name;
  bool No_Search = false;
  std::string Default_Pane;
  QWidget* Key_Box = nullptr;
  int32_t Key_Box_Help_Context = 0;
  QWidget* Work_Box = nullptr;
  int32_t Work_Box_Help_Context = 0;
  bool Resolve_Pathmark_Tags = false;
  std::vector<std::string> User_Command_Names;
  uint8_t Data_Kind = 0;
  bool Display_Navigation_When_Focused = false;
  uint8_t Cross_Reference_Button = 1;
  int32_t Sub_Reference_Help_Context = 0;
  QWidget* Sub_Reference_Box = nullptr;
  bool Editing_Tools_Allowed_2 = true;
  // The template's key bindings; freed with the class.
  std::unique_ptr<display::TKey_Translator> Key_Translator;

  // The help contexts of the three boxes: the stored one, or 1505 (key box), 1500 (work box) and
  // 1510 (sub-reference box) for 0.
  int32_t Key_Box_Help() const;
  int32_t Work_Box_Help() const;
  int32_t Sub_Reference_Help() const;
};

// Stores the byte when it differs from the one there.
void Set_Listed_In_Category(TScript_Class& script_class, uint8_t listed);
// For a number from 156 to 500: pads User_Command_Names with empty names to (number - 155) items
// and sets item (number - 156). Other numbers change nothing.
void Set_User_Command_Name(TScript_Class& script_class, int32_t number, const std::string& name);

class TScript_Class_List {
 public:
  // With its first class, "Unknown".
  TScript_Class_List();
  ~TScript_Class_List();
  TScript_Class_List(const TScript_Class_List&) = delete;
  TScript_Class_List& operator=(const TScript_Class_List&) = delete;

  int32_t Count() const { return int32_t(items_.size()); }
  // Raises std::out_of_range outside 0 .. Count() - 1.
  TScript_Class* Get_Item(int32_t index) const;
  // Replaces the item (the one there is freed); raises outside the list.
  void Put_Item(int32_t index, std::unique_ptr<TScript_Class> script_class);
  // Appends; the new item's index.
  int32_t Add(std::unique_ptr<TScript_Class> script_class);
  // The first class whose base code equals the code; -1 when none.
  int32_t Find_Base_Code(int32_t code) const;
  // The first class whose name equals the text exactly (letter case counts); -1 when none.
  int32_t Find_Name(const std::string& name) const;
  // A new class of that name, appended.
  int32_t Add_Named(const std::string& name);
  // The first class whose data kind equals the kind; 0 ("Unknown") when none.
  int32_t Find_Data_Kind(uint8_t kind) const;

 private:
  std::vector<std::unique_ptr<TScript_Class>> items_;
};

// The group inside which every class has a toolbar group of its own, for the buttons of embedded
// objects.
inline constexpr const char* EMBEDDINGS_GROUP = "Embeddings";

// The program's registry, made on first use with its "Unknown" class. Making it also registers
// it as the application core's registry of window templates.
TScript_Class_List& Script_Class_List();
// Frees the registry (the program's end); the core forgets it.
void Free_Script_Class_List();

// The registry's index of the class of that name and the class; -1 and nullptr when none. An empty
// name is reported as an application error (message 316), with -1.
int32_t Find_Script_Class_By_Name(const std::string& name, TScript_Class** found = nullptr);

// Checks a template's class and adds it to the registry: an empty name (message 420) and a base
// code of 0 (message 381) are application errors, a name already registered logs message 414 and
// the name, a menu item that is one of the main menu's first two logs message 422 and the name;
// the class is then dropped and -1 comes back. Otherwise, with the main window's command shell
// there, the class's navigation controls are built (reference_bars.h) and, once it is in the
// registry, its toolbar group is declared inside the group "Embeddings" and hidden on every
// toolbar. The registry index.
int32_t Register_Class(std::unique_ptr<TScript_Class> script_class);

}  // namespace app_script
