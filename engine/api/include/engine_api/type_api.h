#pragma once
// The api wrappers of the named types of a reference work: paragraph types and text types. Each
// holds its type by value, made for a work, a name and a resolve flag (the type's `set`).
//
// Slot layout of the C-linkage table (slots 0 to 3 are those of Tapi: destructor, api_destroy,
// api_attach, api_detach):
//
// Tparagraph_type_api
//   4 get_alignment        5 set_alignment        6 get_based_on         7 set_based_on
//   8 get_indent           9 set_indent          10 get_margin_left     11 set_margin_left
//  12 get_margin_right    13 set_margin_right    14 get_margin_top      15 set_margin_top
//  16 get_margin_bottom   17 set_margin_bottom   18 get_margin_units    19 set_margin_units
//  20 get_tab_set         21 set_tab_set         22 get_text_direction  23 set_text_direction
//  24 get_text_type       25 set_text_type       26 add_normal          27 assign
//  28 name                29 alignment_set       30 indent_set          31 margin_left_set
//  32 margin_right_set    33 margin_top_set      34 margin_bottom_set   35 margin_units_set
//  36 tabs_set            37 text_direction_set  38 text_type_set       39 reset_alignment
//  40 reset_indent        41 reset_margin_left   42 reset_margin_right  43 reset_margin_top
//  44 reset_margin_bottom 45 reset_margin_units  46 reset_tabs          47 reset_text_direction
//  48 reset_text_type
// Every change except add_normal ends with the type's update_cache, so that the renderer
// resolves the type again.
//
// Ttext_type_api
//   4 get_background       5 set_background       6 get_bold             7 set_bold
//   8 get_font_name        9 set_font_name       10 get_foreground      11 set_foreground
//  12 get_italic          13 set_italic          14 get_point_size      15 set_point_size
//  16 get_script          17 set_script          18 get_strikethru      19 set_strikethru
//  20 get_underline       21 set_underline       22 get_based_on        23 set_based_on
//  24 add_normal          25 assign              26 background_set      27 bold_set
//  28 font_set            29 foreground_set      30 italic_set          31 point_size_set
//  32 script_set          33 strike_set          34 underline_set       35 background_reset
//  36 bold_reset          37 font_reset          38 foreground_reset    39 italic_reset
//  40 point_size_reset    41 script_reset        42 strikethru_reset    43 underline_reset
//  44 flags               45 set_all_flags       46 flag_is_set         47 set_flag
//  48 toggle_flag
// Colours cross as RGB values; the background and foreground read 0xFFFFFFFF ("automatic") when
// they equal the system's window and window-text colours. Every setter (flags included) ends
// with update_cache; every reset marks the type unresolved.
//
// Texts (names, based-on names, font names) point into the type, valid until that attribute
// changes or the wrapper ends.
#include <cstdint>
#include <string>

#include "engine_api/style_api.h"
#include "engine_render/paragraph_type.h"
#include "engine_render/text_type.h"

class ENGINE_INTERFACE Tparagraph_type_api : public Tapi {
 public:
  Tparagraph_type_api(uint32_t work, const char* name, bool resolve);

  virtual uint32_t get_alignment();
  virtual void set_alignment(uint32_t value);
  virtual const char* get_based_on();
  virtual void set_based_on(const char* name);
  virtual uint32_t get_indent();
  virtual void set_indent(uint32_t value);
  virtual uint32_t get_margin_left();
  virtual void set_margin_left(uint32_t value);
  virtual uint32_t get_margin_right();
  virtual void set_margin_right(uint32_t value);
  virtual uint32_t get_margin_top();
  virtual void set_margin_top(uint32_t value);
  virtual uint32_t get_margin_bottom();
  virtual void set_margin_bottom(uint32_t value);
  virtual uint32_t get_margin_units();
  virtual void set_margin_units(uint32_t value);
  // A new wrapper holding a copy of the type's tab set; the caller owns it.
  virtual Ttab_set_api* get_tab_set();
  virtual void set_tab_set(const Ttab_set_api* tabs);
  virtual uint32_t get_text_direction();
  virtual void set_text_direction(uint32_t value);
  virtual const char* get_text_type();
  virtual void set_text_type(const char* name);
  virtual void add_normal();
  virtual void assign(const Tparagraph_type_api* other);
  virtual const char* name();
  virtual bool alignment_set();
  virtual bool indent_set();
  virtual bool margin_left_set();
  virtual bool margin_right_set();
  virtual bool margin_top_set();
  virtual bool margin_bottom_set();
  virtual bool margin_units_set();
  virtual bool tabs_set();
  virtual bool text_direction_set();
  virtual bool text_type_set();
  virtual void reset_alignment();
  virtual void reset_indent();
  virtual void reset_margin_left();
  virtual void reset_margin_right();
  virtual void reset_margin_top();
  virtual void reset_margin_bottom();
  virtual void reset_margin_units();
  virtual void reset_tabs();
  virtual void reset_text_direction();
  virtual void reset_text_type();

  const Tparagraph_type& paragraph_type_value() const { return _paragraph_type; }

 private:
  // Runs the change, then hands the type to the cache.
  template <class Change>
  void changed(Change change) {
    change(_paragraph_type);
    _paragraph_type.update_cache();
  }

  Tparagraph_type _paragraph_type;
};

class ENGINE_INTERFACE Ttext_type_api : public Tapi {
 public:
  static constexpr uint32_t AUTOMATIC_COLOUR = 0xFFFFFFFFu;

  Ttext_type_api(uint32_t work, const char* name, bool resolve);

  virtual uint32_t get_background();
  virtual void set_background(uint32_t rgb);
  virtual bool get_bold();
  virtual void set_bold(bool value);
  virtual const char* get_font_name();
  virtual void set_font_name(const char* name);
  virtual uint32_t get_foreground();
  virtual void set_foreground(uint32_t rgb);
  virtual bool get_italic();
  virtual void set_italic(bool value);
  virtual int32_t get_point_size();
  virtual void set_point_size(int32_t value);
  virtual uint32_t get_script();
  virtual void set_script(uint32_t value);
  virtual bool get_strikethru();
  virtual void set_strikethru(bool value);
  virtual uint32_t get_underline();
  virtual void set_underline(uint32_t value);
  virtual const char* get_based_on();
  virtual void set_based_on(const char* name);
  virtual void add_normal();
  virtual void assign(const Ttext_type_api* other);
  virtual bool background_set();
  virtual bool bold_set();
  virtual bool font_set();
  virtual bool foreground_set();
  virtual bool italic_set();
  virtual bool point_size_set();
  virtual bool script_set();
  virtual bool strike_set();
  virtual bool underline_set();
  virtual void background_reset();
  virtual void bold_reset();
  virtual void font_reset();
  virtual void foreground_reset();
  virtual void italic_reset();
  virtual void point_size_reset();
  virtual void script_reset();
  virtual void strikethru_reset();
  virtual void underline_reset();
  virtual uint32_t flags();
  virtual bool set_all_flags(uint32_t value);
  virtual bool flag_is_set(int32_t index);
  virtual bool set_flag(int32_t index, bool value);
  virtual bool toggle_flag(int32_t index);

  const Ttext_type& text_type_value() const { return _text_type; }

 private:
  template <class Change>
  auto changed(Change change) {
    if constexpr (std::is_void_v<decltype(change(_text_type))>) {
      change(_text_type);
      _text_type.update_cache();
    } else {
      auto result = change(_text_type);
      _text_type.update_cache();
      return result;
    }
  }

  Ttext_type _text_type;
};
