#pragma once
// The search of one section of one reference work between two keys: it owns the query parser,
// the expression tree of the current query and the heading filter, and drives the evaluation,
// record by record over the key range, or over the keys that the work's presearch index names,
// with an optional pass over the footnote texts of the searched keys. Results are section hits
// appended to the caller's list.
//
// A record of a text section is decoded into its codes once; a Bible-text record is evaluated
// whole (its hits carry paragraph 0), a record of any other section paragraph by paragraph (a
// paragraph begins at each paragraph-type code; codes before the first of them are searched
// only when the record holds none), every hit counted from the start of the record.
//
// Footnotes: general-data item 44 of the work is the footnote table, pairs of u32 little-endian
// values (section, key), pair i belonging to footnote i, whose text is record i of
// SECTION_FOOTNOTE_TEXT.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine_refs/section_hits.h"
#include "engine_search/expression.h"
#include "engine_search/query_parser.h"
#include "engine_search/search_context.h"
#include "engine_store/reference_work.h"
#include "kvutil/blob.h"
#include "kvutil/numarray.h"

class Tsearch final : public Tsearch_context {
 public:
  // Engine-wide options: also search the footnotes of the searched keys; leave headings out.
  enum : uint32_t { SEARCH_FOOTNOTES = 1, SKIP_HEADINGS = 2 };

  Tsearch(uint32_t reference_work, Tsection_id section, uint32_t first_key, uint32_t last_key);
  ~Tsearch() override;
  Tsearch(const Tsearch&) = delete;
  Tsearch& operator=(const Tsearch&) = delete;

  // Rewrites the user's text, parses it and, when it is valid, appends its hits to the list
  // (at least maximum hits stop the search after the record that reached them). False for an
  // invalid query or one that can match nothing in this work.
  bool search(const std::string& text, bool case_sensitive, Tsection_hits& hits, uint32_t maximum);
  // Parses parser syntax without the rewrite and keeps the tree; true when it is valid.
  bool parse(const std::string& text, bool case_sensitive);
  // Evaluates the kept tree (search without parsing anew).
  bool evaluate(Tsection_hits& hits, uint32_t maximum);
  const char* error() const { return _parser.error_string(); }
  void error(uint32_t& start, uint32_t& stop) const { _parser.tokens().error(start, stop); }
  // Whether any of the codes occurs in the key range.
  bool has_any(const std::vector<uint32_t>& codes);
  // Searches for records holding any of the codes; returns what is left of the maximum (0 when
  // more hits were added); without a list, 0 when any code occurs, else the maximum.
  uint32_t search(const std::vector<uint32_t>& codes, Tsection_hits* hits, uint32_t maximum);

  static void set_options(uint32_t value);
  static uint32_t options();

  const Texpression* expression() const { return _expression.get(); }

  // The search context.
  uint32_t reference_work() const override { return _reference_work; }
  Tsection_id section() const override { return _section; }
  bool case_sensitive() const override { return _case_sensitive; }
  Tstrtable_base* shared_words() override;
  const char* word_text(Tstrtable_base* table, uint32_t i) override;
  Tstrtable_base* work_table(Tsection_id section) override;
  Tuint_converter_base* converter() override;
  uint32_t first_key() const override { return _first_key; }
  uint32_t last_key() const override { return _last_key; }
  bool use_presearch() const override { return _use_presearch; }
  int32_t paragraph() const override { return _paragraph; }
  void optimize(std::vector<uint32_t>& codes) override;
  uint32_t deoptimized(uint32_t code) override {
    return code < _common.size() ? _common[code] : code;
  }
  bool is_word(uint32_t stored) override {
    const uint32_t c = deoptimized(stored);
    return (c >= _shared_first && c <= _shared_last) || (c >= _local_first && c <= _local_last) ||
           (c >= _local_first_ex && c <= _local_last_ex);
  }
  bool is_parameter(uint32_t stored) override {
    const uint32_t c = deoptimized(stored);
    return c >= _parameter_first && c <= _parameter_last;
  }
  bool get_presearch(Tsection_id section, uint32_t code, std::vector<uint32_t>& keys,
                     uint32_t first, uint32_t last) override;
  std::vector<uint32_t> verse_range_positions(uint32_t first, uint32_t last) override;
  // The work's own id of the topic, through a topic interface of the work over the engine's
  // topic database; none without a database.
  uint32_t topic_id(const std::string& name) override;

 private:
  class Theading_filter;

  bool run(Tsection_hits& hits, uint32_t maximum);
  // The work still has its index: a record that fails its checks when read leaves it without.
  bool index_sound();
  // The key range of the section that the search covers; false when the section is empty.
  bool bounds(uint32_t& first, uint32_t& last) const;
  // Reads and decodes a record; false when it cannot be read or is empty.
  bool read_codes(Tsection_id section, uint32_t key);
  void evaluate_record(Tsection_id section, uint32_t key, Tsection_hits& hits);
  void footnote_pass(uint32_t first, uint32_t last, Tsection_hits& hits, uint32_t maximum);
  void refresh_bounds();

  bool _case_sensitive = false;
  std::unique_ptr<Texpression> _expression;
  std::unique_ptr<Theading_filter> _filter;
  uint32_t _first_key;
  uint32_t _last_key;
  Tparser _parser;
  uint32_t _reference_work;
  Tsection_id _section;
  int32_t _paragraph = 0;
  bool _use_presearch = false;
  Treference_work _work;

  // The work's common values: a stored code c below their count stands for _common[c].
  std::vector<uint32_t> _common;
  uint32_t _shared_first = 1, _shared_last = 0, _local_first = 1, _local_last = 0;
  uint32_t _local_first_ex = 1, _local_last_ex = 0, _parameter_first = 1, _parameter_last = 0;
  uint32_t _paragraph_first = 1, _paragraph_last = 0, _text_type_first = 1, _text_type_last = 0;
  // The codes of the record being evaluated.
  Tnumeric_array_base* _codes;
  std::vector<uint32_t> _paragraph_starts;
};

// The search engine as the api layer and the cross references reach it.
class Tsearch_engine {
 public:
  Tsearch_engine(uint32_t reference_work, Tsection_id section, uint32_t first_key,
                 uint32_t last_key)
      : _search(reference_work, section, first_key, last_key) {}

  bool search(const std::string& text, bool case_sensitive, Tsection_hits& hits,
              uint32_t maximum) {
    return _search.search(text, case_sensitive, hits, maximum);
  }
  bool parse(const std::string& text, bool case_sensitive) {
    return _search.parse(text, case_sensitive);
  }
  const char* error() const { return _search.error(); }
  void error(uint32_t& start, uint32_t& stop) const { _search.error(start, stop); }
  void set_options(uint32_t value) { Tsearch::set_options(value); }
  bool has_any(const std::vector<uint32_t>& codes) { return _search.has_any(codes); }
  uint32_t search(const std::vector<uint32_t>& codes, Tsection_hits* hits, uint32_t maximum) {
    return _search.search(codes, hits, maximum);
  }
  Tsearch& core() { return _search; }

 private:
  Tsearch _search;
};
