#pragma once
// What the bookshelf made, written out for the program's tests (test hooks of the main window):
// the "File" > "Bookshelf" menu read back through its menu objects, the Bible toolbar's buttons and
// the categories' entry lists; and a picture of the main window with a menu path held open.
#include <QImage>
#include <QWidget>
#include <string>

namespace kavrel {

// The lines, each ending in "\n":
//   menu DEPTH "CAPTION" enabled|disabled command CATEGORY,NUMBER hint "HINT" [work SHORT_NAME category INDEX]
//   (one line per item of "File" > "Bookshelf", depth first; a separator is "menu DEPTH -")
//   bible_button hint "HINT" command CATEGORY,NUMBER work SHORT_NAME category INDEX text "TEXT"
//   category "CAPTION" kind KIND_NAME
//     LIST DEPTH "CAPTION" work SHORT_NAME kind KIND_NAME class "CLASS_NAME"   (LIST: bookshelf,
//     cross_references, pathmarkers; a folder is LIST DEPTH "CAPTION" folder)
std::string Bookshelf_Dump();

// The window's picture with the menus of the path ("File>Bookshelf", captions compared without "&")
// opened over it, each submenu beside the item it hangs from; the window alone when the path
// names no menu.
QImage Picture_With_Menu_Open(QWidget& window, const std::string& path);

// Chooses the menu item at the end of the path ("File>Bookshelf>Commentaries>Scofield...", captions
// compared as above) as a click would; false when the path names no item.
bool Choose_Menu_Item(QWidget& window, const std::string& path);

}  // namespace kavrel
