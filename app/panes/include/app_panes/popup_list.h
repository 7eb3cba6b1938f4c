#pragma once
// The copies of the popup list pane ("Popup List", category -43): the pane lists the reference
// texts of its window's hit list, and copies the highlighted reference (156), the Bible texts of
// all of them (157) or the list of references (158).
#include <cstdint>
#include <string>
#include <vector>

namespace app_panes {

inline constexpr int32_t POPUP_LIST_CATEGORY = -43;
// The template's copy commands (its codes 21156 to 21158).
inline constexpr int32_t POPUP_LIST_COPY_REFERENCE_CODE = 21156, POPUP_LIST_COPY_ALL_CODE = 21157,
                         POPUP_LIST_COPY_LIST_CODE = 21158;

// One entry of the list: its reference text and the hit it stands for (all -1 when the window's
// hit list has no such hit).
struct TPopup_List_Entry {
  std::string Text;
  int32_t Work = -1;
  uint8_t Kind = 0;
  int32_t Key = -1;
};

// The work a Bible entry's text is read from: the hit's work, else the first listed Bible.
int32_t Popup_List_Text_Work(const TPopup_List_Entry& entry);

// Copy list: every entry's text followed by CR LF, as one text in all three clipboard forms.
void Popup_List_Copy_List(const std::vector<TPopup_List_Entry>& entries);
// Copy all: for each entry, the Bible text of its verse range when it is a valid Bible reference
// (compiles as a Bible link tag), else the entry's text; each block followed by CR LF CR LF in
// the plain form. The three forms are copied.
void Popup_List_Copy_All(const std::vector<TPopup_List_Entry>& entries);
// Copy reference: the entry at the index (0 when none is highlighted; nothing without entries).
// A valid Bible reference is copied as its own text in all three forms; otherwise the Bible text
// of the entry is copied from the work of Popup_List_Text_Work, and a text that is no verse range
// is reported as the application error made of the text and message 395 (" is not a valid verse
// or verse range"): an empty text is never copied.
void Popup_List_Copy_Reference(const std::vector<TPopup_List_Entry>& entries, int32_t index);

// What a step of the list (58 next, 59 previous) does, for the highlighted index, the number of
// entries and whether the window's information panel shows.
struct TPopup_List_Step {
  // The entry is activated (Script_Activate_Text) at this index; -1: no activation.
  int32_t Activate_Index = -1;
  // Otherwise the parent pane hears Script_Child_Notification (75) with this argument: 1 forward,
  // 0 backward; -1 none.
  int32_t Parent_Notification = -1;
};
// Next: before the last entry, or on the last while the information panel shows, the index moves
// down by one (it stays while the panel shows) and that entry is activated; otherwise the parent
// is told to go forward. Previous likewise with the first entry and backward.
TPopup_List_Step Popup_List_Step(bool next, int32_t index, int32_t count, bool info_panel_shown);

// The "Popup List" template's registration: its tool group "Popup_List", the hidden submenu
// "&Popup Reference Pane" with Copy reference (Ctrl+C), Copy all (Ctrl+A) and Copy list (Ctrl+L),
// and the three copy buttons on local toolbars 0 and 3 ("No references present" while disabled).
void Register_Popup_List_Template();

}  // namespace app_panes
