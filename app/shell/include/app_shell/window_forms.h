#pragma once
// The document window's two other forms: TMDI_Child_Window, the document window of the classic
// arrangement (435 by 300, captioned "MDI_Child_Window" until its window captions it), which the
// window frame places in its MDI area; and TVLDR_Popup, a borderless window of 443 by 100 in the
// tooltip background colour whose client area is filled by its popup pane (a pane without a
// work).
#include "app_shell/document_window.h"

namespace app_shell {

class TMDI_Child_Window : public TVLDR_Window {
 public:
  TMDI_Child_Window(QWidget* owner, int32_t work);
};

class TVLDR_Popup : public TVLDR_Window {
 public:
  explicit TVLDR_Popup(QWidget* owner = nullptr);
  app_script::TVLDR_Control& Popup_Pane() const { return *popup_pane_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  app_script::TVLDR_Control* popup_pane_ = nullptr;
};

}  // namespace app_shell
