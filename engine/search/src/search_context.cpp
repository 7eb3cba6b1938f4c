/*
 * Sorts stored codes into words and parameters by the converter's range for their full form;
 * without a converter, a code is neither.
 */
#include "engine_search/search_context.h"

#include "kvutil/strtable.h"
#include "kvutil/uintconv.h"

const char* Tsearch_context::word_text(Tstrtable_base* table, uint32_t i) {
  return table && table->has_index(i) ? (*table)[i] : nullptr;
}

bool Tsearch_context::is_word(uint32_t stored) {
  Tuint_converter_base* c = converter();
  if (!c) return false;
  const uint32_t range = c->range(deoptimized(stored));
  // A work's own words can lie in two ranges, and both count.
  return range == SHARED_WORDS || range == LOCAL_WORDS || range == LOCAL_WORDS_EX;
}

bool Tsearch_context::is_parameter(uint32_t stored) {
  Tuint_converter_base* c = converter();
  return c && c->range(deoptimized(stored)) == PARAMETER;
}
