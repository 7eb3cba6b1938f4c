#pragma once
// The names of the data kinds as the display's users show and read them ("DK_Bible"). Only the
// low 7 bits of a kind are looked at.
#include <cstdint>
#include <string>

namespace display {

// The kind's name; "* unknown *" for a number that names none.
std::string Data_Kind_Name(int32_t kind);
// The first kind from 0 to 37 whose name equals the text exactly; 0 when none does.
int32_t Data_Kind_Of_Name(const std::string& name);

}  // namespace display
