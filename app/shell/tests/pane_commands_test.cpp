// The pane's own commands over an editor holding a fixture text: the copy limit of the contents
// query and of copying, contents of other controls, the find dialog's searches and closing a
// pane whose note holds changes.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <string>
#include <vector>

#include "app_core/clipboard_copy.h"
#include "app_core/preferences.h"
#include "app_core/engine_bridge.h"
#include "app_core/help.h"
#include "app_core/program_globals.h"
#include "app_core/message_boxes.h"
#include "app_display/control_properties.h"
#include "app_display/program_message_delivery.h"
#include "app_display/string_list.h"
#include "app_display/string_list_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_editor_hooks.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/find_dialog.h"
#include "app_script/script_ids.h"
#include "app_script/note_tagging.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "pane_test_support.h"
#include "engine_api/creator.h"
#include "platform/msgbox.h"
#include "testsupport/engine_env.h"

namespace {

using namespace app_script;

// The panes' editors over the engine's own code in this process.
class Pane_Commands : public pane_test::Panes {
 protected:
  Pane_Commands() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    // Copies replace what the clipboard holds, with no report box (append mode is the
    // clipboard's own test's).
    app_core::Preferences().Clipboard_Append = false;
    app_core::Preferences().Clipboard_Message = false;
  }
  ~Pane_Commands() override {
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }

  // The pane's editor over a list of the text's lines (CR LF between them).
  display::TAbstract_Virtual_Editor& editor_with(TVLDR_Control& pane, const std::string& text) {
    auto lines = std::make_unique<display::TString_List>();
    for (size_t at = 0;;) {
      const size_t end = text.find("\r\n", at);
      lines->Add(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
      if (end == std::string::npos) break;
      at = end + 2;
    }
    auto source = std::make_unique<display::TString_List_Iterator>(lines.get());
    display::TVLDR_Virtual_Editor* editor = pane.Ensure_Editor();
    pane.resize(600, 400);
    display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
    lists_.push_back(std::move(lines));
    sources_.push_back(std::move(source));
    ve.Set_Data_Source(sources_.back().get());
    return ve;
  }

 private:
  std::vector<std::unique_ptr<display::TString_List>> lists_;
  std::vector<std::unique_ptr<display::TString_List_Iterator>> sources_;
};

// The number of characters before the position in its paragraph.
int32_t text_offset(display::TAbstract_Virtual_Editor& ve, int32_t position) {
  return ve.Text_Length_Between(position & ~0xFFFF, position);
}

using pane_test::Trecorded_boxes;

// John 3:16-17 (King James Version) as the editor's text, one paragraph.
const char kJohn_3[] =
    "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should not "
    "perish, but have everlasting life. "
    "For God sent not his Son into the world to condemn the world; but that the world through him might be saved.";

void select_all(display::TAbstract_Virtual_Editor& ve) {
  ve.Set_Selection_Range(0, 0, ve.Paragraph_End_Position(ve.Paragraph_Count() - 1));
}

std::string clipboard_text() { return QGuiApplication::clipboard()->text().toStdString(); }

// A selection of words parted by exactly the limit's number of blanks is copied; one blank more
// is refused with message 261, the contents answer empty and the clipboard keeps what it held.
TEST_F(Pane_Commands, TheCopyLimitCountsTheSelectionsBlanks) {
  Trecorded_boxes boxes;
  const struct {
    int32_t blanks;
    bool copied;
  } cases[] = {{1, true}, {COPY_LIMIT_BLANKS - 1, true}, {COPY_LIMIT_BLANKS, true}, {COPY_LIMIT_BLANKS + 1, false}};
  for (const auto& k : cases) {
    std::string text = "w";
    for (int32_t i = 0; i < k.blanks; ++i) text += " w";
    TVLDR_Control pane;
    pane.Reference_Text = "Fixture";
    display::TAbstract_Virtual_Editor& ve = editor_with(pane, text);
    select_all(ve);
    boxes.shown.clear();
    QGuiApplication::clipboard()->setText("held before");
    EXPECT_EQ(pane.Send_Contents(true), k.copied ? text : std::string()) << k.blanks;
    pane.Send_Command(107);
    if (k.copied) {
      EXPECT_TRUE(boxes.shown.empty()) << k.blanks;
      EXPECT_EQ(clipboard_text().substr(0, 9), "Fixture\r\n") << k.blanks;
      EXPECT_NE(clipboard_text().find(text.substr(0, 200)), std::string::npos) << k.blanks;
    } else {
      // Once for the contents query, once for the copy's own.
      const std::string refused =
          "Selection spans more than 23890 words. This is the maximum words copyright allows. #4112";
      EXPECT_EQ(boxes.shown, (std::vector<std::string>{refused, refused}));
      EXPECT_EQ(clipboard_text(), "held before");
    }
  }
}

// A content that is not the editor answers its selection text unlimited.
class Tlong_selection final : public QWidget {
 public:
  bool event(QEvent* event) override {
    if (auto* message = dynamic_cast<display::TProgram_Message_Event*>(event)) {
      if (message->Index == display::vldr_message::Query_Selection_Text)
        message->Result = reinterpret_cast<display::TMessage_Result>(text.c_str());
      return true;
    }
    return QWidget::event(event);
  }
  std::string text;
};

TEST_F(Pane_Commands, ContentsOfAControlThatIsNotTheEditorAreNeverLimited) {
  Trecorded_boxes boxes;
  TVLDR_Control pane;
  auto* content = new Tlong_selection;
  content->text = "w";
  for (int32_t i = 0; i < COPY_LIMIT_BLANKS + 500; ++i) content->text += " w";
  pane.Insert_Content(content);
  EXPECT_EQ(pane.Send_Contents(true), content->text);
  EXPECT_TRUE(boxes.shown.empty());
}

// A copy goes on the clipboard as plain text (the reference, the text, the source line) and as
// rich text holding the text, with the source markup under the program's own type.
TEST_F(Pane_Commands, ACopyReadsBackAsTextAndRichText) {
  TVLDR_Control pane;
  pane.Reference_Text = "John 3:16";
  display::TAbstract_Virtual_Editor& ve = editor_with(pane, kJohn_3);
  ve.Set_Selection_Range(0, ve.Paragraph_Start_Position(0), ve.Paragraph_End_Position(0));
  pane.Send_Command(107);
  const std::string verse = kJohn_3;
  EXPECT_EQ(clipboard_text(), "John 3:16\r\n" + verse + "\r\n\r\n");
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const std::string rtf = data->data("text/rtf").toStdString();
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u) << rtf;
  EXPECT_NE(rtf.find(verse), std::string::npos) << rtf;
  EXPECT_NE(data->data(app_core::PROGRAM_CLIPBOARD_FORMAT).toStdString().find("everlasting life"), std::string::npos);
  EXPECT_EQ(app_core::Last_Clipboard_Text(), clipboard_text());
}

// A content whose selection spans the keys first to last (no selection when first is -1).
class Tkeyed_selection final : public QWidget {
 public:
  bool event(QEvent* event) override {
    if (auto* message = dynamic_cast<display::TProgram_Message_Event*>(event)) {
      namespace m = display::vldr_message;
      if (message->Index == m::Query_Selection_Active) message->Result = first >= 0 ? -1 : 0;
      if (message->Index == m::Query_Selection_Start_Key) message->Result = first;
      if (message->Index == m::Query_Selection_End_Key) message->Result = last;
      if (message->Index == m::Query_Selection_Text) message->Result = reinterpret_cast<display::TMessage_Result>(text);
      return true;
    }
    return QWidget::event(event);
  }
  display::TMessage_Result first = -1, last = -1;
  const char* text = "the selected words";
};

// The heading of a copied selection names the keys it spans: in a Bible pane a selection over
// three verses the Bible range; a selection inside one key, no selection and a kind without
// range texts keep the pane's reference text.
TEST_F(Pane_Commands, ACopiedSelectionIsHeadedByTheRangeItSpans) {
  Tengine_test_environment canon;
  const struct {
    const char* name;
    uint8_t kind;
    int32_t first, last;
    const char* heading;
  } cases[] = {{"three verses", foundation::DK_Bible, 0, 2, "Gen 1:1-3"},
               {"one verse", foundation::DK_Bible, 1, 1, "Fixture"},
               {"no selection", foundation::DK_Bible, -1, -1, "Fixture"},
               {"a dictionary", foundation::DK_Dictionary, 0, 2, "Fixture"}};
  for (const auto& c : cases) {
    TVLDR_Control pane;
    pane.Reference_Text = "Fixture";
    pane.Data_Kind = c.kind;
    auto* content = new Tkeyed_selection;
    content->first = c.first;
    content->last = c.last;
    pane.Insert_Content(content);
    EXPECT_EQ(pane.Get_Selection_Reference(), c.heading) << c.name;
    if (c.first < 0) continue;
    pane.Send_Command(107);
    EXPECT_EQ(clipboard_text(), std::string(c.heading) + "\r\nthe selected words\r\n\r\n") << c.name;
  }
}

// The find dialog's options as a table: each search starts with the caret at the start of the
// text (or its end, searching up) and clicks Find Next; the match is selected in set 0.
TEST_F(Pane_Commands, FindThroughTheDialogsOptions) {
  Trecorded_boxes boxes;
  const int32_t second = 142;  // the start of verse 17
  const struct {
    const char* text;
    bool whole_word, match_case, down;
    int32_t expected;  // the match's start, -1: message 388
  } cases[] = {
      {"world", false, false, true, 21},
      {"WORLD", false, false, true, 21},
      {"WORLD", false, true, true, -1},
      {"Son", false, true, true, 59},
      {"so", false, false, true, 8},    // "so" of "so loved"
      {"so", false, true, true, 8},
      {"oeve", false, false, true, 73},  // inside "whosoever"
      {"oeve", true, false, true, -1},
      {"world", false, false, false, second + 75},
      {"world", true, true, true, 21},
      {"For", true, true, false, second + 0},
  };
  for (const auto& k : cases) {
    TVLDR_Control pane;
    display::TAbstract_Virtual_Editor& ve = editor_with(pane, kJohn_3);
    ve.Set_Caret_Position(k.down ? 0 : ve.Paragraph_End_Position(0));
    pane.Send_Command(126);
    TFind_Dialog* dialog = pane.Find_Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    dialog->findChild<QLineEdit*>("FindText")->setText(k.text);
    dialog->findChild<QCheckBox*>("WholeWord")->setChecked(k.whole_word);
    dialog->findChild<QCheckBox*>("MatchCase")->setChecked(k.match_case);
    dialog->findChild<QRadioButton*>(k.down ? "Down" : "Up")->setChecked(true);
    boxes.shown.clear();
    dialog->findChild<QPushButton*>("FindNext")->click();
    if (k.expected < 0) {
      EXPECT_EQ(boxes.shown, std::vector<std::string>{"No matches found for " + std::string(k.text) + " #3926"}) << k.text;
    } else {
      EXPECT_TRUE(boxes.shown.empty()) << k.text;
      const int32_t start = ve.Selection_Start_Offset(0), end = ve.Selection_End_Offset(0);
      EXPECT_EQ(start >> 16, k.expected >> 16) << k.text;
      EXPECT_EQ(text_offset(ve, start), k.expected & 0xFFFF) << k.text;
      EXPECT_EQ(end - start, int32_t(std::string(k.text).size())) << k.text;
    }
  }
}

// Find Next goes on after the match; past the last match it finds nothing (no wrap round) and the
// last match stays selected.
TEST_F(Pane_Commands, FindNextContinuesAfterTheMatchAndDoesNotWrap) {
  Trecorded_boxes boxes;
  TVLDR_Control pane;
  display::TAbstract_Virtual_Editor& ve = editor_with(pane, kJohn_3);
  ve.Set_Caret_Position(0);
  pane.Send_Command(126);
  TFind_Dialog* dialog = pane.Find_Dialog();
  dialog->findChild<QLineEdit*>("FindText")->setText("world");
  std::vector<int32_t> hits;
  for (int i = 0; i < 5; ++i) {
    dialog->findChild<QPushButton*>("FindNext")->click();
    const int32_t start = ve.Selection_Start_Offset(0);
    hits.push_back((start & ~0xFFFF) + text_offset(ve, start));
  }
  const int32_t second = 142;
  EXPECT_EQ(hits, (std::vector<int32_t>{21, second + 34, second + 55, second + 75, second + 75}));
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"No matches found for world #3926"});
}

// Closing a pane whose note holds changes asks once: Cancel keeps the pane and its children
// (the close action none, the changes kept); No closes without compiling.
TEST_F(Pane_Commands, ClosingANoteWithChangesAsksOnce) {
  const struct {
    int answer;
    TClose_Action action;
    bool modified_after;
  } cases[] = {{platform::IDCANCEL, caNone, true}, {platform::IDNO, caFree, false}};
  for (const auto& k : cases) {
    std::vector<std::string> heard;
    pane_test::Trecording_pane pane(heard);
    TVLDR_Control* child = pane.Add_Blank_Child(false, false);
    display::TAbstract_Virtual_Editor& ve = editor_with(pane, "");
    ve.Set_Read_Only(false);
    pane.Editor()->Type_Text("A note");
    ASSERT_TRUE(ve.Get_Modified());
    platform::set_headless_answer(k.answer);
    pane.Send_Close_Window();
    platform::set_headless_answer(0);
    EXPECT_EQ(pane.Close_Action, k.action) << k.answer;
    EXPECT_EQ(ve.Get_Modified(), k.modified_after) << k.answer;
    EXPECT_EQ(child->Parent_Pane(), &pane);
    // The child was asked only when the pane itself agreed.
    EXPECT_EQ(child->Close_Action, k.action == caNone ? caNone : caFree) << k.answer;
  }
}

// The panes shown as tabs are asked too: closing a tabbed pane whose tab edits a note with changes
// asks about them; Cancel keeps the pane and the changes, No closes without them.
TEST_F(Pane_Commands, ClosingATabbedPaneAsksAboutTheNoteOnATab) {
  const struct {
    int answer;
    TClose_Action action;
    bool modified_after;
  } cases[] = {{platform::IDCANCEL, caNone, true}, {platform::IDNO, caFree, false}};
  for (const auto& k : cases) {
    std::vector<std::string> heard;
    pane_test::Trecording_pane pane(heard);
    TVLDR_Control* tab = pane.Add_Blank_Child(false, false);
    pane.Set_Tabbed(true);
    ASSERT_EQ(pane.Child_Pane_Count(), 0);
    display::TAbstract_Virtual_Editor& ve = editor_with(*tab, "");
    ve.Set_Read_Only(false);
    tab->Editor()->Type_Text("A note");
    ASSERT_TRUE(ve.Get_Modified());
    platform::set_headless_answer(k.answer);
    pane.Send_Close_Window();
    platform::set_headless_answer(0);
    EXPECT_EQ(pane.Close_Action, k.action) << k.answer;
    EXPECT_EQ(ve.Get_Modified(), k.modified_after) << k.answer;
  }
}

// The markup test: a "<" that opens a tag counts, an escaped "<<" does not.
TEST_F(Pane_Commands, AnEscapedAngleBracketIsNoMarkup) {
  const struct {
    const char* text;
    bool markup;
  } cases[] = {{"a << b", false}, {"<<", false}, {"plain words", false}};
  for (const auto& k : cases) {
    TVLDR_Control pane;
    display::TAbstract_Virtual_Editor& ve = editor_with(pane, k.text);
    select_all(ve);
    EXPECT_EQ(pane.Has_Markup(), k.markup) << k.text;
  }
}

}  // namespace

namespace {

// A pane with a recording child pane: what each hears, and the global commands run.
struct Tpane_pair {
  std::vector<std::string> parent_heard, child_heard;
  pane_test::Trecording_pane parent{parent_heard};
  pane_test::Trecording_pane* child = new pane_test::Trecording_pane(child_heard, &parent);
};

}  // namespace

// The commands a pane hands on reach their targets: the parent pane through its program messages
// or commands, the children through theirs, the global commands through the command road, and a
// multipane switch asked of a pane outside a multipane goes to its parent.
TEST_F(Pane_Commands, CommandsHandedOnReachTheirTargets) {
  Record({GLOBAL_CATEGORY});
  const struct {
    int32_t number;
    bool to_child;  // else sent to the parent
    std::vector<std::string> parent, child, global;
  } cases[] = {
      // The parent hears the child's change of work and of reference (as program messages).
      {31, true, {"pane 31"}, {"pane 31"}, {}},
      {91, true, {"pane 91"}, {"pane 91"}, {}},
      // The alternate caption of a pane with a visible caption is the parent's to show.
      {94, true, {"pane 95"}, {"pane 94"}, {}},
      // Finalization and reloads go down to every child.
      {82, false, {"pane 82"}, {"pane 82"}, {}},
      {96, false, {"pane 96"}, {"pane 96"}, {}},
      {97, false, {"pane 97"}, {"pane 97"}, {}},
      // The key box's focus, information and paste are the program's global commands.
      {40, true, {}, {"pane 40"}, {"-1:40"}},
      {41, true, {}, {"pane 41"}, {"-1:41"}},
      {67, true, {}, {"pane 67"}, {"-1:67"}},
      {134, true, {}, {"pane 134"}, {"-1:134"}},
      // Outside a multipane the switches are the parent's.
      {103, true, {"pane 103"}, {"pane 103"}, {}},
      {104, true, {"pane 104"}, {"pane 104"}, {}},
  };
  for (const auto& k : cases) {
    heard.clear();
    Tpane_pair pair;
    pair.child->Set_Caption_Visible(true);
    (k.to_child ? static_cast<TVLDR_Control&>(*pair.child) : pair.parent).Send_Command(k.number);
    EXPECT_EQ(pair.parent_heard, k.parent) << k.number;
    EXPECT_EQ(pair.child_heard, k.child) << k.number;
    std::vector<std::string> global;
    for (const std::string& line : heard) global.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(global, k.global) << k.number;
  }
}

// While the program traces, the pane's own handler names each command it takes in the scripts
// log (an indirect command as such) with the pane's script name and caption, and closes the level
// it opened when it ends; without tracing it writes nothing.
TEST_F(Pane_Commands, WhileTracingThePaneNamesTheCommandsItHandles) {
  TVLDR_Control pane;
  pane.Set_Script_Name("Tool Pane");
  pane.Set_Caption_Text("John 3");
  const struct {
    bool tracing;
    int32_t code;
    std::vector<std::string> lines;
  } cases[] = {
      {true, 122, {"Script_Refresh_Display default processing for Tool Pane \"John 3\""}},
      {true, -122, {"Indirect Script_Refresh_Display default processing for Tool Pane \"John 3\""}},
      {false, 122, {}},
  };
  for (const auto& k : cases) {
    log.lines.clear();
    display::Trace_Switch = k.tracing;
    const int32_t nesting = foundation::Log_Nesting;
    TScript_Cell cell = 0;
    pane.Handle_Command(k.code, cell);
    display::Trace_Switch = false;
    std::vector<std::string> named;
    for (const std::string& line : log.lines)
      if (line.find("default processing") != std::string::npos) named.push_back(line.substr(line.find_first_not_of(' ')));
    EXPECT_EQ(named, k.lines) << k.code;
    EXPECT_EQ(foundation::Log_Nesting, nesting) << k.code;
  }
}

// Without a visible caption a pane shows its alternate caption itself (its parent hears of it as
// of any caption change, not as a request).
TEST_F(Pane_Commands, WithoutACaptionAPaneShowsItsAlternateCaptionItself) {
  Tpane_pair pair;
  pair.child->Set_Caption_Visible(false);
  pair.child->Alternate_Caption = "Editing John 3:16 in Study Notes";
  pair.child->Send_Command(94);
  EXPECT_EQ(pair.child->Caption_Title(), "Editing John 3:16 in Study Notes");
  EXPECT_EQ(pair.parent_heard, std::vector<std::string>{"pane 42"});
}

// Help: from the pane up, the first pane with a help context shows it (a negative one as the same
// page); without any, nothing is shown.
TEST_F(Pane_Commands, HelpComesFromTheNearestPaneWithAContext) {
  std::vector<int32_t> shown;
  app_core::Register_Help_Viewer([&shown](int32_t context, bool) { shown.push_back(context); });
  const struct {
    int32_t parent_context, child_context;
    std::vector<int32_t> shown;
  } cases[] = {{2100, 0, {2100}}, {2100, 27900, {27900}}, {-2100, 0, {2100}}, {0, 0, {}}};
  for (const auto& k : cases) {
    shown.clear();
    Tpane_pair pair;
    display::Set_Control_Help_Context(&pair.parent, k.parent_context);
    display::Set_Control_Help_Context(pair.child, k.child_context);
    pair.child->Send_Command(13);
    EXPECT_EQ(shown, k.shown) << k.parent_context << " " << k.child_context;
  }
  app_core::Register_Help_Viewer(nullptr);
}
