// notemill's output is compiler source: the fixture note set, converted by the program, compiles
// with the project's source compiler into a commentary that opens and renders its verse, chapter
// and book notes with their references and formatting. The compile log and the render are goldens
// (VELDARO_UPDATE_GOLDENS=1 build/tests/notemill_compile_tests writes them anew for review).
#include <gtest/gtest.h>

#include <string>

#include "platform/test_support.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "shipped_canon.h"
#include "source_compiler_env.h"
#include "testsupport/goldens.h"

namespace {

std::string Fixture(const std::string& name) { return golden_path("tools/notemill/tests/fixtures/" + name); }

void Expect_Golden(const std::string& name, const std::string& text) {
  bool written = false;
  EXPECT_EQ("", golden_difference("tools/notemill/tests/goldens/" + name, text, written)) << name;
}

TEST(NotemillCompile, ConvertedNotesCompileOpenAndRender) {
  // The canon the system ships (Romans 8 has 39 verses there), taken before the fixture's own.
  shipped::ensure_canon(VELDARO_SOURCE_DIR);
  source_compiler_test::Tsource_fixture f;
  const std::string db = f.path("notes.NOT");
  const platform::ProgramRun made =
      platform::run_program({platform::build_dir() + "/bin/make_note_db", Fixture("notes.txt"), db});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  const platform::ProgramRun run =
      platform::run_program({platform::build_dir() + "/bin/notemill", db, f.folder + "/"});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  EXPECT_EQ(0u, f.compile("notes").Code) << f.log();
  Expect_Golden("notes.log", f.log());
  Expect_Golden("notes.render.jsonl", f.render("notes"));

  // The header record's directives name the work.
  Treference_work work;
  ReferenceWorkManager->install(f.path("notes.KDR").c_str(), &work, false, nullptr, nullptr, 0);
  ASSERT_TRUE(work.is_valid());
  char author[64] = {}, copyright[64] = {};
  EXPECT_EQ(std::string("Study Group's Commentary"), work.api_full_name());
  EXPECT_EQ(std::string("Study Group"), work.api_short_name());
  ASSERT_TRUE(work.api_author(author, sizeof author));
  EXPECT_EQ(std::string("Study Group"), author);
  ASSERT_TRUE(work.api_short_copyright(copyright, sizeof copyright));
  EXPECT_EQ(std::string("Copyright 2024 All rights kept"), copyright);
  ReferenceWorkManager->close_all_reference_works();
}

}  // namespace
