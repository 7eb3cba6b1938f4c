/*
 * Checks how a plan line is split into label and passage. In these cases the passage follows the
 * dashes and one space, or two spaces where the label has no dashes. Plan_Line_Reference keeps a
 * further space in front, as on continuation lines, while Reference_Start goes on to the book name
 * itself.
 */
#include <gtest/gtest.h>

#include "lectoplan/plan_line.h"
#include "lectoplan_test.h"

using namespace lectoplan;
using namespace lectoplan_test;

// The passage of a plan line (what the automation client sends) and where the recalculation
// finds its book, for every kind of label the generator makes.
TEST(PlanLine, ReferenceAfterTheLabel) {
  struct Case {
    const char* line;
    const char* reference;     // Plan_Line_Reference
    // Null stands for a line without a label, where Reference_Start gives npos and
    // Plan_Line_Reference an empty text.
    const char* from_start;    // the text from Reference_Start on
  } cases[] = {
      {"_ Day 1 –––– Ruth 1:1 - 2:5", "Ruth 1:1 - 2:5", "Ruth 1:1 - 2:5"},
      {"† Day 1 –––– Ruth 1", "Ruth 1", "Ruth 1"},
      {"_ –––––––––––  Jonah 1:1 - 2:4", " Jonah 1:1 - 2:4", "Jonah 1:1 - 2:4"},
      {"_ –––––––––––  Song of Solomon 1:1 - 2:3 ", " Song of Solomon 1:1 - 2:3 ", "Song of Solomon 1:1 - 2:3 "},
      {"_ Day 1000 – 1 Samuel 3:1 - 5:4", "1 Samuel 3:1 - 5:4", "1 Samuel 3:1 - 5:4"},
      {"_ Day 10000  1 Samuel 3:1 - 5:4", "1 Samuel 3:1 - 5:4", "1 Samuel 3:1 - 5:4"},
      {"_ 6/17/96 ––––– Ruth 2 - 3", "Ruth 2 - 3", "Ruth 2 - 3"},
      {"_ 17-Jun-1996 – Ruth 2 - 3", "Ruth 2 - 3", "Ruth 2 - 3"},
      {"_ 17 Jun. 1996  Ruth 2 - 3", "Ruth 2 - 3", "Ruth 2 - 3"},
      {"_ Monday, June 17, 1996  Ruth 2 - 3", "Ruth 2 - 3", "Ruth 2 - 3"},
      {"Ruth 2 - 3", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Positions count Windows-1252 bytes, in which a dash is one byte rather than three.
    const std::string line = cp(c.line);
    EXPECT_EQ(Plan_Line_Reference(line), cp(c.reference));
    const size_t start = Reference_Start(line);
    if (c.from_start == nullptr) {
      EXPECT_EQ(start, std::string::npos);
    } else {
      ASSERT_NE(start, std::string::npos);
      EXPECT_EQ(line.substr(start), cp(c.from_start));
    }
  }
  EXPECT_TRUE(Is_Continuation(cp("_ –––––––––––  Jonah 1:1 - 2:4")));
  // Dashes after a date do not make a continuation; they must stand in the label's place.
  EXPECT_FALSE(Is_Continuation(cp("_ 6/1/96 –––––– Ruth 1")));
  EXPECT_EQ(Continuation_Label(), cp("_ –––––––––––  "));
}
