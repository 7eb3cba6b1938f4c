#pragma once
// The print commands (247 to 258) and the study-note editing commands (114 to 138) registered with
// the main window's global commands, and the program's windows they open: Qt's print dialog (made
// once, pages 1 to 32767) and printer set-up, the print choice, the type lists, the file dialogs,
// the symbol dialog, the word count and the spelling form. Finish takes them back.
namespace app_dialogs {

void Start_Edit_Print_Commands();
void Finish_Edit_Print_Commands();

}  // namespace app_dialogs
