// The start of the manager over real folders of works: the scan into file lists, the works it
// opens, the treasury's database half and the settings work it makes, the study-notes check, the
// memory budget, and works made with a registered database library.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_store/engine_globals.h"
#include "engine_store/hybrid_reference_work.h"
#include "engine_store/memory_budget.h"
#include "engine_store/record_values.h"
#include "engine_store/static_reference_work.h"
#include "kvutil/filepointer.h"
#include "engine_store/reference_work_manager.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "work_files.h"

namespace {

class Startup : public ::testing::Test {
 protected:
  Startup() {
    // Building the works maps files before the start sets the budgets; no budget limits them.
    for (int32_t account = 0; account < 4; ++account) Set_File_Space(account, INT32_MAX);
    for (const char* folder : {"C:\\A", "C:\\B"}) platform::create_directories(native(folder));
    PersistentDataManager->set_reference_work_path("C:\\A;C:\\B");
  }
  static std::string native(const std::string& windows_path) {
    return platform::resolve_path(windows_path);
  }
  std::vector<std::string> registry() {
    std::vector<std::string> out;
    for (uint32_t id = 0; id < manager.count(); ++id)
      out.push_back(std::string(manager.short_name(id)) + " " + manager.entry(id).file_name);
    return out;
  }
  // The folders of the start: Abc.KSR in A and Abc.KDR in B, a zero-length x.ksr, a read-only
  // y.kdr, a file that is no work, the treasury as a static work, and the study notes.
  void make_folders(bool with_study_notes) {
    ASSERT_TRUE(make_static_work("C:\\A\\Abc", "Abc static", "AbcS"));
    ASSERT_TRUE(make_static_work("C:\\B\\Treasury", "Treasury of David", "Treasury"));
    ASSERT_FALSE(create_named("C:\\B\\Abc.KDR", "Abc dynamic", "AbcD").empty());
    // The system's own extensions are upper case when a work is made; files on disk are in any.
    ASSERT_FALSE(create_named("C:\\A\\y.KDR", "Read only", "Y").empty());
    ASSERT_TRUE(platform::rename_file(native("C:\\A\\y.KDR"), native("C:\\A") + "/y.kdr"));
    ::chmod(native("C:\\A\\y.kdr").c_str(), 0444);
    ASSERT_TRUE(platform::write_whole_file(native("C:\\A") + "/x.ksr", ""));
    ASSERT_TRUE(platform::write_whole_file(native("C:\\A") + "/junk.kdr", std::string(5000, 'j')));
    if (with_study_notes)
      ASSERT_FALSE(create_named("C:\\B\\Veldrin.KDR", "Study notes", "VELdrin").empty());
    manager.close_all_reference_works();
    env.logger.lines.clear();
  }

  Tengine_test_environment env;
  Treference_work_manager& manager = *ReferenceWorkManager;
};

TEST_F(Startup, TwoFoldersOfWorks) {
  make_folders(true);
  manager.initialize(false);

  // Abc.KSR in A hides Abc.KDR in B; x.ksr (zero length), y.kdr (read-only) and the file that
  // is no work are left out; the treasury opens with the database half made in A; the settings
  // work is made in A last.
  EXPECT_EQ((std::vector<std::string>{"AbcS C:\\A\\Abc.KSR", "Treasury C:\\B\\Treasury.KSR",
                                      "VELdrin C:\\B\\Veldrin.KDR",
                                      "Settings C:\\A\\Settings.KDR"}),
            registry());
  EXPECT_EQ((std::vector<std::string>{"C:\\A\\Abc.KSR", "C:\\A\\junk.kdr", "C:\\B\\Treasury.KSR",
                                      "C:\\B\\Veldrin.KDR"}),
            [&] {
              std::vector<std::string> files;
              for (uint32_t i = 0; i < manager.reference_files().count(); ++i)
                files.push_back(manager.reference_files()[i]);
              return files;
            }());
  EXPECT_TRUE(platform::file_exists(native("C:\\A\\Treasury.KXR")));
  EXPECT_TRUE(platform::file_exists(native("C:\\A\\Settings.KDR")));
  auto* treasury = dynamic_cast<TKVDBhybrid_reference_work*>(manager.get(1));
  ASSERT_NE(nullptr, treasury);
  EXPECT_TRUE(treasury->copied());
  EXPECT_EQ(3u, SettingsReferenceWork->id());
  EXPECT_FALSE(SettingsReferenceWork->is_static());

  // The zero-length file is logged by each scan (the second follows the making of the
  // treasury's half), in the form the scan gives its name; the file that is no work is logged as
  // one that cannot be opened; the read-only one is not logged.
  EXPECT_EQ((std::vector<std::string>{"7|C:\\A\\//x.ksr|File has a zero length.",
                                      "7|C:\\A\\//x.ksr|File has a zero length.",
                                      "7|C:\\A\\junk.kdr|Open Error with Code: 1 and Facility of 26"}),
            env.logger.lines);
  EXPECT_GE(env.logger.terminate_checks, 9u);

  // A second start finds the treasury's half and the settings work (now listed in A) and makes
  // nothing new.
  manager.initialize(false);
  EXPECT_EQ((std::vector<std::string>{"AbcS C:\\A\\Abc.KSR", "Settings C:\\A\\Settings.KDR",
                                      "Treasury C:\\B\\Treasury.KSR",
                                      "VELdrin C:\\B\\Veldrin.KDR"}),
            registry());
  auto* again = dynamic_cast<TKVDBhybrid_reference_work*>(manager.get(2));
  ASSERT_NE(nullptr, again);
  EXPECT_FALSE(again->copied());
  EXPECT_EQ(1u, SettingsReferenceWork->id());
}

TEST_F(Startup, MissingStudyNotesEndTheStart) {
  make_folders(false);
  EXPECT_THROW(manager.initialize(false), Xfatal);
  const std::string message = Tdll_exception::error_message();
  EXPECT_EQ("Cannot run program.  Required file Veldrin.ksr cannot be found",
            message.substr(message.rfind('\n') + 1));
  EXPECT_EQ(ENGINE_ERROR_FATAL, Tdll_exception::error_type());
}

TEST_F(Startup, StandaloneOpensNothing) {
  make_folders(true);
  manager.initialize(true);
  EXPECT_EQ(0u, manager.count());
  EXPECT_EQ((std::vector<std::string>{"C:\\A", "C:\\B"}), manager.search_directories());
  EXPECT_EQ(NO_REFERENCE_WORK, SettingsReferenceWork->id());
  EXPECT_FALSE(platform::file_exists(native("C:\\A\\Settings.KDR")));
  EXPECT_FALSE(platform::file_exists(native("C:\\A\\Treasury.KXR")));
}

TEST_F(Startup, ScanIgnoresLetterCaseAndFolderOrder) {
  // Lower-case files are found by the upper-case masks; in one folder a static work hides a
  // dynamic one; an earlier folder hides a later one; a zero-length dynamic work is listed.
  ASSERT_TRUE(make_static_work("C:\\B\\kjv", "King James", "KJV"));
  ASSERT_FALSE(create_named("C:\\B\\kjvn.KDR", "KJV notes", "KJVN").empty());
  ASSERT_TRUE(platform::rename_file(native("C:\\B\\kjvn.KDR"), native("C:\\B") + "/kjv.kdr"));
  ASSERT_TRUE(platform::write_whole_file(native("C:\\A") + "/empty.kdr", ""));
  ASSERT_TRUE(platform::write_whole_file(native("C:\\B") + "/EMPTY.KSR", "not empty"));
  ASSERT_TRUE(platform::write_whole_file(native("C:\\B") + "/kjv.kix", "index"));
  manager.close_all_reference_works();
  manager.initialize(true);
  manager.build_file_lists();
  std::vector<std::string> files;
  for (uint32_t i = 0; i < manager.reference_files().count(); ++i)
    files.push_back(manager.reference_files()[i]);
  EXPECT_EQ((std::vector<std::string>{"C:\\A\\empty.kdr", "C:\\B\\kjv.KSR"}), files);
  ASSERT_EQ(1u, manager.presearch_files().count());
  EXPECT_EQ("C:\\B\\kjv.kix", manager.presearch_files()[0]);
  std::string folder;
  EXPECT_TRUE(manager.file_exists("KJV.KDR", folder));
  EXPECT_EQ("C:\\B\\", folder);
  EXPECT_FALSE(manager.file_exists("nothing.kdr", folder));
}

TEST_F(Startup, MemoryBudget) {
  constexpr uint32_t GiB = 1u << 30, MiB = 1u << 20;
  struct Case {
    Tmemory_budget_input in;
    Tmemory_budget out;
  };
  const Case cases[] = {
      // No share value (0.75 of 2 GiB), static works first.
      {{0x80000000u, false, 0, 64 * MiB, false, GiB, 256 * MiB}, {512 * MiB, GiB, 64 * MiB, 0}},
      // Indexes first: they take what they need, the static works the rest.
      {{0x80000000u, false, 0, 64 * MiB, true, GiB, 256 * MiB},
       {256 * MiB, 1536 * MiB - 256 * MiB, 0, 64 * MiB}},
      // 50 percent, static works larger than the mapped budget: the rest is read into memory
      // within the local budget, and the indexes get no mapping.
      {{0x80000000u, true, 50, 64 * MiB, false, 1536 * MiB, 8 * MiB}, {0, GiB, 0, 64 * MiB}},
      // The same with a local budget larger than the rest.
      {{0x80000000u, true, 50, 600 * MiB, false, 1536 * MiB, 8 * MiB},
       {0, GiB, 88 * MiB, 512 * MiB}},
      // Windows 9x's address space.
      {{0x40000000u, false, 0, 0, false, 100 * MiB, 0}, {768 * MiB - 100 * MiB, 100 * MiB, 0, 0}},
  };
  for (const Case& c : cases) {
    const Tmemory_budget b = compute_memory_budget(c.in);
    EXPECT_EQ(c.out.mapped_index, b.mapped_index);
    EXPECT_EQ(c.out.mapped_static, b.mapped_static);
    EXPECT_EQ(c.out.local_index, b.local_index);
    EXPECT_EQ(c.out.local_static, b.local_static);
  }
}

TEST_F(Startup, WorksOfARegisteredLibrary) {
  PersistentDataManager->set_dll_and_extensions(";kvdb.dll,kv");
  ASSERT_TRUE(create_named("C:\\B\\Veldrin.KDR", "Study notes", "VELdrin").empty() == false);
  manager.close_all_reference_works();
  manager.initialize(false);
  EXPECT_STREQ("kv", manager.default_db_extension());
  // The study notes were converted into the registered library's format beside the old file,
  // and the settings work is made in that format.
  EXPECT_TRUE(platform::file_exists(native("C:\\B\\Veldrin.kvL")));
  EXPECT_EQ((std::vector<std::string>{"VELdrin C:\\B\\Veldrin.kvL", "Settings C:\\A\\Settings.kvL"}),
            registry());

  // A work made with the registered code is listed at the next start.
  char extension[8] = {};
  const std::string made = manager.api_create_reference_work_ex(
      "C:\\A\\Notes", "", "", "My notes", "MN", "", extension, sizeof extension);
  EXPECT_STREQ(".kvL", extension);
  EXPECT_EQ("C:\\A\\Notes.kvL", made);
  manager.initialize(false);
  EXPECT_EQ((std::vector<std::string>{"MN C:\\A\\Notes.kvL", "Settings C:\\A\\Settings.kvL",
                                      "VELdrin C:\\B\\Veldrin.kvL"}),
            registry());
}

// The start's log lines and the engine's start-up log, for the tests below.
std::string startup_log() {
  std::string text;
  platform::read_whole_file(platform::resolve_path("C:\\vldrinit.log"), text);
  return text;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A work the start does not open is logged with its file and the reason, through the client's
// logger and in the engine's start-up log; the other works take the ids they take without it.
TEST_F(Startup, WorksLeftOutAreLoggedWithTheirReasons) {
  ASSERT_TRUE(make_static_work("C:\\A\\Aaa", "Aaa work", "Aaa"));
  ASSERT_TRUE(make_static_work("C:\\A\\Ccc", "Ccc work", "Ccc"));
  ASSERT_TRUE(make_static_work("C:\\A\\Off", "Switched off", "Off"));
  ASSERT_FALSE(create_named("C:\\A\\Veldrin.KDR", "Study notes", "VELdrin").empty());
  PersistentDataManager->set_reference_work_active("|Off|Switched off", false);
  manager.close_all_reference_works();
  // The first start makes the settings work, which the later ones find in the scan.
  manager.initialize(false);
  manager.initialize(false);
  const std::vector<std::string> without_bad = registry();
  manager.close_all_reference_works();

  std::string good;
  ASSERT_TRUE(platform::read_whole_file(native("C:\\A\\Aaa.KSR"), good));
  const std::string unreadable =
      "The file cannot be read as a static work: it is cut short or damaged, or cannot be read.";
  struct Case {
    const char* damage;
    std::string bytes;
  } cases[] = {
      {"a header whose count word is not the format's", std::string("\x5B\0\0\0", 4) + good.substr(4)},
      {"cut short inside its section table", good.substr(0, 200)},
      {"cut short inside its sections", good.substr(0, good.size() / 2)},
      {"not a work at all", std::string(4096, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    ASSERT_TRUE(platform::write_whole_file(native("C:\\A\\Bad.KSR"), c.bytes));
    env.logger.lines.clear();
    platform::delete_file(native("C:\\vldrinit.log"));
    manager.initialize(false);
    EXPECT_EQ(without_bad, registry());
    EXPECT_TRUE(contains(env.logger.lines, "7|C:\\A\\Bad.KSR|" + unreadable));
    EXPECT_TRUE(contains(env.logger.lines, "1|C:\\A\\Off.KSR|The work is switched off."));
    const std::string log = startup_log();
    EXPECT_NE(log.find(native("C:\\A\\Bad.KSR") + "|" + unreadable), std::string::npos) << log;
    EXPECT_NE(log.find(native("C:\\A\\Off.KSR") + "|The work is switched off."), std::string::npos) << log;
    manager.close_all_reference_works();
  }
}

// The settings work is the user's: one that is empty, damaged or no settings work ends the start
// with a message naming its file and the fault, and stays as it was; none is made in its place.
// The start over installed works and the start that only opens the settings work agree.
TEST_F(Startup, AnUnusableSettingsWorkIsReportedNotReplaced) {
  ASSERT_FALSE(create_named("C:\\B\\Veldrin.KDR", "Study notes", "VELdrin").empty());
  ASSERT_FALSE(create_named("C:\\B\\Other.KDR", "Some notes", "Notes").empty());
  std::string other_work;
  ASSERT_TRUE(platform::read_whole_file(native("C:\\B\\Other.KDR"), other_work));
  manager.close_all_reference_works();
  const std::string settings = native("C:\\A\\Settings.KDR");
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"empty", "", "The settings work " + settings + " is empty."},
      {"not a database", std::string(5000, 'j'),
       "The settings work " + settings + " cannot be opened: Open Error with Code: 1 and Facility of 26"},
      {"a work of other names", other_work,
       "The settings work " + settings +
           " does not hold the settings work's names: it is damaged, or is no settings work."},
  };
  for (const Case& c : cases) {
    for (const bool standalone : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (standalone ? ", opened alone" : ", at the start"));
      ASSERT_TRUE(platform::write_whole_file(settings, c.bytes));
      manager.close_all_reference_works();
      Tdll_exception::clear();
      if (standalone) {
        manager.initialize(true);
        EXPECT_THROW(manager.init_settings(), Xfatal);
      } else {
        EXPECT_THROW(manager.initialize(false), Xfatal);
      }
      const std::string message = Tdll_exception::error_message();
      EXPECT_EQ(c.message, message.substr(message.rfind('\n') + 1));
      std::string after;
      ASSERT_TRUE(platform::read_whole_file(settings, after));
      EXPECT_TRUE(after == c.bytes);
      for (const platform::FindData& entry : platform::find_files(native("C:\\A") + "/*"))
        EXPECT_TRUE(entry.name == "Settings.KDR" || entry.name.rfind("Settings", 0) != 0) << entry.name;
      for (uint32_t id = 0; id < manager.count(); ++id)
        EXPECT_NE(std::string(manager.full_name(id)).rfind("Settings Reference Work", 0), 0u);
    }
  }
}

// A settings work that another program holds is named as in use, and opens once it is free.
TEST_F(Startup, ASettingsWorkInUseOpensOnceFree) {
  ASSERT_FALSE(create_named("C:\\A\\Settings.KDR", "Settings Reference Work", "Settings").empty());
  manager.close_all_reference_works();
  manager.initialize(true);
  platform::File held;
  ASSERT_TRUE(held.open(native("C:\\A\\Settings.KDR"), platform::ACCESS_READ_WRITE, platform::SHARE_READ,
                        platform::OPEN_EXISTING));
  Tdll_exception::clear();
  EXPECT_THROW(manager.init_settings(), Xfatal);
  const std::string message = Tdll_exception::error_message();
  EXPECT_EQ("The settings work " + native("C:\\A\\Settings.KDR") + " is in use by another program.",
            message.substr(message.rfind('\n') + 1));
  held.close();
  manager.init_settings();
  EXPECT_EQ((std::vector<std::string>{"Settings C:\\A\\Settings.KDR"}), registry());
}

// A settings work is made whole or not at all: a start killed while it made one leaves a piece,
// never a half-made Settings.KDR, and the next start makes it anew.
TEST_F(Startup, ASettingsWorkIsMadeWhole) {
  ASSERT_FALSE(create_named("C:\\B\\Veldrin.KDR", "Study notes", "VELdrin").empty());
  ASSERT_TRUE(platform::write_whole_file(native("C:\\A") + "/Settings~new.KDR", std::string(5000, 'j')));
  manager.close_all_reference_works();
  manager.initialize(true);
  manager.init_settings();
  EXPECT_EQ((std::vector<std::string>{"Settings C:\\A\\Settings.KDR"}), registry());
  EXPECT_FALSE(platform::file_exists(native("C:\\A\\Settings~new.KDR")));
}

// The pieces that killed writers leave in the works folders are removed by the next start when
// no writer is in the folder; a folder with a live writer keeps them all. Files that are no
// pieces stay, and no piece is ever opened as a work.
TEST_F(Startup, TheStartRemovesDeadPieces) {
  ASSERT_FALSE(create_named("C:\\B\\Veldrin.KDR", "Study notes", "VELdrin").empty());
  ASSERT_FALSE(create_named("C:\\A\\Work~new.KDR", "Half made", "Half").empty());
  manager.close_all_reference_works();
  const std::vector<std::string> pieces = {
      "Kjv.KSR.part",     "Kjv.KIX.part",        "Notes.kdr.part",           "Work~new.KDR",
      "Work~new.KDR-journal", "Kjv.compiling.KTX", "Kjv.compiling.KDR",     "Kjv.compiling~new.KDR",
      "Kjv.KIX.TMP",      "Kjv.KIX.TMP-journal", "Orphan.KIX.TMP-journal", "Kjv.install"};
  const std::vector<std::string> kept = {"notes.part", "Kjv.KTX", "Kjv.TMP", "Kjv.KIX.TMP.old",
                                         "cache.dat-journal", "Kjv.verses", ".install"};
  const std::string a = native("C:\\A") + "/", b = native("C:\\B") + "/";
  auto make_all = [&] {
    for (const std::string& folder : {a, b})
      for (const std::string& name : pieces)
        if (!platform::file_exists(folder + name)) {
          ASSERT_TRUE(platform::write_whole_file(folder + name, "piece"));
        }
    for (const std::string& name : kept) ASSERT_TRUE(platform::write_whole_file(a + name, "kept"));
  };
  auto present = [](const std::string& folder, const std::vector<std::string>& names) {
    size_t n = 0;
    for (const std::string& name : names) n += platform::file_exists(folder + name) ? 1 : 0;
    return n;
  };
  make_all();
  {
    // A writer in B, in this very process: B keeps its pieces, A loses its own.
    platform::FolderWriter writer;
    ASSERT_TRUE(writer.enter(b));
    manager.initialize(false);
    EXPECT_EQ(0u, present(a, pieces));
    EXPECT_EQ(pieces.size(), present(b, pieces));
    EXPECT_EQ(kept.size(), present(a, kept));
    // Pieces are no works, live or dead.
    for (uint32_t id = 0; id < manager.count(); ++id)
      EXPECT_EQ(std::string::npos, manager.entry(id).file_name.find("~new")) << manager.entry(id).file_name;
    for (uint32_t i = 0; i < manager.reference_files().count(); ++i)
      EXPECT_EQ(std::string::npos, manager.reference_files()[i].find("compiling")) << manager.reference_files()[i];
  }
  manager.initialize(false);
  EXPECT_EQ(0u, present(b, pieces));
  EXPECT_EQ(kept.size(), present(a, kept));
  // A start holding B's lock elsewhere (another engine starting over B first) leaves B alone.
  make_all();
  platform::FolderLock other;
  ASSERT_TRUE(other.lock(b));
  manager.initialize(false);
  EXPECT_EQ(0u, present(a, pieces));
  EXPECT_EQ(pieces.size(), present(b, pieces));
}

// An install killed at any moment leaves its files all old or all new to the next start: copies
// without a complete record are removed, and a complete record's copies are put in place, even
// while a writer is in the folder (installs are made under the folder's lock, which the start
// holds). A record names files of its own folder only.
TEST_F(Startup, AKilledInstallIsCompletedOrUndone) {
  ASSERT_FALSE(create_named("C:\\B\\Veldrin.KDR", "Study notes", "VELdrin").empty());
  manager.close_all_reference_works();
  const std::string a = native("C:\\A") + "/", root = native("C:\\");
  const std::string complete = "Veldaro install 1\nPair.KIX\nPair.KXR\nend 2\n";
  struct Case {
    const char* state;
    std::string record;                 // the text of Pair.install, when there is one
    std::vector<std::string> renamed;   // the copies already renamed into place
    bool writer;                        // a writer is in the folder
    const char* expected;               // the generation of both files afterwards
    std::vector<std::string> left;      // the copies and records still there
  } cases[] = {
      {"copies without a record", "", {}, false, "old", {}},
      {"copies without a record, a writer in the folder", "", {}, true, "old", {"Pair.KIX.part", "Pair.KXR.part"}},
      {"a torn record", "Veldaro install 1\nPair.KIX\nPair.K", {}, false, "old", {}},
      {"a record without its last line feed", "Veldaro install 1\nPair.KIX\nPair.KXR\nend 2", {}, false, "old", {}},
      {"a record whose count is wrong", "Veldaro install 1\nPair.KIX\nPair.KXR\nend 3\n", {}, false, "old", {}},
      {"a record of another kind", "Veldrin install 1\nPair.KIX\nPair.KXR\nend 2\n", {}, false, "old", {}},
      {"a complete record, nothing renamed", complete, {}, false, "new", {}},
      {"a complete record, the index renamed", complete, {"Pair.KIX"},
       false, "new", {}},
      {"a complete record, both renamed", complete, {"Pair.KIX", "Pair.KXR"},
       false, "new", {}},
      {"a complete record, a writer in the folder", complete, {"Pair.KIX"},
       true, "new", {}},
  };
  auto generation = [&](const std::string& name) {
    std::string text;
    if (!platform::read_whole_file(a + name, text)) return std::string("none");
    return text.substr(0, text.find(' '));
  };
  auto left = [&] {
    std::vector<std::string> names;
    for (const platform::FindData& entry : platform::find_files(a + "*"))
      if (entry.name.find(".part") != std::string::npos || entry.name.find(".install") != std::string::npos)
        names.push_back(entry.name);
    return names;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    for (const std::string& name : {"Pair.KIX", "Pair.KXR"}) {
      const bool renamed = std::find(c.renamed.begin(), c.renamed.end(), name) != c.renamed.end();
      ASSERT_TRUE(platform::write_whole_file(a + name, (renamed ? "new " : "old ") + name));
      if (!renamed) ASSERT_TRUE(platform::write_whole_file(a + name + ".part", "new " + name));
    }
    if (!c.record.empty()) ASSERT_TRUE(platform::write_whole_file(a + "Pair.install", c.record));
    platform::delete_file(native("C:\\vldrinit.log"));
    {
      platform::FolderWriter writer;
      if (c.writer) ASSERT_TRUE(writer.enter(a));
      manager.initialize(false);
    }
    EXPECT_EQ(c.expected, generation("Pair.KIX"));
    EXPECT_EQ(c.expected, generation("Pair.KXR"));
    EXPECT_EQ(c.left, left());
    const bool put = startup_log().find(a + "Pair.KXR|Put in place:") != std::string::npos;
    EXPECT_EQ(c.expected == std::string("new") && c.renamed.size() < 2, put) << startup_log();
    manager.close_all_reference_works();
    for (const std::string& name : left()) platform::delete_file(a + name);
  }

  // A record names files of its own folder, and work files only: one that names anything else is
  // no complete record, and no file outside is moved.
  for (const std::string& name : {"../Outside.KIX", "Notes.txt", ".KIX", "Tab\tName.KIX"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(platform::write_whole_file(root + "Outside.KIX.part", "outside"));
    ASSERT_TRUE(platform::write_whole_file(a + "Notes.txt.part", "kept"));
    ASSERT_TRUE(platform::write_whole_file(a + "Pair.install", "Veldaro install 1\n" + name + "\nend 1\n"));
    manager.initialize(false);
    EXPECT_FALSE(platform::file_exists(root + "Outside.KIX"));
    EXPECT_TRUE(platform::file_exists(root + "Outside.KIX.part"));
    EXPECT_FALSE(platform::file_exists(a + "Notes.txt"));
    EXPECT_FALSE(platform::file_exists(a + "Pair.install"));
    manager.close_all_reference_works();
  }
}

}  // namespace
