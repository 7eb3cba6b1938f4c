#include "app_core/paragraph_styles.h"

#include <memory>
#include <stdexcept>

#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/paragraph_types.h"
#include "engine_api/style_api.h"
#include "engine_api/type_api.h"
#include "foundation/message_table.h"

namespace app_core {

namespace {

struct Tparagraph_style_cache {
  Tparagraph_style_api* style = nullptr;
  int32_t work = -1;
  std::string name;
  bool named = false;
};

Tparagraph_style_cache& paragraph_style_cache() {
  static Tparagraph_style_cache cache;
  return cache;
}

}  // namespace

Tparagraph_style_api* Resolve_Paragraph_Style(int32_t work, const std::string& name) {
  Tengine_owned<Tparagraph_style_api> style(Get_Kavrel_Interface().New_Paragraph_Style());
  if (!style) return nullptr;
  Tengine_owned<Tparagraph_type_api> type(Work_Paragraph_Type(work, name, true));
  if (type) {
    type->add_normal();
    style->set_alignment(type->get_alignment());
    style->set_indent(type->get_indent());
    style->set_margin_left(type->get_margin_left());
    style->set_margin_right(type->get_margin_right());
    style->set_margin_top(type->get_margin_top());
    style->set_margin_bottom(type->get_margin_bottom());
    style->set_margin_units(type->get_margin_units());
    const char* type_name = type->name();
    style->set_name(type_name ? type_name : name.c_str());
    Tengine_owned<Ttab_set_api> tabs(type->get_tab_set());
    if (tabs) style->set_tab_set(tabs.get());
    style->set_text_direction(type->get_text_direction());
  } else {
    style->set_name(name.c_str());
  }
  return style.release();
}

void Apply_Paragraph_Style(int32_t work, TEngine_Render_Interface& ri, const std::string& name) {
  if (name.empty()) throw std::invalid_argument(foundation::Msg_Render_Paragraph_Style_With_Null_423());
  Tparagraph_style_cache& cache = paragraph_style_cache();
  if (!cache.named || cache.name != name || cache.work != work) {
    Release_Paragraph_Style_Cache();
    cache.style = Resolve_Paragraph_Style(work, name);
    cache.work = work;
    cache.name = name;
    cache.named = true;
  }
  ri.begin_paragraph(cache.style);
}

void Release_Paragraph_Style_Cache() {
  Tparagraph_style_cache& cache = paragraph_style_cache();
  if (cache.named && cache.style) Destroy_Engine_Object(cache.style);
  cache = Tparagraph_style_cache{};
}

}  // namespace app_core
