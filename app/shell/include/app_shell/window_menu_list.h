#pragma once
// The list of open document windows at the end of the Window menu (global commands 5, 12, 252).
//
// Rebuilding deletes the entries of the window list (those bound to global commands 192 to 201,
// and the separator before them). With windows open a separator follows, then for window i
// (from 0) an entry "&<i + 1> <caption>" bound to (-1, 193 + i) with the hint "Go to <caption>",
// help context 1651, checked when it is the active window; after nine entries one more, message
// 826 "&More Windows..." bound to (-1, 192) with the hint "Choose from all children windows",
// help context 1650, and no further entries. Without windows nothing is added, not even the
// separator.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QMenu;

namespace app_shell {

// The property of a window-list entry holding its global command number (the separator's is 0).
inline constexpr const char* WINDOW_LIST_COMMAND_PROPERTY = "WindowListCommand";

// Rebuilds the list; run is told the global command number of a chosen entry.
void Rebuild_Window_List(QMenu& menu, const std::vector<QString>& captions, int32_t active,
                         const std::function<void(int32_t number)>& run);
// Command 12: the check marks follow the active window (-1: none is).
void Check_Window_List(QMenu& menu, int32_t active);

}  // namespace app_shell
