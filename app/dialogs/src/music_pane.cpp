/*
 * Plays the songs of a reference work in a pane that also shows their text, and registers that
 * pane and its window with the script system. Script numbers reach the two templates' Handle
 * methods, which call the Music_ functions; these work on the TMusic_Pane_Data record attached to
 * the pane. A change of song goes through load_song, which ends the old song, copies the new music
 * to a temporary file for the player and gives the editor its new text. One timer and one time
 * label are shared by the panes and follow timer_pane. Start_Music_Pane creates the timer and
 * templates, and Finish_Music_Pane takes them down.
 */
#include "app_dialogs/music_pane.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QColor>
#include <QFrame>
#include <QPalette>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "app_core/application_errors.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/help.h"
#include "app_core/message_boxes.h"
#include "app_core/pane_framework.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/work_choice.h"
#include "app_dialogs/music_options_dialog.h"
#include "app_display/key_translator.h"
#include "app_display/splitter.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/bible_pane.h"
#include "app_panes/study_note_layout.h"
#include "app_panes/template_registration.h"
#include "app_script/command_names.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "app_script/script_stack.h"
#include "app_shell/credits_form.h"
#include "app_shell/document_window.h"
#include "app_shell/selection_dialogs.h"
#include "app_shell/toolbar.h"
#include "foundation/data_kinds.h"
#include "foundation/message_accessors.h"
#include "foundation/message_log.h"
#include "platform/ui/toolkit_text.h"
#include "section_ids/section_ids.h"

namespace app_dialogs {

using app_script::TVLDR_Control;
using foundation::DK_Song_Text;

namespace {

constexpr int32_t MUSIC_WINDOW_KIND = 15;
// The help context of the Play menu entry, also that of the message about a damaged song.
constexpr int32_t MUSIC_PLAY_HELP = 28212;
// Script numbers the two templates bind and handle beside those named in app_script.
// SCRIPT_CARET_MOVED is the exception: end_of_song only asks whether that script is running.
constexpr int32_t SCRIPT_DEFOCUS = 9;
constexpr int32_t SCRIPT_SIZE = 10;
constexpr int32_t SCRIPT_NEXT_REFERENCE = 27;
constexpr int32_t SCRIPT_PREVIOUS_REFERENCE = 28;
constexpr int32_t SCRIPT_CHILD_REFERENCE_WORK_CHANGE = 31;
constexpr int32_t SCRIPT_CARET_MOVED = 33;
// PANE_NAME is the key that joins the script class, the template, the buttons and the menu
// entries, so they all have to use this one constant. GROUP_PATH names the outer and inner toolbar
// group declared in register_music_pane.
const char MUSIC_CAPTION[] = "Music";
const char PANE_NAME[] = "Music Pane";
const char GROUP_PATH[] = "Music\\Music";

// The maker is a local static, built on the first call, so it exists whenever
// Set_Song_Player_Maker or New_Song_Player first asks for it.
TSong_Player_Maker& player_maker() {
  static TSong_Player_Maker maker;
  return maker;
}

std::unique_ptr<TMusic_Pane_Template> pane_template;
std::unique_ptr<TMusic_Window_Template> window_template;
// QPointers turn null when their object is deleted, which is why the users of these three test
// them first. timer_pane is the pane whose player the timer watches and whose time the label
// shows; playing a song or focusing a music pane sets it.
QPointer<QTimer> music_timer;
QPointer<QLabel> time_label;
QPointer<TVLDR_Control> timer_pane;

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// A work number outside the list, such as the -1 used for "no work", gives nullptr, so callers can
// pass a pane's work without checking it.
const app_core::TReference_Work_Info* work_info(int32_t work) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  return work >= 0 && work < list.Count() ? list.Get_Item(work) : nullptr;
}

std::vector<std::string> song_names(int32_t work) {
  const app_core::TReference_Work_Info* info = work_info(work);
  return info ? info->Song_Names() : std::vector<std::string>();
}

// The number is the title's place in the work's unsorted list, which is also the song's key. The
// match is exact, and of two equal titles the first wins. An unknown title or work gives -1.
int32_t song_number(int32_t work, const std::string& title) {
  const std::vector<std::string> names = song_names(work);
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == title) return int32_t(i);
  return -1;
}

// The pane's song: its reference text's number in the work's songs, else its key.
int32_t pane_song(TVLDR_Control* pane) {
  // The text is tried first because the key may still belong to the song shown before; the key
  // serves when the text is no title of the work.
  const int32_t number = song_number(pane->Work_Index(), pane->Pane_Reference_Text());
  return number >= 0 ? number : pane->Key_Value();
}

void enable_global(TVLDR_Control* pane, int32_t number, bool enabled) {
  pane->Enable_Command({app_script::GLOBAL_CATEGORY, number}, enabled);
}

// Play is left out, as it has to stay available while nothing plays.
void enable_player_commands(TVLDR_Control* pane, bool enabled) {
  for (int32_t number : {MUSIC_PAUSE, MUSIC_STOP, MUSIC_SKIP_AHEAD, MUSIC_SKIP_BACK})
    enable_global(pane, MUSIC_PANE_BASE_CODE + number, enabled);
}

// Previous and next follow the song's place in the sorted list; the caption is its title.
void update_navigation(TVLDR_Control* pane) {
  const app_core::TReference_Work_Info* info = work_info(pane->Work_Index());
  const std::vector<std::string> sorted = info ? info->Sorted_Song_Names() : std::vector<std::string>();
  const auto found = std::find(sorted.begin(), sorted.end(), pane->Pane_Reference_Text());
  // Of three sorted titles, the first has place 0, which turns Previous off and Next on (0 + 1 <
  // 3); the last has place 2, which turns Next off (2 + 1 is not < 3). A title that is not in the
  // list has place -1 and turns both off.
  const int32_t place = found == sorted.end() ? -1 : int32_t(found - sorted.begin());
  enable_global(pane, SCRIPT_PREVIOUS_REFERENCE, place > 0);
  enable_global(pane, SCRIPT_NEXT_REFERENCE, place >= 0 && place + 1 < int32_t(sorted.size()));
  pane->Set_Pane_Caption(pane->Pane_Reference_Text());
}

// Does nothing while no label exists. A negative position is shown as zero.
void show_time(int64_t position) {
  if (time_label) time_label->setText(QString::fromStdString(Music_Time_Text(std::max<int64_t>(position, 0))));
}

// The options live in the dialog's check boxes, so both are off for a pane whose dialog was not
// opened yet.
bool options_checked(const TMusic_Pane_Data& data, bool shuffle) {
  if (!data.Options_Dialog) return false;
  return shuffle ? data.Options_Dialog->Shuffle->isChecked() : data.Options_Dialog->Repeat_Mode->isChecked();
}

// The clock's count is cut to the 32 bits the generator takes as its seed; different starting
// times are enough for a song order.
std::mt19937 clock_seeded() {
  return std::mt19937(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
}

// Clears the caller's string as well, since an empty name stands for "no file"; a second call then
// does nothing and cannot unlink a name twice.
void remove_file(std::string& file) {
  if (!file.empty()) ::unlink(file.c_str());
  file.clear();
}

// Replaces the first occurrence only and returns the text unchanged when the marker is missing, so
// a translated message without it still appears.
std::string with_argument(std::string text, const std::string& marker, const std::string& value) {
  const size_t at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), value);
  return text;
}

// No check box text is given, so the ticked value exists only because the call needs a variable
// for it.
void warn(const std::string& text, int32_t help) {
  bool ticked = false;
  app_core::Message_Box_Ex(foundation::Msg_WARNING_533(), text, help, "", false, ticked);
}

// A new empty file of a unique name in the temporary folder: "VLDR", the process number, "-", a
// unique part and ".TMP"; "" when none can be made.
std::string make_placeholder() {
  // mkstemps replaces the six X's in place and creates the file, which reserves the name. The 4 is
  // the length of ".TMP", the part after the X's that has to stay. Remove_Orphaned_Song_Files
  // relies on the "VLDR", number and dash in front.
  std::string name = Song_Temporary_Folder() + "VLDR" + std::to_string(::getpid()) + "-XXXXXX.TMP";
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) return "";
  ::close(fd);
  return name;
}

// Writes the data to a file made anew (an existing one is an error); 1 written, 0 written in part,
// -1 not made (errno tells why).
int32_t write_song_file(const std::string& file, const std::string& data) {
  // O_EXCL makes the call fail on an existing file or link instead of writing through it, and 0600
  // keeps the copy readable by this user alone.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  size_t done = 0;
  // write may take fewer bytes than offered, so the loop goes on from where it stopped. An
  // interrupted call is repeated; any other error, or a write of nothing, ends the loop and is
  // reported as a partial file.
  while (done < data.size()) {
    const ssize_t written = ::write(fd, data.data() + done, data.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += size_t(written);
  }
  ::close(fd);
  return done == data.size() ? 1 : 0;
}

// Declared ahead because the calls form a circle: end_of_song calls advance, which reaches
// load_song through set_song, and load_song calls end_of_song.
void end_of_song(TVLDR_Control* pane, TMusic_Pane_Data& data, bool advance);

// The song's music goes to a new temporary file that the player opens; the previous song's files
// go once the new one is in place.
void load_music(TMusic_Pane_Data& data, int32_t work, int32_t key) {
  // The reason belongs to one song; left in place, Music_Play would report it for the next one.
  data.Music_Refusal.clear();
  std::string placeholder = make_placeholder();
  if (placeholder.empty()) {
    Log("Music: no temporary file can be made in " + Song_Temporary_Folder());
    return;
  }
  const app_core::TReference_Work_Info* info = work_info(work);
  std::vector<std::string> files = info ? info->Kind_Entries() : std::vector<std::string>();
  // The key indexes the work's file entries, and an entry may be empty. Either way an empty name
  // means the song has no music: the placeholder goes and the earlier song's files stay as they
  // are.
  const std::string music_name = key >= 0 && size_t(key) < files.size() ? files[size_t(key)] : std::string();
  if (music_name.empty()) {
    remove_file(placeholder);
    return;
  }
  const size_t name_dot = music_name.rfind('.');
  const std::string extension = name_dot == std::string::npos ? std::string() : music_name.substr(name_dot + 1);
  // The song file takes the placeholder's unique name with the music's own extension:
  // "/tmp/VLDR1234-abcdef.TMP" and "tune.mid" give "/tmp/VLDR1234-abcdef.mid". The placeholder is
  // kept beside it so that the unique name stays taken.
  const std::string song_file = placeholder.substr(0, placeholder.rfind('.') + 1) + extension;
  const std::string music = info->Read_Data(SECTION_SONG_MUSIC, uint32_t(key));
  const int32_t written = write_song_file(song_file, music);
  if (written < 0) {
    // The text is fetched before remove_file, because unlink may overwrite errno.
    const std::string reason = std::strerror(errno);
    remove_file(placeholder);
    warn(with_argument(with_argument(foundation::Msg_Error_While_Creating_File_1305(), "$1", song_file), "$2", reason),
         29018);
    return;
  }
  // A partly written file brings a warning but is still handed to the player, which decides
  // whether it can open it.
  if (written == 0) warn(with_argument(foundation::Msg_Error_Writing_To_File_1102(), "$1", song_file), 29019);
  // The old names are set aside so that the old files outlast the Open call; until then the player
  // may still have the previous one open.
  std::string previous_song = data.Song_File, previous_placeholder = data.Placeholder_File;
  data.Song_File = song_file;
  data.Placeholder_File = placeholder;
  if (data.Player) {
    std::string failure;
    if (!data.Player->Open(song_file, failure)) {
      Log("Music: " + failure);
      data.Music_Refusal = data.Player->Refusal();
    }
  }
  remove_file(previous_song);
  remove_file(previous_placeholder);
  // Reached only when the new files are in place. After the earlier returns Loaded_Key still names
  // the song whose files exist, so going back to that song needs no new copy.
  data.Loaded_Key = key;
  show_time(data.Player ? data.Player->Position() : 0);
}

// The credits' tune, played by a song player of its own from a copy in the temporary folder
// (as the music panes' songs are), kept until the credits let it go.
struct TCredits_Tune {
  std::unique_ptr<TSong_Player> Player;
  std::string Song_File, Placeholder_File;
  // The player is stopped, closed and destroyed before its file is removed. Empty names are passed
  // over, so a tune that was only half set up can be destroyed too.
  ~TCredits_Tune() {
    if (Player) {
      Player->Stop();
      Player->Close();
      Player.reset();
    }
    remove_file(Song_File);
    remove_file(Placeholder_File);
  }
};

// The largest tune the credits read (a MIDI file of a few minutes is a few dozen kilobytes).
constexpr std::streamoff MAXIMUM_TUNE_SIZE = 4 << 20;

// Plays the file at once and returns the object that keeps it playing; on failure returns nullptr
// and puts the reason in failure. The type and size are checked before reading, so a directory or
// an oversized file is not taken into memory; a file of exactly 4194304 bytes is still accepted.
std::shared_ptr<void> play_credits_tune(const std::string& file, std::string& failure) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    failure = "not a file";
    return nullptr;
  }
  if (status.st_size > MAXIMUM_TUNE_SIZE) {
    failure = "larger than " + std::to_string(MAXIMUM_TUNE_SIZE) + " bytes";
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::string music((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    failure = "cannot be read";
    return nullptr;
  }
  // From here on each early return destroys the tune, and its destructor removes whatever files
  // were made by then.
  auto tune = std::make_shared<TCredits_Tune>();
  tune->Player = New_Song_Player();
  if (!tune->Player) {
    failure = "no MIDI player";
    return nullptr;
  }
  tune->Placeholder_File = make_placeholder();
  if (tune->Placeholder_File.empty()) {
    failure = "no temporary file can be made in " + Song_Temporary_Folder();
    return nullptr;
  }
  tune->Song_File = tune->Placeholder_File.substr(0, tune->Placeholder_File.rfind('.') + 1) + "mid";
  const int32_t written = write_song_file(tune->Song_File, music);
  if (written != 1) {
    failure = "cannot be copied to " + tune->Song_File;
    // A file this did not make is not this one's to remove.
    if (written < 0) tune->Song_File.clear();
    return nullptr;
  }
  // Open fills in failure itself, while Play only answers yes or no and needs a reason written
  // here.
  if (!tune->Player->Open(tune->Song_File, failure)) return nullptr;
  if (!tune->Player->Play()) {
    failure = "does not play";
    return nullptr;
  }
  // The shared_ptr<void> keeps the deleter of TCredits_Tune, so releasing the last copy runs that
  // destructor and ends the music, though the holder does not know the type.
  return tune;
}

// Load song: the pane's new key is taken over; false when nothing happened (a load runs, or the
// key is the current one).
bool load_song(TVLDR_Control* pane, TMusic_Pane_Data& data) {
  const int32_t key = pane_song(pane);
  // Loading stops a nested load while this one is changing the pane's state. The same key again is
  // ignored, so choosing the current song does not interrupt it.
  if (data.Loading || key == data.Current_Key) return false;
  data.Loading = true;
  data.Current_Key = key;
  // Stops the old song before its file is replaced. When advance led here, Ending is already set
  // and this call returns at once, so Playing and the shuffle order survive the change of song.
  end_of_song(pane, data, false);
  // Current_Key is the song the pane is on, Loaded_Key the one whose file is in place. A key below
  // zero has no music to fetch, but its text source is still renewed below.
  if (key != data.Loaded_Key && key >= 0) load_music(data, pane->Work_Index(), key);
  data.Show(pane->Work_Index(), key);
  data.Loading = false;
  return true;
}

// The song of the title becomes the pane's and is loaded.
void set_song(TVLDR_Control* pane, TMusic_Pane_Data& data, const std::string& title) {
  // Key, text and stored number are set together before the load, since pane_song reads them back
  // from the pane to decide which song to load.
  pane->Set_Pane_Key(title);
  pane->Reference_Text = title;
  pane->Stored_Key = song_number(pane->Work_Index(), title);
  load_song(pane, data);
  update_navigation(pane);
}

// Advance: the next song by the options; false when there is none.
bool advance(TVLDR_Control* pane, TMusic_Pane_Data& data) {
  // Guards against a second advance starting while set_song is still changing the song; each way
  // out below has to reset the flag.
  if (data.Advancing) return false;
  data.Advancing = true;
  const bool repeat = options_checked(data, false);
  const std::vector<std::string> names = song_names(pane->Work_Index());
  std::string next;
  if (options_checked(data, true)) {
    // An order that exists but is empty means each song has had its turn. Without repeat the
    // playing ends there; with repeat the flag is dropped and a new order is drawn just below.
    if (data.Has_Shuffle_Order && data.Shuffle_Order.empty()) {
      data.Has_Shuffle_Order = false;
      if (!repeat) {
        data.Advancing = false;
        return false;
      }
    }
    if (!data.Has_Shuffle_Order) {
      std::mt19937 random = clock_seeded();
      data.Shuffle_Order = Music_Shuffle_Order(int32_t(names.size()), random);
      data.Has_Shuffle_Order = true;
    }
    if (!data.Shuffle_Order.empty()) {
      // Songs are taken from the back: an order of {2, 0, 1} plays song 1, then 0, then 2.
      const int32_t number = data.Shuffle_Order.back();
      data.Shuffle_Order.pop_back();
      if (number >= 0 && size_t(number) < names.size()) next = names[size_t(number)];
    }
  } else {
    const app_core::TReference_Work_Info* info = work_info(pane->Work_Index());
    const std::vector<std::string> sorted = info ? info->Sorted_Song_Names() : std::vector<std::string>();
    auto found = std::find(sorted.begin(), sorted.end(), pane->Pane_Reference_Text());
    // The condition itself moves found on to the following title. The repeat branch covers both
    // the last title, which wraps round to the first, and a title not in the list.
    if (found != sorted.end() && ++found != sorted.end()) next = *found;
    else if (repeat && !sorted.empty()) next = sorted.front();
  }
  if (!next.empty()) set_song(pane, data, next);
  data.Advancing = false;
  return !next.empty();
}

// Ends the current song and either goes on to the next or returns the pane to its idle state. Only
// the timer passes true for advance_allowed, when a song has run to its end; Stop, a skip past the
// end and a change of song pass false and so finish the playing.
void end_of_song(TVLDR_Control* pane, TMusic_Pane_Data& data, bool advance_allowed) {
  bool caret_moving = false;
  try {
    // Without a script stack no script can be running, so the exception counts as "no".
    caret_moving = app_script::Script_Stack().Is_Running(SCRIPT_CARET_MOVED);
  } catch (const app_script::EScript_Stack_Missing&) {
  }
  // Nothing is ended while a caret-moved script runs. Ending makes the nested call from load_song
  // harmless while advance changes the song.
  if (caret_moving || data.Ending) return;
  data.Ending = true;
  // A player that reports a negative length is not told to stop.
  if (data.Player && data.Player->Length() >= 0) data.Player->Stop();
  // At least one option has to be ticked for playing to go on; with neither, a single song plays
  // and the pane falls idle. The cheap tests come first because advance already changes the pane's
  // song.
  if (advance_allowed && data.Playing && (options_checked(data, true) || options_checked(data, false)) &&
      advance(pane, data)) {
    if (data.Player && data.Player->Play())
      Log("Music: playing " + pane->Pane_Reference_Text() + " (" + Music_Time_Text(data.Player->Length()) + ") next");
    data.Ending = false;
    return;
  }
  if (data.Playing) Log("Music: " + pane->Pane_Reference_Text() + " stopped");
  data.Playing = false;
  // Dropping the order makes the next Play draw a new one instead of continuing the old round.
  data.Shuffle_Order.clear();
  data.Has_Shuffle_Order = false;
  enable_player_commands(pane, false);
  data.Ending = false;
}

// The music pane a command is for: the pane itself, else the one that last had the focus.
TVLDR_Control* music_pane_of(app_script::TScript_Control* control) {
  // A command can come from a toolbar or menu while another control is current, hence the
  // fallback. The result is nullptr when neither is a music pane, and the Music_ functions accept
  // that.
  auto* pane = dynamic_cast<TVLDR_Control*>(control);
  if (Music_Pane_Data(pane)) return pane;
  return Music_Pane_Data(timer_pane.data()) ? timer_pane.data() : nullptr;
}

void show_options(TMusic_Pane_Data& data) {
  // Made at the first request and reused afterwards, so that its check boxes keep the options
  // between showings.
  if (!data.Options_Dialog) data.Options_Dialog = new TMusic_Options_Dialog(QApplication::activeWindow());
  data.Options_Dialog->Show_Modal();
}

// Play, pause, stop, skip ahead and skip back; all but Play wait for a song that plays.
std::vector<app_panes::TTemplate_Button> player_buttons() {
  const int32_t base = MUSIC_PANE_BASE_CODE;
  return {{"PLAY_BUTTON", 1, base + MUSIC_PLAY, 28211, "Music\\Play_Button", "Play the song", "", 0},
          {"PAUSE_BUTTON", 1, base + MUSIC_PAUSE, 28213, "Music\\Pause_Button", "Pause the song",
           "The song is not playing", 0, false, false, true},
          {"STOP_BUTTON", 1, base + MUSIC_STOP, 28215, "Music\\Stop_Button", "Stop the song", "The song is not playing",
           0, false, false, true},
          {"FF_BUTTON", 1, base + MUSIC_SKIP_AHEAD, 28213, "Music\\Skip_Ahead_Button", "Advance song",
           "The song is not playing", 0, false, false, true},
          {"REWIND_BUTTON", 1, base + MUSIC_SKIP_BACK, 28213, "Music\\Skip_Back_Button", "Backup song",
           "The song is not playing", 0, false, false, true}};
}

// The tabbed arrangement's tool panel of the music pane's window: along the window's bottom,
// horizontal, group "Music" with its inner group "Main" holding the player buttons, as high as the
// tallest button; the window's content ends at its top. One panel for a window however often its
// pane is built again.
void add_player_panel(TVLDR_Control* pane) {
  // The classic arrangement puts these buttons on a shared toolbar in register_music_pane, so no
  // panel is made for it.
  if (app_core::Classic_UI || !app_core::Has_Command_Shell()) return;
  app_shell::TVLDR_Window* window = app_shell::Document_Window_Around(pane);
  TVLDR_Control* content = window ? window->Document_Content() : nullptr;
  if (!content) return;
  TVLDR_Control& root = window->Root_Pane();
  // Looks only at the root's direct children, by the object name set below; that name is what
  // keeps a rebuilt pane from adding a second panel.
  if (root.findChild<QWidget*>(QStringLiteral("Music_Tool_Panel"), Qt::FindDirectChildrenOnly)) return;
  auto* panel = new app_shell::TTool_Panel(&root);
  panel->setObjectName(QStringLiteral("Music_Tool_Panel"));
  panel->setFocusPolicy(Qt::NoFocus);
  panel->Set_Vertical(false);
  app_shell::Toolbar_Group(panel, "Music", "Main");
  int32_t height = 0;
  for (const app_panes::TTemplate_Button& b : player_buttons())
    if (QWidget* button = app_panes::New_Template_Button(PANE_NAME, b)) {
      height = std::max(height, int32_t(button->height()));
      app_shell::Add_Toolbar_Control(panel, button, "Music\\Main");
    }
  panel->Set_Group_Visible("", "Music", true);
  panel->Set_Group_Visible("Music", "Main", true);
  panel->resize(root.width(), height);
  panel->show();
  app_panes::Tie_Edge(&root, panel, display::Edge_Left, display::Edge_Left, nullptr);
  app_panes::Tie_Edge(&root, panel, display::Edge_Right, display::Edge_Right, nullptr);
  app_panes::Tie_Edge(&root, panel, display::Edge_Bottom, display::Edge_Bottom, nullptr);
  // The content's bottom is tied to the panel's top and not to the window, so the text ends above
  // the buttons at any window height. Realign then puts all four ties into effect.
  app_panes::Tie_Edge(&root, content, display::Edge_Bottom, display::Edge_Top, panel);
  root.Realign();
}

// The toolbar's time panel: lowered, the label filling it with "0:00:00", as high as the local
// tools and as wide as "00:00:00".
QWidget* make_time_panel() {
  auto* panel = new QFrame;
  panel->setObjectName(QStringLiteral("Time_Index"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  panel->setProperty(app_core::HELP_CONTEXT_PROPERTY, 28221);
  // This is the one shared label that show_time writes to; giving it a parent moves it into the
  // panel and does not copy it.
  QLabel* label = Music_Time_Label();
  label->setParent(panel);
  // Blue text would vanish on a blue window background, so it turns white there.
  const bool blue = panel->palette().color(QPalette::Window) == QColor(Qt::blue);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, blue ? QColor(Qt::white) : QColor(Qt::blue));
  label->setPalette(palette);
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(label);
  // A preference of zero or less means no size was set, and 20 is used.
  const int32_t height = app_core::Preferences().Toolbars_Local_Tool_Size > 0 ? app_core::Preferences().Toolbars_Local_Tool_Size : 20;
  // The width is measured with two hour digits, so the panel need not grow at ten hours. The frame
  // counts twice, and the last 2 makes up for the layout's margins of 1 on each side.
  panel->setFixedSize(label->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 2 * panel->frameWidth() + 2,
                      height);
  return panel;
}

void register_music_pane() {
  app_script::TScript_Class* script_class = app_panes::Template_Class(PANE_NAME);
  if (!script_class) return;
  app_panes::Declare_Template_Groups("Music", "Music");
  app_core::TProgram_Menu_Item* submenu = app_panes::Add_Template_Submenu("Music &Pane", 0);
  script_class->Template_Toolbar_Group = "Music";
  script_class->Has_Work_Box = script_class->Has_Key_Box = true;
  script_class->Work_Box_Help_Context = 28206;
  script_class->Key_Box_Help_Context = 28201;
  if (submenu) script_class->Menu_Item = submenu->Action();
  // The commands' names, by which a macro runs them in a music pane (EXECUTE PLAY).
  const char* const names[] = {"Play", "Pause", "Stop", "Skip_Ahead", "Skip_Back", "Playback_Options"};
  // Each name goes to the number MUSIC_PLAY + k, so the list has to follow the order of the
  // command numbers: "Play" gets MUSIC_PLAY itself, "Pause" the number after it.
  for (int32_t k = 0; k < 6; ++k) app_script::Set_User_Command_Name(*script_class, MUSIC_PLAY + k, names[k]);
  const int32_t base = MUSIC_PANE_BASE_CODE;
  // The player buttons stand on toolbar 0 in the classic arrangement; in the tabbed one each music
  // window carries them on a tool panel of its own.
  if (app_core::Classic_UI) app_panes::Add_Template_Buttons(PANE_NAME, GROUP_PATH, player_buttons());
  app_panes::Add_Template_Buttons(PANE_NAME, GROUP_PATH,
                                  {{"O_BUTTON", 1, base + MUSIC_OPTIONS, 28222, "Music\\Options_Button",
                                    "Change playback options", "", 0, false, true}});
  if (submenu)
    app_panes::Add_Submenu_Entries(
        *submenu,
        {{foundation::Msg_Play_1408(), base + MUSIC_PLAY, 28212, "Music\\Play", "Play the song", false, PANE_NAME},
         {foundation::Msg_Pause_1409(), base + MUSIC_PAUSE, 28214, "Music\\Pause", "Pause the song", false, PANE_NAME},
         {foundation::Msg_Stop_1410(), base + MUSIC_STOP, 28216, "Music\\Stop", "Stop the song", false, PANE_NAME},
         {foundation::Msg_Skip_Ahead_1412(), base + MUSIC_SKIP_AHEAD, 28218, "Music\\Skip_Ahead", "Advance song", false,
          PANE_NAME},
         {foundation::Msg_Skip_Back_1411(), base + MUSIC_SKIP_BACK, 28218, "Music\\Skip_Back", "Backup song", false,
          PANE_NAME},
         {foundation::Msg_Playback_Options_1413(), base + MUSIC_OPTIONS, 28223, "Music\\Options_Button",
          "Change playback options", false, PANE_NAME}});
  app_panes::Add_Group_Control(0, make_time_panel(), GROUP_PATH);
}

// The first work of the category (the song category when none is given) that holds songs.
int32_t first_song_work(int32_t category) {
  // The search starts at -1, before the first work. The answer is -1 when there is no song
  // category or it holds no work.
  if (category < 0) category = app_core::Category_List().Find_Kind(DK_Song_Text);
  return category >= 0 ? app_core::Next_Work_In_Category(category, -1) : -1;
}

// The "Songs" dialog asks for a song of the work (its chooser shown only when no work was given):
// false on Cancel; otherwise the chosen work and song number.
bool ask_song(int32_t& work, int32_t& key, bool work_given) {
  app_shell::TSong_Dialog dialog(QApplication::activeWindow());
  for (int32_t i = 0; i < app_core::Reference_Work_Count(); ++i)
    if (const app_core::TReference_Work_Info* info = work_info(i))
      if (info->Has_Kind(DK_Song_Text))
        dialog.RefWorks->addItem(platform::ui::toolkit_text(app_core::Reference_Work_Short_Name(i)));
  // With a single work there is nothing to choose from, so the list is disabled.
  dialog.RefWorks->setEnabled(dialog.RefWorks->count() > 1);
  dialog.Reference_Panel->setVisible(!work_given);
  dialog.Select_Reference_Work(work);
  if (dialog.Show_Modal() != app_shell::mrOk || dialog.Chosen() < 0) return false;
  // The list shows only works with songs, so its row is not a work number; the work is found again
  // by its short name, turned back from toolkit text to stored text first.
  work = app_core::Find_Reference_Work_By_Short_Name(platform::ui::stored_text(dialog.RefWorks->currentText()));
  key = song_number(work, platform::ui::stored_text(dialog.Chosen_Text()));
  return work >= 0 && key >= 0;
}

// The work and song a request names, asking for a song when it names none; false when nothing
// is to open.
bool requested_song(const app_script::TScript_Open_Record* record, int32_t category, int32_t& work, int32_t& key) {
  // A record may be null, which counts as naming neither a work nor a song. The key comes first,
  // then the title, and the user is asked only when both fail.
  work = record ? record->Reference_Work : -1;
  const bool work_given = work >= 0;
  if (work < 0) work = first_song_work(category);
  // Leaves work negative, by which the callers tell a missing work, which they log, from a
  // cancelled dialog, which they pass over in silence.
  if (work < 0) return false;
  key = record ? record->Key : -1;
  if (key < 0 && record && !record->Text.empty()) key = song_number(work, record->Text);
  if (key < 0 && !ask_song(work, key, work_given)) return false;
  return true;
}

// A new "Music" window for the work; its content pane, nullptr when none opened.
TVLDR_Control* new_music_window(int32_t work) {
  QWidget* form = app_core::Open_Window(work, MUSIC_CAPTION, MUSIC_WINDOW_KIND);
  app_core::TDocument_Window_Face* face = app_core::Document_Window_Face_Of(form);
  return face ? dynamic_cast<TVLDR_Control*>(face->Content_Pane()) : nullptr;
}

void give_song(TVLDR_Control* pane, int32_t work, int32_t key) {
  // A key outside the work's songs is stored all the same, but the pane's reference text is then
  // left alone.
  pane->Set_Pane_Reference_Work(work);
  pane->Stored_Key = key;
  const std::vector<std::string> names = song_names(work);
  if (key >= 0 && size_t(key) < names.size()) pane->Reference_Text = names[size_t(key)];
}

TVLDR_Control* open_song(app_script::TScript_Open_Record* record) {
  int32_t work = -1, key = -1;
  if (!requested_song(record, record ? record->Category : -1, work, key)) {
    if (work < 0) app_core::Log_Error("No default Hymnal");
    return nullptr;
  }
  auto* pane = record ? dynamic_cast<TVLDR_Control*>(record->Target) : nullptr;
  // A pane supplied by the record is filled where it stands. Only a window opened here is given
  // the focus and shown further down.
  const bool given = pane != nullptr;
  if (given) pane->Set_Caption_Text(MUSIC_CAPTION);
  else pane = new_music_window(work);
  if (!pane) return nullptr;
  pane->Ensure_Editor();
  // The work, key and title are set before the init script, because Build_Music_Pane starts from
  // the pane's work and Stored_Key.
  give_song(pane, work, key);
  app_script::TScript_Cell cell = app_script::No_Argument;
  app_script::Execute_Script(MUSIC_PANE_CATEGORY, app_script::Script_Init, pane, cell);
  if (!given) {
    app_core::Set_Focus_Destination(pane);
    pane->setFocusPolicy(Qt::StrongFocus);
    pane->show();
  }
  return pane;
}

TVLDR_Control* open_window(app_script::TScript_Open_Record* record) {
  const int32_t songs = app_core::Category_List().Find_Kind(DK_Song_Text);
  // The record's category wins over the song category; it also supplies the caption for the log
  // when no work is found.
  const int32_t category = record && record->Category >= 0 ? record->Category : songs;
  int32_t work = -1, key = -1;
  if (!requested_song(record, category, work, key)) {
    if (work < 0) {
      const std::string caption = category >= 0 && category < app_core::Category_List().Count()
                                      ? app_core::Category_List().Get_Item(category)->Caption
                                      : "";
      app_core::Log_Error("No default " + caption);
    }
    return nullptr;
  }
  auto* window = record ? dynamic_cast<TVLDR_Control*>(record->Target) : nullptr;
  const bool opened = window == nullptr;
  if (opened) window = new_music_window(work);
  if (!window) return nullptr;
  window->Set_Pane_Caption(app_core::Reference_Work_Name(work));
  window->Category_Index = category;
  // A kind of 0 means the record names none, and the window keeps the one it has.
  if (record && record->Data_Kind != 0) window->Data_Kind = record->Data_Kind;
  give_song(window, work, key);
  app_script::TScript_Cell cell = app_script::No_Argument;
  app_script::Execute_Script(MUSIC_WINDOW_CATEGORY, app_script::Script_Init, window, cell);
  window->Send_Size();
  if (opened) window->setVisible(true);
  return window;
}

// Whether the process runs: it exists (or belongs to another user) and has not ended as a zombie
// that no one reaped yet (a killed program whose parent went first).
bool process_runs(pid_t pid) {
  // Signal 0 delivers nothing and only tests whether the process exists. An error other than
  // ESRCH, such as a refused permission, still means that it does.
  if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  // When the state cannot be read the process counts as running, so in doubt its files are kept.
  if (!std::getline(stat, line)) return true;
  // The line looks like "42 (name) Z 1 ...". The name may itself contain brackets and blanks, so
  // the last ')' is searched for, and the state letter stands two places after it.
  const size_t name_end = line.rfind(')');
  return name_end == std::string::npos || name_end + 2 >= line.size() || line[name_end + 2] != 'Z';
}

}  // namespace

// ---- Player, time text, shuffle order, temporary files ----

void Set_Song_Player_Maker(TSong_Player_Maker maker) { player_maker() = std::move(maker); }

// Gives nullptr when no maker was set; a pane then still shows its text, and Music_Play reports
// that there is no music to play.
std::unique_ptr<TSong_Player> New_Song_Player() { return player_maker() ? player_maker()() : nullptr; }

std::string Music_Time_Text(int64_t milliseconds) {
  // Rounds up to whole seconds: 1 ms gives "0:00:01", and 3725000 ms gives 3725 seconds, which is
  // "1:02:05". Negative times count as zero.
  const int64_t seconds = (std::max<int64_t>(milliseconds, 0) + 999) / 1000;
  const int64_t hours = seconds / 3600, minutes = (seconds - 3600 * hours) / 60, rest = seconds % 60;
  auto two = [](int64_t value) { return std::string(value < 10 ? "0" : "") + std::to_string(value); };
  return std::to_string(hours) + ":" + two(minutes) + ":" + two(rest);
}

// Returns each number from 0 to count - 1 once, in random order. With a count of 3 and a first
// draw of place 1, order starts with 1 and {0, 2} are left for the next draw. A count of 0 gives
// an empty order.
std::vector<int32_t> Music_Shuffle_Order(int32_t count, std::mt19937& random) {
  std::vector<int32_t> left;
  for (int32_t i = 0; i < count; ++i) left.push_back(i);
  std::vector<int32_t> order;
  while (!left.empty()) {
    // The loop runs only while something is left, so size() - 1 cannot wrap round below zero.
    std::uniform_int_distribution<size_t> place(0, left.size() - 1);
    const size_t at = place(random);
    order.push_back(left[at]);
    left.erase(left.begin() + std::ptrdiff_t(at));
  }
  return order;
}

std::string Song_Temporary_Folder() {
  // An unset and an empty variable both lead to /tmp. The result ends in a slash, so callers can
  // append a file name directly.
  const char* folder = std::getenv("TMPDIR");
  std::string path = folder && *folder ? folder : "/tmp";
  if (path.back() != '/') path += '/';
  return path;
}

// Deletes song files left by processes that have ended. The folder has to end in a slash, since
// names are appended to it as they are.
void Remove_Orphaned_Song_Files(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, 4, "VLDR") != 0) continue;
    // Only "VLDR", one to ten digits and a dash will do: in "VLDR1234-abcdef.mid" the dash is at 8
    // and characters 4 to 7 are the process number. Any other name is left alone.
    const size_t dash = name.find('-', 4);
    if (dash == std::string::npos || dash == 4 || dash > 14) continue;
    if (name.find_first_not_of("0123456789", 4) != dash) continue;
    const long pid = std::strtol(name.substr(4, dash - 4).c_str(), nullptr, 10);
    // This process's own files are in use by its panes and are passed over.
    if (pid <= 0 || pid == long(::getpid())) continue;
    if (process_runs(pid_t(pid))) continue;
    ::unlink((folder + name).c_str());
  }
  ::closedir(dir);
}

// ---- The pane's record ----

TMusic_Pane_Data::TMusic_Pane_Data(display::TVLDR_Virtual_Editor* editor) : editor_(editor) {}

// The player lets go of the song file before it is removed. The editor is detached here because
// source_, which it reads from, is destroyed right after this body.
TMusic_Pane_Data::~TMusic_Pane_Data() {
  if (Player) Player->Close();
  Player.reset();
  remove_file(Song_File);
  remove_file(Placeholder_File);
  delete Options_Dialog.data();
  if (editor_) editor_->Virtual_Editor().Set_Data_Source(nullptr);
}

// Gives the editor the text of one song. Without an editor or a work nothing changes, and a key
// below zero sets no key range.
void TMusic_Pane_Data::Show(int32_t work, int32_t key) {
  if (!editor_ || work < 0) return;
  std::unique_ptr<display::TText_Section_Iterator> source;
  try {
    source = std::make_unique<display::TText_Section_Iterator>(work, uint8_t(DK_Song_Text));
    if (key >= 0) {
      // First and last key are the same, which limits the text to this song.
      source->Set_Key_Range(Tkey_range(uint32_t(key), uint32_t(key)));
      source->Set_Key(uint32_t(key));
    }
  } catch (const std::exception& error) {
    Log(std::string("Music: the song's text cannot be shown: ") + error.what());
    return;
  }
  // The editor is switched to the new source before the assignment destroys the old one, so it
  // does not hold a pointer to a deleted iterator. If building the source failed above, the old
  // text stays.
  editor_->Virtual_Editor().Set_Data_Source(source.get());
  source_ = std::move(source);
  editor_->update();
}

// Doubles as the test for a music pane: a null pane, a pane without a record and one with another
// kind of record all give nullptr.
TMusic_Pane_Data* Music_Pane_Data(TVLDR_Control* pane) {
  return pane ? dynamic_cast<TMusic_Pane_Data*>(pane->Pane_Data.get()) : nullptr;
}

TMusic_Window_Data* Music_Window_Data(TVLDR_Control* window) {
  return window ? dynamic_cast<TMusic_Window_Data*>(window->Pane_Data.get()) : nullptr;
}

// ---- Building ----

void Build_Music_Pane(TVLDR_Control* pane) {
  pane->Set_Script_Name(PANE_NAME);
  pane->setProperty(app_core::HELP_CONTEXT_PROPERTY, MUSIC_PANE_HELP_CONTEXT);
  if (pane->Category_Index < 0)
    if (TVLDR_Control* parent = pane->Parent_Pane()) pane->Category_Index = parent->Category_Index;
  display::TVLDR_Virtual_Editor* editor = pane->Ensure_Editor();
  if (pane->Work_Index() < 0) pane->Set_Pane_Reference_Work(first_song_work(pane->Category_Index));
  // The old record has to go before the new one is shown. Its destructor clears the editor's data
  // source, so destroying it at the assignment below would wipe out the source that Show has just
  // set.
  pane->Pane_Data.reset();
  auto owned = std::make_unique<TMusic_Pane_Data>(editor);
  // Stays valid after the move below, which hands over the pointer and leaves the record where it
  // is.
  TMusic_Pane_Data& data = *owned;
  data.Player = New_Song_Player();
  data.Show(pane->Work_Index(), pane->Stored_Key);
  pane->Pane_Data = std::move(owned);
  app_panes::Bind_Template_Commands(*pane, MUSIC_PANE_BASE_CODE,
                                    {app_script::Script_Done, app_script::Script_Focus, SCRIPT_DEFOCUS,
                                     app_script::Script_Set_Reference, SCRIPT_NEXT_REFERENCE,
                                     SCRIPT_PREVIOUS_REFERENCE});
  if (editor) editor->Virtual_Editor().Set_Translator(new display::TKey_Translator);
  if (pane->Data_Kind == 0) pane->Data_Kind = DK_Song_Text;
  if (app_core::Stands_In_Window(pane)) app_core::Set_Focus_Destination(editor ? static_cast<QWidget*>(editor) : pane);
  const std::vector<std::string> names = song_names(pane->Work_Index());
  if (pane->Stored_Key >= 0 && size_t(pane->Stored_Key) < names.size())
    pane->Reference_Text = names[size_t(pane->Stored_Key)];
  add_player_panel(pane);
  // Nothing plays yet, so only Play is left available. load_song then fetches the music without
  // starting it.
  enable_player_commands(pane, false);
  load_song(pane, data);
  update_navigation(pane);
}

void Build_Music_Window(TVLDR_Control* window) {
  window->Set_Script_Name("Music Window");
  auto owned = std::make_unique<TMusic_Window_Data>();
  TMusic_Window_Data& data = *owned;
  window->Pane_Data = std::move(owned);
  TVLDR_Control* music = window->Add_Editor_Child(window->Work_Index(), "");
  // The child takes over the window's work, key and title before its init script runs, as that
  // script builds the pane from them.
  music->Category_Index = window->Category_Index;
  music->Set_Pane_Reference_Work(window->Work_Index());
  music->Stored_Key = window->Stored_Key;
  music->Reference_Text = window->Reference_Text;
  app_script::TScript_Cell cell = app_script::No_Argument;
  app_script::Execute_Script(MUSIC_PANE_CATEGORY, app_script::Script_Init, music, cell);
  data.Music_Pane = music;
  // The second pane is optional: without a default Bible, Bible_Pane stays empty and Tie_Partners
  // is passed a null partner.
  const int32_t bible_work = app_core::Default_Bible();
  if (bible_work >= 0) {
    TVLDR_Control* bible = window->Add_Editor_Child(bible_work, "");
    bible->Category_Index = app_core::Category_List().Find_Kind(foundation::DK_Bible);
    cell = app_script::No_Argument;
    app_script::Execute_Script(app_panes::BIBLE_PANE_CATEGORY, app_script::Script_Init, bible, cell);
    data.Bible_Pane = bible;
  }
  display::TVLDR_Splitter* splitter = app_panes::New_Partner_Splitter(window, true);
  data.Splitter = splitter;
  app_panes::Tie_Partners(window, music, data.Bible_Pane.data(), splitter);
  splitter->show();
  app_panes::Bind_Template_Commands(*window, MUSIC_WINDOW_BASE_CODE,
                                    {app_script::Script_Done, SCRIPT_SIZE, SCRIPT_CHILD_REFERENCE_WORK_CHANGE});
  window->Renew_Constraints();
  if (app_core::Stands_In_Window(window) && music->Editor()) app_core::Set_Focus_Destination(music->Editor());
}

// ---- The commands ----

void Music_Play(TVLDR_Control* pane) {
  TMusic_Pane_Data* data = Music_Pane_Data(pane);
  if (!data) return;
  // No tick should look at the player while it is being started; the timer is started again once
  // the song plays.
  if (music_timer) music_timer->stop();
  // Playing stays true during a pause, so resuming goes on with the order already drawn. An order
  // that is used up counts as none.
  if (!data->Playing && options_checked(*data, true)) {
    if (data->Has_Shuffle_Order && data->Shuffle_Order.empty()) data->Has_Shuffle_Order = false;
    if (!data->Has_Shuffle_Order) {
      std::mt19937 random = clock_seeded();
      data->Shuffle_Order = Music_Shuffle_Order(int32_t(song_names(pane->Work_Index()).size()), random);
      // The current song is about to play, so it is taken out and does not come up again in this
      // round.
      std::erase(data->Shuffle_Order, data->Current_Key);
      data->Has_Shuffle_Order = true;
    }
  }
  // A missing player and a refusal to play are treated alike. The user sees a message only if
  // load_music noted a reason; a song without music is just logged.
  if (!data->Player || !data->Player->Play()) {
    Log("Music: " + pane->Pane_Reference_Text() + " has no music to play");
    // A song whose music is damaged is refused with a word to the user, not in silence.
    if (!data->Music_Refusal.empty())
      warn("The music of \"" + pane->Pane_Reference_Text() + "\" cannot be played: " + data->Music_Refusal + ".",
           MUSIC_PLAY_HELP);
    return;
  }
  Log("Music: playing " + pane->Pane_Reference_Text() + " (" + Music_Time_Text(data->Player->Length()) + ") from " +
      Music_Time_Text(data->Player->Position()));
  data->Playing = true;
  enable_player_commands(pane, true);
  timer_pane = pane;
  if (music_timer) music_timer->start();
}

void Music_Pause(TVLDR_Control* pane) {
  TMusic_Pane_Data* data = Music_Pane_Data(pane);
  // Playing is left true on purpose for Music_Play, which by that tells a paused song from a
  // stopped one.
  if (data && data->Player) data->Player->Pause();
}

void Music_Stop(TVLDR_Control* pane) {
  TMusic_Pane_Data* data = Music_Pane_Data(pane);
  if (!data) return;
  // Done here as well as in end_of_song, because that function returns early while a caret-moved
  // script runs and the music has to stop even then.
  if (data->Player) data->Player->Stop();
  data->Playing = false;
  end_of_song(pane, *data, false);
  if (pane == timer_pane.data()) show_time(0);
}

void Music_Skip(TVLDR_Control* pane, bool ahead) {
  TMusic_Pane_Data* data = Music_Pane_Data(pane);
  // A negative position means there is no place to skip from.
  if (!data || !data->Player || data->Player->Position() < 0) return;
  const int64_t position = data->Player->Position();
  const int64_t target = ahead ? position + MUSIC_SKIP : std::max<int64_t>(0, position - MUSIC_SKIP);
  // A skip that reaches or passes the end finishes the playing without going on to another song,
  // even with repeat or shuffle ticked. A skip back stops at zero.
  if (ahead && target >= data->Player->Length()) {
    end_of_song(pane, *data, false);
    return;
  }
  data->Player->Seek(target);
  // A skip during a pause sets the music going again. The tick after it brings the label up to
  // date without waiting for the timer.
  if (!data->Player->Is_Playing()) data->Player->Play();
  Music_Timer_Tick();
}

// Shows the position of timer_pane's song and notices its end. The timer rests during the work,
// because going on to the next song can open a message box, whose event loop would otherwise
// deliver further ticks in the middle of it.
void Music_Timer_Tick() {
  if (!music_timer || !music_timer->isActive()) return;
  music_timer->stop();
  TVLDR_Control* pane = timer_pane.data();
  TMusic_Pane_Data* data = Music_Pane_Data(pane);
  // Leaves the timer stopped when there is nothing to follow; Play or a new focus starts it again.
  if (!data || !data->Player || data->Player->Position() < 0) return;
  const int64_t position = data->Player->Position();
  show_time(position);
  if (position >= data->Player->Length()) end_of_song(pane, *data, true);
  music_timer->start();
}

// Made on first use, and made anew if the toolbar that held it deleted the old one.
QLabel* Music_Time_Label() {
  if (!time_label) {
    time_label = new QLabel(QStringLiteral("0:00:00"));
    time_label->setObjectName(QStringLiteral("Time_Label"));
  }
  return time_label;
}

QTimer* Music_Timer() { return music_timer; }

// ---- The templates ----

TMusic_Pane_Template::TMusic_Pane_Template() : TPane_Template(PANE_NAME, MUSIC_PANE_BASE_CODE) {}

bool TMusic_Pane_Template::Register(app_script::TScript_Cell&) {
  register_music_pane();
  return true;
}

bool TMusic_Pane_Template::Build(app_script::TScript_Control* control) {
  if (auto* pane = dynamic_cast<TVLDR_Control*>(control)) Build_Music_Pane(pane);
  return true;
}

bool TMusic_Pane_Template::Free_Pane_Data(app_script::TScript_Control* control) {
  auto* pane = dynamic_cast<TVLDR_Control*>(control);
  // A closing pane must not stay the target of the timer or of commands passed on through
  // music_pane_of.
  if (pane && pane == timer_pane.data()) {
    if (music_timer) music_timer->stop();
    timer_pane = nullptr;
  }
  if (Music_Pane_Data(pane)) pane->Pane_Data.reset();
  return true;
}

bool TMusic_Pane_Template::Handle(int32_t number, app_script::TScript_Control* control,
                                  app_script::TScript_Cell& cell) {
  switch (number) {
    case 3: case 14: return true;
    // For this script the cell carries the address of the open record; a cell of zero becomes a
    // null record, which open_song accepts.
    case app_script::Script_Open: open_song(reinterpret_cast<app_script::TScript_Open_Record*>(cell)); return true;
    default: break;
  }
  // The fallback pane serves the player commands only. Focus and song changes below look at the
  // control itself, so that an event of another control does not act on the last music pane.
  TVLDR_Control* pane = music_pane_of(control);
  TMusic_Pane_Data* data = Music_Pane_Data(pane);
  switch (number) {
    case app_script::Script_Focus:
      if (auto* own = dynamic_cast<TVLDR_Control*>(control); Music_Pane_Data(own)) {
        timer_pane = own;
        if (music_timer) music_timer->start();
      }
      // The built-in handling runs for its effect; "|| true" reports the script as handled
      // whatever it returns.
      return Run_Built_In(number, control, cell) || true;
    case SCRIPT_DEFOCUS:
      if (music_timer) music_timer->stop();
      return Run_Built_In(number, control, cell) || true;
    case app_script::Script_Set_Reference: {
      auto* own = dynamic_cast<TVLDR_Control*>(control);
      TMusic_Pane_Data* own_data = Music_Pane_Data(own);
      if (!own_data) return Run_Built_In(number, control, cell) || true;
      // With no change of song the built-in handling is skipped as well. Otherwise it runs after
      // the load, and the navigation is brought up to date last.
      if (!load_song(own, *own_data)) return true;
      Run_Built_In(number, control, cell);
      update_navigation(own);
      return true;
    }
    case SCRIPT_NEXT_REFERENCE:
    case SCRIPT_PREVIOUS_REFERENCE: {
      auto* own = dynamic_cast<TVLDR_Control*>(control);
      TMusic_Pane_Data* own_data = Music_Pane_Data(own);
      if (!own_data) return true;
      const app_core::TReference_Work_Info* info = work_info(own->Work_Index());
      const std::vector<std::string> sorted = info ? info->Sorted_Song_Names() : std::vector<std::string>();
      // Moves through the sorted titles, the same list update_navigation uses to turn these
      // commands on and off. At either end, or with an unknown title, nothing happens.
      auto found = std::find(sorted.begin(), sorted.end(), own->Pane_Reference_Text());
      if (found == sorted.end()) return true;
      if (number == SCRIPT_NEXT_REFERENCE && found + 1 != sorted.end()) set_song(own, *own_data, *(found + 1));
      if (number == SCRIPT_PREVIOUS_REFERENCE && found != sorted.begin()) set_song(own, *own_data, *(found - 1));
      return true;
    }
    case MUSIC_PLAY: Music_Play(pane); return true;
    case MUSIC_PAUSE: Music_Pause(pane); return true;
    case MUSIC_STOP: Music_Stop(pane); return true;
    case MUSIC_SKIP_AHEAD: Music_Skip(pane, true); return true;
    case MUSIC_SKIP_BACK: Music_Skip(pane, false); return true;
    case MUSIC_OPTIONS:
      if (data) show_options(*data);
      return true;
    default: return false;
  }
}

TMusic_Window_Template::TMusic_Window_Template() : TPane_Template("Music Template", MUSIC_WINDOW_BASE_CODE) {}

// The window's registration is its class alone.
bool TMusic_Window_Template::Register(app_script::TScript_Cell&) { return true; }

bool TMusic_Window_Template::Build(app_script::TScript_Control* control) {
  if (auto* window = dynamic_cast<TVLDR_Control*>(control)) Build_Music_Window(window);
  return true;
}

bool TMusic_Window_Template::Handle(int32_t number, app_script::TScript_Control* control,
                                    app_script::TScript_Cell& cell) {
  switch (number) {
    case 3: case 14: return true;
    case app_script::Script_Open: open_window(reinterpret_cast<app_script::TScript_Open_Record*>(cell)); return true;
    default: break;
  }
  auto* window = dynamic_cast<TVLDR_Control*>(control);
  TMusic_Window_Data* data = Music_Window_Data(window);
  // A window without a music record leaves the script to others by answering false.
  if (!data) return false;
  switch (number) {
    case SCRIPT_SIZE:
      app_panes::Fit_Partner_Splitter(window, data->Splitter.data());
      window->Renew_Constraints();
      return true;
    case SCRIPT_CHILD_REFERENCE_WORK_CHANGE:
      // The caption names the song pane's work, which may have changed since the window was
      // opened.
      if (data->Music_Pane) window->Set_Pane_Caption(app_core::Reference_Work_Name(data->Music_Pane->Work_Index()));
      return true;
    default: return false;
  }
}

void Start_Music_Pane() {
  // Runs before this process has made any song files, so only leftovers of earlier runs are looked
  // for.
  Remove_Orphaned_Song_Files(Song_Temporary_Folder());
  music_timer = new QTimer;
  // One tick a second suits a display in whole seconds. The timer is not started here; that is
  // left to Play and to the focus.
  music_timer->setInterval(1000);
  QObject::connect(music_timer.data(), &QTimer::timeout, [] { Music_Timer_Tick(); });
  pane_template = std::make_unique<TMusic_Pane_Template>();
  pane_template->Start();
  window_template = std::make_unique<TMusic_Window_Template>();
  window_template->Start();
  app_shell::Set_Credits_Tune_Player(play_credits_tune);
}

// The credits lose their player function first, then the templates go, and the timer and label
// last. Deleting through the QPointers also sets them to null, so a later tick or time display
// does nothing.
void Finish_Music_Pane() {
  app_shell::Set_Credits_Tune_Player(nullptr);
  window_template.reset();
  pane_template.reset();
  delete music_timer.data();
  delete time_label.data();
  timer_pane = nullptr;
}

}  // namespace app_dialogs
