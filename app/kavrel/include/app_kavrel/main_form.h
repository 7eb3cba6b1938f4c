#pragma once
// The program's main window until the main window shell takes its place: it does what the start
// and the end of the program need of a main window.
//
// Its creation registers it as the program's main window, makes the global managers (the first
// engine request starts the engine), loads the catalogue and
// registers the window and pane templates; then it builds its frame of commands: the main menu
// (File with Bookshelf and Exit, Window, Help), the four edge panels that toolbars dock on (the
// main toolbar with the standard groups and buttons and the Bible toolbar on the top edge), the
// status bar and the central area; last the bookshelf (the built-in categories with their tools,
// every listed work filed in them, one Bible toolbar button per Bible). Without a Bible it shows
// message 380 and marks itself as closing (No_Bible). Creation fails by raising; the window is
// then gone again.
//
// Its first idle pass frees the start-up status window; when the first command-line parameter
// begins with "@", the start-up macro file it names runs next (macro_test_run.h: NAME.BSM when
// the name has no extension, its log NAME.LOG beside it). Test hooks: with VELDARO_SNAPSHOT=FILE
// the window is grabbed into FILE (a PNG) once the first idle pass and the start-up macro are
// done (with VELDARO_SNAPSHOT_MENU=PATH, such as "File>Bookshelf", with those menus held open over
// it); with VELDARO_SNAPSHOT_EXIT=1 as well the window then closes as by File, Exit; with
// VELDARO_BOOKSHELF_DUMP=FILE what the bookshelf made is written to FILE first (bookshelf_dump.h).
//
// Closing it sets the program's shutting-down flag once.
#include <QWidget>
#include <memory>
#include <string>

#include "app_script/automation.h"

namespace app_shell {
class TCommand_Frame;
class TProgram_Macro_Host;
}  // namespace app_shell

namespace kavrel {

class TMain_Form final : public QWidget, public app_script::TAutomation_Main_Window {
 public:
  // The window's creation (see above); raises what the engine start or the catalogue raise.
  TMain_Form();
  ~TMain_Form() override;

  // The rest of the start after creation: the logger stops holding back what the engine
  // reported, then the first idle pass is queued.
  void Finish_Start_Up();

  bool Being_Created() const override { return being_created_; }
  void Set_Foreground() override;
  void Force_Foreground() override;

  app_shell::TCommand_Frame& Frame() { return *frame_; }
  // Set once the window begins to close.
  bool Shutting_Down() const { return shutting_down_; }
  // Set when the bookshelf found no Bible: the window is not shown and the program ends with
  // status 1.
  bool No_Bible() const { return no_bible_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build_Menus();
  void First_Idle_Pass();
  void Run_Start_Up_Macro(const std::string& parameter);
  void Start_Up_Work_Done();

  bool being_created_ = true;
  bool shutting_down_ = false;
  bool no_bible_ = false;
  // Below the menu bar: the frame's edges, status bar and central area.
  QWidget* body_ = nullptr;
  std::unique_ptr<app_shell::TCommand_Frame> frame_;
  std::unique_ptr<app_shell::TProgram_Macro_Host> macro_host_;
};

// The first command-line parameter (the first word of the arguments without the program).
std::string First_Parameter();

}  // namespace kavrel
