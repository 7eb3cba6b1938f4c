#pragma once
// The key translator: turns the keys an editor receives into editor command numbers. It holds
// definitions, each a sequence of keys (a 16-bit key code with a shift state and a mask of shift
// bits to ignore) and the commands the sequence stands for. Keys arrive one at a time; the
// translator remembers how far a multi-key sequence has been matched and, once one is complete,
// hands out its commands one per call.
//
// Key codes: characters 32 to 127 as themselves, Tab 9, Enter 13, Esc 27, control characters 1 to
// 26, Backspace 264, other keys 256 + the virtual-key code, keypad operators 512 + the character,
// the mouse and scroll-bar pseudo keys 65515 to 65535. Shift bits: 1 Shift, 2 Alt, 4 Ctrl.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace display {

// What Translate answers.
enum TTranslation_State : int32_t {
  TRANSLATION_None = 0,       // no definition (command -1) or a broken-off one (its index)
  TRANSLATION_Command = 1,    // a command; it was the last one of the definition
  TRANSLATION_Partial = 2,    // a sequence is open; the key was consumed
  TRANSLATION_More = 3,       // a command; more follow (ask with key 0)
};

inline constexpr uint8_t SHIFT_Shift = 1, SHIFT_Alt = 2, SHIFT_Ctrl = 4;

class TTranslator {
 public:
  virtual ~TTranslator() = default;
  virtual int32_t Count() const = 0;
  virtual void Clear() = 0;
  virtual int32_t Define_Key(uint16_t key, uint8_t shift, int32_t command_count, const int32_t* commands,
                             uint8_t mask);
  virtual int32_t Define_Char(char character, uint8_t shift, int32_t command_count, const int32_t* commands,
                              uint8_t mask);
  virtual int32_t Define(const uint16_t* keys, const uint8_t* shifts, int32_t command_count, const int32_t* commands,
                         int32_t length, const uint8_t* masks) = 0;
  virtual void Delete_Key(uint16_t key, uint8_t shift, uint8_t mask);
  virtual void Delete_Char(char character, uint8_t shift, uint8_t mask);
  virtual void Delete(const uint16_t* keys, const uint8_t* shifts, int32_t length, const uint8_t* masks) = 0;
  // index -1: the current definition. Copies at most command_capacity commands and
  // length_capacity keys, shift states and masks, and sets both capacities to what was copied;
  // a length capacity of 0 only answers the length. Answers the definition's length.
  virtual int32_t Get_Definition(int32_t index, uint16_t* keys, int32_t& command_capacity, int32_t* commands,
                                 int32_t& length_capacity, uint8_t* masks, uint8_t* shifts) = 0;
  virtual int32_t Lookup_Key(uint16_t key, uint8_t shift, int32_t& command_capacity, int32_t* commands,
                             uint8_t mask);
  // The definition's command count (0 when there is none); copies the commands as Get_Definition.
  virtual int32_t Lookup(const uint16_t* keys, const uint8_t* shifts, int32_t& command_capacity, int32_t* commands,
                         int32_t length, const uint8_t* masks) = 0;
  // key 0 hands out the next command of the current definition.
  virtual TTranslation_State Translate(uint16_t key, uint8_t shift, int32_t& command, int32_t reserved) = 0;
  virtual void Reset() = 0;
};

class TKey_Translator : public TTranslator {
 public:
  struct TDefinition {
    std::vector<uint16_t> Keys;
    std::vector<uint8_t> Shifts;
    std::vector<uint8_t> Masks;
    std::vector<int32_t> Commands;
  };

  int32_t Count() const override { return int32_t(definitions_.size()); }
  void Clear() override;
  int32_t Define(const uint16_t* keys, const uint8_t* shifts, int32_t command_count, const int32_t* commands,
                 int32_t length, const uint8_t* masks) override;
  void Delete(const uint16_t* keys, const uint8_t* shifts, int32_t length, const uint8_t* masks) override;
  int32_t Get_Definition(int32_t index, uint16_t* keys, int32_t& command_capacity, int32_t* commands,
                         int32_t& length_capacity, uint8_t* masks, uint8_t* shifts) override;
  int32_t Lookup(const uint16_t* keys, const uint8_t* shifts, int32_t& command_capacity, int32_t* commands,
                 int32_t length, const uint8_t* masks) override;
  TTranslation_State Translate(uint16_t key, uint8_t shift, int32_t& command, int32_t reserved) override;
  void Reset() override;

  // The first definition whose command list is exactly this one; -1 when none.
  int32_t Find_Commands(const int32_t* commands, int32_t count) const;
  // The texts of the definition's keys with their shift states, joined by ",".
  std::string Sequence_Text(int32_t index) const;
  // The definition (index from 0); std::out_of_range outside the list.
  const TDefinition& Definition(int32_t index) const { return definitions_.at(size_t(index)); }
  // How many keys of the current definition were matched so far.
  int32_t Matched_Keys() const { return matched_; }
  // Whether Translate would take the key: a sequence is under way (its next key, or the key that
  // breaks it off), or a definition begins with the key (matched as Translate matches it).
  bool Knows_Key(uint16_t key, uint8_t shift) const;

 private:
  int32_t Find_Exact(const uint16_t* keys, const uint8_t* shifts, int32_t length, const uint8_t* masks) const;

  int32_t current_ = 0;  // index + 1 of the definition being matched or delivered
  int32_t matched_ = 0;
  int32_t next_command_ = 0;
  std::vector<TDefinition> definitions_;
};

}  // namespace display
