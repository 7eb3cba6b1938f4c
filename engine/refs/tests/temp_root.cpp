// Every test of this binary runs with LARKMOOR_ROOT in a fresh temporary folder, so that the
// engine's logs (c:\except.log) land there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class TempRootEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/veldaro-refs-XXXXXX";
    if (mkdtemp(pattern)) {
      root_ = pattern;
      setenv("LARKMOOR_ROOT", root_.c_str(), 1);
    }
  }
  void TearDown() override {
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }

 private:
  std::string root_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new TempRootEnvironment);

}  // namespace
