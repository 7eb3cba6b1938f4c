// Static works that a start lists from the cache's registration record and opens when they are
// first used: the list a later start gives is the first start's, a work damaged in place is
// reported with the start's message when first used, a file that changed is opened at the start
// again, a settings work made anew still learns every work's types, and a registration record
// that does not hold together is never trusted.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_store/engine_globals.h"
#include "engine_store/memory_budget.h"
#include "engine_store/reference_work_manager.h"
#include "engine_store/static_reference_work.h"
#include "kvutil/strtable.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "platform/loader.h"
#include "platform/paths.h"
#include "section_ids/section_ids.h"
#include "work_files.h"

namespace {

constexpr const char* UNREADABLE =
    "The file cannot be read as a static work: it is cut short or damaged, or cannot be read.";

std::string native(const std::string& windows_path) { return platform::resolve_path(windows_path); }

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string startup_log() {
  std::string text;
  platform::read_whole_file(native("C:\\vldrinit.log"), text);
  return text;
}

// Writes the bytes over the file and gives it back the last-write time it had.
void overwrite_keeping_time(const std::string& path, const std::string& bytes) {
  struct stat before {};
  ASSERT_EQ(0, ::stat(path.c_str(), &before));
  ASSERT_TRUE(platform::write_whole_file(path, bytes));
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, 0));
}

class UnopenedWorks : public ::testing::Test {
 protected:
  UnopenedWorks() {
    for (int32_t account = 0; account < 4; ++account) Set_File_Space(account, INT32_MAX);
    platform::create_directories(native("C:\\A"));
    PersistentDataManager->set_reference_work_path("C:\\A");
  }
  // Three static works (one switched off) and the study notes.
  void make_works() {
    ASSERT_TRUE(make_static_work("C:\\A\\Aaa", "Aaa work", "Aaa"));
    ASSERT_TRUE(make_static_work("C:\\A\\Bbb", "Bbb work", "Bbb"));
    ASSERT_TRUE(make_static_work("C:\\A\\Off", "Switched off", "Off"));
    ASSERT_FALSE(create_named("C:\\A\\Veldrin.KDR", "Study notes", "VELdrin").empty());
    PersistentDataManager->set_reference_work_active("|Off|Switched off", false);
    ReferenceWorkManager->close_all_reference_works();
  }
  // A new process's engine starting over the folder: the global objects made anew (the cache
  // saved and read again) and the manager's start.
  void start() {
    env.free_globals();
    env.build_globals();
    for (int32_t account = 0; account < 4; ++account) Set_File_Space(account, INT32_MAX);
    env.logger.lines.clear();
    platform::delete_file(native("C:\\vldrinit.log"));
    ReferenceWorkManager->initialize(false);
  }
  // A start that opens every work: the settings work made before, cache.dat removed (the cache
  // is made anew from the works, and keeps their registrations).
  void start_opening_all() {
    start();
    env.free_globals();
    platform::delete_file(native("C:\\A\\cache.dat"));
    start();
  }
  Treference_work_manager& manager() { return *ReferenceWorkManager; }
  // What a caller is told of each registered work, and the answers of count and find.
  std::vector<std::string> listing() {
    std::vector<std::string> out;
    for (uint32_t id = 0; id < manager().count(); ++id) {
      const std::string brief = manager().short_name(id), full = manager().full_name(id);
      out.push_back(std::to_string(id) + " " + brief + " | " + full + " | " + manager().entry(id).file_name +
                    (manager().is_static_reference_work(id) ? " static" : " dynamic") + " find " +
                    std::to_string(manager().index(brief.c_str())) + "," +
                    std::to_string(manager().index(full.c_str())));
    }
    out.push_back("count " + std::to_string(manager().api_count()));
    return out;
  }
  uint32_t id_of(const char* name) { return manager().index(name); }
  bool opened(const char* name) { return manager().entry(id_of(name)).open; }

  Tengine_test_environment env;
};

TEST_F(UnopenedWorks, ALaterStartListsTheSameWorksAndOpensEachWhenFirstUsed) {
  make_works();
  start_opening_all();
  const std::vector<std::string> first = listing();
  const std::vector<std::string> first_log = env.logger.lines;
  for (const char* name : {"Aaa", "Bbb", "VELdrin", "Settings"}) EXPECT_TRUE(opened(name)) << name;

  start();
  EXPECT_EQ(first, listing());
  // The switched-off work is left out with the same notice.
  EXPECT_EQ(first_log, env.logger.lines);
  EXPECT_TRUE(contains(env.logger.lines, "1|C:\\A\\Off.KSR|The work is switched off."));
  EXPECT_FALSE(opened("Aaa"));
  EXPECT_FALSE(opened("Bbb"));
  EXPECT_TRUE(opened("VELdrin"));
  EXPECT_TRUE(opened("Settings"));

  // The first use opens that work alone, and it reads as it did.
  const Treference_work bbb(id_of("Bbb"));
  EXPECT_TRUE(bbb.has_section(SECTION_GENERAL_TEXT));
  EXPECT_TRUE(opened("Bbb"));
  EXPECT_FALSE(opened("Aaa"));
  Tscoped_blob text;
  ASSERT_TRUE(bbb.read(SECTION_GENERAL_TEXT, 0, text.get()));
  EXPECT_EQ("General text", text.text());
  EXPECT_EQ(first, listing());
}

// A file damaged without a change of size or last-write time is listed as before; its first use
// reports it as the start reports a work it leaves out (once), and every use raises.
TEST_F(UnopenedWorks, AWorkDamagedInPlaceIsReportedWhenFirstUsed) {
  make_works();
  start_opening_all();
  const std::vector<std::string> first = listing();
  std::string good;
  ASSERT_TRUE(platform::read_whole_file(native("C:\\A\\Aaa.KSR"), good));
  std::string past_end = good;
  platform::put_le32(reinterpret_cast<uint8_t*>(past_end.data()) + 4, uint32_t(good.size()));
  const struct {
    const char* damage;
    std::string bytes;
  } cases[] = {
      {"a header whose count word is not the format's", std::string("\x5B\0\0\0", 4) + good.substr(4)},
      {"a section table that ends past the file", past_end},
      {"not a work at all", std::string(good.size(), 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    ASSERT_TRUE(platform::write_whole_file(native("C:\\A\\Aaa.KSR"), good));
    start();  // opens the restored file and keeps its registration
    overwrite_keeping_time(native("C:\\A\\Aaa.KSR"), c.bytes);
    start();
    EXPECT_EQ(first, listing());
    EXPECT_FALSE(contains(env.logger.lines, std::string("7|C:\\A\\Aaa.KSR|") + UNREADABLE));
    const Treference_work aaa(id_of("Aaa"));
    for (int use = 0; use < 2; ++use) {
      Tdll_exception::clear();
      EXPECT_THROW(aaa.has_section(SECTION_GENERAL_TEXT), Xinvalid_data);
      const std::string message = Tdll_exception::error_message();
      EXPECT_EQ(native("C:\\A\\Aaa.KSR") + ": " + UNREADABLE, message.substr(message.rfind('\n') + 1));
    }
    EXPECT_EQ(1, std::count(env.logger.lines.begin(), env.logger.lines.end(),
                            std::string("7|C:\\A\\Aaa.KSR|") + UNREADABLE));
    EXPECT_NE(startup_log().find(native("C:\\A\\Aaa.KSR") + "|" + UNREADABLE), std::string::npos);
    // The other works are untouched by it.
    EXPECT_TRUE(Treference_work(id_of("Bbb")).has_section(SECTION_GENERAL_TEXT));
  }
}

// The same damage written as a change of the file (a new last-write time) is found by the start,
// which leaves the work out as it always did.
TEST_F(UnopenedWorks, AChangedFileIsOpenedByTheStart) {
  make_works();
  start();
  std::string good;
  ASSERT_TRUE(platform::read_whole_file(native("C:\\A\\Aaa.KSR"), good));
  ASSERT_TRUE(platform::write_whole_file(native("C:\\A\\Aaa.KSR"), std::string("\x5B\0\0\0", 4) + good.substr(4)));
  struct stat now {};
  ASSERT_EQ(0, ::stat(native("C:\\A\\Aaa.KSR").c_str(), &now));
  // A last-write time surely unlike the one the registration was kept for.
  const struct timespec times[2] = {now.st_atim, {now.st_mtim.tv_sec + 5, 0}};
  ASSERT_EQ(0, ::utimensat(AT_FDCWD, native("C:\\A\\Aaa.KSR").c_str(), times, 0));
  start();
  EXPECT_EQ(NO_REFERENCE_WORK, id_of("Aaa"));
  EXPECT_TRUE(contains(env.logger.lines, std::string("7|C:\\A\\Aaa.KSR|") + UNREADABLE));
  EXPECT_FALSE(opened("Bbb"));
}

// A settings work made anew (the old one removed) learns the types of the works the start did
// not open, as it learns those of works it opens.
TEST_F(UnopenedWorks, ASettingsWorkMadeAnewLearnsTheTypesOfUnopenedWorks) {
  make_works();
  start();
  auto paragraph_types = [] {
    std::vector<std::string> out;
    Tstrtable_base* names = SettingsReferenceWork->string_table(SECTION_PARAGRAPH_TYPE_NAMES);
    for (uint32_t i = 0; names && i < names->count(); ++i) out.emplace_back((*names)[i]);
    return out;
  };
  const std::vector<std::string> learnt = paragraph_types();
  ASSERT_TRUE(std::find(learnt.begin(), learnt.end(), "Body") != learnt.end());
  start();
  EXPECT_FALSE(opened("Aaa"));
  env.free_globals();
  ASSERT_TRUE(platform::delete_file(native("C:\\A\\Settings.KDR")));
  start();
  EXPECT_EQ(learnt, paragraph_types());
}

// The cache knows a file by its canonical name: a work in a search folder reached through a link,
// or whose file is a link, is known to a later start all the same.
TEST_F(UnopenedWorks, WorksReachedThroughLinksAreKnownToALaterStart) {
  make_works();
  platform::create_directories(native("C:\\Real"));
  ASSERT_TRUE(make_static_work("C:\\Real\\Linked", "Linked work", "Linked"));
  ASSERT_TRUE(platform::rename_file(native("C:\\A\\Bbb.KSR"), native("C:\\Real\\Bbb.KSR")));
  ASSERT_EQ(0, ::symlink(native("C:\\Real\\Bbb.KSR").c_str(), (native("C:\\A") + "/Bbb.KSR").c_str()));
  ASSERT_EQ(0, ::symlink(native("C:\\Real").c_str(), (std::filesystem::path(native("C:\\Real")).parent_path() / "Via").c_str()));
  PersistentDataManager->set_reference_work_path("C:\\A;C:\\Via");
  start_opening_all();
  const std::vector<std::string> first = listing();
  ASSERT_NE(NO_REFERENCE_WORK, id_of("Linked"));
  start();
  EXPECT_EQ(first, listing());
  for (const char* name : {"Aaa", "Bbb", "Linked"}) EXPECT_FALSE(opened(name)) << name;
  EXPECT_TRUE(Treference_work(id_of("Linked")).has_section(SECTION_GENERAL_TEXT));
  EXPECT_TRUE(Treference_work(id_of("Bbb")).has_section(SECTION_GENERAL_TEXT));
}

// The registration record is outside input: one that does not hold together is not used, and
// the start opens the work instead.
TEST_F(UnopenedWorks, ARegistrationRecordThatDoesNotHoldTogetherIsNotUsed) {
  make_works();
  start_opening_all();
  const std::vector<std::string> first = listing();
  const uint32_t entry =
      static_cast<Tstatic_reference_work*>(manager().get(id_of("Aaa")))->get_cache_id();
  env.free_globals();
  const std::string cache = native("C:\\A\\cache.dat");
  std::string kept;
  {
    platform::LibraryHandle kvx = platform::load_library("Kvx.DLL");
    auto open = platform::get_proc<TOpen_DB>(kvx, OPEN_DB_EXPORT);
    TUEC status{0, 0};
    TKavrel_DB* db = open(cache.c_str(), 0, &status);
    ASSERT_TRUE(db && status.Code == 0);
    const int32_t size = db->Record_Size(int32_t(entry + 1), 0x10000);
    ASSERT_GT(size, 0);
    kept.resize(size_t(size));
    db->Read(int32_t(entry + 1), 0x10000, kept.data(), size);
    db->Terminate();
    platform::free_library(kvx);
  }
  // The layout: stamp (12), required flag and bytes (4), topic count (4), the names.
  std::string many_types = kept;
  const size_t types = kept.find('\0', kept.find('\0', 20) + 1) + 1;
  platform::put_le32(reinterpret_cast<uint8_t*>(many_types.data()) + types, 0x7FFFFFFFu);
  std::string flag = kept;
  flag[12] = 2;
  const struct {
    const char* damage;
    std::string bytes;
  } cases[] = {
      {"cut short by a byte", kept.substr(0, kept.size() - 1)},
      {"a byte too many", kept + 'x'},
      {"a name count past the record", many_types},
      {"a required flag neither 0 nor 1", flag},
      {"a stamp of another file", std::string(4, '\x7F') + kept.substr(4)},
      {"empty", std::string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    {
      platform::LibraryHandle kvx = platform::load_library("Kvx.DLL");
      auto open = platform::get_proc<TOpen_DB>(kvx, OPEN_DB_EXPORT);
      TUEC status{0, 0};
      TKavrel_DB* db = open(cache.c_str(), 0, &status);
      ASSERT_TRUE(db && status.Code == 0);
      db->Update(int32_t(entry + 1), 0x10000, c.bytes.data(), int32_t(c.bytes.size()));
      db->Terminate();
      platform::free_library(kvx);
    }
    start();
    EXPECT_EQ(first, listing());
    EXPECT_TRUE(opened("Aaa"));
    env.free_globals();
  }
}

}  // namespace
