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
// The book's name in that style as the service gives it (no default substitution).
std::string Bible_Book_Name(uint32_t book, int32_t style);
// The book part of the verse's reference text: the text before its first ":" (the whole text
// without one) with every character that is no letter taken off its end ("1 John" for the first
// epistle of John 3:16); "" when the reference text is empty.
std::string Bible_Book_Part(uint32_t key, int32_t style = -1);
// The verse's reference text in the default style cut at its first ":"; a text without ":" (a
// book of one chapter) gives its book part followed by " 1".
std::string Bible_Chapter_Part(uint32_t key);
// The chapter number within its book of the verse; -1 when the key is no verse.
int32_t Key_Range_Information(uint32_t key);
// The verse number within its chapter; -1 when the key is no verse.
int32_t Verse_Number_Of_Key(uint32_t key);
// The text of the range from the first to the last verse key, in the default style.
std::string Bible_Range_Text(uint32_t first, uint32_t last);
// The text of the range from the text's first key to its last key, in style 0.
std::string Normalize_Bible_Range(const std::string& text);
bool Is_Old_Testament_Key(uint32_t key);
// The Strong's key of "NT:1", computed on first use and kept for the run.
uint32_t First_Greek_Strongs_Key();
// True for the keys of the Old Testament's (Hebrew) Strong's numbers.
bool Is_Hebrew_Strongs_Key(uint32_t key);

// The languages in which book names are available: the configuration store's text
// "Software\Larkmoor\Kavrel\BookNames\Languages" (a delimited string, its first character the
// delimiter), read on first use and kept in upper case.
// The position of the name, upper-cased, among the languages; -1 when absent.
int32_t Book_Name_Language_Index(const std::string& name);
// The language at the position; "ENGLISH" for a negative position or one past the last.
std::string Book_Name_Language(int32_t index);
// Forgets the languages read, so that the next call reads the store again (a new store).
void Forget_Book_Name_Languages();

// The index of the text among the dictionary entries of the work (a catalogue index); for a work
// whose main data kind is the dictionary and whose marker names hold the text, the complement
// (-1 - index) of its marker index when the entries do not hold it (second_table then true);
// -1 when neither holds it.
int32_t Key_Index_Of_Text(int32_t work, const std::string& text, bool& second_table);

}  // namespace app_core
