/*
 * Builds the clipboard texts for a popup's list of entries and decides where a step to the
 * previous or next entry leads. An entry's text may be a Bible reference, in which case its own
 * work, or else the default Bible, supplies the verses. Nothing is kept between calls: the caller
 * passes in the entries and the current index and acts on the step it gets back.
 */
#include "app_panes/popup_list.h"

#include "app_core/application_errors.h"
#include "app_core/clipboard_copy.h"
#include "app_core/passage_texts.h"
#include "app_core/plain_rich_text.h"
#include "app_core/section_text.h"
#include "foundation/message_accessors.h"

namespace app_panes {

namespace {

constexpr const char* CRLF = "\r\n";

void copy_in_three_forms(const std::string& text) {
  app_core::Copy_To_Clipboard(text, app_core::Plain_Rich_Text(text), text);
}

// The verse range's Bible text in the work, or nothing (reported) when the text is no verse range.
bool bible_text(int32_t work, const std::string& reference, std::string& text) {
  // A missing work is reported with the same message as a bad reference. On false the caller's
  // text is left untouched.
  if (work < 0 || !app_core::Is_Valid_Verse_Range(reference)) {
    app_core::Report_Application_Error(reference + foundation::Msg_Is_Not_A_Valid_Verse_395());
    return false;
  }
  text = app_core::Verse_Range_Text_For_Work(work, reference);
  return true;
}

}  // namespace

int32_t Popup_List_Text_Work(const TPopup_List_Entry& entry) {
  return entry.Work >= 0 ? entry.Work : app_core::Default_Bible_Work();
}

void Popup_List_Copy_List(const std::vector<TPopup_List_Entry>& entries) {
  std::string text;
  for (const TPopup_List_Entry& entry : entries) text += entry.Text + CRLF;
  copy_in_three_forms(text);
}

void Popup_List_Copy_All(const std::vector<TPopup_List_Entry>& entries) {
  std::string plain, rich, program;
  for (const TPopup_List_Entry& entry : entries) {
    std::string block = entry.Text;
    const int32_t work = Popup_List_Text_Work(entry);
    // Text that is no valid tag, or that has no work to look it up in, is copied as it stands.
    if (work >= 0 && app_core::Is_Valid_Bible_Tag(entry.Text)) block = app_core::Verse_Range_Text_For_Work(work, entry.Text);
    plain += block + CRLF + CRLF;
    rich += block;
    program += block;
  }
  app_core::Copy_To_Clipboard(plain, app_core::Plain_Rich_Text(rich), program);
}

void Popup_List_Copy_Reference(const std::vector<TPopup_List_Entry>& entries, int32_t index) {
  if (entries.empty()) return;
  // An index outside the list falls back to the first entry; the empty list was turned away above,
  // so entry 0 exists.
  if (index < 0 || index >= int32_t(entries.size())) index = 0;
  const TPopup_List_Entry& entry = entries[size_t(index)];
  if (app_core::Is_Valid_Bible_Tag(entry.Text)) {
    copy_in_three_forms(entry.Text);
    return;
  }
  std::string text;
  if (bible_text(Popup_List_Text_Work(entry), entry.Text, text)) app_core::Copy_To_Clipboard(text + CRLF);
}

// With the info panel hidden, a step inside the list moves by one: next from index 2 of 5
// activates 3. Next from index 4, the end, activates nothing and notifies the parent with 1, or 0
// for previous. With the panel shown the current index itself is activated, at the end too, so the
// step leads from the panel back to its entry.
TPopup_List_Step Popup_List_Step(bool next, int32_t index, int32_t count, bool info_panel_shown) {
  TPopup_List_Step step;
  const int32_t end = next ? count - 1 : 0;
  const bool inside = next ? index < end : index > end;
  if (count > 0 && (inside || (index == end && info_panel_shown))) {
    step.Activate_Index = info_panel_shown ? index : index + (next ? 1 : -1);
    return step;
  }
  step.Parent_Notification = next ? 1 : 0;
  return step;
}

}  // namespace app_panes
