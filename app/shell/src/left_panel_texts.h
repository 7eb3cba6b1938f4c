#pragma once
// Small helpers the navigation panel's source files share: message texts with their defaults,
// the catalogue entry of a work, and the normal forms of typed and menu texts.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <string>

#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "foundation/message_table.h"

namespace app_shell::left_panel_texts {

// The message's text; the default when the message table cannot give it.
inline std::string message(int32_t number, const char* default_text) {
  try {
    return foundation::Get_Text(number, default_text);
  } catch (const std::exception&) {
    return default_text;
  }
}

// The catalogue entry of the work; nullptr for a number outside the catalogue.
inline app_core::TReference_Work_Info* work_info(int32_t work) {
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return nullptr;
  return app_core::Reference_Work_List().Get_Item(work);
}

inline bool has_kind(int32_t work, uint8_t kind) {
  auto* info = work_info(work);
  return info && info->Has_Kind(kind);
}

inline std::string upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Leading, doubled and trailing blanks dropped, upper case.
inline std::string tidy(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += char(std::toupper(static_cast<unsigned char>(c)));
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A menu caption without its accelerator marks.
inline std::string without_ampersands(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  return text;
}

}  // namespace app_shell::left_panel_texts
