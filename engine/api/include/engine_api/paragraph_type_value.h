#pragma once
// Paragraph types as C-linkage value objects: the interface Tparagraph_type_base (the paragraph
// style's operations and six of the type's own) and the concrete Cparagraph_type, which holds a
// paragraph type (pParatype) and forwards every operation to it. Clients make them with the
// _create_paratype_ exports and end them with DestroySelf; they carry no reference count.
#include <cstdint>

#include "engine_render/paragraph_type.h"
#include "engine_render/parastyl.h"
#include "platform/export.h"

class Treference_work_api_base;

class ENGINE_INTERFACE Tparagraph_type_base : public Tparagraph_style_base {
 public:
  // The other must be a paragraph type of this engine.
  virtual void assign(const Tparagraph_type_base& other) = 0;
  virtual const char* based_on_name() const = 0;
  virtual const char* name() const = 0;
  virtual void set_based_on(const char* name) = 0;
  virtual void set_normal() = 0;
  virtual void update_cache() = 0;

 protected:
  Tparagraph_type_base() = default;
  Tparagraph_type_base(const Tparagraph_type_base&) = default;
  ~Tparagraph_type_base() = default;
};

VELDARO_EXPORT Tparagraph_type_base* _create_paratype_default();
VELDARO_EXPORT Tparagraph_type_base* _create_paratype_RW(Treference_work_api_base* pRW);
VELDARO_EXPORT Tparagraph_type_base* _create_paratype_blob(const Tblob_base* pBlob);
VELDARO_EXPORT Tparagraph_type_base* _create_paratype_pchar(Treference_work_api_base* pRW,
                                                           const char* text, bool val);
