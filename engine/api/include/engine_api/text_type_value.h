#pragma once
// Text types as C-linkage value objects: the interface Ttext_type_base (the character style's
// operations and fourteen of the type's own) and the concrete Ctext_type, which holds a text type
// (pTexttype) and forwards every operation to it. Clients make them with the _create_texttype_
// exports and end them with DestroySelf; they carry no reference count.
#include <cstdint>

#include "engine_render/charstyl.h"
#include "engine_render/text_type.h"
#include "platform/export.h"

class Treference_work_api_base;

class ENGINE_INTERFACE Ttext_type_base : public Tcharacter_style_base {
 public:
  using Tcharacter_style_base::reset_background;
  using Tcharacter_style_base::reset_bold;
  using Tcharacter_style_base::reset_font;
  using Tcharacter_style_base::reset_foreground;
  using Tcharacter_style_base::reset_italic;
  using Tcharacter_style_base::reset_size;
  using Tcharacter_style_base::reset_script;
  using Tcharacter_style_base::reset_strikethru;
  using Tcharacter_style_base::reset_underline;

  // The other must be a text type of this engine.
  virtual void assign(const Ttext_type_base& other) = 0;
  virtual const char* based_on_name() const = 0;
  virtual void set_based_on(const char* name) = 0;
  virtual void set_normal() = 0;
  // The second group of resets: kept in the table, they do nothing.
  virtual void reset_background(uint32_t) = 0;
  virtual void reset_bold(uint32_t) = 0;
  virtual void reset_font(uint32_t) = 0;
  virtual void reset_foreground(uint32_t) = 0;
  virtual void reset_italic(uint32_t) = 0;
  virtual void reset_size(uint32_t) = 0;
  virtual void reset_script(uint32_t) = 0;
  virtual void reset_strikethru(uint32_t) = 0;
  virtual void reset_underline(uint32_t) = 0;
  virtual void update_cache() = 0;

 protected:
  Ttext_type_base() = default;
  Ttext_type_base(const Ttext_type_base&) = default;
  ~Ttext_type_base() = default;
};

VELDARO_EXPORT Ttext_type_base* _create_texttype_default();
VELDARO_EXPORT Ttext_type_base* _create_texttype_blob(const Tblob_base* pBlob);
VELDARO_EXPORT Ttext_type_base* _create_texttype_rw(Treference_work_api_base* pRW);
VELDARO_EXPORT Ttext_type_base* _create_texttype_pchar(Treference_work_api_base* pRW,
                                                      const char* text, bool val);
