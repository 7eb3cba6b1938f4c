/*
 * Shows one picture in a scrolling dialog, with a context menu that copies it to the clipboard.
 * Set_Image keeps the image for measuring and copying and gives the label a pixmap of it for
 * display. The window is sized from the image when it is shown, so the picture has to be set
 * first, as View_Bitmap does before it runs the dialog modally.
 */
#include "app_display/bitmap_viewer.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app_display/control_routines.h"
#include "foundation/message_table.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace display {


TBitmap_Viewer::TBitmap_Viewer(QWidget* parent) : QDialog(parent) {
  setObjectName("Bitmap_Viewer");
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  resize(486, 324);
  scroll_box_ = new QScrollArea(this);
  scroll_box_->setObjectName("ScrollBox");
  scroll_box_->setFrameShape(QFrame::NoFrame);
  picture_ = new QLabel;
  picture_->setObjectName("Image");
  // The scroll area takes ownership of the label, which has no parent until now. It does not
  // resize its widget by default, so Set_Image must size the label itself or the picture would not
  // show in full.
  scroll_box_->setWidget(picture_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_box_);
  popup_menu_ = new QMenu(this);
  popup_menu_->setObjectName("PopupMenu1");
  copy_item_ = popup_menu_->addAction(QString());
  copy_item_->setObjectName("CopyBitmapToClipboard1");
  QObject::connect(copy_item_, &QAction::triggered, this, [this] { Copy_Bitmap_To_Clipboard(); });
  // FormCreate: the captions from the message table.
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_View_Bitmap_185()));
  copy_item_->setText(platform::ui::toolkit_text(foundation::Msg_Copy_Bitmap_To_Clipboard_781()));
}

void TBitmap_Viewer::Set_Bitmap(platform::ui::GdiHandle bitmap) { Set_Image(Bitmap_Image(bitmap)); }

void TBitmap_Viewer::Set_Image(const QImage& image) {
  image_ = image;
  picture_->setPixmap(QPixmap::fromImage(image_));
  picture_->resize(image_.size());
}

void TBitmap_Viewer::Copy_Bitmap_To_Clipboard() {
  if (!image_.isNull()) QGuiApplication::clipboard()->setImage(image_);
}

void TBitmap_Viewer::showEvent(QShowEvent* event) {
  // FormShow: the client takes the picture's size, cut to the screen's area for windows, and the
  // window is centred there, never above or left of it.
  QSize client = image_.isNull() ? size() : image_.size();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // What the border and title bar add around the client area. With an area of 1920 by 1040 at
    // the origin and a frame of 16 by 39, an 800 by 600 picture gives an outer size of 816 by 639,
    // placed at 552, 200. A 3000 by 2000 picture is cut to a client of 1904 by 1001 and scrolls.
    const QSize frame = frameGeometry().size() - size();
    client = client.boundedTo(area.size() - frame);
    resize(client);
    const QSize outer = client + frame;
    move(std::max(area.x(), area.x() + (area.width() - outer.width()) / 2),
         std::max(area.y(), area.y() + (area.height() - outer.height()) / 2));
  } else {
    resize(client);
  }
  QDialog::showEvent(event);
}

void TBitmap_Viewer::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  // QDialog answers Enter by pressing a default button, and this dialog has none, so Enter is made
  // to close it here.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// popup returns at once; the copy runs later through the action's triggered signal.
void TBitmap_Viewer::contextMenuEvent(QContextMenuEvent* event) { popup_menu_->popup(event->globalPos()); }

void View_Bitmap(platform::ui::GdiHandle bitmap, QWidget* parent) {
  TBitmap_Viewer viewer(parent);
  viewer.Set_Bitmap(bitmap);
  viewer.exec();
}

}  // namespace display
