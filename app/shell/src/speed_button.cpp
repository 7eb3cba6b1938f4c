// The program's speed button and caption button.
#include "app_shell/speed_button.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "app_core/button_commands.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/preferences.h"
#include "app_display/display_object.h"
#include "app_display/frame_control.h"
#include "app_display/glyph.h"
#include "app_display/program_message_delivery.h"
#include "app_display/system_metrics.h"
#include "app_script/execute_script.h"
#include "app_shell/command_controls.h"
#include "app_shell/context_help.h"
#include "app_shell/hint_text.h"
#include "app_shell/tool_groups.h"
#include "foundation/utility_numbers.h"
#include "platform/cp1252.h"
#include "platform/ui/gdi.h"
#include "platform/ui/toolkit_text.h"
#include "platform/ui/windows.h"

namespace app_shell {

namespace {

constexpr int32_t kScriptOpen = 7;
constexpr int32_t kScriptToolProperties = 271;
constexpr int32_t kStartToolbarPropertyMode = 0;
constexpr int32_t kEndToolbarPropertyMode = 1;

// Shared by all buttons: while it is on, Click() does nothing and a left press starts a drag.
bool customising_ = false;
// A button's click is being handled: a second click waits for nothing and does nothing.
bool click_running_ = false;

// The second font of button captions, shared by all buttons.
platform::ui::Font& caption_alt_font() {
  static platform::ui::Font font;
  return font;
}

void frame_control(QPainter& painter, const platform::ui::Rect& r, int32_t category, int32_t type_and_state) {
  display::Draw_Frame_Control(painter, QRect(r.left, r.top, r.width(), r.height()), category, type_and_state);
}

// The button's caption expanded, in the button font with the shared second font.
void draw_button_text(platform::ui::Canvas& canvas, platform::ui::GdiHandle font, int32_t height,
                      const platform::ui::Rect& rect, const std::string& text, uint32_t colour) {
  platform::ui::Font& alt = caption_alt_font();
  platform::ui::GdiHandle second = nullptr;
  const std::string expanded = Expand_Hint_Text(text, &second);
  if (second != nullptr) alt.set_description(platform::ui::font_of(second));
  QFont description = alt.description();
  // Gives the second font the height of the measured caption so that both fonts fit one line.
  // Heights of zero or less are skipped because a font's pixel size must be positive, and an equal
  // size leaves the font as it is.
  if (height > 0 && description.pixelSize() != height) {
    description.setPixelSize(height);
    alt.set_description(description);
  }
  Draw_Two_Font_Text(canvas, font, alt.handle(), rect, expanded, colour);
}

// Goes through RGB32, so any transparency in the image is dropped and each pixel is copied as a
// plain colour. Gives null when the bitmap cannot be made.
platform::ui::GdiHandle qimage_bitmap(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_RGB32);
  platform::ui::GdiHandle bitmap = platform::ui::create_bitmap(argb.width(), argb.height(), 0);
  if (bitmap == nullptr) return nullptr;
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x)
      platform::ui::set_bitmap_pixel(bitmap, x, y, platform::ui::colour_value(QColor::fromRgb(argb.pixel(x, y))));
  return bitmap;
}

}  // namespace

bool Toolbar_Customising() { return customising_; }
void Set_Toolbar_Customising(bool on) { customising_ = on; }

// Works out the top-left corners of glyph and caption as if the rectangle began at 0,0, then
// shifts both by its corner and by the offset. A margin of -1 centres the glyph first; the layout
// then overwrites one axis. For a 100 by 30 area, a 16 by 16 glyph, blGlyphLeft and margin -1, the
// centred glyph is at 42,7 and the layout moves it to 1,7.
TGlyph_Placement Layout_Glyph_And_Caption(const platform::ui::Rect& rect, platform::ui::Size glyph,
                                          platform::ui::Size caption, int32_t margin, int32_t spacing,
                                          TButton_Layout layout, bool dont_center_text, platform::ui::Point offset) {
  const int32_t W = rect.width(), H = rect.height();
  const int32_t gw = glyph.cx, gh = glyph.cy, tw = caption.cx, th = caption.cy;
  TGlyph_Placement at;
  if (margin == -1) {
    at.Glyph = {(W - gw + 1) / 2, (H - gh + 1) / 2};
  } else if (spacing == -1) {
    at.Caption = {(W - tw + 1) / 2, (H - th + 1) / 2};
  }
  // The value -1 is a marker, not a distance, so it counts as zero in the sums below.
  const int32_t m = std::max(margin, 0), s = std::max(spacing, 0);
  switch (layout) {
    case blGlyphLeft:
      at.Glyph.x = m + 1;
      at.Caption = {gw + 1, (H - th + 1) / 2};
      break;
    case blGlyphRight:
      at.Glyph.x = W - gw - m;
      at.Caption = {at.Glyph.x - tw - s, (H - th + 1) / 2};
      break;
    case blGlyphTop:
      at.Glyph.y = m + 1;
      // Glyph and caption are centred vertically as one block, and the caption starts below the
      // glyph's share. In a 40 by 40 area with a 16 by 16 glyph and a 30 by 10 caption, x is 11 /
      // 2 = 5 and y is 15 / 2 + 16 = 23.
      at.Caption = {dont_center_text ? 0 : (W - tw + 1) / 2, (H - gh - th + 1) / 2 + gh};
      break;
    case blGlyphBottom:
      at.Glyph.y = H - gh - m;
      // The same block as for blGlyphTop with the caption first, so its height is not pushed down
      // by the glyph: 7 instead of 23 for the sizes used there.
      at.Caption = {dont_center_text ? 0 : (W - tw + 1) / 2, (H - gh - th + 1) / 2};
      break;
  }
  at.Glyph.x += rect.left + offset.x;
  at.Glyph.y += rect.top + offset.y;
  at.Caption.x += rect.left + offset.x;
  at.Caption.y += rect.top + offset.y;
  return at;
}

// Picks the picture, counted from 1: 1 is normal, 2 disabled, 3 pressed, 4 disabled and pressed. A
// forced number wins if the glyph has that many pictures. Missing pictures fall back: a pressed
// button with two pictures uses 1, a disabled pressed one with three uses 2, and a disabled one
// with a single picture uses 1.
int32_t Glyph_Image_Number(int32_t forced, int32_t images, bool enabled, bool pressed_or_down) {
  if (forced >= 1 && forced <= images) return forced;
  if (enabled || images < 2) return (pressed_or_down && images >= 3) ? 3 : 1;
  return (pressed_or_down && images >= 4) ? 4 : 2;
}

TVLDR_Speed_Button::TVLDR_Speed_Button(QWidget* parent)
    : QToolButton(parent), serial_(foundation::utility::Next_Serial_Number()) {
  Register_Command_Controls();
  // A negative preference counts as no margin.
  margin_ = std::max<int32_t>(0, app_core::Preferences().Button_Margins);
  setObjectName("TVLDR_Speed_Button_" + QString::number(serial_));
  // A click leaves the keyboard focus where it was, so the pane being worked in keeps it.
  setFocusPolicy(Qt::NoFocus);
  setAutoRaise(true);
  Alternate_Script = -1;
  caption_color_ = Normal_Text_Color;
  connect(this, &QAbstractButton::clicked, this, [this]() { Click(); });
}

// The glyph is given up first, so On_Destroy sees a button that has no glyph but whose other
// members still exist.
TVLDR_Speed_Button::~TVLDR_Speed_Button() {
  Set_Glyph_Object(nullptr);
  // The parameter block is a shared hold (app_core/open_requests.h): it goes with its last holder.
  if (On_Destroy) On_Destroy(this);
}

// Keeps one Attach() on the glyph in use and matches it with one Detach() when it is replaced.
// Passing null just lets go of the old one.
void TVLDR_Speed_Button::Set_Glyph_Object(display::TGlyph* glyph) {
  // Setting the same glyph again must stop here, or the Detach() below could free the object
  // before it is attached again.
  if (glyph == glyph_object_) return;
  if (glyph_object_ != nullptr) glyph_object_->Detach();
  glyph_object_ = glyph;
  if (glyph_object_ != nullptr) {
    glyph_object_->Attach();
    glyph_object_->Background = platform::ui::colour_value(platform::ui::to_qcolor(Color));
  }
  update();
}

void TVLDR_Speed_Button::Set_Glyph(const QImage& glyph, int32_t count) {
  // A null image leaves the present glyph and colour as they are; it does not clear them.
  if (glyph.isNull()) return;
  // The button takes the colour of the glyph's bottom-left pixel, its transparent colour.
  Color = platform::ui::colour_value(QColor::fromRgb(glyph.pixel(0, glyph.height() - 1)));
  // Buttons that show the same picture share its cell of the glyph sheet.
  Set_Glyph_Object(display::Shared_Glyph(qimage_bitmap(glyph), Color, count > 0 ? count : 1));
}

// Builds a fresh image from the glyph's bitmap, pixel by pixel, or gives a null image when there
// is no glyph. Changing the result does not change the button.
QImage TVLDR_Speed_Button::Glyph() const {
  if (glyph_object_ == nullptr) return {};
  platform::ui::GdiHandle bitmap = glyph_object_->Get_Bitmap();
  const platform::ui::Size size = platform::ui::bitmap_size(bitmap);
  // At least 1 by 1, since a QImage with a zero side would be null.
  QImage image(std::max(size.cx, 1), std::max(size.cy, 1), QImage::Format_RGB32);
  for (int32_t y = 0; y < size.cy; ++y)
    for (int32_t x = 0; x < size.cx; ++x)
      image.setPixel(x, y, platform::ui::to_qcolor(platform::ui::bitmap_pixel(bitmap, x, y)).rgb());
  // The bitmap handle belongs to this method once fetched, so it has to be deleted here or each
  // call would leak one.
  platform::ui::delete_object(bitmap);
  return image;
}

int32_t TVLDR_Speed_Button::NumGlyphs() const { return glyph_object_ ? glyph_object_->Num_Glyphs() : 1; }

// The help number for the present enabled state comes first; zero there means none was set, and
// the general Help_Context is used.
int32_t TVLDR_Speed_Button::HelpContext() const {
  const int32_t chosen = isEnabled() ? Enabled_Help_Context : Disabled_Help_Context;
  return chosen != 0 ? chosen : Help_Context;
}

void TVLDR_Speed_Button::Set_Down(bool down) {
  if (down == down_) return;
  down_ = down;
  update();
}

// Turns the button into a captioned one with the glyph on top and fits its size to both. The size
// is worked out once, from the glyph held now, so the glyph has to be set before this call.
void TVLDR_Speed_Button::Set_Caption_Below(const std::string& caption, const std::string& font_family,
                                           int32_t points) {
  QFont caption_font(QString::fromStdString(font_family));
  // Qt refuses point sizes of zero or less, hence the floor of 1.
  caption_font.setPointSize(std::max<int32_t>(points, 1));
  setFont(caption_font);
  setText(platform::ui::toolkit_text(caption));
  Layout = blGlyphTop;
  Stretch_Glyph = false;
  Normal_Text_Color = platform::ui::clBlack;
  caption_color_ = Normal_Text_Color;
  show_text_ = true;
  // The glyph's cell and the caption's line, one above the other, inside the margins and the frame.
  const QFontMetrics metrics(caption_font);
  const int32_t caption_width = caption.empty() ? 0 : metrics.horizontalAdvance(text());
  const int32_t caption_height = caption.empty() ? 0 : metrics.height();
  // The glyph's pictures lie side by side, so one picture's width is the whole width divided by
  // their number.
  const int32_t glyph_width = glyph_object_ != nullptr ? glyph_object_->Width() / std::max(NumGlyphs(), 1) : 0;
  const int32_t glyph_height = glyph_object_ != nullptr ? glyph_object_->Height() : 0;
  const int32_t frame = 2 * (margin_ + 2);
  // With margin_ 2 the frame is 2 * (2 + 2) = 8. A 24 by 24 picture over a 40 by 13 caption with
  // Spacing 4 then gives 40 + 8 = 48 wide and 24 + 4 + 13 + 8 = 49 high.
  resize(std::max(glyph_width, caption_width) + frame, glyph_height + Spacing + caption_height + frame);
  update();
}

void TVLDR_Speed_Button::Set_Show_Glyph(bool on) {
  if (on == show_glyph_) return;
  show_glyph_ = on;
  update();
}

void TVLDR_Speed_Button::Set_Show_Text(bool on) {
  if (on == show_text_) return;
  show_text_ = on;
  update();
}

// The block is looked up by the button's address and can be null, so callers have to test it.
const app_core::TOpen_Request* TVLDR_Speed_Button::Parameters() const { return app_core::Open_Request_Of(this); }

void TVLDR_Speed_Button::Force_Enable() {
  // The panel and the message both force a button when customising starts: the state saved is
  // the one before the first.
  if (forced_) return;
  forced_ = true;
  Saved_Enabled = isEnabled();
  setEnabled(true);
}

// Acts only after a Force_Enable(), so a repeated end message cannot put back an old state. A
// setEnabled() made in between is overwritten by the saved value.
void TVLDR_Speed_Button::Restore_Enabled() {
  if (!forced_) return;
  forced_ = false;
  setEnabled(Saved_Enabled);
}

// Makes this button look and act like the source, including its size, place and command.
// Properties with a setter go through it so that the button is repainted when they change.
void TVLDR_Speed_Button::Assign(const TVLDR_Speed_Button& source) {
  if (&source == this) return;
  setCheckable(source.isCheckable());
  setText(source.text());
  setCursor(source.cursor());
  Set_Down(source.Down());
  setEnabled(source.isEnabled());
  setFont(source.font());
  Group_Index = source.Group_Index;
  resize(source.size());
  setToolTip(source.toolTip());
  Layout = source.Layout;
  Glyph_Margin = source.Glyph_Margin;
  Spacing = source.Spacing;
  Flat = source.Flat;
  Transparent = source.Transparent;
  // The actions are added to the menu this button already has, after its own; no menu is made here
  // if it has none.
  if (source.menu() != nullptr && menu() != nullptr) menu()->addActions(source.menu()->actions());
  // isHidden() tells the button's own setting, whereas isVisible() would also be false when just a
  // parent is hidden.
  setVisible(!source.isHidden());
  move(source.pos());
  // The glyph object is shared; a source without one gives its toolkit glyph's copy.
  if (source.glyph_object_ != nullptr) Set_Glyph_Object(source.glyph_object_);
  Stretch_Glyph = source.Stretch_Glyph;
  Request_Is_Self = source.Request_Is_Self;
  Second_Data_Is_Self = source.Second_Data_Is_Self;
  Alternate_Script = source.Alternate_Script;
  Class_Name = source.Class_Name;
  Default_Script = source.Default_Script;
  Disabled_Help_Context = source.Disabled_Help_Context;
  Disabled_Hint = source.Disabled_Hint;
  Exclude_From_Info_Panel = source.Exclude_From_Info_Panel;
  Enabled_Help_Context = source.Enabled_Help_Context;
  Enabled_Hint = source.Enabled_Hint;
  Info_Text = source.Info_Text;
  // The parameter block is the same one, held by both.
  app_core::Share_Open_Request(&source, this);
  // The parameter block is shared with the source, so the copy does not count itself as its owner.
  Owns_Memory = false;
  Command = source.Command;
  Glyph_Name = source.Glyph_Name;
  Glyph_Alt_Name = source.Glyph_Alt_Name;
  Glyph_Counts[0] = source.Glyph_Counts[0];
  Glyph_Counts[1] = source.Glyph_Counts[1];
  Current_Glyph = source.Current_Glyph;
  Unlinked = source.Unlinked;
  Up_Hint_Text = source.Up_Hint_Text;
  Down_Hint_Text = source.Down_Hint_Text;
  Mouse_Over_Text = source.Mouse_Over_Text;
  Mouse_Over_Text_Color = source.Mouse_Over_Text_Color;
  Normal_Text_Color = source.Normal_Text_Color;
  // Starts from the normal colour, so a source that is under the mouse does not pass on its
  // highlighted caption.
  caption_color_ = Normal_Text_Color;
  Rounded = source.Rounded;
  Show_Border = source.Show_Border;
  Set_Show_Glyph(source.Show_Glyph());
  Set_Show_Text(source.Show_Text());
  Toolbar_Group_Name = source.Toolbar_Group_Name;
  Color = source.Color;
}

// Runs the button's command unless something stands in the way: customising, a script running or
// open, a current control, a command number of -1, or another click still in progress. The command
// goes to the pane the button sits in, if there is one, and otherwise to the general dispatcher
// with Class_Name.
void TVLDR_Speed_Button::Click() {
  if (customising_ || app_script::Script_Execution_Depth() > 0 || app_script::Open_Depth() > 0 ||
      app_core::Current_Control() != nullptr || Command.Number == -1 || click_running_)
    return;
  click_running_ = true;
  // Clears the flag on every way out, including an exception. The flag is not a member, so this
  // works even if the command has freed the button.
  struct Tclear {
    ~Tclear() { click_running_ = false; }
  } clear;
  // Events handled in processEvents() may delete this button. The guarded pointer then turns null,
  // and no member may be touched after that.
  QPointer<TVLDR_Speed_Button> self(this);
  QCoreApplication::processEvents();
  if (self.isNull()) return;
  app_core::Set_Invoking_Control(this);
  // The enabled hint follows the down state: a held button shows its down text, a released one its
  // up text. An empty text leaves the hint unchanged.
  if (down_ && !Down_Hint_Text.empty()) Enabled_Hint = Down_Hint_Text;
  if (!down_ && !Up_Hint_Text.empty()) Enabled_Hint = Up_Hint_Text;
  // In context-help mode the click shows the button's tool properties instead.
  if (Context_Help_Mode()) {
    app_core::Execute_Button_Command(app_core::TCommand_Id{app_core::GLOBAL_COMMANDS, kScriptToolProperties}, "*",
                                     this, nullptr);
    return;
  }
  if (QWidget* pane = app_core::Parent_Pane(this)) {
    app_core::Send_Pane_Command(pane, Command, this);
    return;
  }
  app_core::Execute_Button_Command(Command, Class_Name, this, nullptr);
}

// Opens the tool properties directly, without the tests made in Click(), so it also works while
// toolbars are being customised.
void TVLDR_Speed_Button::Right_Button_Up() {
  app_core::Execute_Button_Command(app_core::TCommand_Id{app_core::GLOBAL_COMMANDS, kScriptToolProperties}, "*", this,
                                   nullptr);
}

void TVLDR_Speed_Button::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // While customising a press only starts dragging the button (the toolbar takes the drop).
    if (customising_) {
      // Remembered as the start of the drag for mouseMoveEvent(). The base class is not told of
      // the press, so the button does not go down and no clicked signal follows.
      pressed_at_ = event->position().toPoint();
      return;
    }
    Left_Pressed = true;
  }
  QToolButton::mousePressEvent(event);
}

void TVLDR_Speed_Button::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    Right_Button_Up();
    // The base class does not see the release of the right button.
    return;
  }
  if (event->button() == Qt::LeftButton) Left_Pressed = false;
  // The click may free the display the button is embedded in: it is held meanwhile.
  display::TDisplay_Object* held = Display_Object;
  if (held != nullptr) held->Attach();
  QToolButton::mouseReleaseEvent(event);
  // Uses the local pointer, not the member, because the click may have destroyed this button as
  // well.
  if (held != nullptr) held->Detach();
}

// Returns early when nothing changes, so On_Mouse_Over_Text_Change fires on entering and leaving
// rather than on each mouse move.
void TVLDR_Speed_Button::set_caption_color(uint32_t colour, bool mouse_over) {
  if (caption_color_ == colour) return;
  caption_color_ = colour;
  update();
  if (On_Mouse_Over_Text_Change) On_Mouse_Over_Text_Change(this, mouse_over);
}

void TVLDR_Speed_Button::mouseMoveEvent(QMouseEvent* event) {
  if (customising_ && (event->buttons() & Qt::LeftButton)) {
    Drag_Tool_If_Moved(this, pressed_at_, event->position().toPoint());
    return;
  }
  if (!Mouse_Over_Text) {
    QToolButton::mouseMoveEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  // While a mouse button is held, Qt keeps sending moves to the widget even when the pointer is
  // outside it, so the position has to be tested. Dragging off the button restores the normal
  // colour.
  if (at.x() >= 0 && at.x() < width() && at.y() >= 0 && at.y() < height()) {
    QToolButton::mouseMoveEvent(event);
    set_caption_color(Mouse_Over_Text_Color, true);
  } else {
    set_caption_color(Normal_Text_Color, false);
    QToolButton::mouseMoveEvent(event);
  }
}

// Takes the two toolbar property messages itself: the first enables the button so that it can be
// picked while customising, the second puts its former state back. Other events go on to the base
// class.
bool TVLDR_Speed_Button::event(QEvent* event) {
  if (auto* message = dynamic_cast<display::TProgram_Message_Event*>(event)) {
    if (message->Index == kStartToolbarPropertyMode) {
      Force_Enable();
      return true;
    }
    if (message->Index == kEndToolbarPropertyMode) {
      Restore_Enabled();
      return true;
    }
  }
  // Once the pointer is gone no move may arrive to reset the caption, so leaving does it. The
  // event is still passed on below.
  if (event->type() == QEvent::Leave && Mouse_Over_Text) set_caption_color(Normal_Text_Color, false);
  return QToolButton::event(event);
}

void TVLDR_Speed_Button::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  platform::ui::DeviceCanvas canvas(painter, frame_control);
  // An exception must not pass through Qt's event loop, so it is stopped here.
  try {
    Paint(canvas);
  } catch (const std::exception&) {
    // A failed paint leaves the rest unpainted this time.
  }
}

void TVLDR_Speed_Button::Paint(platform::ui::Canvas& canvas) {
  if (Rounded) paint_rounded(canvas);
  else paint_normal(canvas);
}

// Draws in layers: background, edge, glyph, then caption. The text is measured before anything is
// placed, because the layout needs both sizes.
void TVLDR_Speed_Button::paint_normal(platform::ui::Canvas& canvas) {
  const bool enabled = isEnabled();
  const bool pressed = isDown();
  // The order sets which state wins: a disabled button that is also down counts as disabled, so it
  // gets neither the sunken edge nor the shifted contents.
  if (!enabled) state_ = bsDisabled;
  else if (pressed) state_ = bsDown;
  else if (down_) state_ = bsExclusive;
  else state_ = bsUp;
  const bool down_look = state_ == bsDown || state_ == bsExclusive;
  const int32_t W = width(), H = height();
  platform::ui::Rect rect{0, 0, W, H};
  if (!Transparent) canvas.fill_rect(rect, Color);
  const bool hot = underMouse() && enabled;
  // A flat button shows its edge only while it is down or the mouse is over it.
  if (Show_Border && (down_look || hot || !Flat))
    canvas.draw_edge(rect, down_look ? platform::ui::BDR_SUNKENOUTER : platform::ui::BDR_RAISEDINNER,
                     platform::ui::BF_RECT);
  // One pixel is kept free on each side for the edge.
  rect = {1, 1, W - 1, H - 1};
  const int32_t images = NumGlyphs();
  // With three or more pictures there is a separate pressed one, so the contents stay put. With
  // fewer, moving them by one pixel shows the press.
  const platform::ui::Point offset = (down_look && images < 3) ? platform::ui::Point{1, 1} : platform::ui::Point{};

  font_.set_description(font());
  platform::ui::GdiHandle font_handle = font_.handle();
  platform::ui::GdiHandle before = canvas.select_font(font_handle);
  const std::string caption = platform::ui::stored_text(text());
  const platform::ui::Size caption_size = caption.empty() ? platform::ui::Size{} : canvas.text_extent(caption);
  // The canvas gets its former font back after measuring; the handle is passed on for drawing the
  // text.
  canvas.select_font(before);

  platform::ui::Size glyph_size;
  if (glyph_object_ != nullptr) glyph_size = {glyph_object_->Width() / std::max(images, 1), glyph_object_->Height()};
  const TGlyph_Placement at =
      Layout_Glyph_And_Caption(rect, glyph_size, caption_size, Glyph_Margin, Spacing, Layout, Dont_Center_Text, offset);

  if (glyph_object_ != nullptr && show_glyph_) {
    // Looks at down_ itself and not at the state, so a disabled button that is down still gets
    // picture 4 if there is one.
    const int32_t k = Glyph_Image_Number(Forced_Image, images, enabled, pressed || down_);
    const int32_t m = margin_;
    // The cell is cut from a sheet shared by the glyphs. With the glyph at X 100, pictures 24 wide
    // and k = 3, it runs from 100 + 48 = 148 to 100 + 72 = 172.
    const platform::ui::Rect cell{glyph_object_->X() + (k - 1) * glyph_size.cx, glyph_object_->Y(),
                                  glyph_object_->X() + k * glyph_size.cx, glyph_object_->Y() + glyph_size.cy};
    platform::ui::Rect target;
    // A stretched glyph without a caption fills the button inside its margins: for a 30 by 30
    // button with margin 3 it covers 3 to 27 each way. Unstretched it keeps its own size at the
    // laid-out place. Stretched beside a caption, it starts at the laid-out place with the
    // button's size less the margins.
    if ((caption.empty() || !show_text_) && Stretch_Glyph)
      target = {m + offset.x, m + offset.y, m + offset.x + W - 2 * m, m + offset.y + H - 2 * m};
    else if (caption.empty() || !show_text_ || !Stretch_Glyph)
      target = {at.Glyph.x, at.Glyph.y, at.Glyph.x + glyph_size.cx, at.Glyph.y + glyph_size.cy};
    else
      target = {at.Glyph.x, at.Glyph.y, at.Glyph.x + W - 2 * m, at.Glyph.y + H - 2 * m};
    glyph_object_->Stretch = Stretch_Glyph;
    canvas.draw_bitmap(display::Glyph_Sheet(), cell, target);
  }

  if (!caption.empty() && show_text_) {
    platform::ui::Rect text_rect{at.Caption.x, at.Caption.y, at.Caption.x + caption_size.cx,
                                 at.Caption.y + caption_size.cy};
    // This comes on top of the layout's offset, so with fewer than three pictures the caption
    // moves 3 pixels and the glyph 1.
    if (down_look) text_rect = {text_rect.left + 2, text_rect.top + 2, text_rect.right + 2, text_rect.bottom + 2};
    draw_button_text(canvas, font_handle, caption_size.cy, text_rect, caption,
                     enabled ? caption_color_ : platform::ui::clGrayText);
  }
}

// Draws a pill: a circle as wide as the button is high at each end, with a rectangle between their
// centres. An 80 by 20 button has circles at 0 to 20 and 60 to 80 and a rectangle from 10 to 70.
// This shape shows the caption but no glyph.
void TVLDR_Speed_Button::paint_rounded(platform::ui::Canvas& canvas) {
  const int32_t W = width(), H = height();
  const bool down_look = isDown() || down_;
  const uint32_t parent_colour = parentWidget() != nullptr
                                     ? platform::ui::colour_value(parentWidget()->palette().color(QPalette::Window))
                                     : platform::ui::clBtnFace;
  // The corners outside the circles take the parent's colour so that the button looks round.
  canvas.fill_rect({0, 0, W, H}, parent_colour);
  canvas.fill_ellipse({0, 0, H, H}, Color);
  canvas.fill_ellipse({W - H, 0, W, H}, Color);
  // A button no wider than it is high may leave nothing between the centres: 20 by 20 gives 10 <
  // 10, and the circles alone make the shape.
  if (H / 2 < W - H / 2) canvas.fill_rect({H / 2, 0, W - H / 2, H}, Color);
  if (Show_Border) {
    // Light lies on the upper left and dark on the lower right; swapping them makes the button
    // look pressed in.
    const uint32_t light = down_look ? platform::ui::clBtnShadow : platform::ui::clBtnHighlight;
    const uint32_t dark = down_look ? platform::ui::clBtnHighlight : platform::ui::clBtnShadow;
    // The angles are a start and a sweep: this arc ends at 90 + 135 = 225, where the dark one
    // begins. On the right end the two meet at 45.
    canvas.arc({0, 0, H, H}, 90, 135, light);
    canvas.arc({0, 0, H, H}, 225, 45, dark);
    canvas.arc({W - H, 0, W, H}, 45, 45, light);
    canvas.arc({W - H, 0, W, H}, 270, 135, dark);
    canvas.line({H / 2, 0}, {W - H / 2, 0}, light);
    canvas.line({H / 2, H - 1}, {W - H / 2, H - 1}, dark);
  }
  const std::string caption = platform::ui::stored_text(text());
  if (!caption.empty() && show_text_) {
    font_.set_description(font());
    platform::ui::GdiHandle before = canvas.select_font(font_.handle());
    const platform::ui::Size size = canvas.text_extent(caption);
    canvas.select_font(before);
    int32_t x = (W - size.cx) / 2, y = (H - size.cy) / 2;
    if (down_look) x += 2, y += 2;
    draw_button_text(canvas, font_.handle(), size.cy, {x, y, x + size.cx, y + size.cy}, caption,
                     isEnabled() ? caption_color_ : platform::ui::clGrayText);
  }
}

// Stores the work by its names and not by its index, which depends on the catalogue's order. A
// single space stands for a button without a work.
std::string TVLDR_Speed_Button::Stream_Data() const {
  if (Command.Category < 0) return " ";
  return app_core::Reference_Work_Name(Command.Category) + app_core::Reference_Work_Short_Name(Command.Category);
}

// Turns the text from Stream_Data() back into an index; the first match in catalogue order wins.
// If no work matches, the category stays as it was.
void TVLDR_Speed_Button::Read_Stream_Data(const std::string& data) {
  if (data == " ") return;
  const int32_t count = app_core::Reference_Work_Count();
  for (int32_t i = 0; i < count; ++i)
    if (app_core::Reference_Work_Name(i) + app_core::Reference_Work_Short_Name(i) == data) {
      Command.Category = i;
      return;
    }
}

TVLDR_Caption_Button::TVLDR_Caption_Button(int32_t category, int32_t type, QWidget* parent)
    : TVLDR_Speed_Button(parent), category_(category), type_(type) {
  resize(display::System_Metric(display::SM_CXSIZE) - 2, display::System_Metric(display::SM_CYSIZE) - 4);
}

void TVLDR_Caption_Button::Set_Button_Category(int32_t category) {
  if (category == category_) return;
  category_ = category;
  update();
}

void TVLDR_Caption_Button::Set_Button_Type(int32_t type) {
  if (type == type_) return;
  type_ = type;
  update();
}

// Starts from the type's own bits and adds the pushed and inactive flags, so one type serves for
// all states. A button counts as pushed when the mouse holds it or Set_Down() has set it.
void TVLDR_Caption_Button::Paint_Caption(platform::ui::Canvas& canvas) {
  int32_t state = type_;
  if (isDown() || Down()) state |= display::DFCS_PUSHED;
  if (!isEnabled()) state |= display::DFCS_INACTIVE;
  canvas.draw_frame_control({0, 0, width(), height()}, category_, state);
}

// Replaces the whole painting of the base class, so caption text, glyph and rounded shape play no
// part here.
void TVLDR_Caption_Button::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  platform::ui::DeviceCanvas canvas(painter, frame_control);
  Paint_Caption(canvas);
}

namespace {

template <typename F>
void each_button(F&& f) {
  // A copy: a handler may make or free buttons.
  const std::vector<app_core::TProgram_Speed_Button*> buttons = app_core::Speed_Button_List();
  // The list can hold buttons of other classes; the cast passes over them.
  for (app_core::TProgram_Speed_Button* button : buttons)
    if (auto* speed = dynamic_cast<TVLDR_Speed_Button*>(button)) f(*speed);
}

}  // namespace

void Set_Buttons_Enabled(app_core::TCommand_Id command, bool value) {
  each_button([&](TVLDR_Speed_Button& b) {
    if (b.Command == command) b.setEnabled(value);
  });
}

void Set_Buttons_Down(app_core::TCommand_Id command, bool value) {
  each_button([&](TVLDR_Speed_Button& b) {
    if (b.Command == command) b.Set_Down(value);
  });
}

// Shows or hides the command's buttons and then their toolbar groups, so that a group follows its
// button.
void Set_Buttons_Visible(app_core::TCommand_Id command, bool value) {
  each_button([&](TVLDR_Speed_Button& b) {
    if (!(b.Command == command)) return;
    b.setVisible(value);
    // A button that belongs to no group, or a program without a command shell, needs only the
    // button's own change.
    if (b.Toolbar_Group_Name.empty() || !app_core::Has_Command_Shell()) return;
    const std::string& path = b.Toolbar_Group_Name;
    const size_t cut = path.rfind('\\');
    // The group path is cut at its last backslash: "A\B\C" gives the parent "A\B" and the name
    // "C". A path without one has an empty parent and is the name itself.
    const std::string parent = cut == std::string::npos ? std::string() : path.substr(0, cut);
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    for (int32_t i = 0; i < 10; ++i)
      for (app_core::TProgram_Toolbar* toolbar :
           {app_core::Command_Shell().Main_Toolbar(i), app_core::Command_Shell().Local_Toolbar(i)})
        if (toolbar != nullptr) toolbar->Set_Group_Visible(parent, name, value);
  });
}

// A button depends on the work either through its command's category or, for the open command,
// through the work named in its parameters. Matching buttons are only disabled; nothing here
// enables the others.
void Disable_Work_Buttons(int32_t work) {
  const std::vector<app_core::TProgram_Speed_Button*> buttons = app_core::Speed_Button_List();
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    auto* b = dynamic_cast<TVLDR_Speed_Button*>(*it);
    if (b == nullptr) continue;
    const app_core::TOpen_Request* request = b->Parameters();
    if (b->Command.Category == work || (b->Command.Number == kScriptOpen && request != nullptr && request->Work == work))
      b->setEnabled(false);
  }
}

namespace {

// An empty set shares no word with anything, so buttons without categories are left alone by both
// functions below.
bool shares_word(const TCategory_Words& a, const TCategory_Words& b) {
  for (const std::string& word : a)
    if (b.count(word) != 0) return true;
  return false;
}

}  // namespace

void Set_Category_Show_Glyph(bool value, const TCategory_Words& words) {
  each_button([&](TVLDR_Speed_Button& b) {
    if (shares_word(b.Categories, words)) b.Set_Show_Glyph(value);
  });
}

void Set_Category_Show_Text(bool value, const TCategory_Words& words) {
  each_button([&](TVLDR_Speed_Button& b) {
    if (shares_word(b.Categories, words)) b.Set_Show_Text(value);
  });
}

}  // namespace app_shell
