#pragma once
// A container that places its child controls by edge constraints instead of alignment: each
// constraint says that one edge of a control equals a relation of an edge of another control, or
// of the layout's own client area. The solver runs in the align pass, whenever the layout or one
// of its constrained children changes size, place or visibility.
//
// Edges: 0 Left, 1 Right, 2 Width, 3 X-Center (the X edges), 4 Top, 5 Bottom, 6 Height,
// 7 Y-Center (the Y edges). Relations, from the source edge's value v and the constraint's value
// n: 0 gives n (the source only triggers), 1 gives v - n, 2 gives v * n div 100 (rounded toward
// zero), 3 and 4 give v + n.
//
// Per control and direction: no constraint leaves the edges as they are; one keeps the control's
// width (or height); two fix it; three or four are refused when solving.
#include <QWidget>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace display {

namespace layout_detail {
class TControl_Wrapper;
}

enum TLayout_Edge : int32_t {
  Edge_Left = 0,
  Edge_Right = 1,
  Edge_Width = 2,
  Edge_X_Center = 3,
  Edge_Top = 4,
  Edge_Bottom = 5,
  Edge_Height = 6,
  Edge_Y_Center = 7,
};

enum TLayout_Relation : int32_t {
  Relation_Absolute = 0,
  Relation_Less = 1,
  Relation_Percent = 2,
  Relation_Plus = 3,
  Relation_Offset = 4,
};

// Every failure of the layout, with the texts: "Duplicate assignment of " + Lower, Upper, Size or
// Center; "Variable already resolved"; "Attempted access of non-resolved variable"; "Attempt to
// set edge twice"; "Handler mismatch"; "Unknown relationship"; "Too many X constraints for " and
// "Too many Y constraints for " + the control's name; "Inserting an aligned component into a
// TLayout".
class ELayout : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TLayout : public QWidget {
 public:
  // 180 by 180 pixels, the button-face colour, named "TLayout_" and its serial number.
  explicit TLayout(QWidget* parent = nullptr);
  ~TLayout() override;

  int32_t Border_Width() const { return border_width_; }
  // When it changes: stored, the children aligned again, repainted.
  void Set_Border_Width(int32_t width);
  // Read when a control's first constraint is added: invisible controls are then placed like
  // visible ones.
  bool IgnoreVisibility = false;
  int32_t Serial_Number() const { return serial_; }

  // control.edge = relation(source_control.source_edge, value); a null source control stands for
  // the layout's client area. A control edge that already carries a constraint raises "Attempt
  // to set edge twice" and nothing changes.
  void Add_Constraint(QWidget* control, int32_t edge, int32_t value, int32_t source_edge, QWidget* source_control,
                      int32_t relation);
  // Drops the control's constraints, and the constraints of other controls that refer to its
  // edges. A control's constraints also go when it leaves the layout or is destroyed.
  void Remove_Constraints(QWidget* control);
  void Clear_Constraints();
  // Makes the control a child of the layout; a control with an alignment raises "Inserting an
  // aligned component into a TLayout" and stays where it was.
  void Insert_Control(QWidget* control);

  // The align pass over the client area; raises ELayout. Controls placed before a failure keep
  // their new places.
  void Align_Controls();
  // The align pass as the toolkit runs it: a failure is shown as an error.
  void Realign();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  layout_detail::TControl_Wrapper& Wrapper_Of(QWidget* control);
  void Remove_Wrapper(size_t index);
  // Drops the constraints of a control that is going (compared only, never used).
  void Remove_Object(const QObject* object);

  std::vector<std::unique_ptr<layout_detail::TControl_Wrapper>> wrappers_;
  int32_t border_width_ = 0;
  int32_t serial_;
  bool aligning_ = false;
};

}  // namespace display
