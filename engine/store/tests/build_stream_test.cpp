// The static build's output stream: appends, patches and reads mixed at random over a few
// megabytes (so that bytes are kept, written and read ahead at every mix of places) always match
// a copy kept in memory, and the file holds that copy once flushed; patches and reads beyond
// what was appended are refused.
#include "engine_store/build_static.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/test_support.h"

namespace {

std::string file_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(BuildStream, MixedAppendsPatchesAndReadsMatchTheBytesAppended) {
  platform::TempRoot root;
  const std::string name = root.path() + "/stream.TMP";
  Tbuild_stream stream;
  ASSERT_TRUE(stream.open(name));
  std::string model;
  std::mt19937 random(76);
  const auto below = [&](uint64_t n) { return n == 0 ? 0 : uint64_t(random() % n); };
  std::string bytes;
  uint8_t got[70000];
  while (model.size() < (5u << 20)) {
    switch (random() % 4) {
      case 0:
      case 1: {  // an element of a few bytes or tens of kilobytes
        bytes.resize(random() % 2 ? below(16) + 1 : below(60000) + 1);
        for (char& c : bytes) c = char(random());
        stream.append(bytes.data(), uint32_t(bytes.size()));
        model += bytes;
        break;
      }
      case 2: {  // a patch anywhere, the newest bytes as likely as the rest
        const uint64_t size = std::min<uint64_t>(model.size(), below(9000) + 1);
        const uint64_t at = random() % 2 ? model.size() - size : below(model.size() - size + 1);
        bytes.assign(size_t(size), char(random()));
        stream.patch(at, bytes.data(), uint32_t(size));
        model.replace(size_t(at), size_t(size), bytes);
        break;
      }
      default: {  // a read, often one after another as the check record's pass does
        const uint32_t size = uint32_t(std::min<uint64_t>(model.size(), below(sizeof got) + 1));
        const uint64_t at = below(model.size() - size + 1);
        ASSERT_TRUE(stream.read(at, size, got)) << at << " " << size;
        ASSERT_EQ(model.compare(size_t(at), size, reinterpret_cast<const char*>(got), size), 0) << at << " " << size;
        if (at + size + 40 <= model.size()) {
          ASSERT_TRUE(stream.read(at + size, 40, got));
          ASSERT_EQ(model.compare(size_t(at + size), 40, reinterpret_cast<const char*>(got), 40), 0);
        }
        break;
      }
    }
    ASSERT_FALSE(stream.failed());
    ASSERT_EQ(stream.position(), model.size());
  }
  ASSERT_TRUE(stream.flush());
  stream.close();
  EXPECT_TRUE(file_bytes(name) == model);
}

TEST(BuildStream, BytesNotYetAppendedAreRefused) {
  struct Tcase {
    const char* what;
    uint64_t at;
    uint32_t size;
  };
  const Tcase cases[] = {{"past the end", 11, 1}, {"across the end", 8, 4}, {"far beyond", ~0ull - 1, 4}};
  platform::TempRoot root;
  for (const Tcase& c : cases) {
    Tbuild_stream stream;
    ASSERT_TRUE(stream.open(root.path() + "/refused.TMP"));
    stream.append("0123456789", 10);
    uint8_t out[4];
    EXPECT_FALSE(stream.read(c.at, c.size, out)) << c.what;
    EXPECT_FALSE(stream.failed()) << c.what;
    stream.patch(c.at, "abcd", c.size);
    // A patch that lands outside the bytes fails the build, and the failure sticks.
    EXPECT_TRUE(stream.failed()) << c.what;
    stream.append("x", 1);
    EXPECT_FALSE(stream.flush()) << c.what;
  }
}

}  // namespace
