/*
 * Holds its own engine tab set and turns the stops in it into pixel positions. Set_Tab_Set copies
 * a set in, Clear_Tabs drops it, and the searches for the next or prior stop go through
 * Tab_Position, which reads the units and the origin anew at each call.
 */
#include "app_display/tab_manager.h"

#include "app_core/engine_bridge.h"
#include "engine_api/creator.h"
#include "engine_api/style_api.h"

namespace display {

TTab_Manager::~TTab_Manager() { app_core::Destroy_Engine_Object(tab_set_); }

namespace {
// Engine objects are reached through their abstract faces only: their code is the engine
// library's.
const Ttab_set_api_base* face(const Ttab_set_api* set) { return set; }
Ttab_set_api_base* face(Ttab_set_api* set) { return set; }
}  // namespace

int32_t TTab_Manager::Count() const { return tab_set_ ? int32_t(face(tab_set_)->get_count()) : 0; }

int32_t TTab_Manager::Tab_Position(int32_t i) const {
  if (i < 0 || i >= Count()) return 0;
  const int32_t p = face(tab_set_)->get_tab(uint32_t(i)).position;
  const uint32_t units = face(tab_set_)->get_units(), origin = face(tab_set_)->get_origin();
  if (origin != TAB_MARGIN && origin != TAB_WINDOW) throw ETabMan("Unknown tab origin");
  const bool margin = origin == TAB_MARGIN;
  switch (units) {
    // A stop at 50 with 600 pixels between the margins and a left margin of 100 lands at 400.
    case TAB_PERCENTAGES: return margin ? p * Inter_Margin_Width / 100 + Left_Margin : p * Width / 100;
    // At 96 pixels per inch, 36 points make 48 pixels.
    case TAB_POINTS: return margin ? p * PPI / 72 + Left_Margin : p * PPI / 72;
    case TAB_TENTHS: return margin ? p * PPI / 10 + Left_Margin : p * PPI / 10;
    case TAB_PIXELS: return margin ? p + Left_Margin : p;
    default: throw ETabMan("Unknown tab units");
  }
}

void TTab_Manager::Set_Tab_Set(const Ttab_set_api* tab_set) {
  // A null set leaves the present tabs alone; Clear_Tabs is what removes them.
  if (!tab_set || tab_set == tab_set_) return;
  if (!tab_set_) tab_set_ = app_core::Get_Engine().tab_set();
  if (!tab_set_) return;
  face(tab_set_)->assign(tab_set);
  percentage_ = face(tab_set_)->get_count() > 0 && face(tab_set_)->get_units() == TAB_PERCENTAGES;
}

void TTab_Manager::Clear_Tabs() {
  app_core::Destroy_Engine_Object(tab_set_);
  tab_set_ = nullptr;
  percentage_ = false;
}

int32_t TTab_Manager::Next_Tab_Stop(int32_t x) const {
  // This takes the first stop in index order that lies past x, which is the nearest one only if
  // the stops ascend. With none past x, x itself comes back.
  for (int32_t i = 0; i < Count(); ++i)
    if (const int32_t p = Tab_Position(i); p > x) return p;
  return x;
}

int32_t TTab_Manager::Prior_Tab_Stop(int32_t x) const {
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (const int32_t p = Tab_Position(i); p < x) return p;
  return x;
}

}  // namespace display
