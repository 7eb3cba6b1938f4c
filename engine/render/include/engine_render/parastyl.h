#pragma once
// Paragraph styles: alignment, direction, first-line indent, margins, margin units, tab set and
// the name of the paragraph's text type, each optional (priority.h); the instance name is not
// stored.
//
// Stored record (little-endian), written by store and read by load:
//   offset 0   4              L: length of the whole record, these 4 bytes included
//   offset 4   1 or 5         alignment (Talignment)
//   then       1 or 5         direction (Ttext_direction)
//   then       1 or 5 each    first, margin left, margin right, margin top, margin bottom
//   then       1 or 5         margin units (Tmargin_units)
//   then       1, or 1 + set  tabs (set byte; the tab set's stored form, tab_sets.h)
//   then       1 or n+2       text type name (set byte; name and NUL)
// A style with nothing set stores as 14 bytes: L = 14 and ten zero bytes. Loading follows the
// character style's rules (charstyl.h).
#include <cstdint>
#include <string>

#include "engine_api/tapi.h"
#include "engine_render/priority.h"
#include "engine_render/render_interface.h"
#include "engine_render/tab_sets.h"
#include "kvutil/blob.h"

enum Tmargin_units : uint32_t {
  MARGIN_PERCENTAGES = 0,
  MARGIN_POINTS = 1,
  MARGIN_TENTHS = 2,
  MARGIN_PIXELS = 3,
};

class ENGINE_INTERFACE Tparagraph_style_base {
 public:
  virtual bool get_alignment(Talignment* out) const = 0;
  virtual bool get_direction(Ttext_direction* out) const = 0;
  virtual bool get_first(uint32_t* out) const = 0;
  virtual bool get_margin_bottom(uint32_t* out) const = 0;
  virtual bool get_margin_left(uint32_t* out) const = 0;
  virtual bool get_margin_right(uint32_t* out) const = 0;
  virtual bool get_margin_top(uint32_t* out) const = 0;
  virtual bool get_margin_units(Tmargin_units* out) const = 0;
  virtual bool get_tabs(Ttab_set_base* out) const = 0;
  // The name in the class's text buffer (see text_type).
  virtual bool get_text_type(const char** out) const = 0;
  // Each sets the attribute's set flag to valid without touching its value.
  virtual void reset_alignment(bool valid) = 0;
  virtual void reset_direction(bool valid) = 0;
  virtual void reset_first(bool valid) = 0;
  virtual void reset_margin_bottom(bool valid) = 0;
  virtual void reset_margin_left(bool valid) = 0;
  virtual void reset_margin_right(bool valid) = 0;
  virtual void reset_margin_top(bool valid) = 0;
  virtual void reset_margin_units(bool valid) = 0;
  virtual void reset_tabs(bool valid) = 0;
  virtual void reset_text_type(bool valid) = 0;
  virtual void set_alignment(const Talignment* value) = 0;
  virtual void set_direction(const Ttext_direction* value) = 0;
  virtual void set_first(const uint32_t* value) = 0;
  virtual void set_margin_bottom(const uint32_t* value) = 0;
  virtual void set_margin_left(const uint32_t* value) = 0;
  virtual void set_margin_right(const uint32_t* value) = 0;
  virtual void set_margin_top(const uint32_t* value) = 0;
  virtual void set_margin_units(const Tmargin_units* value) = 0;
  virtual void set_tabs(const Ttab_set_base* value) = 0;
  virtual void set_text_type(const char* value) = 0;
  virtual Tparagraph_style_base& operator+=(const Tparagraph_style_base& other) = 0;
  virtual Talignment alignment() const = 0;
  virtual Ttext_direction direction() const = 0;
  virtual uint32_t first() const = 0;
  virtual uint32_t load(const Tblob_base* blob, uint32_t position) = 0;
  virtual uint32_t margin_bottom() const = 0;
  virtual uint32_t margin_left() const = 0;
  virtual uint32_t margin_right() const = 0;
  virtual uint32_t margin_top() const = 0;
  virtual Tmargin_units margin_units() const = 0;
  virtual void reset() = 0;
  virtual void set(const Tparagraph_style_base& other) = 0;
  virtual void set_default() = 0;
  virtual void set_instance_name(const char* name) = 0;
  virtual void set_over(const Tparagraph_style_base& other) = 0;
  virtual void set_undefined() = 0;
  // A null *blob receives a new blob, which the caller destroys.
  virtual TUEC store(Tblob_base** blob) const = 0;
  // The instance name, in one buffer shared by the class until the next call.
  virtual const char* instance_name() const = 0;
  virtual const Ttab_set_base* tabs() const = 0;
  // The text type name, in one buffer shared by the class until the next call.
  virtual const char* text_type() const = 0;
  virtual void DestroySelf() = 0;

 protected:
  Tparagraph_style_base() = default;
  Tparagraph_style_base(const Tparagraph_style_base&) = default;
  ~Tparagraph_style_base() = default;
};

class ENGINE_INTERFACE Tparagraph_style : public Tparagraph_style_base {
 public:
  Tparagraph_style() = default;
  Tparagraph_style(const Tparagraph_style& other) : Tparagraph_style_base(other) { set(other); }
  Tparagraph_style& operator=(const Tparagraph_style& other) {
    set(other);
    return *this;
  }
  virtual ~Tparagraph_style() = default;

  bool get_alignment(Talignment* out) const override { return _alignment.get(out); }
  bool get_direction(Ttext_direction* out) const override { return _direction.get(out); }
  bool get_first(uint32_t* out) const override { return _first.get(out); }
  bool get_margin_bottom(uint32_t* out) const override { return _margin_bottom.get(out); }
  bool get_margin_left(uint32_t* out) const override { return _margin_left.get(out); }
  bool get_margin_right(uint32_t* out) const override { return _margin_right.get(out); }
  bool get_margin_top(uint32_t* out) const override { return _margin_top.get(out); }
  bool get_margin_units(Tmargin_units* out) const override { return _margin_units.get(out); }
  bool get_tabs(Ttab_set_base* out) const override;
  bool get_text_type(const char** out) const override;
  void reset_alignment(bool valid) override { _alignment.valid = valid; }
  void reset_direction(bool valid) override { _direction.valid = valid; }
  void reset_first(bool valid) override { _first.valid = valid; }
  void reset_margin_bottom(bool valid) override { _margin_bottom.valid = valid; }
  void reset_margin_left(bool valid) override { _margin_left.valid = valid; }
  void reset_margin_right(bool valid) override { _margin_right.valid = valid; }
  void reset_margin_top(bool valid) override { _margin_top.valid = valid; }
  void reset_margin_units(bool valid) override { _margin_units.valid = valid; }
  void reset_tabs(bool valid) override { _tabs.valid = valid; }
  void reset_text_type(bool valid) override { _text_type.valid = valid; }
  void set_alignment(const Talignment* value) override { _alignment.set(*value); }
  void set_direction(const Ttext_direction* value) override { _direction.set(*value); }
  void set_first(const uint32_t* value) override { _first.set(*value); }
  void set_margin_bottom(const uint32_t* value) override { _margin_bottom.set(*value); }
  void set_margin_left(const uint32_t* value) override { _margin_left.set(*value); }
  void set_margin_right(const uint32_t* value) override { _margin_right.set(*value); }
  void set_margin_top(const uint32_t* value) override { _margin_top.set(*value); }
  void set_margin_units(const Tmargin_units* value) override { _margin_units.set(*value); }
  void set_tabs(const Ttab_set_base* value) override;
  void set_text_type(const char* value) override { _text_type.set(value ? value : ""); }
  Tparagraph_style_base& operator+=(const Tparagraph_style_base& other) override;
  Talignment alignment() const override { return _alignment.value; }
  Ttext_direction direction() const override { return _direction.value; }
  uint32_t first() const override { return _first.value; }
  uint32_t load(const Tblob_base* blob, uint32_t position) override;
  uint32_t margin_bottom() const override { return _margin_bottom.value; }
  uint32_t margin_left() const override { return _margin_left.value; }
  uint32_t margin_right() const override { return _margin_right.value; }
  uint32_t margin_top() const override { return _margin_top.value; }
  Tmargin_units margin_units() const override { return _margin_units.value; }
  void reset() override;
  // Every attribute with the optional value's =, and the instance name.
  void set(const Tparagraph_style_base& other) override;
  // Alignment, direction, first, the margins and the text type from the persistent data
  // manager's default paragraph style, the tab set's set flag from its tab byte (the tabs
  // themselves and the margin units untouched), then once through a fresh stored record.
  void set_default() override;
  void set_instance_name(const char* name) override { _instance_name = name ? name : ""; }
  void set_over(const Tparagraph_style_base& other) override;
  void set_undefined() override;
  TUEC store(Tblob_base** blob) const override;
  const char* instance_name() const override;
  const Ttab_set_base* tabs() const override { return &_tabs.value; }
  const char* text_type() const override;
  void DestroySelf() override { delete this; }

  // The engine's own forms: texts held by the style itself, and the tab set by value.
  const std::string& instance_name_text() const { return _instance_name; }
  const std::string& text_type_name() const { return _text_type.value; }
  const Ttab_set& tab_set() const { return _tabs.value; }
  bool tabs_set() const { return _tabs.valid; }

 private:
  Tpriority<Talignment> _alignment;
  Tpriority<Ttext_direction> _direction;
  Tpriority<uint32_t> _first;
  Tpriority<uint32_t> _margin_left;
  Tpriority<uint32_t> _margin_right;
  Tpriority<uint32_t> _margin_top;
  Tpriority<uint32_t> _margin_bottom;
  Tpriority<Tmargin_units> _margin_units;
  Ttab_set_priority _tabs;
  Tstring_priority _text_type;
  std::string _instance_name;
};

inline const Tparagraph_style& style_of(const Tparagraph_style_base& base) {
  return static_cast<const Tparagraph_style&>(base);
}
