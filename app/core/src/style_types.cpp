/*
 * Carries named text and paragraph types from one reference work to another, and translates type
 * names between their internal and display forms. The two copiers share Copy_Types and hand it, as
 * lambdas, the engine calls and attributes in which they differ. The name functions share
 * Paired_Name over the alias lists in foundation, where keys are internal names and values are
 * display names at the same positions. Translate_Style_Tags applies those functions to names
 * inside the tags of a text, so the alias lists must be filled before it runs.
 */
#include "app_core/style_types.h"

#include <algorithm>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/reference_work_info.h"
#include "engine_api/creator.h"
#include "engine_api/type_api.h"
#include "engine_render/paragraph_type.h"
#include "engine_render/text_type.h"
#include "foundation/startup.h"
#include "section_ids/section_ids.h"

namespace app_core {

namespace {

// Copies one kind of type; Fetch gives a work's type of a name, Create makes one in the target,
// Update copies the attributes kept for a type the target already had.
template <class Type, class Fetch, class Create, class Update>
bool Copy_Types(TReference_Work_Info& source, TReference_Work_Info& target, uint32_t names_section, bool force,
                Fetch fetch, Create create, Update update) {
  const std::vector<std::string> names = source.Name_Table(names_section);
  std::vector<std::string> target_names = target.Name_Table(names_section);
  // An empty name table on either side means nothing is copied and the caller gets false, so the
  // target must already have at least one name.
  if (names.empty() || target_names.empty()) return false;
  const int32_t from = source.Engine_Index(), to = target.Engine_Index();
  for (const std::string& name : names) {
    Tengine_owned<Type> from_type(fetch(from, name));
    const bool created = std::find(target_names.begin(), target_names.end(), name) == target_names.end();
    if (created) {
      create(target.Engine_Index(), name);
      // Remembering the new name keeps one that occurs twice in the source from being created
      // twice.
      target_names.push_back(name);
    }
    Tengine_owned<Type> to_type(fetch(to, name));
    // The create step does nothing when the engine has no type manager, so the target type may
    // still be missing here. Such a name is skipped and the result is still true.
    if (!from_type || !to_type) continue;
    if (created || force) {
      // A type just created has nothing of its own to keep, so it takes over the whole source
      // type; force treats an existing one the same way.
      to_type->assign(from_type.get());
    } else {
      update(*from_type, *to_type);
      const char* based_on = from_type->get_based_on();
      to_type->set_based_on(based_on ? based_on : "");
    }
  }
  return true;
}

// The name paired with `name` in the lists (found in `from`, answered from `to`); the name
// itself when it is not there or its partner is missing.
std::string Paired_Name(const std::vector<std::string>& from, const std::vector<std::string>& to,
                        const std::string& name) {
  const auto found = std::find(from.begin(), from.end(), name);
  // The lists pair by position: with from {A, B} and to {x}, A gives x, but B stands at 1, past
  // the end of to, and comes back as B.
  if (found == from.end()) return name;
  const size_t at = size_t(found - from.begin());
  return at < to.size() ? to[at] : name;
}

}  // namespace

bool Copy_Text_Types(TReference_Work_Info& source, TReference_Work_Info& target, bool force) {
  return Copy_Types<Ttext_type_api>(
      source, target, SECTION_TEXT_TYPE_NAMES, force,
      [](int32_t work, const std::string& name) { return Get_Engine().text_type(uint32_t(work), name.c_str(), false); },
      [](int32_t engine_work, const std::string& name) {
        if (Ttext_type_manager_api* manager = Get_Engine().get_text_type_manager_global())
          manager->api_new_type(uint32_t(engine_work), name.c_str());
      },
      [](Ttext_type_api& from, Ttext_type_api& to) {
        // An unset size is carried over as well; without the reset the target would keep an
        // earlier size that the source type does not have.
        if (from.point_size_set())
          to.set_point_size(from.get_point_size());
        else
          to.point_size_reset();
      });
}

bool Copy_Paragraph_Types(TReference_Work_Info& source, TReference_Work_Info& target, bool force) {
  return Copy_Types<Tparagraph_type_api>(
      source, target, SECTION_PARAGRAPH_TYPE_NAMES, force,
      [](int32_t work, const std::string& name) { return Get_Engine().paragraph_type(uint32_t(work), name.c_str(), false); },
      [](int32_t engine_work, const std::string& name) {
        if (Tparagraph_type_manager_api* manager = Get_Engine().get_paragraph_type_manager_global())
          manager->api_new_type(uint32_t(engine_work), name.c_str());
      },
      [](Tparagraph_type_api& from, Tparagraph_type_api& to) {
        // Each attribute below takes over the source's set or unset state along with its value, so
        // the target keeps no margin, tab or text type that the source leaves open.
        if (from.indent_set()) to.set_indent(from.get_indent()); else to.reset_indent();
        if (from.margin_left_set()) to.set_margin_left(from.get_margin_left()); else to.reset_margin_left();
        if (from.margin_right_set()) to.set_margin_right(from.get_margin_right()); else to.reset_margin_right();
        if (from.margin_top_set()) to.set_margin_top(from.get_margin_top()); else to.reset_margin_top();
        if (from.margin_bottom_set()) to.set_margin_bottom(from.get_margin_bottom()); else to.reset_margin_bottom();
        if (from.margin_units_set()) to.set_margin_units(from.get_margin_units()); else to.reset_margin_units();
        if (from.tabs_set()) {
          Tengine_owned<Ttab_set_api> tabs(from.get_tab_set());
          to.set_tab_set(tabs.get());
        } else {
          to.reset_tabs();
        }
        if (from.text_type_set()) {
          const char* type = from.get_text_type();
          to.set_text_type(type ? type : "");
        } else {
          to.reset_text_type();
        }
      });
}

// Looks among the values and answers from the keys; the display functions below swap the two
// lists. When two keys share a display name, the first pair wins.
std::string Paragraph_Type_Internal_Name(const std::string& display_name) {
  return Paired_Name(foundation::PT_Alias_Values, foundation::PT_Alias_Keys, display_name);
}
std::string Text_Type_Internal_Name(const std::string& display_name) {
  return Paired_Name(foundation::TT_Alias_Values, foundation::TT_Alias_Keys, display_name);
}
std::string Paragraph_Type_Display_Name(const std::string& internal_name) {
  return Paired_Name(foundation::PT_Alias_Keys, foundation::PT_Alias_Values, internal_name);
}
std::string Text_Type_Display_Name(const std::string& internal_name) {
  return Paired_Name(foundation::TT_Alias_Keys, foundation::TT_Alias_Values, internal_name);
}

void Translate_Style_Tags(bool to_display, std::string& text) {
  // The order matters: 0 to 2 mark text types and 3 to 5 paragraph types, and both the search
  // range and the test keyword >= 3 rest on it.
  static const char* const keywords[] = {"BEGIN_TEXT_TYPE", "BTT", "TT", "PARAGRAPH_TYPE", "PARAGRAPH", "PP"};
  const bool text_types = !foundation::TT_Alias_Keys.empty(), paragraph_types = !foundation::PT_Alias_Keys.empty();
  // Text aliases alone give the range 0 to 2, paragraph aliases alone 3 to 5. With neither it is 3
  // to 2, which ends the function with the text untouched.
  const int first = text_types ? 0 : 3, last = paragraph_types ? 5 : 2;
  if (first > last) return;
  size_t from = 0;
  while (true) {
    const size_t open = text.find('<', from);
    if (open == std::string::npos) return;
    const size_t close = text.find('>', open + 1);
    if (close == std::string::npos) return;
    const std::string tag = text.substr(open, close - open);
    int keyword = -1;
    for (int k = first; k <= last && keyword < 0; ++k)
      if (tag.find(keywords[k]) != std::string::npos) keyword = k;
    const size_t colon = tag.find(':');
    size_t next = close + 1;
    if (keyword >= 0 && colon != std::string::npos) {
      const size_t value_start = open + colon + 1;
      std::string value = text.substr(value_start, close - value_start);
      // Leading spaces are dropped for the look-up; a value of nothing but spaces becomes empty.
      value.erase(0, value.find_first_not_of(' ') == std::string::npos ? value.size() : value.find_first_not_of(' '));
      const bool paragraph = keyword >= 3;
      const std::string translated =
          paragraph ? (to_display ? Paragraph_Type_Display_Name(value) : Paragraph_Type_Internal_Name(value))
                    : (to_display ? Text_Type_Display_Name(value) : Text_Type_Internal_Name(value));
      if (translated != value) {
        text.replace(value_start, close - value_start, translated);
        // The scan resumes behind the moved '>'. If Body becomes Normal, "<PP: Body>" turns into
        // "<PP:Normal>": the value starts at 4, and 4 + 6 + 1 = 11 is just past the tag.
        next = value_start + translated.size() + 1;
      }
    }
    from = next;
  }
}

}  // namespace app_core
