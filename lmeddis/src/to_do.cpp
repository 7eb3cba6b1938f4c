// "To do": the question that the library's copies of the iterator classes ask from the
// operations the iterator base leaves unbuilt. With a running application it shows a box titled
// "TO DO" with Yes, No and Cancel; without one (a host that has no windows) the answer is No.
// Cancel raises an exception with the text rather than ending the host process at once.
#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "app_display/debug_aids.h"
#include "debug_errors.h"

namespace display::debug_aids {

int To_Do(const std::string& text) {
  constexpr int ANSWER_YES = 6;
  constexpr int ANSWER_NO = 7;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return ANSWER_NO;
  QMessageBox box(QMessageBox::Question, QStringLiteral("TO DO"), QString::fromLatin1(text.c_str()),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  box.setObjectName(QStringLiteral("To_Do"));
  switch (box.exec()) {
    case QMessageBox::Yes:
      return ANSWER_YES;
    case QMessageBox::No:
      return ANSWER_NO;
    default:
      throw lmeddis::EDebug(text);
  }
}

}  // namespace display::debug_aids
