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

// One node of the organiser's outline as it is written: a category at the top level (its tools,
// hint path, kind, menu help, spacing and keys), a sub-category or a work below (Work >= 0).
struct TCategory_Outline_Node {
  std::string Caption;
  app_core::TProgram_Speed_Button* Open_Button = nullptr;
  app_core::TProgram_Speed_Button* Pathmark_Button = nullptr;
  app_core::TProgram_Speed_Button* Cross_Reference_Button = nullptr;
  std::string Hint_Path;
  int32_t Work = -1;
  uint8_t Kind = 0;
  int32_t Menu_Help = 0;
  uint8_t Spacing = 0;
  // The open tool's help contexts (written only with an open tool).
  int32_t Enabled_Help = 0, Disabled_Help = 0;
  // Open, Pathmark and cross-reference shortcut keys and their shift states.
  uint16_t Keys[3] = {0, 0, 0};
  uint8_t Shifts[3] = {0, 0, 0};
  std::vector<TCategory_Outline_Node> Children;
};

// The outline of the current categories: one node per category with its bookshelf entries below.
std::vector<TCategory_Outline_Node> Current_Category_Outline();
// The tagged text of the outline (the catalogue's names first, then one line per category).
std::string Category_File_Text(const std::vector<TCategory_Outline_Node>& outline);
// Writes the text as "Category.cfg" into the first folder of the reference-work path (beside,
// then renamed over the old file) and reads the categories again from it. False when it could not
// be written, with the file and the reason in *failure (when given); the categories are read
// again all the same.
bool Write_Category_File(const std::vector<TCategory_Outline_Node>& outline, TVLDR_Main_Form* form,
                         std::string* failure = nullptr);

// The folders of the reference-work path in order (";"-separated), each mapped to the native
// folder it stands for and ending in "/".
std::vector<std::string> Reference_Work_Folders();

}  // namespace app_shell
