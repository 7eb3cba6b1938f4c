#include "app_core/editor_control_list.h"

#include <QWidget>
#include <algorithm>
#include <memory>

namespace app_core {

TEditor_Control_Member::~TEditor_Control_Member() = default;

namespace {

std::unique_ptr<TEditor_Control_List>& the_list() {
  static std::unique_ptr<TEditor_Control_List> list;
  return list;
}

}  // namespace

void TEditor_Control_List::Add(TEditor_Control_Member* member) {
  if (member && !Contains(member)) members_.push_back(member);
}

void TEditor_Control_List::Remove(TEditor_Control_Member* member) {
  members_.erase(std::remove(members_.begin(), members_.end(), member), members_.end());
}

bool TEditor_Control_List::Contains(const TEditor_Control_Member* member) const {
  return std::find(members_.begin(), members_.end(), member) != members_.end();
}

void TEditor_Control_List::Hide_Inside(const QWidget* window) {
  if (!window) return;
  // A member hidden here may change the list (a control that frees itself): each is taken while
  // it is still a member.
  const std::vector<TEditor_Control_Member*> members = members_;
  for (TEditor_Control_Member* member : members) {
    if (!Contains(member)) continue;
    const QWidget* widget = member->Member_Widget();
    if (widget && (widget == window || window->isAncestorOf(widget))) member->Set_Member_Visible(false);
  }
}

void TEditor_Control_List::Set_Blink_State(bool on) {
  const std::vector<TEditor_Control_Member*> members = members_;
  for (TEditor_Control_Member* member : members)
    if (Contains(member)) member->Set_Member_Blink_State(on);
}

TEditor_Control_List& Editor_Control_List() {
  if (!the_list()) the_list() = std::make_unique<TEditor_Control_List>();
  return *the_list();
}

bool Editor_Control_List_Exists() { return the_list() != nullptr; }

void Free_Editor_Control_List() { the_list().reset(); }

}  // namespace app_core
