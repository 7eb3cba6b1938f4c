#pragma once
// The style builder: the character style in force at a point of a render. It is the user's
// default character style, overlaid by the paragraph's initial style, overlaid by every style
// open at the moment in ascending order of priority, so that the highest open priority wins for
// each attribute it sets.
#include <cstdint>
#include <vector>

#include "engine_render/charstyl.h"

class Tstyle_builder {
 public:
  struct Tentry {
    bool present = false;
    Tcharacter_style style;
  };

  Tstyle_builder() { reset(); }

  // The current style becomes the default; the initial style and every entry are unset (the
  // number of entries stays).
  void reset();
  // The paragraph's initial style (its attributes and serial number), then a rebuild.
  void set_initial(const Tcharacter_style& s);
  // Opens a style at a priority, growing the entries as needed; a priority already open is
  // replaced silently.
  void begin(const Tcharacter_style& s, uint32_t priority);
  // Closes the priority. A priority beyond the entries (a closing code with no opening one)
  // changes nothing.
  void end(uint32_t priority);

  operator Tcharacter_style() const { return style; }
  const Tcharacter_style& current() const { return style; }
  size_t entry_count() const { return entry.size(); }
  bool is_open(uint32_t priority) const { return priority < entry.size() && entry[priority].present; }

 private:
  void _rebuild();

  Tcharacter_style initial;
  Tcharacter_style style;
  std::vector<Tentry> entry;
};
