#pragma once
// Character styles: colours, bold, font, italic, size, script, strike-through, underline and 32
// flag bits, each optional (priority.h), so that text types and paragraph types can lay one style
// over another.
//
// Stored record (little-endian), written by store and read by load:
//   offset 0   4            L: length of the whole record, these 4 bytes included
//   offset 4   1 or 5       background (set byte; colour value)
//   then       1 or 2       bold
//   then       1 or n+2     font (set byte; name and NUL)
//   then       1 or 5       foreground
//   then       1 or 2       italic
//   then       1 or 5       size (signed)
//   then       1 or 5       script (Tscript_type)
//   then       1 or 2       strike-through
//   then       1 or 5       underline (Tunderline)
//   then       1 or 5       flags
// A style with nothing set stores as 14 bytes: L = 14 and ten zero bytes. A shorter record (of an
// older version) leaves the attributes after its end as they were; a record is outside input, and
// a length past the blob's end or a font name without its NUL ends the load there.
#include <cstdint>
#include <string>

#include "engine_api/tapi.h"
#include "engine_render/priority.h"
#include "kvutil/blob.h"
#include "kvutil/colour.h"

enum Tscript_type : uint32_t { SCRIPT_Normal = 0, SCRIPT_Subscript = 1, SCRIPT_Superscript = 2 };
enum Tunderline : uint32_t { UNDERLINE_None = 0, UNDERLINE_Single = 1, UNDERLINE_Double = 2 };

class ENGINE_INTERFACE Tcharacter_style_base {
 public:
  virtual bool get_background(Tcolor_base* out) const = 0;
  virtual bool get_bold(bool* out) const = 0;
  // The font name in the class's text buffer (see font).
  virtual bool get_font(const char** out) const = 0;
  virtual bool get_foreground(Tcolor_base* out) const = 0;
  virtual bool get_italic(bool* out) const = 0;
  virtual bool get_size(int32_t* out) const = 0;
  virtual bool get_script(Tscript_type* out) const = 0;
  virtual bool get_strikethru(bool* out) const = 0;
  virtual bool get_underline(Tunderline* out) const = 0;
  virtual void set_auto_foreground() = 0;
  virtual void set_auto_background() = 0;
  virtual void set_background(const Tcolor_base* value) = 0;
  virtual void set_bold(const bool* value) = 0;
  virtual void set_font(const char* value) = 0;
  virtual void set_foreground(const Tcolor_base* value) = 0;
  virtual void set_italic(const bool* value) = 0;
  virtual void set_size(const int32_t* value) = 0;
  virtual void set_script(const Tscript_type* value) = 0;
  virtual void set_strikethru(const bool* value) = 0;
  virtual void set_underline(const Tunderline* value) = 0;
  // Each sets the attribute's set flag to valid without touching its value.
  virtual void reset_background(bool valid) = 0;
  virtual void reset_bold(bool valid) = 0;
  virtual void reset_font(bool valid) = 0;
  virtual void reset_foreground(bool valid) = 0;
  virtual void reset_italic(bool valid) = 0;
  virtual void reset_size(bool valid) = 0;
  virtual void reset_script(bool valid) = 0;
  virtual void reset_strikethru(bool valid) = 0;
  virtual void reset_underline(bool valid) = 0;
  virtual Tcharacter_style_base& operator+=(const Tcharacter_style_base& other) = 0;
  virtual Tcharacter_style_base& operator=(const Tcharacter_style_base& other) = 0;
  virtual Tcolor_base* background() = 0;
  // The font name, in one buffer shared by the class until the next call.
  virtual const char* font() const = 0;
  virtual Tcolor_base* foreground() = 0;
  virtual bool bold() const = 0;
  virtual bool italic() const = 0;
  virtual bool strikethru() const = 0;
  virtual Tunderline underline() const = 0;
  virtual int32_t size() const = 0;
  virtual Tscript_type script() const = 0;
  virtual uint32_t load(const Tblob_base* blob, uint32_t position) = 0;
  virtual void reset() = 0;
  virtual void set(const Tcharacter_style_base& other) = 0;
  virtual void set_default() = 0;
  virtual void set_over(const Tcharacter_style_base& other) = 0;
  virtual void set_undefined() = 0;
  // A null *blob receives a new blob, which the caller destroys.
  virtual void store(Tblob_base** blob) const = 0;
  virtual uint32_t flags() const = 0;
  virtual bool set_all_flags(uint32_t flags) = 0;
  virtual bool flag_is_set(int32_t bit) const = 0;
  virtual bool set_flag(int32_t bit, bool on) = 0;
  virtual bool toggle_flag(int32_t bit) = 0;
  virtual void DestroySelf() = 0;

 protected:
  Tcharacter_style_base() = default;
  Tcharacter_style_base(const Tcharacter_style_base&) = default;
  ~Tcharacter_style_base() = default;
};

class ENGINE_INTERFACE Tcharacter_style : public Tcharacter_style_base {
 public:
  Tcharacter_style();
  // Takes every attribute of the other; the copy has its own serial number.
  Tcharacter_style(const Tcharacter_style& other);
  Tcharacter_style& operator=(const Tcharacter_style& other);
  virtual ~Tcharacter_style() = default;

  bool get_background(Tcolor_base* out) const override;
  bool get_bold(bool* out) const override { return _bold.get(out); }
  bool get_font(const char** out) const override;
  bool get_foreground(Tcolor_base* out) const override;
  bool get_italic(bool* out) const override { return _italic.get(out); }
  bool get_size(int32_t* out) const override { return _size.get(out); }
  bool get_script(Tscript_type* out) const override { return _script.get(out); }
  bool get_strikethru(bool* out) const override { return _strikethru.get(out); }
  bool get_underline(Tunderline* out) const override { return _underline.get(out); }
  // Window Text and Window, the system's colours.
  void set_auto_foreground() override;
  void set_auto_background() override;
  void set_background(const Tcolor_base* value) override;
  void set_bold(const bool* value) override { _bold.set(*value); }
  void set_font(const char* value) override { _font.set(value ? value : ""); }
  void set_foreground(const Tcolor_base* value) override;
  void set_italic(const bool* value) override { _italic.set(*value); }
  void set_size(const int32_t* value) override { _size.set(*value); }
  void set_script(const Tscript_type* value) override { _script.set(*value); }
  void set_strikethru(const bool* value) override { _strikethru.set(*value); }
  void set_underline(const Tunderline* value) override { _underline.set(*value); }
  void reset_background(bool valid) override { _background.valid = valid; }
  void reset_bold(bool valid) override { _bold.valid = valid; }
  void reset_font(bool valid) override { _font.valid = valid; }
  void reset_foreground(bool valid) override { _foreground.valid = valid; }
  void reset_italic(bool valid) override { _italic.valid = valid; }
  void reset_size(bool valid) override { _size.valid = valid; }
  void reset_script(bool valid) override { _script.valid = valid; }
  void reset_strikethru(bool valid) override { _strikethru.valid = valid; }
  void reset_underline(bool valid) override { _underline.valid = valid; }
  Tcharacter_style_base& operator+=(const Tcharacter_style_base& other) override;
  Tcharacter_style_base& operator=(const Tcharacter_style_base& other) override;
  Tcolor_base* background() override { return _background.value.get(); }
  const char* font() const override;
  Tcolor_base* foreground() override { return _foreground.value.get(); }
  bool bold() const override { return _bold.value; }
  bool italic() const override { return _italic.value; }
  bool strikethru() const override { return _strikethru.value; }
  Tunderline underline() const override { return _underline.value; }
  int32_t size() const override { return _size.value; }
  Tscript_type script() const override { return _script.value; }
  // Reads the record at offset 0 of the blob (its length L from the first four bytes), loading
  // the attributes in order while the position is below L; returns the position after them.
  uint32_t load(const Tblob_base* blob, uint32_t position) override;
  void reset() override;
  void set(const Tcharacter_style_base& other) override;
  // The user's default style: foreground Black, background White, the rest from the persistent
  // data manager's default character style (style_settings.h); flags unset.
  void set_default() override;
  void set_over(const Tcharacter_style_base& other) override;
  // The default, passed once through the manager's undefined character style.
  void set_undefined() override;
  void store(Tblob_base** blob) const override;
  uint32_t flags() const override { return _flags.value; }
  bool set_all_flags(uint32_t flags) override;
  bool flag_is_set(int32_t bit) const override;
  bool set_flag(int32_t bit, bool on) override;
  bool toggle_flag(int32_t bit) override;
  void DestroySelf() override { delete this; }

  // The engine's own forms: the font name in the style itself, the stored record as bytes, and
  // whether the flags are set.
  const std::string& font_name() const { return _font.value; }
  bool flags_set() const { return _flags.valid; }
  void set_flags_valid(bool valid) { _flags.valid = valid; }
  uint32_t serial() const { return serial_number; }
  // Takes the other's attributes (each with the optional value's =) and its serial number.
  void take(const Tcharacter_style& other);

 private:
  Tcolor_priority _background;
  Tpriority<bool> _bold;
  Tstring_priority _font;
  Tcolor_priority _foreground;
  Tpriority<bool> _italic;
  Tpriority<int32_t> _size;
  Tpriority<Tscript_type> _script;
  Tpriority<bool> _strikethru;
  Tpriority<Tunderline> _underline;
  Tpriority<uint32_t> _flags;
  uint32_t serial_number;

  static uint32_t next_serial_number;
};

// The style behind a base made by this engine.
inline const Tcharacter_style& style_of(const Tcharacter_style_base& base) {
  return static_cast<const Tcharacter_style&>(base);
}
