#pragma once
// Colours: an RGB value (red in the lowest byte) or, with bit 31 set, a display colour of the
// system resolved when it is used; 45 names through a name table that base_initialize fills.
#include <cstdint>
#include "kvutil/api.h"
#include "kvutil/strtable.h"

class KVUTIL_INTERFACE Tcolor_base {
 public:
  virtual Tcolor_base& operator=(uint32_t value) = 0;
  virtual Tcolor_base& operator=(const char* name) = 0;
  virtual Tcolor_base& operator=(const Tcolor_base& other) = 0;
  virtual bool operator==(const Tcolor_base& other) = 0;
  virtual bool operator!=(const Tcolor_base& other) = 0;
  virtual bool operator==(uint32_t value) = 0;
  virtual bool operator!=(uint32_t value) = 0;
  // The colour's name, or "RGB: r, g, b"; kept until the next as_string of this colour.
  virtual const char* as_string() = 0;
  virtual uint32_t blue() = 0;
  virtual void DestroySelf() = 0;
  virtual uint32_t green() = 0;
  virtual bool is_system() = 0;
  virtual uint32_t palette_index() = 0;
  virtual uint32_t red() = 0;
  // A system colour's current RGB value, else the value.
  virtual uint32_t rgb() = 0;
  virtual uint32_t value() const = 0;
  virtual uint32_t set(uint32_t value) = 0;
  // Fills the name table with the 45 colour names.
  virtual void base_initialize() = 0;
  // The name table, owned by the library.
  virtual Iunsorted_string_table* base_color_names() = 0;
  // The library's named colours; they belong to the library.
  virtual Tcolor_base* Tcolor_Aqua() = 0;
  virtual Tcolor_base* Tcolor_Black() = 0;
  virtual Tcolor_base* Tcolor_Blue() = 0;
  virtual Tcolor_base* Tcolor_Fuchsia() = 0;
  virtual Tcolor_base* Tcolor_Gray() = 0;
  virtual Tcolor_base* Tcolor_Green() = 0;
  virtual Tcolor_base* Tcolor_Lime() = 0;
  virtual Tcolor_base* Tcolor_Maroon() = 0;
  virtual Tcolor_base* Tcolor_Navy() = 0;
  virtual Tcolor_base* Tcolor_Olive() = 0;
  virtual Tcolor_base* Tcolor_Purple() = 0;
  virtual Tcolor_base* Tcolor_Red() = 0;
  virtual Tcolor_base* Tcolor_Silver() = 0;
  virtual Tcolor_base* Tcolor_Teal() = 0;
  virtual Tcolor_base* Tcolor_White() = 0;
  virtual Tcolor_base* Tcolor_Yellow() = 0;
  virtual Tcolor_base* Tcolor_ActiveBorder() = 0;
  virtual Tcolor_base* Tcolor_ActiveCaption() = 0;
  virtual Tcolor_base* Tcolor_AppWorkspace() = 0;
  virtual Tcolor_base* Tcolor_Background() = 0;
  virtual Tcolor_base* Tcolor_ButtonFace() = 0;
  virtual Tcolor_base* Tcolor_ButtonHighlight() = 0;
  virtual Tcolor_base* Tcolor_ButtonShadow() = 0;
  virtual Tcolor_base* Tcolor_ButtonText() = 0;
  virtual Tcolor_base* Tcolor_CaptionText() = 0;
  virtual Tcolor_base* Tcolor_DarkShadow3d() = 0;
  virtual Tcolor_base* Tcolor_Desktop() = 0;
  virtual Tcolor_base* Tcolor_Face3d() = 0;
  virtual Tcolor_base* Tcolor_GrayText() = 0;
  virtual Tcolor_base* Tcolor_Highlight() = 0;
  virtual Tcolor_base* Tcolor_Highlight3d() = 0;
  virtual Tcolor_base* Tcolor_HighlightText() = 0;
  virtual Tcolor_base* Tcolor_InactiveBorder() = 0;
  virtual Tcolor_base* Tcolor_InactiveCaption() = 0;
  virtual Tcolor_base* Tcolor_InactiveCaptionText() = 0;
  virtual Tcolor_base* Tcolor_InfoBackground() = 0;
  virtual Tcolor_base* Tcolor_InfoText() = 0;
  virtual Tcolor_base* Tcolor_Light3d() = 0;
  virtual Tcolor_base* Tcolor_Menu() = 0;
  virtual Tcolor_base* Tcolor_MenuText() = 0;
  virtual Tcolor_base* Tcolor_Scrollbar() = 0;
  virtual Tcolor_base* Tcolor_Shadow3d() = 0;
  virtual Tcolor_base* Tcolor_Window() = 0;
  virtual Tcolor_base* Tcolor_WindowFrame() = 0;
  virtual Tcolor_base* Tcolor_WindowText() = 0;

 protected:
  Tcolor_base() = default;
  Tcolor_base(const Tcolor_base&) = default;
  ~Tcolor_base() = default;
};

VELDARO_EXPORT Tcolor_base* _create_color_default();
// The colour of the name's position in the name table (case ignored); red when it is not there.
VELDARO_EXPORT Tcolor_base* _create_color_char(const char* name);
VELDARO_EXPORT Tcolor_base* _create_color_uint(uint32_t value);
VELDARO_EXPORT Tcolor_base* _copy_color(Tcolor_base* colour);
