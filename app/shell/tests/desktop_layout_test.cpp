// The desktop layout block: its 20 bytes of placement as hex goldens, the reading of a stored
// block (what counts as no block at all) and where a stored placement lands on this desktop.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdio>

#include "app_shell/desktop_layout.h"
#include "road_test_support.h"

namespace app_shell {
namespace {

// These tests hold three jobs of the layout code to literal tables: encoding a placement, decoding
// a stored block, and moving a stored rectangle onto the desktop. A fourth table covers the bounds
// record written for a widget. Expected bytes are kept as hex text, so hex turns produced bytes
// into text for comparison while unhex turns table text into input for the reader. The encoder and
// reader also run back to back, so a change of format must be made in both. Only the bounds record
// needs real widgets.
std::string hex(const std::string& bytes) {
  std::string text;
  char pair[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A blank follows each fourth byte except at the very end, so pair holds at most two digits, a
    // blank and the terminator. The uint8_t cast stops a negative char from widening: f8 would
    // otherwise print as fffffff8.
    std::snprintf(pair, sizeof pair, i % 4 == 3 && i + 1 < bytes.size() ? "%02x " : "%02x", unsigned(uint8_t(bytes[i])));
    text += pair;
  }
  return text;
}

// Blanks may stand anywhere between pairs, and a single digit left at the end is dropped. The
// group 580200 gives three bytes, which is how a row gets a block of 19.
std::string unhex(const std::string& text) {
  std::string bytes;
  for (size_t i = 0; i + 1 < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    bytes += char(std::stoi(text.substr(i, 2), nullptr, 16));
    i += 2;
  }
  return bytes;
}

// The block is five little-endian 32-bit numbers: version 1, left, top, width and height. A width
// of 800 is 0x320 and reads 20030000, and a left of -8 reads f8ffffff. Minimised and maximised
// replace all four bounds with 00 or ff, so the rectangle given with them is lost.
TEST(DesktopLayout, ThePlacementIsTwentyBytesByTheWindowsState) {
  const struct {
    TDesktop_Placement placement;
    std::string golden;
  } cases[] = {
      {{TForm_State::Normal, QRect(10, 20, 800, 600)}, "01000000 0a000000 14000000 20030000 58020000"},
      {{TForm_State::Normal, QRect(-8, -8, 1040, 780)}, "01000000 f8ffffff f8ffffff 10040000 0c030000"},
      {{TForm_State::Minimised, QRect(10, 20, 800, 600)}, "01000000 00000000 00000000 00000000 00000000"},
      {{TForm_State::Maximised, QRect(10, 20, 800, 600)}, "01000000 ffffffff ffffffff ffffffff ffffffff"},
  };
  for (const auto& c : cases) {
    const std::string block = Desktop_Block_Head(c.placement);
    EXPECT_EQ(block.size(), 20u);
    EXPECT_EQ(hex(block), c.golden);
  }
}

TEST(DesktopLayout, AStoredBlockIsReadOnlyWhenItsSizeAndVersionHold) {
  const std::string normal = "01000000 0a000000 14000000 20030000 58020000";
  // Three more numbers bring the block to 20 + 12 = 32 bytes; the reader must accept them and
  // still take the placement from the front.
  const std::string records = " 00000000 02000000 00000000";
  const struct {
    const char* what;
    // The size is passed apart from the bytes, so a row can claim 1 MiB while supplying only 20
    // bytes, or claim 20 and supply 8.
    int32_t stored_size;
    std::string bytes;
    bool read;
    TForm_State state;
  } cases[] = {
      {"20 bytes", 20, normal, true, TForm_State::Normal},
      {"window records after the placement", 32, normal + records, true, TForm_State::Normal},
      {"minimised", 20, "01000000 00000000 00000000 00000000 00000000", true, TForm_State::Minimised},
      {"maximised", 20, "01000000 ffffffff ffffffff ffffffff ffffffff", true, TForm_State::Maximised},
      {"19 bytes", 19, "01000000 0a000000 14000000 20030000 580200", false, {}},
      {"empty", 0, "", false, {}},
      {"version 2", 20, "02000000 0a000000 14000000 20030000 58020000", false, {}},
      {"version 0", 20, "00000000 0a000000 14000000 20030000 58020000", false, {}},
      {"just over 1 MiB", MAX_DESKTOP_BLOCK + 1, normal, false, {}},
      {"a size the manager gave as negative", -4, normal, false, {}},
      {"exactly 1 MiB", MAX_DESKTOP_BLOCK, normal, true, TForm_State::Normal},
      {"fewer bytes read than stored", 20, "01000000 0a000000", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<TDesktop_Placement> placement = Read_Desktop_Placement(c.stored_size, unhex(c.bytes));
    // This must be an ASSERT, because the lines below dereference the optional.
    ASSERT_EQ(placement.has_value(), c.read);
    if (!c.read) continue;
    EXPECT_EQ(placement->State, c.state);
    if (c.state == TForm_State::Normal) EXPECT_EQ(placement->Bounds, QRect(10, 20, 800, 600));
  }
}

TEST(DesktopLayout, AStoredPlacementIsWrittenBackAsItWasRead) {
  for (const TDesktop_Placement& placement :
       {TDesktop_Placement{TForm_State::Normal, QRect(33, 44, 555, 666)}, TDesktop_Placement{TForm_State::Minimised, {}},
        TDesktop_Placement{TForm_State::Maximised, {}}}) {
    const std::string block = Desktop_Block_Head(placement);
    const std::optional<TDesktop_Placement> read = Read_Desktop_Placement(int32_t(block.size()), block);
    ASSERT_TRUE(read.has_value());
    // Bytes are compared instead of rectangles, since a minimised or maximised block stores no
    // bounds to get back.
    EXPECT_EQ(Desktop_Block_Head(*read), block);
  }
}

TEST(DesktopLayout, APlacementOffTheScreenComesBack) {
  // Two screens side by side: 1920 x 1080 primary, 1280 x 1024 to its right; the screen size the
  // program knows (the primary's) is 1920 x 1080, the primary's free area starts below a 30-pixel
  // panel.
  const std::vector<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
  const QSize desktop(1920, 1080);
  const QRect primary_available(0, 30, 1920, 1050);
  // A left of 1920 or a top of 1080 has reached the desktop size, and that coordinate alone
  // becomes 0. A rectangle that misses every screen moves to the corner of the free area, (0, 30),
  // with its size kept. A left of -300 with width 800 still shows 500 pixels and stays.
  const struct {
    const char* what;
    QRect stored, placed;
  } cases[] = {
      {"on the primary screen", QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},
      {"partly off the left edge", QRect(-300, 100, 800, 600), QRect(-300, 100, 800, 600)},
      {"a top at the screen height", QRect(100, 1080, 800, 600), QRect(100, 0, 800, 600)},
      {"a left at the screen width", QRect(1920, 100, 800, 600), QRect(0, 100, 800, 600)},
      {"sizes are not clamped", QRect(10, 10, 5000, 4000), QRect(10, 10, 5000, 4000)},
      {"far above every screen", QRect(100, -5000, 800, 600), QRect(0, 30, 800, 600)},
      {"far left of every screen", QRect(-9000, 100, 800, 600), QRect(0, 30, 800, 600)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Placement_On_Screen(c.stored, desktop, screens, primary_available), c.placed);
  }
  // A left beyond the primary screen's width is reset even when a second screen lies there, as
  // the program has always done with the screen width.
  EXPECT_EQ(Placement_On_Screen(QRect(2000, 100, 800, 600), desktop, screens, primary_available),
            QRect(0, 100, 800, 600));
}

TEST(DesktopLayout, ABoundsRecordIsOneZeroWithoutAPartOrItsHeight) {
  road_test::App();
  QWidget parent;
  parent.resize(400, 300);
  auto* part = new QWidget(&parent);
  part->setGeometry(5, 6, 70, 80);
  const struct {
    const char* what;
    std::function<void()> set_up;
    const QWidget* part;
    std::string golden;
  } cases[] = {
      {"no part", [] {}, nullptr, "00000000"},
      {"a hidden part", [&] { part->hide(); }, part, "50000000 46000000 05000000 06000000 00000000"},
      {"a visible part", [&] { part->show(); }, part, "50000000 46000000 05000000 06000000 01000000"},
      {"a part of no height", [&] { part->resize(70, 0); }, part, "00000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one widget and build on each other, so their order matters. The parent is
    // never shown, yet the visible row expects 1: the flag follows the part's own shown or hidden
    // state. The record's order is height, width, left, top, flag, so 80 (0x50) comes first.
    c.set_up();
    std::string stream;
    Write_Bounds_Record(stream, c.part);
    EXPECT_EQ(hex(stream), c.golden);
  }
}

}  // namespace
}  // namespace app_shell
