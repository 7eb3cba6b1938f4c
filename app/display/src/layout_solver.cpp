/*
 * Computes control rectangles from edge constraints. Solve presets each wrapper's calculators from
 * the present geometry, counts the constraints per direction, resolves the free edges, and finally
 * applies the results. A resolved variable passes its value to its dependents and then to its own
 * calculator; once the calculator knows two values it derives the others and resolves their
 * variables quietly, which carries the propagation on to further controls. Presets and counts must
 * be ready for all wrappers before the first edge resolves, since one call can run through many of
 * them.
 */
#include "layout_solver.h"

#include <string>

#include "app_display/control_properties.h"
#include "app_display/layout.h"
#include "foundation/utility_numbers.h"

namespace display::layout_detail {

namespace {

// Indexed by the calculator's Lower, Upper, Size and Center, so the order must match that enum.
constexpr const char* kCalculatorEdgeNames[4] = {"Lower", "Upper", "Size", "Center"};

constexpr uint32_t bit(int32_t edge) { return 1u << edge; }

}  // namespace

int32_t TConstraint::Compute(int32_t v) const {
  switch (Relation) {
    case Relation_Absolute: return Value;
    case Relation_Less: return v - Value;
    // The product is taken in 64 bits so that it cannot overflow, and the division truncates: 50
    // percent of 333 gives 166.
    case Relation_Percent: return int32_t(int64_t(v) * Value / 100);
    case Relation_Plus:
    case Relation_Offset: return v + Value;
    default: throw ELayout("Unknown relationship");
  }
}

TEdge_Variable::TEdge_Variable(TControl_Wrapper* owner)
    : Serial(foundation::utility::Next_Serial_Number()), notify_(owner) {}

int32_t TEdge_Variable::Value() const {
  if (!Resolved) throw ELayout("Attempted access of non-resolved variable");
  return value_;
}

void TEdge_Variable::Resolve(int32_t value) {
  if (Resolved) throw ELayout("Variable already resolved");
  // Marked before the dependents run, so a chain that leads back here throws instead of recursing
  // without end.
  Resolved = true;
  value_ = Constraint ? Constraint->Compute(value) : value;
  // Depth first: dependents get the value after this edge's own constraint. If this edge becomes
  // 100, a dependent with Relation_Offset 10 becomes 110.
  for (TEdge_Variable* dependent : Dependents) dependent->Resolve(value_);
  if (notify_ && notify_on_) notify_->Edge_Resolved(*this);
}

// Used for values the calculator has already stored; telling the wrapper would assign the same
// edge twice and throw. Only this variable is muted, so its dependents still inform their own
// wrappers.
void TEdge_Variable::Resolve_Quietly(int32_t value) {
  if (Resolved) return;
  const bool was_on = notify_on_;
  notify_on_ = false;
  try {
    Resolve(value);
  } catch (...) {
    // The variable outlives the solve, so a flag left off would silence it in later solves too.
    notify_on_ = was_on;
    throw;
  }
  notify_on_ = was_on;
}

void TEdge_Calculator::Preset(int32_t lower, int32_t upper) {
  Presets[Lower] = lower;
  Presets[Upper] = upper;
  Presets[Size] = upper - lower;
  Presets[Center] = (lower + upper) / 2;
  // Values start as the presets, so a direction without constraints keeps its present position and
  // size.
  for (int32_t i = 0; i < 4; ++i) Values[i] = Presets[i];
  Assigned = 0;
}

void TEdge_Calculator::Assign_And_Tell(int32_t edge, int32_t value) {
  Assign(edge, value);
  if (Notifications[edge]) Notifications[edge]->Resolve_Quietly(Values[edge]);
}

// Records one edge and completes the direction by calling itself through Assign_And_Tell. With
// presets 10 to 60 and Keep_Size, an upper edge of 100 first gives lower 50 from the kept size of
// 50; that nested call then has two edges and derives size 50 and center 75.
void TEdge_Calculator::Assign(int32_t edge, int32_t value) {
  if (Assigned & bit(edge)) throw ELayout(std::string("Duplicate assignment of ") + kCalculatorEdgeNames[edge]);
  Values[edge] = value;
  Assigned |= bit(edge);

  // With the size kept, one given edge is enough: the size (or the lower edge) comes from the
  // preset.
  if (Keep_Size) {
    if (Assigned == bit(Lower)) Assign_And_Tell(Size, Presets[Size]);
    else if (Assigned == bit(Upper)) Assign_And_Tell(Lower, Values[Upper] - Presets[Size]);
    else if (Assigned == bit(Size)) Assign_And_Tell(Lower, Presets[Lower]);
    else if (Assigned == bit(Center)) Assign_And_Tell(Size, Presets[Size]);
  }

  // Read again after the step above: its nested calls may have assigned all four edges, and then
  // no branch below applies.
  const uint32_t set = Assigned;
  if (set == bit(Lower) || set == bit(Size)) {
    // With a single edge known, Upper is only updated and not marked as assigned, so a second
    // given edge can still set or derive it without a duplicate error.
    Values[Upper] = Values[Lower] + Values[Size];
  } else if (set == (bit(Lower) | bit(Upper))) {
    Assign_And_Tell(Size, Values[Upper] - Values[Lower]);
    Assign_And_Tell(Center, (Values[Lower] + Values[Upper]) / 2);
  } else if (set == (bit(Lower) | bit(Size))) {
    Assign_And_Tell(Upper, Values[Lower] + Values[Size]);
    Assign_And_Tell(Center, Values[Lower] + Values[Size] / 2);
  } else if (set == (bit(Upper) | bit(Size))) {
    Assign_And_Tell(Lower, Values[Upper] - Values[Size]);
    Assign_And_Tell(Center, Values[Upper] - Values[Size] / 2);
  } else if (set == bit(Center)) {
    Values[Upper] = 2 * Values[Center] - Values[Lower];
  } else if (set == (bit(Lower) | bit(Center))) {
    Assign_And_Tell(Upper, 2 * Values[Center] - Values[Lower]);
    Assign_And_Tell(Size, 2 * (Values[Center] - Values[Lower]));
  } else if (set == (bit(Upper) | bit(Center))) {
    Assign_And_Tell(Lower, 2 * Values[Center] - Values[Upper]);
    Assign_And_Tell(Size, 2 * (Values[Upper] - Values[Center]));
  } else if (set == (bit(Size) | bit(Center))) {
    Assign_And_Tell(Lower, Values[Center] - Values[Size] / 2);
    Assign_And_Tell(Upper, Values[Center] + Values[Size] / 2);
  }
}

TControl_Wrapper::TControl_Wrapper(QWidget* control, bool ignore_visibility)
    : Control(control), Ignore_Visibility(ignore_visibility) {}

TEdge_Variable& TControl_Wrapper::Variable(int32_t edge) {
  if (!Edges[edge]) {
    Edges[edge] = std::make_unique<TEdge_Variable>(this);
    // Registers the variable so that a value the calculator derives reaches it. Edge 6, for
    // example, uses slot 2 of Y, the size.
    Calculator_Of(edge).Notifications[edge % 4] = Edges[edge].get();
  }
  return *Edges[edge];
}

void TControl_Wrapper::Edge_Resolved(TEdge_Variable& variable) {
  for (int32_t edge = 0; edge < 8; ++edge)
    if (Edges[edge].get() == &variable) {
      Calculator_Of(edge).Assign(edge % 4, variable.Value());
      return;
    }
  throw ELayout("Handler mismatch");
}

// Unlinks the variable in both directions before freeing it, because sources, dependents and the
// calculator all hold raw pointers to it. The dependents' variables stay as free edges.
void TControl_Wrapper::Drop_Variable(int32_t edge) {
  TEdge_Variable* variable = Edges[edge].get();
  if (!variable) return;
  if (variable->Source) std::erase(variable->Source->Dependents, variable);
  // A constraint that took this edge as its source has nothing left to follow: it goes too.
  for (TEdge_Variable* dependent : variable->Dependents) {
    dependent->Source = nullptr;
    dependent->Constraint.reset();
  }
  Calculator_Of(edge).Notifications[edge % 4] = nullptr;
  Edges[edge].reset();
}

bool TControl_Wrapper::Has_Constraint() const {
  for (const auto& edge : Edges)
    if (edge && edge->Constraint) return true;
  return false;
}

// Example: in a layout 180 wide without border, a control at x 10 and 50 wide has its upper X edge
// bound by Relation_Less 10 to the layout's upper X edge. The layout's edge resolves to 180, the
// control's to 170, and the kept size puts its left at 120.
void Solve(std::vector<std::unique_ptr<TControl_Wrapper>>& wrappers, const QRect& client) {
  if (wrappers.empty()) return;

  for (auto& wrapper : wrappers) {
    for (auto& edge : wrapper->Edges)
      if (edge) edge->Resolved = false;
    // Upper edges are position plus extent, so that upper minus lower is the size; QRect::right()
    // would be one less.
    int32_t left = client.x(), top = client.y(), right = client.x() + client.width(),
            bottom = client.y() + client.height();
    if (QWidget* control = wrapper->Control) {
      const QRect bounds = control->geometry();
      left = bounds.x();
      top = bounds.y();
      // Unless visibility is ignored, a hidden control counts as zero wide and high, so controls
      // bound to its far edges close up the gap.
      const bool placed_whole = wrapper->Ignore_Visibility || Control_Visible(control);
      right = placed_whole ? left + bounds.width() : left;
      bottom = placed_whole ? top + bounds.height() : top;
    }
    wrapper->X.Preset(left, right);
    wrapper->Y.Preset(top, bottom);
    wrapper->X.Keep_Size = wrapper->Y.Keep_Size = false;
  }

  for (auto& wrapper : wrappers) {
    wrapper->X_Count = wrapper->Y_Count = 0;
    for (int32_t edge = 0; edge < 8; ++edge)
      if (wrapper->Edges[edge] && wrapper->Edges[edge]->Constraint) ++(edge < 4 ? wrapper->X_Count : wrapper->Y_Count);
    const std::string name = wrapper->Control ? wrapper->Control->objectName().toStdString() : std::string();
    // Two of the four values fix a direction, so a third constraint could contradict them. The
    // exception comes before any setGeometry call, so all controls stay where they were.
    if (wrapper->X_Count > 2) throw ELayout("Too many X constraints for " + name);
    if (wrapper->Y_Count > 2) throw ELayout("Too many Y constraints for " + name);
    wrapper->X.Keep_Size = wrapper->X_Count == 1;
    wrapper->Y.Keep_Size = wrapper->Y_Count == 1;
  }

  // The free edges that others depend on start the propagation with their present values.
  for (auto& wrapper : wrappers) {
    for (int32_t edge = 0; edge < 8; ++edge) {
      // An unconstrained edge in a direction that has a constraint is not free: its calculator
      // derives it once the constrained edge is known.
      const bool free_direction = edge < 4 ? wrapper->X_Count == 0 : wrapper->Y_Count == 0;
      TEdge_Variable* variable = wrapper->Edges[edge].get();
      // The Resolved test is needed because resolving two edges of a direction makes the
      // calculator resolve the others.
      if (free_direction && variable && !variable->Resolved)
        variable->Resolve(wrapper->Calculator_Of(edge).Presets[edge % 4]);
    }
  }

  for (auto& wrapper : wrappers) {
    QWidget* control = wrapper->Control;
    // Controls that serve only as sources are read but not moved.
    if (!control || !wrapper->Has_Constraint()) continue;
    const int32_t left = wrapper->X.Values[TEdge_Calculator::Lower];
    const int32_t top = wrapper->Y.Values[TEdge_Calculator::Lower];
    int32_t width = wrapper->X.Values[TEdge_Calculator::Upper] - left;
    int32_t height = wrapper->Y.Values[TEdge_Calculator::Upper] - top;
    // A hidden control was solved with zero size, so it takes the new position but keeps its real
    // width and height.
    if (!wrapper->Ignore_Visibility && !Control_Visible(control)) {
      width = control->width();
      height = control->height();
    }
    control->setGeometry(left, top, width, height);
  }
}

}  // namespace display::layout_detail
