#pragma once
// The program's speed button and caption button.
//
// Every command button of the program is a TVLDR_Speed_Button: a tool button that carries a
// command with its parameter block, hints and help contexts for its enabled and disabled state,
// its own glyph object (image cells in the shared glyph sheet: 1 the normal look, 2 the disabled
// one, 3 the pressed one, 4 the pressed disabled one), the toolbar group it belongs to and its
// own painting. Each button is numbered when made (its serial, also its tag: Control_Tag) and
// named class name + "_" + serial; every live button is in the core's speed-button list.
//
// A click runs the command once: it is ignored while toolbars are being customised, while a
// command runs, while a focus change is pending, for a button without a command and while another
// button's click is still being handled. The right button's release shows the button's tool
// properties.
//
// The parameter block (the open request the command reads) is shared: a copy made with Assign
// holds the same block, and the block lives while any button holding it lives.
//
// Streamed form: the button's extra property "TVLDR_Speed_Button_Data" holds one string, " " for
// a command of a template or of the program (negative category), else the reference work's full
// name followed directly by its short name; reading it back finds the work by that text in the
// catalogue, so a stored button keeps its work by name and not by catalogue position.
#include <QImage>
#include <QToolButton>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app_core/open_requests.h"
#include "app_core/program_controls.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"

namespace display {
class TGlyph;
class TDisplay_Object;
}  // namespace display

namespace app_shell {

// Where the glyph stands beside the caption.
enum TButton_Layout : int32_t { blGlyphLeft = 0, blGlyphRight = 1, blGlyphTop = 2, blGlyphBottom = 3 };
// The painted state of a speed button.
enum TButton_State : int32_t { bsUp = 0, bsDisabled = 1, bsDown = 2, bsExclusive = 3 };

// The places of glyph and caption inside the rectangle (see Layout_Glyph_And_Caption).
struct TGlyph_Placement {
  platform::ui::Point Glyph;
  platform::ui::Point Caption;
};
// Lays glyph (gw x gh) and caption (tw x th) out inside the rectangle with the toolkit's margin
// (-1: glyph centred), spacing (-1: caption centred) and layout; offset moves both (a pressed
// button's content).
TGlyph_Placement Layout_Glyph_And_Caption(const platform::ui::Rect& rect, platform::ui::Size glyph,
                                          platform::ui::Size caption, int32_t margin, int32_t spacing,
                                          TButton_Layout layout, bool dont_center_text, platform::ui::Point offset);
// The image a button shows (from 1): forced when between 1 and the count; pressed or down with 3
// images (4 when disabled) the pressed one; disabled with 2 or more images the disabled one.
int32_t Glyph_Image_Number(int32_t forced, int32_t images, bool enabled, bool pressed_or_down);

// The category words of a button.
using TCategory_Words = std::set<std::string>;

class TVLDR_Speed_Button : public QToolButton, public app_core::TProgram_Speed_Button {
 public:
  explicit TVLDR_Speed_Button(QWidget* parent = nullptr);
  ~TVLDR_Speed_Button() override;

  // The core's face.
  QAbstractButton* Button() override { return this; }
  int32_t Margin() const override { return margin_; }
  // Stores the image strip in the button's glyph object (made on first use) with count images.
  void Set_Glyph(const QImage& glyph, int32_t count) override;
  bool Has_Glyph() const override { return glyph_object_ != nullptr; }
  void Set_Down(bool down) override;
  bool Down() const override { return down_; }
  void Set_Caption_Below(const std::string& caption, const std::string& font_family, int32_t points) override;

  // The glyph object, shared between copies; nullptr when the button has no glyph.
  display::TGlyph* Glyph_Object() const { return glyph_object_; }
  void Set_Glyph_Object(display::TGlyph* glyph);
  // The glyph as a new image (a copy of the glyph object's cell); null without one.
  QImage Glyph() const;
  // The glyph object's image count; 1 without one.
  int32_t NumGlyphs() const;
  int32_t Glyph_Count(int32_t which) const { return (which == 0 || which == 1) ? Glyph_Counts[which] : 0; }
  void Set_Glyph_Count(int32_t which, int32_t count) {
    if (which == 0 || which == 1) Glyph_Counts[which] = count;
  }
  int32_t Serial() const { return serial_; }
  // The tag is the serial.
  int32_t Tag() const override { return serial_; }
  // The help context as a person asks for it: the enabled or disabled one when set, else the
  // button's own.
  int32_t HelpContext() const;

  // The toolkit button's look.
  TButton_Layout Layout = blGlyphLeft;
  int32_t Glyph_Margin = -1;  // the toolkit's Margin
  int32_t Spacing = 4;
  int32_t Group_Index = 0;
  bool Flat = true;
  bool Transparent = false;

  uint32_t Color = platform::ui::clBtnFace;
  uint32_t Mouse_Over_Text_Color = 55039;
  uint32_t Normal_Text_Color = platform::ui::clWindowText;
  bool Dont_Center_Text = false;
  bool Exclude_From_Info_Panel = false;
  bool Mouse_Over_Text = false;
  bool Owns_Memory = true;
  bool Rounded = false;
  bool Show_Border = true;
  bool Unlinked = false;
  bool Left_Pressed = false;
  bool Saved_Enabled = true;
  int32_t Forced_Image = 0;
  std::string Down_Hint_Text;
  std::string Up_Hint_Text;
  std::string Info_Text;
  TCategory_Words Categories;
  display::TDisplay_Object* Display_Object = nullptr;
  std::function<void(TVLDR_Speed_Button*)> On_Destroy;
  std::function<void(TVLDR_Speed_Button*, bool mouse_over)> On_Mouse_Over_Text_Change;

  bool Show_Glyph() const { return show_glyph_; }
  void Set_Show_Glyph(bool on);
  bool Show_Text() const { return show_text_; }
  void Set_Show_Text(bool on);
  // The caption's colour now (the normal or the mouse-over one).
  uint32_t Caption_Color() const { return caption_color_; }

  // The parameter block (nullptr: none): the open request the command reads, shared by copies
  // (app_core/open_requests.h).
  const app_core::TOpen_Request* Parameters() const;

  // Saves the enabled state and enables the button (customising); Restore_Enabled gives it back.
  // A second Force_Enable before Restore_Enabled changes nothing.
  void Force_Enable();
  void Restore_Enabled();

  // Copies the toolkit button's properties and, from another program button, its glyph object
  // (shared), command, parameter block (shared), hints and the rest of its own properties.
  void Assign(const TVLDR_Speed_Button& source);

  // The button's own click handler and the right button's release.
  void Click();
  void Right_Button_Up();

  // Paints the button onto the canvas as paintEvent does.
  void Paint(platform::ui::Canvas& canvas);

  // "TVLDR_Speed_Button_Data": the stored string and reading it back.
  std::string Stream_Data() const;
  void Read_Stream_Data(const std::string& data);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void paint_normal(platform::ui::Canvas& canvas);
  void paint_rounded(platform::ui::Canvas& canvas);
  void set_caption_color(uint32_t colour, bool mouse_over);

  display::TGlyph* glyph_object_ = nullptr;
  platform::ui::Font font_;
  int32_t serial_ = 0;
  int32_t margin_ = 0;
  bool down_ = false;
  bool show_glyph_ = true;
  bool show_text_ = true;
  bool forced_ = false;
  QPoint pressed_at_;
  TButton_State state_ = bsUp;
  uint32_t caption_color_ = platform::ui::clWindowText;
};

class TVLDR_Caption_Button : public TVLDR_Speed_Button {
 public:
  // The frame control's category and its state flags (type).
  TVLDR_Caption_Button(int32_t category, int32_t type, QWidget* parent = nullptr);
  int32_t Button_Category() const { return category_; }
  int32_t Button_Type() const { return type_; }
  void Set_Button_Category(int32_t category);
  void Set_Button_Type(int32_t type);
  // The frame control for the button's rectangle, pushed while down, inactive while disabled.
  void Paint_Caption(platform::ui::Canvas& canvas);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int32_t category_;
  int32_t type_;
};

// Toolbar customising: while on, clicks are ignored and a left press drags a button.
bool Toolbar_Customising();
void Set_Toolbar_Customising(bool on);

// Operations over every live program speed button (the core's speed-button list).
void Set_Buttons_Enabled(app_core::TCommand_Id command, bool value);
void Set_Buttons_Down(app_core::TCommand_Id command, bool value);
// Also shows or hides the group of the button's toolbar group path on every main and local toolbar.
void Set_Buttons_Visible(app_core::TCommand_Id command, bool value);
// Buttons of the work's commands, or opening the work (command 7 with that work), last first.
void Disable_Work_Buttons(int32_t work);
// Buttons sharing a category word with the set.
void Set_Category_Show_Glyph(bool value, const TCategory_Words& words);
void Set_Category_Show_Text(bool value, const TCategory_Words& words);

}  // namespace app_shell
