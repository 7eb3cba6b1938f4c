// Activating the tags of a work's text over a work of the test's own (symbols, launch entries and
// macro names) and a host that records what the pane framework is asked: links and pages open
// their pane and move in it, lesson marks toggle, launches always ask first and start a real
// program without a shell, and macros run by name or are reported.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QThread>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "app_core/pane_framework.h"
#include "app_core/program_globals.h"
#include "app_core/program_launch.h"
#include "app_core/program_status.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_dialogs/message_box.h"
#include "app_script/editor_macros.h"
#include "app_script/embedding_activation.h"
#include "app_script/macro_services.h"
#include "app_display/vldr_virtual_editor.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "pane_test_support.h"
#include "platform/msgbox.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"
#include "testsupport/memory_work.h"

namespace {

using namespace app_script;

class Thost final : public TEmbedding_Host {
 public:
  TVLDR_Control* Open_Category_Pane(QWidget*, int32_t work, uint8_t kind, int32_t key, bool) override {
    heard.push_back("open " + std::to_string(work) + " " + std::to_string(kind) + " " + std::to_string(key));
    return opened;
  }
  void Dispatch(QWidget*, int32_t work, uint8_t kind, const std::string&, int32_t key) override {
    heard.push_back("dispatch " + std::to_string(work) + " " + std::to_string(kind) + " " + std::to_string(key));
  }
  bool Is_In_Popup_Panel(QWidget*) override { return in_popup; }
  void Go_To_Key(TVLDR_Control*, int32_t key, int32_t offset) override {
    heard.push_back("go " + std::to_string(key) + " " + std::to_string(offset));
  }
  void Activate_Link_Target(TVLDR_Control*) override { heard.push_back("target"); }
  void Caret_To_First_Page(TVLDR_Control*) override { heard.push_back("first page"); }
  void Page_Down(TVLDR_Control*) override { heard.push_back("page down"); }
  void Bring_Callback_Window_Forward() override { heard.push_back("callback"); }

  TVLDR_Control* opened = nullptr;
  bool in_popup = false;
  std::vector<std::string> heard;
};

// The work's symbols as a store of the test's own: a written symbol goes to the work's archive
// companion on disk, which a work held in memory lacks. Symbol 1 is the lesson mark.
class Tsymbols final : public TSymbol_Store {
 public:
  std::string Symbol_Text(int32_t, uint32_t key) override { return key == 1 ? "LESSON_DONE: 3 " : "OTHER"; }
  std::string Symbol_Value(int32_t, const std::string& name) override { return values[name]; }
  void Set_Symbol(int32_t, const std::string& name, const std::string& value) override { values[name] = value; }
  std::map<std::string, std::string> values{{"LESSON_3", "False"}};
};

class Trecording_box final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string& caption, const std::string& text, int32_t help_context,
                           const std::string&, bool yes_no, int32_t kind, bool&, int32_t) override {
    asked.push_back(caption + "|" + text + "|" + std::to_string(help_context) + (yes_no ? "|" + std::to_string(kind) : ""));
    return answer;
  }
  std::vector<std::string> asked;
  int32_t answer = app_core::RESULT_YES;
};

class Trecording_starter final : public app_core::TProgram_Starter {
 public:
  void Open(const std::string& file, const std::string& parameters, const std::string&) override {
    opened.push_back(file + "|" + parameters);
  }
  std::vector<std::string> opened;
};

Ttag Tag(Ttag_type type, uint32_t value) { return Ttag{type, value, 0, 0}; }

class Activation : public pane_test::Panes {
 protected:
  Activation() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    Set_Embedding_Host(&host);
    Set_Symbol_Store(&symbols);
    app_core::Program_Status_Values() = {};
    const uint32_t id = works.add("LESSONS.KDR", "Lessons in Romans", "LR");
    works.add_names(id, SECTION_MACRO_NAMES, {"_Caret_Line_Up", "_Nowhere"});
    work = app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(id)));
    pane = new pane_test::Trecording_pane(heard);
    host.opened = pane;
  }
  ~Activation() override {
    delete pane;
    app_core::Program_Status_Values() = {};
    Set_Symbol_Store(nullptr);
    Set_Embedding_Host(nullptr);
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  uint8_t Carry_Out(const Ttag& tag, const TEmbedding_Target& target, TWindow_Kind_Flags kinds = {}) {
    bool handled = false;
    const uint8_t kind = Carry_Out_Embedding(tag, target, nullptr, nullptr, work, 0, 0, kinds, handled);
    last_handled = handled;
    return kind;
  }
  // The work's launch entries.
  void Launch_Entries(const std::vector<std::string>& entries) {
    const uint32_t id = uint32_t(app_core::Reference_Work_List().Get_Item(work)->Engine_Index());
    works.add_names(id, SECTION_LAUNCH_PROGRAM_NAMES, entries);
  }
  std::string Lesson() { return symbols.values["LESSON_3"]; }

  Tengine_test_environment env;
  Tfixture_works works;
  Thost host;
  Tsymbols symbols;
  int32_t work = -1;
  pane_test::Trecording_pane* pane = nullptr;
  bool last_handled = false;
};

TEST_F(Activation, LinksAndPagesOpenTheirPaneAndMoveInIt) {
  using namespace foundation;
  TWindow_Kind_Flags book_shown{};
  book_shown[DK_Book] = 1;
  const struct {
    const char* what;
    Ttag tag;
    TWindow_Kind_Flags kinds;
    bool in_popup;
    std::vector<std::string> heard;
    bool handled;
  } cases[] = {
      {"a link opens its target", Tag(TAG_LINK, 12), {}, false, {"open 5 5 12", "go 12 4", "target"}, true},
      {"page 1 goes to the first page mark", Tag(TAG_PAGE, 1), {}, false, {"open 5 5 12", "go 12 4", "first page"}, true},
      {"page 3 pages down twice", Tag(TAG_PAGE, 3), {}, false,
       {"open 5 5 12", "go 12 4", "page down", "page down"}, true},
      {"a kind the window shows is dispatched", Tag(TAG_LINK, 12), book_shown, false, {"dispatch 5 5 12"}, false},
      {"from the popup panel a new pane opens", Tag(TAG_TOPICS, 12), book_shown, true, {"open 5 5 12"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host.heard.clear();
    host.in_popup = c.in_popup;
    EXPECT_EQ(Carry_Out(c.tag, TEmbedding_Target{5, DK_Book, 12, 4}, c.kinds), DK_Book);
    EXPECT_EQ(host.heard, c.heard);
    EXPECT_EQ(last_handled, c.handled);
  }
}

TEST_F(Activation, ALessonMarkClickedTwiceReturnsToItsFirstState) {
  ASSERT_EQ(Lesson(), "False");
  Carry_Out(Tag(TAG_SYMBOL, 1), TEmbedding_Target{});
  EXPECT_EQ(Lesson(), "True");
  EXPECT_TRUE(host.heard.empty());
  // With a calling program the lesson is kept for it and its window comes forward.
  app_core::Program_Status_Values().Callback_Handle = 77;
  Carry_Out(Tag(TAG_SYMBOL, 1), TEmbedding_Target{});
  EXPECT_EQ(Lesson(), "False");
  EXPECT_EQ(host.heard, std::vector<std::string>{"callback"});
  EXPECT_EQ(app_core::Program_Status_Values().Last_Lesson, 3);
  EXPECT_EQ(app_core::Program_Status_Values().Last_Lesson_Work, "Lessons in Romans");
  // A symbol that is no lesson mark changes nothing.
  host.heard.clear();
  Carry_Out(Tag(TAG_SYMBOL, 0), TEmbedding_Target{});
  EXPECT_EQ(symbols.values, (std::map<std::string, std::string>{{"LESSON_3", "False"}}));
  EXPECT_TRUE(host.heard.empty());
}

TEST_F(Activation, ALaunchAlwaysAsksWithTheWholeCommand) {
  Trecording_box box;
  Trecording_starter starter;
  app_core::Set_Message_Box_Face(&box);
  app_core::Set_Program_Starter(&starter);
  const std::string long_parameters(250, 'p');
  Launch_Entries({"Viewer;viewer,one two,three", "Notes;notes/photocopy-list.txt", "viewer," + long_parameters,
                  "Site;https://example.org/veldaro?a=1", "File;file:///etc/passwd", "Mail;mailto:someone@example.org",
                  "Odd;https:nothing", ""});
  const struct {
    const char* what;
    uint32_t entry;
    int32_t answer;
    std::string command;  // as asked; "" when nothing is asked
    std::string opened;   // "" when nothing starts
  } cases[] = {
      {"yes: the text before the first comma runs with the rest", 0, app_core::RESULT_YES, "viewer,one two,three",
       "viewer|one two,three"},
      {"no: nothing runs", 0, app_core::RESULT_NO, "viewer,one two,three", ""},
      {"copy inside a longer file name asks as any launch does", 1, app_core::RESULT_YES,
       "notes/photocopy-list.txt", "notes/photocopy-list.txt|"},
      {"long parameters are kept whole", 2, app_core::RESULT_YES, "viewer," + long_parameters,
       "viewer|" + long_parameters},
      {"an empty entry asks nothing and runs nothing", 7, app_core::RESULT_YES, "", ""},
      {"an entry outside the table asks nothing and runs nothing", 9, app_core::RESULT_YES, "", ""},
      {"a web address asks as any launch does", 3, app_core::RESULT_YES, "https://example.org/veldaro?a=1",
       "https://example.org/veldaro?a=1|"},
      {"a file address is refused unasked", 4, app_core::RESULT_YES, "", ""},
      {"another scheme is refused unasked", 5, app_core::RESULT_YES, "", ""},
      {"a scheme without an address is refused unasked", 6, app_core::RESULT_YES, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    box.asked.clear();
    starter.opened.clear();
    box.answer = c.answer;
    Carry_Out(Tag(TAG_LAUNCH, c.entry), TEmbedding_Target{});
    if (c.command.empty())
      EXPECT_TRUE(box.asked.empty());
    else
      EXPECT_EQ(box.asked, std::vector<std::string>{"WARNING|Veldaro has detected a possible dangerous program "
                                                    "execution.\rAre you sure you want to run \"" +
                                                    c.command + "\"?|22000|" +
                                                    std::to_string(app_core::BOX_YES_NO_DEFAULT_NO)});
    EXPECT_EQ(starter.opened, c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
  }
  app_core::Set_Program_Starter(nullptr);
  app_core::Set_Message_Box_Face(nullptr);
}

// The desktop's starter with the program's own box, answered headless: a test program writes the
// arguments it was given into a file; a closed box or No starts nothing.
TEST_F(Activation, ALaunchAnsweredYesRunsTheProgramWithItsParameters) {
  app_dialogs::TProgram_Message_Box box;
  app_core::Set_Message_Box_Face(&box);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString program = folder.filePath("record-arguments");
  {
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The first argument names the file; each argument goes on a line of its own.
    script.write("#!/bin/sh\nout=\"$1\"\nshift\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.part\"\n"
                 "mv \"$out.part\" \"$out\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  struct Tcase {
    const char* what;
    int answer;
    const char* output;
    bool runs;
  } cases[] = {
      {"closed", platform::IDCANCEL, "closed.txt", false},
      {"no", platform::IDNO, "no.txt", false},
      {"yes", platform::IDYES, "yes.txt", true},
  };
  std::vector<std::string> entries;
  for (const Tcase& c : cases)
    entries.push_back("Recorder;" + program.toStdString() + "," + folder.filePath(c.output).toStdString() +
                      " one \"two three\" $HOME;true");
  Launch_Entries(entries);
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].what);
    platform::set_headless_answer(cases[i].answer);
    Carry_Out(Tag(TAG_LAUNCH, i), TEmbedding_Target{});
  }
  platform::set_headless_answer(0);
  // The started program runs on its own: wait for its file.
  const QString yes = folder.filePath("yes.txt");
  QElapsedTimer waited;
  waited.start();
  while (!QFile::exists(yes) && waited.elapsed() < 20000) QThread::msleep(20);
  QFile written(yes);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // No shell read the line: "$HOME" and ";true" came through as text.
  EXPECT_EQ(written.readAll().toStdString(), "one\ntwo three\n$HOME;true\n");
  EXPECT_FALSE(QFile::exists(folder.filePath("closed.txt")));
  EXPECT_FALSE(QFile::exists(folder.filePath("no.txt")));
  app_core::Set_Message_Box_Face(nullptr);
}

TEST_F(Activation, MacroTagsRunTheNamedMacroOrReportIt) {
  Trecording_box box;
  app_core::Set_Message_Box_Face(&box);
  Install_Editor_Macro_Runner();
  log.lines.clear();
  Carry_Out(Tag(TAG_MACRO, 0), TEmbedding_Target{});
  bool ran = false;
  for (const std::string& line : log.lines) ran |= line == "Executing macro _Caret_Line_Up";
  EXPECT_TRUE(ran);
  EXPECT_TRUE(box.asked.empty());
  Carry_Out(Tag(TAG_MACRO, 1), TEmbedding_Target{});
  EXPECT_EQ(box.asked, std::vector<std::string>{"|Undefined macro referenced: _Nowhere|29014"});
  Remove_Editor_Macro_Runner();
  app_core::Set_Message_Box_Face(nullptr);
}

// A macro text in the work runs as a macro from outside the program: a launch in it is refused
// with a line in the log, and no program starts.
TEST_F(Activation, AMacroTextOfTheWorkMayNotLaunch) {
  using namespace foundation;
  Trecording_starter starter;
  app_core::Set_Program_Starter(&starter);
  Install_Macro_Services();
  const uint32_t id = uint32_t(app_core::Reference_Work_List().Get_Item(work)->Engine_Index());
  works.work(id)->put(uint32_t(Data_Kind_Section(DK_Book)), 7, "LAUNCH \"viewer,one\"");
  log.lines.clear();
  Carry_Out(Tag(TAG_MACRO, 0), TEmbedding_Target{work, DK_Book, 7, 0});
  EXPECT_TRUE(starter.opened.empty());
  bool refused = false, ran = false;
  for (const std::string& line : log.lines) {
    refused |= line == "Refused LAUNCH in a macro from a reference work";
    ran |= line.find("Executing macro") != std::string::npos;
  }
  EXPECT_TRUE(refused);
  EXPECT_FALSE(ran);
  Remove_Macro_Services();
  app_core::Set_Program_Starter(nullptr);
}

TEST_F(Activation, ATagOfAnUnavailableWorkOnlyTellsSo) {
  Trecording_box box;
  app_core::Set_Message_Box_Face(&box);
  bool handled = true;
  Ttag tag{TAG_LINK, 3, 0, uint32_t(-1)};
  EXPECT_EQ(Activate_Embedding(tag, nullptr, 0, 0, 0, TWindow_Kind_Flags{}, handled), 0);
  EXPECT_FALSE(handled);
  EXPECT_EQ(box.asked, std::vector<std::string>{"|Reference Work is not available!|0"});
  EXPECT_TRUE(host.heard.empty());
  app_core::Set_Message_Box_Face(nullptr);
}

// At the caret only the program's editor carries a tag out: a plain list control, no control and
// an editor without text carry out nothing, write 0 and ask the host nothing.
TEST_F(Activation, AtTheCaretOnlyTheProgramsEditorCarriesATagOut) {
  QWidget window;
  auto* list = new QListWidget(&window);
  auto* editor = new display::TVLDR_Virtual_Editor(&window);
  const struct {
    const char* name;
    QWidget* control;
  } cases[] = {{"a plain list control", list}, {"no control", nullptr}, {"an editor without text", editor}};
  for (const auto& c : cases) {
    uint8_t kind = 99;
    EXPECT_FALSE(Activate_Embedding_At_Caret(c.control, foundation::DK_Bible, 0, kind)) << c.name;
    EXPECT_EQ(kind, 0) << c.name;
  }
  EXPECT_TRUE(host.heard.empty());
}

// A document window of the test's own that opens the kinds it was told in place.
class Tkinds_window : public QWidget, public app_core::TDocument_Window_Face {
 public:
  explicit Tkinds_window(QWidget* parent = nullptr) : QWidget(parent) {}
  QWidget* Content_Pane() const override { return nullptr; }
  QWidget* Remembered_Pane() const override { return nullptr; }
  void Set_Window_Caption(const std::string&) override {}
  void Mark_Window_Kind(int32_t kind) override { marked.insert(kind); }
  bool Holds_Window_Kind(int32_t kind) const override { return marked.count(kind) != 0; }
  std::set<int32_t> marked;
};

// The kind flags of an editor's window are the kinds its templates marked on it: the panes it
// holds mark nothing by being there (a Bible partner beside a note leaves the Bible unmarked), a
// window in another window (a tab's companion, an MDI child) keeps its own marks, and an editor
// outside any document window has none.
TEST_F(Activation, TheWindowKindFlagsAreTheKindsItsTemplatesMarked) {
  std::vector<std::string> ignored;
  Tkinds_window window;
  auto* bible = new pane_test::Trecording_pane(ignored, &window);
  bible->Data_Kind = foundation::DK_Bible;
  auto* notes = new pane_test::Trecording_pane(ignored, &window);
  notes->Data_Kind = foundation::DK_Commentary_Verse;
  auto* note_editor = new QWidget(notes);
  EXPECT_EQ(Window_Kind_Flags(note_editor), TWindow_Kind_Flags{});
  // A map template marks its kind; the flags name it and nothing else.
  window.Mark_Window_Kind(foundation::DK_Map);
  TWindow_Kind_Flags map_only{};
  map_only[foundation::DK_Map] = 1;
  EXPECT_EQ(Window_Kind_Flags(note_editor), map_only);
  // A window inside the window keeps its own marks.
  auto* inner = new Tkinds_window(&window);
  inner->Mark_Window_Kind(foundation::DK_Book);
  auto* book = new pane_test::Trecording_pane(ignored, inner);
  book->Data_Kind = foundation::DK_Book;
  TWindow_Kind_Flags book_only{};
  book_only[foundation::DK_Book] = 1;
  EXPECT_EQ(Window_Kind_Flags(new QWidget(book)), book_only);
  // No window, no editor.
  QWidget loose;
  auto* loose_pane = new pane_test::Trecording_pane(ignored, &loose);
  loose_pane->Data_Kind = foundation::DK_Bible;
  EXPECT_EQ(Window_Kind_Flags(new QWidget(loose_pane)), TWindow_Kind_Flags{});
  EXPECT_EQ(Window_Kind_Flags(nullptr), TWindow_Kind_Flags{});
}

}  // namespace
