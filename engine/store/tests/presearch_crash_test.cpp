// A presearch build killed at random moments: the work's index is afterwards the old one, the new
// one or none (when there was none), never a part of one; the work file it leaves is never taken
// for an index unless it is whole; and the next build gives the full new index.
// 20 kills by default; VELDARO_CRASH_ROUNDS=200 (or any number) sets how many.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "engine_store/engine_globals.h"
#include "engine_store/presearch.h"
#include "engine_store/presearch_database.h"
#include "engine_store/reference_work_manager.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/test_support.h"
#include "testsupport/engine_env.h"
#include "testsupport/presearch_fixture.h"

namespace {

// Tells the parent each step of the build on the report pipe.
class Treporting_status : public Trecording_status {
 public:
  explicit Treporting_status(int pipe) : pipe_(pipe) {}
  void increment(uint32_t) override { report(); }
  void set_current(uint32_t) override { report(); }

 private:
  void report() {
    ++steps_;
    if (::write(pipe_, &steps_, sizeof steps_) != sizeof steps_) ::_exit(3);
  }
  int pipe_;
  uint32_t steps_ = 0;
};

platform::WriterProcess start_build(const std::string& base) {
  return platform::start_writer([base](int pipe) {
    Treporting_status status(pipe);
    presearch tool(base.c_str(), &status);
    ::_exit(tool.succeeded() ? 0 : 4);
  });
}

// Whether the reader takes the file, and the index it holds when it does.
bool reader_accepts(const std::string& file) {
  Tpresearch_database db(file.c_str(), false);
  return db.is_available();
}

TEST(PresearchCrash, AKilledBuildLeavesTheOldIndexOrNone) {
  Tengine_test_environment env;
  const std::string base = env.works() + "/Crash";
  const std::string kix = platform::resolve_path(base + ".KIX");
  const std::string work_file = kix + ".TMP";
  // The old index, of other text, kept aside to be put back before each round.
  const Tfixture_text old_text = random_fixture_text(11, 300);
  ASSERT_TRUE(make_static_text_work(base, old_text));
  {
    Trecording_status status;
    presearch tool(base.c_str(), &status);
    ASSERT_TRUE(tool.succeeded());
  }
  const Tscan_index old_index = scan_index(old_text);
  ASSERT_TRUE(read_index(kix) == old_index);
  std::string old_bytes;
  ASSERT_TRUE(platform::read_whole_file(kix, old_bytes));
  const Tfixture_text new_text = random_fixture_text(12, 600);
  ASSERT_TRUE(make_static_text_work(base, new_text));
  const Tscan_index new_index = scan_index(new_text);

  // One build to the end tells how many steps a build reports.
  platform::WriterProcess whole = start_build(base);
  ASSERT_GT(whole.pid, 0);
  const platform::KilledWriter finished =
      platform::kill_writer_after(whole.pid, whole.report, 0xFFFFFFFFu, 0);
  ASSERT_FALSE(finished.signaled);
  ASSERT_EQ(0, finished.exit_code);
  ASSERT_GT(finished.last, 100u);
  ASSERT_TRUE(read_index(kix) == new_index);

  int rounds = 20;
  if (const char* text = std::getenv("VELDARO_CRASH_ROUNDS")) rounds = std::max(1, std::atoi(text));
  std::mt19937 random(20261213);
  int killed = 0, old_seen = 0, none_seen = 0;
  for (int round = 0; round < rounds; ++round) {
    const bool had_index = round % 2 == 0;
    platform::delete_file(kix);
    if (had_index) {
      ASSERT_TRUE(platform::write_whole_file(kix, old_bytes));
    }
    platform::WriterProcess writer = start_build(base);
    ASSERT_GT(writer.pid, 0);
    const uint32_t at = random() % (finished.last + 1);
    const platform::KilledWriter k =
        platform::kill_writer_after(writer.pid, writer.report, at, random() % 2000);
    killed += k.signaled;

    SCOPED_TRACE("round " + std::to_string(round) + ", killed after step " + std::to_string(k.last));
    if (!platform::file_exists(kix)) {
      // None: only when there was none before.
      EXPECT_FALSE(had_index);
      ++none_seen;
    } else {
      ASSERT_TRUE(reader_accepts(kix));
      const Tscan_index index = read_index(kix);
      const bool is_old = had_index && index == old_index;
      EXPECT_TRUE(is_old || index == new_index);
      old_seen += is_old;
    }
    // The work file of a killed build is taken for an index only when it is whole.
    if (platform::file_exists(work_file) && reader_accepts(work_file)) {
      EXPECT_TRUE(read_index(work_file) == new_index);
    }
    // The work stays searchable: through the new index, or without one; the old index, built
    // from the work's earlier text, is not used beside it.
    Treference_work work;
    ReferenceWorkManager->install(platform::resolve_path(base + ".KSR").c_str(), &work, false,
                                  nullptr, kix.c_str(), 0);
    ASSERT_TRUE(work.is_valid());
    EXPECT_EQ(platform::file_exists(kix) && read_index(kix) == new_index, work.has_presearch_data());
    ReferenceWorkManager->close_all_reference_works();
  }
  EXPECT_GT(killed, 0);
  EXPECT_GT(old_seen + none_seen, 0);

  // The next build over what the last kill left gives the new index whole.
  Trecording_status status;
  {
    presearch tool(base.c_str(), &status);
    EXPECT_TRUE(tool.succeeded());
  }
  EXPECT_TRUE(read_index(kix) == new_index);
  EXPECT_FALSE(platform::file_exists(work_file));
}

}  // namespace
