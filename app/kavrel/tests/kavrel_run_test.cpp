// The real kavrel as a person starts it, on Qt's offscreen platform, on a session bus of the
// test's own (the test runs under dbus-run-session), over installations of its own in a temporary
// folder: the program copied with the build's libraries linked in beside it, the message log
// switched to its file (VLDRMO.CFG), the settings store VAK.DAT naming the build's data folder
// and a works folder holding copies of the shipped KJV, study notes and settings work. Runs are
// driven by a start-up macro and the test hooks VELDARO_SNAPSHOT and VELDARO_SNAPSHOT_EXIT, and
// read back through MESSAGES.LOG, VLDR.ERR, the settings store and the automation channel. Each
// run's picture is left in build/tests/kavrel_output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/single_instance.h"
#include "platform/own_programs.h"
#include "platform/test_support.h"
#include "vak/vak.h"

namespace fs = std::filesystem;

namespace {

std::string build() { return platform::build_dir(); }
std::string shipped_works() { return build() + "/shipped_root/c/Larkmoor/Works"; }
std::string output_dir() { return build() + "/tests/kavrel_output"; }

std::string read_text(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whether the texts stand in the text in this order.
testing::AssertionResult in_order(const std::string& text, const std::vector<std::string>& parts) {
  size_t at = 0;
  for (const std::string& part : parts) {
    const size_t found = text.find(part, at);
    if (found == std::string::npos) return testing::AssertionFailure() << "missing after offset " << at << ": " << part << "\n" << text;
    at = found + part.size();
  }
  return testing::AssertionSuccess();
}

// Whether the text holds every one of the parts, in any order (a window's caption and its pane's
// place are logged in the order the window and the pane hear of the move).
testing::AssertionResult all_in(const std::string& text, const std::vector<std::string>& parts) {
  for (const std::string& part : parts)
    if (text.find(part) == std::string::npos) return testing::AssertionFailure() << "missing: " << part << "\n" << text;
  return testing::AssertionSuccess();
}

// One run of the program in its own process; its standard output and error go to a file.
class Trun {
 public:
  Trun(const std::vector<std::string>& argv, const std::vector<std::string>& environment, const std::string& cwd,
       const std::string& output)
      : output_(output) {
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      const int null = ::open("/dev/null", O_RDONLY);
      ::dup2(null, 0);
      if (::chdir(cwd.c_str()) != 0) ::_exit(126);
      for (const std::string& e : environment) ::putenv(const_cast<char*>(e.c_str()));
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
  }
  ~Trun() { Kill(); }
  // The exit status once the program ended; -1 when it did not end within the time (it is then
  // killed) or did not exit normally.
  int Wait(int seconds = 60) {
    for (int tenths = 0; pid_ > 0 && tenths < seconds * 10; ++tenths) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    Kill();
    return -1;
  }
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  std::string Output() const { return read_text(output_); }

 private:
  pid_t pid_ = -1;
  std::string output_;
};

// An installation of its own (see the file's comment); LARKMOOR_ROOT is DIR/root.
struct Tinstallation {
  std::string dir;

  // The shipped works every installation holds.
  static std::vector<std::string> standard_works() {
    return {"KJV.KSR", "KJV.KIX", "Veldrin.KDR", "Settings.KDR"};
  }
  void make(const std::string& folder, const std::string& data, bool engine = true,
            const std::vector<std::string>& works = standard_works()) {
    dir = folder;
    for (const char* sub : {"/bin", "/tests", "/lib", "/works", "/root", "/run"}) fs::create_directories(dir + sub);
    fs::copy_file(build() + "/bin/kavrel", dir + "/bin/kavrel");
    fs::copy_file(build() + "/tests/catalogue_dump", dir + "/tests/catalogue_dump");
    fs::copy_file(platform::own_program("bin/vldr_setup"), dir + "/bin/vldr_setup");
    for (const auto& e : fs::directory_iterator(build() + "/lib"))
      if (e.path().extension() == ".so" && (engine || e.path().filename() != "libkavrel.so"))
        fs::create_symlink(e.path(), dir + "/lib/" + e.path().filename().string());
    // The log's switches: every category but Traces, and the log written to its file.
    std::ofstream(dir + "/bin/VLDRMO.CFG") << "1\n1\n1\n1\n1\n1\n1\n0\n1\n";
    for (const std::string& work : works) fs::copy_file(shipped_works() + "/" + work, dir + "/works/" + work);
    // The program's glyphs, beside the program folder as an installation has them.
    fs::create_directories(dir + "/data");
    fs::create_directory_symlink(build() + "/data/glyphs", dir + "/data/glyphs");
    std::ofstream(dir + "/run/john316.mac") << "@ John 3:16 in the King James Version @\nOPEN BIBLES, \"KJV\", DK_BIBLE, \"John 3:16\"\n";
    ::setenv("LARKMOOR_ROOT", root().c_str(), 1);
    const platform::ProgramRun setup = platform::run_program(
        {dir + "/bin/vldr_setup", "--data-path", data, "--book-names", build() + "/data/book_names.txt", "--works", dir + "/works"});
    ASSERT_EQ(setup.exit_code, 0) << setup.err;
    // "Confirm exit" stored off, so that no run stops at the close question when it ends.
    store("SOFTWARE\\Larkmoor\\Veldaro\\Application Options\\Confirm exit", 3, std::string(4, '\0'));
  }
  // Writes a value of that type into the installation's settings store, its keys made first.
  void store(const std::string& path, int32_t type, const std::string& bytes) const {
    with_store([&](VAK_Interface* vak) {
      VAK_Status status{};
      for (size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1))
        vak->ops->Create_Entry(vak, &status, path.substr(0, at).c_str(), 1);
      vak->ops->Set_Value(vak, &status, path.c_str(), type, bytes.data(), int32_t(bytes.size()));
      EXPECT_EQ(status.Code, 0) << path;
    });
  }
  // A work of its own source text compiled by the project's compiler into the works folder (the
  // compiler reads an installation of the build's own under DIR/compile); the compiler's output.
  std::string compile(const std::string& name, const std::string& source) const {
    const std::string compile_root = dir + "/compile";
    fs::create_directories(compile_root);
    const char* old_root = ::getenv("LARKMOOR_ROOT");
    const std::string saved = old_root ? old_root : "";
    ::setenv("LARKMOOR_ROOT", compile_root.c_str(), 1);
    std::string output;
    if (!fs::exists(compile_root + "/set_up")) {
      const platform::ProgramRun setup = platform::run_program({platform::own_program("bin/vldr_setup")});
      output += setup.out + setup.err;
      std::ofstream(compile_root + "/set_up") << "";
    }
    std::ofstream(dir + "/works/" + name + ".KTX") << source;
    const platform::ProgramRun run = platform::run_program({platform::own_program("bin/compile_work"), dir + "/works/" + name});
    output += run.out + run.err + "exit " + std::to_string(run.exit_code);
    fs::remove(dir + "/works/" + name + ".KTX");
    if (old_root) ::setenv("LARKMOOR_ROOT", saved.c_str(), 1);
    else ::unsetenv("LARKMOOR_ROOT");
    return output;
  }
  std::string root() const { return dir + "/root"; }
  std::string log() const { return root() + "/windows/MESSAGES.LOG"; }
  std::string error_file() const { return root() + "/windows/VLDR.ERR"; }

  // Starts kavrel in DIR/run with the arguments and more environment.
  std::unique_ptr<Trun> start(const std::vector<std::string>& arguments, std::vector<std::string> environment = {},
                              const std::string& name = "run") const {
    std::vector<std::string> argv{dir + "/bin/kavrel"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    environment.push_back("LARKMOOR_ROOT=" + root());
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    return std::make_unique<Trun>(argv, environment, dir + "/run", dir + "/" + name + ".out");
  }
  // A run to its end that leaves its picture in the output folder; the exit status.
  int run_to_end(const std::vector<std::string>& arguments, const std::string& picture) const {
    fs::create_directories(output_dir());
    std::unique_ptr<Trun> run = start(arguments, {"VELDARO_SNAPSHOT=" + output_dir() + "/" + picture, "VELDARO_SNAPSHOT_EXIT=1"});
    const int status = run->Wait();
    EXPECT_EQ(status, 0) << run->Output();
    return status;
  }
  // Waits until the log holds the text.
  bool wait_for_log(const std::string& text, int seconds = 60) const {
    for (int tenths = 0; tenths < seconds * 10; ++tenths) {
      if (read_text(log()).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // The output of the installation's catalogue_dump: the catalogue's entries without commands,
  // else what the commands print.
  std::string dump(const std::vector<std::string>& commands) const {
    std::vector<std::string> argv{dir + "/tests/catalogue_dump"};
    argv.insert(argv.end(), commands.begin(), commands.end());
    const platform::ProgramRun run = platform::run_program(argv);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return run.out;
  }

  // Runs f on a store object of its own over the installation's settings store.
  template <typename F>
  void with_store(F f) const {
    VAK_Interface* vak = Create_VAK_Interface();
    ASSERT_NE(vak, nullptr);
    VAK_Status status{};
    vak->ops->Open_Store_File(vak, &status, (dir + "/VAK.DAT").c_str());
    if (status.Code == 0) f(vak);
    Free_VAK_Interface(vak);
  }
  bool has_marker() const {
    bool found = false;
    with_store([&](VAK_Interface* vak) {
      VAK_Status status{};
      found = vak->ops->Entry_Type(vak, &status, "Software\\Larkmoor\\Kavrel\\Clean") == 1;
    });
    return found;
  }
  std::string read_string(const std::string& path) const {
    std::string text;
    with_store([&](VAK_Interface* vak) {
      VAK_Status status{};
      const int32_t size = vak->ops->Data_Size(vak, &status, path.c_str());
      if (size <= 0) return;
      text.resize(size_t(size));
      text.resize(size_t(vak->ops->Read_Data(vak, &status, path.c_str(), text.data(), size)));
    });
    return text;
  }
};

// Works of the filing cases, each with start-up records (a folder of their own).
std::vector<std::pair<std::string, std::string>> shelf_fixtures() {
  auto book = [](const std::string& full, const std::string& short_name, const std::string& records) {
    return "#SET_FULL_NAME: " + full + "\n#SET_SHORT_NAME: " + short_name + "\n" + records +
           "#BEGIN_OUTLINE_TEXT: 1, On love\nLove suffereth long.\n";
  };
  return {
      // Two bookshelf records of one category: filed once.
      {"FTwice", "#SET_FULL_NAME: Fixture Twice\n#SET_SHORT_NAME: FTwice\n"
                 "#DEFINE_BOOKSHELF_ITEM: first\nWINDOW_TYPE: COMMENTARY\nCATEGORY: COMMENTARIES\nMENU_ITEM_TEXT: Twice & Once\n"
                 "#DEFINE_BOOKSHELF_ITEM: second\nWINDOW_TYPE: COMMENTARY\nCATEGORY: COMMENTARIES\nMENU_ITEM_TEXT: Twice & Once\n"
                 "#BEGIN_VERSE_COMMENTARY: John 3:16\nA note.\n"},
      // Two books under one menu text: the second names its window template.
      {"FSameA", book("Fixture Same A", "FSameA",
                      "#DEFINE_BOOKSHELF_ITEM: a\nWINDOW_TYPE: BOOK\nCATEGORY: GENERAL BOOKS\nMENU_ITEM_TEXT: Same Title\n")},
      {"FSameB", book("Fixture Same B", "FSameB",
                      "#DEFINE_BOOKSHELF_ITEM: b\nWINDOW_TYPE: BOOK\nCATEGORY: GENERAL BOOKS\nMENU_ITEM_TEXT: Same Title\n")},
      // A group path under the category (sermons are general books in the tabbed interface, in
      // the group SERMONS).
      {"FGroup", book("Fixture Group", "FGroup",
                      "#DEFINE_BOOKSHELF_ITEM: g\nWINDOW_TYPE: BOOK\nCATEGORY: SERMONS\\Deep\\Deeper\nMENU_ITEM_TEXT: Grouped\n")},
      // A group path of ten levels: cut after eight.
      {"FDeepest", book("Fixture Deepest", "FDeepest",
                        "#DEFINE_BOOKSHELF_ITEM: d\nWINDOW_TYPE: BOOK\nCATEGORY: SERMONS\\L2\\L3\\L4\\L5\\L6\\L7\\L8\\L9\\L10\n"
                        "MENU_ITEM_TEXT: Deepest\n")},
  };
}

class KavrelRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string tmpl = fs::temp_directory_path().string() + "/kavrel-run-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    top = tmpl;
    const std::string data = build() + "/data";
    installation.make(top + "/installed", data);
    marks.make(top + "/marks", data);
    without_engine.make(top + "/no_engine", data, false);
    // A kavrel.dat cut short: its records run past its end.
    fs::create_directories(top + "/damaged_data");
    const std::vector<uint8_t> whole = platform::read_file_bytes(data + "/kavrel.dat");
    platform::write_file_bytes(top + "/damaged_data/kavrel.dat", whole.data(), 3000);
    damaged.make(top + "/damaged", top + "/damaged_data");
    std::vector<std::string> shelf_works = Tinstallation::standard_works();
    for (const char* work : {"Scofield", "TDavid", "StrongsGreek", "StrongsHebrew"})
      for (const char* extension : {".KSR", ".KIX"}) shelf_works.push_back(std::string(work) + extension);
    shelf.make(top + "/shelf", data, true, shelf_works);
    for (const auto& [name, source] : shelf_fixtures()) shelf_compiled += shelf.compile(name, source) + "\n";
    no_bible.make(top + "/no_bible", data, true, {"Veldrin.KDR", "Settings.KDR", "Scofield.KSR", "Scofield.KIX"});
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(top, ec);
  }
  void SetUp() override { fs::remove(installation.log()); }
  static std::string top;
  static Tinstallation installation, marks, without_engine, damaged, shelf, no_bible;
  static std::string shelf_compiled;
};

std::string KavrelRun::top;
Tinstallation KavrelRun::installation, KavrelRun::marks, KavrelRun::without_engine, KavrelRun::damaged,
    KavrelRun::shelf, KavrelRun::no_bible;
std::string KavrelRun::shelf_compiled;

// The steps of a start and an end, as the log shows them.
const std::vector<std::string> start_steps = {
    "Start: units and program globals",
    "Start: instance lock taken",
    "Start-up status: Registering OLE server (+1)",
    "Start: automation serving",
    "Start: DDE topics serving",
    "Start-up status: Configuring application (+1)",
    "Start: main window",
    "Engine started",
    "Catalogue loaded: ",
    "Start-up status: Loading Preferences (+1)",
    "Start-up status: Final initialization (+100)",
    "Start: message loop",
    "First idle pass",
};
// The hidden and participation lines of a work's block in catalogue_dump's output.
std::vector<std::string> marks_of(const std::string& dump, const std::string& short_name) {
  std::vector<std::string> marks;
  std::istringstream lines(dump);
  bool in_block = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("entry ", 0) == 0) in_block = false;
    if (line == "  short_name \"" + short_name + "\"") in_block = true;
    if (in_block && (line.rfind("  hidden ", 0) == 0 || line.rfind("  participation", 0) == 0)) marks.push_back(line);
  }
  return marks;
}

const std::vector<std::string> end_steps = {
    "Main window closing", "End: message loop ended", "End: clean shut-down marked", "End: engine unloaded",
};

}  // namespace

// kavrel @john316.mac: the start in its order, the start-up macro after the first idle pass (its
// own log beside it) opening the KJV at John 3:16, the picture, and a normal end that leaves the clean-shut-down marker.
TEST_F(KavrelRun, TheStartUpOrderAndACleanEnd) {
  const Tinstallation& in = installation;
  ASSERT_EQ(in.run_to_end({"@john316.mac"}, "kavrel-start.png"), 0);
  std::vector<std::string> steps = start_steps;
  // The window the macro opens shows the KJV at John 3:16 (its Bible pane's caption line).
  steps.insert(steps.end(), {"Start-up macro @john316.mac", "\": KJV at John 3:16", "Start-up macro ended",
                             "Snapshot " + output_dir() + "/kavrel-start.png"});
  steps.insert(steps.end(), end_steps.begin(), end_steps.end());
  EXPECT_TRUE(in_order(read_text(in.log()), steps));
  EXPECT_TRUE(in.has_marker());
  EXPECT_GT(fs::file_size(output_dir() + "/kavrel-start.png"), 0u);
  EXPECT_TRUE(in_order(read_text(in.dir + "/run/john316.LOG"), {">OPEN BIBLES, \"KJV\", DK_BIBLE, \"John 3:16\""}));
  // The OPEN went through the catalogue's opening of a work to the Bible template's open command
  // (507: command 7 of the "Multipane Bible Window" block), which the template carries out: it is
  // not reported as unimplemented.
  EXPECT_TRUE(in_order(read_text(in.log()), {"Start-up macro @john316.mac", "Start-up macro ended"}));
  EXPECT_EQ(read_text(in.log()).find("Unimplemented Multipane Bible Window Script: Script_Open"), std::string::npos);
  // The window shows the KJV at John 3:16: its Bible pane is captioned with the Bible's short
  // name at the verse, and the window with the chapter.
  EXPECT_TRUE(in_order(read_text(in.log()), {"Start-up macro @john316.mac", "Bible Pane caption \"(KJV)\": KJV at John 3:16",
                                             "Start-up macro ended"}));
  EXPECT_TRUE(in_order(read_text(in.log()), {"Start-up macro @john316.mac", "caption \"John 3 (KJV)\"", "Start-up macro ended"}));
  // The program folder is stored for the other programs, with the separator the readers expect.
  EXPECT_EQ(in.read_string("Software\\Larkmoor\\Veldaro\\Program Path"), in.dir + "/bin\\");
  EXPECT_EQ(read_text(in.log()).find("Start: the start failed"), std::string::npos);
}

// A kill -9 of a running kavrel leaves no clean-shut-down marker and no lock: the next start
// takes the lock and rebuilds, with the notice in its status window.
TEST_F(KavrelRun, AKilledRunRebuildsAtTheNextStart) {
  const Tinstallation& in = installation;
  std::unique_ptr<Trun> first = in.start({});
  ASSERT_TRUE(in.wait_for_log("Start: message loop")) << first->Output();
  first->Kill();
  EXPECT_FALSE(in.has_marker());
  fs::remove(in.log());
  ASSERT_EQ(in.run_to_end({}, "kavrel-after-kill.png"), 0);
  EXPECT_TRUE(in_order(read_text(in.log()),
                       {"Start: instance lock taken",
                        "Start-up notice: Veldaro did not shut down correctly last time - rebuilding topic database "
                        "(this may take a few minutes)",
                        "Engine started after an unclean shut-down", "End: clean shut-down marked"}));
  EXPECT_TRUE(in.has_marker());
}

// A start that fails shows its message (the headless box writes it to standard error), writes it
// to the error file and the log, and ends at once with status 1 without the marker.
TEST_F(KavrelRun, AFailedStartEndsAtOnceWithStatusOne) {
  struct Case {
    const char* what;
    const Tinstallation* installation;
    std::string message;
  } cases[] = {
      {"no engine library", &without_engine,
       "Kavrel.DLL load failure: The specified module could not be found. (library not found: kavrel.dll)"},
      {"damaged kavrel.dat", &damaged, "Kavrel.DLL load failure: Could not open kavrel.dat file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Trun> run = c.installation->start({"@john316.mac"});
    // Well before the old 1000-second wait would end.
    EXPECT_EQ(run->Wait(60), 1) << run->Output();
    EXPECT_NE(run->Output().find(c.message), std::string::npos) << run->Output();
    EXPECT_NE(read_text(c.installation->error_file()).find(c.message), std::string::npos);
    EXPECT_TRUE(in_order(read_text(c.installation->log()), {"Start: main window", c.message, "Start-up status: Shutting down (+0)", "End: the start failed"}));
    EXPECT_EQ(read_text(c.installation->log()).find("Start: message loop"), std::string::npos);
    EXPECT_FALSE(c.installation->has_marker());
  }
}

// A second kavrel asks the first over the automation channel to come to the front and ends with
// status 0; the first runs on until a client's macro ends it.
TEST_F(KavrelRun, ASecondCopyRaisesTheFirst) {
  const Tinstallation& in = installation;
  std::unique_ptr<Trun> first = in.start({}, {}, "first");
  ASSERT_TRUE(in.wait_for_log("Start: message loop")) << first->Output();
  std::unique_ptr<Trun> second = in.start({}, {}, "second");
  EXPECT_EQ(second->Wait(60), 0) << second->Output();
  EXPECT_TRUE(in.wait_for_log("Main window brought to the front"));
  EXPECT_TRUE(in_order(read_text(in.log()), {"Start: message loop", "Start: another copy holds the instance lock",
                                             "Main window brought to the front"}));
  EXPECT_TRUE(in_order(read_text(in.log()), {"Start: the running copy was asked to the front"}));

  static int argc = 1;
  static char name[] = "kavrel_run_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* application = new QCoreApplication(argc, argv);
  (void)application;
  QDBusMessage halt = QDBusMessage::createMethodCall("com.larkmoor.Kavrel", "/Automation", "com.larkmoor.Kavrel.Automation", "Macro");
  halt.setArguments({QString("HALT")});
  QDBusConnection::sessionBus().call(halt, QDBus::Block, 30000);
  EXPECT_EQ(first->Wait(60), 0) << first->Output();
  EXPECT_TRUE(in.has_marker());
}

// /regserver writes the session service file naming this kavrel, /UNREGSERVER removes it; neither
// makes a main window.
TEST_F(KavrelRun, RegisterAndUnregisterTheAutomationServer) {
  const Tinstallation& in = installation;
  const std::string data_home = in.dir + "/data_home";
  const std::string file = data_home + "/dbus-1/services/com.larkmoor.Kavrel.service";
  std::unique_ptr<Trun> reg = in.start({"/regserver"}, {"XDG_DATA_HOME=" + data_home});
  EXPECT_EQ(reg->Wait(), 0) << reg->Output();
  EXPECT_EQ(read_text(file), "[D-BUS Service]\nName=com.larkmoor.Kavrel\nExec='" + in.dir + "/bin/kavrel'\n");
  std::unique_ptr<Trun> unreg = in.start({"-UNREGSERVER"}, {"XDG_DATA_HOME=" + data_home});
  EXPECT_EQ(unreg->Wait(), 0) << unreg->Output();
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(read_text(in.log()).find("Start: main window"), std::string::npos);
}

// A silent start shows no status window: no step reaches it, and the run is otherwise whole.
TEST_F(KavrelRun, ASilentStartHasNoStatusWindow) {
  const Tinstallation& in = installation;
  ASSERT_EQ(in.run_to_end({"/SILENT"}, "kavrel-silent.png"), 0);
  const std::string log = read_text(in.log());
  EXPECT_EQ(log.find("Start-up status:"), std::string::npos);
  EXPECT_TRUE(in_order(log, {"Start: main window", "Start: message loop", "End: clean shut-down marked"}));
}

// A work's hidden mark and its participation in a kind, set before kavrel runs, are there after
// its run: the program's start and end keep what the engine stored.
TEST_F(KavrelRun, HiddenAndParticipationMarksSurviveARun) {
  const Tinstallation& in = marks;
  const std::vector<std::string> before = marks_of(in.dump({}), "KJV");
  in.dump({"--hide", "KJV", "--participate", "KJV", "DK_Bible", "0"});
  const std::vector<std::string> set = marks_of(in.dump({}), "KJV");
  ASSERT_EQ(set.size(), 2u);
  ASSERT_NE(set, before);
  EXPECT_EQ(set[0].rfind("  hidden true ", 0), 0u) << set[0];
  // With its only Bible hidden the program refuses to run (status 1) after the catalogue load;
  // the marks outlive those runs all the same.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, std::vector<std::string>{"/SILENT"}}) {
    std::unique_ptr<Trun> run = in.start(arguments);
    EXPECT_EQ(run->Wait(), 1) << run->Output();
  }
  EXPECT_TRUE(in_order(read_text(in.log()), {"End: no Bible installed"}));
  EXPECT_EQ(marks_of(in.dump({}), "KJV"), set);
}

namespace {

// A little-endian RIFF file: the form type and its chunks, each given as its four-letter type,
// its stated length and its bytes (a stated length past the file's end makes it damaged).
struct Tchunk {
  std::string type;
  uint32_t stated;
  std::vector<uint8_t> bytes;
};
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
std::vector<uint8_t> riff(const std::string& form, const std::vector<Tchunk>& chunks) {
  std::vector<uint8_t> body(form.begin(), form.end());
  for (const Tchunk& c : chunks) {
    body.insert(body.end(), c.type.begin(), c.type.end());
    put32(body, c.stated);
    body.insert(body.end(), c.bytes.begin(), c.bytes.end());
  }
  std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
  put32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}
// A playable sound: a tenth of a second of 8 kHz, 16-bit mono silence.
std::vector<uint8_t> playable_wav() {
  std::vector<uint8_t> format;
  put32(format, 1 | (1u << 16));  // PCM, one channel
  put32(format, 8000);            // samples a second
  put32(format, 16000);           // bytes a second
  put32(format, 2 | (16u << 16)); // block size, bits a sample
  return riff("WAVE", {{"fmt ", 16, format}, {"data", 1600, std::vector<uint8_t>(1600, 0)}});
}
// A sound whose format chunk claims far more bytes than the file has.
std::vector<uint8_t> damaged_wav() { return riff("WAVE", {{"fmt ", 0x7ffffff0, {1, 0, 1, 0}}}); }
// A video whose header list claims far more bytes than the file has, followed by noise.
std::vector<uint8_t> damaged_avi() {
  std::vector<uint8_t> noise(512);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 37 + 11);
  return riff("AVI ", {{"LIST", 0x7ffffff0, noise}});
}

}  // namespace

// The start-up video and sound are taken only from the program folder, never from the current
// folder; one that cannot be played (damaged, no media back end, no audio device offscreen, the
// media module that plays them missing) leaves a line in the log and the start goes on to a
// normal end with the clean marker.
TEST_F(KavrelRun, TheStartUpVideoAndSoundComeOnlyFromTheProgramFolderAndNeverStopTheStart) {
  const Tinstallation& in = installation;
  const std::string program = in.dir + "/bin/", current = in.dir + "/run/";
  struct Case {
    const char* what;
    std::string folder;
    std::vector<uint8_t> video, sound;
    std::vector<std::string> lines;  // in this order in the log; none when empty
    bool without_module = false;     // the media module taken out of the installation
  } cases[] = {
      {"damaged files in the program folder", program, damaged_avi(), damaged_wav(),
       {"Start: units and program globals", "Start-up sound " + program + "Larkmoor.wav", "Start: video splash " + program + "Larkmoor.avi", "Start: video splash failed: ",
        "Start: instance lock taken", "Start: message loop", "End: clean shut-down marked"}},
      {"a playable sound in the program folder", program, {}, playable_wav(),
       {"Start-up sound " + program + "Larkmoor.wav", "Start: instance lock taken", "Start: message loop",
        "End: clean shut-down marked"}},
      {"damaged files in the current folder", current, damaged_avi(), damaged_wav(), {}},
      {"a playable sound and a video without the media module", program, damaged_avi(), playable_wav(),
       {"Start-up sound " + program + "Larkmoor.wav", "Start-up sound failed: the media module cannot be loaded",
        "Start: video splash " + program + "Larkmoor.avi", "Start: video splash failed: the media module cannot be loaded",
        "Start: instance lock taken", "Start: message loop", "End: clean shut-down marked"},
       true},
  };
  fs::create_directories(output_dir());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(in.log());
    std::vector<std::string> made;
    if (!c.video.empty()) made.push_back(c.folder + "Larkmoor.avi");
    if (!c.sound.empty()) made.push_back(c.folder + "Larkmoor.wav");
    for (const std::string& file : made)
      platform::write_file_bytes(file, file.back() == 'i' ? c.video : c.sound);
    const std::string module = in.dir + "/lib/libkavrel_media.so";
    if (c.without_module) fs::rename(module, module + ".away");
    std::unique_ptr<Trun> run = in.start({}, {"VELDARO_SNAPSHOT=" + output_dir() + "/kavrel-media.png", "VELDARO_SNAPSHOT_EXIT=1"});
    const int status = run->Wait();
    if (c.without_module) fs::rename(module + ".away", module);
    for (const std::string& file : made) fs::remove(file);
    EXPECT_EQ(status, 0) << run->Output();
    const std::string log = read_text(in.log());
    EXPECT_TRUE(in_order(log, {"Start: units and program globals", "Start: message loop", "End: clean shut-down marked"}));
    EXPECT_TRUE(in.has_marker());
    if (!c.lines.empty()) {
      EXPECT_TRUE(in_order(log, c.lines));
    } else {
      EXPECT_EQ(log.find("video splash"), std::string::npos) << log;
      EXPECT_EQ(log.find("Start-up sound"), std::string::npos) << log;
    }
  }
}

namespace {

std::vector<std::string> lines_with(const std::string& text, const std::string& part) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.find(part) != std::string::npos) found.push_back(line);
  return found;
}

// The block of one category in the bookshelf dump: its "category" line and its entry lines.
std::string category_block(const std::string& dump, const std::string& caption) {
  const size_t start = dump.find("category \"" + caption + "\"");
  if (start == std::string::npos) return "";
  const size_t end = dump.find("\ncategory ", start + 1);
  return dump.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The menu lines of one category submenu of the dump (its own line and those below it).
std::string submenu_block(const std::string& dump, const std::string& caption) {
  const size_t start = dump.find("menu 0 \"" + caption);
  if (start == std::string::npos) return "";
  const size_t end = dump.find("\nmenu 0 ", start + 1);
  return dump.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

// kavrel over the shipped works: "File" > "Bookshelf" read back through its menu objects (the
// Bibles with KJV's item, the commentaries and the lexicons in their submenus, "Default..." on
// top of every category submenu), one Bible toolbar button per Bible, the commentaries also in
// STUDY NOTES (as their three lists there hold them), the lexicons among the Greek/Hebrew study
// tools; and the picture of the window with the Bookshelf menu open.
TEST_F(KavrelRun, TheBookshelfOverTheShippedWorks) {
  const Tinstallation& in = shelf;
  fs::create_directories(output_dir());
  const std::string dump_file = in.dir + "/bookshelf.txt";
  std::unique_ptr<Trun> run =
      in.start({}, {"VELDARO_BOOKSHELF_DUMP=" + dump_file, "VELDARO_SNAPSHOT=" + output_dir() + "/kavrel-bookshelf.png",
                    "VELDARO_SNAPSHOT_MENU=File>Bookshelf>Bibles", "VELDARO_SNAPSHOT_EXIT=1"});
  ASSERT_EQ(run->Wait(), 0) << run->Output() << shelf_compiled;
  const std::string dump = read_text(dump_file);
  SCOPED_TRACE(dump);
  // Bibles: KJV's item with "...", opening it through the category's bookshelf command.
  const std::string bibles = submenu_block(dump, "&Bibles");
  ASSERT_FALSE(bibles.empty());
  EXPECT_TRUE(in_order(bibles, {"menu 1 \"Default...\" enabled", "shortcut \"Ctrl+B\"\n", "menu 1 -", "menu 1 \"King James Version...\" enabled"}));
  EXPECT_EQ(lines_with(dump, "bible_button ").size(), 1u);
  EXPECT_EQ(lines_with(dump, "bible_button hint \"Open King James Version\" command -1,277 work KJV category 0 text \"KJV\"").size(), 1u);
  // Commentaries: the two commentaries, and each in STUDY NOTES too, where the shipped study-notes
  // work stands as well (filed by its install information while it holds no note).
  const std::string commentaries = submenu_block(dump, "C&ommentaries");
  EXPECT_TRUE(in_order(commentaries, {"menu 1 \"Default...\" enabled", "shortcut \"Ctrl+H\"\n", "menu 1 -"}));
  for (const char* work : {"Scofield", "TDavid"}) {
    SCOPED_TRACE(work);
    EXPECT_EQ(lines_with(commentaries, std::string(" work ") + work + " ").size(), 1u);
    EXPECT_EQ(lines_with(category_block(dump, "C&ommentaries"), std::string("bookshelf 0 ")).size() >= 2, true);
    EXPECT_EQ(lines_with(category_block(dump, "STUDY NOTES"), std::string("\" work ") + work + " kind DK_Commentary class \"Commentary\"").size(), 3u);
    EXPECT_EQ(lines_with(category_block(dump, "STUDY NOTES"), std::string("  bookshelf 0 ")).size(), 4u);
  }
  EXPECT_FALSE(lines_with(category_block(dump, "STUDY NOTES"), " work VELdrin ").empty());
  // The KJV's book introductions do not make it a commentary: it stands in neither list.
  EXPECT_TRUE(lines_with(category_block(dump, "C&ommentaries"), " work KJV ").empty());
  EXPECT_TRUE(lines_with(category_block(dump, "STUDY NOTES"), " work KJV ").empty());
  // The lexicons (without start-up records, filed by their data kind) with the Greek/Hebrew study
  // tools; nothing in the word studies, which hold dictionaries.
  for (const char* work : {"StrongsGreek", "StrongsHebrew"}) {
    SCOPED_TRACE(work);
    EXPECT_EQ(lines_with(submenu_block(dump, "Greek/&Hebrew Study Tools"), std::string(" work ") + work + " ").size(), 1u);
    EXPECT_EQ(lines_with(category_block(dump, "Greek/&Hebrew Study Tools"), std::string(" work ") + work + " kind DK_Lexicon class \"Strongs Enhanced\"").size(), 3u);
  }
  EXPECT_TRUE(in_order(submenu_block(dump, "&Word Studies"), {"menu 0 \"&Word Studies\" disabled"}));
  // Every category submenu has "Default..." on top.
  std::istringstream lines(dump);
  std::string previous;
  for (std::string line; std::getline(lines, line); previous = line)
    if (previous.rfind("menu 0 ", 0) == 0 && line.rfind("menu 1 ", 0) == 0)
      EXPECT_EQ(line.rfind("menu 1 \"Default...", 0), 0u) << previous;
  EXPECT_GT(fs::file_size(output_dir() + "/kavrel-bookshelf.png"), 0u);
}

// The start-up set-up over the shipped works and a category file in the works' folder: the
// parsings work is made and offered nowhere; without the interlinear works neither the Strong's
// dictionary by verse nor the Englishman's concordance is made; an empty bookmark list leaves
// Script_Bookmarks off; the file's categories replace the built-in ones, works it does not name
// are filed by their own records; and the Scofield item of "File" > "Bookshelf" opens Scofield.
TEST_F(KavrelRun, TheStartUpSetUpReadsTheCategoryFileAndTheBookshelfItemOpensScofield) {
  const Tinstallation& in = shelf;
  fs::create_directories(output_dir());
  const std::string category_file = in.dir + "/works/Category.cfg";
  std::ofstream(category_file)
      << "<header>VLDR Category Outline V1<\\header>\r\n<body>\r\n"
         "<category>&Bibles<#section=DK_Bible><nest>KJV [Bible]<reference work>KJV<\\reference work><\\nest>"
         "<\\category>\r\n<category>C&ommentaries<#section=DK_Commentary><open button><glyph name>"
         "COMMENTARY_OPEN_BUTTON<\\glyph name><enabled hint>Commentaries<\\enabled hint><\\open button>"
         "<hint path>Commentary<\\hint path><nest>My Notes<nest>Scofield [Commentary_Verse]<reference work>Scofield"
         "<\\reference work><\\nest><\\nest><\\category>\r\n<\\body>\r\n";
  const std::string dump_file = in.dir + "/bookshelf-set-up.txt";
  const std::string picture = output_dir() + "/kavrel-start-up-set-up.png";
  std::unique_ptr<Trun> run = in.start(
      {}, {"VELDARO_BOOKSHELF_DUMP=" + dump_file, "VELDARO_CHOOSE_MENU=File>Bookshelf>Commentaries>My Notes>Scofield...",
           "VELDARO_SNAPSHOT=" + picture, "VELDARO_SNAPSHOT_EXIT=1"});
  const int status = run->Wait();
  fs::remove(category_file);
  ASSERT_EQ(status, 0) << run->Output();
  const std::string log = read_text(in.log());
  const std::string dump = read_text(dump_file);
  SCOPED_TRACE(dump);
  EXPECT_TRUE(in_order(log, {"Start-up set-up: parsings work is work ", "Start-up set-up: bookmarks disabled",
                             "Categories: reading ", "Category.cfg", "Categories: 2 categories read",
                             "Menu item chosen: ", "Current pane Commentary Pane work Scofield kind 9 "}))
      << log;
  EXPECT_EQ(log.find("Strong's dictionary by verse is work"), std::string::npos);
  EXPECT_EQ(log.find("Englishman's concordance is work"), std::string::npos);
  EXPECT_EQ(dump.find("Larkmoor Parsings"), std::string::npos);
  // Works whose records name a category the file does not have are not filed (reported).
  EXPECT_NE(log.find("Unknown category \"GENERAL BOOKS\" referenced in startup for Fixture Group"), std::string::npos);
  // The file's two categories lead; its sub-category holds Scofield; TDavid, which
  // the file does not name, is filed by its own records.
  EXPECT_TRUE(in_order(dump, {"category \"&Bibles\"", "category \"C&ommentaries\""}));
  const std::string commentaries = category_block(dump, "C&ommentaries");
  EXPECT_TRUE(in_order(commentaries, {"bookshelf 0 \"My Notes\" folder", "bookshelf 1 \"Scofield\" work Scofield kind DK_Commentary_Verse"}));
  EXPECT_NE(commentaries.find(" work TDavid "), std::string::npos);
  EXPECT_GT(fs::file_size(picture), 0u);
}

// "Organize Reference Works" in the running program (global command 268 from the start-up
// macro): the dialog shows the categories of the user's category file; the test hook hides
// Scofield and presses Close. The file is written again without Scofield, read again at once, and
// the bookshelf then holds the empty sub-category only; Scofield is hidden.
TEST_F(KavrelRun, TheOrganizeDialogHidesAWorkAndWritesTheCategoryFileAgain) {
  Tinstallation in;
  std::vector<std::string> works = Tinstallation::standard_works();
  works.insert(works.end(), {"Scofield.KSR", "Scofield.KIX"});
  in.make(top + "/organize", build() + "/data", true, works);
  fs::create_directories(output_dir());
  const std::string category_file = in.dir + "/works/Category.cfg";
  std::ofstream(category_file)
      << "<header>VLDR Category Outline V1<\\header>\r\n<body>\r\n<reference works>\r\n<\\reference works>\r\n"
         "<category>&Bibles<#section=DK_Bible><nest>KJV [Bible]<reference work>KJV<\\reference work><\\nest>"
         "<\\category>\r\n<category>C&ommentaries<#section=DK_Commentary><open button><glyph name>"
         "COMMENTARY_OPEN_BUTTON<\\glyph name><enabled hint>Commentaries<\\enabled hint><\\open button>"
         "<hint path>Commentary<\\hint path><nest>My Notes<nest>Scofield [Commentary_Verse]<reference work>Scofield"
         "<\\reference work><\\nest><\\nest><\\category>\r\n<\\body>\r\n";
  std::ofstream(in.dir + "/run/organize.mac") << "EXECUTE /MAIN SCRIPT_ORGANIZE_RW\n";
  const std::string dump_file = in.dir + "/organized.txt";
  const std::string picture = output_dir() + "/kavrel-organize.png";
  std::unique_ptr<Trun> run = in.start({"@organize.mac"}, {"VELDARO_ORGANIZE_DIALOG=hide=Scofield", "VELDARO_BOOKSHELF_DUMP=" + dump_file,
                                                           "VELDARO_SNAPSHOT=" + picture, "VELDARO_SNAPSHOT_EXIT=1"},
                                       "organize");
  ASSERT_EQ(run->Wait(), 0) << run->Output() << read_text(in.log());
  const std::string log = read_text(in.log());
  EXPECT_TRUE(in_order(log, {"Categories: 2 categories read", "Organize: shown, 2 categories, tag -1",
                             "Organize dialog: Organize Reference Works: &Bibles, C&ommentaries",
                             "Organize: hides Scofield Reference Notes, 1917 Edition", "Categories: reading ", "Category.cfg",
                             "Organize: category file written, 2 categories, 1 works hidden", "Start-up macro ended"}))
      << log;
  const std::string text = read_text(category_file);
  EXPECT_NE(text.find("<category>C&ommentaries<#section=DK_Commentary><open button><glyph name>COMMENTARY_OPEN_BUTTON"),
            std::string::npos)
      << text;
  // The sub-category stays, empty; the study notes, filed by their own records, follow it.
  EXPECT_NE(text.find("<nest>My Notes<\\nest><nest>Study Notes [Commentary]"), std::string::npos) << text;
  EXPECT_EQ(text.find("<reference work>Scofield"), std::string::npos) << text;
  const std::string dump = read_text(dump_file);
  const std::string commentaries = category_block(dump, "C&ommentaries");
  EXPECT_NE(commentaries.find("bookshelf 0 \"My Notes\" folder"), std::string::npos) << dump;
  EXPECT_EQ(commentaries.find(" work Scofield "), std::string::npos) << dump;
  EXPECT_GT(fs::file_size(picture), 0u);
}

// Filing by start-up records, over works made for the cases (shelf_fixtures).
TEST_F(KavrelRun, FilingByStartUpRecords) {
  const Tinstallation& in = shelf;
  const std::string dump_file = in.dir + "/filing.txt";
  fs::remove(in.error_file());
  std::unique_ptr<Trun> run = in.start({}, {"VELDARO_BOOKSHELF_DUMP=" + dump_file, "VELDARO_SNAPSHOT=" + in.dir + "/filing.png",
                                            "VELDARO_SNAPSHOT_EXIT=1"});
  ASSERT_EQ(run->Wait(), 0) << run->Output() << shelf_compiled;
  const std::string dump = read_text(dump_file);
  SCOPED_TRACE(dump);
  struct Case {
    const char* what;
    std::string block;  // where to count
    std::string part;
    size_t count;
  } cases[] = {
      {"two records of one place and category: one entry", category_block(dump, "C&ommentaries"),
       "bookshelf 0 \"Twice & Once\" work FTwice", 1},
      {"... and one menu item, its \"&\" shown as it stands", submenu_block(dump, "C&ommentaries"),
       "\"Twice && Once...\" enabled", 1},
      {"a commentary is a study note too", category_block(dump, "STUDY NOTES"), " work FTwice kind DK_Commentary", 1},
      {"the first of two like menu texts", submenu_block(dump, "&General Books"), "\"Same Title...\" enabled", 1},
      {"the second names its window", submenu_block(dump, "&General Books"), "\"Same Title (Book Window)...\" enabled", 1},
      {"a group path becomes submenus", submenu_block(dump, "&General Books"), "menu 1 \"SERMONS\"", 1},
      {"... down to the work", submenu_block(dump, "&General Books"), "menu 4 \"Grouped...\" enabled", 1},
      {"... and folders of the entries", category_block(dump, "&General Books"), "bookshelf 2 \"Deeper\" folder", 1},
      {"... holding the work", category_block(dump, "&General Books"), "bookshelf 3 \"Grouped\" work FGroup", 1},
      {"a path deeper than eight levels is cut there", submenu_block(dump, "&General Books"), "menu 8 \"L8\"", 1},
      {"... its work below the eighth", submenu_block(dump, "&General Books"), "menu 9 \"Deepest...\" enabled", 1},
      {"... and nothing deeper", submenu_block(dump, "&General Books"), "\"L9\"", 0},
      {"... in the lists too", category_block(dump, "&General Books"), "bookshelf 8 \"Deepest\" work FDeepest", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_with(c.block, c.part).size(), c.count) << c.what;
  EXPECT_NE(read_text(in.log()).find("The group path \"SERMONS\\L2\\L3\\L4\\L5\\L6\\L7\\L8\\L9\\L10\" of Fixture Deepest is cut after 8 levels"),
            std::string::npos);
}

// Without a Bible the program shows message 380 and ends with status 1; its window never shows.
TEST_F(KavrelRun, WithoutABibleTheProgramEndsWithStatusOne) {
  const Tinstallation& in = no_bible;
  std::unique_ptr<Trun> run = in.start({}, {"VELDARO_SNAPSHOT=" + in.dir + "/never.png", "VELDARO_SNAPSHOT_EXIT=1"});
  EXPECT_EQ(run->Wait(60), 1) << run->Output();
  const std::string message = "Cannot run program.  You have no bible versions available";
  EXPECT_TRUE(in_order(read_text(in.log()), {"Start: main window", "No Bible installed, the program ends: " + message,
                                             "End: no Bible installed"}))
      << read_text(in.log());
  EXPECT_EQ(read_text(in.log()).find("Start: message loop"), std::string::npos);
  EXPECT_FALSE(fs::exists(in.dir + "/never.png"));
}

namespace {

// The width in a PNG file's header; 0 when the file is no PNG.
uint32_t png_width(const std::string& file) {
  const std::string bytes = read_text(file);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return 0;
  uint32_t width = 0;
  for (int i = 16; i < 20; ++i) width = (width << 8) | uint8_t(bytes[size_t(i)]);
  return width;
}

}  // namespace

namespace {

// Where the picture has a square of SIZE pixels framed in black with both diagonals black: the
// display's stand-in for a picture a work does not have. Their number.
int Crossed_Boxes(const QImage& picture, int size) {
  const auto black = [&](int x, int y) { return (picture.pixel(x, y) & 0xFFFFFF) == 0; };
  int boxes = 0;
  for (int y = 0; y + size <= picture.height(); ++y)
    for (int x = 0; x + size <= picture.width(); ++x) {
      bool box = black(x, y);
      for (int i = 0; box && i < size; ++i)
        box = black(x + i, y) && black(x + i, y + size - 1) && black(x, y + i) && black(x + size - 1, y + i) &&
              black(x + i, y + i) && black(x + size - 1 - i, y + i);
      boxes += box;
    }
  return boxes;
}

}  // namespace

// kavrel @john316.mac /CLASSIC over the KJV and Scofield's notes, which have notes on John 3:16,
// 17, 18 and 19: the numbers of those verses carry the study-notes work's note icon, its paper
// colour (FFF3A8, 74 pixels of each icon) drawn four times at least, and the display draws no
// stand-in for a missing picture (a crossed box of 32 pixels).
TEST_F(KavrelRun, TheVersesWithNotesShowTheNoteIcon) {
  Tinstallation notes;
  std::vector<std::string> works = Tinstallation::standard_works();
  works.insert(works.end(), {"Scofield.KSR", "Scofield.KIX"});
  notes.make(top + "/notes", build() + "/data", true, works);
  const std::string picture = output_dir() + "/kavrel-note-icons.png";
  ASSERT_EQ(notes.run_to_end({"@john316.mac", "/CLASSIC"}, "kavrel-note-icons.png"), 0);
  EXPECT_TRUE(in_order(read_text(notes.log()), {"Bible Pane caption \"(KJV)\": KJV at John 3:16", "Start-up macro ended"}));
  const QImage shown(QString::fromStdString(picture));
  ASSERT_FALSE(shown.isNull()) << picture;
  int paper = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) paper += (shown.pixel(x, y) & 0xFFFFFF) == 0xFFF3A8;
  EXPECT_GE(paper, 4 * 74) << picture;
  EXPECT_EQ(Crossed_Boxes(shown, 32), 0) << picture;
}

// The first run of a fresh installation (no clean-shut-down marker yet) welcomes the user with the
// set-up helper (global command 274; its pages are the guided-help work's, which the installation
// lacks, so it says so and shows nothing) once; the next run does
// not. The welcome first lets the event loop turn once (the dummy form), so the start-up macro
// queued after it has run before the set-up helper, and the picture is taken after both.
TEST_F(KavrelRun, TheFirstRunRunsTheSetUpHelperOnce) {
  Tinstallation fresh;
  fresh.make(top + "/fresh", build() + "/data");
  std::ofstream(fresh.dir + "/run/welcome.mac") << "OUTPUT \"The macro ran\"\n";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    fs::remove(fresh.log());
    ASSERT_EQ(fresh.run_to_end(round == 0 ? std::vector<std::string>{"@welcome.mac"} : std::vector<std::string>{},
                               "kavrel-fresh.png"),
              0);
    const std::string log = read_text(fresh.log());
    if (round == 0)
      EXPECT_TRUE(in_order(log, {"First idle pass", "Start-up macro @welcome.mac", "Start-up macro ended",
                                 "Start-up welcome: the set-up helper runs", "Setup helper: no guided-help work",
                                 "Snapshot ", "End: clean shut-down marked"}))
          << log;
    else
      EXPECT_EQ(log.find("the set-up helper runs"), std::string::npos) << log;
  }
}

// The main toolbars the toolbar editor saved ("MAIN0" to "MAIN9" of the toolbar values) are read
// back at the next start; a value that does not parse leaves its toolbar at its default.
TEST_F(KavrelRun, SavedMainToolbarsAreReadBackAtTheNextStart) {
  Tinstallation fresh;
  fresh.make(top + "/toolbars", build() + "/data");
  ASSERT_EQ(fresh.run_to_end({}, "kavrel-toolbars.png"), 0);
  EXPECT_TRUE(in_order(read_text(fresh.log()), {"Catalogue loaded: ", "Main toolbars restored: 0", "Start: message loop"}));
  // A toolbar holding one spacer of 6 in a group of its own (doc/formats/toolbar_stream.md).
  std::string body;
  auto u16 = [&](uint32_t v) { body += char(v & 0xFF), body += char(v >> 8 & 0xFF); };
  auto i32 = [&](int32_t v) { u16(uint32_t(v) & 0xFFFF), u16(uint32_t(v) >> 16); };
  auto text = [&](const std::string& t) { u16(uint32_t(t.size())), body += t; };
  text("TTool_Panel"), text("Main_Toolbar_0"), u16(1);
  text("TToolBar_Data"), body += char(5), u16(8);
  for (int32_t v : {0, 0, 2, 2, 2, 2, 0, 0}) i32(v);
  u16(1), text("TSpacer"), text(""), u16(2);
  text("Group"), body += char(4), text("Saved");
  text("Width"), body += char(1), i32(6);
  u16(0);
  const uint32_t size = uint32_t(body.size() + 8);
  std::string stream = "VTBS";
  for (int i = 0; i < 4; ++i) stream += char(size >> (8 * i) & 0xFF);
  stream += body;
  fresh.with_store([&](VAK_Interface* vak) {
    VAK_Status status{};
    vak->ops->Create_Entry(vak, &status, "SOFTWARE\\Larkmoor\\Veldaro\\Toolbars", 1);
    vak->ops->Set_Value(vak, &status, "SOFTWARE\\Larkmoor\\Veldaro\\Toolbars\\MAIN0", 6, stream.data(),
                        int32_t(stream.size()));
    EXPECT_EQ(status.Code, 0);
    vak->ops->Set_Value(vak, &status, "SOFTWARE\\Larkmoor\\Veldaro\\Toolbars\\MAIN1", 6, "damaged", 7);
    EXPECT_EQ(status.Code, 0);
  });
  fs::remove(fresh.log());
  ASSERT_EQ(fresh.run_to_end({}, "kavrel-toolbars.png"), 0);
  EXPECT_TRUE(in_order(read_text(fresh.log()), {"Catalogue loaded: ", "Main toolbars restored: 1", "Start: message loop"}))
      << read_text(fresh.log());
}

// The start hands the display engine its exception file in the user's state folder, checks the
// font size of the set-up ("Default", "Font Size" being empty: the default style set of the shipped
// study-notes work, its template, is copied into the settings work as the first time, with no
// warning) and, after the
// first run's unclean end, offers the start-up hints of the program folder's "Hints": without a
// screen the dialog is not shown, and the run goes on to a clean end.
TEST_F(KavrelRun, TheStartSetsTheFontSizeAndOffersTheStartUpHints) {
  Tinstallation fresh;
  fresh.make(top + "/hinted", build() + "/data");
  fs::create_directories(fresh.dir + "/bin/Hints");
  std::ofstream(fresh.dir + "/bin/Hints/1.RTF") << "{\\rtf1 The first hint.\\par}";
  ASSERT_EQ(fresh.run_to_end({}, "kavrel-hinted.png"), 0);
  EXPECT_TRUE(in_order(read_text(fresh.log()),
                       {"Display exception reports go to " + fresh.root() + "/windows/VLDREXCP.TXT",
                        "Font size scheme Default applied to the settings work (first time): Normal 12 pt",
                        "Start-up status: Final initialization (+100)", "First idle pass",
                        "Start-up hints not shown: no screen", "End: clean shut-down marked"}));
  EXPECT_EQ(read_text(fresh.dir + "/run.out").find("corrupt"), std::string::npos) << read_text(fresh.dir + "/run.out");
}

// The tabbed main window: main toolbar 1 holds its large captioned buttons (the explore/focus
// button last) and the Bible toolbar the KJV's button; a start-up macro's 146, 151 and 147 set
// "Rabbit Trail", which the next start keeps, and the window's picture shows the explore/focus
// button in the colour of the mode's glyph and not in the other's (kavrel-main-toolbar-1-*.png).
TEST_F(KavrelRun, MainToolbar1ShowsTheExploreOrFocusMode) {
  Tinstallation fresh;
  fresh.make(top + "/explore", build() + "/data");
  fs::create_directories(output_dir());
  // The background colours of the two glyphs (data/glyphs/Explore.svg and Focus.svg).
  const QRgb explore_colour = qRgb(0xD0, 0xEC, 0xC8), focus_colour = qRgb(0xF4, 0xE4, 0xB8);
  struct Step {
    const char* name;
    const char* command;  // run by the start-up macro, or none
    const char* logged;
    bool explore;
  } steps[] = {
      {"start", nullptr, "", false},
      {"explore", "SCRIPT_SET_EXPLORE_MODE", "Global command 146: explore mode", true},
      {"kept", nullptr, "", true},
      {"toggled", "SCRIPT_TOGGLE_EXPLORE_MODE", "Global command 151: focus mode", false},
      {"focus", "SCRIPT_SET_FOCUS_MODE", "Global command 147: focus mode", false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    std::ofstream(fresh.dir + "/run/mode.mac")
        << (step.command ? std::string("EXECUTE /MAIN ") + step.command + "\n" : "");
    const std::string picture = output_dir() + "/kavrel-main-toolbar-1-" + step.name + ".png";
    fs::remove(picture);
    fs::remove(fresh.log());
    std::unique_ptr<Trun> run = fresh.start(
        {"@mode.mac"}, {"VELDARO_SNAPSHOT=" + picture, "VELDARO_SNAPSHOT_EXIT=1", "VELDARO_LOG_MAIN_TOOLBAR=1"});
    ASSERT_EQ(run->Wait(), 0) << run->Output();
    const std::string log = read_text(fresh.log());
    // The hook logs the toolbars once the start-up work (the macro with it) is done.
    const std::string glyph = step.explore ? "Explore" : "Focus";
    EXPECT_TRUE(in_order(log, {"Tabbed arrangement built", step.logged,
                               "Main toolbar 1: main_online main_back main_back_list main_forward main_forward_list "
                               "main_copy main_paste main_clear main_print main_help Explore=" + glyph,
                               "Bible toolbar: KJV", "Snapshot " + picture}))
        << log;
    // Main toolbar 0 is the classic interface's: the tabbed window does not show it.
    EXPECT_EQ(log.find("Main toolbar 0:"), std::string::npos) << log;
    const QImage shown(QString::fromStdString(picture));
    ASSERT_FALSE(shown.isNull());
    int explore_pixels = 0, focus_pixels = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const QRgb pixel = shown.pixel(x, y) & 0xFFFFFF;
        explore_pixels += pixel == (explore_colour & 0xFFFFFF);
        focus_pixels += pixel == (focus_colour & 0xFFFFFF);
      }
    // The button is some 90 by 50 pixels.
    EXPECT_GT(step.explore ? explore_pixels : focus_pixels, 1000);
    EXPECT_EQ(step.explore ? focus_pixels : explore_pixels, 0);
  }
}

// kavrel @x.mac, where the macro sets the window's width, reports and halts: its log holds the
// reports, the window was 900 wide when the macro ended, the run ends with status 0 and the
// clean-shut-down marker.
TEST_F(KavrelRun, AStartUpMacroSizesTheWindowReportsAndHalts) {
  const Tinstallation& in = installation;
  std::ofstream(in.dir + "/run/x.mac") << "MAIN.WIDTH = 900\nOUTPUT \"The window is 900 wide\"\nHALT\n";
  fs::create_directories(output_dir());
  const std::string picture = output_dir() + "/kavrel-main-window.png";
  fs::remove(picture);
  std::unique_ptr<Trun> run = in.start({"@x.mac"}, {"VELDARO_SNAPSHOT=" + picture});
  ASSERT_EQ(run->Wait(), 0) << run->Output();
  EXPECT_TRUE(in_order(read_text(in.dir + "/run/x.LOG"), {">MAIN.WIDTH = 900", "The window is 900 wide", ">HALT"}));
  EXPECT_EQ(png_width(picture), 900u);
  EXPECT_TRUE(in_order(read_text(in.log()), {"First idle pass", "Start-up macro @x.mac", "Main window closing",
                                             "Start-up macro ended", "Snapshot " + picture, "End: message loop ended",
                                             "End: clean shut-down marked"}));
  EXPECT_TRUE(in.has_marker());
}

// The welcome page: the first run shows VLDR.HTML of the program folder and notes the run; every
// later run shows VLDR1.HTML, or VLDR.HTML again when VLDR1.HTML is not there; the classic
// arrangement asked for on the command line shows none.
TEST_F(KavrelRun, TheWelcomePageOfTheFirstAndOfLaterRuns) {
  const Tinstallation& in = shelf;
  const std::string bin = in.dir + "/bin/";
  for (const char* page : {"VLDR.HTML", "VLDR1.HTML"}) fs::copy_file(build() + "/bin/" + page, bin + page, fs::copy_options::overwrite_existing);
  struct Case {
    bool later_page;
    std::vector<std::string> arguments;
    std::string shown;  // none when empty
  } cases[] = {{true, {}, bin + "VLDR.HTML"}, {true, {"/CLASSIC"}, ""}, {true, {}, bin + "VLDR1.HTML"}, {false, {}, bin + "VLDR.HTML"}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(round);
    if (!c.later_page) fs::remove(bin + "VLDR1.HTML");
    fs::remove(in.log());
    std::unique_ptr<Trun> run = in.start(c.arguments, {"VELDARO_SNAPSHOT=" + output_dir() + "/kavrel-welcome-" + std::to_string(round++) + ".png",
                                                       "VELDARO_SNAPSHOT_EXIT=1"});
    ASSERT_EQ(run->Wait(), 0) << run->Output() << read_text(in.log());
    const std::string log = read_text(in.log());
    if (c.shown.empty()) {
      EXPECT_EQ(log.find("Welcome page"), std::string::npos) << log;
      EXPECT_TRUE(in_order(log, {"Engine started", "Start: message loop"}));
    } else {
      EXPECT_TRUE(in_order(log, {"Engine started", "Welcome page " + c.shown, "Start: message loop"}));
    }
  }
  for (const char* page : {"VLDR.HTML", "VLDR1.HTML"}) fs::remove(bin + page);
}

// kavrel started with /CLASSIC: the main window is a frame of document windows (an MDI area
// between its edge frames, no welcome page); the start-up macro runs in it and the picture of the
// main window is left in the output folder.
TEST_F(KavrelRun, TheClassicOptionMakesTheMainWindowAFrameOfDocumentWindows) {
  const Tinstallation& in = installation;
  std::ofstream(in.dir + "/run/classic.mac") << "@ The classic arrangement @\nOPEN BIBLES, \"KJV\", DK_BIBLE, \"John 3:16\"\n";
  ASSERT_EQ(in.run_to_end({"@classic.mac", "/CLASSIC"}, "kavrel-classic.png"), 0);
  const std::string log = read_text(in.log());
  EXPECT_TRUE(in_order(log, {"Engine started", "Classic arrangement: document windows open in the MDI area",
                             "Start-up macro @classic.mac", "Start-up macro ended",
                             "Snapshot " + output_dir() + "/kavrel-classic.png", "End: clean shut-down marked"}));
  EXPECT_EQ(log.find("Welcome page"), std::string::npos);
  EXPECT_GT(fs::file_size(output_dir() + "/kavrel-classic.png"), 0u);
  // Without the option the main window has no MDI area.
  fs::remove(in.log());
  ASSERT_EQ(in.run_to_end({}, "kavrel-not-classic.png"), 0);
  EXPECT_EQ(read_text(in.log()).find("Classic arrangement"), std::string::npos);
}

// A global command made to raise inside a handler (the idle command, by the test hook
// VELDARO_RAISE_IN_GLOBAL_COMMAND): the error dialog shows the message (the headless box writes it
// to standard error), the error file holds it after "[Exception] ", the run ends with status 1
// and without the clean-shut-down marker; the next start opens the settings store and the works
// as usual and ends cleanly.
TEST_F(KavrelRun, AnExceptionInAHandlerEndsTheRunWithoutTheCleanMarker) {
  const Tinstallation& in = installation;
  ASSERT_EQ(in.run_to_end({}, "kavrel-before-exception.png"), 0);
  ASSERT_TRUE(in.has_marker());
  std::unique_ptr<Trun> run = in.start({}, {"VELDARO_RAISE_IN_GLOBAL_COMMAND=276"});
  EXPECT_EQ(run->Wait(60), 1) << run->Output();
  const std::string message = "Global command 276 failed on purpose";
  EXPECT_NE(run->Output().find(message), std::string::npos) << run->Output();
  EXPECT_NE(read_text(in.error_file()).find("[Exception] " + message), std::string::npos) << read_text(in.error_file());
  EXPECT_TRUE(in_order(read_text(in.log()), {"Start: message loop", "[Exception] " + message}));
  EXPECT_FALSE(in.has_marker());

  fs::remove(in.log());
  ASSERT_EQ(in.run_to_end({}, "kavrel-after-exception.png"), 0);
  const std::string log = read_text(in.log());
  EXPECT_TRUE(in_order(log, {"Engine started after an unclean shut-down", "Catalogue loaded: ", "Start: message loop",
                             "End: clean shut-down marked"}));
  EXPECT_EQ(log.find("Exception"), std::string::npos) << log;
  EXPECT_TRUE(in.has_marker());
  // The start after the unclean end welcomes the user, but the set-up helper, which the first run
  // of the installation ran, does not run again: the persistent data kept that it ran.
  EXPECT_EQ(log.find("the set-up helper runs"), std::string::npos) << log;
}

// While the reading-plan program runs (it holds its lock "Lectoplan"), closing is refused with
// message 98 before any window is asked; once it has gone, the next close ends the run cleanly.
TEST_F(KavrelRun, ClosingWaitsForTheReadingPlanProgram) {
  const Tinstallation& in = installation;
  ::setenv("LARKMOOR_ROOT", in.root().c_str(), 1);
  platform::SingleInstanceLock reading_plan;
  ASSERT_TRUE(reading_plan.acquire("Lectoplan", 0));
  std::ofstream(in.dir + "/run/halt.mac") << "HALT\n";
  std::unique_ptr<Trun> run = in.start({"@halt.mac"}, {}, "reading-plan");
  ASSERT_TRUE(in.wait_for_log("Main window stays open: The Lectoplan is running!\rPlease close it before closing Veldaro!"))
      << run->Output() << read_text(in.log());
  EXPECT_EQ(read_text(in.log()).find("Main window closing"), std::string::npos);
  reading_plan.release();

  static int argc = 1;
  static char name[] = "kavrel_run_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  QDBusMessage halt = QDBusMessage::createMethodCall("com.larkmoor.Kavrel", "/Automation", "com.larkmoor.Kavrel.Automation", "Macro");
  halt.setArguments({QString("HALT")});
  QDBusConnection::sessionBus().call(halt, QDBus::Block, 30000);
  EXPECT_EQ(run->Wait(60), 0) << run->Output();
  EXPECT_TRUE(in_order(read_text(in.log()), {"Main window stays open", "Main window closing", "End: clean shut-down marked"}));
  EXPECT_TRUE(in.has_marker());
}

namespace {

// The bytes as hex, four to a group.
std::string hex_groups(const std::string& bytes) {
  std::string text;
  char pair[3];
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0 && i % 4 == 0) text += ' ';
    std::snprintf(pair, sizeof pair, "%02x", unsigned(uint8_t(bytes[i])));
    text += pair;
  }
  return text;
}

constexpr const char* kDesktop = "SOFTWARE\\Larkmoor\\Veldaro\\Desktop";

// Sets a value of the installation's store, its keys made first.
void store_value(const Tinstallation& in, const std::string& path, int32_t type, const std::string& bytes) {
  in.store(path, type, bytes);
}

// A call on the running program's bus object; its first answer as text, or "error: " and the
// bus error's message.
std::string bus_call(const char* path, const char* interface, const char* method, const QVariantList& arguments) {
  static int argc = 1;
  static char name[] = "kavrel_run_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  QDBusMessage call = QDBusMessage::createMethodCall("com.larkmoor.Kavrel", path, interface, method);
  call.setArguments(arguments);
  const QDBusMessage answer = QDBusConnection::sessionBus().call(call, QDBus::Block, 30000);
  if (answer.type() == QDBusMessage::ErrorMessage) return "error: " + answer.errorMessage().toStdString();
  return answer.arguments().isEmpty() ? std::string() : answer.arguments().front().toString().toStdString();
}

std::string automation_macro(const std::string& text) {
  return bus_call("/Automation", "com.larkmoor.Kavrel.Automation", "Macro", {QString::fromStdString(text)});
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

}  // namespace

// The desktop layout: closing while maximised stores version 1 and -1 four times, while minimised
// version 1 and zeros, in the normal state the bounds; with "Application\Autosave Desktop" off the
// block is exactly 20 bytes, and the next start restores each state. With the preference on, an
// open window adds its record behind the placement, which the next start does not read (no
// window is reopened).
TEST_F(KavrelRun, TheDesktopLayoutIsStoredAtCloseAndRestoredAtTheNextStart) {
  Tinstallation in;
  in.make(top + "/desktop", build() + "/data");
  const std::string autosave = "SOFTWARE\\Larkmoor\\Veldaro\\Application Options\\Application\\Autosave Desktop";
  store_value(in, autosave, 3, std::string(4, '\0'));
  struct Case {
    const char* state;
    std::string golden;  // the whole block; "" for a normal window (checked below)
    const char* restored;
  } cases[] = {
      {"MAIN.MAXIMIZED = 1", "01000000 ffffffff ffffffff ffffffff ffffffff", "Desktop layout: the window is maximised"},
      {"MAIN.MINIMIZED = 1", "01000000 00000000 00000000 00000000 00000000", "Desktop layout: the window is minimised"},
      {"MAIN.NORMAL = 1\nMAIN.WIDTH = 700\nMAIN.HEIGHT = 500", "", "Desktop layout: the window at "},
  };
  // The first start finds no block and maximises the window.
  ASSERT_EQ(in.run_to_end({}, "kavrel-desktop-first.png"), 0);
  EXPECT_TRUE(in_order(read_text(in.log()), {"Desktop layout: none stored, the window is maximised",
                                             "Desktop layout saved: 20 bytes"}));
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    std::ofstream(in.dir + "/run/layout.mac") << c.state << "\nHALT\n";
    fs::remove(in.log());
    std::unique_ptr<Trun> run = in.start({"@layout.mac"});
    ASSERT_EQ(run->Wait(), 0) << run->Output();
    const std::string block = in.read_string(kDesktop);
    ASSERT_EQ(block.size(), 20u) << hex_groups(block);
    if (!c.golden.empty()) {
      EXPECT_EQ(hex_groups(block), c.golden);
    } else {
      EXPECT_EQ(hex_groups(block.substr(0, 4)), "01000000");
      EXPECT_EQ(hex_groups(block.substr(12)), "bc020000 f4010000");
    }
    fs::remove(in.log());
    ASSERT_EQ(in.run_to_end({}, "kavrel-desktop-" + std::to_string(round++) + ".png"), 0);
    EXPECT_TRUE(in_order(read_text(in.log()), {"Engine started", c.restored, "Start: message loop"}));
    if (c.golden.empty()) EXPECT_NE(read_text(in.log()).find("700 x 500"), std::string::npos) << read_text(in.log());
  }
  // With the preference on, an open Bible window's record follows the placement; the next start
  // restores the placement alone.
  store_value(in, autosave, 3, std::string("\x01\0\0\0", 4));
  fs::remove(in.log());
  std::ofstream(in.dir + "/run/kept.mac") << "MAIN.MAXIMIZED = 1\nOPEN BIBLES, \"KJV\", DK_BIBLE, \"John 3:16\"\nHALT\n";
  // The window opens as the first tab of the tabbed arrangement (its picture is left to be looked at).
  fs::create_directories(output_dir());
  std::unique_ptr<Trun> run = in.start({"@kept.mac"}, {"VELDARO_SNAPSHOT=" + output_dir() + "/kavrel-tabbed-kjv.png"});
  ASSERT_EQ(run->Wait(), 0) << run->Output();
  const std::string block = in.read_string(kDesktop);
  EXPECT_GT(block.size(), 20u);
  EXPECT_EQ(hex_groups(block.substr(0, 20)), "01000000 ffffffff ffffffff ffffffff ffffffff");
  fs::remove(in.log());
  ASSERT_EQ(in.run_to_end({}, "kavrel-desktop-records.png"), 0);
  const std::string log = read_text(in.log());
  EXPECT_TRUE(in_order(log, {"Desktop layout: the window is maximised", "Start: message loop"}));
  EXPECT_EQ(log.find("Document window"), std::string::npos) << log;
}

// A stored block that is too short, of another version or longer than 1 MiB counts as none: the
// window starts maximised with the default bindings, and the close stores a good block again.
TEST_F(KavrelRun, ADamagedDesktopBlockStartsWithTheDefaults) {
  Tinstallation in;
  in.make(top + "/desktop_damaged", build() + "/data");
  const std::string normal = std::string("\x01\0\0\0", 4) + std::string("\x0a\0\0\0\x14\0\0\0\x20\x03\0\0\x58\x02\0\0", 16);
  struct Case {
    const char* what;
    std::string block;
    const char* logged;
  } cases[] = {
      {"19 bytes", normal.substr(0, 19), "stored block refused (19 bytes)"},
      {"version 2", std::string("\x02", 1) + normal.substr(1), "stored block refused"},
      {"over 1 MiB", normal + std::string(1024 * 1024, '\0'), "stored block refused (1048596 bytes)"},
      {"good", normal, "Desktop layout: the window at 10, 20, 800 x 600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store_value(in, kDesktop, 6, c.block);
    fs::remove(in.log());
    ASSERT_EQ(in.run_to_end({}, "kavrel-desktop-damaged.png"), 0);
    EXPECT_TRUE(in_order(read_text(in.log()), {"Engine started", c.logged, "Desktop layout saved: 20 bytes"}))
        << read_text(in.log());
  }
}

// kavrel @bible.mac /CLASSIC, the macro opening the first Bible at John 3:16 with EXISTING: one
// document window in the MDI area whose Bible pane is captioned with the Bible's short name and
// whose window caption is the chapter with it; the picture is left in the output folder. Then,
// through the automation channel, as a user's keys and menus would: a second pane is added and
// the panes unlinked, which gives each pane its long caption (command 156) and the window message
// 96; two chapter steps reach John 5, and verses sent to the same window with EXISTING switch off
// next chapter at Rev 22, previous chapter (and verse) at Gen 1 and next verse at Rev 22:21;
// "Rom 8:28" poked into the DDE item BCVData moves that same window. The run ends through HALT
// with status 0.
TEST_F(KavrelRun, TheClassicBibleWindowStepsThroughTheCanonAndFollowsPokes) {
  const Tinstallation& in = installation;
  std::ofstream(in.dir + "/run/bible.mac") << "OPEN BIBLES, \"\", DK_BIBLE, \"John 3:16\", EXISTING\n";
  fs::create_directories(output_dir());
  const std::string picture = output_dir() + "/kavrel-bible-window.png";
  fs::remove(picture);
  std::unique_ptr<Trun> run = in.start({"@bible.mac", "/CLASSIC"}, {"VELDARO_SNAPSHOT=" + picture}, "bible");
  ASSERT_TRUE(in.wait_for_log("Snapshot " + picture)) << run->Output() << read_text(in.log());
  EXPECT_GT(fs::file_size(picture), 0u);
  EXPECT_TRUE(in_order(read_text(in.log()),
                       {"Start-up macro @bible.mac", "opened for work 0 in the MDI area",
                        "Bible Pane caption \"(KJV)\": KJV at John 3:16", "Bible Pane commands at John 3:16: 157 on 158 on 27 on 28 on",
                        "Start-up macro ended"}));
  EXPECT_TRUE(in_order(read_text(in.log()), {"Start-up macro @bible.mac", "caption \"John 3 (KJV)\"", "Start-up macro ended"}));

  struct Step {
    std::string macro;                  // a macro through the automation channel
    std::vector<std::string> logged;    // what the log gains, in this order
  } steps[] = {
      {"EXECUTE SCRIPT_ADD_PANE", {"Script_Add_Pane execution for Multipane Bible Window", "caption \"John 3 (Linked)\""}},
      {"EXECUTE SCRIPT_TOGGLE_MULTIPANE_LINK",
       {"caption \"Bible (Not Linked - Paging Independently)\"", "Bible Pane caption \"John 3 (KJV)\": KJV at John 3:16"}},
      {"EXECUTE MACRO \"_Bible_Next_Chapter\"", {"Bible Pane caption \"John 4 (KJV)\": KJV at John 4:1"}},
      {"EXECUTE MACRO \"_Bible_Next_Chapter\"", {"Bible Pane caption \"John 5 (KJV)\": KJV at John 5:1"}},
      {"OPEN BIBLES, \"\", DK_BIBLE, \"Rev 22:1\", EXISTING",
       {"Bible Pane commands at Revelation 22:1: 157 off 158 on 27 on 28 on", "Bible Pane caption \"Revelation 22 (KJV)\": KJV at Revelation 22:1"}},
      {"OPEN BIBLES, \"\", DK_BIBLE, \"Gen 1:1\", EXISTING",
       {"Bible Pane commands at Genesis 1:1: 157 on 158 off 27 on 28 off", "Bible Pane caption \"Genesis 1 (KJV)\": KJV at Genesis 1:1"}},
      {"OPEN BIBLES, \"\", DK_BIBLE, \"Rev 22:21\", EXISTING",
       {"Bible Pane commands at Revelation 22:21: 157 off 158 on 27 off 28 on", "Bible Pane caption \"Revelation 22 (KJV)\": KJV at Revelation 22:21"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.macro);
    const size_t before = read_text(in.log()).size();
    const std::string answer = automation_macro(step.macro);
    EXPECT_EQ(answer.find("rror"), std::string::npos) << answer;
    EXPECT_TRUE(in_order(read_text(in.log()).substr(before), step.logged));
  }
  // The poke moves the window that is open; no other window opens.
  const size_t before = read_text(in.log()).size();
  EXPECT_EQ(bus_call("/DDE/SetBCV", "com.larkmoor.Kavrel.DDE", "Poke", {QString("BCVData"), QString("Rom 8:28")}), "");
  EXPECT_TRUE(in_order(read_text(in.log()).substr(before), {"Bible Pane caption \"Romans 8 (KJV)\": KJV at Romans 8:28"}));
  EXPECT_EQ(automation_macro("WINDOW_COUNT"), "1");
  EXPECT_EQ(count_of(read_text(in.log()), "opened for work"), 1u) << read_text(in.log());

  automation_macro("HALT");
  EXPECT_EQ(run->Wait(60), 0) << run->Output();
  EXPECT_TRUE(in_order(read_text(in.log()), {"Main window closing", "End: clean shut-down marked"}));
}

namespace {

// A line of the log after its label, with the \r, \n and \\ of the clipboard hook turned back
// into the characters; "" when the log has no such line.
std::string logged_value(const std::string& log, const std::string& label) {
  const size_t at = log.find(label);
  if (at == std::string::npos) return {};
  const size_t end = log.find('\n', at);
  const std::string line = log.substr(at + label.size(), end == std::string::npos ? std::string::npos : end - at - label.size());
  std::string value;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\r') continue;
    if (line[i] == '\\' && i + 1 < line.size()) {
      const char next = line[++i];
      value += next == 'r' ? '\r' : next == 'n' ? '\n' : next;
    } else {
      value += line[i];
    }
  }
  return value;
}

// An X server of the test's own (Xvfb on a display it picks itself and names on a pipe, or on
// VELDARO_XVFB_DISPLAY when that names one, as the run scripts take it), for runs that a person
// drives with the mouse (xdotool); it ends with the object.
class Tx_server {
 public:
  Tx_server() {
    const char* chosen = ::getenv("VELDARO_XVFB_DISPLAY");
    int names[2] = {-1, -1};
    if (!(chosen && *chosen) && ::pipe(names) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      if (chosen && *chosen) {
        const std::string display = std::string(":") + chosen;
        ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "2800x1000x24", "-nolisten", "tcp", nullptr);
      } else {
        // The display's number comes back on descriptor 3 once the server listens.
        ::dup2(names[1], 3);
        ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "2800x1000x24", "-nolisten", "tcp", nullptr);
      }
      ::_exit(127);
    }
    if (chosen && *chosen) {
      name_ = std::string(":") + chosen;
      for (int tenths = 0; tenths < 100 && !fs::exists("/tmp/.X11-unix/X" + std::string(chosen)); ++tenths)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!fs::exists("/tmp/.X11-unix/X" + std::string(chosen))) Stop();
      return;
    }
    ::close(names[1]);
    std::string number;
    char c = 0;
    while (::read(names[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(names[0]);
    if (pid_ < 0 || number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
      Stop();
      return;
    }
    name_ = ":" + number;
  }
  ~Tx_server() { Stop(); }
  bool Running() const { return pid_ > 0; }
  const std::string& Name() const { return name_; }
  // xdotool with the arguments on this display; its standard output.
  std::string Tool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv{"/usr/bin/env", "DISPLAY=" + name_, "xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const platform::ProgramRun run = platform::run_program(argv);
    return run.out;
  }
  // The program's main window (captioned "Veldaro") and its place on the screen (the X server has
  // no window manager); an empty id when no such window shows.
  struct Tplace {
    std::string id;
    int left = 0, top = 0;
  };
  Tplace Main_Window() const {
    Tplace place;
    const std::string windows = Tool({"search", "--onlyvisible", "--name", "Veldaro"});
    place.id = windows.substr(0, windows.find('\n'));
    if (place.id.empty()) return place;
    const std::string geometry = Tool({"getwindowgeometry", "--shell", place.id});
    std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d", &place.left);
    std::sscanf(geometry.c_str() + geometry.find("Y="), "Y=%d", &place.top);
    return place;
  }
  // A left click at (x, y) of the screen.
  void Click(int x, int y) const { Tool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"}); }
  // The left button pressed at (x, y) and held, and let go again.
  void Press(int x, int y) const { Tool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "mousedown", "1"}); }
  void Release() const { Tool({"mouseup", "1"}); }
  // The screen's picture in the PNG file (ImageMagick's import).
  void Picture(const std::string& file) const {
    platform::run_program({"/usr/bin/import", "-display", name_, "-window", "root", file});
  }

 private:
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  pid_t pid_ = -1;
  std::string name_;
};

// kavrel /CLASSIC under an X server of its own with the study notes shown ("Annotations\Show"
// on, as if stored) over a notes work of the user's with notes on John 3:16 and Romans 8:28: the
// start-up macro opens the Bible window at John 3:16, whose study-note pane stands below the
// Bible; a click into the Bible's text makes its pane the current one; a macro through the
// automation channel moves the window to Romans 8:28, and the study-note pane goes along (its
// verse tab's caption in the log). The picture (kavrel-study-notes.png) shows the window at Romans
// 8:28 with the note below it.
TEST_F(KavrelRun, TheStudyNotesOfABibleWindowFollowItsVerse) {
  if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xdotool") || !fs::exists("/usr/bin/import"))
    GTEST_SKIP() << "Xvfb, xdotool and ImageMagick's import are needed";
  Tx_server x;
  ASSERT_TRUE(x.Running());
  Tinstallation in;
  in.make(top + "/study", build() + "/data");
  const std::string compiled = in.compile("MyNotes",
                                          "#SET_FULL_NAME: My Notes\n#SET_SHORT_NAME: MyNotes\n"
                                          "#DEFINE_PARAGRAPH_TYPE: Normal\n"
                                          "#BEGIN_VERSE_COMMENTARY: John 3:16\nThe gift of the Son.\n"
                                          "#BEGIN_VERSE_COMMENTARY: Romans 8:28\nAll things work together.\n");
  ASSERT_NE(compiled.find("exit 0"), std::string::npos) << compiled;
  std::ofstream(in.dir + "/run/notes.mac") << "MAIN.NORMAL = 1\nMAIN.WIDTH = 800\nMAIN.HEIGHT = 600\n"
                                              "OPEN BIBLES, \"\", DK_BIBLE, \"John 3:16\", EXISTING\n";
  Trun run({in.dir + "/bin/kavrel", "@notes.mac", "/CLASSIC"},
           {"LARKMOOR_ROOT=" + in.root(), "QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Name(),
            "VELDARO_PREFERENCES=Annotations\\Show=1"},
           in.dir + "/run", in.dir + "/notes.out");
  ASSERT_TRUE(in.wait_for_log("Start-up macro ended", 120)) << run.Output() << read_text(in.log());
  // Into the Bible's text, below the window's caption and above the study notes.
  x.Click(200, 150);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const size_t before = read_text(in.log()).size();
  const std::string answer = automation_macro("OPEN BIBLES, \"\", DK_BIBLE, \"Rom 8:28\", EXISTING");
  EXPECT_EQ(answer.find("rror"), std::string::npos) << answer;
  ASSERT_TRUE(in.wait_for_log("Commentary Pane caption \"Romans 8:28\": MyNotes", 30))
      << read_text(in.log()).substr(before);
  fs::create_directories(output_dir());
  const std::string picture = output_dir() + "/kavrel-study-notes.png";
  fs::remove(picture);
  x.Picture(picture);
  const std::string log = read_text(in.log());
  EXPECT_TRUE(in_order(log, {"Preference set: Annotations\\Show=1", "Start-up macro @notes.mac",
                             "Bible Pane caption \"(KJV)\": KJV at John 3:16", "Start-up macro ended"}))
      << log;
  EXPECT_TRUE(in_order(log.substr(before), {"Bible Pane caption \"(KJV)\": KJV at Romans 8:28",
                                            "Commentary Pane caption \"Romans 8:28\": MyNotes"}))
      << log.substr(before);
  EXPECT_TRUE(fs::exists(picture) && fs::file_size(picture) > 0);
  automation_macro("HALT");
  EXPECT_EQ(run.Wait(60), 0) << run.Output();
}

// One tab of a "Tab row:" or "Tab chooser at" line of the log: its caption and the centre of its
// tab (or chooser item) in the main window.
struct Ttab_place {
  std::string caption;
  int x = -1, y = -1;
};

// The row a "Tab row:" line of the log tells: the tabs in the row, the hidden tabs' captions and
// the current tab's caption.
struct Tlogged_row {
  std::vector<Ttab_place> tabs;
  std::vector<std::string> hidden;
  std::string current;
  bool Hides(const std::string& book) const {
    for (const std::string& caption : hidden)
      if (caption.find(book) != std::string::npos) return true;
    return false;
  }
  bool Shows(const std::string& book) const {
    for (const Ttab_place& tab : tabs)
      if (tab.caption.find(book) != std::string::npos) return true;
    return false;
  }
};

// The quoted captions, each optionally followed by "X,Y", up to the end or the text "stop".
std::vector<Ttab_place> places_in(const std::string& text) {
  std::vector<Ttab_place> places;
  size_t at = 0;
  while ((at = text.find('"', at)) != std::string::npos) {
    const size_t end = text.find('"', at + 1);
    if (end == std::string::npos) break;
    Ttab_place place;
    place.caption = text.substr(at + 1, end - at - 1);
    std::sscanf(text.c_str() + end + 1, " %d,%d", &place.x, &place.y);
    places.push_back(place);
    at = end + 1;
  }
  return places;
}

// The last "Tab row:" line of the log text.
Tlogged_row last_row(const std::string& log) {
  Tlogged_row row;
  const size_t line = log.rfind("Tab row:");
  if (line == std::string::npos) return row;
  const std::string text = log.substr(line, log.find('\n', line) - line);
  const size_t hidden = text.find("; hidden:"), current = text.find("; current:");
  if (hidden == std::string::npos || current == std::string::npos) return row;
  row.tabs = places_in(text.substr(0, hidden));
  for (const Ttab_place& place : places_in(text.substr(hidden, current - hidden))) row.hidden.push_back(place.caption);
  const std::vector<Ttab_place> now = places_in(text.substr(current));
  if (!now.empty()) row.current = now.front().caption;
  return row;
}

}  // namespace

// kavrel @copy.mac /CLASSIC: the macro opens the KJV at John 3:16, selects verses 16 to 18 with
// the editor's commands and copies the selection; the clipboard, read back in the same run (the
// test hook VELDARO_LOG_CLIPBOARD), holds the selection's reference as the heading, the three
// verses and the work's source line, as plain text and as rich text, with the program's own form.
// The selection ends either at the end of 3:18's last line or exactly where 3:19's text begins
// (three paragraphs down): no text of 3:19 is selected, so 3:18 ends the heading in both.
TEST_F(KavrelRun, AStartUpMacroCopiesJohn3_16To18WithHeadingAndSource) {
  const Tinstallation& in = installation;
  const struct {
    const char* name;
    const char* end_of_selection;
  } endings[] = {
      {"end of 3:18", "EXECUTE COMMAND_CARET_LINE_UP\nEXECUTE COMMAND_EOL\n"},
      {"start of 3:19", ""},
  };
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.name);
    fs::remove(in.log());
    std::ofstream(in.dir + "/run/copy.mac") << "@ John 3:16-18 copied @\n"
                                               "OPEN BIBLES, \"KJV\", DK_BIBLE, \"John 3:16\"\n"
                                               "EXECUTE COMMAND_START_SELECTION\n"
                                               "EXECUTE COMMAND_CARET_PARAGRAPH_DOWN\n"
                                               "EXECUTE COMMAND_CARET_PARAGRAPH_DOWN\n"
                                               "EXECUTE COMMAND_CARET_PARAGRAPH_DOWN\n"
                                            << ending.end_of_selection
                                            << "EXECUTE COMMAND_EXTEND_SELECTION\n"
                                               "EXECUTE SCRIPT_COPY_SELECTION_OR_REFERENCE\n";
    fs::create_directories(output_dir());
    std::unique_ptr<Trun> run = in.start({"@copy.mac", "/CLASSIC"},
                                         {"VELDARO_LOG_CLIPBOARD=1", "VELDARO_SNAPSHOT=" + output_dir() + "/kavrel-copy.png",
                                          "VELDARO_SNAPSHOT_EXIT=1"},
                                         "copy");
    ASSERT_EQ(run->Wait(), 0) << run->Output();
    const std::string log = read_text(in.log());
    ASSERT_TRUE(in_order(log, {"Start-up macro @copy.mac", "Start-up macro ended", "Clipboard formats: ", "Clipboard text: ",
                               "Clipboard rich text: "}))
        << log;
    const std::string formats = logged_value(log, "Clipboard formats: ");
    for (const char* format : {"text/plain", "text/rtf", "application/x-vldr"})
      EXPECT_NE(formats.find(format), std::string::npos) << formats;
    const std::string text = logged_value(log, "Clipboard text: ");
    const std::string rich = logged_value(log, "Clipboard rich text: ");
    EXPECT_EQ(text.rfind("John 3:16-18\r\n", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    struct Tpart {
      const char* text;
      bool held;
    } parts[] = {
        {"For God so loved the world", true},                   // 3:16
        {"For God sent not his Son into the world", true},      // 3:17
        {"He that believeth on him is not condemned", true},    // 3:18
        {"PUBLIC DOMAIN", true},                                // the source line
        {"That whosoever believeth in him", false},             // 3:15
        {"And this is the condemnation", false},                // 3:19
    };
    for (const Tpart& part : parts) {
      EXPECT_EQ(text.find(part.text) != std::string::npos, part.held) << part.text << "\n" << text;
      EXPECT_EQ(rich.find(part.text) != std::string::npos, part.held) << part.text << "\n" << rich;
    }
    EXPECT_EQ(rich.rfind("{\\rtf1", 0), 0u) << rich;
    EXPECT_NE(rich.find("John 3:16-18"), std::string::npos) << rich;
  }
}

// kavrel @bible.mac /CLASSIC with the KJV window at John 3:16: once its Bible pane is entered, its
// reference bar shows the Bible in the work box and the verse in the key box (the bar's picture is
// left in the output folder).
TEST_F(KavrelRun, TheBibleWindowHasItsReferenceBar) {
  const Tinstallation& in = installation;
  std::ofstream(in.dir + "/run/bible.mac") << "OPEN BIBLES, \"\", DK_BIBLE, \"John 3:16\", EXISTING\n";
  fs::create_directories(output_dir());
  const std::string bar = output_dir() + "/kavrel-reference-bar.png";
  fs::remove(bar);
  std::unique_ptr<Trun> run = in.start({"@bible.mac", "/CLASSIC"}, {"VELDARO_SNAPSHOT_REFERENCE_BAR=" + bar}, "bar");
  ASSERT_TRUE(in.wait_for_log("Reference bar")) << run->Output() << read_text(in.log());
  EXPECT_TRUE(in_order(read_text(in.log()), {"Start-up macro ended",
                                             "Reference bar of Bible Pane: work box \"King James Version\", key box \"John 3:16\""}));
  EXPECT_TRUE(fs::exists(bar) && fs::file_size(bar) > 0);
  automation_macro("HALT");
  EXPECT_EQ(run->Wait(60), 0) << run->Output();
}

// kavrel /CLASSIC with the Commentary window on Scofield at John 3:16, the popup levels logged
// (VELDARO_POPUP_LEVELS): the step to the next Bible reference of the note (command 49) reaches a
// verse link, which is carried out at once (the preference "Display on highlight"): the window's
// Bible pane follows it to Mark 2:22, and, as the window opens no Bible in place, the KJV opens at
// Mark 2:22 as the first level of the window's popup area (Back and Home off, "Level 1"). The
// window with its popup area is left in the output folder (kavrel-popup-level-1.png). The
// program goes on (HALT ends it with status 0, no exception in the log).
TEST_F(KavrelRun, FollowingAHotSpotOfANoteMovesTheWindowsBible) {
  const Tinstallation& in = shelf;
  std::ofstream(in.dir + "/run/scofield.mac") << "OPEN COMMENTARIES, \"Scofield\", DK_COMMENTARY_VERSE, \"John 3:16\"\n";
  fs::remove(in.log());
  fs::create_directories(output_dir());
  const std::string pictures = output_dir() + "/kavrel-popup-level";
  fs::remove(pictures + "-1.png");
  fs::remove(pictures + "-2.png");
  std::unique_ptr<Trun> run = in.start({"@scofield.mac", "/CLASSIC"},
                                       {"VELDARO_POPUP_LEVELS=1", "VELDARO_POPUP_LEVELS_PICTURE=" + pictures}, "hot_spot");
  ASSERT_TRUE(in.wait_for_log("Start-up macro ended")) << run->Output() << read_text(in.log());
  ASSERT_TRUE(in.wait_for_log("Popup levels: none")) << read_text(in.log());
  const size_t before = read_text(in.log()).size();
  const std::string answer = automation_macro("EXECUTE SCRIPT_NEXT_BIBLE_REFERENCE");
  EXPECT_EQ(answer.find("rror"), std::string::npos) << answer;
  EXPECT_TRUE(in.wait_for_log("Popup levels: 1 ", 30)) << read_text(in.log()).substr(before);
  const std::string after = read_text(in.log()).substr(before);
  EXPECT_TRUE(in_order(after, {"\": KJV at Mark 2:22",
                               "Popup levels: 1 in \"Scofield Reference Notes, 1917 Edition\"; on view Bible Pane "
                               "\"Mark 2 (KJV)\" KJV at Mark 2:22; levels \"Mark 2 (KJV)\"; back off; home off; "
                               "label \"Level 1\""}))
      << after;
  EXPECT_TRUE(fs::exists(pictures + "-2.png")) << pictures;
  automation_macro("HALT");
  EXPECT_EQ(run->Wait(60), 0) << run->Output();
  EXPECT_EQ(read_text(in.log()).find("[Exception]"), std::string::npos) << read_text(in.log());
}

// Global command 191 on the Commentary window of Scofield at John 3:16 (kavrel /CLASSIC): before
// any popup level there is no popup area to show; once the step to the note's Bible reference has
// opened the KJV as popup level 1, the command hides the window's popup area and the next one
// shows it again, with its level still there.
TEST_F(KavrelRun, ThePopupCommandHidesAndShowsTheWindowsPopupArea) {
  const Tinstallation& in = shelf;
  std::ofstream(in.dir + "/run/popup.mac") << "OPEN COMMENTARIES, \"Scofield\", DK_COMMENTARY_VERSE, \"John 3:16\"\n";
  fs::remove(in.log());
  std::unique_ptr<Trun> run = in.start({"@popup.mac", "/CLASSIC"}, {"VELDARO_POPUP_LEVELS=1"}, "popup_toggle");
  ASSERT_TRUE(in.wait_for_log("Start-up macro ended")) << run->Output() << read_text(in.log());
  ASSERT_TRUE(in.wait_for_log("Popup levels: none")) << read_text(in.log());
  automation_macro("EXECUTE /MAIN SCRIPT_POPUP");
  EXPECT_TRUE(in.wait_for_log("Global command 191: no popup area", 30)) << read_text(in.log());
  automation_macro("EXECUTE SCRIPT_NEXT_BIBLE_REFERENCE");
  ASSERT_TRUE(in.wait_for_log("Popup levels: 1 ", 30)) << read_text(in.log());
  const size_t before = read_text(in.log()).size();
  for (int i = 0; i < 2; ++i) automation_macro("EXECUTE /MAIN SCRIPT_POPUP");
  EXPECT_TRUE(in.wait_for_log("is shown", 30)) << read_text(in.log()).substr(before);
  EXPECT_TRUE(in_order(read_text(in.log()).substr(before),
                       {"Global command 191: the popup area of Scofield Reference Notes, 1917 Edition is hidden",
                        "Global command 191: the popup area of Scofield Reference Notes, 1917 Edition is shown"}))
      << read_text(in.log()).substr(before);
  automation_macro("HALT");
  EXPECT_EQ(run->Wait(60), 0) << run->Output();
  EXPECT_EQ(read_text(in.log()).find("[Exception]"), std::string::npos) << read_text(in.log());
}

// The new-window choice of a window class, changed in the Preferences dialog of the running
// program: kavrel /CLASSIC with the Commentary window on Scofield at John 3:16 in an installation
// of the test's own (the choice is stored in its options). Global command 166 shows the dialog;
// the test hook VELDARO_PREFERENCES_DIALOG ticks "Multipane Bible Window" and saves. The next step
// to the note's Bible reference then opens the KJV at Mark 2:22 in a document window of its own
// instead of the window's popup area (without the choice it opens as popup level 1, as
// FollowingAHotSpotOfANoteMovesTheWindowsBible shows). A second run of the same installation
// shows the box ticked: the choice was stored.
TEST_F(KavrelRun, TheNewWindowChoiceSavedInThePreferencesDialogDecidesWhereTheNextLinkOpens) {
  Tinstallation in;
  std::vector<std::string> works = Tinstallation::standard_works();
  works.insert(works.end(), {"Scofield.KSR", "Scofield.KIX"});
  in.make(top + "/new_window", build() + "/data", true, works);
  std::ofstream(in.dir + "/run/scofield.mac") << "OPEN COMMENTARIES, \"Scofield\", DK_COMMENTARY_VERSE, \"John 3:16\"\n";
  std::unique_ptr<Trun> run = in.start({"@scofield.mac", "/CLASSIC"},
                                       {"VELDARO_POPUP_LEVELS=1", "VELDARO_PREFERENCES_DIALOG=Multipane Bible Window=1"},
                                       "new_window");
  ASSERT_TRUE(in.wait_for_log("Start-up macro ended")) << run->Output() << read_text(in.log());
  ASSERT_TRUE(in.wait_for_log("Popup levels: none")) << read_text(in.log());
  size_t before = read_text(in.log()).size();
  std::string answer = automation_macro("EXECUTE /MAIN SCRIPT_OPEN_PREFERENCES");
  EXPECT_EQ(answer.find("rror"), std::string::npos) << answer;
  ASSERT_TRUE(in.wait_for_log("Preferences saved: ", 30)) << read_text(in.log()).substr(before);
  EXPECT_TRUE(in_order(read_text(in.log()).substr(before),
                       {"Preferences dialog shown at Preferences", "Preferences dialog: set Multipane Bible Window=1 (was off)"}))
      << read_text(in.log()).substr(before);
  before = read_text(in.log()).size();
  answer = automation_macro("EXECUTE SCRIPT_NEXT_BIBLE_REFERENCE");
  EXPECT_EQ(answer.find("rror"), std::string::npos) << answer;
  EXPECT_TRUE(in.wait_for_log("caption \"Mark 2 (KJV)\"", 30)) << read_text(in.log()).substr(before);
  std::string after = read_text(in.log()).substr(before);
  EXPECT_TRUE(in_order(after, {"\": KJV at Mark 2:22", "Document window ", "caption \"Mark 2 (KJV)\""})) << after;
  EXPECT_EQ(after.find("Popup levels: 1 "), std::string::npos) << after;
  automation_macro("HALT");
  EXPECT_EQ(run->Wait(60), 0) << run->Output();
  EXPECT_EQ(read_text(in.log()).find("[Exception]"), std::string::npos) << read_text(in.log());

  // The next run's dialog shows the stored choice.
  fs::remove(in.log());
  run = in.start({"@scofield.mac", "/CLASSIC"}, {"VELDARO_PREFERENCES_DIALOG=Multipane Bible Window=1"}, "new_window_again");
  ASSERT_TRUE(in.wait_for_log("Start-up macro ended")) << run->Output() << read_text(in.log());
  automation_macro("EXECUTE /MAIN SCRIPT_OPEN_PREFERENCES");
  EXPECT_TRUE(in.wait_for_log("Preferences dialog: set Multipane Bible Window=1 (was on)", 30)) << read_text(in.log());
  automation_macro("HALT");
  EXPECT_EQ(run->Wait(60), 0) << run->Output();
}

// The font-size choice as the set-up stores it ("Setup Font Size"): a start applies the scheme it
// names to the settings work, as the first time while "Font Size" is empty, and with the sizes
// only when "Font Size" (the scheme the font-size dialog last stored) names another; the template
// of "Small" or "Large" is installed from the data folder, where the shipped works' set-up put it,
// the first time a scheme asks for it; a start without a stored choice saves "Default". The
// settings work's "Normal" then has the scheme's size, and so has the text the Bible window of the
// start-up macro lays out: every font of the Bible pane's display (verse text, words of Christ,
// words in italics) has that size, so the window of a larger scheme shows larger text. One run for
// each choice, after the run before it, over one installation; each run's picture is left in the
// output folder.
TEST_F(KavrelRun, AStoredFontSizeChoiceSizesTheTextOfTheNextRunsBibleWindow) {
  Tinstallation in;
  in.make(top + "/schemes", top + "/schemes/data");
  // Its own data folder: the build's data files, and the scheme templates of the shipped set-up.
  for (const auto& e : fs::directory_iterator(build() + "/data"))
    if (e.is_regular_file()) fs::create_symlink(e.path(), in.dir + "/data/" + e.path().filename().string());
  // (a build folder that scripts/run.sh installed into holds templates too: the shipped set-up's replace them)
  for (const char* file : {"Small.KSR", "Small.KIX", "Large.KSR", "Large.KIX"}) {
    fs::remove(in.dir + "/data/" + file);
    fs::copy_file(build() + "/shipped/data/" + file, in.dir + "/data/" + file);
  }
  std::ofstream(in.dir + "/run/bible.mac") << "OPEN BIBLES, \"\", DK_BIBLE, \"John 3:16\", EXISTING\n";
  const std::string choice = "Software\\Larkmoor\\Veldaro\\Setup Font Size";
  const std::string applied = "Software\\Larkmoor\\Veldaro\\Font Size";
  struct Tcase {
    const char* stored;     // the choice stored before the run; nullptr: none
    const char* font_size;  // "Font Size" stored before the run; nullptr: none
    const char* scheme;     // the scheme the run applies
    bool first_time;        // applied as the first time (every attribute) or the sizes only
    int32_t normal;         // the point size of "Normal" and of the Bible window's text
  } cases[] = {
      {nullptr, nullptr, "Default", true, 12},
      {"Small", nullptr, "Small", true, 10},
      {"Large", nullptr, "Large", true, 15},
      {"default", nullptr, "default", true, 12},
      {"Small", "Large", "Small", false, 10},
  };
  std::string picture_before;
  int32_t normal_before = 0;
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::string(c.scheme) + (c.first_time ? "" : " (sizes only)"));
    if (c.stored) store_value(in, choice, 2, c.stored);
    if (c.font_size) store_value(in, applied, 2, c.font_size);
    fs::remove(in.log());
    fs::create_directories(output_dir());
    const std::string picture =
        output_dir() + "/kavrel-font-size-" + c.scheme + (c.first_time ? "" : "-sizes") + ".png";
    std::unique_ptr<Trun> run = in.start({"@bible.mac", "/CLASSIC"},
                                         {"VELDARO_LOG_PANE_FONTS=1", "VELDARO_SNAPSHOT_EXIT=1", "VELDARO_SNAPSHOT=" + picture});
    ASSERT_EQ(run->Wait(), 0) << run->Output();
    const std::string log = read_text(in.log());
    const std::string size = std::to_string(c.normal) + " pt";
    EXPECT_TRUE(in_order(log, {"Font size scheme " + std::string(c.scheme) + " applied to the settings work" +
                                   (c.first_time ? " (first time)" : "") + ": Normal " + size,
                               "Start-up macro @bible.mac", "Bible Pane caption \"(KJV)\": KJV at John 3:16",
                               "Start-up macro ended", "Snapshot ",
                               "Pane fonts of Bible Pane: " + size + "; its work's Normal " + size + "\n",
                               "End: clean shut-down marked"}))
        << log;
    EXPECT_EQ(in.read_string(choice), c.stored ? c.stored : "Default");
    EXPECT_EQ(read_text(in.dir + "/run.out").find("corrupt"), std::string::npos) << read_text(in.log());
    // Text of another size shows: the picture differs from the run before.
    const std::string shown = read_text(picture);
    EXPECT_FALSE(shown.empty()) << picture;
    if (normal_before != 0 && normal_before != c.normal)
      EXPECT_TRUE(shown != picture_before) << picture << " shows the same as the run before";
    picture_before = shown;
    normal_before = c.normal;
  }
}

// kavrel under an X server of its own with its main window 800 pixels wide and at most two rows
// of tabs ("UI\Main Tab Row Max Count" as shipped: the program does not read the stored
// preferences at start yet), driven with the mouse where a person uses it: twelve Bible windows
// (one a book, Genesis to Proverbs, in that order) leave two rows of tabs, the least recently used
// windows hidden behind "More tabs" and the current one never; a click on "More tabs" opens the
// chooser, at least 8 rows high and inside the main window; choosing the second hidden window
// there brings it back as the current tab and hides the least recently used visible one; a main
// window wide enough brings every hidden tab back and "More tabs" goes; closing the current tab
// (global command 11) selects the most recently used window left, not its neighbour. The pictures
// (kavrel-tab-row*.png) are left in the output folder.
TEST_F(KavrelRun, TwelveBibleWindowsInTheRowsOfTabs) {
  if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xdotool") || !fs::exists("/usr/bin/import"))
    GTEST_SKIP() << "Xvfb, xdotool and ImageMagick's import are needed";
  Tx_server x;
  ASSERT_TRUE(x.Running());
  Tinstallation in;
  in.make(top + "/tabs", build() + "/data");
  const std::vector<std::string> books = {"Genesis", "Exodus",  "Leviticus", "Numbers", "Deuteronomy", "Joshua",
                                          "Judges",  "Ruth",    "Esther",    "Job",     "Psalm",       "Proverbs"};
  std::ofstream macro(in.dir + "/run/tabs.mac");
  macro << "MAIN.NORMAL = 1\nMAIN.WIDTH = 800\nMAIN.HEIGHT = 600\n";
  for (const std::string& book : books) macro << "OPEN BIBLES, \"KJV\", DK_BIBLE, \"" << book << " 1:1\"\n";
  macro.close();
  fs::create_directories(output_dir());
  const std::string picture = output_dir() + "/kavrel-tab-row.png";
  fs::remove(picture);
  std::vector<std::string> argv{in.dir + "/bin/kavrel", "@tabs.mac"};
  std::vector<std::string> environment{"LARKMOOR_ROOT=" + in.root(), "QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Name(),
                                       "VELDARO_SNAPSHOT=" + picture};
  Trun run(argv, environment, in.dir + "/run", in.dir + "/tabs.out");
  ASSERT_TRUE(in.wait_for_log("Snapshot " + picture, 120)) << run.Output() << read_text(in.log());
  std::string log = read_text(in.log());
  EXPECT_EQ(count_of(log, "opened for work"), 12u) << log;

  // One row: the earliest windows are hidden, the current one (Proverbs, the last) stays.
  Tlogged_row row = last_row(log);
  ASSERT_FALSE(row.tabs.empty()) << log;
  EXPECT_EQ(row.tabs.back().caption, "More tabs") << log;
  EXPECT_NE(row.current.find("Proverbs"), std::string::npos) << row.current;
  ASSERT_GE(row.hidden.size(), 2u) << log;
  for (size_t i = 0; i < books.size(); ++i) {
    SCOPED_TRACE(books[i]);
    EXPECT_NE(row.Hides(books[i]), row.Shows(books[i]));
    // Hidden windows are the least recently used: all before the first one shown.
    EXPECT_EQ(row.Hides(books[i]), i < row.hidden.size());
  }
  std::vector<int> rows;
  for (const Ttab_place& tab : row.tabs)
    if (std::find(rows.begin(), rows.end(), tab.y) == rows.end()) rows.push_back(tab.y);
  EXPECT_EQ(rows.size(), 2u) << log;

  // The main window's place on the screen (the X server has no window manager).
  const Tx_server::Tplace main_place = x.Main_Window();
  ASSERT_FALSE(main_place.id.empty());
  const int left = main_place.left, top_edge = main_place.top;

  // A click on "More tabs" opens the chooser with the hidden windows. The row may still be laid
  // out again after the snapshot (the last window's focus and caret settling): the click goes
  // where the row's last line puts "More tabs", and again there if no chooser came.
  bool chooser_shown = false;
  for (int attempt = 0; attempt < 3 && !chooser_shown; ++attempt) {
    row = last_row(read_text(in.log()));
    const auto more = std::find_if(row.tabs.begin(), row.tabs.end(), [](const Ttab_place& tab) { return tab.caption == "More tabs"; });
    ASSERT_NE(more, row.tabs.end()) << read_text(in.log());
    x.Click(left + more->x, top_edge + more->y);
    chooser_shown = in.wait_for_log("Tab chooser at", 10);
  }
  ASSERT_TRUE(chooser_shown) << read_text(in.log());
  const size_t hidden_count = row.hidden.size();
  log = read_text(in.log());
  const std::string chooser = log.substr(log.rfind("Tab chooser at"), log.find('\n', log.rfind("Tab chooser at")) - log.rfind("Tab chooser at"));
  int cx = 0, cy = 0, cw = 0, ch = 0, item = 0;
  ASSERT_EQ(std::sscanf(chooser.c_str(), "Tab chooser at %d,%d, %d x %d, rows of %d", &cx, &cy, &cw, &ch, &item), 5) << chooser;
  EXPECT_GE(ch, 8 * item) << chooser;
  EXPECT_GE(cx, 0);
  EXPECT_GE(cy, 0);
  EXPECT_LE(cx + cw, 800) << chooser;
  EXPECT_LE(cy + ch, 600) << chooser;
  const std::vector<Ttab_place> items = places_in(chooser);
  ASSERT_EQ(items.size(), hidden_count) << chooser;
  EXPECT_NE(items[1].caption.find("Exodus"), std::string::npos) << chooser;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  x.Picture(output_dir() + "/kavrel-tab-row-chooser.png");

  // Choosing Exodus brings it back as the current tab; the least recently used visible window
  // (the first one shown before) is hidden in its place when the row would not hold it.
  const std::string first_shown = books[hidden_count];
  x.Click(left + items[1].x, top_edge + items[1].y);
  for (int tenths = 0; tenths < 100 && last_row(read_text(in.log())).current.find("Exodus") == std::string::npos; ++tenths)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  row = last_row(read_text(in.log()));
  EXPECT_NE(row.current.find("Exodus"), std::string::npos) << read_text(in.log());
  EXPECT_TRUE(row.Shows("Exodus"));
  EXPECT_FALSE(row.Hides("Exodus"));
  EXPECT_TRUE(row.Hides("Genesis"));
  EXPECT_TRUE(row.Hides(first_shown)) << "the least recently used visible window";
  EXPECT_TRUE(row.Shows("Proverbs"));
  x.Picture(output_dir() + "/kavrel-tab-row-chosen.png");

  // Room for every tab: the hidden ones come back and "More tabs" goes.
  EXPECT_EQ(automation_macro("MAIN.WIDTH = 2600").find("rror"), std::string::npos);
  for (int tenths = 0; tenths < 100 && !last_row(read_text(in.log())).hidden.empty(); ++tenths)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  row = last_row(read_text(in.log()));
  EXPECT_TRUE(row.hidden.empty()) << read_text(in.log());
  EXPECT_EQ(row.tabs.size(), books.size());
  for (const Ttab_place& tab : row.tabs) EXPECT_NE(tab.caption, "More tabs");
  EXPECT_NE(row.current.find("Exodus"), std::string::npos);

  // Closing the current tab (Exodus) through the global command 11: Proverbs, the most recently
  // used of the rest, is current (not Exodus's neighbour in the row).
  EXPECT_EQ(automation_macro("EXECUTE /MAIN SCRIPT_CLOSE_WINDOW").find("rror"), std::string::npos);
  for (int tenths = 0; tenths < 100 && last_row(read_text(in.log())).Shows("Exodus"); ++tenths)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  row = last_row(read_text(in.log()));
  EXPECT_FALSE(row.Shows("Exodus")) << read_text(in.log());
  EXPECT_NE(row.current.find("Proverbs"), std::string::npos) << row.current;
  EXPECT_EQ(automation_macro("WINDOW_COUNT"), "11");
  x.Picture(output_dir() + "/kavrel-tab-row-closed.png");

  automation_macro("HALT");
  EXPECT_EQ(run.Wait(60), 0) << run.Output();
}

namespace {

// The parts of a "Focus row:" line (focus_table.h) that a step decides: the current pane's
// template, its window's caption and which template groups are shown.
struct Tfocus_row {
  std::string pane, window, groups;
};

Tfocus_row focus_row(const std::string& line) {
  Tfocus_row row;
  const size_t pane = line.find("pane "), entered = line.find("; focused ");
  const size_t groups = line.find("; groups "), commands = line.find("; commands");
  if (pane == std::string::npos || entered == std::string::npos || groups == std::string::npos ||
      commands == std::string::npos)
    return row;
  const std::string described = line.substr(pane + 5, entered - pane - 5);
  row.pane = described.substr(0, described.find(" \""));
  const size_t in = described.rfind(" in \"");
  if (in != std::string::npos) row.window = described.substr(in + 5, described.size() - in - 6);
  for (const char* group : {"Bible Pane", "Multipane Bible Window", "Combination Pane", "Commentary", "Commentary Window"})
    if (line.find(std::string(" ") + group + "=on", groups) < commands) row.groups += std::string(row.groups.empty() ? "" : ", ") + group;
  return row;
}

// The last "Focus row:" line of the log; "" when none.
std::string last_focus_line(const std::string& log) {
  const size_t at = log.rfind("Focus row:");
  return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
}

}  // namespace

// kavrel /CLASSIC under an X server of its own with two document windows, the KJV at John 3:16
// and the Scofield notes at John 3:16, the keyboard going where a person sends it (xdotool): which
// pane is current after each step, which template groups the toolbars show, and the state of the
// copy and print commands (the test hook VELDARO_FOCUS_TABLE logs one row per change). A
// template's group is shown only while its pane is the one worked in. The table is left in the
// output folder (kavrel-focus-table.txt) with the window's picture.
TEST_F(KavrelRun, TheFocusTableOfTwoDocumentWindows) {
  if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xdotool"))
    GTEST_SKIP() << "Xvfb and xdotool are needed";
  Tx_server x;
  ASSERT_TRUE(x.Running());
  const Tinstallation& in = shelf;
  std::ofstream(in.dir + "/run/two.mac") << "MAIN.NORMAL = 1\nMAIN.WIDTH = 1200\nMAIN.HEIGHT = 800\n"
                                            "OPEN BIBLES, \"KJV\", DK_BIBLE, \"John 3:16\"\n"
                                            "OPEN COMMENTARIES, \"Scofield\", DK_COMMENTARY_VERSE, \"John 3:16\"\n";
  fs::remove(in.log());
  fs::create_directories(output_dir());
  const std::string picture = output_dir() + "/kavrel-focus-table.png";
  fs::remove(picture);
  std::vector<std::string> argv{in.dir + "/bin/kavrel", "@two.mac", "/CLASSIC"};
  std::vector<std::string> environment{"LARKMOOR_ROOT=" + in.root(), "QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Name(),
                                       "VELDARO_FOCUS_TABLE=1", "VELDARO_SNAPSHOT=" + picture};
  Trun run(argv, environment, in.dir + "/run", in.dir + "/focus.out");
  ASSERT_TRUE(in.wait_for_log("Snapshot " + picture, 120)) << run.Output() << read_text(in.log());
  const Tx_server::Tplace main_place = x.Main_Window();
  ASSERT_FALSE(main_place.id.empty());
  const std::string& main_window = main_place.id;
  const int left = main_place.left, top_edge = main_place.top;

  struct Tstep {
    const char* what;
    std::vector<std::string> keys;  // xdotool key names, sent to the main window
    std::string click;              // or a click into the first shown pane the places name so
    Tfocus_row expected;
  } steps[] = {
      // The notes window, opened last, works in its verse tab.
      {"the start: the Scofield window", {}, "", {"Commentary Pane", "Scofield", "Commentary, Commentary Window"}},
      {"Ctrl+F6: the KJV window", {"ctrl+F6"}, "", {"Bible Pane", "John 3 (KJV)", "Bible Pane, Multipane Bible Window"}},
      {"Ctrl+F6: back to the Scofield window", {"ctrl+F6"}, "",
       {"Commentary Pane", "Scofield", "Commentary, Commentary Window"}},
      {"a click into the Bible beside the notes", {}, "Bible Pane in \"Scofield",
       {"Bible Pane", "Scofield", "Bible Pane, Combination Pane, Commentary Window"}},
      {"Ctrl+Shift+F6: the KJV window again", {"ctrl+shift+F6"}, "",
       {"Bible Pane", "John 3 (KJV)", "Bible Pane, Multipane Bible Window"}},
  };
  std::string table = "step | current pane | window | groups shown | row\n";
  for (const Tstep& step : steps) {
    SCOPED_TRACE(step.what);
    const std::string before = last_focus_line(read_text(in.log()));
    for (const std::string& key : step.keys) {
      x.Tool({"windowfocus", "--sync", main_window});
      x.Tool({"key", key});
    }
    if (!step.click.empty()) {
      const std::string log = read_text(in.log());
      const size_t places = log.rfind("Focus places:");
      const size_t at = places == std::string::npos ? places : log.find(step.click, places);
      ASSERT_NE(at, std::string::npos) << log.substr(places == std::string::npos ? 0 : places);
      int px = 0, py = 0;
      ASSERT_EQ(std::sscanf(log.c_str() + log.find(" at ", at), " at %d,%d", &px, &py), 2);
      x.Click(left + px, top_edge + py);
    }
    // The row the step leads to (the hook logs a row only when something changed).
    std::string line = before;
    for (int tenths = 0; tenths < 100; ++tenths) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      line = last_focus_line(read_text(in.log()));
      const Tfocus_row now = focus_row(line);
      if (now.pane == step.expected.pane && now.window.find(step.expected.window) != std::string::npos &&
          now.groups == step.expected.groups)
        break;
    }
    const Tfocus_row row = focus_row(line);
    table += std::string(step.what) + " | " + row.pane + " | " + row.window + " | " + row.groups + " | " + line + "\n";
    EXPECT_EQ(row.pane, step.expected.pane) << line;
    EXPECT_NE(row.window.find(step.expected.window), std::string::npos) << line;
    EXPECT_EQ(row.groups, step.expected.groups) << line;
  }
  std::ofstream(output_dir() + "/kavrel-focus-table.txt") << table;
  const std::string log = read_text(in.log());
  // The focus trace of the panes' activation is in the log beside the rows.
  EXPECT_NE(log.find("Focus destination= "), std::string::npos) << log;
  automation_macro("HALT");
  EXPECT_EQ(run.Wait(60), 0) << run.Output();
}

// kavrel @history.mac in the tabbed arrangement: the KJV opens at John 3:16 as a tab, and the
// macro command that moves that window (OPEN ... EXISTING) leaves a back/forward entry in the
// tab's history each time: John 3 → Gen 1 → Rom 5 (under an X server of its own, the reader
// having clicked into the text first, which puts the place at the clicked verse of John 3). Global
// command 272 (back) twice shows John 3 again, 273 (forward) Genesis 1; commands 272 and 273 are enabled exactly when the tab can go
// back or forward, as the log's "History commands" lines show after each step.
TEST_F(KavrelRun, BackAndForwardThroughATabsHistory) {
  if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xdotool"))
    GTEST_SKIP() << "Xvfb and xdotool are needed";
  Tx_server x;
  ASSERT_TRUE(x.Running());
  const Tinstallation& in = installation;
  std::ofstream(in.dir + "/run/history.mac") << "MAIN.NORMAL = 1\nMAIN.WIDTH = 900\nMAIN.HEIGHT = 600\n"
                                                "OPEN BIBLES, \"KJV\", DK_BIBLE, \"John 3:16\"\n";
  std::vector<std::string> argv{in.dir + "/bin/kavrel", "@history.mac"};
  std::vector<std::string> environment{"LARKMOOR_ROOT=" + in.root(), "QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Name()};
  auto run = std::make_unique<Trun>(argv, environment, in.dir + "/run", in.dir + "/history.out");
  ASSERT_TRUE(in.wait_for_log("Start-up macro ended")) << run->Output() << read_text(in.log());
  EXPECT_TRUE(in_order(read_text(in.log()), {"Tabbed arrangement built", "KJV at John 3:16"}));
  EXPECT_TRUE(in_order(read_text(in.log()), {"Tabbed arrangement built", "caption \"John 3 (KJV)\""}));
  // The reader clicks into the text: the Bible pane is the first pane of the window to have the
  // keyboard focus, the window's main pane, whose place the history records.
  const Tx_server::Tplace main_place = x.Main_Window();
  ASSERT_FALSE(main_place.id.empty());
  const int left = main_place.left, top_edge = main_place.top;
  x.Click(left + 300, top_edge + 350);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  struct Step {
    std::string macro;                // through the automation channel
    std::vector<std::string> logged;  // what the log gains
  } steps[] = {
      {"OPEN BIBLES, \"\", DK_BIBLE, \"Gen 1:1\", EXISTING",
       {"History commands: back on, forward off", "KJV at Genesis 1:1", "caption \"Genesis 1 (KJV)\""}},
      {"OPEN BIBLES, \"\", DK_BIBLE, \"Rom 5:1\", EXISTING", {"KJV at Romans 5:1", "caption \"Romans 5 (KJV)\""}},
      {"EXECUTE /MAIN SCRIPT_NAVIGATE_BACK",
       {"KJV at Genesis 1:1", "caption \"Genesis 1 (KJV)\"", "History commands: back on, forward on"}},
      {"EXECUTE /MAIN SCRIPT_NAVIGATE_BACK",
       {"KJV at John 3:", "caption \"John 3 (KJV)\"", "History commands: back off, forward on"}},
      {"EXECUTE /MAIN SCRIPT_NAVIGATE_FORWARD",
       {"KJV at Genesis 1:1", "caption \"Genesis 1 (KJV)\"", "History commands: back on, forward on"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.macro);
    const size_t before = read_text(in.log()).size();
    const std::string answer = automation_macro(step.macro);
    EXPECT_EQ(answer.find("rror"), std::string::npos) << answer;
    EXPECT_TRUE(all_in(read_text(in.log()).substr(before), step.logged));
  }
  // Every move stayed in the one window and its tab.
  EXPECT_EQ(automation_macro("WINDOW_COUNT"), "1");
  EXPECT_EQ(count_of(read_text(in.log()), "opened for work"), 1u);
  automation_macro("HALT");
  EXPECT_EQ(run->Wait(60), 0) << run->Output();
  EXPECT_EQ(read_text(in.log()).find("[Exception]"), std::string::npos) << read_text(in.log());
}


// kavrel under an X server of its own, in the tabbed arrangement, with the Scofield notes at
// John 3:16: the reader clicks into the note's first line and steps to its next Bible reference
// (Script_Next_Bible_Reference, carried out at once), which opens the KJV at Mark 2:22 in the
// right-hand panel as the companion of the notes' tab; clicking there again and moving the caret
// past that reference with the keys, the next step (Matthew 10:6) moves that companion on, and
// no further window opens. The pictures
// (kavrel-right-panel-*.png) are left in the output folder.
TEST_F(KavrelRun, ABibleLinkOpensInTheRightHandPanelAndASecondReplacesIt) {
  if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/import"))
    GTEST_SKIP() << "Xvfb and ImageMagick's import are needed";
  Tx_server x;
  ASSERT_TRUE(x.Running());
  Tinstallation in;
  std::vector<std::string> works = Tinstallation::standard_works();
  for (const char* extension : {".KSR", ".KIX"}) works.push_back(std::string("Scofield") + extension);
  in.make(top + "/links", build() + "/data", true, works);
  std::ofstream(in.dir + "/run/links.mac") << "MAIN.NORMAL = 1\nMAIN.WIDTH = 1200\nMAIN.HEIGHT = 700\n"
                                              "OPEN COMMENTARIES, \"Scofield\", DK_COMMENTARY_VERSE, \"John 3:16\"\n";
  fs::create_directories(output_dir());
  std::vector<std::string> argv{in.dir + "/bin/kavrel", "@links.mac"};
  std::vector<std::string> environment{"LARKMOOR_ROOT=" + in.root(), "QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Name()};
  Trun run(argv, environment, in.dir + "/run", in.dir + "/links.out");
  ASSERT_TRUE(in.wait_for_log("Start-up macro ended", 120)) << run.Output() << read_text(in.log());
  const size_t opened = count_of(read_text(in.log()), "opened for work");
  // The reader clicks into the note's text (the pane the step works in) before the step.
  const Tx_server::Tplace main_place = x.Main_Window();
  ASSERT_FALSE(main_place.id.empty());
  const int left = main_place.left, top_edge = main_place.top;
  // The note's text lies right of the navigation panel, which takes the window's left edge, and
  // below the top edge's toolbars (main toolbar 1's large buttons and the Bible toolbar; main
  // toolbar 0 is the classic interface's). The click puts the caret on the note's first line, before its first Bible
  // reference; the keys then move it on as a reader would (Down and End: past the first reference).
  // Each click and key is waited for in the log (the caret's move, the key's macro) before the
  // next, so that the step runs from the place the reader's input gave, however busy the machine.
  const auto wait_for_lines = [&](size_t from, const std::string& text, size_t count) {
    for (int tenths = 0; tenths < 600; ++tenths) {
      const std::string log = read_text(in.log());
      if (count_of(log.substr(std::min(from, log.size())), text) >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  };
  // The note's first line lies a fixed distance below the tab row, wherever the toolbars above
  // put the row (its last logged place).
  const Tlogged_row row = last_row(read_text(in.log()));
  ASSERT_FALSE(row.tabs.empty()) << read_text(in.log());
  const int note_line = row.tabs.front().y + 57;
  auto step = [&](const std::string& picture, const std::vector<std::string>& keys) {
    size_t from = read_text(in.log()).size();
    x.Click(left + 450, top_edge + note_line);
    EXPECT_TRUE(wait_for_lines(from, "Script_Caret_Moved execution for Commentary", 1)) << read_text(in.log()).substr(from);
    from = read_text(in.log()).size();
    for (const std::string& key : keys) x.Tool({"key", key});
    EXPECT_TRUE(wait_for_lines(from, "Executing macro _", keys.size())) << read_text(in.log()).substr(from);
    const size_t before = read_text(in.log()).size();
    const std::string answer = automation_macro("EXECUTE SCRIPT_NEXT_BIBLE_REFERENCE");
    EXPECT_EQ(answer.find("rror"), std::string::npos) << answer;
    wait_for_lines(before, "KJV at ", 1);
    x.Picture(output_dir() + "/" + picture);
    return read_text(in.log()).substr(before);
  };
  // The first link: a new window, the KJV at the verse, in the right-hand panel of the notes' tab.
  const std::string first = step("kavrel-right-panel-link.png", {});
  EXPECT_TRUE(in_order(first, {"in the right-hand panel of window", "opened for work 0", "KJV at Mark 2:22"})) << first;
  EXPECT_TRUE(in_order(first, {"in the right-hand panel of window", "opened for work 0", "caption \"Mark 2 (KJV)\""}))
      << first;
  // The second link of the note moves that companion on: no further window opens.
  const std::string second = step("kavrel-right-panel-link-second.png", {"Down", "End"});
  EXPECT_NE(second.find("KJV at Matthew 10:6"), std::string::npos) << second;
  EXPECT_EQ(second.find("opened for work"), std::string::npos) << second;
  // Both windows are open: the notes and their companion.
  EXPECT_EQ(automation_macro("WINDOW_COUNT"), "2");
  EXPECT_EQ(count_of(read_text(in.log()), "opened for work"), opened + 1) << read_text(in.log());
  EXPECT_EQ(last_row(read_text(in.log())).tabs.size(), 1u) << read_text(in.log());
  automation_macro("HALT");
  EXPECT_EQ(run.Wait(60), 0) << run.Output();
  EXPECT_EQ(read_text(in.log()).find("[Exception]"), std::string::npos) << read_text(in.log());
}

namespace {

// The "Reference marks:" lines of the log from the offset on (reference_marks.h).
std::vector<std::string> marks_lines(const std::string& log, size_t from) {
  return lines_with(log.substr(std::min(from, log.size())), "Reference marks:");
}

// The ", "-separated items of a marks line's part after its label ("pathmark", "cross references",
// "pathmark hits", "cross-reference hits").
std::vector<std::string> items_of(const std::string& line, const std::string& label) {
  std::vector<std::string> items;
  size_t begin = line.find(": " + label + " ");
  if (begin == std::string::npos) begin = line.find("; " + label + " ");
  if (begin == std::string::npos) return items;
  const size_t from = begin + label.size() + 3;
  const std::string text = line.substr(from, std::min(line.find(';', from), line.find('\r', from)) - from);
  for (size_t at = 0; at < text.size();) {
    const size_t next = text.find(", ", at);
    items.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next == std::string::npos ? text.size() : next + 2;
  }
  return items;
}

// The state a marks line gives a category's button in the part; "" when it does not name it.
std::string mark_of(const std::string& line, const std::string& label, const std::string& category) {
  for (const std::string& item : items_of(line, label))
    if (item.rfind(category + "=", 0) == 0) return item.substr(category.size() + 1);
  return {};
}

// Waits until a marks line stands after the offset; the last one, "" when none came in time.
std::string wait_for_marks(const Tinstallation& in, size_t from, int seconds = 60) {
  for (int tenths = 0; tenths < seconds * 10; ++tenths) {
    const std::vector<std::string> lines = marks_lines(read_text(in.log()), from);
    if (!lines.empty()) {
      // Activations that follow may start the tasks again: a quiet moment, then the last line.
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      return marks_lines(read_text(in.log()), from).back();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

}  // namespace

// kavrel /CLASSIC over the KJV, Scofield's notes and a fixture encyclopedia whose one article is
// "GENESIS, BOOK OF", with the reference marks logged (VELDARO_REFERENCE_MARKS): one run whose
// start-up macro opens the Bible window at John 3:16 and one at Genesis 1:1. Once the background
// tasks have run, the category buttons read back from the toolbars show at John 3:16 the
// commentaries' cross-reference button enabled (Scofield has a note on the verse) and the
// encyclopedias' disabled, at Genesis 1:1 the encyclopedias' enabled by the article on the book;
// at both, every category's Pathmark button is enabled exactly when the Pathmark job found
// Pathmarks for it. The marked toolbars are left in the output folder
// (kavrel-reference-marks-john-N.png, kavrel-reference-marks-genesis-N.png).
TEST_F(KavrelRun, TheReferenceTasksMarkTheCategoriesOfTheVerseOnView) {
  Tinstallation in;
  std::vector<std::string> works = Tinstallation::standard_works();
  for (const char* file : {"Scofield.KSR", "Scofield.KIX"}) works.push_back(file);
  in.make(top + "/reference_tasks", build() + "/data", true, works);
  // Filed by its data kind (no bookshelf record), so that it stands in its category's
  // cross-reference list as well.
  const std::string compiled = in.compile("FEncyclopedia", "#SET_FULL_NAME: Fixture Encyclopedia\n#SET_SHORT_NAME: FEnc\n"
                                                           "#BEGIN_TOPIC_TEXT: GENESIS, BOOK OF\nThe first book of Moses.\n");
  ASSERT_NE(compiled.find("exit 0"), std::string::npos) << compiled;
  fs::create_directories(output_dir());
  // One run at the verse: the last marks line once the tasks are done.
  auto marks_at = [&](const std::string& verse, const std::string& name) {
    std::ofstream(in.dir + "/run/marks.mac") << "OPEN BIBLES, \"\", DK_BIBLE, \"" << verse << "\", EXISTING\n";
    const std::string pictures = output_dir() + "/kavrel-reference-marks-" + name;
    for (int n = 1; n < 10; ++n) fs::remove(pictures + "-" + std::to_string(n) + ".png");
    fs::remove(in.log());
    std::unique_ptr<Trun> run = in.start(
        {"@marks.mac", "/CLASSIC"}, {"VELDARO_REFERENCE_MARKS=1", "VELDARO_REFERENCE_MARKS_PICTURE=" + pictures}, name);
    EXPECT_TRUE(in.wait_for_log("Start-up macro ended", 120)) << run->Output();
    const std::string line = wait_for_marks(in, 0);
    EXPECT_TRUE(fs::exists(pictures + "-1.png")) << pictures;
    automation_macro("HALT");
    EXPECT_EQ(run->Wait(60), 0) << run->Output();
    EXPECT_EQ(read_text(in.log()).find("[Exception]"), std::string::npos) << read_text(in.log());
    return line;
  };
  // Every category's Pathmark button is on exactly when the job found Pathmarks for it; the
  // number of those.
  auto check_pathmarks = [](const std::string& line) {
    const std::vector<std::string> hits = items_of(line, "pathmark hits");
    int32_t on = 0;
    for (const std::string& item : items_of(line, "pathmark")) {
      const std::string category = item.substr(0, item.rfind('='));
      const std::string state = item.substr(item.rfind('=') + 1);
      if (state == "none") continue;  // no button of its own
      const bool found = std::find(hits.begin(), hits.end(), category) != hits.end();
      EXPECT_EQ(state, found ? "on" : "off") << category << " in " << line;
      on += found ? 1 : 0;
    }
    return on;
  };
  const std::string commentaries = "C&ommentaries", encyclopedias = "&Dictionaries And Encyclopedias";
  const std::string john = marks_at("John 3:16", "john");
  ASSERT_FALSE(john.empty()) << read_text(in.log());
  EXPECT_EQ(mark_of(john, "cross references", commentaries), "on") << john;
  EXPECT_EQ(mark_of(john, "cross references", encyclopedias), "off") << john;
  EXPECT_GT(check_pathmarks(john), 0) << john;
  const std::string genesis = marks_at("Gen 1:1", "genesis");
  ASSERT_FALSE(genesis.empty()) << read_text(in.log());
  EXPECT_EQ(mark_of(genesis, "cross references", encyclopedias), "on") << genesis;
  check_pathmarks(genesis);

  // Moving the window from John 3:16 to Genesis 1:1 starts the tasks once more and the marks
  // follow; moving it to the verse it shows starts nothing.
  std::ofstream(in.dir + "/run/marks.mac") << "OPEN BIBLES, \"\", DK_BIBLE, \"John 3:16\", EXISTING\n";
  fs::remove(in.log());
  std::unique_ptr<Trun> run = in.start({"@marks.mac", "/CLASSIC"}, {"VELDARO_REFERENCE_MARKS=1"}, "move");
  ASSERT_TRUE(in.wait_for_log("Start-up macro ended", 120)) << run->Output();
  ASSERT_FALSE(wait_for_marks(in, 0).empty()) << read_text(in.log());
  size_t before = read_text(in.log()).size();
  EXPECT_EQ(automation_macro("OPEN BIBLES, \"\", DK_BIBLE, \"John 3:16\", EXISTING").find("rror"), std::string::npos);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(read_text(in.log()).substr(before).find("Reference tasks started"), std::string::npos)
      << read_text(in.log()).substr(before);
  before = read_text(in.log()).size();
  EXPECT_EQ(automation_macro("OPEN BIBLES, \"\", DK_BIBLE, \"Gen 1:1\", EXISTING").find("rror"), std::string::npos);
  const std::string moved = wait_for_marks(in, before);
  EXPECT_EQ(count_of(read_text(in.log()).substr(before), "Reference tasks started"), 1u)
      << read_text(in.log()).substr(before);
  EXPECT_EQ(mark_of(moved, "cross references", encyclopedias), "on") << moved;
  automation_macro("HALT");
  EXPECT_EQ(run->Wait(60), 0) << run->Output();
}

// kavrel /CLASSIC under an X server of its own, the KJV at John 3:16 with the reference marks
// logged, the mouse driven as a reader does (the X server has no window manager; the window
// stands at the screen's corner at its default size): with the left button held down in the
// Bible text, a move of the window to Genesis 1:1 starts the reference tasks but no job step runs
// (no marks line comes) until the button is let go; then the jobs run to their end. The screens
// are left in the output folder (kavrel-held-*.png).
TEST_F(KavrelRun, AHeldLeftButtonHoldsTheReferenceJobsUntilItIsLetGo) {
  if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xdotool") || !fs::exists("/usr/bin/import"))
    GTEST_SKIP() << "Xvfb, xdotool and ImageMagick's import are needed";
  Tx_server x;
  ASSERT_TRUE(x.Running());
  Tinstallation in;
  in.make(top + "/held_inputs", build() + "/data");
  std::ofstream(in.dir + "/run/held.mac") << "MAIN.NORMAL = 1\nOPEN BIBLES, \"\", DK_BIBLE, \"John 3:16\", EXISTING\n";
  fs::create_directories(output_dir());
  std::vector<std::string> argv{in.dir + "/bin/kavrel", "@held.mac", "/CLASSIC"};
  std::vector<std::string> environment{"LARKMOOR_ROOT=" + in.root(), "QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Name(),
                                       "VELDARO_REFERENCE_MARKS=1"};
  Trun run(argv, environment, in.dir + "/run", in.dir + "/held.out");
  ASSERT_TRUE(in.wait_for_log("Start-up macro ended", 120)) << run.Output() << read_text(in.log());
  ASSERT_FALSE(wait_for_marks(in, 0).empty()) << read_text(in.log());
  const Tx_server::Tplace main_place = x.Main_Window();
  ASSERT_FALSE(main_place.id.empty());
  x.Picture(output_dir() + "/kavrel-held-start.png");

  // The left button held in the Bible text (John 3:19): the move starts the tasks, but no step
  // runs.
  const size_t before = read_text(in.log()).size();
  x.Press(main_place.left + 200, main_place.top + 260);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(automation_macro("OPEN BIBLES, \"\", DK_BIBLE, \"Gen 1:1\", EXISTING").find("rror"), std::string::npos);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  const std::string held = read_text(in.log()).substr(before);
  EXPECT_GE(count_of(held, "Reference tasks started"), 1u) << held;
  // The current pane's place has followed the move.
  EXPECT_FALSE(lines_with(held, "Reference place: Genesis 1:1").empty()) << held;
  EXPECT_TRUE(marks_lines(held, 0).empty()) << held;
  x.Picture(output_dir() + "/kavrel-held-down.png");
  // Let go: the jobs run to their end.
  x.Release();
  EXPECT_FALSE(wait_for_marks(in, before).empty()) << read_text(in.log()).substr(before);
  x.Picture(output_dir() + "/kavrel-held-released.png");
  automation_macro("HALT");
  EXPECT_EQ(run.Wait(60), 0) << run.Output();
  EXPECT_EQ(read_text(in.log()).find("[Exception]"), std::string::npos) << read_text(in.log());
}

// kavrel /CLASSIC over the installed KJV at Genesis 1:4 (whose "light from the darkness" has a
// footnote), with the focus table logged: the footnote toggle (command 110, through the
// automation channel) shows the footnote pane under the Bible pane, and it stays with the window
// as the window moves on; toggled again it is gone. The places are read from the focus table's
// line that a move of the window (a new caption) brings.
TEST_F(KavrelRun, TheFootnoteToggleShowsAndHidesTheFootnotePaneOfTheInstalledKJV) {
  Tinstallation in;
  in.make(top + "/footnote_toggle", build() + "/data");
  std::ofstream(in.dir + "/run/footnotes.mac") << "OPEN BIBLES, \"\", DK_BIBLE, \"Gen 1:4\", EXISTING\n";
  std::unique_ptr<Trun> run = in.start({"@footnotes.mac", "/CLASSIC"}, {"VELDARO_FOCUS_TABLE=1"}, "footnotes");
  ASSERT_TRUE(in.wait_for_log("Start-up macro ended", 120)) << run->Output() << read_text(in.log());
  const struct {
    const char* what;
    const char* move_to;
    const char* window;
    bool footnotes;
  } steps[] = {
      {"toggled on", "Gen 2:4", "Genesis 2 (KJV)", true},
      {"toggled off", "Gen 3:1", "Genesis 3 (KJV)", false},
      {"toggled on again", "Gen 4:1", "Genesis 4 (KJV)", true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    const size_t before = read_text(in.log()).size();
    EXPECT_EQ(automation_macro("EXECUTE SCRIPT_TOGGLE_FOOTNOTE").find("rror"), std::string::npos);
    EXPECT_EQ(automation_macro(std::string("OPEN BIBLES, \"\", DK_BIBLE, \"") + step.move_to + "\", EXISTING").find("rror"),
              std::string::npos);
    // The places line of the row that names the moved window.
    const std::string window = "in \"" + std::string(step.window) + "\"";
    std::string places;
    for (int tenths = 0; tenths < 100 && places.empty(); ++tenths) {
      for (const std::string& line : lines_with(read_text(in.log()).substr(before), "Focus places:"))
        if (line.find(window) != std::string::npos) places = line;
      if (places.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(places.empty()) << read_text(in.log()).substr(before);
    EXPECT_NE(places.find("Bible Pane " + window), std::string::npos) << places;
    EXPECT_EQ(places.find("Footnote Pane " + window) != std::string::npos, step.footnotes) << places;
  }
  automation_macro("HALT");
  EXPECT_EQ(run->Wait(60), 0) << run->Output();
  EXPECT_EQ(read_text(in.log()).find("[Exception]"), std::string::npos) << read_text(in.log());
}

namespace {

// The last "Reference place:" of the log from byte `from` on, once one has come (waiting up to
// the seconds); "" when none came.
std::string wait_for_place(const Tinstallation& in, size_t from, int seconds = 60) {
  for (int tenths = 0; tenths < seconds * 10; ++tenths) {
    const std::string log = read_text(in.log());
    const std::vector<std::string> lines = lines_with(log.substr(std::min(from, log.size())), "Reference place: ");
    if (!lines.empty()) {
      // Let the move settle: a quiet moment, then the last place.
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
      const std::string settled = read_text(in.log());
      const std::string last = lines_with(settled.substr(std::min(from, settled.size())), "Reference place: ").back();
      const size_t at = last.find("Reference place: ") + 17;
      return last.substr(at, last.find_first_of("\r\n", at) - at);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

// Waits until the log has stood still for the quiet seconds (at most the limit), so that what
// the program does after start-up or after a move is over before the next step.
void wait_for_quiet_log(const Tinstallation& in, int quiet_seconds = 2, int limit_seconds = 30) {
  size_t size = read_text(in.log()).size();
  int still = 0;
  for (int tenths = 0; tenths < limit_seconds * 10 && still < quiet_seconds * 10; ++tenths) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const size_t now = read_text(in.log()).size();
    still = now == size ? still + 1 : 0;
    size = now;
  }
}

}  // namespace

// kavrel /CLASSIC under an X server of its own over the KJV at John 3:16 (the window at the
// screen's corner at its default size), read with the mouse and the keyboard as a person does
// (xdotool): a click into a line of John 3:18 puts the caret there, and the current verse follows;
// Right moves the caret within the verse and starts no reference task; Down from the verse's last
// line moves the caret into John 3:19. The keys go to the Bible pane's editor: the focus table
// names the focused control. The screens are left in the output folder (kavrel-keys-*.png).
// The screen centre of the word a pane paints (the last "Pane view:" line of the log, from the
// byte on, of a pane at the reference, that has the word in view; kavrel run with
// VELDARO_PANE_VIEWS=WORD); false when none came within the seconds.
bool word_on_screen(const Tinstallation& in, size_t from, const std::string& reference, const std::string& word,
                    int& x, int& y, int seconds = 60) {
  const std::string at = " at " + reference + "; \"" + word + "\" at ";
  for (int tenths = 0; tenths < seconds * 10; ++tenths) {
    const std::vector<std::string> lines = lines_with(read_text(in.log()).substr(from), "Pane view: ");
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
      const size_t found = line->find(at);
      int left = 0, top_edge = 0, width = 0, height = 0;
      if (found != std::string::npos &&
          std::sscanf(line->c_str() + found + at.size(), "%d,%d %dx%d", &left, &top_edge, &width, &height) == 4) {
        x = left + width / 2;
        y = top_edge + height / 2;
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST_F(KavrelRun, TheBiblePaneIsReadWithTheMouseAndTheKeyboard) {
  if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xdotool") || !fs::exists("/usr/bin/import"))
    GTEST_SKIP() << "Xvfb, xdotool and ImageMagick's import are needed";
  Tx_server x;
  ASSERT_TRUE(x.Running());
  Tinstallation in;
  in.make(top + "/keys_inputs", build() + "/data");
  std::ofstream(in.dir + "/run/keys.mac") << "MAIN.NORMAL = 1\nOPEN BIBLES, \"\", DK_BIBLE, \"John 3:16\", EXISTING\n";
  fs::create_directories(output_dir());
  std::vector<std::string> argv{in.dir + "/bin/kavrel", "@keys.mac", "/CLASSIC"};
  // "condemned" is first painted in John 3:18 ("He that believeth on him is not condemned").
  std::vector<std::string> environment{"LARKMOOR_ROOT=" + in.root(), "QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Name(),
                                       "VELDARO_REFERENCE_MARKS=1", "VELDARO_FOCUS_TABLE=1", "VELDARO_PANE_VIEWS=condemned"};
  Trun run(argv, environment, in.dir + "/run", in.dir + "/keys.out");
  ASSERT_TRUE(in.wait_for_log("Start-up macro ended", 120)) << run.Output() << read_text(in.log());
  ASSERT_FALSE(wait_for_marks(in, 0).empty()) << read_text(in.log());
  const Tx_server::Tplace main_place = x.Main_Window();
  ASSERT_FALSE(main_place.id.empty());
  x.Picture(output_dir() + "/kavrel-keys-start.png");

  wait_for_quiet_log(in);
  int word_x = 0, word_y = 0;
  ASSERT_TRUE(word_on_screen(in, 0, "John 3:16", "condemned", word_x, word_y)) << read_text(in.log());
  size_t before = read_text(in.log()).size();
  x.Click(word_x, word_y);
  EXPECT_EQ(wait_for_place(in, before), "John 3:18") << read_text(in.log()).substr(before);
  x.Picture(output_dir() + "/kavrel-keys-clicked.png");
  wait_for_quiet_log(in);
  before = read_text(in.log()).size();
  // Right stays in the verse; Down, line by line, leaves it for the next verse (how many lines
  // John 3:18 takes hangs on the window's width and the font).
  x.Tool({"key", "Right"});
  std::string place;
  for (int lines = 0; lines < 8 && place.empty(); ++lines) {
    x.Tool({"key", "Down"});
    place = wait_for_place(in, before, 5);
  }
  EXPECT_EQ(place, "John 3:19") << read_text(in.log()).substr(before);
  x.Picture(output_dir() + "/kavrel-keys-down.png");
  automation_macro("HALT");
  EXPECT_EQ(run.Wait(60), 0) << run.Output();
  EXPECT_EQ(read_text(in.log()).find("[Exception]"), std::string::npos) << read_text(in.log());
}

// kavrel /CLASSIC over the installed KJV, its Bible window at Genesis 2:13 (each verse from 13 to
// 20 has one footnote), with the footnote pane shown (command 110): a click in the Bible pane puts
// its caret in one of those verses and the footnote pane follows; a click in the footnote pane puts
// the caret in that verse's footnote, and the add-bookmark command (241, through the automation
// channel while the dialog is open) offers the footnote: "Footnote for" the verse as reference and
// as name. Taken with Enter, the name is stored: the next add at the same place offers the
// numbered name instead (cancelled with Esc).
TEST_F(KavrelRun, ABookmarkAddedInTheFootnotePaneIsTheFootnoteAtTheCaret) {
  if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xdotool") || !fs::exists("/usr/bin/import"))
    GTEST_SKIP() << "Xvfb, xdotool and ImageMagick's import are needed";
  Tx_server x;
  ASSERT_TRUE(x.Running());
  Tinstallation in;
  in.make(top + "/footnote_bookmark", build() + "/data");
  std::ofstream(in.dir + "/run/footnotes.mac") << "MAIN.NORMAL = 1\nMAIN.WIDTH = 1866\nMAIN.HEIGHT = 666\nOPEN BIBLES, \"\", DK_BIBLE, \"Gen 2:13\", EXISTING\n";
  fs::create_directories(output_dir());
  std::vector<std::string> argv{in.dir + "/bin/kavrel", "@footnotes.mac", "/CLASSIC"};
  std::vector<std::string> environment{"LARKMOOR_ROOT=" + in.root(), "QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Name(),
                                       "VELDARO_FOCUS_TABLE=1"};
  Trun run(argv, environment, in.dir + "/run", in.dir + "/footnote_bookmark.out");
  ASSERT_TRUE(in.wait_for_log("Start-up macro ended", 120)) << run.Output() << read_text(in.log());
  const Tx_server::Tplace main_place = x.Main_Window();
  ASSERT_FALSE(main_place.id.empty());
  // The centre of a pane in the last places line (from the byte on) that names it, once one came.
  const auto place_of = [&in](const std::string& pane, size_t from, int& left, int& top_edge) {
    const std::string named = pane + " in \"Genesis 2 (KJV)\" at ";
    for (int tenths = 0; tenths < 100; ++tenths) {
      const std::vector<std::string> lines = lines_with(read_text(in.log()).substr(from), "Focus places:");
      for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (line->find(named) != std::string::npos)
          return std::sscanf(line->c_str() + line->find(named) + named.size(), "%d,%d", &left, &top_edge) == 2;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  };
  int left = 0, top_edge = 0;
  ASSERT_TRUE(place_of("Bible Pane", 0, left, top_edge)) << read_text(in.log());
  wait_for_quiet_log(in);
  EXPECT_EQ(automation_macro("EXECUTE SCRIPT_TOGGLE_FOOTNOTE").find("rror"), std::string::npos);
  wait_for_quiet_log(in);
  size_t before = read_text(in.log()).size();
  x.Click(main_place.left + left, main_place.top + top_edge);
  ASSERT_TRUE(place_of("Footnote Pane", before, left, top_edge)) << read_text(in.log()).substr(before);
  wait_for_quiet_log(in);
  before = read_text(in.log()).size();
  x.Click(main_place.left + left, main_place.top + top_edge);
  wait_for_quiet_log(in);
  x.Picture(output_dir() + "/kavrel-footnote-bookmark.png");
  // The footnote pane is the current pane.
  const std::vector<std::string> rows = lines_with(read_text(in.log()).substr(before), "Focus row: ");
  ASSERT_FALSE(rows.empty()) << read_text(in.log()).substr(before);
  EXPECT_NE(rows.back().find("Focus row: pane Footnote Pane"), std::string::npos) << rows.back();

  // The command waits for the dialog: it runs as a pending call while the dialog is answered. The
  // log's line of the place offered.
  const auto add_bookmark = [&](const char* key) {
    const size_t from = read_text(in.log()).size();
    QDBusMessage call = QDBusMessage::createMethodCall("com.larkmoor.Kavrel", "/Automation",
                                                       "com.larkmoor.Kavrel.Automation", "Macro");
    call.setArguments({QStringLiteral("EXECUTE SCRIPT_ADD_BOOKMARK")});
    QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, 60000);
    std::string offered;
    for (int tenths = 0; tenths < 200 && offered.empty(); ++tenths) {
      const std::vector<std::string> lines = lines_with(read_text(in.log()).substr(from), "Add bookmark: ");
      if (!lines.empty()) offered = lines.front();
      else std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    x.Tool({"key", key});
    pending.waitForFinished();
    return offered;
  };
  const std::string first = add_bookmark("Return");
  const std::string prefix = "Add bookmark: Footnote for Genesis 2:";
  ASSERT_NE(first.find(prefix), std::string::npos) << first << read_text(in.log()).substr(before);
  int verse = 0;
  ASSERT_EQ(std::sscanf(first.c_str() + first.find(prefix) + prefix.size(), "%d", &verse), 1) << first;
  EXPECT_TRUE(verse >= 13 && verse <= 20) << first;
  const std::string reference = "Footnote for Genesis 2:" + std::to_string(verse);
  EXPECT_NE(first.find("Add bookmark: " + reference + " at " + reference + " of King James Version, caret "),
            std::string::npos)
      << first;
  const std::string second = add_bookmark("Escape");
  EXPECT_NE(second.find("Add bookmark: Bookmark 2 at " + reference + " of King James Version"), std::string::npos)
      << second;
  automation_macro("HALT");
  EXPECT_EQ(run.Wait(60), 0) << run.Output();
  EXPECT_EQ(read_text(in.log()).find("[Exception]"), std::string::npos) << read_text(in.log());
}

// A map work whose map definitions name their places as topics (Capernaum on the map of Galilee,
// Hebron on that of Canaan), compiled beside the KJV and filed by its data kind, so that it stands
// in the maps category's Pathmark list. The engine's answer to whether a text names a place of
// the work (catalogue_dump over the installation), then kavrel /CLASSIC with the reference marks
// logged, its Bible window moved from verse to verse: the maps category's Pathmark button is
// enabled exactly at the verses that name one of the places (John 2:12 "went down to Capernaum",
// Genesis 13:18 "which is in Hebron"), not at John 3:16. The map job marks the button only; the
// category's Pathmark hits stay those of the Pathmark job.
TEST_F(KavrelRun, AMapWorkWhosePlacesTheVerseNamesMarksTheMapsPathmark) {
  Tinstallation in;
  in.make(top + "/map_pathmark", build() + "/data");
  const std::string compiled = in.compile("FMaps", "#SET_FULL_NAME: Fixture Bible Maps\n#SET_SHORT_NAME: FMaps\n"
                                                   "#DEFINE_TOPIC: Capernaum\n#DEFINE_TOPIC: Hebron\n"
                                                   "#BEGIN_MAP_LEGEND: Canaan\nThe land of Canaan.\n"
                                                   "#BEGIN_MAP_DEFINITION\n<TOPIC:Hebron>\n"
                                                   "#BEGIN_MAP_LEGEND: Galilee\nThe sea and its towns.\n"
                                                   "#BEGIN_MAP_DEFINITION\n<TOPIC:Capernaum>\n");
  ASSERT_NE(compiled.find("exit 0"), std::string::npos) << compiled;

  // The engine's answer for texts of the map data.
  const struct {
    const char* text;
    bool named;
  } texts[] = {
      {"After this he went down to Capernaum, he, and his mother, and his brethren", true},
      {"and came and dwelt in the plain of Mamre, which is in Hebron", true},
      {"CAPERNAUM", true},
      {"For God so loved the world", false},
      {"and Jesus went up to Jerusalem", false},
      {"", false},
  };
  std::vector<std::string> commands;
  for (const auto& t : texts) commands.insert(commands.end(), {"--pathmark-text", "FMaps", "DK_Map", t.text});
  const std::vector<std::string> answers = lines_with(in.dump(commands), "pathmark_text ");
  ASSERT_EQ(answers.size(), std::size(texts));
  for (size_t i = 0; i < answers.size(); ++i)
    EXPECT_EQ(answers[i], std::string("pathmark_text DK_Map \"") + texts[i].text + "\" " + (texts[i].named ? "true" : "false"));

  // The running program at the verses.
  std::ofstream(in.dir + "/run/maps.mac") << "OPEN BIBLES, \"\", DK_BIBLE, \"John 2:12\", EXISTING\n";
  std::unique_ptr<Trun> run = in.start({"@maps.mac", "/CLASSIC"}, {"VELDARO_REFERENCE_MARKS=1"}, "maps");
  ASSERT_TRUE(in.wait_for_log("Start-up macro ended", 120)) << run->Output();
  const struct {
    const char* verse;
    const char* maps;
  } verses[] = {
      {"John 2:12", "on"},
      {"John 3:16", "off"},
      {"Gen 13:18", "on"},
  };
  for (const auto& v : verses) {
    SCOPED_TRACE(v.verse);
    size_t before = 0;
    if (std::string(v.verse) != "John 2:12") {
      before = read_text(in.log()).size();
      EXPECT_EQ(automation_macro(std::string("OPEN BIBLES, \"\", DK_BIBLE, \"") + v.verse + "\", EXISTING").find("rror"),
                std::string::npos);
    }
    const std::string line = wait_for_marks(in, before);
    ASSERT_FALSE(line.empty()) << read_text(in.log()).substr(before);
    EXPECT_EQ(mark_of(line, "pathmark", "&Maps"), v.maps) << line;
    const std::vector<std::string> hits = items_of(line, "pathmark hits");
    EXPECT_EQ(std::find(hits.begin(), hits.end(), "&Maps"), hits.end()) << line;
  }
  automation_macro("HALT");
  EXPECT_EQ(run->Wait(60), 0) << run->Output();
  EXPECT_EQ(read_text(in.log()).find("[Exception]"), std::string::npos) << read_text(in.log());
}

namespace {

// kavrel /CLASSIC over the shelf (KJV and Scofield) under an X server of its own, the Commentary
// window on Scofield at Genesis 1:1 beside the KJV, the popup levels logged (VELDARO_POPUP_LEVELS)
// and popup stacking off while the run's stacking file exists. The places a person clicks are
// fixed offsets from the main window: the start-up macro gives the window its size, and with the
// same size and fonts under Xvfb the layout does not change.
class Tpopup_run {
 public:
  Tpopup_run(const Tinstallation& in, const Tx_server& x, const std::string& pictures)
      : in(in), x(x), pictures(pictures), stacking_file(in.dir + "/run/popup-stacking-off") {
    fs::remove(in.log());
    fs::remove(stacking_file);
    std::ofstream(in.dir + "/run/chain.mac") << "MAIN.NORMAL = 1\nMAIN.WIDTH = 1866\nMAIN.HEIGHT = 666\n"
                                                "OPEN COMMENTARIES, \"Scofield\", DK_COMMENTARY_VERSE, \"Genesis 1:1\"\n";
    fs::create_directories(output_dir());
    for (const auto& entry : fs::directory_iterator(output_dir()))
      if (entry.path().filename().string().rfind(fs::path(pictures).filename().string() + "-", 0) == 0)
        fs::remove(entry.path());
    run = std::make_unique<Trun>(
        std::vector<std::string>{in.dir + "/bin/kavrel", "@chain.mac", "/CLASSIC"},
        std::vector<std::string>{"LARKMOOR_ROOT=" + in.root(), "QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Name(),
                                 "VELDARO_POPUP_LEVELS=1", "VELDARO_POPUP_STACKING_FILE=" + stacking_file,
                                 // The steps choose popup-menu items by their place, counted with the
                                 // search items shown, and click places taken with the status bar shown.
                                 "VELDARO_PREFERENCES=Status bar\\Enabled=1;Hide search=0"},
        in.dir + "/run", in.dir + "/chain.out");
  }
  // Waits for the start-up macro (the first start over the shelf builds its topic database, slow
  // on a busy machine) and the first "no panel" line; the main window's place.
  testing::AssertionResult Started() {
    if (!in.wait_for_log("Start-up macro ended", 360))
      return testing::AssertionFailure() << run->Output() << read_text(in.log());
    if (!in.wait_for_log("Popup levels: none")) return testing::AssertionFailure() << read_text(in.log());
    main = x.Main_Window();
    if (main.id.empty()) return testing::AssertionFailure() << "no main window";
    Quiet();
    return testing::AssertionSuccess();
  }
  // Waits until the log has stayed the same for a second, not counting the window messages that
  // an editor with the focus keeps sending (at most 30 s).
  void Quiet() const {
    const auto told = [&] {
      const std::string log = read_text(in.log());
      size_t count = 0;
      for (size_t at = 0; at < log.size();) {
        const size_t end = std::min(log.find('\n', at), log.size());
        if (log.substr(at, end - at).find(" sent to ") == std::string::npos)
          count += end - at + 1;
        at = end + 1;
      }
      return count;
    };
    size_t size = told();
    for (int tenths = 0, still = 0; tenths < 300 && still < 10; ++tenths) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const size_t now = told();
      still = now == size ? still + 1 : 0;
      size = now;
    }
  }
  // Runs the step and waits until the log after it holds the text; the log after the step.
  std::string After(const std::function<void()>& step, const std::string& text) {
    const size_t before = read_text(in.log()).size();
    step();
    for (int tenths = 0; tenths < 300 && read_text(in.log()).substr(before).find(text) == std::string::npos; ++tenths)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Quiet();
    return read_text(in.log()).substr(before);
  }
  // A click at a place of the main window.
  void Click(int x_offset, int y_offset) const { x.Click(main.left + x_offset, main.top + y_offset); }
  void Double_Click(int x_offset, int y_offset) const {
    x.Tool({"mousemove", "--sync", std::to_string(main.left + x_offset), std::to_string(main.top + y_offset), "click",
            "--repeat", "2", "1"});
  }
  // The note's step to its next Bible reference ("Read first chapter of Genesis"), carried out as
  // it is reached.
  static void Next_Reference() {
    EXPECT_EQ(automation_macro("EXECUTE SCRIPT_NEXT_BIBLE_REFERENCE").find("rror"), std::string::npos);
  }
  // Back in the note (a click on its heading), then its next reference.
  void Reference_From_The_Note() const {
    Click(71, 180);
    Quiet();
    Next_Reference();
  }
  // The "Popup" menu's item (1 Back, 2 Home), chosen with the keys; the open menu's picture.
  void Popup_Menu_Item(int item, const std::string& picture) const {
    Click(295, 8);
    Quiet();
    if (!picture.empty()) Picture(picture);
    for (int i = 0; i < item; ++i) x.Tool({"key", "Down"});
    x.Tool({"key", "Return"});
  }
  void Stacking(bool on) const {
    if (on)
      fs::remove(stacking_file);
    else
      std::ofstream(stacking_file) << "off\n";
  }
  void Picture(const std::string& step) const { x.Picture(pictures + "-" + step + ".png"); }
  // HALT ends the program cleanly; the whole log.
  std::string Halt() {
    automation_macro("HALT");
    EXPECT_EQ(run->Wait(60), 0) << run->Output();
    const std::string log = read_text(in.log());
    EXPECT_EQ(log.find("[Exception]"), std::string::npos) << log;
    return log;
  }

  const Tinstallation& in;
  const Tx_server& x;
  const std::string pictures, stacking_file;
  std::unique_ptr<Trun> run;
  Tx_server::Tplace main;
};

bool x_tools_missing() {
  return !fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xdotool") || !fs::exists("/usr/bin/import");
}

}  // namespace

// kavrel /CLASSIC under an X server of its own, the Commentary window on Scofield at Genesis 1:1
// beside the KJV, the popup levels logged (VELDARO_POPUP_LEVELS), driven as a person does: the
// step to the note's next Bible reference ("Read first chapter of Genesis") opens the KJV at
// Genesis 1:1 as the first level of the window's popup area; a click into the note makes its pane
// current again, and the same step opens a second level over the first (Back and Home on, "Level
// 2"); a double click on the footnote mark after Genesis 1:4 in the second level opens that
// footnote in the level's own footnote panel, while the window's two levels stay; Back from the
// "Popup" menu returns to the first level. The screens are left in the output folder
// (kavrel-popup-chain-*.png); HALT ends the program cleanly.
TEST_F(KavrelRun, ANotesLinksOpenTwoPopupLevelsAndTheLevelsFootnoteOpensBelowIt) {
  if (x_tools_missing()) GTEST_SKIP() << "Xvfb, xdotool and ImageMagick's import are needed";
  Tx_server x;
  ASSERT_TRUE(x.Running());
  Tpopup_run p(shelf, x, output_dir() + "/kavrel-popup-chain");
  ASSERT_TRUE(p.Started());
  p.Picture("start");
  const std::string window = "Popup levels: 2 in \"Scofield Reference Notes, 1917 Edition\"; ";

  // The first level: the note's link, carried out as it is reached.
  std::string after = p.After(Tpopup_run::Next_Reference, "Popup levels: 1 ");
  EXPECT_NE(after.find("Popup levels: 1 in \"Scofield Reference Notes, 1917 Edition\"; on view Bible Pane \"Genesis 1 "
                       "(KJV)\" KJV at Genesis 1:1; levels \"Genesis 1 (KJV)\"; back off; home off; label \"Level 1\""),
            std::string::npos)
      << after;
  p.Picture("level-1");

  // The second level: back in the note (a click on its heading), the same step again.
  after = p.After([&] { p.Click(71, 180); }, "focus in Commentary Pane");
  EXPECT_NE(after.find("focus in Commentary Pane \"Commentary (Genesis 1:1)\""), std::string::npos) << after;
  after = p.After(Tpopup_run::Next_Reference, "back on; home on");
  EXPECT_NE(after.find(window + "on view Bible Pane \"Genesis 1 (KJV)\" KJV at Genesis 1:1; levels \"Genesis 1 (KJV)\" "
                                "| \"Genesis 1 (KJV)\"; back on; home on; label \"Level 2\""),
            std::string::npos)
      << after;
  p.Picture("level-2");

  // The footnote: a double click on the mark "2" after Genesis 1:4 in the level's text.
  after = p.After([&] { p.Double_Click(1321, 473); }, "on view Footnote Pane");
  EXPECT_TRUE(in_order(after, {"Script_Activate_Text execution for Bible Pane",
                               "on view Footnote Pane \"\" KJV at kind 13"}))
      << after;
  // The window's levels stay: the second, moved to the footnote's verse, is on view.
  EXPECT_NE(after.find(window + "on view Bible Pane \"Genesis 1 (KJV)\" KJV at Genesis 1:4; levels \"Genesis 1 (KJV)\" "
                                "| \"Genesis 1 (KJV)\"; back on; home on; label \"Level 2\""),
            std::string::npos)
      << after;
  p.Picture("footnote");
  // Back from the "Popup" menu ("Go back to previous information", its first item): the first
  // level is on view again, with Back and Home off; the footnote panel went with the second.
  after = p.After([&] { p.Popup_Menu_Item(1, "menu"); }, "Popup levels: 1 ");
  EXPECT_NE(after.find("Popup levels: 1 in \"Scofield Reference Notes, 1917 Edition\"; on view Bible Pane \"Genesis 1 "
                       "(KJV)\" KJV at Genesis 1:1; levels \"Genesis 1 (KJV)\"; back off; home off; label \"Level 1\""),
            std::string::npos)
      << after;
  EXPECT_EQ(after.find("Footnote Pane", after.find("Popup levels: 1 ")), std::string::npos) << after;
  p.Picture("back");

  const std::string log = p.Halt();
  // Freeing the second level (and its footnote panel) asks for no class by an empty name.
  EXPECT_EQ(log.find("Find_Class on null class name"), std::string::npos) << log;
}

// The same window's popup area driven further, one step after another as a person takes them,
// each with the line the levels log must show after it (the levels numbered as they first show):
// five levels (the note's link again each time, after a click into the note) and Home from the
// "Popup" menu leave the oldest, number 1, on view ("Level 1", Back and Home off) and free the
// four others once each. Two more levels make three; with popup stacking off, the next link
// leaves that one new level alone and frees the three old ones once each. A Bible level's caption
// holds "(", so the panel shows it unchanged (not with " (KJV)" once more). The panel's own close
// button, clicked, closes the area and unchecks the popup command. No level is freed twice, and
// no freeing asks for a class by an empty name. The screens are left in the output folder
// (kavrel-popup-levels-*.png).
TEST_F(KavrelRun, FiveLevelsGoHomeStackingOffReplacesThreeAndTheCloseButtonEndsTheArea) {
  if (x_tools_missing()) GTEST_SKIP() << "Xvfb, xdotool and ImageMagick's import are needed";
  Tx_server x;
  ASSERT_TRUE(x.Running());
  Tpopup_run p(shelf, x, output_dir() + "/kavrel-popup-levels");
  ASSERT_TRUE(p.Started());
  // The window's panel line: its levels (all "Genesis 1 (KJV)"), the place on view, Back and Home,
  // the label, the panel's caption and the levels' numbers, newest first.
  const auto levels = [](int count, const std::string& at, const std::string& numbers) {
    std::string text = "Popup levels: " + std::to_string(count) +
                       " in \"Scofield Reference Notes, 1917 Edition\"; on view Bible Pane \"Genesis 1 (KJV)\" KJV at " +
                       at + "; levels";
    for (int i = 0; i < count; ++i) text += std::string(i ? " |" : "") + " \"Genesis 1 (KJV)\"";
    const std::string state = count > 1 ? "on" : "off";
    return text + "; back " + state + "; home " + state + "; label \"Level " + std::to_string(count) +
           "\"; caption \"Genesis 1 (KJV)\"; numbers " + numbers + ";";
  };
  const auto freed = [](const std::string& numbers) {
    std::vector<std::string> lines;
    for (size_t at = numbers.find('#'); at != std::string::npos; at = numbers.find('#', at + 1))
      lines.push_back("Popup level freed: " + numbers.substr(at, numbers.find(' ', at) - at) + "\n");
    return lines;
  };
  const auto note = [&] { p.Reference_From_The_Note(); };
  struct Tstep {
    std::string name;
    std::function<void()> act;
    std::string wait_for;
    std::vector<std::string> expected;
  };
  const std::vector<Tstep> steps = {
      {"level-1", Tpopup_run::Next_Reference, "Popup levels: 1 ", {levels(1, "Genesis 1:1", "#1")}},
      {"level-2", note, "\"Level 2\"", {levels(2, "Genesis 1:1", "#2 #1")}},
      {"level-3", note, "\"Level 3\"", {levels(3, "Genesis 1:1", "#3 #2 #1")}},
      {"level-4", note, "\"Level 4\"", {levels(4, "Genesis 1:1", "#4 #3 #2 #1")}},
      {"level-5", note, "\"Level 5\"", {levels(5, "Genesis 1:1", "#5 #4 #3 #2 #1")}},
      {"home", [&] { p.Popup_Menu_Item(2, "home-menu"); }, "Popup levels: 1 ", {levels(1, "Genesis 1:1", "#1")}},
      {"again-2", note, "\"Level 2\"", {levels(2, "Genesis 1:1", "#6 #1")}},
      {"again-3", note, "\"Level 3\"", {levels(3, "Genesis 1:1", "#7 #6 #1")}},
      {"stacking-off", [&] { p.Stacking(false); }, "Popup stacking: off", {"Popup stacking: off"}},
      {"replaced", note, "Popup levels: 1 ", {levels(1, "Genesis 1:1", "#8")}},
      {"closed", [&] { p.Click(1841, 300); }, "Popup levels: none", {"Popup levels: none; popup command unchecked"}},
  };
  // The levels each step frees (after the step's line).
  const std::map<std::string, std::string> frees = {{"home", "#5 #4 #3 #2"}, {"replaced", "#7 #6 #1"}, {"closed", "#8"}};
  for (const Tstep& step : steps) {
    SCOPED_TRACE(step.name);
    std::vector<std::string> expected = step.expected;
    if (frees.count(step.name)) {
      const std::vector<std::string> gone = freed(frees.at(step.name));
      expected.insert(expected.end(), gone.begin(), gone.end());
    }
    const std::string after = p.After(step.act, frees.count(step.name) ? expected.back() : step.wait_for);
    for (const std::string& text : expected) EXPECT_NE(after.find(text), std::string::npos) << text << "\n" << after;
    p.Picture(step.name);
  }
  const std::string log = p.Halt();
  // Every level was freed once, and no freeing asked for a class by an empty name.
  for (int number = 1; number <= 8; ++number)
    EXPECT_EQ(count_of(log, "Popup level freed: #" + std::to_string(number) + "\n"), 1u) << number << "\n" << log;
  EXPECT_EQ(log.find("Find_Class on null class name"), std::string::npos) << log;
}

// An endless macro from another program ends at the stored limit of statements or of seconds: the
// call fails with the reason, a call sent while it ran is answered once it ended, and the object
// goes on answering.
TEST_F(KavrelRun, AnEndlessMacroFromAnotherProgramStopsAtItsLimitAndTheObjectAnswersAgain) {
  Tinstallation in;
  in.make(top + "/macro_limits", build() + "/data");
  const std::string options = "SOFTWARE\\Larkmoor\\Veldaro\\Application Options\\";
  const auto integer = [](int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
  struct Case {
    int32_t steps, seconds;
    const char* reason;
  } cases[] = {
      {500, 600, "Error: Macro stopped after 500 statements"},
      {2000000000, 2, "Error: Macro stopped after 2 seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    in.store(options + "Macro Step Limit", 3, integer(c.steps));
    in.store(options + "Macro Time Limit", 3, integer(c.seconds));
    fs::remove(in.log());
    std::unique_ptr<Trun> run = in.start({});
    ASSERT_TRUE(in.wait_for_log("First idle pass")) << run->Output();
    ASSERT_EQ(automation_macro("$D = \"ready\" $D"), "ready");
    QDBusMessage endless = QDBusMessage::createMethodCall("com.larkmoor.Kavrel", "/Automation",
                                                          "com.larkmoor.Kavrel.Automation", "Macro");
    endless.setArguments({QStringLiteral("TOP: $A = \"1\" GOTO TOP")});
    const auto sent = std::chrono::steady_clock::now();
    QDBusPendingCall looping = QDBusConnection::sessionBus().asyncCall(endless, 120000);
    ASSERT_TRUE(in.wait_for_log("OLE Macro: TOP:")) << run->Output();
    // A second call while the first runs: it waits, then is answered.
    QDBusMessage version = QDBusMessage::createMethodCall("com.larkmoor.Kavrel", "/Automation",
                                                          "com.larkmoor.Kavrel.Automation", "Macro");
    version.setArguments({QStringLiteral("$B = \"answered\" $B")});
    QDBusPendingCall waiting = QDBusConnection::sessionBus().asyncCall(version, 120000);
    looping.waitForFinished();
    const QDBusMessage stopped = looping.reply();
    ASSERT_EQ(stopped.type(), QDBusMessage::ErrorMessage) << stopped.arguments().value(0).toString().toStdString();
    EXPECT_EQ(stopped.errorMessage().toStdString(), c.reason);
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(100));
    waiting.waitForFinished();
    ASSERT_EQ(waiting.reply().type(), QDBusMessage::ReplyMessage) << waiting.reply().errorMessage().toStdString();
    EXPECT_EQ(waiting.reply().arguments().value(0).toString().toStdString(), "answered");
    EXPECT_EQ(automation_macro("$C = \"again\" $C"), "again");
    EXPECT_TRUE(in.wait_for_log(c.reason));
    automation_macro("HALT");
    EXPECT_EQ(run->Wait(60), 0) << run->Output();
  }
}

// Nothing is written through a symbolic link at a file's name: a settings store that is a link
// (to a store, or dangling) ends the start with status 1 and the reason, the store behind it
// untouched and none made where the dangling one points; a start-up macro whose log is a link
// runs nothing and the file behind the link keeps its text.
TEST_F(KavrelRun, NothingIsWrittenThroughALinkAtAStoreOrLogName) {
  Tinstallation in;
  in.make(top + "/links", build() + "/data");
  const std::string store = in.dir + "/VAK.DAT";
  const std::string real = in.dir + "/real.DAT";
  fs::rename(store, real);
  for (const char* companion : {"-wal", "-shm"}) fs::remove(store + companion);
  const std::vector<uint8_t> real_bytes = platform::read_file_bytes(real);
  const std::string nowhere = in.dir + "/nowhere.DAT";
  for (const std::string& points_to : {real, nowhere}) {
    SCOPED_TRACE(points_to);
    fs::remove(store);
    fs::create_symlink(points_to, store);
    std::unique_ptr<Trun> run = in.start({});
    EXPECT_EQ(run->Wait(60), 1) << run->Output();
    EXPECT_NE(run->Output().find("The configuration store " + store + " is a symbolic link or no regular file"),
              std::string::npos)
        << run->Output();
    EXPECT_EQ(platform::read_file_bytes(real), real_bytes);
    EXPECT_FALSE(fs::exists(nowhere));
  }
  fs::remove(store);
  fs::rename(real, store);

  const std::string target = in.dir + "/target.txt";
  std::ofstream(target) << "kept";
  std::ofstream(in.dir + "/run/linked.mac") << "OUTPUT \"written\"\nHALT\n";
  fs::create_symlink(target, in.dir + "/run/linked.LOG");
  std::unique_ptr<Trun> run = in.start({"@linked.mac"});
  ASSERT_TRUE(in.wait_for_log("Start-up macro ended")) << run->Output();
  EXPECT_NE((run->Output() + read_text(in.log())).find("Error: Log file creation error: 5 for file linked.LOG"),
            std::string::npos)
      << run->Output() << read_text(in.log());
  EXPECT_EQ(read_text(in.log()).find("Start-up macro: written"), std::string::npos);
  automation_macro("HALT");
  EXPECT_EQ(run->Wait(60), 0) << run->Output();
  EXPECT_EQ(read_text(target), "kept");
}

// A root that is the file system's root, or a folder of another user, ends kavrel at once with
// status 1 and the reason, before anything is written below it.
TEST_F(KavrelRun, TheFileSystemsRootOrAnotherUsersFolderIsRefusedAsTheRoot) {
  const Tinstallation& in = installation;
  const std::string others = top + "/others_root";
  fs::create_directories(others);
  struct Case {
    std::string root;
    const char* reason;
  } cases[] = {
      {"/", " is the file system's root; set LARKMOOR_ROOT to a folder of your own."},
      {others, " belongs to another user; set LARKMOOR_ROOT to a folder of your own."},
  };
  // Only a process of the superuser can give a folder to another user.
  const bool can_give_away = ::geteuid() == 0 && ::chown(others.c_str(), 65534, 65534) == 0;
  for (const Case& c : cases) {
    if (c.root == others && !can_give_away) continue;
    SCOPED_TRACE(c.root);
    std::vector<std::string> argv{in.dir + "/bin/kavrel"};
    Trun run(argv, {"LARKMOOR_ROOT=" + c.root, "QT_QPA_PLATFORM=offscreen"}, in.dir + "/run", in.dir + "/root_refused.out");
    EXPECT_EQ(run.Wait(60), 1) << run.Output();
    EXPECT_EQ(run.Output(), "The root folder " + c.root + " (LARKMOOR_ROOT)" + c.reason + "\n");
    if (c.root == others) EXPECT_TRUE(fs::is_empty(others));
  }
}
