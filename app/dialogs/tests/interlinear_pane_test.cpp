// The interlinear over the shipped KJV, its word mapping and the Strong's lexicons, in this
// process: the options dialog's lines, its move buttons, what it stores and loads back, its
// refusal of an empty selection and the Strong's page without the original line; the pane opened
// into a pane of the test's own at a verse: each word with its number, lemma and transliteration,
// the word steps, the Hebrew direction, the lines' order following the options, the notice at a
// verse the Nestle text omits, the verses printed to a PDF file with the source line, and the
// Strong's dictionary layout's lines set in columns by the shipped settings work's tab stops.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "app_core/bible_references.h"
#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "app_core/option_store.h"
#include "app_core/passage_texts.h"
#include "app_core/program_globals.h"
#include "app_core/reference_texts.h"
#include "app_core/reference_work_info.h"
#include "app_core/paragraph_types.h"
#include "app_dialogs/interlinear_options.h"
#include "app_dialogs/interlinear_pane.h"
#include "app_dialogs/nestle_dialog.h"
#include "app_dialogs/strongs_enhanced.h"
#include "app_display/default_printer.h"
#include "app_display/interlinear_iterator.h"
#include "app_display/interlinear_reference_work.h"
#include "app_display/editor.h"
#include "app_display/virtual_editor.h"
#include "app_display/object_types.h"
#include "app_display/paragraph.h"
#include "app_display/display.h"
#include "app_display/strongs_lemma.h"
#include "app_panes/bible_pane.h"
#include "app_panes/fixed_bible_pane.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/command_names.h"
#include "app_script/dispatcher.h"
#include "app_script/global_commands.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "app_script/window_templates.h"
#include "app_shell/pane_parts.h"
#include "app_shell/script_stack.h"
#include "app_shell/window_list.h"
#include "foundation/message_accessors.h"
#include "engine_api/type_api.h"
#include "engine_render/paragraph_type.h"
#include "engine_store/engine_globals.h"
#include "probe_run.h"
#include "search_fixture.h"

namespace {

using namespace search_test;
using app_dialogs::TInterlinear_Options;
using app_script::TVLDR_Control;

const std::string ORIGINAL = "Original Greek/Hebrew", ENGLISH = "English Translation", STRONGS = "Strong's Numbers",
                  TRANSLITERATED = "Transliterated Greek/Hebrew", TEXTUS = "Textus Receptus Strong's Numbers";

using Lines = std::vector<std::string>;

// The pane's next and previous verse commands (the keys Ctrl+D and Ctrl+U).
constexpr int32_t NEXT_VERSE = 27, PREVIOUS_VERSE = 28;

class Recording_Boxes final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t, const std::string&, bool, int32_t,
                           bool&, int32_t) override {
    shown.push_back(text);
    return 1;
  }
  std::vector<std::string> shown;
};

void choose(QListWidget* list, const std::string& line) {
  const QList<QListWidgetItem*> items = list->findItems(QString::fromStdString(line), Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1) << line;
  list->clearSelection();
  const QRect place = list->visualItemRect(items.front());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
}

class Interlinear : public Search_Dialog {
 protected:
  void SetUp() override {
    Search_Dialog::SetUp();
    install_shipped({"KJV_englishmans.KSR", "KJV_mapping.KSR", "StrongsGreek.KSR", "StrongsHebrew.KSR"});
    mapping = app_core::Find_Reference_Work_By_Short_Name("KJVMAP");
    ASSERT_GE(mapping, 0);
    app_core::TCategory_List& categories = app_core::Category_List();
    app_core::TCategory_Entry_List& shelf =
        *categories.Get_Item(categories.Add_Category(false, "GREEK/HEBREW STUDY TOOLS", DK_Lexicon))->Bookshelf;
    for (const char* name : {"StrongsGreek", "StrongsHebrew"})
      shelf.Add_Entry(app_core::Find_Reference_Work_By_Short_Name(name), DK_Lexicon, 0, 0, "");
    shelf.Add_Entry(mapping, DK_Interlinear, 0, 0, "");
    app_shell::Start_Script_Stack();
    app_shell::Start_Window_List();
    app_shell::Start_Pane_Parts();
    app_script::Create_Dispatcher();
    app_script::Install_Global_Commands();
    app_script::Register_Window_Templates();
    // The KJV header of the interlinear window is a fixed Bible pane, built by its template.
    app_panes::Start_Bible_Pane();
    app_panes::Start_Fixed_Bible_Pane();
    app_dialogs::Start_Strongs_Templates();
    app_dialogs::Start_Interlinear_Templates();
    for (int32_t category : {-3, -4, -5, -50, -51}) {
      app_script::TScript_Cell main_form = 0;
      app_script::Execute_Script(category, app_script::Script_Install, nullptr, main_form);
    }
    before_boxes = app_core::Set_Message_Box_Face(&boxes);
    // Each test starts from the built-in options.
    for (const char* path : {"Interlinear", "Strongs"})
      for (const char* list : {"\\Interlinear Selected", "\\Interlinear Available"})
        app_core::Option_Store().Write_String(1, -1, std::string(path) + list, "");
  }
  void TearDown() override {
    panes.clear();
    app_core::Set_Message_Box_Face(before_boxes);
    app_dialogs::Finish_Interlinear_Templates();
    app_dialogs::Finish_Strongs_Templates();
    app_panes::Finish_Fixed_Bible_Pane();
    app_panes::Finish_Bible_Pane();
    app_script::Remove_Global_Commands();
    app_script::Free_Dispatcher();
    app_shell::Finish_Pane_Parts();
    app_script::Free_Script_Class_List();
    app_shell::Finish_Window_List();
    app_shell::Finish_Script_Stack();
    Search_Dialog::TearDown();
  }

  TVLDR_Control* open_pane(const std::string& verse) {
    panes.push_back(std::make_unique<TVLDR_Control>());
    TVLDR_Control* pane = panes.back().get();
    pane->resize(900, 500);
    pane->show();
    app_script::TScript_Open_Record record;
    record.Reference_Work = mapping;
    record.Data_Kind = DK_Interlinear;
    record.Text = verse;
    record.Target = pane;
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
    app_script::Execute_Script(app_script::GLOBAL_CATEGORY, app_dialogs::INTERLINEAR_PANE_BASE_CODE + 7, pane, cell);
    QCoreApplication::processEvents();
    return pane;
  }
  static void send(TVLDR_Control* pane, int32_t number) {
    app_script::TScript_Cell cell = app_script::No_Argument;
    app_script::Execute_Script(app_script::GLOBAL_CATEGORY, app_dialogs::INTERLINEAR_PANE_BASE_CODE + number, pane,
                               cell);
  }
  static bool enabled(const TVLDR_Control* pane, int32_t number) {
    return !pane->Tools_List().Test(app_core::TTools_List::Slot_Of(number), app_core::TTools_List::DISABLED);
  }
  // The first verse the pane shows, as text.
  static std::string verse_text(TVLDR_Control* pane) {
    display::TAbstract_Virtual_Editor& ve = pane->Editor()->Virtual_Editor();
    const int32_t paragraph = std::max(0, ve.Paragraph_Of_Key(ve.Get_Key()));
    ve.Set_Selection_Range(0, ve.Paragraph_Start_Position(paragraph), ve.Paragraph_End_Position(paragraph));
    std::string text = ve.Selection_Text(0, true, false);
    ve.Set_Selection_Range(0, 0, 0);
    return text;
  }
  // The directions of the rows of the first word's block (the block after the verse label's) in
  // the first verse shown: 1 right to left, 0 left to right; four lines and the empty row after
  // the last line's end.
  static std::vector<int32_t> first_word_rows(TVLDR_Control* pane) {
    std::vector<int32_t> directions;
    auto* face = dynamic_cast<display::TVirtual_Editor_Interface*>(&pane->Editor()->Virtual_Editor());
    if (!face || !face->Virtual_Editor()) return directions;
    display::TDisplay& shown = face->Virtual_Editor()->Editor().Display();
    display::TAbstract_Virtual_Editor& ve = pane->Editor()->Virtual_Editor();
    display::TParagraph* verse = shown.Paragraph(std::max(0, ve.Paragraph_Of_Key(ve.Get_Key())));
    if (!verse) return directions;
    int32_t blocks = 0;
    for (int32_t i = 0; i < verse->Buffer().Size(); ++i)
      if (display::TDisplay* block = verse->Buffer().Display_At(i); block && ++blocks == 2) {
        display::TParagraph* lines = block->Paragraph(0);
        for (int32_t row = 1; lines && row <= lines->Row_Count(); ++row)
          directions.push_back(lines->Row(row)->Direction);
        break;
      }
    return directions;
  }
  static void save_picture(QWidget* widget, const std::string& name) {
    const std::string folder = std::string(BUILD_DIR) + "/tests/interlinear";
    std::filesystem::create_directories(folder);
    widget->grab().save(QString::fromStdString(folder + "/" + name + ".png"));
  }

  // The Strong's dictionary by verse over the KJV's word mapping, as the program makes it at start.
  int32_t add_strongs_dictionary() {
    auto* entry = new display::TInterlinear_Reference_Work();
    entry->Set_Name("Strong's Greek/Hebrew Dictionary (by verse)");
    entry->Set_Short_Name("Strong's Dictionary");
    entry->Set_Source_Work(0, mapping);
    entry->Set_Active(true);
    entry->Set_Index(app_core::Reference_Work_List().Count());
    return app_core::Reference_Work_List().Add(entry);
  }

  int32_t mapping = -1;
  Recording_Boxes boxes;
  app_core::TMessage_Box_Face* before_boxes = nullptr;
  std::vector<std::unique_ptr<TVLDR_Control>> panes;
};

// With the KJV's word mapping and the lexicons: the lemma and transliteration lines come from the
// lexicons, the Strong's numbers from the KJV's Strong's work (standing in for the Textus
// Receptus too); no Nestle work, no parsings. The Strong's page never offers the original line.
TEST_F(Interlinear, DefaultLinesFollowTheInstalledWorks) {
  TInterlinear_Options options;
  EXPECT_EQ(options.Selected_Lines(), (Lines{ORIGINAL, ENGLISH, STRONGS, TRANSLITERATED}));
  EXPECT_EQ(options.Available_Lines(), (Lines{TEXTUS}));
  std::unique_ptr<TInterlinear_Options> strongs(TInterlinear_Options::Create_Strongs());
  strongs->Drop_Original_Line();
  strongs->Reset_Values();
  EXPECT_EQ(strongs->Selected_Lines(), (Lines{TRANSLITERATED, STRONGS, ENGLISH}));
  EXPECT_TRUE(strongs->Reverse_Hebrew_Box->isHidden());
  EXPECT_FALSE(strongs->Interlinear_Horizontal_Display());
}

// The move buttons as a user clicks them, and what the dialog stores and loads back.
TEST_F(Interlinear, MoveButtonsOrderTheLinesAndTheOrderIsStored) {
  TInterlinear_Options options;
  options.show();
  choose(options.Interlinear_Selected_List, ORIGINAL);
  EXPECT_TRUE(options.Interlinear_Deselect->isEnabled());
  QTest::mouseClick(options.Interlinear_Deselect, Qt::LeftButton);
  EXPECT_EQ(options.Selected_Lines(), (Lines{ENGLISH, STRONGS, TRANSLITERATED}));
  choose(options.Interlinear_Available, ORIGINAL);
  QTest::mouseClick(options.Interlinear_Select, Qt::LeftButton);
  EXPECT_EQ(options.Selected_Lines(), (Lines{ENGLISH, STRONGS, TRANSLITERATED, ORIGINAL}));
  options.Apply_To_Global();

  TInterlinear_Options loaded;
  loaded.Load_From_Global();
  EXPECT_EQ(loaded.Selected_Lines(), (Lines{ENGLISH, STRONGS, TRANSLITERATED, ORIGINAL}));
  EXPECT_EQ(loaded.Available_Lines(), (Lines{TEXTUS}));

  // A stored selection of two lines puts every other default line into Available.
  app_core::Option_Store().Write_String(1, -1, "Interlinear\\Interlinear Selected", ENGLISH + "|" + ORIGINAL + "|");
  TInterlinear_Options two;
  two.Load_From_Global();
  EXPECT_EQ(two.Selected_Lines(), (Lines{ENGLISH, ORIGINAL}));
  EXPECT_EQ(two.Available_Lines(), (Lines{TEXTUS, STRONGS, TRANSLITERATED}));
}

// Nothing selected: OK and "Save as New Preferences" disabled, and leaving is refused with the
// message.
TEST_F(Interlinear, AnEmptySelectionCannotBeLeft) {
  TInterlinear_Options options;
  bool ok_state = true;
  options.On_Enable_OK = [&](QObject*, bool state) { ok_state = state; };
  options.show();
  QTest::mouseClick(options.Interlinear_Deselect_All, Qt::LeftButton);
  EXPECT_TRUE(options.Selected_Lines().empty());
  EXPECT_FALSE(options.Interlinear_OK_Button->isEnabled());
  EXPECT_FALSE(options.Apply_To_Global_Button->isEnabled());
  EXPECT_FALSE(ok_state);
  EXPECT_FALSE(options.Can_Leave());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], "You must select at least one item");
  QTest::mouseClick(options.Interlinear_Select_All, Qt::LeftButton);
  EXPECT_TRUE(options.Interlinear_OK_Button->isEnabled());
  EXPECT_TRUE(ok_state);
}

// The lexicon's article gives the lemma (its first Greek or Hebrew run) and the transliteration
// (the word after it, on the same line or the next).
TEST_F(Interlinear, LemmaOfArticleText) {
  const struct {
    const char* text;
    bool found;
    const char* headword;
    bool hebrew;
    const char* transliteration;
  } cases[] = {
      {"<START GREEK>\r\n<END GREEK>lo/goj\r\n l\xF3gos log'-os\r\n", true, "lo/goj", false, "l\xF3gos"},
      {"<START HEBREW>\r\n<RTL><END HEBREW>ab\r\n<LTR>\r\n'\xE2""b awb\r\nA primitive", true, "ab", true, "'\xE2""b"},
      {"see <START GREEK>a)gapa/w<END GREEK> agap\xE1\xF4", true, "a)gapa/w", false, "agap\xE1\xF4"},
      {"no language run here", false, "", false, ""},
      {"<START GREEK><END GREEK>", false, "", false, ""},
      {"<START GREEK>\r\n<unclosed", false, "", false, ""},
  };
  for (const auto& c : cases) {
    display::TStrongs_Lemma lemma;
    EXPECT_EQ(display::Lemma_Of_Article_Text(c.text, lemma), c.found) << c.text;
    EXPECT_EQ(lemma.Headword, c.headword) << c.text;
    EXPECT_EQ(lemma.Hebrew, c.hebrew) << c.text;
    EXPECT_EQ(lemma.Transliteration, c.transliteration) << c.text;
  }
}

// John 1:1 shows each English word with its number, lemma and transliteration; the word steps
// move the highlight from number to number and stop at the ends.
TEST_F(Interlinear, PaneShowsTheWordsAndStepsThroughThem) {
  // The lexicons' lemmas of two numbers, one of each testament.
  const struct {
    const char* number;
    const char* headword;
    bool hebrew;
    const char* transliteration;
  } lemmas[] = {{"NT:3056", "lo/goj", false, "l\xF3gos"}, {"OT:7225", "rav[yt", true, "r\xEA'sh\xEEyth"}};
  for (const auto& l : lemmas) {
    display::TStrongs_Lemma lemma;
    EXPECT_TRUE(display::Strongs_Lemma(uint32_t(app_core::Strongs_Number_Key(l.number)), lemma)) << l.number;
    EXPECT_EQ(lemma.Headword, l.headword) << l.number;
    EXPECT_EQ(lemma.Hebrew, l.hebrew) << l.number;
    EXPECT_EQ(lemma.Transliteration, l.transliteration) << l.number;
  }
  TVLDR_Control* pane = open_pane("John 1:1");
  ASSERT_NE(pane->Editor(), nullptr);
  EXPECT_EQ(pane->Reference_Text, "John 1:1");
  const std::string text = verse_text(pane);
  for (const char* part : {"Word", "3056", "lo/goj", "l\xF3gos", "beginning", "746"})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  save_picture(pane, "pane_john_1_1");
  EXPECT_EQ(first_word_rows(pane), (std::vector<int32_t>{0, 0, 0, 0, 0}));

  EXPECT_TRUE(enabled(pane, app_dialogs::INTERLINEAR_PANE_BASE_CODE + app_dialogs::INTERLINEAR_NEXT_WORD));
  std::vector<std::string> words;
  for (int i = 0; i < 4; ++i) {
    send(pane, app_dialogs::INTERLINEAR_NEXT_WORD);
    words.push_back(app_dialogs::Highlighted_Strongs_Text(pane));
  }
  EXPECT_EQ(words, (std::vector<std::string>{"G1722", "G746", "G2258", "G3056"}));
  send(pane, app_dialogs::INTERLINEAR_PREVIOUS_WORD);
  EXPECT_EQ(app_dialogs::Highlighted_Strongs_Text(pane), "G2258");
}

// The highlighted word is painted: against the pane without a highlight, the widest stretch of
// changed columns (the caret's move is a column or two) is one word's block, its lines shown in
// the highlight (here inverted: a third of the box dark at least); the next word's block lies
// further right.
TEST_F(Interlinear, TheHighlightedWordIsPainted) {
  TVLDR_Control* pane = open_pane("John 1:1");
  const QImage plain = pane->grab().toImage();
  const auto changed = [&plain](const QImage& shown, int& dark) {
    std::vector<int> columns(size_t(plain.width()), 0);
    for (int y = 0; y < plain.height(); ++y)
      for (int x = 0; x < plain.width(); ++x)
        if (plain.pixel(x, y) != shown.pixel(x, y)) ++columns[size_t(x)];
    // Stretches of changed columns, gaps of a few columns bridged; the widest is kept.
    int best_left = -1, best_right = -2, left = -1, last = -10;
    for (int x = 0; x < plain.width(); ++x) {
      if (columns[size_t(x)] == 0) continue;
      if (x - last > 4) left = x;
      last = x;
      if (last - left > best_right - best_left) best_left = left, best_right = last;
    }
    QRect box;
    for (int y = 0; y < plain.height(); ++y)
      for (int x = best_left; x >= 0 && x <= best_right; ++x)
        if (plain.pixel(x, y) != shown.pixel(x, y)) box = box.united(QRect(x, y, 1, 1));
    dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x)
        if (qGray(shown.pixel(x, y)) < 96) ++dark;
    return box;
  };
  std::vector<QRect> boxes;
  for (const char* number : {"G1722", "G746"}) {
    send(pane, app_dialogs::INTERLINEAR_NEXT_WORD);
    QCoreApplication::processEvents();
    ASSERT_EQ(app_dialogs::Highlighted_Strongs_Text(pane), number);
    const QImage shown = pane->grab().toImage();
    save_picture(pane, std::string("pane_highlight_") + number);
    int dark = 0;
    const QRect box = changed(shown, dark);
    ASSERT_FALSE(box.isEmpty()) << number << ": nothing painted";
    EXPECT_LT(box.width(), 200) << number;
    EXPECT_GE(box.height(), 40) << number << ": the word's lines";
    EXPECT_GT(dark * 3, box.width() * box.height()) << number;
    boxes.push_back(box);
  }
  EXPECT_GE(boxes[1].left(), boxes[0].right());
}

// Genesis 1:1: the Hebrew lemmas run right to left while "Show Hebrew Right to Left" is on, and the
// word steps change places (the previous word is the one further into the verse); the toggle
// turns the direction back.
TEST_F(Interlinear, HebrewRightToLeftAndItsToggle) {
  TVLDR_Control* pane = open_pane("Genesis 1:1");
  app_dialogs::TInterlinear_Pane_Data* data = app_dialogs::Interlinear_Pane_Data(pane);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->Options->Reverse_Hebrew());
  EXPECT_TRUE(enabled(pane, app_dialogs::INTERLINEAR_PANE_BASE_CODE + app_dialogs::INTERLINEAR_TOGGLE_HEBREW));
  const std::string text = verse_text(pane);
  for (const char* part : {"rav[yt", "r\xEA'sh\xEEyth", "beginning", "7225"})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  save_picture(pane, "pane_genesis_1_1");
  // The lemma's line reads right to left, the English, number and transliteration lines do not.
  EXPECT_EQ(first_word_rows(pane), (std::vector<int32_t>{1, 0, 0, 0, 0}));
  const int32_t previous = app_dialogs::INTERLINEAR_PREVIOUS_WORD, next = app_dialogs::INTERLINEAR_NEXT_WORD;
  const struct {
    int32_t command;
    const char* highlighted;
  } steps[] = {{previous, "H7225"}, {previous, "H430"}, {next, "H7225"}, {previous, "H430"}};
  for (const auto& step : steps) {
    send(pane, step.command);
    EXPECT_EQ(app_dialogs::Highlighted_Strongs_Text(pane), step.highlighted);
  }
  // The toggle reloads the verse and keeps the highlighted word; the steps go on from it.
  send(pane, app_dialogs::INTERLINEAR_TOGGLE_HEBREW);
  EXPECT_EQ(app_dialogs::Highlighted_Strongs_Text(pane), "H430");
  send(pane, next);
  EXPECT_EQ(app_dialogs::Highlighted_Strongs_Text(pane), "H1254");
  send(pane, app_dialogs::INTERLINEAR_TOGGLE_HEBREW);
  EXPECT_EQ(app_dialogs::Highlighted_Strongs_Text(pane), "H1254");
  send(pane, next);
  EXPECT_EQ(app_dialogs::Highlighted_Strongs_Text(pane), "H430");
  send(pane, app_dialogs::INTERLINEAR_TOGGLE_HEBREW);
  EXPECT_FALSE(data->Options->Reverse_Hebrew());
  EXPECT_FALSE(pane->Is_Command_Checked(app_core::TTools_List::Slot_Of(app_dialogs::INTERLINEAR_PANE_BASE_CODE +
                                                                        app_dialogs::INTERLINEAR_TOGGLE_HEBREW)));
  save_picture(pane, "pane_genesis_1_1_left_to_right");
  // A Hebrew word reads right to left in either order of the words.
  EXPECT_EQ(first_word_rows(pane), (std::vector<int32_t>{1, 0, 0, 0, 0}));
  // Left to right the next word is found further into the text.
  send(pane, next);
  const std::string first = app_dialogs::Highlighted_Strongs_Text(pane);
  EXPECT_EQ(first.substr(0, 1), "H");
  send(pane, next);
  send(pane, app_dialogs::INTERLINEAR_PREVIOUS_WORD);
  EXPECT_EQ(app_dialogs::Highlighted_Strongs_Text(pane), first);
}

// The options' order is the order of each word's lines.
TEST_F(Interlinear, TheLinesFollowTheOptionsOrder) {
  TVLDR_Control* pane = open_pane("John 1:1");
  const std::string before = verse_text(pane);
  EXPECT_LT(before.find("lo/goj"), before.find("Word")) << before;
  app_dialogs::TInterlinear_Pane_Data* data = app_dialogs::Interlinear_Pane_Data(pane);
  TInterlinear_Options& options = *data->Options;
  options.show();
  choose(options.Interlinear_Selected_List, ORIGINAL);
  QTest::mouseClick(options.Interlinear_Deselect, Qt::LeftButton);
  choose(options.Interlinear_Available, ORIGINAL);
  QTest::mouseClick(options.Interlinear_Select, Qt::LeftButton);
  options.hide();
  send(pane, app_script::Script_Set_Reference);
  data->Iterator->Set_Key(data->Iterator->Get_Key());
  pane->Editor()->Virtual_Editor().Set_Data_Source(data->Iterator.get());
  const std::string after = verse_text(pane);
  EXPECT_LT(after.find("Word"), after.find("lo/goj")) << after;
}

// At a verse the Nestle text omits the notice is shown once; "Don't show this message again"
// unchecks the warnings and stores that.
TEST_F(Interlinear, NestleNoticeOnceAtAnOmittedVerse) {
  std::vector<std::string> shown;
  app_dialogs::Set_Nestle_Notice_Answer([&](const std::string& reference) {
    shown.push_back(reference);
    return true;
  });
  TVLDR_Control* pane = open_pane("John 1:1");
  const std::string omitted = app_core::Bible_Reference_Text(uint32_t(app_dialogs::NESTLE_OMITTED_KEYS[0]));
  ASSERT_FALSE(omitted.empty());
  for (int i = 0; i < 2; ++i) {
    pane->Set_Reference_Text(omitted);
    app_dialogs::Set_Interlinear_Reference(pane);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{omitted}));
  app_dialogs::TInterlinear_Pane_Data* data = app_dialogs::Interlinear_Pane_Data(pane);
  EXPECT_FALSE(data->Options->Show_Nestle_Warnings->isChecked());
  TInterlinear_Options stored;
  stored.Load_From_Global();
  EXPECT_FALSE(stored.Show_Nestle_Warnings->isChecked());
  stored.Show_Nestle_Warnings->setChecked(true);
  stored.Apply_To_Global();

  app_dialogs::TNestle_Dialog dialog(omitted);
  EXPECT_EQ(dialog.Nestle_Message->text().toStdString(),
            "Because the oldest manuscripts do not contain " + omitted +
                ", the Nestle text omits this verse.  However, it is included in the Textus Receptus.");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "INFORMATION");
}

// The Strong's dictionary by verse, opened as a reader opens it (the program's work of that name,
// a verse): the installed interlinear in one line per word, each line the word's Strong's number
// with the lines of the "Strongs" options (the lemma lines belong to the interlinear layout), under
// a one-verse KJV header with its short caption; the word steps go line by line and reach the
// number whose lexicon article Show Strong's opens. The stored "Strongs" order is the lines'.
TEST_F(Interlinear, StrongsDictionaryByVerseShowsOneLinePerWord) {
  const int32_t dictionary = add_strongs_dictionary();
  EXPECT_TRUE(app_dialogs::Is_Strongs_Dictionary_Work(dictionary));
  EXPECT_FALSE(app_dialogs::Is_Strongs_Dictionary_Work(mapping));
  const auto open_window = [&](const std::string& verse) {
    panes.push_back(std::make_unique<TVLDR_Control>());
    TVLDR_Control* window = panes.back().get();
    window->resize(900, 600);
    window->show();
    app_script::TScript_Open_Record record;
    record.Reference_Work = dictionary;
    record.Data_Kind = DK_Interlinear;
    record.Key = int32_t(app_core::Parse_Bible_Reference(verse));
    record.Target = window;
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
    app_script::Execute_Script(app_script::GLOBAL_CATEGORY, app_dialogs::INTERLINEAR_WINDOW_BASE_CODE + 7, window,
                               cell);
    QCoreApplication::processEvents();
    return window;
  };
  TVLDR_Control* window = open_window("John 1:1");
  app_dialogs::TInterlinear_Window_Data* data = app_dialogs::Interlinear_Window_Data(window);
  ASSERT_NE(data, nullptr);
  TVLDR_Control* pane = data->Interlinear_Pane;
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(window->Raw_Caption(), "Strong's Dictionary");
  // The interlinear works of the pane: the word mapping, not the dictionary's own entry.
  EXPECT_EQ(pane->Work_Index(), mapping);
  app_dialogs::TInterlinear_Pane_Data* pane_data = app_dialogs::Interlinear_Pane_Data(pane);
  ASSERT_NE(pane_data, nullptr);
  EXPECT_TRUE(pane_data->Options->Dictionary_Mode);
  EXPECT_TRUE(pane_data->Options->Strongs_Kind());
  EXPECT_FALSE(pane_data->Options->Interlinear_Horizontal_Display());
  EXPECT_EQ(pane_data->Options->windowTitle().toStdString(), "Strong's Dictionary Display Options");
  EXPECT_FALSE(pane->Caption_Visible());
  // The KJV header: the verse, its short caption, out of the focus order.
  ASSERT_NE(data->KJV_Pane, nullptr);
  EXPECT_GT(data->KJV_Pane->height(), 0);
  EXPECT_NE(data->KJV_Pane->Raw_Caption().find("John 1"), std::string::npos) << data->KJV_Pane->Raw_Caption();
  EXPECT_NE(verse_text(data->KJV_Pane).find("In the beginning was the Word"), std::string::npos);
  EXPECT_GE(pane->y(), data->KJV_Pane->y() + data->KJV_Pane->height());

  save_picture(window, "dictionary_john_1_1");

  // The word steps go line by line, both enabled whatever the position.
  const int32_t next = app_dialogs::INTERLINEAR_PANE_BASE_CODE + app_dialogs::INTERLINEAR_NEXT_WORD,
                previous = app_dialogs::INTERLINEAR_PANE_BASE_CODE + app_dialogs::INTERLINEAR_PREVIOUS_WORD;
  EXPECT_TRUE(enabled(pane, next));
  EXPECT_TRUE(enabled(pane, previous));
  std::vector<std::string> words;
  for (int i = 0; i < 4; ++i) {
    send(pane, app_dialogs::INTERLINEAR_NEXT_WORD);
    words.push_back(app_dialogs::Highlighted_Strongs_Text(pane));
  }
  EXPECT_EQ(words, (std::vector<std::string>{"G1722", "G746", "G2258", "G3056"}));
  display::TAbstract_Virtual_Editor& ve = pane->Editor()->Virtual_Editor();
  const int32_t start = ve.Selection_Start_Offset(2), end = ve.Selection_End_Offset(2);
  EXPECT_EQ(start >> 16, end >> 16) << "the highlight is one line";
  EXPECT_TRUE(enabled(pane, previous));
  save_picture(window, "dictionary_word_g3056");

  // One line per word: the number and the English on the line, no lemma.
  std::string text = verse_text(pane);
  std::vector<std::string> lines;
  for (size_t from = 0; from < text.size();) {
    const size_t stop = text.find_first_of("\r\n", from);
    const std::string line = text.substr(from, stop == std::string::npos ? std::string::npos : stop - from);
    if (line.find_first_not_of(" \t") != std::string::npos) lines.push_back(line);
    if (stop == std::string::npos) break;
    from = stop + 1;
  }
  ASSERT_GE(lines.size(), 10u) << text;
  const auto line_with = [&lines](const std::string& number) {
    for (const std::string& line : lines)
      if (line.find(number) != std::string::npos) return line;
    return std::string();
  };
  EXPECT_NE(line_with("3056").find("Word"), std::string::npos) << text;
  EXPECT_NE(line_with("746").find("beginning"), std::string::npos) << text;
  EXPECT_EQ(text.find("lo/goj"), std::string::npos) << text;

  // Genesis 1:1: the Hebrew words, line by line in the English order (no right-to-left turn).
  TVLDR_Control* genesis = app_dialogs::Interlinear_Window_Data(open_window("Genesis 1:1"))->Interlinear_Pane;
  words.clear();
  for (int i = 0; i < 3; ++i) {
    send(genesis, app_dialogs::INTERLINEAR_NEXT_WORD);
    words.push_back(app_dialogs::Highlighted_Strongs_Text(genesis));
  }
  EXPECT_EQ(words, (std::vector<std::string>{"H7225", "H430", "H1254"}));

  // The "Strongs" page's stored order: the English first on each line.
  app_core::Option_Store().Write_String(1, -1, "Strongs\\Interlinear Selected", ENGLISH + "|" + STRONGS + "|");
  TVLDR_Control* reordered = app_dialogs::Interlinear_Window_Data(open_window("John 1:1"))->Interlinear_Pane;
  text = verse_text(reordered);
  EXPECT_LT(text.find("Word"), text.find("3056")) << text;
  EXPECT_EQ(app_dialogs::Interlinear_Pane_Data(reordered)->Options->Selected_Lines(), (Lines{ENGLISH, STRONGS}));
}

// The Strong's dictionary by verse reads one verse at a time. Opened at a verse, or moved there by
// the next or previous verse command (the pane's Ctrl+D and Ctrl+U), its KJV header holds that
// verse alone, whole in view from its first line, under a caption naming the verse's chapter, and
// its word lines end with the verse. The steps cross a chapter and the testaments; at the first
// verse a step back leaves the window where it stands.
TEST_F(Interlinear, StrongsDictionaryByVerseHoldsOneVerse) {
  const int32_t dictionary = add_strongs_dictionary();
  struct Case {
    const char* opened;
    int32_t steps;  // verse steps: forward when positive
    const char* verse;
    const char* kjv;
    const char* kjv_not;  // a neighbouring verse's text
    const char* word;
    const char* word_not;  // a neighbouring verse's word
  };
  const Case cases[] = {
      {"John 1:1", 0, "John 1:1", "In the beginning was the Word", "The same was in the beginning", "Word", "same"},
      {"John 1:1", 1, "John 1:2", "The same was in the beginning with God", "the Word was God", "same", "Word"},
      {"John 1:3", -1, "John 1:2", "The same was in the beginning with God", "All things were made", "same", "things"},
      {"John 1:51", 1, "John 2:1", "there was a marriage in Cana", "angels of God", "marriage", "angels"},
      {"Malachi 4:6", 1, "Matthew 1:1", "The book of the generation of Jesus Christ", "smite the earth", "generation",
       "curse"},
      {"Matthew 1:1", -1, "Malachi 4:6", "smite the earth with a curse", "The book of the generation", "curse",
       "generation"},
      {"Genesis 1:1", -1, "Genesis 1:1", "In the beginning God created", "without form", "created", "form"},
  };
  // The text of every paragraph the pane's content holds, and whether each belongs to the key.
  const auto held_text = [](TVLDR_Control* pane, uint32_t key, bool& other_verse) {
    display::TAbstract_Virtual_Editor& ve = pane->Editor()->Virtual_Editor();
    other_verse = false;
    for (int32_t p = 0; p < ve.Paragraph_Count(); ++p)
      if (ve.Paragraph_Key(p) != key && ve.Paragraph_Key(p) != 0xFFFFFFFFu) other_verse = true;
    ve.Set_Selection_Range(0, ve.Paragraph_Start_Position(0), ve.Paragraph_End_Position(ve.Paragraph_Count() - 1));
    std::string text = ve.Selection_Text(0, true, false);
    ve.Set_Selection_Range(0, 0, 0);
    return text;
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(std::string(one.opened) + " " + std::to_string(one.steps));
    panes.push_back(std::make_unique<TVLDR_Control>());
    TVLDR_Control* window = panes.back().get();
    window->resize(900, 700);
    window->show();
    app_script::TScript_Open_Record record;
    record.Reference_Work = dictionary;
    record.Data_Kind = DK_Interlinear;
    record.Key = int32_t(app_core::Parse_Bible_Reference(one.opened));
    record.Target = window;
    ASSERT_EQ(app_dialogs::Open_Interlinear_Window(&record), window);
    QCoreApplication::processEvents();
    app_dialogs::TInterlinear_Window_Data* data = app_dialogs::Interlinear_Window_Data(window);
    ASSERT_NE(data, nullptr);
    TVLDR_Control* pane = data->Interlinear_Pane;
    TVLDR_Control* header = data->KJV_Pane;
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(header, nullptr);
    for (int32_t step = 0; step != one.steps; step += one.steps > 0 ? 1 : -1)
      send(pane, one.steps > 0 ? NEXT_VERSE : PREVIOUS_VERSE);
    QCoreApplication::processEvents();
    const uint32_t key = app_core::Parse_Bible_Reference(one.verse);
    ASSERT_NE(key, 0xFFFFFFFFu);
    EXPECT_EQ(pane->Reference_Text, one.verse);
    EXPECT_EQ(header->Reference_Text, one.verse);

    // The header: the verse alone, its first line at the top and its last in view.
    bool other_verse = false;
    const std::string kjv = held_text(header, key, other_verse);
    EXPECT_NE(kjv.find(one.kjv), std::string::npos) << kjv;
    EXPECT_EQ(kjv.find(one.kjv_not), std::string::npos) << kjv;
    EXPECT_FALSE(other_verse) << kjv;
    display::TAbstract_Virtual_Editor& verse = header->Editor()->Virtual_Editor();
    EXPECT_EQ(verse.Top_Paragraph(), 0);
    EXPECT_LE(verse.Top_Line(), 1);
    // As high as the verse at the header's width: no part of it hidden, no blank line below it;
    // so also when the window narrows and the verse wraps to more lines.
    for (const int32_t width : {900, 420}) {
      // A window in the program's frame hears its resize as the size command (this one has no
      // parent to tell it).
      window->resize(width, 700);
      window->Send_Size();
      QCoreApplication::processEvents();
      int32_t height = 0;
      for (int32_t p = 0; p < verse.Paragraph_Count(); ++p) height += verse.Paragraph_Height(p);
      EXPECT_LE(height, verse.Get_Panel_Height()) << width << " " << kjv;
      EXPECT_LT(verse.Get_Panel_Height() - height, 16) << width << " " << kjv;
    }
    window->resize(900, 700);
    window->Send_Size();
    QCoreApplication::processEvents();
    EXPECT_NE(header->Raw_Caption().find(app_core::Bible_Chapter_Part(key)), std::string::npos)
        << header->Raw_Caption();

    // The word lines: the verse's words, none of the next verse's or the one before.
    const std::string lines = held_text(pane, key, other_verse);
    EXPECT_NE(lines.find(one.word), std::string::npos) << lines;
    EXPECT_EQ(lines.find(one.word_not), std::string::npos) << lines;
    EXPECT_FALSE(other_verse) << lines;
    EXPECT_GE(pane->y(), header->y() + header->height());
    std::string name = one.verse;
    std::replace(name.begin(), name.end(), ' ', '_');
    std::replace(name.begin(), name.end(), ':', '_');
    save_picture(window, "dictionary_verse_" + name);
  }
}

// An open without a verse asks for one: from the current reference, or from the first key of the
// work's interlinear data when there is none or it lies before that key; the Strong's dictionary by
// verse starts at key 0. A cancelled dialog opens nothing.
TEST_F(Interlinear, VerseDialogStartsAtTheCurrentReferenceOrTheFirstKey) {
  const int32_t dictionary = add_strongs_dictionary();
  const uint32_t first_mapped = app_core::Reference_Work_List().Get_Item(mapping)->First_Key(DK_Interlinear);
  ASSERT_NE(first_mapped, 0xFFFFFFFFu);
  std::vector<std::string> asked;
  app_dialogs::Set_Interlinear_Verse_Asker([&asked](std::string& text) {
    asked.push_back(text);
    return false;
  });
  struct Case {
    int32_t work;
    std::string current, asked;
  };
  const Case cases[] = {
      {dictionary, "", app_core::Bible_Reference_Text(0)},
      {dictionary, "John 3:16", "John 3:16"},
      {mapping, "", app_core::Bible_Reference_Text(first_mapped)},
      {mapping, "John 3:16-18", "John 3:16-18"},
  };
  for (const Case& one : cases) {
    app_script::Dispatcher().Set_Context_Text(app_script::Reference_Text, one.current);
    for (const bool window : {false, true}) {
      asked.clear();
      app_script::TScript_Open_Record record;
      record.Reference_Work = one.work;
      record.Data_Kind = DK_Interlinear;
      EXPECT_EQ(window ? app_dialogs::Open_Interlinear_Window(&record) : app_dialogs::Open_Interlinear_Pane(&record),
                nullptr);
      EXPECT_EQ(asked, (std::vector<std::string>{one.asked})) << one.work << " \"" << one.current << "\"";
    }
  }
  app_dialogs::Set_Interlinear_Verse_Asker(nullptr);
  app_script::Dispatcher().Set_Context_Text(app_script::Reference_Text, "");
}

// The dictionary layout's lines as the shipped settings work's "Interlinear - Vertical" lays them
// out, resolved through the engine's settings work as the program does: without its tab stops a
// line's English touches its number; with them the English starts
// past the number's end on every line, and at the same place whatever the number's width.
TEST_F(Interlinear, ShippedVerticalTypeSetsTheDictionaryLinesInColumns) {
  const int32_t dictionary = add_strongs_dictionary();
  // The verse's paragraph in a new dictionary window at John 1:1.
  const auto opened_verse = [&]() -> display::TParagraph* {
    panes.push_back(std::make_unique<TVLDR_Control>());
    TVLDR_Control* window = panes.back().get();
    window->resize(900, 600);
    window->show();
    app_script::TScript_Open_Record record;
    record.Reference_Work = dictionary;
    record.Data_Kind = DK_Interlinear;
    record.Key = int32_t(app_core::Parse_Bible_Reference("John 1:1"));
    record.Target = window;
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
    app_script::Execute_Script(app_script::GLOBAL_CATEGORY, app_dialogs::INTERLINEAR_WINDOW_BASE_CODE + 7, window,
                               cell);
    QCoreApplication::processEvents();
    TVLDR_Control* pane = app_dialogs::Interlinear_Window_Data(window)->Interlinear_Pane;
    auto* face = dynamic_cast<display::TVirtual_Editor_Interface*>(&pane->Editor()->Virtual_Editor());
    if (!face || !face->Virtual_Editor()) return nullptr;
    display::TAbstract_Virtual_Editor& ve = pane->Editor()->Virtual_Editor();
    return face->Virtual_Editor()->Editor().Display().Paragraph(std::max(0, ve.Paragraph_Of_Key(ve.Get_Key())));
  };
  display::TParagraph* verse = opened_verse();
  ASSERT_NE(verse, nullptr);
  ASSERT_EQ(verse->Style_Name, "Interlinear - Vertical");
  // Per line: where its first tab starts (the number's end) and where the English after it
  // starts (its first character, past the codes that style it).
  struct Columns {
    std::string english;
    int32_t number_end, english_start;
  };
  const auto columns = [&verse] {
    std::vector<Columns> lines;
    for (int32_t line = 1; line <= verse->Line_Count(); ++line) {
      const int32_t end = verse->Line_End_Offset(line);
      for (int32_t offset = verse->Line_Start_Offset(line); offset + 1 < end; ++offset) {
        display::TObject_Data data = 0;
        if (verse->Object_At(offset, data) != display::OT_Tab) continue;
        int32_t english = offset + 1;
        while (english < end && verse->Object_At(english, data) != display::OT_Text) ++english;
        uint8_t text[64] = {};
        int32_t count = int32_t(sizeof text) - 1;
        if (english < end) verse->Read_Text(english, text, count);
        if (english < end && count > 0)
          lines.push_back({std::string(reinterpret_cast<char*>(text), size_t(count)),
                           verse->X_Of_Column(line, verse->Column_Of_Offset(offset)),
                           verse->X_Of_Column(line, verse->Column_Of_Offset(english))});
        break;
      }
    }
    return lines;
  };
  const std::vector<Columns> touching = columns();
  ASSERT_GE(touching.size(), 10u);
  EXPECT_EQ(touching.front().english_start, touching.front().number_end) << touching.front().english;

  // The shipped settings work (a copy of the installed one) as the engine's settings work: the
  // dictionary opened anew resolves its paragraph type there, tab stops and all.
  const std::string shipped_settings = top->path() + "/ShippedSettings.KDR";
  std::filesystem::copy_file(*shipped + "/Settings.KDR", shipped_settings,
                             std::filesystem::copy_options::overwrite_existing);
  const int32_t installed = env_.install_copy(shipped_settings);
  ASSERT_GE(installed, 0);
  const int32_t settings = app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(installed));
  app_core::Tengine_owned<Tparagraph_type_api> type(
      app_core::Work_Paragraph_Type(settings, "Interlinear - Vertical", false));
  ASSERT_TRUE(type);
  app_core::Tengine_owned<Ttab_set_api> tabs(type->get_tab_set());
  ASSERT_TRUE(tabs);
  ASSERT_GT(static_cast<Ttab_set_api_base*>(tabs.get())->get_count(), 0u);
  const Treference_work own_settings = *SettingsReferenceWork;
  *SettingsReferenceWork = Treference_work(uint32_t(installed));
  ParagraphTypeManager.reset_resolveds();
  verse = opened_verse();
  *SettingsReferenceWork = own_settings;
  ParagraphTypeManager.reset_resolveds();
  ASSERT_NE(verse, nullptr);

  const std::vector<Columns> apart = columns();
  ASSERT_EQ(apart.size(), touching.size());
  std::set<int32_t> number_ends;
  for (const Columns& line : apart) {
    EXPECT_GT(line.english_start, line.number_end) << line.english;
    EXPECT_EQ(line.english_start, apart.front().english_start) << line.english;
    number_ends.insert(line.number_end);
  }
  // Numbers of more than one width ("746", "1722") end at different places.
  EXPECT_GT(number_ends.size(), 1u);
}

// The verse printed to a PDF file: the interlinear text, then the work's source line.
TEST_F(Interlinear, PrintsTheVerseWithTheSourceLine) {
  if (!std::filesystem::exists("/usr/bin/pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  TVLDR_Control* pane = open_pane("John 1:1");
  const std::string folder = std::string(BUILD_DIR) + "/tests/interlinear";
  std::filesystem::create_directories(folder);
  const std::string file = folder + "/john_1_1.pdf";
  std::filesystem::remove(file);
  QPrinter& printer = display::Default_Printer();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(file));
  EXPECT_GE(app_dialogs::Print_Interlinear_Verses(pane, false), 1);
  printer.setOutputFileName(QString());
  int status = 0;
  const std::string text = probe_run::Shell_Output("pdftotext '" + file + "' -", status);
  EXPECT_NE(text.find("Word"), std::string::npos) << text;
  EXPECT_NE(text.find("3056"), std::string::npos) << text;
  EXPECT_NE(text.find("l\u00F3gos"), std::string::npos) << text;
  const std::string source = app_core::Reference_Source_Line(mapping);
  if (!source.empty()) EXPECT_NE(text.find(source.substr(0, 20)), std::string::npos) << text;
}

}  // namespace
