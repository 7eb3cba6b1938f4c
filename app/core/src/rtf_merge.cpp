#include "app_core/rtf_merge.h"

#include <algorithm>
#include <vector>

namespace app_core {

namespace {

bool Is_Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool Is_Digit(char c) { return c >= '0' && c <= '9'; }
bool Is_Blank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// One lexical piece of an RTF text: a group brace, a control word (with its number), a control
// symbol ("\{", "\'e9", ...) or a run of plain text.
struct Tpiece {
  enum Tkind { OPEN, CLOSE, WORD, SYMBOL, TEXT } kind;
  size_t begin, end;   // the piece's bytes, a control word's delimiting blank included
  std::string name;    // a control word's letters
  std::string number;  // its number ("-" and digits), possibly empty
};

std::vector<Tpiece> Lex(const std::string& text) {
  std::vector<Tpiece> pieces;
  size_t i = 0;
  while (i < text.size()) {
    const size_t begin = i;
    const char c = text[i];
    if (c == '{' || c == '}') {
      pieces.push_back({c == '{' ? Tpiece::OPEN : Tpiece::CLOSE, begin, ++i, {}, {}});
    } else if (c == '\\' && i + 1 < text.size() && Is_Letter(text[i + 1])) {
      ++i;
      Tpiece word{Tpiece::WORD, begin, 0, {}, {}};
      while (i < text.size() && Is_Letter(text[i])) word.name += text[i++];
      if (i < text.size() && text[i] == '-' && i + 1 < text.size() && Is_Digit(text[i + 1])) word.number += text[i++];
      while (i < text.size() && Is_Digit(text[i])) word.number += text[i++];
      if (i < text.size() && text[i] == ' ') ++i;
      word.end = i;
      pieces.push_back(word);
    } else if (c == '\\') {
      // A control symbol; "\'" takes its two hexadecimal digits along.
      const bool hex = i + 1 < text.size() && text[i + 1] == '\'';
      i = std::min(text.size(), i + (hex ? 4 : 2));
      pieces.push_back({Tpiece::SYMBOL, begin, i, {}, {}});
    } else {
      while (i < text.size() && text[i] != '{' && text[i] != '}' && text[i] != '\\') ++i;
      pieces.push_back({Tpiece::TEXT, begin, i, {}, {}});
    }
  }
  return pieces;
}

// Where a table group lies: the pieces of its opening and closing braces; found false when the
// document has none (or it is never closed).
struct Ttable {
  bool found = false;
  size_t open = 0, close = 0;
};

Ttable Find_Table(const std::vector<Tpiece>& pieces, const std::string& marker) {
  for (size_t p = 0; p + 1 < pieces.size(); ++p) {
    if (pieces[p].kind != Tpiece::OPEN || pieces[p + 1].kind != Tpiece::WORD || pieces[p + 1].name != marker) continue;
    int depth = 0;
    for (size_t q = p; q < pieces.size(); ++q) {
      if (pieces[q].kind == Tpiece::OPEN) ++depth;
      if (pieces[q].kind == Tpiece::CLOSE && --depth == 0) return {true, p, q};
    }
    return {};
  }
  return {};
}

// Blanks made single, none at either end.
std::string Single_Blanks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (Is_Blank(c)) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The font descriptions of a font table, in table order: each group inside the table without
// its "\f<n>" word.
std::vector<std::string> Font_Entries(const std::string& text, const std::vector<Tpiece>& pieces, const Ttable& table) {
  std::vector<std::string> entries;
  int depth = 0;
  std::string entry;
  for (size_t p = table.open + 1; p < table.close; ++p) {
    const Tpiece& piece = pieces[p];
    if (piece.kind == Tpiece::OPEN && depth++ == 0) {
      entry.clear();
      continue;
    }
    if (piece.kind == Tpiece::CLOSE && --depth == 0) {
      entries.push_back(Single_Blanks(entry));
      continue;
    }
    if (depth == 0) continue;
    const bool number_word = depth == 1 && entry.empty() && piece.kind == Tpiece::WORD && piece.name == "f";
    if (!number_word) entry += text.substr(piece.begin, piece.end - piece.begin);
  }
  return entries;
}

// The colour descriptions of a colour table: the texts between its ";" separators (the first,
// usually empty, being the automatic colour), the words of each joined with single blanks.
std::vector<std::string> Colour_Entries(const std::string& text, const std::vector<Tpiece>& pieces, const Ttable& table) {
  const size_t begin = pieces[table.open + 1].end, end = pieces[table.close].begin;
  std::vector<std::string> entries;
  std::string entry;
  for (size_t i = begin; i < end; ++i) {
    if (text[i] == ';') {
      entries.push_back(Single_Blanks(entry));
      entry.clear();
    } else {
      entry += text[i];
    }
  }
  return entries;
}

// The position of each of the second table's entries in the joined list, appending new ones.
std::vector<size_t> Join(std::vector<std::string>& joined, const std::vector<std::string>& added) {
  std::vector<size_t> map;
  for (const std::string& entry : added) {
    size_t at = 0;
    while (at < joined.size() && joined[at] != entry) ++at;
    if (at == joined.size()) joined.push_back(entry);
    map.push_back(at);
  }
  return map;
}

std::string Font_Table(const std::vector<std::string>& fonts) {
  std::string table = "{\\fonttbl ";
  for (size_t n = 0; n < fonts.size(); ++n) table += "{\\f" + std::to_string(n) + (fonts[n].empty() ? "" : " ") + fonts[n] + "}";
  return table + "}";
}

std::string Colour_Table(const std::vector<std::string>& colours) {
  std::string table = "{\\colortbl ";
  for (const std::string& colour : colours) table += colour + ";";
  return table + "}";
}

// The header words that open a document and have no place in another's body.
bool Is_Header_Word(const std::string& name) {
  return name == "rtf" || name == "ansi" || name == "ansicpg" || name == "mac" || name == "pc" || name == "pca" ||
         name == "deff" || name == "deflang" || name == "deflangfe" || name == "uc";
}

// A reference number renumbered through a map; numbers outside the map stay as they are.
std::string Renumbered(const std::string& number, const std::vector<size_t>& map) {
  if (number.empty() || number[0] == '-' || number.size() > 9) return number;
  const size_t n = std::stoul(number);
  return n < map.size() ? std::to_string(map[n]) : number;
}

// Whether a piece is plain text made only of blanks (line breaks around a document).
bool Is_Blank_Text(const std::string& text, const Tpiece& piece) {
  if (piece.kind != Tpiece::TEXT) return false;
  for (size_t i = piece.begin; i < piece.end; ++i)
    if (!Is_Blank(text[i])) return false;
  return true;
}

// The pieces of a document's inside: after its opening brace and header words, before its
// closing brace (blanks around the document left out). A text that is not enclosed in braces is
// inside as a whole.
struct Tinside {
  bool enclosed = false;
  size_t from = 0;    // the first piece after the header words
  size_t to = 0;      // one past the last piece inside
};

Tinside Inside(const std::string& text, const std::vector<Tpiece>& pieces) {
  Tinside inside;
  size_t first = 0, last = pieces.size();
  while (first < last && Is_Blank_Text(text, pieces[first])) ++first;
  while (last > first && Is_Blank_Text(text, pieces[last - 1])) --last;
  inside.enclosed = last - first >= 2 && pieces[first].kind == Tpiece::OPEN && pieces[last - 1].kind == Tpiece::CLOSE;
  if (!inside.enclosed) {
    inside.to = pieces.size();
    return inside;
  }
  inside.from = first + 1;
  inside.to = last - 1;
  while (inside.from < inside.to && pieces[inside.from].kind == Tpiece::WORD && Is_Header_Word(pieces[inside.from].name))
    ++inside.from;
  return inside;
}

}  // namespace

std::string Next_RTF_Token(const std::string& text, size_t& position) {
  size_t i = position == 0 ? 0 : position - 1;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i >= text.size()) {
    position = text.size() + 1;
    return {};
  }
  const auto in_set = [](char c) { return c == '\\' || Is_Letter(c) || Is_Digit(c); };
  size_t end = i + 1;
  if (in_set(text[i]))
    while (end < text.size() && in_set(text[end])) ++end;
  position = end + 1;
  return text.substr(i, end - i);
}

std::string Merge_RTF(const std::string& first, const std::string& second) {
  if (first.empty()) return second;
  if (second.empty()) return first;
  const std::vector<Tpiece> p1 = Lex(first), p2 = Lex(second);
  const Ttable fonts1 = Find_Table(p1, "fonttbl"), fonts2 = Find_Table(p2, "fonttbl");
  const Ttable colours1 = Find_Table(p1, "colortbl"), colours2 = Find_Table(p2, "colortbl");

  std::vector<std::string> fonts = fonts1.found ? Font_Entries(first, p1, fonts1) : std::vector<std::string>{};
  const std::vector<size_t> font_map = fonts2.found ? Join(fonts, Font_Entries(second, p2, fonts2)) : std::vector<size_t>{};
  std::vector<std::string> colours = colours1.found ? Colour_Entries(first, p1, colours1) : std::vector<std::string>{};
  const std::vector<size_t> colour_map =
      colours2.found ? Join(colours, Colour_Entries(second, p2, colours2)) : std::vector<size_t>{};

  // The first document: its tables rebuilt where they stood (or after its header words), its
  // closing brace taken off.
  const Tinside in1 = Inside(first, p1);
  const size_t header_end = in1.from;
  std::string merged;
  const auto table_text = [&](bool font) { return font ? Font_Table(fonts) : Colour_Table(colours); };
  bool fonts_written = fonts1.found || fonts.empty(), colours_written = colours1.found || colours.empty();
  for (size_t p = 0; p < in1.to; ++p) {
    if (p == header_end) {
      if (!fonts_written) merged += table_text(true);
      if (!colours_written) merged += table_text(false);
      fonts_written = colours_written = true;
    }
    if (fonts1.found && p == fonts1.open) {
      merged += table_text(true);
      p = fonts1.close;
      continue;
    }
    if (colours1.found && p == colours1.open) {
      merged += table_text(false);
      p = colours1.close;
      continue;
    }
    merged += first.substr(p1[p].begin, p1[p].end - p1[p].begin);
  }
  if (!fonts_written) merged += table_text(true);
  if (!colours_written) merged += table_text(false);

  // The second document's body, its references renumbered.
  const Tinside in2 = Inside(second, p2);
  for (size_t p = in2.from; p < in2.to; ++p) {
    if (fonts2.found && p == fonts2.open) {
      p = fonts2.close;
      continue;
    }
    if (colours2.found && p == colours2.open) {
      p = colours2.close;
      continue;
    }
    const Tpiece& piece = p2[p];
    if (piece.kind == Tpiece::WORD && (piece.name == "f" || piece.name == "cf" || piece.name == "cb") && !piece.number.empty()) {
      const std::vector<size_t>& map = piece.name == "f" ? font_map : colour_map;
      const std::string delimiter = second[piece.end - 1] == ' ' ? " " : "";
      merged += "\\" + piece.name + Renumbered(piece.number, map) + delimiter;
      continue;
    }
    merged += second.substr(piece.begin, piece.end - piece.begin);
  }
  if (in1.enclosed) merged += "}";
  return merged;
}

}  // namespace app_core
