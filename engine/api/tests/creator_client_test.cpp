// The engine library as its clients use it: loaded by name, reached through the one export
// `creator` and the objects it hands out, never through anything else. Each test loads the
// library afresh, since the engine starts once per load.
//
// The works folder is made through the creator too, in a first load started without works:
//   Veldrin.KSR   the study notes ("VELdrin"), built static from a dynamic work
//   Bible1.KDR    "Bible One", Bible text at Genesis 1:1
//   Bible2.KDR    "Bible Two", the same
//   Notes.KDR     "Notes", three verse-range notes, the first and last without text
//   Damaged.KSR   a static work of zero length
// Tests of the build tools write their own source (Words.KTX) and take it from source to a
// static work with its presearch index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine_api/creator.h"
#include "engine_api/date_key.h"
#include "engine_api/exceptions.h"
#include "engine_api/search_engine_api.h"
#include "engine_api/list_api.h"
#include "engine_api/reference_service_api.h"
#include "engine_api/string_table_api.h"
#include "engine_api/work_service_api.h"
#include "engine_navigate/attachment_manager.h"
#include "engine_navigate/section_iterator_api.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/dates.h"
#include "engine_refs/key_offset.h"
#include "engine_refs/strongs.h"
#include "engine_refs/verse_range.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work.h"
#include "kvpdm/pdm.h"
#include "kvutil/filepointer.h"
#include "kvpdm/regdata.h"
#include "platform/loader.h"
#include "rwapi/manager_api.h"
#include "rwapi/reference_work_api.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/recording_render_interface.h"
#include "test_root.h"

namespace {

std::string build_folder() {
  const char* build = std::getenv("VELDARO_TEST_BUILD_DIR");
  return build && *build ? build : "..";
}

// The text of a render, runs joined as they come.
class Ttext_render_interface final : public Trecording_render_interface {
 public:
  TUEC add_text(char* text, uint32_t length) override {
    text_.append(text, length);
    return Trecording_render_interface::add_text(text, length);
  }
  std::string take() {
    std::string text;
    text.swap(text_);
    clear();
    return text;
  }

 private:
  std::string text_;
};

// An unsigned-integer array object of the engine (made through the creator) holding numbers.
struct Tnumbers {
  Tnumbers(Tcreator& creator, std::initializer_list<uint32_t> values)
      : array(creator.uint_array1(0, 16)) {
    for (uint32_t value : values) array->append(value);
  }
  ~Tnumbers() { array->api_destroy(); }
  Tnumbers(const Tnumbers&) = delete;
  Tnumbers& operator=(const Tnumbers&) = delete;
  Tuint_array_api_base* array;
};

class CreatorClientTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    works_ = root_ + "/works";
    std::filesystem::create_directories(works_);
    store_ = root_ + "/VAK.DAT";
    const std::string data = std::filesystem::absolute(build_folder() + "/data").string();
    write_store(data);
  }
  void TearDown() override {
    unload();
    TempRootTest::TearDown();
  }

  // The settings store as the set-up program writes it: kavrel.dat's folder (or none), the works
  // folder (or the path given), kvdb as the database library, and the book names of the build's
  // book_names.txt ("number|name|..." lines, each book's "|name|..." stored under its number
  // less one).
  void write_store(const std::string& data_path, const std::string& work_path = "") {
    Tregdata_base* settings = _create_regdata(1, "", store_.c_str());
    ASSERT_NE(settings, nullptr);
    settings->write_string("\\Kavrel", "Persistent Data Path", data_path.c_str());
    settings->write_string("\\Veldaro", "Reference Work Path",
                           (work_path.empty() ? works_ : work_path).c_str());
    settings->write_string("\\Kavrel\\Extensions\\Database", "Default DB Dll", "kvdb.dll");
    std::ifstream names(build_folder() + "/data/book_names.txt");
    int book = 0;
    for (std::string line; std::getline(names, line);) {
      const size_t bar = line.find('|');
      if (line.empty() || line[0] == '#' || bar == std::string::npos) continue;
      if (line.compare(0, bar, "styles") == 0) {
        settings->write_string("\\Veldaro", "Book Name Categories", line.substr(bar).c_str());
        continue;
      }
      char number[8];
      std::snprintf(number, sizeof number, "%02d", book++);
      settings->write_string("\\Kavrel\\BookNames", number, line.substr(bar).c_str());
    }
    EXPECT_EQ(book, 66);
    settings->DestroySelf();
  }

  // Loads the library and points its persistent data manager at the test's store, as the main
  // program does before the engine starts.
  void load() {
    library_ = platform::load_library("kavrel.dll");
    ASSERT_NE(library_, nullptr) << platform::last_loader_message();
    auto entry = platform::get_proc<Tcreator* (*)()>(library_, "creator");
    ASSERT_NE(entry, nullptr);
    creator_ = entry();
    ASSERT_NE(creator_, nullptr);
    pdm_ = creator_->get_persistent_data_manager_global();
    ASSERT_NE(pdm_, nullptr);
    // The manager settles on its own store at its first use; the store is chosen after it.
    pdm_->chapter_count();
    pdm_->set_path(store_.c_str());
  }
  void unload() {
    if (library_) platform::free_library(library_);
    library_ = nullptr;
    creator_ = nullptr;
    pdm_ = nullptr;
  }

  Treference_work_manager_api_base* manager() { return creator_->get_reference_work_manager_global(); }

  uint32_t create_work(const std::string& base, const char* name) {
    const std::string file = works_ + "/" + base + ".KDR";
    manager()->api_create_reference_work(file.c_str(), "", "", name, name, "", nullptr, 0);
    return manager()->api_install_reference_work(file.c_str());
  }

  void write(uint32_t id, uint32_t section, uint32_t key, const std::string& text) {
    Treference_work_api* work = creator_->reference_work(id);
    ASSERT_NE(work, nullptr);
    EXPECT_TRUE(work->api_write(section, key, text.c_str(), uint32_t(text.size() + 1)));
    work->api_destroy();
  }

  // The works of the folder above, made in a load of their own.
  void make_works() {
    load();
    Trecording_logger logger;
    const TUEC started = creator_->initialize(true, &logger);
    ASSERT_EQ(started.Code, 0u) << started.Facility;
    const uint32_t notes = create_work("Veldrin", "VELdrin");
    ASSERT_NE(notes, NO_WORK);
    const uint8_t optimized = 1;
    work_api(notes)->api_write(SECTION_GENERAL_DATA, GD_OPTIMIZED, &optimized, 1);
    end(notes);
    for (auto [base, name] : {std::pair{"Bible1", "Bible One"}, std::pair{"Bible2", "Bible Two"}}) {
      const uint32_t id = create_work(base, name);
      ASSERT_NE(id, NO_WORK) << base;
      write(id, SECTION_BIBLE_TEXT, 0, "In the beginning");
    }
    const uint32_t commentary = create_work("Notes", "Notes");
    ASSERT_NE(commentary, NO_WORK);
    Treference_work_api_base* work = work_api(commentary);
    auto create_range = platform::get_proc<Tverse_range_base* (*)(const char*)>(
        library_, "_create_vrsrange_pchar");
    ASSERT_NE(create_range, nullptr);
    for (const char* text : {"Gen 1:1", "Gen 1:2", "Gen 1:3"}) {
      Tverse_range_base* range = create_range(text);
      ASSERT_NE(range, nullptr);
      note_keys_.push_back(work->add_verse_range(range));
      range->DestroySelf();
    }
    EXPECT_TRUE(work->api_write(SECTION_VERSE_RANGE_COMMENTARY, note_keys_[1], "kept", 5));
    end(commentary);
    manager()->api_close_all_reference_works();
    // The study notes become static, as shipped.
    Trecording_status status;
    creator_->build((works_ + "/Veldrin").c_str(), &status);
    std::filesystem::remove(works_ + "/Veldrin.KDR");
    std::ofstream(works_ + "/Damaged.KSR").close();
    unload();
    ASSERT_TRUE(std::filesystem::exists(works_ + "/Veldrin.KSR"));
  }

  Treference_work_api_base* work_api(uint32_t id) {
    if (handles_.size() <= id) handles_.resize(id + 1, nullptr);
    if (!handles_[id])
      handles_[id] = creator_->reference_work(id);
    return handles_[id];
  }
  void end(uint32_t id) {
    if (id < handles_.size() && handles_[id]) handles_[id]->api_destroy();
    if (id < handles_.size()) handles_[id] = nullptr;
  }

  // Makes the works, loads the library again and starts the engine over them (standalone: the
  // engine starts without installing them).
  TUEC start(Trecording_logger& logger, bool standalone = false) {
    make_works();
    load();
    return creator_->initialize(standalone, &logger);
  }

  std::string error_message() {
    Tdll_exception_api* error = creator_->dll_exception();
    const std::string message = error ? error->error_message() : "(no error object)";
    if (error) error->api_destroy();
    return message;
  }

  static constexpr uint32_t NO_WORK = 0xFFFFFFFFu;
  std::string works_;
  std::string store_;
  platform::LibraryHandle library_ = nullptr;
  Tcreator* creator_ = nullptr;
  Tpersistent_data_manager_base* pdm_ = nullptr;
  std::vector<uint32_t> note_keys_;
  std::vector<Treference_work_api_base*> handles_;
};

TEST_F(CreatorClientTest, CreatorIsOneObjectAndTheErrorObjectReadsTheState) {
  load();
  auto entry = platform::get_proc<Tcreator* (*)()>(library_, "creator");
  EXPECT_EQ(entry(), creator_);
  uint32_t major = 9, minor = 9, build = 9;
  creator_->dll_version(&major, &minor, &build);
  EXPECT_EQ(major, 4u);
  EXPECT_EQ(minor, 0u);
  EXPECT_EQ(build, 0u);

  Tdll_exception_api* error = creator_->dll_exception();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->exception_type(), -1);
  EXPECT_STREQ(error->error_message(), "");
  // Before the start no Strong's number is known: the number reads as invalid.
  Tstrongs_number_api* number = creator_->strongs_num(1);
  ASSERT_NE(number, nullptr);
  EXPECT_FALSE(number->api_is_valid());
  number->DestroySelf();
  Tkey_offset_api* position = creator_->key_offset_key_only(7);
  ASSERT_NE(position, nullptr);
  EXPECT_EQ(position->api_key(), 7u);
  EXPECT_EQ(position->api_offset(), 0xFFFFFFFFu);
  position->api_destroy();
  // An operation whose service is not ready answers null with an engine error of type 3: before
  // the start there is no topic database.
  EXPECT_EQ(creator_->topic_list(), nullptr);
  EXPECT_EQ(error->exception_type(), 3);
  EXPECT_NE(std::string(error->error_message()).find("is not available"), std::string::npos);
  error->clear();
  EXPECT_EQ(error->exception_type(), -1);
  error->api_destroy();
  EXPECT_EQ(creator_->file_pointer("x"), nullptr);
  EXPECT_EQ(creator_->get_topic_database_global(), nullptr);
}

TEST_F(CreatorClientTest, StartUpOverTheWorksLogsTheDamagedOne) {
  Trecording_logger logger;
  const TUEC started = start(logger);
  EXPECT_EQ(started.Facility, 0u);
  EXPECT_EQ(started.Code, 0u) << error_message();
  std::vector<std::string> kind7;
  for (const std::string& line : logger.lines)
    if (line.rfind("7|", 0) == 0) kind7.push_back(line);
  // The scan names the file as its folder, a separator, "//" and the entry.
  EXPECT_EQ(kind7, std::vector<std::string>{"7|" + works_ + "\\//Damaged.KSR|File has a zero length."});
  for (const char* name : {"Bible One", "Bible Two", "Notes", "VELdrin"})
    EXPECT_NE(manager()->api_find(name), NO_WORK) << name;
  // Id 0xFFFFFFFF stands for the settings work.
  Treference_work_api* settings = creator_->reference_work(0xFFFFFFFFu);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->api_id(), manager()->api_find("Settings"));
  settings->api_destroy();
}

TEST_F(CreatorClientTest, PresetPersistentDataErrorIsReturnedAndNothingIsBuilt) {
  make_works();
  write_store("");
  load();
  Trecording_logger logger;
  const TUEC started = creator_->initialize(false, &logger);
  EXPECT_EQ(started.Facility, uint32_t(FACILITY_PDM));
  EXPECT_EQ(started.Code, uint32_t(PDM_NO_DATA_PATH));
  EXPECT_EQ(manager()->api_count(), 0u);
  EXPECT_TRUE(logger.lines.empty());
  // The canon was not read: a reference list cannot be made.
  auto create_list = platform::get_proc<void* (*)(const char*)>(library_, "_create_bblrefli_pchar");
  ASSERT_NE(create_list, nullptr);
  EXPECT_EQ(create_list("Gen 1:1"), nullptr);
}

// The viewer starts the engine standalone and then names its works.
TEST_F(CreatorClientTest, ViewerSetReplacesTheInstalledWorks) {
  Trecording_logger logger;
  ASSERT_EQ(start(logger, true).Code, 0u) << error_message();
  EXPECT_EQ(manager()->api_count(), 0u);
  // The listed works come in with the study notes.
  creator_->init_viewer("Bible1.KDR,Bible2.KDR,\"Notes.KDR\"");
  EXPECT_NE(manager()->api_find("Bible One"), NO_WORK) << error_message();
  EXPECT_NE(manager()->api_find("Bible Two"), NO_WORK);
  EXPECT_NE(manager()->api_find("VELdrin"), NO_WORK);
  // A Bible named by the file name and extension of an installed work (compared with letter
  // case; the viewer installed its works under their names in lower case) is the viewer's Bible:
  // no other comes along.
  creator_->init_viewer("bible2.kdr,\"Notes.KDR\"");
  EXPECT_EQ(manager()->api_find("Bible One"), NO_WORK);
  EXPECT_NE(manager()->api_find("Bible Two"), NO_WORK) << error_message();
  EXPECT_NE(manager()->api_find("Notes"), NO_WORK);
  EXPECT_NE(manager()->api_find("VELdrin"), NO_WORK) << error_message();
  // Naming no Bible brings the first installed one along.
  creator_->init_viewer("Notes.KDR");
  EXPECT_NE(manager()->api_find("Notes"), NO_WORK) << error_message();
  EXPECT_NE(manager()->api_find("Bible Two"), NO_WORK);
  EXPECT_EQ(manager()->api_find("Bible One"), NO_WORK);
}

// The main program names its works by their full paths, in any letter case: a Bible so named
// is the viewer's Bible and comes in once, with no second copy of the first installed Bible.
TEST_F(CreatorClientTest, ViewerBibleNamedByItsFullPathComesInOnce) {
  Trecording_logger logger;
  ASSERT_EQ(start(logger, true).Code, 0u) << error_message();
  struct Case {
    std::string list;
    const char* bible;
    const char* absent;
  };
  const Case cases[] = {
      {"\"" + works_ + "\\BIBLE1.kdr\",Notes.KDR", "Bible One", "Bible Two"},
      {"\"" + works_ + "\\Bible2.KDR\",Notes.KDR", "Bible Two", "Bible One"},
  };
  // As many works as a list naming one Bible by its bare name brings.
  creator_->init_viewer("Bible1.KDR,Notes.KDR");
  const uint32_t one_bible = manager()->api_count();
  for (const Case& c : cases) {
    creator_->init_viewer("Bible1.KDR,Bible2.KDR,Notes.KDR");
    creator_->init_viewer(c.list.c_str());
    EXPECT_NE(manager()->api_find(c.bible), NO_WORK) << c.list << " " << error_message();
    EXPECT_EQ(manager()->api_find(c.absent), NO_WORK) << c.list;
    EXPECT_EQ(manager()->api_count(), one_bible) << c.list;
  }
}

// An exception that stops the reference-work manager's start, with no error in the persistent
// data manager, makes the start answer the exception pair {-1, -1}; the error state holds the
// manager's text. Here the study-notes work is missing.
TEST_F(CreatorClientTest, StartStoppedByTheManagerAnswersTheExceptionPair) {
  make_works();
  std::filesystem::remove(works_ + "/Veldrin.KSR");
  load();
  Trecording_logger logger;
  const TUEC started = creator_->initialize(false, &logger);
  EXPECT_EQ(started.Facility, 0xFFFFFFFFu);
  EXPECT_EQ(started.Code, 0xFFFFFFFFu);
  EXPECT_NE(error_message().find("Required file Veldrin.ksr cannot be found"), std::string::npos)
      << error_message();
}

// The start reads its settings in one batch of the store (one snapshot); whether the start
// succeeds or is stopped, the batch has ended when it returns: a setting that another program
// writes afterwards is read as written.
TEST_F(CreatorClientTest, EveryStartEndsItsBatchOfSettingsReads) {
  struct Case {
    const char* name;
    bool remove_study_notes;  // the manager stops the start
    uint32_t code;
  } cases[] = {{"start", false, 0u}, {"stopped start", true, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_works();
    if (c.remove_study_notes) std::filesystem::remove(works_ + "/Veldrin.KSR");
    load();
    Trecording_logger logger;
    EXPECT_EQ(creator_->initialize(false, &logger).Code, c.code);
    Tregdata_base* other = _create_regdata(1, "", store_.c_str());
    ASSERT_NE(other, nullptr);
    other->write_string("\\Veldaro", "Error Font", c.name);
    other->DestroySelf();
    EXPECT_STREQ(pdm_->error_font(), c.name);
    unload();
    std::filesystem::remove_all(works_);
    std::filesystem::create_directories(works_);
    write_store(std::filesystem::absolute(build_folder() + "/data").string());
  }
}

// A hybrid file in the viewer's list applies to the work after it: the static work opens with
// its database half, which takes what is written and keeps it for the next set that names it;
// without the hybrid entry the static file alone answers. (The start makes the database half of
// a static work named Treasury.)
TEST_F(CreatorClientTest, ViewerPairsAHybridFileWithTheWorkAfterIt) {
  make_works();
  load();
  Trecording_logger logger;
  ASSERT_EQ(creator_->initialize(true, &logger).Code, 0u) << error_message();
  const uint32_t id = create_work("Treasury", "Static One");
  ASSERT_NE(id, NO_WORK) << error_message();
  write(id, SECTION_GENERAL_TEXT, 0, "static text");
  const uint8_t optimized = 1;
  work_api(id)->api_write(SECTION_GENERAL_DATA, GD_OPTIMIZED, &optimized, 1);
  end(id);
  manager()->api_close_all_reference_works();
  Trecording_status status;
  creator_->build((works_ + "/Treasury").c_str(), &status);
  ASSERT_TRUE(std::filesystem::exists(works_ + "/Treasury.KSR")) << testing::PrintToString(status.lines);
  std::filesystem::remove(works_ + "/Treasury.KDR");
  unload();
  load();
  ASSERT_EQ(creator_->initialize(false, &logger).Code, 0u) << error_message();
  ASSERT_TRUE(std::filesystem::exists(works_ + "/Treasury.KXR"));

  auto general_text = [&] {
    const uint32_t work = manager()->api_find("Static One");
    if (work == NO_WORK) return std::string("(not installed) ") + error_message();
    EXPECT_TRUE(work_api(work)->api_is_static());
    char text[32] = {};
    work_api(work)->api_read(SECTION_GENERAL_TEXT, 0, text, sizeof text);
    end(work);
    return std::string(text);
  };
  creator_->init_viewer("Treasury.KXR,Treasury.KSR");
  const uint32_t work = manager()->api_find("Static One");
  ASSERT_NE(work, NO_WORK) << error_message() << testing::PrintToString(logger.lines);
  // The static file's name (the name after a hybrid entry keeps its letter case).
  EXPECT_EQ(std::string(work_api(work)->api_get_file_name()), works_ + "\\Treasury.KSR");
  end(work);
  write(work, SECTION_GENERAL_TEXT, 0, "hybrid text");
  EXPECT_EQ(general_text(), "hybrid text");
  creator_->init_viewer("\"Treasury.KXR\",Treasury.KSR");
  EXPECT_EQ(general_text(), "hybrid text");
  creator_->init_viewer("Treasury.KSR");
  EXPECT_EQ(general_text(), "static text");
}

// A full file name in quotes is installed in its own folder, outside the works folder.
TEST_F(CreatorClientTest, ViewerInstallsAQuotedFullNameInItsOwnFolder) {
  Trecording_logger logger;
  ASSERT_EQ(start(logger, true).Code, 0u) << error_message();
  const std::string far = root_ + "/c/Other/Far.KDR";
  std::filesystem::create_directories(root_ + "/c/Other");
  manager()->api_create_reference_work("C:\\Other\\Far.KDR", "", "", "Far Notes", "Far", "", nullptr, 0);
  ASSERT_TRUE(std::filesystem::exists(far)) << error_message();
  creator_->init_viewer("\"C:\\Other\\Far.KDR\",Notes.KDR");
  const uint32_t work = manager()->api_find("Far");
  ASSERT_NE(work, NO_WORK) << error_message();
  EXPECT_STREQ(work_api(work)->api_get_file_name(), "c:\\other\\far.kdr");
  end(work);
  EXPECT_NE(manager()->api_find("Notes"), NO_WORK);
  // Without its folder the name is looked for in the works folder, where it is not.
  creator_->init_viewer("Far.KDR");
  EXPECT_EQ(manager()->api_find("Far"), NO_WORK);
}

// The default dynamic work is "default." followed by the first database library's code; when the
// works folder has no such file, "default.kdr" is installed instead.
TEST_F(CreatorClientTest, ViewerFallsBackToDefaultKdr) {
  Trecording_logger logger;
  ASSERT_EQ(start(logger, true).Code, 0u) << error_message();
  ASSERT_NE(create_work("Default", "Default Notes"), NO_WORK) << error_message();
  manager()->api_close_all_reference_works();
  creator_->init_viewer("Notes.KDR");
  EXPECT_NE(manager()->api_find("Default Notes"), NO_WORK) << error_message();
  // A library registered under the code "kv": no "default.kv" in the folder.
  pdm_->set_dll_and_extensions(";kvdb.dll,kv");
  creator_->init_viewer("Notes.KDR");
  EXPECT_NE(manager()->api_find("Default Notes"), NO_WORK) << error_message();
  EXPECT_NE(manager()->api_find("Notes"), NO_WORK) << error_message();
}

// With two folders in the reference-work path, the first is the one in which bare names of the
// viewer's list and the study notes are found; the start installs the works of both.
TEST_F(CreatorClientTest, ViewerTakesBareNamesInTheFirstOfTwoFolders) {
  make_works();
  const std::string second = root_ + "/second";
  std::filesystem::create_directories(second);
  std::filesystem::rename(works_ + "/Bible2.KDR", second + "/Bible2.KDR");
  write_store(std::filesystem::absolute(build_folder() + "/data").string(), works_ + ";" + second);
  load();
  Trecording_logger logger;
  ASSERT_EQ(creator_->initialize(false, &logger).Code, 0u) << error_message();
  EXPECT_NE(manager()->api_find("Bible Two"), NO_WORK);
  char path[512] = {};
  manager()->api_default_path(path, sizeof path);
  EXPECT_EQ(std::string(path), works_);
  creator_->init_viewer("Bible1.KDR,Bible2.KDR,Notes.KDR");
  EXPECT_NE(manager()->api_find("Bible One"), NO_WORK) << error_message();
  EXPECT_NE(manager()->api_find("Notes"), NO_WORK);
  EXPECT_NE(manager()->api_find("VELdrin"), NO_WORK);
  EXPECT_EQ(manager()->api_find("Bible Two"), NO_WORK);
  // Named with its folder, the work of the second folder comes in.
  creator_->init_viewer(("Bible1.KDR," + second + "/Bible2.KDR").c_str());
  EXPECT_NE(manager()->api_find("Bible Two"), NO_WORK) << error_message();
}

TEST_F(CreatorClientTest, VerifyingASetReportsMissingFilesAndTwoBibles) {
  Trecording_logger logger;
  ASSERT_EQ(start(logger).Code, 0u) << error_message();
  const std::string text =
      creator_->verify_viewer_reference_work_set("Missing.KSR,Bible1.KDR,\"Bible2.KDR\"");
  EXPECT_EQ(text, "The file \"" + works_ + "\\Missing.KSR\" cannot be found.\n"
                  "Your reference work set has 2 bibles. There can only be one.\n");
  EXPECT_STREQ(creator_->verify_viewer_reference_work_set("Bible1.KDR,Notes.KDR"), "");
}

TEST_F(CreatorClientTest, StrongsNumbersOfWordsWithoutAMapping) {
  Trecording_logger logger;
  ASSERT_EQ(start(logger).Code, 0u) << error_message();
  const uint32_t bible = manager()->api_find("Bible One");
  const uint32_t other = manager()->api_find("Bible Two");
  struct Case {
    bool ot;
    bool include_testament;
    const char* expected;
  } cases[] = {
      {false, false, "???"},
      {false, true, "NT:???"},
      {true, true, "OT:???"},
  };
  for (const Case& c : cases) {
    char buffer[32] = "unchanged";
    creator_->get_strongs(buffer, bible, other, NO_WORK, c.ot, 0, 0, c.include_testament);
    EXPECT_STREQ(buffer, c.expected);
  }
  // The Englishman's work itself without Strong's data at the word.
  char buffer[32] = "unchanged";
  creator_->get_strongs(buffer, bible, bible, NO_WORK, false, 0, 5, false);
  EXPECT_STREQ(buffer, "?");
}

TEST_F(CreatorClientTest, RepairingStudyNotesRemovesTheEmptyOnes) {
  Trecording_logger logger;
  ASSERT_EQ(start(logger).Code, 0u) << error_message();
  const uint32_t notes = manager()->api_find("Notes");
  ASSERT_NE(notes, NO_WORK);
  EXPECT_EQ(creator_->repair_study_note(notes), 2u) << error_message();
  Treference_work_api_base* work = work_api(notes);
  EXPECT_FALSE(work->api_has_data(SECTION_VERSE_RANGE_COMMENTARY, note_keys_[0]));
  EXPECT_TRUE(work->api_has_data(SECTION_VERSE_RANGE_COMMENTARY, note_keys_[1]));
  EXPECT_EQ(work->api_first_key(SECTION_VERSE_RANGE_COMMENTARY), note_keys_[1]);
  EXPECT_EQ(work->api_last_key(SECTION_VERSE_RANGE_COMMENTARY), note_keys_[1]);
  // Nothing is left to remove.
  EXPECT_EQ(creator_->repair_study_note(notes), 0u);
  end(notes);
}

TEST_F(CreatorClientTest, DateRangesCompareAsTheTableSays) {
  load();
  struct Case {
    const char* a;
    const char* b;
    uint32_t expected;
  } cases[] = {
      {"100 AD - 200 AD", "300 AD - 400 AD", 0},  // wholly before
      {"500 BC - 100 BC", "50 BC - 50 AD", 0},
      {"100 AD - 300 AD", "200 AD - 400 AD", 1},  // overlaps the start
      {"200 AD - 300 AD", "200 AD - 300 AD", 2},  // equal ranges lie inside
      {"250 AD - 300 AD", "200 AD - 400 AD", 2},
      {"250 AD - 450 AD", "200 AD - 400 AD", 3},  // overlaps the end
      {"500 AD - 600 AD", "200 AD - 400 AD", 4},  // wholly after
      {"100 AD - 500 AD", "200 AD - 400 AD", 5},  // contains
      {"xyz", "200 AD - 400 AD", 5},              // no year: invalid
      {"200 AD - 400 AD", "50 - 10", 5},          // ends before it starts: invalid
      {"200 AD - 400 AD", "", 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(creator_->compare_date_ranges(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST_F(CreatorClientTest, UnloadingEmptiesTheErrorState) {
  load();
  EXPECT_EQ(creator_->topic_list(), nullptr);
  Tdll_exception_api* error = creator_->dll_exception();
  EXPECT_NE(error->exception_type(), -1);
  error->api_destroy();
  unload();
  load();
  error = creator_->dll_exception();
  EXPECT_EQ(error->exception_type(), -1);
  EXPECT_STREQ(error->error_message(), "");
  error->api_destroy();
}

// Date keys: a key's index in the work's date-key table, the table growing by the keys not in
// it yet; the text of the range at an index.
TEST_F(CreatorClientTest, DateKeysAndTheirTexts) {
  Trecording_logger logger;
  ASSERT_EQ(start(logger).Code, 0u) << error_message();
  auto by_key = platform::get_proc<Tdate_key_base* (*)(Treference_work_api_base*, uint32_t)>(
      library_, "_create_datekey_rw");
  auto by_index = platform::get_proc<Tdate_key_base* (*)(uint32_t, Treference_work_api_base*)>(
      library_, "_create_datekey_index");
  auto range_key = platform::get_proc<Tdate_range_base* (*)(const char*)>(library_,
                                                                         "_create_daterange_pchar");
  ASSERT_TRUE(by_key && by_index && range_key);
  auto key_of = [&](const char* text) {
    Tdate_range_base* range = range_key(text);
    const uint32_t key = range->as_key();
    range->DestroySelf();
    return key;
  };
  const uint32_t exodus = key_of("1446 BC - 1406 BC");
  const uint32_t exile = key_of("586 BC - 538 BC");
  const uint32_t bible = manager()->api_find("Bible One");
  Treference_work_api_base* work = work_api(bible);
  EXPECT_EQ(work->api_data_size(SECTION_GENERAL_DATA, GD_DATE_RANGES), 0u);

  struct Case {
    uint32_t key;
    uint32_t index;
    uint32_t table_size;
  } cases[] = {
      {exodus, 0, 4},  // a work without a table gets one of this key
      {exile, 1, 8},   // a new key is appended
      {exodus, 0, 8},  // a known key keeps its index; the table stays
  };
  for (const Case& c : cases) {
    Tdate_key_base* key = by_key(work, c.key);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->as_key(), c.key);
    EXPECT_EQ(key->as_index(), c.index);
    EXPECT_EQ(work->api_data_size(SECTION_GENERAL_DATA, GD_DATE_RANGES), c.table_size);
    key->DestroySelf();
  }
  for (auto [index, key] : {std::pair{1u, exile}, std::pair{7u, 0xFFFFFFFFu}}) {
    Tdate_key_base* found = by_index(index, work);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->as_key(), key);
    EXPECT_EQ(found->as_index(), index);
    found->DestroySelf();
  }
  EXPECT_STREQ(creator_->date_string(bible, 1), "586 BC - 538 BC");
  // An index past the table reads as the key 0xFFFFFFFF, years -1 to -1.
  EXPECT_STREQ(creator_->date_string(bible, 7), "1 BC");
  end(bible);
}

// The compiler front end's whole path through the creator: a dictionary source compiled, then
// optimized, built static and indexed; the viewer opens the static work with its index, and so
// does an engine started over the works folder; the articles render, Pathmark finds them from
// the verses they name (a hidden reference only in hidden-verse mode), and the search object finds
// them from a user's query.
TEST_F(CreatorClientTest, ASourceIsCompiledOptimizedBuiltIndexedThenRenderedAndFound) {
  make_works();
  load();
  Trecording_logger logger;
  ASSERT_EQ(creator_->initialize(true, &logger).Code, 0u) << error_message();
  std::ofstream(works_ + "/Words.KTX") << "#SET_FULL_NAME: Words of the Creator Test\n"
                                          "#SET_SHORT_NAME: Words\n"
                                          "#BEGIN_DICTIONARY_DEFINITION: Light\n"
                                          "Let there be light: <BIBLE:Gen 1:3>.\n"
                                          "#DICTIONARY: Beginning\n"
                                          "The first of all things, <BIBLE:Gen 1:1>.\n"
                                          "#DICTIONARY: Love\n"
                                          "So loved<BEGIN_HIDDEN><BIBLE:John 3:16><END_HIDDEN> the world.\n";
  const std::string base = works_ + "/Words";
  Trecording_status status;
  const TUEC compiled = creator_->compile(base.c_str(), &status, &logger);
  EXPECT_EQ(compiled.Code, 0u) << compiled.Facility << " " << error_message();
  ASSERT_TRUE(std::filesystem::exists(base + ".KDR")) << testing::PrintToString(status.lines);
  creator_->optimize(base.c_str(), &status);
  EXPECT_TRUE(std::filesystem::exists(base + ".OLD")) << error_message();
  creator_->build(base.c_str(), &status);
  ASSERT_TRUE(std::filesystem::exists(base + ".KSR")) << error_message();
  creator_->presearch((base + ".KSR").c_str(), &status, nullptr);
  ASSERT_TRUE(std::filesystem::exists(base + ".KIX")) << error_message();
  EXPECT_EQ(error_message(), "");
  for (const std::string& line : status.lines) EXPECT_NE(line.rfind("error|", 0), 0u) << line;

  // The viewer pairs an index with the work after it.
  std::filesystem::remove(base + ".KDR");
  creator_->init_viewer("Words.KIX,Words.KSR");
  uint32_t words = manager()->api_find("Words");
  ASSERT_NE(words, NO_WORK) << error_message();
  EXPECT_TRUE(work_api(words)->api_is_static());
  EXPECT_TRUE(work_api(words)->api_has_presearch_data());
  end(words);

  unload();
  load();
  ASSERT_EQ(creator_->initialize(false, &logger).Code, 0u) << error_message();
  for (const char* name : {"VELdrin", "Words"}) {
    const uint32_t id = manager()->api_find(name);
    ASSERT_NE(id, NO_WORK) << name << "\n" << testing::PrintToString(logger.lines);
    EXPECT_TRUE(work_api(id)->api_is_static()) << name;
    end(id);
  }
  words = manager()->api_find("Words");
  Treference_work_api_base* work = work_api(words);
  EXPECT_TRUE(work->api_is_optimized());
  EXPECT_TRUE(work->api_has_presearch_data());

  // Optimizing sorted the names: the articles come in alphabetical order.
  Tstring_table_api_base* names = work->api_string_table(SECTION_DICTIONARY_ENTRIES);
  ASSERT_NE(names, nullptr);
  struct Article {
    const char* name;
    const char* text;
  } articles[] = {{"Beginning", "The first of all things, Genesis 1:1."},
                  {"Light", "Let there be light: Genesis 1:3."},
                  {"Love", "So loved the world."}};
  std::vector<uint32_t> keys;
  Ttext_render_interface ri;
  for (const Article& a : articles) {
    keys.push_back(names->index(a.name));
    EXPECT_EQ(keys.back(), keys.size() - 1) << a.name;
    work->api_render(SECTION_DICTIONARY_TEXT, keys.back(), &ri, false);
    EXPECT_EQ(ri.take(), a.text) << a.name;
  }
  names->api_destroy();

  // Pathmark from verses (of any work's Bible text) into the static work, through its index.
  Tbible_info_api* bible = creator_->get_bible_info_global();
  Tpathmarker_api* pathmark = creator_->pathmarker();
  ASSERT_NE(pathmark, nullptr) << error_message();
  struct Case {
    const char* verse;
    bool hidden;
    std::vector<uint32_t> found;
  } cases[] = {
      {"Gen 1:1", false, {keys[0]}},
      {"Gen 1:3", false, {keys[1]}},
      {"John 3:16", false, {}},
      {"John 3:16", true, {keys[2]}},
      {"Gen 1:1", true, {}},
  };
  for (const Case& c : cases) {
    creator_->hidden_verse_mode(c.hidden ? 0x101u : 0x100u);  // the low byte counts
    const uint32_t verse = bible->api_first_key_in_range(c.verse);
    Tnumbers verses(*creator_, {verse});
    Tsection_hits_api* hits = creator_->section_hits();
    EXPECT_FALSE(pathmark->search_reference_work(words, SECTION_DICTIONARY_TEXT, words,
                                                 SECTION_BIBLE_TEXT, verses.array, hits, 10));
    std::vector<uint32_t> found;
    for (uint32_t i = 0; i < hits->count(); ++i) {
      Tsection_hit_base* hit = hits->get_hit(i);
      found.push_back(hit->key());
      delete hit;
    }
    EXPECT_EQ(found, c.found) << c.verse << (c.hidden ? " hidden" : "");
    Tnumbers works(*creator_, {words}), sections(*creator_, {SECTION_DICTIONARY_TEXT});
    EXPECT_EQ(pathmark->is_pathmarker_available_for_type(words, SECTION_BIBLE_TEXT, verses.array,
                                                         works.array, sections.array),
              !c.found.empty())
        << c.verse;
    // A search without a hit list only counts: one hit fills an allowance of one.
    EXPECT_EQ(pathmark->search_reference_work(words, SECTION_DICTIONARY_TEXT, words,
                                              SECTION_BIBLE_TEXT, verses.array, nullptr, 1),
              !c.found.empty());
    hits->api_destroy();
  }
  creator_->hidden_verse_mode(0);
  pathmark->api_destroy();

  // A user's query through the search object, over the static work with its index: the articles
  // whose text holds it, or the parser's error.
  Tsearch_engine_api* search = creator_->search_engine(words, SECTION_DICTIONARY_TEXT, 0, 0xFFFFFFFFu);
  ASSERT_NE(search, nullptr) << error_message();
  const struct {
    const char* query;
    bool valid;
    std::vector<uint32_t> found;
  } queries[] = {
      {"light", true, {keys[1]}},
      {"\"the world\"", true, {keys[2]}},
      {"things or loved", true, {keys[0], keys[2]}},
      {"light ~ there", true, {}},
      {"light there", false, {}},
  };
  for (const auto& q : queries) {
    Tsection_hits_api* hits = creator_->section_hits();
    EXPECT_EQ(search->search(q.query, false, hits, 100), q.valid) << q.query;
    std::vector<uint32_t> found;
    for (uint32_t i = 0; i < hits->count(); ++i) {
      Tsection_hit_base* hit = hits->get_hit(i);
      if (found.empty() || found.back() != hit->key()) found.push_back(hit->key());
      delete hit;
    }
    EXPECT_EQ(found, q.found) << q.query;
    EXPECT_STREQ(search->error(), q.valid ? "" : "Expected operator") << q.query;
    hits->api_destroy();
  }
  search->api_destroy();
  end(words);
}

// A start that installs the works sets the mapping budget of static works to their size. The
// viewer's set then replaces them, again and again: each closed static work gives its room back,
// so every round opens them all (mapped, not read piece by piece) and the article renders; once
// the set leaves a work out, its room is free.
TEST_F(CreatorClientTest, ViewerSetsOverStaticWorksAfterAStartThatInstalledThem) {
  make_works();
  load();
  Trecording_logger logger;
  ASSERT_EQ(creator_->initialize(true, &logger).Code, 0u) << error_message();
  std::ofstream(works_ + "/Words.KTX") << "#SET_FULL_NAME: Static Words\n"
                                          "#SET_SHORT_NAME: Words\n"
                                          "#BEGIN_DICTIONARY_DEFINITION: Light\n"
                                          "Let there be light.\n";
  const std::string base = works_ + "/Words";
  Trecording_status status;
  ASSERT_EQ(creator_->compile(base.c_str(), &status, &logger).Code, 0u) << error_message();
  creator_->optimize(base.c_str(), &status);
  creator_->build(base.c_str(), &status);
  ASSERT_TRUE(std::filesystem::exists(base + ".KSR")) << testing::PrintToString(status.lines);
  std::filesystem::remove(base + ".KDR");
  std::filesystem::remove(base + ".OLD");
  unload();

  load();
  ASSERT_EQ(creator_->initialize(false, &logger).Code, 0u) << error_message();
  ASSERT_NE(manager()->api_find("Words"), NO_WORK);
  Ttext_render_interface ri;
  for (int round = 0; round < 4; ++round) {
    creator_->init_viewer("Words.KSR");
    for (const char* name : {"Words", "VELdrin"}) {
      const uint32_t id = manager()->api_find(name);
      ASSERT_NE(id, NO_WORK) << name << " round " << round << " " << error_message();
      EXPECT_TRUE(work_api(id)->api_is_static()) << name;
      end(id);
    }
    const uint32_t words = manager()->api_find("Words");
    work_api(words)->api_render(SECTION_DICTIONARY_TEXT, 0, &ri, false);
    EXPECT_EQ(ri.take(), "Let there be light.") << "round " << round;
    end(words);
  }
  // The budget was the size of the two static works, all of it taken by each round's set; a set
  // without the words gives their room back to the utility library's mapping account.
  creator_->init_viewer("Bible1.KDR");
  EXPECT_EQ(manager()->api_find("Words"), NO_WORK);
  EXPECT_NE(manager()->api_find("VELdrin"), NO_WORK) << error_message();
  const uint64_t size = std::filesystem::file_size(base + ".KSR");
  EXPECT_TRUE(File_Space_For(Mapped_Static_Size, int32_t((size + 4095) / 4096 * 4096)));
  EXPECT_FALSE(File_Space_For(Mapped_Static_Size, 1));
}

// The compilers' refusals come back as their error pairs; what cannot be compiled at all gives
// the exception pair with the reason in the error state. A key compiled into a work renders.
TEST_F(CreatorClientTest, CompilersAnswerTheirErrorPairs) {
  Trecording_logger logger;
  ASSERT_EQ(start(logger, true).Code, 0u) << error_message();
  creator_->init_viewer("Bible1.KDR");
  const uint32_t bible = manager()->api_find("Bible One");
  ASSERT_NE(bible, NO_WORK) << error_message();
  const uint32_t genesis = creator_->get_bible_info_global()->api_first_key_in_range("Gen 1:1");
  struct Case {
    const char* name;
    uint32_t work;
    uint32_t section;
    const char* text;
    bool refused;
    uint32_t facility;     // of a refusal
    const char* rendered;  // the key's text afterwards
  } cases[] = {
      {"text", bible, SECTION_BIBLE_TEXT, "And God <BTT:Italic>said<ETT>", false, 0, "And God said"},
      {"an unknown tag", bible, SECTION_BIBLE_TEXT, "Then <NO_SUCH_TAG>", true, 24, "And God said"},
      {"no such work", 77, SECTION_BIBLE_TEXT, "Text", true, 0xFFFFFFFFu, nullptr},
  };
  Ttext_render_interface ri;
  for (const Case& c : cases) {
    const TUEC result =
        creator_->compile_key(c.work, c.section, genesis, c.text, uint32_t(std::strlen(c.text)), &logger);
    EXPECT_EQ(result.Code != 0, c.refused) << c.name << " " << result.Facility << "," << result.Code;
    if (c.refused) EXPECT_EQ(result.Facility, c.facility) << c.name;
    if (!c.rendered) {
      EXPECT_NE(error_message(), "") << c.name;
      continue;
    }
    work_api(bible)->api_render(SECTION_BIBLE_TEXT, genesis, &ri, false);
    EXPECT_EQ(ri.take(), c.rendered) << c.name;
  }
  end(bible);

  // A source that is not there: a failed compile that makes no work.
  Trecording_status status;
  const TUEC missing = creator_->compile((works_ + "/Missing").c_str(), &status, &logger);
  EXPECT_NE(missing.Code, 0u);
  EXPECT_FALSE(std::filesystem::exists(works_ + "/Missing.KDR"));
  // Optimizing a missing work reports it through the status display and changes nothing.
  status.lines.clear();
  creator_->optimize((works_ + "/Missing").c_str(), &status);
  EXPECT_FALSE(status.lines.empty());
  EXPECT_FALSE(std::filesystem::exists(works_ + "/Missing.KDR"));
}

// The attachment lists a client makes through the creator, as the section iterator reads them
// for a key of Bible text: the chapter heading in front of each first verse, the verse number
// (with the note icon when the note work has a note on the verse), the two ends of a search hit.
TEST_F(CreatorClientTest, AttachmentListsMarkChaptersVersesNotesAndHits) {
  Trecording_logger logger;
  ASSERT_EQ(start(logger).Code, 0u) << error_message();
  const uint32_t bible = manager()->api_find("Bible One");
  const uint32_t notes = manager()->api_find("Notes");
  ASSERT_NE(notes, NO_WORK);
  // Lists and works are the engine's classes behind the faces the creator hands out.
  auto* work = static_cast<Treference_work*>(creator_->reference_work(bible));
  Tbible_info_api* info = creator_->get_bible_info_global();
  const uint32_t gen11 = info->api_first_key_in_range("Gen 1:1");
  const uint32_t gen12 = info->api_first_key_in_range("Gen 1:2");
  const uint32_t gen21 = info->api_first_key_in_range("Gen 2:1");
  // Every attachment of a key: (offset, number of codes).
  auto attachments = [&](Tattachment_list_api* api, uint32_t key) {
    auto* list = static_cast<Tattachment_list*>(api);
    std::vector<std::pair<uint32_t, size_t>> found;
    if (!list->prepare(*work, SECTION_BIBLE_TEXT) || !list->prepare(SECTION_BIBLE_TEXT, key)) return found;
    uint32_t section = SECTION_BIBLE_TEXT, offset = 0;
    std::vector<uint32_t> codes;
    while (found.size() < 8 && list->fetch(section, offset, codes)) found.emplace_back(offset, codes.size());
    return found;
  };
  using Found = std::vector<std::pair<uint32_t, size_t>>;

  Tattachment_list_api* chapters = creator_->chapter_attachment_list(4);
  ASSERT_NE(chapters, nullptr) << error_message();
  EXPECT_EQ(static_cast<Tattachment_list*>(chapters)->api_priority(), 4u);
  // Genesis 1:1 holds a text, no codes: its record opens with no paragraph-type code or control
  // 0, so the heading goes in front of its first code. The other verses have no record.
  EXPECT_EQ(attachments(chapters, gen11), (Found{{0, 2}}));
  EXPECT_EQ(attachments(chapters, gen21), (Found{{1, 2}}));
  EXPECT_EQ(attachments(chapters, gen12), Found{});
  EXPECT_FALSE(static_cast<Tattachment_list*>(chapters)->prepare(*work, SECTION_DICTIONARY_TEXT));
  chapters->api_destroy();

  Tattachment_list_api* verses = creator_->verse_attachment_list(5);
  ASSERT_NE(verses, nullptr) << error_message();
  EXPECT_EQ(attachments(verses, gen12), (Found{{1, 7}}));
  verses->api_destroy();

  // The note attachment's own verse list gives the icon where the note work has a note.
  Tnote_attachment_api* note = creator_->note_attachment(5);
  ASSERT_NE(note, nullptr) << error_message();
  EXPECT_EQ(note->get_note_reference_work(), NO_WORK);
  Tattachment_list_api* list = note->get_verse_attachment_list();
  note->set_verse_attachment_list(nullptr);
  EXPECT_EQ(note->get_verse_attachment_list(), list);
  EXPECT_EQ(attachments(list, gen12), (Found{{1, 7}}));
  note->set_note_reference_work(notes);
  EXPECT_EQ(note->get_note_reference_work(), notes);
  EXPECT_EQ(attachments(list, gen12), (Found{{1, 11}}));
  EXPECT_EQ(attachments(list, gen21), (Found{{1, 7}}));
  // The list outlives the wrapper; its holder ends it.
  note->api_destroy();
  EXPECT_EQ(attachments(list, gen12), (Found{{1, 11}}));
  list->api_destroy();

  // A search hit over codes 2 to 3 of Genesis 1:1: its front before code 2, its back after 3.
  Tsection_hits_api* hits = creator_->section_hits();
  Tsection_hit_base* hit = creator_->section_hit(bible, SECTION_BIBLE_TEXT, gen11, 2, 3, 0);
  hits->append(hit);
  delete hit;
  Tattachment_list_api* search = creator_->search_attachment_list(6, hits);
  ASSERT_NE(search, nullptr) << error_message();
  const Found ends = attachments(search, gen11);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0].first, 2u);
  EXPECT_EQ(ends[1].first, 4u);
  EXPECT_EQ(attachments(search, gen12), Found{});
  search->api_destroy();
  // The Englishman's list maps the hits through a mapping work; without one nothing maps.
  Tattachment_list_api* englishmans = creator_->englishmans_attachment_list(NO_WORK, 7, hits);
  ASSERT_NE(englishmans, nullptr) << error_message();
  EXPECT_EQ(attachments(englishmans, gen11), Found{});
  englishmans->api_destroy();
  hits->api_destroy();
  // A list over no hit list is refused.
  EXPECT_EQ(creator_->search_attachment_list(6, nullptr), nullptr);
  EXPECT_EQ(creator_->englishmans_attachment_list(NO_WORK, 7, nullptr), nullptr);
  EXPECT_NE(error_message(), "");
  work->api_destroy();
}

TEST_F(CreatorClientTest, SectionIteratorForASectionTheWorkHas) {
  Trecording_logger logger;
  ASSERT_EQ(start(logger).Code, 0u) << error_message();
  const uint32_t bible = manager()->api_find("Bible One");
  ASSERT_NE(bible, NO_WORK);
  EXPECT_EQ(creator_->section_iterator(bible, SECTION_DICTIONARY_TEXT), nullptr);
  Tsection_iterator_api* it = creator_->section_iterator(bible, SECTION_BIBLE_TEXT);
  ASSERT_NE(it, nullptr) << error_message();
  // The one verse of the work, Genesis 1:1 (key 0), is the whole range.
  EXPECT_EQ(it->api_section(), SECTION_BIBLE_TEXT);
  EXPECT_EQ(it->api_get_key(), 0u);
  EXPECT_TRUE(it->api_move_to_first());
  EXPECT_FALSE(it->api_move_to_next());
  EXPECT_FALSE(it->api_move_to_prior());
  EXPECT_EQ(it->api_get_key_range().first, 0u);
  EXPECT_EQ(it->api_get_key_range().last, 0u);
  it->api_set_paragraph_key_synch(true);
  EXPECT_TRUE(it->api_get_paragraph_key_synch());
  it->api_destroy();
}

// Attachment lists made through the creator, attached to a section iterator that the creator made:
// what they weave in is rendered with the verse (the chapter heading, the verse number, the note
// icon of the study notes, the search hit's mark among its words), and a detached list is gone.
TEST_F(CreatorClientTest, AttachedListsRenderWithTheVerse) {
  Trecording_logger logger;
  ASSERT_EQ(start(logger).Code, 0u) << error_message();
  const uint32_t bible = manager()->api_find("Bible One");
  const uint32_t notes = manager()->api_find("Notes");
  ASSERT_NE(notes, NO_WORK);
  const char* verse = "In the beginning God created the heaven and the earth.";
  ASSERT_EQ(creator_->compile_key(bible, SECTION_BIBLE_TEXT, 0, verse, 0, &logger).Code, 0u);
  Tsection_iterator_api* it = creator_->section_iterator(bible, SECTION_BIBLE_TEXT);
  ASSERT_NE(it, nullptr) << error_message();
  Ttext_render_interface ri;
  // The render's calls, and the text of its runs joined.
  auto render = [&] {
    it->api_move_to_first();
    it->api_render(&ri, false);
    ri.render_complete();
    const std::string lines = ri.lines();
    return std::pair{lines, ri.take()};
  };
  const auto plain = render();
  EXPECT_EQ(plain.second, verse);
  Tattachment_list_api* chapters = creator_->chapter_attachment_list(4);
  Tnote_attachment_api* note = creator_->note_attachment(5);
  note->set_note_reference_work(notes);
  // A hit over codes 2 and 3 of the verse (its first words): its mark is rendered among them.
  Tsection_hits_api* hits = creator_->section_hits();
  Tsection_hit_base* hit = creator_->section_hit(bible, SECTION_BIBLE_TEXT, 0, 2, 3, 0);
  hits->append(hit);
  delete hit;
  Tattachment_list_api* search = creator_->search_attachment_list(6, hits);
  for (Tattachment_list_api* list : {chapters, note->get_verse_attachment_list(), search})
    EXPECT_TRUE(it->api_attach_list(list));
  const auto attached = render();
  EXPECT_EQ(attached.second, "1:1" + std::string(verse));
  const size_t heading = attached.first.find(R"("op":"add_chapter_heading","text":"Genesis 1")");
  const size_t number = attached.first.find(R"("text":"1:1")");
  const size_t icon = attached.first.find(R"("op":"add_bitmap_index","index":0,"work":)" +
                                          std::to_string(manager()->api_find("VELdrin")));
  const size_t hit_tag = attached.first.find(R"("op":"add_tag","type":8,)");
  const size_t rest = attached.first.find(R"(" beginning God created)");
  EXPECT_TRUE(heading < number && number < icon && icon < hit_tag && hit_tag < rest &&
              rest != std::string::npos)
      << attached.first;
  it->api_detach_list(search);
  it->api_detach_list(note->get_verse_attachment_list());
  it->api_detach_list(chapters);
  EXPECT_EQ(render(), plain);
  EXPECT_FALSE(it->api_attach_list(nullptr));
  it->api_destroy();
  search->api_destroy();
  hits->api_destroy();
  note->get_verse_attachment_list()->api_destroy();
  note->api_destroy();
  chapters->api_destroy();
}

// Verse texts with empty and blank lines, compiled through the creator's key compiler (the text
// as one string, by its length and zero-ended): an empty line compiles to nothing, a line of
// blanks to its blanks, so each verse renders as its words, walked forward and back through a
// section iterator with a key a paragraph. A verse of empty lines only has no text: the walk
// steps over it.
TEST_F(CreatorClientTest, VersesWithEmptyLinesRenderAsTheirWords) {
  Trecording_logger logger;
  ASSERT_EQ(start(logger).Code, 0u) << error_message();
  const uint32_t bible = manager()->api_find("Bible One");
  ASSERT_NE(bible, NO_WORK);
  const struct {
    const char* label;
    std::string text;
    std::string rendered;  // the render's runs joined; none for a verse without text
  } verses[] = {
      {"an empty first line", "\nIn the beginning.", "In the beginning."},
      {"empty first lines", "\n\n\n\nIn the beginning.", "In the beginning."},
      {"carriage returns first", "\r\n\r\nIn the beginning.", "In the beginning."},
      // Three lines: their blanks and the blank before each later line.
      {"blank first lines", " \n  \nIn the beginning.", "    In the beginning."},
      {"empty lines only", "\n\n\n", ""},
      {"empty last lines", "In the beginning.\n\n\n", "In the beginning."},
      {"empty lines between", "In the\n\n\nbeginning.", "In the beginning."},
      {"a paragraph after empty lines", "\n\n<PP>In the beginning.", "In the beginning."},
      {"every kind", "\n\nIn the\n\nbeginning.\n\n", "In the beginning."},
  };
  std::vector<std::pair<uint32_t, std::string>> expected;
  for (uint32_t key = 0; key < std::size(verses); ++key) {
    const std::string& text = verses[key].text;
    for (uint32_t size : {uint32_t(text.size()), 0u})
      EXPECT_EQ(creator_->compile_key(bible, SECTION_BIBLE_TEXT, key, text.c_str(), size, &logger).Code, 0u)
          << verses[key].label << ": " << error_message();
    if (!verses[key].rendered.empty()) expected.emplace_back(key, verses[key].rendered);
  }
  Tsection_iterator_api* it = creator_->section_iterator(bible, SECTION_BIBLE_TEXT);
  ASSERT_NE(it, nullptr) << error_message();
  it->api_set_paragraph_key_synch(true);
  Ttext_render_interface ri;
  std::vector<std::pair<uint32_t, std::string>> forward, back;
  auto render = [&](std::vector<std::pair<uint32_t, std::string>>& walk) {
    it->api_render(&ri, false);
    ri.render_complete();
    walk.emplace_back(it->api_get_key(), ri.take());
  };
  for (bool more = it->api_move_to_first(); more; more = it->api_move_to_next()) render(forward);
  for (bool more = it->api_move_to_last(); more; more = it->api_move_to_prior()) render(back);
  EXPECT_EQ(error_message(), "");
  it->api_destroy();
  EXPECT_EQ(forward, expected);
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(back, expected);
}

}  // namespace
