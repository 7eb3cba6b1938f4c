// New dynamic works, the scratch work, the validation logger and the Bible-link check, over the
// engine's own code in this process and its works folder in a fresh root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_core/application_errors.h"
#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "app_core/new_reference_works.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/scratch_work.h"
#include "app_core/section_text.h"
#include "app_core/validation_logger.h"
#include "engine_api/creator.h"
#include "engine_kvcomp/text_compiler.h"
#include "engine_store/engine_globals.h"
#include "foundation/data_kinds.h"
#include "testsupport/engine_env.h"

namespace {

class Trecorded_boxes final : public app_core::TMessage_Box_Face, public app_core::TError_Report_Face {
 public:
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t help, const std::string&, bool,
                           int32_t kind, bool&, int32_t) override {
    shown.push_back(text + "|" + std::to_string(help));
    return kind;
  }
  void Report_Error(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

class NewWorks : public ::testing::Test {
 protected:
  NewWorks() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    previous_box = app_core::Set_Message_Box_Face(&boxes);
    previous_report = app_core::Set_Error_Report_Face(&boxes);
    app_core::Forget_Scratch_Reference_Work();
  }
  ~NewWorks() override {
    app_core::Forget_Scratch_Reference_Work();
    app_core::Set_Error_Report_Face(previous_report);
    app_core::Set_Message_Box_Face(previous_box);
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  int32_t Create(const std::string& file, const std::string& full) {
    return app_core::Create_Reference_Work(false, file, full, "Short", "Author", "Notice", "", "", false);
  }
  std::vector<std::string> Folder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(env.works())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The real canon and tables: the compiler knows its tags from them.
  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  Trecorded_boxes boxes;
  app_core::TMessage_Box_Face* previous_box = nullptr;
  app_core::TError_Report_Face* previous_report = nullptr;
};

// A new work is made under a passing name and renamed into place; a file name already on the
// path (whatever folder it was given with, in any letter case) and a full name already in the
// catalogue are refused before anything is made.
TEST_F(NewWorks, ANewWorkIsMadeOnceUnderItsOwnName) {
  const int32_t notes = Create(env.works() + "/Notes", "My Notes");
  ASSERT_GE(notes, 0) << (boxes.shown.empty() ? "" : boxes.shown.front());
  EXPECT_EQ(app_core::Reference_Work_Name(notes), "My Notes");
  const std::vector<std::string> made = Folder();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made.front().rfind("Notes.", 0), 0u) << made.front();
  struct Tcase {
    std::string file, full, shown;
  } cases[] = {
      {env.works() + "/Notes", "Other Notes", "There is already a reference work with that file name|3977"},
      {"C:\\Elsewhere\\NOTES", "Other Notes", "There is already a reference work with that file name|3977"},
      {env.works() + "/Fresh", "My Notes", "There is already a reference work with the same long name|3978"},
  };
  for (const Tcase& c : cases) {
    boxes.shown.clear();
    EXPECT_EQ(Create(c.file, c.full), -1) << c.file;
    EXPECT_EQ(boxes.shown, std::vector<std::string>{c.shown}) << c.file;
  }
  EXPECT_EQ(Folder(), made);
  EXPECT_EQ(app_core::Reference_Work_List().Count(), 1);

  // A file of the final name in a folder off the path is kept as it was; nothing else is left.
  const std::string extension = made.front().substr(made.front().find('.'));
  const std::filesystem::path elsewhere = env.path("elsewhere");
  std::filesystem::create_directories(elsewhere);
  {
    std::ofstream keep(elsewhere / ("Keep" + extension));
    keep << "precious";
  }
  boxes.shown.clear();
  EXPECT_EQ(Create((elsewhere / "Keep").string(), "Kept Notes"), -1);
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"Application error: Could not install new reference work"});
  std::ifstream kept(elsewhere / ("Keep" + extension));
  std::string bytes;
  std::getline(kept, bytes);
  EXPECT_EQ(bytes, "precious");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere), std::filesystem::directory_iterator()), 1);
  EXPECT_EQ(app_core::Reference_Work_List().Count(), 1);
}

// The scratch work is made once, found again afterwards and never listed.
TEST_F(NewWorks, TheScratchWorkIsMadeOnceAndExcluded) {
  const int32_t scratch = app_core::Scratch_Reference_Work();
  ASSERT_GE(scratch, 0);
  EXPECT_EQ(app_core::Reference_Work_Name(scratch), "Larkmoor Temporary");
  EXPECT_TRUE(app_core::Reference_Work_List().Get_Item(scratch)->Excluded());
  app_core::Forget_Scratch_Reference_Work();
  EXPECT_EQ(app_core::Scratch_Reference_Work(), scratch);
  EXPECT_EQ(app_core::Reference_Work_List().Count(), 1);
  const std::vector<std::string> folder = Folder();
  ASSERT_EQ(folder.size(), 1u);
  EXPECT_EQ(folder.front().rfind("LMTemp.", 0), 0u) << folder.front();
}

// Only messages of severity 1 and 2 count as errors, and ask the engine to stop.
TEST(ValidationLogger, OnlySeverityOneAndTwoAreErrors) {
  struct Tcase {
    std::vector<uint32_t> severities;
    bool error;
  } cases[] = {{{}, false}, {{3, 4, 5, 7}, false}, {{3, 2}, true}, {{1}, true}, {{0, 6}, false}};
  for (const Tcase& c : cases) {
    app_core::TValidation_Logger logger;
    bool terminate = false;
    for (size_t i = 0; i < c.severities.size(); ++i) {
      if (i % 3 == 0) logger.Log_Message("text", c.severities[i], &terminate);
      if (i % 3 == 1) logger.Log_Nested_Message("text", c.severities[i], &terminate);
      if (i % 3 == 2) logger.Unnest_Message(c.severities[i], &terminate);
    }
    EXPECT_EQ(logger.Error_Reported(), c.error) << c.severities.size();
    EXPECT_EQ(terminate, c.error);
    EXPECT_FALSE(logger.Check_Terminate());
  }
}

// An empty link is refused without compiling (no scratch work is made for it); a link is
// compiled into the scratch work (made once).
TEST_F(NewWorks, BibleLinksAreCheckedInTheScratchWork) {
  EXPECT_FALSE(app_core::Is_Valid_Bible_Tag(""));
  EXPECT_EQ(app_core::Reference_Work_List().Count(), 0);
  EXPECT_TRUE(Folder().empty());
  // A link is compiled in the scratch work, made for the first check and kept for the next. The
  // engine's start, which this test's engine never runs, fills the text compiler's tag names;
  // the set-up program writes the book names of the books the links name.
  textcomp_initialize();
  PersistentDataManager->set_book_names(0, "|Genesis|Gen|Gen|Ge|Gen|Gen|Ge");
  PersistentDataManager->set_book_names(42, "|John|John|John|Jn|John|John|Joh");
  PersistentDataManager->set_book_names(44, "|Romans|Rom|Rom|Ro|Rom|Rom|Ro");
  const struct {
    const char* link;
    bool valid;
  } cases[] = {{"John 3:16", true}, {"Gen 1:1-3", true}, {"Rom 8:28, 38-39", true},
               {"Hezekiah 3:16", false}, {"John 99:1", false}, {"not a reference", false}};
  for (const auto& c : cases) EXPECT_EQ(app_core::Is_Valid_Bible_Tag(c.link), c.valid) << c.link;
  EXPECT_EQ(app_core::Reference_Work_List().Count(), 1);  // the scratch work, made once
  // A key the work does not have, and a work outside the catalogue, render nothing.
  EXPECT_EQ(app_core::Render_To_Buffer(0, foundation::DK_Bible, 1, false), "");
  EXPECT_EQ(app_core::Render_To_Buffer(5, foundation::DK_Bible, 1, false), "");
}

}  // namespace

namespace {

// Script markers by the key font's name; with the language-tag preference off, or without a work,
// the text stays plain.
TEST(ScriptMarkers, KeyFontsChooseTheMarkers) {
  struct Tcase {
    const char* font;
    std::string expected;
  } cases[] = {
      {"VLDR Greek", "<START GREEK>logos<END GREEK>"},
      {"VLDR Hebrew", "<START HEBREW>logos<END HEBREW>"},
      {"VLDR Translit", "<START TRANSLITERATED>logos<END TRANSLITERATED>"},
      {"Arial", "logos"},
      {"VLDR greek", "logos"},
  };
  for (const Tcase& c : cases) EXPECT_EQ(app_core::Wrap_In_Script_Markers(c.font, "logos"), c.expected) << c.font;
  for (const bool tags : {false, true}) {
    app_core::Preferences().Include_Language_Tags = tags;
    EXPECT_EQ(app_core::Reference_Text_With_Script_Markers(-1, foundation::DK_Bible, 1, "logos"), "logos");
  }
  app_core::Preferences().Include_Language_Tags = false;
}

}  // namespace
