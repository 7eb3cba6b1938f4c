#pragma once
// A search context for the parser tests: a work with a few shared and local words, no extended
// local words, and the unsigned-integer converter those words fit.
//
//   shared words  0 Lord  1 love  2 love-feast  3 loved  4 lovely  5 peace  6 peace-offering
//                 7 the
//   local words   0 lovingkindness
//
// Both tables are sorted and case-insensitive, as the shared-words table is.
#include <cstdint>
#include <string>

#include "engine_search/expression.h"
#include "engine_search/search_context.h"
#include "kvutil/strtable.h"
#include "kvutil/uintconv.h"

namespace search_test {

class Fixture_search : public Tsearch_context {
 public:
  Fixture_search();
  ~Fixture_search() override;

  uint32_t reference_work() const override { return 0; }
  Tsection_id section() const override { return SECTION_BIBLE_TEXT; }
  bool case_sensitive() const override { return case_flag; }
  Tstrtable_base* shared_words() override { return shared; }
  Tstrtable_base* work_table(Tsection_id section) override {
    return section == SECTION_LOCAL_WORDS ? local : nullptr;
  }
  Tuint_converter_base* converter() override { return conv; }

  // Names wildcard codes by their words.
  Texpression::Code_namer namer();

  bool case_flag = false;

 private:
  Tstrtable_base* shared;
  Tstrtable_base* local;
  Tuint_converter_base* conv;
};

}  // namespace search_test
