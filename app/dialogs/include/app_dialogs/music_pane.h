#pragma once
// The music pane and the music window. A music pane shows the text of one song of a song work
// (a hymnal) and plays its tune: the song's music is written to a temporary file that the song
// player (song_player.h) opens, with play, pause, stop, skip ahead and skip back, and playback
// options (repeat and shuffle). A program-wide timer shows the elapsed time on the "Time_Index"
// toolbar panel and notices a song's end, after which the next song may follow. The music window
// shows a music pane beside a Bible pane.
//
// Templates: "Music Pane" (category -57, base code 28000) and "Music Window" (category -56, base
// code 27500), both for DK_Song_Text.
#include <QPointer>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app_panes/pane_template.h"
#include "app_dialogs/song_player.h"
#include "app_script/script_control.h"

class QLabel;
class QTimer;

namespace display {
class TVLDR_Splitter;
class TVLDR_Virtual_Editor;
class TText_Section_Iterator;
}  // namespace display
namespace app_script {
class TVLDR_Control;
}

namespace app_dialogs {

class TMusic_Options_Dialog;

inline constexpr int32_t MUSIC_PANE_BASE_CODE = 28000;
inline constexpr int32_t MUSIC_PANE_CATEGORY = -57;
inline constexpr int32_t MUSIC_WINDOW_BASE_CODE = 27500;
inline constexpr int32_t MUSIC_WINDOW_CATEGORY = -56;
inline constexpr int32_t MUSIC_PANE_HELP_CONTEXT = 28200;
// The pane's own commands (global codes are the base code plus these).
enum : int32_t {
  MUSIC_PLAY = 156,
  MUSIC_PAUSE = 157,
  MUSIC_STOP = 158,
  MUSIC_SKIP_AHEAD = 159,
  MUSIC_SKIP_BACK = 160,
  MUSIC_OPTIONS = 161,
};
// How far a skip goes, in milliseconds.
inline constexpr int64_t MUSIC_SKIP = 10000;

// The elapsed-time text of a position in milliseconds: whole seconds rounded up, as hours
// (unpadded), minutes and seconds ("0:00:00", 999 ms "0:00:01", 3 723 000 ms "1:02:03").
std::string Music_Time_Text(int64_t milliseconds);

// A shuffle order of the songs 0 .. count-1: taken one at a time from a uniformly random place of
// the list of those not yet taken. The last entry plays first.
std::vector<int32_t> Music_Shuffle_Order(int32_t count, std::mt19937& random);

// Where the temporary song files go: the user's temporary folder ($TMPDIR, else /tmp), with a "/"
// at the end.
std::string Song_Temporary_Folder();
// The temporary files of songs (named "VLDR", the process number, "-" and a unique part) that
// processes no longer running left in the folder (a killed program) are removed.
void Remove_Orphaned_Song_Files(const std::string& folder);

// A music pane's record.
class TMusic_Pane_Data final : public app_script::TPane_Data {
 public:
  explicit TMusic_Pane_Data(display::TVLDR_Virtual_Editor* editor);
  ~TMusic_Pane_Data() override;
  // The content shows the song (its key alone) of the work.
  void Show(int32_t work, int32_t key);

  std::unique_ptr<TSong_Player> Player;
  // Why the player refused the loaded song's music as damaged; told to the user at Play.
  std::string Music_Refusal;
  int32_t Loaded_Key = -1;
  int32_t Current_Key = -1;
  bool Playing = false;
  // Kept for the pane's life once the options command made it.
  QPointer<TMusic_Options_Dialog> Options_Dialog;
  // The songs still to come in shuffle mode, the next one last; empty when there is none.
  std::vector<int32_t> Shuffle_Order;
  bool Has_Shuffle_Order = false;
  // The current song's files: the placeholder that holds the unique name, and the song itself.
  std::string Placeholder_File;
  std::string Song_File;
  bool Loading = false;
  bool Ending = false;
  bool Advancing = false;

 private:
  QPointer<display::TVLDR_Virtual_Editor> editor_;
  std::unique_ptr<display::TText_Section_Iterator> source_;
};

TMusic_Pane_Data* Music_Pane_Data(app_script::TVLDR_Control* pane);

// A music window's record: the music pane, the Bible pane and the splitter between them.
class TMusic_Window_Data final : public app_script::TPane_Data {
 public:
  QPointer<app_script::TVLDR_Control> Music_Pane;
  QPointer<app_script::TVLDR_Control> Bible_Pane;
  QPointer<display::TVLDR_Splitter> Splitter;
};

TMusic_Window_Data* Music_Window_Data(app_script::TVLDR_Control* window);

// Makes the pane a music pane over its work (the first song work of its category when it has
// none) at its key number (Stored_Key, -1 none).
void Build_Music_Pane(app_script::TVLDR_Control* pane);
// Builds the window: the music pane on the left, the default Bible on the right.
void Build_Music_Window(app_script::TVLDR_Control* window);

// The pane's commands as the menu, the toolbar and macros run them.
void Music_Play(app_script::TVLDR_Control* pane);
void Music_Pause(app_script::TVLDR_Control* pane);
void Music_Stop(app_script::TVLDR_Control* pane);
void Music_Skip(app_script::TVLDR_Control* pane, bool ahead);
// The timer's step: the time label shows the position of the pane that last had the focus, and a
// song at its end ends (advancing when the options say so).
void Music_Timer_Tick();
// The "Time_Index" label and the program-wide timer.
QLabel* Music_Time_Label();
QTimer* Music_Timer();

class TMusic_Pane_Template final : public app_panes::TPane_Template {
 public:
  TMusic_Pane_Template();

 protected:
  bool Register(app_script::TScript_Cell& data) override;
  bool Build(app_script::TScript_Control* control) override;
  bool Free_Pane_Data(app_script::TScript_Control* control) override;
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;
};

class TMusic_Window_Template final : public app_panes::TPane_Template {
 public:
  TMusic_Window_Template();

 protected:
  bool Register(app_script::TScript_Cell& data) override;
  bool Build(app_script::TScript_Control* control) override;
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;
};

// Registers the two templates' executors, makes the timer and clears orphaned song files (and
// takes them back).
void Start_Music_Pane();
void Finish_Music_Pane();

}  // namespace app_dialogs
