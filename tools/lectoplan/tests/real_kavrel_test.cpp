// Reading through the real main program: kavrel over an installation of the test's own (the
// program copied into bin/ with the build's libraries linked beside it, the message log with its
// Interface lines written to MESSAGES.LOG, the settings store written by vldr_setup, copies of
// the shipped KJV), on a session bus of the test's own (the test runs under dbus-run-session,
// whose services folder is $XDG_DATA_HOME/dbus-1/services). The reading-plan form runs in the
// test's process and starts kavrel itself, from its program folder or through the service file
// that kavrel's registration writes; what kavrel received is read back from its message log.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bus_channel.h"
#include "lectoplan/main_program_client.h"
#include "lectoplan/texts.h"
#include "lectoplan_window_test.h"
#include "main_form.h"
#include "platform/own_programs.h"

using namespace lectoplan_window;
using namespace lectoplan_window_test;
namespace fs = std::filesystem;

namespace {

using lectoplan::TChannel_Answer;

std::string read_text(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whether the lines stand in the text in this order.
testing::AssertionResult in_order(const std::string& text, const std::vector<std::string>& parts) {
  size_t at = 0;
  for (const std::string& part : parts) {
    const size_t found = text.find(part, at);
    if (found == std::string::npos)
      return testing::AssertionFailure() << "missing after offset " << at << ": " << part << "\n" << text;
    at = found + part.size();
  }
  return testing::AssertionSuccess();
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool service_running() {
  return QDBusConnection::sessionBus().interface()->isServiceRegistered(kMain_Program_Service).value();
}

// An installation of kavrel in a temporary folder, which is LARKMOOR_ROOT while it lives.
struct Tinstallation {
  platform::TempRoot root;
  std::string dir = root.path();

  explicit Tinstallation(bool with_kavrel = true) {
    const std::string build = platform::build_dir();
    for (const char* sub : {"/bin", "/lib", "/works", "/data"}) fs::create_directories(dir + sub);
    fs::copy_file(build + "/bin/vldr_setup", dir + "/bin/vldr_setup");
    if (with_kavrel) Add_Kavrel();
    for (const auto& e : fs::directory_iterator(build + "/lib"))
      if (e.path().extension() == ".so") fs::create_symlink(e.path(), dir + "/lib/" + e.path().filename().string());
    // Every category of the log but Traces, the Interface lines among them, written to its file.
    std::ofstream(dir + "/bin/VLDRMO.CFG") << "1\n1\n1\n1\n1\n1\n1\n0\n1\n";
    for (const char* work : {"KJV.KSR", "KJV.KIX", "Veldrin.KDR", "Settings.KDR"})
      fs::copy_file(build + "/shipped_root/c/Larkmoor/Works/" + work, dir + "/works/" + work);
    fs::create_directory_symlink(build + "/data/glyphs", dir + "/data/glyphs");
    const platform::ProgramRun setup =
        platform::run_program({dir + "/bin/vldr_setup", "--data-path", build + "/data", "--book-names",
                               build + "/data/book_names.txt", "--works", dir + "/works"});
    EXPECT_EQ(setup.exit_code, 0) << setup.err;
    // "Confirm exit" stored off, so that no run stops at the close question when it ends.
    const platform::ProgramRun stored = platform::run_program(
        {platform::own_program("tests/preferences_dump"), "--store", dir + "/VAK.DAT", "--set", "Confirm exit=0"});
    EXPECT_EQ(stored.exit_code, 0) << stored.err;
  }
  void Add_Kavrel() const { fs::copy_file(platform::build_dir() + "/bin/kavrel", kavrel()); }
  std::string bin() const { return dir + "/bin"; }
  // A program folder without programs.
  std::string Empty_Folder() const {
    fs::create_directories(dir + "/empty");
    return dir + "/empty";
  }
  std::string kavrel() const { return dir + "/bin/kavrel"; }
  std::string log() const { return read_text(dir + "/windows/MESSAGES.LOG"); }
  bool Wait_For_Log(const std::string& text, int seconds = 60) const {
    for (int tenths = 0; tenths < seconds * 10; ++tenths) {
      if (log().find(text) != std::string::npos) return true;
      QTest::qWait(100);
    }
    return false;
  }
};

// Ends the kavrel that serves the bus: the macro HALT, and when it has not left the bus within
// a minute, its process (asked of the bus) is killed.
void Halt_Kavrel() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!service_running()) return;
  const QDBusReply<uint> pid = bus.interface()->servicePid(kMain_Program_Service);
  QDBusMessage halt = QDBusMessage::createMethodCall(kMain_Program_Service, kMain_Program_Path,
                                                     kMain_Program_Interface, "Macro");
  halt.setArguments({QString("HALT")});
  bus.call(halt, QDBus::Block, 30000);
  QElapsedTimer waited;
  waited.start();
  while (service_running() && waited.elapsed() < 60000) QTest::qWait(50);
  if (service_running() && pid.isValid()) {
    ADD_FAILURE() << "kavrel did not end after HALT";
    ::kill(pid_t(pid.value()), SIGKILL);
  }
}

// The session bus's channel, with every call written down: what was asked, what came back and
// when (steady milliseconds) it was sent and answered.
class TRecording_Channel final : public lectoplan::TMain_Program_Channel {
 public:
  struct TCall {
    std::string method, argument;
    TChannel_Answer answer;
    int64_t sent = 0, answered = 0;
  };
  bool Service_Running() override { return bus_.Service_Running(); }
  bool Activate() override {
    const bool started = bus_.Activate();
    activations.push_back(started);
    return started;
  }
  TChannel_Answer Call(std::string_view method, const std::optional<std::string>& argument) override {
    TCall call{std::string(method), argument.value_or(""), {}, now_ms(), 0};
    call.answer = bus_.Call(method, argument);
    call.answered = now_ms();
    calls.push_back(call);
    if (on_answer) on_answer(calls.back());
    return call.answer;
  }
  // The probes of the connection ("Validate_Verse_Range" with "Matt 1:1").
  std::vector<TCall> Probes() const {
    std::vector<TCall> probes;
    for (const TCall& c : calls)
      if (c.method == lectoplan::kValidate_Verse_Range && c.argument == lectoplan::kProbe_Reference) probes.push_back(c);
    return probes;
  }

  std::vector<TCall> calls;
  std::vector<bool> activations;
  std::function<void(const TCall&)> on_answer;

 private:
  TBus_Channel bus_;
};

bool Busy(const TRecording_Channel::TCall& call) {
  return call.answer.kind == TChannel_Answer::Answered && call.answer.number == lectoplan::kMain_Program_Busy;
}

// Puts plan lines (UTF-8, labels with en dashes) into the form's plan and its list.
void Show_Lines(TMain_Form& form, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    form.Plan().lines.push_back(platform::utf8_to_cp1252(line));
    form.Plan_List().addItem(QString::fromStdString(line));
  }
}

std::string Memo(TMain_Form& form) { return form.Reading_Memo().toPlainText().toStdString(); }

// kavrel, started by the form from its program folder, is held before it makes its main window
// (the test hook VELDARO_HOLD_MAIN_WINDOW); every probe answered meanwhile is -2 and is sent
// again no sooner than 100 ms later; once the window is made, "Read" fills the memo.
TEST(Real_Kavrel, StartedFromTheProgramFolderItIsAskedAgainEvery100msUntilItsMainWindowIsMade) {
  App();
  Tinstallation in;
  ASSERT_FALSE(service_running());
  const std::string release = in.dir + "/release";
  ::setenv("VELDARO_HOLD_MAIN_WINDOW", release.c_str(), 1);
  TRecording_Channel channel;
  int busy = 0;
  channel.on_answer = [&](const TRecording_Channel::TCall& call) {
    if (Busy(call) && ++busy == 3) std::ofstream(release) << "";
  };
  TScripted_Prompts prompts;
  TMain_Form form(prompts, &channel, in.bin());
  Show_Lines(form, {"_ Day 1 ––––– John 3:16"});
  form.Plan_List().setCurrentRow(0);
  form.Read_Here_Click();
  ::unsetenv("VELDARO_HOLD_MAIN_WINDOW");

  EXPECT_TRUE(prompts.errors.empty());
  EXPECT_EQ(form.Pages().currentIndex(), PAGE_READ);
  EXPECT_NE(Memo(form).find("For God so loved the world, that he gave his only begotten Son"), std::string::npos)
      << Memo(form);

  // Not on the bus yet, then -2 while held, then the number of verses of "Matt 1:1".
  const std::vector<TRecording_Channel::TCall> probes = channel.Probes();
  ASSERT_GE(probes.size(), 4u);
  size_t first_busy = 0;
  while (first_busy < probes.size() && probes[first_busy].answer.kind == TChannel_Answer::No_Service) ++first_busy;
  ASSERT_LT(first_busy + 3, probes.size());
  for (size_t i = first_busy; i + 1 < probes.size(); ++i) {
    SCOPED_TRACE("probe " + std::to_string(i));
    EXPECT_TRUE(Busy(probes[i]));
    EXPECT_GE(probes[i + 1].sent - probes[i].answered, lectoplan::kBusy_Retry_Ms - 5);
  }
  EXPECT_EQ(probes.back().answer.kind, TChannel_Answer::Answered);
  EXPECT_EQ(probes.back().answer.number, 1);

  // kavrel's side: three probes arrived while it held, and every -2 was answered before its main
  // window was made (the step after it is "Loading Preferences"); the probe after it was not.
  const std::string log = in.log();
  const std::string probe = "OLE Validate_Verse_Range\n    Verse_Range = \"Matt 1:1\"\n";
  const size_t held = log.find("Start: main window held until " + release);
  const size_t released = log.find("Start: main window no longer held");
  const size_t made = log.find("Start-up status: Loading Preferences");
  ASSERT_TRUE(held < released && released < made && made != std::string::npos) << log;
  EXPECT_EQ(count_of(log.substr(held, released - held), probe), 3u);
  EXPECT_EQ(count_of(log.substr(0, made), probe), size_t(std::count_if(probes.begin(), probes.end(), Busy)));
  EXPECT_EQ(count_of(log.substr(made), probe), 1u);
  EXPECT_TRUE(in_order(log.substr(released), {"Start: main window\n", "Start: message loop",
                                              "OLE Get_Bible_Text\n    Ref = \"John 3:16\"\n"}));
  Halt_Kavrel();
}

// A fixture whose kavrel the test starts itself, in the classic arrangement (its Bible windows
// open inside the main window), and waits for until its message loop runs.
class Running_Kavrel : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_FALSE(service_running());
    pid_ = ::fork();
    if (pid_ == 0) {
      std::freopen((in.dir + "/kavrel.out").c_str(), "w", stdout);
      std::freopen((in.dir + "/kavrel.out").c_str(), "a", stderr);
      if (::chdir(in.dir.c_str()) != 0) ::_exit(126);
      ::execl(in.kavrel().c_str(), in.kavrel().c_str(), "/CLASSIC", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_TRUE(in.Wait_For_Log("First idle pass")) << read_text(in.dir + "/kavrel.out") << in.log();
    ASSERT_TRUE(service_running());
  }
  void TearDown() override {
    Halt_Kavrel();
    if (pid_ > 0) {
      for (int tenths = 0; tenths < 100 && ::waitpid(pid_, nullptr, WNOHANG) == 0; ++tenths) QTest::qWait(100);
      if (::waitpid(pid_, nullptr, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
      }
    }
  }
  // The log from the given offset on.
  std::string Log_From(size_t offset) const {
    const std::string log = in.log();
    return offset < log.size() ? log.substr(offset) : std::string();
  }

  Tinstallation in;
  pid_t pid_ = -1;
};

// The reference of a Song of Solomon line arrives at kavrel as "Song": after a day label as
// "Song 1:1 - 2:3", on a continuation line with the blank that followed its label, and kavrel
// reads the whole range of either.
TEST_F(Running_Kavrel, SongOfSolomonLinesArriveAsSong) {
  TScripted_Prompts prompts;
  TMain_Form form(prompts, nullptr, in.Empty_Folder());  // nothing is to be started
  Show_Lines(form, {"_ Day 12 –––– Song of Solomon 1:1 - 2:3", "_ –––––––––––  Song of Solomon 1:1 - 2:3"});
  const size_t before = in.log().size();

  form.Plan_List().setCurrentRow(0);
  form.Veldaro_Click();
  form.Plan_List().setCurrentRow(1);
  form.Read_Here_Click();

  EXPECT_TRUE(prompts.errors.empty());
  EXPECT_TRUE(in_order(Log_From(before), {"OLE Set_Bible_Text_To_View\n    Ref = \"Song 1:1 - 2:3\"\n",
                                          "OLE Validate_Verse_Range\n    Verse_Range = \"Song  1:1 - 2:3\"\n",
                                          "OLE Get_Bible_Text\n    Ref = \"Song  1:1 - 2:3\"\n"}));
  // The range's heading, its first verse and its last.
  EXPECT_EQ(Memo(form).rfind("Song of Solomon 1:1-2:3\n", 0), 0u) << Memo(form);
  EXPECT_NE(Memo(form).find("The song of songs, which is Solomon’s."), std::string::npos) << Memo(form);
  EXPECT_NE(Memo(form).find("As the apple tree among the trees of the wood"), std::string::npos) << Memo(form);
}

// "Veldaro" on a plan line of John 3 makes kavrel open a Bible window for John 3 (its log shows
// the reference that arrived and the window it opened) and come forward, and "Read" fetches the
// whole chapter.
TEST_F(Running_Kavrel, VeldaroShowsTheLineInKavrelAndReadFetchesItsText) {
  TScripted_Prompts prompts;
  TMain_Form form(prompts, nullptr, in.Empty_Folder());
  Show_Lines(form, {"_ Day 1 ––––– John 3"});
  form.Plan_List().setCurrentRow(0);
  const size_t before = in.log().size();

  form.Veldaro_Click();
  // Beneath the call: the KJV's window (work 0, the only Bible) opened, its Bible pane given the
  // reference, the main window brought forward.
  EXPECT_TRUE(in_order(Log_From(before), {"OLE Set_Bible_Text_To_View\n    Ref = \"John 3\"\n", "    Document window ",
                                          " opened for work 0", "    Script_Set_Reference execution for Bible Pane\n",
                                          "    Main window set to the foreground\n"}));
  // The window's Bible pane stands at John 3.
  EXPECT_NE(Log_From(before).find("Bible Pane caption \"(KJV)\": KJV at John 3:"), std::string::npos) << Log_From(before);

  form.Read_Here_Click();
  EXPECT_TRUE(prompts.errors.empty());
  EXPECT_NE(Memo(form).find("There was a man of the Pharisees, named Nicodemus"), std::string::npos) << Memo(form);
  EXPECT_NE(Memo(form).find("He that believeth on the Son hath everlasting life"), std::string::npos) << Memo(form);
}

// Without a service file and without kavrel in the program folder, each action shows message 34
// once; the next action tries again and, kavrel being there now, starts it.
TEST(Real_Kavrel, AMissingMainProgramGivesMessage34OncePerActionAndTheNextActionTriesAgain) {
  App();
  Tinstallation in(false);
  ASSERT_FALSE(service_running());
  TScripted_Prompts prompts;
  TMain_Form form(prompts, nullptr, in.bin());
  form.Topic().setText("Faith");
  form.Get_Topic_Click();
  Show_Lines(form, {"_ Day 1 ––––– Ruth 1:1"});
  form.Plan_List().setCurrentRow(0);
  form.Read_Here_Click();
  const std::string message = platform::cp1252_to_utf8(lectoplan::Text(lectoplan::MSG_NO_AUTOMATION));
  EXPECT_EQ(prompts.errors, (std::vector<std::string>{message, message}));
  EXPECT_TRUE(Memo(form).empty());

  in.Add_Kavrel();
  form.Get_Scripture_Click();
  EXPECT_EQ(prompts.errors.size(), 2u);
  EXPECT_NE(Memo(form).find("Now it came to pass in the days when the judges ruled"), std::string::npos) << Memo(form);
  Halt_Kavrel();
}

// kavrel /regserver writes its service file where the session bus looks for services,
// $XDG_DATA_HOME/dbus-1/services; the form then starts kavrel through the bus, without a kavrel
// in its program folder; /UNREGSERVER takes the file away.
TEST(Real_Kavrel, TheServiceFileOfTheRegistrationStartsKavrelThroughTheBus) {
  App();
  const char* data_home = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(data_home, nullptr);
  const std::string file = std::string(data_home) + "/dbus-1/services/com.larkmoor.Kavrel.service";
  Tinstallation in;
  ASSERT_FALSE(service_running());
  ASSERT_EQ(platform::run_program({in.kavrel(), "/regserver"}).exit_code, 0);
  ASSERT_TRUE(fs::exists(file));
  // What the bus gives the programs it starts: this installation, offscreen.
  qDBusRegisterMetaType<QMap<QString, QString>>();
  QDBusMessage environment = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                            "org.freedesktop.DBus", "UpdateActivationEnvironment");
  environment.setArguments({QVariant::fromValue(QMap<QString, QString>{
      {"LARKMOOR_ROOT", QString::fromStdString(in.dir)}, {"QT_QPA_PLATFORM", "offscreen"}})});
  ASSERT_EQ(QDBusConnection::sessionBus().call(environment).type(), QDBusMessage::ReplyMessage);

  TRecording_Channel channel;
  TScripted_Prompts prompts;
  TMain_Form form(prompts, &channel, in.Empty_Folder());  // no kavrel in the program folder
  form.Reference().setText("Ruth 1:1");
  EXPECT_TRUE(prompts.errors.empty());
  EXPECT_EQ(channel.activations, std::vector<bool>{true});
  form.Get_Scripture_Click();
  EXPECT_NE(Memo(form).find("Now it came to pass in the days when the judges ruled"), std::string::npos) << Memo(form);
  // The call may be answered while the start-up still restores the desktop (its status pumps
  // events), so only the serving is ordered before it, not the message loop.
  EXPECT_TRUE(in_order(in.log(), {"Start: automation serving", "OLE Get_Bible_Text\n    Ref = \"Ruth 1:1\"\n"}));
  Halt_Kavrel();

  ASSERT_EQ(platform::run_program({in.kavrel(), "/UNREGSERVER"}).exit_code, 0);
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
