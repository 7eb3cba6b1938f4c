#pragma once
// The program globals that the core's users need so far: the engine's global objects the
// program keeps, the Bible information service, the commentary manager, the id of the engine's
// work of default styles and the interface flags.
#include <cstdint>

class Tbible_info_api;

namespace app_core {

class TBible_Info;
class TCommentary_Manager;

// The id of the engine's global reference work (the work whose "Normal" styles are the
// defaults); -1 until Create_Global_Managers has asked the engine.
int32_t Global_Reference_Work_Id();

// The engine's Bible-information object (it belongs to the engine); raises ENo_Engine before
// Create_Global_Managers has fetched it and after Finalize_Globals.
Tbible_info_api& Engine_Bible_Info();
// The Bible information service and the commentary manager; raise ENo_Engine outside the same
// time.
TBible_Info& Bible_Info();
TCommentary_Manager& Commentary_Manager();

// The classic (multiple-document) interface is in use; Classic_UI_Forced: the command line or
// the configuration store decided it, so the preferences do not. The command line's CLASSIC wins
// over the store's value ("Software\Larkmoor\Veldaro\Application Options\Ui", "Classic").
extern bool Classic_UI;
extern bool Classic_UI_Forced;

// The program's Ctrl mode: while set, the panes read a plain character key as if Ctrl were held
// (Pane_Key_Message_Char), unless the preference "Require control keys" is set. Off at start;
// the program sets it where it keeps its keyboard modes.
extern bool Ctrl_Mode;

// The start-up step that asks the engine for its global objects (the first engine request
// starts the engine): the Bible-information object, then the Bible information service and the
// commentary manager, then the global reference work's id (the engine's reference work -1 is
// asked for its api_id and released).
void Create_Global_Managers();
// Forgets the engine objects of the globals without releasing them (the engine may be gone).
void Finalize_Globals();

}  // namespace app_core
