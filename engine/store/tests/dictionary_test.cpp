// Many dictionary entries written through the dictionary interface in batch mode, and a writer
// killed in the middle of a batch.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine_store/dictionary_interface.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "engine_store/record_values.h"
#include "platform/files.h"
#include "testsupport/engine_env.h"

namespace {

std::string entry_name(uint32_t i) { return "Entry " + std::to_string(i * 7919 % 1000003); }
std::string entry_text(uint32_t i) {
  return "Text of entry " + std::to_string(i) + std::string(i % 97, char('a' + i % 26));
}

class Dictionary : public ::testing::Test {
 protected:
  // Creates the work through the manager and installs it; its handle.
  Treference_work make_work(const std::string& name, bool batch) {
    const std::string path = env.works() + "/" + name;
    if (!platform::file_exists(path)) {
      EXPECT_STREQ(path.c_str(), ReferenceWorkManager->create_reference_work(
                                     path.c_str(), "Author", "(c)", name.c_str(), name.c_str(),
                                     "", 'L', 0));
    }
    Treference_work work;
    ReferenceWorkManager->install(path.c_str(), &work, batch, nullptr, nullptr, 0);
    EXPECT_EQ(0u, ReferenceWorkManager->get_last_error().Code);
    return work;
  }
  Tengine_test_environment env;
};

TEST_F(Dictionary, FiftyThousandEntriesInBatchMode) {
  const uint32_t n = 50000;
  {
    Treference_work work = make_work("Big.KDR", true);
    ASSERT_TRUE(work.is_valid());
    Tdictionary_interface_base* dictionary = _create_dictint(&work);
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t entry = dictionary->define(entry_name(i).c_str());
      ASSERT_EQ(i, entry);
      const std::string text = entry_text(i);
      ASSERT_TRUE(work.write(SECTION_DICTIONARY_TEXT, entry, text.c_str(), uint32_t(text.size() + 1)));
    }
    EXPECT_EQ(7u, dictionary->define(entry_name(7).c_str()));  // an existing name keeps its number
    EXPECT_EQ(n, dictionary->count());
    dictionary->DestroySelf();
    ReferenceWorkManager->close_all_reference_works();
  }
  Treference_work work = make_work("Big.KDR", false);
  Tdictionary_interface_base* dictionary = _create_dictint(&work);
  ASSERT_EQ(n, dictionary->count());
  Tscoped_blob text;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t entry = dictionary->index(entry_name(i).c_str());
    ASSERT_EQ(i, entry) << entry_name(i);
    ASSERT_STREQ(entry_name(i).c_str(), dictionary->name(entry));
    ASSERT_TRUE(dictionary->has_text(entry));
    ASSERT_TRUE(work.read(SECTION_DICTIONARY_TEXT, entry, text.get()));
    ASSERT_EQ(entry_text(i), text.text());
  }
  EXPECT_EQ(NO_KEY, dictionary->index("No such entry"));
  EXPECT_FALSE(dictionary->is_valid(n));
  EXPECT_STREQ("", dictionary->name(n));
  dictionary->DestroySelf();
}

// A child writes entries in batches of 100 and flushes the names at the end of each batch (the
// batch's commit point), telling the parent through a pipe; the parent kills it in the middle of
// a batch. Every entry of a closed batch must be there, names and texts.
TEST_F(Dictionary, KilledWriterKeepsClosedBatches) {
  const std::string path = env.works() + "/Killed.KDR";
  ASSERT_STREQ(path.c_str(), ReferenceWorkManager->create_reference_work(
                                 path.c_str(), "", "", "Killed", "K", "", 'L', 0));
  int pipe_fds[2];
  ASSERT_EQ(0, pipe(pipe_fds));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_fds[0]);
    Treference_work work;
    ReferenceWorkManager->install(path.c_str(), &work, true, nullptr, nullptr, 0);
    Tdictionary_interface_base* dictionary = _create_dictint(&work);
    for (uint32_t i = 0;; ++i) {
      dictionary->define(entry_name(i).c_str());
      const std::string text = entry_text(i);
      work.write(SECTION_DICTIONARY_TEXT, i, text.c_str(), uint32_t(text.size() + 1));
      if ((i + 1) % 100 == 0) {
        work.flush_string_tables();
        const uint32_t closed = i + 1;
        if (write(pipe_fds[1], &closed, sizeof closed) != sizeof closed) _exit(1);
      }
    }
  }
  close(pipe_fds[1]);
  uint32_t closed = 0;
  for (int batches = 0; batches < 37; ++batches)
    ASSERT_EQ(ssize_t(sizeof closed), read(pipe_fds[0], &closed, sizeof closed));
  usleep(2000);  // well into the next batch
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(pipe_fds[0]);
  ASSERT_GE(closed, 3700u);

  Treference_work work;
  ReferenceWorkManager->install(path.c_str(), &work, false, nullptr, nullptr, 0);
  ASSERT_TRUE(work.is_valid()) << ReferenceWorkManager->get_last_error().Code;
  Tdictionary_interface_base* dictionary = _create_dictint(&work);
  EXPECT_GE(dictionary->count(), closed);
  Tscoped_blob text;
  for (uint32_t i = 0; i < closed; ++i) {
    ASSERT_EQ(i, dictionary->index(entry_name(i).c_str()));
    ASSERT_TRUE(work.read(SECTION_DICTIONARY_TEXT, i, text.get())) << i;
    ASSERT_EQ(entry_text(i), text.text());
  }
  dictionary->DestroySelf();
}

}  // namespace
