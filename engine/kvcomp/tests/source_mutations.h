#pragma once
// Hostile compiler sources made from readable ones by a fixed-seed script of mutations: a bit of
// a byte flipped, a line deleted, doubled or swapped with another, a tag or a directive line put
// in (well formed, malformed, or naming what does not exist), and the file cut short. The same
// seed gives the same mutants on every machine: the generator is the test's own, not one of the
// standard library's distributions.
#include <cstdint>
#include <string>
#include <vector>

namespace source_mutations {

struct Tmutant {
  std::string text;
  // The mutations applied, in order ("flip 312 bit 4; delete line 7").
  std::string description;
};

// The i-th of count mutants of text, each made by one to three mutations chosen from seed and i.
std::vector<Tmutant> mutate(const std::string& text, uint64_t seed, size_t count);

}  // namespace source_mutations
