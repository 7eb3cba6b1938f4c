#pragma once
// Page mode: the document windows live as pages of the main window's central control instead of
// as windows of their own.
//
// Into page mode (Windows_To_Pages): the central control is enabled and shows its children as
// pages; each document window, the last opened first, gives its content pane (with the panes the
// window's template built into it) to a page of its own, captioned with the pane's caption, and
// closes. Out of page mode (Pages_To_Windows): the central control is hidden, disabled and shows
// its children side by side again; for each page, the last first, a new document window opens
// with the page's caption (work -1, window kind 0), its own content pane is discarded, the page's
// pane becomes its content pane and the page is freed. A round trip keeps the windows' order,
// their panes and their references.
#include <QWidget>
#include <functional>
#include <string>

namespace app_script {
class TVLDR_Control;
}

namespace app_shell {

class TVLDR_Window;
class TWindow_Frame;

// The central control is put into the host, filling it from now on.
void Windows_To_Pages(TWindow_Frame& windows, app_script::TVLDR_Control& central, QWidget& host);
// open makes the window for a page's caption (the main window's Add_Window_Page); a page whose
// window cannot be made stays a page.
void Pages_To_Windows(app_script::TVLDR_Control& central,
                      const std::function<TVLDR_Window*(const std::string& caption)>& open);

}  // namespace app_shell
