// The connection to the main program and its calls over a scripted channel and host: what is
// started, how often "Validate_Verse_Range" is tried and at which times, when message 34 shows,
// and the references that plan lines send.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "lectoplan/main_program_client.h"
#include "lectoplan/texts.h"
#include "lectoplan_test.h"
#include "platform/test_support.h"

using namespace lectoplan;
using namespace lectoplan_test;

namespace {

// A channel whose probe answers are scripted: each Validate_Verse_Range takes the next answer
// (the last one stays); the other methods answer their name and argument.
class Tscripted_channel final : public TMain_Program_Channel {
 public:
  bool running = false;
  bool activatable = false;
  std::deque<TChannel_Answer> probe_answers;
  std::vector<std::string> calls;  // "method(argument)"
  std::vector<int64_t> call_times;
  int activations = 0;
  const int64_t* clock = nullptr;

  bool Service_Running() override { return running; }
  bool Activate() override {
    ++activations;
    return activatable;
  }
  TChannel_Answer Call(std::string_view method, const std::optional<std::string>& argument) override {
    calls.push_back(std::string(method) + "(" + argument.value_or("-") + ")");
    call_times.push_back(clock ? *clock : 0);
    if (method == kValidate_Verse_Range && !probe_answers.empty()) {
      TChannel_Answer answer = probe_answers.front();
      if (probe_answers.size() > 1) probe_answers.pop_front();
      return answer;
    }
    return {TChannel_Answer::Answered, std::string(method) + ":" + argument.value_or(""), 7};
  }
};

class Tscripted_host final : public TMain_Program_Host {
 public:
  bool lock_held = false;
  bool start_works = true;
  std::string folder;
  std::vector<std::string> started;
  std::vector<std::string> errors;
  std::vector<int32_t> pauses;
  int64_t now = 0;

  bool Main_Program_Holds_Lock() override { return lock_held; }
  bool Start_Program(const std::string& path) override {
    started.push_back(path);
    return start_works;
  }
  std::string Program_Folder() override { return folder; }
  int64_t Now_Ms() override { return now; }
  void Pause(int32_t milliseconds) override {
    pauses.push_back(milliseconds);
    now += milliseconds;
  }
  void Show_Error(const std::string& text) override { errors.push_back(text); }
};

TChannel_Answer answered(int32_t number) { return {TChannel_Answer::Answered, "", number}; }
const TChannel_Answer kNo_Service = {TChannel_Answer::No_Service, "", 0};
const TChannel_Answer kFailed = {TChannel_Answer::Failed, "", 0};

// The root as a program folder holding an executable stand-in "kavrel" (or not).
std::string folder_with_kavrel(const platform::TempRoot& root, bool with_program) {
  const std::string folder = root.path();
  if (with_program) {
    const std::string program = folder + "/kavrel";
    std::ofstream(program) << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }
  return folder;
}

struct Connect_Case {
  const char* name;
  bool running;        // the name is on the channel already
  bool lock_held;      // the main program holds its lock
  bool activatable;    // a service file starts it
  bool program_file;   // "kavrel" lies in the program folder
  std::vector<TChannel_Answer> probe_answers;
  bool connected;
  int activations;
  bool started_from_folder;
  size_t probes;       // Validate_Verse_Range calls
  size_t errors;       // message 34 shown
};

class Main_Program_Connect : public testing::TestWithParam<Connect_Case> {};

TEST_P(Main_Program_Connect, StartsWhatIsNeededAndRetriesTheBusyAnswer) {
  const Connect_Case& c = GetParam();
  Tscripted_channel channel;
  Tscripted_host host;
  channel.clock = &host.now;
  channel.running = c.running;
  channel.activatable = c.activatable;
  channel.probe_answers.assign(c.probe_answers.begin(), c.probe_answers.end());
  host.lock_held = c.lock_held;
  platform::TempRoot root;
  host.folder = folder_with_kavrel(root, c.program_file);
  TMain_Program_Client client(channel, host);

  EXPECT_EQ(client.Connect(), c.connected);
  EXPECT_EQ(client.Connected(), c.connected);
  EXPECT_EQ(channel.activations, c.activations);
  EXPECT_EQ(host.started, c.started_from_folder ? std::vector<std::string>{host.folder + "/kavrel"}
                                                : std::vector<std::string>{});
  EXPECT_EQ(channel.calls.size(), c.probes);
  for (const std::string& call : channel.calls) EXPECT_EQ(call, "Validate_Verse_Range(Matt 1:1)");
  // Each try after the first waits 100 ms, never longer, and never without a pause.
  for (size_t i = 1; i < channel.call_times.size(); ++i)
    EXPECT_EQ(channel.call_times[i] - channel.call_times[i - 1], 100) << i;
  EXPECT_EQ(host.errors, std::vector<std::string>(c.errors, Text(MSG_NO_AUTOMATION)));
}

std::vector<TChannel_Answer> busy_then(size_t busy, TChannel_Answer last) {
  std::vector<TChannel_Answer> answers(busy, answered(kMain_Program_Busy));
  answers.push_back(last);
  return answers;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Main_Program_Connect,
    testing::Values(
        // Running: nothing is started, not even the lock probe's start.
        Connect_Case{"running", true, false, false, true, {answered(1)}, true, 0, false, 1, 0},
        // Running but still making its main window: -2 three times, then an answer.
        Connect_Case{"busy", true, false, false, false, busy_then(3, answered(0)), true, 0, false, 4, 0},
        // Not running: the service file starts it; its name comes after two tries.
        Connect_Case{"activated", false, false, true, true, {kNo_Service, kNo_Service, answered(1)}, true, 1, false, 3, 0},
        // No service file: "kavrel" of the program folder, by its full path.
        Connect_Case{"from_folder", false, false, false, true, busy_then(2, answered(1)), true, 1, true, 3, 0},
        // Starting already (it holds its lock): nothing more is started, its name is waited for.
        Connect_Case{"starting", false, true, false, true, {kNo_Service, answered(1)}, true, 0, false, 2, 0},
        // Nothing to start: message 34 at once, no call.
        Connect_Case{"nothing", false, false, false, false, {answered(1)}, false, 1, false, 0, 1},
        // A running program's name that went away answers no service: no waiting.
        Connect_Case{"gone", true, false, false, false, {kNo_Service}, false, 0, false, 1, 1},
        // The probe itself fails.
        Connect_Case{"failed", true, false, false, false, {kFailed}, false, 0, false, 1, 1},
        // Busy for ever: tries at 0, 100, ... 30000 ms, then message 34.
        Connect_Case{"busy_for_ever", true, false, false, false, {answered(kMain_Program_Busy)}, false, 0, false, 301, 1}),
    [](const testing::TestParamInfo<Connect_Case>& info) { return std::string(info.param.name); });

TEST(Main_Program_Client, AFailedConnectionIsTriedAgainByTheNextActionAndAKeptOneIsNot) {
  Tscripted_channel channel;
  Tscripted_host host;
  platform::TempRoot root;
  host.folder = folder_with_kavrel(root, false);
  TMain_Program_Client client(channel, host);

  // No service and nothing to start: each action shows message 34 once and calls nothing more.
  EXPECT_EQ(client.Get_Bible_Text("John 3:16"), std::nullopt);
  EXPECT_FALSE(client.Set_Topic_To_View("Faith"));
  EXPECT_EQ(host.errors.size(), 2u);
  EXPECT_EQ(channel.activations, 2);
  EXPECT_TRUE(channel.calls.empty());
  // Closing the window never connects.
  client.Close_All_Windows();
  EXPECT_TRUE(channel.calls.empty());

  // The main program is there now: one probe, then every method over the kept connection.
  channel.running = true;
  EXPECT_EQ(client.Get_Bible_Text("John 3:16"), "Get_Bible_Text:John 3:16");
  EXPECT_EQ(client.Validate_Verse_Range("John 3"), 7);
  EXPECT_TRUE(client.Set_Bible_Text_To_View("John 3"));
  EXPECT_EQ(client.Get_Topic("Faith"), "Get_Topic:Faith");
  EXPECT_TRUE(client.Set_Topic_To_View("Faith"));
  client.Close_All_Windows();
  EXPECT_EQ(channel.calls, (std::vector<std::string>{
                               "Validate_Verse_Range(Matt 1:1)", "Get_Bible_Text(John 3:16)",
                               "Validate_Verse_Range(John 3)", "Set_Bible_Text_To_View(John 3)",
                               "Get_Topic(Faith)", "Set_Topic_To_View(Faith)", "CloseAllWindows(-)"}));
  EXPECT_EQ(host.errors.size(), 2u);
}

TEST(Main_Program_Client, AMainProgramThatWentAwayIsConnectedAgainByTheNextAction) {
  Tscripted_channel channel;
  Tscripted_host host;
  platform::TempRoot root;
  host.folder = folder_with_kavrel(root, false);
  channel.running = true;
  TMain_Program_Client client(channel, host);
  ASSERT_TRUE(client.Connect());

  // The call finds no service: nothing shown, the connection dropped.
  channel.probe_answers = {kNo_Service};
  EXPECT_EQ(client.Validate_Verse_Range("John 3"), std::nullopt);
  EXPECT_FALSE(client.Connected());
  EXPECT_TRUE(host.errors.empty());
  // The next action connects again (and it is back).
  channel.probe_answers = {answered(5)};
  EXPECT_EQ(client.Validate_Verse_Range("John 3"), 5);
  EXPECT_TRUE(client.Connected());
  EXPECT_EQ(channel.calls.size(), 4u);
}

TEST(Main_Program_Reference, ThePlanLinesLabelIsDroppedAndTheSongOfSolomonShortened) {
  const struct {
    const char* line;  // UTF-8, "–" for 0x96
    const char* sent;
  } cases[] = {
      {"_ Day 12 –––– Song of Solomon 1:1 - 2:3", "Song 1:1 - 2:3"},
      {"_ –––––––––––  Song of Solomon 1:1 - 2:3", "Song  1:1 - 2:3"},
      {"† Day 3 ––––– John 3", "John 3"},
      {"_ 6/20/96 ––––– Ruth 1:1 - 2:5", "Ruth 1:1 - 2:5"},
      {"_ Day 1000 – Song of Solomon 8", "Song 8"},
      {"no label at all", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8(Main_Program_Reference(cp(c.line))), c.sent) << c.line;
}

}  // namespace
