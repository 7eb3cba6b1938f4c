#include "app_panes/missing_entry.h"

#include <utility>

#include "app_core/bible_info.h"
#include "app_core/program_globals.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/fake_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/commentary_pane.h"
#include "app_script/dispatcher.h"
#include "app_script/pane_control.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"

namespace app_panes {

namespace {

// Returns a reference, so the setter and the display path share one slot, which starts empty.
TStudy_Note_Placeholder_Maker& placeholder_maker() {
  static TStudy_Note_Placeholder_Maker maker;
  return maker;
}

std::string replace_first(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace

// Hands back the previous maker, so a caller can put it back later.
TStudy_Note_Placeholder_Maker Set_Study_Note_Placeholder_Maker(TStudy_Note_Placeholder_Maker maker) {
  return std::exchange(placeholder_maker(), std::move(maker));
}

std::string Missing_Entry_Message(const std::string& work_name, const std::string& reference, const std::string& word,
                                  uint8_t kind) {
  if (kind == foundation::DK_Commentary_Verse)
    return replace_first(replace_first(foundation::Msg_Has_No_Data_For_248(), "$1", work_name), "$2", reference);
  // Message 247 names the level twice.
  std::string text = replace_first(foundation::Msg_Has_No_Specific_Commentary_Please_247(), "$1", work_name);
  // Each call fills only the first "$2" left, so "$2 ... $2" with "chapter" needs both calls.
  text = replace_first(text, "$2", word);
  return replace_first(text, "$2", word);
}

void Show_Missing_Entry(const std::string& reference, const std::string& word, uint8_t kind,
                        app_script::TVLDR_Control* pane) {
  if (!pane) return;
  const int32_t work = pane->Work_Index();
  // An index outside the list gives null, which later counts as not writable and leads to the
  // message.
  app_core::TReference_Work_Info* info =
      work >= 0 && work < app_core::Reference_Work_List().Count() ? app_core::Reference_Work_List().Get_Item(work) : nullptr;
  // The Bibles beside the pane follow the reference.
  uint32_t verse = 0xFFFFFFFFu;
  // A reference that fails to parse keeps the all-ones marker, which skips the dispatch but still
  // shows the placeholder.
  try {
    if (!reference.empty() && app_core::Bible_Info().Is_Valid_Verse_Range(reference))
      verse = app_core::Bible_Info().Parse_Reference(reference);
  } catch (const std::exception&) {
    verse = 0xFFFFFFFFu;
  }
  if (verse != 0xFFFFFFFFu) {
    app_script::TDispatch dispatch;
    app_script::Make_Dispatch(pane, work, foundation::DK_Bible, dispatch, -1, 3, {}, "", 0, verse);
    pane->Forward_Dispatch(dispatch);
  }
  display::TVLDR_Virtual_Editor* editor = pane->Ensure_Editor();
  const auto mode = pane->Caret_Movement_Mode;
  pane->Caret_Movement_Mode = app_script::TVLDR_Control::CMM_Ignore;
  // The editor is given a raw pointer, so detach it before the owning pointer is released.
  editor->Virtual_Editor().Set_Data_Source(nullptr);
  pane->Own_Source.reset();
  const bool writable = info && !info->Is_Read_Only();
  const std::string work_name = app_core::Reference_Work_Name(work);
  std::shared_ptr<display::TFake_Iterator> source;
  if (writable) {
    if (!placeholder_maker()) {
      pane->Caret_Movement_Mode = mode;
      throw ENo_Study_Note_Placeholder();
    }
    source = placeholder_maker()(pane, work_name, word);
  } else {
    source = std::make_shared<display::TFake_Iterator>(pane, kind);
    source->Set_Text(Missing_Entry_Message(work_name, reference, word, kind));
  }
  // The maker may return null; the editor then stays detached.
  if (source) editor->Virtual_Editor().Set_Data_Source(source.get());
  // Keeps the source alive after the local pointer goes out of scope.
  pane->Own_Source = source;
  pane->Caret_Movement_Mode = mode;
  pane->Set_Caption_Text(APPROXIMATE_MARKER + reference);
  pane->Update_Navigation_Commands(false, false);
  pane->Update_Editing_Commands(writable);
  // The pane's work list holds its own work.
  std::vector<int32_t> works = pane->Works_List;
  bool listed = false;
  for (int32_t listed_work : works) listed = listed || listed_work == work;
  // With work 5, {2, 7} becomes {5, 2, 7}, while {2, 5} stays as it is; a negative index is not
  // added.
  if (!listed && work >= 0) works.insert(works.begin(), work);
  pane->Set_Key_List(works);
  if (TCommentary_Pane_Data* data = Commentary_Pane_Data(pane)) {
    data->Editor = editor;
    data->Shown_Key = -1;
  }
}

}  // namespace app_panes
