// A plain commentary through the mark tool and then the verify tool, as the compiler front end
// runs them before it compiles: the marked and the verified text and every status message
// against goldens beside the test (VELDARO_UPDATE_GOLDENS=1 rewrites them).
#include <gtest/gtest.h>

#include <string>

#include "engine_source_tools/pp.h"
#include "engine_source_tools/verify.h"
#include "tool_harness.h"

namespace {

using tool_test::ToolTest;
using tool_test::Trecording_status;

TEST_F(ToolTest, MarkThenVerifyAPlainCommentary) {
  const std::string original = tool_test::data_file("john.KTX");
  ASSERT_FALSE(original.empty());
  write("C:\\notes\\john.KTX", original);

  Trecording_status marking;
  preprocess_source mark("C:\\notes\\john", marking);
  const std::string marked = read("C:\\notes\\john.KTX");
  tool_test::expect_golden("john.marked.KTX", marked);
  tool_test::expect_golden("john.mark.status", marking.text());
  EXPECT_EQ(read("C:\\notes\\john.OLD"), original);

  Trecording_status verifying;
  verify_source verify("C:\\notes\\john", verifying);
  tool_test::expect_golden("john.verified.KTX", read("C:\\notes\\john.KTX"));
  tool_test::expect_golden("john.verify.status", verifying.text());
  EXPECT_EQ(read("C:\\notes\\john.OLD"), marked);
  EXPECT_FALSE(exists("C:\\notes\\john.TMP"));
}

}  // namespace
