// The archive companion of a work and its questions and answers: the companion is made by the
// first write and never by a read, answers and symbols survive a new start, and the companion's
// name follows the default database library.
#include <gtest/gtest.h>

#include <string>

#include "engine_api/string_table_api.h"
#include "engine_store/engine_globals.h"
#include "engine_store/qa_interface.h"
#include "engine_store/reference_work_manager.h"
#include "kvutil/filepointer.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "work_files.h"

namespace {

class ArchiveWork : public ::testing::Test {
 protected:
  ArchiveWork() {
    for (int32_t account = 0; account < 4; ++account) Set_File_Space(account, INT32_MAX);
    platform::create_directories(native("C:\\W"));
    PersistentDataManager->set_reference_work_path("C:\\W");
  }
  static std::string native(const std::string& path) { return platform::resolve_path(path); }
  // A work of questions (section 45) and the study notes, then a start over C:\W.
  void start_with_questions() {
    ASSERT_FALSE(create_named("C:\\W\\NOTES.KDR", "Workbook", "WB").empty());
    ASSERT_FALSE(create_named("C:\\W\\Veldrin.KDR", "Study notes", "VELdrin").empty());
    {
      Treference_work work = install_file("C:\\W\\NOTES.KDR");
      work.string_table(SECTION_QUESTION_TEXT)->add("Who led Israel out of Egypt?");
      work.string_table(SECTION_QUESTION_TEXT)->add("Where?");
      work.flush_string_tables();
    }
    manager.initialize(false);
  }
  Treference_work workbook() { return Treference_work(manager.index("WB")); }

  Tengine_test_environment env;
  Treference_work_manager& manager = *ReferenceWorkManager;
};

TEST_F(ArchiveWork, AnswersAreKeptInTheCompanion) {
  start_with_questions();
  const std::string companion = native("C:\\W\\NOTES.KAR");
  {
    Tqa_interface qa(workbook(), 0);
    EXPECT_EQ("Who led Israel out of Egypt?", qa.question());
    EXPECT_TRUE(qa.is_writable());
    // Reading an answer, a size or a symbol makes no companion.
    EXPECT_EQ("", qa.answer());
    EXPECT_TRUE(qa.separate_question_and_answer());
    EXPECT_EQ(0u, workbook().api_dynamic_data_size(SECTION_KAR_CONTENTS, 0));
    EXPECT_FALSE(workbook().api_has_section_dynamic(SECTION_KAR_CONTENTS));
    EXPECT_FALSE(platform::file_exists(companion));
    // The first answer makes and installs it.
    EXPECT_EQ(0u, qa.set_answer("Moses").Code);
    EXPECT_TRUE(platform::file_exists(companion));
    EXPECT_EQ("Moses", qa.answer());
    EXPECT_NE(NO_REFERENCE_WORK, manager.index("NOTES.KAR"));
    EXPECT_EQ(6u, workbook().api_dynamic_data_size(SECTION_KAR_CONTENTS, 0));
  }
  // The question is fetched once; a later change of the work does not reach the object.
  Tqa_interface second(workbook(), 1);
  EXPECT_EQ("Where?", second.question());
  workbook().string_table(SECTION_QUESTION_TEXT)->replace(1, "Changed");
  EXPECT_EQ("Where?", second.question());
  EXPECT_EQ("", second.answer());
  EXPECT_EQ(0u, second.set_answer("Sinai").Code);

  // A new start finds the companion among the archive works and installs it.
  manager.initialize(false);
  EXPECT_EQ("Moses", Tqa_interface(workbook(), 0).answer());
  EXPECT_EQ("Sinai", Tqa_interface(workbook(), 1).answer());
  EXPECT_EQ(1u, [&] {
    uint32_t n = 0;
    for (uint32_t id = 0; id < manager.count(); ++id)
      n += manager.entry(id).file_name == "C:\\W\\NOTES.KAR";
    return n;
  }());
}

TEST_F(ArchiveWork, SeparateQuestionAndAnswerSymbol) {
  start_with_questions();
  struct Case {
    const char* value;
    bool separate;
  };
  const Case cases[] = {{"false", false}, {"FALSE", false}, {"False", false}, {"TRUE", true},
                        {"no", true},     {"", true}};
  bool first = true;
  for (const Case& c : cases) {
    // The answer tells whether the name was there before.
    EXPECT_EQ(!first, workbook().api_set_symbol("SEPARATE_QA", c.value)) << c.value;
    first = false;
    EXPECT_EQ(c.separate, Tqa_interface(workbook(), 0).separate_question_and_answer()) << c.value;
  }
  char buffer[16] = {};
  Tkar_interface kar(Tkar_interface::without_extension(workbook().file_name()));
  const uint32_t index = kar.string_table(SECTION_SYMBOL_NAMES)->index("SEPARATE_QA");
  EXPECT_TRUE(workbook().api_read_dynamic(SECTION_SYMBOLS, index, buffer, sizeof buffer));
  EXPECT_STREQ("", buffer);
  Tstring_table_api_base* names = workbook().api_string_table_dynamic(SECTION_SYMBOL_NAMES);
  ASSERT_NE(nullptr, names);
  names->api_destroy();
}

TEST_F(ArchiveWork, CompanionNames) {
  EXPECT_EQ("NOTES.KSR", Tkar_interface::file_and_extension("C:\\W\\NOTES.KSR"));
  EXPECT_EQ("C:\\W\\NOTES", Tkar_interface::without_extension("C:\\W\\NOTES.KSR"));
  EXPECT_EQ("C:\\W.D\\NOTES", Tkar_interface::without_extension("C:\\W.D\\NOTES"));
  EXPECT_EQ("C:\\W\\NOTES.KAR", Tkar_interface("C:\\W\\NOTES").file_name());
  EXPECT_EQ("C:\\W\\NOTES.XYZ", Tkar_interface("C:\\W\\x\\..\\NOTES.XYZ").file_name());
  // With a registered library the companion takes its code.
  PersistentDataManager->set_dll_and_extensions(";kvdb.dll,kv");
  EXPECT_EQ("C:\\W\\NOTES.kvA", Tkar_interface("C:\\W\\NOTES").file_name());
  ASSERT_FALSE(create_named("C:\\W\\NOTES.KDR", "Workbook", "WB").empty());
  Treference_work work = install_file("C:\\W\\NOTES.KDR");
  ASSERT_TRUE(work.is_valid());
  Tqa_interface qa(work, 0);
  EXPECT_EQ(0u, qa.set_answer("kept").Code);
  EXPECT_TRUE(platform::file_exists(native("C:\\W\\NOTES.kvA")));
  EXPECT_EQ("kept", qa.answer());
}

}  // namespace
