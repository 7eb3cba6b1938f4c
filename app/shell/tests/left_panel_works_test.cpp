// The navigation panel over works held in memory, on Qt's offscreen platform: the work lists and
// trees filled from the catalogue and its categories, typing a key (bold works, command buttons,
// the book-name list), Go and New of the Bibles and Commentary sub-panels, the completion of
// Strong's numbers, the panel following the current pane, and the topic list that the engine
// makes from the works' topic tables.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app_core/background_jobs.h"
#include "app_core/bible_info.h"
#include "app_core/bookmarks.h"
#include "app_core/bible_references.h"
#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/option_store.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_display/debug_iterator.h"
#include "app_shell/left_panel.h"
#include "app_shell/speed_button.h"
#include "app_shell/virtual_list_box.h"
#include "app_shell/xtree_view.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"
#include "engine_store/cache.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "engine_navigate/outline_interface.h"
#include "kvtopic/topics.h"
#include "section_ids/section_ids.h"

namespace {

using namespace foundation;
using app_shell::TLeft_Panel;

void Ensure_Application() {
  static int argc = 1;
  static char name[] = "left_panel_works_test";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

// The tree's captions, two blanks of indent per level.
void Dump(QTreeWidgetItem* node, int depth, std::vector<std::string>& out) {
  out.push_back(std::string(size_t(depth) * 2, ' ') + node->text(0).toStdString());
  for (int i = 0; i < node->childCount(); ++i) Dump(node->child(i), depth + 1, out);
}
std::vector<std::string> Dump(QTreeWidget* tree) {
  std::vector<std::string> out;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) Dump(tree->topLevelItem(i), 0, out);
  return out;
}

class Left_Panel_Works_Test : public ::testing::Test {
 protected:
  Left_Panel_Works_Test() {
    Ensure_Application();
    pane_ = std::make_unique<QWidget>();
    Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    john_3_16 = int32_t(app_core::Bible_Info().Verse_Key_From_String("JOHN 3:16"));
    john_3_1 = int32_t(app_core::Bible_Info().Verse_Key_From_String("JOHN 3:1"));
    gen_1_1 = int32_t(app_core::Bible_Info().Verse_Key_From_String("GENESIS 1:1"));
    john_3 = int32_t(app_core::Bible_Info().Chapter_As_Key("JOHN 3:16"));
    genesis_1 = int32_t(app_core::Bible_Info().Chapter_As_Key("GENESIS 1:1"));
  }
  ~Left_Panel_Works_Test() override {
    panel.reset();
    set_flags({}, {});
    app_core::Bookmark_List().assign(1, '\xFF');
    app_core::Use_Option_Store(nullptr);
    app_core::Category_List().Clear();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // A work with a record at each (kind, key); its catalogue index.
  int32_t add(const std::string& full, const std::string& brief, const std::vector<std::pair<uint8_t, int32_t>>& records,
              bool read_only = true) {
    const uint32_t id = works.add(brief + ".KDR", full, brief);
    for (auto [kind, key] : records) works.work(id)->put(uint32_t(Data_Kind_Section(kind)), uint32_t(key), "x");
    works.work(id)->set_read_only_flag(read_only);
    return app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(id)));
  }
  void shelve(const std::string& caption, uint8_t kind, const std::vector<std::pair<int32_t, uint8_t>>& shelf) {
    const int32_t index = app_core::Category_List().Add_Category(false, caption, kind);
    for (auto [work, entry_kind] : shelf)
      app_core::Category_List().Get_Item(index)->Bookshelf->Add_Entry(work, entry_kind, 0, 0, "entry");
  }
  // The installed set: one Bible with John, one without, Scofield on John 3, the writable study
  // notes on Genesis 1,
  // a Strong's Hebrew lexicon and a dictionary. (The test canon has no Greek Strong's numbers,
  // so every lexicon key counts as Hebrew here.)
  void install() {
    kjv = add("King James Version", "KJV", {{DK_Bible, gen_1_1}, {DK_Bible, john_3_1}, {DK_Bible, john_3_16}});
    ot_only = add("Old Testament Only", "OTO", {{DK_Bible, gen_1_1}});
    scofield = add("Scofield Notes", "Scofield", {{DK_Commentary_Chapter, john_3}});
    notes = add("Study Notes", "Notes", {{DK_Commentary_Chapter, genesis_1}}, false);
    hebrew = add("Strong's Hebrew", "StrongsHeb", {{DK_Lexicon, 1}, {DK_Lexicon, 8674}});
    dictionary = add("Bible Dictionary", "Dict", {{DK_Dictionary, 0}});
    shelve("BIBLES", DK_Bible, {{kjv, DK_Bible}, {ot_only, DK_Bible}});
    shelve("COMMENTARIES", DK_Commentary, {{scofield, DK_Commentary_Verse}, {notes, DK_Commentary_Verse}});
    shelve("GREEK/HEBREW", DK_Lexicon,
           {{hebrew, DK_Lexicon}, {dictionary, DK_Dictionary}});
  }
  void make_panel() {
    panel = std::make_unique<TLeft_Panel>(nullptr);
    panel->resize(panel->width(), 900);
    panel->Open_Work = [this](int32_t work, uint8_t kind, int32_t key, const std::string& search) {
      opened.push_back({work, kind, key, search});
      return true;
    };
    panel->Replace_Work = [this](QWidget* pane, int32_t work, uint8_t kind, int32_t key, const std::string&) {
      replaced.push_back({work, kind, key, pane == pane_.get() ? "pane" : "?"});
    };
    panel->Current_Pane = [this]() -> QWidget* { return has_pane ? pane_.get() : nullptr; };
    panel->Open_Window_Count = [this] { return windows; };
    panel->show();
  }
  std::vector<std::string> radio_captions(app_shell::TScroll_Box* list) {
    std::vector<std::string> out;
    for (QRadioButton* radio : panel->Radio_Buttons(list))
      out.push_back(radio->text().toStdString() + (radio->font().bold() ? " [b]" : "") +
                    (radio->font().underline() ? " [u]" : "") + (radio->isChecked() ? " [x]" : ""));
    return out;
  }
  app_shell::TSub_Panel& sub(int32_t index) { return panel->Sub_Panels[size_t(index)]; }
  // The per-category flags of the background searches: cross references and Pathmarks.
  static void set_flags(const std::vector<bool>& cross, const std::vector<bool>& pathmarks) {
    for (auto [list, values] : {std::pair{&app_core::Cross_Reference_Category_Hits(), &cross},
                                std::pair{&app_core::Pathmark_Category_Hits(), &pathmarks}}) {
      list->Clear();
      for (bool value : *values) list->Add(value);
    }
  }

  struct Call {
    int32_t work;
    uint8_t kind;
    int32_t key;
    std::string text;
    bool operator==(const Call& o) const { return work == o.work && kind == o.kind && key == o.key && text == o.text; }
  };
  Tengine_test_environment env;
  Tfixture_works works;
  std::unique_ptr<TLeft_Panel> panel;
  std::vector<Call> opened, replaced;
  std::unique_ptr<QWidget> pane_;
  bool has_pane = false;
  int32_t windows = 0;
  int32_t john_3_16 = -1, john_3_1 = -1, gen_1_1 = -1, john_3 = -1, genesis_1 = -1;
  int32_t kjv = -1, ot_only = -1, scofield = -1, notes = -1, hebrew = -1, dictionary = -1;
};

// The lists and trees come from the categories' shelves: Bibles in shelf order with the first
// checked, no separator without a treasury; the commentaries with the blank of their note marker;
// the lexicons under their testaments; a tree without any work is hidden.
TEST_F(Left_Panel_Works_Test, WorkListsAndTreesFillFromTheCatalogue) {
  make_panel();
  EXPECT_TRUE(panel->Radio_Buttons(panel->Subpanels->Version_List_Box).empty());
  EXPECT_TRUE(panel->Greek_Hebrew_Tree->isHidden());

  install();
  panel->Reference_Works_Changed(-1);
  const std::vector<std::string> bibles = {"King James Version [b] [x]", "Old Testament Only [b]"};
  EXPECT_EQ(radio_captions(panel->Subpanels->Version_List_Box), bibles);
  EXPECT_EQ(panel->Subpanels->Version_List_Box->widget()->findChild<QWidget*>("Treasury_Separator"), nullptr);
  const std::vector<std::string> commentaries = {" Scofield Notes [b] [x]", " Study Notes [b]"};
  EXPECT_EQ(radio_captions(panel->Subpanels->Commentary_RW_List_Box), commentaries);
  const std::vector<std::string> tree = {"By Verse",      "By Strongs Number", "  Old Testament", "    Strong's Hebrew",
                                         "  New Testament", "By Word or Topic",  "  Bible Dictionary"};
  EXPECT_EQ(Dump(panel->Greek_Hebrew_Tree), tree);
  EXPECT_FALSE(panel->Greek_Hebrew_Tree->isHidden());

  // With a treasury the Bibles list ends with it, after a separating line.
  const int32_t treasury = add("Treasury of Scripture", "TSK", {{DK_Treasury, john_3_16}});
  panel->Reference_Works_Changed(-1);
  const std::vector<std::string> with_treasury = {"King James Version [b] [x]", "Old Testament Only [b]",
                                                  "Treasury of Scripture [b]"};
  EXPECT_EQ(radio_captions(panel->Subpanels->Version_List_Box), with_treasury);
  EXPECT_NE(panel->Subpanels->Version_List_Box->widget()->findChild<QWidget*>("Treasury_Separator"), nullptr);
  int32_t tag = 0;
  for (QRadioButton* radio : panel->Radio_Buttons(panel->Subpanels->Version_List_Box))
    if (radio->text() == "Treasury of Scripture") tag = radio->property("Tag").toInt();
  EXPECT_EQ(app_shell::Tag_Reference_Work(tag), treasury);
  EXPECT_EQ(app_shell::Tag_Flag(tag), DK_Treasury);
}

// Completing Strong's numbers and classifying Greek/Hebrew keys, one table.
TEST_F(Left_Panel_Works_Test, StrongsTextsCompleteByTheSwitch) {
  struct Case {
    const char* text;
    char letter;
    const char* expected;
  } cases[] = {
      {"3056", 'N', "NT:3056"},  // switch down: New Testament ...
      {"3056", 'O', "OT:3056"},  // ... and its alternate (or the switch up)
      {"OT3056", 'N', "OT:3056"}, {"ot3056", 'O', "OT:3056"}, {"o1234", 'N', "OT:1234"},
      {"OT 5", 'N', "OT: 5"},    {"NT:25", 'O', "NT:25"},     {"3056O", 'N', "NT:3056O"},
      {"3056N", 'O', "OT:3056N"}, {"", 'N', "NT:"},
  };
  for (const Case& c : cases) EXPECT_EQ(app_shell::Normalise_Strongs_Text(c.text, c.letter), c.expected) << c.text;

  struct Kind_Case {
    const char* text;
    uint8_t kind;
  } kinds[] = {{"JOHN 3:16", DK_Interlinear}, {"JOHN 3:16-18", DK_Commentary_Verse}, {"grace", DK_Dictionary}};
  for (const Kind_Case& c : kinds) EXPECT_EQ(app_shell::Key_Kind(c.text), c.kind) << c.text;
}

// Typing a reference: works that lack the verse lose their bold, a checked work without it
// disables both buttons; the writable notes stay bold with a star where they hold no note; the
// book-name list follows the first letters.
TEST_F(Left_Panel_Works_Test, TypingAKeyMarksTheWorksThatCanShowIt) {
  install();
  make_panel();
  app_shell::TLeft_Edit* bible = panel->Subpanels->Bible_Edit;
  struct Case {
    const char* text;
    bool check_second;
    std::vector<std::string> captions;
    bool go;
    bool book_list;
  } cases[] = {
      {"John 3:16", false, {"King James Version [b] [x]", "Old Testament Only"}, true, false},
      {"John 3:16", true, {"King James Version [b]", "Old Testament Only [x]"}, false, false},
      {"Gen 1", true, {"King James Version [b]", "Old Testament Only [b] [x]"}, true, false},
      {"", false, {"King James Version [b] [x]", "Old Testament Only [b]"}, false, false},
      {"ge", false, {"King James Version [b] [x]", "Old Testament Only [b]"}, false, true},
      {"xyz", false, {"King James Version [b] [x]", "Old Testament Only [b]"}, false, false},
  };
  for (const Case& c : cases) {
    panel->Radio_Buttons(panel->Subpanels->Version_List_Box)[c.check_second ? 1 : 0]->setChecked(true);
    bible->setText("-");
    bible->setText(c.text);
    EXPECT_EQ(radio_captions(panel->Subpanels->Version_List_Box), c.captions) << c.text;
    EXPECT_EQ(sub(panel->Bibles_Index).Go_Button->isEnabled(), c.go) << c.text;
    EXPECT_EQ(sub(panel->Bibles_Index).New_Button->isEnabled(), c.go) << c.text;
    EXPECT_EQ(panel->Bible_Book_List->isVisible(), c.book_list) << c.text;
    if (c.book_list) {
      const std::string selected = panel->Bible_Book_List->currentItem()->text().toStdString();
      EXPECT_EQ(selected.substr(0, 2), "Ge") << selected;
    }
  }

  panel->Subpanels->Commentary_Edit->setText("John 3:16");
  const std::vector<std::string> commentaries = {" Scofield Notes [b] [x]", "*Study Notes [b]"};
  EXPECT_EQ(radio_captions(panel->Subpanels->Commentary_RW_List_Box), commentaries);
  panel->Subpanels->Commentary_Edit->setText("Genesis 1:1");
  const std::vector<std::string> at_genesis = {" Scofield Notes [x]", " Study Notes [b]"};
  EXPECT_EQ(radio_captions(panel->Subpanels->Commentary_RW_List_Box), at_genesis);
  EXPECT_FALSE(sub(panel->Commentary_Index).Go_Button->isEnabled());
}

// Typing into the Greek/Hebrew edit greys the works that cannot show the key (a verse only the
// works by verse that hold it, a word only the dictionaries that know it); the command buttons
// follow the selected node: an available work with a key typed runs them, a heading never.
TEST_F(Left_Panel_Works_Test, TypingAGreekHebrewKeyMarksTheWorksAndTheButtonsFollow) {
  install();
  const int32_t interlinear = add("Greek Interlinear", "GIL", {{DK_Interlinear, john_3_16}});
  app_core::Category_List().Get_Item(app_core::Category_List().Find_Kind(DK_Lexicon))->Bookshelf->Add_Entry(
      interlinear, DK_Interlinear, 0, 0, "entry");
  make_panel();
  panel->Menu->Open_Sub_Menu(panel->Greek_Hebrew_Index);
  QTreeWidgetItem* by_verse = panel->Greek_Hebrew_Tree->topLevelItem(0);
  QTreeWidgetItem* verses = by_verse->child(0);
  QTreeWidgetItem* lexicon = panel->Greek_Hebrew_Tree->topLevelItem(1)->child(0)->child(0);
  QTreeWidgetItem* words = panel->Greek_Hebrew_Tree->topLevelItem(2)->child(0);
  ASSERT_EQ(verses->text(0).toStdString(), "Greek Interlinear");
  const auto available = [](QTreeWidgetItem* item) {
    return app_shell::Node_Data(static_cast<app_shell::TXTree_Node*>(item)->Object)->Available != 0;
  };
  struct Case {
    const char* text;
    QTreeWidgetItem* selected;
    bool verses, lexicon, dictionary, buttons;
  } cases[] = {
      {"", verses, true, true, true, false},
      {"John 3:16", verses, true, false, false, true},
      {"Gen 1:1", verses, false, false, false, false},   // a verse the interlinear lacks
      {"John 3:16", lexicon, true, false, false, false},  // the lexicon cannot show a verse
      {"John 3:16", by_verse, true, false, false, false},  // a heading runs nothing
      {"grace", words, false, false, false, false},       // a word the dictionary does not know
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " on " + c.selected->text(0).toStdString());
    panel->Greek_Hebrew_Tree->setCurrentItem(c.selected);
    panel->Subpanels->Greek_Hebrew_Edit->setText("-");
    panel->Subpanels->Greek_Hebrew_Edit->setText(c.text);
    EXPECT_EQ(available(verses), c.verses);
    EXPECT_EQ(available(lexicon), c.lexicon);
    EXPECT_EQ(available(words), c.dictionary);
    EXPECT_EQ(sub(panel->Greek_Hebrew_Index).Go_Button->isEnabled(), c.buttons);
    EXPECT_EQ(sub(panel->Greek_Hebrew_Index).New_Button->isEnabled(), c.buttons);
  }
  // Moving the selection onto the available work lets the buttons run: New shows the verse.
  panel->Subpanels->Greek_Hebrew_Edit->setText("John 3:16");
  panel->Greek_Hebrew_Tree->setCurrentItem(verses);
  ASSERT_TRUE(sub(panel->Greek_Hebrew_Index).New_Button->isEnabled());
  has_pane = true;
  sub(panel->Greek_Hebrew_Index).New_Button->click();
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0], (Call{interlinear, DK_Interlinear, john_3_16, "pane"}));
}

// Go opens the checked work at the completed reference and the panel follows it; the second
// button replaces the current pane, or opens a window when there is none.
TEST_F(Left_Panel_Works_Test, GoAndNewOpenTheCheckedWork) {
  install();
  make_panel();
  panel->Subpanels->Bible_Edit->setText("John 3");
  ASSERT_TRUE(sub(panel->Bibles_Index).Go_Button->isEnabled());
  set_flags({true}, {});  // the Bibles category has cross references: Links can be opened
  sub(panel->Bibles_Index).Go_Button->click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], (Call{kjv, DK_Bible, john_3_1, ""}));
  EXPECT_EQ(panel->Subpanels->Bible_Edit->text().toStdString(), "JOHN 3:1");
  EXPECT_EQ(panel->Subpanels->Commentary_Edit->text().toStdString(), "JOHN 3:1");
  EXPECT_TRUE(panel->Links_Item->isEnabled());
  EXPECT_TRUE(sub(panel->Bibles_Index).Cross_Reference_Button->isEnabled());

  sub(panel->Bibles_Index).New_Button->click();  // no pane: a new window
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_TRUE(replaced.empty());
  has_pane = true;
  sub(panel->Bibles_Index).New_Button->click();
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0], (Call{kjv, DK_Bible, john_3_1, "pane"}));

  // Commentary: the text is parsed as typed, the kind is always verse commentary.
  panel->Menu->Open_Sub_Menu(panel->Commentary_Index);
  panel->Subpanels->Commentary_Edit->setText("John 3:16");
  sub(panel->Commentary_Index).Go_Button->click();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[2], (Call{scofield, DK_Commentary_Verse, john_3_16, ""}));
  // Enter in the edit runs the first button.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(panel->Subpanels->Commentary_Edit, &enter);
  EXPECT_EQ(opened.size(), 4u);

  // Greek/Hebrew: a word that is no key of the chosen dictionary opens the word list's selected
  // entry (key -index-2); with none selected the key is -1. Choosing the dictionary fills the word
  // list with its entries.
  works.add_names(uint32_t(app_core::Reference_Work_List().Get_Item(dictionary)->Engine_Index()),
                  SECTION_DICTIONARY_ENTRIES, {"AARON", "ABEL", "ABRAHAM", "ADAM", "BETHEL"});
  QTreeWidgetItem* by_word = panel->Greek_Hebrew_Tree->topLevelItem(2);
  panel->Greek_Hebrew_Tree->setCurrentItem(by_word->child(0));
  auto* words = dynamic_cast<app_shell::TCustomVirtualListBox*>(panel->Word_List);
  ASSERT_NE(words, nullptr);
  ASSERT_EQ(words->Count(), 5);
  // An entry selected as the typing selects it: without the list's click.
  const auto select_quietly = [words](int32_t row) {
    const auto click = words->OnClick;
    words->OnClick = nullptr;
    words->SetItemIndex(row);
    words->OnClick = click;
  };
  panel->Menu->Open_Sub_Menu(panel->Greek_Hebrew_Index);
  panel->Subpanels->Greek_Hebrew_Edit->setText("nowhere");
  for (int32_t index : {3, -1}) {
    select_quietly(index);
    const size_t before = opened.size();
    panel->Greek_Hebrew_Go_Click();
    ASSERT_EQ(opened.size(), before + 1);
    EXPECT_EQ(opened.back(), (Call{dictionary, DK_Dictionary, index >= 0 ? -index - 2 : -1, ""})) << index;
  }
  // Its second button shows the key the text names in the current pane, without the word list's
  // entry; without a pane it runs the first button.
  select_quietly(3);
  has_pane = true;
  const size_t replaced_before = replaced.size(), opened_before = opened.size();
  sub(panel->Greek_Hebrew_Index).New_Button->setEnabled(true);
  sub(panel->Greek_Hebrew_Index).New_Button->click();
  ASSERT_EQ(replaced.size(), replaced_before + 1);
  EXPECT_EQ(replaced.back(), (Call{dictionary, DK_Dictionary, -1, "pane"}));
  has_pane = false;
  panel->Greek_Hebrew_New_Click();
  EXPECT_EQ(replaced.size(), replaced_before + 1);
  ASSERT_EQ(opened.size(), opened_before + 1);
  EXPECT_EQ(opened.back(), (Call{dictionary, DK_Dictionary, -5, ""}));
}

// Following the current pane: the sub-panel of the kind opens with the key in its edit, the work
// is marked; kind 0 while windows are open changes nothing; with the last window closed every
// mark and the Links item go.
TEST_F(Left_Panel_Works_Test, ThePanelFollowsTheCurrentPane) {
  install();
  make_panel();
  windows = 1;
  set_flags({false, true}, {});  // the commentaries have cross references: Links can be opened
  panel->Sync_To_Pane(DK_Commentary_Verse, "John 3:16-18", "", notes, john_3_16);
  EXPECT_EQ(panel->Menu->Expanded_Index, panel->Commentary_Index);
  EXPECT_EQ(panel->Subpanels->Commentary_Edit->text().toStdString(), "John 3:16-18");
  EXPECT_EQ(panel->Subpanels->Bible_Edit->text().toStdString(), "John 3:16");
  EXPECT_FALSE(panel->Text_Typed);
  EXPECT_FALSE(panel->Bible_Book_List->isVisible());
  const std::vector<std::string> marked = {" Scofield Notes [b]", "*Study Notes [b] [u] [x]"};
  EXPECT_EQ(radio_captions(panel->Subpanels->Commentary_RW_List_Box), marked);
  EXPECT_EQ(panel->Links_Item->Caption(), "Links for John 3:16-18");

  panel->Sync_To_Pane(DK_Lexicon, "OT:25", "", hebrew, -1);
  EXPECT_EQ(panel->Menu->Expanded_Index, panel->Greek_Hebrew_Index);
  std::vector<std::string> current;
  for (QTreeWidgetItemIterator it(panel->Greek_Hebrew_Tree); *it; ++it) {
    auto* node = static_cast<app_shell::TXTree_Node*>(*it);
    auto* record = app_shell::Node_Data(node->Object);
    if (record && record->Current) current.push_back(node->Caption());
  }
  EXPECT_EQ(current, std::vector<std::string>{"Strong's Hebrew"});

  panel->Sync_To_Pane(0, "", "", -1, -1);  // windows open: nothing changes
  EXPECT_EQ(panel->Menu->Expanded_Index, panel->Greek_Hebrew_Index);
  EXPECT_TRUE(panel->Links_Item->isEnabled());

  windows = 0;
  panel->Sync_To_Pane(0, "", "", -1, -1);
  EXPECT_EQ(panel->Menu->Expanded_Index, panel->Greek_Hebrew_Index);
  EXPECT_FALSE(panel->Links_Item->isEnabled());
  EXPECT_EQ(panel->Links_Item->Caption(), "Links");
  for (const app_shell::TSub_Panel& s : panel->Sub_Panels)
    if (s.Cross_Reference_Button) EXPECT_FALSE(s.Cross_Reference_Button->isEnabled());
  for (QRadioButton* radio : panel->Radio_Buttons(panel->Subpanels->Commentary_RW_List_Box))
    EXPECT_FALSE(radio->font().underline());
  for (QTreeWidgetItemIterator it(panel->Greek_Hebrew_Tree); *it; ++it) {
    auto* record = app_shell::Node_Data(static_cast<app_shell::TXTree_Node*>(*it)->Object);
    if (record) EXPECT_FALSE(record->Current) << (*it)->text(0).toStdString();
  }
}

// Topics lists the topical works of its category; Media has its four headings (Music selected),
// each work under its kind's heading with one leaf per key.
TEST_F(Left_Panel_Works_Test, TopicsAndMediaFillFromTheirCategories) {
  install();
  const int32_t topics = add("Topical Index", "Topics", {{DK_Encyclopedia, 1}});
  const int32_t maps = add("Bible Maps", "Maps", {{DK_Map, 1}, {DK_Map, 2}});
  shelve("TOPICS", DK_Encyclopedia, {{topics, DK_Encyclopedia}});
  shelve("MAPS", DK_Map, {{maps, DK_Map}});
  make_panel();
  EXPECT_EQ(Dump(panel->Topics_Tree), std::vector<std::string>{"Topical Index"});
  EXPECT_EQ(panel->Topics_Tree->currentItem(), panel->Topics_Tree->topLevelItem(0));
  const std::vector<std::string> media = Dump(panel->Media_Tree);
  ASSERT_EQ(media.size(), 7u) << testing::PrintToString(media);
  EXPECT_EQ(std::vector<std::string>(media.begin(), media.begin() + 2),
            (std::vector<std::string>{"Maps", "  Bible Maps"}));
  EXPECT_EQ(std::vector<std::string>(media.begin() + 4, media.end()),
            (std::vector<std::string>{"Photos", "Timelines", "Music"}));
  EXPECT_EQ(panel->Media_Tree->currentItem()->text(0).toStdString(), "Music");
  auto* work_node = static_cast<app_shell::TXTree_Node*>(panel->Media_Tree->topLevelItem(0)->child(0));
  ASSERT_NE(work_node->Record, nullptr);
  EXPECT_EQ(work_node->Record->Work, maps);
  EXPECT_EQ(work_node->Child_Node(1)->Record->Key, 2);
}

// The Topics tree takes the encyclopedia category's outline first, then every other category's
// but the syntax notes', keeping only works that hold topics and the folders left with one (a
// folder named TOPICAL BIBLES open); the Media tree puts each media category's outline under its
// heading, a group as a heading of its own. Each case: the shelves, then the tree's captions with
// "+" after an expanded node.
TEST_F(Left_Panel_Works_Test, TopicsAndMediaTreesFollowTheCategoryOutlines) {
  const int32_t easton = add("Easton Dictionary", "Easton", {{DK_Encyclopedia, 1}});
  const int32_t nave = add("Nave Topical Bible", "Nave", {{DK_Encyclopedia, 1}});
  const int32_t torrey = add("Torrey Topics", "Torrey", {{DK_Encyclopedia, 1}});
  const int32_t syntax = add("Syntax Notes", "Syntax", {{DK_Encyclopedia, 1}});
  const int32_t atlas = add("Bible Atlas", "Atlas", {{DK_Map, 1}, {DK_Map, 2}});
  const int32_t journeys = add("Journeys of Paul", "Journeys", {{DK_Map, 5}});
  const int32_t photos = add("Holy Land Photos", "Photos", {{DK_Photo, 3}});
  app_core::TCategory_List& categories = app_core::Category_List();
  // Shelved before the encyclopedias, listed after them.
  app_core::TCategory_Entry_List* topical = categories.Get_Item(categories.Add_Category(false, "TOPICS", DK_Book))->Bookshelf;
  topical->Add_Folder("TOPICAL BIBLES")->Add_Entry(nave, 0, 0, 0, "Nave");
  topical->Add_Folder("Unused")->Add_Entry(atlas, DK_Map, 0, 0, "Atlas");
  app_core::TCategory_Entry_List* dictionaries =
      categories.Get_Item(categories.Add_Category(false, "ENCYCLOPEDIAS", DK_Encyclopedia))->Bookshelf;
  dictionaries->Add_Entry(easton, DK_Encyclopedia, 0, 0, "&Easton");
  app_core::TCategory_Entry_List* older = dictionaries->Add_Folder("Older Works");
  older->Add_Entry(torrey, DK_Encyclopedia, 0, 0, "Torrey");
  older->Add_Entry(photos, DK_Photo, 0, 0, "Photos");
  dictionaries->Add_Folder("Empty");
  shelve("SYNTAX NOTES", DK_Commentary, {{syntax, DK_Encyclopedia}});
  app_core::TCategory_Entry_List* maps = categories.Get_Item(categories.Add_Category(false, "MAPS", DK_Map))->Bookshelf;
  maps->Add_Entry(atlas, DK_Map, 0, 0, "Atlas");
  maps->Add_Folder("Paul")->Add_Entry(journeys, 0, 0, 0, "Journeys");
  maps->Add_Folder("Nothing here")->Add_Entry(photos, DK_Photo, 0, 0, "Photos");
  shelve("PHOTOS", DK_Photo, {{photos, DK_Photo}});
  make_panel();

  const auto captions = [](QTreeWidget* tree) {
    std::vector<std::string> out;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      int depth = 0;
      for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
      out.push_back(std::string(size_t(depth) * 2, ' ') + (*it)->text(0).toStdString() + ((*it)->isExpanded() ? " +" : ""));
    }
    return out;
  };
  const struct {
    const char* name;
    QTreeWidget* tree;
    std::vector<std::string> expected;
  } cases[] = {
      {"topics", panel->Topics_Tree,
       {"Easton Dictionary", "Older Works", "  Torrey Topics", "TOPICAL BIBLES +", "  Nave Topical Bible"}},
      {"media", panel->Media_Tree,
       {"Maps", "  Bible Atlas", "    " + app_core::Reference_Text_For_Kind(atlas, DK_Map, 1),
        "    " + app_core::Reference_Text_For_Kind(atlas, DK_Map, 2), "  Paul", "    Journeys of Paul",
        "      " + app_core::Reference_Text_For_Kind(journeys, DK_Map, 5), "Photos", "  Holy Land Photos",
        "    " + app_core::Reference_Text_For_Kind(photos, DK_Photo, 3), "Timelines", "Music"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(captions(c.tree), c.expected);
  }
  // The first topical work is selected and remembered; the Music heading in Media.
  auto* first = static_cast<app_shell::TXTree_Node*>(panel->Topics_Tree->currentItem());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Record->Work, easton);
  EXPECT_EQ(panel->Topics_Tree->Last_Node, first);
  EXPECT_EQ(panel->Media_Tree->currentItem()->text(0).toStdString(), "Music");
  // A node's kind comes from its top-level heading.
  for (int32_t i = 0; i < panel->Media_Tree->topLevelItemCount(); ++i) {
    auto* heading = static_cast<app_shell::TXTree_Node*>(panel->Media_Tree->topLevelItem(i));
    const uint8_t kinds[] = {DK_Map, DK_Photo, DK_Timeline, DK_Song_Text};
    EXPECT_EQ(TLeft_Panel::Media_Kind(heading), kinds[i]);
    for (int32_t j = 0; j < heading->childCount(); ++j)
      EXPECT_EQ(TLeft_Panel::Media_Kind(heading->Child_Node(j)), kinds[i]) << heading->Child_Node(j)->Caption();
  }
}

// Go and New of Topics and Media: the Topics buttons open or show the selected work at the typed
// topic; the Media buttons open or show the work of the node under its heading's kind, a key
// leaf at its key (a work node at key 0); without a current pane New opens a window as Go does;
// a heading opens nothing.
TEST_F(Left_Panel_Works_Test, TopicsAndMediaGoAndNew) {
  const int32_t easton = add("Easton Dictionary", "Easton", {{DK_Encyclopedia, 1}});
  const int32_t atlas = add("Bible Atlas", "Atlas", {{DK_Map, 1}, {DK_Map, 2}});
  shelve("ENCYCLOPEDIAS", DK_Encyclopedia, {{easton, DK_Encyclopedia}});
  shelve("MAPS", DK_Map, {{atlas, DK_Map}});
  make_panel();
  panel->Menu->Open_Sub_Menu(panel->Topics_Index);
  auto* maps = static_cast<app_shell::TXTree_Node*>(panel->Media_Tree->topLevelItem(0));
  app_shell::TXTree_Node* atlas_node = maps->Child_Node(0);
  app_shell::TXTree_Node* second_map = atlas_node->Child_Node(1);
  const int32_t topic_key = app_core::Parse_Reference_For_Kind("ABRAHAM", easton, DK_Encyclopedia);
  // The leaf's key as the work reads its caption (Go) and as the caption parses for the kind (New).
  const int32_t leaf_key = app_core::Reference_Work_List().Get_Item(atlas)->Key_Of_Text(second_map->Caption(), DK_Map);
  const int32_t map_key = app_core::Parse_Reference_For_Kind(second_map->Caption(), atlas, DK_Map);
  const struct {
    const char* name;
    app_shell::TXTree_Node* media_node;  // nullptr: the Topics sub-panel's command
    bool second, pane;
    std::vector<Call> opened, replaced;
  } cases[] = {
      {"topic, Go", nullptr, false, true, {{easton, DK_Encyclopedia, topic_key, ""}}, {}},
      {"topic, New", nullptr, true, true, {}, {{easton, DK_Encyclopedia, topic_key, "pane"}}},
      {"topic, New without a pane", nullptr, true, false, {{easton, DK_Encyclopedia, topic_key, ""}}, {}},
      {"map leaf, Go", second_map, false, true, {{atlas, DK_Map, leaf_key, ""}}, {}},
      {"map leaf, New", second_map, true, true, {}, {{atlas, DK_Map, map_key, "pane"}}},
      {"map leaf, New without a pane", second_map, true, false, {{atlas, DK_Map, leaf_key, ""}}, {}},
      {"work node, Go", atlas_node, false, true, {{atlas, DK_Map, 0, ""}}, {}},
      {"heading, Go", maps, false, true, {}, {}},
      {"heading, New", maps, true, true, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    opened.clear();
    replaced.clear();
    has_pane = c.pane;
    if (!c.media_node) {
      panel->Subpanels->Topic_Edit->setText("Abraham");
      c.second ? panel->Topic_New_Click() : panel->Topic_Go_Click();
    } else {
      panel->Media_Tree->setCurrentItem(c.media_node);
      panel->Subpanels->Media_Edit->clear();
      c.second ? panel->Media_New_Click() : panel->Media_Go_Click();
    }
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(replaced, c.replaced);
  }
}

// Typing a topic or a subject keeps available exactly the works that hold it (headings follow
// their works; an empty text makes every work available again); choosing a node marks it
// current, and while the edit holds the current pane's key a pane of that kind (of that work, for
// a subject) is moved to the chosen node, never after the user typed.
TEST_F(Left_Panel_Works_Test, TypingATopicOrSubjectMarksTheWorksAndChoosingANodeMovesThePane) {
  const int32_t easton = add("Easton Dictionary", "Easton", {{DK_Encyclopedia, 1}});
  const int32_t torrey = add("Torrey Topics", "Torrey", {{DK_Encyclopedia, 1}});
  const int32_t atlas = add("Bible Atlas", "Atlas", {{DK_Map, 1}, {DK_Map, 2}});
  const int32_t other = add("Other Maps", "Other", {{DK_Map, 7}});
  // A topic with text in the dictionary; a place name in the atlas's topic index.
  const auto topic = [this](int32_t work, const std::string& name) {
    app_core::TReference_Work_Info* info = app_core::Reference_Work_List().Get_Item(work);
    const uint32_t index = info->Define_Topic(name);
    works.work(uint32_t(info->Engine_Index()))->put(uint32_t(Data_Kind_Section(DK_Encyclopedia)), index, "x");
  };
  topic(easton, "ABRAHAM");
  topic(torrey, "ABRAHAM");
  topic(torrey, "MOSES");
  topic(atlas, "JERUSALEM");
  app_core::TCategory_List& categories = app_core::Category_List();
  app_core::TCategory_Entry_List* shelf =
      categories.Get_Item(categories.Add_Category(false, "ENCYCLOPEDIAS", DK_Encyclopedia))->Bookshelf;
  shelf->Add_Entry(easton, DK_Encyclopedia, 0, 0, "Easton");
  shelf->Add_Folder("Older Works")->Add_Entry(torrey, DK_Encyclopedia, 0, 0, "Torrey");
  shelve("MAPS", DK_Map, {{atlas, DK_Map}, {other, DK_Map}});
  make_panel();
  TLeft_Panel::TPane_Place shown;
  panel->Pane_Place = [&shown](QWidget*, TLeft_Panel::TPane_Place& place) {
    place = shown;
    return true;
  };
  const auto available = [](QTreeWidget* tree) {
    std::vector<std::string> out;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      auto* node = static_cast<app_shell::TXTree_Node*>(*it);
      if (node->Record && node->Record->Available) out.push_back(node->Caption());
    }
    return out;
  };
  auto* maps = static_cast<app_shell::TXTree_Node*>(panel->Media_Tree->topLevelItem(0));
  const std::string first_map = maps->Child_Node(0)->Child_Node(0)->Caption();
  const std::string second_map = maps->Child_Node(0)->Child_Node(1)->Caption();
  const std::string other_map = maps->Child_Node(1)->Child_Node(0)->Caption();
  const struct {
    const char* name;
    QLineEdit* edit;
    QTreeWidget* tree;
    const char* text;
    std::vector<std::string> expected;
  } cases[] = {
      {"a topic one work holds", panel->Subpanels->Topic_Edit, panel->Topics_Tree, "moses",
       {"Older Works", "Torrey Topics"}},
      {"a topic both works hold", panel->Subpanels->Topic_Edit, panel->Topics_Tree, "Abraham",
       {"Easton Dictionary", "Older Works", "Torrey Topics"}},
      {"a topic no work holds", panel->Subpanels->Topic_Edit, panel->Topics_Tree, "Zebedee", {}},
      {"no topic", panel->Subpanels->Topic_Edit, panel->Topics_Tree, "",
       {"Easton Dictionary", "Older Works", "Torrey Topics"}},
      {"a subject the atlas holds", panel->Subpanels->Media_Edit, panel->Media_Tree, "Jerusalem",
       {"Maps", "Bible Atlas", first_map, second_map, "Photos", "Timelines", "Music"}},
      {"no subject", panel->Subpanels->Media_Edit, panel->Media_Tree, "",
       {"Maps", "Bible Atlas", first_map, second_map, "Other Maps", other_map, "Photos", "Timelines", "Music"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.edit->setText(c.text);
    std::vector<std::string> expected = c.expected;
    // Empty headings have nothing available under them.
    if (c.tree == panel->Media_Tree)
      expected.erase(std::remove_if(expected.begin(), expected.end(),
                                    [](const std::string& t) { return t == "Photos" || t == "Timelines" || t == "Music"; }),
                     expected.end());
    EXPECT_EQ(available(c.tree), expected);
    // The test engine makes no topic lists: no typed text is a listed topic or subject.
    const int32_t index = c.edit == panel->Subpanels->Topic_Edit ? panel->Topics_Index : panel->Media_Index;
    EXPECT_FALSE(sub(index).Go_Button->isEnabled());
    EXPECT_FALSE(sub(index).New_Button->isEnabled());
  }

  // Choosing Torrey while the edit holds the current encyclopedia pane's topic (which Torrey holds
  // too): the pane shows Torrey there, and Torrey is the current node.
  has_pane = true;
  shown = {easton, DK_Encyclopedia};
  panel->Sync_To_Pane(DK_Encyclopedia, "ABRAHAM", "ABRAHAM", easton, 0);
  auto* older = static_cast<app_shell::TXTree_Node*>(panel->Topics_Tree->topLevelItem(1));
  app_shell::TXTree_Node* torrey_node = older->Child_Node(0);
  replaced.clear();
  panel->Topics_Tree->setCurrentItem(torrey_node);
  EXPECT_EQ(panel->Topics_Tree->Last_Node, torrey_node);
  EXPECT_EQ(replaced, (std::vector<Call>{
                          {torrey, DK_Encyclopedia, app_core::Parse_Reference_For_Kind("ABRAHAM", torrey, DK_Encyclopedia),
                           "pane"}}));
  // After the user typed, choosing a work only prepares the next command.
  panel->Subpanels->Topic_Edit->setText("Abraham");
  replaced.clear();
  panel->Topics_Tree->setCurrentItem(panel->Topics_Tree->topLevelItem(0));
  EXPECT_TRUE(replaced.empty());

  // A map of the atlas the pane shows moves the pane there and enables both buttons; a map of
  // another work leaves the pane.
  shown = {atlas, DK_Map};
  panel->Sync_To_Pane(DK_Map, first_map, "", atlas, 1);
  replaced.clear();
  panel->Media_Tree->setCurrentItem(maps->Child_Node(0)->Child_Node(1));
  EXPECT_EQ(replaced, (std::vector<Call>{{atlas, DK_Map,
                                          app_core::Parse_Reference_For_Kind(second_map, atlas, DK_Map), "pane"}}));
  EXPECT_TRUE(sub(panel->Media_Index).Go_Button->isEnabled());
  EXPECT_TRUE(sub(panel->Media_Index).New_Button->isEnabled());
  EXPECT_TRUE(panel->Subpanels->Media_Edit->text().isEmpty());
  replaced.clear();
  panel->Media_Tree->setCurrentItem(maps->Child_Node(1)->Child_Node(0));
  EXPECT_TRUE(replaced.empty());
  // A heading disables the buttons.
  panel->Media_Tree->setCurrentItem(maps);
  EXPECT_FALSE(sub(panel->Media_Index).Go_Button->isEnabled());
}

// The Media tree follows the entry the current pane shows: the leaf of the pane's key under the
// work's node becomes the selected one (its radio checked) and the current one in place of the
// entry the reader chose before, without moving the pane; a place of another kind of the same
// work (a legend's) or a key without a leaf leaves the tree as it is.
TEST_F(Left_Panel_Works_Test, TheMediaTreeFollowsTheEntryThePaneShows) {
  const int32_t atlas = add("Bible Atlas", "Atlas", {{DK_Map, 1}, {DK_Map, 2}, {DK_Map, 3}});
  shelve("MAPS", DK_Map, {{atlas, DK_Map}});
  make_panel();
  windows = 1;
  has_pane = true;
  auto* atlas_node = static_cast<app_shell::TXTree_Node*>(panel->Media_Tree->topLevelItem(0))->Child_Node(0);
  ASSERT_EQ(atlas_node->childCount(), 3);
  // The reader chose the first map, which the pane then shows.
  panel->Media_Tree->setCurrentItem(atlas_node->Child_Node(0));
  ASSERT_TRUE(atlas_node->Child_Node(0)->Record->Current);
  const auto current_leaves = [&] {
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < atlas_node->childCount(); ++i)
      if (atlas_node->Child_Node(i)->Record->Current) keys.push_back(atlas_node->Child_Node(i)->Record->Key);
    return keys;
  };
  replaced.clear();
  const struct {
    const char* name;
    uint8_t kind;
    int32_t key;
    int32_t selected;
  } cases[] = {
      {"the pane goes to the third map", DK_Map, 3, 2},
      {"and back to the second", DK_Map, 2, 1},
      {"a legend's place of the atlas", DK_Map_Legend, 1, 1},
      {"a key without a leaf", DK_Map, 9, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    panel->Sync_To_Pane(c.kind, "x", "", atlas, c.key);
    EXPECT_EQ(panel->Media_Tree->currentItem(), atlas_node->Child_Node(c.selected));
    EXPECT_EQ(panel->Media_Tree->Last_Node, atlas_node->Child_Node(c.selected));
    EXPECT_EQ(current_leaves(), std::vector<int32_t>{atlas_node->Child_Node(c.selected)->Record->Key});
    EXPECT_TRUE(replaced.empty());
  }
  // The reader's own choice still moves the pane: the first map chosen again.
  TLeft_Panel::TPane_Place shown{atlas, DK_Map};
  panel->Pane_Place = [&shown](QWidget*, TLeft_Panel::TPane_Place& place) {
    place = shown;
    return true;
  };
  panel->Media_Tree->setCurrentItem(atlas_node->Child_Node(0));
  EXPECT_EQ(replaced.size(), 1u);
}

// Choosing another Bible while the edit holds the current pane's key (the panel followed the
// pane) shows that Bible in the pane at the key; after the user typed, for a pane of another
// family, or for a Bible without the verse (not bold: the edit is emptied) the pane stays.
TEST_F(Left_Panel_Works_Test, ChoosingABibleSwitchesThePaneWhileTheEditHoldsItsKey) {
  install();
  const int32_t asv = add("American Standard Version", "ASV", {{DK_Bible, john_3_1}, {DK_Bible, john_3_16}});
  app_core::Category_List().Get_Item(app_core::Category_List().Find_Kind(DK_Bible))->Bookshelf->Add_Entry(
      asv, DK_Bible, 0, 0, "ASV");
  make_panel();
  has_pane = true;
  QWidget inner;
  TLeft_Panel::TPane_Place shown;
  panel->Pane_Place = [&](QWidget*, TLeft_Panel::TPane_Place& place) {
    place = shown;
    place.Pane = &inner;
    return true;
  };
  const auto radio_of = [this](int32_t work) -> QRadioButton* {
    for (QRadioButton* radio : panel->Radio_Buttons(panel->Subpanels->Version_List_Box))
      if (app_shell::Tag_Reference_Work(radio->property("Tag").toInt()) == work) return radio;
    return nullptr;
  };
  const struct {
    const char* name;
    uint8_t pane_kind;
    const char* typed;  // nullptr: the edit holds the pane's key
    int32_t chosen;
    std::vector<Call> expected;
    const char* edit_after;
  } cases[] = {
      {"the pane's key", DK_Bible, nullptr, asv, {{asv, DK_Bible, john_3_16, "inner"}}, "JOHN 3:16"},
      {"a typed key", DK_Bible, "John 3:1", asv, {}, "John 3:1"},
      {"a commentary pane", DK_Commentary_Verse, nullptr, asv, {}, "JOHN 3:16"},
      {"a Bible without the verse", DK_Bible, nullptr, ot_only, {}, ""},
  };
  panel->Replace_Work = [this, &inner](QWidget* pane, int32_t work, uint8_t kind, int32_t key, const std::string&) {
    replaced.push_back({work, kind, key, pane == &inner ? "inner" : "?"});
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shown = {kjv, c.pane_kind, nullptr};
    panel->Sync_To_Pane(DK_Bible, "JOHN 3:16", "", kjv, john_3_16);
    if (c.typed) panel->Subpanels->Bible_Edit->setText(c.typed);
    replaced.clear();
    QRadioButton* radio = radio_of(c.chosen);
    ASSERT_NE(radio, nullptr);
    radio->click();
    QApplication::processEvents();
    EXPECT_EQ(replaced, c.expected);
    EXPECT_EQ(panel->Subpanels->Bible_Edit->text().toStdString(), c.edit_after);
  }
}

// A stand-in for the program's option store: the last text written under each name.
class Memory_Store final : public app_core::TOption_Store {
 public:
  bool Read_Value(int32_t, int32_t, const std::string& name, int32_t& type, std::string& bytes) override {
    auto it = texts.find(name);
    if (it == texts.end()) return false;
    type = app_core::STORED_TEXT;
    bytes = it->second;
    return true;
  }
  void Write_Boolean(int32_t, int32_t, const std::string&, bool) override {}
  void Write_Integer(int32_t, int32_t, const std::string&, int32_t) override {}
  void Write_String(int32_t, int32_t, const std::string& name, const std::string& text) override { texts[name] = text; }
  void Write_Binary(int32_t, int32_t, const std::string&, const std::string&) override {}
  void Delete_Value(int32_t, int32_t, const std::string& name) override { texts.erase(name); }
  std::map<std::string, std::string> texts;
};

// Links: two headings from the per-category flags; with none the item is disabled and the
// headings do not open. A category node is filled from its outline when it opens (pruned, "&"
// dropped, the word-study commentaries below the commentaries); opening a branch closes the
// other; a waiting key press leaves the node as it was; an entry opens its target by the branch.
TEST_F(Left_Panel_Works_Test, LinksListsCrossReferencesAndPathmarksByCategory) {
  install();
  const int32_t studies = add("Word Pictures", "Pictures", {{DK_Commentary_Verse, john_3_16}});
  shelve("WORD STUDIES", DK_Commentary, {{studies, DK_Commentary_Verse}});
  make_panel();
  using Panel = app_shell::TLeft_Panel;
  std::vector<std::string> asked;
  const auto record = [](int32_t work, uint8_t kind, int32_t key) {
    Panel::TLinks_Entry entry;
    entry.Has_Record = true;
    entry.Record.Work = work;
    entry.Record.Kind = kind;
    entry.Record.Key = key;
    return entry;
  };
  panel->Links_Reference = [this](Panel::TLinks_Reference& reference) {
    reference = {kjv, uint8_t(DK_Bible), john_3_16, "John 3:16"};
    return true;
  };
  panel->Xref_Outline = [&](int32_t category, int32_t mode, const Panel::TLinks_Reference& reference) {
    asked.push_back(std::to_string(category) + "/" + std::to_string(mode) + "/" + reference.Key_Text);
    Panel::TLinks_Outline outline;
    if (category == 1) {
      Panel::TLinks_Entry scofield_entry = record(scofield, DK_Commentary_Verse, john_3_16);
      scofield_entry.Caption = "&Scofield Notes";
      Panel::TLinks_Entry empty_leaf;
      empty_leaf.Caption = "Nothing here";
      Panel::TLinks_Entry folder;
      folder.Caption = "Folder";
      folder.Children = {empty_leaf, record(notes, DK_Commentary_Verse, john_3_16)};
      folder.Children.back().Caption = "Study Notes";
      outline = {scofield_entry, empty_leaf, folder};
    } else if (category == 3) {
      outline = {record(studies, DK_Commentary_Verse, john_3_16)};
      outline[0].Caption = "Word Pictures";
    } else if (category == 2) {
      outline = {record(hebrew, DK_Lexicon, 430)};
      outline[0].Caption = "Strong's Hebrew";
    }
    return outline;
  };
  std::vector<std::string> opened_nodes;
  panel->Open_Cross_Reference_Node = [&](const app_shell::TOutline_Node_Data& data, uint8_t kind) {
    opened_nodes.push_back("xref " + std::to_string(data.Work) + " " + std::to_string(data.Key) + " kind " +
                           std::to_string(kind));
  };
  panel->Open_Pathmark_Node = [&](const app_shell::TOutline_Node_Data& data, const std::string& text, uint8_t kind) {
    opened_nodes.push_back("pathmark " + std::to_string(data.Work) + " " + text + " kind " + std::to_string(kind));
  };
  bool key_waiting = false;
  panel->Key_Pending = [&key_waiting] { return key_waiting; };

  // No flags: disabled, headings not available and closed.
  set_flags({}, {});
  panel->Update_Links();
  EXPECT_FALSE(panel->Links_Item->isEnabled());
  panel->Fill_Links();
  EXPECT_EQ(Dump(panel->Links_Tree), (std::vector<std::string>{"Cross-references", "Pathmarkers"}));
  EXPECT_FALSE(panel->Links_Expanding(panel->Cross_References_Node));
  EXPECT_FALSE(panel->Cross_References_Node->Record->Available);

  // Commentary has cross references; commentary and Greek/Hebrew have Pathmarks.
  set_flags({false, true}, {false, true, true});
  panel->Update_Links();
  EXPECT_TRUE(panel->Links_Item->isEnabled());
  EXPECT_EQ(Dump(panel->Links_Tree), (std::vector<std::string>{"Cross-references", "  Commentary", "    ",
                                                               "Pathmarkers", "  Commentary", "    ",
                                                               "  Greek/Hebrew", "    "}));
  panel->Cross_References_Node->setExpanded(true);
  app_shell::TXTree_Node* commentary = panel->Cross_References_Node->Child_Node(0);
  commentary->setExpanded(true);
  EXPECT_EQ(asked, (std::vector<std::string>{"1/2/John 3:16", "3/2/John 3:16"}));
  EXPECT_EQ(Dump(panel->Links_Tree),
            (std::vector<std::string>{"Cross-references", "  Commentary", "    Scofield Notes", "    Folder",
                                      "      Study Notes", "    Word Study Commentaries", "      Word Pictures",
                                      "Pathmarkers", "  Commentary", "    ", "  Greek/Hebrew", "    "}));
  panel->Links_Tree->setCurrentItem(commentary->Child_Node(0));
  panel->Links_Tree->setCurrentItem(commentary->Child_Node(1)->Child_Node(0));
  panel->Links_Tree->setCurrentItem(commentary);  // a category node opens nothing

  // A key press waiting: the Pathmark category stays closed with its placeholder.
  app_shell::TXTree_Node* lexicons = panel->Pathmarkers_Node->Child_Node(1);
  panel->Pathmarkers_Node->setExpanded(true);
  key_waiting = true;
  lexicons->setExpanded(true);
  EXPECT_FALSE(lexicons->isExpanded());
  ASSERT_EQ(lexicons->childCount(), 1);
  EXPECT_EQ(lexicons->Child_Node(0)->Caption(), "");
  key_waiting = false;
  lexicons->setExpanded(true);
  EXPECT_TRUE(lexicons->isExpanded());
  EXPECT_FALSE(panel->Cross_References_Node->isExpanded()) << "opening under Pathmarkers closes Cross-references";
  EXPECT_FALSE(commentary->isExpanded());
  panel->Links_Tree->setCurrentItem(lexicons->Child_Node(0));
  EXPECT_EQ(opened_nodes, (std::vector<std::string>{
                              "xref " + std::to_string(scofield) + " " + std::to_string(john_3_16) + " kind 3",
                              "xref " + std::to_string(notes) + " " + std::to_string(john_3_16) + " kind 3",
                              "pathmark " + std::to_string(hebrew) + " John 3:16 kind 3"}));

  // The cross-reference button of another sub-panel opens Links with that branch expanded.
  panel->Menu->Open_Sub_Menu(panel->Bibles_Index);
  app_shell::TVLDR_Speed_Button* xref = sub(panel->Bibles_Index).Cross_Reference_Button;
  xref->setEnabled(true);
  xref->click();
  EXPECT_EQ(panel->Menu->Expanded_Index, panel->Links_Index);
  EXPECT_TRUE(panel->Cross_References_Node->isExpanded());
  EXPECT_FALSE(panel->Pathmarkers_Node->isExpanded());
  app_shell::TVLDR_Speed_Button* pmk = sub(panel->Commentary_Index).Pathmark_Button;
  pmk->setEnabled(true);
  pmk->click();
  EXPECT_FALSE(panel->Cross_References_Node->isExpanded());
  EXPECT_TRUE(panel->Pathmarkers_Node->isExpanded());
}

// Bookmarks: the list shows "name<TAB>work" for each stored entry; a click opens the bookmark in
// a new window, or, when its work is gone, shows message 417 and keeps it; removing takes the
// selected line's bookmark out of the stored list (disabled with no line selected).
TEST_F(Left_Panel_Works_Test, BookmarksOpenAndRemoveFromTheList) {
  install();
  Memory_Store store;
  app_core::Use_Option_Store(&store);
  const auto entry = [](const std::string& name, const std::string& work, int kind, int key, int position) {
    return app_core::Bookmark_Entry(app_core::TBookmark{name, work, kind, key, position, 0});
  };
  app_core::Bookmark_List() = std::string(1, '\xFF') + entry("John 3:16", "King James Version", 3, john_3_16, 0) +
                              '\xFF' + entry("Gone", "Removed Work", 9, 7, 2) + '\xFF' +
                              entry("Grace", "Scofield Notes", 9, john_3, 5);
  make_panel();
  std::vector<std::string> messages;
  std::vector<Call> bookmarks;
  panel->Show_Message = [&messages](const std::string& text, int32_t help) {
    messages.push_back(text + " #" + std::to_string(help));
  };
  panel->Open_Bookmark = [&bookmarks](int32_t work, uint8_t kind, int32_t key, int32_t position, int32_t) {
    bookmarks.push_back({work, kind, key, std::to_string(position)});
    return true;
  };
  panel->Menu->Open_Sub_Menu(panel->Bookmarks_Index);
  QListWidget* list = panel->Subpanels->Bookmarks_List_Box;
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
  EXPECT_EQ(lines, (std::vector<std::string>{"John 3:16\tKing James Version", "Gone\tRemoved Work",
                                             "Grace\tScofield Notes"}));
  EXPECT_FALSE(panel->Remove_Bookmark_Button->isEnabled());
  EXPECT_EQ(panel->Add_Bookmark_Button->text().toStdString(), "Add bookmark at this location");
  EXPECT_EQ(panel->Add_Bookmark_Button->Command, (app_core::TCommand_Id{app_core::GLOBAL_COMMANDS, 241}));

  panel->Bookmark_Click(0);
  panel->Bookmark_Click(2);
  panel->Bookmark_Click(1);
  EXPECT_EQ(bookmarks, (std::vector<Call>{{kjv, DK_Bible, john_3_16, "0"}, {scofield, 9, john_3, "5"}}));
  EXPECT_EQ(messages, std::vector<std::string>{"Reference Work is not available! #3980"});
  EXPECT_EQ(list->count(), 3);

  list->setCurrentRow(1);
  EXPECT_TRUE(panel->Remove_Bookmark_Button->isEnabled());
  panel->Remove_Bookmark_Button->click();
  const std::string kept = std::string(1, '\xFF') + entry("John 3:16", "King James Version", 3, john_3_16, 0) +
                           '\xFF' + entry("Grace", "Scofield Notes", 9, john_3, 5);
  EXPECT_EQ(app_core::Bookmark_List(), kept);
  EXPECT_EQ(store.texts["Bookmarks"], kept);
  EXPECT_EQ(list->count(), 2) << "the list follows the saved bookmarks";
  EXPECT_FALSE(panel->Remove_Bookmark_Button->isEnabled());
}

}  // namespace

// Keys of the sub-panels: Esc gives the focus back to the current pane from every key edit and
// the Media tree; Up and Down move the shown book-name list within its ends while the edit holds
// text; in the Topics edit any key but Enter shows the topic list and Up and Down move its
// selection; Enter with a disabled first button takes the shown topic list's entry and opens it;
// in the topic list Enter and a double click run the command (a new window with "Rabbit Trail",
// else the current pane) and Esc hides it; a double click hides the media list.
TEST_F(Left_Panel_Works_Test, KeysAndListClicksOfTheSubPanels) {
  install();
  const int32_t easton = add("Easton Dictionary", "Easton", {{DK_Encyclopedia, 1}});
  shelve("ENCYCLOPEDIAS", DK_Encyclopedia, {{easton, DK_Encyclopedia}});
  make_panel();
  int32_t focused = 0;
  panel->Focus_Content = [&focused] { ++focused; };
  const auto key = [](QWidget* target, int code, const QString& text = QString()) {
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, text);
    return QApplication::sendEvent(target, &event);
  };
  app_shell::TSubpanels1& f = *panel->Subpanels;

  // Esc, and keys that do nothing here.
  const struct {
    const char* name;
    QWidget* target;
    int code;
    int32_t focused;
  } escapes[] = {
      {"Esc in the Bibles edit", f.Bible_Edit, Qt::Key_Escape, 1},
      {"Esc in the Commentary edit", f.Commentary_Edit, Qt::Key_Escape, 1},
      {"Esc in the Greek/Hebrew edit", f.Greek_Hebrew_Edit, Qt::Key_Escape, 1},
      {"Esc in the Topics edit", f.Topic_Edit, Qt::Key_Escape, 1},
      {"Esc in the Media edit", f.Media_Edit, Qt::Key_Escape, 1},
      {"Esc in the Media tree", panel->Media_Tree, Qt::Key_Escape, 1},
      {"Down in the empty Bibles edit", f.Bible_Edit, Qt::Key_Down, 0},
      {"Enter in the empty Bibles edit (first button disabled)", f.Bible_Edit, Qt::Key_Return, 0},
  };
  for (const auto& c : escapes) {
    SCOPED_TRACE(c.name);
    focused = 0;
    opened.clear();
    key(c.target, c.code);
    EXPECT_EQ(focused, c.focused);
    EXPECT_TRUE(opened.empty());
  }

  // Up and Down in the Bibles edit move the book-name list, stopping at its ends.
  f.Bible_Edit->setText("ge");
  ASSERT_TRUE(panel->Bible_Book_List->isVisible());
  const int first_ge = panel->Bible_Book_List->currentRow();
  ASSERT_GT(first_ge, 0);
  const int last = panel->Bible_Book_List->count() - 1;
  const struct {
    int start, code, expected;
  } moves[] = {{first_ge, Qt::Key_Down, first_ge + 1}, {first_ge, Qt::Key_Up, first_ge - 1},
               {0, Qt::Key_Up, 0}, {last, Qt::Key_Down, last}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.start);
    panel->Bible_Book_List->setCurrentRow(m.start);
    key(f.Bible_Edit, m.code);
    EXPECT_EQ(panel->Bible_Book_List->currentRow(), m.expected);
    EXPECT_EQ(f.Bible_Edit->text().toStdString(), "ge");
  }

  // The Topics edit: a letter shows the hidden topic list and reaches the edit; Up and Down move
  // the list's selection within its three entries.
  auto* topics = dynamic_cast<app_shell::TCustomVirtualListBox*>(panel->Topic_List);
  ASSERT_NE(topics, nullptr);
  const std::vector<std::string> entries = {"AARON", "ABRAHAM", "ADAM"};
  topics->Set_OnGetString([&entries](QObject*, int32_t index, std::string& text) { text = entries[size_t(index)]; });
  topics->Set_Count(3);
  topics->hide();
  panel->Menu->Open_Sub_Menu(panel->Topics_Index);
  key(f.Topic_Edit, Qt::Key_A, "a");
  EXPECT_TRUE(topics->isVisible());
  // It drops down below the edit over the rest of the sub-panel, leaving the menu's captions
  // above and below uncovered.
  EXPECT_GE(topics->y(), f.Topic_Edit->mapTo(panel.get(), QPoint(0, f.Topic_Edit->height())).y());
  const QWidget* frame = sub(panel->Topics_Index).Panel;
  EXPECT_LE(topics->geometry().bottom(), frame->mapTo(panel.get(), QPoint(0, frame->height())).y());
  EXPECT_EQ(f.Topic_Edit->text().toStdString(), "a");
  for (auto [code, expected] : {std::pair{Qt::Key_Down, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 2},
                                {Qt::Key_Up, 1}}) {
    key(f.Topic_Edit, code);
    EXPECT_EQ(topics->ItemIndex(), expected);
  }
  // Enter with the first button disabled: the selected entry goes into the edit and opens.
  const int32_t abraham = app_core::Parse_Reference_For_Kind("ABRAHAM", easton, DK_Encyclopedia);
  opened.clear();
  ASSERT_FALSE(sub(panel->Topics_Index).Go_Button->isEnabled());
  key(f.Topic_Edit, Qt::Key_Return);
  EXPECT_EQ(f.Topic_Edit->text().toStdString(), "ABRAHAM");
  EXPECT_EQ(opened, (std::vector<Call>{{easton, DK_Encyclopedia, abraham, ""}}));

  // Enter and a double click in the topic list.
  const struct {
    const char* name;
    bool double_click, rabbit_trail, pane;
    std::vector<Call> opened, replaced;
  } commands[] = {
      {"Enter, current pane", false, false, true, {}, {{easton, DK_Encyclopedia, abraham, "pane"}}},
      {"Enter, Rabbit Trail", false, true, true, {{easton, DK_Encyclopedia, abraham, ""}}, {}},
      {"double click, current pane", true, false, true, {}, {{easton, DK_Encyclopedia, abraham, "pane"}}},
      {"double click, no pane", true, false, false, {{easton, DK_Encyclopedia, abraham, ""}}, {}},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    opened.clear();
    replaced.clear();
    has_pane = c.pane;
    app_core::Preferences().Rabbit_Trail = c.rabbit_trail;
    topics->show();
    if (c.double_click) {
      const QPointF at(5, 2);
      QMouseEvent press(QEvent::MouseButtonDblClick, at, topics->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      QApplication::sendEvent(topics, &press);
    } else {
      key(topics, Qt::Key_Return);
    }
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(replaced, c.replaced);
  }
  app_core::Preferences().Rabbit_Trail = false;
  key(topics, Qt::Key_Escape);
  EXPECT_FALSE(topics->isVisible());

  // A double click in the media list hides it.
  panel->Menu->Open_Sub_Menu(panel->Media_Index);
  panel->Media_List->show();
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(3, 3), panel->Media_List->mapToGlobal(QPointF(3, 3)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(panel->Media_List, &twice);
  EXPECT_FALSE(panel->Media_List->isVisible());
}

// A single click on a Media node acts only once the click's own handling is over (at once while
// the panel is updating); a node the tree no longer holds when the timer fires is dropped; a
// double click acts at once and then runs the Media first button when it is enabled; a click on
// a Topics node selects it at once.
TEST_F(Left_Panel_Works_Test, ClicksOnTopicAndMediaNodesAreDeferred) {
  const int32_t easton = add("Easton Dictionary", "Easton", {{DK_Encyclopedia, 1}});
  const int32_t torrey = add("Torrey Topics", "Torrey", {{DK_Encyclopedia, 1}});
  const int32_t atlas = add("Bible Atlas", "Atlas", {{DK_Map, 1}, {DK_Map, 2}});
  shelve("ENCYCLOPEDIAS", DK_Encyclopedia, {{easton, DK_Encyclopedia}, {torrey, DK_Encyclopedia}});
  shelve("MAPS", DK_Map, {{atlas, DK_Map}});
  make_panel();
  const auto maps = [this] { return static_cast<app_shell::TXTree_Node*>(panel->Media_Tree->topLevelItem(0)); };
  const auto leaf = [&maps] { return maps()->Child_Node(0)->Child_Node(1); };
  const int32_t leaf_key =
      app_core::Reference_Work_List().Get_Item(atlas)->Key_Of_Text(leaf()->Caption(), DK_Map);
  const struct {
    const char* name;
    bool updating, refill_before_timer, heading;
    bool acts_at_once, acts_later;
  } singles[] = {
      {"a click", false, false, false, false, true},
      {"a click while updating", true, false, false, true, true},
      {"a click on a node refilled away", false, true, false, false, false},
  };
  for (const auto& c : singles) {
    SCOPED_TRACE(c.name);
    panel->Fill_Media();
    app_shell::TXTree_Node* node = leaf();
    panel->Updating = c.updating;
    panel->Media_Click(node);
    panel->Updating = false;
    EXPECT_EQ(panel->Media_Tree->Last_Node == node, c.acts_at_once);
    if (c.refill_before_timer) panel->Fill_Media();
    QApplication::processEvents();
    if (c.acts_later) {
      EXPECT_EQ(panel->Media_Tree->Last_Node, node);
      EXPECT_EQ(panel->Media_Tree->currentItem(), node);
      EXPECT_TRUE(sub(panel->Media_Index).Go_Button->isEnabled());
    } else {
      EXPECT_NE(panel->Media_Tree->Last_Node, node);
    }
  }

  // Double clicks: a map leaf opens in a new window (after its action enabled the buttons); a
  // heading opens nothing.
  const struct {
    const char* name;
    bool on_leaf;
    std::vector<Call> opened;
  } doubles[] = {
      {"a map leaf", true, {{atlas, DK_Map, leaf_key, ""}}},
      {"a heading", false, {}},
  };
  for (const auto& c : doubles) {
    SCOPED_TRACE(c.name);
    panel->Fill_Media();
    opened.clear();
    app_shell::TXTree_Node* node = c.on_leaf ? leaf() : maps();
    panel->Media_Click(node);
    panel->Media_Double_Click(node);
    EXPECT_EQ(panel->Media_Tree->Last_Node, node);
    EXPECT_EQ(opened, c.opened);
    QApplication::processEvents();
    EXPECT_EQ(opened, c.opened);
  }

  // Enter in the Media tree runs the first button while it is enabled (a map leaf chosen), and
  // nothing on a heading.
  for (bool on_leaf : {true, false}) {
    SCOPED_TRACE(on_leaf ? "Enter on a map leaf" : "Enter on a heading");
    panel->Fill_Media();
    panel->Updating = true;
    panel->Media_Click(on_leaf ? leaf() : maps());
    panel->Updating = false;
    opened.clear();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(panel->Media_Tree, &enter);
    const std::vector<Call> expected = on_leaf ? std::vector<Call>{{atlas, DK_Map, leaf_key, ""}} : std::vector<Call>{};
    EXPECT_EQ(opened, expected);
  }

  // A click on a Topics node selects it at once and it becomes the tree's current work.
  auto* second = static_cast<app_shell::TXTree_Node*>(panel->Topics_Tree->topLevelItem(1));
  ASSERT_NE(second, nullptr);
  panel->Topic_Click(second);
  EXPECT_EQ(panel->Topics_Tree->currentItem(), second);
  QApplication::processEvents();
  EXPECT_EQ(panel->Topics_Tree->Last_Node, second);
  EXPECT_EQ(second->Record->Work, torrey);
}

namespace {

// Topic lists made by the engine from the works' topic tables (the engine's topic database made
// as its start-up makes it, each work registered with it): the Topics sub-panel lists the first
// work's topics with text, sorted; typing selects the first topic that begins with the text (else
// the one before the first that sorts after it) and enables the buttons only for a listed topic;
// Up and Down move in the list within its ends, taking each entry into the edit; Enter on a listed
// topic runs the first button, Enter with the buttons disabled takes the list's entry and opens the
// work there; choosing another work lists its own topics.
TEST_F(Left_Panel_Works_Test, TheTopicListTheEngineMakesFollowsTheKeys) {
  TopicDatabase = _create_topicdb(Cache, ReferenceWorkManager, UintConverter);
  ASSERT_NE(TopicDatabase, nullptr);
  TopicDatabase->initialize();
  const int32_t easton = add("Easton Dictionary", "Easton", {});
  const int32_t torrey = add("Torrey Topics", "Torrey", {});
  const auto topics = [this](int32_t work, const std::vector<std::string>& names, const std::string& untexted) {
    app_core::TReference_Work_Info* info = app_core::Reference_Work_List().Get_Item(work);
    for (const std::string& name : names)
      works.work(uint32_t(info->Engine_Index()))
          ->put(uint32_t(Data_Kind_Section(DK_Encyclopedia)), info->Define_Topic(name), "x");
    // A topic named in the work without an article: not listed.
    if (!untexted.empty()) info->Define_Topic(untexted);
    Treference_work handle{uint32_t(info->Engine_Index())};
    TopicDatabase->install(&handle);
  };
  topics(easton, {"ADAM", "AARON", "ABRAHAM"}, "ABEL");
  topics(torrey, {"MOSES"}, "");
  shelve("ENCYCLOPEDIAS", DK_Encyclopedia, {{easton, DK_Encyclopedia}, {torrey, DK_Encyclopedia}});
  make_panel();
  app_shell::TSubpanels1& f = *panel->Subpanels;
  auto* list = dynamic_cast<app_shell::TCustomVirtualListBox*>(panel->Topic_List);
  ASSERT_NE(list, nullptr);
  const auto entries = [list] {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list->Count(); ++i) {
      std::string text;
      list->Get_Item_String(i, text);
      out.push_back(text);
    }
    return out;
  };
  EXPECT_EQ(entries(), (std::vector<std::string>{"AARON", "ABRAHAM", "ADAM"}));
  panel->Menu->Open_Sub_Menu(panel->Topics_Index);
  const auto key = [](QWidget* target, int code, const QString& text = QString()) {
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, text);
    return QApplication::sendEvent(target, &event);
  };
  const app_shell::TSub_Panel& topics_panel = sub(panel->Topics_Index);

  // Typing: the list follows, the buttons only for a listed topic.
  const struct {
    const char* typed;
    int32_t selected;
    bool enabled;
  } typings[] = {{"ab", 1, false}, {"Abraham", 1, true}, {"ad", 2, false}, {"aa", 0, false}, {"abel", 0, false}};
  for (const auto& t : typings) {
    SCOPED_TRACE(t.typed);
    f.Topic_Edit->setText(t.typed);
    EXPECT_EQ(list->ItemIndex(), t.selected);
    EXPECT_EQ(topics_panel.Go_Button->isEnabled(), t.enabled);
    EXPECT_EQ(topics_panel.New_Button->isEnabled(), t.enabled);
  }

  // Up and Down in the edit walk the shown list within its ends; each entry reached goes into the
  // edit quietly, and a listed topic enables the buttons.
  f.Topic_Edit->setText("aa");
  key(f.Topic_Edit, Qt::Key_Down);
  EXPECT_TRUE(list->isVisible());
  const struct {
    int code;
    int32_t selected;
    const char* text;
  } steps[] = {{Qt::Key_Up, 0, "AARON"},   {Qt::Key_Up, 0, "AARON"},  {Qt::Key_Down, 1, "ABRAHAM"},
               {Qt::Key_Down, 2, "ADAM"}, {Qt::Key_Down, 2, "ADAM"}, {Qt::Key_Up, 1, "ABRAHAM"}};
  for (const auto& step : steps) {
    key(f.Topic_Edit, step.code);
    EXPECT_EQ(list->ItemIndex(), step.selected);
    EXPECT_EQ(f.Topic_Edit->text().toStdString(), step.text);
    EXPECT_TRUE(topics_panel.Go_Button->isEnabled());
  }
  const int32_t abraham = app_core::Parse_Reference_For_Kind("ABRAHAM", easton, DK_Encyclopedia);
  // Enter on a listed topic: the first button.
  opened.clear();
  key(f.Topic_Edit, Qt::Key_Return);
  EXPECT_EQ(opened, (std::vector<Call>{{easton, DK_Encyclopedia, abraham, ""}}));
  // The command hid the list: Enter with the buttons disabled leaves the typed head alone.
  EXPECT_FALSE(list->isVisible());
  f.Topic_Edit->setText("ad");
  opened.clear();
  key(f.Topic_Edit, Qt::Key_Return);
  EXPECT_EQ(f.Topic_Edit->text().toStdString(), "ad");
  EXPECT_TRUE(opened.empty());
  // Typed again (the list shows with the key): the list's entry goes into the edit and opens.
  f.Topic_Edit->setText("a");
  key(f.Topic_Edit, Qt::Key_D, "d");
  ASSERT_TRUE(list->isVisible());
  ASSERT_FALSE(topics_panel.Go_Button->isEnabled());
  key(f.Topic_Edit, Qt::Key_Return);
  EXPECT_EQ(f.Topic_Edit->text().toStdString(), "ADAM");
  EXPECT_EQ(opened, (std::vector<Call>{{easton, DK_Encyclopedia,
                                        app_core::Parse_Reference_For_Kind("ADAM", easton, DK_Encyclopedia), ""}}));

  // Another work: its own list.
  panel->Topics_Tree->setCurrentItem(panel->Topics_Tree->topLevelItem(1));
  EXPECT_EQ(entries(), std::vector<std::string>{"MOSES"});
}

// The Greek/Hebrew works of a richer set: besides install()'s lexicon and dictionary (with three
// entries now), an interlinear, an expository dictionary without lexicon data of its own, and a
// dictionary whose stored data is the dictionary itself (its word list is its marker names).
class Greek_Hebrew_Choice_Test : public Left_Panel_Works_Test {
 protected:
  void SetUp() override {
    install();
    works.add_names(engine_id(dictionary), SECTION_DICTIONARY_ENTRIES, {"AARON", "ABEL", "ABRAHAM"});
    markers = add("Word Markers", "Markers", {{DK_Dictionary, 0}});
    works.put_u32s(engine_id(markers), SECTION_GENERAL_DATA, 15, {uint32_t(Data_Kind_Section(DK_Dictionary))});
    works.add_names(engine_id(markers), SECTION_DICTIONARY_ENTRIES, {"ENTRY"});
    works.add_names(engine_id(markers), SECTION_MARKER_NAMES, {"ALPHA", "OMEGA"});
    interlinear = add("Greek Interlinear", "GIL", {{DK_Interlinear, john_3_16}});
    add("Expository OT", app_shell::EXPOSITORY_OT_SHORT_NAME, {});
    app_core::TCategory_Entry_List* shelf =
        app_core::Category_List().Get_Item(app_core::Category_List().Find_Kind(DK_Lexicon))->Bookshelf;
    shelf->Add_Entry(interlinear, DK_Interlinear, 0, 0, "entry");
    shelf->Add_Entry(markers, DK_Dictionary, 0, 0, "entry");
    make_panel();
    panel->Menu->Open_Sub_Menu(panel->Greek_Hebrew_Index);
  }
  static uint32_t engine_id(int32_t work) {
    return uint32_t(app_core::Reference_Work_List().Get_Item(work)->Engine_Index());
  }
  app_shell::TXTree_Node* node(const std::string& caption) {
    for (QTreeWidgetItemIterator it(panel->Greek_Hebrew_Tree); *it; ++it)
      if ((*it)->text(0).toStdString() == caption) return static_cast<app_shell::TXTree_Node*>(*it);
    ADD_FAILURE() << "no node " << caption;
    return nullptr;
  }
  app_shell::TCustomVirtualListBox* word_list() {
    return dynamic_cast<app_shell::TCustomVirtualListBox*>(panel->Word_List);
  }
  std::vector<std::string> word_rows() {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < word_list()->Count(); ++i) rows.push_back(panel->Word_String(i));
    return rows;
  }
  std::string label() { return panel->Subpanels->Greek_Hebrew_Label->text().toStdString(); }
  int32_t markers = -1, interlinear = -1;
};

// Clicking a node (deferred, or at once by a double click) sets the label above the edit; a
// dictionary's keys fill the word list, which its button shows; the testament switch follows the
// lexicon's testament, and an expository work without lexicon data forces its "no data" image.
TEST_F(Greek_Hebrew_Choice_Test, ChoosingANodeSetsTheLabelTheWordListAndTheSwitch) {
  // The word-list button shows the list, and the keys marked again after it hide it while the edit
  // is empty; with a word typed it stays.
  const struct {
    const char* caption;
    const char* text;
    bool double_click;
    const char* label;
    bool words_button, words_shown;
    std::vector<std::string> words;
    bool switch_enabled;
    int32_t switch_down;  // -1: left as it was
    int32_t forced_image;  // -1: left as it was
  } cases[] = {
      {"Strong's Hebrew", "", false, "Type a Strongs number", false, false, {}, false, 0, 0},
      {"Expository OT", "", false, "Type a Strongs number", false, false, {}, false, -1, 5},
      {"Bible Dictionary", "ab", false, "Type a word", true, true, {"AARON", "ABEL", "ABRAHAM"}, false, -1, -1},
      {"Word Markers", "ab", true, "Type a word", true, true, {"ALPHA", "OMEGA"}, false, -1, -1},
      {"Bible Dictionary", "", false, "Type a word", true, false, {"AARON", "ABEL", "ABRAHAM"}, false, -1, -1},
      {"Greek Interlinear", "ab", false, "Type a reference", false, false, {}, false, -1, -1},
      {"Strong's Hebrew", "", true, "Type a Strongs number", false, false, {}, false, 0, 0},
  };
  app_shell::TVLDR_Speed_Button* sw = panel->Greek_Hebrew_Switch;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " with \"" + c.text + "\"" + (c.double_click ? " (double click)" : ""));
    panel->Greek_Hebrew_Tree->setCurrentItem(node("By Verse"));
    panel->Subpanels->Greek_Hebrew_Edit->setText(c.text);
    sw->setChecked(true);
    sw->setEnabled(true);
    panel->Subpanels->Greek_Hebrew_Label->setText("-");
    app_shell::TXTree_Node* chosen = node(c.caption);
    if (c.double_click) {
      panel->Greek_Hebrew_Double_Click(chosen);
    } else {
      panel->Greek_Hebrew_Click(chosen);
      EXPECT_EQ(label(), "-");  // the click acts once its own handling is over
      QApplication::processEvents();
    }
    EXPECT_EQ(panel->Greek_Hebrew_Tree->currentItem(), chosen);
    EXPECT_EQ(panel->Greek_Hebrew_Tree->Last_Node, chosen);
    EXPECT_EQ(label(), c.label);
    EXPECT_EQ(panel->Word_List_Button->isEnabled(), c.words_button);
    EXPECT_EQ(panel->Word_List->isVisible(), c.words_shown);
    EXPECT_EQ(word_rows(), c.words);
    EXPECT_EQ(sw->isEnabled(), c.switch_enabled);
    if (c.switch_down >= 0) EXPECT_EQ(sw->isChecked(), c.switch_down != 0);
    if (c.forced_image >= 0) EXPECT_EQ(sw->Forced_Image, c.forced_image);
  }
}

// Typing a word walks the shown word list to the first entry it begins; a text no entry begins
// leaves the list as it was, an empty one hides it; a click in the list takes its entry quietly
// and the buttons follow. Marking the current pane's work loads a dictionary's keys and empties
// the list for any other kind.
TEST_F(Greek_Hebrew_Choice_Test, TheWordListFollowsTheTypingAndTheMarkedWork) {
  panel->Greek_Hebrew_Tree->setCurrentItem(node("Bible Dictionary"));
  app_shell::TLeft_Edit* edit = panel->Subpanels->Greek_Hebrew_Edit;
  const struct {
    const char* text;
    bool shown;
    int32_t row;
    bool buttons;
  } typed[] = {
      {"ab", true, 1, false},     {"abr", true, 2, false}, {"Abraham", true, 2, true},
      {"zz", true, 2, false},     // no entry begins so: the list stays
      {"", false, -1, false},     {"a", true, 0, false},
  };
  for (const auto& c : typed) {
    SCOPED_TRACE(c.text);
    edit->setText(c.text);
    EXPECT_EQ(panel->Word_List->isVisible(), c.shown);
    if (c.shown) EXPECT_EQ(word_list()->ItemIndex(), c.row);
    EXPECT_EQ(sub(panel->Greek_Hebrew_Index).Go_Button->isEnabled(), c.buttons);
  }
  // A click on ABEL: the edit takes it without its change handler, the buttons follow the list.
  panel->Text_Typed = false;
  word_list()->SetItemIndex(1);
  EXPECT_EQ(edit->text().toStdString(), "ABEL");
  EXPECT_FALSE(panel->Text_Typed);
  EXPECT_TRUE(sub(panel->Greek_Hebrew_Index).Go_Button->isEnabled());
  EXPECT_TRUE(sub(panel->Greek_Hebrew_Index).New_Button->isEnabled());
  {
    const QSignalBlocker quiet(edit);
    edit->setText("abe");
  }
  panel->Update_Word_Buttons();
  EXPECT_FALSE(sub(panel->Greek_Hebrew_Index).Go_Button->isEnabled());

  // Choosing a work of another kind empties and hides the list.
  panel->Greek_Hebrew_Tree->setCurrentItem(node("Strong's Hebrew"));
  EXPECT_TRUE(word_rows().empty());
  EXPECT_FALSE(panel->Word_List->isVisible());

  // Following the current pane.
  windows = 1;
  const struct {
    uint8_t kind;
    const char* text;
    int32_t work;
    std::vector<std::string> words;
  } marked[] = {
      {DK_Dictionary, "ALPHA", markers, {"ALPHA", "OMEGA"}},
      {DK_Lexicon, "OT:1", hebrew, {}},
      {DK_Dictionary, "ABEL", dictionary, {"AARON", "ABEL", "ABRAHAM"}},
      {DK_Interlinear, "John 3:16", interlinear, {}},
  };
  for (const auto& c : marked) {
    SCOPED_TRACE(c.text);
    panel->Sync_To_Pane(c.kind, c.text, "", c.work, -1);
    EXPECT_EQ(word_rows(), c.words);
    EXPECT_EQ(panel->Word_List_Button->isEnabled(), c.kind == DK_Dictionary);
    EXPECT_FALSE(panel->Word_List->isVisible());  // the panel following a pane shows no list
  }
}

// Choosing a Greek/Hebrew work moves a current pane that shows its kind there, at the typed key;
// a pane of another kind, or a work that cannot show the typed key, stays. (The test engine reads
// no Strong's numbers, so no lexicon key is typed here.)
TEST_F(Greek_Hebrew_Choice_Test, ChoosingANodeMovesAPaneThatShowsItsKind) {
  has_pane = true;
  TLeft_Panel::TPane_Place shown;
  panel->Pane_Place = [&shown](QWidget*, TLeft_Panel::TPane_Place& place) {
    place = shown;
    return true;
  };
  const struct {
    const char* caption;
    const char* text;
    uint8_t pane_kind;
    std::vector<Call> replaced;
  } cases[] = {
      {"Strong's Hebrew", "", DK_Dictionary, {}},
      {"Bible Dictionary", "ABEL", DK_Dictionary, {{dictionary, DK_Dictionary, 1, "pane"}}},
      {"Bible Dictionary", "nowhere", DK_Dictionary, {}},  // no key of the work: not available
      {"Greek Interlinear", "John 3:16", DK_Interlinear, {{interlinear, DK_Interlinear, john_3_16, "pane"}}},
      {"Greek Interlinear", "John 3:16", DK_Bible, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " at " + c.text);
    shown = {};
    panel->Greek_Hebrew_Tree->setCurrentItem(node("By Verse"));  // a heading moves nothing
    panel->Subpanels->Greek_Hebrew_Edit->setText(c.text);
    replaced.clear();
    shown.Kind = c.pane_kind;
    shown.Work = kjv;
    panel->Greek_Hebrew_Tree->setCurrentItem(node(c.caption));
    EXPECT_EQ(replaced, c.replaced);
    EXPECT_EQ(panel->Subpanels->Greek_Hebrew_Edit->selectedText().toStdString(), c.text);
  }
}

// Moving through the Books tree: the buttons run on a work or a place in its outline; a current
// pane that shows the same book moves to the chosen place, one that shows another book or another
// kind stays; choosing the node already chosen does nothing.
TEST_F(Left_Panel_Works_Test, MovingThroughABooksOutlineMovesThePaneThatShowsTheBook) {
  const int32_t pilgrim = add("Pilgrim's Progress", "Pilgrim", {{DK_Book, 7}});
  const int32_t institutes = add("Institutes", "Institutes", {{DK_Book, 3}});
  // The books' outlines, which their nodes open into.
  for (auto [work, paths] : {std::pair{pilgrim, std::vector<std::string>{"\\Chapter 1", "\\Chapter 2"}},
                             std::pair{institutes, std::vector<std::string>{"\\Book I"}}}) {
    const uint32_t id = uint32_t(app_core::Reference_Work_List().Get_Item(work)->Engine_Index());
    works.work(id)->set_read_only_flag(false);
    Toutline_interface_api* outline = app_core::Get_Engine().outline_interface(id);
    ASSERT_NE(dynamic_cast<Toutline_interface*>(outline), nullptr);
    for (const std::string& path : paths) dynamic_cast<Toutline_interface*>(outline)->force_id(path.c_str());
    app_core::Destroy_Engine_Object(outline);
    works.work(id)->set_read_only_flag(true);
  }
  const int32_t books = app_core::Category_List().Add_Category(false, "BOOKS", DK_Book);
  app_core::Category_List().Get_Item(books)->Bookshelf->Add_Entry(pilgrim, DK_Book, 0, 0, "Pilgrim's Progress");
  app_core::Category_List().Get_Item(books)->Bookshelf->Add_Entry(institutes, DK_Book, 0, 0, "Institutes");
  make_panel();
  has_pane = true;
  TLeft_Panel::TPane_Place shown;
  panel->Pane_Place = [&shown](QWidget*, TLeft_Panel::TPane_Place& place) {
    place = shown;
    return true;
  };
  app_shell::TXTree_View* tree = panel->Books_Tree;
  ASSERT_EQ(Dump(tree), (std::vector<std::string>{"Pilgrim's Progress", "  ", "Institutes", "  ", ""}));
  auto* book = static_cast<app_shell::TXTree_Node*>(tree->topLevelItem(0));
  auto* other = static_cast<app_shell::TXTree_Node*>(tree->topLevelItem(1));
  auto* root = static_cast<app_shell::TXTree_Node*>(tree->topLevelItem(2));
  // A place in the first book's outline.
  book->setExpanded(true);
  ASSERT_EQ(Dump(tree), (std::vector<std::string>{"Pilgrim's Progress", "  Chapter 1", "  Chapter 2", "Institutes", "  ", ""}));
  auto* chapter = book->Child_Node(1);
  const int32_t first_key = int32_t(app_core::Reference_Work_List().Get_Item(pilgrim)->First_Key(DK_Book));
  const int32_t chapter_key = app_core::Reference_Work_List().Get_Item(pilgrim)->Key_Of_Text("\\Chapter 2", DK_Book);
  ASSERT_GE(chapter_key, 0);
  const struct {
    const char* name;
    app_shell::TXTree_Node* chosen;
    uint8_t pane_kind;
    int32_t pane_work;
    bool buttons;
    std::vector<Call> replaced;
  } cases[] = {
      {"the book shown", book, DK_Book, pilgrim, true, {{pilgrim, DK_Book, first_key, "pane"}}},
      {"a place in its outline", chapter, DK_Book, pilgrim, true, {{pilgrim, DK_Book, chapter_key, "pane"}}},
      {"another book", other, DK_Book, pilgrim, true, {}},
      {"a pane of another kind", book, DK_Bible, pilgrim, true, {}},
      {"the empty root", root, DK_Book, pilgrim, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    replaced.clear();
    shown.Kind = c.pane_kind;
    shown.Work = c.pane_work;
    tree->setCurrentItem(c.chosen);
    EXPECT_EQ(tree->Last_Node, c.chosen);
    EXPECT_EQ(replaced, c.replaced);
    EXPECT_EQ(sub(panel->Books_Index).Go_Button->isEnabled(), c.buttons);
    EXPECT_EQ(sub(panel->Books_Index).New_Button->isEnabled(), c.buttons);
  }
  EXPECT_EQ(first_key, 7);
  // The node already chosen: nothing moves.
  shown.Kind = DK_Book;
  tree->setCurrentItem(book);
  replaced.clear();
  panel->Book_Tree_Change(book);
  EXPECT_TRUE(replaced.empty());
}

// Work names are stored in the works' code page: the radio buttons and the tree nodes show their
// characters (a pilcrow, typographic quotes, an accent), a node gives its caption back as the
// stored bytes, and a subject typed into the edit reaches the pane in those bytes too.
TEST_F(Left_Panel_Works_Test, StoredNamesShowTheirCharactersAndTypedTextGoesBackInTheCodePage) {
  const struct {
    const char* stored;
    const char16_t* shown;
  } names[] = {{"\xB6 Bible", u"\u00B6 Bible"},
               {"\x93" "Ephrath\x94 Version", u"\u201CEphrath\u201D Version"},
               {"Caf\xE9 Bible", u"Caf\u00E9 Bible"}};
  std::vector<std::pair<int32_t, uint8_t>> bibles, atlases;
  for (size_t i = 0; i < std::size(names); ++i) {
    bibles.emplace_back(add(names[i].stored, "B" + std::to_string(i), {{DK_Bible, gen_1_1}}), DK_Bible);
    atlases.emplace_back(add(std::string(names[i].stored) + " Atlas", "A" + std::to_string(i), {{DK_Map, 1}}), DK_Map);
  }
  shelve("BIBLES", DK_Bible, bibles);
  shelve("MAPS", DK_Map, atlases);
  make_panel();
  const std::vector<QRadioButton*> radios = panel->Radio_Buttons(panel->Subpanels->Version_List_Box);
  ASSERT_EQ(radios.size(), std::size(names));
  panel->Menu->Open_Sub_Menu(panel->Topics_Index);
  auto* maps = static_cast<app_shell::TXTree_Node*>(panel->Media_Tree->topLevelItem(0));
  ASSERT_EQ(maps->childCount(), int(std::size(names)));
  for (size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i].stored);
    const QString shown = QString::fromUtf16(names[i].shown);
    EXPECT_EQ(radios[i]->text(), shown);
    app_shell::TXTree_Node* atlas = maps->Child_Node(int32_t(i));
    EXPECT_EQ(atlas->text(0), shown + " Atlas");
    EXPECT_EQ(atlas->Caption(), std::string(names[i].stored) + " Atlas");
  }

  std::vector<std::string> searched;
  panel->Replace_Work = [&searched](QWidget*, int32_t, uint8_t, int32_t, const std::string& search) {
    searched.push_back(search);
  };
  has_pane = true;
  panel->Media_Tree->setCurrentItem(maps->Child_Node(0));
  for (const auto& name : names) {
    panel->Subpanels->Media_Edit->setText(QString::fromUtf16(name.shown));
    panel->Media_New_Click();
  }
  const std::vector<std::string> stored = {names[0].stored, names[1].stored, names[2].stored};
  EXPECT_EQ(searched, stored);
}

}  // namespace
