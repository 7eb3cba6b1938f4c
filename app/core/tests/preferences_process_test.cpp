// The preferences across processes, through preferences_dump: what a first run starts with (the
// golden goldens/preferences_first_run.txt, the defaults of the preference table), every option
// written here and read back by a new process, and reals under a locale whose decimal separator
// is a comma.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app_core/preference_options.h"
#include "app_core/preferences.h"
#include "app_core/preferences_dump.h"
#include "option_store_fixture.h"
#include "platform/own_programs.h"
#include "platform/test_support.h"

using namespace app_core;

namespace {

std::string source_dir() {
  const char* dir = ::getenv("VELDARO_SOURCE_DIR");
  return dir ? dir : "..";
}

platform::ProgramRun dump(TTest_Store& store, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> argv = {platform::own_program("tests/preferences_dump"), "--store", store.Path()};
  argv.insert(argv.end(), extra.begin(), extra.end());
  return platform::run_program(argv);
}

// A value of the option's type other than the present one.
TOption_Value changed(const TPreference_Option& option, const TOption_Value& present) {
  switch (option.Type) {
    case TOption_Type::Boolean: return !std::get<bool>(present);
    case TOption_Type::Integer:
    case TOption_Type::Byte: return std::get<int32_t>(present) + 7;
    case TOption_Type::Text: return std::get<std::string>(present) + " changed";
    case TOption_Type::Real: return std::get<double>(present) + 0.25;
  }
  return present;
}

// A locale of the name made from the system's locale sources into the build folder (once), for
// the child processes through LOCPATH.
std::string made_locale(const std::string& name, const std::string& source) {
  const std::string folder = platform::build_dir() + "/tests/locales";
  if (!std::filesystem::exists(folder + "/" + name)) {
    std::filesystem::create_directories(folder);
    const std::string scratch = folder + "/." + name + "." + std::to_string(::getpid());
    const platform::ProgramRun made =
        platform::run_program({"/usr/bin/localedef", "-i", source, "-f", "UTF-8", scratch});
    if (made.exit_code != 0) return "";
    std::error_code ec;
    std::filesystem::rename(scratch, folder + "/" + name, ec);
    if (ec) std::filesystem::remove_all(scratch, ec);
  }
  return folder;
}

// Sets an environment variable for the life of the object.
class TEnvironment {
 public:
  TEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old, had_ = true;
    ::setenv(name, value.c_str(), 1);
  }
  ~TEnvironment() {
    if (had_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

}  // namespace

TEST(PreferencesProcess, AFirstRunStartsWithTheDefaults) {
  TTest_Store store;
  const platform::ProgramRun run = dump(store);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::ifstream golden(source_dir() + "/app/core/tests/goldens/preferences_first_run.txt");
  std::stringstream expected;
  expected << golden.rdbuf();
  EXPECT_EQ(platform::lines_of(run.out), platform::lines_of(expected.str()));
}

// Every option set to another value, saved here, and loaded by a new process.
TEST(PreferencesProcess, EveryOptionRoundTripsThroughANewProcess) {
  Test_Application();
  // The program's preferences are made at start-up, before any other: made later (by the blink
  // timer that Apply starts) they would write their default scrolling schemes over this object's.
  Preferences();
  TTest_Store store;
  TPreferences preferences;
  int changed_options = 0;
  for (const TPreference_Option& option : Preference_Options()) {
    if (!option.Persisted || option.Load == TOption_Load::Never) continue;
    option.Set(preferences, changed(option, option.Get(preferences)));
    ++changed_options;
  }
  preferences.Languages = {"GREEK", "HEBREW"};
  // What a load then applies (the tab text follows the side of the work's name).
  preferences.Apply();
  preferences.Save(*store);
  std::vector<std::string> expected;
  for (const std::string& line : Preference_Dump_Lines(preferences))
    if (line.rfind("Selection mode", 0) != 0) expected.push_back(line);

  const platform::ProgramRun run = dump(store);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> loaded;
  for (const std::string& line : platform::lines_of(run.out))
    if (line.rfind("Selection mode", 0) != 0) loaded.push_back(line);
  // "Bible Abbreviation Style" is loaded but never saved (the engine keeps it).
  for (std::string& line : expected)
    if (line.rfind("Bible Abbreviation Style = ", 0) == 0) line = "Bible Abbreviation Style = 1";
  ASSERT_EQ(loaded.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(loaded[i], expected[i]);
  EXPECT_GT(changed_options, 200);
}

// Reals under a locale with a decimal comma: a stored "." loads, a stored "," loads, and a save
// writes "."; a text that is neither fails the load, names the option and stays stored.
TEST(PreferencesProcess, RealsUnderACommaLocale) {
  const std::string locales = made_locale("de_DE.UTF-8", "de_DE");
  ASSERT_FALSE(locales.empty()) << "localedef could not make de_DE.UTF-8 (Debian's locales package)";
  TEnvironment path("LOCPATH", locales);
  TEnvironment numeric("LC_NUMERIC", "de_DE.UTF-8");
  TEnvironment all("LC_ALL", "");

  TTest_Store store;
  store.Write_Text("Hints\\Short delay", "0.05");
  store.Write_Text("Hints\\Delay", "0,5");
  const platform::ProgramRun run = dump(store, {"--save"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> lines = platform::lines_of(run.out);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Hints\\Short delay = 0.05"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Hints\\Delay = 0.5"), lines.end());
  store.Reopen();
  EXPECT_EQ(store.Text("Hints\\Short delay"), "0.05");
  EXPECT_EQ(store.Text("Hints\\Delay"), "0.5");
  EXPECT_EQ(store.Text("Hints\\Hide delay"), "200");

  store.Write_Text("Hints\\Short delay", "0;05");
  const platform::ProgramRun failed = dump(store, {"--save"});
  EXPECT_EQ(failed.exit_code, 2);
  EXPECT_NE(failed.err.find("\"Hints\\Short delay\" is not a number: \"0;05\""), std::string::npos) << failed.err;
  EXPECT_EQ(failed.out, "");
  store.Reopen();
  EXPECT_EQ(store.Text("Hints\\Short delay"), "0;05");
}
