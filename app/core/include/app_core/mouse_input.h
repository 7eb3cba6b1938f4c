#pragma once
// Dropping the mouse input that waits for a window that has just opened, so that a click that
// opened a window does not act on the new window. The toolkit keeps no queue that could be
// searched, so the input is dropped as it comes: every mouse event (buttons, moves, wheel) that
// was queued before the purge is swallowed, and the purge ends once the event loop has taken
// everything queued before it.
namespace app_core {

void Purge_Mouse_Input();
// True while queued mouse input is being dropped.
bool Mouse_Purge_Pending();

}  // namespace app_core
