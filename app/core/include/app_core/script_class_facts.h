#pragma once
// What the core reads of a window template (script class) beyond its position in the registry:
// its name, the class it derives from, its command base, data kind, default pane class and the
// caption of its category; and the questions built on them (which command opens a template,
// which category it belongs to, whether a class derives from another).
//
// The templates belong to the script layer above the core; it registers a source of these facts
// at start (Set_Script_Class_Facts_Source). Asking with none registered raises
// ENo_Script_Classes (script_classes.h).
#include <cstdint>
#include <string>

namespace app_core {

struct TScript_Class_Facts {
  std::string Name;
  // The name of the class this one derives from; empty for none.
  std::string Base_Class_Name;
  // The first of the template's 500 command codes; its open command is Base_Code + 7.
  int32_t Base_Code = 0;
  uint8_t Data_Kind = 0;
  // The name of the pane class the template's windows open in; empty for none.
  std::string Default_Pane;
  // The caption of the category the template is offered in ("BIBLES", "MAPS", ...).
  std::string Category_Caption;
};

class TScript_Class_Facts_Source {
 public:
  virtual ~TScript_Class_Facts_Source() = default;
  // The facts of the class at the registry position; false outside the registry.
  virtual bool Class_Facts(int32_t index, TScript_Class_Facts& facts) = 0;
  // The position of the first class with that name (letter case counts); -1 when none.
  virtual int32_t Class_Index(const std::string& name) = 0;
};

// Registers the source (nullptr takes it back); answers the one before. It stays the caller's.
TScript_Class_Facts_Source* Set_Script_Class_Facts_Source(TScript_Class_Facts_Source* source);

// The facts of the class at the position; false (and the facts left empty) outside the registry.
bool Script_Class_Facts(int32_t index, TScript_Class_Facts& facts);
// The position of the class with the name and, when found is given, its facts. An empty name is
// reported as the application error "Find_Class on null class name"; -1 then and when none.
int32_t Find_Script_Class_By_Name(const std::string& name, TScript_Class_Facts* found);
// The class's data kind; 0 outside the registry.
uint8_t Script_Class_Data_Kind(int32_t index);
// The first category whose kind is compatible with the class's data kind; -1 when none.
int32_t Script_Class_Category(int32_t index);
// The position of the class's default pane class; -1 when it names none or no such class exists.
int32_t Default_Pane_Class(int32_t index);
// The number of the global command that opens a window of the class: its base + 7. In the tabbed
// interface a class whose category is none of "BIBLES", "MAPS", "PHOTOS" and "TIMELINES" and that
// names a default pane class opens through that pane class's base instead. -1 outside the
// registry.
int32_t Script_Class_Open_Command(int32_t index);
// True when the names are equal or following each class's base-class name from the class reaches
// the ancestor; false once an empty name, an unknown class or a class met before is reached.
bool Script_Class_Derives_From(const std::string& name, const std::string& ancestor);

}  // namespace app_core
