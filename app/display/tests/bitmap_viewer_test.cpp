// The bitmap viewer on the offscreen platform (a screen of 1024 by 768): its size, its keys, its
// copy to the clipboard, and a picture of it in build/tests/controls_output.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "app_display/bitmap_viewer.h"
#include "app_display/control_routines.h"
#include "app_display/system_metrics.h"
#include "controls_test_support.h"
#include "foundation/message_table.h"
#include "platform/ui/drawing.h"

using namespace display;

namespace {

// A picture to look at: bands of colour, a grid every 50 pixels, a circle in the middle.
QImage picture(int width, int height) {
  // A new QImage has undefined pixels, so the bands have to cover the whole of it.
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  // The extra row closes gaps left by integer division. At height 200 the bands start at 0, 33,
  // 66, 100, 133 and 166; with 33 rows the third would end at row 98 and leave row 99 unpainted,
  // while 34 rows reach it.
  for (int band = 0; band < 6; ++band)
    painter.fillRect(QRect(0, band * height / 6, width, height / 6 + 1), QColor::fromHsv(band * 60, 90, 250));
  painter.setPen(QColor(60, 60, 60));
  for (int x = 0; x < width; x += 50) painter.drawLine(x, 0, x, height);
  for (int y = 0; y < height; y += 50) painter.drawLine(0, y, width, y);
  painter.setPen(QPen(Qt::darkBlue, 6));
  painter.drawEllipse(QPoint(width / 2, height / 2), height / 3, height / 3);
  return image;
}

}  // namespace

TEST(BitmapViewer, TakesTheBitmapsSizeAndItsCaptions) {
  controls_test::App();
  // The captions compared below are the English ones, so the texts are loaded before the viewer is
  // built.
  foundation::Load_Language_Texts("English");
  TBitmap_Viewer viewer;
  EXPECT_EQ(viewer.objectName(), "Bitmap_Viewer");
  EXPECT_EQ(viewer.size(), QSize(486, 324));
  EXPECT_EQ(viewer.windowTitle(), "View Bitmap");
  EXPECT_EQ(viewer.Copy_Bitmap_To_Clipboard_Item()->text(), "Copy Bitmap To Clipboard");
  EXPECT_EQ(viewer.Popup_Menu()->actions().size(), 1);

  // Smaller than the screen in both directions, so the window should take exactly the picture's
  // size and need no scroll bar.
  viewer.Set_Image(picture(300, 200));
  viewer.show();
  EXPECT_EQ(viewer.size(), QSize(300, 200));
  EXPECT_FALSE(viewer.Scroll_Box()->horizontalScrollBar()->isVisible());
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect outer = viewer.frameGeometry();
  // Centres may differ by one pixel because QRect::center rounds to whole pixels when a side is
  // even.
  EXPECT_LE(std::abs(outer.center().x() - area.center().x()), 1);
  EXPECT_LE(std::abs(outer.center().y() - area.center().y()), 1);
  controls_test::Save(viewer, "bitmap_viewer.png");
}

TEST(BitmapViewer, ALargerBitmapOpensAtScreenSizeWithScrollBars) {
  controls_test::App();
  TBitmap_Viewer viewer;
  // Wider and higher than the 1024 by 768 screen, so both scroll bars are needed and both sides of
  // the window are limited.
  viewer.Set_Image(picture(1500, 1000));
  viewer.show();
  // Lets pending layout and resize events run before the geometry is read.
  QCoreApplication::processEvents();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The outer frame is compared, not the client area: the window together with its borders has to
  // fit the available screen.
  EXPECT_EQ(viewer.frameGeometry().width(), area.width());
  EXPECT_EQ(viewer.frameGeometry().height(), area.height());
  EXPECT_GE(viewer.frameGeometry().x(), area.x());
  EXPECT_GE(viewer.frameGeometry().y(), area.y());
  EXPECT_TRUE(viewer.Scroll_Box()->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(viewer.Scroll_Box()->verticalScrollBar()->isVisible());
  controls_test::Save(viewer, "bitmap_viewer_large.png");
}

TEST(BitmapViewer, EscapeAndEnterClose) {
  controls_test::App();
  // Return is the main key and Enter the one on the keypad; Qt reports them as different keys, so
  // both are tried.
  struct Case {
    Qt::Key key;
    int result;
  } cases[] = {{Qt::Key_Escape, QDialog::Rejected}, {Qt::Key_Return, QDialog::Accepted}, {Qt::Key_Enter, QDialog::Accepted}};
  for (const Case& c : cases) {
    // A new viewer for each key, so that a result left by the previous key cannot satisfy the
    // check.
    TBitmap_Viewer viewer;
    viewer.Set_Image(picture(100, 80));
    viewer.show();
    ASSERT_TRUE(viewer.isVisible());
    QTest::keyClick(&viewer, c.key);
    EXPECT_FALSE(viewer.isVisible()) << c.key;
    EXPECT_EQ(viewer.result(), c.result) << c.key;
  }

  // Shown modally from a bitmap, it returns when closed.
  platform::ui::GdiHandle bitmap = platform::ui::create_bitmap(40, 30, 0x00FF00);
  bool closed_by_key = false;
  // Queued before View_Bitmap because that call returns only once the dialog is closed. The timer
  // fires inside the dialog's own event loop and finds it as the active modal widget.
  QTimer::singleShot(0, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      QTest::keyClick(modal, Qt::Key_Escape);
      closed_by_key = true;
    }
  });
  View_Bitmap(bitmap);
  // Stays false if no modal window was up when the timer fired, so a call that returned without
  // showing anything fails here.
  EXPECT_TRUE(closed_by_key);
  platform::ui::delete_object(bitmap);
}

TEST(BitmapViewer, CopiesTheBitmapToTheClipboard) {
  controls_test::App();
  platform::ui::GdiHandle bitmap = platform::ui::create_bitmap(64, 48, 0xFFFFFF);
  // Draws a wrapped diagonal, one pixel per column: column 10 is set in row 10, column 50 in row
  // 2.
  for (int x = 0; x < 64; ++x) platform::ui::set_bitmap_pixel(bitmap, x, x % 48, 0x0000FF);
  TBitmap_Viewer viewer;
  viewer.Set_Bitmap(bitmap);
  // Emptied first, so that an image from earlier cannot pass for the copy.
  QGuiApplication::clipboard()->clear();
  viewer.Copy_Bitmap_To_Clipboard_Item()->trigger();
  const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(copied.size(), QSize(64, 48));
  // Checks all 3072 pixels. The colour was set as 0x0000FF with red in the low byte, while
  // QColor::fromRgb has red in the high byte, hence 0xFF0000 for the same red.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(QColor(copied.pixel(x, y)), QColor::fromRgb(x % 48 == y ? 0xFF0000 : 0xFFFFFF)) << x << "," << y;
  platform::ui::delete_object(bitmap);
}

TEST(BitmapViewer, ShowBitmapFormIsAScrollBarHigherThanTheBitmap) {
  controls_test::App();
  platform::ui::GdiHandle bitmap = platform::ui::create_bitmap(120, 90, 0x808080);
  std::unique_ptr<QDialog> form = Make_Bitmap_Form("Map of Canaan", bitmap);
  EXPECT_EQ(form->windowTitle(), "Map of Canaan");
  // The form's extra height is read from the system metric rather than written as a number, so the
  // check holds whatever the scroll bar measures.
  EXPECT_EQ(form->size(), QSize(120, 90 + System_Metric(SM_CYHSCROLL)));
  auto* image = form->findChild<QLabel*>();
  ASSERT_NE(image, nullptr);
  // The extra height belongs to the form alone; the label keeps the bitmap's own size.
  EXPECT_EQ(image->size(), QSize(120, 90));
  platform::ui::delete_object(bitmap);
}
