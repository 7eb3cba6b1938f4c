#pragma once
// Text between the program's stored code page (Windows-1252, in which works, messages and
// preferences hold their text) and the toolkit's strings on the screen and the bus.
#include <QString>
#include <string>
#include <string_view>

#include "platform/cp1252.h"

namespace platform::ui {

// Stored bytes as the toolkit shows them.
inline QString toolkit_text(std::string_view stored) { return QString::fromStdString(cp1252_to_utf8(stored)); }

// A toolkit string as the program stores it; a character the code page lacks becomes "?".
inline std::string stored_text(const QString& shown) { return utf8_to_cp1252(shown.toStdString()); }

}  // namespace platform::ui
