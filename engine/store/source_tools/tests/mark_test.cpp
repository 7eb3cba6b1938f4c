// The mark tool over small source files: which stretches become BIBLE or VERIFY_BIBLE tags, what
// it leaves alone, the files it leaves behind, and how a run stops.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_source_tools/pp.h"
#include "kvutil/filepointer.h"
#include "tool_harness.h"

namespace {

using tool_test::ToolTest;
using tool_test::Trecording_status;

class MarkTool : public ToolTest {
 protected:
  // Marks C:\notes\comm.KTX holding the text; the status display records the run.
  std::string mark(const std::string& text, Trecording_status& status) {
    write("C:\\notes\\comm.KTX", text);
    preprocess_source tool("C:\\notes\\comm", status);
    return read("C:\\notes\\comm.KTX");
  }
};

TEST_F(MarkTool, TagsReferencesInPlainText) {
  struct Case {
    const char* source;
    const char* marked;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"see John 3:16 today;\n", "see <BIBLE:John 3:16> today;\n", {}},
      // A list is one tag; several lists are several tags.
      {"John 3:16, 18 says\n", "<BIBLE:John 3:16, 18> says\n", {}},
      {"Read Gen 1:1 and Rev 22:21.\n", "Read <BIBLE:Gen 1:1> and <BIBLE:Rev 22:21>.\n", {}},
      {"cf. Rom 8:28-39; Eph 1:3\n", "cf. <BIBLE:Rom 8:28-39; Eph 1:3>\n", {}},
      {"(1 John 2:1)\n", "(<BIBLE:1 John 2:1>)\n", {}},
      // A reference to a whole book wants a human look.
      {"all of Jude 1 and Ps 23\n", "all of <VERIFY_BIBLE:Jude 1> and <BIBLE:Ps 23>\n", {}},
      // Numbers that are no reference stay as they are.
      {"In 1990 there were 5 of them; see verse 18.\n",
       "In 1990 there were 5 of them; see verse 18.\n", {}},
      // Text inside a tag is not tagged again; the text around it is.
      {"<BIBLE:Acts 2:38> and Acts 2:39\n", "<BIBLE:Acts 2:38> and <BIBLE:Acts 2:39>\n", {}},
      {"<i>Acts 2:38</i>\n", "<i><BIBLE:Acts 2:38></i>\n", {}},
      // A doubled begin character is a literal one and opens no tag.
      {"a << John 3:16 >> b\n", "a << <BIBLE:John 3:16> >> b\n", {}},
      // Disabled text ends with its tag or with the line.
      {"<BEGIN_AUTOTAG_DISABLE>John 3:16<END_AUTOTAG_DISABLE> John 3:17\n",
       "<BEGIN_AUTOTAG_DISABLE>John 3:16<END_AUTOTAG_DISABLE> <BIBLE:John 3:17>\n", {}},
      {"<Begin_AutoTag_Disable>John 3:16\nJohn 3:17\n",
       "<Begin_AutoTag_Disable>John 3:16\n<BIBLE:John 3:17>\n",
       {"error: Found 1 extra BEGIN_AUTOTAG_DISABLE tags"}},
      {"John 3:16<END_AUTOTAG_DISABLE><end_autotag_disable>\n",
       "<BIBLE:John 3:16><END_AUTOTAG_DISABLE><end_autotag_disable>\n",
       {"error: Found 2 extra END_AUTOTAG_DISABLE tags"}},
      // Directive lines are left alone; trailing blanks go; empty lines stay empty.
      {"#KEY: John 3:16\n", "#KEY: John 3:16\n", {}},
      {"  #TOPIC: Gen 1:1  \n", "  #TOPIC: Gen 1:1\n", {}},
      {"John 3:16   \n\n   \nend\n", "<BIBLE:John 3:16>\n\n\nend\n", {}},
      // CR LF and a last line without a line end are read; lines are written with LF.
      {"John 3:16\r\nGen 1:1", "<BIBLE:John 3:16>\n<BIBLE:Gen 1:1>\n", {}},
  };
  for (const Case& c : cases) {
    Trecording_status status;
    EXPECT_EQ(mark(c.source, status), c.marked) << c.source;
    EXPECT_EQ(status.problems(), c.problems) << c.source;
  }
}

TEST_F(MarkTool, SetDelimitersChangesTheTagAndDirectiveCharacters) {
  Trecording_status status;
  const std::string marked = mark(
      "#SET_DELIMITERS: %[]\n"
      "John 3:16 [i]Gen 1:1[/i] <b>\n"
      "%KEY: Gen 1:2\n"
      "#KEY: Gen 1:3\n"
      "[BEGIN_AUTOTAG_DISABLE]Gen 1:4\n"
      "% set_delimiters : \n"
      "<i>Gen 1:5\n"
      "#SET_DELIMITERS: %[\n"
      "<i>Gen 1:6\n",
      status);
  EXPECT_EQ(marked,
            "#SET_DELIMITERS: %[]\n"
            "[BIBLE:John 3:16] [i][BIBLE:Gen 1:1][/i] <b>\n"
            "%KEY: Gen 1:2\n"
            "#KEY: [BIBLE:Gen 1:3]\n"
            "[BEGIN_AUTOTAG_DISABLE]Gen 1:4\n"
            "% set_delimiters :\n"
            "<i><BIBLE:Gen 1:5>\n"
            "#SET_DELIMITERS: %[\n"
            "<i><BIBLE:Gen 1:6>\n");
  EXPECT_EQ(status.problems(),
            std::vector<std::string>{"error: Found 1 extra BEGIN_AUTOTAG_DISABLE tags"});
}

TEST_F(MarkTool, KeepsTheOriginalAndReportsTheRun) {
  Trecording_status status;
  write("C:\\notes\\comm.OLD", "an older backup");
  write("C:\\notes\\comm.TMP", "a work file left by a stopped run");
  const std::string source = "#KEY: John 3\r\nsee John 3:16\r\n\r\n";
  EXPECT_EQ(mark(source, status), "#KEY: John 3\nsee <BIBLE:John 3:16>\n\n");
  EXPECT_EQ(read("C:\\notes\\comm.OLD"), source);
  EXPECT_FALSE(exists("C:\\notes\\comm.TMP"));
  EXPECT_EQ(status.text(),
            "message: Starting marking of: C:\\notes\\comm.KTX\n"
            "message: Finished marking of: C:\\notes\\comm.KTX\n");
  EXPECT_EQ(status.total, 3u);
  EXPECT_EQ(status.steps, 3u);
  EXPECT_EQ(status.resets, 1u);
  // The event logger is asked once for each text line.
  EXPECT_EQ(logger_.checks, 1u);
}

// Inside the program the engine has given the whole file space of the static-works accounts to
// the installed works; a source text is none of them, and the tool marks it all the same.
TEST_F(MarkTool, MarksWhenTheStaticWorksHaveTakenTheirWholeFileSpace) {
  struct Tspent_static_space {
    Tspent_static_space() {
      Set_File_Space(Mapped_Static_Size, 0);
      Set_File_Space(Local_Static_Size, 0);
    }
    ~Tspent_static_space() {
      Set_File_Space(Mapped_Static_Size, INT32_MAX);
      Set_File_Space(Local_Static_Size, INT32_MAX);
    }
  } spent;
  Trecording_status status;
  EXPECT_EQ(mark("Grace: see Rom 5:8\n", status), "Grace: see <BIBLE:Rom 5:8>\n");
  EXPECT_EQ(status.problems(), std::vector<std::string>{});
}

TEST_F(MarkTool, ARunThatStopsLeavesTheSourceAsItWas) {
  const std::string source = "John 3:16\nJohn 3:17\nJohn 3:18\n";
  {
    Trecording_status status;
    preprocess_source tool("C:\\notes\\missing", status);
    EXPECT_EQ(status.text(),
              "message: Starting marking of: C:\\notes\\missing.KTX\n"
              "error: Unable to open C:\\notes\\missing.KTX.\n"
              "message: Finished marking of: C:\\notes\\missing.KTX\n");
    EXPECT_FALSE(exists("C:\\notes\\missing.OLD"));
  }
  {
    // A folder where the work file belongs.
    ASSERT_TRUE(platform::create_directory("C:\\notes\\blocked.TMP"));
    write("C:\\notes\\blocked.KTX", source);
    Trecording_status status;
    preprocess_source tool("C:\\notes\\blocked.ktx", status);
    EXPECT_EQ(status.problems(),
              std::vector<std::string>{"error: Unable to create C:\\notes\\blocked.TMP."});
    EXPECT_EQ(read("C:\\notes\\blocked.KTX"), source);
  }
  {
    Trecording_status status;
    status.abort_after = 2;
    EXPECT_EQ(mark(source, status), source);
    EXPECT_EQ(status.steps, 2u);
    EXPECT_EQ(status.resets, 0u);
    EXPECT_FALSE(exists("C:\\notes\\comm.OLD"));
  }
  {
    // Anything but an engine error ends the run.
    Trecording_status status;
    logger_.checks = 0;
    logger_.on_check = [](uint32_t check) {
      if (check == 2) throw std::runtime_error("client failure");
    };
    EXPECT_EQ(mark(source, status), source);
    EXPECT_EQ(status.problems(), std::vector<std::string>{"error: Unable to continue."});
    EXPECT_FALSE(exists("C:\\notes\\comm.OLD"));
  }
}

TEST_F(MarkTool, AnEngineErrorInALineIsReportedAndTheRunGoesOn) {
  Tdll_exception::clear();
  logger_.on_check = [](uint32_t check) {
    if (check == 2) throw Xinvalid_data("Damaged line.");
  };
  Trecording_status status;
  EXPECT_EQ(mark("John 3:16\nJohn 3:17\nJohn 3:18\n", status),
            "<BIBLE:John 3:16>\nJohn 3:17\n<BIBLE:John 3:18>\n");
  EXPECT_EQ(status.problems(), std::vector<std::string>{"error: Damaged line."});
  EXPECT_EQ(Tdll_exception::error_type(), ENGINE_ERROR_NONE);
  EXPECT_EQ(read("C:\\notes\\comm.OLD"), "John 3:16\nJohn 3:17\nJohn 3:18\n");
}

}  // namespace
