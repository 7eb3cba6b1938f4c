#include "note_markup.h"

#include <algorithm>

#include "bible_keys.h"

namespace notemill {

namespace {

constexpr size_t npos = std::string::npos;

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// A tag's content names a reference that can stay a tag: it holds more than blanks, ends in a
// number (once the "#" that a later pass drops are gone) and reads as a valid range. Without the
// number test a formatting tag such as <i> would read as a book (the first letters of Isaiah)
// and end in braces as "{BIBLE:i}".
bool Is_Reference_Tag(std::string_view content) {
  if (content.find_first_not_of(' ') == std::string_view::npos) return false;
  const size_t last = content.find_last_not_of('#');
  if (last == std::string_view::npos || !Is_Digit(content[last])) return false;
  verse_range range;
  range.parse_range(content);
  return range.valid();
}

// Pass 1: prefixes and dots out of tags, and BIBLE: into the tags that name references.
void Mark_References(std::string& t) {
  for (size_t lt = t.find('<'); lt != npos; lt = t.find('<', lt + 1)) {
    if (lt + 4 < t.size() && t[lt + 4] == ':') t.erase(lt + 1, 4);  // a prefix such as "REF:"
    if (lt + 1 < t.size() && t[lt + 1] == ':') t.erase(lt + 1, 1);
    size_t gt = t.find('>', lt + 1);
    if (gt == npos || gt == lt + 1) continue;
    const auto first = t.begin() + std::ptrdiff_t(lt + 1), last = t.begin() + std::ptrdiff_t(gt);
    const auto kept_end = std::remove(first, last, '.');
    const size_t removed = size_t(last - kept_end);
    t.erase(kept_end, last);
    gt -= removed;
    if (Is_Reference_Tag(std::string_view(t).substr(lt + 1, gt - lt - 1))) t.insert(lt + 1, "BIBLE:");
  }
}

// Pass 3: a tag starting with B whose last character before ">" is a digit stays a tag; every
// other "<" becomes "{" (with its ">" when a digit stands before it; pass 4 does the rest).
void Brace_Tags(std::string& t) {
  for (size_t lt = t.find('<'); lt != npos; lt = t.find('<', lt + 1)) {
    const size_t gt = t.find('>', lt + 1);
    const bool digit_before_gt = gt != npos && Is_Digit(t[gt - 1]);
    if (lt + 1 < t.size() && t[lt + 1] == 'B') {
      if (gt == npos) {
        t[lt] = '{';
      } else if (!digit_before_gt) {
        t[lt] = '{';
        t[gt] = '}';
      }
    } else {
      t[lt] = '{';
      if (digit_before_gt) t[gt] = '}';
    }
  }
}

}  // namespace

std::string convert_note_text(std::string_view note) {
  std::string t(note);
  Mark_References(t);
  std::erase(t, '#');
  Brace_Tags(t);
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == '>' && (i == 0 || !Is_Digit(t[i - 1]))) t[i] = '}';
  std::string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\t') {
      out += "    ";
    } else if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
      // CR LF becomes LF: the LF comes next
    } else {
      out += t[i];
    }
  }
  return out;
}

}  // namespace notemill
