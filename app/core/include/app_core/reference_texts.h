#pragma once
// Texts that a user types or that a work's embedded content names, read as references: the
// testament prefixes taken out, a Bible reference tidied and completed, the data kind that a
// text most likely names, and the check of a Strong's-number expression that the Englishman's
// search and the key entry share. Bible texts go to the Bible information service, Strong's
// numbers to the engine.
#include <cstdint>
#include <string>

namespace app_core {

// The text with every "OT:" and then every "NT:" removed.
std::string Strip_Testament_Prefixes(const std::string& text);

// The text with leading and trailing blanks dropped, each run of blanks made one and upper
// case. Unless that is empty or already names a verse: without a ":" the last of three or more
// words becomes the verse of the word before it when both are numbers ("JOHN 3 16" gives
// "JOHN 3:16"); then one word, or a text whose last word is not a number, gets " 1:1" ("JOHN",
// "1 JOHN"), any other without a ":" gets ":1" ("JOHN 3", "1 JOHN 3").
std::string Complete_Bible_Reference(const std::string& text);

// The data kind that the text most likely names, tried in this order:
// DK_Lexicon (17) when the text, with every filter of the foundation's text filter and "OT:" in
// front when it holds neither "OT:" nor "NT:", is one Strong's number of the engine;
// DK_Englishmans (12) when the text so filtered, its testament prefixes taken out, is a valid
// expression of Old Testament Strong's numbers; DK_Commentary_Verse (9) when the text holds "-"
// and the Bible information finds a first key in it; DK_Bible (3) when the completed text names
// a verse; otherwise DK_Encyclopedia (11), a topic.
uint8_t Guess_Reference_Kind(const std::string& text);

// Whether the text (blanks and tabs taken out) is a valid expression of Strong's numbers of the
// New (new_testament) or the Old Testament: numbers the engine knows for that testament joined
// by the operators & ( ) + - / |, never two operators side by side, beginning and ending with a
// number. False with the message to show: "No Strongs number" for an empty text, "Missing
// Strongs number" for two operators side by side, "Invalid character ("c") in expression",
// "\"n\" is not a valid Strong's number", "Syntax error" (the message table's texts).
bool Validate_Strongs_Numbers(bool new_testament, const std::string& text, std::string& message);

// The lexicon key of one Strong's number as the engine reads it ("NT:25", "OT:7225"); -1 when the
// engine has no valid number for the text.
int32_t Strongs_Number_Key(const std::string& text);

}  // namespace app_core
