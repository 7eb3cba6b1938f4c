#pragma once
// The program's texts are Windows-1252 (the message table, plan lines, plan files); the window
// toolkit's are Unicode.
#include <QString>
#include <string>
#include <string_view>

#include "platform/cp1252.h"

namespace lectoplan_window {

inline QString Q(std::string_view cp1252) { return QString::fromStdString(platform::cp1252_to_utf8(cp1252)); }
inline std::string C(const QString& text) { return platform::utf8_to_cp1252(text.toStdString()); }

}  // namespace lectoplan_window
