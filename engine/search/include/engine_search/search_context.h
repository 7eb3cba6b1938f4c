#pragma once
// What the query parser and the expression nodes need of the search that owns them: the work
// and section being searched, the query's case-sensitivity, and the word tables and code
// converter with which words become codes.
#include <cstdint>

#include "section_ids/section_ids.h"

class Tstrtable_base;
class Tuint_converter_base;

class Tsearch_context {
 public:
  virtual ~Tsearch_context() = default;

  virtual uint32_t reference_work() const = 0;
  virtual Tsection_id section() const = 0;
  virtual bool case_sensitive() const = 0;
  // The words common to every work (their positions are the SHARED_WORDS codes).
  virtual Tstrtable_base* shared_words() = 0;
  // A string-table section of the work (its local words, extended local words, marker names
  // and locations), kept by the work; null when the work has no such section.
  virtual Tstrtable_base* work_table(Tsection_id section) = 0;
  virtual Tuint_converter_base* converter() = 0;
};
