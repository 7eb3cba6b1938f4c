#pragma once
// Helpers of the Kvx tests: a fresh folder per test (also LARKMOOR_ROOT) and little-endian
// fields written in place (whole-file bytes and reading fields come from platform/test_support.h).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/test_support.h"

namespace kvx_test {

using Bytes = std::vector<uint8_t>;

inline void Put_U32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}

// A fresh temporary folder, which is also LARKMOOR_ROOT, removed after the test.
class Temp_Folder_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/kvx-test-XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    dir_ = templ;
    ::setenv("LARKMOOR_ROOT", dir_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

}  // namespace kvx_test
