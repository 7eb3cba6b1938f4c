// The pane's next and prior tag commands: the editor's caret goes to the next (previous) tag of
// a type in its text, loading more text as it goes, and the tag is selected in set 2; a list of
// hits steps to the next (previous) hit that goes with the type.
#include <algorithm>

#include "app_core/preferences.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"

namespace app_script {

namespace {

// Selection set of the tag the caret went to.
constexpr int32_t TAG_SELECTION = 2;
// At most this many tags are passed over looking for the next of any type's neighbour.
constexpr int32_t MOST_TAGS_PASSED = 100000;

// The display position of the next (previous) tag of any type in the loaded text; -1 none.
int32_t any_tag(display::TAbstract_Virtual_Editor& ve, int32_t from, bool forward) {
  display::TTag tag{};
  if (forward) {
    const int32_t at = ve.Next_Tag(from + 1, tag);
    return tag.type == TAG_INVALID ? -1 : at;
  }
  if (from <= 0) return -1;
  const int32_t at = ve.Previous_Tag(tag, 0, from);
  return tag.type == TAG_INVALID ? -1 : at;
}

}  // namespace

bool TVLDR_Control::Step_Tag(Ttag_type type, bool forward) {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr || editor != Content() || type == TAG_INVALID) return false;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  if (ve.Get_Data_Source() == nullptr) return false;
  // From the caret, or without the caret preference from the tag selected last.
  int32_t from = ve.Get_Caret_Position();
  if (!app_core::Preferences().Embedding_Movement_Relative_To_Caret &&
      ve.Selection_Start_Offset(TAG_SELECTION) != ve.Selection_End_Offset(TAG_SELECTION))
    from = ve.Selection_Start_Offset(TAG_SELECTION);
  int32_t found = -1;
  if (type == TAG_ANY)
    found = any_tag(ve, from, forward);
  else
    found = forward ? ve.Next_Like_Tag(int32_t(type), from + 1) : ve.Previous_Like_Tag(int32_t(type), -1, from);
  if (found < 0) return false;
  display::TTag tag{};
  ve.Tag_At(found, tag);
  int32_t end = ve.Next_Tag_Position(found);
  const int32_t paragraph_end = ve.Paragraph_End_Position(found >> 16);
  if (end <= found || (end >> 16) != (found >> 16)) end = paragraph_end;
  ve.Set_Caret_Position(found);
  ve.Set_Selection_Range(TAG_SELECTION, found, std::max(end, found));
  Titerator_position position{};
  ve.Get_Caret_Paragraph_Key(position);
  Update_Tag_Commands(position, uint32_t(found) & 0xFFFF, TAG_VERSES);
  if (!ve.Caret_Fully_Visible()) ve.Scroll_Caret_Into_Window();
  // With "Display on highlight" the tag reached is carried out.
  if (app_core::Preferences().Display_On_Highlight) {
    TScript_Cell content = reinterpret_cast<TScript_Cell>(Content());
    Send_Command(Script_Activate_Text, content);
  }
  return true;
}

}  // namespace app_script
