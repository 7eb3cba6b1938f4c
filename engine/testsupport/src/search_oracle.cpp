#include "testsupport/search_oracle.h"

#include <cctype>
#include <regex>
#include <sstream>

namespace oracle {

namespace {

bool word_byte(unsigned char c) { return std::isalnum(c) || c >= 0x80; }

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The right single quote in UTF-8.
constexpr std::string_view QUOTE = "\xE2\x80\x99";

bool joiner_at(std::string_view text, size_t i, size_t& width) {
  const char c = text[i];
  if (c == '-' || c == '\'' || c == '.' || c == ',') {
    width = 1;
    return true;
  }
  if (text.substr(i, QUOTE.size()) == QUOTE) {
    width = QUOTE.size();
    return true;
  }
  return false;
}

bool is_quote(std::string_view text, size_t i) { return text.substr(i, QUOTE.size()) == QUOTE; }

}  // namespace

Tverse verse_of(std::string key, std::string_view original) {
  // A Strong's number as the renderer shows it ("NT:25") is written as the source writes it.
  static const std::regex shown("(^|[^A-Za-z0-9])(NT|OT):0*([0-9]+)");
  const std::string rewritten = std::regex_replace(std::string(original), shown, "$1<$2$3>");
  static const std::regex testament("<NT([0-9]+)>|<OT([0-9]+)>");
  std::string marked;
  std::sregex_iterator it(rewritten.begin(), rewritten.end(), testament), end;
  size_t at = 0;
  for (; it != end; ++it) {
    marked += rewritten.substr(at, size_t(it->position()) - at);
    marked += (*it)[1].matched ? "<G" + (*it)[1].str() + ">" : "<H" + (*it)[2].str() + ">";
    at = size_t(it->position() + it->length());
  }
  marked += rewritten.substr(at);
  const std::string_view text(marked);
  Tverse v;
  v.key = std::move(key);
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string_view::npos && close > i + 2 && (text[i + 1] == 'G' || text[i + 1] == 'H')) {
        // Leading zeros are no part of the number (G0025 is G25).
        std::string number(text.substr(i + 1, close - i - 1));
        while (number.size() > 2 && number[1] == '0') number.erase(1, 1);
        v.strongs.push_back(number);
        i = close + 1;
        continue;
      }
    }
    if (!word_byte(c) || is_quote(text, i)) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    for (;;) {
      size_t width = 0;
      if (end < text.size() && word_byte(static_cast<unsigned char>(text[end])) && !is_quote(text, end))
        ++end;
      else if (end < text.size() && joiner_at(text, end, width) && end + width < text.size() &&
               word_byte(static_cast<unsigned char>(text[end + width])) && !is_quote(text, end + width))
        end += width;
      else
        break;
    }
    v.words.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return v;
}

Tverse verse_of_line(const std::string& line) {
  const size_t tab = line.find('\t');
  if (tab != std::string::npos) return verse_of(line.substr(0, tab), std::string_view(line).substr(tab + 1));
  std::smatch m;
  static const std::regex verse("^(.+ [0-9]+:[0-9]+): (.*)$");
  if (std::regex_match(line, m, verse)) return verse_of(m[1].str(), m[2].str());
  return verse_of("", line);
}

namespace {

// The parts of a word between its hyphens: a compound is searched as the words it joins.
std::vector<std::string> hyphen_parts(const std::string& word) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t hyphen = word.find('-', start);
    std::string part = word.substr(start, hyphen == std::string::npos ? std::string::npos : hyphen - start);
    if (!part.empty()) parts.push_back(std::move(part));
    if (hyphen == std::string::npos) break;
    start = hyphen + 1;
  }
  if (parts.size() < 2) return {word};
  return parts;
}

// A query's parts: each with whether a hyphen joins it to the part before (the same query word).
struct Twanted {
  std::vector<std::string> parts;
  std::vector<bool> joined;
};

// Matches of the parts of the words, in order, over the parts of the verse's words; parts that a
// hyphen joins in the query must be parts of one word of the text; a match starts after the word
// in which the one before it ended.
uint32_t part_matches(const Twanted& wanted, const Tverse& v, bool case_sensitive) {
  std::vector<std::string> parts;
  std::vector<size_t> word_of;
  for (size_t w = 0; w < v.words.size(); ++w)
    for (const std::string& part : hyphen_parts(v.words[w])) {
      parts.push_back(case_sensitive ? part : lower(part));
      word_of.push_back(w);
    }
  const size_t m = wanted.parts.size();
  uint32_t n = 0;
  for (size_t i = 0; i + m <= parts.size() && m > 0;) {
    bool match = true;
    for (size_t j = 0; j < m && match; ++j)
      match = parts[i + j] == wanted.parts[j] && (!wanted.joined[j] || word_of[i + j] == word_of[i + j - 1]);
    if (!match) {
      ++i;
      continue;
    }
    ++n;
    const size_t last = word_of[i + m - 1];
    while (i < parts.size() && word_of[i] <= last) ++i;
  }
  return n;
}

Twanted wanted_parts(const std::string& words, bool case_sensitive) {
  Twanted wanted;
  std::istringstream in(words);
  for (std::string p; in >> p;) {
    bool joined = false;
    for (const std::string& part : hyphen_parts(p)) {
      wanted.parts.push_back(case_sensitive ? part : lower(part));
      wanted.joined.push_back(joined);
      joined = true;
    }
  }
  return wanted;
}

}  // namespace

// A word finds itself and the compounds that hold it, whether the text holds a compound as one
// word or writes its words apart: both are searched as the compound's parts.
Tcount word(const std::string& w, bool case_sensitive) {
  const Twanted wanted = wanted_parts(w, case_sensitive);
  return [=](const Tverse& v) { return part_matches(wanted, v, case_sensitive); };
}

Tcount phrase(const std::string& words, bool case_sensitive) {
  const Twanted wanted = wanted_parts(words, case_sensitive);
  return [=](const Tverse& v) { return part_matches(wanted, v, case_sensitive); };
}

Tcount strongs(const std::string& number) {
  return [=](const Tverse& v) {
    uint32_t n = 0;
    for (const std::string& s : v.strongs) n += s == number;
    return n;
  };
}

Tcount all(Tcount a, Tcount b) {
  return [=](const Tverse& v) {
    const uint32_t x = a(v), y = b(v);
    return x && y ? x + y : 0;
  };
}

Tcount any(Tcount a, Tcount b) {
  return [=](const Tverse& v) { return a(v) + b(v); };
}

Tcount except(Tcount a, Tcount b) {
  return [=](const Tverse& v) { return b(v) ? 0 : a(v); };
}

Tcount none() {
  return [](const Tverse&) { return 0u; };
}

Tanswer answer(const std::vector<Tverse>& verses, const Tcount& query) {
  Tanswer r;
  for (const Tverse& v : verses) {
    const uint32_t n = query(v);
    if (!n) continue;
    ++r.verses;
    r.hits += n;
    for (uint32_t i = 0; i < n; ++i) r.keys.push_back(v.key);
  }
  return r;
}

}  // namespace oracle
