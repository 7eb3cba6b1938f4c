#include "app_display/render_interface.h"

#include <cstring>

#include "app_core/bible_references.h"
#include "app_core/engine_accessor.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/reference_work_list.h"
#include "app_core/engine_bridge.h"
#include "app_display/display_object.h"
#include "app_display/placeholder.h"
#include "engine_api/style_api.h"
#include "engine_api/work_service_api.h"
#include "foundation/data_kinds.h"
#include "foundation_ui/shared_handles.h"

namespace display {

namespace {

// Takes over a holder that the operation does not keep: one that nobody else holds is freed.
template <class Holder>
void let_go(Holder* holder) {
  if (!holder) return;
  holder->Attach();
  holder->Detach();
}

}  // namespace

foundation::TXBitmap* Work_Bitmap(int32_t work, int32_t image) {
  platform::ui::GdiHandle bitmap = nullptr;
  if (Tex_image_api* bytes = app_core::Engine_Image(work, image)) {
    bitmap = platform::ui::load_bitmap(bytes->get_data_buff(), bytes->get_length());
    app_core::Destroy_Engine_Object(bytes);
  }
  if (!bitmap) return new TPlaceholder(Load_Resource_Bitmap("GENERIC_ACTIVE_BITMAP"), nullptr, 0);
  return new foundation::TXBitmap(bitmap);
}

void TRender_Interface::add_bitmap_index(int32_t index, uint32_t reference_work_id) {
  // The catalogue's picture of the work (its own placeholder when the picture cannot be read); a
  // work outside the catalogue has no pictures.
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  const int32_t work = int32_t(reference_work_id);
  if (work < 0 || work >= list.Count()) return;
  platform::ui::GdiHandle picture = list.Get_Item(work)->Load_Bitmap(index);
  if (!picture) return;
  auto* bitmap = new foundation::TXBitmap(picture);
  bitmap->Attach();
  Add_Bitmap(bitmap);
  bitmap->Detach();
}

std::string Chapter_Heading_In_Language(int32_t work, const std::string& text) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  if (work < 0 || work >= list.Count()) return text;
  const std::string& language = list.Get_Item(work)->Language();
  if (language == "ENGLISH") return text;
  // The book-name languages are the Bible information's name styles, in their order.
  const int32_t style = app_core::Book_Name_Language_Index(language);
  if (style < 0) return text;
  const int32_t key = app_core::Parse_Reference_For_Kind(text + ":1", work, foundation::DK_Bible);
  if (key < 0) return text;
  std::string printed = app_core::Bible_Reference_Text(uint32_t(key), style);
  if (printed.size() < 2) return text;
  printed.resize(printed.size() - 2);
  return printed;
}

void TRender_Interface::add_chapter_heading(char* text) {
  app_core::Apply_Text_Style(*this, "BIBLE CHAPTER NUMBER", true);
  std::string heading = Chapter_Heading_In_Language(Reference_Work, text ? text : "");
  add_text(heading.data(), uint32_t(heading.size()));
}

void TRender_Interface::Add_Bitmap(foundation::TXBitmap* bitmap) { let_go(bitmap); }

void TRender_Interface::Add_Bitmap_Handle(platform::ui::GdiHandle bitmap) {
  if (bitmap) platform::ui::delete_object(bitmap);
}

void TRender_Interface::Add_Object(TDisplay_Object* object) { let_go(object); }

void TRender_Interface::Set_Background(foundation::TXBrush* brush) { let_go(brush); }

void TRender_Interface::Set_Background_Handle(platform::ui::GdiHandle brush) {
  if (brush) platform::ui::delete_object(brush);
}

void TRender_Interface::Set_Font(foundation::TXFont* font) { let_go(font); }

void TRender_Interface::Set_Font_Handle(platform::ui::GdiHandle font) {
  if (font) platform::ui::delete_object(font);
}

void TRender_Interface_Plus::add_bitmap_index(int32_t index, uint32_t reference_work_id) {
  Add_Bitmap(Work_Bitmap(int32_t(reference_work_id), index));
}

void TRender_Interface_Plus::set_style(const Tcharacter_style_api* given) {
  // Engine objects are reached through their abstract faces only: their code is the engine
  // library's.
  const Tcharacter_style_api_base* style = given;
  if (!style) return;
  // The style holds the font while it works on it: a receiver that keeps the font attaches it
  // too, one that does not lets it go, and the style's own detach at the end frees a font that
  // nobody kept.
  auto* font = new foundation::TXFont;
  font->Attach();
  try {
    platform::ui::Font& f = font->Font();
    // A partial weight counts from its middle: 50 and more is bold (italic), less is normal.
    f.set_bold(style->bold() >= 50);
    const char* name = style->font_name() ? style->font_name() : "";
    f.set_name(name);
    if (f.name() != name) f.set_name(app_core::Available_Font_Name(name));
    f.set_italic(style->italic() >= 50);
    f.set_point_size(style->point_size());
    Set_Font(font);
    Set_Script(int32_t(style->script()));
    if (style->strike()) f.set_strike_out(true);
    Apply_Style_Decorations(*style);
  } catch (...) {
    // A failing receiver stops the style here; the engine's render goes on.
  }
  font->Detach();
}

void TRender_Interface::Apply_Style_Decorations(const Tcharacter_style_api_base& style) {
  if (style.blink())
    start_blink();
  else
    end_blink();
  switch (style.underline()) {
    case UNDERLINE_None:
      end_strikethrough(0);
      end_strikethrough(-99);
      break;
    case UNDERLINE_Single:
      start_strikethrough(-99);
      end_strikethrough(0);
      break;
    case UNDERLINE_Double:
      start_strikethrough(0);
      start_strikethrough(-99);
      break;
    default:
      break;
  }
  set_color(style.foreground());
  set_background_color(style.background());
}

}  // namespace display
