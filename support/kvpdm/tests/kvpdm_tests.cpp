// The persistent data manager as its clients meet it: each case lays out an installation of its
// own (bin/ with the client and the set-up program, lib/ with the libraries, a LARKMOOR_ROOT),
// seeds the settings with the set-up program and runs the client in new processes. Every case
// runs twice: with the configuration store library present, and without it (the registry).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kvpdm/regdata.h"
#include "platform/loader.h"
#include "platform/test_support.h"
#include "vak/vak.h"

namespace fs = std::filesystem;

namespace {

using Output = std::map<std::string, std::string>;

// Takes VELDARO_BUILD_DIR when it is set; otherwise assumes the tests run in a direct subfolder of
// the build folder, so from build/tests it answers build.
std::string build_dir() {
  const char* b = std::getenv("VELDARO_BUILD_DIR");
  return b ? b : fs::current_path().parent_path().string();
}

// Quotes a string for the shell. Nothing is special between single quotes except the quote itself,
// so each one closes the text, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

// The parameter is true for the store and false for the registry. SetUp only lays out the folders;
// a case calls setup() to seed the settings and then client() as often as it needs, and whatever
// passes from one run to the next goes through the installation's files.
class Installation : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    std::string tmpl = fs::temp_directory_path().string() + "/kvpdm-test-XXXXXX";
    // mkdtemp writes the final name over the XXXXXX in place, so it needs the writable string.
    // dir_ is set only after it succeeds; until then TearDown has just an empty path to remove.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::create_directories(dir_ + "/bin");
    fs::create_directories(dir_ + "/lib");
    fs::create_directories(dir_ + "/root");
    const std::string build = build_dir();
    // copy_file also copies the permissions, so the programs stay executable. It throws when a
    // file is not there, which fails the case.
    fs::copy_file(build + "/tests/kvpdm_client", dir_ + "/bin/kvpdm_client");
    fs::copy_file(build + "/bin/vldr_setup", dir_ + "/bin/vldr_setup");
    for (const auto& e : fs::directory_iterator(build + "/lib")) {
      std::string name = e.path().filename().string();
      // The length test comes first because size() - 3 would wrap round for a shorter name and
      // substr would throw. A name such as libx.so.1 does not end in .so and is not copied.
      if (name.size() < 3 || name.substr(name.size() - 3) != ".so") continue;
      // Leaving out this one library is the whole difference between the two parameter values;
      // client() checks that the program then reports the expected backend.
      if (!with_store() && name == "libvak32.so") continue;
      fs::copy_file(e.path(), dir_ + "/lib/" + name);
    }
    // The build's own data folder is used in place, so the cases must never write here; damaged
    // files go to folders under dir_.
    data_ = build + "/data";
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code form does not throw, so a failed clean-up cannot fail a case.
    fs::remove_all(dir_, ec);
  }
  bool with_store() const { return GetParam(); }

  // Runs a program of the installation; its "name=value" lines.
  Output run(const std::string& program, const std::string& args, int* status = nullptr) {
    // args goes to the shell as it is and is split there, so callers must quote any path or empty
    // argument themselves. The variable is set for this one command only.
    std::string cmd = "LARKMOOR_ROOT=" + quote(dir_ + "/root") + " " + quote(dir_ + "/bin/" + program) + " " + args;
    FILE* p = ::popen(cmd.c_str(), "r");
    Output out;
    // When popen fails, *status is left alone. Callers start it at -1 so that this case also fails
    // their comparison with 0.
    if (!p) return out;
    char line[4096];
    // A line longer than 4095 characters arrives in pieces, and each piece is then treated as a
    // line of its own.
    while (std::fgets(line, sizeof line, p)) {
      std::string l(line);
      while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
      // Splits at the first "=" only, so "extensions=|KDR=kvdb.dll|T1" gives the name extensions
      // and the value "|KDR=kvdb.dll|T1". Lines without "=" are dropped, and a repeated name keeps
      // its last value.
      size_t eq = l.find('=');
      if (eq != std::string::npos) out[l.substr(0, eq)] = l.substr(eq + 1);
    }
    // This is a wait status, not a bare exit code: 0 means a normal exit with code 0, and a
    // program killed by a signal gives something else.
    int rc = ::pclose(p);
    if (status) *status = rc;
    return out;
  }
  // Runs the test client and checks its exit status and backend each time. The checks are EXPECT
  // because ASSERT cannot be used in a function that returns a value. A missing "store" line reads
  // as an empty string and so fails too.
  Output client(const std::string& args) {
    int status = -1;
    Output out = run("kvpdm_client", args, &status);
    EXPECT_EQ(status, 0) << args;
    EXPECT_EQ(out["store"], with_store() ? "vak" : "registry");
    return out;
  }
  // Seeds the settings with the given data folder. The book names come from the real data even
  // when data_path is an empty or damaged folder. A failed ASSERT here leaves only this method;
  // the calling case goes on.
  void setup(const std::string& data_path) {
    int status = -1;
    run("vldr_setup", "--data-path " + quote(data_path) + " --book-names " + quote(data_ + "/book_names.txt") +
                          " --works " + quote(dir_ + "/works"),
        &status);
    ASSERT_EQ(status, 0);
  }

  std::string dir_;
  std::string data_;
};

TEST_P(Installation, SeededSettingsGiveTheCanonTheDefaultsAndTheBookNames) {
  setup(data_);
  Output canon = client("canon");
  // Books, chapters and verses count from 0. Revelation has 22 chapters, so its first is 1189 - 22
  // = 1167; the 39 books of the Old Testament hold 23145 verses, so verse 23145 is the first of
  // book 39, Matthew.
  const std::map<std::string, std::string> expected = {
      {"error", "65,0"},
      {"chapters", "1189"},
      {"chapter_ranges", "67"},
      {"genesis_chapters", "50"},
      {"revelation_first_chapter", "1167"},
      {"genesis_1_verses", "31"},
      {"psalm_119_verses", "176"},
      {"last_chapter_verses", "21"},
      {"verses", "31102"},
      {"revelation_verses", "404"},
      {"book_of_verse_23145", "39"},
      {"shared_includes_the", "1"},
      {"common_first_word", "the"},
      {"common_last_word", "and"},
      {"common_codes_ok", "1"},
      {"strongs", "14299"},
      {"strongs_first", "NT:1"},
      {"strongs_first_logical", "8675"},
      {"topics", "present"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(canon[name], value) << name;
  // Only a lower bound is checked. If the client printed no such line, stoul throws on the empty
  // string and the case fails.
  EXPECT_GT(std::stoul(canon["shared_words"]), 10000u);

  Output defaults = client("defaults");
  EXPECT_EQ(defaults["verse_format"], "33");
  // The set-up program seeds the name styles of the shipped book names.
  EXPECT_EQ(defaults["categories"], "|Full|General|Scholarly|Compact|OSIS|SBL|Traditional");
  EXPECT_EQ(defaults["error_font"], "");
  EXPECT_EQ(defaults["advanced"], "0");
  EXPECT_EQ(defaults["settings"], "Settings");
  EXPECT_EQ(defaults["notes"], "Notes");
  EXPECT_EQ(defaults["same"], "0");
  EXPECT_EQ(defaults["db_dll"], "kvdb.dll");
  EXPECT_EQ(defaults["active_7"], "1");
  EXPECT_EQ(defaults["paragraph_style_size"], "30");
  EXPECT_EQ(defaults["character_style_size"], "21");
  EXPECT_EQ(defaults["character_style_font"], "Arial");
  EXPECT_EQ(defaults["undefined_paragraph_size"], "0");
  EXPECT_EQ(defaults["desktop_size"], "0");
  EXPECT_EQ(defaults["install_info"], "0");

  Output books = client("books");
  // Seven names follow the leading bar, as many as there are categories above.
  EXPECT_EQ(books["book_0"], "|Genesis|Gen|Gen|Ge|Gen|Gen|Ge");
  EXPECT_EQ(books["book_7"], "|Ruth|Ruth|Ruth|Ru|Ruth|Ruth|Ru");
  EXPECT_EQ(books["book_18"], "|Psalms|Psa|Ps|Ps|Ps|Ps|Ps");
  EXPECT_EQ(books["book_65"], "|Revelation|Rev|Rev|Rev|Rev|Rev|Re");
  // The store file lies beside the program's folder only when the store is in use.
  EXPECT_EQ(fs::exists(dir_ + "/VAK.DAT"), with_store());
}

TEST_P(Installation, EverySettingWrittenIsReadBackInANewProcess) {
  setup(data_);
  // The pair "65,0" stands for success throughout these cases. The tag T1 becomes part of many
  // written values, so a default cannot be mistaken for a value that was read back.
  EXPECT_EQ(client("write T1")["error"], "65,0");
  Output read = client("read");
  // Where a default was checked in the case above, most values here differ from it, such as
  // verse_format 31 against 33 and active_7 0 against 1, so a lost write shows.
  const std::map<std::string, std::string> expected = {
      {"verse_format", "31"},
      {"categories", "|Full|T1"},
      {"error_font", "Font T1"},
      {"advanced", "1"},
      {"settings", "S T1"},
      {"notes", "N T1"},
      {"same", "0"},
      {"db_dll", "kvx.dll"},
      {"extensions", "|KDR=kvdb.dll|T1"},
      {"active_7", "0"},
      {"active_3", "0"},
      {"install_info", "1"},
      {"publisher_view", "1"},
      {"book_7", "|Judges|T1"},
      {"rw_path", "C:\\Works\\T1"},
      {"undefined_paragraph", "style"},
      {"desktop_size", "4"},
      {"desktop", "desk"},
      {"find", "find T1"},
      {"panes_left", "77"},
      {"flag", "1"},
      {"blob", "102"},
      {"program_text", "T1"},
      {"toolbar", "tb"},
      {"preferences", "2;5;"},
      {"read_value", "1"},
      {"read_value_type", "3"},
      {"error", "65,0"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(read[name], value) << name;
}

TEST_P(Installation, SettingsEdgeCases) {
  setup(data_);
  Output e = client("edges");
  // The cut texts are plain prefixes of the full ones: rw_path_cut is the first 7 characters of
  // rw_path_user.
  const std::map<std::string, std::string> expected = {
      {"format_before", "33"},
      {"format_after", "5"},
      {"display_before", "0"},
      {"display_kept", "0"},  // the kept value stays until the next open
      {"active_12_off", "0"},
      {"active_12_on", "1"},
      {"path_length_ok", "1"},
      {"path_needed", "1"},
      {"rw_path_plain", "C:\\W;D:\\X"},
      {"user_refused", ""},
      {"rw_path_user", "C:\\W;\\anna;C:\\W;D:\\X"},
      {"rw_path_cut", "C:\\W;\\a"},
      {"read_string_cut", "LLLLLLLLL|9"},
      {"long_categories", "301"},
      {"book_names_0", "1"},
      {"book_names_1", "1"},
      {"book_names_254", "1"},
      {"book_names_255", "1"},
      {"book_names_256", "1"},
      {"unknown_work_option", "0"},
      {"book_07", "1"},
      {"book_12", "1"},
      {"option_key", "9"},
      {"inactive_text", ""},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(e[name], value) << name;
  // Depends on where the build lies, so it cannot stand in the table: the first four characters of
  // the seeded path, then the length 4.
  EXPECT_EQ(e["path_cut"], data_.substr(0, 4) + "|4");
  // The edges run changes this setting for good: a new process reads 1 where a freshly seeded
  // installation gives 0.
  EXPECT_EQ(client("defaults")["advanced"], "1");
}

TEST_P(Installation, MissingDataGivesTheErrorPairs) {
  // Nothing configured: the store reads an empty path; the registry reads its missing-value
  // text as a folder that does not exist.
  Output none = client("error");
  EXPECT_EQ(none["error"], with_store() ? "65,2" : "0,3");  // "Key does not exist\\kavrel.dat": no such folder
  EXPECT_EQ(none["chapters"], "0");
  EXPECT_EQ(none["records"], "missing");
  EXPECT_EQ(client("error-reset")["error"], "65,0");

  // Uses run() because this command must print no "name=value" lines at all, not even the "store"
  // line that client() expects.
  ASSERT_EQ(run("kvpdm_client", "set-data-path ''").size(), 0u);
  // Once an empty path has been stored, both backends give the same pair, unlike the unconfigured
  // case above.
  EXPECT_EQ(client("error")["error"], "65,2");

  // Here the folder exists but holds no kavrel.dat, which gives 0,2 rather than the 0,3 of a
  // missing folder.
  fs::create_directories(dir_ + "/empty");
  setup(dir_ + "/empty");
  EXPECT_EQ(client("error")["error"], "0,2");  // the file pointer's "file not found"

  // A damaged kavrel.dat is an error, never a crash.
  fs::create_directories(dir_ + "/damaged");
  std::ifstream real(data_ + "/kavrel.dat", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
  // The file begins with a little-endian record count. "huge count" sets it to 0x7FFFFFFF;
  // "truncated" keeps the 32 bytes of count and record ends but only 68 bytes of records.
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"truncated", bytes.substr(0, 100)},
      {"empty", ""},
      {"huge count", std::string("\xff\xff\xff\x7f", 4) + bytes.substr(4)},
  };
  // Seeded topics without their terminator are refused; the other records stay usable.
  ASSERT_EQ(bytes.back(), '\0');
  // The temporary stream closes at the end of the statement, so the whole file is written before a
  // client opens it.
  std::ofstream(dir_ + "/damaged/kavrel.dat", std::ios::binary | std::ios::trunc)
      << bytes.substr(0, bytes.size() - 1) + "x";
  setup(dir_ + "/damaged");
  Output topics = client("canon");
  EXPECT_EQ(topics["topics"], "missing");
  EXPECT_EQ(topics["chapters"], "1189");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir_ + "/damaged/kavrel.dat", std::ios::binary | std::ios::trunc) << c.content;
    setup(dir_ + "/damaged");
    // client() also expects exit status 0, and that is the check which catches a crash.
    Output o = client("error");
    EXPECT_NE(o["error"], "65,0");
    EXPECT_EQ(o["chapters"], "0");
    EXPECT_EQ(o["records"], "missing");
  }
}

// The client asks for the same answers twice in one process, so a failure remembered from the
// first round must still set its error in the second.
TEST_P(Installation, EveryFailedAnswerSetsItsError) {
  // No data path: every answer that needs kavrel.dat fails with {65, 2}, not only the first.
  Output none = client("twice");
  for (const char* round : {"first", "second"}) {
    const std::string r = round;
    EXPECT_EQ(none[r + "_chapters"], "0");
    EXPECT_EQ(none[r + "_chapters_error"], with_store() ? "65,2" : "0,3") << r;
    EXPECT_EQ(none[r + "_strongs"], "missing");
    EXPECT_EQ(none[r + "_strongs_error"], with_store() ? "65,2" : "0,3") << r;
  }
  // One damaged Strong's record: both answers for it fail with {65, 3}; the other records stay.
  std::ifstream real(data_ + "/kavrel.dat", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
  // Despite its name, this is the number of records in the file.
  const uint32_t ranges = platform::le32(bytes, 0);
  // Makes sure that record 5 exists and is not the last one, so the end of record 4 read below is
  // a real table entry.
  ASSERT_GT(ranges, 6u);
  // The table gives the end of each record but the last, counted from the end of the table. Record
  // 5 starts where record 4 ends, and that entry lies at byte 4 + 4 * 4 = 20; with 8 records the
  // data starts at byte 32.
  const size_t order = 4 * size_t(ranges) + platform::le32(bytes, 4 + 4 * 4);  // record 5 begins
  for (int i = 0; i < 4; ++i) bytes.at(order + i) = 0xFF;  // a position past every string
  fs::create_directories(dir_ + "/damaged");
  platform::write_file_bytes(dir_ + "/damaged/kavrel.dat", bytes);
  setup(dir_ + "/damaged");
  Output damaged = client("twice");
  for (const char* round : {"first", "second"}) {
    const std::string r = round;
    EXPECT_EQ(damaged[r + "_chapters"], "1189");
    EXPECT_EQ(damaged[r + "_chapters_error"], "65,0");
    EXPECT_EQ(damaged[r + "_strongs"], "missing");
    EXPECT_EQ(damaged[r + "_strongs_error"], "65,3") << r;
  }
}

TEST_P(Installation, DamagedKavrelDatGivesAnErrorOrTheStoredRecords) {
  // The file is read the same way whichever store keeps the settings.
  if (!with_store()) GTEST_SKIP();
  std::ifstream real(data_ + "/kavrel.dat", std::ios::binary);
  const std::vector<uint8_t> good((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
  // The records' places: a count, the end of each record but the last, then the records.
  const size_t count = platform::le32(good, 0), data = 4 * count;
  // The loops below use records 0 to 6 by number and leave out the last, so another layout must
  // stop the case here.
  ASSERT_EQ(count, 8u);
  std::vector<std::pair<size_t, size_t>> places;
  for (size_t k = 0, start = data; k < count; ++k) {
    // The last record has no stored end and runs to the end of the file. Places are half-open:
    // start belongs to the record, end does not.
    const size_t end = k + 1 < count ? data + platform::le32(good, 4 + 4 * k) : good.size();
    places.push_back({start, end});
    start = end;
  }
  fs::create_directories(dir_ + "/damaged");
  platform::write_file_bytes(dir_ + "/damaged/kavrel.dat", good);
  setup(dir_ + "/damaged");
  // The records read from a copy, each in-place record digested only when the damage missed it.
  auto read_records = [&](const std::vector<uint8_t>& file, size_t first, size_t end, std::vector<bool>& hit) {
    platform::write_file_bytes(dir_ + "/damaged/kavrel.dat", file);
    std::string lengths;
    hit.assign(7, false);
    for (size_t k = 0; k < 7; ++k) {
      // Damage in the table counts against every record, since a changed end can move any of them.
      // Otherwise the two half-open ranges must overlap: damage at [200, 210) misses a record at
      // [100, 200). An empty range, as for the undamaged file, hits nothing.
      hit[k] = first < end && (first < data || (first < places[k].second && places[k].first < end));
      lengths += " " + std::to_string(hit[k] ? 0 : places[k].second - places[k].first);
    }
    return client("records" + lengths);
  };
  std::vector<bool> hit;
  // The undamaged file gives the answers to compare with, and each of them must have succeeded
  // before the comparison means anything.
  const Output stored = read_records(good, 0, 0, hit);
  for (int k = 0; k < 7; ++k) {
    const std::string r = "r" + std::to_string(k);
    ASSERT_NE(stored.at(r), "missing") << r;
    ASSERT_EQ(stored.at(r + "_error"), "65,0") << r;
  }
  int answered = 0;
  for (const platform::DamagedCopy& copy : platform::damaged_copies(good, 60, 65)) {
    SCOPED_TRACE(copy.name);
    const Output got = read_records(copy.bytes, copy.first, copy.end, hit);
    for (int k = 0; k < 7; ++k) {
      const std::string r = "r" + std::to_string(k);
      // Nothing answered with success that is not there; a record the damage missed is
      // answered as stored or not at all.
      if (got.at(r) == "missing") {
        // A refused record must carry an error; "missing" together with the success pair would
        // hide the failure from the caller.
        EXPECT_NE(got.at(r + "_error"), "65,0") << r;
        continue;
      }
      // A touched record may still be answered, but it was asked for with length 0, so its answer
      // cannot be compared with the stored one.
      if (hit[k]) continue;
      EXPECT_EQ(got.at(r), stored.at(r)) << r;
      EXPECT_EQ(got.at(r + "_error"), "65,0") << r;
      ++answered;
    }
  }
  // Without this, a client that refused every record of every copy would pass.
  EXPECT_GT(answered, 300);
}

TEST_P(Installation, TwoProcessesWritingAtOnceLoseNothing) {
  setup(data_);
  constexpr int kWrites = 60;
  pid_t kids[2];
  const char* tags[2] = {"A", "B"};
  for (int k = 0; k < 2; ++k) {
    // Both children are started before either is waited for, so that their writes overlap.
    kids[k] = ::fork();
    ASSERT_GE(kids[k], 0);
    if (kids[k] == 0) {
      std::string cmd = "LARKMOOR_ROOT=" + quote(dir_ + "/root") + " " + quote(dir_ + "/bin/kvpdm_client") +
                        " stress " + tags[k] + " " + std::to_string(kWrites) + " > /dev/null";
      ::_exit(std::system(cmd.c_str()) == 0 ? 0 : 1);
    }
  }
  for (pid_t kid : kids) {
    int status = 0;
    // Both writers must have ended before the counting below starts.
    ASSERT_EQ(::waitpid(kid, &status, 0), kid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Each tag must still have all 60 of its writes; a smaller number means that one process
  // overwrote the other's work.
  for (const char* tag : tags)
    EXPECT_EQ(client(std::string("count ") + tag + " " + std::to_string(kWrites))[std::string("good_") + tag],
              std::to_string(kWrites));
}

// The last argument names the runs, so a case is listed as
// Backends/Installation.SettingsEdgeCases/Store or /Registry.
INSTANTIATE_TEST_SUITE_P(Backends, Installation, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Store" : "Registry"; });

// The registry data over the configuration store, in this process, on a store file of the test.
class StoreRegistryData : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = temp_.path();
    ASSERT_FALSE(dir_.empty());
    reg_ = _create_regdata(1, "", (dir_ + "/VAK.DAT").c_str());
    ASSERT_NE(reg_, nullptr);
  }
  void TearDown() override {
    // The object must end here, before the fixture's members are destroyed and temp_ removes the
    // folder with its store file. It is null when SetUp failed.
    if (reg_) reg_->DestroySelf();
  }
  platform::TempRoot temp_;  // also LARKMOOR_ROOT, removed after the test
  std::string dir_;
  Tregdata_base* reg_ = nullptr;
};

TEST_F(StoreRegistryData, AddressingReadsAndWrites) {
  reg_->write_string("Kavrel", "Name", "value");
  EXPECT_STREQ(reg_->read_string("\\Kavrel", "Name"), "value");  // with and without the leading "\"
  // The size leaves out the terminator: "value" counts 5.
  EXPECT_EQ(reg_->value_size("\\Kavrel", "Name"), 5);
  EXPECT_STREQ(reg_->read_string("\\Kavrel", "Missing"), "");
  EXPECT_EQ(reg_->value_size("\\Kavrel", "Missing"), 0);
  // A missing integer leaves the variable as it was, so callers set their default before the call.
  int32_t v = 7;
  reg_->read_integer("\\Kavrel", "Missing", &v);
  EXPECT_EQ(v, 7);
  const int32_t n = -5;
  reg_->write_integer("\\Kavrel\\Deep\\Er", "Int", &n);
  EXPECT_EQ(reg_->integer_value("\\Kavrel\\Deep\\Er", "Int"), -5);
  EXPECT_FALSE(reg_->has_sub_keys("\\Kavrel"));

  reg_->write_string("\\Kavrel", "Long", std::string(300, 'x').c_str());
  // read_string gives at most 255 characters, though all 300 were written.
  EXPECT_EQ(std::string(reg_->read_string("\\Kavrel", "Long")), std::string(255, 'x'));
  char buf[8];
  // The size counts the terminator, so 8 bytes hold 7 characters.
  reg_->read_string_into("\\Kavrel", "Long", buf, sizeof buf);
  EXPECT_STREQ(buf, "xxxxxxx");

  Tblob_base* blob = _create_blob(0, 1024);
  // The length is given because the data starts with a zero byte and would be empty as a C string.
  blob->append("\0\1\2", 3);
  const bool yes = true;
  reg_->write_blob("\\Veldaro", "Style", blob, &yes);
  // Emptied first, so that the three bytes checked below can only come from the store.
  blob->resize(0);
  reg_->read_blob("\\Veldaro", "Style", blob, &yes);
  ASSERT_EQ(blob->size(), 3u);
  EXPECT_EQ(blob->get_buffer()[2], 2);
  blob->DestroySelf();
  int32_t type = 0, size = 0;
  void* data = nullptr;
  ASSERT_TRUE(reg_->Read_Value("\\Veldaro", "Style", type, size, data));
  EXPECT_EQ(type, 6);
  EXPECT_EQ(size, 3);
  EXPECT_FALSE(reg_->Read_Value("\\Veldaro", "Nothing", type, size, data));

  reg_->delete_value("\\Kavrel", "Name");
  EXPECT_FALSE(reg_->value_exists("\\Kavrel", "Name"));
  // "Long" is still there after "Name" was deleted, so the key is not empty.
  EXPECT_FALSE(reg_->delete_empty_key("\\Kavrel"));  // still holds values
  // delete_key takes the keys below with it: the integer under \Kavrel\Deep\Er is gone afterwards.
  EXPECT_TRUE(reg_->delete_key("\\Kavrel"));
  EXPECT_FALSE(reg_->value_exists("\\Kavrel\\Deep\\Er", "Int"));
}

TEST_F(StoreRegistryData, MissingParentsBecomeKeysAndUsersGetTheirOwnValues) {
  reg_->write_string("\\A\\B\\C", "V", "deep");
  // Opens the same file through the store library itself, to see the entries as they are stored
  // and not as the registry data presents them.
  platform::LibraryHandle lib = platform::load_library("VAK32.DLL");
  ASSERT_NE(lib, nullptr);
  auto create = platform::get_proc<Create_VAK_Interface_Function>(lib, "Create_VAK_Interface");
  auto release = platform::get_proc<Free_VAK_Interface_Function>(lib, "Free_VAK_Interface");
  VAK_Interface* vak = create();
  VAK_Status st{};
  vak->ops->Open_Store_File(vak, &st, (dir_ + "/VAK.DAT").c_str());
  // The registry data puts its paths below SOFTWARE\Larkmoor. Only the value was written, so its
  // parents must have been made as keys on the way.
  for (const char* key : {"SOFTWARE", "SOFTWARE\\Larkmoor\\A", "SOFTWARE\\Larkmoor\\A\\B\\C"})
    EXPECT_EQ(vak->ops->Entry_Type(vak, &st, key), VAK_TYPE_KEY) << key;
  EXPECT_EQ(vak->ops->Entry_Type(vak, &st, "SOFTWARE\\Larkmoor\\A\\B\\C\\V"), VAK_TYPE_STRING);

  reg_->set_user_name("anna");
  EXPECT_STREQ(reg_->read_string("\\A\\B\\C", "V"), "deep");  // the common value shows through
  // With a user set, a write goes to a copy under Users\anna and leaves the common value alone,
  // which is why "deep" returns once the name is cleared.
  reg_->write_string("\\A\\B\\C", "V", "hers");
  EXPECT_STREQ(reg_->read_string("\\A\\B\\C", "V"), "hers");
  EXPECT_EQ(vak->ops->Entry_Type(vak, &st, "Users\\anna\\SOFTWARE\\Larkmoor\\A\\B\\C\\V"), VAK_TYPE_STRING);
  reg_->set_user_name("");
  EXPECT_STREQ(reg_->read_string("\\A\\B\\C", "V"), "deep");
  // The release function is code of the library, so it must run before the library is unloaded.
  release(vak);
  platform::free_library(lib);

  // An empty store path opens the common store.
  reg_->set_store_path("");
  // The missing value shows that another file is now in use.
  EXPECT_FALSE(reg_->value_exists("\\A\\B\\C", "V"));
  EXPECT_TRUE(fs::exists(dir_ + "/windows/VAK.DAT"));
}

TEST_F(StoreRegistryData, ABatchOfReadsSeesOneSnapshotAndItsOwnWrites) {
  reg_->write_string("\\Kavrel", "Name", "first");
  Tregdata_base* writer = _create_regdata(1, "", (dir_ + "/VAK.DAT").c_str());
  ASSERT_NE(writer, nullptr);
  reg_->begin_read();
  EXPECT_STREQ(reg_->read_string("\\Kavrel", "Name"), "first");
  // A second connection can write while the batch is open; reg_ sees the change only after
  // end_read.
  writer->write_string("\\Kavrel", "Name", "second");
  EXPECT_STREQ(reg_->read_string("\\Kavrel", "Name"), "first");  // the batch's snapshot
  reg_->write_string("\\Kavrel", "Own", "mine");
  EXPECT_STREQ(reg_->read_string("\\Kavrel", "Own"), "mine");
  reg_->end_read();
  EXPECT_STREQ(reg_->read_string("\\Kavrel", "Name"), "second");
  writer->DestroySelf();
}

TEST_F(StoreRegistryData, ANewValueIsNeverSeenWithoutItsData) {
  // Another connection reads while this object makes the value again and again: whenever the
  // value is there, it holds its data.
  Tregdata_base* reader = _create_regdata(1, "", (dir_ + "/VAK.DAT").c_str());
  ASSERT_NE(reader, nullptr);
  const int32_t format = 33;
  // The value exists before the watcher starts, so the watcher has something to see.
  reg_->write_integer("\\Veldaro", "Default Verse Format", &format);
  std::atomic<bool> done{false};
  std::atomic<int> seen{0}, wrong{0};
  // The watcher reads through its own connection and only counts; the checks wait until it has
  // been joined.
  std::thread watcher([&] {
    while (!done.load()) {
      int32_t type = 0, size = 0;
      void* data = nullptr;
      // Finding no value is allowed, as it is really gone between the delete and the write.
      if (!reader->Read_Value("\\Veldaro", "Default Verse Format", type, size, data)) continue;
      seen.fetch_add(1);
      // Stays 0 when the size is wrong or there is no data, and 0 differs from 33, so such a read
      // counts as wrong.
      int32_t value = 0;
      if (size == 4 && data) std::memcpy(&value, data, 4);
      if (type != VAK_TYPE_INTEGER || value != format) wrong.fetch_add(1);
    }
  });
  for (int i = 0; i < 150; ++i) {
    // Deleting first makes each write create the value anew, which is the moment under test;
    // overwriting would not show it.
    reg_->delete_value("\\Veldaro", "Default Verse Format");
    reg_->write_integer("\\Veldaro", "Default Verse Format", &format);
  }
  done.store(true);
  // The watcher uses reader, so it must have ended before reader is destroyed.
  watcher.join();
  reader->DestroySelf();
  // If the watcher had never met the value, the count of wrong reads would prove nothing.
  EXPECT_GT(seen.load(), 0);
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(reg_->integer_value("\\Veldaro", "Default Verse Format"), format);
}

}  // namespace
