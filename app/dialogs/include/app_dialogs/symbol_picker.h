#pragma once
// The "Symbol" dialog: a grid of the characters 32 to 255 of the program's code page in the
// editor's font; a click picks one (shown enlarged with its code), OK or a double click closes
// the dialog with it.
#include <QDialog>
#include <cstdint>

class QLabel;
class QTableWidget;

namespace app_dialogs {

class TSymbol_Dialog final : public QDialog {
 public:
  explicit TSymbol_Dialog(QWidget* parent = nullptr);
  // The code picked; -1 before any.
  int32_t Code() const { return code_; }
  void Pick(int32_t code);
  QTableWidget* Grid = nullptr;

 private:
  QLabel* shown_ = nullptr;
  int32_t code_ = -1;
};

}  // namespace app_dialogs
