/*
 * Compiles the whole text of one key in a single call and stores it as the key's record, without a
 * key compiler and without touching the section's metrics. Each line passes through a text
 * compiler, gets a front code if it brings no paragraph type, and joins one code array. The array
 * is optimized and written only after the last line, so a line that fails leaves the stored record
 * as it was.
 */
#include "engine_kvcomp/key_text.h"

#include <memory>
#include <string>

#include "engine_kvcomp/adapters.h"
#include "engine_kvcomp/compiled_text.h"
#include "engine_refs/sections.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "kvutil/charstr.h"

namespace {

template <class T>
struct Tdestroyer {
  // Releases through DestroySelf(), the way these interface objects are released elsewhere,
  // instead of delete.
  void operator()(T* object) const {
    if (object) object->DestroySelf();
  }
};
template <class T>
using Towned = std::unique_ptr<T, Tdestroyer<T>>;

constexpr uint32_t TEXT_COMPILER_FACILITY = 24;

}  // namespace

TUEC compile_key_text(const Treference_work& work, uint32_t section, uint32_t key,
                      const char* text) {
  TUEC result{TEXT_COMPILER_FACILITY, 0};
  // Without a text or a converter the result is code 0 and nothing is stored.
  if (!text || !UintConverter) return result;
  // A copy, since the text compiler takes a pointer that is not const. It is declared before the
  // compiler and so is destroyed after it.
  Treference_work handle(work);
  Towned<Ttext_compiler_base> compiler(
      textcomp(&handle, UintConverter, nullptr, nullptr, nullptr, nullptr, SharedWords, nullptr));
  Towned<Tnumeric_array_base> record(_create_uintarray(0, 64));
  if (!compiler || !record) return result;
  compiler->set_key(Tsection_id(section), key, nullptr);

  const std::string all(text);
  uint32_t encoded_count = 0;
  for (size_t start = 0; start < all.size();) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    Towned<Tpchar_base> view(_create_pchar_string(line.c_str()));
    Tnumeric_array_base* codes = _create_uintarray(0, 64);
    result = compiler->compile(view.get(), &codes);
    // Takes ownership only after compile(), which is given the address of the pointer and may
    // change it.
    Towned<Tnumeric_array_base> owned(codes);
    if (result.Code != 0) return result;
    if (!codes || codes->count() == 0) continue;
    if (UintConverter->range((*codes)[0]) != PARAGRAPH_TYPE) {
      // Only the first stored line of a verse gets control code 0; later ones get the default
      // paragraph.
      const bool opens_verse = section == SECTION_BIBLE_TEXT && record->count() == 0;
      codes->insert(opens_verse ? UintConverter->encoded(CONTROL, 0)
                                : UintConverter->encoded(PARAGRAPH_TYPE, compiler->default_paragraph()),
                    0);
    }
    compiler->finish(encoded_count, &codes, Tsection_id(section), key);
    encoded_count += codes->count();
    for (uint32_t i = 0; i < codes->count(); ++i) record->append((*codes)[i]);
  }
  if (record->count() == 0) return result;
  work.optimize(record.get());
  Towned<Tblob_base> blob(_create_blob(0, 1024));
  write_code_array(*record, blob.get());
  work.write(section, key, blob.get());
  return result;
}

void write_bad_key(const Treference_work& work, uint32_t section, uint32_t key, const char* text) {
  compile_key_text(work, section, key, text);
}

namespace {
// The reference-work manager compiles its notes into bad keys through this from the moment the
// library is loaded.
struct Tbad_key_writer_installer {
  Tbad_key_writer_installer() { bad_key_writer = &write_bad_key; }
} installer;
}  // namespace
