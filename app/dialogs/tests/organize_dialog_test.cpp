// "Organize Reference Works" over categories read from a category file and a catalogue of the
// test's own works, with the engine's option store and a reference-work path of the test's own:
// the outline, the category a menu item's tag opens, hiding a work and Close (the user's category
// file written and read again), Cancel (nothing changed), and the catalogue's change notice; the
// outline's keys, paste, move, drag and drop, deleting a work, and the property dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTest>
#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "app_core/button_commands.h"
#include "app_core/button_factories.h"
#include "app_core/help.h"
#include "app_core/categories.h"
#include "app_core/message_boxes.h"
#include "app_core/menu_factories.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_core/script_class_facts.h"
#include "app_core/script_classes.h"
#include "app_core/work_change_notices.h"
#include "app_dialogs/category_dialogs.h"
#include "app_dialogs/guided_help.h"
#include "app_dialogs/organize_dialog.h"
#include "app_display/fake_reference_work.h"
#include "app_display/program_message_delivery.h"
#include "app_script/category_commands.h"
#include "app_script/global_commands.h"
#include "app_shell/category_file.h"
#include "app_shell/command_frame.h"
#include "canon_fixture.h"
#include "foundation/data_kinds.h"
#include "current_pane_stub.h"

namespace {

namespace fs = std::filesystem;
using app_dialogs::TOrganize_Dialog;

// Each change notice goes to global command 61, as the main window's central control sends it.
struct Notices_To_Command final : app_core::TWork_Change_Notices {
  std::vector<int32_t> changed;
  void Announce_Work_Change(int32_t work) override {
    changed.push_back(work);
    app_script::TScript_Cell cell = work;
    app_script::Execute_Global_Script(61, nullptr, cell);
  }
  void Announce_Work_Shown(int32_t work) override { Announce_Work_Change(work); }
};

// No window templates: every kind is shown by class 0.
struct No_Templates final : app_core::TScript_Class_Registry, app_core::TScript_Class_Facts_Source {
  int32_t Find_Script_Class(uint8_t) override { return 0; }
  int32_t Find_Script_Class_By_Name(const std::string&) override { return 0; }
  bool Class_Facts(int32_t, app_core::TScript_Class_Facts&) override { return false; }
  int32_t Class_Index(const std::string&) override { return -1; }
};

// Answers the questions in turn (Yes or No, and the check box), recording what was asked.
struct Answering_Box final : app_core::TMessage_Box_Face {
  std::vector<std::string> asked;
  std::vector<std::pair<int32_t, bool>> answers;
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t help, const std::string& check,
                           bool yes_no, int32_t, bool& ticked, int32_t) override {
    asked.push_back(text + "|" + std::to_string(help) + (check.empty() ? "" : "|" + check));
    if (!yes_no || answers.empty()) return app_core::RESULT_OK;
    const auto [answer, tick] = answers.front();
    answers.erase(answers.begin());
    ticked = tick;
    return answer;
  }
};

const char* const CATEGORY_FILE =
    "<header>VLDR Category Outline V1<\\header>\r\n<body>\r\n<reference works>\r\n<\\reference works>\r\n"
    "<category>&Bibles<#section=DK_Bible><nest>King James Version [Bible]<reference work>King James Version"
    "<\\reference work><\\nest><\\category>\r\n"
    "<category>C&ommentaries<#section=DK_Commentary><hint path>Commentary<\\hint path><#menu help=80>"
    "<nest>Scofield Notes [Commentary_Verse]<reference work>Scofield Notes<\\reference work><\\nest>"
    "<nest>Older<nest>Matthew Henry [Commentary_Verse]<reference work>Matthew Henry<\\reference work><\\nest>"
    "<\\nest><\\category>\r\n"
    "<category>&Maps<#section=DK_Map_Legend><nest>Atlas [Map_Legend]<reference work>Bible Atlas"
    "<\\reference work><\\nest><\\category>\r\n<\\body>\r\n";

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class Organize_Dialog : public canon_test::Canon_Test {
 protected:
  void SetUp() override {
    Canon_Test::SetUp();
    framework = std::make_unique<pane_stub::Tcurrent_pane>();
    works = folder_.native("works");
    fs::create_directories(works);
    PersistentDataManager->set_reference_work_path(works.c_str());
    app_core::Set_Script_Class_Registry(&templates);
    app_core::Set_Script_Class_Facts_Source(&templates);
    app_script::Start_Category_Commands();
    for (const char* name : {"King James Version", "Scofield Notes", "Matthew Henry", "Bible Atlas"}) {
      auto* work = new display::TFake_Reference_Work();
      work->Set_Name(name);
      work->Set_Short_Name(std::string(name).substr(0, std::string(name).find(' ')));
      work->Set_Active(true);
      app_core::Reference_Work_List().Add(work);
    }
    app_core::Set_Work_Change_Notices(&notices);
    app_shell::Parse_Category_File(CATEGORY_FILE);
    app_dialogs::Start_Organize_Dialog();
  }
  void TearDown() override {
    app_dialogs::Set_Organize_Dialog_Watcher(nullptr);
    app_dialogs::Finish_Organize_Dialog();
    app_core::Set_Invoking_Control(nullptr);
    app_core::Set_Work_Change_Notices(nullptr);
    app_core::Category_List().Clear();
    app_core::Reference_Work_List().Clear();
    app_script::Stop_Category_Commands();
    app_core::Set_Script_Class_Registry(nullptr);
    app_core::Set_Script_Class_Facts_Source(nullptr);
    framework.reset();
    Canon_Test::TearDown();
  }
  // Global command 268 with the watcher's actions on the shown dialog.
  void organize(const std::function<void(TOrganize_Dialog&)>& act) {
    int shown = 0;
    app_dialogs::Set_Organize_Dialog_Watcher([&](TOrganize_Dialog& dialog) {
      ++shown;
      EXPECT_TRUE(dialog.isModal());
      act(dialog);
      if (dialog.isVisible()) dialog.reject();
    });
    app_script::TScript_Cell cell = 0;
    app_script::Execute_Global_Script(268, nullptr, cell);
    EXPECT_EQ(shown, 1);
  }
  // The outline as "caption{children}" texts.
  static std::string outline(const QTreeWidgetItem* item) {
    std::string text = item->text(0).toStdString();
    if (item->childCount() == 0) return text;
    text += "{";
    for (int i = 0; i < item->childCount(); ++i) text += (i ? "," : "") + outline(item->child(i));
    return text + "}";
  }
  static std::string outline(const TOrganize_Dialog& dialog) {
    std::string text;
    for (int i = 0; i < dialog.Outline->topLevelItemCount(); ++i)
      text += (i ? " " : "") + outline(dialog.Outline->topLevelItem(i));
    return text;
  }
  // The caption editor open in the outline.
  static QWidget* editor(TOrganize_Dialog& dialog) {
    QWidget* open = dialog.Outline->indexWidget(dialog.Outline->currentIndex());
    EXPECT_NE(open, nullptr);
    return open;
  }
  // Types the caption into the open editor and ends the edit with Return, which the outline takes
  // once its events have run.
  static void type_caption(TOrganize_Dialog& dialog, const char* text) {
    ASSERT_TRUE(dialog.Outline->Editing());
    QTest::keyClicks(editor(dialog), text);
    QTest::keyClick(editor(dialog), Qt::Key_Return);
    for (int i = 0; i < 500 && dialog.Outline->Editing(); ++i) QTest::qWait(10);
    EXPECT_FALSE(dialog.Outline->Editing());
  }
  static QTreeWidgetItem* leaf(TOrganize_Dialog& dialog, const char* caption) {
    const QList<QTreeWidgetItem*> found = dialog.Outline->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }

  static constexpr int32_t KJV = 0, SCOFIELD = 1, HENRY = 2, ATLAS = 3;
  static constexpr const char* OUTLINE =
      "&Bibles{King James Version [Bible]} C&ommentaries{Scofield Notes [Commentary_Verse],Older{Matthew Henry "
      "[Commentary_Verse]}} &Maps{Atlas [Map_Legend]}";
  std::string works;
  Notices_To_Command notices;
  No_Templates templates;
  std::unique_ptr<pane_stub::Tcurrent_pane> framework;
};

TEST_F(Organize_Dialog, TheOutlineOfTheCategoriesAndTheCategoryOfTheMenuItemsTag) {
  TOrganize_Dialog* made = nullptr;
  organize([&](TOrganize_Dialog& dialog) {
    made = &dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Organize Reference Works");
    EXPECT_EQ(outline(dialog), OUTLINE);
    // Only a work leaf can be hidden.
    dialog.Outline->setCurrentItem(dialog.Outline->topLevelItem(1));
    EXPECT_FALSE(dialog.Hide_Button->isEnabled());
    dialog.Outline->setCurrentItem(leaf(dialog, "Atlas [Map_Legend]"));
    EXPECT_TRUE(dialog.Hide_Button->isEnabled());
    dialog.Outline->expandAll();
    Picture(dialog, "organize_dialog");
  });
  // A category's "Reorganize existing material..." item tagged with the category's position:
  // the outline is collapsed but for that category. Without a tag (a macro, the Options menu)
  // the outline stays as it was. The dialog is made once and kept.
  app_shell::TCommand_Frame frame;  // menu items are made through the main window's command shell
  for (const int32_t tag : {1, 2, -1}) {
    SCOPED_TRACE(tag);
    app_core::TProgram_Menu_Item* item =
        app_core::Create_Menu_Item("Reorganize existing material...", "", 0, {app_core::GLOBAL_COMMANDS, 268}, true, true);
    if (tag >= 0) item->Action()->setProperty("tag", tag);
    app_core::Set_Invoking_Control(item->Action());
    organize([&](TOrganize_Dialog& dialog) {
      EXPECT_EQ(&dialog, made);
      const int32_t open = tag >= 0 ? tag : 2;
      for (int i = 0; i < dialog.Outline->topLevelItemCount(); ++i)
        EXPECT_EQ(dialog.Outline->topLevelItem(i)->isExpanded(), i == open) << i;
    });
    delete item->Action();  // the item goes with its action
  }
}

// Captions are drawn as the menus show them ("&Bibles" as "Bibles", "&&" as "&"), in the outline
// and in Browse Categories; the items keep the stored captions that the category file is written
// from.
TEST_F(Organize_Dialog, CaptionsAreDrawnWithoutTheirAcceleratorMarks) {
  const std::pair<const char*, const char*> shown[] = {
      {"&Bibles", "Bibles"}, {"C&ommentaries", "Commentaries"}, {"Tom && Jerry", "Tom & Jerry"},
      {"&&&Notes&", "&Notes"}, {"Plain", "Plain"}, {"", ""}};
  for (const auto& [caption, drawn] : shown)
    EXPECT_EQ(app_dialogs::Shown_Caption(caption).toStdString(), drawn) << caption;
  // What a view draws for an item: the text its delegate puts into the item's style option.
  const auto drawn_text = [](QTreeWidget& tree, QTreeWidgetItem* item) {
    const QModelIndex index = tree.indexFromItem(item);
    auto* delegate = qobject_cast<QStyledItemDelegate*>(tree.itemDelegateForIndex(index));
    if (!delegate) return std::string("no styled delegate");
    return delegate->displayText(index.data(Qt::DisplayRole), QLocale()).toStdString();
  };
  organize([&](TOrganize_Dialog& dialog) {
    std::vector<std::string> top;
    for (int i = 0; i < dialog.Outline->topLevelItemCount(); ++i)
      top.push_back(drawn_text(*dialog.Outline, dialog.Outline->topLevelItem(i)));
    EXPECT_EQ(top, (std::vector<std::string>{"Bibles", "Commentaries", "Maps"}));
    EXPECT_EQ(dialog.Outline->topLevelItem(1)->text(0).toStdString(), "C&ommentaries");
    app_dialogs::TCategory_Dialog browse(dialog.Outline);
    ASSERT_EQ(browse.Outline->topLevelItemCount(), 3);
    EXPECT_EQ(drawn_text(*browse.Outline, browse.Outline->topLevelItem(2)), "Maps");
  });
}

// "Create Category" stands in the column of the dialog's buttons with its caption and help
// context, but is never shown, and its click changes nothing.
TEST_F(Organize_Dialog, CreateCategoryStandsHiddenAmongTheButtonsAndDoesNothing) {
  organize([&](TOrganize_Dialog& dialog) {
    QPushButton* made = dialog.Create_Category_Button;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->objectName(), "Create_Category_Button");
    EXPECT_EQ(made->text().toStdString(), "Create &Category");
    EXPECT_EQ(made->property(app_core::HELP_CONTEXT_PROPERTY).toInt(), 28613);
    EXPECT_FALSE(made->isVisible());
    EXPECT_TRUE(dialog.Sub_Category_Button->isVisible());
    QBoxLayout* column = nullptr;
    for (QBoxLayout* each : dialog.findChildren<QBoxLayout*>())
      if (each->indexOf(dialog.Sub_Category_Button) >= 0) column = each;
    ASSERT_NE(column, nullptr);
    EXPECT_GE(column->indexOf(made), 0);
    dialog.Outline->setCurrentItem(dialog.Outline->topLevelItem(1));
    made->click();
    EXPECT_EQ(outline(dialog), OUTLINE);
    EXPECT_FALSE(dialog.Modified());
    EXPECT_TRUE(dialog.isVisible());
  });
}

TEST_F(Organize_Dialog, HidingAWorkAndCloseWriteTheCategoryFileAndReadItAgain) {
  organize([&](TOrganize_Dialog& dialog) {
    dialog.Outline->setCurrentItem(leaf(dialog, "Scofield Notes [Commentary_Verse]"));
    dialog.Hide_Button->click();
    EXPECT_EQ(dialog.Hide_List(), std::vector<int32_t>{SCOFIELD});
    EXPECT_EQ(leaf(dialog, "Scofield Notes [Commentary_Verse]"), nullptr);
    EXPECT_FALSE(app_core::Reference_Work_List().Get_Item(SCOFIELD)->Hidden());  // not before Close
    dialog.Close_Button->click();
    EXPECT_FALSE(dialog.isVisible());
  });
  EXPECT_TRUE(app_core::Reference_Work_List().Get_Item(SCOFIELD)->Hidden());
  EXPECT_EQ(notices.changed, std::vector<int32_t>{SCOFIELD});
  // The file, alone in the first folder of the path (nothing left beside it), holds the outline.
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(works)) files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"Category.cfg"});
  const std::string text = read_file(works + "/Category.cfg");
  EXPECT_EQ(text.rfind("<header>VLDR Category Outline V1<\\header>\r\n<body>\r\n<reference works>\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("<reference work><full name>Matthew Henry<\\full name><short name>Matthew<\\short name>"
                      "<\\reference work>\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("<category>C&ommentaries<#section=DK_Commentary><hint path>Commentary<\\hint path>"
                      "<#menu help=80><#spacing=0><open key>0<\\open key><sref key>0<\\sref key><xref key>0<\\xref key>"
                      "<nest>Older<nest>Matthew Henry [Commentary_Verse]<reference work>Matthew Henry<\\reference work>"
                      "<\\nest><\\nest><\\category>\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Scofield Notes ["), std::string::npos);
  // Read again: the commentaries hold the sub-category only; the hidden work is filed nowhere.
  const int32_t index = app_core::Category_List().Find_Name("C&ommentaries");
  ASSERT_GE(index, 0);
  const app_core::TCategory_Entry_List& shelf = *app_core::Category_List().Get_Item(index)->Bookshelf;
  ASSERT_EQ(shelf.Count(), 1);
  EXPECT_EQ(shelf.Get_Item(0)->Caption, "Older");
  // The kept dialog shows the outline as it now stands.
  organize([&](TOrganize_Dialog& dialog) {
    EXPECT_EQ(outline(dialog),
              "&Bibles{King James Version [Bible]} C&ommentaries{Older{Matthew Henry [Commentary_Verse]}} &Maps{Atlas "
              "[Map_Legend]}");
    EXPECT_TRUE(dialog.Hide_List().empty());
  });
}

TEST_F(Organize_Dialog, CancelLeavesTheWorksAndTheOutlineAsTheyWere) {
  organize([&](TOrganize_Dialog& dialog) {
    dialog.Outline->setCurrentItem(leaf(dialog, "Matthew Henry [Commentary_Verse]"));
    dialog.Hide_Button->click();
    EXPECT_TRUE(dialog.Modified());
    dialog.Cancel_Button->click();
    EXPECT_EQ(outline(dialog), OUTLINE);
    EXPECT_TRUE(dialog.Hide_List().empty());
    EXPECT_FALSE(dialog.Modified());
  });
  EXPECT_FALSE(app_core::Reference_Work_List().Get_Item(HENRY)->Hidden());
  EXPECT_TRUE(notices.changed.empty());
  EXPECT_FALSE(fs::exists(works + "/Category.cfg"));
}

TEST_F(Organize_Dialog, TheChangeNoticeDropsAHiddenWorkAndOtherwiseBuildsTheOutlineAgain) {
  // Before the dialog exists the notice does nothing.
  app_core::Reference_Work_List().Get_Item(ATLAS)->Set_Hidden(true);
  app_core::Announce_Work_Change(ATLAS);
  EXPECT_EQ(app_dialogs::Organize_Dialog(), nullptr);
  app_core::Reference_Work_List().Get_Item(ATLAS)->Set_Hidden(false);
  organize([](TOrganize_Dialog&) {});
  TOrganize_Dialog& dialog = *app_dialogs::Organize_Dialog();
  app_core::Reference_Work_List().Get_Item(HENRY)->Set_Hidden(true);
  app_core::Announce_Work_Change(HENRY);
  EXPECT_EQ(outline(dialog),
            "&Bibles{King James Version [Bible]} C&ommentaries{Scofield Notes [Commentary_Verse],Older} &Maps{Atlas "
            "[Map_Legend]}");
  // A change that hides nothing (the work shown again) builds the outline from the categories.
  app_core::Reference_Work_List().Get_Item(HENRY)->Set_Hidden(false);
  app_core::Announce_Work_Change(HENRY);
  EXPECT_EQ(outline(dialog), OUTLINE);
}

}  // namespace

namespace {

TEST_F(Organize_Dialog, DeletingNodesAsksFirstAndTheBiblesStay) {
  Answering_Box box;
  app_core::TMessage_Box_Face* previous = app_core::Set_Message_Box_Face(&box);
  organize([&](TOrganize_Dialog& dialog) {
    const int32_t YES = app_core::RESULT_YES, NO = app_core::RESULT_NO;
    struct Case {
      const char* node;
      std::vector<std::pair<int32_t, bool>> answers;
      bool deleted;
      const char* asked;  // "" none
    } cases[] = {
        {"&Bibles", {}, false, "You cannot delete this category.|29028"},
        {"Older", {{NO, false}}, false,
         "This category has items in it.  Deleting it will remove all of those items.  Proceed?|29024"},
        {"Older", {{YES, false}}, true,
         "This category has items in it.  Deleting it will remove all of those items.  Proceed?|29024"},
        {"Atlas [Map_Legend]", {{NO, true}}, false,
         "Do you really want to permanently remove this item from the category outline?|29030|Don't ask this question again"},
        // The box was ticked: no more questions for nodes without children.
        {"Atlas [Map_Legend]", {}, true, ""},
        {"Scofield Notes [Commentary_Verse]", {}, true, ""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.node) + " " + std::to_string(c.answers.size()));
      box.asked.clear();
      box.answers = c.answers;
      dialog.Outline->setCurrentItem(leaf(dialog, c.node));
      EXPECT_EQ(dialog.Delete_Button->isEnabled(), true);
      dialog.Delete_Button->click();
      EXPECT_EQ(leaf(dialog, c.node) == nullptr, c.deleted);
      EXPECT_EQ(box.asked, std::string(c.asked).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.asked});
    }
    EXPECT_EQ(outline(dialog), "&Bibles{King James Version [Bible]} C&ommentaries &Maps");
    EXPECT_TRUE(dialog.Modified());
    dialog.Cancel_Button->click();
    EXPECT_EQ(outline(dialog), OUTLINE);
  });
  app_core::Set_Message_Box_Face(previous);
}

TEST_F(Organize_Dialog, ACaptionIsRenamedUnlessEmptyTakenOrNamingAKindTheShelfCannotFile) {
  organize([&](TOrganize_Dialog& dialog) {
    struct Case {
      const char* node;
      const char* text;
      const char* shown;  // the caption afterwards
    } cases[] = {
        {"Older", "Newer  ", "Newer"},
        {"Newer", "", "Newer"},
        {"Newer", "Scofield Notes [Commentary_Verse]", "Newer"},  // a sibling's caption
        {"&Maps", "C&ommentaries", "&Maps"},                      // another category's
        {"&Maps", "Older", "Older"},                              // a caption below is no clash at the top
        {"Atlas [Map_Legend]", "Atlas [Map]", "Atlas [Map]"},
        {"Atlas [Map]", "Atlas [Map_Legend]", "Atlas [Map]"},     // a legend is no shelf kind
        {"Atlas [Map]", "Atlas", "Atlas [Map]"},
        {"Atlas [Map]", "Atlas [Nothing]", "Atlas [Map]"},
        {"Atlas [Map]", "Bible Atlas [Book]", "Bible Atlas [Book]"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.node) + " -> " + c.text);
      QTreeWidgetItem* node = leaf(dialog, c.node);
      ASSERT_NE(node, nullptr);
      node->setText(0, c.text);  // as the editor ends
      EXPECT_EQ(node->text(0).toStdString(), c.shown);
    }
    // Close writes the new captions.
    dialog.Close_Button->click();
  });
  const std::string text = read_file(works + "/Category.cfg");
  EXPECT_NE(text.find("<nest>Newer<nest>Matthew Henry [Commentary_Verse]"), std::string::npos) << text;
  EXPECT_NE(text.find("<category>Older<#section=DK_Map_Legend>"), std::string::npos) << text;
  EXPECT_NE(text.find("<nest>Bible Atlas [Book]<reference work>Bible Atlas<\\reference work>"), std::string::npos) << text;
}

}  // namespace

namespace {

// Restore All applies the delivered file at once; without a delivered file the outline stays.
TEST_F(Organize_Dialog, RestoreAllAppliesTheDeliveredCategoriesAtOnce) {
  organize([&](TOrganize_Dialog& dialog) {
    dialog.Restore_All_Button->click();
    EXPECT_EQ(outline(dialog), OUTLINE);
    std::ofstream(works + "/Category.org")
        << "<body><reference works><\\reference works><category>&Bibles<#section=DK_Bible><nest>KJV [Bible]"
           "<reference work>King James Version<\\reference work><\\nest><\\category>"
           "<category>Notes<#section=DK_Commentary><nest>Henry [Commentary_Verse]<reference work>Matthew Henry"
           "<\\reference work><\\nest><\\category><\\body>";
    dialog.Restore_All_Button->click();
    EXPECT_EQ(outline(dialog), "&Bibles{KJV [Bible]} Notes{Henry [Commentary_Verse]}");
    EXPECT_EQ(app_core::Category_List().Count(), 2);
  });
}

}  // namespace

namespace {

// The keys of the outline as the user presses them: copy and paste into a new sub-category made
// with Insert and typed into, cut with its question, Delete, and Alt+Up / Alt+Down.
TEST_F(Organize_Dialog, TheOutlinesKeysCopyPasteCutMakeDeleteAndMove) {
  Answering_Box box;
  app_core::TMessage_Box_Face* previous = app_core::Set_Message_Box_Face(&box);
  organize([&](TOrganize_Dialog& dialog) {
    QTreeWidget& tree = *dialog.Outline;
    tree.setFocus();
    // Insert makes a sub-category under the selected node and edits its caption at once.
    tree.setCurrentItem(leaf(dialog, "&Maps"));
    QTest::keyClick(&tree, Qt::Key_Insert);
    type_caption(dialog, "Historical");
    EXPECT_EQ(outline(dialog).substr(outline(dialog).find("&Maps")), "&Maps{Atlas [Map_Legend],Historical}");
    // Ctrl+C on a work, Ctrl+V on the new sub-category; the copy stays where it was.
    tree.setCurrentItem(leaf(dialog, "Atlas [Map_Legend]"));
    QTest::keyClick(&tree, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(dialog.Paste_Item->isEnabled());
    tree.setCurrentItem(leaf(dialog, "Historical"));
    QTest::keyClick(&tree, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(outline(dialog).substr(outline(dialog).find("&Maps")),
              "&Maps{Atlas [Map_Legend],Historical{Atlas [Map_Legend]}}");
    EXPECT_FALSE(dialog.Paste_Item->isEnabled());  // one paste per copy
    // Ctrl+X asks first; No keeps the node, Yes takes it out; Shift+Insert pastes it.
    tree.setCurrentItem(leaf(dialog, "Scofield Notes [Commentary_Verse]"));
    box.answers = {{app_core::RESULT_NO, false}};
    QTest::keyClick(&tree, Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].substr(0, 40), "By removing the item from this category,");
    EXPECT_NE(leaf(dialog, "Scofield Notes [Commentary_Verse]"), nullptr);
    box.answers = {{app_core::RESULT_YES, false}};
    QTest::keyClick(&tree, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(leaf(dialog, "Scofield Notes [Commentary_Verse]"), nullptr);
    tree.setCurrentItem(leaf(dialog, "Older"));
    QTest::keyClick(&tree, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(outline(dialog),
              "&Bibles{King James Version [Bible]} C&ommentaries{Older{Matthew Henry [Commentary_Verse],Scofield Notes "
              "[Commentary_Verse]}} &Maps{Atlas [Map_Legend],Historical{Atlas [Map_Legend]}}");
    // Alt+Up and Alt+Down within a level; the first work of a category stays in it.
    struct Move {
      const char* node;
      Qt::Key key;
      const char* after;  // the category's outline afterwards
    } moves[] = {
        {"Scofield Notes [Commentary_Verse]", Qt::Key_Up,
         "C&ommentaries{Older{Scofield Notes [Commentary_Verse],Matthew Henry [Commentary_Verse]}}"},
        // The first of its sub-category: before the sub-category, still in the category.
        {"Scofield Notes [Commentary_Verse]", Qt::Key_Up,
         "C&ommentaries{Scofield Notes [Commentary_Verse],Older{Matthew Henry [Commentary_Verse]}}"},
        {"Scofield Notes [Commentary_Verse]", Qt::Key_Up,
         "C&ommentaries{Scofield Notes [Commentary_Verse],Older{Matthew Henry [Commentary_Verse]}}"},
        {"Scofield Notes [Commentary_Verse]", Qt::Key_Down,
         "C&ommentaries{Older{Matthew Henry [Commentary_Verse]},Scofield Notes [Commentary_Verse]}"},
        {"Scofield Notes [Commentary_Verse]", Qt::Key_Down,
         "C&ommentaries{Older{Matthew Henry [Commentary_Verse]},Scofield Notes [Commentary_Verse]}"},
    };
    for (const Move& m : moves) {
      SCOPED_TRACE(std::string(m.node) + (m.key == Qt::Key_Up ? " up" : " down"));
      tree.setCurrentItem(leaf(dialog, m.node));
      QTest::keyClick(&tree, m.key, Qt::AltModifier);
      EXPECT_EQ(outline(dialog.Outline->topLevelItem(1)), m.after);
      EXPECT_EQ(tree.currentItem(), leaf(dialog, m.node));
    }
    // The sub-category keeps its children (and their expansion) when it moves.
    tree.setCurrentItem(leaf(dialog, "Older"));
    leaf(dialog, "Older")->setExpanded(true);
    QTest::keyClick(&tree, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(outline(dialog.Outline->topLevelItem(1)),
              "C&ommentaries{Scofield Notes [Commentary_Verse],Older{Matthew Henry [Commentary_Verse]}}");
    EXPECT_TRUE(leaf(dialog, "Older")->isExpanded());
    // Delete on the key board as on the button (the question answered Yes).
    box.answers = {{app_core::RESULT_YES, false}};
    tree.setCurrentItem(leaf(dialog, "Historical"));
    QTest::keyClick(&tree, Qt::Key_Delete);
    EXPECT_EQ(outline(dialog.Outline->topLevelItem(2)), "&Maps{Atlas [Map_Legend]}");
    dialog.Outline->expandAll();
    Picture(dialog, "organize_keys");
    dialog.Close_Button->click();
  });
  app_core::Set_Message_Box_Face(previous);
  const std::string text = read_file(works + "/Category.cfg");
  EXPECT_NE(text.find("<nest>Scofield Notes [Commentary_Verse]<reference work>Scofield Notes<\\reference work><\\nest>"
                      "<nest>Older<nest>Matthew Henry"),
            std::string::npos)
      << text;
}

// A new sub-category whose caption is left empty goes again; a paste onto a node of the same
// caption merges after a question, and No ends the paste.
TEST_F(Organize_Dialog, AnEmptyNewSubCategoryGoesAndAPasteMergesOnlyWhenAllowed) {
  Answering_Box box;
  app_core::TMessage_Box_Face* previous = app_core::Set_Message_Box_Face(&box);
  organize([&](TOrganize_Dialog& dialog) {
    QTreeWidget& tree = *dialog.Outline;
    tree.setFocus();
    tree.setCurrentItem(leaf(dialog, "C&ommentaries"));
    dialog.Sub_Category_Button->click();
    type_caption(dialog, "");
    EXPECT_EQ(outline(dialog), OUTLINE);
    // "Older" copied and pasted onto its own category, where the caption is there already.
    for (const int32_t answer : {app_core::RESULT_NO, app_core::RESULT_YES}) {
      SCOPED_TRACE(answer);
      box.asked.clear();
      box.answers = {{answer, false}};
      tree.setCurrentItem(leaf(dialog, "Older"));
      dialog.Copy_Item->trigger();
      tree.setCurrentItem(leaf(dialog, "C&ommentaries"));
      dialog.Paste_Item->trigger();
      ASSERT_EQ(box.asked.size(), 1u);
      EXPECT_EQ(box.asked[0],
                "\"Older\" already exists in \"C&ommentaries\".  Do you wish to merge the two?  If you answer \"No\", "
                "the move will not happen.|29025");
      if (answer == app_core::RESULT_NO) {
        EXPECT_EQ(outline(dialog), OUTLINE);
      }
    }
    EXPECT_EQ(outline(tree.topLevelItem(1)),
              "C&ommentaries{Scofield Notes [Commentary_Verse],Older{Matthew Henry [Commentary_Verse],Matthew Henry "
              "[Commentary_Verse]}}");
  });
  app_core::Set_Message_Box_Face(previous);
}

// Move: "Browse Categories" offers the categories only; the node goes under the one picked, merged
// into a child of the same caption after the question.
TEST_F(Organize_Dialog, MoveGoesUnderTheCategoryPickedInBrowseCategories) {
  Answering_Box box;
  app_core::TMessage_Box_Face* previous = app_core::Set_Message_Box_Face(&box);
  std::vector<std::string> offered;
  app_dialogs::Set_Category_Dialog_Watcher([&](app_shell::TDialog& shown) {
    auto& browser = dynamic_cast<app_dialogs::TCategory_Dialog&>(shown);
    EXPECT_EQ(browser.windowTitle().toStdString(), "Browse Categories");
    offered.clear();
    for (int i = 0; i < browser.Outline->topLevelItemCount(); ++i) {
      offered.push_back(browser.Outline->topLevelItem(i)->text(0).toStdString());
      EXPECT_EQ(browser.Outline->topLevelItem(i)->childCount(), 0);
    }
    EXPECT_FALSE(browser.OK_Button->isEnabled());
    QTreeWidgetItem* maps = browser.Outline->topLevelItem(2);
    QTest::mouseClick(browser.Outline->viewport(), Qt::LeftButton, {}, browser.Outline->visualItemRect(maps).center());
    EXPECT_TRUE(browser.OK_Button->isEnabled());
    QTest::mouseClick(browser.OK_Button, Qt::LeftButton);
  });
  organize([&](TOrganize_Dialog& dialog) {
    dialog.Outline->setCurrentItem(leaf(dialog, "Older"));
    dialog.Move_Button->click();
    EXPECT_EQ(offered, (std::vector<std::string>{"&Bibles", "C&ommentaries", "&Maps"}));
    EXPECT_EQ(outline(dialog),
              "&Bibles{King James Version [Bible]} C&ommentaries{Scofield Notes [Commentary_Verse]} &Maps{Atlas "
              "[Map_Legend],Older{Matthew Henry [Commentary_Verse]}}");
    EXPECT_TRUE(box.asked.empty());
    // A second "Older" (made with the button and typed) moved there merges after the question.
    dialog.Outline->setCurrentItem(leaf(dialog, "C&ommentaries"));
    dialog.Sub_Category_Button->click();
    type_caption(dialog, "Older");
    ASSERT_NE(leaf(dialog, "Older"), nullptr);
    QTreeWidgetItem* second = dialog.Outline->topLevelItem(1)->child(1);
    ASSERT_EQ(second->text(0), "Older");
    dialog.Outline->setCurrentItem(dialog.Outline->topLevelItem(1)->child(0));
    dialog.Outline->setFocus();
    QTest::keyClick(dialog.Outline, Qt::Key_C, Qt::ControlModifier);
    dialog.Outline->setCurrentItem(second);
    QTest::keyClick(dialog.Outline, Qt::Key_V, Qt::ControlModifier);
    box.answers = {{app_core::RESULT_YES, false}};
    dialog.Outline->setCurrentItem(second);
    dialog.Move_Item->trigger();
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].substr(0, 33), "\"Older\" already exists in \"&Maps\"");
    EXPECT_EQ(outline(dialog),
              "&Bibles{King James Version [Bible]} C&ommentaries{Scofield Notes [Commentary_Verse]} &Maps{Atlas "
              "[Map_Legend],Older{Matthew Henry [Commentary_Verse],Scofield Notes [Commentary_Verse]}}");
    dialog.Outline->expandAll();
    Picture(dialog, "organize_moved");
  });
  app_dialogs::Set_Category_Dialog_Watcher(nullptr);
  app_core::Set_Message_Box_Face(previous);
}

}  // namespace

namespace {

// A work whose file is the test's own, so that it may be deleted.
struct Work_With_File final : display::TFake_Reference_Work {
  std::string file;
  std::string File_Name() const override { return file; }
};

// Delete Reference Work: offered for a work whose file is writable, asked, and applied on Close.
TEST_F(Organize_Dialog, ADeletedWorkLeavesTheOutlineAndIsRemovedOnClose) {
  auto* work = new Work_With_File();
  work->Set_Name("Nave Topics");
  work->Set_Short_Name("Nave");
  work->Set_Active(true);
  work->file = works + "/nave.rwk";
  std::ofstream(work->file) << "x";
  const int32_t NAVE = app_core::Reference_Work_List().Add(work);
  app_shell::Parse_Category_File(std::string(CATEGORY_FILE).insert(
      std::string(CATEGORY_FILE).find("<\\body>"),
      "<category>Topics<#section=DK_Encyclopedia><nest>Nave [Encyclopedia]<reference work>Nave Topics"
      "<\\reference work><\\nest><\\category>"));
  Answering_Box box;
  app_core::TMessage_Box_Face* previous = app_core::Set_Message_Box_Face(&box);
  organize([&](TOrganize_Dialog& dialog) {
    dialog.Outline->setCurrentItem(leaf(dialog, "Atlas [Map_Legend]"));
    EXPECT_FALSE(dialog.Delete_Work_Button->isEnabled());  // no file of its own
    dialog.Outline->setCurrentItem(leaf(dialog, "Nave [Encyclopedia]"));
    ASSERT_TRUE(dialog.Delete_Work_Button->isEnabled());
    box.answers = {{app_core::RESULT_NO, false}};
    dialog.Delete_Work_Button->click();
    EXPECT_TRUE(dialog.Delete_List().empty());
    box.answers = {{app_core::RESULT_YES, false}};
    dialog.Delete_Work_Button->click();
    EXPECT_EQ(box.asked, (std::vector<std::string>{"Are you sure you want to delete Nave Topics?|29020",
                                                    "Are you sure you want to delete Nave Topics?|29020"}));
    EXPECT_EQ(dialog.Delete_List(), std::vector<int32_t>{NAVE});
    EXPECT_EQ(leaf(dialog, "Nave [Encyclopedia]"), nullptr);
    EXPECT_TRUE(app_core::Reference_Work_List().Get_Item(NAVE)->Is_Listed());  // not before Close
    dialog.Close_Button->click();
  });
  app_core::Set_Message_Box_Face(previous);
  EXPECT_FALSE(app_core::Reference_Work_List().Get_Item(NAVE)->Is_Listed());
  EXPECT_EQ(notices.changed, std::vector<int32_t>{NAVE});
  EXPECT_EQ(read_file(works + "/Category.cfg").find("<reference work>Nave Topics<\\reference work>"), std::string::npos);
}

// A drop stays within the category of the dragged node: on a work the node goes before it, on
// any other node it becomes its first child.
TEST_F(Organize_Dialog, ADropStaysInItsCategoryBeforeAWorkOrFirstUnderAnyOtherNode) {
  organize([&](TOrganize_Dialog& dialog) {
    struct Case {
      const char* node;
      const char* target;
      bool taken;
      const char* after;  // the commentaries afterwards
    } cases[] = {
        {"Matthew Henry [Commentary_Verse]", "Scofield Notes [Commentary_Verse]", true,
         "C&ommentaries{Matthew Henry [Commentary_Verse],Scofield Notes [Commentary_Verse],Older}"},
        {"Scofield Notes [Commentary_Verse]", "Older", true,
         "C&ommentaries{Matthew Henry [Commentary_Verse],Older{Scofield Notes [Commentary_Verse]}}"},
        {"Matthew Henry [Commentary_Verse]", "C&ommentaries", true,
         "C&ommentaries{Matthew Henry [Commentary_Verse],Older{Scofield Notes [Commentary_Verse]}}"},
        {"Older", "Scofield Notes [Commentary_Verse]", false, nullptr},  // into itself
        {"Older", "Atlas [Map_Legend]", false, nullptr},                  // another category
        {"Atlas [Map_Legend]", "&Bibles", false, nullptr},
        {"Older", "Matthew Henry [Commentary_Verse]", true,
         "C&ommentaries{Older{Scofield Notes [Commentary_Verse]},Matthew Henry [Commentary_Verse]}"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.node) + " on " + c.target);
      const std::string before = outline(dialog.Outline->topLevelItem(1));
      EXPECT_EQ(dialog.Drop_Node(leaf(dialog, c.node), leaf(dialog, c.target)), c.taken);
      EXPECT_EQ(outline(dialog.Outline->topLevelItem(1)), c.after ? c.after : before);
    }
    EXPECT_TRUE(dialog.Modified());
  });
}

// The property dialogs of the popup menu: a sub-category's and a work's menu text (the work's kind
// offered from the kinds it holds, the commentary kinds as one), a category's text, spacing and
// button images.
TEST_F(Organize_Dialog, ThePropertyDialogsEditCaptionsKindsAndButtonImages) {
  auto* notes = app_core::Reference_Work_List().Get_Item(SCOFIELD);
  static_cast<display::TFake_Reference_Work*>(notes)->Set_Claimed_Kind(0, foundation::DK_Commentary_Verse);
  static_cast<display::TFake_Reference_Work*>(notes)->Set_Claimed_Kind(1, foundation::DK_Book);
  std::function<void(app_shell::TDialog&)> answer;
  app_dialogs::Set_Category_Dialog_Watcher([&](app_shell::TDialog& shown) { answer(shown); });
  organize([&](TOrganize_Dialog& dialog) {
    QTreeWidget& tree = *dialog.Outline;
    const auto properties = [&](const char* node) {
      tree.setCurrentItem(leaf(dialog, node));
      dialog.Properties_Item->trigger();
    };
    answer = [](app_shell::TDialog& shown) {
      auto& sub = dynamic_cast<app_dialogs::TSub_Category_Dialog&>(shown);
      EXPECT_EQ(sub.windowTitle().toStdString(), "Sub-category");
      EXPECT_EQ(sub.Menu_Text->text().toStdString(), "Older");
      sub.Menu_Text->selectAll();
      QTest::keyClicks(sub.Menu_Text, "Puritans  ");
      QTest::mouseClick(sub.OK_Button, Qt::LeftButton);
    };
    properties("Older");
    EXPECT_NE(leaf(dialog, "Puritans"), nullptr);
    answer = [](app_shell::TDialog& shown) {
      auto& work = dynamic_cast<app_dialogs::TReference_Work_Category_Dialog&>(shown);
      EXPECT_EQ(work.Name_Label->text().toStdString(), "Reference work name: Scofield Notes (Scofield)");
      EXPECT_EQ(work.Menu_Text->text().toStdString(), "Scofield Notes");
      std::vector<std::string> kinds;
      for (int i = 0; i < work.Kind_Box->count(); ++i) kinds.push_back(work.Kind_Box->itemText(i).toStdString());
      EXPECT_EQ(kinds, (std::vector<std::string>{"Book", "Commentary"}));
      work.Kind_Box->setCurrentText("Book");
      QTest::mouseClick(work.OK_Button, Qt::LeftButton);
    };
    properties("Scofield Notes [Commentary_Verse]");
    EXPECT_NE(leaf(dialog, "Scofield Notes [Book]"), nullptr);
    // Cancel changes nothing.
    answer = [](app_shell::TDialog& shown) {
      dynamic_cast<app_dialogs::TSub_Category_Dialog&>(shown).Menu_Text->setText("Else");
      QTest::mouseClick(dynamic_cast<app_dialogs::TSub_Category_Dialog&>(shown).Cancel_Button, Qt::LeftButton);
    };
    properties("Puritans");
    EXPECT_NE(leaf(dialog, "Puritans"), nullptr);
    answer = [](app_shell::TDialog& shown) {
      auto& category = dynamic_cast<app_dialogs::TTop_Level_Category_Dialog&>(shown);
      EXPECT_EQ(category.windowTitle().toStdString(), "Category");
      EXPECT_EQ(category.Menu_Text->text().toStdString(), "&Maps");
      category.Menu_Text->setText("&Atlases");
      QTest::mouseClick(category.Spacing_Box, Qt::LeftButton);
      QTest::mouseClick(category.OK_Button, Qt::LeftButton);
    };
    properties("&Maps");
    EXPECT_NE(leaf(dialog, "&Atlases"), nullptr);
    dialog.Close_Button->click();
  });
  app_dialogs::Set_Category_Dialog_Watcher(nullptr);
  const std::string text = read_file(works + "/Category.cfg");
  EXPECT_NE(text.find("<nest>Puritans<nest>Matthew Henry"), std::string::npos) << text;
  EXPECT_NE(text.find("<nest>Scofield Notes [Book]<reference work>Scofield Notes"), std::string::npos) << text;
  EXPECT_NE(text.find("<category>&Atlases<#section=DK_Map_Legend><hint path><\\hint path><#menu help=0><#spacing=1>"),
            std::string::npos)
      << text;
}

// Captions are stored in the code page of the works: a caption renamed in the outline or in its
// property dialog is written in those bytes, and shown again with its characters (a pilcrow,
// typographic quotes, an accent) when the dialog opens next.
TEST_F(Organize_Dialog, CaptionsShowTheirCharactersAndAreWrittenInTheCodePage) {
  std::function<void(app_shell::TDialog&)> answer;
  app_dialogs::Set_Category_Dialog_Watcher([&](app_shell::TDialog& shown) { answer(shown); });
  const struct {
    const char16_t* typed;
    bool in_dialog;  // typed into the sub-category dialog, else into the outline
    const char* stored;
  } cases[] = {{u"\u00B6 Puritans", false, "\xB6 Puritans"},
               {u"\u201CEphrath\u201D", true, "\x93" "Ephrath\x94"},
               {u"Caf\u00E9", false, "Caf\xE9"}};
  QString before = "Older";
  for (const auto& c : cases) {
    const QString typed = QString::fromUtf16(c.typed);
    SCOPED_TRACE(typed.toStdString());
    organize([&](TOrganize_Dialog& dialog) {
      QTreeWidgetItem* node = leaf(dialog, before.toUtf8().constData());
      ASSERT_NE(node, nullptr);
      if (c.in_dialog) {
        answer = [&](app_shell::TDialog& shown) {
          auto& sub = dynamic_cast<app_dialogs::TSub_Category_Dialog&>(shown);
          EXPECT_EQ(sub.Menu_Text->text(), before);
          sub.Menu_Text->setText(typed);
          QTest::mouseClick(sub.OK_Button, Qt::LeftButton);
        };
        dialog.Outline->setCurrentItem(node);
        dialog.Properties_Item->trigger();
      } else {
        node->setText(0, typed);  // as the editor ends
      }
      EXPECT_EQ(node->text(0), typed);
      dialog.Close_Button->click();
    });
    const std::string text = read_file(works + "/Category.cfg");
    EXPECT_NE(text.find("<nest>" + std::string(c.stored) + "<nest>Matthew Henry"), std::string::npos) << text;
    before = typed;
  }
  organize([&](TOrganize_Dialog& dialog) { EXPECT_NE(leaf(dialog, before.toUtf8().constData()), nullptr); });
  app_dialogs::Set_Category_Dialog_Watcher(nullptr);
}

// A text source previews as its word on the commentary button, and a text button is never double.
TEST_F(Organize_Dialog, ATextSourcePreviewsAsItsWordAndIsNeverDouble) {
  app_shell::TCommand_Frame frame;  // buttons are made through the main window's command shell
  auto* bar = new QWidget();
  app_core::TProgram_Speed_Button* open = app_core::Create_Speed_Button(bar, "\"Open", 1, "", "", 0, 0, {}, "");
  open->Glyph_Counts[0] = 2;
  app_shell::TCategory_Outline_Node facts;
  facts.Open_Button = open;
  std::string caption = "Notes";
  app_dialogs::TTop_Level_Category_Dialog dialog(caption, facts);
  EXPECT_EQ(dialog.Source[0]->text().toStdString(), "\"Open");
  EXPECT_FALSE(dialog.Double[0]->isChecked());  // a text button
  ASSERT_NE(dialog.Preview[0]->pixmap().width(), 0);
  const QImage word = app_dialogs::Category_Glyph_Image("\"Open", Qt::white);
  EXPECT_EQ(dialog.Preview[0]->pixmap().width(), word.width());
  EXPECT_EQ(word.width(), QFontMetrics(QFont()).horizontalAdvance("Open") + 4);
  // The rows of the missing buttons are idle.
  EXPECT_FALSE(dialog.Source[1]->isEnabled());
  EXPECT_FALSE(dialog.Double[2]->isEnabled());
  // A resource source: Double halves the preview.
  dialog.Source[0]->setText("COMMENTARY_BUTTON");
  dialog.Redraw(0);
  const int whole = dialog.Preview[0]->pixmap().width();
  ASSERT_GT(whole, 1);
  dialog.Double[0]->setChecked(true);
  EXPECT_EQ(dialog.Preview[0]->pixmap().width(), whole / 2);
  EXPECT_TRUE(dialog.Apply());
  EXPECT_EQ(open->Glyph_Name, "COMMENTARY_BUTTON");
  EXPECT_EQ(open->Glyph_Counts[0], 2);
  EXPECT_FALSE(dialog.Apply());  // nothing differs any more
  delete bar;
}

}  // namespace

namespace {

// Without a reference-work folder the category file has no place: it is not written at the root.
TEST_F(Organize_Dialog, WithoutAReferenceWorkFolderTheCategoryFileIsNotWritten) {
  const bool before = fs::exists("/Category.cfg");
  PersistentDataManager->set_reference_work_path("");
  EXPECT_FALSE(app_shell::Write_Category_File(app_shell::Current_Category_Outline(), nullptr));
  EXPECT_EQ(fs::exists("/Category.cfg"), before);
  EXPECT_FALSE(fs::exists(works + "/Category.cfg"));
}

}  // namespace

namespace {

// The works folder is stored as a Windows path, in any letter case: the category file is written
// where the one mapping puts that folder, read again from there, and Restore All finds the
// delivered file there too.
TEST_F(Organize_Dialog, TheCategoryFileLivesInTheMappedWorksFolder) {
  const std::string mapped = folder_.native("c/Larkmoor/Works");
  fs::create_directories(mapped);
  struct Round {
    const char* stored;
    Qt::Key key;            // Alt with this key on "Older"
    const char* written;    // the commentaries' nests in the file
    const char* first;      // the first entry of the commentaries' bookshelf read again
  } rounds[] = {
      {"C:\\Larkmoor\\Works", Qt::Key_Up,
       "<nest>Older<nest>Matthew Henry [Commentary_Verse]<reference work>Matthew Henry<\\reference work><\\nest><\\nest>"
       "<nest>Scofield Notes [Commentary_Verse]",
       "Older"},
      {"c:\\LARKMOOR\\works\\;C:\\Elsewhere", Qt::Key_Down,
       "<nest>Scofield Notes [Commentary_Verse]<reference work>Scofield Notes<\\reference work><\\nest><nest>Older",
       "Scofield Notes"},
  };
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.stored);
    fs::remove(mapped + "/Category.cfg");
    PersistentDataManager->set_reference_work_path(round.stored);
    organize([&](TOrganize_Dialog& dialog) {
      QTreeWidget& tree = *dialog.Outline;
      tree.setFocus();
      tree.expandAll();
      QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(leaf(dialog, "Older")).center());
      ASSERT_EQ(tree.currentItem(), leaf(dialog, "Older"));
      QTest::keyClick(&tree, round.key, Qt::AltModifier);
      QTest::mouseClick(dialog.Close_Button, Qt::LeftButton);
      EXPECT_FALSE(dialog.isVisible());
    });
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(mapped)) files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"Category.cfg"});
    EXPECT_NE(read_file(mapped + "/Category.cfg").find(round.written), std::string::npos)
        << read_file(mapped + "/Category.cfg");
    const int32_t index = app_core::Category_List().Find_Name("C&ommentaries");
    ASSERT_GE(index, 0);
    EXPECT_EQ(app_core::Category_List().Get_Item(index)->Bookshelf->Get_Item(0)->Caption, round.first);
  }
  std::ofstream(mapped + "/Category.org")
      << "<body><reference works><\\reference works><category>&Bibles<#section=DK_Bible><nest>KJV [Bible]"
         "<reference work>King James Version<\\reference work><\\nest><\\category><\\body>";
  organize([&](TOrganize_Dialog& dialog) {
    QTest::mouseClick(dialog.Restore_All_Button, Qt::LeftButton);
    EXPECT_EQ(outline(dialog), "&Bibles{KJV [Bible]}");
  });
}

// A category file that cannot be written (a folder stands at its name) is told to the user, from
// the dialog's Close as from the set-up helper's saving of the current categories, and the
// categories stay as the file had them.
TEST_F(Organize_Dialog, ACategoryFileThatCannotBeWrittenIsToldToTheUser) {
  PersistentDataManager->set_reference_work_path("C:\\Larkmoor\\Works");
  const std::string mapped = folder_.native("c/Larkmoor/Works");
  fs::create_directories(mapped + "/Category.cfg");
  Answering_Box box;
  app_core::TMessage_Box_Face* previous = app_core::Set_Message_Box_Face(&box);
  const std::function<void()> ways[] = {
      [&] {
        organize([&](TOrganize_Dialog& dialog) {
          QTreeWidget& tree = *dialog.Outline;
          tree.setFocus();
          tree.expandAll();
          QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(leaf(dialog, "Older")).center());
          QTest::keyClick(&tree, Qt::Key_Up, Qt::AltModifier);
          QTest::mouseClick(dialog.Close_Button, Qt::LeftButton);
        });
      },
      [] { app_dialogs::Save_Current_Categories(); },
  };
  for (size_t way = 0; way < std::size(ways); ++way) {
    SCOPED_TRACE(way);
    box.asked.clear();
    ways[way]();
    ASSERT_EQ(box.asked.size(), 1u);
    const std::string told = box.asked[0];
    EXPECT_EQ(told.rfind("Error writing to file: " + mapped + "/Category.cfg: ", 0), 0u) << told;
    EXPECT_NE(told.find("not kept"), std::string::npos) << told;
    EXPECT_EQ(told.substr(told.rfind('|')), "|28600");
    EXPECT_TRUE(fs::is_directory(mapped + "/Category.cfg"));
    const int32_t index = app_core::Category_List().Find_Name("C&ommentaries");
    ASSERT_GE(index, 0);
    EXPECT_EQ(app_core::Category_List().Get_Item(index)->Bookshelf->Get_Item(0)->Caption, "Scofield Notes");
  }
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(mapped)) files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"Category.cfg"});  // nothing left beside it
  app_core::Set_Message_Box_Face(previous);
}

// The set-up helper's favourite-Bible list: a Bible moved up there leads the Bible category, and
// the category file keeps the order.
TEST_F(Organize_Dialog, TheSetUpHelpersBibleOrderIsKeptInTheCategoryFile) {
  auto* asv = new display::TFake_Reference_Work();
  asv->Set_Name("American Standard Version");
  asv->Set_Short_Name("ASV");
  asv->Set_Active(true);
  app_core::Reference_Work_List().Add(asv);
  const std::string page = "<html><body><p><input type=\"$favorite_bible\" name=\"bibles\">"
                           "<input type=\"button\" name=\"up\" value=\"Move up\" onclick=\"move_up\"></p>"
                           "<p><input type=\"button\" name=\"finish\" value=\"Finish\" onclick=\"cancel\"></p></body></html>";
  // The works folder as a test names it, and as an installation stores it (a Windows path that
  // the one mapping puts below the root).
  const std::pair<std::string, std::string> folders[] = {{works, works},
                                                         {"C:\\Larkmoor\\Works", folder_.native("c/Larkmoor/Works")}};
  for (const auto& [stored, folder] : folders) {
    SCOPED_TRACE(stored);
    fs::create_directories(folder);
    PersistentDataManager->set_reference_work_path(stored.c_str());
    app_shell::Parse_Category_File(std::string(CATEGORY_FILE).insert(
        std::string(CATEGORY_FILE).find("<\\category>"),
        "<nest>American Standard Version [Bible]<reference work>American Standard Version<\\reference work><\\nest>"));
    display::Install_Program_Message_Carrier();
    {
      app_dialogs::TSetup_Helper_Form form;
      ASSERT_TRUE(form.Show_Page("$bibles.htm", page));
      ASSERT_EQ(form.Controls.size(), 3u);
      auto* list = static_cast<QListWidget*>(form.Controls[0].Widget);
      ASSERT_EQ(list->count(), 2);
      EXPECT_EQ(list->item(0)->text(), "King James Version");
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
      QTest::mouseClick(static_cast<QPushButton*>(form.Controls[1].Widget), Qt::LeftButton);
      EXPECT_EQ(list->item(0)->text(), "American Standard Version");
      EXPECT_EQ(list->currentRow(), 0);
      QTest::mouseClick(static_cast<QPushButton*>(form.Controls[2].Widget), Qt::LeftButton);
    }
    display::Remove_Program_Message_Carrier();
    const std::string text = read_file(folder + "/Category.cfg");
    EXPECT_NE(text.find("<category>&Bibles<#section=DK_Bible><hint path><\\hint path><#menu help=0><#spacing=0>"
                        "<open key>0<\\open key><sref key>0<\\sref key><xref key>0<\\xref key>"
                        "<nest>American Standard Version [Bible]<reference work>American Standard Version<\\reference work>"
                        "<\\nest><nest>King James Version [Bible]"),
              std::string::npos)
        << text;
  }
}

}  // namespace
