#pragma once
// The plan file (".pln"): a text file in Windows-1252, each line ended by CR LF, written beside
// its name and renamed into place.
//
//   1.  the books to read, one a line (book names and category names; there may be none)
//   2.  "[Plan]"
//   3.  the plan lines with their labels and read marks, one a line (there may be none)
//   4.  "[Plan Attributes]"
//   5.  the start date and 6. the end date, as short date text (dates.h)
//   7.  the number of days, a decimal integer
//   8.  day based, 9. combine Old and New Testament, 10. whole chapters, 11. every day:
//       "1" or "0" each
//   12. to 18. the read days Sunday to Saturday: "1" or "0" each
//   19. the index of the current line, a decimal integer
//   20. "[Heading]"
//   21. the lines of the print heading (there may be none)
//   22. "[Font]"
//   23. the font name, 24. its size in points (12 when it cannot be told), 25. its style:
//       "fsRegular", "fsBold", "fsItalic" or "fsBold,fsItalic"; a font that is underlined or
//       struck out gets no style line.
//
// Reading compares the section lines exactly; lines 5 to 19 are taken by their position after
// "[Plan Attributes]", and the line after line 19 is taken for "[Heading]" unread. A flag is set
// when its line reads as the number 1. A current-line index that does not read is 0; a number of
// days outside 1 to 30000 is brought into that range. With fewer than three lines after
// "[Font]" the font stays as it was; a style text of another kind leaves the style. Lines end
// with CR LF, LF or CR.
//
// The file comes from outside: a line longer than 4096 bytes, an entry of the book list that is
// neither a book nor a category, a plan line that names no book, missing sections or attribute
// lines, and dates or numbers that do not read are refused with a message that names the line.
#include <cstdint>
#include <string>
#include <string_view>

#include "lectoplan/dates.h"
#include "lectoplan/plan.h"

namespace lectoplan {

constexpr size_t kLongest_File_Line = 4096;

struct TFile_Result {
  bool ok = true;
  int32_t line = 0;       // the line refused (counted from 1); 0 for the file as a whole
  std::string message;    // what went wrong, naming the line and the file (UTF-8, to be shown)
};

// The file's text for the plan.
std::string Plan_File_Text(const TPlan& plan, const TShort_Date_Format& dates);

// Reads a plan file's text into the plan: its books, lines, settings, current entry, heading and
// font. On a refusal the values read before the refused line stay in the plan, as in the form.
TFile_Result Read_Plan_File_Text(std::string_view text, const TShort_Date_Format& dates,
                                 TPlan& plan, std::string_view file_name = "the plan file");

// Writes the plan to the file (beside it first, then renamed, synced); the plan is then no longer
// modified and its progress counts as saved.
TFile_Result Save_Plan(const std::string& path, TPlan& plan, const TShort_Date_Format& dates);
// Reads the plan from the file (Load_Plan); the plan is then not modified.
TFile_Result Load_Plan(const std::string& path, TPlan& plan, const TShort_Date_Format& dates);

}  // namespace lectoplan
