#pragma once
// The Preferences dialog: a tree on the left with one node per page and, under it, one node per
// captioned group of the page; the chosen page on the right; Save (OK), Cancel and Help below.
// Caption message 207 "Preferences". The pages, in the tree's order: "Preferences", "Default
// Reference Works", "Scrolling", "Abbreviations", "Advanced", "Fonts/Colors", "Reference works"
// (the second, sixth and seventh: app_dialogs/work_preference_pages.h).
//
// The "Advanced" page (message 564) holds the group "Window Crossreferences" (message 608, label
// 609 "New window"): one check box per registered window class in registry order (the class's
// index as its tag, its name as caption, help context 133), in two columns at 8 and 117 from a
// first row at 40, each row 5 pixels below the one before; the boxes of the interlinear, map,
// photo and timeline classes are shown disabled. "All" checks every box. Each box shows whether its
// class opens a window of its own (app_shell::Stored_New_Window_Flag); Save stores every box
// (app_shell::Store_New_Window_Flag), so the next open follows it. Cancel stores nothing.
//
// The first page, "Preferences" (message 1390), holds the groups Clipboard, Tiling, Hints,
// Application, Search Defaults, Window sizes (the sizes of every window and of Bible windows),
// Study Notes, Footnotes and Toolbars; the "Scrolling" page (1392) how the scroll keys move in
// Bibles and articles (the editors' indirect commands follow at once). The "Advanced" page also
// holds "Status Bar" (607) with "Enabled" and "Top" and "Bottom" ("Status bar\Enabled",
// "Status bar\Position" 1 or 2). Each control is named as the preference table names it, and
// shows the option the table binds to it (app_core/preference_options.h). A position with no
// button checked reads back as the last one (4 for a toolbar, 2 for the status bar).
//
// Save stores the preferences the pages show, and no other (TPreferences::Save_Options), applies
// every option (the hint timings and scroll keys at once) and then has the main window take pages
// 2 and 3 over (global command 15 with the page as its data, app_shell/apply_preferences.h). The
// pages scroll when the screen is too small for them; choosing a group's node scrolls to it.
//
// Global command 166 opens the dialog modally at its first page (Start_Preferences_Dialog
// registers it, and the start's hidden pass, Take_Old_Preferences; Finish takes both back).
#include <QCheckBox>
#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app_core/preference_options.h"
#include "app_dialogs/abbreviations_page.h"
#include "app_dialogs/interlinear_options.h"
#include "app_dialogs/work_preference_pages.h"
#include "app_shell/dialog.h"
#include "app_shell/vldr_dialog.h"

class QBoxLayout;
class QPushButton;

namespace app_core {
class TPreferences;
}
class QStackedWidget;
class QTreeWidget;

namespace app_dialogs {

// The page with the new-window boxes.
class TAdvanced_Options : public app_shell::TVLDR_Dialog {
 public:
  explicit TAdvanced_Options(QWidget* parent = nullptr);

  // The boxes from the stored preferences, and back.
  void Load_New_Windows();
  void Save_New_Windows();

  app_shell::TVLDR_Group* Status_Bar = nullptr;
  app_shell::TVLDR_Group* Window_Crossreferences = nullptr;
  QPushButton* All_New_Windows = nullptr;
  // One per window class; the class's index is the box's "tag" property.
  std::vector<QCheckBox*> New_Window_Boxes;
};

// The first page (above).
class TBasic_Options : public app_shell::TVLDR_Dialog {
 public:
  explicit TBasic_Options(QWidget* parent = nullptr);
};

// The page of the scroll keys.
class TScrolling_Options : public app_shell::TVLDR_Dialog {
 public:
  explicit TScrolling_Options(QWidget* parent = nullptr);
};

// An edit box for a non-negative decimal number: of the characters typed it takes digits,
// backspace and one "."; any other is refused with a beep (counted in Refused).
class TReal_Edit : public QLineEdit {
 public:
  explicit TReal_Edit(QWidget* parent = nullptr);
  int32_t Refused = 0;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The controls of a page from the preferences (named as the preference table names them, the
// window-size groups by kind), and back into the preferences. A hint delay whose text is no number
// leaves its option as it is. Preference_Paths_Shown: the persistence names of the options whose
// controls the page holds.
// Values given in `outside` stand for the options that live outside the preferences.
void Fill_Preference_Controls(QWidget& page, const app_core::TPreferences& preferences,
                              const std::map<std::string, app_core::TOption_Value>* outside = nullptr);
void Read_Preference_Controls(const QWidget& page, app_core::TPreferences& preferences);
std::vector<std::string> Preference_Paths_Shown(const QWidget& page);
// The hidden window-size groups of the kinds the first page has none for (Book, Commentary, ...,
// Max), on the advanced page; a settings file does not carry them (their groups' property
// kNot_Carried).
void Add_Window_Size_Groups(QWidget& page);
inline constexpr const char* kNot_Carried = "not_carried";
// The advanced page's groups above (below false) or below its status bar and new-window groups.
void Add_Advanced_Groups(QWidget& page, QBoxLayout& layout, bool below);

class TPreferences_Dialog : public app_shell::TDialog {
 public:
  explicit TPreferences_Dialog(QWidget* parent = nullptr);

  // Registers a page under its title: a tree node for it and one for each of its visible
  // captioned groups; what the page reports as a change of data every page hears.
  void Add_Preference_Page(app_shell::TVLDR_Dialog* page, const QString& title);
  // Message 207 "Preferences", or 1264 "Preferences for $1" with the user name given; " - " and
  // the title follow a title (the chosen group's caption or page's title).
  void Set_Caption(const std::string& title);
  // Shows the page of the tree's n-th top-level node.
  void Show_Page(int32_t index);

  // The settings file: one line "Page\Group\Control=value" for each check box, radio button
  // ("X" or one blank), edit box, drop-down list (their text) and number (decimal) of the pages,
  // the names' "_" as blanks, lines ended by CR LF in Windows-1252; written beside the file and
  // renamed over it once on the disk. False, after message 170, when it cannot be written.
  bool Save_Settings_File(const std::string& file_name);
  // Puts the values of such a file into the pages' controls (in force once the dialog is saved);
  // lines of unknown pages or controls are passed over. A file that cannot be read: message 176;
  // a damaged one (not text, a line without "=", a number that is none): message 178 and no
  // control changes. False in both cases.
  bool Restore_Settings_File(const std::string& file_name);
  // Once per user name (until the configuration store's flag "Software\Larkmoor\Veldaro\Registry
  // Converted" is set): the settings file an older version kept for the user (Old_Preferences_File
  // over the PATH option and the reference works' folder) restored into the pages. True when read.
  bool Convert_Old_Preferences();
  // Shows the built-in defaults in every page (nothing changes before the dialog is saved); the
  // pages that keep their own data take their stored values again.
  void Reset_To_Defaults();

  QTreeWidget* Preference_Tree = nullptr;
  QStackedWidget* Preference_Panel = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* Help_Button = nullptr;
  // "Backup settings to a file", "Restore from backed-up settings", "Reset to original settings".
  QPushButton* Save_Button = nullptr;
  QPushButton* Restore_Button = nullptr;
  QPushButton* Reset_Button = nullptr;
  TBasic_Options* Basic = nullptr;
  TScrolling_Options* Scrolling = nullptr;
  TBible_Abbreviations_Page* Abbreviations = nullptr;
  TAdvanced_Options* Advanced = nullptr;
  TDefault_References_Dialog* Default_References = nullptr;
  TFont_Color_Dialog* Font_Color = nullptr;
  TReference_Work_Manager_Dialog* Reference_Works = nullptr;
  // The interlinear layout's and the Strong's dictionary layout's options ("Interlinear",
  // "Strongs"), the last two pages.
  TInterlinear_Options* Interlinear_Page = nullptr;
  TInterlinear_Options* Strongs_Page = nullptr;

  // The pages, in the tree's order.
  std::vector<app_shell::TVLDR_Dialog*> Pages() const;

 private:
  void Add_Settings_Buttons(QBoxLayout& layout);
};

// The pages that keep their own data take it (abbreviations, reference works, default reference
// works, fonts and colours).
void Load_Own_Pages(TPreferences_Dialog& dialog);

// Makes the dialog, loads its pages, shows it modally at its first page; on Save stores what the
// pages show. True when saved.
bool Edit_Preferences();
// The dialog's hidden pass at the start, after the preferences were loaded: when the user named on
// the command line has an older settings file that was never taken over (the flag "Registry
// Converted" unset), the dialog is built without being shown, filled, the file read into its
// pages, and what they then show read back and applied. True when a file was taken over. Without
// such a file the pass would read back what it filled, so it is not made.
bool Take_Old_Preferences();

// The old per-user settings file: FOLDER/USER/USER.dat, FOLDER the PATH option, else the first
// folder of the reference works' path, else the old default folder. "" for a user name that is
// empty or holds a path separator or "..".
std::string Old_Preferences_File(const std::string& user, const std::string& path_option,
                                 const std::string& reference_work_path);

// The file chooser of the backup and restore buttons (a test's answer); nullptr: the file dialogs
// titled by messages 214 and 213 over "*.LCS" files.
void Set_Settings_File_Chooser(std::function<QString(QWidget& parent, bool save)> choose);

// A test's look at the dialog once it is shown (before the user acts); nullptr: none.
void Set_Preferences_Dialog_Watcher(std::function<void(TPreferences_Dialog&)> watcher);

void Start_Preferences_Dialog();
void Finish_Preferences_Dialog();

}  // namespace app_dialogs
