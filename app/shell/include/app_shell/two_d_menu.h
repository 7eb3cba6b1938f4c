#pragma once
// The two-dimensional menu: one class serves as menu bar, menu item, popup menu and in-place
// expanding menu. A menu is a T2D_Menu whose items are again T2D_Menus; an item with items opens
// them as a popup window or, in a menu docked at the left or right edge, expands them in place
// below itself; an item may instead hold ordinary child controls (a sub-panel), which it then
// shows in place. Items have captions with "&" mnemonics and font tags, shortcuts, glyphs,
// check marks and radio groups, hints, and events for selection, opening and right clicks.
//
// The menu tracks the mouse itself and never keeps the keyboard focus; its owner hands it every
// application event through Hook_Message, which gives the keyboard navigation (Alt, Escape, the
// arrows, Enter, mnemonics, shortcuts).
//
// Popups are top-level tool windows placed inside the desktop area (Desktop_Area, the primary
// screen's available area unless replaced). Under a window system that lets no program place its
// windows (Wayland), popups open in place as in a left-docked menu.
//
// Painting goes through a canvas (Paint), so that a test can record it. Item_Positions is filled
// by painting: the start of every item along the menu's direction (x on bars, y otherwise), and
// the end after the last.
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"

class QKeyEvent;

namespace app_shell {

enum class TMenu_Align { alNone, alTop, alBottom, alLeft, alRight, alClient };

class T2D_Menu : public QWidget {
 public:
  // A root menu (a bar aligned top) on the parent; an item is made with its owner menu as parent
  // and given to it with Add_Item.
  explicit T2D_Menu(QWidget* parent = nullptr);
  ~T2D_Menu() override;

  // 0: hot item framed on bars and highlighted in vertical menus; 1: neither; 2: highlighted in
  // vertical menus only; 3: framed on bars only.
  uint8_t Highlight_Style = 0;
  std::vector<T2D_Menu*> Items;
  T2D_Menu* Parent_Menu = nullptr;
  std::vector<int32_t> Item_Positions;
  int32_t Hot_Index = -1;
  int32_t Expanded_Index = -1;
  bool Paint_Enabled = true;
  // The menu's background (a stored colour; the system menu colour at first).
  uint32_t Color = 0x80000004u;
  bool Ctl3D = true;
  int32_t Border_Width = 0;
  // Key (virtual-key code) and shift state (1 Shift, 2 Alt, 4 Control); 0: none.
  int32_t Shortcut_Key = 0;
  int32_t Shortcut_Shift = 0;
  int32_t Image_Column = 0;
  std::string Hint_Text;
  int32_t Last_Opened = -1;
  bool MDI_Buttons = true;
  // The item's own font (bold, colour) instead of its parent menu's.
  bool Parent_Font = true;
  uint32_t Font_Colour = 0x80000007u;  // the system menu-text colour
  // An item that is not shown in its menu (not painted, skipped by the keys).
  bool Item_Visible = true;

  std::function<void(T2D_Menu* sender, bool& keep_menu)> On_Right_Click;
  // Fired when the item becomes hot, before its sub-menu opens, and after it is shown.
  std::function<void(T2D_Menu* sender)> On_Select, On_Open, On_Opened;
  // The item's click (Execute).
  std::function<void(T2D_Menu* sender)> On_Click;

  // ---- Globals of the menus ----
  // The popups shown, oldest first.
  static std::vector<QPointer<T2D_Menu>> Open_Menus;
  static bool Menu_Mode;
  static bool Alt_Mode;
  static bool Bar_Grey;
  static QPointer<T2D_Menu> Hover_Menu;
  // The area popups stay inside (screen coordinates).
  static std::function<QRect()> Desktop_Area;
  // Whether popups open in place (a window system that places windows itself).
  static bool Popups_In_Place();
  static void Set_Popups_In_Place(bool on);

  // ---- Items ----
  T2D_Menu* Item(int32_t index) const;
  int32_t Count() const { return int32_t(Items.size()); }
  bool Is_Root() const { return Parent_Menu == nullptr; }
  int32_t Index_Of_Item(const T2D_Menu* item) const;
  int32_t Hot_Item_Index() const { return Hot_Index; }
  void Add_Item(T2D_Menu* item);
  void Put_Item(int32_t index, T2D_Menu* item);
  // The item's own child controls (a sub-panel), not counting items.
  bool Has_Child_Controls() const;
  // Whether the item opens something: items of its own or a sub-panel.
  bool Opens() const { return !Items.empty() || Has_Child_Controls(); }

  const std::string& Caption() const { return caption_; }
  void Set_Caption(const std::string& text);
  // The glyph strip (images side by side); the first image is drawn, the second while disabled.
  void Set_Glyph_Button(const QImage& strip, int32_t images);
  const QImage& Glyph() const { return glyph_; }
  int32_t Glyph_Images() const { return glyph_images_; }
  void Set_Image(const QImage& image);
  bool Checked() const { return checked_; }
  void Set_Checked(bool value);
  bool Radio_Item() const { return radio_item_; }
  void Set_Radio_Item(bool value);
  uint8_t Group_Index() const { return group_index_; }
  void Set_Group_Index(uint8_t value);

  TMenu_Align Align() const { return align_; }
  void Set_Align(TMenu_Align align);
  bool Is_Bar() const { return align_ == TMenu_Align::alTop || align_ == TMenu_Align::alBottom; }
  bool Is_Docked_Side() const { return align_ == TMenu_Align::alLeft || align_ == TMenu_Align::alRight; }

  // ---- Sizes ----
  int32_t Item_Height(const T2D_Menu& item) const;
  int32_t Menu_Height() const;
  int32_t Menu_Width() const;
  int32_t Docked_Menu_Height() const;
  void Resize();
  QRect Item_Bounds(int32_t index) const;
  QRect Item_Bounds_Of(const T2D_Menu* item) const;

  // ---- Showing ----
  void Hide_Menu();
  void Show_Menu();
  void Popup_At(int32_t x, int32_t y);
  void Open_Sub_Menu(int32_t index);
  void Close_All();
  void Execute();
  bool Find_Shortcut(int32_t key, int32_t shift);
  // kind 1: the left button or Enter; 2: the right button.
  void Activate(int32_t kind, bool carry_out);
  void Set_Hot(int32_t index, bool open);
  void Navigate_Key(int32_t key, int32_t repeat);
  // The owner's message hook: answers whether the event was handled (eaten).
  bool Hook_Message(QObject* target, QEvent* event);
  // A key pressed with Alt still held after Alt alone entered the keyboard mode (Alt+X, Alt with
  // a letter of the menu bar): a key of the window, not of this menu, which leaves its keyboard
  // mode for it.
  static bool Alt_Chord(const QKeyEvent& event);
  // The mouse tracking for a point in the menu's client coordinates.
  void Track_Mouse(const QPoint& point);

  // Paints the menu (as paintEvent does) onto the canvas.
  void Paint(platform::ui::Canvas& canvas);

  // Hides every popup newer than the menu (nullptr: all but an in-place one).
  static void Close_Popups_Above(T2D_Menu* menu);
  static void Close_All_Popups();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Metrics {
    int32_t text_height = 0, row = 0, average = 0, w_height = 0;
  };
  Metrics metrics() const;
  int32_t caption_width(const T2D_Menu& item) const;
  int32_t check_column() const;
  bool accepts_hot(int32_t index) const;
  // Moves the hot item on (+1) or back (-1), skipping what cannot be hot.
  void move_hot(int32_t direction, bool open);
  void open_with_first_hot(int32_t index);
  void repaint_chain();
  void relayout();
  T2D_Menu* newest_popup() const;
  void reparent_as_popup();
  void reparent_in_place(T2D_Menu* menu);

  std::string caption_;
  QImage glyph_;
  int32_t glyph_images_ = 0;
  QImage image_;
  bool checked_ = false;
  bool radio_item_ = false;
  uint8_t group_index_ = 0;
  TMenu_Align align_ = TMenu_Align::alTop;
  TMenu_Align remembered_align_ = TMenu_Align::alTop;
  bool nested_key_ = false;
  QPoint last_mouse_;
  bool resizing_ = false;
};

}  // namespace app_shell
