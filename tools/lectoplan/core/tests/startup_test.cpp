/*
 * Runs the start of the program without windows, from the command line to the application's exit
 * code. Installation sets up a program folder, a command line and, on request, a log-in script
 * named by the registry; Read_Startup_Options then either goes on or hands over to that script.
 * Fake_Application records the calls that Lectoplan_Main makes, so their order can be compared.
 * The program name, command line and language are process-wide state, so an Installation has to
 * exist before the start functions are called, and it resets them when it goes.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "foundation/os_interface.h"
#include "lectoplan/startup.h"
#include "lectoplan/texts.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/test_support.h"

using namespace lectoplan;

namespace {

// The program lectoplan in a folder of a fresh LARKMOOR_ROOT, with its command line.
class Installation {
 public:
  // The order counts: program_ has to be set before command_line, which puts it in front of the
  // arguments. The program itself is an empty file, since these tests need its path and never run
  // it.
  Installation() {
    platform::create_directories(root_.native("prog"));
    program_ = root_.native("prog/lectoplan");
    platform::write_file_bytes(program_, "", 0);
    foundation::Set_Program_File_Name(program_);
    command_line("");
  }
  // Runs before root_ is destroyed, so the process-wide names do not go on pointing into a removed
  // folder during the next test.
  ~Installation() {
    foundation::Set_Program_File_Name("");
    foundation::Set_Process_Command_Line("");
    Load_Language("English");
  }
  // The quotes keep a program path with blanks in one word. The arguments are added as given, so a
  // value with blanks needs its own quotes, as in /language:"Brazilian Portuguese".
  void command_line(const std::string& arguments) {
    foundation::Set_Process_Command_Line("\"" + program_ + "\" " + arguments);
  }
  // The maker's log-in program, named by the registry; it writes the words it was started with.
  std::string install_login(bool executable = true) {
    platform::create_directories(root_.native("c/Larkmoor/Common"));
    const std::string login = root_.native("c/Larkmoor/Common/Login.exe");
    const std::string record = root_.native("login-args.txt");
    // The script writes one word per line, its own path first, to a .tmp file and then renames it.
    // login_words waits for the final name, so it cannot read a half-written record.
    const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + record + ".tmp' && mv '" +
                               record + ".tmp' '" + record + "'\n";
    // With executable false the file is there but has mode 0644, which gives the case of a log-in
    // program that is found but cannot be started.
    platform::write_file_bytes(login, script.data(), script.size());
    ::chmod(login.c_str(), executable ? 0755 : 0644);
    // The registry holds the folder in its Windows form; C:\Larkmoor\Common stands for
    // c/Larkmoor/Common below the root.
    name_login_folder("C:\\Larkmoor\\Common");
    return login;
  }
  void name_login_folder(const std::string& folder) {
    platform::reg_set_string(platform::Hive::CurrentUser, "Software\\Larkmoor\\Common", "Path", folder);
  }
  // The words the log-in program was started with; empty when it did not run within 10 s.
  std::vector<std::string> login_words(int wait_ms = 10000) const {
    const std::string record = root_.native("login-args.txt");
    // Looks every 10 ms: the default 10000 gives up to 1000 rounds, and 100 gives 10.
    for (int i = 0; i < wait_ms / 10 && !platform::file_exists(record); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string text;
    std::vector<std::string> words;
    if (!platform::read_whole_file(record, text)) return words;
    // A word counts only when a line feed ends it. The script's printf puts one after each word,
    // so the last word is not lost.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      words.push_back(text.substr(start, end - start));
    return words;
  }
  const std::string& program() const { return program_; }

 private:
  platform::TempRoot root_;
  std::string program_;
};

// The sink holds a pointer to its Recorder, so the Recorder has to outlive the call that logs.
// Lines are copied because a string_view may not stay valid after the call.
struct Recorder {
  std::vector<std::string> lines;
  TLog_Sink sink() {
    return [this](std::string_view line) { lines.emplace_back(line); };
  }
};

// The program with windows as the main sequence sees it: its main form takes the single-instance
// lock first and ends the application when another instance holds it.
class Fake_Application : public TLectoplan_Application {
 public:
  void Set_Title(const std::string& title) override { calls.push_back("title " + title); }
  void Set_Hint_Hide_Pause(int32_t ms) override { calls.push_back("hints " + std::to_string(ms)); }
  // A refused lock only sets the flag here; Lectoplan_Main still calls Run, which then returns 1
  // in place of 0.
  void Create_Main_Form() override {
    calls.push_back("main form");
    if (!Check_Single_Instance(lock)) terminated = true;
  }
  void Create_Cue_Card_Form() override { calls.push_back("cue cards"); }
  int Run() override {
    calls.push_back(terminated ? "ended at once" : "window shown");
    return terminated ? 1 : 0;
  }
  std::vector<std::string> calls;
  bool terminated = false;
  // As a member, the lock outlives Lectoplan_Main, so a test can ask afterwards whether it is
  // held.
  platform::SingleInstanceLock lock;
};

}  // namespace

TEST(Startup, Options) {
  struct Case {
    const char* arguments;
    const char* user_name;
    const char* path;
    const char* language;
    const char* hint_language;
  } cases[] = {
      {"", "", "", "English", "ENGLISH"},
      {"/US:Ann", "Ann", "", "English", "ENGLISH"},
      {"/USERNAME=Bob /P:C:\\Data /L:Deutsch", "Bob", "C:\\Data", "Deutsch", "DEUTSCH"},
      {"/language:\"Brazilian Portuguese\" /user:Cy", "Cy", "", "Brazilian Portuguese",
       "BRAZILIAN PORTUGUESE"},
      {"/LANGUAGE /US:Di", "Di", "", "English", "ENGLISH"},
  };
  // Option names may be shortened and in either case, with ':' or '=' before the value; /LANGUAGE
  // without a value leaves English. No log-in folder is registered, so the rows without a user
  // name go on too, and nothing is logged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    Installation installation;
    installation.command_line(c.arguments);
    TStartup_Options options;
    Recorder log;
    EXPECT_EQ(Read_Startup_Options(options, log.sink()), TStartup_Outcome::Go_On);
    EXPECT_EQ(options.user_name, c.user_name);
    EXPECT_EQ(options.path, c.path);
    EXPECT_EQ(options.language, c.language);
    EXPECT_EQ(Current_Language(), c.hint_language);
    EXPECT_TRUE(log.lines.empty());
  }
}

// Without a user name the start goes to the log-in program and ends; a user name, a folder
// without the program or a program that cannot start lets the start go on.
TEST(Startup, LoginHandOver) {
  {
    Installation installation;
    const std::string login = installation.install_login();
    installation.command_line("/L:Deutsch");
    TStartup_Options options;
    EXPECT_EQ(Read_Startup_Options(options), TStartup_Outcome::Handed_Over);
    // The log-in program gets its own path, then -p and the path of this program; the /L option is
    // not passed on.
    EXPECT_EQ(installation.login_words(), (std::vector<std::string>{login, "-p", installation.program()}));
  }
  {
    Installation installation;
    installation.install_login();
    installation.command_line("/US:Ann");
    TStartup_Options options;
    EXPECT_EQ(Read_Startup_Options(options), TStartup_Outcome::Go_On);
    EXPECT_EQ(options.user_name, "Ann");
    // This wait runs to its end when all is well, as no record should appear, so it is kept to 100
    // ms.
    EXPECT_TRUE(installation.login_words(100).empty());
  }
  {
    Installation installation;
    // The registry names a folder that was never made, which is worth one log line but does not
    // stop the start.
    installation.name_login_folder("C:\\Larkmoor\\Nowhere");
    TStartup_Options options;
    Recorder log;
    EXPECT_EQ(Read_Startup_Options(options, log.sink()), TStartup_Outcome::Go_On);
    EXPECT_EQ(options.user_name, "");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("no log-in program Login.exe in C:\\Larkmoor\\Nowhere"), std::string::npos);
  }
  {
    Installation installation;
    installation.install_login(false);
    TStartup_Options options;
    Recorder log;
    EXPECT_EQ(Read_Startup_Options(options, log.sink()), TStartup_Outcome::Go_On);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("could not be started"), std::string::npos);
  }
}

TEST(Startup, MainSequence) {
  {
    Installation installation;
    installation.command_line("/US:Ann");
    Fake_Application application;
    EXPECT_EQ(Lectoplan_Main(application), 0);
    EXPECT_EQ(application.calls, (std::vector<std::string>{"title Lectoplan", "hints 10000", "main form",
                                                           "cue cards", "window shown"}));
  }
  {
    Installation installation;
    installation.install_login();
    // No user name is given, so the start is handed over: the application gets no call at all, and
    // the exit code is still 0.
    Fake_Application application;
    EXPECT_EQ(Lectoplan_Main(application), 0);
    EXPECT_TRUE(application.calls.empty());
    EXPECT_FALSE(installation.login_words().empty());
  }
}

// A second start while another instance holds the lock ends without a window; a lock left by a
// killed instance does not block the next start.
TEST(Startup, SingleInstance) {
  Installation installation;
  installation.command_line("/US:Ann");
  // The first instance is a process of its own. It takes the lock, reports 1 through the pipe and
  // then sleeps with the lock held until it is killed.
  platform::WriterProcess first = platform::start_writer([](int report) {
    platform::SingleInstanceLock lock;
    uint32_t taken = Check_Single_Instance(lock) ? 1 : 0;
    if (::write(report, &taken, sizeof taken) != sizeof taken) ::_exit(1);
    ::pause();
    ::_exit(0);
  });
  ASSERT_GT(first.pid, 0);
  uint32_t taken = 0;
  // The read blocks until the report arrives, so the second start cannot run before the first
  // instance has tried for the lock.
  ASSERT_EQ(::read(first.report, &taken, sizeof taken), static_cast<ssize_t>(sizeof taken));
  ASSERT_EQ(taken, 1u);

  Fake_Application second;
  EXPECT_EQ(Lectoplan_Main(second), 1);
  EXPECT_EQ(second.calls.back(), "ended at once");
  EXPECT_FALSE(second.lock.held());

  ::kill(first.pid, SIGKILL);
  ::waitpid(first.pid, nullptr, 0);
  ::close(first.report);
  // SIGKILL gave the first instance no chance to release anything, and waitpid made sure that it
  // had ended before this start.
  Fake_Application third;
  EXPECT_EQ(Lectoplan_Main(third), 0);
  EXPECT_EQ(third.calls.back(), "window shown");
  EXPECT_TRUE(third.lock.held());
}
