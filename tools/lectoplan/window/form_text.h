#pragma once
// The program's texts are Windows-1252 (the message table, plan lines, plan files); the window
// toolkit's are Unicode.
#include <QString>
#include <string>
#include <string_view>

#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace lectoplan_window {

inline QString Q(std::string_view cp1252) { return platform::ui::toolkit_text(cp1252); }
inline std::string C(const QString& text) { return platform::ui::stored_text(text); }

}  // namespace lectoplan_window
