// The free runs of an allocation bitmap against a plain scan of the bits, over random changes.
#include "free_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// A bitmap in a vector that counts the bytes the tree reads.
class Counted_Bitmap : public kvx::TFree_Runs::Bitmap {
 public:
  explicit Counted_Bitmap(size_t bytes) : bytes_(bytes, 0) {}
  uint8_t Bitmap_Byte(int64_t k) const override {
    ++reads;
    return bytes_.at(size_t(k));
  }
  bool Used(int64_t u) const { return bytes_[size_t(u / 8)] & (1 << (u % 8)); }
  void Set(int64_t first, int64_t count, bool used) {
    for (int64_t u = first; u < first + count; ++u) {
      uint8_t& b = bytes_[size_t(u / 8)];
      b = used ? uint8_t(b | (1 << (u % 8))) : uint8_t(b & ~(1 << (u % 8)));
    }
  }
  int64_t Units() const { return int64_t(bytes_.size()) * 8; }
  mutable int64_t reads = 0;

 private:
  std::vector<uint8_t> bytes_;
};

// The plain answers: first fit from start, longest run and free units from start.
int64_t Plain_Find(const Counted_Bitmap& m, int64_t start, int64_t n) {
  int64_t run = 0;
  for (int64_t u = start; u < m.Units(); ++u) {
    run = m.Used(u) ? 0 : run + 1;
    if (run >= n) return u + 1 - n;
  }
  return -1;
}
int64_t Plain_Longest(const Counted_Bitmap& m, int64_t start) {
  int64_t run = 0, best = 0;
  for (int64_t u = start; u < m.Units(); ++u) best = std::max(best, run = m.Used(u) ? 0 : run + 1);
  return best;
}
int64_t Plain_Free(const Counted_Bitmap& m, int64_t start) {
  int64_t n = 0;
  for (int64_t u = start; u < m.Units(); ++u) n += !m.Used(u);
  return n;
}

TEST(Kvx_Free_Runs, AnswersAsAPlainScanOverRandomChanges) {
  for (size_t bytes : {size_t(1), size_t(63), size_t(64), size_t(65), size_t(1000), size_t(4096)}) {
    SCOPED_TRACE(bytes);
    std::mt19937 rng{static_cast<uint32_t>(bytes)};
    Counted_Bitmap m(bytes);
    kvx::TFree_Runs runs;
    runs.Reset(m, int64_t(bytes));
    for (int step = 0; step < 400; ++step) {
      const int64_t first = int64_t(rng() % m.Units());
      const int64_t count = std::min<int64_t>(1 + rng() % (step % 7 == 0 ? 700 : 20), m.Units() - first);
      m.Set(first, count, rng() % 3 != 0);
      runs.Update(m, first / 8, (first + count + 7) / 8);
      const int64_t start = int64_t(rng() % m.Units()) / 8 * 8;
      for (int64_t n : {int64_t(1), int64_t(3), int64_t(8), int64_t(9), int64_t(30), int64_t(600)})
        ASSERT_EQ(runs.Find(m, start, n), Plain_Find(m, start, n)) << "step " << step << " n " << n;
      ASSERT_EQ(runs.Longest_From(m, start), Plain_Longest(m, start));
      ASSERT_EQ(runs.Free_From(m, start), Plain_Free(m, start));
    }
  }
}

TEST(Kvx_Free_Runs, FindingReadsFewBytesWhateverTheHoles) {
  // Every other unit used across a 2 MB bitmap: no run of two free units anywhere but the 65
  // at the end. A scan would read every byte; the tree reads a few leaves.
  const size_t bytes = size_t(1) << 21;
  Counted_Bitmap m(bytes);
  for (int64_t u = 0; u < m.Units() - 64; u += 2) m.Set(u, 1, true);
  kvx::TFree_Runs runs;
  runs.Reset(m, int64_t(bytes));
  EXPECT_EQ(runs.Free_From(m, 0), m.Units() / 2 + 32);  // the first question makes the tree
  m.reads = 0;
  EXPECT_EQ(runs.Find(m, 0, 2), m.Units() - 65);
  EXPECT_EQ(runs.Find(m, 0, 1), 1);
  EXPECT_EQ(runs.Find(m, 0, 65), m.Units() - 65);
  EXPECT_EQ(runs.Find(m, 0, 66), -1);
  EXPECT_LT(m.reads, 4 * kvx::TFree_Runs::LEAF_BYTES);
  m.reads = 0;
  m.Set(1000, 1, true);
  runs.Update(m, 1000 / 8, 1000 / 8 + 1);
  EXPECT_LE(m.reads, kvx::TFree_Runs::LEAF_BYTES);
}

TEST(Kvx_Free_Runs, ResetReadsNothingTheFirstQuestionMakesTheTree) {
  // A database opened only to be read never asks: its bitmap is never scanned. The first
  // question (any of the four) reads the bitmap as it is then.
  const size_t bytes = 4096;
  for (int question = 0; question < 4; ++question) {
    SCOPED_TRACE(question);
    Counted_Bitmap m(bytes);
    m.Set(0, 700, true);
    kvx::TFree_Runs runs;
    runs.Reset(m, int64_t(bytes));
    EXPECT_EQ(m.reads, 0);
    m.Set(1000, 5000, true);
    switch (question) {
      case 0: EXPECT_EQ(runs.Find(m, 0, 100), Plain_Find(m, 0, 100)); break;
      case 1: EXPECT_EQ(runs.Longest_From(m, 8), Plain_Longest(m, 8)); break;
      case 2: EXPECT_EQ(runs.Free_From(m, 0), Plain_Free(m, 0)); break;
      case 3:
        m.Set(20000, 3, true);
        runs.Update(m, 20000 / 8, 20003 / 8 + 1);
        EXPECT_EQ(runs.Find(m, 6000, 14000), Plain_Find(m, 6000, 14000));
        break;
    }
    EXPECT_GE(m.reads, int64_t(bytes));
    EXPECT_EQ(runs.Longest_From(m, 0), Plain_Longest(m, 0));
  }
}

}  // namespace
