// The compiler's window on the offscreen platform, with the engine loaded into the test's own
// process, driven through its buttons and lists as a user drives it; message boxes and the
// exception report are answered and recorded by the test. The Status page is left as a picture
// in build/tests/compiler_output/status_page.png.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compiler_installation.h"
#include "engine_api/exceptions.h"
#include "engine_binding.h"
#include "exception_form.h"
#include "foundation/os_interface.h"
#include "foundation/vak_access.h"
#include "main_form.h"
#include "platform/msgbox.h"
#include "platform/own_programs.h"
#include "program.h"
#include "testsupport/goldens.h"
#include "texts.h"

using namespace compiler;
using compilertest::read_all;
namespace fs = std::filesystem;

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "compiler_window_tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Made once and never destroyed: Qt's own statics are gone by the time static objects end.
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

// Message boxes as "[caption] text"; a Yes/No box answered from a queue (empty: Yes).
std::vector<std::string> boxes;
std::deque<int> answers;

int record_box(const char* text, const char* caption, uint32_t flags) {
  boxes.push_back(std::string("[") + caption + "] " + text);
  if ((flags & 0xF) != platform::MB_YESNO) return platform::IDOK;
  if (answers.empty()) return platform::IDYES;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

// The open dialog answers from a queue; reports are recorded with their caption.
class Script_Host final : public TCompiler_Host {
 public:
  std::deque<std::vector<std::string>> choices;
  std::vector<std::string> reports;  // "[caption] line"

  std::vector<std::string> Choose_Files(QWidget*, const std::string&, const std::string&,
                                        const std::string&) override {
    if (choices.empty()) return {};
    std::vector<std::string> chosen = choices.front();
    choices.pop_front();
    return chosen;
  }
  int Shell_Open(const std::string&) override { return 2; }
  void Show_Report(TExceptionForm& form, const std::vector<std::string>& lines) override {
    for (const std::string& line : lines) reports.push_back("[" + form.windowTitle().toStdString() + "] " + line);
  }
};

struct Times {
  std::map<std::string, int64_t> of;
  bool operator==(const Times&) const = default;
};

class CompilerWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App(); }
  void SetUp() override {
    // The works folder is made below this test's LARKMOOR_ROOT.
    ASSERT_EQ(platform::run_program({platform::own_program("bin/vldr_setup")}).exit_code, 0);
    boxes.clear();
    answers.clear();
    platform::set_message_box_handler(record_box);
    work_ = root_.path() + "/work";
    fs::create_directories(work_);
    QDir::setCurrent(QString::fromStdString(work_));
    Fill_File_Kinds();
    Make_Exception_Form(host_);
  }
  void TearDown() override {
    form_.reset();
    Free_Exception_Form();
    platform::set_message_box_handler(nullptr);
    QDir::setCurrent(QString::fromStdString(platform::build_dir() + "/tests"));
  }
  TMainForm& Form() {
    if (!form_) {
      form_ = std::make_unique<TMainForm>(host_, work_ + "/");
      form_->show();
      QCoreApplication::processEvents();
    }
    return *form_;
  }
  std::string in_work(const std::string& name) const { return work_ + "/" + name; }
  void copy_fixture(const std::string& name) const {
    fs::copy_file(compilertest::fixture(name), in_work(name), fs::copy_options::overwrite_existing);
  }
  // Selects a name of a list.
  static void Select(QListWidget* list, const std::string& name) {
    const QList<QListWidgetItem*> found = list->findItems(QString::fromStdString(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    list->setCurrentItem(found.front());
  }
  std::vector<std::string> Memo_Lines() {
    std::vector<std::string> lines;
    const QString text = Form().MessageMemo->toPlainText();
    if (text.isEmpty()) return lines;
    for (const QString& line : text.split('\n')) lines.push_back(line.toStdString());
    return lines;
  }
  // The memo's lines without their times.
  std::vector<std::string> Memo_Texts() {
    std::vector<std::string> texts;
    for (const std::string& line : Memo_Lines()) texts.push_back(line.substr(line.find('\t') + 1));
    return texts;
  }
  Times Output_Times(const std::string& stem) const {
    Times times;
    for (const char* extension : {".KDR", ".KSR", ".KIX"}) {
      struct stat st {};
      if (::stat(in_work(stem + extension).c_str(), &st) == 0)
        times.of[extension] = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return times;
  }
  static void Set_Time(const std::string& file, time_t seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
  }

  platform::TempRoot root_;
  std::string work_;
  Script_Host host_;
  std::unique_ptr<TMainForm> form_;
};

std::vector<std::string> Chain(const std::string& stem) {
  std::vector<std::string> lines;
  const std::pair<const char*, const char*> steps[] = {
      {"creation", ".KDR"}, {"optimize", ".KDR"}, {"creation", ".KSR"}, {"creation", ".KIX"}};
  for (const auto& [what, extension] : steps)
    for (const char* edge : {"Starting", "Finished"})
      lines.push_back(std::string("0: ") + edge + " " + what + " of: " + stem + extension);
  return lines;
}

TEST_F(CompilerWindow, MovesTwoSourcesBuildsThemIndexedAndRebuildsOnlyATouchedChain) {
  copy_fixture("hymns.ktx");
  copy_fixture("psalms.ktx");
  std::ofstream(in_work("readme.txt")) << "not a source";
  TMainForm& form = Form();
  EXPECT_EQ(TMainForm::Names(form.Available_ListBox), (std::vector<std::string>{"hymns.ktx", "psalms.ktx"}));
  EXPECT_FALSE(form.Indexed_Button->isEnabled());

  Select(form.Available_ListBox, "psalms.ktx");
  form.One_To_InUse->click();
  Select(form.Available_ListBox, "hymns.ktx");
  form.One_To_InUse->click();
  EXPECT_TRUE(TMainForm::Names(form.Available_ListBox).empty());
  EXPECT_EQ(TMainForm::Names(form.InUse_ListBox), (std::vector<std::string>{"hymns.ktx", "psalms.ktx"}));
  EXPECT_TRUE(form.Indexed_Button->isEnabled());
  EXPECT_FALSE(form.All_To_InUse->isEnabled());

  form.Indexed_Button->click();
  EXPECT_EQ(form.Status_Text(), "Make complete");
  EXPECT_EQ(form.Compiler_PageControl->currentWidget(), form.Status_Sheet);
  std::vector<std::string> expected = Chain(in_work("hymns"));
  for (const std::string& line : Chain(in_work("psalms"))) expected.push_back(line);
  EXPECT_EQ(Memo_Texts(), expected);
  EXPECT_TRUE(boxes.empty());
  fs::create_directories(platform::build_dir() + "/tests/compiler_output");
  const std::string picture = platform::build_dir() + "/tests/compiler_output/status_page.png";
  EXPECT_TRUE(form.grab().save(QString::fromStdString(picture)));

  // Every output at one time in the past: psalms' source as old as its works (equal times start
  // nothing), hymns' source newer than its dynamic work.
  const time_t past = ::time(nullptr) - 1000;
  for (const std::string stem : {"hymns", "psalms"})
    for (const char* extension : {".KDR", ".KSR", ".KIX"}) Set_Time(in_work(stem + extension), past);
  Set_Time(in_work("psalms.ktx"), past);
  Set_Time(in_work("hymns.ktx"), past + 10);
  const Times psalms = Output_Times("psalms");
  const Times hymns = Output_Times("hymns");
  form.Indexed_Button->click();
  EXPECT_EQ(Memo_Texts(), Chain(in_work("hymns")));
  EXPECT_EQ(Output_Times("psalms"), psalms);
  for (const auto& [extension, time] : Output_Times("hymns").of) EXPECT_NE(time, hymns.of.at(extension)) << extension;
  EXPECT_EQ(form.Status_Text(), "Make complete");

  // Everything up to date: no engine call.
  form.Indexed_Button->click();
  EXPECT_TRUE(Memo_Lines().empty());
  EXPECT_EQ(form.Status_Text(), "Make complete");
  // The log files of the work directory hold every run.
  EXPECT_EQ(lines_of(read_all(in_work("hymns.log"))).size(), 16u);
  EXPECT_TRUE(boxes.empty());
}

// A make whose compile fails stops there: no later step of that source runs and no later source
// is made; the status bar names the failed step and its source, never "Make complete". The Status
// page is left as a picture in build/tests/reader_road/print_compiler_make_stopped.png.
TEST_F(CompilerWindow, AMakeStopsAtTheFirstFailedStepAndNamesIt) {
  std::ofstream(in_work("broken.ktx")) << "#SET_FULL_NAME: Broken Notes\n#SET_SHORT_NAME: Broken\n"
                                          "#BEGIN_VERSE_COMMENTARY: Genesis 1:1\nA note.\n#INCLUDE: missing.ktx\n";
  copy_fixture("hymns.ktx");
  TMainForm& form = Form();
  QTest::mouseClick(form.All_To_InUse, Qt::LeftButton);
  ASSERT_EQ(TMainForm::Names(form.InUse_ListBox), (std::vector<std::string>{"broken.ktx", "hymns.ktx"}));
  QTest::mouseClick(form.Static_Button, Qt::LeftButton);
  EXPECT_EQ(form.Status_Text(), "Compile failed for broken.ktx: the make stopped there");
  EXPECT_EQ(form.Compiler_PageControl->currentWidget(), form.Status_Sheet);
  for (const char* output : {"broken.KDR", "broken.KSR", "hymns.KDR", "hymns.KSR"})
    EXPECT_FALSE(fs::exists(in_work(output))) << output;
  const std::vector<std::string> memo = Memo_Texts();
  EXPECT_TRUE(std::any_of(memo.begin(), memo.end(), [](const std::string& line) { return line.find("missing.ktx") != std::string::npos; }))
      << testing::PrintToString(memo);
  EXPECT_TRUE(std::none_of(memo.begin(), memo.end(), [](const std::string& line) { return line.find("optimize") != std::string::npos; }))
      << testing::PrintToString(memo);
  EXPECT_TRUE(form.Outcome().errors);
  fs::create_directories(platform::build_dir() + "/tests/reader_road");
  EXPECT_TRUE(form.grab().save(QString::fromStdString(platform::build_dir() + "/tests/reader_road/print_compiler_make_stopped.png")));
}

TEST_F(CompilerWindow, TheStatusPageShowsProgressAndKeepsFourHundredMessageLines) {
  TMainForm& form = Form();
  TStatus& status = form.Status();
  status.Set_Clock([] { return std::string("14:05:09"); });
  status.Set_Log_File(in_work("many.ktx"));

  status.set_total(0);
  status.set_current(7);
  EXPECT_EQ(form.MinorStatusLabel->text(), "7");
  EXPECT_FALSE(form.MinorStatusLabel->isHidden());
  EXPECT_TRUE(form.MinorProgress->isHidden());
  status.set_total(200);
  status.set_current(50);
  EXPECT_EQ(form.MinorProgress->value(), 25);
  EXPECT_FALSE(form.MinorProgress->isHidden());
  status.set_current(12);
  status.error("bad key\nin line 4");
  EXPECT_EQ(Memo_Lines(), (std::vector<std::string>{"14:05:09\tError (12): bad key", "\tin line 4"}));
  status.reset();
  EXPECT_EQ(form.MinorProgress->value(), 100);

  status.Clear_Messages();
  for (int line = 1; line <= 401; ++line) status.message(("line " + std::to_string(line)).c_str(), 0);
  EXPECT_EQ(Memo_Lines(), (std::vector<std::string>{"*** Prior messages deleted. Log file has all messages ***",
                                                    "14:05:09\t0: line 401"}));
  EXPECT_EQ(status.Line_Count(), 2);
  const std::string logged = read_all(in_work("many.log"));
  EXPECT_EQ(lines_of(logged).size(), 403u);
  EXPECT_EQ(logged.substr(logged.size() - 22), "14:05:09\t0: line 401\r\n");

  // A log that cannot be written while the engine reports: the line still shows, and the failure
  // is raised once the engine has returned.
  fs::remove(in_work("many.log"));
  fs::create_directory(in_work("many.log"));
  EXPECT_NO_THROW(status.warning("into a folder"));
  EXPECT_EQ(Memo_Lines().back(), "14:05:09\tWarning (0): into a folder");
  EXPECT_THROW(status.Raise_Log_Failure(), EIn_Out_Error);
  EXPECT_NO_THROW(status.Raise_Log_Failure());
}

TEST_F(CompilerWindow, ALogFileThatCannotBeMadeEndsTheCommandInTheReport) {
  copy_fixture("hymns.ktx");
  fs::create_directory(in_work("hymns.log"));
  TMainForm& form = Form();
  form.All_To_InUse->click();
  form.Dynamic_Button->click();
  EXPECT_EQ(host_.reports, (std::vector<std::string>{"[ExceptionForm] Cannot create the log file " +
                                                     in_work("hymns.log") + ": Is a directory"}));
  EXPECT_EQ(form.Status_Text(), "Exception");
  EXPECT_FALSE(fs::exists(in_work("hymns.KDR")));
  EXPECT_TRUE(form.Outcome().exception);
}

// The Manual page's commands run on files chosen in the open dialog; a chosen file of the wrong
// kind names itself and nothing runs. Edit opens the chosen sources with their program and stops
// at the first that cannot be opened.
TEST_F(CompilerWindow, ManualCommandsRunOnChosenFilesOfTheirKind) {
  copy_fixture("hymns.ktx");
  copy_fixture("psalms.ktx");
  TMainForm& form = Form();
  host_.choices = {{in_work("hymns.ktx"), in_work("psalms.KDR")}};
  form.ManualCompile_Button->click();
  EXPECT_EQ(boxes, (std::vector<std::string>{"[Invalid extension] Expected \".ktx\" extension for " +
                                             in_work("psalms.KDR")}));
  EXPECT_FALSE(fs::exists(in_work("hymns.KDR")));
  EXPECT_TRUE(Memo_Lines().empty());

  boxes.clear();
  host_.choices = {{in_work("hymns.ktx"), in_work("psalms.ktx")}};
  form.ManualCompile_Button->click();
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(fs::exists(in_work("hymns.KDR")));
  EXPECT_TRUE(fs::exists(in_work("psalms.KDR")));
  EXPECT_EQ(form.Status_Text(), "Compiling " + in_work("psalms.ktx") + "...Done");

  host_.choices = {{in_work("hymns.ktx"), in_work("psalms.ktx")}};
  form.Edit_Button->click();
  EXPECT_EQ(boxes, (std::vector<std::string>{"[Error] The specified file was not found"}));
  EXPECT_TRUE(Memo_Lines().empty());
}

// A compile long enough that the window is closed while the engine works: the close asks
// whether to stop it; No lets it end, Yes stops it and the program ends with status 3. A button
// pressed meanwhile is refused.
TEST_F(CompilerWindow, ClosingDuringACompileAsksWhetherToStopIt) {
  {
    std::ofstream big(in_work("big.ktx"));
    big << "#SET_FULL_NAME: Long Notes\n#SET_SHORT_NAME: Long\n";
    for (int chapter = 1; chapter <= 150; ++chapter)
      for (int verse = 1; verse <= 2; ++verse)
        big << "#BEGIN_VERSE_COMMENTARY: Psalms " << chapter << ":" << verse << "\nA note on this verse.\n";
  }
  struct Case {
    int answer;
    int status;
    const char* ending;
  } cases[] = {{platform::IDNO, 0, "Done"}, {platform::IDYES, 3, "Aborted"}};
  for (const Case& c : cases) {
    boxes.clear();
    answers = {c.answer};
    std::string status_text;
    const int status = Run_Compiler({"-compile:big.ktx"}, host_, [&](TMainForm& form) {
      QObject::connect(qApp, &QCoreApplication::aboutToQuit, &form, [&] { status_text = form.Status_Text(); });
      // Runs at the first event the status display lets through, inside the compile.
      QTimer::singleShot(0, &form, [&form] {
        ASSERT_TRUE(form.Busy());
        form.Dynamic_Button->setEnabled(true);
        form.Dynamic_Button->click();
        form.close();
      });
    });
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "[Veldaro Compiler] A command is running. Wait until it ends, or close the window to stop it.",
                         "[Veldaro Compiler] Abort process?"}));
    EXPECT_EQ(status_text, "Compiling " + in_work("big.ktx") + "..." + c.ending);
  }
}

// The binding tries one start: when it fails, this and every later command end in the exception
// report with the start's error, and nothing calls into an engine.
TEST_F(CompilerWindow, EveryCommandAfterAFailedEngineStartEndsInTheReport) {
  copy_fixture("hymns.ktx");
  // A settings store of its own, without the Reference Work Path.
  fs::create_directories(root_.path() + "/bin");
  foundation::Close_VAK();
  foundation::Set_Program_File_Name(root_.path() + "/bin/compiler");
  TMainForm& form = Form();
  form.All_To_InUse->click();
  form.Dynamic_Button->click();
  const std::string refused = "Please reinstall Veldaro - missing persisted reference work path";
  EXPECT_EQ(host_.reports, (std::vector<std::string>{"[ExceptionForm] " + refused}));
  EXPECT_EQ(form.Status_Text(), "Compiling " + in_work("hymns.ktx") + "...Exception");

  foundation::VAK_Write_String("Software\\Larkmoor\\Veldaro\\Reference Work Path", "C:\\Larkmoor\\Works");
  EXPECT_EQ(foundation::Reference_Work_Path(), "C:\\Larkmoor\\Works");
  form.Dynamic_Button->click();
  EXPECT_EQ(host_.reports, (std::vector<std::string>{"[ExceptionForm] " + refused, "[ExceptionForm] " + refused}));
  EXPECT_FALSE(fs::exists(in_work("hymns.KDR")));
  EXPECT_EQ(Exception_Form()->Lines(), (std::vector<std::string>{refused, refused}));

  form_.reset();
  foundation::Close_VAK();
  foundation::Set_Program_File_Name("");
}

// The report names the engine's own error: its kind as the caption and as a line, then the
// pieces of its text; afterwards the engine's error is cleared. The memo keeps every report.
TEST_F(CompilerWindow, TheReportShowsTheEnginesErrorKindAndText) {
  Form();
  Tcreator& engine = Get_Engine();
  EXPECT_EQ(engine.section_iterator(999, 0), nullptr);  // no such work: out of bounds
  Application_Exception("A command failed");
  EXPECT_EQ(host_.reports, (std::vector<std::string>{"[Out of bounds Error!] A command failed",
                                                     "[Out of bounds Error!] Out of bounds Error!",
                                                     "[Out of bounds Error!] Invalid id."}));
  Tdll_exception_api* state = engine.dll_exception();
  EXPECT_EQ(state->exception_type(), -1);
  state->api_destroy();

  host_.reports.clear();
  Application_Exception("Another failure");
  EXPECT_EQ(host_.reports, (std::vector<std::string>{"[Out of bounds Error!] Another failure"}));
  EXPECT_EQ(Exception_Form()->Lines(), (std::vector<std::string>{"A command failed", "Out of bounds Error!",
                                                                 "Invalid id.", "Another failure"}));
}

}  // namespace
