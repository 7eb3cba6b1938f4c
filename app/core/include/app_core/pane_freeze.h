#pragma once
// The one repaint freeze of the program. A pane that is about to change much of what it shows
// freezes the repainting of its window; only one window can be frozen at a time, so a freeze
// taken outside the present one moves it, and a freeze asked for inside it changes nothing. The
// holder lets go with Unlock_Pane_Updates; the window is repainted again when the idle pass next
// runs (Lift_Pending_Freeze), which letting go posts behind the events already waiting.
class QWidget;

namespace app_core {

// The control that holds the freeze; nullptr when none.
QWidget* Locked_Pane();
// Set when the holder let go and the idle pass has not lifted the freeze yet.
bool Freeze_Release_Pending();
// While set, no new freeze is taken (the main window sets it while it rebuilds its tab pages).
void Set_Freeze_Suppressed(bool suppressed);
bool Freeze_Suppressed();

// Nothing while freezes are suppressed or when neither the control nor a parent has its window
// yet, nor when the freeze holder's window already holds the control's. Otherwise the control's
// window (the control itself or the nearest parent that has its window) stops repainting and
// holds the freeze.
void Lock_Pane_Updates(QWidget* control);
// When the control holds the freeze, or asked for it (its window being a parent's): forgets it, marks the release pending, posts the idle pass
// that lifts it and answers nullptr; otherwise answers the control unchanged and leaves the freeze.
QWidget* Unlock_Pane_Updates(QWidget* control);
// The idle pass: when a release is pending, the frozen window repaints again.
void Lift_Pending_Freeze();

}  // namespace app_core
