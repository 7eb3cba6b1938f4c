#pragma once
// Conversions between Bible keys and their texts, and between a dictionary work's key tables and
// key texts, over the Bible information service and the catalogue. Bible keys are the engine's
// running keys; a style of -1 means the service's default abbreviation style.
#include <cstdint>
#include <string>

namespace app_core {

// The first verse key of the text's range.
uint32_t Parse_Bible_Reference(const std::string& text);
// The key of Matthew 1:1, where the New Testament begins (the count of the Old Testament's
// verses after the canon's first key); worked out on first use and kept (0xFFFFFFFF, not kept,
// while the service cannot answer).
uint32_t First_NT_Reference();
// The verse's reference text; empty when the service fails.
std::string Bible_Reference_Text(uint32_t key, int32_t style = -1);
// The book's name in the style.
std::string Bible_Book_Text(uint32_t book, int32_t style = -1);
// The chapter's text in the default style.
std::string Bible_Chapter_Text(uint32_t chapter_key);
// The index of the text among the dictionary entries of the work (a catalogue index); for a work
// whose main data kind is the dictionary and whose marker names hold the text, the complement
// (-1 - index) of its marker index when the entries do not hold it (second_table then true);
// -1 when neither holds it.
int32_t Key_Index_Of_Text(int32_t work, const std::string& text, bool& second_table);

}  // namespace app_core
