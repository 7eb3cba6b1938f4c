/*
 * Moves panes between two ways of showing them: each in a document window, or all as pages of one
 * central tabbed pane. Windows_To_Pages empties the created windows into the central pane and
 * closes them. Pages_To_Windows hides the central pane, asks the caller's function for a window
 * per pane and hands the pane over. In both directions the pane leaves its old holder before that
 * holder is closed or deleted.
 */
#include "app_shell/page_mode.h"

#include <QEvent>
#include <vector>

#include "app_script/pane_control.h"
#include "app_shell/document_window.h"
#include "app_shell/window_frame.h"

namespace app_shell {

namespace {

// Keeps a widget filling its parent.
class Tfiller final : public QObject {
 public:
  // The filler is a child of the widget, so both go together. The widget must already have a
  // parent, because the filter is installed on it here.
  explicit Tfiller(QWidget& widget) : QObject(&widget), widget_(widget) { widget.parentWidget()->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_.parentWidget() && event->type() == QEvent::Resize)
      widget_.setGeometry(widget_.parentWidget()->rect());
    return false;
  }

 private:
  QWidget& widget_;
};

}  // namespace

void Windows_To_Pages(TWindow_Frame& windows, app_script::TVLDR_Control& central, QWidget& host) {
  // The filler is made only when the parent changes, so switching again with the same host adds no
  // second event filter.
  if (central.parentWidget() != &host) {
    central.setParent(&host);
    new Tfiller(central);
  }
  central.setGeometry(host.rect());
  central.setEnabled(true);
  central.Set_Tabbed(true);
  std::vector<TVLDR_Window*> open = windows.Created_Windows();
  // Each page placed becomes the active one, so walking backwards leaves the front entry of the
  // list active at the end.
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    TVLDR_Window* window = *it;
    app_script::TVLDR_Control* pane = window->Release_Content();
    if (pane) {
      // The page takes the caption the pane shows in its own caption strip.
      central.Place_Child(pane);
      central.Page_Control().Set_Active_Page(pane->Own_Tab_Sheet());
    }
    window->close();
  }
  central.show();
  central.raise();
}

void Pages_To_Windows(app_script::TVLDR_Control& central,
                      const std::function<TVLDR_Window*(const std::string& caption)>& open) {
  central.hide();
  central.setEnabled(false);
  // The pages and their panes, before the switch takes the panes off their pages.
  struct Tpage {
    app_script::TVLDR_Sheet* sheet;
    app_script::TVLDR_Control* pane;
  };
  std::vector<Tpage> pages;
  app_script::TVLDR_Page_Control& control = central.Page_Control();
  for (int32_t i = 0; i < control.Page_Count(); ++i) {
    app_script::TVLDR_Sheet* sheet = control.Page(i);
    app_script::TVLDR_Control* pane = nullptr;
    for (QObject* child : sheet->children())
      if ((pane = dynamic_cast<app_script::TVLDR_Control*>(child))) break;
    pages.push_back({sheet, pane});
  }
  central.Set_Tabbed(false);
  for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
    if (!it->pane) {
      delete it->sheet;
      continue;
    }
    TVLDR_Window* window = open(it->sheet->Text());
    if (!window) continue;
    window->Adopt_Content(it->pane);
    delete it->sheet;
  }
}

}  // namespace app_shell
