// The catalogue entry's fonts of data kinds: the text style that a general-data item names, read
// from the engine's text type once per kind and handed out as copies.
#include <memory>

#include "app_core/engine_bridge.h"
#include "app_core/reference_work_info.h"
#include "engine_api/creator.h"
#include "engine_api/type_api.h"
#include "foundation/data_kinds.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/font.h"

namespace app_core {

namespace {

// A text style's name is a short text: a longer item is no style name.
constexpr size_t LONGEST_STYLE_NAME = 1024;

std::unique_ptr<foundation::TXFont> copy_of(const foundation::TXFont& font) {
  auto copy = std::make_unique<foundation::TXFont>();
  copy->Font().set_description(const_cast<foundation::TXFont&>(font).Font().description());
  return copy;
}

}  // namespace

std::unique_ptr<foundation::TXFont> TReference_Work_Info::Kind_Font_Of(uint8_t kind, uint32_t item_section,
                                                                       uint32_t item_key) {
  if (kind_fonts_.size() <= kind) kind_fonts_.resize(size_t(kind) + 1);
  TKind_Font& cell = kind_fonts_[kind];
  if (!cell.loaded) {
    cell.loaded = true;
    if (Has_Kind(kind) && Has_Data_Of(item_section, item_key)) {
      std::string name = Read_Data(item_section, item_key);
      name = name.substr(0, name.find('\0'));
      if (!name.empty() && name.size() <= LONGEST_STYLE_NAME) {
        // The style as the work stores it (not resolved through the settings' styles).
        Ttext_type_api* type = Get_Engine().text_type(uint32_t(engine_index_), name.c_str(), false);
        if (type) {
          auto font = std::make_unique<foundation::TXFont>();
          platform::ui::Font& f = font->Font();
          f.set_name(type->get_font_name() ? type->get_font_name() : "");
          f.set_point_size(type->get_point_size());
          f.set_bold(type->get_bold());
          f.set_italic(type->get_italic());
          Destroy_Engine_Object(type);
          cell.font = std::move(font);
        }
      }
    }
  }
  return cell.font ? copy_of(*cell.font) : nullptr;
}

std::unique_ptr<foundation::TXFont> TReference_Work_Info::Kind_Font(uint8_t kind) {
  if (kind != foundation::DK_Book) return nullptr;
  return Kind_Font_Of(kind, SECTION_GENERAL_DATA, 49);
}

}  // namespace app_core
