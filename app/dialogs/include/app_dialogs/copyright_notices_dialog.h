#pragma once
// The "Copyright Notices" dialog of global command 174: one editor into which every work of the
// catalogue that has a copyright page renders that page, in catalogue order from the first.
#include <QResizeEvent>
#include <cstdint>
#include <functional>

#include "app_shell/dialog.h"

namespace display {
class TVLDR_Editor;
}

namespace app_dialogs {

class TCopyright_Dialog : public app_shell::TDialog {
 public:
  explicit TCopyright_Dialog(QWidget* parent = nullptr);

  // Renders the copyright page of each catalogue work that has one into the editor; a work whose
  // page cannot be rendered is left out. Answers how many were rendered.
  int32_t Render_Notices();

  display::TVLDR_Editor* Editor = nullptr;

 protected:
  // The editor stays at the top left, as wide as the client area and as high as its content or
  // the client area, whichever is higher.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place_editor();
};

// Makes the dialog, renders the notices and shows it modally. On the offscreen platform without a
// watcher it is not shown (nobody could close it), and this is logged.
void Show_Copyright_Notices();

// A test's look at the dialog once it is shown (before the user acts); nullptr: none.
void Set_Copyright_Dialog_Watcher(std::function<void(TCopyright_Dialog&)> watcher);

// Global command 174 shows the dialog; Finish takes the command away again.
void Start_Copyright_Notices();
void Finish_Copyright_Notices();

}  // namespace app_dialogs
