// compiler: the engine's build tools on reference-work files, in a window or from the command
// line.
#include <QApplication>
#include <string>
#include <vector>

#include "foundation/vak_access.h"
#include "host.h"
#include "platform/root_check.h"
#include "platform/ui/windows.h"
#include "program.h"

int main(int argc, char** argv) {
  // The parameters as given, before the toolkit takes the options it knows.
  const std::vector<std::string> parameters(argv + 1, argv + argc);
  if (platform::refuse_unsafe_root()) return 1;
  compiler::Initialize_Units();
  int status = 0;
  {
    QApplication application(argc, argv);
    // On the offscreen platform nobody can answer a dialog: boxes and the exception report are
    // written to standard error instead.
    const QString platform_name = QGuiApplication::platformName();
    const bool unattended = platform_name == "offscreen" || platform_name == "minimal";
    if (!unattended) compiler::Install_Qt_Message_Boxes();
    platform::ui::install_message_pump();
    compiler::TQt_Host host(unattended);
    status = compiler::Run_Compiler(parameters, host);
  }
  foundation::Close_VAK();
  return status;
}
