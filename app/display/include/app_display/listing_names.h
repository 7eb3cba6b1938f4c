#pragma once
// The names under which the debug listings and the buffer dump show the values of the text
// model: alignments, indent kinds, tag and embedding types, decorations, sizing modes, tab
// units and origins. A value outside its list gives "(out of bounds)".
#include <cstdint>
#include <string>

namespace display {

// Default, Left, Right, Center, Full.
const char* Alignment_Name(int64_t alignment);
// INDENT_None ... INDENT_Right_Points.
const char* Indent_Type_Name(int64_t type);
// TAG_INVALID ... TAG_SONG.
const char* Tag_Type_Name(int64_t type);
// ET_ADDITIONAL ... ET_INVALID.
const char* Embedding_Type_Name(int64_t type);
// Decoration_LL_Corner ... Decoration_Right_Border.
const char* Decoration_Name(int64_t decoration);
// The sizing modes of nested displays: Default, Percentage, Fixed, Locked, Maximized.
const char* Sizing_Name(int64_t mode);
// MARGIN_PERCENTAGES ... MARGIN_PIXELS.
const char* Margin_Units_Name(int64_t units);
// TAB_PERCENTAGES, TAB_POINTS, TAB_TENTHS, TAB_PIXELS.
const char* Tab_Units_Name(int64_t units);
// TAB_MARGIN, TAB_WINDOW.
const char* Tab_Origin_Name(int64_t origin);
// TAB_LEFT, TAB_RIGHT, TAB_CENTER.
const char* Tab_Type_Name(int64_t type);

// An address as a number and its hexadecimal form: "123 ($7B)"; "0 ($0)" for none.
std::string Number_And_Hex(const void* address);

}  // namespace display
