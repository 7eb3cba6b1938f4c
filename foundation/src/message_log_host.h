#pragma once
// The message log's view of the program's own window messages, for the name table.
#include <cstdint>
#include <string>

namespace foundation {

// The name of one of the program's registered window messages (from the log's host); false for
// other numbers or without a host.
bool Window_Message_Program_Name(uint32_t number, std::string& name);

}  // namespace foundation
