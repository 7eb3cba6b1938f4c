// The next and prior tag commands over a content that is not an editor: a list of search hits
// moves to the next (previous) hit of the kind that goes with the tag type, a list box to its
// next (previous) item.
#include <QListWidget>

#include "app_script/text_activation.h"
#include "app_script/pane_control.h"
#include "app_script/pane_navigation.h"
#include "app_script/search_hit_content.h"

namespace app_script {

namespace {

// The next (previous) hit after (before) the current one whose kind is the kind; from none the
// search starts at the first (last) hit; the current hit when there is no such hit.
int32_t step_hit(const TSearch_Hit_Content& hits, uint8_t kind, bool forward) {
  const int32_t count = hits.Hit_Count();
  const int32_t current = hits.Current_Hit();
  if (forward) {
    for (int32_t i = current < 0 ? 0 : current + 1; i < count; ++i)
      if (hits.Hit_Kind(i) == kind) return i;
  } else {
    for (int32_t i = (current < 0 || current > count) ? count - 1 : current - 1; i >= 0; --i)
      if (hits.Hit_Kind(i) == kind) return i;
  }
  return current;
}

}  // namespace

bool TVLDR_Control::Step_Content_Item(Ttag_type type, bool forward) {
  QWidget* content = Content();
  bool moved = false;
  if (TSearch_Hit_Content* hits = Search_Hit_Content_Of(content)) {
    const int32_t current = hits->Current_Hit();
    const int32_t next = step_hit(*hits, Hit_Kind_Of_Tag(type), forward);
    if (next != current) {
      hits->Set_Current_Hit(next);
      moved = true;
    }
  } else if (auto* list = qobject_cast<QListWidget*>(content)) {
    const int32_t current = list->currentRow();
    const int32_t next = current < 0 ? 0 : current + (forward ? 1 : -1);
    if (next != current && next >= 0 && next < list->count()) {
      list->setCurrentRow(next);
      moved = true;
    }
  }
  if (moved && Tag_Activation_Settings().Open_Tags_On_Navigation)
    Send_Activate_Text(reinterpret_cast<TScript_Cell>(content));
  return moved;
}

}  // namespace app_script
