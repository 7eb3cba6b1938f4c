/*
 * A widget that positions controls by constraints between their edges. Add_Constraint only records
 * a constraint as linked edge variables held in per-control wrappers; Align_Controls hands all
 * wrappers to the solver, which moves the controls. Resizes, border changes and geometry or
 * visibility changes of child controls lead to Realign, which solves again and shows an ELayout in
 * a message box. The aligning_ flag keeps the solver's own moves from starting another solve. A
 * control's wrapper goes when the control is removed from the layout or destroyed.
 */
#include "app_display/layout.h"

#include <QChildEvent>
#include <QPainter>

#include "app_display/control_properties.h"
#include "foundation/utility_numbers.h"
#include "layout_solver.h"
#include "platform/msgbox.h"

namespace display {

using layout_detail::TControl_Wrapper;

TLayout::TLayout(QWidget* parent) : QWidget(parent), serial_(foundation::utility::Next_Serial_Number()) {
  resize(180, 180);
  setBackgroundRole(QPalette::Button);
  // paintEvent fills the area inside the frame itself, so Qt's automatic fill stays off.
  setAutoFillBackground(false);
  setObjectName(QString("TLayout_%1").arg(serial_));
}

// Runs while wrappers_ still exists. QWidget's destructor deletes the children afterwards, and by
// then no filter or destroyed connection leads back here.
TLayout::~TLayout() { Clear_Constraints(); }

void TLayout::Set_Border_Width(int32_t width) {
  if (width == border_width_) return;
  border_width_ = width;
  Realign();
  update();
}

// Finds the control's wrapper or makes one. A null control stands for the layout itself and gets
// neither event filter nor connection.
TControl_Wrapper& TLayout::Wrapper_Of(QWidget* control) {
  for (auto& wrapper : wrappers_)
    if (wrapper->Control == control) return *wrapper;
  wrappers_.push_back(std::make_unique<TControl_Wrapper>(control, IgnoreVisibility));
  if (control) {
    control->installEventFilter(this);
    // A source control may live outside the layout, where no child notification reports its
    // end: its constraints go when it does, so that no solve reads a control that is gone.
    QObject::connect(control, &QObject::destroyed, this, [this](QObject* gone) { Remove_Object(gone); });
  }
  return *wrappers_.back();
}

void TLayout::Add_Constraint(QWidget* control, int32_t edge, int32_t value, int32_t source_edge,
                             QWidget* source_control, int32_t relation) {
  // Edges 0 to 3 belong to X and 4 to 7 to Y, each in the order lower, upper, size, center; edge 5
  // is the upper Y edge, the bottom.
  if (edge < 0 || edge > 7 || source_edge < 0 || source_edge > 7) throw ELayout("Handler mismatch");
  TControl_Wrapper& target_wrapper = Wrapper_Of(control);
  // Looks at Edges directly, since Variable() would create the edge. An edge that exists only as a
  // source for others may still get a constraint.
  if (target_wrapper.Edges[edge] && target_wrapper.Edges[edge]->Constraint) throw ELayout("Attempt to set edge twice");
  // This may append to wrappers_, but target_wrapper stays valid: the vector moves its
  // unique_ptrs, not the wrappers they own.
  layout_detail::TEdge_Variable& source = Wrapper_Of(source_control).Variable(source_edge);
  layout_detail::TEdge_Variable& target = target_wrapper.Variable(edge);
  // Both are the same object only when control and edge match, which would make an edge follow
  // itself.
  if (&source == &target) throw ELayout("Attempt to set edge twice");
  source.Dependents.push_back(&target);
  target.Source = &source;
  target.Constraint = std::make_unique<layout_detail::TConstraint>(layout_detail::TConstraint{relation, value});
}

void TLayout::Remove_Wrapper(size_t index) {
  TControl_Wrapper& wrapper = *wrappers_[index];
  // The variables go first, because other wrappers hold raw pointers to them; constraints
  // elsewhere that used this control as their source are dropped with them.
  for (int32_t edge = 0; edge < 8; ++edge) wrapper.Drop_Variable(edge);
  if (wrapper.Control) {
    wrapper.Control->removeEventFilter(this);
    QObject::disconnect(wrapper.Control, &QObject::destroyed, this, nullptr);
  }
  wrappers_.erase(wrappers_.begin() + std::ptrdiff_t(index));
}

void TLayout::Remove_Constraints(QWidget* control) { Remove_Object(control); }

void TLayout::Remove_Object(const QObject* object) {
  // The object may be half destroyed already: it is only compared, never used as a widget.
  for (size_t i = 0; i < wrappers_.size(); ++i)
    if (wrappers_[i]->Control && static_cast<const QObject*>(wrappers_[i]->Control) == object) {
      Remove_Wrapper(i);
      return;
    }
}

void TLayout::Clear_Constraints() {
  while (!wrappers_.empty()) Remove_Wrapper(wrappers_.size() - 1);
}

void TLayout::Insert_Control(QWidget* control) {
  // Checked before setParent, so a refused control keeps its old parent.
  if (Control_Align(control) != alNone) throw ELayout("Inserting an aligned component into a TLayout");
  // Qt hides a widget when its parent changes, so a control that was visible has to be shown
  // again.
  control->setParent(this);
}

void TLayout::Align_Controls() {
  // The solver's setGeometry calls send move and resize events back through eventFilter; a nested
  // call returns here.
  if (aligning_) return;
  aligning_ = true;
  try {
    // With a 180 by 180 layout and a border of 2, the controls are solved against a rectangle at
    // (2, 2) that is 176 wide and high.
    layout_detail::Solve(wrappers_, rect().adjusted(border_width_, border_width_, -border_width_, -border_width_));
  } catch (...) {
    // Without this reset a single failed solve would turn every later call into an early return.
    aligning_ = false;
    throw;
  }
  aligning_ = false;
}

// Used from event handlers, through which Qt does not support throwing, so an ELayout ends here as
// a message. Callers that want the exception call Align_Controls.
void TLayout::Realign() {
  try {
    Align_Controls();
  } catch (const ELayout& error) {
    platform::message_box(error.what(), "Error", platform::MB_OK | platform::MB_ICONERROR);
  }
}

bool TLayout::event(QEvent* event) {
  if (event->type() == QEvent::ChildAdded) {
    // A child put here directly (not through Insert_Control) cannot be refused any more; its
    // alignment is reported as the failure it is.
    QObject* child = static_cast<QChildEvent*>(event)->child();
    if (child->isWidgetType() && Control_Align(static_cast<QWidget*>(child)) != alNone)
      platform::message_box("Inserting an aligned component into a TLayout", "Error",
                            platform::MB_OK | platform::MB_ICONERROR);
  } else if (event->type() == QEvent::ChildRemoved) {
    // A control moved to another parent loses its constraints here, and so do the controls that
    // used it as a source.
    Remove_Object(static_cast<QChildEvent*>(event)->child());
  }
  return QWidget::event(event);
}

bool TLayout::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
      // Only direct children start a solve. A source control outside the layout is read at its
      // current position the next time something else does. Showing and hiding count because a
      // hidden control may be solved with zero size.
      if (!aligning_ && watched->parent() == this) Realign();
      break;
    default: break;
  }
  // The event is only observed; the base result lets the control handle it as usual.
  return QWidget::eventFilter(watched, event);
}

void TLayout::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Realign();
}

void TLayout::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colours = palette();
  const QRect area = rect();
  // A raised frame: highlight on the top and left, shadow on the bottom and right.
  for (int32_t i = 0; i < border_width_; ++i) {
    const QRect ring = area.adjusted(i, i, -i - 1, -i - 1);
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(ring.topLeft(), ring.topRight());
    painter.drawLine(ring.topLeft(), ring.bottomLeft());
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawLine(ring.bottomLeft(), ring.bottomRight());
    painter.drawLine(ring.topRight(), ring.bottomRight());
  }
  painter.fillRect(area.adjusted(border_width_, border_width_, -border_width_, -border_width_),
                   colours.color(backgroundRole()));
}

}  // namespace display
