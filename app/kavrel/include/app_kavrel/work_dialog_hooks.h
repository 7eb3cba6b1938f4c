#pragma once
// Test hooks of the running program for the style and work dialogs (global commands 170, 202,
// 220, 275), each set by an environment variable; the dialog, once shown, is logged, pictured
// when VELDARO_DIALOG_PICTURES names a folder (<folder>/<dialog's object name>.png), and
// answered as a user would:
//   VELDARO_FONT_SIZE_DIALOG=Small|Medium|Large, optionally followed by "/Cancel"  logs the
//       selected scheme and the "Normal" type's point size, clicks the scheme and logs the size
//       again, then presses OK (or Cancel) and logs the size once more;
//   VELDARO_PARAGRAPH_DIALOG=OK|Cancel, optionally followed by "+center"  logs the caption, the
//       number of listed types, the selected one and its alignment and left margin; with
//       "+center" chooses Center and types 7 as the left margin; then answers and logs the type as
//       the engine keeps it; with VELDARO_PARAGRAPH_DIALOG_DATA=1 command 202 runs with data 1, as
//       the pane's menu item runs it;
//   VELDARO_NEW_RW_DIALOG="full name;short name" (or "Cancel")  logs the caption and the state of
//       the Read Only box and OK, fills the names, logs the file name and presses OK;
//   VELDARO_RW_INFO_DIALOG=1  logs each page's caption and text, copies the title page and the
//       first additional page and logs the clipboard's text after each, then leaves that page
//       shown for the reader and logs where its text stands on the screen (x y width height);
//       without an additional page it closes.
namespace kavrel {

void Answer_Work_Dialog_Hooks();

}  // namespace kavrel
