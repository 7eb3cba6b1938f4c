#pragma once
// The texts of Bible passages and encyclopedia topics that other programs ask for (the
// automation object) and that copies carry: a heading, the text and the line that names the
// work it came from. Works are read through the catalogue and rendered by the registered work
// text renderer (work_text_renderer.h).
#include <cstdint>
#include <string>

namespace app_core {

// The most verses a passage text carries.
inline constexpr uint32_t MAXIMUM_PASSAGE_VERSES = 705;

// The text with a blank after every digit ("0" to "9") that a letter ("A" to "Z", "a" to "z")
// or a double quote directly follows.
std::string Space_After_Digits(const std::string& text);

// Whether the Bible information accepts the text as a verse or verse range.
bool Is_Valid_Verse_Range(const std::string& text);
// The number of verses of a valid range; 0 for a text that is no verse range.
int32_t Verse_Range_Count(const std::string& text);

// The line that names where copied text came from: the work's short rights notice, else
// "(" + message 332 "from" + " " + the work's full name + ")" and CR LF.
std::string Reference_Source_Line(int32_t work);

// The text of the verses first to last in a work (catalogue index): the heading and CR LF, then
// each verse with text: its verse number, a blank and its text, except that a verse 1 after the
// first verse begins a new line with its full reference; at most 705 verses. A blank is put
// after every digit that a letter or a double quote directly follows; then the work's source
// line; a range cut short ends with CR LF, message 262 and CR LF. Raises std::out_of_range for a
// work outside the catalogue.
std::string Verse_Range_Copy_Text(int32_t work, const std::string& heading, uint32_t first, uint32_t last);
// Verse_Range_Copy_Text of a verse range's text, with the range's reference text as heading. A
// text that is no verse range gives the text followed by message 394 (" is not a valid
// reference").
std::string Verse_Range_Text_For_Work(int32_t work, const std::string& reference);

// The first listed Bible of the first Bible category's bookshelf (folders searched depth
// first); -1 when there is none.
int32_t Default_Bible_Work();
// Verse_Range_Text_For_Work in the default Bible. Raises std::runtime_error when there is no
// Bible to read a valid range from.
std::string Get_Bible_Range_Text(const std::string& reference);

// The first encyclopedia of the first encyclopedia category's bookshelf that has the topic: the
// topic, CR LF and its plain text when that is not empty, then the work's source line. When no
// work has it: the topic followed by message 514 (" was not found!").
std::string Get_Topic_Text(const std::string& topic);

}  // namespace app_core
