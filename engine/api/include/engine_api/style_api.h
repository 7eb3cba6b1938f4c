/*
 * Engine code builds a wrapper from a style or tab set, which is copied into a member, so client
 * changes touch only that copy and the source object stays as it was. Changes travel back when
 * engine code reads the held object through the matching value accessor. Each wrapper is split
 * into an abstract interface and a concrete class whose short methods forward straight to the held
 * object. Tab sets pass between the two sides as wrappers of their own: a client takes one from a
 * paragraph style, edits it and hands it back with set_tab_set for the edit to count.
 */
#pragma once
// The api wrappers of the formatting objects: the character style that a render interface
// receives with each style change, the paragraph style it receives at each paragraph start, and
// tab sets. Each wrapper holds its engine object by value and ends with it; values cross as flat
// numbers (colours as RGB values, bold and italic as 100 or 0).
#include <cstdint>

#include "engine_api/tapi.h"
#include "engine_render/charstyl.h"
#include "engine_render/parastyl.h"
#include "engine_render/tab_sets.h"

// Clients call through the virtual table, and the order of declarations here sets the slots after
// those inherited from Tapi. Inserting, removing or reordering a method shifts the slots behind it
// and breaks clients already built.
class ENGINE_INTERFACE Tcharacter_style_api_base : public Tapi {
 public:
  virtual uint32_t flags() const = 0;
  virtual uint32_t background() const = 0;
  virtual int32_t blink() const = 0;
  virtual int32_t bold() const = 0;
  virtual const char* font_name() const = 0;
  virtual uint32_t foreground() const = 0;
  virtual int32_t italic() const = 0;
  virtual int32_t point_size() const = 0;
  virtual uint32_t script() const = 0;
  virtual bool strike() const = 0;
  virtual uint32_t underline() const = 0;
  virtual bool set_all_flags(uint32_t value) = 0;
  virtual bool flag_is_set(int32_t index) const = 0;
  virtual bool set_flag(int32_t index, bool value) = 0;
  virtual bool toggle_flag(int32_t index) = 0;
};

// The background and foreground getters are the two defined out of line, while the others hand
// over the style's value directly or map it to a number in place.
class ENGINE_INTERFACE Tcharacter_style_api : public Tcharacter_style_api_base {
 public:
  // A style with every attribute unset.
  Tcharacter_style_api() = default;
  explicit Tcharacter_style_api(const Tcharacter_style& style) : _character_style(style) {}

  uint32_t flags() const override { return _character_style.flags(); }
  uint32_t background() const override;
  // Reads nothing from the style: clients get 0 whatever the style holds.
  int32_t blink() const override { return 0; }
  // A bold style reads 100, not 1, so a client that compares with 1 would miss it; testing for
  // non-zero works.
  int32_t bold() const override { return _character_style.bold() ? 100 : 0; }
  // The name held by the style, valid until the style changes.
  const char* font_name() const override { return _character_style.font_name().c_str(); }
  uint32_t foreground() const override;
  int32_t italic() const override { return _character_style.italic() ? 100 : 0; }
  int32_t point_size() const override { return _character_style.size(); }
  uint32_t script() const override { return _character_style.script(); }
  bool strike() const override { return _character_style.strikethru(); }
  uint32_t underline() const override { return _character_style.underline(); }
  bool set_all_flags(uint32_t value) override { return _character_style.set_all_flags(value); }
  bool flag_is_set(int32_t index) const override { return _character_style.flag_is_set(index); }
  bool set_flag(int32_t index, bool value) override { return _character_style.set_flag(index, value); }
  bool toggle_flag(int32_t index) override { return _character_style.toggle_flag(index); }

  // Refers into the wrapper, so it must not be used after the wrapper has ended; copy the style to
  // keep it longer.
  const Tcharacter_style& character_style_value() const { return _character_style; }

 private:
  // Copying a wrapper copies this style, but the Tapi part of the copy starts with a reference
  // count of 0. Assigning replaces the style and leaves the target's own count alone.
  Tcharacter_style _character_style;
};

// Declared ahead because the paragraph style's methods name pointers to it before its definition
// further down.
class Ttab_set_api;

class ENGINE_INTERFACE Tparagraph_style_api_base : public Tapi {
 public:
  virtual uint32_t get_alignment() const = 0;
  virtual void set_alignment(uint32_t value) = 0;
  virtual uint32_t get_indent() const = 0;
  virtual void set_indent(uint32_t value) = 0;
  virtual uint32_t get_text_direction() const = 0;
  virtual void set_text_direction(uint32_t value) = 0;
  virtual uint32_t get_margin_left() const = 0;
  virtual void set_margin_left(uint32_t value) = 0;
  virtual uint32_t get_margin_right() const = 0;
  virtual void set_margin_right(uint32_t value) = 0;
  virtual uint32_t get_margin_top() const = 0;
  virtual void set_margin_top(uint32_t value) = 0;
  virtual uint32_t get_margin_bottom() const = 0;
  virtual void set_margin_bottom(uint32_t value) = 0;
  virtual uint32_t get_margin_units() const = 0;
  virtual void set_margin_units(uint32_t value) = 0;
  virtual const char* get_name() const = 0;
  virtual void set_name(const char* name) = 0;
  // A new wrapper holding a copy of the style's tab set; the caller owns it.
  virtual Ttab_set_api* get_tab_set() const = 0;
  virtual void set_tab_set(const Ttab_set_api* tabs) = 0;
  virtual void set_default() = 0;
};

// Setters change only the held copy, and a getter called afterwards reads that same copy.
class ENGINE_INTERFACE Tparagraph_style_api : public Tparagraph_style_api_base {
 public:
  // A new style: every attribute unset, empty instance name.
  Tparagraph_style_api() = default;
  explicit Tparagraph_style_api(const Tparagraph_style& style) : _paragraph_style(style) {}

  uint32_t get_alignment() const override { return _paragraph_style.alignment(); }
  void set_alignment(uint32_t value) override;
  // What clients know as the indent is the style's first value; the setter below writes the same
  // one.
  uint32_t get_indent() const override { return _paragraph_style.first(); }
  // The style's setter takes a pointer, here to the by-value parameter, which exists only until
  // this call returns. The margin setters work the same way.
  void set_indent(uint32_t value) override { _paragraph_style.set_first(&value); }
  uint32_t get_text_direction() const override { return _paragraph_style.direction(); }
  void set_text_direction(uint32_t value) override;
  uint32_t get_margin_left() const override { return _paragraph_style.margin_left(); }
  void set_margin_left(uint32_t value) override { _paragraph_style.set_margin_left(&value); }
  uint32_t get_margin_right() const override { return _paragraph_style.margin_right(); }
  void set_margin_right(uint32_t value) override { _paragraph_style.set_margin_right(&value); }
  uint32_t get_margin_top() const override { return _paragraph_style.margin_top(); }
  void set_margin_top(uint32_t value) override { _paragraph_style.set_margin_top(&value); }
  uint32_t get_margin_bottom() const override { return _paragraph_style.margin_bottom(); }
  void set_margin_bottom(uint32_t value) override { _paragraph_style.set_margin_bottom(&value); }
  uint32_t get_margin_units() const override { return _paragraph_style.margin_units(); }
  void set_margin_units(uint32_t value) override;
  // The instance name held by the style, valid until it changes.
  const char* get_name() const override { return _paragraph_style.instance_name_text().c_str(); }
  void set_name(const char* name) override { _paragraph_style.set_instance_name(name); }
  // This and set_tab_set cannot have inline bodies here, since Ttab_set_api is still an incomplete
  // type at this point. Edits to the returned wrapper leave this style unchanged until set_tab_set
  // is called.
  Ttab_set_api* get_tab_set() const override;
  void set_tab_set(const Ttab_set_api* tabs) override;
  void set_default() override { _paragraph_style.set_default(); }

  const Tparagraph_style& paragraph_style_value() const { return _paragraph_style; }

 private:
  Tparagraph_style _paragraph_style;
};

class ENGINE_INTERFACE Ttab_set_api_base : public Tapi {
 public:
  // The parameter is the concrete wrapper and not this interface, because the implementation reads
  // the other's private set directly.
  virtual void assign(const Ttab_set_api* other) = 0;
  virtual void delete_tab(uint32_t index) = 0;
  virtual void insert(uint32_t index, Ttab tab) = 0;
  virtual uint32_t get_count() const = 0;
  virtual void set_count(uint32_t count) = 0;
  virtual uint32_t get_origin() const = 0;
  virtual void set_origin(uint32_t origin) = 0;
  virtual Ttab get_tab(uint32_t index) const = 0;
  virtual void set_tab(uint32_t index, Ttab tab) = 0;
  virtual uint32_t get_units() const = 0;
  virtual void set_units(uint32_t units) = 0;
};

// Indices are the caller's to keep below the count (at most the count for insert).
class ENGINE_INTERFACE Ttab_set_api : public Ttab_set_api_base {
 public:
  Ttab_set_api() = default;
  explicit Ttab_set_api(const Ttab_set& tabs) : _tab_set(tabs) {}

  // The other wrapper must not be null, as the address of its member is passed on. It keeps its
  // own set and its own reference count.
  void assign(const Ttab_set_api* other) override { _tab_set.set(&other->_tab_set); }
  void delete_tab(uint32_t index) override { _tab_set.remove(index); }
  // An index equal to the count appends: with 3 tabs, insert accepts 0 to 3, while get_tab,
  // set_tab and delete_tab accept 0 to 2.
  void insert(uint32_t index, Ttab tab) override { _tab_set.insert(index, &tab); }
  uint32_t get_count() const override { return _tab_set.count(); }
  void set_count(uint32_t count) override { _tab_set.set_count(count); }
  uint32_t get_origin() const override { return _tab_set.origin(); }
  // The cast checks nothing, so the number has to be a value of Ttab_origin; set_units relies on
  // Ttab_units in the same way.
  void set_origin(uint32_t origin) override { _tab_set.set_origin(static_cast<Ttab_origin>(origin)); }
  // The tab comes back by value, so changing it has no effect on the set until it is stored with
  // set_tab.
  Ttab get_tab(uint32_t index) const override { return _tab_set.tab(index); }
  // Overwrites an existing tab in place and never grows the set; use insert or set_count first to
  // make room for another.
  void set_tab(uint32_t index, Ttab tab) override { *_tab_set[index] = tab; }
  uint32_t get_units() const override { return _tab_set.units(); }
  void set_units(uint32_t units) override { _tab_set.set_units(static_cast<Ttab_units>(units)); }

  const Ttab_set& tab_set_value() const { return _tab_set; }

 private:
  Ttab_set _tab_set;
};
