/*
 * Turns one text into a repeatable series of damaged copies. Each copy gets its own generator and
 * one to three steps, and each step edits the text in place and appends a note of what it did, so
 * the description grows along with the damage. All choices for a copy are drawn from that one
 * generator, so the order of the draws is part of the result: adding, dropping or moving a draw,
 * or changing the length of a list, gives other mutants for the same seed.
 */
#include "source_mutations.h"

#include <iterator>
#include <utility>

namespace source_mutations {
namespace {

// splitmix64: small, and the same sequence everywhere.
class Tgenerator {
 public:
  // A seed of 0 works too, since next adds its constant before mixing.
  explicit Tgenerator(uint64_t seed) : state(seed) {}
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number below n (n > 0).
  size_t below(size_t n) { return size_t(next() % n); }

 private:
  uint64_t state;
};

// Tags a source's text may hold, and some it must not.
const char* const kTags[] = {
    "<TT:Bold", "<TT:Bold>", "<ETT>", "<LINK:Nowhere>", "<TARGET:Here>", "<GOTO_PAGE:Page 1>",
    "<PAGE:Page 1>", "<FOOTNOTE:-1>", "<FOOTNOTE:7>", "<BEGIN_HYPERTEXT>", "<END_HYPERTEXT>",
    "<BIBLE:Nowhere 1:1>", "<BIBLE:John 3:16>", "<BEGIN_CELL:1>", "<END_CELL>", "<STRONGS:G0>",
    "<DATE_RANGE:never>", "<NO_SUCH_TAG>", "<<", ">", "<", "<TOPIC:Grace>", "<BITMAP:Nowhere>",
    "<RECTANGLE:1,2>", "<PP:Quote>", "<GREEK>", "<BEGIN_POPUP_LIST>", "<OUTLINE:\\Nowhere>",
    "\x81", "\x1b[2J", "\t",
};

// Directive lines, good and bad.
const char* const kDirectives[] = {
    "#BOGUS: x", "#INCLUDE: nowhere.KTX", "#INCLUDE: ../outside.KTX", "#INCLUDE: /etc/passwd",
    "#DEFINE_FOOTNOTE: -1", "#DEFINE_FOOTNOTE: 5", "#BEGIN_MACRO: M", "#BEGIN_HTML: H",
    "#BEGIN_SCRIPT: S", "#SET_SHORT_NAME: ../..", "#END", "#SET_DELIMITERS: @[]",
    "#BEGIN_DICTIONARY_DEFINITION: Mutant", "#BEGIN_VERSE_COMMENTARY: Nowhere 1:1",
    "#SET_BITMAP: B, nowhere.bmp", "#DEFINE_SONG: S, hymn.mid", "#REM: a remark",
    "#BEGIN_OUTLINE_TEXT: 3, Deep", "#SET_MAP_SCALE: Map, x", "#DEFINE_TEXT_TYPE: Mutant",
    "SIZE: 0", "#BEGIN_TOPIC_TEXT: Grace", "#SET_FULL_NAME: Full\x07Name", "#DEFINE_FOOTNOTE_SET: X, SYMBOL=ab",
};

// A text as a description shows it: bytes outside printable ASCII as "\xNN".
std::string shown(const std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // Without the cast a signed char such as 0x81 would be negative, and c >> 4 would index before
    // the start of digits.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7F)
      out += std::string("\\x") + digits[c >> 4] + digits[c & 15];
    else
      out += ch;
  }
  return out;
}

// Splits at line feeds only, so a carriage return stays on its line and survives the rejoining:
// "A\r\nB" gives "A\r" and "B". A final line feed adds no empty line.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// Ends each line with a line feed, so a text whose last line had none gains one.
std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// One mutation of text; its description is appended to what.
void mutate_once(std::string& text, Tgenerator& g, std::string& what) {
  // below divides by its argument, so there must be a byte to choose. An earlier step may have
  // left nothing, by a cut at byte 0 or by deleting the only line.
  if (text.empty()) text = "\n";
  std::vector<std::string> lines = split_lines(text);
  if (lines.empty()) lines.emplace_back();
  const size_t kind = g.below(7);
  // Drawn for flips and cuts as well, which do not use it; moving it into the cases would shift
  // the draws that follow.
  const size_t line = g.below(lines.size());
  switch (kind) {
    case 0: {
      const size_t at = g.below(text.size());
      const int bit = int(g.below(8));
      text[at] = char(static_cast<unsigned char>(text[at]) ^ (1u << bit));
      what += "flip byte " + std::to_string(at) + " bit " + std::to_string(bit);
      // Returns before the rejoining below, which could add a line feed and so change more than
      // the one bit.
      return;
    }
    case 1:
      lines.erase(lines.begin() + std::ptrdiff_t(line));
      what += "delete line " + std::to_string(line + 1);
      break;
    case 2:
      lines.insert(lines.begin() + std::ptrdiff_t(line), lines[line]);
      what += "double line " + std::to_string(line + 1);
      break;
    case 3: {
      const size_t other = g.below(lines.size());
      std::swap(lines[line], lines[other]);
      what += "swap lines " + std::to_string(line + 1) + " and " + std::to_string(other + 1);
      break;
    }
    case 4: {
      const std::string tag = kTags[g.below(std::size(kTags))];
      // The extra 1 lets the tag go after the last character: "abc" has places 0 to 3, described
      // as columns 1 to 4.
      const size_t at = g.below(lines[line].size() + 1);
      lines[line].insert(at, tag);
      what += "tag " + shown(tag) + " at line " + std::to_string(line + 1) + " column " + std::to_string(at + 1);
      break;
    }
    case 5: {
      const std::string directive = kDirectives[g.below(std::size(kDirectives))];
      lines.insert(lines.begin() + std::ptrdiff_t(line), directive);
      what += "line \"" + shown(directive) + "\" before line " + std::to_string(line + 1);
      break;
    }
    default: {
      // Always below the size, so a cut removes at least one byte and may remove them all.
      const size_t at = g.below(text.size());
      text.resize(at);
      what += "cut at byte " + std::to_string(at);
      return;
    }
  }
  text = join_lines(lines);
}

}  // namespace

std::vector<Tmutant> mutate(const std::string& text, uint64_t seed, size_t count) {
  std::vector<Tmutant> mutants;
  for (size_t i = 0; i < count; ++i) {
    // A mutant depends on seed and i but not on count, so asking for more keeps the earlier ones.
    // The factor keeps neighbouring seeds apart: seed 1 starts at 1000003 and seed 2 at 2000006.
    Tgenerator g(seed * 1000003u + i);
    Tmutant m{text, ""};
    const size_t mutations = 1 + g.below(3);
    for (size_t k = 0; k < mutations; ++k) {
      if (k > 0) m.description += "; ";
      // Works on the result of the step before, so a line or byte number in the description refers
      // to the text as it stood then.
      mutate_once(m.text, g, m.description);
    }
    mutants.push_back(std::move(m));
  }
  return mutants;
}

}  // namespace source_mutations
