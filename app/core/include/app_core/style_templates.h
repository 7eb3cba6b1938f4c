#pragma once
// Font-size schemes and controls styled from the settings work: a scheme ("Small", "Default",
// "Large") is a template work whose text and paragraph types are copied into another work.
#include <cstdint>
#include <string>

class QWidget;
class Ttext_type_api;

namespace platform::ui {
class Font;
}

namespace app_core {

class TReference_Work_Info;

// The catalogue index of a scheme's template work: the work of that name, else the work
// "VELdrin " + scheme, else the work file of that name in the engine's program folder, installed
// and entered in the catalogue now (announced to the windows). The indexes of "Small" and
// "Large" are kept once found. Negative when there is none and it cannot be installed.
int32_t Style_Template_Work(const std::string& scheme);

// Copies the template's text types and then its paragraph types into the target (with force,
// every attribute of every type; without, see Copy_Text_Types). "DEFAULT" in any letter case is
// the template "VELdrin". False when there is no template; when a copy fails, message 1308 (the
// scheme named) is shown with help context 29009 and the answer is false.
bool Apply_Font_Size_Scheme(const std::string& scheme, TReference_Work_Info& target, bool force);
// Whether the scheme can be applied to the target: its template exists, and the template and the
// target both name text types and paragraph types (without them the copy fails and reports the
// template as corrupt).
bool Font_Size_Scheme_Applicable(const std::string& scheme, TReference_Work_Info& target);

// The font takes the text type's font name, point size, bold and italic (no other style); the
// colour its foreground colour, as the type gives it.
void Apply_Style_Font(Ttext_type_api& type, platform::ui::Font& font, uint32_t& colour);

// Sets the control's background colour and font from the text type of that name in the work
// named "Settings" (its "Normal" merged in). Raises std::runtime_error with message 174 when
// there is no such work.
void Apply_Settings_Style(const std::string& name, QWidget& control);

// Forgets the kept template indexes (a new catalogue).
void Forget_Style_Template_Works();

}  // namespace app_core
