#pragma once
// The program globals that the display needs: the id of the engine's work of default styles.
#include <cstdint>

namespace app_core {

// The id of the engine's global reference work (the work whose "Normal" styles are the
// defaults); -1 until Create_Global_Managers has asked the engine.
int32_t Global_Reference_Work_Id();

// The start-up step that asks the engine for its global objects. Of them this step takes, so
// far, the global reference work's id: the engine's reference work -1 is asked for its api_id,
// which is kept, and the work object is released. Needs the engine (Get_Engine).
void Create_Global_Managers();

}  // namespace app_core
