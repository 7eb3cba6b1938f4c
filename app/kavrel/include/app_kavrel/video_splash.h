#pragma once
// The optional video splash: when the program folder holds "Larkmoor.avi" (never looked for in
// the current folder), a window without border or border icons, captioned "Veldaro" and centred
// on the desktop, plays it once before the program's start goes on. The video fills the window
// (ViewPanel, the display of the player MediaPlayer1), and the window takes the video's size
// once the player knows it. The window closes when the video ends, on the Escape key, and on
// any error of the player (a damaged file, a file without a picture, no media back
// end, no audio device): the start goes
// on in every case. The video file is not part of the system: without it there is no splash.
//
// The splash is written to the message log (category Other): "Start: video splash FILE", then
// "Start: video splash ended" or "Start: video splash failed: TEXT".
#include <QDialog>
#include <string>

class QMediaPlayer;
class QVideoWidget;

namespace kavrel {

class TAvi_Splash_Form final : public QDialog {
 public:
  explicit TAvi_Splash_Form(const std::string& file_name);
  ~TAvi_Splash_Form() override;

  // The player's error text when playing failed; empty otherwise.
  const std::string& Failure() const { return failure_; }

  QVideoWidget* ViewPanel;
  QMediaPlayer* MediaPlayer1;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Fail(const std::string& text);
  std::string failure_;
};

// Shows the splash of the file modally, with its two log lines. Lives in the media module
// (media_module.h), as the form does.
void Play_Video_Splash(const std::string& file);

}  // namespace kavrel
