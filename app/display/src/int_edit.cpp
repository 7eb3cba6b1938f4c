#include "app_display/int_edit.h"

#include <QKeyEvent>
#include <cstring>

#include "app_display/system_metrics.h"
#include "foundation/utility_numbers.h"

namespace display {

TInt_Edit::TInt_Edit(QWidget* parent) : QLineEdit(parent) {}

bool TInt_Edit::Accept_Char(char c) {
  if (c == '\b') return true;
  const bool digit = c >= '0' && c <= '9';
  if (digit) return true;
  if (Allow_Negative && c == '-') {
    const QString now = text();
    const int32_t start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int32_t length = hasSelectedText() ? int32_t(selectedText().size()) : 0;
    const std::string made = (now.left(start) + "-" + now.mid(start + length)).toStdString();
    if (made == "-" || foundation::utility::Is_Integer_Text(made)) return true;
  }
  Message_Beep();
  return false;
}

void TInt_Edit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  const bool dialog_key = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab ||
                          event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                          event->key() == Qt::Key_Escape;
  if (typed.size() == 1 && !dialog_key && typed[0].unicode() != 127) {
    const char16_t c = typed[0].unicode();
    if (!Accept_Char(c < 128 ? char(c) : '\x01')) {
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace display
