/*
 * Fills a key translator with default bindings that insert characters above the ASCII range, such
 * as accented letters, quotes and dashes. A binding is either one key or an accent key followed by
 * a second key, and each runs COMMAND_Insert_Character with the character code as its argument.
 * Accented letters come from a table walked in step with a string of letter names, while the other
 * characters are bound one by one. A small installer object turns both forms into calls of the
 * translator's Define.
 */
#include "app_display/special_character_keys.h"

#include <cstdint>
#include <vector>

#include "app_display/editor.h"

namespace display {

namespace {

constexpr uint8_t NONE = 0, SHIFT = SHIFT_Shift, ALT = SHIFT_Alt, CTRL = SHIFT_Ctrl;

// The first key of a two-key sequence.
struct Taccent {
  uint16_t key;
  uint8_t shift;
};
// The two apostrophe accents are not interchangeable: A, E, I, O and U use the one with Shift,
// while D, Y, Z and the closing quotes use Ctrl alone. The circumflex with Alt serves only S.
constexpr Taccent SLASH{'/', CTRL}, GRAVE{'`', CTRL}, AT{'@', CTRL}, APOSTROPHE_SHIFT{'\'', SHIFT | CTRL},
    APOSTROPHE{'\'', CTRL}, CIRCUMFLEX{'^', CTRL}, CIRCUMFLEX_ALT{'^', ALT | CTRL}, TILDE{'~', CTRL},
    COLON{':', CTRL}, AMPERSAND{'&', CTRL};

// An accented letter: after the accent key, the capital letter (with Shift) types capital, the
// small letter and its control code (no shift state) type small; all with the class given.
struct Tletter {
  Taccent accent;
  uint8_t capital;
  uint8_t small;
  // Class of the second key only; Sequence sets the accent key's class itself.
  uint8_t key_class;
};

// Grouped by letter; within a letter in the order of the accent keys.
const std::vector<std::vector<Tletter>> LETTERS = {
    {{GRAVE, 192, 224, CTRL}, {APOSTROPHE_SHIFT, 193, 225, CTRL}, {CIRCUMFLEX, 194, 226, CTRL},
     {TILDE, 195, 227, CTRL}, {COLON, 196, 228, CTRL}, {AT, 197, 229, CTRL}, {AMPERSAND, 198, 230, CTRL}},  // A
    {{APOSTROPHE, 208, 240, CTRL}},  // D
    {{GRAVE, 200, 232, CTRL}, {APOSTROPHE_SHIFT, 201, 233, CTRL}, {CIRCUMFLEX, 202, 234, CTRL},
     {COLON, 203, 235, CTRL}},  // E
    {{GRAVE, 204, 236, CTRL}, {APOSTROPHE_SHIFT, 205, 237, CTRL}, {CIRCUMFLEX, 206, 238, CTRL},
     {COLON, 207, 239, CTRL}},  // I
    {{TILDE, 209, 241, CTRL}},  // N
    {{SLASH, 216, 248, CTRL}, {GRAVE, 210, 242, CTRL}, {APOSTROPHE_SHIFT, 211, 243, CTRL},
     {CIRCUMFLEX, 212, 244, CTRL}, {TILDE, 213, 245, CTRL}, {COLON, 214, 246, CTRL},
     {AMPERSAND, 140, 156, CTRL}},  // O
    {{CIRCUMFLEX_ALT, 138, 154, ALT | CTRL}},  // S
    {{GRAVE, 217, 249, CTRL}, {APOSTROPHE_SHIFT, 218, 250, CTRL}, {CIRCUMFLEX, 219, 251, CTRL},
     {COLON, 220, 252, CTRL}},  // U
    {{APOSTROPHE, 221, 253, CTRL}, {COLON, 159, 255, CTRL}},  // Y
    {{APOSTROPHE, 142, 158, CTRL}},  // Z
};
// Letter i names row i of LETTERS, so both must keep the same order and length. A row added to one
// alone would bind every later row to the wrong letter.
constexpr char LETTER_NAMES[] = "ADEINOSUYZ";

class Tinstaller {
 public:
  explicit Tinstaller(TKey_Translator& translator) : translator_(translator) {}

  // Binds a single key. Define takes arrays, so the parameters are passed by address as arrays of
  // one element; the 2 counts the entries of commands and the 1 counts the keys.
  void Key(uint16_t key, uint8_t shift, uint8_t key_class, uint8_t character) {
    const int32_t commands[] = {COMMAND_Insert_Character, character};
    translator_.Define(&key, &shift, 2, commands, 1, &key_class);
  }

  // The accent key always has class Shift.
  void Sequence(const Taccent& accent, uint16_t key, uint8_t shift, uint8_t key_class, uint8_t character) {
    // Element 0 of each array describes the accent key and element 1 the key after it, so the
    // three arrays must stay aligned.
    const uint16_t keys[] = {accent.key, key};
    const uint8_t shifts[] = {accent.shift, shift};
    const uint8_t classes[] = {SHIFT, key_class};
    const int32_t commands[] = {COMMAND_Insert_Character, character};
    translator_.Define(keys, shifts, 2, commands, 2, classes);
  }

 private:
  TKey_Translator& translator_;
};

}  // namespace

void Install_Default_Key_Bindings(TKey_Translator& translator) {
  Tinstaller in(translator);
  // Single keys.
  in.Key(' ', SHIFT | CTRL, NONE, 160);
  // Both cases are bound, so the result does not depend on which one the key arrives as.
  for (uint16_t key : {'C', 'c'}) in.Key(key, ALT | CTRL, SHIFT, 169);
  for (uint16_t key : {'R', 'r'}) in.Key(key, ALT | CTRL, SHIFT, 174);
  for (uint16_t key : {'T', 't'}) in.Key(key, ALT | CTRL, SHIFT, 153);
  in.Key('.', ALT | CTRL, SHIFT, 133);
  in.Key('!', ALT | CTRL, SHIFT, 161);
  in.Key('?', ALT | CTRL, SHIFT, 191);

  // Two-key sequences.
  in.Sequence(SLASH, 'C', SHIFT, SHIFT | CTRL, 162);
  in.Sequence(SLASH, 'c', NONE, SHIFT | CTRL, 162);
  in.Sequence(GRAVE, '<', NONE, SHIFT | CTRL, 171);
  in.Sequence(AT, ' ', NONE, SHIFT | CTRL, 176);
  in.Sequence(GRAVE, '>', NONE, SHIFT | CTRL, 187);
  for (size_t i = 0; i < LETTERS.size(); ++i) {
    const uint16_t capital = uint16_t(LETTER_NAMES[i]);
    // For 'A' (65) this gives small 97 and control code 1; for 'Z' (90) it gives 122 and 26. With
    // GRAVE, 'A' then inserts 192, and both 'a' and code 1 insert 224.
    const uint16_t small = uint16_t(capital + ('a' - 'A'));
    const uint16_t control_code = uint16_t(capital - 'A' + 1);
    for (const Tletter& l : LETTERS[i]) in.Sequence(l.accent, capital, SHIFT, l.key_class, l.capital);
    for (const Tletter& l : LETTERS[i]) {
      in.Sequence(l.accent, small, NONE, l.key_class, l.small);
      in.Sequence(l.accent, control_code, NONE, l.key_class, l.small);
    }
  }
  in.Sequence(COLON, ' ', NONE, CTRL, 168);
  in.Sequence(GRAVE, ' ', NONE, CTRL, 180);
  in.Sequence(GRAVE, '"', NONE, SHIFT | CTRL, 147);
  in.Sequence(APOSTROPHE, '"', NONE, SHIFT | CTRL, 148);
  in.Sequence(GRAVE, '\'', NONE, SHIFT | CTRL, 145);
  in.Sequence(APOSTROPHE, '\'', NONE, SHIFT | CTRL, 146);

  // Dashes and the negation sign.
  in.Key('-', CTRL, SHIFT, 172);
  in.Key('_', CTRL, SHIFT, 150);
  // 31 is the ASCII control code of '_' (95 - 64), so both forms of the key insert 150.
  in.Key(31, CTRL, SHIFT, 150);
  // This key is 557, too large for a byte, so key codes need uint16_t.
  in.Key(512 + '-', CTRL, SHIFT, 151);
}

}  // namespace display
