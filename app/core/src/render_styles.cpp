/*
 * Applies a named text style from the engine to a render interface, setting only the font,
 * colours, script and line marks that the style defines. The engine's style object is looked up
 * once and kept until a different name or merge flag is asked for, so runs of text in one style
 * cost a single lookup. That object belongs to the cache, which has to be released while the
 * engine can still destroy it. A separate helper picks a font name that the system accepts.
 */
#include "app_core/render_styles.h"

#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/paragraph_styles.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "engine_api/creator.h"
#include "engine_api/type_api.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/gdi.h"
#include "platform/ui/windows.h"

namespace app_core {

namespace {

// The last text type asked for, with its name and merge flag.
struct Tstyle_cache {
  Ttext_type_api* type = nullptr;
  std::string name;
  bool merge = false;
  // Tells a remembered lookup that found no type from a cache that holds nothing; in both cases
  // the pointer is null.
  bool named = false;
};

Tstyle_cache& text_style_cache() {
  static Tstyle_cache cache;
  return cache;
}

// A colour of a text type: its value, or for "automatic" (-1) the system colour of that index.
uint32_t colour_or_system(uint32_t colour, uint32_t system_index) {
  if (colour != 0xFFFFFFFFu) return colour;
  // The high bit marks the number as a system colour index rather than a colour value, so index 5
  // is passed as 0x80000005.
  return platform::ui::colour_value(platform::ui::to_qcolor(0x80000000u | system_index));
}

constexpr uint32_t COLOR_WINDOW = 5;
constexpr uint32_t COLOR_WINDOWTEXT = 8;

}  // namespace

void Apply_Text_Style(TStyle_Render_Interface& ri, const std::string& name, bool merge) {
  Tstyle_cache& cache = text_style_cache();
  if (!cache.named || cache.name != name || cache.merge != merge) {
    if (cache.named) Destroy_Engine_Object(cache.type);
    cache.type = nullptr;
    // The cache is marked empty before the engine is asked. If that call throws, the next one
    // starts afresh instead of using or destroying the old type again.
    cache.named = false;
    cache.type = Get_Engine().text_type(uint32_t(Engine_Work_Id(Global_Reference_Work_Id())), name.c_str(), true);
    if (cache.type && merge) cache.type->add_normal();
    cache.name = name;
    cache.merge = merge;
    cache.named = true;
  }
  Ttext_type_api* type = cache.type;
  // A name the engine does not know is remembered as null, so repeated calls return here without
  // another lookup.
  if (!type) return;
  if (type->font_set()) {
    auto* font = new foundation::TXFont;
    platform::ui::Font& f = font->Font();
    f.set_name(type->get_font_name() ? type->get_font_name() : "");
    f.set_point_size(type->get_point_size());
    f.set_strike_out(type->get_strikethru());
    f.set_bold(type->get_bold());
    f.set_italic(type->get_italic());
    ri.Set_Font(font);
  }
  if (type->foreground_set()) ri.set_color(colour_or_system(type->get_foreground(), COLOR_WINDOWTEXT));
  if (type->background_set())
    ri.Set_Background(new foundation::TXBrush(
        platform::ui::create_solid_brush(colour_or_system(type->get_background(), COLOR_WINDOW))));
  if (type->script_set()) ri.Set_Script(int32_t(type->get_script()));
  const bool underline = type->underline_set(), strike = type->strike_set();
  if (!underline && !strike) return;
  if (underline) {
    // Marks 0 and -99 are both ended before the switch starts the ones now wanted: value 1 starts
    // -99, value 2 starts both, and other values start neither.
    ri.end_strikethrough(0);
    ri.end_strikethrough(-99);
  }
  if (strike) ri.end_strikethrough(50);
  switch (type->get_underline()) {
    case 1:
      ri.start_strikethrough(-99);
      break;
    case 2:
      ri.start_strikethrough(0);
      ri.start_strikethrough(-99);
      break;
    default:
      break;
  }
}

std::string Available_Font_Name(const std::string& name) {
  platform::ui::Font scratch;
  for (const std::string& candidate : {name, Preferences().Error_Font, std::string("Courier New"), std::string("Arial Narrow")}) {
    scratch.set_name(candidate);
    // The name is set and then read back; a candidate counts as available only if it comes back
    // unchanged. The wanted name is tried first, then the preferred error font, then the fixed
    // choices.
    if (scratch.name() == candidate) return candidate;
  }
  // The last resort is returned without being tested.
  return "Arial";
}

void Release_Style_Caches() {
  Release_Paragraph_Style_Cache();
  Tstyle_cache& cache = text_style_cache();
  if (cache.named) Destroy_Engine_Object(cache.type);
  // Resetting the whole cache drops the pointer just destroyed, so a second release does nothing
  // to it and the next style is looked up again.
  cache = Tstyle_cache{};
}

}  // namespace app_core
