// scripts/make-work.sh over an installed module: the steps it does with their times, the steps it
// does not do again while their inputs are unchanged, the static work and presearch index it
// installs into the Reference Work Path of a fresh installation root, the installed dynamic work
// it keeps once that has changed, and its exit statuses. Skipped where SWORD's mod2imp or
// the Treasury of David module is not installed. A Bible of another versification (Debian's World
// English Bible) made by the script reads as diatheke shows it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <regex>
#include <sstream>

#include "platform/paths.h"
#include "platform/own_programs.h"
#include "platform/test_support.h"
#include "references.h"
#include "versification.h"

namespace works {
namespace {

struct Trun_case {
  std::vector<std::string> arguments;
  int status;
  const char* message;  // what standard error holds
};

class Make_work : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists("/usr/bin/mod2imp") || !std::filesystem::exists("/usr/share/sword/mods.d/tdavid.conf"))
      GTEST_SKIP() << "SWORD's mod2imp or the module TDavid is not installed";
    const char* source = std::getenv("VELDARO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    script_ = std::string(source) + "/scripts/make-work.sh";
    // Each test has its own folder: the tests run at once.
    short_name_ = std::string("MakeWork") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The script runs over a build folder of the test's own: the build's programs, their settings
    // store (the Reference Work Path below the test's own LARKMOOR_ROOT) and the works made.
    build_ = root_.native("build");
    platform::own_programs(build_, {"bin/vldr_setup", "bin/compile_work", "bin/convert_export", "bin/versification_map",
                                    "tests/engine_probe"});
    out_ = build_ + "/works/" + short_name_;
    ASSERT_EQ(platform::run_program({build_ + "/bin/vldr_setup"}).exit_code, 0);
  }
  void TearDown() override { std::filesystem::remove_all(out_); }
  std::string installed(const std::string& base, const char* extension = ".KSR") const {
    return platform::resolve_path("C:\\Larkmoor\\Works\\" + base + extension);
  }
  platform::ProgramRun run(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"/usr/bin/env", "VELDARO_BUILD_DIR=" + build_, "/bin/bash", script_});
    return platform::run_program(arguments);
  }

  platform::TempRoot root_;
  std::string build_, short_name_, script_, out_;
};

TEST_F(Make_work, MakesAndInstallsTheWorkThenReusesIt) {
  // A dynamic work of an earlier install is replaced by the static one.
  std::filesystem::create_directories(std::filesystem::path(installed(short_name_, ".KDR")).parent_path());
  std::ofstream(installed(short_name_, ".KDR")) << "an earlier install";
  const platform::ProgramRun first = run({"tdavid", short_name_});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  const auto done = [&](const std::string& step, const std::string& out) {
    return out.find("  " + step + std::string(step.size() < 9 ? 9 - step.size() : 1, ' ') + short_name_ + " (") !=
           std::string::npos;
  };
  for (const char* step : {"export", "convert", "compile", "static", "install"})
    EXPECT_TRUE(done(step, first.out)) << step << " in\n" << first.out;
  EXPECT_EQ(first.out.find("skipped"), std::string::npos) << first.out;
  EXPECT_TRUE(std::filesystem::exists(out_ + "/TDavid.imp"));
  EXPECT_TRUE(std::filesystem::exists(out_ + "/" + short_name_ + ".report"));
  for (const char* extension : {".KSR", ".KIX"}) {
    ASSERT_TRUE(std::filesystem::exists(installed(short_name_, extension))) << extension;
    EXPECT_EQ(std::filesystem::file_size(installed(short_name_, extension)),
              std::filesystem::file_size(out_ + "/static/" + short_name_ + extension));
  }
  EXPECT_FALSE(std::filesystem::exists(installed(short_name_, ".KDR")));

  const platform::ProgramRun again = run({"TDavid", short_name_});
  EXPECT_EQ(again.exit_code, 0) << again.err;
  for (const char* step : {"export", "convert", "compile", "static", "install"})
    EXPECT_NE(again.out.find(std::string(step) + std::string(9 - std::string(step).size(), ' ') + short_name_ + " (up to date)"),
              std::string::npos)
        << step << " in\n" << again.out;

  // Converting with other options is no longer up to date: each psalm's note, keyed at its first
  // verse, now covers the psalm.
  const auto source_text = [&] {
    std::ifstream in(out_ + "/" + short_name_ + ".KTX", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_NE(source_text().find("#BEGIN_VERSE_COMMENTARY: Ps 119:1\n"), std::string::npos);
  const platform::ProgramRun run_on = run({"--notes-run-on", "TDavid", short_name_});
  ASSERT_EQ(run_on.exit_code, 0) << run_on.err;
  EXPECT_TRUE(done("convert", run_on.out)) << run_on.out;
  EXPECT_EQ(run_on.out.find("convert  " + short_name_ + " (up to date)"), std::string::npos) << run_on.out;
  EXPECT_NE(source_text().find("#BEGIN_VERSE_COMMENTARY: Ps 119\n"), std::string::npos);
}

// A source that does not compile stops the script at the compile step with status 3, and nothing
// is installed.
TEST_F(Make_work, StopsAtASourceThatDoesNotCompile) {
  const std::string source = out_ + "-source/Bad.KTX";
  std::filesystem::create_directories(out_ + "-source");
  std::ofstream(source) << "#SET_SHORT_NAME: Bad\n#BEGIN_VERSE_COMMENTARY: Nowhere 99:99\nText.\n";
  const platform::ProgramRun r = run({"--source", source, short_name_});
  std::filesystem::remove_all(out_ + "-source");
  EXPECT_EQ(r.exit_code, 3) << r.out << r.err;
  EXPECT_NE(r.err.find("make-work.sh: compile of " + short_name_ + " failed"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(installed(short_name_)));
}

TEST_F(Make_work, RefusesWhatItCannotMake) {
  const Trun_case cases[] = {
      {{}, 1, "make-work.sh: usage: bash scripts/make-work.sh [--notes-run-on | --encyclopedia] MODULE [SHORT_NAME] | [--dynamic | --template] --source FILE.KTX [SHORT_NAME]\n"},
      {{"--source"}, 1,
       "make-work.sh: usage: bash scripts/make-work.sh [--notes-run-on | --encyclopedia] MODULE [SHORT_NAME] | [--dynamic | --template] --source FILE.KTX [SHORT_NAME]\n"},
      {{"--dynamic", "TDavid"}, 1,
       "make-work.sh: usage: bash scripts/make-work.sh [--notes-run-on | --encyclopedia] MODULE [SHORT_NAME] | [--dynamic | --template] --source FILE.KTX [SHORT_NAME]\n"},
      {{"--source", "/no/such/Work.KTX", short_name_}, 2, "make-work.sh: no source file /no/such/Work.KTX\n"},
      {{"TDavid", "a b"}, 1, "make-work.sh: the short name 'a b' may hold only letters, digits, '_' and '-'\n"},
      {{"NoSuchModule", short_name_}, 2,
       "make-work.sh: the SWORD module NoSuchModule is not installed (no configuration in /usr/share/sword/mods.d)\n"},
  };
  for (const Trun_case& c : cases) {
    const platform::ProgramRun r = run(c.arguments);
    EXPECT_EQ(r.exit_code, c.status) << c.message;
    EXPECT_EQ(r.err, c.message);
  }
  EXPECT_FALSE(std::filesystem::exists(out_));
}

std::string read_text(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string without_blanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// A dynamic work (the settings work) is the engine's to write to once installed: the script
// installs it where none is, or over one that is still what its install put there, and keeps one
// that has changed since (the user's settings), saying so on one line.
TEST_F(Make_work, KeepsAnInstalledDynamicWorkThatChanged) {
  std::filesystem::create_directories(out_ + "-source");
  const std::string source = out_ + "-source/Settings.KTX";
  const std::string settings = read_text(std::string(std::getenv("VELDARO_SOURCE_DIR")) + "/data/works/fixed/Settings.KTX");
  const std::string target = installed(short_name_, ".KDR"), compiled = out_ + "/" + short_name_ + ".KDR";
  const std::string kept = "  install  " + short_name_ + " (kept the installed " + target +
                           ": it is not what an install from this build folder put there)\n";
  std::string first_install;
  struct Step {
    const char* state;
    std::function<void()> before;
    const char* outcome;  // "installed", "up to date" or "kept"
  } steps[] = {
      {"none installed", [] {}, "installed"},
      {"the installed work as it was installed", [] {}, "up to date"},
      {"the installed work changed", [&] {
         first_install = read_text(target);
         std::ofstream(target, std::ios::binary | std::ios::trunc) << "the user's settings";
       }, "kept"},
      {"the source changed, the installed work too", [&] {
         std::ofstream(source, std::ios::binary | std::ios::app) << "#DEFINE_TEXT_TYPE: Kept test\nBOLD: ON\n";
       }, "kept"},
      {"the source changed, the installed work as an install put it", [&] {
         std::ofstream(target, std::ios::binary | std::ios::trunc) << first_install;
       }, "installed"},
      {"the installed work removed", [&] { std::filesystem::remove(target); }, "installed"},
  };
  std::ofstream(source, std::ios::binary) << settings;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.state);
    step.before();
    const std::string before = std::filesystem::exists(target) ? read_text(target) : "";
    const platform::ProgramRun r = run({"--dynamic", "--source", source, short_name_});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string outcome = step.outcome;
    if (outcome == "kept") {
      EXPECT_NE(r.out.find(kept), std::string::npos) << r.out;
      EXPECT_EQ(read_text(target), before);
    } else {
      EXPECT_NE(r.out.find("  install  " + short_name_ + (outcome == "up to date" ? " (up to date)" : " (")), std::string::npos)
          << r.out;
      EXPECT_EQ(r.out.find("(kept"), std::string::npos) << r.out;
      EXPECT_EQ(read_text(target), read_text(compiled));
    }
  }
  std::filesystem::remove_all(out_ + "-source");
}

// The pictures a source names by file are brought beside the compiled copy of the source: one
// found beside the source is copied, one written as text there (NAME.pixels) is made into the
// bitmap file; both are in the compiled work. A changed picture text makes the picture and the
// work again; a picture the source folder holds in neither form stops the script at the compile
// step, whose message names the file.
TEST_F(Make_work, BringsThePicturesTheSourceNames) {
  const std::string folder = out_ + "-source";
  std::filesystem::create_directories(folder);
  const std::string source = folder + "/Pictures.KTX";
  std::ofstream(source, std::ios::binary) << "#SET_SHORT_NAME: " << short_name_
                                          << "\n#SET_BITMAP: Icon, icon.bmp\n#SET_BITMAP: Seal , seal.bmp \r\n"
                                             "#BEGIN_DICTIONARY_DEFINITION: Light\nLet there be light.\n";
  std::ofstream(folder + "/seal.bmp", std::ios::binary) << "BM a seal as it is";
  const auto write_icon = [&](const char* row) {
    std::ofstream(folder + "/icon.pixels", std::ios::binary) << "; a picture\nr = FF0000\nw = FFFFFF\n" << row << "\n";
  };
  write_icon("rw");
  const std::string made = "  picture  " + short_name_ + " icon.bmp (", copied = "  picture  " + short_name_ + " seal.bmp (";
  const std::string compiled = "  compile  " + short_name_ + " (";
  const auto has = [](const platform::ProgramRun& r, const std::string& line) { return r.out.find(line) != std::string::npos; };

  const platform::ProgramRun first = run({"--dynamic", "--source", source, short_name_});
  ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
  EXPECT_TRUE(has(first, made) && has(first, copied) && has(first, compiled)) << first.out;
  EXPECT_FALSE(has(first, "(up to date)")) << first.out;
  EXPECT_EQ(read_text(out_ + "/seal.bmp"), "BM a seal as it is");
  const std::string work = read_text(out_ + "/" + short_name_ + ".KDR");
  EXPECT_NE(work.find("BM a seal as it is"), std::string::npos);
  EXPECT_NE(work.find(read_text(out_ + "/icon.bmp")), std::string::npos);
  // Red then white, in blue, green, red order, and two bytes of padding.
  EXPECT_EQ(read_text(out_ + "/icon.bmp").substr(54), std::string("\x00\x00\xff\xff\xff\xff\x00\x00", 8));

  const platform::ProgramRun again = run({"--dynamic", "--source", source, short_name_});
  ASSERT_EQ(again.exit_code, 0) << again.err;
  for (const std::string& step : {made, copied, compiled})
    EXPECT_TRUE(has(again, step.substr(0, step.size() - 1) + "(up to date)")) << step << " in\n" << again.out;

  write_icon("wr");
  std::filesystem::last_write_time(folder + "/icon.pixels",
                                   std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
  const platform::ProgramRun changed = run({"--dynamic", "--source", source, short_name_});
  ASSERT_EQ(changed.exit_code, 0) << changed.err;
  EXPECT_TRUE(has(changed, made) && has(changed, compiled)) << changed.out;
  EXPECT_TRUE(has(changed, copied.substr(0, copied.size() - 1) + "(up to date)")) << changed.out;
  EXPECT_NE(read_text(out_ + "/" + short_name_ + ".KDR").find(read_text(out_ + "/icon.bmp")), std::string::npos);

  // The compile runs again for a changed source, without the picture.
  std::filesystem::remove(folder + "/seal.bmp");
  std::filesystem::remove(out_ + "/seal.bmp");
  std::ofstream(source, std::ios::binary | std::ios::app) << "#DICTIONARY: Dark\nThe night.\n";
  std::filesystem::last_write_time(source, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(10));
  const platform::ProgramRun missing = run({"--dynamic", "--source", source, short_name_});
  EXPECT_EQ(missing.exit_code, 3) << missing.out << missing.err;
  EXPECT_NE((missing.out + missing.err).find("Could not find the file: seal.bmp"), std::string::npos) << missing.out << missing.err;
  EXPECT_NE(missing.err.find("make-work.sh: compile of " + short_name_ + " failed"), std::string::npos) << missing.err;
  std::filesystem::remove_all(folder);
}

// The World English Bible of Debian's sword-text-web, whose versification is NRSVA, made by the
// script with the places of its verses that versification_map writes: each verse with text that
// has a place in the canon renders there as diatheke shows it, and each other one is listed in the
// converter's report (the deuterocanonical books, one line each). diatheke prints a verse's lines
// of poetry and the headings above the next verse after its verse line: the lines between two
// verse lines may belong to either verse. Known differences, counted: the speakers of the Song of
// Songs, which diatheke leaves out and the work shows; blanks beside a footnote, which diatheke
// leaves out where the module has none outside the note; the glossary that the module keeps in
// its last verse, of which diatheke shows only the beginning.
TEST_F(Make_work, ABibleOfAnotherVersificationReadsAsDiathekeShowsIt) {
  if (!std::filesystem::exists("/usr/share/sword/mods.d/engWEB2015eb.conf") ||
      !std::filesystem::exists(platform::build_dir() + "/bin/versification_map"))
    GTEST_SKIP() << "the World English Bible (sword-text-web) or versification_map (libsword-dev) is missing";
  const platform::ProgramRun made = run({"engWEB2015eb", short_name_});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  EXPECT_NE(made.out.find("  places   " + short_name_ + " ("), std::string::npos) << made.out;
  const Tcanon& canon = Tcanon::shipped();
  const Tversification versification(read_text(out_ + "/NRSVA.versification"), canon);

  // The engine's verses by their place in the canon.
  const platform::ProgramRun engine = platform::run_program(
      {build_ + "/tests/engine_probe", "render", installed(short_name_), "Gen 1:1-Rev 22:21", "--plain"});
  ASSERT_EQ(engine.exit_code, 0) << engine.err;
  std::map<Tverse, std::string> rendered;
  for (const std::string& line : lines_of(engine.out)) {
    const size_t tab = line.find('\t');
    Treference reference;
    ASSERT_EQ(read_reference(line.substr(0, tab), canon, reference), Treference_status::ok) << line;
    rendered[reference.ranges.at(0).first] = platform::normalised_blanks(line.substr(tab + 1));
  }
  EXPECT_EQ(rendered.size(), 31100u);

  // The module's entries: the speakers of each verse (as text) and whether it has a footnote.
  std::map<std::string, std::vector<std::string>> speakers;
  std::set<std::string> with_notes;
  {
    static const std::regex speaker("<speaker>(.*?)</speaker>"), tag("<[^>]*>");
    std::string key;
    for (const std::string& line : lines_of(read_text(out_ + "/engWEB2015eb.imp"))) {
      if (line.compare(0, 3, "$$$") == 0) {
        key = line.substr(3);
        continue;
      }
      for (std::sregex_iterator m(line.begin(), line.end(), speaker), end; m != end; ++m)
        speakers[key].push_back(platform::normalised_blanks(std::regex_replace((*m)[1].str(), tag, "")));
      if (line.find("<note") != std::string::npos) with_notes.insert(key);
    }
  }

  // diatheke's verses in the module's versification: each verse line and the lines after it.
  const platform::ProgramRun sword =
      platform::run_program({"/usr/bin/diatheke", "-b", "engWEB2015eb", "-f", "plain", "-k", "Gen 1:1-Rev 22:21"});
  ASSERT_EQ(sword.exit_code, 0) << sword.err;
  struct Tsword_verse {
    std::string key, text;
    std::vector<std::string> after;
  };
  std::vector<Tsword_verse> verses;
  static const std::regex verse_line(R"(^(?:.*>)?\s*([^<>]+ [0-9]+:[0-9]+): (.*)$)");
  for (const std::string& line : lines_of(sword.out)) {
    std::smatch m;
    if (std::regex_match(line, m, verse_line))
      verses.push_back({m[1].str(), m[2].str(), {}});
    else if (!verses.empty())
      verses.back().after.push_back(line);
  }

  const std::string report = read_text(out_ + "/" + short_name_ + ".report");
  std::map<int, size_t> left_books;  // book of the versification -> verses with text
  size_t compared = 0, without_place = 0, speaker_verses = 0, blanks_at_notes = 0, back_matter = 0, differences = 0;
  const std::vector<std::string> none;
  for (size_t i = 0; i < verses.size(); ++i) {
    const Tsword_verse& v = verses[i];
    Tmodule_key key;
    ASSERT_TRUE(read_module_key(v.key, versification.books(), key)) << v.key;
    Trange place;
    if (!versification.place(key.verse, place)) {
      if (platform::normalised_blanks(v.text).empty()) continue;
      if (versification.canon_book(key.verse.book) == 0) {
        ++left_books[key.verse.book];
      } else {
        ++without_place;
        EXPECT_NE(report.find("    " + v.key + ": no verse of the canon\n"), std::string::npos) << v.key;
      }
      continue;
    }
    const auto found = rendered.find(place.first);
    if (found == rendered.end()) {
      EXPECT_EQ(platform::normalised_blanks(v.text), "") << v.key << " is not rendered";
      continue;
    }
    ++compared;
    const std::string& text = found->second;
    // The lines between this verse and the ones beside it, in any share.
    const std::vector<std::string>& before = i > 0 ? verses[i - 1].after : none;
    std::string closest = platform::normalised_blanks(v.text);
    bool same = false, same_but_blanks = false, starts = false;
    for (size_t b = 0; b <= before.size() && !same; ++b)
      for (size_t a = 0; a <= v.after.size() && !same; ++a) {
        std::string expected;
        for (size_t k = b; k < before.size(); ++k) expected += before[k] + ' ';
        expected += v.text;
        for (size_t k = 0; k < a; ++k) expected += ' ' + v.after[k];
        expected = platform::normalised_blanks(expected);
        // diatheke leaves out the speaker in front of a verse (it shows the others).
        std::string shown = text;
        if (const auto s = speakers.find(v.key); s != speakers.end() && shown.compare(0, s->second[0].size(), s->second[0]) == 0)
          shown = platform::normalised_blanks(shown.substr(s->second[0].size()));
        same = shown == expected;
        same_but_blanks |= with_notes.count(v.key) && without_blanks(shown) == without_blanks(expected);
        starts |= a == 0 && text.compare(0, expected.size(), expected) == 0;
      }
    if (same && text != closest && speakers.count(v.key)) {
      ++speaker_verses;
    } else if (same) {
    } else if (same_but_blanks) {
      ++blanks_at_notes;
    } else if (starts && i + 1 == verses.size()) {
      ++back_matter;
    } else if (++differences <= 10) {
      ADD_FAILURE() << v.key << "\n  engine:   " << text << "\n  diatheke: " << closest << " | "
                    << platform::normalised_blanks([&] {
                         std::string after;
                         for (const std::string& line : v.after) after += line + ' ';
                         return after;
                       }());
    }
  }
  EXPECT_EQ(differences, 0u);
  EXPECT_EQ(compared, rendered.size());
  EXPECT_EQ(without_place, 0u);
  EXPECT_EQ(speaker_verses, 25u);
  EXPECT_EQ(blanks_at_notes, 219u);
  EXPECT_EQ(back_matter, 1u);
  // The books the canon lacks, each a line of the report with its entries (the verses with text,
  // and an introduction where the book has one).
  EXPECT_EQ(left_books.size(), 14u);
  for (const auto& [book, count] : left_books) {
    const std::regex line("    " + versification.books().osis_name(book) + ", a book the canon lacks: ([0-9]+) entries\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(report, m, line)) << versification.books().osis_name(book) << " in\n" << report;
    EXPECT_GE(std::stoul(m[1].str()), count) << versification.books().osis_name(book);
  }
}

}  // namespace
}  // namespace works
