#pragma once
// The question-and-answer form of a question in a work's text: the answer in a large-type memo
// with OK, Cancel and Help (help context 27100). Escape anywhere in the form closes it with
// Abort, not Cancel. It opens at the right edge of the main window (its left edge there less its
// own width), centred only vertically, unless its remembered place says otherwise. The opener
// sets the caption and the current answer and on OK stores the memo's text as the new answer.
#include <array>
#include <cstdint>

#include "app_shell/dialog.h"

class QPlainTextEdit;
class QPushButton;

namespace app_dialogs {

// The left edges of OK, Cancel and Help in a button panel of the width: with the panel at least
// 24 wider than the three buttons together, OK at 12, Cancel in the middle and Help as far from
// the right edge as OK from the left; otherwise each button follows the one before by a quarter of
// the free width (the panel's width less the buttons', at least 1), OK one such gap from the left.
std::array<int32_t, 3> QA_Button_Lefts(int32_t panel_width, const std::array<int32_t, 3>& widths);

class TQA_Form : public app_shell::TDialog {
 public:
  explicit TQA_Form(QWidget* parent = nullptr);
  // The caption and the answer the memo starts with.
  void Start(const QString& caption, const QString& answer);
  QString Answer() const;

  QPlainTextEdit* Memo = nullptr;
  QWidget* Button_Panel = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* Help_Button = nullptr;

  void setVisible(bool visible) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void lay_out_buttons();
};

}  // namespace app_dialogs
