// The study-note editing commands on a pane whose editor holds a note being edited (a free,
// writable text), on Qt's offscreen platform with the engine's own code and its scratch work: a
// file saved and loaded back, the editing keys, and the spelling walk with the "Spelling" form answered
// through its own buttons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "app_core/clipboard_copy.h"
#include "app_core/engine_bridge.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/scratch_work.h"
#include "app_dialogs/edit_link_form.h"
#include "app_dialogs/view_source_dialog.h"
#include "app_display/render_interface.h"
#include "app_shell/command_frame.h"
#include "app_core/reference_work_list.h"
#include "app_core/reference_work_info.h"
#include "platform/msgbox.h"
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QListWidget>
#include <filesystem>
#include "app_core/option_store.h"
#include "app_dialogs/spelling_form.h"
#include "app_display/program_message_delivery.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/note_edit_commands.h"
#include "app_script/pane_control.h"
#include "engine_api/creator.h"
#include "engine_kvcomp/text_compiler.h"
#include "foundation/data_kinds.h"
#include "lmspell/speller.h"
#include "pane_test_support.h"
#include "platform/test_support.h"
#include "testsupport/book_names.h"
#include "testsupport/engine_env.h"

namespace {

using app_script::TVLDR_Control;

class Note_Edit_Commands : public pane_test::Panes {
 protected:
  Note_Edit_Commands() {
    Write_Book_Names();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    app_core::Preferences().Clipboard_Append = false;
    app_core::Preferences().Clipboard_Message = false;
    // A compiled key is announced to the windows through the program's messages.
    display::Install_Program_Message_Carrier();
  }
  ~Note_Edit_Commands() override {
    display::Remove_Program_Message_Carrier();
    app_dialogs::Free_Spell_Check_Form();
    app_core::Clear_Copy_State();
    app_core::Forget_Scratch_Reference_Work();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }

  // The pane's editor holding the text as a note being edited.
  display::TAbstract_Virtual_Editor& note(TVLDR_Control& pane, const std::string& text) {
    // Study notes are verse commentaries.
    pane.Data_Kind = foundation::DK_Commentary_Verse;
    display::TVLDR_Virtual_Editor* editor = pane.Ensure_Editor();
    pane.resize(600, 400);
    pane.show();
    display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
    ve.Set_Data_Source(nullptr);
    // A read-only editor takes no text.
    ve.Set_Read_Only(false);
    // Every paragraph ends with its line end, as in a loaded note.
    ve.Set_Text((text + "\r\n").c_str());
    ve.Set_Modified(false);
    return ve;
  }
  static std::vector<std::string> paragraphs(display::TAbstract_Virtual_Editor& ve) {
    const std::string text = ve.Get_Text() ? ve.Get_Text() : "";
    std::vector<std::string> lines;
    size_t at = 0;
    while (true) {
      const size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
      if (end == std::string::npos) break;
      at = end + 2;
    }
    return lines;
  }
  // Selects the first occurrence of the words in the paragraph (positions found by the text
  // before them, objects counting none).
  static void select(display::TAbstract_Virtual_Editor& ve, int32_t paragraph, const std::string& line, const std::string& words) {
    const auto position = [&](int32_t offset) {
      const int32_t start = ve.Paragraph_Start_Position(paragraph);
      int32_t at = start;
      while (at < ve.Paragraph_End_Position(paragraph) && ve.Text_Length_Between(start, at) < offset) ++at;
      return at;
    };
    const int32_t first = int32_t(line.find(words));
    ve.Set_Selection_Range(0, position(first), position(first + int32_t(words.size())));
  }
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string file = root_.path() + "/" + name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  platform::TempRoot root_;
};

// Saved to a file and loaded back the note is the same; a file of any line ends loads as the same
// paragraphs, as text only (markup stays text); loading marks the note modified; a read-only
// editor loads nothing.
TEST_F(Note_Edit_Commands, SavedAndLoadedNotesComeBackEqual) {
  TVLDR_Control pane;
  display::TAbstract_Virtual_Editor& ve = note(pane, "Grace abounds\r\n<BIBLE:Rom 5:20> stays text\r\nAmen");
  const std::vector<std::string> before = paragraphs(ve);
  ASSERT_EQ(before.size(), 3u);
  const std::string file = root_.path() + "/note.txt";
  ASSERT_TRUE(app_script::Save_Note_To_File(pane, file));
  ve.Set_Text("something else");
  ASSERT_TRUE(app_script::Load_Note_From_File(pane, file));
  EXPECT_EQ(paragraphs(ve), before);
  EXPECT_TRUE(ve.Get_Modified());
  for (const char* ends : {"\r\n", "\n", "\r"}) {
    const std::string bytes = "Grace abounds" + std::string(ends) + "<BIBLE:Rom 5:20> stays text" + ends + "Amen";
    ASSERT_TRUE(app_script::Load_Note_From_File(pane, write("ends.txt", bytes)));
    EXPECT_EQ(paragraphs(ve), before) << int(ends[0]);
  }
  EXPECT_FALSE(app_script::Load_Note_From_File(pane, root_.path() + "/missing.txt"));
  ve.Set_Text("kept\r\n");
  ve.Set_Read_Only(true);
  EXPECT_FALSE(app_script::Load_Note_From_File(pane, file));
  EXPECT_EQ(paragraphs(ve), std::vector<std::string>{"kept"});
}

// A Bible reference put on selected words, and a text type set over a selection that runs into the
// next paragraph, go through the scratch work (a verse commentary's key 0) and come back into the
// editor: the command succeeds, the paragraphs stay apart with their words, the note is modified,
// and the Bible reference is a link again in the note's source. The engine renders every word with
// the blank that follows it, so a paragraph comes back ending in one.
TEST_F(Note_Edit_Commands, TaggedWordsComeBackFromTheScratchWork) {
  // The engine's start, which the tests' engine never runs, gives the compiler its tag names.
  textcomp_initialize();
  struct Tcase {
    const char* what;
    std::vector<std::string> lines;
    int32_t last_paragraph;
    std::string from, to;
    std::function<bool(TVLDR_Control&)> command;
    std::vector<std::string> shown, in_source;
  } cases[] = {
      {"bible", {"Read John 3:16 today"}, 0, "John 3:16", "John 3:16", app_script::Mark_Bible_Reference,
       {"Read John 3:16 today "}, {"Read <BIBLE:John 3:16> today"}},
      // One paragraph re-made before another: no empty paragraph is left between them.
      {"bible before a paragraph", {"Read John 3:16 today", "peace follows"}, 0, "John 3:16", "John 3:16",
       app_script::Mark_Bible_Reference, {"Read John 3:16 today ", "peace follows"}, {"<BIBLE:John 3:16>"}},
      // Two paragraphs re-made before a third: they stay in front of it, apart from it.
      {"text type over two paragraphs before a third", {"Grace abounds", "here", "peace"}, 1, "abounds", "here",
       [](TVLDR_Control& pane) { return app_script::Set_Text_Type(pane, "Emphasis"); },
       {"Grace abounds", "here", "peace"}, {}},
      {"text type", {"Grace abounds", "peace follows"}, 1, "abounds", "peace",
       [](TVLDR_Control& pane) { return app_script::Set_Text_Type(pane, "Emphasis"); },
       {"Grace abounds", "peace follows "}, {}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    TVLDR_Control pane;
    std::string text;
    for (const std::string& line : c.lines) text += (text.empty() ? "" : "\r\n") + line;
    display::TAbstract_Virtual_Editor& ve = note(pane, text);
    const auto at = [&](int32_t paragraph, int32_t offset) {
      const int32_t start = ve.Paragraph_Start_Position(paragraph);
      int32_t position = start;
      while (position < ve.Paragraph_End_Position(paragraph) && ve.Text_Length_Between(start, position) < offset) ++position;
      return position;
    };
    const std::string& last = c.lines[size_t(c.last_paragraph)];
    ve.Set_Selection_Range(0, at(0, int32_t(c.lines[0].find(c.from))),
                           at(c.last_paragraph, int32_t(last.find(c.to) + c.to.size())));
    ASSERT_TRUE(c.command(pane));
    EXPECT_EQ(paragraphs(ve), c.shown);
    EXPECT_TRUE(ve.Get_Modified());
    const std::string source = app_script::Editor_Source_Text(ve, -1, 0, 2147483647);
    for (const std::string& part : c.in_source) EXPECT_NE(source.find(part), std::string::npos) << source;
  }
}

// Insert topic: an empty or cancelled answer changes nothing (the box is asked once, without a
// selection only).
TEST_F(Note_Edit_Commands, InsertingATopicWithAnEmptyAnswerChangesNothing) {
  TVLDR_Control pane;
  const std::string line = "Grace and peace";
  display::TAbstract_Virtual_Editor& ve = note(pane, line);
  int32_t asked = 0;
  EXPECT_FALSE(app_script::Insert_Topic(pane, [&] {
    ++asked;
    return std::string();
  }));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(paragraphs(ve), std::vector<std::string>{line});
  EXPECT_EQ(app_script::Editor_Source_Text(ve, -1, 0, 2147483647).find("TOPIC"), std::string::npos);
  EXPECT_FALSE(ve.Get_Modified());
}

// The "Edit link" dialog answered through its own edits and buttons: OK follows the two texts,
// and only OK hands them back. A link cancelled in its dialog changes nothing of the note; the
// dialog is offered the selected words on one line and "http://".
TEST_F(Note_Edit_Commands, TheLinkDialogGivesItsTextsOnlyOnOK) {
  app_dialogs::TEdit_Link_Form form;
  form.Start("", "");
  EXPECT_FALSE(form.OK_Button->isEnabled());
  QTest::keyClicks(form.URL, "h");
  EXPECT_TRUE(form.OK_Button->isEnabled());
  form.URL->clear();
  EXPECT_FALSE(form.OK_Button->isEnabled());
  form.Start("the site", "http://");
  EXPECT_TRUE(form.OK_Button->isEnabled());
  for (const bool ok : {false, true}) {
    QTimer::singleShot(0, [&] {
      form.URL->setText("http://example.org");
      (ok ? form.OK_Button : form.Cancel_Button)->click();
    });
    EXPECT_EQ(form.exec(), ok ? QDialog::Accepted : QDialog::Rejected);
  }

  TVLDR_Control pane;
  const std::string line = "Read the site today";
  display::TAbstract_Virtual_Editor& ve = note(pane, line);
  select(ve, 0, line, "the site");
  std::string offered;
  EXPECT_FALSE(app_script::Insert_Link(pane, [&](std::string& text, std::string& address) {
    offered = text + "|" + address;
    return false;
  }));
  EXPECT_EQ(offered, "the site|http://");
  EXPECT_EQ(paragraphs(ve), std::vector<std::string>{line});
  EXPECT_FALSE(ve.Get_Modified());
}

// Copy, cut, paste, delete, a symbol and the date on the note's text.
TEST_F(Note_Edit_Commands, TheEditingKeysChangeTheNote) {
  TVLDR_Control pane;
  const std::string line = "alpha beta gamma";
  display::TAbstract_Virtual_Editor& ve = note(pane, line);
  select(ve, 0, line, "beta");
  ASSERT_TRUE(app_script::Copy_Selection(pane));
  EXPECT_EQ(app_core::Clipboard_Text(), "beta");
  EXPECT_FALSE(ve.Get_Modified());
  ASSERT_TRUE(app_script::Cut_Selection(pane));
  EXPECT_EQ(paragraphs(ve), std::vector<std::string>{"alpha  gamma"});
  EXPECT_TRUE(ve.Get_Modified());
  ve.Set_Caret_Position(ve.Paragraph_Start_Position(0));
  ve.Set_Selection_Range(0, 0, 0);
  ASSERT_TRUE(app_script::Paste_Clipboard(pane));
  EXPECT_EQ(paragraphs(ve), std::vector<std::string>{"betaalpha  gamma"});
  select(ve, 0, "betaalpha  gamma", "alpha");
  ASSERT_TRUE(app_script::Delete_Selection(pane));
  EXPECT_EQ(paragraphs(ve), std::vector<std::string>{"beta  gamma"});
  ASSERT_TRUE(app_script::Insert_Symbol(pane, 0xA7));
  EXPECT_NE(paragraphs(ve)[0].find('\xA7'), std::string::npos) << paragraphs(ve)[0];
  EXPECT_FALSE(app_script::Insert_Symbol(pane, -1));
  ve.Set_Read_Only(true);
  EXPECT_FALSE(app_script::Paste_Clipboard(pane));
  EXPECT_FALSE(app_script::Cut_Selection(pane));
}

// The spelling walk over "Read Gen 1:1 today" with a speller that knows READ, TODAY and 1: with the book-abbreviation option "Gen" passes without the form; without it the form
// shows "Gen" (asked with the next word) and waits until its Change button answers with the text
// typed into Current_Word. The end is announced with message 1313 and the form is hidden.
TEST_F(Note_Edit_Commands, TheSpellingWalkAsksTheFormUnlessTheWordIsABook) {
  app_dialogs::TSpell_Check_Form& form = app_dialogs::Spell_Check_Form();
  TSpell_Checker& speller = form.Speller();
  speller.Add_Word("READ");
  speller.Add_Word("TODAY");
  speller.Add_Word("1");
  for (bool ignore_books : {true, false}) {
    TVLDR_Control pane;
    const std::string line = "Read Gen 1:1 today";
    display::TAbstract_Virtual_Editor& ve = note(pane, line);
    pane_test::Trecorded_boxes boxes;
    std::vector<std::string> shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      if (!form.isVisible() || form.User_Action() != 4) return;
      shown.push_back(form.Current_Word->text().toStdString());
      form.Current_Word->setText("Genesis");
      form.Current_Word->textEdited("Genesis");
      form.Change_Button->click();
    });
    answer.start(20);
    app_script::Spell_Check(pane, form, ignore_books);
    answer.stop();
    SCOPED_TRACE(ignore_books);
    EXPECT_EQ(shown, ignore_books ? std::vector<std::string>{} : std::vector<std::string>{"Gen"});
    EXPECT_EQ(paragraphs(ve), std::vector<std::string>{ignore_books ? line : "Read Genesis 1:1 today"});
    EXPECT_EQ(boxes.shown, std::vector<std::string>{"Spelling check is finished. #29010"});
    EXPECT_FALSE(form.isVisible());
  }
}

// Closing the form while it waits ends the walk: the rest of the text is not looked at.
TEST_F(Note_Edit_Commands, ClosingTheSpellingFormEndsTheWalk) {
  app_dialogs::TSpell_Check_Form& form = app_dialogs::Spell_Check_Form();
  form.Speller().Set_Dictionary_Text(form.Speller().Get_Main_Dictionary(), "");
  TVLDR_Control pane;
  note(pane, "one two three");
  pane_test::Trecorded_boxes boxes;
  int32_t waits = 0;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (!form.isVisible() || form.User_Action() != 4) return;
    ++waits;
    form.Close_Button->click();
  });
  answer.start(20);
  app_script::Spell_Check(pane, form, false);
  answer.stop();
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"Spelling check is finished. #29010"});
}

}  // namespace

namespace {

// Options: every box starts checked (book abbreviations pass); OK with the fourth box cleared
// makes the walk ask about them and gives the speller the first three boxes as option bits; a
// change cancelled is put back.
TEST_F(Note_Edit_Commands, TheSpellingOptionsAreSetThroughTheirDialog) {
  app_dialogs::TSpell_Check_Form& form = app_dialogs::Spell_Check_Form();
  app_dialogs::TSpell_Check_Options& options = form.Options();
  EXPECT_TRUE(form.Ignore_Book_Abbreviations());
  EXPECT_EQ(form.Speller().Get_Options(), 0);
  const struct {
    bool book_box, upper_box;
    bool ok;
    bool books_after;
    int32_t bits_after;
  } cases[] = {{false, true, true, false, 7}, {true, false, false, false, 7}, {true, false, true, true, 6}};
  for (const auto& c : cases) {
    QTimer::singleShot(0, [&] {
      options.Ignore_Bible_Book_Abbreviations->setChecked(c.book_box);
      options.Ignore_All_Uppercase->setChecked(c.upper_box);
      (c.ok ? options.OK_Button : options.Cancel_Button)->click();
    });
    form.Options_Button->click();
    EXPECT_EQ(form.Ignore_Book_Abbreviations(), c.books_after) << c.ok;
    EXPECT_EQ(form.Speller().Get_Options(), c.bits_after) << c.ok;
  }
}

// "Save as global" keeps the four boxes in the stored options, and a form made afterwards (as in a
// later run) starts with them; "Restore from global" puts them back after a change; a box whose
// value was never stored keeps its state.
TEST_F(Note_Edit_Commands, TheSpellingOptionsSavedAsGlobalComeBack) {
  const char* const names[] = {"Ignore All Uppercase", "Ignore Numbers", "Ignore Non Alphanumeric",
                               "Ignore Bible Book Abbreviations"};
  const auto boxes = [](app_dialogs::TSpell_Check_Options& o) {
    return std::vector<bool>{o.Ignore_All_Uppercase->isChecked(), o.Ignore_Numbers->isChecked(),
                             o.Ignore_Non_Alphanumeric->isChecked(), o.Ignore_Bible_Book_Abbreviations->isChecked()};
  };
  const auto set = [](app_dialogs::TSpell_Check_Options& o, const std::vector<bool>& states) {
    o.Ignore_All_Uppercase->setChecked(states[0]);
    o.Ignore_Numbers->setChecked(states[1]);
    o.Ignore_Non_Alphanumeric->setChecked(states[2]);
    o.Ignore_Bible_Book_Abbreviations->setChecked(states[3]);
  };
  const std::vector<std::vector<bool>> saved_states = {{false, true, false, false}, {true, false, true, true}};
  for (const std::vector<bool>& saved : saved_states) {
    app_dialogs::TSpell_Check_Options& options = app_dialogs::Spell_Check_Form().Options();
    set(options, saved);
    options.Save_Global_Button->click();
    for (size_t i = 0; i < 4; ++i) {
      int32_t type = 0;
      std::string text;
      ASSERT_TRUE(app_core::Option_Store().Read_Value(1, -1, std::string("Spell Check Options\\") + names[i], type, text));
      EXPECT_EQ(text, saved[i] ? "True" : "False") << names[i];
    }
    // Changed, then restored.
    set(options, {!saved[0], !saved[1], !saved[2], !saved[3]});
    options.Restore_Global_Button->click();
    EXPECT_EQ(boxes(options), saved);
    // A new form starts with the saved states, and the walk reads the book box from them.
    app_dialogs::Free_Spell_Check_Form();
    EXPECT_EQ(boxes(app_dialogs::Spell_Check_Form().Options()), saved);
    EXPECT_EQ(app_dialogs::Spell_Check_Form().Ignore_Book_Abbreviations(), saved[3]);
    app_dialogs::Free_Spell_Check_Form();
  }
  // A value stored in any case reads as true; one not stored leaves the box as made (checked).
  app_core::Option_Store().Write_String(1, -1, "Spell Check Options\\Ignore Numbers", "tRuE");
  app_core::Option_Store().Delete_Value(1, -1, "Spell Check Options\\Ignore All Uppercase");
  EXPECT_EQ(boxes(app_dialogs::Spell_Check_Form().Options()), (std::vector<bool>{true, true, true, true}));
  for (const char* name : names) app_core::Option_Store().Delete_Value(1, -1, std::string("Spell Check Options\\") + name);
}

// The dictionaries dialog over a folder with two dictionary files: with no stored choice both files
// are checked and "MS Word" is not; each OK stores the checked entries and hands over the entries
// whose mark changed; a new dialog starts from the stored choice, and an empty one (everything
// unchecked) counts as every file again; Cancel hands over nothing.
TEST_F(Note_Edit_Commands, TheDictionariesDialogKeepsAndAppliesTheChoice) {
  const std::string folder = root_.path() + "/dictionaries";
  std::filesystem::create_directories(folder);
  for (const char* name : {"ALPHA.DIC", "BETA.DIC"}) std::ofstream(folder + "/" + name) << "WORD\r\n";
  std::ofstream(folder + "/notes.txt") << "not a dictionary";
  using TNames = std::vector<std::string>;
  const struct {
    TNames uncheck;
    bool ok;
    TNames shown_before, stored_after;
    TNames handed;
  } cases[] = {
      {{"ALPHA.DIC"}, true, {"ALPHA.DIC", "BETA.DIC"}, {"BETA.DIC"}, {"ALPHA.DIC off"}},
      {{"BETA.DIC"}, false, {"BETA.DIC"}, {"BETA.DIC"}, {}},
      {{"BETA.DIC"}, true, {"BETA.DIC"}, {}, {"BETA.DIC off"}},
      {{}, true, {"ALPHA.DIC", "BETA.DIC"}, {"ALPHA.DIC", "BETA.DIC"}, {}},
  };
  for (const auto& c : cases) {
    TNames handed;
    app_dialogs::TDictionaries_Form form(folder, [&](const std::string& name, bool checked) {
      handed.push_back(name + (checked ? " on" : " off"));
    });
    ASSERT_EQ(form.List_Box->count(), 3);
    EXPECT_EQ(form.List_Box->item(0)->text().toStdString(), "MS Word");
    EXPECT_EQ(form.Checked(), c.shown_before);
    for (int i = 0; i < form.List_Box->count(); ++i)
      for (const std::string& name : c.uncheck)
        if (form.List_Box->item(i)->text().toStdString() == name) form.List_Box->item(i)->setCheckState(Qt::Unchecked);
    (c.ok ? form.OK_Button : form.Cancel_Button)->click();
    EXPECT_EQ(handed, c.handed);
    int32_t type = 0;
    std::string stored;
    app_core::Option_Store().Read_Value(1, -1, "Dictionaries\\Selected", type, stored);
    std::string expected;
    for (const std::string& name : c.stored_after) expected += '\x01' + name;
    EXPECT_EQ(stored, expected);
  }
  app_core::Option_Store().Delete_Value(1, -1, "Dictionaries\\Selected");
}

// Add: the unknown word passes, is written upper-cased to the custom dictionary's file and is
// known from then on (a second walk asks nothing); a form whose custom dictionary is that file
// knows the word too.
TEST_F(Note_Edit_Commands, AddPutsTheWordIntoTheCustomDictionary) {
  const std::string custom = root_.path() + "/custom.dic";
  app_dialogs::TSpell_Check_Form& form = app_dialogs::Spell_Check_Form();
  form.Use_Custom_Dictionary(custom);
  form.Speller().Add_Word("TODAY");
  TVLDR_Control pane;
  const std::string line = "zyxw today";
  display::TAbstract_Virtual_Editor& ve = note(pane, line);
  pane_test::Trecorded_boxes boxes;
  int32_t asked = 0;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (!form.isVisible() || form.User_Action() != 4) return;
    ++asked;
    form.Add_Button->click();
  });
  answer.start(20);
  app_script::Spell_Check(pane, form, false);
  app_script::Spell_Check(pane, form, false);
  answer.stop();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(paragraphs(ve), std::vector<std::string>{line});
  std::ifstream saved(custom, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find("ZYXW"), std::string::npos) << bytes;
  app_dialogs::Free_Spell_Check_Form();
  app_dialogs::TSpell_Check_Form& again = app_dialogs::Spell_Check_Form();
  again.Use_Custom_Dictionary(custom);
  EXPECT_EQ(again.Check_Word_Pair("zyxw"), 0);
  again.hide();
}

// The custom-dictionary dialog over several runs: each step makes a new dialog (as a new run of the
// program does), shows it, works on its list and closes it. The lists are stored on OK and read
// back at the next show; a listed file that has gone is dropped, except the first entry. A new run
// starts with the default file handed to the speller, so OK hands on each file whose mark differs
// from that.
TEST_F(Note_Edit_Commands, TheCustomDictionaryListSurvivesARestart) {
  const std::string folder = root_.path() + "/custom";
  std::filesystem::create_directories(folder);
  const std::string first = folder + "/CUSTOM.DIC", alpha = folder + "/alpha.dic", made = folder + "/made.dic";
  std::ofstream(alpha) << "ALPHA\r\n";
  using TNames = std::vector<std::string>;
  const struct {
    const char* step;
    TNames actions;  // "add F", "new F", "uncheck F", "remove F", "gone F" (the file deleted before the show)
    bool ok;
    TNames shown, checked_shown;
    TNames handed;
    TNames available, selected;  // stored after the step
    TNames boxes;
  } steps[] = {
      {"first run: the default alone; two files listed, the default unchecked",
       {"add " + alpha, "add " + folder + "/ALPHA.DIC", "new " + made, "uncheck " + first},
       true, {first}, {first}, {first + " off", alpha + " on", made + " on"}, {first, alpha, made}, {alpha, made}, {}},
      {"second run: the stored list comes back; a removal cancelled changes nothing",
       {"remove " + made, "uncheck " + alpha}, false, {first, alpha, made}, {alpha, made}, {},
       {first, alpha, made}, {alpha, made}, {}},
      {"a file that has gone leaves the list; the missing first entry stays",
       {"gone " + alpha, "remove " + made}, true, {first, made}, {made}, {first + " off"}, {first}, {}, {}},
      {"a new file that cannot be made is reported and not listed",
       {"new " + folder + "/no/such/folder/x.dic"}, true, {first}, {}, {first + " off"}, {first}, {},
       {"Error while creating file: #29008"}},
  };
  for (const auto& c : steps) {
    SCOPED_TRACE(c.step);
    TNames handed;
    app_dialogs::TCustom_Dictionary_Form form(first, [&](const std::string& file, bool checked) {
      handed.push_back(file + (checked ? " on" : " off"));
    });
    std::string chosen;
    form.Choose_File = [&](bool) { return chosen; };
    for (const std::string& action : c.actions)
      if (action.rfind("gone ", 0) == 0) std::filesystem::remove(action.substr(5));
    form.show();
    EXPECT_EQ(form.Listed(), c.shown);
    EXPECT_EQ(form.Checked(), c.checked_shown);
    pane_test::Trecorded_boxes boxes;
    for (const std::string& action : c.actions) {
      const size_t blank = action.find(' ');
      const std::string verb = action.substr(0, blank), file = action.substr(blank + 1);
      const auto row = [&] {
        for (int i = 0; i < form.List_Box->count(); ++i)
          if (form.List_Box->item(i)->text().toStdString() == file) return form.List_Box->item(i);
        return static_cast<QListWidgetItem*>(nullptr);
      };
      chosen = file;
      if (verb == "add") form.Add_Button->click();
      if (verb == "new") form.New_Button->click();
      if (verb == "uncheck") row()->setCheckState(Qt::Unchecked);
      if (verb == "remove") {
        form.List_Box->setCurrentItem(row());
        form.Remove_Button->click();
      }
    }
    (c.ok ? form.OK_Button : form.Cancel_Button)->click();
    EXPECT_EQ(handed, c.handed);
    for (std::string& box : boxes.shown)  // the system's error text varies
      box = box.substr(0, box.find(':') + 1) + box.substr(box.find(" #"));
    EXPECT_EQ(boxes.shown, c.boxes);
    const auto stored = [](const char* name) {
      int32_t type = 0;
      std::string text;
      app_core::Option_Store().Read_Value(1, -1, name, type, text);
      return text;
    };
    const auto value = [](const TNames& names) {
      std::string text;
      for (const std::string& name : names) text += '\x01' + name;
      return text;
    };
    EXPECT_EQ(stored("Custom dictionaries\\Available"), value(c.available));
    EXPECT_EQ(stored("Custom dictionaries\\Selected"), value(c.selected));
    if (!c.ok) EXPECT_EQ(form.Listed(), c.shown);  // Cancel puts the shown list back
  }
  EXPECT_TRUE(std::filesystem::exists(made));
  EXPECT_EQ(std::filesystem::file_size(made), 0u);
  app_core::Option_Store().Delete_Value(1, -1, "Custom dictionaries\\Available");
  app_core::Option_Store().Delete_Value(1, -1, "Custom dictionaries\\Selected");
}

// Edit: after the editor ends, the file holds its words cleaned, upper-cased, sorted and each
// once, and the file is handed on so that the speller reloads it. A file that is missing is made
// first; an editor that cannot start leaves the file as it is.
TEST_F(Note_Edit_Commands, EditingACustomDictionarySortsItsWords) {
  const std::string file = root_.path() + "/edited.dic";
  const struct {
    const char* before;  // nullptr: no file
    bool editor_starts;
    const char* typed;   // what the editor leaves in the file
    const char* after;
  } cases[] = {
      {"ALPHA\r\n", true, "zeta\r\nalpha\r\n  beta \t gamma \r\nAlpha\r\n\r\nZETA", "ALPHA\r\nBETA GAMMA\r\nZETA\r\n"},
      {nullptr, true, "word\n", "WORD\r\n"},
      {"", true, "", ""},
      {"b\r\na\r\n", false, "", "b\r\na\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    std::filesystem::remove(file);
    if (c.before) std::ofstream(file, std::ios::binary) << c.before;
    std::vector<std::string> handed;
    app_dialogs::TCustom_Dictionary_Form form(file, [&](const std::string& name, bool checked) {
      handed.push_back(name + (checked ? " on" : " off"));
    });
    bool existed_for_editor = false;
    form.Run_Editor = [&](const std::string& name) {
      existed_for_editor = std::filesystem::exists(name);
      if (c.editor_starts) std::ofstream(name, std::ios::binary | std::ios::trunc) << c.typed;
      return c.editor_starts;
    };
    form.List_Box->setCurrentRow(0);
    form.Edit_Button->click();
    EXPECT_TRUE(existed_for_editor);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), c.after);
    EXPECT_EQ(handed, c.editor_starts ? std::vector<std::string>{file + " on"} : std::vector<std::string>{});
  }
}

// The spelling form follows the custom list: a checked dictionary's words pass, Add writes to the
// first entry only while it is checked, and a dictionary unchecked with OK is dropped again.
TEST_F(Note_Edit_Commands, TheSpellingFormFollowsTheCustomDictionaries) {
  const std::string first = root_.path() + "/first.dic", extra = root_.path() + "/extra.dic";
  std::ofstream(extra, std::ios::binary) << "QWERTZ\r\n";
  app_dialogs::TSpell_Check_Form& form = app_dialogs::Spell_Check_Form();
  form.Use_Custom_Dictionary(first);
  app_dialogs::TCustom_Dictionary_Form& custom = form.Custom_Dictionaries();
  custom.Choose_File = [&](bool) { return extra; };
  const auto known = [&](const char* word) {
    const int32_t code = form.Check_Word_Pair(word);
    form.hide();
    return code == 0;
  };
  EXPECT_FALSE(known("qwertz"));
  custom.Add_Button->click();
  custom.OK_Button->click();
  EXPECT_TRUE(known("qwertz"));
  EXPECT_EQ(form.Custom_Dictionary(), first);
  custom.List_Box->item(1)->setCheckState(Qt::Unchecked);
  custom.List_Box->item(0)->setCheckState(Qt::Unchecked);
  custom.OK_Button->click();
  EXPECT_FALSE(known("qwertz"));
  // With the first entry unchecked, Add has nowhere to write.
  EXPECT_EQ(form.Custom_Dictionary(), "");
  app_core::Option_Store().Delete_Value(1, -1, "Custom dictionaries\\Available");
  app_core::Option_Store().Delete_Value(1, -1, "Custom dictionaries\\Selected");
}

// View source (263) of a note with a Bible reference: the dialog shows the note's source with the
// tag, unmodified and with Save off; the Bible tag button puts an empty tag at the caret, the
// paragraph button puts the chosen type before the selection, a cancelled choice changes nothing;
// closing the changed text asks and No closes without storing. A read-only editor gives a memo
// that takes no typing, and the buttons change nothing there.
TEST_F(Note_Edit_Commands, ViewSourceShowsTheNotesSourceAndItsButtonsPutTagsAroundTheSelection) {
  textcomp_initialize();
  // The tag buttons are the program's speed buttons.
  app_shell::TCommand_Frame frame;
  TVLDR_Control pane;
  display::TAbstract_Virtual_Editor& ve = note(pane, "Read John 3:16 today");
  select(ve, 0, "Read John 3:16 today", "John 3:16");
  ASSERT_TRUE(app_script::Mark_Bible_Reference(pane));
  ve.Set_Modified(false);
  std::vector<std::string> seen;
  app_dialogs::Set_View_Source_Watcher([&](app_dialogs::TView_Source_Dialog& dialog) {
    const std::string source = dialog.Source();
    seen.push_back(source.find("<BIBLE:John 3:16>") != std::string::npos ? "tag shown" : "no tag in: " + source);
    seen.push_back(std::string(dialog.Modified() ? "modified" : "unmodified") +
                   (dialog.Save_Button->isEnabled() ? ", Save on" : ", Save off") +
                   (dialog.Memo->isReadOnly() ? ", read-only" : ""));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "View Source");
    QTextCursor cursor = dialog.Memo->textCursor();
    cursor.movePosition(QTextCursor::Start);
    dialog.Memo->setTextCursor(cursor);
    dialog.Bible_Button->click();
    dialog.Choose_Name = [](const std::string&, const std::vector<std::string>&) { return std::string(); };
    dialog.Text_Type_Button->click();
    dialog.Choose_Name = [](const std::string&, const std::vector<std::string>&) { return std::string("Quote"); };
    cursor = dialog.Memo->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, 3);
    dialog.Memo->setTextCursor(cursor);
    dialog.Paragraph_Button->click();
    seen.push_back(dialog.Source());
    seen.push_back(std::string(dialog.Modified() ? "modified" : "unmodified") +
                   (dialog.Save_Button->isEnabled() ? ", Save on" : ", Save off"));
    platform::set_headless_answer(platform::IDNO);
    seen.push_back(dialog.Close_Query() ? "closed" : "kept");
  });
  ASSERT_TRUE(app_dialogs::View_Source(pane));
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0], "tag shown");
  EXPECT_EQ(seen[1], "unmodified, Save off");
  // The empty Bible tag at the start; the paragraph tag before the last three characters.
  EXPECT_EQ(seen[2].rfind(" <Bible:> ", 0), 0u) << seen[2];
  const size_t tag = seen[2].find("<PARAGRAPH:Quote>");
  ASSERT_NE(tag, std::string::npos) << seen[2];
  EXPECT_EQ(seen[2].size() - tag, std::string("<PARAGRAPH:Quote>").size() + 3) << seen[2];
  EXPECT_EQ(seen[2].find("Begin_Text_Type"), std::string::npos) << seen[2];
  EXPECT_EQ(seen[3], "modified, Save on");
  EXPECT_EQ(seen[4], "closed");
  // Nothing was stored: the note is as it was.
  EXPECT_FALSE(ve.Get_Modified());

  seen.clear();
  ve.Set_Read_Only(true);
  app_dialogs::Set_View_Source_Watcher([&](app_dialogs::TView_Source_Dialog& dialog) {
    const std::string before = dialog.Source();
    dialog.Bible_Button->click();
    seen.push_back(std::string(dialog.Memo->isReadOnly() ? "read-only" : "writable") +
                   (dialog.Source() == before ? ", unchanged" : ", changed"));
    seen.push_back(dialog.Close_Query() ? "closed" : "kept");
  });
  ASSERT_TRUE(app_dialogs::View_Source(pane));
  EXPECT_EQ(seen, (std::vector<std::string>{"read-only, unchanged", "closed"}));
  app_dialogs::Set_View_Source_Watcher(nullptr);
  platform::set_headless_answer(0);
}

// Saving: a text that compiles into the scratch work but not into the dialog's work (none here)
// stays modified with Save on, and closing then asks again: Cancel and Yes (the save fails again)
// keep the dialog; a work that takes the text (the scratch work itself) stores it, turns Save off
// and leaves the memo unmodified, and the stored key renders the new words.
TEST_F(Note_Edit_Commands, ViewSourceStoresOnlyWhatCompiledAndKeepsTheDialogWhileUnsaved) {
  textcomp_initialize();
  app_shell::TCommand_Frame frame;
  app_dialogs::TView_Source_Dialog dialog;
  dialog.Set_Source("Grace abounds\r\n", false, -1, foundation::DK_Commentary_Verse, 0);
  dialog.Memo->appendPlainText("much more");
  ASSERT_TRUE(dialog.Modified());
  EXPECT_FALSE(dialog.Save());
  EXPECT_TRUE(dialog.Modified());
  EXPECT_TRUE(dialog.Save_Button->isEnabled());
  for (int answer : {platform::IDCANCEL, platform::IDYES}) {
    platform::set_headless_answer(answer);
    EXPECT_FALSE(dialog.Close_Query()) << answer;
    EXPECT_TRUE(dialog.Modified()) << answer;
  }
  const int32_t scratch = app_core::Scratch_Reference_Work();
  ASSERT_GE(scratch, 0);
  dialog.Work = scratch;
  platform::set_headless_answer(platform::IDYES);
  EXPECT_TRUE(dialog.Close_Query());
  EXPECT_FALSE(dialog.Modified());
  EXPECT_FALSE(dialog.Save_Button->isEnabled());
  platform::set_headless_answer(0);
  // The stored record rendered back, as the note commands render it.
  TVLDR_Control pane;
  display::TAbstract_Virtual_Editor& ve = note(pane, "");
  ve.Set_Text("");
  app_core::TReference_Work_Info* entry = app_core::Reference_Work_List().Get_Item(scratch);
  ASSERT_NE(entry, nullptr);
  pane.Render_Into_Editor(
      [&](display::TRender_Interface& into) { entry->Render_Key(foundation::DK_Commentary_Verse, 0, &into, false); });
  const std::string shown = ve.Get_Text() ? ve.Get_Text() : "";
  EXPECT_NE(shown.find("much more"), std::string::npos) << shown;
}

}  // namespace
