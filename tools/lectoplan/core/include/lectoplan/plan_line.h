#pragma once
// The lines of a reading plan, Windows-1252 text. A line is a label followed by a reference:
//
//   day label           "_ " + "Day " + n + " ", padded with 0x96 to 10 characters, + " "
//                       ("_ Day 1 " 0x96 0x96 0x96 0x96 " Ruth 1:1 - 2:5"; day 1000 gets one 0x96,
//                       day 10000 none)
//   date label          "_ " + the short date text + " ", padded with 0x96 to 13 characters when
//                       12 or shorter, + " " (a date text of 12 or more characters gets no 0x96)
//   continuation label  "_ " + eleven 0x96 + two blanks (15 characters): a further line of the
//                       same day
//   reference           verse mode "Genesis 1:1 - 6:16" (also "Ruth 4:18 - 4:22"), whole-chapter
//                       mode "Ruth 1" or "Ruth 2 - 3"; in a plan that combines the testaments the
//                       line that closes a testament's part of a day ends with one blank.
//
// A line is read when it holds the read mark 0x86: marking puts it in place of the first "_"
// (so a marked line keeps its length), unmarking puts the first "_" back.
#include <cstddef>
#include <string>
#include <string_view>

namespace lectoplan {

constexpr char kLabel_Dash = '\x96';
constexpr char kRead_Mark = '\x86';

// The text padded at its end with 0x96 to the width (unchanged when it is as long already).
std::string Pad_With_Dashes(std::string text, size_t width);
// "_ " + eleven 0x96 + two blanks.
std::string Continuation_Label();
// True when the line holds the read mark.
bool Is_Read(std::string_view line);
// True when the line begins with the continuation label (its first character "_" or the read
// mark). The label's shape is what tells: a date label of a short date text such as 6/1/96 also
// holds a blank followed by six 0x96.
bool Is_Continuation(std::string_view line);

// Where a line's reference text begins, as the recalculation finds it: after the first 0x96
// followed by two blanks (continuation label), else after the first 0x96 followed by one blank
// (day or date label), else after the first two blanks (a label without padding, from day 10000
// or with a long date text); npos when the line has none of these.
size_t Reference_Start(std::string_view line);

// The reference of a line as the passage to read: the line less its label. The label ends with
// the first two 0x96 followed by a blank; a label with fewer than two 0x96 (day 1000 and on, date
// texts of 11 or more characters) ends after its known shape instead: after its single 0x96 and
// the blank, or after the two blanks of a label without padding. A continuation line keeps the
// second blank that follows its label. Empty when the line has no label.
std::string Plan_Line_Reference(std::string_view line);

}  // namespace lectoplan
