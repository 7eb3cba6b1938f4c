#pragma once
// The busy cursor: shown over the main window while a long step runs, taken back by the main
// window's next idle pass.
namespace app_core {

// Unless the left mouse button is held down, the main window's cursor becomes the hourglass and
// shows at once. Nothing without a main window.
void Show_Hourglass_Cursor();
// True while the hourglass shows.
bool Hourglass_Shown();
// The idle pass: the main window's normal cursor again when the hourglass shows.
void Restore_Normal_Cursor();

}  // namespace app_core
