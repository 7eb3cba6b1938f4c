// bridge_probe as a person runs it: the main program's engine start, without a window, over the
// shipped installation (build/shipped, made by the CTest fixture shipped_works) and over small
// installations of its own in a temporary folder (the probe and vldr_setup copied, the build's
// libraries linked in, the settings store VAK.DAT beside them, a works folder with the shipped
// study notes): the Bible information's answers, the clean-shut-down marker, the work named on
// the command line, and starts that fail.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/test_support.h"
#include "vak/vak.h"

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A run of the probe with LARKMOOR_ROOT set, its input open until finish.
class Tprobe_run {
 public:
  Tprobe_run(const std::vector<std::string>& argv, const std::string& root) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::dup2(out[1], 2);
      for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
      ::setenv("LARKMOOR_ROOT", root.c_str(), 1);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = ::fdopen(out[0], "r");
  }
  ~Tprobe_run() { finish(); }

  // Reads the output up to and including the line (or to its end).
  void read_until(const std::string& wanted) {
    char* buffer = nullptr;
    size_t size = 0;
    while (output_ && ::getline(&buffer, &size, output_) > 0) {
      out += buffer;
      if (std::string(buffer) == wanted + "\n") break;
    }
    std::free(buffer);
  }
  // Closes the input, reads the rest of the output and waits for the end; the exit status.
  int finish() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
    read_until("\x01");
    if (output_) std::fclose(output_);
    output_ = nullptr;
    if (pid_ > 0) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pid_ = -1;
    }
    return exit_code_;
  }
  std::string out;

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  FILE* output_ = nullptr;
  int exit_code_ = -1;
};

std::string build() { return platform::build_dir(); }
std::string shipped_works() { return build() + "/shipped_root/c/Larkmoor/Works"; }

// The engine library of an installation: the build's, none, or another library in its place.
enum Tengine_library { ENGINE, NO_ENGINE, NOT_THE_ENGINE };

// An installation of its own: DIR/tests/bridge_probe and DIR/bin/vldr_setup, the build's
// libraries in DIR/lib, the settings store DIR/VAK.DAT naming the data folder and the works
// folders DIR/works and DIR/more, and LARKMOOR_ROOT DIR/root. (With a user name the engine puts
// the user's own folder second: its first folder stays DIR/works.)
struct Tinstallation {
  std::string dir;

  void make(const std::string& folder, const std::string& data, Tengine_library engine = ENGINE, bool settings = true) {
    dir = folder;
    for (const char* sub : {"/tests", "/bin", "/lib", "/works", "/root"}) fs::create_directories(dir + sub);
    fs::copy_file(build() + "/tests/bridge_probe", dir + "/tests/bridge_probe");
    fs::copy_file(build() + "/bin/vldr_setup", dir + "/bin/vldr_setup");
    for (const auto& e : fs::directory_iterator(build() + "/lib"))
      if (e.path().extension() == ".so" && e.path().filename() != "libkavrel.so")
        fs::create_symlink(e.path(), dir + "/lib/" + e.path().filename().string());
    if (engine != NO_ENGINE)
      fs::create_symlink(build() + (engine == ENGINE ? "/lib/libkavrel.so" : "/lib/libatd.so"), dir + "/lib/libkavrel.so");
    fs::copy_file(shipped_works() + "/Veldrin.KDR", dir + "/works/Veldrin.KDR");
    if (!settings) return;
    const platform::ProgramRun setup = platform::run_program(
        {dir + "/bin/vldr_setup", "--data-path", data, "--book-names", build() + "/data/book_names.txt", "--works",
         works() + ";" + dir + "/more"});
    ASSERT_EQ(setup.exit_code, 0) << setup.err;
  }
  std::string works() const { return dir + "/works"; }
  // The works folder as the engine's path names it, with the separator the start appends.
  std::string folder() const { return works() + "\\"; }
  std::string root() const { return dir + "/root"; }

  // Runs the probe with its input open until the run is finished.
  std::unique_ptr<Tprobe_run> start(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv{dir + "/tests/bridge_probe"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return std::make_unique<Tprobe_run>(argv, root());
  }

  // Runs f on a store object of its own over the installation's settings store.
  template <typename F>
  void with_store(F f) const {
    VAK_Interface* vak = Create_VAK_Interface();
    ASSERT_NE(vak, nullptr);
    VAK_Status status{};
    vak->ops->Open_Store_File(vak, &status, (dir + "/VAK.DAT").c_str());
    ASSERT_EQ(status.Code, 0);
    f(vak);
    Free_VAK_Interface(vak);
  }
  // The clean-shut-down marker of a user ("" the common part).
  static std::string marker(const std::string& user) {
    return (user.empty() ? std::string() : "Users\\" + user + "\\") + "Software\\Larkmoor\\Kavrel\\Clean";
  }
  void set_marker(const std::string& user) const {
    with_store([&](VAK_Interface* vak) {
      const std::string path = marker(user);
      for (size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1)) {
        VAK_Status status{};
        vak->ops->Create_Entry(vak, &status, path.substr(0, at).c_str(), 1);
      }
      VAK_Status status{};
      vak->ops->Create_Entry(vak, &status, path.c_str(), 1);
    });
  }
  void delete_marker(const std::string& user) const {
    with_store([&](VAK_Interface* vak) {
      VAK_Status status{};
      vak->ops->Delete_Entry(vak, &status, marker(user).c_str());
    });
  }
  bool has_marker(const std::string& user) const {
    bool found = false;
    with_store([&](VAK_Interface* vak) {
      VAK_Status status{};
      found = vak->ops->Entry_Type(vak, &status, marker(user).c_str()) == 1;
    });
    return found;
  }
};

class BridgeProbe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string tmpl = fs::temp_directory_path().string() + "/bridge-probe-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    top = tmpl;
    const std::string data = build() + "/data";
    installation.make(top + "/installed", data);
    without_engine.make(top + "/no_engine", data, NO_ENGINE);
    not_the_engine.make(top + "/not_the_engine", data, NOT_THE_ENGINE);
    without_settings.make(top + "/no_settings", data, ENGINE, false);
    // A kavrel.dat cut short: its records run past its end.
    fs::create_directories(top + "/damaged_data");
    const std::vector<uint8_t> whole = platform::read_file_bytes(data + "/kavrel.dat");
    platform::write_file_bytes(top + "/damaged_data/kavrel.dat", whole.data(), 3000);
    damaged.make(top + "/damaged", top + "/damaged_data");
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(top, ec);
  }
  static std::string top;
  static Tinstallation installation, without_engine, not_the_engine, without_settings, damaged;
};

std::string BridgeProbe::top;
Tinstallation BridgeProbe::installation, BridgeProbe::without_engine, BridgeProbe::not_the_engine,
    BridgeProbe::without_settings, BridgeProbe::damaged;

}  // namespace

// Over the shipped KJV's installation: the engine starts, and the Bible information service
// answers as the engine's Bible information does.
TEST(BridgeProbeShipped, TheBibleInformationOfTheStartedEngine) {
  const platform::ProgramRun run = platform::run_program(
      {build() + "/shipped/tests/bridge_probe", "--range", "Gen 1:1-3", "--range", "no verse", "--range", "Ps 119",
       "--range", "Psalm 119:2-176", "--book", "Jn", "--chapter", "John 3"});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(platform::lines_starting(run.out, "before"), std::vector<std::string>{"7 \"\""});
  EXPECT_EQ(platform::lines_starting(run.out, "state"), std::vector<std::string>{"7 \"\""});
  EXPECT_TRUE(platform::lines_starting(run.out, "error").empty());
  EXPECT_EQ(platform::lines_starting(run.out, "viewer_works"), std::vector<std::string>{"\"\""});
  bool kjv = false;
  for (const std::string& work : platform::lines_starting(run.out, "work")) kjv = kjv || work.find(" KJV | ") != std::string::npos;
  EXPECT_TRUE(kjv) << run.out;
  EXPECT_EQ(platform::lines_starting(run.out, "range"),
            (std::vector<std::string>{
                "\"Gen 1:1-3\" valid true verses 3 first 0 last 2 text \"Genesis 1:1-3\" books 0-0 chapters 1-1 "
                "verses 1-3",
                "\"no verse\" valid false verses 0 first 4294967295 last 4294967295 text \"\" books "
                "4294967295-4294967295 chapters 4294967295-4294967295 verses 4294967295-4294967295",
                "\"Ps 119\" valid true verses 176 first 15899 last 16074 text \"Psalms 119\" books 18-18 chapters "
                "119-119 verses 1-176",
                "\"Psalm 119:2-176\" valid true verses 175 first 15900 last 16074 text \"Psalms 119:2-176\" books "
                "18-18 chapters 119-119 verses 2-176",
            }));
  EXPECT_EQ(platform::lines_starting(run.out, "book"), std::vector<std::string>{"\"Jn\" key 42 engine 42 name \"John\" chapters 21"});
  EXPECT_EQ(platform::lines_starting(run.out, "chapter"),
            std::vector<std::string>{"\"John 3\" key 999 engine 999 name \"John 3\" verses 36"});
  EXPECT_EQ(platform::lines_of(run.out).back(), "unloaded");
}

// The clean-shut-down marker, looked at while the engine is open (--wait): a clean end of the
// last run leaves the marker, which the start removes for the user and in the common part and
// keeps cache.dat; without it cache.dat is deleted and the start counts as unclean. The rebuild
// notice shows whenever the engine builds its cache anew, unless the start is silent.
TEST_F(BridgeProbe, TheCleanShutDownMarker) {
  const Tinstallation& in = installation;
  const std::string cache = in.works() + "/cache.dat", kept = in.works() + "/cache.kept";
  const std::string unclean = "show " + quoted("Veldaro did not shut down correctly last time - rebuilding topic "
                                               "database (this may take a few minutes)");
  const std::string building = "show " + quoted("Building new topic database (this may take a few minutes)");
  struct Case {
    const char* what;
    bool marker;
    bool cache;
    std::vector<std::string> options;
    std::vector<std::string> notices;
    bool unclean_start;
  } cases[] = {
      {"marker and cache", true, true, {"/USERNAME:tester"}, {}, false},
      {"marker without cache", true, false, {"/USERNAME:tester"}, {building, "hide"}, false},
      {"cache without marker", false, true, {"/USERNAME:tester"}, {unclean, "hide"}, true},
      {"neither", false, false, {"/USERNAME:tester"}, {building, "hide"}, true},
      {"silent, cache without marker", false, true, {"/SILENT", "/USERNAME:tester"}, {}, true},
  };
  // The engine makes its cache once.
  ASSERT_EQ(in.start({})->finish(), 0);
  ASSERT_TRUE(fs::exists(cache));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* user : {"", "tester"}) c.marker ? in.set_marker(user) : in.delete_marker(user);
    // A second name of the cache tells whether the start deleted it.
    fs::remove(kept);
    if (c.cache)
      fs::create_hard_link(cache, kept);
    else
      fs::remove(cache);

    std::vector<std::string> arguments = c.options;
    arguments.push_back("--wait");
    std::unique_ptr<Tprobe_run> run = in.start(arguments);
    run->read_until("waiting");
    EXPECT_FALSE(in.has_marker("")) << run->out;
    EXPECT_FALSE(in.has_marker("tester"));
    if (c.cache) {
      EXPECT_EQ(fs::hard_link_count(kept), c.marker ? 2u : 1u);
    }
    ASSERT_EQ(run->finish(), 0) << run->out;
    EXPECT_EQ(platform::lines_starting(run->out, "notice"), c.notices) << run->out;
    EXPECT_EQ(platform::lines_starting(run->out, "unclean_start"), std::vector<std::string>{c.unclean_start ? "true" : "false"});
    EXPECT_EQ(platform::lines_starting(run->out, "status").empty(), c.options.front() == "/SILENT") << run->out;
    // The probe ends as the program does, leaving the marker for the user of the run.
    EXPECT_TRUE(in.has_marker("tester"));
  }
}

// The work named on the command line and what the start hands to the engine's viewer.
TEST_F(BridgeProbe, TheWorkNamedOnTheCommandLine) {
  const Tinstallation& in = installation;
  const std::string w = in.folder();
  for (const char* name : {"MYWORK.KDR", "MYWORK.KAR", "PSALMS.RWS"}) platform::write_file_bytes(in.works() + "/" + name, "x", 1);
  platform::write_file_bytes(in.works() + "/EMPTY.KSR", "", 0);
  fs::copy_file(shipped_works() + "/KJV.KSR", in.works() + "/KJV.KSR", fs::copy_options::overwrite_existing);
  // A work outside the works folder, named by a POSIX path (whose slashes are no options), also
  // with a blank in it.
  fs::create_directories(top + "/Elsewhere/My Notes");
  const std::string posix = top + "/Elsewhere/Scofield.KSR", spaced = top + "/Elsewhere/My Notes/Scofield Notes.KSR";
  for (const std::string& file : {posix, spaced})
    fs::copy_file(shipped_works() + "/Scofield.KSR", file, fs::copy_options::overwrite_existing);
  struct Case {
    std::vector<std::string> arguments;
    std::string viewer_works;
    std::string box;  // a plain message box shown
  } cases[] = {
      {{"MYWORK.KAR"}, w + "MYWORK.KDR," + w + "MYWORK.KAR," + w + "kjv.ksr", ""},
      {{"MYWORK.KIX"}, "", ""},
      {{"kjv.KSR"}, w + "kjv.KSR", ""},
      {{"Kjv.ksr", "/SILENT"}, w + "Kjv.ksr", ""},
      {{"PSALMS.RWS"}, "", ""},
      {{"missing.ksr"}, "", ""},
      {{"EMPTY.KSR"}, w + "EMPTY.KSR," + w + "kjv.ksr", quoted(w + "EMPTY.KSR is not a reference work file")},
      {{posix}, posix + "," + w + "kjv.ksr", ""},
      {{spaced, "/USERNAME:tester"}, spaced + "," + w + "kjv.ksr", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    std::unique_ptr<Tprobe_run> run = in.start(c.arguments);
    ASSERT_EQ(run->finish(), 0) << run->out;
    EXPECT_EQ(platform::lines_starting(run->out, "viewer_works"), std::vector<std::string>{quoted(c.viewer_works)});
    EXPECT_EQ(platform::lines_starting(run->out, "box"), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
  }
  // The work of a POSIX path is open, by its own file.
  std::unique_ptr<Tprobe_run> run = in.start({posix});
  ASSERT_EQ(run->finish(), 0);
  bool opened = false;
  for (const std::string& work : platform::lines_starting(run->out, "work")) {
    const size_t name = work.find(' ');
    opened = opened || platform::ascii_iequals(work.substr(name + 1), "Scofield | " + posix);
  }
  EXPECT_TRUE(opened) << run->out;
}

// An engine object the program still holds as it ends, after the engine library has gone, is let
// go without a crash: its release code went with the library.
TEST_F(BridgeProbe, AnEngineObjectHeldPastTheUnloadIsLetGo) {
  std::unique_ptr<Tprobe_run> run = installation.start({"--hold"});
  ASSERT_EQ(run->finish(), 0) << run->out;
  EXPECT_NE(run->out.find("unloaded\nreleased\n"), std::string::npos) << run->out;
}

// A start that fails gives its message and answers at once: the probe ends with status 1 without
// waiting, and no clean end is marked.
TEST_F(BridgeProbe, AFailedStartEndsAtOnce) {
  struct Case {
    const char* what;
    const Tinstallation* installation;
    std::string failed;
    std::string state;
  } cases[] = {
      {"no reference-work path", &without_settings,
       "Please reinstall Veldaro - missing persisted reference work path", "6 \"Kavrel.DLL load failure: \""},
      {"no engine library", &without_engine,
       "Kavrel.DLL load failure: The specified module could not be found. (library not found: kavrel.dll)",
       "6 \"Kavrel.DLL load failure: \""},
      {"a library without creator", &not_the_engine, "Kavrel.DLL is corrupt", "1 \"Kavrel.DLL is corrupt\""},
      {"damaged kavrel.dat", &damaged, "Kavrel.DLL load failure: Could not open kavrel.dat file", "7 \"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Tprobe_run> run = c.installation->start({"--wait", "--range", "John 3"});
    EXPECT_EQ(run->finish(), 1);
    EXPECT_EQ(platform::lines_starting(run->out, "failed"), std::vector<std::string>{quoted(c.failed)}) << run->out;
    EXPECT_EQ(platform::lines_starting(run->out, "state"), std::vector<std::string>{c.state});
    for (const char* word : {"waiting", "range", "unloaded"})
      EXPECT_EQ(run->out.find(word), std::string::npos) << word;
    EXPECT_FALSE(c.installation->has_marker(""));
  }
}

// A works folder whose path is longer than 500 characters is taken whole: the work named on the
// command line is found in it and handed to the viewer with its full path.
TEST_F(BridgeProbe, ALongWorksFolderIsTakenWhole) {
  Tinstallation in;
  in.make(top + "/long", build() + "/data");
  std::string folder = in.works();
  while (folder.size() <= 600) folder += "/" + std::string(60, 'w');
  fs::create_directories(folder);
  // The study notes the engine needs to start, and the work named.
  fs::copy_file(shipped_works() + "/Veldrin.KDR", folder + "/Veldrin.KDR");
  fs::copy_file(shipped_works() + "/Scofield.KSR", folder + "/Scofield.KSR");
  const platform::ProgramRun setup = platform::run_program(
      {in.dir + "/bin/vldr_setup", "--data-path", build() + "/data", "--book-names", build() + "/data/book_names.txt",
       "--works", folder + ";" + in.dir + "/more"});
  ASSERT_EQ(setup.exit_code, 0) << setup.err;
  std::unique_ptr<Tprobe_run> run = in.start({"Scofield.KSR"});
  ASSERT_EQ(run->finish(), 0) << run->out;
  const std::string named = folder + "\\";
  EXPECT_EQ(platform::lines_starting(run->out, "viewer_works"),
            std::vector<std::string>{quoted(named + "Scofield.KSR," + named + "kjv.ksr")});
}
