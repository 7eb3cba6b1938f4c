// The reference edits' maker, and the placing of the templates' navigation controls in their
// toolbar groups.
#include "app_shell/reference_edit_factory.h"

#include <algorithm>

#include "app_script/reference_bars.h"
#include "app_shell/tool_groups.h"
#include "app_shell/toolbar.h"

#include "app_shell/bible_range_combo_box.h"
#include "app_shell/bible_reference_combo_box.h"
#include "app_shell/footnote_reference_edit_box.h"
#include "app_shell/outline_reference_edit_box.h"
#include "app_shell/rw_selection_box.h"
#include "app_shell/song_combo_box.h"
#include "app_shell/strongs_num_combo_box.h"
#include "app_shell/timeline_reference_edit.h"

namespace app_shell {

namespace {

// Lets code that knows just the factory interface create the shell's edits. The plain box hands
// its owner to Qt as parent, so the owner deletes it and the caller must not.
class Tmaker final : public app_core::TReference_Edit_Factory {
 public:
  app_core::TReference_Edit_Face* New_Reference_Edit(app_core::TReference_Edit_Kind kind, QWidget* owner) override {
    using K = app_core::TReference_Edit_Kind;
    switch (kind) {
      case K::Edit_Box: return new TVLDR_Reference_Edit_Box(owner);
      case K::Selection_Box: return new TVLDR_Selection_Box(owner);
      case K::Song_Combo: return new TSong_Combo_Box(owner);
      case K::Outline_Edit: return new TOutline_Reference_Edit_Box(owner);
      case K::Bible_Reference_Combo: return new TBible_Reference_Combo_Box(owner);
      case K::Bible_Range_Combo: return new TBible_Range_Combo_Box(owner);
      case K::Footnote_Edit: return new TFootnote_Reference_Edit_Box(owner);
      case K::Strongs_Combo: return new TStrongs_Num_Combo_Box(owner);
      case K::Timeline_Edit: return new TTimeline_Reference_Edit(owner);
      case K::Work_Selection_Box: return new TVLDR_RW_Selection_Box(owner);
    }
    // Reached only by a value outside the listed kinds, which gets a plain box instead of null.
    // Without a default case above, compilers can warn when a new kind is not handled.
    return new TVLDR_Reference_Edit_Box(owner);
  }
};

// Static, because the factory registration holds its address between start and finish.
Tmaker maker_;

// Does nothing for another kind of toolbar, a null control or a control that is in no group.
void move_control(app_core::TProgram_Toolbar& toolbar, QWidget* control, int32_t index) {
  auto* bar = dynamic_cast<TVLDR_Toolbar*>(&toolbar);
  if (bar == nullptr || control == nullptr) return;
  if (TTool_Group_List* group = bar->Root_Group()->Group_Of_Control(control))
    group->Move_Item(control, size_t(std::max(index, 0)));
}

}  // namespace

// Installs the three hooks; until then the factory, the mover and the outline chooser are not
// supplied from here.
void Start_Reference_Edits() {
  app_core::Set_Reference_Edit_Factory(&maker_);
  app_script::Set_Toolbar_Control_Mover(move_control);
  Set_Outline_Chooser(Choose_Section_In_Dialog);
}

// Counterpart of Start_Reference_Edits: it clears the same three hooks, so that none of them leads
// into the shell after it has finished.
void Finish_Reference_Edits() {
  app_core::Set_Reference_Edit_Factory(nullptr);
  app_script::Set_Toolbar_Control_Mover(nullptr);
  Set_Outline_Chooser(nullptr);
}

}  // namespace app_shell
