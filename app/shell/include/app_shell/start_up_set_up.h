#pragma once
// Global command 14 (Script_Preferences): the set-up the main window runs once while it finishes
// its start. In order: the preferences are loaded (and, for a named user, the older settings
// converted once) and page mode follows "Application\Tabbed"; three works that exist only
// inside the program join the catalogue; the bookmark list is read; the bookshelf categories are
// read from the category file.
//
// The three works, each made at most once:
//   Strong's Greek/Hebrew Dictionary (by verse)  when "Strongs Dictionary Button" is on or the
//       classic interface is off, and the KJV, the Greek interlinear work with Strong's numbers,
//       "BHS (Strong's)", the Greek and the Hebrew interlinear works are catalogued (the KJV's
//       Strong's numbers standing in for the Strong's works, its word mapping for the
//       interlinears); an interlinear entry over the Hebrew (source 0) and Greek (source 1)
//       interlinear works, filed under the Greek/Hebrew study tools;
//   Englishman's Concordance  when the same works and "TR (Strong's)" are catalogued; claims
//       DK_Englishmans, filed under the Greek/Hebrew study tools;
//   Larkmoor Parsings  always; the parsings pane's work, offered in no list of works.
// A work whose condition fails is not made and its index stays -1.
//
// The bookmark list is the persistent string "Bookmarks" (keys 1, -1; the list's present text when
// none is stored); Script_Bookmarks (240) is enabled when the list is longer than one character.
#include <cstdint>
#include <functional>
#include <string>

namespace app_shell {

class TVLDR_Main_Form;

inline constexpr int32_t SCRIPT_PREFERENCES = 14;

// The catalogue indexes of the three works; -1 while they are not made. They move with the
// catalogue when a work is inserted before them.
int32_t Strongs_By_Verse_Work();
int32_t Englishmans_Work();
int32_t Parsings_Work();

// The start-up lines in the general text of the Strong's and Englishman's works (after "@").
extern const char* const STRONGS_BY_VERSE_STARTUP_LINE;
extern const char* const ENGLISHMANS_STARTUP_LINE;

// The pass the set-up makes right after loading the preferences, before a named user's
// preferences are stored once (the dialogs' layer sets it: an older settings file of the user
// taken over); nullptr: none.
void Set_Start_Preferences_Pass(std::function<void()> pass);

// Runs the set-up (the form may be nullptr: no page mode, no left panel).
void Start_Up_Set_Up(TVLDR_Main_Form* form);

// Registers command 14 with the global commands, for the form; Remove takes it back.
void Install_Start_Up_Set_Up(TVLDR_Main_Form& form);
void Remove_Start_Up_Set_Up();

}  // namespace app_shell
