#pragma once
// The "Edit link" dialog of a study note's link to an address: the link's text and its address
// (URL). OK is enabled while the two texts together are not empty; the buttons share the button
// panel's width evenly.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace app_dialogs {

class TEdit_Link_Form final : public QDialog {
 public:
  explicit TEdit_Link_Form(QWidget* parent = nullptr);
  // The form as the opener fills it: the texts set, OK following them.
  void Start(const QString& text, const QString& address);
  QLineEdit* Link_Text = nullptr;
  QLineEdit* URL = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* Help_Button = nullptr;

 private:
  void update_ok();
};

}  // namespace app_dialogs
