#pragma once
// What a pane asks of an information panel: whether it shows, to show or hide it, to show a
// pane's information in it and to scroll it. The panel of a document window (classic interface)
// or of the main form (tabbed interface) registers itself while it lives.
#include <QWidget>

namespace app_script {

class TVLDR_Control;

class TInfo_Panel_Face {
 public:
  virtual bool Info_Panel_Shown() const = 0;
  virtual void Show_Info_Panel(bool shown) = 0;
  // The pane whose information the panel shows; nullptr when none.
  virtual QWidget* Info_Panel_Pane() const = 0;
  // Shows the panel with the pane's information.
  virtual void Show_Info_Panel_For(TVLDR_Control* pane) = 0;
  // Scrolls the panel's content one step down or up.
  virtual void Scroll_Info_Panel(bool down) = 0;
  // The panel's own widget (a pane inside it is the panel's, not one it reports on); nullptr when
  // the panel has none to name.
  virtual QWidget* Panel_Widget() const { return nullptr; }
  // Shows the current pane's information anew (a panel that keeps nothing shown does nothing).
  virtual void Refresh_Info_Panel() {}
  // Binds the panel to the pane without showing it (a document window's own panel; the main
  // form's panel serves every pane and binds to none).
  virtual void Attach_Info_Panel(TVLDR_Control*) {}

 protected:
  ~TInfo_Panel_Face() = default;
};

// Registers the panel of the window (nullptr: the main form's); a null panel takes it back.
void Register_Info_Panel(QWidget* window, TInfo_Panel_Face* panel);
// The panel that answers for the pane: in the classic interface its window's, in the tabbed one
// the main form's; nullptr when none is registered.
TInfo_Panel_Face* Info_Panel_For(const TVLDR_Control& pane);

}  // namespace app_script
