/*
 * Cuts an export held in memory into key and text pairs, one per call of next. The constructor
 * picks the format once from the content, and next goes to the matching scanner. Both scanners
 * share p_, the offset where the search for the next entry starts, so entries come in the order of
 * the export. Keys and texts are views into the bytes given to the constructor, which must outlive
 * them.
 */
#include "export_reader.h"

#include <cstring>
#include <string>

namespace works {

Texport_reader::Texport_reader(std::string_view bytes) : s_(bytes) {
  // The byte order mark has to go first, because the next test wants "$$$" at offset 0.
  if (s_.substr(0, 3) == "\xEF\xBB\xBF") s_.remove_prefix(3);
  if (s_.substr(0, 3) == "$$$") {
    format_ = imp;
  } else if (s_.find("<osis") != std::string_view::npos && s_.find("<verse") != std::string_view::npos) {
    format_ = osis;
  } else {
    throw Texport_error("the export is neither mod2imp's text nor an OSIS document with verses");
  }
}

bool Texport_reader::next(Tentry& entry) { return format_ == imp ? next_imp(entry) : next_osis(entry); }

bool Texport_reader::next_imp(Tentry& entry) {
  if (p_ >= s_.size()) return false;
  // p_ is at "$$$" of a key line.
  size_t line_end = s_.find('\n', p_);
  if (line_end == std::string_view::npos) line_end = s_.size();
  std::string_view key = s_.substr(p_ + 3, line_end - p_ - 3);
  if (!key.empty() && key.back() == '\r') key.remove_suffix(1);
  const size_t start = line_end < s_.size() ? line_end + 1 : s_.size();
  size_t next = s_.size();
  // The search below needs a newline at or after start, but here that newline lies before it: in
  // "$$$A\n$$$B" start is 5, the place of the second key itself.
  if (s_.substr(start, 3) == "$$$") {
    next = start;  // an entry without text
  } else if (const size_t found = s_.find("\n$$$", start); found != std::string_view::npos) {
    next = found + 1;
  }
  std::string_view text = s_.substr(start, next - start);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  entry = {key, text};
  p_ = next;
  return true;
}

bool Texport_reader::next_osis(Tentry& entry) {
  for (;;) {
    const size_t open = s_.find("<verse", p_);
    if (open == std::string_view::npos) {
      p_ = s_.size();
      return false;
    }
    // A longer element name can begin with the same six characters, so the character after them
    // decides.
    const char after = open + 6 < s_.size() ? s_[open + 6] : '\0';
    if (after != ' ' && after != '>' && after != '\t' && after != '\n' && after != '\r') {
      p_ = open + 6;
      continue;
    }
    const size_t close = s_.find('>', open);
    if (close == std::string_view::npos) throw Texport_error("a verse element that does not end");
    const std::string_view tag = s_.substr(open, close - open);
    // The osisID names the verse in any error about it.
    std::string_view key;
    // The blank in the pattern keeps a longer attribute name that ends in osisID from matching.
    // The pattern has eight characters, which puts the quote at id + 8 and the value at id + 9.
    const size_t id = tag.find(" osisID=");
    if (id != std::string_view::npos && id + 9 < tag.size() && (tag[id + 8] == '"' || tag[id + 8] == '\'')) {
      const size_t id_end = tag.find(tag[id + 8], id + 9);
      if (id_end != std::string_view::npos) key = tag.substr(id + 9, id_end - id - 9);
    }
    if (tag.back() == '/' || tag.find(" sID=") != std::string_view::npos)
      throw Texport_error("verses written as milestones are not read: " + std::string(tag.substr(0, 60)),
                          std::string(key));
    if (key.empty()) throw Texport_error("a verse without osisID: " + std::string(tag.substr(0, 60)));
    const size_t end = s_.find("</verse>", close + 1);
    if (end == std::string_view::npos) throw Texport_error("the verse does not end", std::string(key));
    entry = {key, s_.substr(close + 1, end - close - 1)};
    p_ = end + 8;
    return true;
  }
}

}  // namespace works
