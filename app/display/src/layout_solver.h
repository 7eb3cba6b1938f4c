#pragma once
// The layout's solver, private to it: per control a wrapper with two edge calculators (X and Y)
// and up to eight edge variables, one for each edge that takes part in a constraint. A solve
// presets the calculators from the controls' rectangles, resolves the variables by propagation
// from the free edges, and lets each calculator complete its four values from the two it was
// given (or one, with the size kept).
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

namespace display::layout_detail {

// One constraint: its relation and its value.
struct TConstraint {
  int32_t Relation;
  int32_t Value;
  // The target edge's value for the source edge's value; "Unknown relationship" for a relation
  // outside 0 .. 4.
  int32_t Compute(int32_t source_value) const;
};

class TControl_Wrapper;

// One edge of one control during a solve.
class TEdge_Variable {
 public:
  explicit TEdge_Variable(TControl_Wrapper* owner);

  bool Resolved = false;
  // The source variable and the constraint that binds this one (none for a free edge).
  TEdge_Variable* Source = nullptr;
  std::unique_ptr<TConstraint> Constraint;
  // The targets of the constraints whose source is this variable, in the order they were added.
  std::vector<TEdge_Variable*> Dependents;
  int32_t Serial;

  // "Attempted access of non-resolved variable" before the variable is resolved.
  int32_t Value() const;
  // Marks it resolved with the value (through its constraint when it has one), resolves its
  // dependents with the result, then tells its wrapper. "Variable already resolved" the second
  // time.
  void Resolve(int32_t value);
  // The same from the calculator: nothing when resolved already, and the wrapper is not told.
  void Resolve_Quietly(int32_t value);

 private:
  TControl_Wrapper* notify_;
  bool notify_on_ = true;
  int32_t value_ = 0;
};

// The four values of one direction of one control.
class TEdge_Calculator {
 public:
  enum : int32_t { Lower = 0, Upper = 1, Size = 2, Center = 3 };

  int32_t Values[4] = {};
  int32_t Presets[4] = {};
  uint32_t Assigned = 0;
  bool Keep_Size = false;
  // The variable to tell when the calculator assigns an edge itself.
  TEdge_Variable* Notifications[4] = {};

  // Presets all four values from the edges; nothing assigned.
  void Preset(int32_t lower, int32_t upper);
  // Stores an edge given from outside (a variable resolved), then completes the others.
  void Assign(int32_t edge, int32_t value);

 private:
  void Assign_And_Tell(int32_t edge, int32_t value);
};

class TControl_Wrapper {
 public:
  // control: nullptr for the layout itself.
  TControl_Wrapper(QWidget* control, bool ignore_visibility);

  QWidget* const Control;
  TEdge_Calculator X, Y;
  const bool Ignore_Visibility;
  int32_t X_Count = 0, Y_Count = 0;
  std::unique_ptr<TEdge_Variable> Edges[8];

  TEdge_Calculator& Calculator_Of(int32_t edge) { return edge < 4 ? X : Y; }
  // The edge's variable, made when missing.
  TEdge_Variable& Variable(int32_t edge);
  // The notification of a variable: assigns its edge in the calculator; "Handler mismatch" for a
  // variable that is none of the eight.
  void Edge_Resolved(TEdge_Variable& variable);
  // The variable leaves its edge (freed).
  void Drop_Variable(int32_t edge);
  bool Has_Constraint() const;
};

// The solve over the wrappers (the layout's client rectangle already shrunk by its border).
void Solve(std::vector<std::unique_ptr<TControl_Wrapper>>& wrappers, const QRect& client);

}  // namespace display::layout_detail
