#pragma once
// The start-up status window: a small window of fixed size without border icons, made while
// the program starts (never in a silent start) and freed at the main window's first idle pass.
// It shows the product logo, the version, a progress bar (0 to 100) and the current start-up
// step as its caption, and while the engine rebuilds its topic database a blinking notice.
//
// Geometry: the progress bar across the top, 24 pixels high; below it the rebuild notice panel
// (height 0 while hidden, 41 while shown: the window grows by 41 pixels to show it and shrinks
// by 41 to hide it); below that the logo panel. The client area is the logo's width and the
// logo's height plus the progress bar's. The version, web-address and legal-notice labels stand
// one under the other from three quarters down the logo, from its middle rightwards.
//
// The notice's text blinks: every 500 ms its label switches between enabled and greyed.
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include "app_core/status_window.h"

namespace kavrel {

class TStatus_Form final : public QWidget, public app_core::TStatus_Window_Face {
 public:
  // The logo's size (the picture is drawn by the program).
  static constexpr int LOGO_WIDTH = 557;
  static constexpr int LOGO_HEIGHT = 348;
  static constexpr int PROGRESS_HEIGHT = 24;
  static constexpr int NOTICE_HEIGHT = 41;
  static constexpr int BLINK_MS = 500;

  TStatus_Form();
  ~TStatus_Form() override;

  std::string Caption() const override;
  void Set_Caption(const std::string& caption) override;
  // The caption becomes the text and message 277 ("...") when the text is not empty; the
  // progress grows by step; the window takes the focus and repaints at once. The step is
  // written to the message log.
  void Set_Status(const std::string& text, int32_t step) override;
  // Nothing when the notice already is as asked; see the header comment. The notice shown is
  // written to the message log.
  void Show_Rebuild_Notice(bool show, bool unclean) override;
  // Hides the window (Esc during the start), with a line in the message log.
  void Hide_Window() override;

  bool Notice_Shown() const { return Rebuild_Panel->height() > 0; }
  bool Blink_Timer_Active() const { return blink_timer_.isActive(); }

  QProgressBar* Progress_Bar;
  QWidget* Rebuild_Panel;
  QLabel* Image;
  QLabel* Rebuild_Text;
  QWidget* Panel1;
  QLabel* Logo;
  QLabel* Version_Label;
  QLabel* Legal_Label;
  QLabel* URL_Label;
  // The rebuild text blinks.
  bool Blink = false;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Lay_Out();
  void Tick();
  QTimer blink_timer_;
};

// The program's status window: made, shown and registered unless the start is silent or an
// automation call has already begun; Free_Status_Window takes it back and frees it.
void Create_Status_Window();
void Free_Status_Window();
TStatus_Form* Program_Status_Form();

}  // namespace kavrel
