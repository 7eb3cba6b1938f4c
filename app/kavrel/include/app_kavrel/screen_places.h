#pragma once
// The test hook VELDARO_SCREEN_PLACES=FILE (where things stand on the screen): from the main window's creation on, the program writes
// to FILE (beside it first, then renamed) what a reader sees of its windows, whenever that
// changed, checked ten times a second (also while a modal dialog is open). One line per item,
// rectangles in screen coordinates as "X Y W H", V 1 when the widget is shown (isVisible):
//   main X Y W H                       the main window's client area
//   keyboard WINDOW WIDGET             the active window and its widget that has the keyboard,
//                                      by their names ("unnamed" without); "none" when no
//                                      window of the program is active
//   hint_pause MS                      the pause before a hint shows (app_core/application_hints.h)
//   reference_bar V X Y W H            the key box of the current pane's template (without a
//                                      current pane, of the first shown pane's); "none" without
//   work_box "TEXT" V X Y W H          the current pane's template's work box and key box with
//   key_box "TEXT" V X Y W H           their texts; "" none without a current pane or such a box
//   main_toolbar N V X Y W H           main toolbars 0 and 1
//   local_toolbar N V X Y W H          local toolbars 0 to 3
//   info_panel_button V X Y W H        the information panel's button (global command 56) on
//                                      local toolbar 0; "none" when it is not there
//   document_window V X Y W H "TITLE"  the current document window (the active MDI child's frame
//                                      in the classic arrangement, the current tab's window else)
//   pane "TEMPLATE" "CAPTION" X Y W H  each shown pane of that window that has a template's name
//   part NAME V X Y W H [MORE]         the parts of a timeline or picture window (Header_View,
//                                      Splitter, Strip_Panel; the two scroll bars with their
//                                      position and end, -1 while disabled; the synonym bar's
//                                      Synonym_Label with its "TEXT")
//   pane_tree_item, pane_list_item     the window's tree items and named lists' lines, as the
//                                      dialogs' below
//   scroll_area V X Y W H              the classic arrangement's area of document windows (its
//                                      viewport) and its scroll bars' state "H V" after it
//   tab N "CAPTION" X Y W H            each tab of the tab row, current marked "*"
//   close_tab_button V X Y W H
//   tab_chooser V X Y W H
//   right_panel X Y W H                the right-hand panel (its toggle's column when collapsed)
//   menu "CAPTION" X Y W H             each menu of the menu bar (captions without "&")
//   menu_item "CAPTION" X Y W H        each item of a menu that is open (without its keys);
//                                      "checked" before X when it shows its check mark, then
//                                      "picture" when it shows a picture
//   dialog NAME X Y W H                each shown top-level dialog, its frame, followed by
//   button NAME X Y W H                its shown push buttons that have a name
//   edit NAME "TEXT" X Y W H           its shown edit boxes that have a name, with their text
//   tree_item "TEXT" X Y W H           the items of its shown trees, where they show; the
//                                      current item "current" before X
//   list_item NAME "TEXT" X Y W H      the lines of its shown named lists, where they show; the
//                                      current line "current" before X
//   message_text X Y W H NEEDED        a shown message box's text: the label and the height its
//                                      wrapped text needs at that width
//   list NAME X Y W H "LINE"...        a shown list of the dialog that has a name, with its
//                                      lines, the current one as *"LINE"
//   label NAME X Y W H "TEXT"          a shown label of the dialog that has a name
//   book_list V X Y W H HBAR           the Bibles edit's book-name list, HBAR 1 when its
//                                      horizontal scroll bar shows
//   bookmark_list V X Y W H            the Bookmarks sub-panel's list, the part of it that shows
namespace kavrel {

void Start_Screen_Places();

}  // namespace kavrel
