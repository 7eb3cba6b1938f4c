#pragma once
// The factories through which every template, pane and dialog builds its buttons and labels, so
// that all of them carry a command, hints and help contexts the same way and use the user's tool
// font and sizes.
//
// Glyphs: a glyph name that holds ":", "\" or "/" names a picture file; any other name is one of
// the program's glyph resources, the PNG file of that name in the glyph folder (made at build
// time from data/glyphs/). A glyph name that begins with a double quote makes a text button
// showing the rest of the name.
#include <QImage>
#include <cstdint>
#include <string>

#include "app_core/program_controls.h"

namespace app_core {

// The folder of the program's glyph resources: "<program folder>/../data/glyphs" unless a host
// set another (Set_Glyph_Folder; empty: back to that default).
std::string Glyph_Folder();
void Set_Glyph_Folder(const std::string& folder);
// The resource of that name (the name as it stands, then in upper case, with ".png"); false and
// a null image when there is none or it cannot be read.
bool Load_Glyph_Resource(const std::string& name, QImage& glyph);

// "Tool Font" and "Tool Label Font" of the application options through the options source a
// host set (Set_Tool_Font_Source); the default when none is set or the value is empty.
class TTool_Font_Source {
 public:
  virtual ~TTool_Font_Source() = default;
  virtual std::string Tool_Font(const std::string& default_value) = 0;
  virtual std::string Tool_Label_Font(const std::string& default_value) = 0;
};
void Set_Tool_Font_Source(TTool_Font_Source* source);
std::string Tool_Font_Name(const std::string& default_value);
std::string Tool_Label_Font_Name(const std::string& default_value);

TProgram_Speed_Button* Create_Speed_Button(QWidget* owner, const std::string& glyph_name, int32_t glyph_count,
                                           const std::string& enabled_hint, const std::string& disabled_hint,
                                           int32_t enabled_help_context, int32_t disabled_help_context,
                                           TCommand_Id command, const std::string& class_name);
// Sized to the bitmap (its width / count and its height, plus the margins on both sides) and
// coloured like its bottom-left pixel; 16 x 16 without one.
TProgram_Speed_Button* Create_Bitmap_Speed_Button(QWidget* owner, const QImage* bitmap, int32_t glyph_count,
                                                  const std::string& enabled_hint,
                                                  const std::string& disabled_hint, int32_t enabled_help_context,
                                                  int32_t disabled_help_context, TCommand_Id command,
                                                  const std::string& class_name);
// Stores the command, hints, help contexts and class name; the button goes to the global tool
// panel and takes the tool font.
void Set_Button_Command(TProgram_Speed_Button& button, TCommand_Id command, const std::string& enabled_hint,
                        const std::string& disabled_hint, int32_t enabled_help_context,
                        int32_t disabled_help_context, const std::string& class_name);
// Two like buttons: the first into local toolbar 3 at the group path, the second (returned) into
// local toolbar toolbar_index.
TProgram_Speed_Button* Create_Toolbar_Speed_Button(QWidget* owner, const std::string& glyph_name,
                                                   int32_t glyph_count, const std::string& enabled_hint,
                                                   const std::string& disabled_hint, int32_t enabled_help_context,
                                                   int32_t disabled_help_context, TCommand_Id command,
                                                   const std::string& class_name, const std::string& group_path,
                                                   int32_t toolbar_index);
TProgram_Speed_Button* Create_Caption_Button(QWidget* parent, const std::string& enabled_hint,
                                             const std::string& disabled_hint, int32_t enabled_help_context,
                                             int32_t disabled_help_context, TCommand_Id command,
                                             const std::string& class_name, int32_t button_category,
                                             int32_t button_type);
// A label in the tool label font, "Toolbars\Local Tool Size" high, its font 3/4 of that.
QWidget* Create_Label(QWidget* parent, const std::string& caption);
// An up-down half the local tool size high and "Up-Down Width" wide.
QWidget* Create_Up_Down(QWidget* parent);
// A program speed button's current help context (the enabled or disabled one when set, else
// its own); any other control's help context property (app_core::HELP_CONTEXT_PROPERTY, 0 when none).
int32_t Button_Help_Context(QWidget* button);

}  // namespace app_core
