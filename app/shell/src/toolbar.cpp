// The program's toolbar with its groups.
#include "app_shell/toolbar.h"

#include <algorithm>

namespace app_shell {

TVLDR_Toolbar::TVLDR_Toolbar(QWidget* parent) : QWidget(parent) {}

TVLDR_Toolbar::Group* TVLDR_Toolbar::find(const std::string& parent, const std::string& name) {
  return const_cast<Group*>(static_cast<const TVLDR_Toolbar*>(this)->find(parent, name));
}

// A group is addressed by its parent and name, or by its name alone when no parent is given.
const TVLDR_Toolbar::Group* TVLDR_Toolbar::find(const std::string& parent, const std::string& name) const {
  for (const Group& group : groups_)
    if (group.name == name && (parent.empty() || group.parent == parent)) return &group;
  return nullptr;
}

TVLDR_Toolbar::Group* TVLDR_Toolbar::find_path(const std::string& path) {
  const size_t cut = path.rfind('\\');
  if (cut == std::string::npos) return find("", path);
  return find(path.substr(0, cut), path.substr(cut + 1));
}

bool TVLDR_Toolbar::shows(const Group& group) const {
  if (!group.visible) return false;
  if (group.parent.empty()) return true;
  const Group* parent = find("", group.parent);
  return parent == nullptr || shows(*parent);
}

void TVLDR_Toolbar::Toolbar_Group(const std::string& parent, const std::string& name) {
  for (const Group& group : groups_)
    if (group.name == name && group.parent == parent) return;
  groups_.push_back(Group{parent, name, true, {}});
}

bool TVLDR_Toolbar::Set_Group_Visible(const std::string& parent, const std::string& name, bool visible) {
  Group* group = find(parent, name);
  if (group == nullptr) return false;
  group->visible = visible;
  Renew_Layout();
  return true;
}

bool TVLDR_Toolbar::Group_Visible(const std::string& parent, const std::string& name) const {
  const Group* group = find(parent, name);
  return group != nullptr && group->visible;
}

void TVLDR_Toolbar::Add_Control(QWidget* control, const std::string& path) {
  if (control == nullptr) return;
  Group* group = find_path(path);
  if (group == nullptr) {
    if (path.find('\\') != std::string::npos) return;
    groups_.push_back(Group{"", path, true, {}});
    group = &groups_.back();
  }
  if (app_core::TProgram_Speed_Button* button = app_core::As_Speed_Button(control))
    if (button->Toolbar_Group_Name.empty()) button->Toolbar_Group_Name = path;
  app_core::Move_To_Parent(control, this);
  group->entries.push_back(Entry{control, 0});
  Renew_Layout();
}

void TVLDR_Toolbar::Add_Spacer(const std::string& group_name, int32_t width) {
  Group* group = find_path(group_name);
  if (group == nullptr) return;
  group->entries.push_back(Entry{nullptr, width == 0 ? Group_Spacing : width});
  Renew_Layout();
}

QWidget* TVLDR_Toolbar::Find_Button(app_core::TCommand_Id command) {
  for (const Group& group : groups_)
    for (const Entry& entry : group.entries)
      if (!entry.control.isNull())
        if (app_core::TProgram_Speed_Button* button = app_core::As_Speed_Button(entry.control.data()))
          if (button->Command == command) return entry.control.data();
  return nullptr;
}

void TVLDR_Toolbar::Set_Margins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t across_before = vertical_ ? margins_[0] + margins_[2] : margins_[1] + margins_[3];
  margins_[0] = left;
  margins_[1] = top;
  margins_[2] = right;
  margins_[3] = bottom;
  const int32_t change = (vertical_ ? left + right : top + bottom) - across_before;
  if (vertical_) resize(std::max(0, width() + change), height());
  else resize(width(), std::max(0, height() + change));
  Renew_Layout();
}

void TVLDR_Toolbar::Set_Vertical(bool vertical) {
  if (vertical == vertical_) return;
  vertical_ = vertical;
  resize(height(), width());
  Renew_Layout();
}

std::vector<QWidget*> TVLDR_Toolbar::Group_Controls(const std::string& parent, const std::string& name) const {
  std::vector<QWidget*> out;
  if (const Group* group = find(parent, name))
    for (const Entry& entry : group->entries)
      if (!entry.control.isNull()) out.push_back(entry.control.data());
  return out;
}

void TVLDR_Toolbar::Renew_Layout() {
  int32_t along = vertical_ ? margins_[1] : margins_[0];
  for (const Group& group : groups_) {
    const bool shown = shows(group);
    for (const Entry& entry : group.entries) {
      if (entry.control.isNull()) {
        if (shown) along += entry.spacer;
        continue;
      }
      QWidget* control = entry.control.data();
      // A hidden group hides its controls and shows them again; a control hidden on its own
      // stays hidden.
      if (!shown) {
        if (!control->isHidden()) {
          control->setProperty("hiddenByGroup", true);
          control->hide();
        }
        continue;
      }
      if (control->property("hiddenByGroup").toBool()) {
        control->setProperty("hiddenByGroup", false);
        control->show();
      }
      if (control->isHidden()) continue;
      if (vertical_) {
        control->move(margins_[0], along);
        along += control->height();
      } else {
        control->move(along, margins_[1]);
        along += control->width();
      }
    }
  }
}

TVLDR_Toolbar::Extent TVLDR_Toolbar::contents_extent() const {
  Extent extent;
  for (const Group& group : groups_) {
    if (!shows(group)) continue;
    for (const Entry& entry : group.entries) {
      if (entry.control.isNull()) {
        extent.along += entry.spacer;
        continue;
      }
      const QWidget* control = entry.control.data();
      if (control->isHidden() && !control->property("hiddenByGroup").toBool()) continue;
      extent.along += vertical_ ? control->height() : control->width();
      extent.across = std::max(extent.across, vertical_ ? control->width() : control->height());
    }
  }
  return extent;
}

int32_t TVLDR_Toolbar::Needed_Width() {
  const Extent extent = contents_extent();
  return margins_[0] + (vertical_ ? extent.across : extent.along) + margins_[2];
}

int32_t TVLDR_Toolbar::Needed_Height() {
  const Extent extent = contents_extent();
  return margins_[1] + (vertical_ ? extent.along : extent.across) + margins_[3];
}

}  // namespace app_shell
