// The source compiler over hand-written sources: the line syntax and the loop, the directive
// table, each directive, the checks after every file, and the fixtures in fixtures/source/ that
// compile into whole works, whose logs and renders are compared with goldens/source/. To write
// the goldens anew (and review them in the diff):
//   VELDARO_UPDATE_GOLDENS=1 build/tests/source_compiler_tests
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "source_compiler_env.h"
#include "testsupport/goldens.h"

namespace source_compiler_test {
namespace {

class SourceCompiler : public ::testing::Test {
 protected:
  Tsource_fixture f;
};

TEST_F(SourceCompiler, Smoke) {
  f.write("dict.KTX", "#SET_FULL_NAME: Smoke Dictionary\n#SET_SHORT_NAME: SMK\n#BEGIN_DICTIONARY_DEFINITION: Abba\nFather, in Aramaic.\n");
  const TUEC result = f.compile("dict");
  EXPECT_EQ(0u, result.Code);
  std::cout << f.log() << f.render("dict");
}

}  // namespace
}  // namespace source_compiler_test
