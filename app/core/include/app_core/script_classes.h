#pragma once
// The keyword tables by which reference works name their windows and the places where they are
// offered, and the look-up of window templates (script classes) that the start-up records need.
//
// The registry of window templates belongs to the program's script layer, above the application
// core: it registers itself here at start (Set_Script_Class_Registry). Asking for a class with
// no registry set raises, so that no look-up silently answers "none".
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app_core/window_kinds.h"

namespace app_core {

// Start-up record types (the places a work is offered): "SRT_OPEN" 0 (bookshelf),
// "SRT_XREFERENCE" 1 (cross references), "SRT_PATHMARKER" 2 (Pathmarkers), "SRT_MAX" 3.
inline constexpr int32_t SRT_MAX = 3;
std::string Startup_Record_Type_Name(int32_t type);
// 0 .. 2 for the keywords (letter case ignored); SRT_MAX for any other text.
int32_t Startup_Record_Type_Of_Name(const std::string& name);

// Raised when a template is asked for before the script layer registered its registry.
class ENo_Script_Classes : public std::logic_error {
 public:
  ENo_Script_Classes() : std::logic_error("No registry of window templates has been set") {}
};

// The registry of window templates as the core asks it. Positions are registry positions; 0 is
// the first class ("Unknown"), which stands for none.
class TScript_Class_Registry {
 public:
  virtual ~TScript_Class_Registry() = default;
  // The position of the first class whose data kind equals the kind; 0 when none.
  virtual int32_t Find_Script_Class(uint8_t kind) = 0;
  // The position of the class of that name; 0 when none.
  virtual int32_t Find_Script_Class_By_Name(const std::string& name) = 0;
};

// The registry the script layer made (nullptr takes it back); it stays the caller's.
void Set_Script_Class_Registry(TScript_Class_Registry* registry);
// The two look-ups of the registry set; raise ENo_Script_Classes without one.
int32_t Find_Script_Class(uint8_t kind);
int32_t Find_Script_Class_By_Name(const std::string& name);
// The class's name from its facts (script_class_facts.h, which also answers its data kind and
// open command); "" outside the registry.
std::string Script_Class_Name(int32_t position);
// Find_Script_Class of the window kind's data kind; 0 for the kinds without one (no registry
// is asked then).
int32_t Script_Class_Of_Window_Kind(int32_t kind);

}  // namespace app_core
