// Speed buttons, caption buttons, labels and up-downs made the program's way.
#include "app_core/button_factories.h"

#include <QFontMetrics>
#include <filesystem>

#include "app_core/application_errors.h"
#include "app_core/help.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "foundation/message_accessors.h"
#include "foundation/message_table.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui/toolkit_text.h"

namespace app_core {

namespace {

// Empty until a folder is set, and Glyph_Folder then answers with the data directory beside the
// program's own.
std::string glyph_folder_;
// Null until a source is set, and the font lookups then return the default they were given. The
// pointer is only borrowed, so the source must outlive its use here or be replaced by null first.
TTool_Font_Source* font_source_ = nullptr;

// A colon or either kind of slash marks the text as a path: "C:open.bmp" and "icons/open" are
// files, "open" is a resource name.
bool names_a_file(const std::string& name) {
  return name.find_first_of(":\\/") != std::string::npos;
}

// Changes only ASCII a to z, so the result does not depend on the locale and the bytes of accented
// letters pass through as they are.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

// Worked out again at each call, so a folder set later takes effect from the next glyph loaded.
std::string Glyph_Folder() {
  if (!glyph_folder_.empty()) return glyph_folder_;
  return platform::program_dir() + "/../data/glyphs";
}

void Set_Glyph_Folder(const std::string& folder) { glyph_folder_ = folder; }

// The glyph is cleared first, so after false the caller holds a null image and not an earlier
// picture. The name is tried as given and then in upper case: "open" looks for open.png, then
// OPEN.png, which matters where file names are case-sensitive.
bool Load_Glyph_Resource(const std::string& name, QImage& glyph) {
  glyph = QImage();
  if (name.empty() || names_a_file(name)) return false;
  for (const std::string& candidate : {name, upper(name)}) {
    std::filesystem::path file = std::filesystem::path(Glyph_Folder()) / (candidate + ".png");
    // With an error code the test does not throw on a path that cannot be examined; it counts as
    // no file and the next spelling is tried.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) continue;
    QImage image(QString::fromStdString(file.string()));
    // A file that exists but cannot be decoded ends the search, without a try at the upper-case
    // spelling.
    if (image.isNull()) return false;
    glyph = image;
    return true;
  }
  return false;
}

void Set_Tool_Font_Source(TTool_Font_Source* source) { font_source_ = source; }

// An empty answer from the source counts as no choice, so the result is empty only when the
// default is.
std::string Tool_Font_Name(const std::string& default_value) {
  if (font_source_ == nullptr) return default_value;
  std::string name = font_source_->Tool_Font(default_value);
  return name.empty() ? default_value : name;
}

std::string Tool_Label_Font_Name(const std::string& default_value) {
  if (font_source_ == nullptr) return default_value;
  std::string name = font_source_->Tool_Label_Font(default_value);
  return name.empty() ? default_value : name;
}

// The form of glyph_name decides the face: a leading double quote makes a text button, a path
// loads that image file, and anything else is looked up as a glyph resource. A glyph_count of 0
// loads no image at all.
TProgram_Speed_Button* Create_Speed_Button(QWidget* owner, const std::string& glyph_name, int32_t glyph_count,
                                           const std::string& enabled_hint, const std::string& disabled_hint,
                                           int32_t enabled_help_context, int32_t disabled_help_context,
                                           TCommand_Id command, const std::string& class_name) {
  // The size test lets a lone "*" through, which button commands take as the program-wide
  // fallback; "*Name" is reported.
  if (class_name.size() > 1 && class_name[0] == '*')
    Report_Application_Error(foundation::Substitute_1(foundation::Msg_Button_Class_Name_Starts_With_163(),
                                                      glyph_name));
  const bool text_button = !glyph_name.empty() && glyph_name[0] == '"';
  QImage bitmap;
  if (!text_button && glyph_count != 0) {
    if (names_a_file(glyph_name)) {
      bitmap = QImage(QString::fromStdString(platform::resolve_path(glyph_name)));
      if (bitmap.isNull())
        Report_Application_Error(glyph_name + foundation::Msg_Bitmap_Not_Found_In_Resource_99());
    } else {
      // A name that names no resource leaves the button without a glyph, and no report.
      Load_Glyph_Resource(glyph_name, bitmap);
    }
  }
  // Without an image, null is passed and the button gets the fixed 16 by 16 size; a text button
  // has its width corrected below.
  TProgram_Speed_Button* button =
      Create_Bitmap_Speed_Button(owner, bitmap.isNull() ? nullptr : &bitmap, glyph_count, enabled_hint,
                                 disabled_hint, enabled_help_context, disabled_help_context, command, class_name);
  if (text_button) {
    QAbstractButton* widget = button->Button();
    // Only the leading quote is dropped, so a closing quote would show in the caption.
    QString caption = platform::ui::toolkit_text(glyph_name.substr(1));
    widget->setText(caption);
    QFont font = widget->font();
    font.setFamily(QString::fromStdString(Tool_Font_Name(font.family().toStdString())));
    widget->setFont(font);
    // Measured after the font is set, because another family changes the width. A caption 30
    // pixels wide with a margin of 3 gives a width of 36; the height stays as it was.
    widget->resize(QFontMetrics(font).horizontalAdvance(caption) + 2 * button->Margin(), widget->height());
  }
  // Create_Bitmap_Speed_Button sees only the image, so the name has to be recorded here.
  button->Glyph_Name = glyph_name;
  button->Glyph_Counts[0] = glyph_count;
  return button;
}

TProgram_Speed_Button* Create_Bitmap_Speed_Button(QWidget* owner, const QImage* bitmap, int32_t glyph_count,
                                                  const std::string& enabled_hint,
                                                  const std::string& disabled_hint, int32_t enabled_help_context,
                                                  int32_t disabled_help_context, TCommand_Id command,
                                                  const std::string& class_name) {
  TProgram_Speed_Button* button = Command_Shell().New_Speed_Button();
  QAbstractButton* widget = button->Button();
  Move_To_Parent(widget, owner);
  widget->setAutoFillBackground(true);
  if (!Classic_UI) button->Stretch_Glyph = false;
  if (bitmap != nullptr && !bitmap->isNull()) {
    const int32_t margin = button->Margin();
    // The bitmap holds its glyphs side by side, so its width is divided by their number; at least
    // 1 is used to avoid dividing by zero. A 64 by 16 bitmap of 4 glyphs with a margin of 3 gives
    // a button of 22 by 22.
    const int32_t count = glyph_count > 0 ? glyph_count : 1;
    widget->resize(bitmap->width() / count + 2 * margin, bitmap->height() + 2 * margin);
    // The glyph gives the button its colour (its bottom-left pixel's), which the button paints
    // its face with; no palette of its own (a few hundred bytes for each of several hundred).
    button->Set_Glyph(*bitmap, glyph_count);
  } else {
    widget->resize(16, 16);
  }
  button->Glyph_Counts[0] = glyph_count;
  Set_Button_Command(*button, command, enabled_hint, disabled_hint, enabled_help_context, disabled_help_context,
                     class_name);
  return button;
}

// Shared by the speed and caption button factories. It also moves the widget to the shell's tool
// panel, after the factory has moved it to the requested parent, so a caller that wants it
// elsewhere must place it after this call.
void Set_Button_Command(TProgram_Speed_Button& button, TCommand_Id command, const std::string& enabled_hint,
                        const std::string& disabled_hint, int32_t enabled_help_context,
                        int32_t disabled_help_context, const std::string& class_name) {
  button.Command = command;
  button.Enabled_Hint = enabled_hint;
  button.Disabled_Hint = disabled_hint;
  button.Enabled_Help_Context = enabled_help_context;
  button.Disabled_Help_Context = disabled_help_context;
  button.Class_Name = class_name;
  QAbstractButton* widget = button.Button();
  Move_To_Parent(widget, Command_Shell().Tool_Panel());
  // Starting from the widget's own font keeps its size and style; only the family is replaced.
  QFont font = widget->font();
  font.setFamily(QString::fromStdString(Tool_Font_Name(font.family().toStdString())));
  widget->setFont(font);
}

// Makes two separate buttons with the same command, since a widget can have only one parent: one
// for local toolbar 3 and one for the toolbar at toolbar_index. Only the second is returned, so
// later changes through the result do not reach the first.
TProgram_Speed_Button* Create_Toolbar_Speed_Button(QWidget* owner, const std::string& glyph_name,
                                                   int32_t glyph_count, const std::string& enabled_hint,
                                                   const std::string& disabled_hint, int32_t enabled_help_context,
                                                   int32_t disabled_help_context, TCommand_Id command,
                                                   const std::string& class_name, const std::string& group_path,
                                                   int32_t toolbar_index) {
  TCommand_Shell& shell = Command_Shell();
  TProgram_Speed_Button* first = Create_Speed_Button(owner, glyph_name, glyph_count, enabled_hint, disabled_hint,
                                                     enabled_help_context, disabled_help_context, command,
                                                     class_name);
  // When the shell has no such toolbar the button still exists, but is added to none.
  if (TProgram_Toolbar* toolbar = shell.Local_Toolbar(3)) toolbar->Add_Control(first->Button(), group_path);
  TProgram_Speed_Button* second = Create_Speed_Button(owner, glyph_name, glyph_count, enabled_hint,
                                                      disabled_hint, enabled_help_context, disabled_help_context,
                                                      command, class_name);
  if (TProgram_Toolbar* toolbar = shell.Local_Toolbar(toolbar_index))
    toolbar->Add_Control(second->Button(), group_path);
  return second;
}

TProgram_Speed_Button* Create_Caption_Button(QWidget* parent, const std::string& enabled_hint,
                                             const std::string& disabled_hint, int32_t enabled_help_context,
                                             int32_t disabled_help_context, TCommand_Id command,
                                             const std::string& class_name, int32_t button_category,
                                             int32_t button_type) {
  TProgram_Speed_Button* button = Command_Shell().New_Caption_Button(button_category, button_type);
  Move_To_Parent(button->Button(), parent);
  Set_Button_Command(*button, command, enabled_hint, disabled_hint, enabled_help_context, disabled_help_context,
                     class_name);
  return button;
}

QWidget* Create_Label(QWidget* parent, const std::string& caption) {
  QWidget* label = Command_Shell().New_Label(parent, caption);
  const int32_t size = Preferences().Toolbars_Local_Tool_Size;
  QFont font = label->font();
  font.setFamily(QString::fromStdString(Tool_Label_Font_Name(font.family().toStdString())));
  // The text is three quarters of the tool size, so 24 gives 18 pixels. Integer division turns a
  // size of 1 into 0, which Qt does not accept as a pixel size, and the label then keeps its own.
  if (size * 3 / 4 > 0) font.setPixelSize(size * 3 / 4);
  label->setFont(font);
  label->resize(label->width(), size);
  return label;
}

QWidget* Create_Up_Down(QWidget* parent) {
  QWidget* up_down = Command_Shell().New_Up_Down(parent);
  // Half the local tool size, rounded down: 25 gives a height of 12.
  up_down->resize(Preferences().Up_Down_Width, Preferences().Toolbars_Local_Tool_Size / 2);
  return up_down;
}

// A speed button answers with the context for its present enabled state, and 0 there means none of
// its own, so the general Help_Context is used. Other widgets answer from a dynamic property,
// which converts to 0 when it was not set.
int32_t Button_Help_Context(QWidget* button) {
  if (TProgram_Speed_Button* program = As_Speed_Button(button)) {
    const int32_t own = button->isEnabled() ? program->Enabled_Help_Context : program->Disabled_Help_Context;
    return own != 0 ? own : program->Help_Context;
  }
  if (button == nullptr) return 0;
  return button->property(app_core::HELP_CONTEXT_PROPERTY).toInt();
}

}  // namespace app_core
