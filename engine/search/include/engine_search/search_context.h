#pragma once
// What the query parser and the expression nodes need of the search that owns them: the work
// and section being searched, the query's case-sensitivity, the word tables and code converter
// with which words become codes, and, for the evaluation, the key range, the work's stored form
// of codes, its presearch index and the paragraph being evaluated.
//
// The evaluation members have neutral defaults (no key limit, codes stored as they are, no
// presearch index, no verse ranges, no topics), so that a context that only parses needs none.
#include <cstdint>
#include <string>
#include <vector>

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
  // The text of word i of one of those tables; null when the table cannot give it.
  virtual const char* word_text(Tstrtable_base* table, uint32_t i);
  virtual Tuint_converter_base* converter() = 0;

  // The key range asked for.
  virtual uint32_t first_key() const { return 0; }
  virtual uint32_t last_key() const { return 0xFFFFFFFFu; }
  // Whether the nodes narrow the keys with the work's presearch index.
  virtual bool use_presearch() const { return false; }
  // The number of the paragraph being evaluated, which every hit carries.
  virtual int32_t paragraph() const { return 0; }
  // Codes to the work's stored form, and one stored code back.
  virtual void optimize(std::vector<uint32_t>&) {}
  virtual uint32_t deoptimized(uint32_t code) { return code; }
  // Code classes of a stored code: a word of the shared, local or extended local words; a
  // parameter (a word's case form).
  virtual bool is_word(uint32_t stored);
  virtual bool is_parameter(uint32_t stored);
  // The keys of the section whose records hold the (stored) code, within [first, last],
  // ascending; false when there are none or the work has no presearch index.
  virtual bool get_presearch(Tsection_id, uint32_t, std::vector<uint32_t>& keys, uint32_t,
                             uint32_t) {
    keys.clear();
    return false;
  }
  // The positions of the work's verse-range array that lie in the verses first to last.
  virtual std::vector<uint32_t> verse_range_positions(uint32_t, uint32_t) { return {}; }
  // The topic id of a topic name; 0xFFFFFFFF when the work's topics name none.
  virtual uint32_t topic_id(const std::string&) { return 0xFFFFFFFFu; }
};
