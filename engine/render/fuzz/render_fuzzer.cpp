// Arbitrary bytes as a stored record of compiled text, rendered by the renderer over the renderer's
// fixture work (a name in every names section, paragraph and text types, dates and footnote sets,
// a settings work with the engine's label styles): in normal mode and in view source, each popup
// list it begins, and its words as strings. Every call the renderer makes goes to the
// recording render interface, which reads every text and value it is handed; nothing may be read
// outside the record, the work's tables or the renderer's own state.
#include <cstddef>
#include <cstdint>
#include "engine_kvcomp/compiled_text.h"
#include "engine_render/renderer.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work_manager.h"
#include "fuzz_engine.h"
#include "kvutil/strarray.h"
#include "testsupport/engine_env.h"
#include "testsupport/recording_render_interface.h"
#include "testsupport/renderer_fixture.h"

namespace {

renderer_fixture::Trenderer_fixture* fixture = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  prepare_engine_for_fuzzing("render_fuzzer");
  fixture = new renderer_fixture::Trenderer_fixture();
  check_engine_for_fuzzing("render_fuzzer");
  if (fixture->id == NO_REFERENCE_WORK) stop_fuzzing("render_fuzzer", "the fixture work did not open");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  Tblob_base* record = _create_blob(0, 1024);
  record->append(data, uint32_t(size));
  Tnumeric_array_base* codes = _create_uintarray(0, 64);
  read_code_array(record, *codes);
  Trenderer renderer{Treference_work(fixture->id)};
  for (bool view_source : {false, true}) {
    Trecording_render_interface ri;
    renderer.render(&ri, codes, view_source, 0, size % 3);
  }
  // Each popup list the record begins (a few), as its tag's value sends the renderer there.
  const uint32_t popup = UintConverter->encoded(CONTROL, CONTROL_BEGIN_POPUP_LIST);
  for (uint32_t i = 0, lists = 0; i < codes->count() && lists < 4; ++i)
    if ((*codes)[i] == popup) {
      Trecording_render_interface ri;
      renderer.render_popup(&ri, codes, i, 0);
      ++lists;
    }
  Tstrarray_base* words = _create_strarray(16);
  renderer.render_strings(codes, words);
  words->DestroySelf();
  codes->DestroySelf();
  record->DestroySelf();
  return 0;
}
