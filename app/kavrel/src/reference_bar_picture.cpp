#include "app_kavrel/reference_bar_picture.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "app_core/current_pane.h"
#include "app_core/program_controls.h"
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

}  // namespace

bool Save_Reference_Bar_Picture(const std::string& file) {
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(app_core::Get_Current_Pane());
  const app_script::TScript_Class* found = pane ? pane->Script_Class() : nullptr;
  if (!found || !found->Key_Box) {
    log_line("Reference bar: none");
    return false;
  }
  log_line("Reference bar of " + found->Name + ": work box " + box_text(found->Work_Box) + ", key box " +
           box_text(found->Key_Box));
  return toolbar_of(found->Key_Box)->grab().toImage().save(QString::fromStdString(file), "PNG");
}

}  // namespace kavrel
