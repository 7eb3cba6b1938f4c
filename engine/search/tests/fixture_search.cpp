/*
 * Builds the small word tables and converter behind the parser tests, and turns codes back into
 * words through them.
 */
#include "fixture_search.h"

namespace search_test {

Fixture_search::Fixture_search()
    : shared(_create_sorttbl(0, 0)), local(_create_sorttbl(0, 0)) {
  for (const char* word :
       {"love", "love-feast", "loved", "lovely", "peace", "peace-offering", "the", "Lord"})
    shared->add(word);
  local->add("lovingkindness");
  // Made after the shared words are added, because it takes their count.
  conv = _create_uintconv(shared->count());
}

Fixture_search::~Fixture_search() {
  conv->DestroySelf();
  local->DestroySelf();
  shared->DestroySelf();
}

// The returned function captures this, so it must not outlive the fixture. Codes outside both word
// ranges, or without an entry, give an empty string.
Texpression::Code_namer Fixture_search::namer() {
  return [this](uint32_t code) {
    uint32_t range = 0;
    uint32_t offset = 0;
    conv->decode(code, range, offset);
    Tstrtable_base* table = range == SHARED_WORDS ? shared : range == LOCAL_WORDS ? local : nullptr;
    const char* word = table && table->has_index(offset) ? table->address(offset) : nullptr;
    return word ? std::string(word) : std::string();
  };
}

}  // namespace search_test
