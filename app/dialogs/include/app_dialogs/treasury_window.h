#pragma once
// The treasury window: for one Bible verse, the verse itself in the treasury's own Bible (verse
// pane), the verse's phrases (phrase pane) and the references of the chosen phrase (reference-list
// pane), with a Bible pane beside them in the classic arrangement. The reference lists of a
// writable treasury can be edited (add, delete, mark, paste) and saved; the engine's treasury
// interface reads and writes them.
#include <QPointer>
#include <cstdint>
#include <string>

#include "app_script/script_control.h"

class Ttreasury_interface_api;

namespace display {
class TVLDR_Splitter;
}
namespace app_script {
class TVLDR_Control;
struct TScript_Open_Record;
}  // namespace app_script
namespace app_shell {
class TVLDR_List_Box;
}

namespace app_dialogs {

inline constexpr int32_t TREASURY_WINDOW_BASE_CODE = 8500;
inline constexpr int32_t PHRASE_PANE_BASE_CODE = 18500;
inline constexpr int32_t REFLIST_PANE_BASE_CODE = 19000;
inline constexpr int32_t REFERENCE_LIST_BASE_CODE = 9000;
inline constexpr int32_t TREASURY_WINDOW_KIND = 4;
// The mark character of a marked reference in the list (code 164 of Windows code page 1252).
inline constexpr char TREASURY_MARK = char(164);

// The phrase pane's and the reference-list pane's commands.
enum : int32_t {
  PHRASE_COPY = 157,
  PHRASE_SAVE = 158,
  REFLIST_ADD = 157,
  REFLIST_DELETE = 158,
  REFLIST_MARK = 159,
  REFLIST_COPY = 161,
  REFLIST_COPY_LIST = 162,
  REFLIST_COPY_ALL = 163,
  REFLIST_PASTE = 164,
};

struct TTreasury_Window_Data : app_script::TPane_Data {
  QPointer<app_script::TVLDR_Control> Phrase_Pane;
  QPointer<app_script::TVLDR_Control> Verse_Pane;
  QPointer<app_script::TVLDR_Control> Bible_Pane;
  QPointer<app_script::TVLDR_Control> RefList_Pane;
  QPointer<display::TVLDR_Splitter> Main_Splitter;
  QPointer<display::TVLDR_Splitter> Middle_Splitter;
  QPointer<display::TVLDR_Splitter> Verse_Splitter;
};

struct TPhrase_Pane_Data : app_script::TPane_Data {
  ~TPhrase_Pane_Data() override;
  uint32_t Verse = 0xFFFFFFFFu;
  // Owned: made for the pane's work, freed with the data or when the work changes.
  Ttreasury_interface_api* Treasury = nullptr;
};

struct TRefList_Pane_Data : app_script::TPane_Data {
  int32_t Phrase = -1;
  uint32_t Verse = 0xFFFFFFFFu;
  // The phrase pane's (not owned).
  Ttreasury_interface_api* Treasury = nullptr;
  bool Just_Filled = false;
};

// Set once the save question was put: later reference changes are not asked about again.
extern bool Treasury_Save_Asked;

TTreasury_Window_Data* Treasury_Window_Data(app_script::TVLDR_Control* window);
// The list of a phrase or reference-list pane.
app_shell::TVLDR_List_Box* Treasury_List(app_script::TVLDR_Control* pane);

// The phrase pane shows the phrases of its verse and the reference list the first one's references.
void Fill_Phrases(app_script::TVLDR_Control* phrase_pane);
// The reference list shows the references of its phrase, each with its mark.
void Fill_References(app_script::TVLDR_Control* reflist_pane);
// The reference-list pane's editing commands; false when the treasury refused (not writable).
bool Add_Treasury_Reference(app_script::TVLDR_Control* reflist_pane, const std::string& range);
void Delete_Treasury_Reference(app_script::TVLDR_Control* reflist_pane);
void Toggle_Treasury_Mark(app_script::TVLDR_Control* reflist_pane);
// Adds each line of the text that is a Bible reference; answers how many were added.
int32_t Paste_Treasury_References(app_script::TVLDR_Control* reflist_pane, const std::string& text);
// Writes the phrase pane's treasury when it is writable and modified.
void Save_Treasury(app_script::TVLDR_Control* phrase_pane);
// The save question when the window closes: false when the user cancelled.
bool Treasury_Close_Question(app_script::TVLDR_Control* phrase_pane);

// The answer to the verse dialog and to the save question, replaceable by tests.
using TTreasury_Verse_Asker = bool (*)(int32_t work, bool verse_only, std::string& range);
void Set_Treasury_Verse_Asker(TTreasury_Verse_Asker asker);

app_script::TVLDR_Control* Open_Treasury(app_script::TScript_Open_Record* record);
// The reference-list window (a document window captioned "Reference_List"); its pane, nullptr
// when no window opened.
app_script::TVLDR_Control* Open_Reference_List();

void Start_Treasury_Templates();
void Finish_Treasury_Templates();

}  // namespace app_dialogs
