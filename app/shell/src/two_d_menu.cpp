/*
 * Draws and runs menus in which each item is itself a T2D_Menu, so one class serves as bar, docked
 * side menu and popup. A parent paints the captions of its items, and an item becomes a visible
 * widget of its own when Open_Sub_Menu shows its contents. Paint also records where the items
 * start, and the mouse and popup placement read those positions. Mouse events and the keys from
 * Hook_Message end in Set_Hot, Open_Sub_Menu or Activate, and Close_All climbs to the root to undo
 * the whole state. The open popups, the menu and Alt modes and the hovered menu are static, so all
 * menus share them.
 */
#include "app_shell/two_d_menu.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "app_display/frame_control.h"
#include "app_display/system_metrics.h"
#include "app_shell/tagged_text.h"
#include "platform/ui/font.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/qt_keys.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

using platform::ui::Rect;

constexpr uint32_t clMenu = 0x80000004u;
constexpr uint32_t clMenuText = 0x80000007u;
constexpr uint32_t clHighlight = 0x8000000Du;
constexpr uint32_t clHighlightText = 0x8000000Eu;
constexpr uint32_t clWhite = 0xFFFFFFu;
constexpr uint32_t clGray = 0x808080u;
constexpr int32_t kMenu_Check = 13;  // the system's check-mark square

// Frame-control faces of the menu category.
constexpr int32_t DFC_MENU = 2;
constexpr int32_t DFCS_MENUARROW = 0, DFCS_MENUCHECK = 1, DFCS_MENUBULLET = 2;

void frame_control(QPainter& painter, const Rect& r, int32_t category, int32_t type_and_state) {
  display::Draw_Frame_Control(painter, QRect(r.left, r.top, r.width(), r.height()), category, type_and_state);
}

// The system's menu height, but at least 18 pixels: a reported 0 or 15 gives 18, and 22 stays 22.
int32_t menu_bar_height() { return std::max(display::System_Metric(display::SM_CYMENU), 18); }

// Paints onto a one-pixel image: measuring and filling the item positions without a screen.
template <typename F>
void with_measure_canvas(F&& f) {
  // The order of these locals matters: they are destroyed in reverse, so the painter has finished
  // before the image it paints on goes away.
  QImage image(1, 1, QImage::Format_ARGB32);
  QPainter painter(&image);
  platform::ui::DeviceCanvas canvas(painter, frame_control);
  f(canvas);
}

bool popups_in_place_forced = false;

}  // namespace

// Ordered by opening, newest last; closing and keyboard navigation rely on that order. A QPointer
// turns null when its widget is destroyed, so readers skip null entries.
std::vector<QPointer<T2D_Menu>> T2D_Menu::Open_Menus;
bool T2D_Menu::Menu_Mode = false;
bool T2D_Menu::Alt_Mode = false;
bool T2D_Menu::Bar_Grey = false;
QPointer<T2D_Menu> T2D_Menu::Hover_Menu;
// A replaceable function, so the area in which popups must fit can be set from outside. Without a
// screen it falls back to 640 by 480.
std::function<QRect()> T2D_Menu::Desktop_Area = [] {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
};

// Wayland gives a client no way to place a top-level window at global coordinates, so popups there
// become children laid over the menu's own window.
bool T2D_Menu::Popups_In_Place() {
  return popups_in_place_forced || QGuiApplication::platformName().startsWith("wayland");
}

void T2D_Menu::Set_Popups_In_Place(bool on) { popups_in_place_forced = on; }

// The menu takes no focus, so the control being edited keeps it and keys come in through
// Hook_Message. Mouse tracking delivers moves without a pressed button, which the hover highlight
// needs.
T2D_Menu::T2D_Menu(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(false);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  resize(width(), menu_bar_height() + 2);
}

T2D_Menu::~T2D_Menu() {
  // The list is static and outlives this menu, so its entry goes now, together with entries whose
  // widgets are already gone.
  std::erase_if(Open_Menus, [this](const QPointer<T2D_Menu>& m) { return m.isNull() || m.data() == this; });
  // Items shown as popups are top-level windows, no longer children: they go with their menu.
  for (T2D_Menu* item : Items)
    if (item && item->parentWidget() != this) delete item;
}

// ---- Items ----

T2D_Menu* T2D_Menu::Item(int32_t index) const {
  // An index out of range, including the -1 that stands for no hot or expanded item, gives null.
  // Callers pass Hot_Index and Expanded_Index straight in and test the result.
  return index >= 0 && index < Count() ? Items[size_t(index)] : nullptr;
}

int32_t T2D_Menu::Index_Of_Item(const T2D_Menu* item) const {
  auto it = std::find(Items.begin(), Items.end(), item);
  return it == Items.end() ? -1 : int32_t(it - Items.begin());
}

// The item starts hidden with painting off, because its caption is drawn by this menu. It becomes
// a widget on screen only when it is opened.
void T2D_Menu::Add_Item(T2D_Menu* item) {
  if (!item) return;
  if (item->parentWidget() != this) item->setParent(this);
  Items.push_back(item);
  Item_Positions.push_back(0);
  item->hide();
  item->Paint_Enabled = false;
  item->align_ = item->remembered_align_ = TMenu_Align::alNone;
  item->Parent_Menu = this;
  Resize();
}

void T2D_Menu::Put_Item(int32_t index, T2D_Menu* item) {
  if (index < 0 || index >= Count() || !item) return;
  Items[size_t(index)] = item;
  item->Parent_Menu = this;
  update();
}

// Looks at direct children only and ignores those that are menus. A menu without items but with
// such a child acts as a panel: it keeps its own size and paints just a background.
bool T2D_Menu::Has_Child_Controls() const {
  for (QObject* child : children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && !dynamic_cast<T2D_Menu*>(widget)) return true;
  }
  return false;
}

// The caption is painted by the parent and counts towards the parent's width, so it is the parent
// that must be measured and repainted. Only a root menu repaints itself.
void T2D_Menu::Set_Caption(const std::string& text) {
  if (text != caption_) caption_ = text;
  if (Parent_Menu) {
    Parent_Menu->Resize();
    Parent_Menu->update();
  } else {
    update();
  }
}

void T2D_Menu::Set_Glyph_Button(const QImage& strip, int32_t images) {
  glyph_ = strip;
  // At least 1 for a real strip, because the width of one image is found by dividing by this
  // count. It is 0 only with a null strip, and the divisions are skipped then.
  glyph_images_ = strip.isNull() ? 0 : std::max(1, images);
  if (Parent_Menu) Parent_Menu->update(); else update();
}

void T2D_Menu::Set_Image(const QImage& image) {
  image_ = image;
  if (Parent_Menu) Parent_Menu->update(); else update();
}

void T2D_Menu::Set_Checked(bool value) {
  checked_ = value;
  update();
  if (Parent_Menu) Parent_Menu->update();
  // Radio items of one parent with the same group index exclude each other. The others are cleared
  // directly rather than through Set_Checked, which is enough because clearing never affects a
  // third item.
  if (value && radio_item_ && Parent_Menu)
    for (T2D_Menu* other : Parent_Menu->Items)
      if (other != this && other->radio_item_ && other->group_index_ == group_index_ && other->checked_) {
        other->checked_ = false;
        other->update();
      }
}

void T2D_Menu::Set_Radio_Item(bool value) {
  radio_item_ = value;
  // Sets the unchanged state again so that the exclusion runs: an item that was already checked
  // when it became a radio item now clears the rest of its group.
  Set_Checked(checked_);
}

void T2D_Menu::Set_Group_Index(uint8_t value) {
  group_index_ = value;
  // As with the radio flag, a checked item that moves to another group must clear the item checked
  // there.
  Set_Checked(checked_);
}

void T2D_Menu::Set_Align(TMenu_Align align) {
  align_ = align;
  if (align_ != remembered_align_) relayout();
  Resize();
}

// The menu laid out for a new alignment: nothing open, nothing hot, every item hidden.
void T2D_Menu::relayout() {
  Close_Popups_Above(nullptr);
  remembered_align_ = align_;
  Expanded_Index = -1;
  Hot_Index = -1;
  Menu_Mode = false;
  for (T2D_Menu* item : Items) item->hide();
  update();
}

// ---- Sizes ----

T2D_Menu::Metrics T2D_Menu::metrics() const {
  QFontMetrics fm(font());
  Metrics m;
  m.text_height = fm.height();
  // Four pixels more than the text; Paint centres the caption in this height.
  m.row = m.text_height + 4;
  m.average = fm.averageCharWidth();
  m.w_height = fm.height();
  return m;
}

// The height depends on the menu that shows the item as well as on the item. A separator takes
// half a text line in a popup and nothing in a docked menu, where rows are at least as high as a
// menu bar. A glyph wins over an image, the same choice Paint makes.
int32_t T2D_Menu::Item_Height(const T2D_Menu& item) const {
  const Metrics m = metrics();
  if (item.caption_ == "-") return Is_Docked_Side() ? 0 : m.text_height / 2;
  int32_t h = m.row;
  if (Is_Docked_Side()) h = std::max(h, menu_bar_height());
  if (!item.glyph_.isNull()) h = std::max(h, item.glyph_.height());
  else if (!item.image_.isNull()) h = std::max(h, item.image_.height());
  return h;
}

// Runs the tagged-text drawing with its last argument false, which measures without painting, so
// the width follows the same markup rules as the painted caption.
int32_t T2D_Menu::caption_width(const T2D_Menu& item) const {
  int32_t width = 0;
  QFont f = item.Parent_Font ? font() : item.font();
  platform::ui::Font measure_font(f);
  with_measure_canvas([&](platform::ui::Canvas& canvas) {
    width = Draw_Tagged_Text(canvas, measure_font.handle(), 0, item.caption_, 0, 0, false);
  });
  return width;
}

int32_t T2D_Menu::check_column() const {
  const int32_t column = std::max(kMenu_Check, metrics().row);
  return Image_Column > 0 ? Image_Column : column;
}

int32_t T2D_Menu::Menu_Height() const {
  if (Items.empty() && Has_Child_Controls()) return height();
  // The border counts on both sides, plus two pixels for the 3D frame. With Border_Width 2, Ctl3D
  // on and three rows of 20 this gives 4 + 2 + 60 = 66; without Ctl3D it gives 64.
  int32_t h = 2 * Border_Width - (Ctl3D ? 0 : 2) + 2;
  for (const T2D_Menu* item : Items)
    if (item->Item_Visible) h += Item_Height(*item);
  return h;
}

// Besides returning the width this stores Image_Column, from which Paint takes the start of the
// captions. It must therefore run after a glyph or image changes and before the next paint, or the
// text is placed for the old images.
int32_t T2D_Menu::Menu_Width() const {
  if (Items.empty() && Has_Child_Controls()) return width();
  const Metrics m = metrics();
  int32_t column = std::max(kMenu_Check + Border_Width, m.row);
  int32_t widest = 0, widest_sub = 0, image_column = 0;
  const int32_t tab_width = QFontMetrics(font()).horizontalAdvance('\t');
  for (const T2D_Menu* item : Items) {
    if (!item->Item_Visible) continue;
    int32_t w = caption_width(*item);
    // A shortcut is painted after the caption, so its text and one column of space are added. A
    // tab already in the caption is widened to a column instead.
    if (item->Shortcut_Key != 0) w += QFontMetrics(font()).horizontalAdvance(QKeySequence(item->Shortcut_Key).toString()) + column;
    else if (item->caption_.find('\t') != std::string::npos) w += column - tab_width;
    widest = std::max(widest, w);
    // A docked menu shows its sub-menus inside itself, so it must be as wide as the widest of
    // them, whether or not one is expanded.
    if (Is_Docked_Side() && (!item->Items.empty() || item->Has_Child_Controls()))
      widest_sub = std::max(widest_sub, item->Menu_Width());
    if (!item->glyph_.isNull()) image_column = std::max(image_column, item->glyph_.width() / item->glyph_images_);
    else if (!item->image_.isNull()) image_column = std::max(image_column, item->image_.width());
  }
  if (image_column > 0) image_column += 8;
  const_cast<T2D_Menu*>(this)->Image_Column = image_column;
  // Space on both sides of the text. With a column of 20 and 16-pixel images, image_column is 24
  // and the total 44; with 8-pixel images it is 16, not above 20, so the total is 40.
  column = image_column > column ? column + image_column : 2 * column;
  return std::max(widest + column, widest_sub);
}

int32_t T2D_Menu::Docked_Menu_Height() const {
  if (!Is_Docked_Side()) return height();
  int32_t h = Border_Width + (Ctl3D ? 1 : 0);
  for (const T2D_Menu* item : Items)
    if (item->Item_Visible && Item_Height(*item) > 0) h += Item_Height(*item);
  // The expanded sub-menu lies between the rows, so its current height is added to theirs.
  if (const T2D_Menu* expanded = Item(Expanded_Index))
    if (expanded->caption_ != "-" && (!expanded->Items.empty() || expanded->Has_Child_Controls()))
      h += expanded->height();
  return h;
}

void T2D_Menu::Resize() {
  // Guards against calling itself while resize() is running; the outer call still passes the
  // change on to the parent.
  if (resizing_) return;
  resizing_ = true;
  // A bar keeps the size its surroundings give it, and a panel of child controls keeps its own.
  // For the others the size follows from the items.
  if (!Is_Bar() && !(Items.empty() && Has_Child_Controls())) {
    const int32_t h = Is_Docked_Side() ? Docked_Menu_Height() : Menu_Height();
    const int32_t w = Menu_Width();
    if (h != height() || w != width()) resize(w, h);
  }
  resizing_ = false;
  // A change deep in the tree can widen or lengthen each menu above it, so the parents are
  // measured again up to the root.
  if (Parent_Menu) Parent_Menu->Resize();
}

QRect T2D_Menu::Item_Bounds(int32_t index) const {
  if (index < 0 || index >= Count()) return QRect();
  // A finished paint leaves one start per item plus the end of the last, hence one more than the
  // items. Any other count means there are no usable positions yet.
  if (Item_Positions.size() != Items.size() + 1) {
    // Not painted yet: the positions as painting would store them.
    auto* self = const_cast<T2D_Menu*>(this);
    with_measure_canvas([&](platform::ui::Canvas& canvas) {
      const bool enabled = self->Paint_Enabled;
      // Paint returns at once while painting is disabled, as it is for a hidden menu, so it is
      // switched on for this pass and put back afterwards.
      self->Paint_Enabled = true;
      self->Paint(canvas);
      self->Paint_Enabled = enabled;
    });
  }
  const auto next = [&](int32_t fallback) {
    return size_t(index + 1) < Item_Positions.size() ? Item_Positions[size_t(index + 1)] : fallback;
  };
  if (Is_Bar()) {
    // A bar position is where the text starts; the bounds reach one average character further
    // left. With an average of 6 and a 40-pixel caption the positions are 6 and 52, so the first
    // item covers x from 0 to 51.
    const int32_t left = Item_Positions[size_t(index)] - metrics().average;
    return QRect(QPoint(left, 0), QPoint(next(width()) - 1, height() - 1));
  }
  const int32_t top = Item_Positions[size_t(index)];
  return QRect(QPoint(0, top), QPoint(width() - 1, next(height()) - 1));
}

QRect T2D_Menu::Item_Bounds_Of(const T2D_Menu* item) const { return Item_Bounds(Index_Of_Item(item)); }

// ---- Showing and hiding ----

void T2D_Menu::Hide_Menu() {
  QWidget::hide();
  Paint_Enabled = false;
  if (Hot_Index >= 0) {
    Hot_Index = -1;
  }
}

void T2D_Menu::Show_Menu() {
  Paint_Enabled = true;
  // Sized before it is shown, which also refreshes Image_Column for the first paint.
  if (!Is_Bar() && (!Items.empty() || !Has_Child_Controls())) resize(Menu_Width(), Menu_Height());
  QWidget::show();
  // A menu shown again keeps its single entry and its place in the order.
  if (std::none_of(Open_Menus.begin(), Open_Menus.end(), [this](const QPointer<T2D_Menu>& m) { return m == this; }))
    Open_Menus.emplace_back(this);
}

void T2D_Menu::reparent_as_popup() {
  // Already a window without a parent: setParent would hide it again for nothing.
  if (isWindow() && parentWidget() == nullptr) return;
  // From here on Qt's parent no longer owns the menu; the destructor of its owning menu deletes
  // it. setParent also hides the widget, so Show_Menu has to follow.
  setParent(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
}

void T2D_Menu::reparent_in_place(T2D_Menu* menu) {
  if (parentWidget() != menu) setParent(menu);
}

void T2D_Menu::Popup_At(int32_t x, int32_t y) {
  align_ = remembered_align_ = TMenu_Align::alNone;
  // Must come before Show_Menu, since it empties the list in which this menu is about to be
  // entered.
  Close_All_Popups();
  reparent_as_popup();
  move(x, y);
  Show_Menu();
  Menu_Mode = true;
}

// Hides the popups opened after the given menu, newest first. With A, B and C open, passing A
// hides C and B and leaves A. Null, or a root that is not itself a popup, is never met in the
// walk, so the whole list is gone through.
void T2D_Menu::Close_Popups_Above(T2D_Menu* menu) {
  if (menu) {
    const bool open = std::any_of(Open_Menus.begin(), Open_Menus.end(),
                                  [menu](const QPointer<T2D_Menu>& m) { return m.data() == menu; });
    // A menu that is neither open as a popup nor a root, such as one expanded inside a docked
    // menu, has no place in the order, so nothing is closed on its behalf.
    if (!open && !menu->Is_Root()) return;
  }
  std::vector<QPointer<T2D_Menu>> kept;
  for (size_t i = Open_Menus.size(); i-- > 0;) {
    T2D_Menu* popup = Open_Menus[i].data();
    if (!popup) continue;
    if (popup == menu) {
      // Everything newer is already hidden; the rest stays open.
      kept.assign(Open_Menus.begin(), Open_Menus.begin() + long(i) + 1);
      Open_Menus = kept;
      return;
    }
    if (i == 0 && popup->Parent_Menu && popup->Parent_Menu->Is_Docked_Side()) {
      kept.push_back(popup);  // expanded in place: stays
      continue;
    }
    popup->Hide_Menu();
  }
  Open_Menus = kept;
}

void T2D_Menu::Close_All_Popups() {
  for (size_t i = Open_Menus.size(); i-- > 0;)
    if (T2D_Menu* popup = Open_Menus[i].data()) popup->Hide_Menu();
  Open_Menus.clear();
}

void T2D_Menu::Close_All() {
  if (Is_Root()) {
    // Cleared before the mouse is tracked again below: Set_Hot opens a sub-menu while Menu_Mode is
    // on, so the menu just closed would open again under the pointer.
    Menu_Mode = false;
    Close_Popups_Above(nullptr);
    update();
    // With the pointer still over the root, its item stays highlighted from the last known
    // position; otherwise the highlight goes.
    if (Hover_Menu == this) Track_Mouse(last_mouse_);
    else Set_Hot(-1, false);
  } else {
    Parent_Menu->Close_All();
  }
  Alt_Mode = false;
}

T2D_Menu* T2D_Menu::newest_popup() const {
  for (size_t i = Open_Menus.size(); i-- > 0;)
    if (Open_Menus[i]) return Open_Menus[i].data();
  return nullptr;
}

void T2D_Menu::Open_Sub_Menu(int32_t index) {
  T2D_Menu* item = Item(index);
  if (!item) return;
  Last_Opened = index;
  // Called before the check for contents, so a handler can fill or change the sub-menu just before
  // it is opened.
  if (item->On_Open) item->On_Open(item);
  if ((item->Items.empty() && !item->Has_Child_Controls()) || !item->isEnabled()) return;
  if (Is_Docked_Side()) {
    Close_All_Popups();
    if (T2D_Menu* old = Item(Expanded_Index); old && old != item) old->Hide_Menu();
    // The bounds are taken with nothing expanded, because an expanded height counts towards the
    // next item's start. For a 24-pixel row with a 60-pixel sub-menu below it, the bottom would
    // otherwise come out 60 pixels too low.
    Expanded_Index = -1;
    Item_Positions.clear();
    const QRect bounds = Item_Bounds(index);
    item->reparent_in_place(this);
    Expanded_Index = index;
    // Cleared a second time because the positions just computed leave out the newly expanded item;
    // the next use or paint rebuilds them with it.
    Item_Positions.clear();
    Menu_Mode = false;
    item->align_ = item->remembered_align_ = TMenu_Align::alNone;
    if (item->Items.empty()) {
      // A sub-panel takes the menu's width below its caption.
      item->setGeometry(0, bounds.bottom() + 1, width(), item->height());
    } else {
      const int32_t w = item->Menu_Width();
      // Aligned to the right edge less one pixel. QRect::right() is the last pixel inside, hence
      // the + 1: in a menu 120 wide a sub-menu of 100 starts at 119 + 1 - 100 - 1 = 19.
      item->setGeometry(std::max(0, bounds.right() + 1 - w - 1), bounds.bottom() + 1, w, item->Menu_Height());
    }
    // Shown in place it is part of this menu, no popup: the arrows keep their docked meaning.
    item->Paint_Enabled = true;
    item->QWidget::show();
    Resize();
  } else if (Popups_In_Place()) {
    // No window of its own: the popup lies over the menu's window below its item, and is an open
    // popup for the keys and for closing.
    QWidget* top = window();
    const QRect bounds = Item_Bounds(index);
    // Below the item for a bar; for a popup the next line replaces it with a place beside the
    // item, overlapping it by four pixels.
    QPoint at = mapTo(top, QPoint(bounds.left() + metrics().average / 2 + 1, bounds.bottom() + 1));
    if (!Is_Bar()) at = mapTo(top, QPoint(bounds.right() + 1 - 4, bounds.top()));
    if (item->parentWidget() != top) item->setParent(top);
    const int32_t w = item->Menu_Width(), h = item->Menu_Height();
    // When the right edge of the window is in the way, the popup moves to the left of its item,
    // but not beyond the window's left edge.
    if (at.x() + w > top->width()) at.setX(std::max(0, mapTo(top, bounds.topLeft()).x() - w));
    item->setGeometry(at.x(), at.y(), w, h);
    item->Show_Menu();
    // The popup is an ordinary child of the window here, so it has to be raised above its siblings
    // to be seen.
    item->raise();
  } else {
    const QRect bounds = Item_Bounds(index);
    const QPoint top_left = mapToGlobal(bounds.topLeft());
    const QRect screen_bounds(top_left, bounds.size());
    int32_t x, y;
    if (Is_Bar()) {
      x = screen_bounds.left() + metrics().average / 2 + 1;
      y = screen_bounds.bottom() + 1 - 1;
    } else {
      x = screen_bounds.right() + 1 - 4;
      y = screen_bounds.top() - Border_Width - 2;
    }
    item->reparent_as_popup();
    const int32_t w = item->Menu_Width(), h = item->Menu_Height();
    const QRect desk = Desktop_Area ? Desktop_Area() : QRect(0, 0, 640, 480);
    // A popup that would cross the right or bottom edge goes to the other side of the item. On a
    // desktop 640 wide, x 600 and width 100 end at 700, so with the item's left at 560 the popup
    // starts at 460. It is held at 0 if that side is too small.
    if (x + w > desk.right() + 1) x = std::max(0, screen_bounds.left() - w);
    if (y + h > desk.bottom() + 1) y = std::max(0, screen_bounds.top() - h);
    item->setGeometry(x, y, w, h);
    item->Show_Menu();
  }
  update();
  if (item->On_Opened) item->On_Opened(item);
}

void T2D_Menu::Execute() {
  if (!isEnabled()) return;
  if (On_Click) On_Click(this);
}

// Searches depth first and stops at the first match. A disabled or hidden item rules out
// everything below it. Item_Visible is tested because closed items are hidden widgets and can
// still have a working shortcut.
bool T2D_Menu::Find_Shortcut(int32_t key, int32_t shift) {
  if (!isEnabled() || !Item_Visible) return false;
  if (Shortcut_Key != 0 && Shortcut_Key == key && Shortcut_Shift == shift) {
    Execute();
    return true;
  }
  for (T2D_Menu* item : Items)
    if (item->Find_Shortcut(key, shift)) return true;
  return false;
}

// ---- Hot item ----

bool T2D_Menu::accepts_hot(int32_t index) const {
  const T2D_Menu* item = Item(index);
  return item && item->Item_Visible && !item->caption_.empty() && item->caption_ != "-";
}

void T2D_Menu::Set_Hot(int32_t index, bool open) {
  // Mouse moves within one item end here, so they neither repeat On_Select nor close and reopen
  // its sub-menu.
  if (index == Hot_Index) return;
  if (T2D_Menu* old = Item(Hot_Index)) {
    if (!old->Items.empty()) old->Hot_Index = -1;
    old->update();
  }
  const T2D_Menu* wanted = Item(index);
  Hot_Index = (index == -1 || (wanted && !wanted->caption_.empty())) ? index : -1;
  update();
  if (index != -1)
    if (T2D_Menu* item = Item(index); item && item->On_Select) item->On_Select(item);
  // The previous item's sub-menu and all opened from it must go before the new item's is opened,
  // since that one is added at the end of the list.
  Close_Popups_Above(this);
  if (open && Menu_Mode && !Is_Docked_Side() && Hot_Index >= 0) Open_Sub_Menu(Hot_Index);
  // Keeps the path to this menu marked in its parents. Opening is off because this menu is already
  // showing.
  if (Parent_Menu && Parent_Menu->Hot_Index != Parent_Menu->Index_Of_Item(this))
    Parent_Menu->Set_Hot(Parent_Menu->Index_Of_Item(this), false);
}

void T2D_Menu::move_hot(int32_t direction, bool open) {
  const int32_t n = Count();
  if (n == 0) return;
  int32_t i = Hot_Index;
  // At most one full round, so a menu in which no item can be hot ends the search unchanged.
  for (int32_t step = 0; step < n; ++step) {
    // Wraps at both ends: with 4 items, index 0 and direction -1, (0 - 1 + 4) % 4 gives 3. With
    // nothing hot the search begins at the first or last item.
    i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
    if (accepts_hot(i)) {
      Set_Hot(i, open);
      break;
    }
  }
  if (open && Menu_Mode)
    if (T2D_Menu* item = Item(Hot_Index); item && !item->Items.empty()) item->move_hot(+1, false);
}

void T2D_Menu::open_with_first_hot(int32_t index) {
  T2D_Menu* item = Item(index);
  if (!item) return;
  Menu_Mode = true;
  Open_Sub_Menu(index);
  if (!item->Items.empty()) {
    // Forgets the item left hot by an earlier opening; otherwise move_hot would step on from there
    // instead of choosing the first item.
    item->Hot_Index = -1;
    item->move_hot(+1, false);
  }
}

void T2D_Menu::Track_Mouse(const QPoint& point) {
  if (!rect().contains(point)) {
    Set_Hot(-1, true);
  } else {
    const int32_t coordinate = Is_Bar() ? point.x() : point.y();
    // Called only for its side effect of filling Item_Positions. With no items it does nothing,
    // and neither does the loop below.
    if (Item_Positions.size() != Items.size() + 1) Item_Bounds(0);
    for (int32_t i = 0; i < Count(); ++i) {
      if (!Items[size_t(i)]->Item_Visible) continue;
      const int32_t start = Item_Positions[size_t(i)];
      const int32_t end = Item_Positions[size_t(i) + 1];
      // The ranges are half open, so neighbours share no pixel. With positions 6 and 52 the first
      // item takes 6 to 51. A point in no range leaves the hot item as it was.
      if (start <= coordinate && coordinate < end) {
        Set_Hot(i, true);
        break;
      }
    }
  }
  const T2D_Menu* hot = Item(Hot_Index);
  setToolTip(hot ? platform::ui::toolkit_text(hot->Hint_Text) : QString());
  if (Parent_Menu && !Parent_Menu->toolTip().isEmpty()) Parent_Menu->setToolTip(QString());
}

// A mouse press comes with carry_out false and opens or closes menus. A release, or the Return
// key, comes with it true and is passed down the hot items to the one to be carried out. Kind 1
// runs On_Click, kind 2 On_Right_Click.
void T2D_Menu::Activate(int32_t kind, bool carry_out) {
  if (!isEnabled() && !isVisible()) return;
  if (carry_out) {
    if (!Items.empty()) {
      T2D_Menu* hot = Item(Hot_Index);
      if (!hot) return;
      if (!hot->Items.empty()) {
        Open_Sub_Menu(Hot_Index);
        if (!Is_Docked_Side()) Menu_Mode = true;
      } else {
        hot->Activate(kind, true);
      }
      return;
    }
    if (kind == 1) {
      if (On_Click) {
        if (radio_item_) Set_Checked(true);
        // The menus close before the handler runs, so it starts with Menu_Mode off and the popups
        // hidden. An item without a handler leaves them open.
        Close_All();
      }
      Execute();
    } else if (kind == 2 && On_Right_Click) {
      // Starts as the current mode and is read again after the handler; the menus stay open only
      // if it is true then.
      bool keep = Menu_Mode;
      On_Right_Click(this, keep);
      if (!keep) Close_All();
    }
    return;
  }
  // A press on a bar whose menu is open closes it. Menu_Mode is then off, so the release that
  // follows carries nothing out.
  if (Is_Root() && !Is_Docked_Side() && Menu_Mode) {
    Close_All();
  } else if (T2D_Menu* hot = Item(Hot_Index)) {
    Menu_Mode = true;
    hot->update();
    if (!hot->Items.empty() || hot->Has_Child_Controls()) Open_Sub_Menu(Hot_Index);
  }
}

// ---- Keyboard ----

void T2D_Menu::Navigate_Key(int32_t key, int32_t repeat) {
  using namespace platform::ui;
  constexpr int32_t VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40;
  const bool nested = nested_key_;
  // A docked menu runs downwards, so its keys are turned before the common handling: Down moves to
  // the next item, as Right does on a bar, and Right opens the hot item, as Down does there. Once
  // a popup is open, or for a key passed on to one, the keys keep their usual meaning.
  if (Is_Docked_Side() && Open_Menus.empty() && !nested) {
    if (key == VK_LEFT) key = VK_UP;
    else if (key == VK_UP) key = VK_LEFT;
    else if (key == VK_RIGHT) key = VK_DOWN;
    else if (key == VK_DOWN) key = VK_RIGHT;
  }
  repeat = std::max(1, repeat);
  T2D_Menu* newest = newest_popup();
  // Hands the key to the newest popup, which then finds itself to be the newest and acts on its
  // own items. The flag tells it that the key has been through the turning above.
  const auto pass_on = [&](T2D_Menu* target, int32_t k) {
    target->nested_key_ = true;
    target->Navigate_Key(k, repeat);
    target->nested_key_ = false;
  };
  switch (key) {
    case VK_UP:
      if (!newest) return Navigate_Key(VK_LEFT, repeat);
      if (newest == this) move_hot(-1, false);
      else pass_on(newest, key);
      return;
    case VK_LEFT:
      for (int32_t r = 0; r < repeat; ++r) {
        // With one popup open, Left goes to the neighbouring item of this menu and opens that
        // instead. With two or more it closes just the newest, one level back.
        if (Open_Menus.size() < 2) {
          move_hot(-1, !Open_Menus.empty());
        } else {
          T2D_Menu* last = newest_popup();
          last->Hide_Menu();
          Open_Menus.pop_back();
        }
      }
      return;
    case VK_RIGHT:
      for (int32_t r = 0; r < repeat; ++r) {
        T2D_Menu* last = newest_popup();
        T2D_Menu* last_hot = last ? last->Item(last->Hot_Index) : nullptr;
        // Right goes deeper when the hot item of the newest popup has something to open; otherwise
        // it moves on along this menu.
        if (last_hot && last_hot->Opens()) last->open_with_first_hot(last->Hot_Index);
        else move_hot(+1, !Open_Menus.empty());
      }
      return;
    case VK_DOWN:
      if (!newest) {
        for (int32_t r = 0; r < repeat; ++r) {
          // Each repeat goes one level deeper: the first opens this menu's hot item, the next the
          // hot item of the popup that has just appeared.
          T2D_Menu* target = r == 0 ? this : newest_popup();
          if (!target) return;
          T2D_Menu* hot = target->Item(target->Hot_Index);
          if (!hot || !hot->Opens()) return;
          target->open_with_first_hot(target->Hot_Index);
        }
        return;
      }
      if (newest == this) move_hot(+1, false);
      else pass_on(newest, key);
      return;
    case VK_RETURN:
      if (newest && newest != this) return pass_on(newest, key);
      if (T2D_Menu* hot = Item(Hot_Index)) {
        if (!hot->Opens()) hot->Activate(1, true);
        else open_with_first_hot(Hot_Index);
      }
      return;
    default: {
      // Letters are looked for in the newest popup only, or in this menu when none is open.
      T2D_Menu* target = newest ? newest : this;
      const char wanted = char(std::toupper(key & 0xFF));
      for (int32_t i = 0; i < target->Count(); ++i) {
        const std::string& caption = target->Items[size_t(i)]->caption_;
        bool found = false;
        // The letter after the first single & is the one that counts, in either case, and a
        // doubled && is plain text. In "R&&D &List" the pair is skipped and L is found. Stopping
        // one character early also covers an empty caption and a trailing &.
        for (size_t c = 0; c + 1 < caption.size(); ++c) {
          if (caption[c] != '&') continue;
          if (caption[c + 1] == '&') {
            ++c;
            continue;
          }
          found = std::toupper(static_cast<unsigned char>(caption[c + 1])) == static_cast<unsigned char>(wanted);
          break;
        }
        if (!found) continue;
        T2D_Menu* item = target->Items[size_t(i)];
        target->Set_Hot(i, false);
        if (!item->Opens()) item->Activate(1, true);
        else target->open_with_first_hot(i);
        return;
      }
      display::Message_Beep();
    }
  }
}

// Alt is still held while another key arrives and no menu is open, so the combination is meant for
// the application. Hook_Message then leaves Alt mode and lets the key through.
bool T2D_Menu::Alt_Chord(const QKeyEvent& event) {
  return Alt_Mode && !Menu_Mode && event.key() != Qt::Key_Alt && (event.modifiers() & Qt::AltModifier);
}

// Returns true only for keys the menu has used. Focus and mouse events are watched to close menus
// or drop the highlight, but still go on to their target.
bool T2D_Menu::Hook_Message(QObject* target, QEvent* event) {
  using namespace platform::ui;
  switch (event->type()) {
    case QEvent::FocusIn:
          Close_All();
      Bar_Grey = true;
      update();
      return false;
    case QEvent::ApplicationDeactivate:
          Close_All();
      return false;
    case QEvent::MouseMove:
      if (!dynamic_cast<T2D_Menu*>(target) && Is_Bar() && !Menu_Mode && !Alt_Mode) Set_Hot(-1, false);
      return false;
    case QEvent::MouseButtonPress:
      if (!dynamic_cast<T2D_Menu*>(target) && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        Close_All();
      return false;
    case QEvent::KeyPress: {
      auto* key_event = static_cast<QKeyEvent*>(event);
      const int qt_key = key_event->key();
      if (qt_key == Qt::Key_Alt) {
        if (Menu_Mode || Alt_Mode) {
          Close_All();
        } else if (!key_event->isAutoRepeat()) {
          Alt_Mode = true;
          // Cleared first because Set_Hot ignores an index that is already hot; this way the first
          // item is selected anew, with its On_Select call.
          Set_Hot(-1, false);
          Set_Hot(0, false);
        }
        return true;
      }
      if (qt_key == Qt::Key_Escape) {
        // Read before Close_All resets both flags. With no menu active, Escape is left to the rest
        // of the application.
        const bool handled = Menu_Mode || Alt_Mode;
        Close_All();
        return handled;
      }
      if (Alt_Chord(*key_event)) {
        Close_All();
        return false;
      }
      if (qt_key == Qt::Key_Shift || qt_key == Qt::Key_Control) return false;
      int32_t vk = -1;
      switch (qt_key) {
        case Qt::Key_Left: vk = 37; break;
        case Qt::Key_Up: vk = 38; break;
        case Qt::Key_Right: vk = 39; break;
        case Qt::Key_Down: vk = 40; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: vk = VK_RETURN; break;
        default: vk = virtual_key_of_qt_key(qt_key, key_event->modifiers() & Qt::KeypadModifier);
      }
      if (vk < 0) return false;
      // While a menu is active it takes every key that has a code, even one that matches nothing,
      // so typing does not reach the control behind it.
      if (Menu_Mode || Alt_Mode) {
        Navigate_Key(vk, 1);
        return true;
      }
      const Qt::KeyboardModifiers mods = key_event->modifiers();
      // A bit set of 1 for Shift, 2 for Alt and 4 for Control, so Ctrl+Shift is 5. Find_Shortcut
      // compares it exactly; an extra modifier prevents the match.
      const int32_t shift = (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::AltModifier ? 2 : 0) |
                            (mods & Qt::ControlModifier ? 4 : 0);
      return Find_Shortcut(vk, shift);
    }
    default:
      return false;
  }
}

// ---- Mouse ----

// A press on the menu stays with it (the toolkit's default would hand it on to the parents, whose
// presses close the menus).
void T2D_Menu::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  if (Hover_Menu) Activate(1, false);
  else Close_All();
}

void T2D_Menu::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    if (T2D_Menu* hot = Item(Hot_Index)) hot->Activate(2, true);
    else Activate(2, true);
    return;
  }
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  if (!Hover_Menu) {
    Close_All();
  } else if (rect().contains(event->position().toPoint()) && Menu_Mode) {
    Activate(1, true);
  }
}

void T2D_Menu::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  Hover_Menu = this;
  // Kept for Close_All, which uses it to find the item under a pointer that has not moved.
  last_mouse_ = event->position().toPoint();
  Track_Mouse(last_mouse_);
}

void T2D_Menu::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  // Another menu may already have taken over the hover, and its entry must not be wiped.
  if (Hover_Menu == this) Hover_Menu = nullptr;
}

void T2D_Menu::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Applies to sub-menus shown inside this one: they are widened along with it, but not made
  // narrower.
  for (T2D_Menu* item : Items)
    if (item->parentWidget() == this && item->isVisible() && item->width() < width())
      item->resize(width(), item->height());
}

// ---- Painting ----

void T2D_Menu::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  platform::ui::DeviceCanvas canvas(painter, frame_control);
  try {
    Paint(canvas);
  } catch (const std::exception&) {
    // A failed paint leaves the rest unpainted this time.
  }
}

namespace {

// Passes the image through PNG in memory because load_bitmap takes encoded bytes; PNG is lossless
// and keeps the alpha channel. The caller has to release the handle with delete_object.
platform::ui::GdiHandle bitmap_of(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return platform::ui::load_bitmap(bytes.constData(), size_t(bytes.size()));
}

// Draws image i of a strip (images side by side) with its top-left at (x, y).
void draw_strip_image(platform::ui::Canvas& canvas, const QImage& strip, int32_t images, int32_t index, int32_t x,
                      int32_t y) {
  platform::ui::GdiHandle bitmap = bitmap_of(strip);
  if (!bitmap) return;
  const int32_t w = strip.width() / std::max(1, images);
  // With a strip 32 wide holding 2 images, each is 16 wide and index 1 copies columns 16 to 32.
  canvas.draw_bitmap(bitmap, Rect{w * index, 0, w * index + w, strip.height()},
                     Rect{x, y, x + w, y + strip.height()});
  platform::ui::delete_object(bitmap);
}

}  // namespace

void T2D_Menu::Paint(platform::ui::Canvas& canvas) {
  if (!Paint_Enabled) return;
  if (Items.empty() && Has_Child_Controls()) {
    canvas.fill_rect(Rect{0, 0, width(), height()}, Color);
    return;
  }
  // Cleared only once painting is certain, so a call while disabled keeps the old positions. If
  // painting fails halfway the count stays short, and Item_Bounds computes them again.
  Item_Positions.clear();
  const int32_t w = width(), h = height();
  canvas.fill_rect(Rect{0, 0, w, h}, Color);
  platform::ui::Font menu_font(font());
  const platform::ui::GdiHandle previous = canvas.select_font(menu_font.handle());
  const Metrics m = metrics();
  // Keeps the fonts of single items alive until the end of the paint, since the canvas works with
  // their handles.
  std::vector<std::unique_ptr<platform::ui::Font>> item_fonts;
  const auto font_of_item = [&](const T2D_Menu& item) {
    if (item.Parent_Font) return menu_font.handle();
    item_fonts.push_back(std::make_unique<platform::ui::Font>(item.font()));
    return item_fonts.back()->handle();
  };
  const auto text_colour = [](const T2D_Menu& item) { return item.Parent_Font ? clMenuText : item.Font_Colour; };
  if (Is_Bar()) {
    const int32_t text_y = (h - canvas.text_extent("W").cy) / 2;
    int32_t x = m.average;
    for (int32_t i = 0; i < Count(); ++i) {
      T2D_Menu& item = *Items[size_t(i)];
      // Recorded for hidden items too, so that indexes match those of Items. A hidden item does
      // not advance x, which leaves it an empty range.
      Item_Positions.push_back(x);
      if (!item.Item_Visible) continue;
      const platform::ui::GdiHandle f = font_of_item(item);
      const int32_t iw = Draw_Tagged_Text(canvas, f, 0, item.caption_, text_y, x, false);
      if (item.caption_ == "-") {
        canvas.line({x + iw / 2, text_y}, {x + iw / 2, h - text_y}, clGray);
        canvas.line({x + iw / 2 + 1, text_y}, {x + iw / 2 + 1, h - text_y}, clWhite);
      } else {
        const uint32_t colour = (Bar_Grey || !item.isEnabled()) ? clGray : text_colour(item);
        Draw_Tagged_Text(canvas, f, colour, item.caption_, text_y, x, true);
        if (i == Hot_Index && (Highlight_Style == 0 || Highlight_Style == 3)) {
          const int32_t c = m.average;
          // A light edge at the top left looks raised and a dark one pressed in, so the hot item
          // appears as a button that goes down in menu mode.
          const uint32_t top_left = Menu_Mode ? platform::ui::clBlack : clWhite;
          const uint32_t bottom_right = Menu_Mode ? clWhite : platform::ui::clBlack;
          const int32_t l = x - c / 2, r = x + iw + c / 2;
          canvas.line({l, h - 3}, {l, 2}, top_left);
          canvas.line({l, 2}, {r, 2}, top_left);
          canvas.line({r, 2}, {r, h - 3}, bottom_right);
          canvas.line({r, h - 3}, {l, h - 3}, bottom_right);
        }
      }
      x += iw + m.average;
    }
    Item_Positions.push_back(x);
  } else {
    // Menu_Width has set Image_Column from the widest image; without images the column is as wide
    // as a row is high, or at least the check mark.
    const int32_t column = Image_Column > 0 ? Image_Column : std::max(kMenu_Check, m.row);
    const int32_t x0 = Border_Width + (Ctl3D ? 1 : 0);
    const int32_t text_x = x0 + column;
    const int32_t text_y_offset = (m.row - canvas.text_extent("W").cy) / 2;
    int32_t y = x0;
    for (int32_t i = 0; i < Count(); ++i) {
      T2D_Menu& item = *Items[size_t(i)];
      Item_Positions.push_back(y);
      const int32_t ih = Item_Height(item);
      if (!item.Item_Visible || ih <= 0) {
        if (item.Item_Visible && Is_Docked_Side() && i == Expanded_Index) y += item.height();
        continue;
      }
      const bool hot = i == Hot_Index && item.caption_ != "-" && (Highlight_Style == 0 || Highlight_Style == 2);
      const int32_t glyph_w = item.glyph_.isNull() ? 0 : item.glyph_.width() / item.glyph_images_;
      if (item.caption_ == "-") {
        canvas.line({4, y + ih / 4}, {w - 4, y + ih / 4}, clGray);
        canvas.line({4, y + ih / 4 + 1}, {w - 4, y + ih / 4 + 1}, clWhite);
      } else {
        // The highlight begins to the right of a glyph: with Border_Width 2 and a glyph 16 wide it
        // starts at 2 + 18 = 20.
        if (hot) canvas.fill_rect(Rect{Border_Width + (glyph_w > 0 ? glyph_w + 2 : 0), y, w, y + ih}, clHighlight);
        std::string text = item.caption_;
        if (item.Shortcut_Key != 0)
          text += "\t" + QKeySequence(item.Shortcut_Key).toString().toStdString();
        const uint32_t colour = !item.isEnabled() ? clGray : hot ? clHighlightText : text_colour(item);
        Draw_Tagged_Text(canvas, font_of_item(item), colour, text, y + text_y_offset, text_x, true);
        if (!Is_Docked_Side() && !item.Items.empty())
          canvas.draw_frame_control(Rect{w - kMenu_Check - 1, y + 1, w - 1, y + 1 + kMenu_Check}, DFC_MENU,
                                    DFCS_MENUARROW);
        if (glyph_w > 0) {
          // A strip with more than one image has the look of a disabled item in second place; with
          // a single image that one is used for both.
          const int32_t index = (!item.isEnabled() && item.glyph_images_ > 1) ? 1 : 0;
          draw_strip_image(canvas, item.glyph_, item.glyph_images_, index, Border_Width + 1,
                           y + ih / 2 - item.glyph_.height() / 2);
        } else if (!item.image_.isNull()) {
          draw_strip_image(canvas, item.image_, 1, 0, Border_Width + 1, y + ih / 2 - item.image_.height() / 2);
        } else if (item.checked_) {
          canvas.draw_frame_control(Rect{Border_Width + 1, y + 1, Border_Width + 1 + kMenu_Check, y + 1 + kMenu_Check},
                                    DFC_MENU, item.radio_item_ ? DFCS_MENUBULLET : DFCS_MENUCHECK);
        }
      }
      if (Is_Docked_Side()) {
        canvas.line({0, y + ih - 1}, {0, y}, clWhite);
        canvas.line({0, y}, {w - 1, y}, clWhite);
        canvas.line({w - 1, y}, {w - 1, y + ih - 1}, platform::ui::clBlack);
        canvas.line({w - 1, y + ih - 1}, {0, y + ih - 1}, platform::ui::clBlack);
      }
      y += ih;
      // Leaves the rows below an expanded sub-menu clear of it: a 24-pixel row at y 1 with a
      // 60-pixel sub-menu puts the next row at 85.
      if (Is_Docked_Side() && i == Expanded_Index) y += item.height();
    }
    Item_Positions.push_back(y);
  }
  // Is_Root is tested first because only the other menus are asked for their parent. One expanded
  // inside a docked menu gets no frame of its own.
  if (Ctl3D && (Is_Root() || !Parent_Menu->Is_Docked_Side())) {
    canvas.line({0, h - 1}, {0, 0}, clWhite);
    canvas.line({0, 0}, {w - 1, 0}, clWhite);
    canvas.line({w - 1, 0}, {w - 1, h - 1}, platform::ui::clBlack);
    canvas.line({w - 1, h - 1}, {0, h - 1}, platform::ui::clBlack);
  }
  // The earlier font goes back before the fonts made here are destroyed, so the canvas is not left
  // with a deleted one selected.
  canvas.select_font(previous);
}

}  // namespace app_shell
