/*
 * Turns a plan into the text of a plan file and back, and saves or loads that text. Within the
 * attributes and the font a value is known by its position alone, so Plan_File_Text and
 * Read_Plan_File_Text must keep the same order. Reading goes through a Reader, which hands out one
 * line after the other and builds the message when a line is refused. Load_Plan and Save_Plan add
 * the file access and clear the plan's modified flag only on success.
 */
#include "lectoplan/plan_file.h"

#include <algorithm>

#include "integer_text.h"
#include "lectoplan/bible_books.h"
#include "lectoplan/plan_line.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "text_file_lines.h"

namespace lectoplan {
namespace {

constexpr std::string_view kPlan = "[Plan]";
constexpr std::string_view kAttributes = "[Plan Attributes]";
constexpr std::string_view kHeading = "[Heading]";
constexpr std::string_view kFont = "[Font]";
constexpr std::string_view kEnd = "\r\n";
constexpr int32_t kUnknown_Font_Size = 12;

std::string flag(bool set) { return set ? "1" : "0"; }

std::string style_text(const TPlan_Font& font) {
  if (font.bold && font.italic) return "fsBold,fsItalic";
  if (font.bold) return "fsBold";
  if (font.italic) return "fsItalic";
  return "fsRegular";
}

// The book that a plan line names, as the recalculation reads it; 0 for none.
int32_t line_book(std::string_view line) {
  const size_t start = Reference_Start(line);
  if (start == std::string_view::npos || start + 1 >= line.size()) return 0;
  // The search starts one past the beginning so that a book's own leading number is not taken for
  // the chapter: in "1 Samuel 3" the digit is found at offset 9, and the 8 characters before the
  // blank give "1 Samuel".
  const size_t digit = line.find_first_of("0123456789", start + 1);
  if (digit == std::string_view::npos) return 0;
  return Book_Number(line.substr(start, digit - 1 - start));
}

// Reads the lines one after the other, refusing with a message that names the line.
class Reader {
 public:
  // Lines and file name are kept as views, so both texts must outlive the reader.
  Reader(std::string_view text, std::string_view file_name)
      : lines_(Split_File_Lines(text)), file_name_(file_name) {}

  bool at_end() const { return next_ >= lines_.size(); }
  size_t remaining() const { return at_end() ? 0 : lines_.size() - next_; }
  // The line number (from 1) of the next line.
  int32_t number() const { return static_cast<int32_t>(next_) + 1; }
  // Needs a line to be left, so at_end is asked first.
  std::string_view peek() const { return lines_[next_]; }

  // The next line; false (refused) at the end or for a line that is too long.
  bool take(std::string_view what, std::string& line) {
    if (at_end()) return refuse(std::string(what) + " is missing: the file ends");
    if (lines_[next_].size() > kLongest_File_Line)
      return refuse("the line is longer than " + std::to_string(kLongest_File_Line) + " bytes");
    line.assign(lines_[next_]);
    ++next_;
    return true;
  }
  void skip() { ++next_; }

  bool refuse(const std::string& why) {
    result_.ok = false;
    // The line still to be taken is the right one to name for a missing or overlong line, because
    // take has not moved on yet.
    result_.line = number();
    result_.message = "Line " + std::to_string(result_.line) + " of " + std::string(file_name_) +
                      ": " + why + ".";
    return false;
  }
  // Refuses the line just taken.
  bool refuse_taken(const std::string& why) {
    --next_;
    refuse(why);
    ++next_;
    return false;
  }
  const TFile_Result& result() const { return result_; }

 private:
  std::vector<std::string_view> lines_;
  size_t next_ = 0;
  std::string_view file_name_;
  TFile_Result result_;
};

std::string quoted(const std::string& text) { return "\"" + platform::cp1252_to_utf8(text) + "\""; }

bool read_date(Reader& in, const TShort_Date_Format& dates, std::string_view what, TDate& date) {
  std::string line;
  if (!in.take(what, line)) return false;
  if (!dates.Read(line, date)) return in.refuse_taken(quoted(line) + " is not a date");
  return true;
}

bool read_flag(Reader& in, std::string_view what, bool& set) {
  std::string line;
  if (!in.take(what, line)) return false;
  int32_t value = 0;
  // Any text other than the number 1, even one that is no number, means false; only a missing or
  // overlong line is refused.
  set = Read_Integer(line, value) && value == 1;
  return true;
}

}  // namespace

std::string Plan_File_Text(const TPlan& plan, const TShort_Date_Format& dates) {
  std::string out;
  auto put = [&out](std::string_view line) {
    out += line;
    out += kEnd;
  };
  for (const std::string& book : plan.books) put(book);
  put(kPlan);
  for (const std::string& line : plan.lines) put(line);
  put(kAttributes);
  put(dates.Text(plan.start_date));
  put(dates.Text(plan.end_date));
  put(std::to_string(plan.days));
  put(flag(plan.day_based));
  put(flag(plan.combine));
  put(flag(plan.whole_chapters));
  put(flag(plan.every_day));
  for (bool day : plan.read_days) put(flag(day));
  put(std::to_string(plan.current_entry));
  put(kHeading);
  for (const std::string& line : plan.heading) put(line);
  put(kFont);
  put(plan.font.name);
  // A size of 0 or less is unknown and is written as 12.
  put(std::to_string(plan.font.size > 0 ? plan.font.size : kUnknown_Font_Size));
  // The four style names cannot express underline or strike-out, so such a font gets no style
  // line.
  if (!plan.font.underline && !plan.font.strike_out) put(style_text(plan.font));
  return out;
}

// Fills the plan while reading, so a refused file can leave it partly replaced; callers must look
// at the result before they use the plan.
TFile_Result Read_Plan_File_Text(std::string_view text, const TShort_Date_Format& dates,
                                 TPlan& plan, std::string_view file_name) {
  Reader in(text, file_name);
  std::string line;
  auto refused = [&in](const std::string& why) {
    in.refuse_taken(why);
    return in.result();
  };

  plan.books.clear();
  for (;;) {
    if (!in.take("the line \"[Plan]\"", line)) return in.result();
    if (line == kPlan) break;
    if (!Is_Book_Or_Category(line))
      return refused(quoted(line) + " is neither a book of the Bible nor a group of books");
    plan.books.push_back(line);
  }

  plan.lines.clear();
  for (;;) {
    if (!in.take("the line \"[Plan Attributes]\"", line)) return in.result();
    if (line == kAttributes) break;
    if (line_book(line) == 0) return refused(quoted(line) + " is no plan line naming a book of the Bible");
    plan.lines.push_back(line);
  }

  if (!read_date(in, dates, "the start date", plan.start_date) ||
      !read_date(in, dates, "the end date", plan.end_date) ||
      !in.take("the number of days", line))
    return in.result();
  int32_t days = 0;
  if (!Read_Integer(line, days)) return refused(quoted(line) + " is not a number of days");
  // A count outside the limits is moved to the nearest one rather than refused.
  plan.days = std::clamp(days, kMin_Days, kMax_Days);
  if (!read_flag(in, "the day-based flag", plan.day_based) ||
      !read_flag(in, "the combine flag", plan.combine) ||
      !read_flag(in, "the whole-chapters flag", plan.whole_chapters) ||
      !read_flag(in, "the every-day flag", plan.every_day))
    return in.result();
  for (bool& day : plan.read_days)
    if (!read_flag(in, "a read day", day)) return in.result();
  if (!in.take("the current line", line)) return in.result();
  // An unreadable entry falls back to the first line. The range is not checked here; Update_Status
  // clamps it to the plan's lines.
  if (!Read_Integer(line, plan.current_entry)) plan.current_entry = 0;

  // The line after the attributes stands for "[Heading]".
  if (!in.at_end()) in.skip();
  plan.heading.clear();
  while (!in.at_end() && in.peek() != kFont) {
    if (!in.take("a heading line", line)) return in.result();
    plan.heading.push_back(line);
  }
  // A file without a "[Font]" line is accepted, with all that remained taken as heading.
  if (in.at_end()) return in.result();
  in.skip();

  // Fewer than three lines (a font without a style line) leave the font as it is.
  if (in.remaining() < 3) return in.result();
  std::string name, size, style;
  if (!in.take("the font name", name) || !in.take("the font size", size)) return in.result();
  int32_t points = 0;
  if (!Read_Integer(size, points)) return refused(quoted(size) + " is not a font size");
  if (!in.take("the font style", style)) return in.result();
  // Set only after all three lines were taken, so a bad size or an overlong style line changes
  // nothing in the font.
  plan.font.name = name;
  plan.font.size = points;
  // An unknown style keeps the old style flags, though name and size are already taken over. The
  // combined name contains both words, so two searches cover all four cases.
  if (style == "fsRegular" || style == "fsBold" || style == "fsItalic" || style == "fsBold,fsItalic") {
    plan.font.bold = style.find("fsBold") != std::string::npos;
    plan.font.italic = style.find("fsItalic") != std::string::npos;
    plan.font.underline = plan.font.strike_out = false;
  }
  return in.result();
}

TFile_Result Save_Plan(const std::string& path, TPlan& plan, const TShort_Date_Format& dates) {
  TFile_Result result;
  if (!platform::write_whole_file(path, Plan_File_Text(plan, dates))) {
    result.ok = false;
    result.message = "The plan could not be written to " + path + ".";
    return result;
  }
  // Reached only after the write succeeded; after a failed one the plan keeps its flags.
  plan.modified = false;
  plan.progress_marked = false;
  return result;
}

TFile_Result Load_Plan(const std::string& path, TPlan& plan, const TShort_Date_Format& dates) {
  std::string text;
  if (!platform::read_whole_file(path, text)) {
    TFile_Result result;
    result.ok = false;
    result.message = "The plan file " + path + " cannot be read.";
    return result;
  }
  TFile_Result result = Read_Plan_File_Text(text, dates, plan, path);
  if (result.ok) plan.modified = false;
  return result;
}

}  // namespace lectoplan
