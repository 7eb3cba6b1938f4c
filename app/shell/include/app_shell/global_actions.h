#pragma once
// The global commands the shell carries out with the main window's parts, registered with the one
// executor of the global commands (app_script/global_commands.h) while the main window lives:
//
//   1, 157       exit: the main window closes; while the program is already shutting down,
//                every document window is closed as for 172 and then freed.
//   11           the current tab closes (tabbed arrangement), else the window of the pane that
//                sent the command (the current pane's without one), through its MDI sub-window.
//   5, 12, 252   the window list at the end of the Window menu (window_menu_list.h); 5 brings
//                everything that follows the number of open windows up to date: commands,
//                menus, the keep-maximised mark, the welcome page and the local toolbars
//                (windows_changed.h).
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
//   40, 41       the current pane's key box or work box takes the focus.
//   191          the popup area of the current pane's window shown or hidden (checked while shown).
//   212, 266     help for the help context of the control in the data (Control_Help_Context).
//   158          the about box, modal.
//   185-189      text alignment 0 to 4 for the information panel (data 1) or the current pane:
//                its content control is told (Set_Alignment), then the pane runs Alignment (36).
//   153          the tabbed arrangement's left panel shown or hidden.
//   260          the "Execute macro commands" dialog, made on first use, modeless, kept.
//   159-161      cascade, tile, arrange the minimised windows (MDI arrangement only).
//   168, 169     the window before or after the active one in the window list.
//   203          the error file in a "Startup Error Log" list (Show_Error_Log).
//   239, 244,    "Clipboard\Append", "Clipboard\Confirm multiple clear", "ZereRuzod" turned over,
//   251          saved and their items checked (Toggle_Option_Command).
//   261, 267     the maker's web site and its exchange site through the desktop's opener.
//   276          the watch of the reference-work folders (reference_folder_watch.h).
//   164, 165,    the status bar, a main toolbar or a local toolbar docked on an edge
//   176-179,     (dock_commands.h).
//   207-210
//   15           a page of the Preferences dialog applied (apply_preferences.h).
//   167, 259     the close question and the way back to the calling program (confirm_exit.h).
//   8            the focus flag cleared (the form's No_Refocus) and the paste commands updated.
//   2            the main form's install (Install_Main_Form).
// The message log gets one line per action carried out ("Global command N: ...").
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QDialog;
class QObject;
class QMdiArea;

namespace app_script {
class TMacro_Dialog;
}

namespace app_shell {

class TVLDR_Main_Form;
class TAbout_Box;
class TSelect_Window_Dialog;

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
  // A look at the about box once it is shown (a test answers it there).
  std::function<void(TAbout_Box& box)> About_Box_Shown;
  // A look at the "Select Window" dialog of 192 once it is shown (a test answers it there).
  std::function<void(TSelect_Window_Dialog& dialog)> Select_Window_Shown;
};
TGlobal_Action_Hooks& Global_Action_Hooks();

// Global command 2 for the form: once (while its Install_Pending is set), for the install record
// of this form, the central control's Close_Window (11), Windows (5) and Sibling_Focus_Change (12)
// are bound to the global commands 167, 5 and 12. Any other call does nothing. The menus,
// toolbars and templates are built by the form's own creation.
void Install_Main_Form(TVLDR_Main_Form& form, std::intptr_t data);
// Registers the executor and the actions for the form; Remove takes them back.
void Install_Global_Actions(TVLDR_Main_Form& form);
void Remove_Global_Actions();
// The start's preferences taken over by the form once they are loaded (Apply_Start_Preferences of
// apply_preferences.h), with the line "Preferences applied at the start: ..." in the message log.
void Take_Start_Preferences(TVLDR_Main_Form& form);

// Opens the bookmark of that name from the bookmark list (its fields: name, work name, key kind,
// key, key text, extra value): a work not in the catalogue gives message 417 "Reference Work is
// not available!" (help context 3980), key kind 0 message 1549 "This bookmark is invalid" (help
// context 3982); otherwise the work opens at the key in a new window. False when nothing opened.
bool Open_Bookmark(const std::string& name);

// The bookmark place of a pane whose content is an editor over a work: the work's full name, the
// key's reference text, the default name message 117 ("Bookmark |", "|" the number of bookmarks
// plus one), the pane's kind and key, and the caret's place in the editor (0 and 0 for a Bible).
// A pane that shows footnotes gives the footnote the caret stands in: kind 13 with the footnote's
// number as key, message 1341 ("Footnote for $1", $1 the reference of the key whose footnotes are
// shown) as reference text and as the name while no bookmark has that name (else message 117).
// False for a pane without an editor or without a work, and for footnotes with none at the caret.
bool Bookmark_Place_Of_Pane(QWidget* pane, TBookmark_Place& place);

// The "mailto:" address whose body is the text (UTF-8; no recipient, no subject).
QString Mail_Address(const QString& body);
// Hands the text (Windows-1252) to xdg-email; false when the program is missing or failed.
bool Send_Mail_Text(const std::string& text);

// The commands that act on a document window's pane, turned off when no window is left (close
// all, 172, and the windows-changed command, 5, without windows): the menus that serve windows
// hidden (Show_Window_Menus), the File menu's "Print" item disabled, print article (87) and print
// selection (88) and add bookmark (241) on every program control and tool set, and the selection
// commands. A window's pane turns them on again when it is activated; 5 shows the menus again.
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

// The addresses 261 and 267 open.
inline constexpr const char* MAKER_WEB_SITE = "https://www.larkmoor.com/";
inline constexpr const char* MAKER_EXCHANGE_SITE = "https://exchange.larkmoor.com/";
// 261 and 267: the site handed to the program starter (the desktop's opener), in the program's
// folder. Other numbers change nothing.
void Open_Maker_Site(int32_t number);

// 239 (append mode), 244 (confirm a multiple clear) and 251 (automatic highlighting): the option
// is turned over, saved, and the command checked as it now stands; 251 then has every window
// reload (VLDR_Message_Reload_All). Other numbers change nothing.
void Toggle_Option_Command(int32_t number);

// The help context of a control: a speed button's own, else the widget's or menu item's help
// context property; 0 for none (a null control too).
int32_t Control_Help_Context(QObject* control);

// 158: the about box, modal over the owner; true when closed with OK. Without a screen (the
// offscreen platform) and without About_Box_Shown it is not shown.
bool Show_About_Box(QWidget* owner);

// 260: the "Execute macro commands" dialog, made over the owner on the first call and kept for
// the run (Remove_Global_Actions frees it); shown modeless and brought to the front.
app_script::TMacro_Dialog& Show_Macro_Commands_Dialog(QWidget* owner);

// 159 cascades, 160 tiles the area's windows (side by side when vertical, Tile_Windows), 161 lines
// its minimised windows up along the bottom edge in creation order. Other numbers change nothing.
void Arrange_Document_Windows(QMdiArea& area, int32_t number, bool vertical = true);

// 203: the error file's lines in a modeless list captioned message 483 "Startup Error Log" over
// the owner; a file that cannot be read gives message 177 (help context 3903) and nullptr.
QDialog* Show_Error_Log(QWidget* owner);

// The names of the fields of every bookmark entry of the packed list, in list order.
std::vector<std::vector<std::string>> Bookmark_Entries(const std::string& list);

}  // namespace app_shell
