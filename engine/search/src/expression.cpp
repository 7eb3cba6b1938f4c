#include "engine_search/expression.h"

#include <algorithm>

#include "kvutil/uintconv.h"

namespace {

const char* type_name(Toperator::Ttype type) {
  switch (type) {
    case Toperator::AND: return "AND";
    case Toperator::MINUS: return "MINUS";
    case Toperator::OR: return "OR";
    default: return "PHRASE";
  }
}

// Both bounds are inclusive, and the middle code goes to the left half, so neither half is empty.
// Codes 0 to 4 split into 0 to 2 and 3 to 4, which gives height 4 where a plain chain would give
// 5.
std::unique_ptr<Texpression> or_tree(Tsearch_context* search, const std::vector<uint32_t>& codes,
                                     size_t first, size_t last) {
  if (first == last) return std::make_unique<Twildcard_operand>(search, codes[first]);
  const size_t middle = first + (last - first) / 2;
  return std::make_unique<Toperator>(search, Toperator::OR, or_tree(search, codes, first, middle),
                                     or_tree(search, codes, middle + 1, last));
}

}  // namespace

Tphrase_operand::Tphrase_operand(Tsearch_context* search, std::string name)
    : Toperand(search, std::move(name), search && search->case_sensitive()) {}

std::string Tphrase_operand::describe(const Code_namer&) const {
  return "\"" + _name + "\"" + (_case_sensitive ? "=" : "");
}

std::string Tphrase_operand::keyword_form(const char* kind) const {
  return std::string(kind) + "(" + _name + ")";
}

Twildcard_operand::Twildcard_operand(Tsearch_context* search, uint32_t code)
    : Tphrase_operand(search, std::string(), false), _code(code) {
  // The second item is the any-case mark: a match then passes over the parameter codes that follow
  // the word.
  _phrase = {code, 0xFFFFFFFFu};
}

std::string Twildcard_operand::describe(const Code_namer& namer) const {
  const uint32_t c = code();
  if (namer) {
    std::string name = namer(c);
    // An empty name from the namer falls through to the numeric forms below.
    if (!name.empty()) return "W(" + name + ")";
  }
  Tuint_converter_base* converter = _search ? _search->converter() : nullptr;
  if (!converter) return "W(#" + std::to_string(c) + ")";
  uint32_t range = 0;
  uint32_t offset = 0;
  converter->decode(c, range, offset);
  // Offset 12 of the shared words reads W(S:12); a range without a letter shows its number
  // instead.
  const char* letter = range == SHARED_WORDS     ? "S"
                       : range == LOCAL_WORDS    ? "L"
                       : range == LOCAL_WORDS_EX ? "X"
                                                 : nullptr;
  return "W(" + (letter ? std::string(letter) : std::to_string(range)) + ":" +
         std::to_string(offset) + ")";
}

Tbible_operand::Tbible_operand(Tsearch_context* search, std::string name)
    : Toperand(search, std::move(name), search && search->case_sensitive()) {}

// The height is taken from the members, since the parameters are null once moved from. The class
// must therefore declare _left and _right before _height.
Toperator::Toperator(Tsearch_context* search, Ttype type, std::unique_ptr<Texpression> left,
                     std::unique_ptr<Texpression> right)
    : Texpression(search),
      _type(type),
      _left(std::move(left)),
      _right(std::move(right)),
      _height(1 + std::max(expression_height(_left.get()), expression_height(_right.get()))) {}

Toperator::~Toperator() = default;

std::string Toperator::describe(const Code_namer& namer) const {
  return "(" + ::describe(_left.get(), namer) + " " + type_name(_type) + " " +
         ::describe(_right.get(), namer) + ")";
}

// No node counts 0 and an operand 1, even a Bible operand that holds a tree of its own.
uint32_t expression_height(const Texpression* e) {
  if (!e) return 0;
  const auto* op = dynamic_cast<const Toperator*>(e);
  return op ? op->height() : 1;
}

std::unique_ptr<Texpression> balanced_or_tree(Tsearch_context* search,
                                              const std::vector<uint32_t>& codes) {
  // Without this test, size() - 1 would wrap round to a huge bound.
  if (codes.empty()) return nullptr;
  return or_tree(search, codes, 0, codes.size() - 1);
}

std::string describe(const Texpression* e, const Texpression::Code_namer& namer) {
  return e ? e->describe(namer) : "<none>";
}
