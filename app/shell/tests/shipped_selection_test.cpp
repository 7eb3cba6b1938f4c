// The selection box and its dialog over the installed works, in the test's own engine and
// catalogue (copies of the works the CTest fixture shipped_works installed): the Strong's Hebrew
// lexicon's keys as an owner-data list (prefix search, Exact_Match, one dialog per click), and
// the dialog's work management over the catalogue's work names (Hide, Delete, the works that the
// lexicons rely on).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "app_core/catalogue_lookups.h"
#include "app_core/engine_bridge.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/message_boxes.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/work_change_notices.h"
#include "app_display/string_table.h"
#include "app_shell/selection_box.h"
#include "app_shell/selection_box_dialog.h"
#include "current_pane_stub.h"
#include "dialog_fixture.h"
#include "engine_api/creator.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "foundation/os_interface.h"
#include "foundation/vak_access.h"
#include "kvpdm/pdm.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/test_support.h"
#include "testsupport/engine_env.h"

namespace {

using app_shell::TVLDR_Selection_Box;
using app_shell::TVLDR_Selection_Box_Dialog;

const std::string shipped_works = platform::resolve_path("C:\\Larkmoor\\Works");

class Trecorded_box final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t help_context, const std::string&,
                           bool yes_no, int32_t, bool&, int32_t) override {
    shown.push_back(text + " #" + std::to_string(help_context));
    return yes_no ? app_core::RESULT_YES : app_core::RESULT_OK;
  }
  std::vector<std::string> shown;
};

class Tnotices final : public app_core::TWork_Change_Notices {
 public:
  void Announce_Work_Change(int32_t work) override { changed.push_back(work); }
  void Announce_Work_Shown(int32_t) override {}
  std::vector<int32_t> changed;
};

// A source that keeps its own texts.
display::TString_Array_Interface* own_source(const std::vector<std::string>& texts) {
  auto* table = new display::TString_Table;
  for (const std::string& text : texts) table->Add(text);
  auto* source = new display::TString_Array_Interface;
  source->Set_Table(table);
  return source;
}

class Shipped_Selection : public testing::Test {
 protected:
  void SetUp() override {
    dialog_test::Application();
    platform::create_directories(folder.native("prog/bin"));
    foundation::Set_Program_File_Name(folder.native("prog/bin/kavrel"));
    foundation::Open_VAK();
    foundation::Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    for (const char* name : {"KJV", "StrongsHebrew", "StrongsGreek"}) {
      const int32_t id = env.install_copy(shipped_works + "/" + name + ".KSR");
      ASSERT_GE(id, 0) << name;
      catalogue.push_back(app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(id)));
    }
    previous_box = app_core::Set_Message_Box_Face(&box);
    app_core::Set_Work_Change_Notices(&notices);
  }
  void TearDown() override {
    app_core::Set_Work_Change_Notices(nullptr);
    app_core::Set_Message_Box_Face(previous_box);
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
    foundation::Close_VAK();
    foundation::Set_Program_File_Name("");
  }
  // The lexicon's keys as the work names them, in key order.
  std::vector<std::string> lexicon_keys() {
    const int32_t work = catalogue[HEBREW];
    app_core::TReference_Work_Info& info = *app_core::Reference_Work_List().Get_Item(work);
    std::vector<std::string> keys;
    const uint32_t first = info.First_Key(foundation::DK_Lexicon), last = info.Last_Key(foundation::DK_Lexicon);
    for (uint32_t key = first; key <= last && key != 0xFFFFFFFFu; ++key)
      keys.push_back(app_core::Reference_Text_For_Kind(work, foundation::DK_Lexicon, int32_t(key)));
    return keys;
  }
  // Runs the step on the modal dialog once it shows, then closes it with the result.
  void when_shown(std::function<void(TVLDR_Selection_Box_Dialog&)> step, int result) {
    QTimer::singleShot(50, [step, result] {
      auto* dialog = dynamic_cast<TVLDR_Selection_Box_Dialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      step(*dialog);
      dialog->done(result);
    });
  }

  static constexpr size_t KJV = 0, HEBREW = 1, GREEK = 2;
  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  platform::TempRoot folder;
  std::vector<int32_t> catalogue;
  Trecorded_box box;
  app_core::TMessage_Box_Face* previous_box = nullptr;
  Tnotices notices;
  pane_stub::Tcurrent_pane framework;
};

// Typing searches the list: ever shorter heads of the text until an entry starts with one, else
// entry 0 with its text in place of what was typed. The list holds only the count.
TEST_F(Shipped_Selection, TypingSearchesTheLexiconsKeys) {
  const std::vector<std::string> keys = lexicon_keys();
  ASSERT_EQ(keys.size(), 8674u);
  // The engine names the Hebrew numbers "OT:1" to "OT:8674".
  ASSERT_EQ(keys.front(), "OT:1");
  TVLDR_Selection_Box_Dialog dialog;
  dialog.Sorted = false;
  display::TString_Array_Interface* source = own_source(keys);
  dialog.Set_Source(source);
  EXPECT_EQ(dialog.Count(), 8674);
  const auto index_of = [&](const std::string& key) { return int32_t(std::find(keys.begin(), keys.end(), key) - keys.begin()); };
  struct Tcase {
    const char* typed;
    int32_t selected;
    const char* edit_after;
  } cases[] = {
      {"OT:7225", index_of("OT:7225"), "OT:7225"},
      {"ot:7225", index_of("OT:7225"), "ot:7225"},
      // No entry starts with "OT:72z": "OT:72" finds the first that does.
      {"OT:72z", index_of("OT:72"), "OT:72z"},
      // Nothing starts with "q": entry 0, its text in place of the "q".
      {"q", 0, keys[0].c_str()},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.typed);
    dialog.Set_Edit_Text("");
    QTest::keyClicks(dialog.Select_Edit_Box, c.typed);
    EXPECT_EQ(dialog.Item_Index(), c.selected);
    EXPECT_EQ(dialog.Edit_Text(), c.edit_after);
  }
  // Down and Up step through the list and show each entry.
  dialog.Select_Index(5);
  QTest::keyClick(dialog.Select_Edit_Box, Qt::Key_Down);
  EXPECT_EQ(dialog.Edit_Text(), keys[6]);
  QTest::keyClick(dialog.Select_Edit_Box, Qt::Key_Up);
  QTest::keyClick(dialog.Select_Edit_Box, Qt::Key_Up);
  EXPECT_EQ(dialog.Edit_Text(), keys[4]);
  dialog.resize(320, 360);
  dialog.show();
  const QImage picture = dialog.grab().toImage();
  EXPECT_TRUE(picture.save(QString::fromStdString(std::string(std::getenv("VELDARO_BUILD_DIR")) +
                                                  "/tests/selection_dialog.png"),
                           "PNG"));
  dialog.hide();
}

// Keys typed as the edit takes the focus replace the entry it shows, also when a busy program
// takes the focus and the keys before its event loop runs again: "Beth" after "Ephrath" is no
// "EphrathBeth", whose head would find Ephrath.
TEST_F(Shipped_Selection, KeysTypedAsTheEditTakesTheFocusReplaceItsEntry) {
  const std::vector<std::string> places = {"Jerusalem", "Zion", "Bethlehem", "Ephrath", "Hebron"};
  struct Tcase {
    const char* name;
    bool loop_before_typing;
  } cases[] = {{"keys after the event loop ran", true}, {"keys in the same turn as the focus", false}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    TVLDR_Selection_Box_Dialog dialog;
    dialog.Sorted = false;
    dialog.Set_Source(own_source(places));
    dialog.Set_Selected_Item("Ephrath");
    ASSERT_EQ(dialog.Edit_Text(), "Ephrath");
    QFocusEvent focus_in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(dialog.Select_Edit_Box, &focus_in);
    if (c.loop_before_typing) QApplication::processEvents();
    QTest::keyClicks(dialog.Select_Edit_Box, "Beth");
    QApplication::processEvents();
    EXPECT_EQ(dialog.Edit_Text(), "Beth");
    EXPECT_EQ(dialog.Selected_Item(), "Bethlehem");
  }
}
// OK with Exact_Match takes only an entry typed exactly as it is; without it the selected entry.
TEST_F(Shipped_Selection, ExactMatchRefusesAnotherLetterCase) {
  const std::vector<std::string> keys = lexicon_keys();
  struct Tcase {
    bool exact;
    const char* typed;
    std::string text_after;
    std::vector<std::string> messages;
    int events;
  } cases[] = {
      {true, "ot:7225", "", {"Invalid Entry - Item not in list #3951"}, 0},
      {true, "OT:7225", "OT:7225", {}, 1},
      {false, "ot:7225", "OT:7225", {}, 1},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.typed);
    box.shown.clear();
    QWidget owner;
    auto* selection = new TVLDR_Selection_Box(&owner);
    selection->Exact_Match = c.exact;
    selection->Set_Sorted(false);
    display::TString_Array_Interface* source = own_source(keys);
    selection->Set_Selection_Box_Source(source);
    int events = 0;
    selection->On_New_Reference = [&] { ++events; };
    when_shown([&](TVLDR_Selection_Box_Dialog& d) { QTest::keyClicks(d.Select_Edit_Box, c.typed); }, app_shell::mrOk);
    selection->Show_Dialog();
    EXPECT_EQ(box.shown, c.messages);
    EXPECT_EQ(events, c.events);
    if (!c.text_after.empty()) EXPECT_EQ(selection->Edit()->text().toStdString(), c.text_after);
  }
}

// A click on the edit opens the dialog once: the release that follows the closing does not open
// it again.
TEST_F(Shipped_Selection, ClickingTheEditOpensTheDialogOnce) {
  QWidget owner;
  auto* selection = new TVLDR_Selection_Box(&owner);
  selection->Set_Source({"H1", "H2", "H3"});
  owner.show();
  int opened = 0;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (auto* dialog = dynamic_cast<TVLDR_Selection_Box_Dialog*>(QApplication::activeModalWidget())) {
      ++opened;
      dialog->done(app_shell::mrCancel);
    }
  });
  probe.start(20);
  QTest::mouseClick(selection->Edit(), Qt::LeftButton);
  QTest::qWait(200);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(selection->Just_Closed());
}

// Managing works: a work the lexicons rely on cannot be hidden or deleted; hiding takes the
// entries out at once; Cancel puts both back and hides nothing, OK hides both.
TEST_F(Shipped_Selection, HidingWorksAndTheirDependants) {
  std::vector<std::string> names;
  for (int32_t work : catalogue) names.push_back(app_core::Reference_Work_Name(work));
  const std::string kjv = names[KJV], hebrew = names[HEBREW], greek = names[GREEK];
  for (int result : {int(app_shell::mrCancel), int(app_shell::mrOk)}) {
    SCOPED_TRACE(result);
    notices.changed.clear();
    box.shown.clear();
    TVLDR_Selection_Box_Dialog dialog;
    dialog.Show_Work_Management(true);
    dialog.Set_Source(own_source(names));
    int32_t count_inside = -1;
    std::vector<std::string> left;
    when_shown(
        [&](TVLDR_Selection_Box_Dialog& d) {
          // The Bible the lexicons rely on stays.
          d.Set_Selected_Item(kjv);
          d.Hide_Clicked();
          d.Delete_Clicked();
          for (const std::string& name : {hebrew, greek}) {
            d.Set_Selected_Item(name);
            d.Hide_Clicked();
          }
          count_inside = d.Count();
          for (int32_t i = 0; i < d.Count(); ++i) left.push_back(d.Get_Item(i));
        },
        result);
    dialog.Show_Modal_Dialog();
    EXPECT_EQ(count_inside, 1);
    EXPECT_EQ(left, std::vector<std::string>{kjv});
    const std::string refusal = kjv + " cannot be removed because " + hebrew + " relies upon it. #29021";
    EXPECT_EQ(box.shown, (std::vector<std::string>{refusal, refusal}));
    const bool ok = result == app_shell::mrOk;
    EXPECT_EQ(dialog.Count(), ok ? 1 : 3);
    for (size_t work : {HEBREW, GREEK})
      EXPECT_EQ(app_core::Reference_Work_List().Get_Item(catalogue[work])->Hidden(), ok) << names[work];
    EXPECT_FALSE(app_core::Reference_Work_List().Get_Item(catalogue[KJV])->Hidden());
    EXPECT_EQ(notices.changed.size(), ok ? 2u : 0u);
    EXPECT_TRUE(dialog.Hide_List.empty());
    EXPECT_TRUE(dialog.Delete_List.empty());
    for (size_t work : {HEBREW, GREEK}) app_core::Reference_Work_List().Get_Item(catalogue[work])->Set_Hidden(false);
  }
}

}  // namespace
