// lectoplan: the reading-plan program.
#include <QApplication>

#include "platform/ui/windows.h"
#include "program.h"

int main(int argc, char** argv) {
  // Qt needs the application object before any widget, so it is made first.
  QApplication application(argc, argv);
  platform::ui::install_message_pump();
  return lectoplan_window::Run_Lectoplan();
}
