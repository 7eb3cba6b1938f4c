// The style example.
#include "app_shell/example_display.h"

#include <cstring>

#include "app_core/render_styles.h"
#include "engine_api/style_api.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/canvas.h"
#include "platform/ui/drawing.h"
#include "platform/ui/windows.h"

namespace app_shell {

namespace {

// Marks a colour as not set; Set_Font then uses the system's text or window colour.
constexpr uint32_t NO_COLOUR = 0xFFFFFFFFu;
constexpr uint32_t clWindow = 0x80000005u;
// Strike and underline are both sent as strikethroughs and told apart by level: 50 for the strike,
// 0 for an underline, and the next constant for the second line of a double one.
constexpr int32_t STRIKE_LEVEL = 50;
constexpr int32_t SECOND_UNDERLINE_LEVEL = -99;

}  // namespace

// The display is built with the manager's raw pointer, so the manager has to be constructed first.
TExample_Display::TExample_Display(QWidget* parent)
    : display::TDisplay_Window(parent),
      manager_(std::make_unique<display::TObject_Manager>()),
      display_(std::make_unique<display::TDisplay>(manager_.get())) {
  Set_Display(display_.get());
  resize(100, 100);
  display_->Set_Width(100);
  display_->Set_Height(100);
}

TExample_Display::~TExample_Display() {
  // Teardown runs in reverse: the window lets go of the display, then the display goes before the
  // manager it points to.
  Set_Display(nullptr);
  display_.reset();
  manager_.reset();
}

void TExample_Display::Clear() { display_->Clear(); }

void TExample_Display::Begin_Paragraph(const Tparagraph_style_api* style) { display_->Add_Paragraph(style); }

void TExample_Display::Add_Text(const char* text, int32_t length) {
  if (text == nullptr) return;
  // A negative length means the text is null-terminated and is measured here.
  display_->Add_Text(text, length < 0 ? int32_t(std::strlen(text)) : length);
}

void TExample_Display::Add_Tab() { display_->Add_Tab(); }

void TExample_Display::Set_Font_Style(const Tcharacter_style_api_base& style) {
  TExample_Font font;
  font.Name = style.font_name() ? style.font_name() : "";
  font.Point_Size = style.point_size();
  // Bold and italic arrive as levels, so 50 counts as on and 49 as off.
  font.Bold = style.bold() >= 50;
  font.Italic = style.italic() >= 50;
  font.Foreground = style.foreground();
  font.Background = style.background();
  font.Script = style.script();
  font.Strike = style.strike();
  font.Underline = style.underline();
  Set_Font(font);
}

void TExample_Display::Set_Font(const TExample_Font& style) {
  auto* font = new foundation::TXFont;
  // This reference keeps the font alive while it is filled in and handed over; the Detach below
  // gives up only this method's hold. The brush is treated the same way.
  font->Attach();
  platform::ui::Font& f = font->Font();
  const std::string& name = style.Name;
  f.set_name(name);
  // Reading the name back shows whether the font took it. If it did not, the name of an available
  // font is used instead.
  if (f.name() != name) f.set_name(app_core::Available_Font_Name(name));
  f.set_point_size(style.Point_Size);
  f.set_bold(style.Bold);
  f.set_italic(style.Italic);
  display_->Add_Font(font);
  font->Detach();

  const uint32_t foreground = style.Foreground;
  display_->Add_Foreground(foreground != NO_COLOUR ? foreground : platform::ui::clWindowText);
  const uint32_t background = style.Background;
  // A brush takes a plain colour: the window colour as the system has it now.
  const uint32_t fill =
      background != NO_COLOUR ? background : platform::ui::colour_value(platform::ui::to_qcolor(clWindow));
  auto* brush = new foundation::TXBrush(platform::ui::create_solid_brush(fill));
  brush->Attach();
  display_->Add_Background(brush);
  brush->Detach();

  switch (style.Script) {
    case SCRIPT_Subscript: display_->Add_SubScript(); break;
    case SCRIPT_Superscript: display_->Add_SuperScript(); break;
    // Sent even for plain text, so that a subscript or superscript from an earlier run does not
    // carry on.
    default: display_->Add_Normal_Text(); break;
  }
  if (style.Strike) display_->Add_Strikethrough_Begin(STRIKE_LEVEL);
  switch (style.Underline) {
    case UNDERLINE_None:
      // Text without underline ends both levels, because an earlier run may have begun a double
      // one.
      display_->Add_Strikethrough_End(0);
      display_->Add_Strikethrough_End(SECOND_UNDERLINE_LEVEL);
      break;
    case UNDERLINE_Single: display_->Add_Strikethrough_Begin(0); break;
    case UNDERLINE_Double:
      display_->Add_Strikethrough_Begin(0);
      display_->Add_Strikethrough_Begin(SECOND_UNDERLINE_LEVEL);
      break;
    default: break;
  }
}

void TExample_Display::Refresh() {
  // Lines are wrapped again before the repaint is requested, so that the paint shows the new
  // layout.
  display_->Re_Wrap(true);
  update();
}

void TExample_Display::resizeEvent(QResizeEvent* event) {
  display::TDisplay_Window::resizeEvent(event);
  display_->Set_Width(width());
  display_->Set_Height(height());
}

}  // namespace app_shell
