#pragma once
// The footnote pane's template, "Footnote Pane" (category -40, base code 19500): the pane shows
// the footnotes of the passage its owner (usually a Bible pane) shows, follows the owner's
// reference and copies the footnotes with a heading. It is made and removed through the owner's
// Script_Toggle_Footnote (110); its own Script_Open is ignored.
#include <cstdint>

#include "app_script/execute_script.h"

namespace app_script {
class TVLDR_Control;
}

namespace app_panes {

inline constexpr int32_t FOOTNOTE_CATEGORY = -40;

// The owner's key for the pane: the text of the owner's key box when the owner has one and the
// owner's window has the focus, otherwise the owner's reference text, read as a key of the pane's
// work in the owner's data kind; -1 when it does not parse or there is no owner.
int32_t Footnote_Owner_Key(const app_script::TVLDR_Control& pane);

// Follow owner: the footnotes of the owner's key (of the pane's own key when that is -1) are
// loaded and the pane's editor reloads.
void Follow_Footnote_Owner(app_script::TVLDR_Control& pane);

// The template's executor: 2 the registration (the hidden tool group "Footnote" and submenu
// "Footnote &Pane", the previous and next Bible reference buttons on local toolbars 2 and 3, the
// copy buttons and items for the built-in copies 107 to 109); 3, 7, 14 and 74 ignored; 20 the pane sends itself
// Script_Toggle_Footnote (110), which closes it; 22 and 23 follow the owner (its work or its
// key changed); 109 copies the footnotes of the pane's key in the kind of its source
// (display::Copy_Footnotes); 500 to
// 32767 an invalid script, any other number an unimplemented one.
class TFootnote_Pane_Executor final : public app_script::TScript_Executor {
 public:
  void Execute(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;
};

void Start_Footnote_Pane();
void Finish_Footnote_Pane();

}  // namespace app_panes
