/*
 * Pins down how the UI layer imitates Windows conventions on top of Qt: key codes, font handles,
 * colour values and message numbers. The keyboard, colour and message tests are stateless from the
 * caller's side, mostly tables of inputs with expected results. The font test is one sequence
 * instead, in which each step depends on which side owns a handle after the step before.
 */
#include <gtest/gtest.h>

#include "platform/ui/font.h"
#include "platform/ui/gdi.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/qt_keys.h"
#include "platform/ui/windows.h"

using namespace platform::ui;

namespace {

// Keys not listed stay 0, meaning up and not toggled. In a key's byte, 0x80 marks it held down and
// 0x01 marks a toggle such as Caps Lock switched on.
KeyboardState with(std::initializer_list<std::pair<uint8_t, uint8_t>> keys) {
  KeyboardState state{};
  for (auto [key, bits] : keys) state[key] = bits;
  return state;
}

}  // namespace

TEST(Keyboard, KeysGiveTheirCharactersInAState) {
  const KeyboardState none{}, shift = with({{VK_SHIFT, 0x80}}), ctrl = with({{VK_CONTROL, 0x80}}),
                      caps = with({{VK_CAPITAL, 0x01}}), ctrl_alt = with({{VK_CONTROL, 0x80}, {VK_MENU, 0x80}});
  struct Case {
    uint32_t key;
    // Some rows bind this to a temporary from with(). Brace-initialising the aggregate keeps that
    // temporary alive as long as cases; a constructor on Case would leave the reference dangling.
    const KeyboardState& state;
    int character;
    const char* what;
  } cases[] = {
      {'A', none, 'a', "letter"},          {'A', shift, 'A', "shifted letter"},
      {'A', caps, 'A', "Caps Lock"},       {'A', with({{VK_SHIFT, 0x80}, {VK_CAPITAL, 0x01}}), 'a', "both"},
      {'Z', ctrl, 26, "Ctrl+Z"},           {'A', ctrl_alt, 'a', "Ctrl with Alt is no control key"},
      {'2', none, '2', "digit"},           {'2', shift, '@', "shifted digit"},
      {'2', ctrl, -1, "Ctrl+digit"},       {96, none, '0', "keypad 0"},
      {105, shift, '9', "keypad 9"},       {106, none, '*', "keypad *"},
      {108, none, -1, "keypad separator"}, {111, none, '/', "keypad /"},
      {0xBA, shift, ':', "colon"},         {0xDE, none, '\'', "apostrophe"},
      {0xDC, ctrl, 28, "Ctrl+\\"},         {0xBC, ctrl, -1, "Ctrl+,"},
      {VK_RETURN, ctrl, 10, "Ctrl+Enter"}, {VK_BACK, none, 8, "Backspace"},
      {VK_SPACE, shift, ' ', "space"},     {VK_F1, none, -1, "F1"},
      {0x1234, none, -1, "beyond the key codes"},
  };
  for (const Case& c : cases) EXPECT_EQ(translate_key(c.key, c.state), c.character) << c.what;
}

TEST(Keyboard, TheKeyThatTypesACharacter) {
  struct Case {
    uint8_t character;
    int key;
  } cases[] = {{'a', 'A'}, {'Q', 'Q'}, {'7', '7'}, {'&', '7'}, {1, 'A'},  {26, 'Z'},   {27, VK_ESCAPE},
               {8, VK_BACK}, {9, VK_TAB}, {13, VK_RETURN}, {' ', VK_SPACE}, {'+', 0xBB}, {'?', 0xBF},
               {'~', 0xC0}, {0xE9, -1}, {0, -1}, {127, -1}};
  // The cast prints a number; a uint8_t would be streamed as a raw character.
  for (const Case& c : cases) EXPECT_EQ(key_of_character(c.character), c.key) << int(c.character);
}

TEST(Keyboard, ToolkitKeysAsVirtualKeys) {
  struct Case {
    int qt_key;
    // Tells apart keys that share a toolkit code: Key_5 is '5' on the main row but 101 on the
    // keypad, and Key_Asterisk is '8' or VK_MULTIPLY.
    bool keypad;
    int key;
  } cases[] = {{Qt::Key_A, false, 'A'},      {Qt::Key_Z, false, 'Z'},         {Qt::Key_5, false, '5'},
               {Qt::Key_5, true, 101},        {Qt::Key_F1, false, 112},        {Qt::Key_F12, false, 123},
               {Qt::Key_Left, false, 37},     {Qt::Key_Down, false, 40},       {Qt::Key_Home, false, 36},
               {Qt::Key_PageDown, false, 34}, {Qt::Key_Delete, false, 46},     {Qt::Key_Backspace, false, VK_BACK},
               {Qt::Key_Tab, false, VK_TAB},  {Qt::Key_Backtab, false, VK_TAB}, {Qt::Key_Return, false, VK_RETURN},
               {Qt::Key_Enter, true, VK_RETURN}, {Qt::Key_Shift, false, VK_SHIFT}, {Qt::Key_Control, false, VK_CONTROL},
               {Qt::Key_Plus, false, 0xBB},   {Qt::Key_Plus, true, VK_ADD},    {Qt::Key_Asterisk, true, VK_MULTIPLY},
               {Qt::Key_Asterisk, false, '8'}, {Qt::Key_Question, false, 0xBF}, {Qt::Key_Space, false, VK_SPACE},
               {Qt::Key_Escape, false, VK_ESCAPE}, {Qt::Key_unknown, false, -1}, {Qt::Key_Eacute, false, -1}};
  for (const Case& c : cases) EXPECT_EQ(virtual_key_of_qt_key(c.qt_key, c.keypad), c.key) << std::hex << c.qt_key;
}

TEST(Gdi, FontHandlesLiveUntilTheirOwnerDeletesThem) {
  GdiHandle given = create_font(QFont("Serif", 14));
  // Declared outside the block so that the handle's value can still be tested once the font is
  // gone.
  GdiHandle made = nullptr;
  {
    Font font;
    // Asking for the held handle does not make one, unlike handle().
    EXPECT_EQ(font.held_handle(), nullptr);
    made = font.handle();  // made on first use
    EXPECT_TRUE(is_live_object(made));
    EXPECT_EQ(font.handle(), made);
    font.set_handle(given);  // taken as its own; the one it made is deleted
    EXPECT_FALSE(is_live_object(made));
    EXPECT_EQ(font.description().pointSize(), 14);
    EXPECT_EQ(font.release_handle(), given);  // let go of without deleting
    EXPECT_TRUE(is_live_object(given));
    // The font holds nothing after the release, so it makes a fresh handle while the given one is
    // still live.
    made = font.handle();
    EXPECT_NE(made, given);
    font.set_description(QFont("Sans", 9));  // a new description drops the handle
    EXPECT_FALSE(is_live_object(made));
    made = font.handle();
  }
  EXPECT_FALSE(is_live_object(made));  // the font's destructor deletes what it holds
  // Releasing the handle left this test as its owner, so it must delete it here.
  EXPECT_TRUE(delete_object(given));
  EXPECT_FALSE(delete_object(given));  // deleted already
  // The stock font is shared: deleting it is refused and it stays live.
  EXPECT_FALSE(delete_object(stock_system_font()));
  EXPECT_TRUE(is_live_object(stock_system_font()));
  EXPECT_FALSE(is_live_object(nullptr));
}

TEST(Colours, StoredValuesAndToolkitColours) {
  struct Case {
    // Red is in the lowest byte: 0x123456 is red 0x56, green 0x34, blue 0x12.
    uint32_t value;
    int red, green, blue;
  } cases[] = {{0x000000, 0, 0, 0}, {0x0000FF, 255, 0, 0}, {0x00FF00, 0, 255, 0}, {0x123456, 0x56, 0x34, 0x12}};
  for (const Case& c : cases) {
    const QColor colour = to_qcolor(c.value);
    EXPECT_EQ(colour, QColor(c.red, c.green, c.blue)) << std::hex << c.value;
    EXPECT_EQ(colour_value(colour), c.value);
  }
  // Only validity is checked, since the actual colour depends on the palette in use.
  EXPECT_TRUE(to_qcolor(0x80000005).isValid());  // a system colour, from the palette
  EXPECT_EQ(to_qcolor(0x800000FF), QColor(Qt::black));  // no such system colour
}

TEST(Windows, MessagesRegisteredByName) {
  const uint32_t first = register_window_message("Veldaro test message A");
  const uint32_t second = register_window_message("Veldaro test message B");
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  // A name keeps its number even after another name was registered in between.
  EXPECT_EQ(register_window_message("Veldaro test message A"), first);
  // 0 reports failure, which is why a real registration must never return it.
  EXPECT_EQ(register_window_message(nullptr), 0u);
}
