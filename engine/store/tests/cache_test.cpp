// The reference-work cache: cache.dat made and seeded on the first use, its clean marker, entries
// rebuilt when a file changes, a cache left by a killed process or of another version made anew,
// separate entries for two files of one base name, and the search index's scan remembered for
// the index file as it stands.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "dTools/spblbarr.h"
#include "engine_store/cache.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/presearch.h"
#include "engine_store/presearch_database.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "engine_store/static_reference_work.h"
#include "kvpdm/regdata.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "platform/loader.h"
#include "platform/paths.h"
#include "work_files.h"

namespace {

// cache.dat opened directly through the Kvx library.
class Cache_file {
 public:
  explicit Cache_file(const std::string& path) {
    library = platform::load_library("Kvx.DLL");
    auto open = platform::get_proc<TOpen_DB>(library, OPEN_DB_EXPORT);
    TUEC status{0, 0};
    db = open ? open(path.c_str(), 0, &status) : nullptr;
    if (db && status.Code != 0) {
      db->Terminate();
      db = nullptr;
    }
  }
  ~Cache_file() {
    if (db) db->Terminate();
    if (library) platform::free_library(library);
  }
  std::string record(int32_t section, int32_t key) {
    const int32_t size = db ? db->Record_Size(section, key) : -1;
    if (size < 0) return "<none>";
    std::string out(size_t(size), '\0');
    db->Read(section, key, out.data(), size);
    return out;
  }
  uint32_t word(int32_t section, int32_t key) {
    const std::string bytes = record(section, key);
    return bytes.size() >= 4 ? platform::get_le32(bytes.data()) : 0xDEADBEEFu;
  }
  void set_word(int32_t section, int32_t key, uint32_t value) {
    const std::string bytes = word_bytes({value});
    db->Update(section, key, bytes.data(), 4);
  }
  TKavrel_DB* db = nullptr;
  platform::LibraryHandle library = nullptr;
};

// The identity and times of the file as its open descriptor gives them.
dTools::file_identity identity_of_file(const std::string& path) {
  dTools::file_identity out;
  const int fd = ::open(path.c_str(), O_RDONLY);
  EXPECT_GE(fd, 0) << path;
  if (fd >= 0) {
    EXPECT_TRUE(dTools::identity_of(fd, out)) << path;
    ::close(fd);
  }
  return out;
}

struct stat status_of(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(0, ::stat(path.c_str(), &status)) << path;
  return status;
}

// Whether the file's last change lies far enough back for a scan of it to be remembered (one of
// a file changed just before is not).
bool settled(const std::string& path) {
  const struct stat status = status_of(path);
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  const int64_t due = int64_t(status.st_ctim.tv_sec) + dTools::SETTLED_SECONDS;
  return due < now.tv_sec || (due == now.tv_sec && status.st_ctim.tv_nsec <= now.tv_nsec);
}

void wait_until_settled(const std::string& path) {
  while (!settled(path)) ::usleep(20000);
}

// Writes the bytes over the file's own at the offset, in place (the file keeps its inode).
void write_in_place(const std::string& path, uint32_t offset, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0) << path;
  EXPECT_EQ(ssize_t(bytes.size()), ::pwrite(fd, bytes.data(), bytes.size(), off_t(offset)));
  ::close(fd);
}

// Sets the file's access and last-write times (its last-change time moves to now).
void set_times(const std::string& path, const struct stat& to) {
  const timespec times[2] = {to.st_atim, to.st_mtim};
  ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, 0)) << path;
}

// The first entry of the blob array's index (a record of the lowest section, a text section)
// pointed into the header: damage that only the scan of the index finds when the index opens,
// since the lookups the opening makes (the marker section's records) do not go near it.
void damage_first_index_entry(const std::string& path, uint32_t position = 8) {
  write_in_place(path, 8 + 8, word_bytes({position}));
}

class CacheTest : public ::testing::Test {
 protected:
  std::string cache_dat() const { return env.works() + "/cache.dat"; }
  // Builds folder/NAME.KSR holding Bible text at the given keys.
  void make_static(const std::string& folder, const std::string& name, std::vector<uint32_t> keys,
                   const std::vector<std::string>& topics = {}) {
    std::filesystem::create_directories(folder);
    const std::string base = folder + "/" + name;
    {
      Treference_work work = install_dynamic(base + ".KDR");
      for (uint32_t k : keys) work.write(SECTION_BIBLE_TEXT, k, "text", 4);
      for (size_t i = 0; i < topics.size(); ++i) {
        work.string_table(SECTION_TOPIC_NAMES)->add(topics[i].c_str());
        work.write(SECTION_TOPIC_TEXT, uint32_t(i), "about", 5);
      }
      work.flush_string_tables();
      mark_optimized(work);
      ReferenceWorkManager->close_all_reference_works();
    }
    Trecording_status status;
    ASSERT_TRUE(build(base, status)) << ::testing::PrintToString(status.lines);
  }
  uint32_t open_static(const std::string& path) {
    Treference_work work = install_file(path);
    return work.is_valid() ? static_cast<Tstatic_reference_work*>(work.r())->get_cache_id() : NO_KEY;
  }
  std::vector<uint32_t> section_list(const std::string& path) {
    Treference_work work = install_file(path);
    Tscoped_blob list;
    work.read(SECTION_GENERAL_DATA, GD_SECTION_LIST, list.get());
    return decode_codes(list.get());
  }
  // Whether the topic-name library is loaded in this process.
  static bool topic_library_loaded() {
    void* handle = dlopen((build_folder() + "/lib/libatd.so").c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
  }
  // Builds folder/NAME.KSR and its search index NAME.KIX; the index file's native path.
  std::string make_indexed(const std::string& name) {
    make_static(env.works(), name, {0, 1, 2});
    Trecording_status status;
    {
      presearch tool((env.works() + "/" + name).c_str(), &status);
      EXPECT_TRUE(tool.succeeded()) << ::testing::PrintToString(status.lines);
    }
    return platform::resolve_path(env.works() + "/" + name + ".KIX");
  }
  // Opens the work with its index beside it: whether the work uses the index, the index's error
  // code, and the work's cache id.
  std::tuple<bool, uint32_t, uint32_t> open_indexed(const std::string& name) {
    const std::string base = platform::resolve_path(env.works() + "/" + name);
    Tstatic_reference_work work((base + ".KSR").c_str(), (base + ".KIX").c_str());
    const bool used = work.has_presearch_data();
    const uint32_t code = work.presearch_data() ? work.presearch_data()->get_last_error().Code : 99u;
    return {used, code, work.get_cache_id()};
  }
  // Unloads and loads the engine's global objects, as a new start of the engine does.
  void restart() {
    env.free_globals();
    env.build_globals();
  }
  Tengine_test_environment env;
};

TEST_F(CacheTest, FirstUseCreatesAndSeeds) {
  // A kavrel.dat whose seeded topics are ABRAHAM and MOSES (record 6, the last record).
  std::vector<uint8_t> dat = platform::read_file_bytes(build_folder() + "/data/kavrel.dat");
  ASSERT_GT(dat.size(), 40u);
  const uint32_t n = platform::le32(dat, 0);
  ASSERT_EQ(8u, n);
  const uint32_t data = 4 * n, start6 = platform::le32(dat, 4 + 4 * 5);
  const std::string topics = "\xB7" "ABRAHAM" "\xB7" "MOSES";
  dat.resize(data + start6);
  dat.insert(dat.end(), topics.begin(), topics.end());
  dat.push_back(0);
  platform::put_le32(dat.data() + 4 + 4 * 6, uint32_t(dat.size() - data));
  std::filesystem::create_directories(env.path("seeded"));
  platform::write_file_bytes(env.path("seeded/kavrel.dat"), dat);
  env.free_globals();
  Tregdata_base* settings = _create_regdata(1, "", env.path("VAK.DAT").c_str());
  settings->write_string("\\Kavrel", "Persistent Data Path", env.path("seeded").c_str());
  settings->DestroySelf();
  env.build_globals();

  ASSERT_FALSE(platform::file_exists(cache_dat()));
  TTopic_Database* names = nullptr;
  uint32_t last_seeded = 0;
  Cache->get_topic_info(names, last_seeded);
  ASSERT_NE(names, nullptr);
  EXPECT_TRUE(platform::file_exists(cache_dat()));
  EXPECT_EQ(2u, names->Count());
  EXPECT_EQ(1u, last_seeded);
  EXPECT_STREQ("MOSES", names->Fast_Get_ID(1)->Get_Name());
  env.free_globals();
  Cache_file file(cache_dat());
  EXPECT_EQ(CACHE_VERSION, file.word(0, 9));
  EXPECT_EQ(1u, file.word(0, 4));
}

// An engine of another process has cache.dat open, in the middle of its changes (marker 0): this
// engine neither reads it nor makes it anew under that engine, and keeps its entries in memory;
// its works open as they do with the cache to themselves.
TEST_F(CacheTest, ACacheInUseElsewhereIsLeftToItsWriter) {
  make_static(env.works(), "Alpha", {0, 1}, {"ZION", "SALEM"});
  restart();
  const std::string alpha = env.works() + "/Alpha.KSR";
  const std::vector<uint32_t> sections = section_list(alpha);
  ASSERT_FALSE(sections.empty());
  env.free_globals();
  Cache_file other(cache_dat());
  ASSERT_NE(other.db, nullptr);
  other.set_word(0, 8, 0);
  const std::vector<uint8_t> held = platform::read_file_bytes(cache_dat());
  env.build_globals();
  EXPECT_NE(open_static(alpha), NO_KEY);
  EXPECT_EQ(section_list(alpha), sections);
  env.free_globals();
  EXPECT_TRUE(platform::read_file_bytes(cache_dat()) == held);
  EXPECT_EQ(other.word(0, 8), 0u);
  env.build_globals();
}

TEST_F(CacheTest, MarkerAndRebuiltEntries) {
  make_static(env.works(), "Alpha", {0, 1}, {"ZION", "SALEM"});
  make_static(env.works(), "Beta", {0});
  restart();
  EXPECT_EQ(0u, open_static(env.works() + "/Alpha.KSR"));
  EXPECT_EQ(1u, open_static(env.works() + "/Beta.KSR"));
  restart();  // an unload: the manager closes the works, then the cache saves and marks
  {
    Cache_file file(cache_dat());
    EXPECT_EQ(0xFFFFFFFFu, file.word(0, 8));
    EXPECT_EQ(encode_codes({1, 10, 40, 41}), file.record(1, GD_SECTION_LIST));
    EXPECT_EQ(encode_codes({0, 1, 0xFFFFFFFFu}), file.record(1, GD_TOPIC_TEXT_KEYS));
    EXPECT_EQ(std::string("\1ZION\1SALEM\0", 12), file.record(0, 2));
    EXPECT_EQ(encode_codes({0, 1}), file.record(1, GD_GLOBAL_TOPIC_IDS));
  }
  // A clean cache keeps its entries and names: the same ids come back.
  EXPECT_EQ(1u, open_static(env.works() + "/Beta.KSR"));
  TTopic_Database* names = nullptr;
  uint32_t last_seeded = 0;
  Cache->get_topic_info(names, last_seeded);
  EXPECT_EQ(2u, names->Count());

  // A touched file's entry is computed again, under the same id.
  make_static(env.works(), "Beta", {0, 5}, {"ZION"});
  restart();
  EXPECT_EQ((std::vector<uint32_t>{1, 10, 40, 41}), section_list(env.works() + "/Beta.KSR"));
  EXPECT_EQ(1u, open_static(env.works() + "/Beta.KSR"));
  restart();

  // A process killed while its cache holds unsaved entries leaves the marker 0, and the next
  // start makes the cache anew: Beta is the first entry then.
  make_static(env.works(), "Gamma", {0});
  restart();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    open_static(env.works() + "/Gamma.KSR");  // a new entry: the cache is changed
    _exit(open_static(env.works() + "/Gamma.KSR") == 2 ? 0 : 1);
  }
  int exit_status = -1;
  waitpid(child, &exit_status, 0);
  EXPECT_EQ(0, exit_status);
  restart();
  {
    Cache_file file(cache_dat());
    EXPECT_EQ(0u, file.word(0, 8));
  }
  EXPECT_EQ(0u, open_static(env.works() + "/Beta.KSR"));
  restart();
  // So is a cache of another version.
  {
    Cache_file file(cache_dat());
    file.set_word(0, 9, 200);
  }
  restart();
  EXPECT_EQ(0u, open_static(env.works() + "/Alpha.KSR"));
  restart();
  {
    Cache_file file(cache_dat());
    EXPECT_EQ(CACHE_VERSION, file.word(0, 9));
  }
}

// The topic-name library is loaded when topics are first needed: a start over works without
// topics never loads it, nor does a start that only reads the entries of a cache.dat whose stored
// names hold topics (they are checked without it). A damaged list of names still makes the cache
// anew before any entry is handed out.
TEST_F(CacheTest, TheTopicLibraryLoadsWhenTopicsAreFirstNeeded) {
  make_static(env.works(), "Plain", {0});
  restart();
  ASSERT_FALSE(topic_library_loaded());
  EXPECT_EQ(0u, open_static(env.works() + "/Plain.KSR"));  // a new entry, without topics
  EXPECT_FALSE(topic_library_loaded());
  TTopic_Database* names = nullptr;
  uint32_t last_seeded = 0;
  Cache->get_topic_info(names, last_seeded);
  EXPECT_NE(names, nullptr);
  EXPECT_TRUE(topic_library_loaded());
  restart();
  EXPECT_EQ(0u, open_static(env.works() + "/Plain.KSR"));  // a kept entry
  EXPECT_FALSE(topic_library_loaded());

  make_static(env.works(), "Alpha", {0}, {"ZION", "SALEM"});
  restart();
  EXPECT_EQ(1u, open_static(env.works() + "/Alpha.KSR"));  // its names become topics
  EXPECT_TRUE(topic_library_loaded());
  restart();
  EXPECT_EQ(0u, open_static(env.works() + "/Plain.KSR"));
  EXPECT_FALSE(topic_library_loaded());  // the stored names were checked without it
  Cache->get_topic_info(names, last_seeded);
  ASSERT_NE(names, nullptr);
  EXPECT_TRUE(topic_library_loaded());
  EXPECT_STREQ("SALEM", names->Fast_Get_ID(names->Count() - 1)->Get_Name());
  restart();
  {
    // A name twice: the stored topic ids no longer agree with the names.
    Cache_file file(cache_dat());
    const std::string damaged("\1ZION\1ZION\0", 12);
    file.db->Update(0, 2, damaged.data(), int32_t(damaged.size()));
  }
  restart();
  EXPECT_EQ(0u, open_static(env.works() + "/Alpha.KSR"));  // the cache was made anew first
  Cache->get_topic_info(names, last_seeded);
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(2u, names->Count());
  EXPECT_STREQ("SALEM", names->Fast_Get_ID(1)->Get_Name());
}

// The stored topic names are checked at the first use as filling the topic-name database from
// them would find them: a list whose names get the ids 0, 1, 2 ... in order keeps the cache and
// fills the database only when topics are asked for; a name empty or repeated (ASCII letters
// a-z compared without their case, other bytes as they are) makes the cache anew at once.
TEST_F(CacheTest, StoredTopicNamesAreCheckedBeforeTheCacheIsUsed) {
  std::string many, many_repeated;
  for (int i = 0; i < 5000; ++i) many += "\1NAME" + std::to_string(i);
  many_repeated = many + "\1name17";
  struct Case {
    const char* what;
    std::string record;
    uint32_t names;  // how many topics the database then holds; 0: the cache is made anew
  };
  const std::vector<Case> cases = {
      {"two names", std::string("\1ZION\1SALEM\0", 12), 2},
      {"another separator", std::string("\xB7ZION\xB7SALEM\0", 12), 2},
      {"no zero byte at the end", "\1ZION\1SALEM", 2},
      {"a repeat after the zero byte is not read", std::string("\1ZION\1SALEM\0\1ZION", 17), 2},
      {"letters outside a-z differ by their case", "\1Z\xC9ON\1Z\xE9ON", 2},
      {"5000 names", many, 5000},
      {"a name twice", std::string("\1ZION\1ZION\0", 11), 0},
      {"a name twice in other case", "\1ZION\1zion", 0},
      {"a long name twice, letters in other case",
       "\1JERUSALEM, THE HOLY CITY OF 1 KINGS\1SALEM\1Jerusalem, the holy City of 1 Kings", 0},
      {"long names differing in one byte past the eighth",
       "\1JERUSALEM, THE HOLY CITY\1JERUSALEM, THE HOLY CITz\1JERUSALEM, THE HOLY CITY!", 3},
      {"an empty name", "\1ZION\1\1SALEM", 0},
      {"an empty name at the end", "\1ZION\1SALEM\1", 0},
      {"the separator alone", std::string("\1\0", 2), 0},
      {"5000 names, then one of them in other case", many_repeated, 0},
  };
  make_static(env.works(), "Plain", {0});
  make_static(env.works(), "Alpha", {0}, {"ZION", "SALEM"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    env.free_globals();
    std::filesystem::remove(cache_dat());
    env.build_globals();
    ASSERT_EQ(0u, open_static(env.works() + "/Plain.KSR"));
    ASSERT_EQ(1u, open_static(env.works() + "/Alpha.KSR"));
    restart();
    {
      Cache_file file(cache_dat());
      ASSERT_EQ(0u, file.db->Update(0, 2, c.record.data(), int32_t(c.record.size())).Code);
    }
    restart();
    EXPECT_EQ(c.names == 0 ? 0u : 1u, open_static(env.works() + "/Alpha.KSR"));
    EXPECT_EQ(c.names == 0, topic_library_loaded());
    if (c.names == 0) continue;
    TTopic_Database* names = nullptr;
    uint32_t last_seeded = 0;
    Cache->get_topic_info(names, last_seeded);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(c.names, names->Count());
    EXPECT_EQ(1u, open_static(env.works() + "/Alpha.KSR"));
  }
}

TEST_F(CacheTest, SameBaseNameInTwoFolders) {
  make_static(env.path("works/A"), "abc", {0});
  make_static(env.path("works/B"), "abc", {0, 7});
  {
    Treference_work other = install_dynamic(env.path("works/B/abc.KDR"));
    other.write(SECTION_MAP_SCALE, 1, "1234", 4);
    mark_optimized(other);
    ReferenceWorkManager->close_all_reference_works();
    Trecording_status status;
    ASSERT_TRUE(build(env.path("works/B/abc"), status));
  }
  restart();
  const uint32_t a = open_static(env.path("works/A/abc.ksr"));
  const uint32_t b = open_static(env.path("works/B/abc.KSR"));
  EXPECT_NE(a, b);
  EXPECT_EQ((std::vector<uint32_t>{1, 10}), section_list(env.path("works/A/abc.KSR")));
  EXPECT_EQ((std::vector<uint32_t>{1, 10, 53}), section_list(env.path("works/B/abc.KSR")));
}

// A file in a folder reached through a link is known by where the link leads when it is opened:
// the link turned to another folder between two openings leads the second to the other folder's
// file and its own entry.
TEST_F(CacheTest, AFolderLinkTurnedElsewhereLeadsToTheOtherFolder) {
  make_static(env.path("works/A"), "abc", {0});
  make_static(env.path("works/B"), "abc", {0, 7});
  {
    Treference_work other = install_dynamic(env.path("works/B/abc.KDR"));
    other.write(SECTION_MAP_SCALE, 1, "1234", 4);
    mark_optimized(other);
    ReferenceWorkManager->close_all_reference_works();
    Trecording_status status;
    ASSERT_TRUE(build(env.path("works/B/abc"), status));
  }
  const std::string via = env.path("works/Via");
  ASSERT_EQ(0, ::symlink(env.path("works/A").c_str(), via.c_str()));
  restart();
  const uint32_t a = open_static(via + "/abc.KSR");
  EXPECT_EQ((std::vector<uint32_t>{1, 10}), section_list(via + "/abc.KSR"));
  ReferenceWorkManager->close_all_reference_works();
  ASSERT_EQ(0, ::unlink(via.c_str()));
  ASSERT_EQ(0, ::symlink(env.path("works/B").c_str(), via.c_str()));
  const uint32_t b = open_static(via + "/abc.KSR");
  EXPECT_NE(a, b);
  EXPECT_EQ((std::vector<uint32_t>{1, 10, 53}), section_list(via + "/abc.KSR"));
  ReferenceWorkManager->close_all_reference_works();
  EXPECT_EQ(a, open_static(env.path("works/A/abc.KSR")));
  ReferenceWorkManager->close_all_reference_works();
  EXPECT_EQ(b, open_static(env.path("works/B/abc.KSR")));
}

TEST_F(CacheTest, DamagedEntryTablesMakeANewCache) {
  make_static(env.works(), "Alpha", {0});
  make_static(env.works(), "Beta", {0});
  restart();
  open_static(env.works() + "/Alpha.KSR");
  EXPECT_EQ(1u, open_static(env.works() + "/Beta.KSR"));
  restart();
  {
    // The index of the entry names no longer agrees with the names.
    Cache_file file(cache_dat());
    const std::string bad = encode_codes({0, 1, 2, 3});
    file.db->Update(0, 1, bad.data(), int32_t(bad.size()));
  }
  restart();
  EXPECT_EQ(0u, open_static(env.works() + "/Beta.KSR"));
  EXPECT_EQ((std::vector<uint32_t>{1, 10}), section_list(env.works() + "/Beta.KSR"));
}

// A start killed between making cache.dat anew and its first writing open leaves an empty file:
// the next start makes the cache again without reporting it as a failure, and the rebuilt cache
// holds its version and serves the works.
TEST_F(CacheTest, AnEmptyCacheFileLeftByAKilledStartIsMadeAgainQuietly) {
  make_static(env.works(), "Alpha", {0});
  restart();
  EXPECT_EQ(0u, open_static(env.works() + "/Alpha.KSR"));
  env.free_globals();
  std::filesystem::resize_file(cache_dat(), 0);
  env.logger.lines.clear();
  env.build_globals();
  EXPECT_EQ(0u, open_static(env.works() + "/Alpha.KSR"));
  for (const std::string& line : env.logger.lines)
    EXPECT_NE(line.rfind(std::to_string(LOG_CACHE_FAILURE) + "|", 0), 0u) << line;
  env.free_globals();
  Cache_file file(cache_dat());
  EXPECT_EQ(CACHE_VERSION, file.word(0, 9));
}

// The search index's scan is remembered in cache.dat for the index file as it stands: a later
// opening of the unchanged file skips it, and a byte flipped in place with its last-write time
// set back (its last-change time moves) is scanned again and found.
TEST_F(CacheTest, ASoundIndexScanIsRememberedForTheFileAsItStands) {
  const std::string index = make_indexed("Alpha");
  restart();
  // Just made: used, but its scan is not remembered yet.
  const bool before_settled = !settled(index);
  auto [used, code, id] = open_indexed("Alpha");
  ASSERT_TRUE(used);
  ASSERT_NE(NO_KEY, id);
  if (before_settled && !settled(index)) {
    EXPECT_FALSE(Cache->index_scan_known(id, identity_of_file(index)));
  }
  wait_until_settled(index);
  EXPECT_EQ(std::make_tuple(true, 0u, id), open_indexed("Alpha"));
  EXPECT_TRUE(Cache->index_scan_known(id, identity_of_file(index)));
  restart();
  {
    Cache_file file(cache_dat());
    EXPECT_EQ(48u, file.record(int32_t(id + 1), 0x10001).size());
  }
  // Kept across starts; the unchanged file opens as before.
  EXPECT_TRUE(Cache->index_scan_known(id, identity_of_file(index)));
  EXPECT_EQ(std::make_tuple(true, 0u, id), open_indexed("Alpha"));

  const struct stat before = status_of(index);
  damage_first_index_entry(index);
  set_times(index, before);
  const struct stat after = status_of(index);
  ASSERT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
  ASSERT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
  ASSERT_EQ(before.st_size, after.st_size);
  ASSERT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(std::make_tuple(false, PRESEARCH_DAMAGED, id), open_indexed("Alpha"));
  EXPECT_FALSE(Cache->index_scan_known(id, identity_of_file(index)));
}

// Whether the scan is skipped goes by the file's whole identity: an index damaged where only the
// scan looks, with a record that names the file as it stands (as if its scan had found it sound),
// is used unscanned; touched, resized, replaced by another file of its size, or a byte flipped
// with its last-write time set back, it is scanned again and refused.
TEST_F(CacheTest, AChangedIndexFileIsScannedAgain) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> change;
    bool scanned;
  };
  const std::vector<Case> cases = {
      {"unchanged", [](const std::string&) {}, false},
      {"touched",
       [](const std::string& file) {
         struct stat later = status_of(file);
         later.st_mtim.tv_sec += 1;
         set_times(file, later);
       },
       true},
      {"resized",
       [](const std::string& file) {
         const struct stat before = status_of(file);
         std::filesystem::resize_file(file, uint64_t(before.st_size) + 16);
         set_times(file, before);
       },
       true},
      {"replaced by rename, same size and times",
       [](const std::string& file) {
         const struct stat before = status_of(file);
         std::string bytes;
         ASSERT_TRUE(platform::read_whole_file(file, bytes));
         ASSERT_TRUE(platform::write_whole_file(file + ".new", bytes));
         set_times(file + ".new", before);
         ASSERT_EQ(0, ::rename((file + ".new").c_str(), file.c_str()));
       },
       true},
      {"byte flipped, last-write time set back",
       [](const std::string& file) {
         const struct stat before = status_of(file);
         damage_first_index_entry(file, 9);
         set_times(file, before);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string index = make_indexed("Beta");
    restart();
    damage_first_index_entry(index);
    const auto [scanned_used, scanned_code, id] = open_indexed("Beta");
    ASSERT_FALSE(scanned_used);
    Cache->keep_index_scan(id, identity_of_file(index));
    c.change(index);
    EXPECT_EQ(std::make_tuple(!c.scanned, c.scanned ? PRESEARCH_DAMAGED : 0u, id), open_indexed("Beta"));
  }
}

// The index-scan record is outside input: one that does not hold an identity, or names another
// file, is not used and the index is scanned (and its damage found).
TEST_F(CacheTest, ADamagedIndexScanRecordIsNotUsed) {
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> bytes;  // from the sound record
  };
  auto word_at = [](std::string record, size_t at, uint32_t value) {
    platform::put_le32(record.data() + at, value);
    return record;
  };
  const std::vector<Case> cases = {
      {"sound (used unscanned)", [](const std::string& r) { return r; }},
      {"empty", [](const std::string&) { return std::string(); }},
      {"one byte short", [](const std::string& r) { return r.substr(0, r.size() - 1); }},
      {"one byte more", [](const std::string& r) { return r + '\0'; }},
      {"another inode", [&](const std::string& r) { return word_at(r, 8, platform::get_le32(r.data() + 8) + 1); }},
      {"last-write nanoseconds past a second", [&](const std::string& r) { return word_at(r, 32, 1000000000u); }},
      {"last-change nanoseconds past a second", [&](const std::string& r) { return word_at(r, 44, 0xFFFFFFFFu); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string index = make_indexed("Gamma");
    restart();
    damage_first_index_entry(index);
    const uint32_t id = std::get<2>(open_indexed("Gamma"));
    Cache->keep_index_scan(id, identity_of_file(index));
    restart();
    {
      Cache_file file(cache_dat());
      const std::string sound = file.record(int32_t(id + 1), 0x10001);
      ASSERT_EQ(48u, sound.size());
      const std::string bytes = c.bytes(sound);
      ASSERT_NE(nullptr, file.db);
      file.db->Update(int32_t(id + 1), 0x10001, bytes.data(), int32_t(bytes.size()));
    }
    restart();
    const bool sound = &c == &cases[0];
    EXPECT_EQ(std::make_tuple(sound, sound ? 0u : PRESEARCH_DAMAGED, id), open_indexed("Gamma"));
  }
}

}  // namespace
