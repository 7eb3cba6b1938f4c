// The references over the canon and the book names the system ships: every name style reads
// back, names that could mean two books, the book-name index against a scan of the books, and
// reference lists harvested from real texts read in every style.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine_refs/bible_info.h"
#include "engine_refs/reference_list.h"
#include "ref_helpers.h"
#include "shipped_canon.h"

namespace {

using refs_test::Keys;
using refs_test::keys_of;

std::string source_dir() {
  const char* dir = std::getenv("VELDARO_SOURCE_DIR");
  return dir ? dir : VELDARO_SOURCE_DIR;
}

class ShippedNames : public ::testing::Test {
 protected:
  void SetUp() override { shipped::ensure_canon(source_dir()); }
};

uint32_t book(const char* osis_id) { return shipped::book_of_osis_id(osis_id); }

TEST_F(ShippedNames, StylesAndTheirNames) {
  ASSERT_EQ(BibleInfo.book_name_count(), 7u);
  const char* const categories[] = {"Full", "General", "Scholarly", "Compact",
                                    "OSIS", "SBL",     "Traditional"};
  for (uint32_t s = 0; s < 7; ++s) EXPECT_EQ(BibleInfo.category_name(s), categories[s]);
  struct Case {
    const char* osis_id;
    const char* names[7];
  };
  const Case cases[] = {
      {"Gen", {"Genesis", "Gen", "Gen", "Ge", "Gen", "Gen", "Ge"}},
      {"1Kgs", {"1 Kings", "1 Kin", "1 Kgs", "1Ki", "1Kgs", "1 Kgs", "1Ki"}},
      {"Mark", {"Mark", "Mark", "Mark", "Mk", "Mark", "Mark", "Mr"}},
      {"1Cor", {"1 Corinthians", "1 Cor", "1 Cor", "1Co", "1Cor", "1 Cor", "1Co"}},
      {"Phil", {"Philippians", "Phil", "Phil", "Php", "Phil", "Phil", "Php"}},
      {"Phlm", {"Philemon", "Philem", "Phlm", "Phm", "Phlm", "Phlm", "Phm"}},
      {"1John", {"1 John", "1 John", "1 John", "1Jn", "1John", "1 John", "1Jo"}},
  };
  for (const Case& c : cases)
    for (uint32_t s = 0; s < 7; ++s)
      EXPECT_EQ(BibleInfo.book_as_string(s, book(c.osis_id)), c.names[s]) << c.osis_id << " " << s;
}

// Every name of every style names its own book, in any case and with a full stop after it.
TEST_F(ShippedNames, EveryNameReadsBackItsOwnBook) {
  for (uint32_t s = 0; s < BibleInfo.book_name_count(); ++s) {
    for (uint32_t b = 0; b < 66; ++b) {
      std::string name = BibleInfo.book_as_string(s, b);
      ASSERT_FALSE(name.empty());
      EXPECT_EQ(BibleInfo.book(name), b) << name;
      EXPECT_EQ(BibleInfo.book(" " + name + ". "), b) << name;
      for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_EQ(BibleInfo.book(name), b) << name;
      for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(BibleInfo.book(name), b) << name;
    }
  }
}

// Texts people write that could mean more than one book: a name is looked for in every style
// first, the books in key order, and only then as the beginning of a full name, as written.
TEST_F(ShippedNames, TextsThatCouldNameTwoBooks) {
  struct Case {
    const char* text;
    const char* book;  // OSIS id, or null for none
    const char* why;
  };
  const Case cases[] = {
      {"Jud", "Judg", "the traditional name of Judges; begins Jude too"},
      {"jud", "Judg", "names compare without regard to case"},
      {"Jude", "Jude", "a name of Jude; Judges does not begin with it"},
      {"Ju", "Judg", "begins Judges and Jude: the earlier book"},
      {"Ph", "Phil", "begins Philippians and Philemon: the earlier book"},
      {"Phil", "Phil", "a name of Philippians, although it begins Philemon"},
      {"Phile", "Phlm", "begins Philemon only"},
      {"ph", nullptr, "a beginning compares as written, and no name is \"ph\""},
      {"Jo", "Josh", "begins Joshua, Job, Joel, John and Jonah: the earliest"},
      {"Jon", "Jonah", "a name of Jonah, although it begins John"},
      {"Joh", "John", "the traditional name of John"},
      {"Ez", "Ezra", "begins Ezra and Ezekiel: the earlier book"},
      {"Eze", "Ezek", "a name of Ezekiel"},
      {"Ma", "Mal", "begins Malachi, Matthew and Mark: the earliest"},
      {"Mar", "Mark", "begins Mark only"},
      {"Mr", "Mark", "the traditional name of Mark"},
      {"Ha", "Hab", "begins Habakkuk and Haggai: the earlier book"},
      {"Ze", "Zeph", "begins Zephaniah and Zechariah: the earlier book"},
      {"Zec", "Zech", "a name of Zechariah"},
      {"Jn", "John", "the compact name of John; Jonah's is Jnh"},
      {"1 Jo", "1John", "begins 1 John"},
      {"1 Jn", nullptr, "no style writes 1 John so, and it begins no full name"},
      {"Th", nullptr, "the letters to the Thessalonians begin with their number"},
  };
  for (const Case& c : cases) {
    const uint32_t expected = c.book ? book(c.book) : INVALID_KEY;
    EXPECT_EQ(BibleInfo.book(c.text), expected) << c.text << ": " << c.why;
  }
}

// The book a text names as the steps of the lookup give it, scanning the books in key order:
// any name equal without regard to case, else (two characters or more) the first full name that
// is longer than the text and begins with it as written.
uint32_t scanned_book(const std::string& text) {
  const auto iequal = [](const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::toupper(static_cast<unsigned char>(a[i])) !=
          std::toupper(static_cast<unsigned char>(b[i])))
        return false;
    return true;
  };
  for (uint32_t b = 0; b < 66; ++b)
    for (uint32_t s = 0; s < BibleInfo.book_name_count(); ++s)
      if (iequal(BibleInfo.book_as_string(s, b), text)) return b;
  if (text.size() < 2) return INVALID_KEY;
  for (uint32_t b = 0; b < 66; ++b) {
    const std::string full = BibleInfo.book_as_string(0, b);
    if (text.size() < full.size() && full.compare(0, text.size(), text) == 0) return b;
  }
  return INVALID_KEY;
}

TEST_F(ShippedNames, IndexGivesTheBookOfTheScanInKeyOrder) {
  std::vector<std::string> texts;
  for (uint32_t s = 0; s < BibleInfo.book_name_count(); ++s) {
    for (uint32_t b = 0; b < 66; ++b) {
      const std::string name = BibleInfo.book_as_string(s, b);
      for (size_t n = 1; n <= name.size() + 1; ++n) {
        std::string part = name.substr(0, n);
        texts.push_back(part);
        for (char& c : part) c = char(std::tolower(static_cast<unsigned char>(c)));
        texts.push_back(part);
        part[0] = char(std::toupper(static_cast<unsigned char>(part[0])));
        texts.push_back(part);
      }
      texts.push_back(name + "s");
      texts.push_back(name + " ");
    }
  }
  // Random texts over the letters, digits and blank that names are made of.
  std::mt19937 rng(66);
  const std::string alphabet = "AaBbCcDdEeGgHhIiJjKkLlMmNnOoPpRrSsTtUuZz123 ";
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (int n = 1 + int(rng() % 5); n > 0; --n) text += alphabet[rng() % alphabet.size()];
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    // Trimmed texts without a final full stop: the lookup proper.
    if (text.empty() || text.front() == ' ' || text.back() == ' ') continue;
    ASSERT_EQ(BibleInfo.book(text), scanned_book(text)) << "\"" << text << "\"";
  }
}

// "ID c:v", "ID c:v-c:v" or "ID c:v-ID c:v".
bool parse_item(const std::string& item, Keys& keys) {
  char id[16], id2[16];
  unsigned c1, v1, c2, v2;
  int used = 0;
  uint32_t b1 = INVALID_KEY, b2 = INVALID_KEY;
  if (std::sscanf(item.c_str(), "%15s %u:%u-%15s %u:%u%n", id, &c1, &v1, id2, &c2, &v2, &used) ==
          6 &&
      size_t(used) == item.size()) {
    b1 = book(id);
    b2 = book(id2);
  } else if (std::sscanf(item.c_str(), "%15s %u:%u-%u:%u%n", id, &c1, &v1, &c2, &v2, &used) ==
                 5 &&
             size_t(used) == item.size()) {
    b1 = b2 = book(id);
  } else if (std::sscanf(item.c_str(), "%15s %u:%u%n", id, &c1, &v1, &used) == 3 &&
             size_t(used) == item.size()) {
    b1 = b2 = book(id);
    c2 = c1;
    v2 = v1;
  } else {
    return false;
  }
  keys = {BibleInfo.verse(c1, v1, b1), BibleInfo.verse(c2, v2, b2)};
  return keys.first != INVALID_KEY && keys.second != INVALID_KEY;
}

// The items of a harvested list as keys.
std::vector<Keys> items_of(const shipped::Harvested_list& h) {
  std::vector<Keys> items;
  for (size_t start = 0; start < h.items.size();) {
    size_t end = h.items.find(';', start);
    if (end == std::string::npos) end = h.items.size();
    std::string item = h.items.substr(start, end - start);
    item.erase(0, item.find_first_not_of(' '));
    Keys keys;
    EXPECT_TRUE(parse_item(item, keys)) << "line " << h.line << ": " << h.items;
    items.push_back(keys);
    start = end + 1;
  }
  return items;
}

TEST_F(ShippedNames, HarvestedListsReadExactlyInEveryStyle) {
  const std::vector<shipped::Harvested_list> lists = shipped::harvested_lists(source_dir());
  ASSERT_GE(lists.size(), 300u);
  for (const shipped::Harvested_list& h : lists) {
    const std::vector<Keys> items = items_of(h);
    EXPECT_EQ(keys_of(Tbible_reference_list(h.text)), items)
        << "line " << h.line << ": " << h.text;
    for (uint32_t style = 0; style < BibleInfo.book_name_count(); ++style) {
      const std::string text = shipped::in_style(h.marked, style);
      EXPECT_EQ(keys_of(Tbible_reference_list(text)), items)
          << "line " << h.line << " style " << style << ": " << text;
    }
  }
}

}  // namespace
