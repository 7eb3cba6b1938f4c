/*
 * Plays a video file in a frameless modal window and returns to the caller once that window
 * closes. The constructor wires the player's signals and loads the file, and showing the window
 * starts playback. The end of the video or Escape accepts the dialog, while a failure is kept as
 * text and rejects it. The closing log line is chosen by that text, not by the dialog's result.
 */
#include "app_kavrel/video_splash.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

#include "foundation/message_log.h"

namespace kavrel {

namespace {

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

void Centre_On_Desktop(QWidget* form) {
  // With an available area of 1920x1040 at the origin and a 640x480 window, the centres are
  // (959,519) and (319,239), so the window moves to (640,280). Without a screen it stays where it
  // is.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    form->move(screen->availableGeometry().center() - form->rect().center());
}

}  // namespace

TAvi_Splash_Form::TAvi_Splash_Form(const std::string& file_name)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
  setWindowTitle("Veldaro");
  setModal(true);
  ViewPanel = new QVideoWidget(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ViewPanel);
  MediaPlayer1 = new QMediaPlayer(this);
  MediaPlayer1->setVideoOutput(ViewPanel);
  // Playback ended closes the window; so does any error of the player.
  connect(MediaPlayer1, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
    if (status == QMediaPlayer::EndOfMedia) accept();
    if (status == QMediaPlayer::InvalidMedia) Fail("the file cannot be played");
    // A file the player reads to the end without finding a picture would leave the window
    // open for good.
    if ((status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) && !MediaPlayer1->hasVideo())
      Fail("the file holds no video");
  });
  connect(MediaPlayer1, &QMediaPlayer::errorOccurred, this,
          [this](QMediaPlayer::Error, const QString& text) { Fail(text.isEmpty() ? "the player failed" : text.toStdString()); });
  // The window takes the video's display size once the player knows it.
  connect(MediaPlayer1, &QMediaPlayer::metaDataChanged, this, [this] {
    const QSize size = MediaPlayer1->metaData().value(QMediaMetaData::Resolution).toSize();
    // Metadata without a resolution yields an invalid size, and the window then keeps the size it
    // has.
    if (size.isValid() && !size.isEmpty()) {
      resize(size);
      Centre_On_Desktop(this);
    }
  });
  // Set after the connections, so that a status or error reported while loading reaches the
  // handlers.
  MediaPlayer1->setSource(QUrl::fromLocalFile(QString::fromStdString(file_name)));
  Centre_On_Desktop(this);
}

// The body runs before the child objects are deleted, so playback stops while the video widget
// still exists.
TAvi_Splash_Form::~TAvi_Splash_Form() { MediaPlayer1->stop(); }

void TAvi_Splash_Form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!failure_.empty()) {
    // The player failed before the window came up.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    return;
  }
  if (!MediaPlayer1->isAvailable()) {
    Fail("no media back end");
    return;
  }
  MediaPlayer1->play();
}

void TAvi_Splash_Form::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // QDialog's own Escape handling would reject; here skipping the video counts as an ordinary
    // end.
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TAvi_Splash_Form::Fail(const std::string& text) {
  // The first failure wins, as one bad file can report both an invalid status and an error.
  if (failure_.empty()) failure_ = text;
  // Queued, so the dialog closes from the event loop and not inside the player's signal or
  // showEvent. Before the window is visible only the text is kept, and showEvent acts on it.
  if (isVisible()) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void Play_Video_Splash(const std::string& file) {
  Log("Start: video splash " + file);
  TAvi_Splash_Form form(file);
  form.exec();
  Log(form.Failure().empty() ? "Start: video splash ended" : "Start: video splash failed: " + form.Failure());
}

}  // namespace kavrel
