/*
 * Builds the labels of plan lines and finds the reference behind them by searching for the dashes
 * and blanks that end a label.
 */
#include "lectoplan/plan_line.h"

namespace lectoplan {
namespace {

constexpr std::string_view kDash_Blank = "\x96 ";
constexpr std::string_view kDash_Two_Blanks = "\x96  ";
constexpr std::string_view kTwo_Dashes_Blank = "\x96\x96 ";
constexpr std::string_view kTwo_Blanks = "  ";

}  // namespace

std::string Pad_With_Dashes(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), kLabel_Dash);
  return text;
}

std::string Continuation_Label() { return "_ " + std::string(11, kLabel_Dash) + "  "; }

bool Is_Read(std::string_view line) { return line.find(kRead_Mark) != std::string_view::npos; }

// Compares from the second character, so a continuation line is recognised whether its first place
// holds "_" or the read mark.
bool Is_Continuation(std::string_view line) {
  const std::string label = Continuation_Label();
  return line.size() >= label.size() && line.substr(1, label.size() - 1) == label.substr(1);
}

// The longest separator is tried first, as the shorter one would match inside it and leave a blank
// before the reference. The result may equal the line's length when nothing follows, so callers
// check it.
size_t Reference_Start(std::string_view line) {
  if (size_t at = line.find(kDash_Two_Blanks); at != std::string_view::npos) return at + 3;
  if (size_t at = line.find(kDash_Blank); at != std::string_view::npos) return at + 2;
  if (size_t at = line.find(kTwo_Blanks); at != std::string_view::npos) return at + 2;
  return std::string_view::npos;
}

std::string Plan_Line_Reference(std::string_view line) {
  if (size_t at = line.find(kTwo_Dashes_Blank); at != std::string_view::npos)
    return std::string(line.substr(at + kTwo_Dashes_Blank.size()));
  const size_t dash = line.find(kDash_Blank);
  const size_t blanks = line.find(kTwo_Blanks);
  // Whichever separator comes first ends the label, so a dash inside the reference is not mistaken
  // for it.
  if (dash != std::string_view::npos && (blanks == std::string_view::npos || dash < blanks))
    return std::string(line.substr(dash + kDash_Blank.size()));
  if (blanks != std::string_view::npos) return std::string(line.substr(blanks + kTwo_Blanks.size()));
  return std::string();
}

}  // namespace lectoplan
