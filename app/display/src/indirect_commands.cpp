#include "app_display/indirect_commands.h"

#include <memory>
#include <stdexcept>

namespace display {

namespace {

std::unique_ptr<foundation::TInteger_List>& table() {
  static std::unique_ptr<foundation::TInteger_List> list;
  return list;
}

}  // namespace

void Create_Indirect_Command_Table() {
  auto list = std::make_unique<foundation::TInteger_List>();
  for (int32_t i = 0; i < INDIRECT_COMMAND_COUNT; ++i) list->Add(0);
  table() = std::move(list);
}

void Free_Indirect_Command_Table() { table().reset(); }

foundation::TInteger_List& Indirect_Command_Table() {
  if (!table()) throw std::logic_error("The indirect-command table has not been made");
  return *table();
}

}  // namespace display
