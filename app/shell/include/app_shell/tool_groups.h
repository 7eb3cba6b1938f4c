#pragma once
// Tool groups: the content of a toolbar as a tree of named groups. Each group holds, in order,
// controls, gaps (TSpacer), gaps with a line across (TSpacer_Line) and sub-groups. A group is
// addressed by a path of names joined by "\" ("parent\name"), compared without letter case;
// it can be hidden as a whole (its controls hide with it, but it keeps its room across the
// toolbar), made stretchable (stretchable groups share the free width of the main window), run
// horizontally or vertically, and scale its content by a percentage.
//
// Layout places the items from the group's origin inside its margins; a sub-group is followed by
// the group's spacing when it has content, and the spacing after the last one is taken back.
// Distribute hands the free width to the stretchable groups in equal shares before a layout.
#include <QObject>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"

namespace app_shell {

class TVLDR_Toolbar;
class TTool_Group_List;

// A gap in a group; its laid-out size is Width x Scale / 100 by Height x Scale / 100. Every
// spacer is in the global spacer list while it lives.
class TSpacer : public QObject {
 public:
  explicit TSpacer(QObject* owner = nullptr);
  ~TSpacer() override;
  int32_t Height = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Serial = 0;
  bool Spacer_Visible = true;
  int32_t Scale = 100;
  int32_t Laid_Out_Width() const { return Width * Scale / 100; }
  int32_t Laid_Out_Height() const { return Height * Scale / 100; }
};

// A gap with a black vertical line across its middle.
class TSpacer_Line : public TSpacer {
 public:
  explicit TSpacer_Line(QObject* owner = nullptr) : TSpacer(owner) {}
};

// The live spacers, in creation order; applying the preferences sets their size.
const std::vector<TSpacer*>& Spacer_List();
// Every spacer's width and height := size.
void Set_Spacer_Sizes(int32_t size);

// The red marker of a spacer while toolbars are customised; it can be dragged like a button.
class TSpacer_Button : public QToolButton {
 public:
  explicit TSpacer_Button(QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QPoint pressed_at_;
};

// Dragging a button or spacer marker onto a toolbar: the control being dragged (nullptr when
// none), and the start of a drag once the mouse has moved the toolkit's drag distance from
// where it was pressed.
QPointer<QWidget>& Dragged_Tool();
void Drag_Tool_If_Moved(QWidget* control, const QPoint& pressed_at, const QPoint& now);

// The panel where buttons on no toolbar wait (the command shell's tool panel).
QWidget* Button_Pool();
// Puts a button back into the pool (the pool is never shown; the button keeps its own visibility).
void Return_To_Button_Pool(QWidget* control);

// A group of a toolbar: a plain object (a toolbar holds a few thousand of them), freed with the
// group that made it; a toolbar holds its root groups.
class TTool_Group_List {
 public:
  // One item of a group: a control, a spacer or a sub-group (exactly one is set).
  struct Item {
    QPointer<QWidget> Control;
    TSpacer* Spacer = nullptr;
    TTool_Group_List* Group = nullptr;
    bool operator==(const Item&) const = default;
  };

  TTool_Group_List();
  ~TTool_Group_List();
  TTool_Group_List(const TTool_Group_List&) = delete;
  TTool_Group_List& operator=(const TTool_Group_List&) = delete;

  bool Accept_Drop = false;
  bool Stretch = false;
  int32_t Spacing = 0;
  int32_t Content_Height = 0;
  int32_t Origin_X = 0;
  int32_t Margin_Left = 0, Margin_Top = 0, Margin_Right = 0, Margin_Bottom = 0;
  int32_t Overall_Height = 0, Overall_Width = 0;
  int32_t Scale = 100;
  std::string Group_Name;  // lower case
  TVLDR_Toolbar* Toolbar = nullptr;
  TTool_Group_List* Parent_Group = nullptr;
  int32_t Serial = 0;
  int32_t Origin_Y = 0;
  bool Vertical = false;
  bool Group_Visible = false;
  int32_t Content_Width = 0;

  const std::vector<Item>& Items() const { return items_; }

  // Appends the component (a control, spacer or group) when it is not an item yet, scaled to
  // the group's scale; a spacer button is never added.
  void Add_Item(QWidget* control);
  void Add_Item(TSpacer* spacer);
  void Add_Item(TTool_Group_List* group);
  // Adds to the group of the path (empty: this group) and grows the running sizes; false for
  // nullptr or a path that names no group.
  bool Add(QWidget* control, const std::string& path = {});
  bool Add(TSpacer* spacer, const std::string& path = {});
  // Inserts the control just before or after the target item (a spacer button becomes a spacer
  // of its size first); nothing when the target is no item of this group.
  void Insert_Next_To(QWidget* control, QWidget* target, bool before);
  void Remove_Item(QWidget* control);
  // The control's item moves to that position (the end when the group holds fewer); nothing
  // when the control is no item of this group.
  void Move_Item(QWidget* control, size_t index);
  // A spacer button removes the spacer at its position; a button leaves the group it is in
  // (this group or a sub-group) and goes back to the button pool.
  void Remove_Button(QWidget* button);
  // Empties the tree: controls back to the pool, spacers freed, groups kept but emptied.
  void Clear();

  TTool_Group_List* Make_Group_Path(const std::string& path);
  TTool_Group_List* Find_Group_By_Path(const std::string& path) const;
  TTool_Group_List* Find_Group_By_Name(const std::string& name) const;
  TTool_Group_List* Group_Of_Control(const QWidget* control) const;
  QWidget* Find_Button_By_Command(int32_t category, int32_t number) const;

  void Set_Vertical(bool value);
  void Set_Visible(bool value);
  void Show_Controls();
  // The group and all its ancestors are visible.
  bool Shown() const;
  bool Set_Stretch_By_Path(const std::string& path, bool value);
  bool Set_Visible_By_Path(const std::string& path, bool value);
  void Set_Scale(int32_t percent);
  bool Is_Stretchable() const;
  int32_t Natural_Width() const;
  void Distribute(int32_t available);
  void Layout();
  void Enter_Customising();
  void Leave_Customising();
  void Draw_Spacer_Lines(platform::ui::Canvas& canvas) const;

 private:
  bool add_here(QWidget* control);
  void grow(int32_t w, int32_t h);
  void scale_control(QWidget* control);
  bool holds(const Item& item) const;
  std::vector<Item> items_;
  // The sub-groups made by Make_Group_Path.
  std::vector<std::unique_ptr<TTool_Group_List>> made_;
};

// Speed buttons of every kind (the program's, caption buttons and the toolkit's) and labels:
// the controls whose width follows the scale.
bool Is_Speed_Button(const QWidget* control);
bool Is_Label(const QWidget* control);

}  // namespace app_shell
