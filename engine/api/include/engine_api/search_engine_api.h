#pragma once
// The api wrapper of a search over one section of one work, between a first and a last key. It
// keeps the state of its last parse (the expression tree, the error text and positions) until
// the next parse or search.
//
// Slot layout of the C-linkage table (slots 0 to 3 are those of Tapi: destructor, api_destroy,
// api_attach, api_detach):
//   4 error                       the text of the last parse error ("" when none); result buffer
//   5 get_error_position (start out, stop out)  the byte positions of the last error in the text
//   6 parse (text, case sensitive)  stores the flag and parses; whether the expression is valid
//   7 search (text, case sensitive, hits, maximum)  parses and, when the expression is valid, runs
//                                 the search into the list held by the hits wrapper (hits are
//                                 appended; a search stops after the record that reached the
//                                 maximum); whether it succeeded: false for an invalid query, one
//                                 that names nothing the work holds, no hits wrapper, or a
//                                 failure recorded in the engine error state
//   8 set_options (options)       the search options of every search of the library (1: also the
//                                 footnotes of the searched keys; 2: leave headings out)
//
// Both parse and search take the text as a user types it: it is rewritten into the parser's
// syntax first, and error positions count in the rewritten text.
#include <cstdint>
#include <memory>

#include "engine_api/list_api.h"

class Tsearch_engine;

class ENGINE_INTERFACE Tsearch_engine_api : public Tapi {
 public:
  Tsearch_engine_api(uint32_t work, uint32_t section, uint32_t first, uint32_t last);
  ~Tsearch_engine_api() override;
  Tsearch_engine_api(const Tsearch_engine_api&) = delete;
  Tsearch_engine_api& operator=(const Tsearch_engine_api&) = delete;

  virtual const char* error();
  virtual void get_error_position(uint32_t& start, uint32_t& stop);
  virtual bool parse(const char* text, bool case_sensitive);
  virtual bool search(const char* text, bool case_sensitive, Tsection_hits_api* hits,
                      uint32_t maximum);
  virtual void set_options(uint32_t options);

  // The options that every search of the library runs with.
  static uint32_t options();

  // The search engine behind the wrapper.
  Tsearch_engine& search() { return *_search; }

 private:
  Tresult_text _string;
  std::unique_ptr<Tsearch_engine> _search;
};
