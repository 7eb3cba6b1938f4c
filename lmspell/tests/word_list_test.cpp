// The byte-position search over word-list texts, against a sorted vector as the oracle.
#include "word_list.h"

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using lmspell::In_Word_List;
using lmspell::Insert_Word;
using lmspell::Search_Position;

std::string List_Text(const std::set<std::string>& words) {
  if (words.empty()) return std::string();
  std::string text = "\r\n";
  for (const std::string& w : words) text += w + "\r\n";
  return text;
}

// The position (from 1) of the first line not below the word; length + 1 when none is.
size_t Oracle_Position(const std::set<std::string>& words, const std::string& word) {
  size_t position = 3;
  for (const std::string& w : words) {
    if (w >= word) return position;
    position += w.size() + 2;
  }
  return position;
}

std::string Random_Word(std::mt19937& rng, size_t max_length) {
  static const std::string letters = "'-/0AB\xC9Z";  // bytes around and above the alphabet
  std::uniform_int_distribution<size_t> length(1, max_length);
  std::uniform_int_distribution<size_t> pick(0, letters.size() - 1);
  std::string w(length(rng), ' ');
  for (char& c : w) c = letters[pick(rng)];
  return w;
}

TEST(word_list, search_ends_at_the_equal_or_next_greater_line) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::set<std::string> words;
    const int count = round % 40;
    while (int(words.size()) < count) words.insert(Random_Word(rng, 2 + round % 5));
    const std::string text = List_Text(words);
    for (int probe = 0; probe < 30; ++probe) {
      const std::string word = Random_Word(rng, 6);
      if (text.size() < 2) {
        EXPECT_EQ(Search_Position(text, word), 0u);
        continue;
      }
      EXPECT_EQ(Search_Position(text, word), Oracle_Position(words, word)) << word;
      EXPECT_EQ(In_Word_List(text, word), words.count(word) == 1) << word;
    }
    for (const std::string& w : words) EXPECT_TRUE(In_Word_List(text, w)) << w;
  }
}

TEST(word_list, insertion_keeps_the_text_sorted_and_refuses_duplicates) {
  std::mt19937 rng(11);
  std::string text;
  std::set<std::string> words;
  for (int i = 0; i < 400; ++i) {
    const std::string word = Random_Word(rng, 4);
    EXPECT_EQ(Insert_Word(text, word), words.insert(word).second) << word;
    ASSERT_EQ(text, List_Text(words));
  }
}

TEST(word_list, small_and_exact_cases) {
  struct Case {
    std::string text, word;
    bool found;
  } cases[] = {
      {"", "A", false},
      {"\r\n", "A", false},                // an empty list (an empty dictionary file loaded)
      {"\r\nLORD\r\n", "LORD", true},
      {"\r\nLORD\r\n", "LOR", false},      // a prefix of a line is no hit
      {"\r\nLORD\r\n", "LORDS", false},
      {"\r\nLORD\r\n", "lord", false},     // exactly as given
      {"\r\nA\r\nB\r\nC\r\n", "A", true},
      {"\r\nA\r\nB\r\nC\r\n", "C", true},
      {"\r\nDON'T\r\nDONE\r\n", "DON'T", true},
  };
  for (const Case& c : cases) EXPECT_EQ(In_Word_List(c.text, c.word), c.found) << c.word;
  std::string one = "\r\nB\r\n";
  EXPECT_TRUE(Insert_Word(one, "A"));
  EXPECT_TRUE(Insert_Word(one, "C"));
  EXPECT_FALSE(Insert_Word(one, "B"));
  EXPECT_EQ(one, "\r\nA\r\nB\r\nC\r\n");
}

// Texts that break the layout (set by a caller, or a file with other line ends) give some answer
// and end; they never loop or read outside the text.
TEST(word_list, damaged_texts_end_without_reading_outside) {
  const std::vector<std::string> texts = {"X", "\n\n\n", "\r\r\r", "\r\nA\nB\nC\n", "ABC",
                                          "\r\nZ\r\nA\r\n", "\n", "\r\nA\r\n\r\n\r\nB"};
  for (const std::string& text : texts) {
    for (const char* word : {"", "A", "B", "Z", "ZZZ"}) {
      EXPECT_LE(Search_Position(text, word), text.size() + 1);
      In_Word_List(text, word);
      std::string copy = text;
      Insert_Word(copy, word);
    }
  }
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> byte(0, 5);
  const char pieces[] = {'\r', '\n', 'A', 'B', 'C', '\''};
  for (int round = 0; round < 2000; ++round) {
    std::string text(size_t(round % 23), ' ');
    for (char& c : text) c = pieces[byte(rng)];
    EXPECT_LE(Search_Position(text, "B"), text.size() + 1);
  }
}

}  // namespace
