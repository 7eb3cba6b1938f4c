#include "app_core/program_globals.h"

#include <memory>

#include "app_core/bible_info.h"
#include "app_core/commentary_manager.h"
#include "app_core/engine_bridge.h"
#include "engine_api/creator.h"
#include "engine_store/reference_work.h"

namespace app_core {

bool Classic_UI = false;
bool Classic_UI_Forced = false;
bool Ctrl_Mode = false;

namespace {

struct Tglobals {
  int32_t global_reference_work_id = -1;
  Tbible_info_api* engine_bible_info = nullptr;
  std::unique_ptr<TBible_Info> bible_info;
  // Holds the engine's manager without owning it: freeing it releases nothing of the engine.
  std::unique_ptr<TCommentary_Manager> commentary_manager;
};

Tglobals& globals() {
  static Tglobals g;
  return g;
}

}  // namespace

int32_t Global_Reference_Work_Id() { return globals().global_reference_work_id; }

Tbible_info_api& Engine_Bible_Info() {
  if (!globals().engine_bible_info) throw ENo_Engine();
  return *globals().engine_bible_info;
}

TBible_Info& Bible_Info() {
  if (!globals().bible_info) throw ENo_Engine();
  return *globals().bible_info;
}

TCommentary_Manager& Commentary_Manager() {
  if (!globals().commentary_manager) throw ENo_Engine();
  return *globals().commentary_manager;
}

void Create_Global_Managers() {
  Tglobals& g = globals();
  g.engine_bible_info = Get_Engine().get_bible_info_global();
  if (!g.engine_bible_info) throw ENo_Engine();
  g.bible_info = std::make_unique<TBible_Info>();
  g.commentary_manager = std::make_unique<TCommentary_Manager>();
  Treference_work_api* work = Get_Engine().reference_work(0xFFFFFFFFu);
  if (!work) return;
  g.global_reference_work_id = int32_t(work->api_id());
  Destroy_Engine_Object(work);
}

void Finalize_Globals() {
  Tglobals& g = globals();
  g.engine_bible_info = nullptr;
  g.bible_info.reset();
  g.commentary_manager.reset();
  g.global_reference_work_id = -1;
}

}  // namespace app_core
