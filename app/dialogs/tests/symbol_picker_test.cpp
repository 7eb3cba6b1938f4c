// The symbol picker and the character entry of the search dialog's phrase boxes, driven with keys
// and clicks over the shipped works (the Settings work's text types, Spurgeon's commentary).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_core/search_hit_list.h"
#include "app_dialogs/search_criteria.h"
#include "app_dialogs/symbol_picker.h"
#include "app_display/key_translator.h"
#include "app_display/special_character_keys.h"
#include "app_core/engine_accessor.h"
#include "current_pane_stub.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "modal_step.h"
#include "platform/ui/toolkit_text.h"
#include "search_fixture.h"

namespace {

using app_dialogs::TInsert_Symbol_Form;
using search_test::TSearch_Dialog;



// Clicks the grid cell of the character code.
void Click_Code(TInsert_Symbol_Form& picker, int32_t code) {
  const int32_t n = code - TInsert_Symbol_Form::FIRST_CODE;
  const int32_t row = n / picker.Columns(), column = n % picker.Columns();
  picker.Grid->scrollToItem(picker.Grid->item(row, column));
  const QRect cell = picker.Grid->visualItemRect(picker.Grid->item(row, column));
  QTest::mouseClick(picker.Grid->viewport(), Qt::LeftButton, {}, cell.center());
}

QString Latin1(const char* bytes) { return QString::fromLatin1(bytes); }

// The keys of the keystroke table, as a translator with the default bindings types them.
TEST(Keystroke_Table, TextsOfTheKeys) {
  struct Case {
    int32_t code;
    const char* text;
  } cases[] = {
      {192, "Ctrl+`, Shift+A"}, {198, "Ctrl+&&, Shift+A"}, {201, "Ctrl+', Shift+E"}, {209, "Ctrl+~, Shift+N"},
      {216, "Ctrl+/, Shift+O"}, {221, "Ctrl+', Shift+Y"},  {233, "Ctrl+', e"},        {240, "Ctrl+', d"},
      {248, "Ctrl+/, o"},       {253, "Ctrl+', y"},        {138, "Ctrl+^, Shift+S"},  {142, "Ctrl+^, Z"},
      {145, "Ctrl`, '"},        {148, "Ctrl', \""},        {159, "Ctrl+:, Shift+Y"},  {168, "Ctrl:, Space"},
      {171, "Ctrl+`, <"},       {176, "Ctrl@, Space"},     {208, "Ctrl+', Shift, D"}, {133, "Ctrl+Alt+Period"},
      {160, "Shift+Ctrl+Space"}, {169, "Ctrl+Alt+C"},      {162, "Ctrl+Alt+/, C"},    {65, ""},
      {199, ""},                {255, ""},                 {32, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(app_dialogs::Keystroke_Text(c.code), c.text) << c.code;
}

// Every accented letter the table names is what its keys type through the default bindings.
TEST(Keystroke_Table, AccentedLettersAreWhatTheirKeysType) {
  display::TKey_Translator translator;
  display::Install_Default_Key_Bindings(translator);
  int32_t checked = 0;
  for (int32_t code = 192; code <= 253; ++code) {
    const std::string text = app_dialogs::Keystroke_Text(code);
    if (text.empty() || code == 208) continue;  // 208's text is not a key sequence
    // "Ctrl+A, L" or "Ctrl+A, Shift+L", the accent doubled when it is "&&".
    const size_t comma = text.find(", ");
    ASSERT_EQ(text.rfind("Ctrl+", 0), 0u) << code;
    ASSERT_NE(comma, std::string::npos) << code;
    const char accent = text[5];
    const std::string rest = text.substr(comma + 2);
    const bool capital = rest.rfind("Shift+", 0) == 0;
    const char letter = rest.back();
    int32_t command = -1;
    ASSERT_EQ(translator.Translate(uint16_t(accent), display::SHIFT_Ctrl, command, 0), display::TRANSLATION_Partial)
        << code << " " << text;
    ASSERT_EQ(translator.Translate(uint16_t(letter), capital ? display::SHIFT_Shift : 0, command, 0),
              display::TRANSLATION_Command)
        << code << " " << text;
    EXPECT_EQ(command, 40);  // the definition's command, then its character
    EXPECT_EQ(translator.Translate(0, 0, command, 0), display::TRANSLATION_Command);
    EXPECT_EQ(command, code) << text;
    ++checked;
  }
  EXPECT_EQ(checked, 55);
}

class Symbol_Picker : public search_test::Search_Dialog {
 protected:
  void SetUp() override {
    Search_Dialog::SetUp();
    install_shipped({"Settings.KDR", "TDavid.KSR"});
    app_core::Category_List().Clear();
    app_core::Add_Stand_In_Categories();
    // A commentary shelf holding Spurgeon's commentary.
    app_core::TCategory_List& categories = app_core::Category_List();
    app_core::TCategory_Entry_List& shelf =
        *categories.Get_Item(categories.Add_Category(false, "COMMENTARIES", foundation::DK_Commentary))->Bookshelf;
    shelf.Add_Entry(app_core::Find_Reference_Work_By_Short_Name("TDavid"), foundation::DK_Commentary, 0, 0, "");
    // The shipped Settings work is the engine's work of default styles, as at a program start.
    const int32_t settings = app_core::Find_Reference_Work("Settings");
    ASSERT_GE(settings, 0);
    kept_settings_ = *SettingsReferenceWork;
    *SettingsReferenceWork = Treference_work(uint32_t(app_core::Engine_Work_Id(settings)));
    app_core::Finalize_Globals();
    app_core::Create_Global_Managers();
    ASSERT_EQ(app_core::Global_Reference_Work_Id(), app_core::Engine_Work_Id(settings));
  }
  void TearDown() override {
    *SettingsReferenceWork = kept_settings_;
    Search_Dialog::TearDown();
  }
  Treference_work kept_settings_;
  pane_stub::Tcurrent_pane framework_;
  // The Bible page with the phrase box focused, empty.
  QLineEdit& phrase_box(TSearch_Dialog& dialog) {
    dialog.show();
    QLineEdit* edit = bible_form(dialog).Bible_PhraseCombo->lineEdit();
    dialog.activateWindow();
    edit->setFocus();
    edit->clear();
    return *edit;
  }
};

// The picker offers the text types less the Hebrew ones, starts on "Normal", shows the chosen
// character large with its code and keys; an ampersand shows as one.
TEST_F(Symbol_Picker, TheGridShowsTheChosenCharacter) {
  TInsert_Symbol_Form picker;
  picker.show();
  std::vector<std::string> types;
  for (int i = 0; i < picker.Fonts->count(); ++i) types.push_back(picker.Fonts->itemText(i).toStdString());
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(picker.Fonts->currentText(), "Normal");
  // The types in the Hebrew layout are left out; those in the Greek one stay.
  for (const char* kept : {"Normal", "GREEK", "INTERLINEAR_SOURCE_NT", "TRANSLITERATED HEBREW"})
    EXPECT_NE(std::find(types.begin(), types.end(), kept), types.end()) << kept;
  for (const char* left_out : {"HEBREW", "INTERLINEAR_SOURCE_OT"})
    EXPECT_EQ(std::find(types.begin(), types.end(), left_out), types.end()) << left_out;
  EXPECT_EQ(picker.ASCII_Value->text(), "32");
  EXPECT_EQ(picker.windowTitle(), "Symbol");
  EXPECT_EQ(picker.Insert_Button->text(), "&Insert");
  EXPECT_EQ(picker.Cancel_Button->text(), "&Close");
  EXPECT_EQ(picker.StaticText1->text(), "Text type:");
  // The grid holds 32 to 255 from left to right, top to bottom.
  ASSERT_GE(picker.Columns(), 8);
  EXPECT_EQ(picker.Grid->item(0, 1)->text(), "!");
  EXPECT_EQ(picker.Grid->rowCount(), 224 / picker.Columns() + 1);
  struct Case {
    int32_t code;
    QString big, keys;
  } cases[] = {
      {233, Latin1("\xe9"), "Keystroke(s): Ctrl+', e"},
      {38, "&&", ""},
      {167, Latin1("\xa7"), ""},
      {65, "A", ""},
  };
  for (const Case& c : cases) {
    Click_Code(picker, c.code);
    EXPECT_EQ(picker.ASCII_Value->text().toInt(), c.code);
    EXPECT_EQ(picker.Big_Image->text(), c.big) << c.code;
    EXPECT_EQ(picker.Keystrokes->text(), c.keys) << c.code;
    EXPECT_TRUE(picker.Keystrokes->isVisible());
  }
  Click_Code(picker, 233);
  modal_step::Save_Dialog_Picture(picker, "picker_grid");
  // A cell past 255 chooses nothing.
  const int32_t past = 256 - TInsert_Symbol_Form::FIRST_CODE;
  if (past < picker.Grid->rowCount() * picker.Columns()) {
    picker.GridSelectCell(past / picker.Columns(), past % picker.Columns());
    EXPECT_EQ(picker.ASCII_Value->text(), "233");
  }
  // The Greek type draws its letters.
  picker.Fonts->setCurrentIndex(picker.Fonts->findText("GREEK"));
  Click_Code(picker, 'a');
  EXPECT_EQ(picker.Big_Image->text(), QString(QChar(0x03B1)));
  modal_step::Save_Dialog_Picture(picker, "picker_greek");
  EXPECT_EQ(app_dialogs::Last_Symbol_Text_Type(), "GREEK");
  picker.Fonts->setCurrentIndex(picker.Fonts->findText("Normal"));
}

// Ctrl+I in a phrase box opens the picker; Insert puts the character at the caret and leaves the
// picker open, so that a second Insert follows the first; a selection is replaced.
TEST_F(Symbol_Picker, CtrlIInsertsWithThePickerLeftOpen) {
  TSearch_Dialog& dialog = bible_page(kjv);
  QLineEdit& edit = phrase_box(dialog);
  struct Case {
    const char* typed;
    bool select_all;
    int32_t code;
    QString after_one, after_two;
  } cases[] = {
      {"ab", false, 233, Latin1("a\xe9" "b"), Latin1("a\xe9\xe9" "b")},
      {"abc", true, 167, Latin1("\xa7"), Latin1("\xa7\xa7")},
  };
  for (const Case& c : cases) {
    edit.clear();
    QTest::keyClicks(&edit, c.typed);
    if (c.select_all)
      edit.selectAll();
    else
      QTest::keyClick(&edit, Qt::Key_Left);
    bool ran = false;
    QString seen_one, seen_two;
    bool open_after_insert = false;
    modal_step::On_Modal<TInsert_Symbol_Form>(
        [&](TInsert_Symbol_Form& picker) {
          Click_Code(picker, c.code);
          QTest::mouseClick(picker.Insert_Button, Qt::LeftButton);
          seen_one = edit.text();
          open_after_insert = picker.isVisible();
          QTest::mouseClick(picker.Insert_Button, Qt::LeftButton);
          seen_two = edit.text();
          modal_step::Save_Dialog_Picture(picker, "picker_over_search");
          QTest::mouseClick(picker.Cancel_Button, Qt::LeftButton);
        },
        ran);
    QTest::keyClick(&edit, Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(ran) << c.typed;
    EXPECT_TRUE(open_after_insert);
    EXPECT_EQ(seen_one, c.after_one) << c.typed;
    EXPECT_EQ(seen_two, c.after_two) << c.typed;
    EXPECT_EQ(edit.text(), c.after_two);
    EXPECT_EQ(edit.cursorPosition(), c.after_two.indexOf(QChar(c.code)) + 2) << c.typed;
  }
  EXPECT_EQ(dialog.Status_Panel_1->text(), "Normal");
  EXPECT_TRUE(dialog.Search_OK->isEnabled());  // the criteria were checked again
  modal_step::Save_Dialog_Picture(dialog, "picker_search_dialog");
}

// Keys typed into a phrase box pass through the default bindings.
TEST_F(Symbol_Picker, KeySequencesTypeAccentedCharacters) {
  TSearch_Dialog& dialog = bible_page(kjv);
  QLineEdit& edit = phrase_box(dialog);
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, none = Qt::NoModifier;
  struct Case {
    const char* name;
    std::vector<Key> keys;
    QString text;
  } cases[] = {
      {"Ctrl+' e", {{Qt::Key_Apostrophe, ctrl}, {Qt::Key_E, none}}, Latin1("\xe9")},
      {"Ctrl+' Shift+E", {{Qt::Key_Apostrophe, ctrl}, {Qt::Key_E, shift}}, Latin1("\xc9")},
      {"Ctrl+' Ctrl+E", {{Qt::Key_Apostrophe, ctrl}, {Qt::Key_E, ctrl}}, Latin1("\xe9")},
      {"Ctrl+` a", {{Qt::Key_QuoteLeft, ctrl}, {Qt::Key_A, none}}, Latin1("\xe0")},
      {"Ctrl+~ n", {{Qt::Key_AsciiTilde, ctrl | shift}, {Qt::Key_N, none}}, Latin1("\xf1")},
      {"Ctrl+Alt+C", {{Qt::Key_C, ctrl | Qt::AltModifier}}, Latin1("\xa9")},
      {"Ctrl+-", {{Qt::Key_Minus, ctrl}}, Latin1("\xac")},
      {"Ctrl+' x: the apostrophe, then x", {{Qt::Key_Apostrophe, ctrl}, {Qt::Key_X, none}}, "'x"},
      {"plain keys", {{Qt::Key_A, none}, {Qt::Key_B, none}}, "ab"},
  };
  for (const Case& c : cases) {
    edit.clear();
    for (const Key& key : c.keys) QTest::keyClick(&edit, key.key, key.modifiers);
    EXPECT_EQ(edit.text(), c.text) << c.name;
  }
}

// Every key composition of the keystroke table that is not an accented letter, and the acute
// letters typed with Ctrl+Shift+' (the bindings' apostrophe with Shift+Ctrl), typed into a phrase
// box with the keys the default bindings take; each row gives its one character. Where the table's
// label names other keys than the bindings take (138 and 154 need Alt with the circumflex, 142
// and 158 follow the apostrophe, 162 the slash without Alt), the row types the bindings' keys.
TEST_F(Symbol_Picker, EveryCompositionOfTheTableTypesItsCharacter) {
  TSearch_Dialog& dialog = bible_page(kjv);
  QLineEdit& edit = phrase_box(dialog);
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier,
                              none = Qt::NoModifier;
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Key grave{Qt::Key_QuoteLeft, ctrl}, apostrophe{Qt::Key_Apostrophe, ctrl},
      apostrophe_shift{Qt::Key_QuoteDbl, ctrl | shift}, circumflex_alt{Qt::Key_AsciiCircum, ctrl | alt | shift},
      colon{Qt::Key_Colon, ctrl | shift}, at{Qt::Key_At, ctrl | shift}, ampersand{Qt::Key_Ampersand, ctrl | shift},
      slash{Qt::Key_Slash, ctrl};
  struct Case {
    int32_t code;
    std::vector<Key> keys;
  } cases[] = {
      {133, {{Qt::Key_Period, ctrl | alt}}},
      {138, {circumflex_alt, {Qt::Key_S, shift}}},
      {140, {ampersand, {Qt::Key_O, shift}}},
      {142, {apostrophe, {Qt::Key_Z, shift}}},
      {145, {grave, {Qt::Key_Apostrophe, none}}},
      {146, {apostrophe, {Qt::Key_Apostrophe, none}}},
      {147, {grave, {Qt::Key_QuoteDbl, shift}}},
      {148, {apostrophe, {Qt::Key_QuoteDbl, shift}}},
      {150, {{Qt::Key_Underscore, ctrl | shift}}},
      {151, {{Qt::Key_Minus, ctrl | Qt::KeypadModifier}}},
      {153, {{Qt::Key_T, ctrl | alt}}},
      {154, {circumflex_alt, {Qt::Key_S, none}}},
      {156, {ampersand, {Qt::Key_O, none}}},
      {158, {apostrophe, {Qt::Key_Z, none}}},
      {159, {colon, {Qt::Key_Y, shift}}},
      {160, {{Qt::Key_Space, ctrl | shift}}},
      {161, {{Qt::Key_Exclam, ctrl | alt | shift}}},
      {162, {slash, {Qt::Key_C, none}}},
      {168, {colon, {Qt::Key_Space, none}}},
      {169, {{Qt::Key_C, ctrl | alt}}},
      {171, {grave, {Qt::Key_Less, shift}}},
      {172, {{Qt::Key_Minus, ctrl}}},
      {174, {{Qt::Key_R, ctrl | alt}}},
      {176, {at, {Qt::Key_Space, none}}},
      {180, {grave, {Qt::Key_Space, none}}},
      {187, {grave, {Qt::Key_Greater, shift}}},
      {191, {{Qt::Key_Question, ctrl | alt | shift}}},
      {208, {apostrophe, {Qt::Key_D, shift}}},
      {193, {apostrophe_shift, {Qt::Key_A, shift}}},
      {225, {apostrophe_shift, {Qt::Key_A, none}}},
      {201, {apostrophe_shift, {Qt::Key_E, shift}}},
      {233, {apostrophe_shift, {Qt::Key_E, none}}},
      {205, {apostrophe_shift, {Qt::Key_I, shift}}},
      {237, {apostrophe_shift, {Qt::Key_I, none}}},
      {211, {apostrophe_shift, {Qt::Key_O, shift}}},
      {243, {apostrophe_shift, {Qt::Key_O, none}}},
      {218, {apostrophe_shift, {Qt::Key_U, shift}}},
      {250, {apostrophe_shift, {Qt::Key_U, none}}},
  };
  for (const Case& c : cases) {
    // Each row has a label in the picker.
    EXPECT_FALSE(app_dialogs::Keystroke_Text(c.code).empty()) << c.code;
    edit.clear();
    for (const Key& key : c.keys) QTest::keyClick(&edit, key.key, key.modifiers);
    EXPECT_EQ(edit.text(), platform::ui::toolkit_text(std::string(1, char(c.code)))) << c.code;
  }
  // Ctrl+Shift+' followed by a key that completes no sequence: the apostrophe, then the key.
  edit.clear();
  QTest::keyClick(&edit, Qt::Key_QuoteDbl, ctrl | shift);
  QTest::keyClick(&edit, Qt::Key_X, none);
  EXPECT_EQ(edit.text(), "'x");
}

// A word typed with a key sequence finds its hits: "Thomé" in Spurgeon's commentary.
TEST_F(Symbol_Picker, AWordTypedWithAKeySequenceFindsItsHits) {
  const int32_t tdavid = app_core::Find_Reference_Work_By_Short_Name("TDavid");
  ASSERT_GE(tdavid, 0);
  TSearch_Dialog& dialog = app_dialogs::Search_Dialog();
  dialog.Show_All_Tabs(false);
  dialog.Category_Index = app_core::Category_List().Find_Kind(foundation::DK_Commentary);
  dialog.Set_Work(tdavid);
  dialog.Show_Kind_Page(foundation::DK_Commentary);
  auto* form = dynamic_cast<app_dialogs::TCommentary_Search*>(dialog.Active_Form());
  ASSERT_NE(form, nullptr);
  dialog.show();
  QLineEdit* edit = form->Commentary_PhraseCombo->lineEdit();
  edit->setFocus();
  edit->clear();
  QTest::keyClicks(edit, "Thom");
  QTest::keyClick(edit, Qt::Key_Apostrophe, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_E);
  EXPECT_EQ(edit->text(), Latin1("Thom\xe9"));
  modal_step::Save_Dialog_Picture(dialog, "picker_search_typed");
  ASSERT_TRUE(dialog.Search_OK->isEnabled()) << dialog.Status_Panel_0->text().toStdString();
  QTest::mouseClick(dialog.Search_OK, Qt::LeftButton);
  EXPECT_EQ(dialog.Active_Phrase_Text(), "Thom\xe9");
  app_core::TSearch_Hit_List* hits = app_dialogs::Search_By_Classification(
      dialog.Active_Case_Sensitive(), dialog.Query, dialog.Active_Phrase_Text(), dialog.Active_Domain_Text(),
      dialog.Active_Start_Book(), dialog.Active_End_Book(), dialog.Active_Kind(), dialog.Search_Flags());
  ASSERT_NE(hits, nullptr);
  hits->Attach();
  EXPECT_GE(hits->Count(), 1u);
  hits->Detach();
  EXPECT_TRUE(report.lines.empty());
}

}  // namespace
