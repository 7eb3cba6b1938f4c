// engine_probe's starts over an installation whose works folder holds what goes wrong in real
// use: a damaged work, a damaged or empty settings work, an unusable installation folder, links
// in place of the engine's files, pieces of killed writers, and starts killed at any moment.
//
// The installation (programs and libraries copied into a temporary folder, vldr_setup's settings)
// holds the works a start defines types from: the shipped settings work and study notes compiled
// from data/works/fixed, and two works compiled from engine/probe/tests/fixtures that name text
// and paragraph types the settings work lacks, each built static with its index, as the set-up
// command installs works.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/byte_order.h"
#include "platform/test_support.h"
#include "section_ids/section_ids.h"

namespace fs = std::filesystem;

namespace {

std::string quote(const std::string& s) { return platform::shell_quote(s); }

std::string env(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v ? v : fallback;
}

std::string source_dir() { return env("VELDARO_SOURCE_DIR", "../.."); }

std::string read_text(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_text(const std::string& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

size_t lines_in(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

struct Result {
  int status;
  std::string out, err;
};

// The works folder's states the tests start from.
enum class Fresh { with_settings, without_settings };

class StartupFaults : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string build = env("VELDARO_BUILD_DIR", fs::current_path().parent_path().string());
    std::string tmpl = fs::temp_directory_path().string() + "/startup-faults-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    for (const char* sub : {"/bin", "/lib", "/root/c/src", "/works", "/fresh", "/outside"}) fs::create_directories(dir + sub);
    for (const char* program : {"/tests/engine_probe", "/bin/vldr_setup"})
      fs::copy_file(build + program, dir + "/bin/" + fs::path(program).filename().string());
    for (const auto& e : fs::directory_iterator(build + "/lib"))
      if (e.path().extension() == ".so") fs::copy_file(e.path(), dir + "/lib/" + e.path().filename().string());
    const Result setup = run("vldr_setup --data-path " + quote(build + "/data") + " --book-names " +
                             quote(build + "/data/book_names.txt") + " --works " + quote(works()));
    ASSERT_EQ(setup.status, 0) << setup.err;

    const std::string src = dir + "/root/c/src/";
    fs::copy_file(source_dir() + "/data/works/fixed/Settings.KTX", src + "Settings.KTX");
    fs::copy_file(source_dir() + "/data/works/fixed/Veldrin.KTX", src + "Veldrin.KTX");
    // The picture the study notes name beside them, made from its text as make-work.sh makes it.
    ASSERT_EQ(platform::run_program({"/bin/bash", source_dir() + "/scripts/make-bitmap.sh",
                                     source_dir() + "/data/works/fixed/note_icon.pixels", src + "note_icon.bmp"})
                  .exit_code,
              0);
    for (const char* fixture : {"styled_notes.KTX", "styled_words.KTX"})
      fs::copy_file(source_dir() + "/engine/probe/tests/fixtures/" + fixture, src + fixture);
    const Result settings = run("engine_probe build compile 'C:\\src\\Settings'");
    ASSERT_EQ(settings.status, 0) << settings.out << settings.err;
    for (const char* base : {"Veldrin", "styled_notes", "styled_words"}) {
      const std::string name = std::string("'C:\\src\\") + base;
      for (const std::string& step : {"compile " + name + "'", "optimize " + name + "'", "build " + name + "'",
                                      "presearch " + name + ".KSR'"}) {
        const Result r = run("engine_probe build " + step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out << r.err;
      }
      for (const char* extension : {".KSR", ".KIX"}) fs::copy_file(src + base + extension, dir + "/fresh/" + base + extension);
    }
    fs::copy_file(src + "Settings.KDR", dir + "/fresh/Settings.KDR");
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::permissions(dir + "/root", fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }

  static std::string works() { return dir + "/works"; }
  static std::string settings_file() { return works() + "/Settings.KDR"; }

  // Runs a program of the installation with the given installation folder.
  static Result run(const std::string& command, const std::string& root = dir + "/root") {
    const std::string err_file = dir + "/stderr.txt";
    const std::string cmd = "LARKMOOR_ROOT=" + quote(root) + " " + quote(dir + "/bin/") + command + " 2> " + quote(err_file);
    Result r{-1, "", ""};
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = read_text(err_file);
    return r;
  }

  // The works folder as the set-up command leaves it, with or without the settings work.
  static void restore(Fresh fresh) {
    for (const auto& e : fs::directory_iterator(works())) fs::remove_all(e.path());
    for (const auto& e : fs::directory_iterator(dir + "/fresh")) {
      if (fresh == Fresh::without_settings && e.path().filename() == "Settings.KDR") continue;
      fs::copy_file(e.path(), works() / e.path().filename());
    }
  }

  // What the user sees of the installation after a start: the works the engine opens, and each
  // installed work rendered (with its styles when json, else its text alone). Each command's
  // status, output and errors.
  static std::vector<Result> seen(bool json) {
    const std::string form = json ? " --json" : " --plain";
    std::vector<Result> results = {run("engine_probe list")};
    for (const std::string& arguments :
         {quote(works() + "/styled_notes.KSR") + " 'Gen 1'", quote(works() + "/styled_words.KSR") + " Light",
          quote(works() + "/styled_words.KSR") + " Void"})
      results.push_back(run("engine_probe render " + arguments + form));
    return results;
  }

  // The pieces that the works folder holds (none is left after a start).
  static std::vector<std::string> pieces() {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(works())) {
      const std::string name = e.path().filename().string();
      for (const char* mark : {"~new", ".part", ".TMP", ".compiling"})
        if (name.find(mark) != std::string::npos) found.push_back(name);
    }
    return found;
  }

  static std::string dir;
};

std::string StartupFaults::dir;

std::string joined(const std::vector<Result>& results) {
  std::string text;
  for (const Result& r : results) text += std::to_string(r.status) + "\n" + r.out + r.err + "--\n";
  return text;
}

// "" when the texts are equal, else their first line that differs, each.
std::string first_difference(const std::string& got, const std::string& expected) {
  if (got == expected) return "";
  std::istringstream a(got), b(expected);
  std::string line_a, line_b;
  for (int line = 1;; ++line) {
    const bool more_a = bool(std::getline(a, line_a)), more_b = bool(std::getline(b, line_b));
    if (!more_a && !more_b) return "the texts differ in their last line feed";
    if (line_a != line_b || more_a != more_b)
      return "line " + std::to_string(line) + ":\n  got      " + (more_a ? line_a : "(end)") + "\n  expected " +
             (more_b ? line_b : "(end)");
  }
}

// A work the start cannot open is named on standard error with its file and the reason, and the
// start goes on; the other works are listed with the ids they have without it.
TEST_F(StartupFaults, AWorkLeftOutIsNamedWithItsReason) {
  restore(Fresh::with_settings);
  const Result before = run("engine_probe list");
  ASSERT_EQ(before.status, 0) << before.err;
  std::string work = read_text(works() + "/styled_words.KSR");
  work[0] ^= 0x40;  // the header's count word
  write_text(works() + "/styled_words.KSR", work);
  fs::remove(works() + "/styled_words.KIX");
  const Result damaged = run("engine_probe list");
  EXPECT_EQ(damaged.status, 0) << damaged.err;
  EXPECT_EQ(damaged.err, "engine_probe: cannot open: " + works() + "/styled_words.KSR: " +
                             "The file cannot be read as a static work: it is cut short or damaged, or cannot be read.\n");
  fs::remove(works() + "/styled_words.KSR");
  const Result without = run("engine_probe list");
  EXPECT_EQ(without.status, 0) << without.err;
  EXPECT_EQ(damaged.out, without.out);
  EXPECT_NE(before.out, without.out);
  const std::string log = read_text(dir + "/root/c/vldrinit.log");
  EXPECT_NE(log.find(works() + "/styled_words.KSR|The file cannot be read as a static work"), std::string::npos) << log;
}

// An index that the work refuses (damaged, or built from another work) leaves the work listed as
// refusing its index, the reason on standard error and in the engine's start-up log; searches read
// the work itself.
TEST_F(StartupFaults, ARefusedIndexIsNamedWithItsReason) {
  const std::string index = works() + "/styled_words.KIX";
  struct Case {
    const char* what;
    std::function<void()> spoil;
    const char* reason;
  } cases[] = {
      {"cut short", [&] { write_text(index, read_text(index).substr(0, 300)); }, "is damaged or cannot be read"},
      {"of another work", [&] { fs::copy_file(works() + "/styled_notes.KIX", index, fs::copy_options::overwrite_existing); },
       "was built from another work"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restore(Fresh::with_settings);
    const Result before = run("engine_probe list");
    ASSERT_EQ(before.status, 0) << before.err;
    c.spoil();
    fs::remove(dir + "/root/c/vldrinit.log");
    const Result refused = run("engine_probe list");
    EXPECT_EQ(refused.status, 0) << refused.err;
    const std::string message = index + ": The search index " + c.reason + " and is not used; searches read the work itself.";
    EXPECT_EQ(refused.err, "engine_probe: cannot open: " + message + "\n");
    // The same works, the one without its index saying so.
    std::string expected = before.out;
    const size_t words = expected.find("\tWords\tStyled Words\t");
    ASSERT_NE(words, std::string::npos) << expected;
    expected.replace(expected.find("\tstatic with index\n", words), 19, "\tstatic, index refused\n");
    EXPECT_EQ(refused.out, expected);
    EXPECT_NE(read_text(dir + "/root/c/vldrinit.log").find(index + "|The search index " + c.reason), std::string::npos);
  }
  restore(Fresh::with_settings);
}

// A work whose text is found damaged when its section is opened is said to be damaged, with the
// engine's message naming the file and the place, never as a work without text there.
TEST_F(StartupFaults, ARenderOverADamagedTextSaysDamaged) {
  restore(Fresh::with_settings);
  const std::string file = works() + "/styled_notes.KSR";
  const Result good = run("engine_probe render " + quote(file) + " 'Gen 1' --plain");
  ASSERT_EQ(good.status, 0) << good.err;
  std::string work = read_text(file);
  // One byte flipped in the middle of the notes' text section (the file's table of section ends
  // follows its count word; the sections' data starts at byte 360).
  const auto end_of = [&](uint32_t section) {
    return 360 + platform::get_le32(reinterpret_cast<const uint8_t*>(work.data()) + 4 + 4 * section);
  };
  const uint32_t first = end_of(SECTION_VERSE_RANGE_COMMENTARY - 1), last = end_of(SECTION_VERSE_RANGE_COMMENTARY);
  ASSERT_LT(first + 16, last);
  work[(first + last) / 2] ^= 0x10;
  write_text(file, work);
  fs::remove(works() + "/styled_notes.KIX");
  const Result damaged = run("engine_probe render " + quote(file) + " 'Gen 1' --plain");
  EXPECT_NE(damaged.status, 0);
  EXPECT_NE(damaged.err.find("the render failed: The reference work "), std::string::npos) << damaged.err;
  EXPECT_NE(damaged.err.find("styled_notes.KSR is damaged"), std::string::npos) << damaged.err;
  EXPECT_EQ(damaged.err.find("holds no text"), std::string::npos) << damaged.err;
  restore(Fresh::with_settings);
}

// Starts killed at random moments over a fresh works folder, with the shipped settings work and
// without one: every start after a killed one shows the works, styles included, as a start that
// was never killed does, and leaves no piece of the killed one.
TEST_F(StartupFaults, AStartKilledAtAnyMomentLosesNothing) {
  std::mt19937 random(20240601);
  for (const Fresh fresh : {Fresh::with_settings, Fresh::without_settings}) {
    const int KILLS = fresh == Fresh::with_settings ? 50 : 20;
    SCOPED_TRACE(fresh == Fresh::with_settings ? "with the shipped settings work" : "without a settings work");
    restore(fresh);
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(run("engine_probe list").status, 0);
    const auto start_time = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    const std::string expected = joined(seen(true));
    ASSERT_EQ(expected.find("\n2\n"), std::string::npos) << expected;

    int kills = 0;
    for (int round = 0; kills < KILLS && round < 4 * KILLS; ++round) {
      restore(fresh);
      const auto delay = std::uniform_int_distribution<int64_t>(0, start_time.count())(random);
      const pid_t child = ::fork();
      if (child == 0) {
        ::setenv("LARKMOOR_ROOT", (dir + "/root").c_str(), 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        const std::string probe = dir + "/bin/engine_probe";
        ::execl(probe.c_str(), probe.c_str(), "list", static_cast<char*>(nullptr));
        ::_exit(127);
      }
      ASSERT_GT(child, 0);
      ::usleep(useconds_t(delay));
      ::kill(child, SIGKILL);
      int status = 0;
      ::waitpid(child, &status, 0);
      if (WIFSIGNALED(status)) ++kills;
      EXPECT_EQ(first_difference(joined(seen(true)), expected), "") << "a start killed after " << delay << " us";
      EXPECT_EQ(pieces(), std::vector<std::string>()) << "a start killed after " << delay << " us";
      if (HasFailure()) break;
    }
    EXPECT_GE(kills, KILLS);
  }
}

// An installation folder that is missing, a file or read-only ends every command with one line
// that names the folder and what is wrong; a missing one is not made.
TEST_F(StartupFaults, AnUnusableInstallationFolderIsNamed) {
  restore(Fresh::with_settings);
  const std::string root = dir + "/root";
  const std::string file = dir + "/root-file";
  write_text(file, "not a folder");
  struct Case {
    std::string root;
    std::string fault;
    bool read_only;
  } cases[] = {{dir + "/missing", " does not exist.", false}, {file, " is not a folder.", false}, {root, " is read-only.", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    if (c.read_only) fs::permissions(root, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
    for (const std::string& command : {std::string("list"), "render " + quote(works() + "/styled_notes.KSR") + " 'Gen 1:1'"}) {
      const Result r = run("engine_probe " + command, c.root);
      EXPECT_EQ(r.status, 2) << command;
      EXPECT_EQ(r.out, "") << command;
      EXPECT_EQ(lines_in(r.err), 1u) << r.err;
      EXPECT_NE(r.err.find("The installation folder " + c.root + " (LARKMOOR_ROOT)" + c.fault), std::string::npos) << r.err;
    }
    if (c.read_only) fs::permissions(root, fs::perms::owner_write, fs::perm_options::add);
  }
  EXPECT_FALSE(fs::exists(dir + "/missing"));
  EXPECT_EQ(read_text(file), "not a folder");
  EXPECT_EQ(run("engine_probe list").status, 0);
}

// An empty or damaged settings work ends every command with one line that names its file and the
// fault; the file stays as it was and no other settings work is made beside it.
TEST_F(StartupFaults, AnEmptyOrDamagedSettingsWorkIsNamed) {
  const std::string shipped = read_text(dir + "/fresh/Settings.KDR");
  std::string damaged = shipped;
  std::fill(damaged.begin(), damaged.begin() + std::min<size_t>(4096, damaged.size()), '\0');
  struct Case {
    std::string bytes;
    std::string message;
  } cases[] = {{"", "The settings work " + settings_file() + " is empty."},
               {damaged, "The settings work " + settings_file() + " cannot be opened: "}};
  for (const Case& c : cases) {
    for (const std::string& command : {std::string("list"), "render " + quote(works() + "/styled_notes.KSR") + " 'Gen 1:1'"}) {
      SCOPED_TRACE(c.message + " / " + command);
      restore(Fresh::with_settings);
      write_text(settings_file(), c.bytes);
      const Result r = run("engine_probe " + command);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(lines_in(r.err), 1u) << r.err;
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
      EXPECT_TRUE(read_text(settings_file()) == c.bytes);
      for (const auto& e : fs::directory_iterator(works())) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "Settings.KDR" || name.rfind("Settings", 0) != 0) << name;
      }
    }
  }
}

// Damage to the settings work as starts left it (cut short, a flipped bit, zeroed blocks) ends in
// one line naming its file, or in the works' text as the undamaged settings work gives it; never
// in a crash.
TEST_F(StartupFaults, DamagedSettingsWorksAreNamedOrHarmless) {
  restore(Fresh::with_settings);
  ASSERT_EQ(run("engine_probe list").status, 0);
  const std::string shipped = read_text(settings_file());
  const std::string expected = joined(seen(false));
  ASSERT_EQ(expected.find("\n2\n"), std::string::npos) << expected;
  struct Case {
    std::string what;
    std::string bytes;
  };
  std::vector<Case> cases;
  for (const size_t size : {size_t(1), size_t(8), size_t(100), shipped.size() / 4, shipped.size() / 2, shipped.size() - 1})
    cases.push_back({"cut to " + std::to_string(size), shipped.substr(0, size)});
  std::mt19937 random(7);
  for (size_t i = 0; i < 48; ++i) {
    const size_t at = i < 24 ? i * shipped.size() / 24 : std::uniform_int_distribution<size_t>(0, shipped.size() - 1)(random);
    std::string bytes = shipped;
    bytes[at] = char(bytes[at] ^ (1 << (i % 8)));
    cases.push_back({"a flipped bit at " + std::to_string(at), bytes});
  }
  // A file this small is one page of the disk: its blocks of 512 bytes are zeroed one by one.
  for (size_t block = 0; block * 512 < shipped.size(); ++block) {
    std::string bytes = shipped;
    std::fill(bytes.begin() + long(block * 512), bytes.begin() + long(std::min(shipped.size(), (block + 1) * 512)), '\0');
    cases.push_back({"block " + std::to_string(block) + " zeroed", bytes});
  }
  cases.push_back({"all zeroed", std::string(shipped.size(), '\0')});
  int named = 0, harmless = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restore(Fresh::with_settings);
    write_text(settings_file(), c.bytes);
    const std::vector<Result> results = seen(false);
    bool failed = false;
    for (const Result& r : results) {
      ASSERT_TRUE(r.status == 0 || r.status == 2) << r.status << " " << r.err;
      if (r.status == 0) continue;
      failed = true;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(lines_in(r.err), 1u) << r.err;
      EXPECT_NE(r.err.find("The settings work " + settings_file()), std::string::npos) << r.err;
    }
    if (failed)
      ++named;
    else if (joined(results) == expected)
      ++harmless;
    else
      ADD_FAILURE() << "other text with success, " << first_difference(joined(results), expected);
  }
  std::printf("%zu damaged settings works: %d named, %d harmless\n", cases.size(), named, harmless);
}

// Nothing the engine writes in the works folder goes through a symbolic link: the file a link
// names stays as it was, and a file that a dangling link names is not made.
TEST_F(StartupFaults, NothingIsWrittenThroughALink) {
  struct Case {
    const char* name;
    bool target_exists;
    Fresh fresh;
  } cases[] = {{"cache.dat", true, Fresh::with_settings},
               {"cache.dat", false, Fresh::with_settings},
               {"Settings.KDR", false, Fresh::without_settings}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.target_exists ? " to a file" : " to no file"));
    restore(c.fresh);
    const std::string target = dir + "/outside/target";
    fs::remove(target);
    if (c.target_exists) write_text(target, std::string(1000, 'u'));
    fs::create_symlink(target, works() + "/" + c.name);
    for (const std::string& command : {std::string("list"), "render " + quote(works() + "/styled_notes.KSR") + " 'Gen 1:1'"}) {
      // The cache is kept in memory instead; a settings work that cannot be made says so.
      const Result r = run("engine_probe " + command);
      if (std::string(c.name) == "cache.dat")
        EXPECT_EQ(r.status, 0) << r.err;
      else
        EXPECT_TRUE(r.status == 0 || r.err.find(works() + "/" + c.name) != std::string::npos) << r.err;
    }
    if (c.target_exists)
      EXPECT_EQ(read_text(target), std::string(1000, 'u'));
    else
      EXPECT_FALSE(fs::exists(target));
  }
}

// Pieces that killed writers left in the works folder (a compile's work under its passing name
// with its journal, copies of an install, an index being built) are removed by the next start;
// a compile that runs while engines start beside it keeps its pieces and ends well.
TEST_F(StartupFaults, PiecesOfKilledWritersGoAndLiveOnesStay) {
  restore(Fresh::with_settings);
  // A source large enough that starts run while it compiles.
  {
    std::ofstream source(works() + "/Big.KTX");
    source << "#SET_FULL_NAME: Big Words\n#SET_SHORT_NAME: Big\n";
    for (int i = 0; i < 20000; ++i)
      source << "#DICTIONARY: Word " << i << "\nThe word " << i << " in <TT:Bold>several<ETT> words of text.\n";
  }
  const std::string big = works() + "/Big";
  auto spawn_compile = [&] {
    const pid_t child = ::fork();
    if (child == 0) {
      ::setenv("LARKMOOR_ROOT", (dir + "/root").c_str(), 1);
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      const std::string probe = dir + "/bin/engine_probe";
      ::execl(probe.c_str(), probe.c_str(), "build", "compile", big.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return child;
  };

  // Killed once its work exists under the passing name.
  pid_t child = spawn_compile();
  ASSERT_GT(child, 0);
  for (int waited = 0; !fs::exists(big + "~new.KDR"); ++waited) {
    ASSERT_LT(waited, 30000) << "the compile made no work";
    ::usleep(1000);
  }
  ::usleep(200000);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  for (const char* name : {"styled_notes.KSR.part", "styled_notes.KIX.part", "Big.KIX.TMP", "Big.KIX.TMP-journal"})
    write_text(works() + "/" + name, "piece");
  ASSERT_NE(pieces(), std::vector<std::string>());
  ASSERT_EQ(run("engine_probe list").status, 0);
  EXPECT_EQ(pieces(), std::vector<std::string>());
  EXPECT_TRUE(fs::exists(works() + "/Big.KTX"));

  // Starts beside a live compile.
  child = spawn_compile();
  ASSERT_GT(child, 0);
  int starts_during = 0, status = 0;
  for (;;) {
    const Result r = run("engine_probe list");
    EXPECT_EQ(r.status, 0) << r.err;
    if (::waitpid(child, &status, WNOHANG) == child) break;
    ++starts_during;
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GE(starts_during, 1);
  std::printf("%d starts while the compile ran\n", starts_during);
  EXPECT_TRUE(fs::exists(big + ".KDR"));
  EXPECT_EQ(pieces(), std::vector<std::string>());
}

}  // namespace
