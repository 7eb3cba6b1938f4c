#pragma once
// The commentary question of the panes (app_panes/commentary_question.h) answered by the "Error"
// dialog (TCommentary_Error_Dialog): captioned with the work's name, the message above the
// question, Yes, No or Cancel as the user answers.
namespace app_dialogs {

void Start_Commentary_Question();
void Finish_Commentary_Question();

}  // namespace app_dialogs
