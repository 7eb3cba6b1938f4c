// Character styles.
#include "engine_render/charstyl.h"

#include <memory>

#include "engine_render/style_settings.h"

// Holds one character style as ten attributes (colours, font, size, script, the on/off looks and a
// flag word), and copies, merges, saves and loads them. The whole-style operations hand each
// attribute to its counterpart in the other style, so a new attribute has to be added to every one
// of them. Defaults are gathered in a temporary style and reach the target through the same stored
// record that works use. Apart from the attributes, each object carries a serial number drawn from
// this shared counter.
uint32_t Tcharacter_style::next_serial_number = 0;

namespace {

// The text buffer that font hands out, shared by every character style.
std::string& font_buffer() {
  static std::string buffer;
  return buffer;
}

// The library's colour objects (Black, White, the system colours), ended when the library
// unloads so that no colour object outlives it.
Tcolor_base* colours() {
  // Made on the first call and reused by later ones; the creation can yield null, which is why the
  // destructor tests the pointer.
  static const struct Tholder {
    Tcolor_base* colour = _create_color_default();
    ~Tholder() {
      if (colour) colour->DestroySelf();
    }
  } holder;
  return holder.colour;
}

}  // namespace

// The counter is constant-initialized, so styles built as global objects in other source files
// still draw distinct numbers.
Tcharacter_style::Tcharacter_style() : serial_number(next_serial_number++) {}

// A copy is a new style to anyone comparing serial numbers: it draws its own number and takes only
// the attributes. Use take to carry the number over as well.
Tcharacter_style::Tcharacter_style(const Tcharacter_style& other)
    : Tcharacter_style_base(other), serial_number(next_serial_number++) {
  set(other);
}

Tcharacter_style& Tcharacter_style::operator=(const Tcharacter_style& other) {
  set(other);
  return *this;
}

Tcharacter_style_base& Tcharacter_style::operator=(const Tcharacter_style_base& other) {
  set(other);
  return *this;
}

bool Tcharacter_style::get_background(Tcolor_base* out) const {
  // An unset attribute leaves the caller's colour untouched, and a null out merely asks whether it
  // is set.
  if (_background.valid && out) *out = *_background.value.get();
  return _background.valid;
}

bool Tcharacter_style::get_foreground(Tcolor_base* out) const {
  if (_foreground.valid && out) *out = *_foreground.value.get();
  return _foreground.valid;
}

bool Tcharacter_style::get_font(const char** out) const {
  if (_font.valid && out) *out = font();
  return _font.valid;
}

// The pointer leads into the one shared buffer, so the next font() call on any style, including
// one through get_font, overwrites the text. Copy it before asking a second style. The value is
// returned even when the font is unset.
const char* Tcharacter_style::font() const {
  font_buffer() = _font.value;
  return font_buffer().c_str();
}

void Tcharacter_style::set_auto_foreground() { set_foreground(colours()->Tcolor_WindowText()); }
void Tcharacter_style::set_auto_background() { set_background(colours()->Tcolor_Window()); }

// The colour is copied into the object this attribute already holds; the caller's pointer is not
// kept, and must not be null.
void Tcharacter_style::set_background(const Tcolor_base* value) {
  *_background.value.get() = *value;
  _background.valid = true;
}

void Tcharacter_style::set_foreground(const Tcolor_base* value) {
  *_foreground.value.get() = *value;
  _foreground.valid = true;
}

Tcharacter_style_base& Tcharacter_style::operator+=(const Tcharacter_style_base& base) {
  const Tcharacter_style& o = style_of(base);
  _background += o._background;
  _bold += o._bold;
  _font += o._font;
  _foreground += o._foreground;
  _italic += o._italic;
  _size += o._size;
  _script += o._script;
  _strikethru += o._strikethru;
  _underline += o._underline;
  _flags += o._flags;
  return *this;
}

void Tcharacter_style::set(const Tcharacter_style_base& base) {
  const Tcharacter_style& o = style_of(base);
  _background = o._background;
  _bold = o._bold;
  _font = o._font;
  _foreground = o._foreground;
  _italic = o._italic;
  _size = o._size;
  _script = o._script;
  _strikethru = o._strikethru;
  _underline = o._underline;
  _flags = o._flags;
}

// Unlike assignment, this makes both styles share one serial number.
void Tcharacter_style::take(const Tcharacter_style& other) {
  set(other);
  serial_number = other.serial_number;
}

// Fills in from the other style what this one leaves unset, attribute by attribute; the serial
// number stays.
void Tcharacter_style::set_over(const Tcharacter_style_base& base) {
  const Tcharacter_style& o = style_of(base);
  _background.set_over(o._background);
  _bold.set_over(o._bold);
  _font.set_over(o._font);
  _foreground.set_over(o._foreground);
  _italic.set_over(o._italic);
  _size.set_over(o._size);
  _script.set_over(o._script);
  _strikethru.set_over(o._strikethru);
  _underline.set_over(o._underline);
  _flags.set_over(o._flags);
}

void Tcharacter_style::reset() {
  _background.reset();
  _bold.reset();
  _font.reset();
  _foreground.reset();
  _italic.reset();
  _size.reset();
  _script.reset();
  _strikethru.reset();
  _underline.reset();
  _flags.reset();
}

// The attributes are passed in the same order as in store; changing one list without the other
// would misread records already on file.
uint32_t Tcharacter_style::load(const Tblob_base* blob, uint32_t position) {
  return load_style_record(blob, position, _background, _bold, _font, _foreground, _italic, _size,
                           _script, _strikethru, _underline, _flags);
}

void Tcharacter_style::store(Tblob_base** blob) const {
  // A null *blob is replaced by a new one that the caller must release; if none can be made, *blob
  // stays null and nothing is written.
  if (!*blob) *blob = _create_blob(0, 1024);
  if (!*blob) return;
  store_style_record(*blob, _background, _bold, _font, _foreground, _italic, _size, _script,
                     _strikethru, _underline, _flags);
}

void Tcharacter_style::set_default() {
  Tcharacter_style made;
  made.set_foreground(colours()->Tcolor_Black());
  made.set_background(colours()->Tcolor_White());
  Tpersistent_data_manager_base* pdm = style_settings();
  // Without a settings manager the reader is given a null record.
  Towned_blob record(pdm ? pdm->default_character_style() : nullptr);
  Tsettings_record in(record.get());
  // Each read takes the next field of the record, so these statements must keep its order: bold,
  // font, italic, size, script, strikethru, underline. The colours are not in it and are fixed
  // above as black on white.
  made._bold.set(in.flag());
  made._font.set(in.text());
  made._italic.set(in.flag());
  made._size.set(static_cast<int32_t>(in.number()));
  made._script.set(static_cast<Tscript_type>(in.number()));
  made._strikethru.set(in.flag());
  made._underline.set(static_cast<Tunderline>(in.number()));
  Tblob_base* stored = nullptr;
  made.store(&stored);
  Towned_blob owner(stored);
  // When no blob could be made, this style keeps the attributes it had.
  if (stored) load(stored, 0);
}

// The undefined style is the default style. The stored "Undefined Character Style" value would
// only serve as the blob the default style is written into and loaded back from: storing empties
// it first, so its contents never reach the style. It is therefore not fetched; that fetch was a
// settings-store query for every undefined style run, and nothing another program stores there
// can change the result.
void Tcharacter_style::set_undefined() { set_default(); }

// Changes the bits alone, not whether the flags count as set; the result tells whether any bit is
// on.
bool Tcharacter_style::set_all_flags(uint32_t flags) {
  _flags.value = flags;
  return flags != 0;
}

bool Tcharacter_style::flag_is_set(int32_t bit) const {
  if (bit < 0 || bit >= 32) return false;
  return (_flags.value >> bit) & 1u;
}

bool Tcharacter_style::set_flag(int32_t bit, bool on) {
  // Shifting a 32-bit value by a negative count or by 32 or more is undefined, so such bits are
  // refused. False therefore means either a cleared bit or a refused one.
  if (bit < 0 || bit >= 32) return false;
  if (on)
    _flags.value |= 1u << bit;
  else
    _flags.value &= ~(1u << bit);
  return on;
}

bool Tcharacter_style::toggle_flag(int32_t bit) {
  if (bit < 0 || bit >= 32) return false;
  // With flags 5 (binary 101), toggling bit 0 leaves 4 and returns false; toggling bit 1 instead
  // gives 7 and returns true.
  _flags.value ^= 1u << bit;
  return flag_is_set(bit);
}
