// Feeds arbitrary bytes to the query language: as a user query (rewritten, then parsed) and as
// parser syntax. Every text must give a tree or one of the error texts, with an error position
// inside the parsed text; the tree is printed whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine_search/query_parser.h"
#include "engine_search/query_rewrite.h"
#include "fixture_canon.h"
#include "fixture_search.h"

namespace {

const char* const ERROR_TEXTS[] = {
    "",
    "Expected '('",
    "Expected ')'",
    "Unknown token error",
    "Expected string",
    "Expected '(' or string",
    "Expected operator",
    "Unknown parser error",
};

void check(search_test::Fixture_search& search, const std::string& text) {
  Tparser parser(&search);
  const std::unique_ptr<Texpression> tree = parser.parse(text);
  (void)describe(tree.get(), search.namer());
  bool known = false;
  for (const char* t : ERROR_TEXTS) known = known || std::strcmp(parser.error_string(), t) == 0;
  uint32_t start = 0;
  uint32_t stop = 0;
  parser.tokens().error(start, stop);
  if (!known || start > stop || stop > text.size()) std::abort();
  // A valid query has a tree and no parser error.
  if (parser.is_valid(tree.get()) && (!tree || parser.error_code() != Tparser::E_OK)) std::abort();
}

void set_up() {
  char pattern[] = "/tmp/veldaro-query-fuzz-XXXXXX";
  if (mkdtemp(pattern)) setenv("LARKMOOR_ROOT", pattern, 1);
  fixture::ensure_canon();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (set_up(), true);
  (void)ready;
  static search_test::Fixture_search search;
  const std::string text(reinterpret_cast<const char*>(data), size);
  search.case_flag = size % 2 == 1;
  check(search, prepare_string(text));
  check(search, text);
  return 0;
}
