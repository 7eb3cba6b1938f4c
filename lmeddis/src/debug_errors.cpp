#include "debug_errors.h"

#include "debug_log.h"

namespace lmeddis {

namespace {
std::string& kept() {
  static std::string text;
  return text;
}
}  // namespace

void Keep_Error(const char* where, const std::string& text) {
  kept() = text;
  Debug_Log(std::string(where) + ": " + text);
}

std::string Kept_Error() { return kept(); }
void Clear_Kept_Error() { kept().clear(); }

}  // namespace lmeddis
