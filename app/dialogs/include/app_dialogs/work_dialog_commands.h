#pragma once
// The global commands that open the style and work dialogs: 170 font size, 202 paragraph style
// (its data 1 presets the caret's paragraph type), 220 a new study-note work, 275 the current
// pane's work information. Finish takes the commands away and frees the kept dialogs.
namespace app_dialogs {

void Start_Work_Dialog_Commands();
void Finish_Work_Dialog_Commands();

}  // namespace app_dialogs
