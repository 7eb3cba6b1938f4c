// The key translator: definitions, matching with masks and the Ctrl alternate, the states it
// answers key by key, and its refusals.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "app_display/key_translator.h"

using namespace display;

namespace {

// One key of a definition or of a played sequence.
struct Key {
  uint16_t code;
  uint8_t shift = 0;
  uint8_t mask = 0;
};

void Define(TKey_Translator& t, const std::vector<Key>& keys, const std::vector<int32_t>& commands) {
  std::vector<uint16_t> codes;
  std::vector<uint8_t> shifts, masks;
  for (const Key& k : keys) {
    codes.push_back(k.code);
    shifts.push_back(k.shift);
    masks.push_back(k.mask);
  }
  t.Define(codes.data(), shifts.data(), int32_t(commands.size()), commands.data(), int32_t(keys.size()), masks.data());
}

// A step: the key given (0 = ask for the next command) and the state and command expected.
struct Step {
  uint16_t key;
  uint8_t shift;
  int32_t state;
  int32_t command;  // not checked for state 2
};

}  // namespace

TEST(KeyTranslator, AnswersKeyByKey) {
  const uint8_t ctrl = SHIFT_Ctrl, shift = SHIFT_Shift;
  struct Case {
    const char* what;
    std::vector<std::pair<std::vector<Key>, std::vector<int32_t>>> definitions;
    std::vector<Step> steps;
  } cases[] = {
      {"one key with three commands hands them out one per call",
       {{{{'X'}}, {7, 8, 9}}},
       {{'X', 0, 1, 7}, {0, 0, 3, 8}, {0, 0, 1, 9}, {0, 0, 0, -1}}},
      {"Ctrl+K then K switches from Ctrl+K,B to Ctrl+K,K",
       {{{{'K', ctrl}, {'B'}}, {56, 19}}, {{{'K', ctrl}, {'K'}}, {41}}},
       {{'K', ctrl, 2, 0}, {'K', 0, 1, 41}, {0, 0, 0, -1}}},
      {"Ctrl+K then B completes Ctrl+K,B",
       {{{{'K', ctrl}, {'B'}}, {56, 19}}, {{{'K', ctrl}, {'K'}}, {41}}},
       {{'K', ctrl, 2, 0}, {'B', 0, 1, 56}, {0, 0, 1, 19}}},
      {"Shift+Tab with the Shift bit masked matches plain Tab",
       {{{{9, shift, shift}}, {5}}},
       {{9, 0, 1, 5}, {9, shift, 1, 5}}},
      {"plain Tab defined beside the masked Shift+Tab: the first in the list wins",
       {{{{9, shift, shift}}, {5}}, {{{9, 0, 0}}, {6}}},
       {{9, 0, 1, 5}}},
      {"Ctrl+A arriving as code 1 matches the letter A with Ctrl",
       {{{{65, ctrl}}, {12}}},
       {{1, ctrl, 1, 12}}},
      {"code 1 without Ctrl does not match the letter A",
       {{{{65, ctrl}}, {12}}},
       {{1, 0, 0, -1}}},
      {"an unknown key answers state 0 and -1",
       {{{{'X'}}, {7}}},
       {{'Y', 0, 0, -1}}},
      {"a broken-off sequence answers its index and starts afresh",
       {{{{'Q'}}, {3}}, {{{'K', ctrl}, {'B'}, {'C'}}, {56}}},
       {{'K', ctrl, 2, 0}, {'B', 0, 2, 0}, {'Z', 0, 0, 1}, {'Q', 0, 1, 3}}},
      {"shift states must match where no mask hides them",
       {{{{'X', shift}}, {4}}},
       {{'X', 0, 0, -1}, {'X', shift, 1, 4}}},
  };
  for (const Case& c : cases) {
    TKey_Translator t;
    for (const auto& [keys, commands] : c.definitions) Define(t, keys, commands);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      int32_t command = -99;
      const int32_t state = t.Translate(s.key, s.shift, command, 0);
      EXPECT_EQ(state, s.state) << c.what << ", step " << i;
      if (s.state != 2) EXPECT_EQ(command, s.command) << c.what << ", step " << i;
    }
  }
}

// Whether the translator would take a key: the first key of a definition (with its mask and the
// Ctrl alternate), and every key while a sequence is under way.
TEST(KeyTranslator, KnowsTheKeysItWouldTake) {
  const uint8_t ctrl = SHIFT_Ctrl, shift = SHIFT_Shift;
  TKey_Translator t;
  Define(t, {{'K', ctrl}, {'B'}}, {56});
  Define(t, {{'A', ctrl}}, {12});
  Define(t, {{9, shift, shift}}, {5});
  const struct {
    uint16_t key;
    uint8_t shift;
    bool known;
  } keys[] = {
      {'K', ctrl, true},  {'B', 0, false},    // only the first key of a sequence
      {1, ctrl, true},    {'A', ctrl, true},  // Ctrl+A as its control code or as the letter
      {'A', 0, false},    {9, 0, true},       {9, shift, true},  // the mask hides Shift
      {'X', ctrl, false},
  };
  for (const auto& k : keys) EXPECT_EQ(t.Knows_Key(k.key, k.shift), k.known) << k.key << " " << int(k.shift);
  int32_t command = 0;
  ASSERT_EQ(t.Translate('K', ctrl, command, 0), TRANSLATION_Partial);
  EXPECT_TRUE(t.Knows_Key('X', ctrl)) << "a sequence under way takes the key that breaks it off";
  t.Reset();
  EXPECT_FALSE(t.Knows_Key('X', ctrl));
}

TEST(KeyTranslator, RefusesBadDefinitions) {
  TKey_Translator t;
  Define(t, {{9, SHIFT_Shift, SHIFT_Shift}}, {5});
  // Only the mask differs: both may stand.
  EXPECT_NO_THROW(Define(t, {{9, SHIFT_Shift, 0}}, {6}));
  const int32_t none[1] = {0};
  const uint16_t key = 'A';
  const uint8_t zero = 0;
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* text;
  } cases[] = {
      {"the same sequence and masks again", [&] { Define(t, {{9, SHIFT_Shift, SHIFT_Shift}}, {7}); },
       "Multiple definitions for same key sequence"},
      {"a sequence of no keys", [&] { t.Define(&key, &zero, 1, none, 0, &zero); },
       "Attempt to define a zero-length sequence"},
      {"no commands", [&] { t.Define(&key, &zero, 0, none, 1, &zero); }, "Attempt to define a zero-length sequence"},
      {"deleting a sequence of no keys", [&] { t.Delete(&key, &zero, 0, &zero); },
       "Attempt to delete a zero-length sequence"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.what << ": nothing raised";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.text) << c.what;
    }
    EXPECT_EQ(t.Count(), 2) << c.what << ": the list is unchanged";
  }
  // Deleting what is not defined does nothing; deleting what is removes exactly it.
  t.Delete_Key('Z', 0, 0);
  EXPECT_EQ(t.Count(), 2);
  t.Delete_Key(9, SHIFT_Shift, 0);
  ASSERT_EQ(t.Count(), 1);
  EXPECT_EQ(t.Definition(0).Commands, std::vector<int32_t>{5});
}

TEST(KeyTranslator, ReadsDefinitionsBackWithinCapacities) {
  TKey_Translator t;
  Define(t, {{'K', SHIFT_Ctrl}, {'B', 0, SHIFT_Shift}}, {56, 19, 3});
  uint16_t keys[4] = {};
  uint8_t masks[4] = {}, shifts[4] = {};
  int32_t commands[4] = {};
  int32_t command_capacity = 2, length_capacity = 1;
  EXPECT_EQ(t.Get_Definition(0, keys, command_capacity, commands, length_capacity, masks, shifts), 2);
  EXPECT_EQ(command_capacity, 2);
  EXPECT_EQ(length_capacity, 1);
  EXPECT_EQ(commands[0], 56);
  EXPECT_EQ(commands[1], 19);
  EXPECT_EQ(commands[2], 0) << "cut to the capacity";
  EXPECT_EQ(keys[0], 'K');
  EXPECT_EQ(keys[1], 0) << "cut to the length capacity";
  EXPECT_EQ(shifts[0], SHIFT_Ctrl);
  // A length capacity of 0 only answers the length.
  length_capacity = 0;
  command_capacity = 0;
  EXPECT_EQ(t.Get_Definition(0, nullptr, command_capacity, nullptr, length_capacity, nullptr, nullptr), 2);
  // Lookup answers the command count of exactly that sequence.
  command_capacity = 4;
  const uint16_t seq[2] = {'K', 'B'};
  const uint8_t seq_shifts[2] = {SHIFT_Ctrl, 0}, seq_masks[2] = {0, SHIFT_Shift};
  EXPECT_EQ(t.Lookup(seq, seq_shifts, command_capacity, commands, 2, seq_masks), 3);
  EXPECT_EQ(command_capacity, 3);
  const uint8_t other_masks[2] = {0, 0};
  EXPECT_EQ(t.Lookup(seq, seq_shifts, command_capacity, commands, 2, other_masks), 0);
  const int32_t wanted[3] = {56, 19, 3};
  EXPECT_EQ(t.Find_Commands(wanted, 3), 0);
  EXPECT_EQ(t.Find_Commands(wanted, 2), -1);
  EXPECT_EQ(t.Sequence_Text(0), "Ctrl+K,B");
}
