// Installed works written back out as compiler source (display_probe --export), compiled again
// by the project's compiler (compile_work), and compared key by key with the installed work:
// every key of every text section renders the same plain text and the same source text
// (display_probe --render-all). The works are those the CTest fixture shipped_works installs.
//
// The King James Version goes through the compiler the way the shipped Bible does: the .KTX
// holds the work's definitions, footnotes and book notes, and the verses go into a verse file
// beside it ("$$$" and the reference, then the verse's lines). Only John 1-3 and the Psalms are
// compiled, so that the test stays short; every paragraph of the compiled work must equal the
// installed one's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/test_support.h"

namespace {

std::string installation() { return platform::build_dir() + "/shipped"; }

platform::ProgramRun run(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{installation() + "/" + program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return platform::run_program(argv);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh folder of the test's own (its path without a "/" at the end).
std::string path_of(const platform::MemoryFolder& folder) {
  std::string path = folder.native("");
  path.pop_back();
  return path;
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// --render-all's output: "key SECTION KEY" → its "plain ..." and "source ..." lines.
struct Trendering {
  std::vector<std::string> order;
  std::map<std::string, std::pair<std::string, std::string>> keys;
};

Trendering rendering(const std::string& out) {
  Trendering r;
  const std::vector<std::string> lines = platform::lines_of(out);
  for (size_t i = 0; i + 2 < lines.size(); i += 3) {
    EXPECT_EQ(lines[i].rfind("key ", 0), 0u) << lines[i];
    r.order.push_back(lines[i]);
    r.keys[lines[i]] = {lines[i + 1], lines[i + 2]};
  }
  return r;
}

Trendering render_all(const std::string& work) {
  const auto rendered = run("tests/display_probe", {"--render-all", work});
  EXPECT_EQ(rendered.exit_code, 0) << rendered.err;
  return rendering(rendered.out);
}

// Every key of the compiled work renders as the same key of the installed one.
void expect_same_keys(const Trendering& installed, const Trendering& compiled, const std::string& work) {
  size_t differing = 0;
  for (const std::string& key : compiled.order) {
    const auto found = installed.keys.find(key);
    if (found == installed.keys.end()) {
      ADD_FAILURE() << work << ": " << key << " is not in the installed work";
      continue;
    }
    const auto& [plain, source] = compiled.keys.at(key);
    if (plain == found->second.first && source == found->second.second) continue;
    if (++differing <= 3)
      ADD_FAILURE() << work << ": " << key << "\ninstalled " << found->second.first << "\n" << found->second.second
                    << "\ncompiled  " << plain << "\n" << source;
  }
  EXPECT_EQ(differing, 0u) << work;
}

// Exports the work into the folder and compiles the source there; the compile's messages.
std::string export_and_compile(const std::string& work, const std::string& folder, const std::string& base) {
  const auto exported = run("tests/display_probe", {"--export", work, folder});
  EXPECT_EQ(exported.exit_code, 0) << exported.err;
  EXPECT_EQ(exported.out, "exported " + folder + "/" + work + ".KTX\n");
  const auto compiled = run("bin/compile_work", {base});
  EXPECT_EQ(compiled.exit_code, 0) << compiled.err;
  return compiled.err;
}

}  // namespace

TEST(SourceRoundTrip, NotesLexiconAndTreasuryCompileBackToTheSameKeys) {
  for (const char* work : {"Scofield", "StrongsGreek", "TDavid"}) {
    SCOPED_TRACE(work);
    platform::MemoryFolder folder;
    const std::string messages = export_and_compile(work, path_of(folder), folder.native(work));
    EXPECT_EQ(messages.find("error"), std::string::npos) << messages;
    const Trendering installed = render_all(work);
    const Trendering compiled = render_all(folder.native(std::string(work) + ".KDR"));
    ASSERT_FALSE(installed.order.empty());
    // The same keys in the same order, each rendering the same.
    EXPECT_EQ(compiled.order, installed.order);
    expect_same_keys(installed, compiled, work);
  }
}

TEST(SourceRoundTrip, KjvJohn1To3AndPsalmsCompileBackToTheSameParagraphs) {
  platform::MemoryFolder folder;
  const auto exported = run("tests/display_probe", {"--export", "KJV", path_of(folder)});
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  const std::string source = read_file(folder.native("KJV.KTX"));

  // The definitions stay in the .KTX; each kept verse goes to the verse file.
  std::string definitions, verses;
  size_t kept = 0, all = 0;
  enum { DEFINITIONS, KEPT, LEFT_OUT } part = DEFINITIONS;
  std::istringstream lines(source);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("#BIBLE:", 0) == 0) {
      std::string reference = line.substr(7);
      if (!reference.empty() && reference.back() == '\r') reference.pop_back();
      ++all;
      const bool keep = reference.rfind("Psalms ", 0) == 0 || reference.rfind("John 1:", 0) == 0 ||
                        reference.rfind("John 2:", 0) == 0 || reference.rfind("John 3:", 0) == 0;
      part = keep ? KEPT : LEFT_OUT;
      if (keep) {
        ++kept;
        verses += "$$$" + reference + "\n";
      }
      continue;
    }
    if (line.rfind("#", 0) == 0) part = DEFINITIONS;
    if (part == DEFINITIONS) definitions += line + "\n";
    if (part == KEPT) verses += line + "\n";
  }
  // A verse: its key line, an empty line, then its text (a verse that starts a paragraph says so,
  // with the paragraph type of a Bible's paragraphs).
  // Each word with a Strong's number is a link to its number's article.
  const std::vector<std::string> first_lines = platform::lines_of(source.substr(0, 1000));
  ASSERT_GE(first_lines.size(), 8u);
  EXPECT_EQ(first_lines[4], "#BIBLE:Genesis 1:1\r");
  EXPECT_EQ(first_lines[5], "\r");
  EXPECT_EQ(first_lines[6].rfind("<PARAGRAPH:Bible Text>In the <BEGIN_HYPERTEXT><STRONGS:OT:7225> beginning<END_HYPERTEXT> "
                                 "<BEGIN_HYPERTEXT><STRONGS:OT:430> God<END_HYPERTEXT> ", 0), 0u)
      << first_lines[6];
  EXPECT_EQ(first_lines[7], "#BIBLE:Genesis 1:2\r");
  // Every verse of the Bible has a key line of its own; 112 in John 1-3 and 2461 in the Psalms.
  EXPECT_EQ(all, 31102u);
  EXPECT_EQ(kept, 2573u);
  write_file(folder.native("KJVR.KTX"), definitions);
  write_file(folder.native("KJVR.verses"), verses);
  const auto compiled = run("bin/compile_work", {folder.native("KJVR")});
  ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
  EXPECT_EQ(compiled.err.find("error"), std::string::npos) << compiled.err;
  EXPECT_NE(compiled.out.find("2573 of 2573 verses"), std::string::npos) << compiled.out;

  const Trendering installed = render_all("KJV");
  const Trendering recompiled = render_all(folder.native("KJVR.KDR"));
  expect_same_keys(installed, recompiled, "KJV");
  // Apart from the Bible text, every key is there; the Bible text's paragraphs are those of the
  // installed work in two unbroken runs (the Psalms, John 1-3).
  std::set<std::string> compiled_keys(recompiled.order.begin(), recompiled.order.end());
  std::vector<bool> present;
  for (const std::string& key : installed.order) {
    const bool there = compiled_keys.count(key) != 0;
    if (key.rfind("key 1 ", 0) == 0)
      present.push_back(there);
    else
      EXPECT_TRUE(there) << key;
  }
  size_t runs = 0, paragraphs = 0;
  for (size_t i = 0; i < present.size(); ++i) {
    if (present[i]) ++paragraphs;
    if (present[i] && (i == 0 || !present[i - 1])) ++runs;
  }
  EXPECT_EQ(runs, 2u);
  EXPECT_EQ(compiled_keys.size(), recompiled.order.size()) << "a key rendered twice";
  EXPECT_GT(paragraphs, 100u);
}

TEST(SourceRoundTrip, FixtureTypesAndBitmapNames) {
  platform::MemoryFolder folder;
  std::filesystem::create_directories(folder.native("out/inner"));
  const char* source_dir = std::getenv("VELDARO_SOURCE_DIR");
  ASSERT_NE(source_dir, nullptr);
  std::filesystem::copy_file(std::string(source_dir) + "/app/display/tests/fixtures/FixtureExport.KTX",
                             folder.native("FixtureExport.KTX"));
  const auto made = run("bin/compile_work", {folder.native("FixtureExport")});
  ASSERT_EQ(made.exit_code, 0) << made.err;

  const std::string out = folder.native("out/inner");
  const auto exported = run("tests/display_probe", {"--export", folder.native("FixtureExport.KDR"), out});
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  const std::vector<std::string> expected = {
      "#AUTHOR:",
      "#SET_COPYRIGHT_NOTICE:",
      "#SET_FULL_NAME:Fixture Export",
      "#SET_SHORT_NAME:FExport",
      // Bitmap names without pictures name no file.
      "#SET_BITMAP:Map",
      "#SET_BITMAP:..\\..\\x",
      "#DICTIONARY:Light",
      "",
      "Some <BEGIN_TEXT_TYPE:Light>light<END_TEXT_TYPE> and <BEGIN_TEXT_TYPE:Plain>plain<END_TEXT_TYPE> text.",
      // Text that starts with the directive character has it doubled, as the compiler reads it.
      "##SET_FULL_NAME: a line of text that starts like a directive ",
      "#PARAGRAPH_TYPE: Normal",
      // A type that sets nothing is its line alone; bold turned off is written as such.
      "#TEXT_TYPE: Plain",
      "#TEXT_TYPE: Light",
      "    BOLD: Off",
  };
  std::vector<std::string> lines;
  for (std::string line : platform::lines_of(read_file(out + "/FExport.KTX"))) {
    EXPECT_EQ(line.back(), '\r');
    line.pop_back();
    lines.push_back(line);
  }
  EXPECT_EQ(lines, expected);
  // The source alone: the bitmap names have no pictures, and nothing is left beside it.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(out)) files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"FExport.KTX"});
  EXPECT_FALSE(std::filesystem::exists(folder.native("x1")));

  // It compiles back to the same keys.
  const auto again = run("bin/compile_work", {out + "/FExport"});
  ASSERT_EQ(again.exit_code, 0) << again.err;
  const Trendering installed = render_all(folder.native("FixtureExport.KDR"));
  const Trendering compiled = render_all(out + "/FExport.KDR");
  EXPECT_EQ(compiled.order, installed.order);
  expect_same_keys(installed, compiled, "FExport");
}

TEST(SourceRoundTrip, ASourceFileThatCannotBeMadeIsReportedAndLeavesNothing) {
  platform::MemoryFolder folder;
  const auto exported = run("tests/display_probe", {"--export", "TDavid", folder.native("missing")});
  EXPECT_EQ(exported.exit_code, 2);
  EXPECT_NE(exported.err.find("message: Error 2 while creating source file " + folder.native("missing/TDavid.KTX")),
            std::string::npos)
      << exported.err;
  EXPECT_FALSE(std::filesystem::exists(folder.native("missing")));
}
