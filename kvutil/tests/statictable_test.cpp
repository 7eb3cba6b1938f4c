/*
 * Checks string tables that read a stored image instead of being filled string by string. The same
 * kind of image is offered in plain memory, through a mapped file, and through a file with no
 * bytes in memory, whose strings are read on demand. A table refers to its image and file, so
 * these are declared before it and outlive it. Damaged images, refused changes and the
 * shared-words wrapper have cases of their own, and a sorted table of many random words serves as
 * the reference for comparing the three sources.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <random>
#include <string>
#include <vector>

#include "kvutil/shared.h"
#include "kvutil/statictable.h"
#include "kvutil/strtable.h"
#include "platform/files.h"
#include "platform/test_support.h"
#include "string_images.h"
#include "string_objects.h"

namespace {

using Strings = std::vector<std::string>;
constexpr uint32_t kNone = 0xFFFFFFFFu;

// A file whose bytes are not held in memory: tables over it read their strings from the file.
class FileOnDisk final : public Ifile_pointer {
 public:
  // The file is shared for reading alone, which makes a later open for writing fail while this
  // object lives.
  explicit FileOnDisk(const std::string& path) {
    file_.open(path, platform::ACCESS_READ, platform::SHARE_READ, platform::OPEN_EXISTING);
  }
  // A null base tells the table that no bytes are mapped, so an image address is then taken as an
  // offset in the file.
  operator void*() override { return nullptr; }
  void* operator+(uint32_t) override { return nullptr; }
  uint32_t size() override { return static_cast<uint32_t>(file_.size()); }
  // These objects live on the test's stack, so there is nothing to free.
  void DestroySelf() override {}
  TUEC get_last_error() override { return TUEC{0, file_.is_open() ? 0u : 2u}; }
  Tfile_handle get_handle() override { return &file_; }

 private:
  platform::File file_;
};

struct FileReleaser {
  void operator()(Ifile_pointer* f) const { f->DestroySelf(); }
};
using MappedPtr = std::unique_ptr<Ifile_pointer, FileReleaser>;

// Gives each test a temporary directory of its own and a helper that puts bytes into a file there.
class StaticTable : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& bytes) {
    std::string path = root_.native(name);
    EXPECT_TRUE(platform::write_whole_file(path, bytes));
    return path;
  }
  platform::TempRoot root_;
};

TEST_F(StaticTable, MemoryImage) {
  std::string image = string_table_image({"apple", "Banana", "cherry"});
  auto t = own(_create_ststrtbl(nullptr, image.data(), 0, 0));
  ASSERT_EQ(t->count(), 3u);
  EXPECT_EQ(strings_of(*t), (Strings{"apple", "Banana", "cherry"}));
  // The header of three strings is 16 bytes, one word plus one per string, and apple with its
  // terminator takes 6, so Banana starts at 22.
  EXPECT_EQ(t->address(1), image.data() + 16 + 6);  // read in place
  EXPECT_EQ(t->index("BANANA"), 1u);
  EXPECT_TRUE(t->includes("Cherry"));
  EXPECT_EQ(t->index("date"), kNone);
  EXPECT_TRUE(t->is_sorted());
  EXPECT_STREQ(t->as_string('|'), "|apple|Banana|cherry");
  EXPECT_STREQ((*t)[7], "");
  auto sized = own(_create_ststrtbl_sized(nullptr, image.data(), static_cast<uint32_t>(image.size()), 0, 0));
  EXPECT_EQ(strings_of(*sized), strings_of(*t));

  // A caller that knows an image is not sorted has lookups scan it.
  std::string unsorted = string_table_image({"pear", "apple", "fig"});
  auto u = own(_create_ststrtbl(nullptr, unsorted.data(), 0, 0));
  EXPECT_EQ(u->index("pear"), kNone);  // greater than the last string: not searched further
  u->set_sorted(false);
  EXPECT_EQ(u->index("PEAR"), 0u);
  EXPECT_EQ(u->index("fig"), 2u);
}

TEST_F(StaticTable, EveryChangeIsRefused) {
  std::string image = string_table_image({"a", "b"});
  auto t = own(_create_ststrtbl(nullptr, image.data(), 1, 1));
  // The calls run while the array is being filled, before a result is looked at. The code tells
  // the kind of refusal: 4 for an insertion, 1 for a change at an index, 2 for a removal by text
  // or of everything.
  struct Case {
    TUEC r;
    uint32_t code;
  } cases[] = {
      {t->add("c"), 4},        {t->insert(0, "c"), 4}, {t->remove(0u), 1},
      {t->replace(0, "c"), 1}, {t->remove("a"), 2},    {t->remove_all(), 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.r.Facility, 61u);
    EXPECT_EQ(c.r.Code, c.code);
  }
  auto other = own(_create_unsrttbl(0, 0));
  other->add("z");
  t->set(other.get());
  static_cast<Tstrtable_base&>(*t) = *other;
  EXPECT_EQ(strings_of(*t), (Strings{"a", "b"}));
  EXPECT_TRUE(t->is_case_sensitive());
  // Comparisons and copies into caller buffers are not offered.
  EXPECT_FALSE(*t == t.get());
  EXPECT_TRUE(*t != t.get());
  char buffer[8] = "xxxxxxx";
  char* out = buffer;
  t->get(out, ',', sizeof buffer);
  t->get(0, out, sizeof buffer);
  EXPECT_STREQ(buffer, "xxxxxxx");
}

TEST_F(StaticTable, FileImageReadOnDemandAndCached) {
  std::string image = string_table_image({"alpha", "beta", "gamma"});
  std::string prefix(100, '#');
  std::string path = write("works.dat", prefix + image);
  FileOnDisk file(path);
  auto t = own(_create_ststrtbl(&file, reinterpret_cast<const void*>(uintptr_t{100}), 0, 0));
  ASSERT_EQ(t->count(), 3u);
  EXPECT_STREQ(t->address(1), "beta");
  EXPECT_EQ(t->index("GAMMA"), 2u);
  // Once read, a string is served from the table's cache: a change of the file is not seen.
  // The table's file denies writers, so the change comes from outside the share modes.
  platform::File writer;
  EXPECT_FALSE(writer.open(path, platform::ACCESS_WRITE, platform::SHARE_READ_WRITE, platform::OPEN_EXISTING));
  {
    // std::fstream opens the file without asking for a share mode, so the write gets through. The
    // position is 100 prefix bytes, 16 header bytes and 6 for alpha with its terminator, which is
    // the first letter of beta.
    std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(100 + 16 + 6);
    out.write("BETA", 4);
  }
  EXPECT_STREQ(t->address(1), "beta");
  EXPECT_STREQ((*t)[0], "alpha");
  const char* first = t->address(0);
  EXPECT_EQ(t->address(0), first);  // the same buffer for the table's life
}

TEST_F(StaticTable, MappedFileImage) {
  std::string image = string_table_image({"one", "three", "two"});
  std::string path = write("mapped.dat", std::string(8, '\0') + image);
  MappedPtr file(_create_file_pointer(path.c_str()));
  ASSERT_NE(static_cast<void*>(*file), nullptr);
  // operator void* gives the start of the mapped bytes; here the image address is a true pointer
  // into them, 8 bytes on.
  auto* data = static_cast<const char*>(static_cast<void*>(*file));
  auto t = own(_create_ststrtbl(file.get(), data + 8, 1, 0));
  EXPECT_EQ(strings_of(*t), (Strings{"one", "three", "two"}));
  EXPECT_EQ(t->index("two"), 2u);
  // An image address outside the file's bytes gives an empty table.
  auto outside = own(_create_ststrtbl(file.get(), image.data(), 1, 0));
  EXPECT_EQ(outside->count(), 0u);
  // The file's end bounds the image: a claimed size beyond it does not help.
  auto past = own(_create_ststrtbl_sized(file.get(), data + 8, 1u << 30, 1, 0));
  EXPECT_EQ(past->count(), 3u);
}

TEST_F(StaticTable, DamagedImagesGiveEmptyOrCutStrings) {
  std::string good = string_table_image({"ab", "cd"});  // 12 header bytes + 6 data bytes
  auto with_values = [](std::vector<uint32_t> words, const std::string& data) {
    std::string out;
    for (uint32_t w : words) put32(out, w);
    return out + data;
  };
  // The first word is one more than the number of strings, and each further word is where a string
  // ends in the data; it starts where the one before ended. With the words 4, 4, 2, 6 the ranges
  // are 0 to 4 (abc), 4 to 2 (empty, as it runs backwards) and 2 to 6, which is read up to its
  // first zero byte and gives c.
  struct Case {
    const char* what;
    std::string image;
    Strings strings;
  } cases[] = {
      {"empty", "", {}},
      {"short header", std::string("\x03\x00\x00", 3), {}},
      {"no ranges", with_values({0}, ""), {}},
      {"one range", with_values({1}, "abc"), {}},
      {"count beyond the image", with_values({0xFFFFFFFFu, 1, 2}, "ab"), {}},
      {"data beyond the image", with_values({2, 100}, "abc"), {}},
      {"truncated by one byte", good.substr(0, good.size() - 1), {}},
      {"offsets going back", with_values({4, 4, 2, 6}, std::string("abc\0e\0", 6)), {"abc", "", "c"}},
      {"no terminators", with_values({3, 2, 4}, "abcd"), {"ab", "cd"}},
      {"good", good, {"ab", "cd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<char> bytes(c.image.begin(), c.image.end());  // exactly the image, nothing after
    auto t = own(_create_ststrtbl_sized(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()), 0, 0));
    EXPECT_EQ(strings_of(*t), c.strings);
    Tnumeric_array_base* hits = nullptr;
    t->wildcard_find("*", true, hits, 100);
    EXPECT_EQ(hits->count(), c.strings.size());
    hits->DestroySelf();
    EXPECT_EQ(t->index("zz"), kNone);

    std::string path = write("damaged.dat", c.image);
    FileOnDisk file(path);
    // The file holds the image from its first byte, so the offset is 0, written as a null address;
    // the result must match the one from memory.
    auto f = own(_create_ststrtbl(&file, nullptr, 0, 0));
    EXPECT_EQ(strings_of(*f), c.strings);
  }
}

TEST_F(StaticTable, WildcardBlocks) {
  // Byte order puts capitals before small letters, so the words that match lord* without regard to
  // case lie in two blocks, 0 to 1 and 3 to 4, with amen between them.
  Strings words{"Lord", "Lords", "amen", "lord", "lordly", "zion"};
  std::string image = string_table_image(words);
  auto cs = own(_create_ststrtbl(nullptr, image.data(), 1, 0));
  Tnumeric_array_base* hits = nullptr;
  EXPECT_EQ(cs->wildcard_find("lord*", false, hits, 10).Code, 0u);
  EXPECT_EQ(values_of(hits), (std::vector<uint32_t>{0, 1, 3, 4}));
  // With true the pattern is matched as typed, so the block of capitals drops out.
  cs->wildcard_find("lord*", true, hits, 10);
  EXPECT_EQ(values_of(hits), (std::vector<uint32_t>{3, 4}));
  cs->wildcard_find("lord*", false, hits, 1);
  EXPECT_EQ(values_of(hits), (std::vector<uint32_t>{0}));
  cs->wildcard_find("?ord", false, hits, 10);
  EXPECT_EQ(values_of(hits), (std::vector<uint32_t>{0, 3}));

  // In folded order the words that begin with lord form one block, 1 to 3.
  Strings folded{"amen", "Lord", "lordly", "LORDS", "zion"};
  std::string ci_image = string_table_image(folded);
  auto ci = own(_create_ststrtbl(nullptr, ci_image.data(), 0, 0));
  ci->wildcard_find("lord*", false, hits, 10);
  EXPECT_EQ(values_of(hits), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_TRUE(ci->find_wildcard("LORDS", hits));
  EXPECT_EQ(values_of(hits), (std::vector<uint32_t>{3}));
  hits->DestroySelf();
}

TEST_F(StaticTable, SharedWords) {
  std::string image = string_table_image({"and", "the", "unto"});
  auto w = own(_create_shared(image.data()));
  EXPECT_EQ(w->count(), 3u);
  EXPECT_STREQ((*w)[2u], "unto");  // operator[](const uint32_t&)
  EXPECT_STREQ((*w)[9u], "");
  EXPECT_TRUE(w->has_index(2));
  EXPECT_EQ(w->last_index(), 2u);
  EXPECT_TRUE(w->includes("THE"));
  auto word = own(_create_word_charptr("Unto"));
  bool exact = true;
  EXPECT_EQ(w->index(word.get(), exact), 2u);
  EXPECT_FALSE(exact);
  Tnumeric_array_base* hits = nullptr;
  EXPECT_EQ(w->wildcard_find("*n*", true, hits, 10).Code, 0u);
  EXPECT_EQ(values_of(hits), (std::vector<uint32_t>{0, 2}));

  // The other operations answer without reaching the table.
  const Tstrtable_base& base = *w;
  // Through the base reference the base's own operator[] is chosen, not the one that takes const
  // uint32_t& and does reach the strings.
  EXPECT_EQ(base[0], nullptr);
  EXPECT_EQ(w->address(0), nullptr);
  EXPECT_EQ(w->as_string('|'), nullptr);
  EXPECT_TRUE(w->is_empty());
  EXPECT_TRUE(w->is_case_sensitive());
  EXPECT_FALSE(w->is_sorted());
  EXPECT_FALSE(w->allows_duplicates());
  EXPECT_FALSE(w->find_wildcard("a", hits));
  EXPECT_FALSE(*w == w.get());
  EXPECT_TRUE(*w != w.get());
  // The word "the" is stored at 1, so this 0 is a fixed answer and not a position; the lookup by
  // word object and includes are the ones that search.
  EXPECT_EQ(w->index("the"), 0u);
  EXPECT_EQ(w->_index("the"), 0u);
  EXPECT_EQ(w->search_binary("the"), 0u);
  EXPECT_EQ(w->best_fit(3), 0u);
  struct Case {
    TUEC r;
    uint32_t code;
  } cases[] = {
      {w->remove_all(), 0},       {w->add(w.get()), 0},      {w->remove(0u), 2},
      {w->remove_duplicates(), 2}, {w->remove("the"), 2},    {w->add("new"), 4},
      {w->insert(0, "new"), 4},   {w->replace(0, "new"), 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.r.Facility, 61u);
    EXPECT_EQ(c.r.Code, c.code);
  }
  EXPECT_EQ(w->count(), 3u);
  hits->DestroySelf();

  // Ten bytes cannot hold the 16-byte header of three strings, so the table is empty.
  auto cut = own(_create_shared_sized(image.data(), 10));
  EXPECT_EQ(cut->count(), 0u);
}

// A case-free table in memory answers its lookups through a hashed index once it has answered a
// number of them: the answers stay those of the search, for words that differ only in case, in
// bytes outside a-z that are not folded, by a prefix, and for images the search reads otherwise
// (not rising, or two strings equal but for case), which keep being searched.
TEST_F(StaticTable, HashedLookupsAnswerAsTheSearchDoes) {
  // The two accented bytes differ by 0x20 like a letter pair, but lie outside a-z and are kept
  // distinct, so 0xC9 sorts before 0xE9 and the strings have entries 5 and 6.
  const std::string e_acute = "caf\xE9", e_acute_upper = "CAF\xC9";
  struct Image {
    const char* name;
    Strings stored;
    // The expected index is what the search answers, which for an unsorted image need not be where
    // the text is stored: apple is entry 1 of the second image and is expected as absent.
    std::vector<std::pair<std::string, uint32_t>> lookups;  // text, index expected
  } images[] = {
      {"rising",
       {"", "A", "ab", "abc", "Abd", e_acute_upper, e_acute, "LORD", "unto", "zz"},
       {{"", 0}, {"a", 1}, {"AB", 2}, {"aBc", 3}, {"abd", 4}, {"ab ", kNone}, {"abcd", kNone},
        {e_acute_upper, 5}, {e_acute, 6}, {"CAF\xE9", 6}, {"caf\xC9", 5}, {"caf", kNone},
        {"Lord", 7}, {"lord", 7}, {"UNTO", 8}, {"unt", kNone}, {"zz", 9}, {"zzz", kNone}}},
      {"not rising",
       {"pear", "apple", "fig"},
       {{"pear", kNone}, {"apple", kNone}, {"fig", 2}, {"FIG", 2}}},
      {"equal but for case",
       {"ABC", "abc", "abd"},
       {{"abc", 0}, {"ABC", 0}, {"Abd", 2}, {"ab", kNone}}},
  };
  for (const Image& image : images) {
    SCOPED_TRACE(image.name);
    std::string bytes = string_table_image(image.stored);
    // Both tables are made once and live through all the rounds, so their lookups add up: 18 texts
    // in 40 rounds are 720 calls of index on the rising image.
    auto t = own(_create_ststrtbl_sized(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()), 0, 0));
    auto w = own(_create_shared_sized(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // Before and well after the index is made.
    for (int round = 0; round < 40; ++round) {
      for (const auto& [text, expected] : image.lookups) {
        ASSERT_EQ(t->index(text.c_str()), expected) << "round " << round << " '" << text << "'";
        ASSERT_EQ(t->includes(text.c_str()), expected != kNone) << text;
        ASSERT_EQ(w->includes(text.c_str()), expected != kNone) << text;
      }
    }
  }
  // Through the word lookup of the shared words: found in another case, or in none.
  std::string bytes = string_table_image({"and", "the", "unto"});
  auto w = own(_create_shared(bytes.data()));
  for (int round = 0; round < 100; ++round) {
    for (const auto& [text, expected] : std::vector<std::pair<const char*, uint32_t>>{
             {"Unto", 2}, {"THE", 1}, {"and", 0}, {"Thee", kNone}, {"aNd", 0}}) {
      auto word = own(_create_word_charptr(text));
      bool exact = true;
      ASSERT_EQ(w->index(word.get(), exact), expected) << text;
      EXPECT_FALSE(exact);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// 20,000 mixed-case words: a sorted table, its stored image, and static tables over that image
// in memory, in a mapped file and read from a file answer the same.

Strings mixed_case_words(uint32_t seed, size_t n) {
  // mt19937 gives the same sequence for a seed on every platform, and taking remainders keeps it
  // so, unlike the standard distributions.
  std::mt19937 rng(seed);
  Strings words;
  while (words.size() < n) {
    size_t length = 1 + rng() % 9;
    std::string w;
    for (size_t k = 0; k < length; ++k) {
      char c = static_cast<char>('a' + rng() % 26);
      if (rng() % 4 == 0) c = static_cast<char>(c - 32);
      w += c;
    }
    words.push_back(w);
  }
  return words;
}

// Each query starts from one of the words and is kept, put in capitals, lengthened by a letter or
// changed in the case of one letter, which mixes plain hits, hits in another case and near misses.
std::vector<std::string> queries(const Strings& words, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> out;
  for (int k = 0; k < 1500; ++k) {
    std::string q = words[rng() % words.size()];
    switch (rng() % 4) {
      case 0: break;
      case 1: std::transform(q.begin(), q.end(), q.begin(), ::toupper); break;
      case 2: q += static_cast<char>('a' + rng() % 26); break;
      // Bit 0x20 is the one that separates a capital from its small letter.
      default: q[rng() % q.size()] ^= 0x20; break;
    }
    out.push_back(q);
  }
  return out;
}

// The shapes differ in how much fixed text precedes the first wildcard: two letters, one, or none,
// as in ab*, a?b* and *ab. Fixed text at the start confines the matches to one stretch of a sorted
// table; without it they can lie anywhere.
std::vector<std::string> patterns(uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> out;
  auto letter = [&] { return static_cast<char>((rng() % 2 ? 'a' : 'A') + rng() % 26); };
  for (int k = 0; k < 120; ++k) {
    std::string p;
    switch (rng() % 6) {
      case 0: p = std::string(1, letter()) + "*"; break;
      case 1: p = std::string(1, letter()) + letter() + "*"; break;
      case 2: p = std::string(1, letter()) + "?" + letter() + "*"; break;
      case 3: p = std::string("*") + letter() + letter(); break;
      case 4: p = std::string("?") + letter() + "*"; break;
      default: p = std::string(1, letter()) + "*" + letter(); break;
    }
    out.push_back(p);
  }
  return out;
}

TEST_F(StaticTable, TwentyThousandWordsAnswerAlike) {
  Strings words = mixed_case_words(20260513, 20000);
  for (bool cs : {false, true}) {
    SCOPED_TRACE(cs ? "case-sensitive" : "case-free");
    // The sorted table supplies both the order of the image and the expected answers, so it must
    // use the same case rule as the tables over that image.
    auto sorted = own(_create_sorttbl(cs, 0));
    for (const std::string& w : words) sorted->add(w.c_str());
    Strings stored = strings_of(*sorted);
    std::string image = string_table_image(stored);

    // Four bytes of filler keep the image away from the start of the file, so an offset that is
    // dropped shows up.
    std::string path = write(cs ? "cs.dat" : "ci.dat", std::string(4, 'x') + image);
    MappedPtr mapped(_create_file_pointer(path.c_str()));
    ASSERT_NE(static_cast<void*>(*mapped), nullptr);
    FileOnDisk on_disk(path);
    auto in_memory = own(_create_ststrtbl_sized(nullptr, image.data(), static_cast<uint32_t>(image.size()), cs, 0));
    auto in_mapped = own(_create_ststrtbl(mapped.get(), static_cast<char*>(static_cast<void*>(*mapped)) + 4, cs, 0));
    auto from_file = own(_create_ststrtbl(&on_disk, reinterpret_cast<const void*>(uintptr_t{4}), cs, 0));
    const Tstrtable_base* tables[] = {in_memory.get(), in_mapped.get(), from_file.get()};
    for (const Tstrtable_base* t : tables) ASSERT_EQ(t->count(), sorted->count());

    for (const std::string& q : queries(words, cs ? 7 : 8)) {
      uint32_t expect = sorted->index(q.c_str());
      for (const Tstrtable_base* t : tables) {
        ASSERT_EQ(t->index(q.c_str()), expect) << q;
        ASSERT_EQ(t->search_binary(q.c_str()), sorted->search_binary(q.c_str())) << q;
      }
      // The final test of a lookup folds case, in either kind of table.
      if (expect != kNone) {
        ASSERT_EQ(strcasecmp(stored[expect].c_str(), q.c_str()), 0) << q;
      }
    }

    // Both start null, are created by the first call that fills them and are reused by the later
    // ones, so one release each at the end is enough.
    Tnumeric_array_base* expect = nullptr;
    Tnumeric_array_base* hits = nullptr;
    for (const std::string& p : patterns(cs ? 9 : 10)) {
      for (bool as_typed : {false, true}) {
        // Patterns of three characters are limited to 25 hits, which checks that the tables stop
        // at the same hit; the others run without a limit.
        uint32_t max = p.size() % 3 == 0 ? 25 : 0xFFFFFFFFu;
        sorted->wildcard_find(p.c_str(), as_typed, expect, max);
        for (Tstrtable_base* t : {static_cast<Tstrtable_base*>(in_memory.get()),
                                  static_cast<Tstrtable_base*>(in_mapped.get()),
                                  static_cast<Tstrtable_base*>(from_file.get())}) {
          ASSERT_EQ(t->wildcard_find(p.c_str(), as_typed, hits, max).Code, 0u);
          ASSERT_EQ(values_of(hits), values_of(expect)) << p << " as typed " << as_typed;
        }
      }
      // The text before the first wildcard, empty for a pattern such as *ab.
      std::string prefix = p.substr(0, p.find_first_of("*?"));
      bool found = sorted->find_wildcard(prefix.c_str(), expect);
      for (Tstrtable_base* t : {static_cast<Tstrtable_base*>(in_memory.get()),
                                static_cast<Tstrtable_base*>(from_file.get())}) {
        ASSERT_EQ(t->find_wildcard(prefix.c_str(), hits), found) << prefix;
        ASSERT_EQ(values_of(hits), values_of(expect)) << prefix;
      }
    }
    // The hits are right, not only alike: every string that matches is found.
    sorted->wildcard_find("q*", false, expect, 0xFFFFFFFFu);
    // Counted over the strings themselves, without a table search, so a mistake shared by the
    // tables would show.
    size_t q_words = std::count_if(stored.begin(), stored.end(),
                                   [](const std::string& s) { return s[0] == 'q' || s[0] == 'Q'; });
    EXPECT_EQ(expect->count(), q_words);
    expect->DestroySelf();
    hits->DestroySelf();
  }
}

}  // namespace
