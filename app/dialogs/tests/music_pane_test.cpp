// The music pane's pieces that stand alone: the elapsed-time text, the shuffle order and the
// clearing of song files that a killed program left in the temporary folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "app_dialogs/music_pane.h"

namespace {

using app_dialogs::Music_Shuffle_Order;
using app_dialogs::Music_Time_Text;

// Whole seconds round up; hours stand unpadded before two-digit minutes and seconds.
TEST(MusicPane, TimeTextRoundsUpToWholeSeconds) {
  struct Case {
    int64_t milliseconds;
    const char* text;
  } cases[] = {{0, "0:00:00"},       {1, "0:00:01"},        {999, "0:00:01"},     {1000, "0:00:01"},
               {1001, "0:00:02"},    {59999, "0:01:00"},    {600000, "0:10:00"},  {3599001, "1:00:00"},
               {3723000, "1:02:03"}, {36000000, "10:00:00"}, {-5, "0:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(Music_Time_Text(c.milliseconds), c.text) << c.milliseconds;
}

// Every song comes once; the orders differ from run to run of the generator, and every song
// can come first (last entry) in a fair share of orders.
TEST(MusicPane, ShuffleOrderTakesEverySongOnceInRandomOrder) {
  std::mt19937 random(7);
  EXPECT_TRUE(Music_Shuffle_Order(0, random).empty());
  EXPECT_EQ(Music_Shuffle_Order(1, random), std::vector<int32_t>{0});
  std::set<std::vector<int32_t>> orders;
  int32_t first[5] = {};
  for (int32_t run = 0; run < 1000; ++run) {
    std::vector<int32_t> order = Music_Shuffle_Order(5, random);
    orders.insert(order);
    ++first[order.back()];
    std::sort(order.begin(), order.end());
    ASSERT_EQ(order, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  }
  EXPECT_GT(orders.size(), 100u);
  for (int32_t count : first) EXPECT_GT(count, 120) << "a song comes first too seldom";
}

// Files named after a process that has ended go, a killed one whose parent has not reaped it yet
// (a zombie) as well; those of running processes (this one, the parent) and files of other names
// stay.
TEST(MusicPane, OrphanedSongFilesOfEndedProcessesAreRemoved) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("music_pane_test_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const pid_t zombie = ::fork();
  if (zombie == 0) ::_exit(0);
  ASSERT_GT(zombie, 0);
  // Until it is reaped the ended child stays in the process table.
  for (int i = 0; i < 200; ++i) {
    std::ifstream stat("/proc/" + std::to_string(zombie) + "/stat");
    std::string line;
    std::getline(stat, line);
    if (line.find(") Z") != std::string::npos) break;
    ::usleep(10000);
  }
  const std::string ended = "VLDR" + std::to_string(child) + "-", own = "VLDR" + std::to_string(::getpid()) + "-",
                    parent = "VLDR" + std::to_string(::getppid()) + "-";
  const std::vector<std::string> gone = {ended + "a1b2c3.TMP", ended + "a1b2c3.mid", ended + "a1b2c3.wav",
                                         "VLDR" + std::to_string(zombie) + "-q9.mid"};
  const std::vector<std::string> kept = {own + "x.TMP", parent + "y.mid", "VLDR.TMP", "VLDRx-1.mid", "notes.txt",
                                         "VLDR-1.TMP"};
  for (const std::string& name : gone) std::ofstream(folder / name) << "song";
  for (const std::string& name : kept) std::ofstream(folder / name) << "other";
  app_dialogs::Remove_Orphaned_Song_Files(folder.string() + "/");
  ::waitpid(zombie, nullptr, 0);
  for (const std::string& name : gone) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
  fs::remove_all(folder);
}

}  // namespace
