// The api wrapper of a search: the query parsed against the searched work's word tables.
#include "engine_api/search_engine_api.h"

#include "engine_search/query_rewrite.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"

namespace {
uint32_t search_options = 0;
}  // namespace

// The searched range and the parse of the last query.
class Tsearch_engine_api::Tsearch final : public Tsearch_context {
 public:
  Tsearch(uint32_t work, uint32_t section, uint32_t first, uint32_t last)
      : _work(work), _section(static_cast<Tsection_id>(section)), _first(first), _last(last),
        _parser(this) {}

  uint32_t reference_work() const override { return _work.id(); }
  Tsection_id section() const override { return _section; }
  bool case_sensitive() const override { return _case_sensitive; }
  Tstrtable_base* shared_words() override { return SharedWords; }
  Tstrtable_base* work_table(Tsection_id section) override {
    return _work.is_valid() ? _work.string_table(section) : nullptr;
  }
  Tuint_converter_base* converter() override { return UintConverter; }

  bool parse(const char* text, bool case_sensitive) {
    _case_sensitive = case_sensitive;
    // A user's query is rewritten into the parser's syntax first; positions count in the
    // rewritten text.
    _tree = _parser.parse(prepare_string(text ? text : ""));
    return _parser.is_valid(_tree.get());
  }
  const char* error_text() const { return _parser.error_string(); }
  void error_position(uint32_t& start, uint32_t& stop) const { _parser.tokens().error(start, stop); }
  const Texpression* tree() const { return _tree.get(); }
  uint32_t first() const { return _first; }
  uint32_t last() const { return _last; }

 private:
  Treference_work _work;
  Tsection_id _section;
  uint32_t _first;
  uint32_t _last;
  bool _case_sensitive = false;
  Tparser _parser;
  std::unique_ptr<Texpression> _tree;
};

Tsearch_engine_api::Tsearch_engine_api(uint32_t work, uint32_t section, uint32_t first,
                                       uint32_t last)
    : _search(std::make_unique<Tsearch>(work, section, first, last)) {}

Tsearch_engine_api::~Tsearch_engine_api() = default;

const char* Tsearch_engine_api::error() { return _string.keep(_search->error_text()); }

void Tsearch_engine_api::get_error_position(uint32_t& start, uint32_t& stop) {
  _search->error_position(start, stop);
}

bool Tsearch_engine_api::parse(const char* text, bool case_sensitive) {
  return _search->parse(text, case_sensitive);
}

bool Tsearch_engine_api::search(const char* text, bool case_sensitive, Tsection_hits_api*,
                                uint32_t) {
  _search->parse(text, case_sensitive);
  return false;
}

void Tsearch_engine_api::set_options(uint32_t options) { search_options = options; }

uint32_t Tsearch_engine_api::options() { return search_options; }
