// Colours, their names and the library's named colour objects.
#include <cstdio>
#include <new>

#include "kvutil/colour.h"

namespace kvutil {

namespace {

// Keeps a colour as one 32-bit value and turns it into channels, display colours and names. With
// the top bit set, the rest is an index into a fixed table of system colours; otherwise red, green
// and blue fill the three low bytes, red lowest. The colour objects share one library object,
// built on first use, which owns the name table and 45 ready-made colours. base_initialize puts
// the names into that table, and name lookup and as_string then work through it by position. The
// exported creators return separate objects that the caller ends with DestroySelf.
constexpr uint32_t SYSTEM_BIT = 0x80000000u;
// Equals rgb_value(255, 0, 0), since red is the lowest byte. It also serves as the answer when a
// name cannot be looked up.
constexpr uint32_t RED_VALUE = 0x0000FFu;

// Nothing is masked, so each part must be 0 to 255 or it spills into the next byte. For example
// (58, 110, 165) gives 58 + 28160 + 10813440 = 10841658, which is 0xA56E3A.
constexpr uint32_t rgb_value(uint32_t r, uint32_t g, uint32_t b) { return r + g * 256 + b * 65536; }

// The name table's 45 names, at these positions.
const char* const COLOUR_NAMES[45] = {
    "ACTIVE BORDER", "ACTIVE CAPTION", "APP WORKSPACE", "BACKGROUND", "BUTTON FACE",
    "BUTTON HIGHLIGHT", "BUTTON SHADOW", "BUTTON TEXT", "CAPTION TEXT", "3D DARK SHADOW",
    "DESKTOP", "3D FACE", "GRAY TEXT", "HIGHLIGHT", "3D HIGHLIGHT", "HIGHLIGHT TEXT",
    "INACTIVE BORDER", "INACTIVE CAPTION", "INACTIVE CAPTION TEXT", "INFO BACKGROUND",
    "INFO TEXT", "3D LIGHT", "MENU", "MENU TEXT", "SCROLLBAR", "3D SHADOW", "WINDOW",
    "WINDOW FRAME", "WINDOW TEXT",
    "BLACK", "MAROON", "GREEN", "OLIVE", "NAVY", "PURPLE", "TEAL", "SILVER", "GRAY", "RED",
    "LIME", "YELLOW", "BLUE", "FUCHSIA", "AQUA", "WHITE"};

// The web colours of name positions 29 to 44.
const uint32_t NAMED_WEB_COLOURS[16] = {
    rgb_value(0, 0, 0),       rgb_value(128, 0, 0),   rgb_value(0, 128, 0),
    rgb_value(128, 128, 0),   rgb_value(0, 0, 128),   rgb_value(128, 0, 128),
    rgb_value(0, 128, 128),   rgb_value(192, 192, 192), rgb_value(128, 128, 128),
    rgb_value(255, 0, 0),     rgb_value(0, 255, 0),   rgb_value(255, 255, 0),
    rgb_value(0, 0, 255),     rgb_value(255, 0, 255), rgb_value(0, 255, 255),
    rgb_value(255, 255, 255)};

// The colour of name position k: the system colour with index k for the first 29 names, the
// web colour for the others, red for any other position.
uint32_t colour_of_position(uint32_t k) {
  if (k <= 28) return SYSTEM_BIT | k;
  // Position 29 is the first web name, hence the offset: RED stands at 38 and takes entry 9,
  // rgb_value(255, 0, 0).
  if (k <= 44) return NAMED_WEB_COLOURS[k - 29];
  return RED_VALUE;
}

// The display colours of the system's standard scheme, by display-colour index; an index
// without a colour gives black.
uint32_t system_colour(uint32_t index) {
  static const uint32_t scheme[] = {
      rgb_value(212, 208, 200),  // 0 scrollbar
      rgb_value(58, 110, 165),   // 1 background (desktop)
      rgb_value(10, 36, 106),    // 2 active caption
      rgb_value(128, 128, 128),  // 3 inactive caption
      rgb_value(212, 208, 200),  // 4 menu
      rgb_value(255, 255, 255),  // 5 window
      rgb_value(0, 0, 0),        // 6 window frame
      rgb_value(0, 0, 0),        // 7 menu text
      rgb_value(0, 0, 0),        // 8 window text
      rgb_value(255, 255, 255),  // 9 caption text
      rgb_value(212, 208, 200),  // 10 active border
      rgb_value(212, 208, 200),  // 11 inactive border
      rgb_value(128, 128, 128),  // 12 application workspace
      rgb_value(10, 36, 106),    // 13 highlight
      rgb_value(255, 255, 255),  // 14 highlight text
      rgb_value(212, 208, 200),  // 15 button face
      rgb_value(128, 128, 128),  // 16 button shadow
      rgb_value(128, 128, 128),  // 17 gray text
      rgb_value(0, 0, 0),        // 18 button text
      rgb_value(212, 208, 200),  // 19 inactive caption text
      rgb_value(255, 255, 255),  // 20 button highlight
      rgb_value(64, 64, 64),     // 21 3D dark shadow
      rgb_value(212, 208, 200),  // 22 3D light
      rgb_value(0, 0, 0),        // 23 info text
      rgb_value(255, 255, 225),  // 24 info background
      rgb_value(0, 0, 0),        // 25 (none)
      rgb_value(0, 0, 128),      // 26 hot light
      rgb_value(166, 202, 240),  // 27 active caption gradient
      rgb_value(192, 192, 192),  // 28 inactive caption gradient
      rgb_value(49, 106, 197),   // 29 menu highlight
      rgb_value(212, 208, 200),  // 30 menu bar
  };
  // The bound comes from the array itself: with 31 entries, index 30 is the last one with a colour
  // and 31 gives 0.
  return index < sizeof scheme / sizeof scheme[0] ? scheme[index] : 0;
}

uint32_t next_colour_serial() {
  static uint32_t counter = 0;
  return counter++;
}

class Tcolor;

// What the library keeps from load to unload: the name table and the named colour objects.
struct ColourLibrary {
  ColourLibrary();
  ~ColourLibrary();
  Iunsorted_string_table* names = nullptr;
  // Owned, and indexed by NamedIndex rather than by name position: red is entry 11 here but
  // position 38 in COLOUR_NAMES.
  Tcolor* named[45] = {};
};

ColourLibrary& library();

// Accessor order of the named colours: web colours, then system colours, each with its value.
enum NamedIndex : uint32_t {
  // The order must match NAMED_VALUES entry for entry, because ColourLibrary's constructor pairs
  // the two by number alone. N_YELLOW is 15, and the system values begin at 16 with
  // N_ACTIVE_BORDER.
  N_AQUA, N_BLACK, N_BLUE, N_FUCHSIA, N_GRAY, N_GREEN, N_LIME, N_MAROON, N_NAVY, N_OLIVE,
  N_PURPLE, N_RED, N_SILVER, N_TEAL, N_WHITE, N_YELLOW,
  N_ACTIVE_BORDER, N_ACTIVE_CAPTION, N_APP_WORKSPACE, N_BACKGROUND, N_BUTTON_FACE,
  N_BUTTON_HIGHLIGHT, N_BUTTON_SHADOW, N_BUTTON_TEXT, N_CAPTION_TEXT, N_DARK_SHADOW_3D,
  N_DESKTOP, N_FACE_3D, N_GRAY_TEXT, N_HIGHLIGHT, N_HIGHLIGHT_3D, N_HIGHLIGHT_TEXT,
  N_INACTIVE_BORDER, N_INACTIVE_CAPTION, N_INACTIVE_CAPTION_TEXT, N_INFO_BACKGROUND,
  N_INFO_TEXT, N_LIGHT_3D, N_MENU, N_MENU_TEXT, N_SCROLLBAR, N_SHADOW_3D, N_WINDOW,
  N_WINDOW_FRAME, N_WINDOW_TEXT,
};

const uint32_t NAMED_VALUES[45] = {
    rgb_value(0, 255, 255),   rgb_value(0, 0, 0),       rgb_value(0, 0, 255),
    rgb_value(255, 0, 255),   rgb_value(128, 128, 128), rgb_value(0, 128, 0),
    rgb_value(0, 255, 0),     rgb_value(128, 0, 0),     rgb_value(0, 0, 128),
    rgb_value(128, 128, 0),   rgb_value(128, 0, 128),   rgb_value(255, 0, 0),
    rgb_value(192, 192, 192), rgb_value(0, 128, 128),   rgb_value(255, 255, 255),
    rgb_value(255, 255, 0),
    // System colours, by the system's display-colour index.
    SYSTEM_BIT | 10, SYSTEM_BIT | 2,  SYSTEM_BIT | 12, SYSTEM_BIT | 1,  SYSTEM_BIT | 15,
    SYSTEM_BIT | 20, SYSTEM_BIT | 16, SYSTEM_BIT | 18, SYSTEM_BIT | 9,  SYSTEM_BIT | 21,
    SYSTEM_BIT | 1,  SYSTEM_BIT | 15, SYSTEM_BIT | 17, SYSTEM_BIT | 13, SYSTEM_BIT | 20,
    SYSTEM_BIT | 14, SYSTEM_BIT | 11, SYSTEM_BIT | 3,  SYSTEM_BIT | 19, SYSTEM_BIT | 24,
    SYSTEM_BIT | 23, SYSTEM_BIT | 22, SYSTEM_BIT | 4,  SYSTEM_BIT | 7,  SYSTEM_BIT | 0,
    SYSTEM_BIT | 16, SYSTEM_BIT | 5,  SYSTEM_BIT | 6,  SYSTEM_BIT | 8};

// Works in two steps, from name to position in the table and from position to value. A null name
// or a missing table gives red, as does any position above 44.
uint32_t colour_of_name(const char* name) {
  Iunsorted_string_table* names = library().names;
  if (name == nullptr || names == nullptr) return RED_VALUE;
  return colour_of_position(names->index(name));
}

// One colour: a value that can be reassigned and a mark that says who owns the object. Channels,
// display colour and name are worked out from value_ at each call, so a new value needs no other
// update.
class Tcolor final : public Tcolor_base {
 public:
  // Runs for the named colours while library() is still building its object, so it must not call
  // library() itself: re-entering the initialisation of a local static is undefined behaviour.
  explicit Tcolor(uint32_t value, bool owned_by_library = false)
      : value_(value), serial_(next_colour_serial()), library_owned_(owned_by_library) {}

  Tcolor_base& operator=(uint32_t value) override {
    value_ = value;
    return *this;
  }
  Tcolor_base& operator=(const char* name) override {
    value_ = colour_of_name(name);
    return *this;
  }
  // Takes over the value alone. The ownership mark stays, so assigning a named colour to a
  // caller's object does not make that object library-owned.
  Tcolor_base& operator=(const Tcolor_base& other) override {
    value_ = other.value();
    return *this;
  }
  // Compares stored values, not displayed ones: system colour 5 shows as white, yet differs from
  // rgb_value(255, 255, 255) because of its top bit.
  bool operator==(const Tcolor_base& other) override { return value_ == other.value(); }
  bool operator!=(const Tcolor_base& other) override { return value_ != other.value(); }
  bool operator==(uint32_t value) override { return value_ == value; }
  bool operator!=(uint32_t value) override { return value_ != value; }
  // Goes through the name positions in order and returns the first name whose colour equals value_
  // exactly; without a match it writes the channels as numbers. Once the names are in place,
  // 0x0000FF gives RED, while rgb_value(1, 2, 3) gives "RGB: 1, 2, 3". The text lies inside the
  // object, so it lasts only until the next call or the object's end.
  const char* as_string() override {
    Iunsorted_string_table* names = library().names;
    if (names != nullptr) {
      for (uint32_t k = 0; k < 45 && k < names->count(); ++k) {
        if (colour_of_position(k) == value_) {
          const char* name = (*names)[k];
          if (name != nullptr) {
            std::snprintf(text_, sizeof text_, "%s", name);
            return text_;
          }
        }
      }
    }
    // The channels go through rgb(), so a system colour that matches no name, such as index 30, is
    // written as its display colour, "RGB: 212, 208, 200".
    std::snprintf(text_, sizeof text_, "RGB: %u, %u, %u", red(), green(), blue());
    return text_;
  }
  uint32_t blue() override { return rgb() >> 16 & 0xFF; }
  void DestroySelf() override {
    if (!library_owned_) delete this;  // the named colours belong to the library
  }
  uint32_t green() override { return rgb() >> 8 & 0xFF; }
  bool is_system() override { return (value_ & SYSTEM_BIT) != 0; }
  uint32_t palette_index() override { return value_ & 0xFFFF; }
  uint32_t red() override { return rgb() & 0xFF; }
  // Only the top bit is removed before the lookup, so 0x80000100 asks for index 256 and gets
  // black. A plain value is returned whole, including any bits above the three channels.
  uint32_t rgb() override { return is_system() ? system_colour(value_ & ~SYSTEM_BIT) : value_; }
  uint32_t value() const override { return value_; }
  uint32_t set(uint32_t value) override { return value_ = value; }
  // Fills the shared name table, so a call on one colour object serves them all.
  // colour_of_position picks a colour by the place of its name, which is why the names must go in
  // exactly in COLOUR_NAMES order.
  void base_initialize() override {
    Iunsorted_string_table* names = library().names;
    if (names == nullptr) return;
    names->remove_all();  // a second call keeps the names at their positions
    for (const char* name : COLOUR_NAMES) names->add(name);
  }
  Iunsorted_string_table* base_color_names() override { return library().names; }
  // This accessor and those below return the library's own objects. Every caller gets the same
  // one, so assigning to it changes what later callers see, and DestroySelf on it does nothing.
  Tcolor_base* Tcolor_Aqua() override { return named(N_AQUA); }
  Tcolor_base* Tcolor_Black() override { return named(N_BLACK); }
  Tcolor_base* Tcolor_Blue() override { return named(N_BLUE); }
  Tcolor_base* Tcolor_Fuchsia() override { return named(N_FUCHSIA); }
  Tcolor_base* Tcolor_Gray() override { return named(N_GRAY); }
  Tcolor_base* Tcolor_Green() override { return named(N_GREEN); }
  Tcolor_base* Tcolor_Lime() override { return named(N_LIME); }
  Tcolor_base* Tcolor_Maroon() override { return named(N_MAROON); }
  Tcolor_base* Tcolor_Navy() override { return named(N_NAVY); }
  Tcolor_base* Tcolor_Olive() override { return named(N_OLIVE); }
  Tcolor_base* Tcolor_Purple() override { return named(N_PURPLE); }
  Tcolor_base* Tcolor_Red() override { return named(N_RED); }
  Tcolor_base* Tcolor_Silver() override { return named(N_SILVER); }
  Tcolor_base* Tcolor_Teal() override { return named(N_TEAL); }
  Tcolor_base* Tcolor_White() override { return named(N_WHITE); }
  Tcolor_base* Tcolor_Yellow() override { return named(N_YELLOW); }
  Tcolor_base* Tcolor_ActiveBorder() override { return named(N_ACTIVE_BORDER); }
  Tcolor_base* Tcolor_ActiveCaption() override { return named(N_ACTIVE_CAPTION); }
  Tcolor_base* Tcolor_AppWorkspace() override { return named(N_APP_WORKSPACE); }
  Tcolor_base* Tcolor_Background() override { return named(N_BACKGROUND); }
  Tcolor_base* Tcolor_ButtonFace() override { return named(N_BUTTON_FACE); }
  Tcolor_base* Tcolor_ButtonHighlight() override { return named(N_BUTTON_HIGHLIGHT); }
  Tcolor_base* Tcolor_ButtonShadow() override { return named(N_BUTTON_SHADOW); }
  Tcolor_base* Tcolor_ButtonText() override { return named(N_BUTTON_TEXT); }
  Tcolor_base* Tcolor_CaptionText() override { return named(N_CAPTION_TEXT); }
  Tcolor_base* Tcolor_DarkShadow3d() override { return named(N_DARK_SHADOW_3D); }
  Tcolor_base* Tcolor_Desktop() override { return named(N_DESKTOP); }
  Tcolor_base* Tcolor_Face3d() override { return named(N_FACE_3D); }
  Tcolor_base* Tcolor_GrayText() override { return named(N_GRAY_TEXT); }
  Tcolor_base* Tcolor_Highlight() override { return named(N_HIGHLIGHT); }
  Tcolor_base* Tcolor_Highlight3d() override { return named(N_HIGHLIGHT_3D); }
  Tcolor_base* Tcolor_HighlightText() override { return named(N_HIGHLIGHT_TEXT); }
  Tcolor_base* Tcolor_InactiveBorder() override { return named(N_INACTIVE_BORDER); }
  Tcolor_base* Tcolor_InactiveCaption() override { return named(N_INACTIVE_CAPTION); }
  Tcolor_base* Tcolor_InactiveCaptionText() override { return named(N_INACTIVE_CAPTION_TEXT); }
  Tcolor_base* Tcolor_InfoBackground() override { return named(N_INFO_BACKGROUND); }
  Tcolor_base* Tcolor_InfoText() override { return named(N_INFO_TEXT); }
  Tcolor_base* Tcolor_Light3d() override { return named(N_LIGHT_3D); }
  Tcolor_base* Tcolor_Menu() override { return named(N_MENU); }
  Tcolor_base* Tcolor_MenuText() override { return named(N_MENU_TEXT); }
  Tcolor_base* Tcolor_Scrollbar() override { return named(N_SCROLLBAR); }
  Tcolor_base* Tcolor_Shadow3d() override { return named(N_SHADOW_3D); }
  Tcolor_base* Tcolor_Window() override { return named(N_WINDOW); }
  Tcolor_base* Tcolor_WindowFrame() override { return named(N_WINDOW_FRAME); }
  Tcolor_base* Tcolor_WindowText() override { return named(N_WINDOW_TEXT); }

  // Deletes the object whatever its ownership mark says; meant for ColourLibrary's destructor.
  void end() { delete this; }

 private:
  static Tcolor_base* named(NamedIndex i) { return library().named[i]; }

  uint32_t value_;
  [[maybe_unused]] uint32_t serial_;
  bool library_owned_;
  char text_[64] = {};  // long enough for "RGB: 4294967295, 4294967295, 4294967295" and any name
};

ColourLibrary::ColourLibrary() {
  names = _create_unsrttbl(0, 1);  // case-insensitive, duplicates allowed
  for (uint32_t k = 0; k < 45; ++k) named[k] = new Tcolor(NAMED_VALUES[k], true);
}

ColourLibrary::~ColourLibrary() {
  // DestroySelf would skip these objects because they are marked as library-owned, so end() is
  // needed to free them.
  for (Tcolor* c : named) c->end();
  if (names != nullptr) names->DestroySelf();
}

// Made on first use (so that the string tables it builds on are ready) and ended when the
// library unloads.
ColourLibrary& library() {
  static ColourLibrary instance;
  return instance;
}

}  // namespace

}  // namespace kvutil

// Value 0 is black. The result is null when the object cannot be allocated, as in the creators
// below.
VELDARO_EXPORT Tcolor_base* _create_color_default() { return new (std::nothrow) kvutil::Tcolor(0); }

VELDARO_EXPORT Tcolor_base* _create_color_char(const char* name) {
  return new (std::nothrow) kvutil::Tcolor(kvutil::colour_of_name(name));
}

VELDARO_EXPORT Tcolor_base* _create_color_uint(uint32_t value) {
  return new (std::nothrow) kvutil::Tcolor(value);
}

// Copies only the value, so the copy of a named colour is an ordinary object that the caller must
// end with DestroySelf. A null source gives black.
VELDARO_EXPORT Tcolor_base* _copy_color(Tcolor_base* colour) {
  return new (std::nothrow) kvutil::Tcolor(colour != nullptr ? colour->value() : 0);
}
