// Pathmark over the shipped works, in the test's own engine: copies of the static KJV, its
// Englishman's work, Strong's Greek lexicon and the Scofield notes as the CTest fixture
// shipped_works installed them, opened through the reference-work manager (without their indexes). What Pathmark finds is checked against what the
// fixture installation's engine_probe renders of the same works, and against the Scofield
// module's export (its tagged Greek words and its references).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine_refs/bible_info.h"
#include "engine_refs/strongs.h"
#include "engine_refs/verse_range.h"
#include "engine_search/pathmark.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "kvutil/numarray.h"
#include "platform/paths.h"
#include "platform/test_support.h"
#include "testsupport/engine_env.h"

namespace {

// The fixture's root and works folder, taken before a test's engine moves the root to a folder
// of its own.
const char* const shipped_root_variable = std::getenv("LARKMOOR_ROOT");
const std::string shipped_root = shipped_root_variable ? shipped_root_variable : "";
const std::string shipped_works = platform::resolve_path("C:\\Larkmoor\\Works");
std::string works_folder() { return shipped_works; }

// The test's engine has no book names: John 3:16 by its numbers (John is book 42 from 0).
uint32_t john(uint32_t chapter, uint32_t verse) { return BibleInfo.verse(chapter, verse, 42); }
std::string installation() { return platform::build_dir() + "/shipped"; }

class ShippedPathmark : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Tstrongs_number::is_initialized()) Tstrongs_number::initialize(PersistentDataManager);
    for (const char* name : {"KJV", "KJV_englishmans", "StrongsGreek", "Scofield"}) {
      const std::string copy = env.works() + "/" + name + ".KSR";
      std::filesystem::copy_file(works_folder() + "/" + name + ".KSR", copy);
      Treference_work work;
      ReferenceWorkManager->install(copy.c_str(), &work, false, nullptr, nullptr, 0);
      ASSERT_TRUE(work.is_valid()) << name;
      ids.push_back(work.id());
    }
  }
  static std::vector<uint32_t> keys_of(const Tsection_hits& hits) {
    std::vector<uint32_t> keys;
    for (uint32_t i = 0; i < hits.count(); ++i)
      if (keys.empty() || keys.back() != hits.record(i)._key) keys.push_back(hits.record(i)._key);
    return keys;
  }

  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  std::vector<uint32_t> ids;  // KJV, KJVSTR, StrongsGreek, Scofield
};

// From the lexicon entry G26 into the Englishman's work: exactly the verses whose Strong's
// numbers, as the engine renders them, carry G26.
TEST_F(ShippedPathmark, FromALexiconEntryToTheVersesThatCarryIt) {
  const platform::ProgramRun render = platform::run_program(
      {"/bin/sh", "-c",
       "LARKMOOR_ROOT=" + platform::shell_quote(shipped_root) + " " +
           platform::shell_quote(installation() + "/tests/engine_probe") + " render " +
           platform::shell_quote(works_folder() + "/KJV_englishmans.KSR") + " 'Gen 1:1-Rev 22:21' --plain"});
  ASSERT_EQ(render.exit_code, 0) << render.err;
  // Each rendered verse "Book C:V" as a key: books are numbered in the order they first appear,
  // which is the canon's; the chapter and verse numbers are read.
  std::vector<std::string> books;
  std::vector<uint32_t> expected;
  std::istringstream lines(render.out);
  for (std::string line; std::getline(lines, line);) {
    // "Book C:V", or "Book V" in a book of one chapter.
    const size_t tab = line.find('\t'), blank = line.rfind(' ', tab);
    ASSERT_TRUE(tab != std::string::npos && blank != std::string::npos) << line;
    const std::string book = line.substr(0, blank), place = line.substr(blank + 1, tab - blank - 1);
    if (books.empty() || books.back() != book) books.push_back(book);
    const size_t colon = place.find(':');
    const uint32_t chapter = colon == std::string::npos ? 1 : uint32_t(std::stoul(place.substr(0, colon)));
    const uint32_t verse = uint32_t(std::stoul(colon == std::string::npos ? place : place.substr(colon + 1)));
    std::istringstream numbers(line.substr(tab + 1));
    for (std::string n; numbers >> n;)
      if (n == "NT:26") {
        expected.push_back(BibleInfo.verse(chapter, verse, uint32_t(books.size() - 1)));
        break;
      }
  }
  ASSERT_EQ(books.size(), 66u);
  ASSERT_GT(expected.size(), 100u);

  Tsection_hits hits;
  EXPECT_FALSE(Pathmarker().fetch(ids[1], SECTION_ENGLISHMANS, ids[2], SECTION_STRONGS_TEXT,
                                  {Tstrongs_number(std::string("NT:26")).as_key()}, hits, 100000));
  EXPECT_EQ(keys_of(hits), expected);
}

// Entries of the Scofield module's export (mod2imp) whose text matches the pattern.
size_t scofield_entries(const std::regex& pattern) {
  std::ifstream source(installation() + "/works/Scofield/Scofield.imp");
  const std::string text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  size_t count = 0;
  for (size_t at = text.find("$$$"); at != std::string::npos;) {
    const size_t next = text.find("$$$", at + 3);
    count += std::regex_search(text.substr(at, next == std::string::npos ? std::string::npos : next - at), pattern);
    at = next;
  }
  return count;
}

// The verses of the Scofield export's entries ("$$$Book C:V") whose text matches the pattern, in
// the order of the export; books are numbered in the order they first appear, which is the
// canon's. An entry that is no verse (a book's or chapter's introduction) gives INVALID_KEY.
std::vector<uint32_t> scofield_verses(const std::regex& pattern) {
  std::ifstream source(installation() + "/works/Scofield/Scofield.imp");
  const std::string text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  std::vector<std::string> books;
  std::vector<uint32_t> verses;
  static const std::regex key(R"(^\$\$\$(.+) (\d+):(\d+)$)");
  for (size_t at = text.find("$$$"); at != std::string::npos;) {
    const size_t end = text.find('\n', at), next = text.find("$$$", at + 3);
    const std::string line = text.substr(at, end - at);
    std::smatch m;
    if (std::regex_match(line, m, key)) {
      if (books.empty() || books.back() != m[1].str()) books.push_back(m[1].str());
      const std::string entry = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
      if (std::regex_search(entry, pattern)) {
        const uint32_t chapter = uint32_t(std::stoul(m[2].str())), verse = uint32_t(std::stoul(m[3].str()));
        verses.push_back(chapter == 0 || verse == 0 ? INVALID_KEY
                                                    : BibleInfo.verse(chapter, verse, uint32_t(books.size() - 1)));
      }
    }
    at = next;
  }
  return verses;
}

// From a lexicon entry into the commentary: exactly the notes that carry its Strong's number (a
// Greek word of the note tagged with it), each the note of a module entry that tags it.
TEST_F(ShippedPathmark, FromALexiconEntryToTheNotesThatCarryIt) {
  const Treference_work scofield(ids[3]);
  for (const char* number : {"622", "1139", "86"}) {
    SCOPED_TRACE(number);
    Tsection_hits hits;
    Pathmarker().fetch(ids[3], SECTION_VERSE_RANGE_COMMENTARY, ids[2], SECTION_STRONGS_TEXT,
                       {Tstrongs_number("NT:" + std::string(number)).as_key()}, hits, 100000);
    std::vector<uint32_t> found;
    for (uint32_t key : keys_of(hits)) {
      // The work makes a new range for the caller.
      std::unique_ptr<Tverse_range> range(static_cast<Tverse_range*>(scofield.key_to_verse_range(key)));
      found.push_back(range->first_key());
    }
    std::vector<uint32_t> tagged =
        scofield_verses(std::regex("\"strong:G0*" + std::string(number) + "\""));
    EXPECT_FALSE(tagged.empty());
    std::sort(found.begin(), found.end());
    std::sort(tagged.begin(), tagged.end());
    EXPECT_EQ(found, tagged);
  }
}

// From John 3:16 into the Scofield notes: the notes whose text names the verse, its chapter or
// its book, or a passage of the commentary that holds the verse (not the note on the verse
// itself, whose text need not name it: that one a reader reaches through the commentary's verse
// ranges). In hidden-verse mode the verse gives only its hidden-verse code, which no note holds.
TEST_F(ShippedPathmark, FromAVerseToTheCommentaryNotesThatNameIt) {
  const uint32_t verse = john(3, 16);
  Tsection_hits hits;
  EXPECT_FALSE(Pathmarker().fetch(ids[3], SECTION_VERSE_RANGE_COMMENTARY, ids[0], SECTION_BIBLE_TEXT, {verse},
                                  hits, 100000));
  const std::vector<uint32_t> found = keys_of(hits);
  // At least as many notes as the module's export has entries with a reference to the verse.
  const size_t named = scofield_entries(std::regex(R"(osisRef="[^"]*\b[Jj]oh 3:16\b)"));
  EXPECT_GE(named, 10u);
  EXPECT_GE(found.size(), named);
  // The book alone (as a book commentary's key gives it) finds the notes that name the Gospel of
  // John as a whole; every one of them is among the verse's, which also has those naming the verse.
  Tsection_hits book;
  Pathmarker().fetch(ids[3], SECTION_VERSE_RANGE_COMMENTARY, ids[3], SECTION_BOOK_COMMENTARY, {verse}, book, 100000);
  const std::vector<uint32_t> of_book = keys_of(book);
  EXPECT_LT(of_book.size(), found.size());
  for (uint32_t key : of_book)
    EXPECT_NE(std::find(found.begin(), found.end(), key), found.end()) << "note " << key;
  Pathmarker().hidden_verse_mode() = true;
  EXPECT_FALSE(Pathmarker().is_available(ids[0], SECTION_BIBLE_TEXT, {verse}, {{ids[3], SECTION_VERSE_RANGE_COMMENTARY}}));
  Pathmarker().hidden_verse_mode() = false;
  EXPECT_TRUE(Pathmarker().is_available(ids[0], SECTION_BIBLE_TEXT, {verse}, {{ids[3], SECTION_VERSE_RANGE_COMMENTARY}}));
}

}  // namespace
