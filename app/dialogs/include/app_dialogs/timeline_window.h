#pragma once
// The timeline window: the timeline pane of a timeline work fills the window and the synonym bar
// runs along its bottom with the names of the current hot spot. "Timeline Template" (category
// -52) builds and runs the window: its ten buttons and submenu, stepping through the events
// across strips, centring, choosing an event ("Choose Location") or a period ("Choose Period",
// Escape), copying, printing and the full-screen view. "Timeline Pane" (-53) and "Timeline
// StatusBar" (-21) take their registrations.
#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "app_script/script_control.h"

namespace app_script {
class TVLDR_Control;
struct TScript_Open_Record;
}  // namespace app_script
namespace app_panes {
class TSynonym_Bar;
class TTimeline_Pane;
}  // namespace app_panes

namespace app_dialogs {

inline constexpr int32_t TIMELINE_TEMPLATE_BASE_CODE = 25500;
inline constexpr int32_t TIMELINE_TEMPLATE_CATEGORY = -52;
inline constexpr int32_t TIMELINE_PANE_BASE_CODE = 26000;
inline constexpr int32_t TIMELINE_STATUS_BAR_BASE_CODE = 10000;

// The window template's own commands (reached as (-1, 25500 + n)).
inline constexpr int32_t TIMELINE_FULL_SCREEN = 156, TIMELINE_CENTER_LOCATION = 157, TIMELINE_CHOOSE_LOCATION = 158,
                         TIMELINE_NEXT_LOCATION = 159, TIMELINE_PREVIOUS_LOCATION = 160, TIMELINE_COPY = 162,
                         TIMELINE_CONCORDANCE = 163, TIMELINE_SCROLL_LEFT = 164, TIMELINE_SCROLL_RIGHT = 165,
                         TIMELINE_SCROLL_UP = 166, TIMELINE_SCROLL_DOWN = 167, TIMELINE_FIRST_SYNONYM = 168,
                         TIMELINE_SYNONYMS_LEFT = 169, TIMELINE_SYNONYMS_RIGHT = 170, TIMELINE_CHOOSE_PERIOD = 171;

class TTimeline_Window_Data final : public app_script::TPane_Data {
 public:
  QPointer<app_panes::TTimeline_Pane> Timeline;
  QPointer<app_panes::TSynonym_Bar> Synonym_Bar;
  // The work's period names (its timeline names without the header's): key k names strip k.
  std::vector<std::string> Keys;
  bool Work_Changed = false;
};

TTimeline_Window_Data* Timeline_Window_Data(app_script::TVLDR_Control* window);

// Builds the window over a pane that holds its work, reference text (a period's name; empty: the
// first) and key text (Sub_Reference_Text: an event to select).
void Build_Timeline_Window(app_script::TVLDR_Control* window);
// Loads the window's work when the timeline shows another, then shows the period of the window's
// reference text.
void Refresh_Timeline_Work(app_script::TVLDR_Control* window);
// Script_Open of the template: a new window (or the record's target pane); nullptr when none opened.
app_script::TVLDR_Control* Open_Timeline_Window(const app_script::TScript_Open_Record* record);

void Start_Timeline_Window();
void Finish_Timeline_Window();

}  // namespace app_dialogs
