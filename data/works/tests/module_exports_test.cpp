// The shipped modules converted whole: Debian's KJV, both Strong's dictionaries, the Scofield
// notes and the Treasury of David, each exported with mod2imp and converted without failure, with
// its report printed. Skipped where the SWORD packages are not installed (scripts/deps.sh --works
// installs them).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "convert.h"
#include "platform/test_support.h"

namespace works {
namespace {

const char* const mods_d = "/usr/share/sword/mods.d";

struct Tmodule {
  const char* name;  // SWORD's module name
  const char* conf;  // its configuration in mods.d
  const char* short_name;
  Twork_kind kind;
  const char* count;      // a count of the report
  size_t at_least;        // and its least value
};

const Tmodule modules[] = {
    {"engKJV2006eb", "engKJV2006eb.conf", "KJV", Twork_kind::bible, "verses", 31102},
    {"StrongsGreek", "strongsgreek.conf", "StrongsGreek", Twork_kind::greek_lexicon, "entry keys", 5600},
    {"StrongsHebrew", "strongshebrew.conf", "StrongsHebrew", Twork_kind::hebrew_lexicon, "entry keys", 8600},
    {"Scofield", "scofield.conf", "Scofield", Twork_kind::commentary, "verse commentary keys", 3000},
    {"TDavid", "tdavid.conf", "TDavid", Twork_kind::commentary, "verse commentary keys", 150},
};

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class Module_export : public ::testing::TestWithParam<Tmodule> {};

TEST_P(Module_export, ConvertsWithoutFailure) {
  const Tmodule& m = GetParam();
  const std::string conf = std::string(mods_d) + "/" + m.conf;
  if (!std::filesystem::exists("/usr/bin/mod2imp") || !std::filesystem::exists(conf))
    GTEST_SKIP() << "SWORD's mod2imp or the module " << m.name << " is not installed";
  platform::TempRoot root;
  const platform::ProgramRun exported = platform::run_program({"/usr/bin/mod2imp", m.name});
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  ASSERT_GT(exported.out.size(), 100000u);
  platform::write_file_bytes(root.native("export.imp"), exported.out.data(), exported.out.size());

  Tconvert_options options;
  options.input = root.native("export.imp");
  options.output_base = root.native(m.short_name);
  options.conf = conf;
  options.short_name = m.short_name;
  Treport report;
  try {
    report = convert_export(options);
  } catch (const Tconvert_failure& failure) {
    FAIL() << m.name << ": " << failure.key << ": " << failure.what();
  }
  std::ostringstream printed;
  report.print(printed);
  std::cout << m.name << ":\n" << printed.str();
  EXPECT_GE(report.counted(m.count), m.at_least) << printed.str();
  size_t keys = exported.out.rfind("$$$", 0) == 0 ? 1 : 0;
  for (size_t at = 0; (at = exported.out.find("\n$$$", at)) != std::string::npos; ++at) ++keys;
  EXPECT_EQ(report.counted("entries read"), keys) << "every entry of the export is read";

  const std::string source = read(root.native(m.short_name) + ".KTX");
  EXPECT_EQ(source.rfind("#REM: ", 0), 0u);
  if (m.kind == Twork_kind::bible) {
    const std::string verses = read(root.native(m.short_name) + ".verses");
    EXPECT_EQ(verses.rfind("$$$Gen 1:1\n<PP>In the beginning God created the heaven and the earth.\n", 0), 0u);
    EXPECT_NE(verses.find("$$$Rev 22:21\n"), std::string::npos);
    EXPECT_GE(report.counted("Strong's numbers"), 340000u);
    // Gen 1:1: beginning, God, created, heaven, and, earth are words 3, 4, 5, 7, 8 and 10.
    EXPECT_NE(read(root.native(m.short_name) + "_mapping.KTX")
                  .find("#BEGIN_INTERLINEAR_MAPPING: Gen 1:1\n1 3\n1 4\n1 5\n1 7\n1 8\n1 10\n"),
              std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Module_export, ::testing::ValuesIn(modules),
                         [](const ::testing::TestParamInfo<Tmodule>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace works
