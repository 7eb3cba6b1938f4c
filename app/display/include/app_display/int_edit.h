#pragma once
// An edit for integers: a typed character that cannot be part of one is refused with the
// warning beep. Digits pass; with Allow_Negative a minus sign passes where the text it makes
// (before the selection, "-", after the selection) is "-" alone or an integer. Backspace always
// passes; keys that type no character (arrows, Delete) and the dialog keys (Tab, Enter, Escape)
// are not typed characters.
#include <QLineEdit>

namespace display {

class TInt_Edit : public QLineEdit {
 public:
  explicit TInt_Edit(QWidget* parent = nullptr);

  bool Allow_Negative = false;

  // The typed-character check (WM_CHAR): true when the character goes into the text; false
  // after the beep.
  bool Accept_Char(char c);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace display
