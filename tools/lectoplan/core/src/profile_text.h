#pragma once
// A profile file's text ("[section]" and "key=value" lines) read and changed in place, as the
// settings file keeps it (settings_file.h describes the rules).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lectoplan {

class TProfile_Text {
 public:
  explicit TProfile_Text(std::string_view text);

  // The value of a key; false when the section or key is missing.
  bool Get(std::string_view section, std::string_view key, std::string& value) const;
  // The value's leading whole number (0 when it has none); the default when the key is missing.
  int32_t Get_Integer(std::string_view section, std::string_view key, int32_t fallback) const;
  // Sets a key, adding it (and its section) when missing.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // The text, each line ended by CR LF.
  std::string Text() const;
  // The number (from 1) of the first line longer than the limit; 0 when there is none.
  size_t First_Line_Longer_Than(size_t limit) const;

 private:
  // Index of the key's line, or of the section's header (key not found), or npos.
  struct Place {
    size_t section = std::string::npos;      // index of the "[section]" line
    size_t key = std::string::npos;          // index of the key's line
    size_t section_end = std::string::npos;  // index after the section's last non-empty line
  };
  Place Find(std::string_view section, std::string_view key) const;

  std::vector<std::string> lines_;
};

}  // namespace lectoplan
