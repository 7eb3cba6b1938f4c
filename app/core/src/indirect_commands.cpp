#include "app_core/indirect_commands.h"

#include <array>
#include <stdexcept>
#include <string>

namespace app_core {

namespace {

std::array<int32_t, INDIRECT_COMMAND_COUNT>& table() {
  static std::array<int32_t, INDIRECT_COMMAND_COUNT> entries{};
  return entries;
}

int32_t checked(int32_t entry) {
  if (entry < 0 || entry >= INDIRECT_COMMAND_COUNT)
    throw std::out_of_range("Indirect command entry out of range: " + std::to_string(entry));
  return entry;
}

}  // namespace

int32_t Indirect_Command(int32_t entry) { return table()[size_t(checked(entry))]; }

void Set_Indirect_Command(int32_t entry, int32_t command) { table()[size_t(checked(entry))] = command; }

}  // namespace app_core
