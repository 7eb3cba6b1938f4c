#pragma once
// The program's built-in bookshelf categories (Bibles, commentaries, dictionaries and the rest),
// made with their tools in a fixed order while the program builds its menus: the open button of
// each on main toolbar 0 (group "Bookshelf"), its item in "File" > "Bookshelf", and its
// cross-reference and Pathmark tools. Between the Bibles and the other categories the
// "Bookshelf" group also gets the search and concordance buttons, and the Bookshelf submenu its
// "&Concordance..." item. The categories "&Topical Bibles" and "Cross-&reference Tools" are made
// in the classic interface only; "Syntax Notes" comes last, without tools.
namespace app_core {

// Makes the categories; "File" > "Bookshelf" must exist for their menu items. Without the main
// window's command shell only the categories are made.
void Build_Bookshelf_Categories();

}  // namespace app_core
