#include "app_kavrel/reference_bar_picture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "app_core/current_pane.h"
#include "app_core/program_controls.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/entered_controls.h"
#include "app_script/pane_control.h"
#include "app_script/reference_boxes.h"
#include "app_script/script_class.h"
#include "foundation/message_log.h"

namespace kavrel {

namespace {

void log_line(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Windows);
  foundation::Log_Outdent();
}

std::string box_text(QWidget* box) {
  const app_script::TReference_Box* face = app_script::Reference_Box_Of(box);
  return face ? "\"" + face->Box_Text() + "\"" : std::string("none");
}

// The toolbar around the box; the box's parent when it lies on none.
QWidget* toolbar_of(QWidget* box) {
  for (QWidget* w = box; w; w = w->parentWidget())
    if (app_core::TProgram_Toolbar* toolbar = app_core::As_Toolbar(w)) return toolbar->Widget();
  return box->parentWidget() ? box->parentWidget() : box;
}

const app_script::TScript_Class* template_with_key_box(QWidget* control) {
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(control);
  const app_script::TScript_Class* found = pane ? pane->Script_Class() : nullptr;
  return found && found->Key_Box ? found : nullptr;
}

// The first shown pane of the template.
QWidget* shown_pane_of(const app_script::TScript_Class& script_class) {
  auto* current = dynamic_cast<app_script::TVLDR_Control*>(app_core::Get_Current_Pane());
  if (current && current->Script_Class() == &script_class) return current;
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* pane = dynamic_cast<app_script::TVLDR_Control*>(widget))
      if (pane->isVisible() && pane->Script_Class() == &script_class) return pane;
  return nullptr;
}

}  // namespace

const app_script::TScript_Class* Reference_Bar_Template() {
  const app_script::TScript_Class* found = template_with_key_box(app_core::Get_Current_Pane());
  // Without a current pane that has one: the first shown pane whose template has a verse box.
  for (QWidget* widget : QApplication::allWidgets())
    if (!found && widget->isVisible()) found = template_with_key_box(widget);
  return found;
}

bool Save_Reference_Bar_Picture(const std::string& file) {
  const app_script::TScript_Class* found = Reference_Bar_Template();
  if (!found) {
    log_line("Reference bar: none");
    return false;
  }
  // The pane is entered once the keyboard focus has come to it and the program was idle; its
  // template's boxes then serve it. The event loop turns until then (two seconds at most).
  QWidget* pane = shown_pane_of(*found);
  QElapsedTimer waited;
  waited.start();
  while (pane && !app_script::Is_Inside(pane, app_script::Entered_Control()) && waited.elapsed() < 2000) {
    QEventLoop turn;
    QTimer::singleShot(20, &turn, &QEventLoop::quit);
    turn.exec();
  }
  QApplication::processEvents();
  const bool saved = toolbar_of(found->Key_Box)->grab().toImage().save(QString::fromStdString(file), "PNG");
  // The line comes once the picture is written.
  log_line("Reference bar of " + found->Name + ": work box " + box_text(found->Work_Box) + ", key box " +
           box_text(found->Key_Box));
  return saved;
}

}  // namespace kavrel
