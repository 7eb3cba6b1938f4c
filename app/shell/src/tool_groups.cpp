// Tool groups: the tree, its paths, scaling, layout and distribution.
#include "app_shell/tool_groups.h"

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>
#include <cctype>

#include "app_core/preferences.h"
#include "app_core/program_controls.h"
#include "app_display/glyph.h"
#include "app_shell/speed_button.h"
#include "app_shell/toolbar.h"
#include "foundation/utility_numbers.h"

namespace app_shell {

namespace {

// Keeps the contents of a toolbar as a tree whose items are a control, a spacer or a nested group,
// and finds, scales and places them. Adding an item grows provisional sizes; a later Distribute
// shares spare width among stretching parts, and Layout then sets the real positions, handing
// origins down and content sizes up. Groups are not widgets, so the controls of nested groups are
// placed in the toolbar's own coordinates. Spacers register in a shared list, and a single shared
// pointer names the tool being dragged.
std::vector<TSpacer*>& spacers() {
  static std::vector<TSpacer*> list;
  return list;
}

// Made group names are stored in lower case and looked up through this, so paths and names match
// whatever their case. The cast to unsigned char is needed because tolower is undefined for
// negative values.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

int32_t local_tool_size() {
  const int32_t size = app_core::Preferences().Toolbars_Local_Tool_Size;
  return size > 0 ? size : 20;
}

int32_t button_margins() { return std::max<int32_t>(0, app_core::Preferences().Button_Margins); }

void set_label_font_height(QWidget* label, int32_t height) {
  QFont font = label->font();
  // Qt accepts only pixel sizes above zero, so a very small label still gets a height of 1.
  font.setPixelSize(std::max(1, height));
  label->setFont(font);
}

// The path's first component and the rest ("" when there is none).
void split_path(const std::string& path, std::string& first, std::string& rest) {
  // Only the first separator cuts: "a\b\c" gives "a" and "b\c", and the caller recurses on the
  // rest.
  const size_t cut = path.find('\\');
  first = cut == std::string::npos ? path : path.substr(0, cut);
  rest = cut == std::string::npos ? std::string() : path.substr(cut + 1);
}

}  // namespace

TSpacer::TSpacer(QObject* owner) : QObject(owner), Serial(foundation::utility::Next_Serial_Number()) {
  spacers().push_back(this);
}

TSpacer::~TSpacer() {
  auto& list = spacers();
  // Without this the shared list would keep a dangling pointer, and the next Set_Spacer_Sizes
  // would write through it.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<TSpacer*>& Spacer_List() { return spacers(); }

// Changes the stored sizes only; positions stay as they are until a toolbar is laid out again.
void Set_Spacer_Sizes(int32_t size) {
  for (TSpacer* spacer : spacers()) {
    spacer->Width = size;
    spacer->Height = size;
  }
}

// The visible handle of a TSpacer while a toolbar is being customised. It holds no pointer to its
// spacer; Remove_Button finds the spacer by comparing positions.
TSpacer_Button::TSpacer_Button(QWidget* parent) : QToolButton(parent) {
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Button, Qt::red);
  palette.setColor(QPalette::Window, Qt::red);
  setPalette(palette);
}

void TSpacer_Button::mousePressEvent(QMouseEvent* event) {
  pressed_at_ = event->position().toPoint();
  QToolButton::mousePressEvent(event);
}

void TSpacer_Button::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) Drag_Tool_If_Moved(this, pressed_at_, event->position().toPoint());
  QToolButton::mouseMoveEvent(event);
}

// Null means that no drag is running. As a QPointer it also turns null by itself if the dragged
// control is destroyed.
QPointer<QWidget>& Dragged_Tool() {
  static QPointer<QWidget> control;
  return control;
}

void Drag_Tool_If_Moved(QWidget* control, const QPoint& pressed_at, const QPoint& now) {
  if (control == nullptr || !Dragged_Tool().isNull()) return;
  // The distance is the sum of both axes: with a start distance of 10, a move of (6, 3) is not yet
  // a drag and (6, 4) is.
  if ((now - pressed_at).manhattanLength() < QApplication::startDragDistance()) return;
  // Set before exec, which does not return until the drag ends: the drag and drop handlers read
  // the source from here, since the mime data is empty and serves only because a drag requires
  // some.
  Dragged_Tool() = control;
  auto* drag = new QDrag(control);
  drag->setMimeData(new QMimeData);
  drag->setPixmap(control->grab());
  drag->exec(Qt::MoveAction);
  // Needed when the drag ends without a drop on a toolbar; after such a drop dropEvent has already
  // cleared it.
  Dragged_Tool() = nullptr;
}

QWidget* Button_Pool() { return app_core::Command_Shell().Tool_Panel(); }

void Return_To_Button_Pool(QWidget* control) {
  if (control == nullptr) return;
  app_core::Move_To_Parent(control, Button_Pool());
}

bool Is_Speed_Button(const QWidget* control) { return qobject_cast<const QToolButton*>(control) != nullptr; }
bool Is_Label(const QWidget* control) { return qobject_cast<const QLabel*>(control) != nullptr; }

TTool_Group_List::TTool_Group_List() : Serial(foundation::utility::Next_Serial_Number()) {}

TTool_Group_List::~TTool_Group_List() = default;

bool TTool_Group_List::holds(const Item& item) const {
  return std::find(items_.begin(), items_.end(), item) != items_.end();
}

// Takes the control's present size as its size at 100 percent, so a second call scales it again.
// Width follows the scale for buttons and labels only. Division rounds down: a height of 25 at 150
// percent becomes 37.
void TTool_Group_List::scale_control(QWidget* control) {
  const int32_t h = control->height() * Scale / 100;
  int32_t w = control->width();
  if (Is_Speed_Button(control) || Is_Label(control)) w = w * Scale / 100;
  control->resize(w, h);
  if (Is_Label(control)) set_label_font_height(control, std::min(h, local_tool_size()));
}

void TTool_Group_List::Add_Item(QWidget* control) {
  // A marker is refused because the tree stores the TSpacer it stands for, not the marker.
  if (control == nullptr || dynamic_cast<TSpacer_Button*>(control) != nullptr) return;
  Item item;
  item.Control = control;
  if (!holds(item)) items_.push_back(item);
  scale_control(control);
}

void TTool_Group_List::Add_Item(TSpacer* spacer) {
  if (spacer == nullptr) return;
  Item item;
  item.Spacer = spacer;
  if (!holds(item)) items_.push_back(item);
  // The spacer gets the percentage, and its Width and Height stay unscaled.
  spacer->Scale = Scale;
}

void TTool_Group_List::Add_Item(TTool_Group_List* group) {
  if (group == nullptr) return;
  Item item;
  item.Group = group;
  if (!holds(item)) items_.push_back(item);
  group->Set_Scale(Scale);
}

// Keeps a running estimate between layouts: sizes add up along the group's direction and the
// largest counts across it. In a horizontal group with top and bottom margins of 2, a control 20
// high needs a Content_Height of 24. Layout later replaces these figures.
void TTool_Group_List::grow(int32_t w, int32_t h) {
  if (Vertical) {
    const int32_t c = Margin_Left + Margin_Right + w;
    if (c > Content_Width) {
      Content_Width = c;
      Overall_Width = std::max(Overall_Width, c);
    }
    Content_Height += h + Margin_Bottom;
    Overall_Height += h;
  } else {
    const int32_t c = Margin_Top + Margin_Bottom + h;
    if (c > Content_Height) {
      Content_Height = c;
      Overall_Height = std::max(Overall_Height, c);
    }
    Content_Width += w + Margin_Right;
    Overall_Width += w;
  }
}

bool TTool_Group_List::add_here(QWidget* control) {
  Item item;
  item.Control = control;
  // A control already placed by Insert_Next_To is not added again, because Add_Item would scale it
  // a second time.
  if (!holds(item)) Add_Item(control);
  if (dynamic_cast<TSpacer_Button*>(control) == nullptr) {
    const bool shown = Shown();
    if (!shown) control->hide();
    // Controls of nested groups also become direct children of the toolbar widget, which is what
    // lets Layout move them in one coordinate system.
    if (Toolbar != nullptr && control->parentWidget() != Toolbar) app_core::Move_To_Parent(control, Toolbar);
  }
  grow(control->width(), control->height());
  return true;
}

bool TTool_Group_List::Add(QWidget* control, const std::string& path) {
  if (control == nullptr) return false;
  if (path.empty()) return add_here(control);
  TTool_Group_List* group = Find_Group_By_Path(path);
  if (group == nullptr) return false;
  // The sizes before the addition are kept so that this group grows by the difference alone: if
  // the target goes from 40 to 64 wide, 24 is passed on. Groups between the two on a longer path
  // are brought up to date by the next Layout.
  const int32_t height = group->Overall_Height, width = group->Overall_Width;
  group->Add(control);
  grow(group->Overall_Width - width, group->Overall_Height - height);
  return true;
}

bool TTool_Group_List::Add(TSpacer* spacer, const std::string& path) {
  if (spacer == nullptr) return false;
  if (!path.empty()) {
    TTool_Group_List* group = Find_Group_By_Path(path);
    // On failure the spacer is not stored and stays with the caller, which has to dispose of it.
    if (group == nullptr) return false;
    const int32_t height = group->Overall_Height, width = group->Overall_Width;
    group->Add(spacer);
    grow(group->Overall_Width - width, group->Overall_Height - height);
    return true;
  }
  Add_Item(spacer);
  grow(spacer->Laid_Out_Width(), spacer->Laid_Out_Height());
  return true;
}

void TTool_Group_List::Insert_Next_To(QWidget* control, QWidget* target, bool before) {
  auto at = std::find_if(items_.begin(), items_.end(), [&](const Item& item) { return item.Control == target; });
  // The target must be a direct item of this group; nested groups are not searched and nothing is
  // inserted otherwise.
  if (at == items_.end() || control == nullptr) return;
  Item item;
  // A marker is turned back into a TSpacer, the form the tree holds. The marker itself is left for
  // the caller to delete.
  if (auto* marker = dynamic_cast<TSpacer_Button*>(control)) {
    auto* spacer = new TSpacer(Button_Pool());
    spacer->Width = marker->width();
    spacer->Height = marker->height();
    item.Spacer = spacer;
  } else {
    item.Control = control;
  }
  items_.insert(before ? at : at + 1, item);
  if (item.Spacer != nullptr) item.Spacer->Scale = Scale;
  else scale_control(control);
}

void TTool_Group_List::Remove_Item(QWidget* control) {
  items_.erase(std::remove_if(items_.begin(), items_.end(),
                              [&](const Item& item) { return item.Control != nullptr && item.Control == control; }),
               items_.end());
}

void TTool_Group_List::Move_Item(QWidget* control, size_t index) {
  auto at = std::find_if(items_.begin(), items_.end(), [&](const Item& item) { return item.Control == control; });
  if (at == items_.end() || control == nullptr) return;
  const Item item = *at;
  items_.erase(at);
  // The index counts positions after the item has been taken out and is clamped to the end: with
  // A, B, C, D, moving A to 2 gives B, C, A, D.
  items_.insert(items_.begin() + std::ptrdiff_t(std::min(index, items_.size())), item);
}

// Takes a control, or the spacer behind a marker, out of this group or a nested one. Only program
// buttons go back to the pool; another kind of control just loses its item.
void TTool_Group_List::Remove_Button(QWidget* button) {
  if (button == nullptr) return;
  if (dynamic_cast<TSpacer_Button*>(button) != nullptr) {
    if (!Group_Visible) return;
    // Markers were placed exactly at X and Y of their spacers, so equal positions identify the
    // pair. This holds only while the spacers have not been laid out elsewhere since.
    for (auto it = items_.begin(); it != items_.end(); ++it)
      if (it->Spacer != nullptr && it->Spacer->X == button->x() && it->Spacer->Y == button->y()) {
        TSpacer* spacer = it->Spacer;
        items_.erase(it);
        delete spacer;
        return;
      }
  }
  for (size_t i = items_.size(); i-- > 0;) {
    if (items_[i].Control == button) {
      // The item goes before the button is moved, because a control leaving the toolbar makes its
      // childEvent search and edit these same lists.
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      if (dynamic_cast<TVLDR_Speed_Button*>(button) != nullptr) Return_To_Button_Pool(button);
      return;
    }
    if (items_[i].Group != nullptr) items_[i].Group->Remove_Button(button);
  }
}

void TTool_Group_List::Clear() {
  // Walks backwards by index with a copy of the item, because returning a control to the pool can
  // make the toolbar's childEvent erase that item meanwhile; the lower indices stay valid.
  for (size_t i = items_.size(); i-- > 0;) {
    const Item item = items_[i];
    if (item.Group != nullptr) item.Group->Clear();
    else if (item.Spacer != nullptr) delete item.Spacer;
    else if (item.Control != nullptr) Return_To_Button_Pool(item.Control.data());
  }
  // Nested groups are dropped from the tree but remain owned by made_, so pointers to them stay
  // valid; asking for the same path afterwards makes a new group.
  items_.clear();
}

// Follows the path one component per level, starting with the direct children, and returns null as
// soon as a component is missing.
TTool_Group_List* TTool_Group_List::Find_Group_By_Path(const std::string& path) const {
  std::string first, rest;
  split_path(lower(path), first, rest);
  for (const Item& item : items_)
    if (item.Group != nullptr && item.Group->Group_Name == first)
      return rest.empty() ? item.Group : item.Group->Find_Group_By_Path(rest);
  return nullptr;
}

TTool_Group_List* TTool_Group_List::Make_Group_Path(const std::string& path) {
  std::string first, rest;
  split_path(lower(path), first, rest);
  TTool_Group_List* next = nullptr;
  for (const Item& item : items_)
    if (item.Group != nullptr && item.Group->Group_Name == first) {
      next = item.Group;
      break;
    }
  if (next == nullptr) {
    // made_ owns the group while items_ holds a plain pointer, so removing an item does not
    // destroy a group.
    next = made_.emplace_back(std::make_unique<TTool_Group_List>()).get();
    next->Group_Name = first;
    // Set before Set_Visible so that a change of visibility can mark the toolbar for layout.
    // Add_Item comes last and passes this group's scale on.
    next->Toolbar = Toolbar;
    next->Set_Visible(true);
    next->Parent_Group = this;
    Add_Item(next);
  }
  return rest.empty() ? next : next->Make_Group_Path(rest);
}

// Searches depth first: the whole subtree of one group is tried before its next sibling, and the
// first match wins when a name occurs twice.
TTool_Group_List* TTool_Group_List::Find_Group_By_Name(const std::string& name) const {
  const std::string key = lower(name);
  for (const Item& item : items_) {
    if (item.Group == nullptr) continue;
    if (item.Group->Group_Name == key) return item.Group;
    if (TTool_Group_List* found = item.Group->Find_Group_By_Name(name)) return found;
  }
  return nullptr;
}

// Returns the group that holds the control directly, not an ancestor of it, or null when it is
// nowhere in this subtree.
TTool_Group_List* TTool_Group_List::Group_Of_Control(const QWidget* control) const {
  for (const Item& item : items_) {
    if (item.Control != nullptr && item.Control == control) return const_cast<TTool_Group_List*>(this);
    if (item.Group != nullptr)
      if (TTool_Group_List* found = item.Group->Group_Of_Control(control)) return found;
  }
  return nullptr;
}

QWidget* TTool_Group_List::Find_Button_By_Command(int32_t category, int32_t number) const {
  for (const Item& item : items_) {
    if (item.Group != nullptr) {
      if (QWidget* found = item.Group->Find_Button_By_Command(category, number)) return found;
      continue;
    }
    if (auto* button = dynamic_cast<TVLDR_Speed_Button*>(item.Control.data()))
      if (button->Command.Category == category && button->Command.Number == number) return button;
  }
  return nullptr;
}

void TTool_Group_List::Set_Vertical(bool value) {
  if (value == Vertical) return;
  Vertical = value;
  // The old totals were added up along the other axis, so they are dropped and rebuilt by the next
  // Layout.
  Overall_Height = 0;
  Overall_Width = 0;
  for (const Item& item : items_)
    if (item.Group != nullptr) item.Group->Set_Vertical(value);
}

// One hidden ancestor is enough to hide a group, whatever its own flag says.
bool TTool_Group_List::Shown() const {
  for (const TTool_Group_List* g = this; g != nullptr; g = g->Parent_Group)
    if (!g->Group_Visible) return false;
  return true;
}

void TTool_Group_List::Set_Visible(bool value) {
  if (value == Group_Visible) return;
  Group_Visible = value;
  if (Toolbar != nullptr) Toolbar->Mark_Toolbar_Relayout();
  Show_Controls();
}

void TTool_Group_List::Show_Controls() {
  const bool shown = Shown();
  for (const Item& item : items_) {
    if (item.Control != nullptr) item.Control->setVisible(shown);
    else if (item.Group != nullptr && item.Group->Group_Visible) item.Group->Show_Controls();
  }
}

bool TTool_Group_List::Set_Stretch_By_Path(const std::string& path, bool value) {
  TTool_Group_List* group =
      path.find('\\') != std::string::npos ? Find_Group_By_Path(path) : Find_Group_By_Name(path);
  if (group == nullptr) return false;
  group->Stretch = value;
  return true;
}

bool TTool_Group_List::Set_Visible_By_Path(const std::string& path, bool value) {
  TTool_Group_List* group = Find_Group_By_Path(path);
  if (group == nullptr) return false;
  group->Set_Visible(value);
  return true;
}

// Resizes from a base size at 100 percent, so a new scale replaces the old one instead of
// multiplying it. Zero and negative percentages are ignored, which also keeps the divisions by the
// old scale valid.
void TTool_Group_List::Set_Scale(int32_t percent) {
  if (percent == Scale || percent <= 0) return;
  const int32_t old = Scale;
  Scale = percent;
  const int32_t tool = local_tool_size();
  for (const Item& item : items_) {
    if (item.Group != nullptr) {
      item.Group->Set_Scale(percent);
      continue;
    }
    if (item.Spacer != nullptr) {
      item.Spacer->Scale = percent;
      continue;
    }
    QWidget* control = item.Control.data();
    if (control == nullptr) continue;
    int32_t base_height = tool, base_width = control->width();
    if (dynamic_cast<TVLDR_Caption_Button*>(control) != nullptr) {
      base_width = tool;
    } else if (auto* button = dynamic_cast<TVLDR_Speed_Button*>(control); button != nullptr) {
      if (const display::TGlyph* glyph = button->Glyph_Object()) {
        base_height = glyph->Height() + 2 * button_margins();
        // The glyph holds several images side by side and the button shows one: 64 wide with 4
        // images and margins of 3 gives 64 / 4 + 6 = 22, or 33 at 150 percent.
        base_width = glyph->Width() / std::max(1, glyph->Num_Glyphs()) + 2 * button_margins();
      } else {
        // A text button has no glyph to size it: its own size taken back from the old scale.
        base_height = control->height() * 100 / old;
        base_width = control->width() * 100 / old;
      }
    } else if (Is_Label(control) || Is_Speed_Button(control)) {
      base_width = control->width() * 100 / old;
      if (Is_Speed_Button(control)) base_height = control->height() * 100 / old;
    }
    const int32_t height = base_height * percent / 100;
    const int32_t width = (Is_Speed_Button(control) || Is_Label(control)) ? base_width * percent / 100 : control->width();
    control->resize(width, height);
    // The font is kept 4 pixels below the label's height, so a label 30 high gets 26.
    if (Is_Label(control)) set_label_font_height(control, height - 4);
  }
}

// A stretching group deep in the tree makes its visible ancestors stretchable too, so that
// Distribute reaches it.
bool TTool_Group_List::Is_Stretchable() const {
  if (!Group_Visible) return false;
  if (Stretch) return true;
  for (const Item& item : items_)
    if (item.Group != nullptr && item.Group->Is_Stretchable()) return true;
  return false;
}

// The width needed without stretching. A Stretch group counts as 0 because it takes what is left
// over. Spacing after the last group is removed again: groups of 40 and 60 with spacing 5 and
// margins of 2 give 45 + 65 + 4 - 5 = 109.
int32_t TTool_Group_List::Natural_Width() const {
  if (Stretch) return 0;
  int32_t sum = 0, trailing = 0;
  for (const Item& item : items_) {
    if (item.Group != nullptr) {
      if (!item.Group->Group_Visible) continue;
      const int32_t width = item.Group->Natural_Width();
      if (width > 0) {
        sum += width + Spacing;
        trailing = Spacing;
      }
    } else if (item.Control != nullptr) {
      sum += item.Control->width();
      trailing = 0;
    } else if (item.Spacer != nullptr && item.Spacer->Spacer_Visible) {
      sum += item.Spacer->Laid_Out_Width();
      trailing = 0;
    }
  }
  // An empty group reports no margins either, so its parent adds no spacing for it.
  if (sum <= 0) return sum;
  return sum + Margin_Left + Margin_Right - trailing;
}

// Hands available width to the stretching parts: visible stretchable groups and, in a Stretch
// group, controls other than buttons and labels. With 300 available, no margins, a button of 40
// and two such controls, each gets (300 - 40) / 2 = 130. Fixed parts are subtracted only in a
// Stretch group; for others the caller has already done so.
void TTool_Group_List::Distribute(int32_t available) {
  int32_t free = available, count = 0;
  for (const Item& item : items_) {
    if (item.Group != nullptr) {
      if (!item.Group->Group_Visible) continue;
      if (item.Group->Is_Stretchable()) {
        ++count;
      } else {
        const int32_t width = item.Group->Natural_Width();
        if (width > 0) item.Group->Content_Width = width;
        if (Stretch) free -= width + Spacing;
      }
    } else if (Stretch && item.Control != nullptr) {
      if (Is_Speed_Button(item.Control) || Is_Label(item.Control)) free -= item.Control->width();
      else ++count;
    } else if (Stretch && item.Spacer != nullptr) {
      free -= item.Spacer->Laid_Out_Width();
    }
  }
  // Nothing here stretches, so the sizes stay as they are and the division below cannot be by
  // zero.
  if (count == 0) return;
  const int32_t share = (free - Margin_Left - Margin_Right) / count;
  for (const Item& item : items_)
    if (item.Group != nullptr && item.Group->Group_Visible && item.Group->Is_Stretchable())
      item.Group->Distribute(share);
  int32_t total = 0, trailing = 0;
  for (const Item& item : items_) {
    if (item.Group != nullptr) {
      if (!item.Group->Group_Visible) continue;
      if (!Vertical) {
        if (item.Group->Content_Width > 0) {
          total += item.Group->Content_Width + Spacing;
          trailing = Spacing;
        }
      } else {
        total = std::max(total, item.Group->Content_Width);
      }
    } else if (item.Spacer != nullptr) {
      if (!item.Spacer->Spacer_Visible) continue;
      if (!Vertical) total += item.Spacer->Laid_Out_Width();
      trailing = 0;
    } else if (QWidget* control = item.Control.data()) {
      if (Stretch && !Is_Speed_Button(control) && !Is_Label(control))
        control->resize(Vertical ? 50 : share, control->height());
      if (!Vertical) total += control->width();
      else total = std::max(total, control->width());
      trailing = 0;
    }
  }
  // The group fills at least the width it was given. Layout recomputes this from the items, so
  // what lasts is the new width of the controls.
  Content_Width = std::max(total + Margin_Left + Margin_Right - trailing, available);
  if (Stretch) Overall_Width = Content_Width;
}

void TTool_Group_List::Layout() {
  // An empty group keeps the sizes it had, since they are reset only below this point.
  if (items_.empty()) return;
  Content_Height = Overall_Height = Margin_Top + Margin_Bottom;
  Content_Width = Overall_Width = Margin_Left + Margin_Right;
  int32_t x = Origin_X + Margin_Left, y = Origin_Y + Margin_Top;
  const bool shown = Shown();
  int32_t trailing = 0;
  for (const Item& item : items_) {
    int32_t w = 0, h = 0;
    if (TTool_Group_List* group = item.Group) {
      // The origin must be set before the nested Layout, which derives the positions of its items
      // from it.
      group->Origin_X = x;
      group->Origin_Y = y;
      group->Layout();
      if (group->Group_Visible) {
        h = group->Content_Height;
        w = group->Content_Width;
        if (Vertical && h > 0) {
          h += Spacing;
          trailing = Spacing;
        }
        if (!Vertical && w > 0) {
          w += Spacing;
          trailing = Spacing;
        }
      } else if (Vertical) {
        // A hidden group takes no room along the toolbar but still counts across it, so showing or
        // hiding it does not change the toolbar's thickness.
        Overall_Width = std::max(Overall_Width, group->Overall_Width + Margin_Left + Margin_Right);
      } else {
        Overall_Height = std::max(Overall_Height, group->Overall_Height + Margin_Top + Margin_Bottom);
      }
    } else if (TSpacer* spacer = item.Spacer) {
      if (spacer->Spacer_Visible) {
        w = spacer->Laid_Out_Width();
        h = spacer->Laid_Out_Height();
        // Kept for the markers and the separator lines, which are drawn from these positions
        // without a new layout.
        spacer->X = x;
        spacer->Y = y;
        trailing = 0;
      }
    } else if (QWidget* control = item.Control.data()) {
      control->move(x, y);
      control->setVisible(shown);
      w = control->width();
      h = control->height();
      trailing = 0;
    }
    if (Vertical) {
      Content_Height += h;
      y += h;
      Content_Width = std::max(Content_Width, w + Margin_Left + Margin_Right);
    } else {
      Content_Width += w;
      x += w;
      Content_Height = std::max(Content_Height, h + Margin_Top + Margin_Bottom);
    }
  }
  // Spacing was added after each group with content; the one that follows the last item is taken
  // off here.
  if (Vertical) Content_Height -= trailing;
  else Content_Width -= trailing;
  Overall_Height = std::max(Overall_Height, Content_Height);
  Overall_Width = std::max(Overall_Width, Content_Width);
}

void TTool_Group_List::Enter_Customising() {
  for (const Item& item : items_) {
    if (item.Group != nullptr) {
      item.Group->Enter_Customising();
    } else if (auto* button = dynamic_cast<TVLDR_Speed_Button*>(item.Control.data())) {
      button->Force_Enable();
    } else if (item.Spacer != nullptr && Group_Visible && Toolbar != nullptr) {
      // Markers take the positions of the last Layout, so the toolbar has to be laid out before
      // this is called. Leave_Customising does not remove them; the tool panel does.
      auto* marker = new TSpacer_Button(Toolbar);
      marker->setGeometry(item.Spacer->X, item.Spacer->Y, item.Spacer->Laid_Out_Width(),
                          item.Spacer->Laid_Out_Height());
      marker->show();
    }
  }
}

void TTool_Group_List::Leave_Customising() {
  for (const Item& item : items_) {
    if (item.Group != nullptr) item.Group->Leave_Customising();
    else if (auto* button = dynamic_cast<TVLDR_Speed_Button*>(item.Control.data())) button->Restore_Enabled();
  }
}

void TTool_Group_List::Draw_Spacer_Lines(platform::ui::Canvas& canvas) const {
  const int32_t bottom = Toolbar != nullptr ? Toolbar->height() : 0;
  for (const Item& item : items_) {
    if (item.Group != nullptr) {
      item.Group->Draw_Spacer_Lines(canvas);
    } else if (auto* line = dynamic_cast<TSpacer_Line*>(item.Spacer)) {
      // The line runs through the middle of the spacer and the full height of the toolbar: a
      // spacer at 100 that is 9 wide gets its line at 104.
      const int32_t x = line->X + line->Laid_Out_Width() / 2;
      canvas.line({x, 0}, {x, bottom}, platform::ui::clBlack);
    }
  }
}

}  // namespace app_shell
