// The api wrapper of a search: one search engine over a section of a work between two keys.
#include "engine_api/search_engine_api.h"

#include "creator_guard.h"
#include "engine_search/query_rewrite.h"
#include "engine_search/search.h"

Tsearch_engine_api::Tsearch_engine_api(uint32_t work, uint32_t section, uint32_t first,
                                       uint32_t last)
    : _search(std::make_unique<Tsearch_engine>(work, static_cast<Tsection_id>(section), first, last)) {}

Tsearch_engine_api::~Tsearch_engine_api() = default;

const char* Tsearch_engine_api::error() { return _string.keep(_search->error()); }

void Tsearch_engine_api::get_error_position(uint32_t& start, uint32_t& stop) {
  _search->error(start, stop);
}

bool Tsearch_engine_api::parse(const char* text, bool case_sensitive) {
  return creator_detail::guarded(false, [&] {
    return _search->parse(prepare_string(text ? text : ""), case_sensitive);
  });
}

bool Tsearch_engine_api::search(const char* text, bool case_sensitive, Tsection_hits_api* hits,
                                uint32_t maximum) {
  return creator_detail::guarded(false, [&] {
    if (!hits) {
      // Nowhere to put hits: the query is still parsed, so that its error can be read.
      _search->parse(prepare_string(text ? text : ""), case_sensitive);
      return false;
    }
    Tsection_hits_base*& list = hits->hits();
    if (!list) list = _create_sectionhits_default();
    if (!list) return false;
    // Every hit list of the engine is its exported list type.
    return _search->search(text ? text : "", case_sensitive, static_cast<Csection_hits*>(list)->hits(),
                           maximum);
  });
}

void Tsearch_engine_api::set_options(uint32_t options) { Tsearch::set_options(options); }

uint32_t Tsearch_engine_api::options() { return Tsearch::options(); }
