#pragma once
// Runs an action when a scope ends, also when an exception passes: the virtual editor's
// flags and counters that a step sets for its duration are put back however the step ends.
namespace display {

template <class Action>
struct TFinally {
  Action action;
  ~TFinally() { action(); }
};
template <class Action>
TFinally(Action) -> TFinally<Action>;

}  // namespace display
