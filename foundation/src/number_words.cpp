// The number-word recognizer.
#include "foundation/number_words.h"

#include <algorithm>
#include <iterator>

#include "foundation/text_filter.h"

namespace foundation {
namespace {

// Numbers below twenty are single words here, so the parser needs no rule for the teens. Words are
// compared in capitals, which the filter in Parse_Number_Words provides.
const char* const units[] = {"ONE",      "TWO",       "THREE",    "FOUR",     "FIVE",
                             "SIX",      "SEVEN",     "EIGHT",    "NINE",     "TEN",
                             "ELEVEN",   "TWELVE",    "THIRTEEN", "FOURTEEN", "FIFTEEN",
                             "SIXTEEN",  "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
const char* const unit_ordinals[] = {
    "FIRST",      "SECOND",     "THIRD",       "FOURTH",     "FIFTH",
    "SIXTH",      "SEVENTH",    "EIGHTH",      "NINTH",      "TENTH",
    "ELEVENTH",   "TWELFTH",    "THIRTEENTH",  "FOURTEENTH", "FIFTEENTH",
    "SIXTEENTH",  "SEVENTEENTH", "EIGHTEENTH", "NINETEENTH"};
// Used as beginnings, not only as whole words: the parser cuts one of these off the front of a
// word and looks at what is left.
const char* const tens[] = {"TEN",   "TWENTY",  "THIRTY", "FORTY", "FIFTY",
                            "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};
const char* const tens_ordinals[] = {"TENTH",     "TWENTIETH",  "THIRTIETH",
                                     "FOURTIETH", "FIFTIETH",   "SIXTIETH",
                                     "SEVENTIETH", "EIGHTIETH", "NINTIEH"};
const char* const scales[] = {"THOUSAND",    "MILLION",     "BILLION",    "TRILLION",
                              "QUADRILLION", "QUINTILLION", "SEXTILLION", "SEPILLION",
                              "OCTILLION",   "NONILLION",   "DECILLION",  "GOOGLE"};
// These count only when they make up the whole text. "HALF" is recognized, but "ONE HALF" is not,
// because the word loop doesn't consult this table.
const char* const vocabulary[] = {
    // SI prefixes
    "MEGA", "GIGA", "TERA", "PECTA", "EXA", "ZETTA", "YOTTA", "DECI", "CENTI", "MILLI", "MICRO",
    "NANO", "PICO", "FEMTO", "ATTO", "ZEPTO", "YOCTO", "HEXA", "DECA", "HECTO", "KILO",
    // number bases
    "UNARY", "BINARY", "TERNARY", "QUATRINARY", "QUNIARY", "SEPTIMAL", "OCTAL", "DECIMAL",
    "DUODECIMAL", "HEXADECIMAL", "SEPTENARY", "OCTINARY",
    // ensembles
    "SOLO", "DUET", "TRIO", "QUARTET", "QUINTET", "SEXTET", "SEPTET", "OCTET", "UNITY",
    "DUALITY", "TRINITY", "MONAD", "DYAD", "TRIAD", "PENTAD", "HEXAD", "HEPTAD", "OCTAD",
    "DECAD", "SIMPLEX", "DUPLEX", "TRIPLEX", "QUADRUPLEX", "SEXTUPLEX",
    // prefixes
    "HEMI", "NON", "UNI", "BI", "TRI", "PENTA", "SEXTA", "SEPTI", "OCTA",
    // multiples and fractions
    "SUBSEXTUPLE", "QUARTER", "HALF", "SINGLE", "DOUBLE", "TRIPLE", "QUADRUPLE", "QUINTUPLE",
    "SEXTUPLE", "SEPTUPLE", "OCTUPLE", "DECUPLE", "CENTUPLE",
    // arities and orders
    "NILADIC", "MONADIC", "DYADIC", "TRIADIC", "HEXADIC", "PRIMARY", "SECONDARY", "TERTIARY",
    "SEPTUARY", "OCTONAL", "DUODENARY", "SEXAGENARY", "CENTENARY", "BICENTENARY",
    "TERCENTENARY", "SEXCENTENARY",
    // shapes
    "POINT", "LINE", "TRIANGLE", "SQUARE", "PENTAGON", "HEXAGON", "HEPTAGON", "OCTAGON",
    "DIHEXAGON", "QUINDECAGON", "PLANE", "CUBE", "PENTAHEDRON", "HEXAHEDRON", "OCTAHEDRON",
    "EICOSAHEDRON", "ICOSAHEDRON", "HEXOCTAHEDRON",
    // rule by number
    "ANARCHY", "MONARCHY", "TETRARCHY", "PENTARCHY", "HEXARCHY", "HEPTARCHY", "OCTARCHY"};

// Whole-word comparison, with the table's length deduced from the array, so words can be added to
// a table without changing a count.
template <size_t N>
bool in(const char* const (&table)[N], std::string_view word) {
  return std::any_of(std::begin(table), std::end(table),
                     [&](const char* t) { return word == t; });
}

// Accepts a scale word alone or with "TH" added, so "MILLION" and "MILLIONTH" both pass without a
// table of ordinals.
bool is_scale(std::string_view word) {
  for (const char* s : scales) {
    std::string_view base(s);
    if (word == base) return true;
    // The length must be exactly two more than the base, which rules out longer endings such as
    // "MILLIONTHS".
    if (word.size() == base.size() + 2 && word.substr(0, base.size()) == base &&
        word.substr(base.size()) == "TH")
      return true;
  }
  return false;
}

}  // namespace

// Takes the next word off the front of the text and leaves the rest in it. Text that is empty or
// all blanks is cleared and gives an empty word.
std::string First_Word(std::string& text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) {
    text.clear();
    return "";
  }
  size_t end = text.find(' ', start);
  std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // Only one blank behind the word is removed; further ones are skipped by the next call. "ONE
  // TWO" with two blanks gives "ONE" and leaves " TWO".
  text = end == std::string::npos ? std::string() : text.substr(end + 1);
  return word;
}

// Only tells whether the text reads as a number and computes no value. Whole-text matches are
// tried first, then the words one by one, and a single word that fits nowhere makes the result
// false.
bool Parse_Number_Words(std::string_view raw) {
  // The filter comes first because the tables hold capitals only and the word loop relies on there
  // being no trailing blanks: text left in rest then means another word.
  std::string text = Edit_Text(raw, ES_CLEAR_BIT7 | ES_DROP_CONTROLS | ES_DROP_LEADING |
                                        ES_COMPRESS_BLANKS | ES_UPPER | ES_DROP_TRAILING);
  if (text.empty()) return false;
  if (in(vocabulary, text)) return true;
  // Any mix of Roman digit letters passes, whatever the order. "XIV" is accepted, and so are
  // "IIII" and "CIVIL".
  if (text.find_first_not_of("IVXLCDM") == std::string::npos) return true;
  if (text == "ZERO" || text == "ZEROETH") return true;

  std::string rest = text;
  std::string word = First_Word(rest);
  // One leading NEGATIVE is allowed and needs something after it. A second one reaches the loop,
  // matches nothing and gives false.
  if (word == "NEGATIVE") {
    if (rest.empty()) return false;
    word = First_Word(rest);
  }
  // Each round must use up one whole word. The order of the words isn't checked, so "ONE TWO
  // THREE" passes as well as "TWO MILLION SIX".
  for (;;) {
    bool consumed = false;
    // Tens: an ordinal is consumed; a leading tens word is cut off.
    if (in(tens_ordinals, word)) {
      // Ordinals are tested before the tens are cut off; otherwise "TENTH" would lose "TEN" and
      // leave "TH", which matches nothing.
      consumed = true;
    } else {
      for (const char* t : tens) {
        std::string_view tw(t);
        if (word.compare(0, tw.size(), tw) == 0) {
          // Handles words written together: "TWENTYONE" becomes "ONE" and is left for the units
          // test below. Plain "TWENTY" becomes empty and counts as consumed.
          word.erase(0, tw.size());
          consumed = word.empty();
          break;
        }
      }
    }
    // Units, with a following HUNDRED or HUNDREDTH.
    if (!consumed && (in(units, word) || in(unit_ordinals, word))) {
      consumed = true;
      // Looks ahead on a copy, so rest moves on only if the next word really is a hundred. For
      // "TWO HUNDRED SIX", TWO takes HUNDRED with it and SIX comes next. HUNDRED without a unit
      // before it is not accepted.
      std::string peek = rest;
      std::string next = First_Word(peek);
      if (next == "HUNDRED" || next == "HUNDREDTH") rest = peek;
    }
    // A scale needs no number before it, so "MILLION" alone passes.
    if (!consumed && is_scale(word)) consumed = true;
    if (!consumed) return false;
    // Success is declared only once the current word is consumed and nothing is left, so an
    // unknown word at the end still fails.
    if (rest.empty()) return true;
    word = First_Word(rest);
  }
}

}  // namespace foundation
