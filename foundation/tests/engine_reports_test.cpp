// What the engine sends to the program's status display and study-note logger during a real
// compile: the source compiler's entry point compiles a small hand-written study-notes source,
// and every call the two receive, in order, is compared with a golden list. Then the build tools
// rebuild the notes (optimize, the static build, the presearch index) and report to the same
// status display.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine_optimize/optimize.h"
#include "engine_store/build_static.h"
#include "engine_store/engine_globals.h"
#include "engine_store/presearch.h"
#include "engine_store/reference_work_manager.h"
#include "engine_store/reference_work.h"
#include "foundation/free_resources.h"
#include "foundation/status_display.h"
#include "foundation/study_note_logger.h"
#include "platform/message_pump.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "source_compiler_env.h"
#include "testsupport/goldens.h"

namespace {

// Every call, in the order received.
std::vector<std::string> calls;

class Trecording_display final : public foundation::TStatus_Display {
 public:
  bool abort_requested() override { return record("abort_requested"), false; }
  void error(const char* text) override { record("error|" + std::string(text)); }
  void increment(uint32_t count) override { record("increment|" + std::to_string(count)); }
  void message(const char* text, uint32_t level) override {
    record("message|" + std::string(text) + "|" + std::to_string(level));
  }
  void reset() override { record("reset"); }
  void set_current(uint32_t value) override { record("set_current|" + std::to_string(value)); }
  void set_major_section(const char* text) override { record("set_major_section|" + std::string(text)); }
  void set_minor_section(const char* text) override { record("set_minor_section|" + std::string(text)); }
  void set_remaining(uint32_t value) override { record("set_remaining|" + std::to_string(value)); }
  void set_total(uint32_t value) override { record("set_total|" + std::to_string(value)); }
  void warning(const char* text) override { record("warning|" + std::string(text)); }

 private:
  static void record(const std::string& line) { calls.push_back("status " + line); }
};

int record_box(const char* text, const char* caption, uint32_t flags) {
  calls.push_back("box " + std::string(text) + "|" + caption + "|" + std::to_string(flags));
  return platform::IDOK;
}

void record_pump() { calls.push_back("window messages processed"); }

// The calls as lines, the source folder written "<src>"; a run of one call, or of a pair of calls,
// repeated is one line with its count.
std::string call_list(const std::string& folder) {
  std::vector<std::string> lines = calls;
  for (std::string& line : lines)
    for (size_t at; (at = line.find(folder)) != std::string::npos;) line.replace(at, folder.size(), "<src>");
  auto repeats = [&](size_t at, size_t length) {
    size_t count = 1;
    while (at + (count + 1) * length <= lines.size() &&
           std::equal(lines.begin() + at, lines.begin() + at + length, lines.begin() + at + count * length))
      ++count;
    return count;
  };
  std::string text;
  for (size_t i = 0; i < lines.size();) {
    const size_t singles = repeats(i, 1), pairs = i + 1 < lines.size() ? repeats(i, 2) : 1;
    if (pairs > 1 && 2 * pairs > singles) {
      text += lines[i] + " ; " + lines[i + 1] + "  (" + std::to_string(pairs) + " times)\n";
      i += 2 * pairs;
    } else {
      text += lines[i] + (singles > 1 ? "  (" + std::to_string(singles) + " times)" : "") + "\n";
      i += singles;
    }
  }
  return text;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(EngineReports, ACompileReachesTheStatusDisplayAndTheStudyNoteLogger) {
  source_compiler_test::Tsource_fixture fixture;
  fixture.write("study_notes.KTX",
                read_file(std::string(std::getenv("VELDARO_SOURCE_DIR")) + "/foundation/tests/fixtures/study_notes.KTX"));
  Trecording_display display;
  foundation::TSNEditor_Logger logger;
  calls.clear();
  platform::MessageBoxHandler previous_box = platform::set_message_box_handler(record_box);
  platform::MessagePumpHandler previous_pump = platform::set_message_pump_handler(record_pump);
  Treference_work work;
  // The engine holds them as its own interface types.
  Tstatus_display* status = &display;
  TLogger* engine_logger = &logger;
  Tsource_compiler_base* compiler = create_sourcecompiler(
      fixture.path("study_notes.KTX").c_str(), status, &work, UintConverter, nullptr, fixture.map, fixture.photo,
      fixture.timeline, SharedWords, ReferenceWorkManager, (fixture.folder + "/").c_str(), engine_logger);
  platform::set_message_box_handler(previous_box);
  platform::set_message_pump_handler(previous_pump);
  ASSERT_NE(compiler, nullptr);
  compiler->DestroySelf();

  bool written = false;
  const std::string text = call_list(fixture.folder);
  EXPECT_EQ(golden_difference("foundation/tests/goldens/study_notes.calls", text, written), "") << text;
  // The source holds errors: no work was made.
  EXPECT_FALSE(std::filesystem::exists(fixture.path("study_notes.KDR")));

  // The notes without the lines in error compile, and are rebuilt: optimized (the compiled work
  // kept as .OLD), built static, indexed.
  std::string clean;
  {
    std::istringstream lines(read_file(fixture.path("study_notes.KTX")));
    for (std::string line; std::getline(lines, line);)
      if (line.find("Nowhere") == std::string::npos && line.find("no verse") == std::string::npos &&
          line.find("NO_SUCH") == std::string::npos && line.find("#BEGIN_SONG") == std::string::npos)
        clean += line + "\n";
  }
  fixture.write("study_notes.KTX", clean);
  ASSERT_EQ(0u, fixture.compile("study_notes").Code) << fixture.log();
  ReferenceWorkManager->close_all_reference_works();
  calls.clear();
  const std::string base = fixture.path("study_notes");
  { ::optimize tool(base.c_str(), status); }
  { build_static tool(base.c_str(), status); }
  { ::presearch tool((base + ".KSR").c_str(), status); }
  for (const char* extension : {".OLD", ".KSR", ".KIX"})
    EXPECT_TRUE(std::filesystem::exists(base + extension)) << extension;
  // Each tool says when it starts and when it is done; nothing failed; and the steps counted
  // after each total never go beyond it.
  std::vector<std::string> messages;
  uint64_t total = UINT64_MAX, steps = 0;  // no total given yet
  for (const std::string& call : calls) {
    EXPECT_NE(call.rfind("status error|", 0), 0u) << call;
    EXPECT_NE(call.rfind("status warning|", 0), 0u) << call;
    if (call.rfind("status message|", 0) == 0) messages.push_back(call.substr(15));
    if (call.rfind("status set_total|", 0) == 0) total = std::stoull(call.substr(17)), steps = 0;
    if (call.rfind("status increment|", 0) == 0) steps += std::stoull(call.substr(17));
    if (call == "status reset") total = UINT64_MAX, steps = 0;
    EXPECT_LE(steps, total);
  }
  const std::string src = fixture.folder + "/study_notes";
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "Starting optimize of: " + src + ".KDR|0", "Finished optimize of: " + src + ".KDR|0",
                          "Starting creation of: " + src + ".KSR|0", "Finished creation of: " + src + ".KSR|0",
                          "Starting creation of: " + src + ".KIX|0", "Finished creation of: " + src + ".KIX|0"}));
}

TEST(StudyNoteLogger, ShowsEveryMessageAndNeverAsksToStop) {
  foundation::TSNEditor_Logger logger;
  calls.clear();
  platform::MessageBoxHandler previous_box = platform::set_message_box_handler(record_box);
  platform::MessagePumpHandler previous_pump = platform::set_message_pump_handler(record_pump);
  bool abort = false;
  logger.Log_Message("first", 7, &abort);
  logger.Log_Nested_Message("nested", 2, &abort);
  logger.Unnest_Message(2, &abort);
  logger.Log_Message(nullptr, 1, nullptr);
  const bool stop = logger.Check_Terminate();
  platform::set_message_box_handler(previous_box);
  platform::set_message_pump_handler(previous_pump);
  EXPECT_FALSE(stop);
  EXPECT_FALSE(abort);
  const std::string caption = platform::program_name();
  EXPECT_EQ(calls, (std::vector<std::string>{"box first|" + caption + "|0", "box nested|" + caption + "|0",
                                             "box |" + caption + "|0", "window messages processed"}));
  // Without a window system installed there is nothing to process, and the answer is the same.
  EXPECT_FALSE(logger.Check_Terminate());
}

TEST(FreeResources, NotAvailableOnThisSystem) {
  EXPECT_FALSE(foundation::Resource_Percentages_Available());
  for (int (*percentage)() : {foundation::Free_System_Resources, foundation::Free_GDI_Resources,
                              foundation::Free_User_Resources}) {
    try {
      percentage();
      ADD_FAILURE() << "no exception";
    } catch (const foundation::EResources_Unavailable& e) {
      EXPECT_STREQ(e.what(), "Resource Percentages are not available.");
    }
  }
}
