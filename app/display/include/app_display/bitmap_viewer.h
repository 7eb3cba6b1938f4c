#pragma once
// A modal window that shows one bitmap at its natural size, scrollable, with a context menu
// whose one item copies the bitmap to the clipboard. Shown, the window takes the bitmap's size,
// cut to the screen's area for windows, centred on the screen. Escape closes it with Cancel,
// Enter with OK (its callers do not tell them apart).
#include <QDialog>
#include <QImage>

#include "platform/ui/drawing.h"

class QAction;
class QLabel;
class QMenu;
class QScrollArea;

namespace display {

class TBitmap_Viewer : public QDialog {
 public:
  // 486 by 324, captioned "View Bitmap" (message 185), named "Bitmap_Viewer".
  explicit TBitmap_Viewer(QWidget* parent = nullptr);

  // Shows a copy of the bitmap's pixels.
  void Set_Bitmap(platform::ui::GdiHandle bitmap);
  void Set_Image(const QImage& image);
  const QImage& Image() const { return image_; }

  QScrollArea* Scroll_Box() const { return scroll_box_; }
  QMenu* Popup_Menu() const { return popup_menu_; }
  QAction* Copy_Bitmap_To_Clipboard_Item() const { return copy_item_; }

  // The menu item: the bitmap onto the clipboard as an image.
  void Copy_Bitmap_To_Clipboard();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QScrollArea* scroll_box_;
  QLabel* picture_;
  QMenu* popup_menu_;
  QAction* copy_item_;
  QImage image_;
};

// Shows a copy of the bitmap in a viewer, modally; the viewer is freed afterwards.
void View_Bitmap(platform::ui::GdiHandle bitmap, QWidget* parent = nullptr);

}  // namespace display
