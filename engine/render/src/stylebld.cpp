// The style builder.
#include "engine_render/stylebld.h"

void Tstyle_builder::reset() {
  style.set_default();
  initial.reset();
  for (Tentry& e : entry) {
    e.present = false;
    e.style.reset();
  }
}

void Tstyle_builder::set_initial(const Tcharacter_style& s) {
  initial.take(s);
  _rebuild();
}

// Beginning a priority that is already open replaces its style instead of nesting, so one end
// closes it.
void Tstyle_builder::begin(const Tcharacter_style& s, uint32_t priority) {
  if (priority >= entry.size()) entry.resize(static_cast<size_t>(priority) + 1);
  entry[priority].present = true;
  entry[priority].style.take(s);
  _rebuild();
}

void Tstyle_builder::end(uint32_t priority) {
  if (priority < entry.size()) entry[priority].present = false;
  _rebuild();
}

// Starts over from the defaults, then applies the initial style and the open entries in ascending
// priority: with 2 and 5 open, 5 goes on last.
void Tstyle_builder::_rebuild() {
  style.set_default();
  style += initial;
  for (const Tentry& e : entry)
    if (e.present) style += e.style;
}
