#pragma once
// The combination pane: a Bible pane and, below it behind a horizontal splitter, a study-note pane
// (a tabbed commentary pane in study-note mode over the default study-notes work; none without
// one). It routes dispatches between its two children and the rest of the window: a move of the
// inner Bible pane goes on from the combination and never comes back to the Bible pane. Its
// template, "Combination Pane", is the category -23 (base code 11000); its reports carry the name
// "Combination pane".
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

inline constexpr int32_t COMBINATION_PANE_BASE_CODE = 11000;
inline constexpr int32_t COMBINATION_PANE_CATEGORY = -23;
inline constexpr int32_t COMBINATION_PANE_HELP_CONTEXT = 2100;

// The template's own commands (reached as (-1, 11000 + n)).
enum : int32_t {
  COMBINATION_BIBLE_MOVED = 156,     // the inner Bible pane took a reference: its caption follows
  COMBINATION_STUDY_NOTES = 157,     // the study notes on or off (Ctrl+S)
  COMBINATION_SEND_KEY = 158,        // a verse (the argument) to the linked panes but the Bible pane
  COMBINATION_ANNOTATION_ACTIVATION = 159,  // the Bible pane's text activated: on a note marker the notes show
};

class TCombination_Data final : public app_script::TPane_Data {
 public:
  // The splitter between the Bible pane and the notes; nullptr without study notes.
  QPointer<display::TVLDR_Splitter> Splitter;
  QPointer<app_script::TVLDR_Control> Bible_Pane;
  // The study-note pane; nullptr without a study-notes work.
  QPointer<app_script::TVLDR_Control> Notes_Pane;
  // The pane the window's information panel was bound to before the combination took it.
  QPointer<QWidget> Former_Info_Pane;
};

// The pane's combination data; nullptr when the pane is no built combination pane.
TCombination_Data* Combination_Data(app_script::TVLDR_Control* pane);

// The builder over the pane (its work set, or none for the first Bible).
void Build_Combination_Pane(app_script::TVLDR_Control* pane);

// Command 157: the notes and their splitter shown when hidden and hidden when shown; the Bible
// pane's bottom edge follows the splitter while they show, else the combination's bottom.
void Toggle_Combination_Notes(app_script::TVLDR_Control* pane);

// Whether the study notes show.
bool Combination_Notes_Shown(app_script::TVLDR_Control* pane);

// Command 159, after the Bible pane's text was activated: when its caret stands on a note marker
// the study notes show (when hidden) and the Bible pane's verse goes out from the combination.
void Combination_Annotation_Activation(app_script::TVLDR_Control* pane);

class TCombination_Pane_Template : public TPane_Template {
 public:
  TCombination_Pane_Template();

 protected:
  // Script_Install: the template's registration (template_registrations.cpp).
  bool Register(app_script::TScript_Cell& main_form) override;
  bool Build(app_script::TScript_Control* pane) override;
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;
};

void Start_Combination_Pane();
void Finish_Combination_Pane();

}  // namespace app_panes
