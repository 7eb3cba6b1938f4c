#pragma once
// The errors of the library's debug aids, and the error an export kept for its caller: no C++
// exception leaves an export of the library, so an export that fails keeps the error's text
// (the last one, readable here) and writes it to the debug log as the export's name, ": " and
// the text.
#include <stdexcept>
#include <string>

namespace lmeddis {

class EDebug : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void Keep_Error(const char* where, const std::string& text);
// The text of the last kept error; empty when none was kept since Clear_Kept_Error.
std::string Kept_Error();
void Clear_Kept_Error();

}  // namespace lmeddis
