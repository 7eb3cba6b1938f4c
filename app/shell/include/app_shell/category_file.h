#pragma once
// The user's arrangement of the bookshelf categories, kept in a tagged text: "Category.cfg" (the
// user's, first along the reference-work path), else "Category.org" (delivered with the works).
// Reading one replaces the categories wholesale: the old categories' buttons leave the toolbars
// (the Bibles' stay), the category command numbers start again at 277, "File" > "Bookshelf" is
// emptied, and the file's categories are made with their tools, each with its tree of
// sub-categories and works ("<nest>"); then every catalogued work that is not hidden is filed by
// its own start-up records where the file did not place it. Without a file the built-in
// adjustments run instead. Nothing of this happens in the classic interface.
//
// The text: "<header>...<\header>" (not checked), "<body>", "<reference works>" (the catalogue's
// names; read past), then one "<category>" element per category: its caption as text,
// "<#section=DK_...>", "<open button>", "<sref button>" and "<xref button>" (each
// "<glyph name>", "<alt glyph name>", "<enabled hint>", "<disabled hint>", "<#glyph count=n>",
// "<#alt glyph count=n>"), "<hint path>", "<#menu help=n>", "<#spacing=n>", "<open key>",
// "<sref key>", "<xref key>" (a key code and "<#shift>", "<#alt>", "<#ctrl>"),
// "<#enabled help=n>", "<#disabled help=n>" and its "<nest>" elements. A nest is a caption, an
// optional "<reference work>" name and child nests; with a catalogued work it places the work
// (its caption "menu text [Kind]", the kind named without "DK_"), without one it is a
// sub-category. Damaged or unknown parts are skipped; a work not catalogued is skipped.
#include <string>

#include "app_core/category_tools.h"

namespace app_shell {

class TVLDR_Main_Form;

// Finds the file along the reference-work path and loads it, or makes the built-in adjustments.
void Read_Category_File(TVLDR_Main_Form* form);
// Reads the file (a bare name along the reference-work path) and applies it; false, with nothing
// changed, when it is not found or cannot be read.
bool Load_Category_File(const std::string& name, TVLDR_Main_Form* form);
// Replaces the categories by those of the text.
void Parse_Category_File(const std::string& text);
// The adjustments without a file: "TOPICAL BIBLES" to the end of the encyclopedias' lists, and
// every general book of another category also under "Supplements" of the general books.
void Build_Default_Categories(TVLDR_Main_Form* form);

// The parts of a category element.
void Parse_Button_Information(app_core::TCategory_Information& record, const std::string& text);
void Parse_Shortcut_Key(app_core::TCategory_Information& record, const std::string& text);

// The folders of the reference-work path in order (";"-separated, each ending in a separator).
std::vector<std::string> Reference_Work_Folders();

}  // namespace app_shell
