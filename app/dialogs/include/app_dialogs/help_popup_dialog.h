#pragma once
// The help pop-up: a small dialog captioned "Help" filled by a document window without caption
// or border, whose content pane shows one topic of the help reference work. Esc closes it.
#include <cstdint>

#include "app_shell/dialog.h"

namespace app_shell {
class TVLDR_Window;
}

namespace app_dialogs {

class THelp_Popup_Dialog : public app_shell::TDialog {
 public:
  THelp_Popup_Dialog();

  // Opens the topic of the help context in the dialog's content pane: an open request for the
  // catalogue entry, data kind help, the key that the work's topic index gives for "@" and the
  // context number, and the content pane as the pane to fill, handed to the help pane's open
  // command.
  void Show_Topic(int32_t work, int32_t context);

  app_shell::TVLDR_Window* Window = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

// Shows the topic of the help context from the help work in a pop-up, modally, and frees it.
void Show_Help_Popup(int32_t work, int32_t context);

}  // namespace app_dialogs
