/*
 * Checks key translation, font selection, colour inversion and window activation against the
 * platform layer. Keys and colours are table-driven, while the drawing test uses a small in-memory
 * image as its page. The window test needs a running Qt application, which it makes itself, and
 * also shows that queued events run only once the message pump is installed.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QWindow>

#include "foundation_ui/shared_handles.h"
#include "foundation_ui/utility_windows.h"
#include "platform/message_pump.h"
#include "platform/ui/windows.h"

using namespace foundation::utility;

TEST(UtilityWindows, KeyMessageCharacters) {
  // No key is held down in the tests' keyboard state.
  struct Case {
    uint32_t key;
    bool check, keypad;
    // 0 forces Ctrl up, 1 forces it down, and 2 stands for the modes that leave it as the keyboard
    // has it.
    int32_t ctrl_mode;
    int32_t expected;
    const char* what;
  } cases[] = {
      {13, true, false, 2, 13, "Enter"},
      {8, false, false, 1, 264, "Backspace"},
      {9, true, true, 1, 9, "Tab"},
      {'A', false, false, 0, 'a', "a letter"},
      {'A', true, false, 0, 'a', "a letter typed by its own key"},
      {'A', true, false, 1, 1, "Ctrl forced down: a control character, below 28"},
      {'1', true, false, 1, '1', "Ctrl is forced up for the digit keys"},
      {112, true, false, 0, 112 + 256, "F1 gives no character"},
      {101, true, false, 0, '5' + 512, "keypad 5 is not the key of '5'"},
      {101, true, true, 0, '5', "keypad digits asked"},
      {101, false, false, 0, '5', "keypad 5 without the key check"},
      {107, true, true, 0, '+' + 512, "keypad + is no digit"},
      {32, true, false, 0, ' ', "space"},
      {27, true, false, 0, 27, "Escape"},
      {0xDB, true, false, 1, 27, "Ctrl+["},
      {0xBC, true, false, 0, ',', "comma"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Key_Message_Char({c.key, 0x001C0001}, c.check, c.keypad, c.ctrl_mode), c.expected) << c.what;
}

TEST(UtilityWindows, FontsSelectedInADeviceContext) {
  QImage page(8, 8, QImage::Format_RGB32);
  // 11811 × 0.0254 is 299.9994, so the resolution has to be rounded: a truncated 299 would give
  // 209 below.
  page.setDotsPerMeterX(11811);  // 300 pixels per inch
  platform::ui::DeviceContext dc(&page);
  EXPECT_EQ(Printer_Pixel_Scale(dc), 210);
  EXPECT_EQ(Printer_Pixel_Scale(platform::ui::DeviceContext()), 67);  // the screen: 96 × 7 / 10

  const platform::ui::GdiHandle stock = platform::ui::stock_system_font();
  EXPECT_EQ(Selected_Font(dc), stock);
  foundation::TXFont font;
  EXPECT_EQ(Select_Font(dc, font), stock);
  EXPECT_EQ(Selected_Font(dc), font.Handle());
  EXPECT_EQ(dc.selected_font(), font.Handle());  // asking put it back
  // Answers the font being replaced and leaves the stock font selected, so the context no longer
  // uses the shared font when that is destroyed.
  EXPECT_EQ(Select_Object(dc, stock), font.Handle());
  // A handle that names no live object is refused and changes nothing.
  const platform::ui::GdiHandle gone = platform::ui::create_font(QFont());
  platform::ui::delete_object(gone);
  EXPECT_EQ(Select_Object(dc, gone), nullptr);
  EXPECT_EQ(Selected_Font(dc), stock);
}

TEST(UtilityWindows, InverseColours) {
  struct Case {
    // Each colour byte becomes 255 minus itself: 0x12 gives 0xED. The repeated 0x123456 is
    // answered from the stored result without drawing.
    uint32_t colour, inverse;
  } cases[] = {{0x000000, 0xFFFFFF}, {0xFFFFFF, 0x000000}, {0x123456, 0xEDCBA9}, {0x123456, 0xEDCBA9},
               {0x0000FF, 0xFFFF00}, {0x01000080, 0xFFFF7F}};  // bits 24 to 30 play no part
  for (const Case& c : cases) EXPECT_EQ(Inverse_Colour(c.colour), c.inverse) << std::hex << c.colour;
}

TEST(UtilityWindows, WindowsComeToTheFrontAndMessagesAreProcessed) {
  // Has to be set before the application object is made, which picks its platform plugin then; a
  // value already set is respected.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication keeps a reference to argc and uses argv for its whole life, so both must
  // outlive it.
  static int argc = 1;
  static char name[] = "foundation_ui_tests";
  static char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);

  // Declared after the application, so it is destroyed before it.
  QWindow window;
  window.resize(40, 30);
  window.showMinimized();
  Switch_To_Window(&window);
  EXPECT_FALSE(window.windowStates() & Qt::WindowMinimized);
  EXPECT_TRUE(window.isVisible());
  Force_Foreground(nullptr);  // nothing to do
  Switch_To_Window(nullptr);

  // The study-note logger and Run_And_Wait ask the platform to process window messages; with
  // the pump installed that runs the application's pending events.
  bool ran = false;
  // A queued call is only posted as an event here; ran stays false until events are processed.
  QMetaObject::invokeMethod(&app, [&ran] { ran = true; }, Qt::QueuedConnection);
  platform::process_messages();
  EXPECT_FALSE(ran);  // no pump installed yet
  platform::ui::install_message_pump();
  platform::process_messages();
  EXPECT_TRUE(ran);
  // The handler is global while the application is local to this test, so it is removed before the
  // application goes.
  platform::set_message_pump_handler(nullptr);
}
