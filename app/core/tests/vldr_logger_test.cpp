// The program's logger: the engine's reports as the program's messages with their help
// contexts, kept while buffering is on and shown in order through the message box after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_core/message_boxes.h"
#include "app_core/vldr_logger.h"
#include "foundation/message_table.h"
#include "foundation/os_interface.h"
#include "foundation/vak_access.h"
#include "platform/files.h"
#include "platform/message_pump.h"
#include "platform/test_support.h"

namespace {

// Records what the program's message box was asked to show.
class Trecorded_box final : public app_core::TMessage_Box_Face {
 public:
  Trecorded_box() { previous_ = app_core::Set_Message_Box_Face(this); }
  ~Trecorded_box() { app_core::Set_Message_Box_Face(previous_); }
  int32_t Show_Message_Box(const std::string& caption, const std::string& text, int32_t help_context,
                           const std::string& check_text, bool yes_no, int32_t kind, bool&, int32_t icon) override {
    shown.push_back(caption + "|" + text + "|" + std::to_string(help_context) + "|" + check_text + "|" +
                    (yes_no ? "yes/no" : "ok") + "|" + std::to_string(kind) + "|" + std::to_string(icon));
    return app_core::RESULT_OK;
  }
  std::vector<std::string> shown;

 private:
  app_core::TMessage_Box_Face* previous_;
};

struct Tlogged {
  std::string text;
  int32_t help_context;
};

Tlogged logged(const std::string& text, uint32_t type) {
  app_core::TVLDR_Logger logger;
  logger.Set_Buffering(true);
  bool abort = false;
  logger.Log_Message(text.c_str(), type, &abort);
  EXPECT_FALSE(abort);
  return {logger.Texts().at(0), logger.Help_Contexts().at(0)};
}

// The advice that ends the messages of a file that cannot be created or opened.
const std::string advice_tail =
    "\r1) Contact Larkmoor Technical Support with the complete name of the file above.\tPhone:\t(800) 555-0142\ror\r"
    "2) Delete or remove file ";

}  // namespace

TEST(VldrLogger, ReportsBecomeTheProgramsMessages) {
  struct Case {
    const char* text;
    uint32_t type;
    std::string message;
    int32_t help_context;
  } cases[] = {
      // A file and its reason: split at the first "|" only; the file fills both of its markers.
      {"C:\\W\\A.KDR|Disk full", 6, "Unable to create the file C:\\W\\A.KDR.\rDisk full" + advice_tail + "C:\\W\\A.KDR",
       29003},
      {"A.KDR|locked|by another program", 6,
       "Unable to create the file A.KDR.\rlocked|by another program" + advice_tail + "A.KDR", 29003},
      {"A.KDR", 6, "Unable to create the file A.KDR.\r" + advice_tail + "A.KDR", 29003},
      {"B.KSR|gone", 7, "Unable to open the file B.KSR.\rgone" + advice_tail + "B.KSR", 29004},
      // Marker texts inside a field are not filled again.
      {"$2|why", 6, "Unable to create the file $2.\rwhy" + advice_tail + "$2", 29003},
      {"New.KSR|4.1|4.2|NEW.KSR|C:\\Works", 8,
       "The reference work New.KSR contains features that are not supported in your version (4.1) of Veldaro.  To "
       "prevent this message from recurring you can do one of the following:\r\r1) Contact Larkmoor and get a 4.2 "
       "or later version of Veldaro.\r\r\tPhone: (800) 555-0142\r\tWeb: www.larkmoor.com\r\rOR\r\r2) Delete or "
       "remove file \"NEW.KSR\" from the directory:\r\r\tC:\\Works",
       29005},
      {"A.KSR|King James", 9, "Reference work file \"A.KSR\" is being ignored due to duplicate full name \"King James\"",
       29015},
      {"A.KSR|KJV", 10, "Reference work file \"A.KSR\" is being ignored due to duplicate short name \"KJV\"", 29016},
      {"Odd.KSR|x", 11, "Invalid reference work Odd.KSR", 29033},
      {"Cannot open cache.dat|x", 5, "Cannot open cache.dat|x", 0},
  };
  for (const Case& c : cases) {
    const Tlogged got = logged(c.text, c.type);
    EXPECT_EQ(got.text, c.message) << c.type << " " << c.text;
    EXPECT_EQ(got.help_context, c.help_context) << c.type << " " << c.text;
  }
}

// A translation's doubled marker stays as the message table's substitution leaves it: its first
// copy is kept and the second filled.
TEST(VldrLogger, DoubledMarkersOfATranslationAreLeftAsTheMessageTableLeavesThem) {
  platform::TempRoot root;
  platform::create_directories(root.native("prog"));
  std::string vlg(1337, '\n');
  vlg += "$1$1 ($2) $3\n";
  platform::write_file_bytes(root.native("prog/VLDR.VLG"), vlg.data(), vlg.size());
  foundation::Set_Program_File_Name(root.native("prog/kavrel"));
  foundation::Load_Language_Texts("English");
  const Tlogged got = logged("A.KSR|Full", 9);
  foundation::Set_Program_File_Name("");
  foundation::Load_Language_Texts("English");
  EXPECT_EQ(got.text, "$1A.KSR (Full) $3");
  EXPECT_EQ(foundation::Substitute_2("$1$1 ($2) $3", "A.KSR", "Full"), got.text);
}

TEST(VldrLogger, BufferedMessagesAreShownInOrderWhenBufferingEnds) {
  Trecorded_box box;
  app_core::TVLDR_Logger logger;
  bool abort = false;
  logger.Log_Message("shown at once", 1, &abort);
  EXPECT_EQ(box.shown, std::vector<std::string>{"|shown at once|0||ok|1|0"});

  logger.Set_Buffering(true);
  logger.Log_Message("A.KSR|KJV", 10, &abort);
  logger.Log_Message("later", 2, &abort);
  logger.Log_Nested_Message("nested", 2, &abort);
  logger.Unnest_Message(2, &abort);
  EXPECT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(logger.Texts().size(), 2u);
  logger.Set_Buffering(true);
  EXPECT_EQ(logger.Texts().size(), 2u);

  logger.Set_Buffering(false);
  EXPECT_EQ(box.shown, (std::vector<std::string>{
                           "|shown at once|0||ok|1|0",
                           "|Reference work file \"A.KSR\" is being ignored due to duplicate short name \"KJV\"|29016||ok|1|0",
                           "|later|0||ok|1|0",
                       }));
  EXPECT_TRUE(logger.Texts().empty());
  EXPECT_TRUE(logger.Help_Contexts().empty());
}

// A work file refused at a start is shown once for the file as it stands: a later start with the
// same file keeps nothing to show; once the file changes it is shown again. Outside a start
// (no buffering) it is shown every time.
TEST(VldrLogger, AWorkLeftOutAtAStartIsToldOnceUntilItsFileChanges) {
  platform::TempRoot root;
  platform::create_directories(root.native("c/prog"));
  platform::create_directories(root.native("c/works"));
  foundation::Set_Program_File_Name(root.native("c/prog/kavrel"));
  const std::string file = root.native("c/works/Cut.KSR");
  platform::write_file_bytes(file, "cut", 3);
  Trecorded_box box;
  const std::string report = file + "|The file cannot be read as a static work.";
  // One start: whether the report is kept to be shown, and what was shown when buffering ended.
  auto start = [&] {
    app_core::TVLDR_Logger logger;
    logger.Set_Buffering(true);
    bool abort = false;
    logger.Log_Message(report.c_str(), 7, &abort);
    logger.Log_Message("other|report", 7, &abort);  // a file that is not there: told every time
    const size_t kept = logger.Texts().size();
    box.shown.clear();
    logger.Set_Buffering(false);
    EXPECT_EQ(box.shown.size(), kept);
    return kept;
  };
  EXPECT_EQ(start(), 2u);
  EXPECT_NE(box.shown.at(0).find("Unable to open the file " + file), std::string::npos) << box.shown.at(0);
  EXPECT_EQ(start(), 1u);
  EXPECT_EQ(start(), 1u);
  platform::write_file_bytes(file, "cut short", 9);
  EXPECT_EQ(start(), 2u);
  EXPECT_EQ(start(), 1u);
  // During a run the refusal is shown whenever it comes.
  {
    app_core::TVLDR_Logger logger;
    bool abort = false;
    box.shown.clear();
    logger.Log_Message(report.c_str(), 7, &abort);
    EXPECT_EQ(box.shown.size(), 1u);
  }
  foundation::Close_VAK();
  foundation::Set_Program_File_Name("");
}

TEST(VldrLogger, CheckTerminateRunsTheWindowMessagesAndNeverStops) {
  static int pumped = 0;
  pumped = 0;
  platform::MessagePumpHandler previous = platform::set_message_pump_handler([] { ++pumped; });
  app_core::TVLDR_Logger logger;
  EXPECT_FALSE(logger.Check_Terminate());
  EXPECT_FALSE(logger.Check_Terminate());
  EXPECT_EQ(pumped, 2);
  platform::set_message_pump_handler(previous);
}

TEST(MessageBox, WithoutARegisteredBoxItRaises) {
  EXPECT_THROW(app_core::Message_Box("text", 1), app_core::EMessage_Box_Missing);
  app_core::TVLDR_Logger logger;
  bool abort = false;
  EXPECT_THROW(logger.Log_Message("text", 1, &abort), app_core::EMessage_Box_Missing);
}
