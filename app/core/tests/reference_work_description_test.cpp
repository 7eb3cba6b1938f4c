// The one-line description of catalogue entries, over works held in memory.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_description.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "engine_api/creator.h"
#include "foundation/text_filter.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"

namespace {

using app_core::TReference_Work_Info;

// Swaps the tail of a description for " ADDR", because an entry's address differs from run to run.
// The pattern wants a blank, decimal digits, " ($", upper-case hexadecimal digits and ")" at the
// very end, so a line without that tail, such as "nil", comes back unchanged.
std::string masked(const std::string& line) {
  static const std::regex address(R"( \d+ \(\$[0-9A-F]+\)$)");
  return std::regex_replace(line, address, " ADDR");
}

class Entry_Description : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the engine environment already stands when the
  // engine is handed over. The managers are created only after that.
  Entry_Description() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
  }
  ~Entry_Description() override {
    // The list is emptied while the managers and the engine are still in place; the two steps
    // after it take those away.
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // Puts a work in memory and a catalogue entry over its id. The file name comes from the short
  // name, so "KJV" gives "KJV.KDR" and an empty one gives ".KDR". The entry joins the global list,
  // so a test must not delete the pointer it gets.
  TReference_Work_Info* entry(const std::string& full, const std::string& brief) {
    TReference_Work_Info* e = TReference_Work_Info::Create(int32_t(works.add(brief + ".KDR", full, brief)));
    app_core::Reference_Work_List().Add(e);
    return e;
  }
  Tengine_test_environment env;
  Tfixture_works works;
};

TEST_F(Entry_Description, AnEntryIsDescribedByItsNamesAndWhetherItIsListed) {
  TReference_Work_Info* listed = entry("King James Version", "KJV");
  TReference_Work_Info* hidden = entry("Hidden Notes", "Notes");
  hidden->Set_Hidden(true);
  TReference_Work_Info* excluded = entry("Excluded Atlas", "Atlas");
  excluded->Set_Excluded(true);
  TReference_Work_Info* temporary = entry("Scratch", "Scratch");
  temporary->Mark_Temporary();
  TReference_Work_Info* unnamed = entry("No Short Name", "");
  // These two are built on the id -1 and stay out of the global list, so they simply end with the
  // test.
  TReference_Work_Info empty(-1);
  TReference_Work_Info bare(-1);
  bare.Set_Short_Name("Bare");
  struct Case {
    const TReference_Work_Info* entry;
    const char* description;
  } cases[] = {
      {listed, "KJV (TReference_Work_Info) \"King James Version\" ADDR"},
      {hidden, "Notes (TReference_Work_Info) \"Hidden Notes\"  <invisible> ADDR"},
      {excluded, "Atlas (TReference_Work_Info) \"Excluded Atlas\"  <invisible> ADDR"},
      {temporary, "Scratch (TReference_Work_Info) \"Scratch\"  <invisible> ADDR"},
      {unnamed, "TReference_Work_Info \"No Short Name\" ADDR"},
      // Without an engine work there is no full name to show.
      {&empty, "TReference_Work_Info ADDR"},
      {&bare, "Bare (TReference_Work_Info) ADDR"},
      {nullptr, "nil"},
  };
  for (const Case& c : cases) EXPECT_EQ(masked(app_core::Describe_Reference_Work(c.entry)), c.description);
  // The address part is the entry's own address, in decimal and hexadecimal.
  EXPECT_EQ(app_core::Describe_Reference_Work(&empty),
            "TReference_Work_Info " + std::to_string(reinterpret_cast<uintptr_t>(&empty)) + " ($" +
                foundation::Object_Address_Hex(&empty) + ")");
}

}  // namespace
