#pragma once
// The global commands the shell carries out with the main window's parts, registered with the one
// executor of the global commands (app_script/global_commands.h) while the main window lives:
//
//   1, 157       exit: the main window closes; while the program is already shutting down,
//                every document window is closed as for 172 and then freed.
//   11           the current tab closes (tabbed arrangement), else the window of the pane that
//                sent the command (the current pane's without one), through its MDI sub-window.
//   5, 12, 252   the window list at the end of the Window menu (window_menu_list.h); 5 also
//                enables the window commands that depend on the number of open windows.
//   192-201      the "Select Window" choice of all windows, and window n - 193 of the list.
//   13, 156, 217 help for the information panel (data 1) or the current pane: the outermost pane
//                with a help context above it is asked for its help (Script_Help); without a
//                pane the help contents.
//   67           information lookup of the current pane's selected word (information_lookup.h):
//                a list of the works that know it, "Information on <word>", and the chosen
//                work opened at that word (dictionary window for kind 10, encyclopedia 11).
//   162          clearing the clipboard; more than one appended item asks first while
//                "Clipboard\Confirm multiple clear" is on.
//   163          the current pane's selected text handed to the desktop's mail program as the
//                body of a "mailto:" address through xdg-email; without it, or when it fails,
//                message 69 "Error sending mail" (help context 3906). Nothing is sent here.
//   172          close all windows; the window commands are turned off first
//                (Disable_Window_Commands), as they are by 5 when no window is open.
//   214          the reading-plan program, "lectoplan" in the program's folder.
//   232, 264     the reference-work manager and the tutorial program are not part of this
//                system: message 396 "Not available" naming the program (help context 3906 for
//                neither; 0).
//   240          the bookmark list: a bookmark chosen is opened (Open_Bookmark).
//   241          a bookmark at the current content pane's place (Bookmark_Place_Of_Pane), asked
//                for through the add dialog; nothing when that pane shows no work in an editor.
//   276          the watch of the reference-work folders (reference_folder_watch.h).
// The message log gets one line per action carried out ("Global command N: ...").
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app_shell {

class TVLDR_Main_Form;

// What the libraries above the shell may put in place of the plain choosers used here.
// The place a new bookmark is asked for: what the add dialog shows and the entry's numbers.
struct TBookmark_Place {
  std::string Work_Name;
  std::string Key_Text;
  std::string Default_Name;
  int32_t Kind = 0;
  int32_t Key = 0;
  int32_t Position = 0;
  int32_t Offset = 0;
};

struct TGlobal_Action_Hooks {
  // The "Bookmarks" dialog: the chosen bookmark's name; false when cancelled.
  std::function<bool(std::string& name)> Choose_Bookmark;
  // The add-bookmark dialog for the place (it stores the entry itself).
  std::function<void(const TBookmark_Place& place)> Add_Bookmark;
};
TGlobal_Action_Hooks& Global_Action_Hooks();

// Registers the executor and the actions for the form; Remove takes them back.
void Install_Global_Actions(TVLDR_Main_Form& form);
void Remove_Global_Actions();

// Opens the bookmark of that name from the bookmark list (its fields: name, work name, key kind,
// key, key text, extra value): a work not in the catalogue gives message 417 "Reference Work is
// not available!" (help context 3980), key kind 0 message 1549 "This bookmark is invalid" (help
// context 3982); otherwise the work opens at the key in a new window. False when nothing opened.
bool Open_Bookmark(const std::string& name);

// The bookmark place of a pane whose content is an editor over a work: the work's full name, the
// key's reference text, the default name message 117 ("Bookmark |", "|" the number of bookmarks
// plus one), the pane's kind and key, and the caret's place in the editor (0 and 0 for a Bible).
// False for a pane without an editor or without a work.
bool Bookmark_Place_Of_Pane(QWidget* pane, TBookmark_Place& place);

// The "mailto:" address whose body is the text (UTF-8; no recipient, no subject).
QString Mail_Address(const QString& body);
// Hands the text (Windows-1252) to xdg-email; false when the program is missing or failed.
bool Send_Mail_Text(const std::string& text);

// The commands that act on a document window's pane, turned off when no window is left (close
// all, 172, and the windows-changed command, 5, without windows): print article (87) and print
// selection (88) and add bookmark (241) on every program control and tool set, and the selection
// commands. A window's pane turns them on again when it is activated.
void Disable_Window_Commands();

// The commands that follow the number of open document windows (5, and once at start-up before
// any window has opened): close and close all (11, 172), print default and print choice
// (152, 250) with any window; previous and next window (168, 169) with two or more; cascade and
// tile (159, 160) in the MDI arrangement; without a window also copy, find, find next and save
// as source (173, 181, 182, 52) and the window commands (Disable_Window_Commands) go off.
void Set_Window_Count_Commands(int32_t count, bool mdi_frame);

// 146 (explore mode), 147 (focus mode) and 151 (the other mode): sets "Rabbit Trail" (explore
// mode: a hit or link opens a window of its own; focus mode: into the tab's right-hand panel),
// saves it, checks command 151 while explore mode is on and shows the mode on the explore/focus
// button of main toolbar 1. Other numbers change nothing.
void Set_Explore_Mode(int32_t number);

// The names of the fields of every bookmark entry of the packed list, in list order.
std::vector<std::vector<std::string>> Bookmark_Entries(const std::string& list);

}  // namespace app_shell
