// Reading through the main program on a session bus of the test's own (the test runs under
// dbus-run-session): the automation object of script_probe --serve over the shipped works, and a
// stand-in (lectoplan_fake_kavrel) that answers -2 while "starting", is started from the program
// folder, and writes down the texts it was sent.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "bus_channel.h"
#include "lectoplan/main_program_client.h"
#include "lectoplan/texts.h"
#include "lectoplan_window_test.h"
#include "main_form.h"
#include "platform/single_instance.h"

using namespace lectoplan_window;
using namespace lectoplan_window_test;

namespace {

// A program in a process of its own, its input open until Stop, whose output is read until a
// line appears.
class TChild {
 public:
  TChild(std::vector<std::string> argv, const std::vector<std::string>& environment = {}) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
      for (const std::string& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
      std::vector<char*> args;
      for (std::string& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  ~TChild() { Stop(); }
  bool Wait_For(const std::string& line) {
    std::string seen;
    char c;
    while (::read(output_, &c, 1) == 1) {
      if (c != '\n') {
        seen += c;
        continue;
      }
      if (seen == line) return true;
      seen.clear();
    }
    return false;
  }
  // Ends the program: closes its input (script_probe ends then), then stops it.
  void Stop() {
    if (pid_ <= 0) return;
    ::close(input_);
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    ::close(output_);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;  // kept open while the program runs
  int output_ = -1;
};

std::string fake_kavrel() { return platform::build_dir() + "/tests/lectoplan_fake_kavrel"; }

std::vector<std::string> log_lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool service_running() { return QDBusConnection::sessionBus().interface()->isServiceRegistered(kMain_Program_Service); }

// Waits until the stand-in has left the bus (it ends after CloseAllWindows).
void wait_until_gone() {
  QElapsedTimer waited;
  waited.start();
  while (service_running() && waited.elapsed() < 10000) QTest::qWait(20);
}

TEST(Main_Program_Bus, TheShippedWorksAnswerThroughTheAutomationObject) {
  App();
  TChild server({platform::build_dir() + "/shipped/tests/script_probe", "--serve"});
  ASSERT_TRUE(server.Wait_For("serving"));
  platform::TempRoot root;  // no "kavrel" in this folder: nothing may be started
  TScripted_Prompts prompts;
  TMain_Form form(prompts, nullptr, root.path());

  // A plan line of John 3: "Read" fetches its text into the "Read" page.
  form.Plan().lines = {platform::utf8_to_cp1252("_ Day 1 ––––– John 3")};
  form.Plan_List().addItem("_ Day 1 ––––– John 3");
  form.Plan_List().setCurrentRow(0);
  form.Read_Here_Click();
  EXPECT_TRUE(prompts.errors.empty());
  EXPECT_EQ(form.Reference().text().toStdString(), "John 3");
  EXPECT_EQ(form.Pages().currentIndex(), PAGE_READ);
  const std::string text = form.Reading_Memo().toPlainText().toStdString();
  EXPECT_NE(text.find("God so loved the world"), std::string::npos) << text;

  // The reference edit checks what is typed.
  lectoplan::TMain_Program_Client& client = form.Main_Program();
  EXPECT_EQ(client.Validate_Verse_Range("John 3:16-18"), 3);
  EXPECT_EQ(client.Validate_Verse_Range("Nowhere 99"), 0);
  // "Veldaro" shows the line's passage in the main program.
  form.Veldaro_Click();
  EXPECT_TRUE(client.Connected());
  server.Stop();
}

TEST(Main_Program_Bus, AMainProgramThatIsStillStartingIsAskedAgainEvery100ms) {
  App();
  platform::TempRoot root;
  const std::string log = root.native("calls.log");
  // The stand-in runs already and answers -2 five times.
  TChild fake({fake_kavrel()}, {"LECTOPLAN_FAKE_BUSY=5", "LECTOPLAN_FAKE_LOG=" + log});
  ASSERT_TRUE(fake.Wait_For("serving"));
  TScripted_Prompts prompts;
  TMain_Form form(prompts, nullptr, root.path());
  lectoplan::TMain_Program_Client& client = form.Main_Program();
  EXPECT_EQ(client.Get_Bible_Text("Ruth 1"), "Text of Ruth 1");
  EXPECT_TRUE(prompts.errors.empty());
  std::vector<std::string> expected(6, "Validate_Verse_Range|Matt 1:1");
  expected.push_back("Get_Bible_Text|Ruth 1");
  EXPECT_EQ(log_lines(log), expected);
  client.Close_All_Windows();
  wait_until_gone();
}

TEST(Main_Program_Bus, PlanLinesOfTheSongOfSolomonAreSentAsSong) {
  App();
  platform::TempRoot root;
  const std::string log = root.native("calls.log");
  TChild fake({fake_kavrel()}, {"LECTOPLAN_FAKE_LOG=" + log});
  ASSERT_TRUE(fake.Wait_For("serving"));
  TScripted_Prompts prompts;
  TMain_Form form(prompts, nullptr, root.path());
  const std::vector<std::string> lines = {"_ Day 12 –––– Song of Solomon 1:1 - 2:3",
                                          "_ –––––––––––  Song of Solomon 1:1 - 2:3"};
  for (const std::string& line : lines) {
    form.Plan().lines.push_back(platform::utf8_to_cp1252(line));
    form.Plan_List().addItem(QString::fromStdString(line));
  }
  form.Plan_List().setCurrentRow(0);
  form.Veldaro_Click();
  form.Plan_List().setCurrentRow(1);
  form.Read_Here_Click();
  EXPECT_EQ(form.Reading_Memo().toPlainText().toStdString(), "Text of Song  1:1 - 2:3");
  form.Main_Program().Close_All_Windows();
  wait_until_gone();
  const std::vector<std::string> calls = log_lines(log);
  EXPECT_EQ(calls, (std::vector<std::string>{"Validate_Verse_Range|Matt 1:1", "Set_Bible_Text_To_View|Song 1:1 - 2:3",
                                             "Validate_Verse_Range|Song  1:1 - 2:3", "Get_Bible_Text|Song  1:1 - 2:3",
                                             "CloseAllWindows|"}));
}

TEST(Main_Program_Bus, TheMainProgramIsStartedFromTheProgramFolderByItsFullPath) {
  App();
  platform::TempRoot root;
  const std::string log = root.native("calls.log");
  std::filesystem::create_symlink(fake_kavrel(), root.native("kavrel"));
  ::setenv("LECTOPLAN_FAKE_BUSY", "3", 1);
  ::setenv("LECTOPLAN_FAKE_LOG", log.c_str(), 1);
  ASSERT_FALSE(service_running());
  TScripted_Prompts prompts;
  TMain_Form form(prompts, nullptr, root.path());
  form.Topic().setText("Faith");
  form.Get_Topic_Click();
  ::unsetenv("LECTOPLAN_FAKE_BUSY");
  ::unsetenv("LECTOPLAN_FAKE_LOG");
  EXPECT_TRUE(prompts.errors.empty());
  EXPECT_EQ(form.Reading_Memo().toPlainText().toStdString(), "Article on Faith");
  form.Main_Program().Close_All_Windows();
  wait_until_gone();
  const std::vector<std::string> calls = log_lines(log);
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"Validate_Verse_Range|Matt 1:1", "Get_Topic|Faith", "CloseAllWindows|"}));
}

TEST(Main_Program_Bus, AMissingMainProgramGivesMessage34OncePerActionAndIsTriedAgain) {
  App();
  platform::TempRoot root;  // an empty program folder and no service file
  ASSERT_FALSE(service_running());
  TScripted_Prompts prompts;
  TMain_Form form(prompts, nullptr, root.path());
  form.Topic().setText("Faith");
  form.Get_Topic_Click();
  form.Set_Topic_Click();
  // "Read" on a plan line checks the new reference and reads: still one attempt, one message.
  form.Plan().lines = {platform::utf8_to_cp1252("_ Day 1 ––––– John 3")};
  form.Plan_List().addItem("_ Day 1 ––––– John 3");
  form.Plan_List().setCurrentRow(0);
  form.Read_Here_Click();
  const std::string message = platform::cp1252_to_utf8(lectoplan::Text(lectoplan::MSG_NO_AUTOMATION));
  EXPECT_EQ(prompts.errors, (std::vector<std::string>{message, message, message}));
  EXPECT_TRUE(form.Reading_Memo().toPlainText().isEmpty());

  // The next action finds it running.
  const std::string log = root.native("calls.log");
  TChild fake({fake_kavrel()}, {"LECTOPLAN_FAKE_LOG=" + log});
  ASSERT_TRUE(fake.Wait_For("serving"));
  form.Get_Topic_Click();
  EXPECT_EQ(prompts.errors.size(), 3u);
  EXPECT_EQ(form.Reading_Memo().toPlainText().toStdString(), "Article on Faith");
  form.Main_Program().Close_All_Windows();
  wait_until_gone();
}

TEST(Main_Program_Bus, TheLockProbeGivesItsHandleUpBeforeTheMainProgramStarts) {
  App();
  platform::TempRoot root;
  TProgram_Host host([](const std::string&) {});
  // Free: the probe says so and holds nothing afterwards, so a starting main program gets it.
  EXPECT_FALSE(host.Main_Program_Holds_Lock());
  platform::SingleInstanceLock main_program;
  ASSERT_TRUE(main_program.acquire(lectoplan::kMain_Program_Lock, 0));
  // Held (by another open of the lock, as the main program holds it): running.
  EXPECT_TRUE(host.Main_Program_Holds_Lock());
  main_program.release();
  EXPECT_FALSE(host.Main_Program_Holds_Lock());
}

}  // namespace
