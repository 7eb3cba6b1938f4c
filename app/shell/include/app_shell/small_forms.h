#pragma once
// Two small forms: TCaptionless_Form, a window without a caption bar (a popup-styled top-level
// window) that sends the main window behind the other windows when it is shown; and TDummy_Form,
// which closes itself with the result "cancel" as soon as the event loop has handled the event it
// posts to itself on creation. Show_Dummy_Form shows one modally, so that the event loop runs
// once over what is pending, and frees it.
#include <QDialog>
#include <QWidget>

namespace app_shell {

class TCaptionless_Form : public QWidget {
 public:
  explicit TCaptionless_Form(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
};

class TDummy_Form : public QDialog {
 public:
  explicit TDummy_Form(QWidget* parent = nullptr);

 protected:
  void customEvent(QEvent* event) override;
};

// The dummy form's modal result (QDialog::Rejected: cancel).
int Show_Dummy_Form();

}  // namespace app_shell
