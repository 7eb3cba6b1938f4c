#pragma once
// The multipane Bible window: Bible panes side by side in one window pane, linked (every pane at
// the same verse) or unlinked, paging together (a chapter step or a scroll in one pane repeated
// in the others) or independently. Its template, "Multipane Bible Window", is the category -2
// (base code 500); its reports carry the name "Multipane".
//
// The window reacts to its panes' notifications (key changes, scrolls, chapter steps). Program-
// wide marks keep those reactions from feeding back: while the window moves its panes itself, the
// notifications they raise are not repeated again.
#include <QPointer>
#include <cstdint>

#include "app_panes/pane_template.h"
#include "app_script/script_control.h"

namespace display {
class TVLDR_Splitter;
}
namespace app_script {
class TVLDR_Control;
}

namespace app_panes {

inline constexpr int32_t MULTIPANE_BASE_CODE = 500;
inline constexpr int32_t MULTIPANE_CATEGORY = -2;

// The template's own commands (reached as (-1, 500 + n)).
enum : int32_t {
  MULTIPANE_STUDY_NOTES = 157,
  MULTIPANE_ANNOTATION_SIZE = 158,
  MULTIPANE_KEY_CHANGE = 159,
  MULTIPANE_SCROLLED = 161,
  MULTIPANE_NEXT_CHAPTER = 164,
  MULTIPANE_PREVIOUS_CHAPTER = 165,
  MULTIPANE_SYNC_PANES = 166,
  MULTIPANE_ANNOTATION_ACTIVATION = 167,
};

// The combination pane's study-note toggle, which a window with study notes enables too.
inline constexpr int32_t MULTIPANE_COMBINATION_NOTES_COMMAND = 11157;

// The window's study-note pane and the splitter above it; the window's pane data only while it has
// study notes.
class TMultipane_Data final : public app_script::TPane_Data {
 public:
  QPointer<app_script::TVLDR_Control> Notes_Pane;
  QPointer<display::TVLDR_Splitter> Splitter;
};

// Command 157 (Ctrl+S, the global 657): the study-note pane and its splitter shown when hidden and
// hidden when shown; the Bible panes take the room; 657 is checked while the notes show.
void Toggle_Multipane_Study_Notes(app_script::TVLDR_Control* window);
// The window's study-note pane; nullptr without study notes.
app_script::TVLDR_Control* Multipane_Study_Note_Pane(app_script::TVLDR_Control* window);

// Whether the window's panes are linked, and whether unlinked panes page together.
bool Multipane_Linked(const app_script::TVLDR_Control* window);
bool Multipane_Paging_Together(const app_script::TVLDR_Control* window);

// The window's caption: linked or with one pane the book and chapter of the first pane's verse
// with the pane's short name (one pane) or " (Linked)"; unlinked, message 97 while paging
// together, else message 96.
void Update_Multipane_Caption(app_script::TVLDR_Control* window);

class TMultipane_Bible_Window : public TPane_Template {
 public:
  TMultipane_Bible_Window();

 protected:
  // Script_Install: the template's registration (template_registrations.cpp).
  bool Register(app_script::TScript_Cell& main_form) override;
  bool Build(app_script::TScript_Control* window) override;
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;
};

void Start_Multipane_Bible_Window();
void Finish_Multipane_Bible_Window();

}  // namespace app_panes
