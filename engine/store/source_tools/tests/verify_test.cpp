// The verify tool over small source files: references rewritten into their standard form,
// completions from the reference before on the same line, error tags, and its file handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_source_tools/verify.h"
#include "tool_harness.h"

namespace {

using tool_test::ToolTest;
using tool_test::Trecording_status;

class VerifyTool : public ToolTest {
 protected:
  std::string verify(const std::string& text, Trecording_status& status) {
    write("C:\\notes\\comm.KTX", text);
    verify_source tool("C:\\notes\\comm", status);
    return read("C:\\notes\\comm.KTX");
  }
};

TEST_F(VerifyTool, ChecksEveryReferenceAndStrongsTag) {
  struct Case {
    const char* source;
    const char* verified;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      // Valid references keep their tag name and get the standard text form.
      {"<BIBLE:Jn 3:16>\n", "<BIBLE:John 3:16>\n", {}},
      {"<BIBLE:John 3:16>\n", "<BIBLE:John 3:16>\n", {}},
      {"< bible/verse_only : mt 5:3-12 >\n", "< bible/verse_only :Matthew 5:3-12>\n", {}},
      {"<BIBLE/CHAPTER_VERSE:Ps 23>\n", "<BIBLE/CHAPTER_VERSE:Psalms 23>\n", {}},
      // A bare verse, then a chapter and verse, completed from the reference before.
      {"<BIBLE:John 3:16> and <BIBLE:18>\n",
       "<BIBLE:John 3:16> and <BIBLE/VERSE_ONLY:John 3:18>\n",
       {"warning: <BIBLE:18> changed to <BIBLE/VERSE_ONLY:John 3:18>"}},
      {"<BIBLE:John 3:16>; <BIBLE: 4:1>\n",
       "<BIBLE:John 3:16>; <BIBLE/CHAPTER_VERSE: John 4:1>\n",
       {"warning: <BIBLE: 4:1> changed to <BIBLE/CHAPTER_VERSE: John 4:1>"}},
      // Completions chain; the remembered verse is the last of the last completion.
      {"<BIBLE:Rom 8:28-30>, <BIBLE:31>, <BIBLE:9:1>\n",
       "<BIBLE:Romans 8:28-30>, <BIBLE/VERSE_ONLY:Romans 8:31>, "
       "<BIBLE/CHAPTER_VERSE:Romans 9:1>\n",
       {"warning: <BIBLE:31> changed to <BIBLE/VERSE_ONLY:Romans 8:31>",
        "warning: <BIBLE:9:1> changed to <BIBLE/CHAPTER_VERSE:Romans 9:1>"}},
      // Without a valid reference before it on the line a bare verse is an error, and an error
      // forgets the remembered verse.
      {"<BIBLE:18>\n", "<ERROR/BIBLE:18>\n", {"error: Invalid bible reference: <BIBLE:18>"}},
      {"<BIBLE:John 3:16>\n<BIBLE:18>\n", "<BIBLE:John 3:16>\n<ERROR/BIBLE:18>\n",
       {"error: Invalid bible reference: <BIBLE:18>"}},
      {"<BIBLE:John 3:16> <BIBLE:Hezekiah 4> <BIBLE:18>\n",
       "<BIBLE:John 3:16> <ERROR/BIBLE:Hezekiah 4> <ERROR/BIBLE:18>\n",
       {"error: Invalid bible reference: <BIBLE:Hezekiah 4>",
        "error: Invalid bible reference: <BIBLE:18>"}},
      // A verse that the chapter lacks and a chapter that the book lacks.
      {"<BIBLE:John 3:16> <BIBLE:40>\n", "<BIBLE:John 3:16> <ERROR/BIBLE:40>\n",
       {"error: Invalid bible reference: <BIBLE:40>"}},
      // An empty reference is never completed.
      {"<BIBLE:John 3:16> <BIBLE:> <BIBLE>\n", "<BIBLE:John 3:16> <ERROR/BIBLE:> <ERROR/BIBLE>\n",
       {"error: Invalid bible reference: <BIBLE:>", "error: Invalid bible reference: <BIBLE>"}},
      // Strong's numbers.
      {"<STRONGS:NT:25> <strongs : OT:1234a>\n", "<STRONGS:NT:25> <strongs : OT:1234a>\n", {}},
      {"<STRONGS:NT:26> x\n", "<ERROR/STRONGS:NT:26> x\n",
       {"error: Invalid Strong's number: <STRONGS:NT:26>"}},
      // NUMBER tags, other tags and error tags are left as they are.
      {"<NUMBER:abc> <i>John 3:16</i> <ERROR/BIBLE:18> <POPUP:x>\n",
       "<NUMBER:abc> <i>John 3:16</i> <ERROR/BIBLE:18> <POPUP:x>\n", {}},
      // A tag after one that grew or shrank is still checked.
      {"<BIBLE:Rev 1:1><BIBLE:Xy 1><BIBLE:  John   1:2  ><STRONGS:x>\n",
       "<BIBLE:Revelation 1:1><ERROR/BIBLE:Xy 1><BIBLE:John 1:2><ERROR/STRONGS:x>\n",
       {"error: Invalid bible reference: <BIBLE:Xy 1>",
        "error: Invalid Strong's number: <STRONGS:x>"}},
      // An unclosed tag is closed at the line's end.
      {"see <BIBLE:Jn 3:16\n", "see <BIBLE:John 3:16>\n", {"warning: Closing angle bracket appended."}},
      // A literal "<" opens no tag; directive lines and empty lines are left alone.
      {"a << b <BIBLE:Jn 1:1>\n#KEY: <BIBLE:18>\n\n", "a << b <BIBLE:John 1:1>\n#KEY: <BIBLE:18>\n\n", {}},
  };
  for (const Case& c : cases) {
    Trecording_status status;
    EXPECT_EQ(verify(c.source, status), c.verified) << c.source;
    EXPECT_EQ(status.problems(), c.problems) << c.source;
  }
}

TEST_F(VerifyTool, RewritesTheFileAsTheMarkToolDoes) {
  {
    Trecording_status status;
    const std::string source = "<BIBLE:Jn 3:16>   \r\n<BIBLE:18>\r\n";
    EXPECT_EQ(verify(source, status), "<BIBLE:John 3:16>\n<ERROR/BIBLE:18>\n");
    EXPECT_EQ(read("C:\\notes\\comm.OLD"), source);
    EXPECT_FALSE(exists("C:\\notes\\comm.TMP"));
    EXPECT_EQ(status.text(),
              "message: Starting verify of: C:\\notes\\comm.KTX\n"
              "error: Invalid bible reference: <BIBLE:18>\n"
              "message: Finished verify of: C:\\notes\\comm.KTX\n");
    EXPECT_EQ(status.total, 2u);
    EXPECT_EQ(status.steps, 2u);
    EXPECT_EQ(status.resets, 1u);
  }
  {
    // Each line counts its step before the stop is asked for.
    Trecording_status status;
    status.abort_after = 1;
    const std::string source = "<BIBLE:Jn 3:16>\n<BIBLE:Jn 3:17>\n";
    EXPECT_EQ(verify(source, status), source);
    EXPECT_EQ(status.steps, 2u);
    EXPECT_EQ(read("C:\\notes\\comm.OLD"), "<BIBLE:Jn 3:16>   \r\n<BIBLE:18>\r\n");
  }
  {
    Trecording_status status;
    verify_source tool("C:\\notes\\none.ktx", status);
    EXPECT_EQ(status.problems(), std::vector<std::string>{"error: Unable to open C:\\notes\\none.KTX."});
  }
}

}  // namespace
