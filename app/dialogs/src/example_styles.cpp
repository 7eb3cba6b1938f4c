/*
 * Finds the work that holds the default styles, and reads its resolved text and paragraph types
 * into the styles an example is drawn with. The lookups work with engine ids, where a negative id
 * means no work and leads to an unset or default style. Edits to the types stay uncommitted in the
 * engine's two global managers until one of the update functions commits or discards them. The
 * circle check stands apart and works on names alone.
 */
#include "example_styles.h"

#include "app_core/catalogue_lookups.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "engine_api/creator.h"
#include "engine_api/type_api.h"
#include "engine_render/paragraph_type.h"
#include "engine_render/text_type.h"

#include <set>

namespace app_dialogs {

// The entry must have an engine work before its index is compared. With a negative global id no
// entry can match, and the search falls through to the work named "Settings".
app_core::TReference_Work_Info* Default_Styles_Work() {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  const int32_t id = app_core::Global_Reference_Work_Id();
  for (int32_t i = 0; i < list.Count(); ++i) {
    app_core::TReference_Work_Info* entry = list.Get_Item(i);
    if (entry && entry->Has_Engine_Work() && id >= 0 && entry->Engine_Index() == id) return entry;
  }
  const int32_t index = app_core::Find_Reference_Work("Settings");
  return index >= 0 && index < list.Count() ? list.Get_Item(index) : nullptr;
}

// A valid global id is returned at once, without asking whether the catalogue lists it. So this
// can name a work even when Default_Styles_Work finds another entry or none.
int32_t Default_Styles_Engine_Work() {
  const int32_t id = app_core::Global_Reference_Work_Id();
  if (id >= 0) return id;
  app_core::TReference_Work_Info* work = Default_Styles_Work();
  return work && work->Has_Engine_Work() ? work->Engine_Index() : -1;
}

void Update_Text_Types(bool commit) {
  Ttext_type_manager_api* manager = app_core::Get_Engine().get_text_type_manager_global();
  if (!manager) return;
  manager->api_update(commit);
  // The manager's discard only forgets that its cached types changed; committing right after
  // writes nothing (no type is marked changed any more) and empties the cache.
  if (!commit) manager->api_update(true);
}

void Update_Paragraph_Types(bool commit) {
  if (Tparagraph_type_manager_api* manager = app_core::Get_Engine().get_paragraph_type_manager_global())
    manager->api_update(commit);
}

// The set starts with both names, so reaching `self` and reaching a repeated name are one test.
// With self A, chosen B and the chain B, C, A: C goes in, A is already there, and the answer is
// true. Stopping at a repeat also ends the walk when the circle doesn't contain `self`.
bool Based_On_Circle(const std::string& self, const std::string& chosen,
                     const std::function<std::string(const std::string&)>& based_on_of) {
  if (chosen == self) return true;
  std::set<std::string> met = {self, chosen};
  for (std::string name = based_on_of(chosen); !name.empty(); name = based_on_of(name))
    if (!met.insert(name).second) return true;
  return false;
}

app_shell::TExample_Font Example_Text_Style(int32_t work, const char* name) {
  app_shell::TExample_Font style;
  if (work < 0) return style;
  app_core::Tengine_owned<Ttext_type_api> type(app_core::Get_Engine().text_type(uint32_t(work), name, true));
  if (!type) return style;
  // Has to come before the getters, so that they answer with "Normal" merged in.
  type->add_normal();
  style.Background = type->get_background();
  style.Foreground = type->get_foreground();
  style.Bold = type->get_bold();
  style.Italic = type->get_italic();
  const char* font = type->get_font_name();
  style.Name = font ? font : "";
  style.Point_Size = type->get_point_size();
  style.Script = type->get_script();
  style.Strike = type->get_strikethru();
  style.Underline = type->get_underline();
  return style;
}

app_core::Tengine_owned<Tparagraph_style_api> Example_Paragraph_Style(int32_t work, const char* name,
                                                                      std::string* text_type) {
  app_core::Tengine_owned<Tparagraph_style_api> style(app_core::Get_Engine().paragraph_style());
  // Cleared before the first return, so the caller never sees a name left from an earlier call.
  if (text_type) text_type->clear();
  if (!style) return style;
  // Engine objects are reached through their abstract faces only: their code is the engine's.
  Tparagraph_style_api_base* made = style.get();
  // The defaults go in first. With no work, or no type of that name, the caller still gets a
  // complete style to draw with.
  made->set_default();
  if (work < 0) return style;
  app_core::Tengine_owned<Tparagraph_type_api> type(app_core::Get_Engine().paragraph_type(uint32_t(work), name, true));
  if (!type) return style;
  type->add_normal();
  made->set_alignment(type->get_alignment());
  made->set_indent(type->get_indent());
  made->set_text_direction(type->get_text_direction());
  made->set_margin_left(type->get_margin_left());
  made->set_margin_right(type->get_margin_right());
  made->set_margin_top(type->get_margin_top());
  made->set_margin_bottom(type->get_margin_bottom());
  made->set_margin_units(type->get_margin_units());
  app_core::Tengine_owned<Ttab_set_api> tabs(type->get_tab_set());
  // A type without a tab set leaves the default style's tabs in place.
  if (tabs) made->set_tab_set(tabs.get());
  if (text_type && type->text_type_set()) {
    const char* named = type->get_text_type();
    *text_type = named ? named : "";
  }
  return style;
}

}  // namespace app_dialogs
