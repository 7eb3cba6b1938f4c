#include "app_display/key_translator.h"

#include <algorithm>

#include "app_display/key_text.h"

namespace display {

int32_t TTranslator::Define_Key(uint16_t key, uint8_t shift, int32_t command_count, const int32_t* commands,
                                uint8_t mask) {
  return Define(&key, &shift, command_count, commands, 1, &mask);
}

int32_t TTranslator::Define_Char(char character, uint8_t shift, int32_t command_count, const int32_t* commands,
                                 uint8_t mask) {
  return Define_Key(uint8_t(character), shift, command_count, commands, mask);
}

void TTranslator::Delete_Key(uint16_t key, uint8_t shift, uint8_t mask) { Delete(&key, &shift, 1, &mask); }

void TTranslator::Delete_Char(char character, uint8_t shift, uint8_t mask) {
  Delete_Key(uint8_t(character), shift, mask);
}

int32_t TTranslator::Lookup_Key(uint16_t key, uint8_t shift, int32_t& command_capacity, int32_t* commands,
                                uint8_t mask) {
  return Lookup(&key, &shift, command_capacity, commands, 1, &mask);
}

namespace {

// A letter in capitals; any other code as it is.
uint16_t Capital(uint16_t code) { return code >= 'a' && code <= 'z' ? uint16_t(code - 'a' + 'A') : code; }

// A key matches a definition key when the codes are equal and the shift states are equal once
// the key's mask bits are cleared from both. Either code may match (the Ctrl alternate). A key
// whose mask ignores Shift ignores the letter case with it: the second key of Ctrl+Q X is X
// typed with or without Shift.
bool Key_Matches(uint16_t defined, uint8_t defined_shift, uint8_t mask, uint16_t key, uint16_t alternate,
                 uint8_t shift) {
  if ((defined_shift & ~mask) != (shift & ~mask)) return false;
  if (defined == key || defined == alternate) return true;
  return (mask & SHIFT_Shift) != 0 && (Capital(defined) == Capital(key) || Capital(defined) == Capital(alternate));
}

}  // namespace

void TKey_Translator::Clear() {
  Reset();
  definitions_.clear();
}

int32_t TKey_Translator::Find_Exact(const uint16_t* keys, const uint8_t* shifts, int32_t length,
                                    const uint8_t* masks) const {
  for (size_t i = 0; i < definitions_.size(); ++i) {
    const TDefinition& d = definitions_[i];
    if (int32_t(d.Keys.size()) == length && std::equal(d.Keys.begin(), d.Keys.end(), keys) &&
        std::equal(d.Shifts.begin(), d.Shifts.end(), shifts) && std::equal(d.Masks.begin(), d.Masks.end(), masks))
      return int32_t(i);
  }
  return -1;
}

int32_t TKey_Translator::Define(const uint16_t* keys, const uint8_t* shifts, int32_t command_count,
                                const int32_t* commands, int32_t length, const uint8_t* masks) {
  if (length <= 0 || command_count <= 0) throw std::runtime_error("Attempt to define a zero-length sequence");
  if (Find_Exact(keys, shifts, length, masks) >= 0)
    throw std::runtime_error("Multiple definitions for same key sequence");
  TDefinition d;
  d.Keys.assign(keys, keys + length);
  d.Shifts.assign(shifts, shifts + length);
  d.Masks.assign(masks, masks + length);
  d.Commands.assign(commands, commands + command_count);
  definitions_.push_back(std::move(d));
  return int32_t(definitions_.size()) - 1;
}

void TKey_Translator::Delete(const uint16_t* keys, const uint8_t* shifts, int32_t length, const uint8_t* masks) {
  if (length <= 0) throw std::runtime_error("Attempt to delete a zero-length sequence");
  const int32_t i = Find_Exact(keys, shifts, length, masks);
  if (i < 0) return;
  // The definition being matched goes with its record.
  if (current_ == i + 1) Reset();
  else if (current_ > i + 1) --current_;
  definitions_.erase(definitions_.begin() + i);
}

int32_t TKey_Translator::Get_Definition(int32_t index, uint16_t* keys, int32_t& command_capacity, int32_t* commands,
                                        int32_t& length_capacity, uint8_t* masks, uint8_t* shifts) {
  if (index == -1) index = current_ - 1;
  const TDefinition& d = definitions_.at(size_t(index));
  const int32_t length = int32_t(d.Keys.size());
  command_capacity = std::clamp(command_capacity, 0, int32_t(d.Commands.size()));
  if (commands) std::copy_n(d.Commands.begin(), command_capacity, commands);
  if (length_capacity == 0) return length;
  length_capacity = std::clamp(length_capacity, 0, length);
  if (keys) std::copy_n(d.Keys.begin(), length_capacity, keys);
  if (masks) std::copy_n(d.Masks.begin(), length_capacity, masks);
  if (shifts) std::copy_n(d.Shifts.begin(), length_capacity, shifts);
  return length;
}

int32_t TKey_Translator::Lookup(const uint16_t* keys, const uint8_t* shifts, int32_t& command_capacity,
                                int32_t* commands, int32_t length, const uint8_t* masks) {
  const int32_t i = length > 0 ? Find_Exact(keys, shifts, length, masks) : -1;
  if (i < 0) {
    command_capacity = 0;
    return 0;
  }
  const TDefinition& d = definitions_[size_t(i)];
  command_capacity = std::clamp(command_capacity, 0, int32_t(d.Commands.size()));
  if (commands) std::copy_n(d.Commands.begin(), command_capacity, commands);
  return int32_t(d.Commands.size());
}

TTranslation_State TKey_Translator::Translate(uint16_t key, uint8_t shift, int32_t& command, int32_t) {
  if (key == 0) {
    if (current_ == 0) {
      command = -1;
      return TRANSLATION_None;
    }
    const TDefinition& d = definitions_[size_t(current_ - 1)];
    if (next_command_ >= int32_t(d.Commands.size())) {
      Reset();
      command = -1;
      return TRANSLATION_None;
    }
    command = d.Commands[size_t(next_command_++)];
    if (next_command_ < int32_t(d.Commands.size())) return TRANSLATION_More;
    Reset();
    return TRANSLATION_Command;
  }
  // A key that arrives while commands are still being handed out starts afresh.
  if (current_ != 0 && matched_ >= int32_t(definitions_[size_t(current_ - 1)].Keys.size())) Reset();
  // Ctrl with a letter arrives as a control character; it also matches the letter.
  const uint16_t alternate = (key < 27 && (shift & SHIFT_Ctrl)) ? uint16_t(key + 64) : key;
  if (current_ == 0) {
    for (size_t i = 0; i < definitions_.size() && current_ == 0; ++i) {
      const TDefinition& d = definitions_[i];
      if (Key_Matches(d.Keys[0], d.Shifts[0], d.Masks[0], key, alternate, shift)) current_ = int32_t(i) + 1;
    }
    if (current_ == 0) {
      command = -1;
      return TRANSLATION_None;
    }
    matched_ = 0;
    next_command_ = 0;
  }
  const TDefinition* d = &definitions_[size_t(current_ - 1)];
  const size_t at = size_t(matched_);
  if (!Key_Matches(d->Keys[at], d->Shifts[at], d->Masks[at], key, alternate, shift)) {
    // Another definition that shares the keys matched so far and goes on with this key.
    int32_t other = 0;
    for (size_t j = 0; j < definitions_.size() && other == 0; ++j) {
      if (int32_t(j) + 1 == current_) continue;
      const TDefinition& e = definitions_[j];
      if (e.Keys.size() <= at) continue;
      bool same = true;
      for (size_t k = 0; k < at && same; ++k)
        same = e.Keys[k] == d->Keys[k] && (e.Shifts[k] & ~e.Masks[k]) == (d->Shifts[k] & ~e.Masks[k]);
      if (same && Key_Matches(e.Keys[at], e.Shifts[at], e.Masks[at], key, alternate, shift)) other = int32_t(j) + 1;
    }
    if (other == 0) {
      command = current_ - 1;
      Reset();
      return TRANSLATION_None;
    }
    current_ = other;
    d = &definitions_[size_t(current_ - 1)];
  }
  ++matched_;
  if (matched_ < int32_t(d->Keys.size())) return TRANSLATION_Partial;
  command = d->Commands[size_t(next_command_++)];
  if (next_command_ >= int32_t(d->Commands.size())) Reset();
  return TRANSLATION_Command;
}

void TKey_Translator::Reset() { current_ = matched_ = next_command_ = 0; }

bool TKey_Translator::Knows_Key(uint16_t key, uint8_t shift) const {
  if (current_ != 0 && matched_ > 0 && matched_ < int32_t(definitions_[size_t(current_ - 1)].Keys.size())) return true;
  const uint16_t alternate = (key < 27 && (shift & SHIFT_Ctrl)) ? uint16_t(key + 64) : key;
  for (const TDefinition& d : definitions_)
    if (Key_Matches(d.Keys[0], d.Shifts[0], d.Masks[0], key, alternate, shift)) return true;
  return false;
}

int32_t TKey_Translator::Find_Commands(const int32_t* commands, int32_t count) const {
  for (size_t i = 0; i < definitions_.size(); ++i) {
    const auto& c = definitions_[i].Commands;
    if (int32_t(c.size()) == count && std::equal(c.begin(), c.end(), commands)) return int32_t(i);
  }
  return -1;
}

std::string TKey_Translator::Sequence_Text(int32_t index) const {
  const TDefinition& d = Definition(index);
  std::string text;
  for (size_t i = 0; i < d.Keys.size(); ++i) {
    if (i > 0) text += ",";
    text += Key_Text(d.Keys[i], d.Shifts[i]);
  }
  return text;
}

}  // namespace display
