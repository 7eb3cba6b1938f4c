/*
 * Writes one line for each visible pane of the four templates that dumped_template accepts. dump()
 * walks the visible top-level windows, pane_line() joins the fields of a pane with bars, and
 * shown_text() adds a short piece of the text in view. Nothing is kept between calls;
 * Start_Pane_Dump hands dump() to Start_Dump_File under the name VELDARO_PANE_DUMP.
 */
#include "app_kavrel/pane_dump.h"
#include "app_kavrel/dump_file.h"

#include <QApplication>
#include <QWidget>
#include <memory>
#include <string>

#include "app_core/catalogue_lookups.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"
#include "platform/ui/toolkit_text.h"

namespace kavrel {

namespace {

constexpr int TEXT_LIMIT = 160;

bool dumped_template(const std::string& name) {
  return name == "Bible Pane" || name == "Commentary Pane" || name == "Commentary Chapter Pane" ||
         name == "Commentary Book Pane";
}

std::string utf8(const std::string& stored) { return platform::ui::toolkit_text(stored).toStdString(); }

// What the view shows from its top paragraph on, paragraphs joined by " / ", cut to the limit.
std::string shown_text(display::TAbstract_Virtual_Editor& ve) {
  if (!ve.Get_Data_Source()) return {};
  const char* all = ve.Get_Text();
  const QString text = platform::ui::toolkit_text(all ? std::string(all) : std::string());
  // The pieces must be numbered as Top_Paragraph counts, so empty paragraphs are kept here and
  // skipped only in the loop.
  const QStringList paragraphs = text.split(QStringLiteral("\r\n"));
  QString shown;
  // The size test stops the work early, but the last paragraph may overshoot: 150 characters, the
  // separator and 40 more make 193, which left() cuts to 160.
  for (int p = std::max(ve.Top_Paragraph(), 0); p < paragraphs.size() && shown.size() < TEXT_LIMIT; ++p) {
    const QString paragraph = paragraphs[p].simplified();
    if (paragraph.isEmpty()) continue;
    if (!shown.isEmpty()) shown += QStringLiteral(" / ");
    shown += paragraph;
  }
  return shown.left(TEXT_LIMIT).toStdString();
}

std::string pane_line(app_script::TVLDR_Control& pane) {
  const QRect at(pane.mapToGlobal(QPoint(0, 0)), pane.size());
  const int32_t work = pane.Work_Index();
  // A negative index means no work, and its field stays empty so that the later fields keep their
  // positions.
  std::string line = "pane|" + pane.Script_Name() + "|" + (work >= 0 ? app_core::Reference_Work_Short_Name(work) : "") +
                     "|" + utf8(pane.Caption_Title()) + "|" + utf8(pane.Reference_Text) + "|" +
                     std::to_string(at.x()) + " " + std::to_string(at.y()) + " " + std::to_string(at.width()) + " " +
                     std::to_string(at.height()) + "|";
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  // The line already ends in a bar; one more leaves the scroll position and the text as empty
  // fields, so the line has eight fields either way.
  if (!editor) return line + "|";
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  return line + std::to_string(ve.Top_Paragraph()) + " " + std::to_string(ve.Top_Line()) + "|" + shown_text(ve);
}

std::string dump() {
  std::string text;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    // The pane class has no meta object of its own: found by its C++ type.
    for (QWidget* widget : top->findChildren<QWidget*>())
      if (auto* pane = dynamic_cast<app_script::TVLDR_Control*>(widget))
        if (pane->isVisible() && dumped_template(pane->Script_Name())) text += pane_line(*pane) + "\n";
  }
  return text;
}

}  // namespace

void Start_Pane_Dump() {
  Start_Dump_File("VELDARO_PANE_DUMP", qApp, 100, [] { return std::optional<std::string>(dump()); });
}

}  // namespace kavrel
