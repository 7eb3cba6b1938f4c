// The layout record of a window's panes: written to a stream and read into a new window it gives
// the same works, keys, references and child bounds; a damaged stream leaves the default layout
// and a line in the log.
#include <functional>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_shell/document_window.h"
#include "catalogue_test_support.h"
#include "engine_api/creator.h"
#include "pane_test_support.h"
#include "testsupport/engine_env.h"

namespace {

using namespace app_script;

class Records : public pane_test::Panes {
 protected:
  Records() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    kjv = road_test::Catalogue_Work(works, "King James Version", "KJV", {SECTION_BIBLE_TEXT});
    scofield = road_test::Catalogue_Work(works, "Scofield Reference Notes", "Scofield", {SECTION_CHAPTER_COMMENTARY});
    greek = road_test::Catalogue_Work(works, "Greek Lexicon", "StrongsGreek", {SECTION_STRONGS_TEXT});
  }
  ~Records() override {
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  int32_t uses(int32_t work) { return app_core::Reference_Work_List().Get_Item(work)->Attach_Count(); }

  // A window of three panes side by side, each with its key and reference.
  std::string three_pane_stream() {
    app_shell::TVLDR_Window window;
    TVLDR_Control& root = window.Root_Pane();
    const struct {
      int32_t work, key;
      const char* reference;
      QRect bounds;
    } panes[] = {{kjv, 23145, "John 3:16", {0, 0, 200, 300}},
                 {scofield, 1000, "John 3", {202, 0, 198, 300}},
                 {greek, 26, "G26", {402, 10, 238, 290}}};
    for (const auto& p : panes) {
      TVLDR_Control* pane = root.Add_Editor_Child(p.work, p.reference);
      pane->Stored_Key = p.key;
      pane->Reference_Text = p.reference;
      pane->setGeometry(p.bounds);
    }
    root.Layout_Text = "side by side";
    std::string stream;
    window.Write_Layout(stream);
    return stream;
  }

  Tengine_test_environment env;
  Tfixture_works works;
  int32_t kjv = -1, scofield = -1, greek = -1;
};

TEST_F(Records, AWindowReadBackShowsTheSamePanes) {
  const std::string stream = three_pane_stream();
  EXPECT_EQ(uses(kjv), 0);
  app_shell::TVLDR_Window again;
  ASSERT_TRUE(again.Read_Layout(stream));
  TVLDR_Control& root = again.Root_Pane();
  ASSERT_EQ(root.Child_Pane_Count(), 3);
  const struct {
    int32_t work, key;
    std::string reference;
    QRect bounds;
  } expected[] = {{kjv, 23145, "John 3:16", {0, 0, 200, 300}},
                  {scofield, 1000, "John 3", {202, 0, 198, 300}},
                  {greek, 26, "G26", {402, 10, 238, 290}}};
  for (int32_t i = 0; i < 3; ++i) {
    TVLDR_Control* pane = root.Child_Pane(i);
    EXPECT_EQ(pane->Work_Index(), expected[i].work) << i;
    EXPECT_EQ(pane->Pane_Key(), expected[i].key) << i;
    EXPECT_EQ(pane->Reference_Text, expected[i].reference) << i;
    EXPECT_EQ(pane->geometry(), expected[i].bounds) << i;
    EXPECT_NE(pane->Editor(), nullptr);
    EXPECT_EQ(uses(expected[i].work), 1) << i;
  }
  EXPECT_EQ(root.Layout_Text, "side by side");
  // Writing the window read back gives the same stream.
  std::string written;
  again.Write_Layout(written);
  EXPECT_EQ(written, stream);
}

// The stream is outside input: a record cut short, a text longer than the rest, a negative text
// length, a visible flag other than 0 or 1 or an absurd pane count each leave the window in its
// default layout, with a line in the log and no use of any work taken.
TEST_F(Records, ADamagedStreamLeavesTheDefaultLayout) {
  const std::string good = three_pane_stream();
  auto put = [](std::string& s, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char((uint32_t(value) >> (8 * i)) & 0xFF);
  };
  // The first child record starts at 4: its work at 4 + 4, its layout text length at 4 + 20.
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"cut in the last record", [](std::string& s) { s.resize(s.size() - 3); }},
      {"cut in the first record", [](std::string& s) { s.resize(14); }},
      {"text longer than the rest", [&](std::string& s) { put(s, 24, 1 << 30); }},
      {"negative text length", [&](std::string& s) { put(s, 24, -5); }},
      {"visible flag 2", [&](std::string& s) { put(s, s.size() - 4, 2); }},
      {"absurd pane count", [&](std::string& s) { put(s, 0, 0x7FFFFFFF); }},
      {"empty stream", [](std::string& s) { s.clear(); }},
      {"work past the catalogue", [&](std::string& s) { put(s, 8, 77); }},
      {"work below none", [&](std::string& s) { put(s, 8, -2); }},
  };
  for (const auto& k : cases) {
    std::string stream = good;
    k.damage(stream);
    log.lines.clear();
    app_shell::TVLDR_Window window;
    EXPECT_FALSE(window.Read_Layout(stream)) << k.what;
    EXPECT_EQ(window.Root_Pane().Child_Pane_Count(), 0) << k.what;
    road_test::App().processEvents();
    EXPECT_EQ(uses(kjv) + uses(scofield) + uses(greek), 0) << k.what;
    bool logged = false;
    for (const std::string& line : log.lines) logged |= line.find("Damaged window layout; default layout kept") != std::string::npos;
    EXPECT_TRUE(logged) << k.what;
  }
}

}  // namespace
