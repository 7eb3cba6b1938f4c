#pragma once
// The help pane's template, "Help Pane" (category -28, base code 13500): the pane shows help text
// (DK_Help) of a reference work, follows the help links in it and goes back along its history of
// visited places.
#include <cstdint>
#include <functional>
#include <memory>

#include "app_panes/help_history.h"
#include "app_script/execute_script.h"
#include "app_script/script_control.h"

namespace app_script {
class TVLDR_Control;
}

namespace display {
class TText_Section_Iterator;
class TVLDR_Virtual_Editor;
}  // namespace display

namespace app_panes {

inline constexpr int32_t HELP_PANE_CATEGORY = -28;
inline constexpr int32_t HELP_PANE_BASE_CODE = 13500;
// The toolbar's Back button of the help pane.
inline constexpr int32_t HELP_BACK_COMMAND = HELP_PANE_BASE_CODE + 157;

// The pane's data: its history (newest first) and the text source its editor shows, which lets
// go of the editor before it is freed.
class THelp_Pane_Data final : public app_script::TPane_Data {
 public:
  explicit THelp_Pane_Data(display::TVLDR_Virtual_Editor* editor);
  ~THelp_Pane_Data() override;
  THelp_History_List History;
  // The editor shows the work's text of the kind at the key; the old source is let go.
  void Show(int32_t work, uint8_t kind, int32_t key);
  display::TText_Section_Iterator* Source() const { return source_.get(); }

 private:
  display::TVLDR_Virtual_Editor* editor_;
  std::unique_ptr<display::TText_Section_Iterator> source_;
};

// The help data of a help pane; nullptr for any other pane.
THelp_Pane_Data* Help_Pane_Data(app_script::TVLDR_Control* pane);

// Build help pane: script name "Help Pane", the record's work and kind, events 8, 0, 19 and 11
// bound to the template, an editor with the standard key translator showing the record's place,
// the history's first entry. A pane standing directly in its window is shown, becomes the focus
// destination and its window is captioned "Help".
void Build_Help_Pane(app_script::TVLDR_Control* pane, const app_script::TScript_Open_Record& record);

// Open help: nothing without a work. The target pane is captioned "Help"; without a target a new
// document window captioned "Help" is opened and its content pane is the target. Answers the
// built pane, nullptr when none.
app_script::TVLDR_Control* Open_Help(const app_script::TScript_Open_Record& record);

// Follow link: the tag before the caret becomes a new newest history entry; a help link is
// resolved (a link into no other work stays in the pane's work) and its topic shown, with the
// question beep. Back is enabled with two or more entries.
void Follow_Help_Link(app_script::TVLDR_Control& pane);
// Back: with two or more entries the entry before the newest is shown and the newest forgotten;
// with one entry left Back is disabled.
void Help_Back(app_script::TVLDR_Control& pane);

// The template's executor: 2 the registration (on local toolbar 0 the group "Help_Pane", hidden,
// with the help index button, 13656, and the back button, 13657, made disabled; hint "Display
// definition"); 3 and 14 ignored; 7 open help; 8 focus (the built-in handling);
// 11 and 156 accepted without effect; 19 follow link; 157 back; 500 to 32767 an invalid
// script, any other number an unimplemented one.
class THelp_Pane_Executor final : public app_script::TScript_Executor {
 public:
  void Execute(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;
};

void Start_Help_Pane();
void Finish_Help_Pane();

}  // namespace app_panes
