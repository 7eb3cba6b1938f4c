#pragma once
// The program's main window as the rest of the program asks for it: the shell registers its main
// form once it is made and takes it back when it goes. A host without a main form (a probe, a
// library client) registers none.
class QWidget;

namespace app_core {

void Set_Main_Window(QWidget* window);
// The registered main window; nullptr when none is.
QWidget* Main_Window();
// True while there is no main window or it is not visible (words are marked as topics only while
// it is visible).
bool Main_Window_Hidden();

}  // namespace app_core
