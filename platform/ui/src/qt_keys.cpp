/*
 * Translates Qt key codes to numeric virtual key codes and back. Letters, digits and function keys
 * run consecutively in both numberings and are converted by offset; the other keys are searched
 * for in two tables, one for the keypad and one for the rest. Several Qt keys can share one code,
 * so a round trip may return a different key from the one it began with.
 */
#include "platform/ui/qt_keys.h"

#include <Qt>

namespace platform::ui {

namespace {

struct Tkey_pair {
  int qt_key;
  int virtual_key;
};

// Order matters to the reverse search, which takes the first match: 13 gives Return rather than
// Enter, and 9 gives Tab rather than Backtab. The shifted digits serve only the forward direction,
// since the reverse one handles '0' to '9' before it gets here.
constexpr Tkey_pair kKeys[] = {
    {Qt::Key_Backspace, 8},   {Qt::Key_Tab, 9},         {Qt::Key_Backtab, 9},     {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},     {Qt::Key_Enter, 13},      {Qt::Key_Shift, 16},      {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},        {Qt::Key_AltGr, 18},      {Qt::Key_Pause, 19},      {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},     {Qt::Key_Space, 32},      {Qt::Key_PageUp, 33},     {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},        {Qt::Key_Home, 36},       {Qt::Key_Left, 37},       {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},      {Qt::Key_Down, 40},       {Qt::Key_Select, 41},     {Qt::Key_Execute, 43},
    {Qt::Key_Print, 44},      {Qt::Key_Insert, 45},     {Qt::Key_Delete, 46},     {Qt::Key_Help, 47},
    {Qt::Key_NumLock, 144},   {Qt::Key_ScrollLock, 145},
    // Punctuation keys and the shifted symbols they type.
    {Qt::Key_Semicolon, 0xBA}, {Qt::Key_Colon, 0xBA},   {Qt::Key_Equal, 0xBB},    {Qt::Key_Plus, 0xBB},
    {Qt::Key_Comma, 0xBC},    {Qt::Key_Less, 0xBC},     {Qt::Key_Minus, 0xBD},    {Qt::Key_Underscore, 0xBD},
    {Qt::Key_Period, 0xBE},   {Qt::Key_Greater, 0xBE},  {Qt::Key_Slash, 0xBF},    {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0}, {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_BraceLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC}, {Qt::Key_Bar, 0xDC},     {Qt::Key_BracketRight, 0xDD}, {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE}, {Qt::Key_QuoteDbl, 0xDE},
    // Shifted digits.
    {Qt::Key_ParenRight, '0'}, {Qt::Key_Exclam, '1'},   {Qt::Key_At, '2'},        {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},    {Qt::Key_Percent, '5'},   {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},  {Qt::Key_ParenLeft, '9'},
};

constexpr Tkey_pair kKeypad[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107}, {Qt::Key_Minus, 109}, {Qt::Key_Period, 110},
    {Qt::Key_Slash, 111},    {Qt::Key_Enter, 13},
};

}  // namespace

int virtual_key_of_qt_key(int qt_key, bool keypad) {
  // Keypad digits and operators have codes of their own: 5 gives 96 + 5 = 101 here but 53 on the
  // main row. A keypad key not matched in this block, such as Home, goes on to the common lookups
  // and gets 36.
  if (keypad) {
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return 96 + (qt_key - Qt::Key_0);
    for (const Tkey_pair& k : kKeypad)
      if (k.qt_key == qt_key) return k.virtual_key;
  }
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return 'A' + (qt_key - Qt::Key_A);
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return '0' + (qt_key - Qt::Key_0);
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return 112 + (qt_key - Qt::Key_F1);
  for (const Tkey_pair& k : kKeys)
    if (k.qt_key == qt_key) return k.virtual_key;
  return -1;
}

QKeyCombination qt_key_of_virtual_key(int virtual_key) {
  if (virtual_key >= 'A' && virtual_key <= 'Z') return Qt::Key(Qt::Key_A + (virtual_key - 'A'));
  if (virtual_key >= '0' && virtual_key <= '9') return Qt::Key(Qt::Key_0 + (virtual_key - '0'));
  if (virtual_key >= 112 && virtual_key <= 135) return Qt::Key(Qt::Key_F1 + (virtual_key - 112));
  if (virtual_key >= 96 && virtual_key <= 105)
    return QKeyCombination(Qt::KeypadModifier, Qt::Key(Qt::Key_0 + (virtual_key - 96)));
  // Code 13 is skipped here so that it falls through to kKeys and comes back as plain Return,
  // without the keypad modifier. The operators keep the modifier: 107 is keypad Plus, while 0xBB
  // becomes Equal.
  for (const Tkey_pair& k : kKeypad)
    if (k.virtual_key == virtual_key && k.virtual_key != 13) return QKeyCombination(Qt::KeypadModifier, Qt::Key(k.qt_key));
  // The first key of the table with the code: the unshifted one of a punctuation key.
  for (const Tkey_pair& k : kKeys)
    if (k.virtual_key == virtual_key) return Qt::Key(k.qt_key);
  return Qt::Key_unknown;
}

}  // namespace platform::ui
