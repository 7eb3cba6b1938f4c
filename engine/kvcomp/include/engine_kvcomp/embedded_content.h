#pragma once
// The face of the embedded-content collector: the text compiler reports to it every passage of a
// record that is marked (content-begin and content-end controls) as being about Bible verses; the
// collector pairs the marks and keeps the resulting ranges in the work. The text compiler only
// reports (start, add); the other operations serve cross references and searches.
#include <cstdint>

#include "engine_api/logger.h"
#include "engine_api/tapi.h"
#include "kvutil/numarray.h"
#include "kvutil/uintconv.h"
#include "platform/export.h"
#include "rwapi/reference_work_api.h"
#include "section_ids/section_ids.h"

class Tbible_reference_list_base;
class Tsection_hits_base;

class ENGINE_INTERFACE Tembedded_content_base {
 public:
  // Reports a mark at a code offset of the current record; the collector copies the data.
  virtual void add(uint32_t offset, const Tnumeric_array_base* data, bool end) = 0;
  virtual void get_bible_context(Tbible_reference_list_base* list, uint32_t work_id,
                                 Tsection_id section, uint32_t key, uint32_t offset) = 0;
  virtual void reload(Treference_work_api_base* work) = 0;
  virtual int search(Tbible_reference_list_base* references, Tsection_id section,
                     Tsection_hits_base* hits, int max_hits) = 0;
  virtual void set(Treference_work_api_base* work) = 0;
  // The compiler is about to report the marks of this record.
  virtual void start(Tsection_id section, uint32_t key) = 0;
  virtual void DestroySelf() = 0;
  virtual void set_uintconverter(Tuint_converter_base* converter) = 0;
  virtual void set_referencework(Treference_work_api_base* work) = 0;

 protected:
  ~Tembedded_content_base() = default;
};
