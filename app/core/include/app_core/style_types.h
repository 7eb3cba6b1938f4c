#pragma once
// The named text types (character styles) and paragraph types of reference works: copying one
// work's types into another (the font-size schemes do this), and the names the user sees for
// them. Internal names pair with display names through the alias files PT_Aliases.Dat
// (paragraph types) and TT_Aliases.Dat (text types) read at start: the key of a line is the
// internal name, its value the display name.
#include <string>

namespace app_core {

class TReference_Work_Info;

// Copies every text type of the source work into the target, creating the ones the target
// lacks. A type that was created now, or any type when force is set, gets all of the source's
// attributes; a type the target already had keeps its own but for the point size (set as the
// source's, or reset when the source has none) and the based-on name. False, with nothing
// copied, when either work has no text-type names.
bool Copy_Text_Types(TReference_Work_Info& source, TReference_Work_Info& target, bool force);
// The same for paragraph types; a type the target already had (without force) takes the
// source's indent, four margins, margin units, tab set and text type (each reset where the
// source has none) and based-on name, and keeps its alignment and text direction.
bool Copy_Paragraph_Types(TReference_Work_Info& source, TReference_Work_Info& target, bool force);

// A display name's internal name; the name itself when the alias lists do not hold it.
std::string Paragraph_Type_Internal_Name(const std::string& display_name);
std::string Text_Type_Internal_Name(const std::string& display_name);
// An internal name's display name; the name itself when the lists do not hold it (or the
// display list is shorter).
std::string Paragraph_Type_Display_Name(const std::string& internal_name);
std::string Text_Type_Display_Name(const std::string& internal_name);

// Rewrites the type names inside the style tags of a source text, to display names when
// to_display is set, else to internal names. A tag ("<" up to the next ">") is a style tag when
// it holds one of the keywords "BEGIN_TEXT_TYPE", "BTT", "TT" (text types; sought only while the
// text-type lists are not empty) or "PARAGRAPH_TYPE", "PARAGRAPH", "PP" (paragraph types; only
// while the paragraph-type lists are not empty), the first one found in that order deciding,
// and a ":"; the name after the ":" (leading blanks dropped) is translated through that kind's
// lists and, when it changes, replaces everything between the ":" and the ">".
void Translate_Style_Tags(bool to_display, std::string& text);

}  // namespace app_core
