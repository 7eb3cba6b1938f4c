/*
 * Keeps a profile text as a list of lines and reads or changes single values in it, leaving the
 * other lines as they are. Get and Set both rely on Find, which scans from the top and notes where
 * the section, the key and the section's last used line are. Reading and writing values mirror
 * each other: quotes that key_line removes are added by written_value where they matter.
 */
#include "profile_text.h"

#include "platform/paths.h"
#include "text_file_lines.h"

namespace lectoplan {
namespace {

std::string_view trimmed(std::string_view text) {
  size_t first = 0, end = text.size();
  while (first < end && (text[first] == ' ' || text[first] == '\t')) ++first;
  while (end > first && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(first, end - first);
}

// The name of a "[section]" line; false for another line.
bool section_name(std::string_view line, std::string_view& name) {
  line = trimmed(line);
  if (line.empty() || line.front() != '[') return false;
  const size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  name = trimmed(line.substr(1, close - 1));
  return true;
}

// The key and value of a "key=value" line; false for another line.
bool key_line(std::string_view line, std::string_view& key, std::string_view& value) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  key = trimmed(line.substr(0, equals));
  value = trimmed(line.substr(equals + 1));
  // The blanks around the value are gone before the quotes are removed, so blanks inside the
  // quotes survive.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  return !key.empty();
}

// A value as it is written: in double quotes when reading would otherwise change it.
std::string written_value(std::string_view value) {
  // A value that itself starts and ends with a quote gets a second pair, since reading strips one;
  // a blank in the middle needs none.
  const bool quote =
      !value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' ||
                         value.back() == '\t' ||
                         (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
  return quote ? "\"" + std::string(value) + "\"" : std::string(value);
}

}  // namespace

TProfile_Text::TProfile_Text(std::string_view text) {
  for (std::string_view line : Split_File_Lines(text)) lines_.emplace_back(line);
}

TProfile_Text::Place TProfile_Text::Find(std::string_view section, std::string_view key) const {
  Place place;
  bool inside = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name, k, v;
    if (section_name(lines_[i], name)) {
      // Only the first section with the name is used; a later one of the same name is not reached.
      if (inside) break;  // the section ended
      inside = platform::ascii_iequals(name, section);
      if (inside) place.section = i, place.section_end = i + 1;
      continue;
    }
    if (!inside) continue;
    // Blank lines do not move the end, so a new key lands before the gap: with the header at 0, a
    // key at 1 and a blank line at 2, section_end is 2.
    if (!trimmed(lines_[i]).empty()) place.section_end = i + 1;
    // The first of several equal keys wins, but the scan goes on to find the section's end.
    if (key_line(lines_[i], k, v) && place.key == std::string::npos &&
        platform::ascii_iequals(k, key))
      place.key = i;
  }
  return place;
}

bool TProfile_Text::Get(std::string_view section, std::string_view key, std::string& value) const {
  const Place place = Find(section, key);
  if (place.key == std::string::npos) return false;
  std::string_view k, v;
  key_line(lines_[place.key], k, v);
  value.assign(v);
  return true;
}

int32_t TProfile_Text::Get_Integer(std::string_view section, std::string_view key,
                                   int32_t fallback) const {
  std::string value;
  if (!Get(section, key, value)) return fallback;
  size_t at = 0;
  const bool negative = at < value.size() && value[at] == '-';
  if (negative) ++at;
  int64_t n = 0;
  for (; at < value.size() && value[at] >= '0' && value[at] <= '9'; ++at) {
    n = n * 10 + (value[at] - '0');
    // Stops long before n could overflow. Text after the digits is ignored: "12px" gives 12, while
    // "x12" gives 0.
    if (n > INT32_MAX) return 0;
  }
  return static_cast<int32_t>(negative ? -n : n);
}

void TProfile_Text::Set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string line = std::string(key) + "=" + written_value(value);
  const Place place = Find(section, key);
  if (place.key != std::string::npos) {
    // The whole line is replaced, so the key takes the caller's spelling.
    lines_[place.key] = line;
  } else if (place.section != std::string::npos) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(place.section_end), line);
  } else {
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(line);
  }
}

std::string TProfile_Text::Text() const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\r\n";
  return text;
}

size_t TProfile_Text::First_Line_Longer_Than(size_t limit) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].size() > limit) return i + 1;
  return 0;
}

}  // namespace lectoplan
