// optedit: the configuration store in a window.
#include <QApplication>
#include <clocale>

#include "main_form.h"
#include "prompts.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Numbers are read and written with "." whatever the user's locale says.
  std::setlocale(LC_NUMERIC, "C");
  optedit::Qt_Prompts prompts;
  optedit::TMain_Form form(prompts, application.arguments().mid(1));
  form.show();
  return application.exec();
}
