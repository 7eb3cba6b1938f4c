#pragma once
// The store's texts (code page 1252 bytes) on the screen, and back.
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace optedit {

QString Shown(std::string_view bytes);
std::string Stored(const QString& text);

// The data of a value as the value list shows it: a string in double quotes, a whole number,
// True or False, a real number, "(binary) " and up to 24 bytes in hexadecimal.
QString Data_Text(int32_t type, std::string_view bytes);

}  // namespace optedit
