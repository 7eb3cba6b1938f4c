// The main function of every test program. It tells the tests where the source tree and this
// build are, whatever the caller's environment says (a relative folder inherited from a build
// script would be wrong in the tests' working folder), that headless message boxes take their
// default button and that text is drawn with the build's own font set (tests/fonts.conf: the
// DejaVu fonts only), so that what a test clicks and pictures does not hang on the machine's
// other fonts; then it runs GoogleTest. The programs a test starts inherit all of it.
#include <gtest/gtest.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  ::setenv("VELDARO_SOURCE_DIR", VELDARO_TEST_SOURCE_DIR, 1);
  ::setenv("VELDARO_BUILD_DIR", VELDARO_TEST_BUILD_DIR, 1);
  ::setenv("VELDARO_MSGBOX_ANSWER", "default", 1);
  ::setenv("FONTCONFIG_FILE", VELDARO_TEST_BUILD_DIR "/tests/fonts.conf", 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
