#pragma once
// The base of every dialog of the program. It gives all dialogs the same behaviour: a remembered
// position and size per dialog name (dialog_position.h), clamping to the working area of the
// screen it opens on (the main window's; its layout's sizes taken first, room left for a window
// caption), centring on first use, a "What's This?" context menu for context help, and, after a
// modal dialog opens, a delayed bring-to-front when the dialog has the keyboard focus but is not
// the active window.
//
// The dialog's name is its object name. Placing happens each time the dialog is shown; the
// position is saved each time it closes (done), and only when its bounds changed since it was
// placed. Bounds are the frame's position and the client size.
#include <QDialog>
#include <cstdint>

#include "app_shell/dialog_position.h"

class QMenu;
class QTimer;

namespace display {
class TVLDR_Button;
}

namespace app_shell {

// What a closing dialog does next (the form's close action).
enum TClose_Action : int32_t { caNone = 0, caHide = 1, caFree = 2, caMinimize = 3 };

// The modal results the program's dialogs answer.
enum TModal_Result : int32_t {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10,
};

// A help bitmap button becomes a custom one with its caption ("&Help" when it has none) and the
// program's "BBHELP" glyph: the first image while enabled, the second while disabled. A modal
// dialog does this to its help buttons when it is shown.
void Give_Help_Glyph(display::TVLDR_Button* button);

class TDialog : public QDialog {
 public:
  explicit TDialog(QWidget* parent = nullptr);
  ~TDialog() override;

  // A dialog-styled form (fixed frame) takes only Left and Top from its record: its designed size
  // stays. Set false for a sizable form.
  bool Dialog_Style = true;
  // Without a record, keep the left edge instead of centring horizontally.
  bool Keep_Left = false;
  // Without a record, centred over the main window (inside the screen) instead of on the screen.
  bool Over_Main_Window = false;

  // The optional reference-work panel ("RW_Panel") when it exists and is visible.
  QWidget* RW_Panel() const;
  // The bounds right after the dialog was placed at show time.
  const TDialog_Bounds& Shown_Bounds() const { return shown_bounds_; }
  TDialog_Bounds Current_Bounds() const;

  // Shows the dialog modally: the program's modal-dialog flag is set meanwhile, the delayed raise
  // is armed, and the pane that was current gets the focus destination back afterwards.
  int32_t Show_Modal();
  // Whether closing gives the window that was active before back its activation (a message box;
  // dialogs whose callers activate a window themselves leave it off).
  bool Return_Activation = false;

  // Called when the dialog closes, after its position was saved. caNone keeps it open.
  virtual void Dialog_Done(int32_t& action);
  // Grows the control's client area to hold its visible children; when the control fills its
  // parent (client alignment), the parent grows by the same amounts. Never shrinks.
  void Fit_To_Contents(QWidget* control);

  // The "What's This?" menu and its action on a point of the dialog: the help context of the
  // control there, walking up its parents to the first nonzero one (else the dialog's own);
  // shown as a context popup.
  QMenu* Whats_This_Menu() const { return menu_; }
  int32_t Help_Context_At(const QPoint& point) const;
  void Whats_This(const QPoint& point);

  // The delayed raise's timer (500 ms), nullptr until first armed; and one run of its step.
  QTimer* Raise_Timer() const { return raise_timer_; }
  void Raise_Step();

  void setVisible(bool visible) override;
  void done(int result) override;

 protected:
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void place();
  void save_position();

  QMenu* menu_ = nullptr;
  QTimer* raise_timer_ = nullptr;
  bool raise_pending_ = false;
  bool placed_ = false;
  TDialog_Bounds shown_bounds_;
};

}  // namespace app_shell
