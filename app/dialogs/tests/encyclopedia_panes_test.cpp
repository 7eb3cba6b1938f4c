// The encyclopedia and dictionary windows over the shipped Nave's Topical Bible and the shipped
// GCIDE dictionary (with a fixture dictionary of a few words beside it), in this process, driven
// by the panes' keys and the dialog's widgets: Nave's at "FAITH" beside the KJV, Esc's topic dialog
// finding "GRACE" as it is typed, the dictionary at "covenant" and Ctrl+. stepping to the next
// dictionary that holds the word. Pictures go to build/tests/panes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "app_core/bible_references.h"
#include "app_core/categories.h"
#include "app_dialogs/encyclopedia_panes.h"
#include "app_display/editor.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/text_section_iterator.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/bible_pane.h"
#include "app_panes/combination_pane.h"
#include "app_script/command_names.h"
#include "app_script/command_records.h"
#include "app_script/dispatcher.h"
#include "app_script/global_commands.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "app_script/window_templates.h"
#include "app_shell/link_hosts.h"
#include "app_shell/pane_parts.h"
#include "app_shell/script_stack.h"
#include "app_shell/selection_box_dialog.h"
#include "app_shell/window_list.h"
#include "engine_store/cache.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "kvtopic/topics.h"
#include "foundation/message_log.h"
#include "search_fixture.h"

namespace {

using namespace search_test;
using app_script::TVLDR_Control;

class Encyclopedia_Panes : public Search_Dialog {
 protected:
  // The fixture dictionary compiled once for the suite, beside the shipped works.
  static void SetUpTestSuite() {
    Search_Dialog::SetUpTestSuite();
    words = new platform::TempRoot;
    int status = 0;
    const std::string dir = words->path();
    fs::create_directories(dir + "/compile");
    words_compiled = new std::string(probe_run::Shell_Output(
        "LARKMOOR_ROOT=" + dir + "/compile bash " + FIXTURE_COMPILER + " " + build() + " " + dir + "/works " +
            WORDS_FIXTURES_DIR + " >/dev/null && echo ready",
        status));
  }
  static void TearDownTestSuite() {
    delete words_compiled;
    delete words;
    Search_Dialog::TearDownTestSuite();
  }

  void SetUp() override {
    Search_Dialog::SetUp();
    ASSERT_EQ(*words_compiled, "ready\n");
    install_shipped({"Nave.KSR", "GCIDE.KSR"});
    const int32_t id = env_.install_copy(words->path() + "/works/FixtureWords.KDR");
    ASSERT_GE(id, 0);
    app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(id));
    nave = app_core::Find_Reference_Work_By_Short_Name("Nave");
    gcide = app_core::Find_Reference_Work_By_Short_Name("GCIDE");
    fixture_words = app_core::Find_Reference_Work_By_Short_Name("FXW");
    ASSERT_GE(nave, 0);
    ASSERT_GE(gcide, 0);
    ASSERT_GE(fixture_words, 0);
    app_core::TCategory_List& categories = app_core::Category_List();
    app_core::TCategory_Entry_List& encyclopedias =
        *categories.Get_Item(categories.Add_Category(false, "DICTIONARIES AND ENCYCLOPEDIAS", DK_Encyclopedia))->Bookshelf;
    encyclopedias.Add_Entry(nave, DK_Encyclopedia, 0, 0, "");
    app_core::TCategory_Entry_List& dictionaries =
        *categories.Get_Item(categories.Add_Category(false, "WORD STUDIES", DK_Dictionary))->Bookshelf;
    for (int32_t work : {gcide, fixture_words}) dictionaries.Add_Entry(work, DK_Dictionary, 0, 0, "");
    app_shell::Start_Script_Stack();
    app_shell::Start_Window_List();
    app_shell::Start_Pane_Parts();
    app_shell::Start_Link_Hosts();
    app_script::Create_Dispatcher();
    app_script::Install_Global_Commands();
    app_script::Register_Window_Templates();
    // The Bible beside the article is a Bible pane of its own, built by its template.
    app_panes::Start_Bible_Pane();
    app_panes::Start_Combination_Pane();
    app_dialogs::Start_Encyclopedia_Templates();
    for (int32_t category : {-12, -13, -16, -17}) {
      app_script::TScript_Cell main_form = 0;
      app_script::Execute_Script(category, app_script::Script_Install, nullptr, main_form);
    }
    fs::create_directories(build() + "/tests/panes");
  }
  void TearDown() override {
    windows.clear();
    app_dialogs::Finish_Encyclopedia_Templates();
    app_panes::Finish_Combination_Pane();
    app_panes::Finish_Bible_Pane();
    app_script::Remove_Global_Commands();
    app_script::Free_Dispatcher();
    app_shell::Finish_Link_Hosts();
    app_shell::Finish_Pane_Parts();
    app_script::Free_Script_Class_List();
    app_shell::Finish_Window_List();
    app_shell::Finish_Script_Stack();
    Search_Dialog::TearDown();
  }

  // Opens the record through the template's open command into a window pane of the test's own.
  TVLDR_Control* open(int32_t base, uint8_t kind, int32_t work, const std::string& text) {
    windows.push_back(std::make_unique<TVLDR_Control>());
    TVLDR_Control* target = windows.back().get();
    target->resize(900, 500);
    target->show();
    app_script::TScript_Open_Record record;
    record.Reference_Work = work;
    record.Data_Kind = kind;
    record.Text = text;
    record.Target = target;
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
    app_script::Execute_Script(app_script::GLOBAL_CATEGORY, base + app_script::Script_Open, target, cell);
    QApplication::processEvents();
    return target;
  }
  // The paragraph at the caret.
  static std::string shown_text(TVLDR_Control* pane) {
    const char* text = pane->Editor() ? pane->Editor()->Virtual_Editor().Caret_Paragraph_Text() : nullptr;
    return text ? text : "";
  }
  static void save_picture(QWidget* widget, const std::string& name) {
    const std::string png = build() + "/tests/panes/" + name + ".png";
    EXPECT_TRUE(widget->grab().save(QString::fromStdString(png))) << png;
  }
  // Runs the step on the selection dialog once it shows, then leaves it to the keys.
  static void when_dialog_shows(std::function<void(app_shell::TVLDR_Selection_Box_Dialog&)> step) {
    QTimer::singleShot(50, [step] {
      if (auto* dialog = dynamic_cast<app_shell::TVLDR_Selection_Box_Dialog*>(QApplication::activeModalWidget()))
        step(*dialog);
    });
  }

  static inline platform::TempRoot* words = nullptr;
  static inline std::string* words_compiled = nullptr;
  int32_t nave = -1, gcide = -1, fixture_words = -1;
  std::vector<std::unique_ptr<TVLDR_Control>> windows;
};

// Nave's at "FAITH": the article beside the KJV, which stands at the reader's last place.
TEST_F(Encyclopedia_Panes, NavesFaithBesideTheBible) {
  // The Bible beside the article stands where the reader was last.
  app_script::Dispatcher().Set_Context_Text(app_script::Reference_Text, "John 3:16");
  TVLDR_Control* window = open(app_dialogs::ENCYCLOPEDIA_WINDOW_BASE_CODE, DK_Encyclopedia, nave, "faith");
  app_dialogs::TEncyclopedia_Window_Data* data = app_dialogs::Encyclopedia_Window_Data(window);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(window->Script_Name(), "Encyclopedia");
  TVLDR_Control* pane = data->Pane;
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->Script_Name(), "Encyclopedia Pane");
  EXPECT_EQ(pane->Work_Index(), nave);
  // Opened in lower case, the window's key text is the topic in upper case.
  EXPECT_EQ(pane->Reference_Text, "FAITH");
  EXPECT_EQ(pane->Caption_Title(), "FAITH");
  EXPECT_NE(shown_text(pane).find("General scriptures concerning"), std::string::npos) << shown_text(pane);
  ASSERT_NE(data->Bible, nullptr);
  EXPECT_TRUE(data->Bible->isVisible());
  EXPECT_EQ(data->Bible->Reference_Text, "John 3:16");
  // The Bible pane shows the verse's text, not an empty page.
  EXPECT_NE(shown_text(data->Bible).find("God so loved the world"), std::string::npos) << shown_text(data->Bible);
  EXPECT_TRUE(pane->isVisible());
  EXPECT_LT(pane->geometry().right(), data->Bible->mapTo(window, QPoint(0, 0)).x() + 1);
  save_picture(window, "encyclopedia_naves_faith");

  // The next-reference step puts the caret on the article's first Bible reference.
  ASSERT_TRUE(pane->Step_Tag(TAG_VERSES, true));
  EXPECT_EQ(pane->Caret_Tag().type, TAG_VERSES);
}

// Esc asks for a topic: typing "GRACE" selects the first topic that begins with it, and Enter
// shows it.
TEST_F(Encyclopedia_Panes, TheTopicDialogFindsGrace) {
  TVLDR_Control* window = open(app_dialogs::ENCYCLOPEDIA_WINDOW_BASE_CODE, DK_Encyclopedia, nave, "FAITH");
  TVLDR_Control* pane = app_dialogs::Encyclopedia_Window_Data(window)->Pane;
  std::string caption, selected;
  when_dialog_shows([&](app_shell::TVLDR_Selection_Box_Dialog& dialog) {
    caption = dialog.windowTitle().toStdString();
    dialog.Set_Edit_Text("");
    QTest::keyClicks(dialog.Select_Edit_Box, "GRACE");
    selected = dialog.Selected_Item();
    save_picture(&dialog, "encyclopedia_topic_dialog_grace");
    QTest::keyClick(dialog.Select_Edit_Box, Qt::Key_Return);
  });
  pane->Key_Down(0, 27);  // Esc
  EXPECT_EQ(caption, "Select topic for Nave's Topical Bible");
  // Nave's has no topic "GRACE" alone: the first that begins with it.
  EXPECT_EQ(selected, "GRACE OF GOD");
  EXPECT_EQ(pane->Reference_Text, "GRACE OF GOD");
  EXPECT_EQ(pane->Caption_Title(), "GRACE OF GOD");
  EXPECT_EQ(pane->Stored_Key, app_core::Reference_Work_List().Get_Item(nave)->Key_Of_Text("GRACE OF GOD", DK_Encyclopedia));
}

// The dictionary at "covenant" shows GCIDE's article; Ctrl+. steps to the next dictionary that
// holds the word (the fixture's), and again back round to GCIDE.
TEST_F(Encyclopedia_Panes, TheDictionaryAtCovenantStepsToTheNextWork) {
  TVLDR_Control* window = open(app_dialogs::DICTIONARY_WINDOW_BASE_CODE, DK_Dictionary, gcide, "Covenant");
  app_dialogs::TEncyclopedia_Window_Data* data = app_dialogs::Encyclopedia_Window_Data(window);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(window->Script_Name(), "Dictionary Window");
  TVLDR_Control* pane = data->Pane;
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->Script_Name(), "Dictionary Pane");
  EXPECT_EQ(pane->Work_Index(), gcide);
  EXPECT_EQ(pane->Caption_Title(), "Covenant");
  EXPECT_NE(shown_text(pane).find("A mutual agreement of two or more persons"), std::string::npos) << shown_text(pane);
  EXPECT_EQ(pane->Works_List, (std::vector<int32_t>{gcide, fixture_words}));
  save_picture(window, "dictionary_covenant");

  pane->Key_Down(display::SHIFT_Ctrl, '.');
  QApplication::processEvents();
  EXPECT_EQ(pane->Work_Index(), fixture_words);
  EXPECT_NE(shown_text(pane).find("A solemn agreement"), std::string::npos) << shown_text(pane);
  save_picture(window, "dictionary_covenant_next_work");
  pane->Key_Down(display::SHIFT_Ctrl, '.');
  QApplication::processEvents();
  EXPECT_EQ(pane->Work_Index(), gcide);
}

// A topic comes with its other names: the topics whose articles only send the reader to it, and
// the topic they send to. A pane built on a topic (not set up by an opener) offers that group.
TEST_F(Encyclopedia_Panes, ATopicComesWithItsAliases) {
  // The engine's topic database over the installed Nave's, as the engine's start makes it (the
  // engine frees it when the test's engine goes).
  TopicDatabase = _create_topicdb(Cache, ReferenceWorkManager, UintConverter);
  ASSERT_NE(TopicDatabase, nullptr);
  TopicDatabase->initialize();
  Treference_work naves_engine_work(uint32_t(app_core::Reference_Work_List().Get_Item(nave)->Engine_Index()));
  TopicDatabase->install(&naves_engine_work);

  const struct {
    std::string topic;
    std::vector<std::string> offered;
  } cases[] = {
      {"ACCESSORY", {"ABETTING", "ACCESSORY", "ACCOMPLICE", "COMPLICITY"}},
      {"COMPLICITY", {"ABETTING", "ACCESSORY", "ACCOMPLICE", "COMPLICITY"}},
      {"NEBO", {"ABARIM", "NEBO"}},
      {"GRACE OF GOD", {"GRACE OF GOD"}},
      {"NO SUCH TOPIC", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(app_dialogs::Topic_Source(c.topic, nave), c.offered) << c.topic;

  windows.push_back(std::make_unique<TVLDR_Control>());
  TVLDR_Control* pane = windows.back().get();
  pane->Set_Pane_Reference_Work(nave);
  pane->Reference_Text = "ABARIM";
  app_script::TScript_Cell cell = app_script::No_Argument;
  app_script::Execute_Script(-13, app_script::Script_Init, pane, cell);
  EXPECT_EQ(pane->Key_Table, (std::vector<std::string>{"ABARIM", "NEBO"}));
  EXPECT_EQ(pane->Reference_Text, "ABARIM");
  EXPECT_NE(shown_text(pane).find("See NEBO"), std::string::npos) << shown_text(pane);
}

// A Bible reference typed into the word dialog (Esc) is no word: the list jumps to the nearest
// entries as it is typed, and Enter shows the entry chosen.
TEST_F(Encyclopedia_Panes, AReferenceTypedInTheWordDialogChoosesAnEntry) {
  TVLDR_Control* window = open(app_dialogs::DICTIONARY_WINDOW_BASE_CODE, DK_Dictionary, gcide, "Covenant");
  TVLDR_Control* pane = app_dialogs::Encyclopedia_Window_Data(window)->Pane;
  std::string selected, caption;
  when_dialog_shows([&](app_shell::TVLDR_Selection_Box_Dialog& dialog) {
    caption = dialog.windowTitle().toStdString();
    dialog.Set_Edit_Text("");
    QTest::keyClicks(dialog.Select_Edit_Box, "John 3:16");
    selected = dialog.Selected_Item();
    QTest::keyClick(dialog.Select_Edit_Box, Qt::Key_Return);
  });
  pane->Key_Down(0, 27);  // Esc
  EXPECT_EQ(caption, "Select word for The Collaborative International Dictionary of English v.0.48");
  ASSERT_FALSE(selected.empty());
  EXPECT_EQ(pane->Reference_Text, selected);
  EXPECT_EQ(pane->Caption_Title(), selected);
  EXPECT_GE(app_core::Reference_Work_List().Get_Item(gcide)->Key_Of_Text(selected, DK_Dictionary), 0) << selected;
}

// A word that only one dictionary holds leaves the pane's work list at that dictionary.
TEST_F(Encyclopedia_Panes, AWordOfOneDictionaryHasNoNextWork) {
  EXPECT_EQ(app_dialogs::Works_Holding(DK_Dictionary, app_core::Category_List().Find_Kind(DK_Dictionary), "Abraham",
                                       gcide),
            (std::vector<int32_t>{gcide}));
  EXPECT_EQ(app_dialogs::Works_Holding(DK_Dictionary, app_core::Category_List().Find_Kind(DK_Dictionary), "Zion",
                                       fixture_words),
            (std::vector<int32_t>{gcide, fixture_words}));
}

}  // namespace
