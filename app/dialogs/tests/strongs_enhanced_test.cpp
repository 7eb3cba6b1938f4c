// The lexicon pane and the concordance windows over the shipped works in this process, each opened
// into a pane of the test's own (no document window): the article a number opens in which
// lexicon, the steps at the ends of the numbers, the number dialog on a lexicon and command 76,
// "Hide search" turning the number search into the Englishman's search, the Englishman's and
// concordance windows' hits against the search of their word and their reference info, the
// lexicon pane's debugger and its scroll-bar keys.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <memory>

#include "app_core/current_pane.h"
#include "app_core/bible_references.h"
#include "app_display/debug_iterator.h"
#include "app_display/editor.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_display/virtual_editor_interface.h"
#include "app_script/command_records.h"
#include "app_core/message_boxes.h"
#include "app_core/open_reference_work.h"
#include "app_core/pane_replacement.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_texts.h"
#include "app_core/search_hit_list.h"
#include "app_dialogs/concordance_windows.h"
#include "app_dialogs/search_criteria.h"
#include "app_dialogs/strongs_concordance.h"
#include "app_dialogs/strongs_enhanced.h"
#include "app_dialogs/strongs_number_dialog.h"
#include "app_display/fake_iterator.h"
#include "app_display/text_section_iterator.h"
#include "app_script/dispatcher.h"
#include "app_script/global_commands.h"
#include "app_script/pane_control.h"
#include "app_script/command_names.h"
#include "app_script/window_templates.h"
#include "app_display/key_translator.h"
#include "app_shell/search_control.h"
#include "app_script/script_class.h"
#include "app_shell/pane_parts.h"
#include "app_shell/script_stack.h"
#include "app_shell/window_list.h"
#include "engine_refs/section_hits.h"
#include "foundation/message_accessors.h"
#include "search_fixture.h"

namespace {

using namespace search_test;
using app_script::TVLDR_Control;

// Message boxes answered with OK and kept.
class Recording_Boxes final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t help, const std::string&, bool, int32_t,
                           bool&, int32_t) override {
    shown.push_back({text, help});
    return 1;
  }
  std::vector<std::pair<std::string, int32_t>> shown;
};

class Strongs_Lexicon : public Search_Dialog {
 protected:
  void SetUp() override {
    Search_Dialog::SetUp();
    install_shipped({"KJV_englishmans.KSR", "KJV_mapping.KSR", "StrongsGreek.KSR", "StrongsHebrew.KSR"});
    greek = app_core::Find_Reference_Work_By_Short_Name("StrongsGreek");
    hebrew = app_core::Find_Reference_Work_By_Short_Name("StrongsHebrew");
    ASSERT_GE(greek, 0);
    ASSERT_GE(hebrew, 0);
    // The lexicons' category, Greek first as the installation files it.
    app_core::TCategory_List& categories = app_core::Category_List();
    app_core::TCategory_Entry_List& shelf =
        *categories.Get_Item(categories.Add_Category(false, "GREEK/HEBREW STUDY TOOLS", DK_Lexicon))->Bookshelf;
    for (int32_t work : {greek, hebrew}) shelf.Add_Entry(work, DK_Lexicon, 0, 0, "");
    app_shell::Start_Script_Stack();
    app_shell::Start_Window_List();
    app_shell::Start_Pane_Parts();
    app_script::Create_Dispatcher();
    app_script::Install_Global_Commands();
    app_script::Register_Window_Templates();
    app_dialogs::Start_Strongs_Templates();
    app_dialogs::Start_Concordance_Windows();
    // Their registrations, as the program's start runs them (without a main window: the classes).
    for (int32_t category : {-48, -49, -50, -51}) {
      app_script::TScript_Cell main_form = 0;
      app_script::Execute_Script(category, app_script::Script_Install, nullptr, main_form);
    }
    before_boxes = app_core::Set_Message_Box_Face(&boxes);
    classic = app_core::Classic_UI;
    app_core::Classic_UI = true;
  }
  void TearDown() override {
    app_core::Classic_UI = classic;
    app_core::Preferences().Hide_Search = false;
    panes.clear();
    app_core::Set_Message_Box_Face(before_boxes);
    app_dialogs::Set_Search_Dialog_Shower(nullptr);
    app_dialogs::Finish_Concordance_Windows();
    app_dialogs::Finish_Strongs_Templates();
    app_script::Remove_Global_Commands();
    app_script::Free_Dispatcher();
    app_shell::Finish_Pane_Parts();
    app_script::Free_Script_Class_List();
    app_shell::Finish_Window_List();
    app_shell::Finish_Script_Stack();
    Search_Dialog::TearDown();
  }

  TVLDR_Control* new_pane() {
    panes.push_back(std::make_unique<TVLDR_Control>());
    panes.back()->resize(600, 400);
    return panes.back().get();
  }
  // Opens the record into a pane of the test's own through the template's open command.
  TVLDR_Control* open(int32_t base, int32_t work, const std::string& text) {
    TVLDR_Control* target = new_pane();
    app_script::TScript_Open_Record record;
    record.Reference_Work = work;
    record.Data_Kind = DK_Lexicon;
    record.Text = text;
    record.Target = target;
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
    app_script::Execute_Script(app_script::GLOBAL_CATEGORY, base + 7, target, cell);
    return target;
  }
  TVLDR_Control* open_pane(int32_t work, const std::string& text) {
    return open(app_dialogs::STRONGS_PANE_BASE_CODE, work, text);
  }
  static void send(TVLDR_Control* pane, int32_t number) {
    app_script::TScript_Cell cell = app_script::No_Argument;
    app_script::Execute_Script(app_script::GLOBAL_CATEGORY, app_dialogs::STRONGS_PANE_BASE_CODE + number, pane, cell);
  }
  static bool enabled(const TVLDR_Control* pane, int32_t number) {
    return !pane->Tools_List().Test(app_core::TTools_List::Slot_Of(number), app_core::TTools_List::DISABLED);
  }
  // What the pane's editor shows: the key of the work's article, or the plain text in its place.
  static bool shows_article(const TVLDR_Control* pane) {
    return dynamic_cast<display::TText_Section_Iterator*>(pane->Own_Source.get()) != nullptr &&
           dynamic_cast<display::TFake_Iterator*>(pane->Own_Source.get()) == nullptr;
  }
  static std::string plain_text(const TVLDR_Control* pane) {
    auto* plain = dynamic_cast<display::TFake_Iterator*>(pane->Own_Source.get());
    return plain ? plain->Text() : "";
  }
  bool reported(const std::string& text) const {
    for (const std::string& line : report.lines)
      if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) return true;
    return false;
  }

  int32_t greek = -1, hebrew = -1;
  Recording_Boxes boxes;
  app_core::TMessage_Box_Face* before_boxes = nullptr;
  bool classic = false;
  std::vector<std::unique_ptr<TVLDR_Control>> panes;
};

// Each open shows its number's article, or the note standing for it, in the lexicon expected.
TEST_F(Strongs_Lexicon, ANumberOpensItsArticle) {
  struct Tcase {
    const char* what;
    bool window;
    int32_t work;  // -1: none given
    const char* text;
    int32_t shown_work;
    const char* reference;
    bool article;
    std::string note;
  } cases[] = {
      {"a Hebrew number in a window without a work", true, -1, "OT:7225", hebrew, "OT:7225", true, ""},
      {"a Greek number in a window without a work", true, -1, "nt:25", greek, "NT:25", true, ""},
      {"a Greek number in the Greek pane", false, greek, "NT:25", greek, "NT:25", true, ""},
      {"a Greek number in the Hebrew pane", false, hebrew, "NT:25", hebrew, "NT:25", false,
       foundation::Msg_There_Is_No_Definition_For_391()},
      {"the added-word marker", false, hebrew, "OT:9999", hebrew, "OT:9999", false,
       foundation::Msg_9999_Inserted_Word_X_This_70()},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    TVLDR_Control* opened = c.window ? open(app_dialogs::STRONGS_WINDOW_BASE_CODE, c.work, c.text) : open_pane(c.work, c.text);
    TVLDR_Control* pane = opened;
    if (c.window) {
      app_dialogs::TStrongs_Window_Data* data = app_dialogs::Strongs_Window_Data(opened);
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(opened->Script_Name(), "Strongs Enhanced");
      pane = data->Lexicon_Pane;
      ASSERT_NE(pane, nullptr);
    }
    EXPECT_EQ(pane->Script_Name(), "Strongs Enhanced Pane");
    EXPECT_EQ(pane->Work_Index(), c.shown_work);
    EXPECT_EQ(pane->Stored_Key, app_core::Strongs_Number_Key(c.text));
    EXPECT_EQ(shows_article(pane), c.article);
    EXPECT_EQ(plain_text(pane), c.note);
    EXPECT_EQ(pane->Reference_Text, c.reference);
    EXPECT_EQ(pane->Caption_Title(), c.reference);
  }
}

// Next and previous follow the numbers to their ends: disabled there, and reporting "Invalid
// Strongs number" when asked all the same.
TEST_F(Strongs_Lexicon, StepsStopAtTheEndsOfTheNumbers) {
  TVLDR_Control* pane = open_pane(greek, "NT:5623");
  EXPECT_TRUE(enabled(pane, 27));
  EXPECT_TRUE(enabled(pane, 28));
  send(pane, 27);
  EXPECT_EQ(pane->Reference_Text, "NT:5624");
  EXPECT_EQ(pane->Caption_Title(), "NT:5624 ( StrongsGreek )");
  EXPECT_TRUE(shows_article(pane));
  EXPECT_FALSE(enabled(pane, 27));
  EXPECT_TRUE(enabled(pane, 28));
  EXPECT_FALSE(reported(app_dialogs::INVALID_STRONGS_NUMBER));
  send(pane, 27);
  EXPECT_TRUE(reported(app_dialogs::INVALID_STRONGS_NUMBER));
  EXPECT_EQ(pane->Reference_Text, "NT:5624");

  TVLDR_Control* first = open_pane(hebrew, "OT:2");
  send(first, 28);
  EXPECT_EQ(first->Reference_Text, "OT:1");
  EXPECT_FALSE(enabled(first, 28));
  EXPECT_TRUE(enabled(first, 27));
}

// The number dialog on a lexicon: both lexicons listed with the pane's chosen, the testament fixed
// to the lexicon's own; without the work panel the dialog is captioned with the work. Command 76
// moves the pane to the work and number chosen.
TEST_F(Strongs_Lexicon, TheNumberDialogFollowsTheLexicon) {
  struct Tcase {
    int32_t work;
    bool show_works;
    bool new_testament;
  } cases[] = {{greek, true, true}, {hebrew, true, false}, {greek, false, true}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(app_core::Reference_Work_Name(c.work));
    app_dialogs::TStrongs_Number_Dialog dialog;
    app_dialogs::Prepare_Strongs_Dialog(dialog, c.work, c.show_works);
    EXPECT_EQ(dialog.RefWorks->count(), 2);
    EXPECT_TRUE(dialog.RefWorks->isEnabled());
    EXPECT_EQ(dialog.RefWorks->currentText().toStdString(), app_core::Reference_Work_Name(c.work));
    EXPECT_EQ(dialog.New_Testament_Button->isChecked(), c.new_testament);
    EXPECT_FALSE(dialog.Testament->isEnabled());
    EXPECT_EQ(dialog.RW_Panel_Widget->isVisibleTo(&dialog), c.show_works);
    if (!c.show_works) EXPECT_EQ(dialog.windowTitle().toStdString(), app_core::Reference_Work_Name(c.work));
  }

  TVLDR_Control* pane = open_pane(greek, "NT:25");
  int32_t asked_work = -1;
  app_dialogs::Set_Strongs_Number_Asker([&](int32_t& work, std::string& text, bool) {
    asked_work = work;
    work = hebrew;
    text = "OT:430";
    return true;
  });
  send(pane, 76);
  EXPECT_EQ(asked_work, greek);
  EXPECT_EQ(pane->Work_Index(), hebrew);
  EXPECT_EQ(pane->Reference_Text, "OT:430");
  EXPECT_EQ(pane->Stored_Key, app_core::Strongs_Number_Key("OT:430"));
  EXPECT_TRUE(shows_article(pane));
  // Cancel leaves the pane as it was.
  app_dialogs::Set_Strongs_Number_Asker([](int32_t&, std::string&, bool) { return false; });
  send(pane, 76);
  EXPECT_EQ(pane->Reference_Text, "OT:430");
  app_dialogs::Set_Strongs_Number_Asker(nullptr);
}

// A lexicon pane moved to another lexicon with a number's key (as the navigation panel moves the
// pane it follows when another lexicon is chosen there) shows that number in the new lexicon:
// its text, caption and article, not the number it showed before. The pane moved may be the
// lexicon pane itself, with the focus or without, or the Strong's window around it.
TEST_F(Strongs_Lexicon, AMovedPaneShowsTheNumberHandedInTheNewLexicon) {
  struct Tcase {
    const char* what;
    bool window;
    bool focused;
    int32_t from_work;
    const char* from_text;
    int32_t to_work;
    const char* to_text;
    bool article;
  } cases[] = {
      {"Greek to Hebrew, the same number", false, false, greek, "NT:3056", hebrew, "OT:3056", true},
      {"Hebrew to Greek, the same number", false, false, hebrew, "OT:3056", greek, "NT:3056", true},
      {"Greek to Hebrew, another number", false, false, greek, "NT:25", hebrew, "OT:7225", true},
      {"Greek to Hebrew with a Greek number", false, false, greek, "NT:25", hebrew, "NT:26", false},
      {"the focused pane, Greek to Hebrew", false, true, greek, "NT:3056", hebrew, "OT:3056", true},
      {"the focused pane, Hebrew to Greek", false, true, hebrew, "OT:7225", greek, "NT:25", true},
      {"the window, Greek to Hebrew", true, false, greek, "NT:3056", hebrew, "OT:3056", true},
      {"the window, Hebrew to Greek", true, false, hebrew, "OT:7225", greek, "NT:25", true},
  };
  // The tabbed arrangement: a pane that shows a lexicon takes another in place.
  app_core::Classic_UI = false;
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    TVLDR_Control* moved =
        c.window ? open(app_dialogs::STRONGS_WINDOW_BASE_CODE, c.from_work, c.from_text) : open_pane(c.from_work, c.from_text);
    TVLDR_Control* pane = moved;
    if (c.window) {
      app_dialogs::TStrongs_Window_Data* data = app_dialogs::Strongs_Window_Data(moved);
      ASSERT_NE(data, nullptr);
      pane = data->Lexicon_Pane;
      ASSERT_NE(pane, nullptr);
    }
    ASSERT_EQ(pane->Reference_Text, c.from_text);
    if (c.focused) pane->Flags |= app_script::PANE_FOCUSED;
    const int32_t key = app_core::Strongs_Number_Key(c.to_text);
    ASSERT_GE(key, 0);
    app_core::TOpen_Options options;
    options.Key_Text = c.to_text;
    ASSERT_TRUE(app_core::Replace_Pane_Work(moved, c.to_work, DK_Lexicon, key, options, false));
    EXPECT_EQ(pane->Work_Index(), c.to_work);
    EXPECT_EQ(pane->Reference_Text, c.to_text);
    EXPECT_EQ(pane->Stored_Key, key);
    EXPECT_EQ(pane->Caption_Title(), c.to_text);
    EXPECT_EQ(shows_article(pane), c.article);
  }
}

// The number search of a lexicon pane: it opens a Bible window on the KJV for its hits (the open
// request is what the multipane Bible window's template hears); with "Hide search" it hands the
// number to the Englishman's command (231) through the dispatcher's lexicon text instead.
TEST_F(Strongs_Lexicon, TheNumberSearchOpensTheKjvOrWithHideSearchTheEnglishmans) {
  struct Trecorder final : app_script::TScript_Executor {
    void Execute(int32_t number, app_script::TScript_Control*, app_script::TScript_Cell& data) override {
      if (number != 7) return;
      const auto* record = reinterpret_cast<const app_script::TScript_Open_Record*>(data);
      opened.push_back(record ? *record : app_script::TScript_Open_Record());
    }
    std::vector<app_script::TScript_Open_Record> opened;
  } bible_window;
  app_script::TScript_Executor* before = app_script::Set_Script_Executor(-2, &bible_window);
  std::vector<std::string> heard;
  app_script::Set_Global_Command_Handler(231, [&](app_script::TScript_Control*, app_script::TScript_Cell&) {
    heard.push_back(app_script::Dispatcher().Get_Context_Text(app_script::Lexicon_Text));
  });
  TVLDR_Control* pane = open_pane(hebrew, "OT:7225");
  app_script::Dispatcher().Set_Context_Text(app_script::Lexicon_Text, "");

  app_core::Preferences().Hide_Search = false;
  send(pane, app_dialogs::STRONGS_CONCORDANCE);
  ASSERT_EQ(bible_window.opened.size(), 1u);
  EXPECT_EQ(bible_window.opened[0].Reference_Work, kjv);
  EXPECT_EQ(int(bible_window.opened[0].Data_Kind), int(DK_Bible));
  EXPECT_EQ(bible_window.opened[0].Key, 0);
  EXPECT_EQ(bible_window.opened[0].Target, nullptr);
  EXPECT_TRUE(heard.empty());

  app_core::Preferences().Hide_Search = true;
  send(pane, app_dialogs::STRONGS_CONCORDANCE);
  EXPECT_EQ(bible_window.opened.size(), 1u);
  EXPECT_EQ(heard, std::vector<std::string>{"OT:7225"});
  app_script::Set_Script_Executor(-2, before);
}

// The Englishman's window for "OT:7225" lists the hits of the number's search in Genesis to
// Malachi and is titled with the number; the concordance window for a phrase lists the hits of
// its search without asking.
TEST_F(Strongs_Lexicon, TheConcordanceWindowsListTheirWordsHits) {
  app_core::TSearch_Hit_Hold expected(
      app_dialogs::Search_Strongs_Number(app_dialogs::Englishmans_Search_Range("OT:7225")));
  ASSERT_NE(expected.get(), nullptr);
  TVLDR_Control* englishmans = open(app_dialogs::ENGLISHMANS_BASE_CODE, -1, "OT:7225");
  EXPECT_EQ(englishmans->Script_Name(), "Englishmans Window");
  EXPECT_EQ(englishmans->Reference_Text, "OT:7225");
  ASSERT_NE(app_dialogs::Concordance_Hits(englishmans), nullptr);
  EXPECT_EQ(app_dialogs::Concordance_Hits(englishmans)->Count(), expected.get()->Count());
  EXPECT_EQ(app_dialogs::Concordance_Hits(englishmans)->Hit_Text(0, 0), "Genesis 1:1");

  int shown = 0;
  app_dialogs::Set_Search_Dialog_Shower([](TSearch_Dialog&) { return int32_t(app_shell::mrCancel); });
  app_core::TSearch_Hit_Hold phrase(app_dialogs::Search_By_Classification(
      false, app_dialogs::Build_Query("in the beginning"), "in the beginning", "King James Version", "Genesis",
      "Revelation", DK_Bible, app_dialogs::SEARCH_EXCLUDE_HEADINGS));
  ASSERT_NE(phrase.get(), nullptr);
  TVLDR_Control* concordance = open(app_dialogs::CONCORDANCE_BASE_CODE, kjv, "in the beginning");
  (void)shown;
  EXPECT_EQ(concordance->Script_Name(), "Concordance Window");
  ASSERT_NE(app_dialogs::Concordance_Hits(concordance), nullptr);
  EXPECT_EQ(app_dialogs::Concordance_Hits(concordance)->Count(), phrase.get()->Count());
  EXPECT_GT(phrase.get()->Count(), 0u);
  EXPECT_EQ(app_dialogs::Concordance_Word(), "in the beginning");
  EXPECT_TRUE(boxes.shown.empty());
}

// Without a word the concordance asks until its search finds hits or the user cancels: a word
// without hits is answered with message 388 and asked again.
TEST_F(Strongs_Lexicon, WithoutAWordTheConcordanceAsksUntilHitsOrCancel) {
  static int asked;
  asked = 0;
  app_dialogs::Set_Search_Dialog_Shower([](TSearch_Dialog& dialog) {
    if (++asked == 1) {
      dialog.Set_Active_Phrase("xyzzyplugh");
      dialog.Search_OKClick();
      return int32_t(app_shell::mrOk);
    }
    return int32_t(app_shell::mrCancel);
  });
  EXPECT_EQ(open(app_dialogs::CONCORDANCE_BASE_CODE, kjv, "")->Pane_Data, nullptr);
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].first.find("xyzzyplugh"), std::string::npos);
  EXPECT_EQ(boxes.shown[0].second, 6503);
}

// Ctrl+W in a concordance window and Escape in its list ask for a new word; Cancel leaves the
// window's hits as they were.
TEST_F(Strongs_Lexicon, CtrlWAndEscapeAskForANewWord) {
  static int asked;
  app_dialogs::Set_Search_Dialog_Shower([](TSearch_Dialog&) {
    ++asked;
    return int32_t(app_shell::mrCancel);
  });
  for (int32_t base : {app_dialogs::CONCORDANCE_BASE_CODE, app_dialogs::ENGLISHMANS_BASE_CODE}) {
    SCOPED_TRACE(base);
    TVLDR_Control* window = open(base, kjv, base == app_dialogs::CONCORDANCE_BASE_CODE ? "in the beginning" : "NT:25");
    app_core::TSearch_Hit_List* hits = app_dialogs::Concordance_Hits(window);
    ASSERT_NE(hits, nullptr);
    asked = 0;
    window->Key_Down(display::SHIFT_Ctrl, 'W');
    EXPECT_EQ(asked, 1);
    app_dialogs::TConcordance_Data* data = app_dialogs::Concordance_Data(window);
    ASSERT_NE(data, nullptr);
    auto* box = dynamic_cast<app_shell::TSearch_Box*>(data->Results_Pane->Content());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->On_Escape);
    box->On_Escape();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(app_dialogs::Concordance_Hits(window), hits);
  }
}

// The reference-info query of both windows: the window's list of hits as keys, with the
// concordance's kind and its own work, or the Englishman's kind, the work of the current pane
// and the Strong's number of the selected hit as the key.
TEST_F(Strongs_Lexicon, TheConcordanceWindowsAnswerTheReferenceInfoQuery) {
  TVLDR_Control* current = open_pane(greek, "NT:25");
  const uint32_t genesis_1_1 = app_core::Parse_Bible_Reference("Genesis 1:1");
  struct Tcase {
    int32_t base;
    int32_t work;
    const char* word;
    uint8_t kind;
    int32_t answered_work;
    int32_t key;
  } cases[] = {
      {app_dialogs::CONCORDANCE_BASE_CODE, kjv, "in the beginning", foundation::DK_Concordance, -1, -1},
      {app_dialogs::ENGLISHMANS_BASE_CODE, -1, "OT:7225", DK_Englishmans, greek,
       app_core::Strongs_Number_Key("OT:7225")},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.word);
    TVLDR_Control* window = open(c.base, c.work, c.word);
    app_core::TSearch_Hit_List* hits = app_dialogs::Concordance_Hits(window);
    ASSERT_NE(hits, nullptr);
    ASSERT_GT(hits->Count(), 0u);
    std::vector<int32_t> keys;
    for (uint32_t i = 0; i < hits->Count(); ++i) {
      std::unique_ptr<Tsection_hit_base> hit(hits->Get_Hit(i));
      keys.push_back(hit ? int32_t(hit->key()) : -1);
    }
    app_script::TPathmark_Reference_Info info;
    info.Work = 99;
    info.Target_Kind = 7;
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&info);
    app_core::Set_Focus_Destination(current);
    window->Send_Command(app_script::Script_Query_Pathmark_Reference_Info, cell);
    EXPECT_EQ(info.Work, c.answered_work);
    EXPECT_EQ(int(info.Kind), int(c.kind));
    EXPECT_EQ(info.Key, uint32_t(c.key));
    EXPECT_EQ(int(info.Target_Kind), 0);
    EXPECT_EQ(info.Target_Key, uint32_t(-1));
    EXPECT_EQ(info.Hits, keys);
    EXPECT_EQ(uint32_t(info.Hits.front()), genesis_1_1);
  }
  app_core::Set_Focus_Destination(nullptr);
}

// The lexicon pane's debugger: two top entries, each an empty listing; no third.
TEST_F(Strongs_Lexicon, TheDebuggerListsTwoEmptyEntries) {
  TVLDR_Control* pane = open_pane(greek, "NT:25");
  auto* debugger = reinterpret_cast<display::TDebug_Iterator*>(pane->Send_Create_Debugger());
  ASSERT_NE(debugger, nullptr);
  EXPECT_NE(dynamic_cast<app_dialogs::TStrongs_Enhanced_Outline_Iterator*>(debugger), nullptr);
  EXPECT_EQ(debugger->Count(), 2);
  for (int32_t i : {0, 1}) {
    display::TDebug_Iterator* entry = debugger->Child(i);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Count(), 0);
    entry->Release();
  }
  EXPECT_THROW(debugger->Child(2), display::EDebug_Iterator);
  debugger->Release();
}

// The scroll bar's keys in a lexicon pane move the caret by the article's indirect commands,
// Shift extending the selection; Ctrl and Alt change nothing. The editor and the pane hold the
// same bindings.
TEST_F(Strongs_Lexicon, TheScrollBarKeysMoveTheCaretByTheArticleCommands) {
  TVLDR_Control* pane = open_pane(greek, "NT:25");
  ASSERT_NE(pane->Key_Translator, nullptr);
  ASSERT_NE(pane->Editor(), nullptr);
  display::TKey_Translator* editor_translator = pane->Editor()->Virtual_Editor().Get_Translator();
  ASSERT_NE(editor_translator, nullptr);
  constexpr uint8_t SHIFT = display::SHIFT_Shift, CTRL = display::SHIFT_Ctrl, ALT = display::SHIFT_Alt;
  struct Tcase {
    uint16_t key;
    uint8_t shift;
    int32_t command;
  } cases[] = {
      {display::KEY_Scroll_Page_Up, 0, 28},      {display::KEY_Scroll_Page_Up, SHIFT, 29},
      {display::KEY_Scroll_Page_Down, 0, 30},    {display::KEY_Scroll_Page_Down, SHIFT, 31},
      {display::KEY_Scroll_Line_Up, 0, 32},      {display::KEY_Scroll_Line_Up, SHIFT, 33},
      {display::KEY_Scroll_Line_Down, 0, 34},    {display::KEY_Scroll_Line_Down, SHIFT, 35},
      {display::KEY_Scroll_Page_Up, CTRL, 28},   {display::KEY_Scroll_Line_Down, CTRL | ALT | SHIFT, 35},
  };
  for (display::TKey_Translator* translator : {pane->Key_Translator.get(), editor_translator}) {
    for (const Tcase& c : cases) {
      SCOPED_TRACE(std::to_string(c.key) + " shift " + std::to_string(c.shift));
      translator->Reset();
      int32_t command = -1;
      EXPECT_EQ(translator->Translate(c.key, c.shift, command, 0), display::TRANSLATION_Command);
      EXPECT_EQ(command, c.command);
    }
  }
}

}  // namespace
