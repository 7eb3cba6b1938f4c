/*
 * Runs a key compiler over an in-memory work and turns what it stores back into tokens and
 * counters that tests can compare. Construction initializes the text and key compilers before
 * fresh() makes a work, its handle and a compiler; the three location lists stay the same through
 * every fresh(). The open key is written when its compiler is destroyed, so call destroy() before
 * reading it back.
 */
#include "key_compiler_env.h"

#include <gtest/gtest.h>

#include "engine_kvcomp/compiled_text.h"
#include "engine_kvcomp/text_compiler.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work_manager.h"
#include "platform/byte_order.h"
#include "text_compiler_env.h"

namespace key_compiler_test {

Tkey_fixture::Tkey_fixture() {
  textcomp_initialize();
  keycomp_initialize();
  map = create_validlocation();
  photo = create_validlocation();
  timeline = create_validlocation();
  fresh();
}

Tkey_fixture::~Tkey_fixture() {
  destroy();
  // The compiler was given these lists, so they are released after it.
  for (Tvalid_location_base* list : {map, photo, timeline}) list->DestroySelf();
}

void Tkey_fixture::destroy() {
  if (compiler) compiler->DestroySelf();
  compiler = nullptr;
}

void Tkey_fixture::fresh() {
  // Must come before the handle is replaced, since the old compiler writes its open key through
  // it.
  destroy();
  // The counter gives each work of a fixture its own name: keys0.kdr, then keys1.kdr.
  work = new Tmemory_reference_work("keys" + std::to_string(works_made_++) + ".kdr");
  work->put_text(SECTION_GENERAL_DATA, GD_FULL_NAME, "Key Work");
  const uint32_t id = ReferenceWorkManager->load_cache(work, work->file_name());
  handle = std::make_unique<Treference_work>(id);
  compiler = create_keycomp_uintconv(handle.get(), UintConverter, nullptr, map, photo, timeline,
                                     SharedWords, &env.logger);
  ASSERT_NE(compiler, nullptr);
  env.logger.lines.clear();
}

TUEC Tkey_fixture::set_key(uint32_t section, uint32_t key) {
  return compiler->set_key(Tsection(section), key, nullptr);
}

// Goes on after a failing line, so an earlier error is missing from the result; no lines give code
// 0.
TUEC Tkey_fixture::lines(const std::vector<std::string>& text) {
  TUEC result{FACILITY_KEY_COMPILER, 0};
  for (const std::string& line : text) result = (*compiler += line.c_str()).get_last_error();
  return result;
}

TUEC Tkey_fixture::compile_key(uint32_t section, uint32_t key, const std::string& text) {
  const Tsection s(section);
  Tkey_compiler_base* one =
      create_keycomp_section(handle.get(), &s, key, text.data(), UintConverter, nullptr, map,
                             photo, timeline, SharedWords, uint32_t(text.size()), &env.logger);
  // No compiler was made, so there is no pair to read.
  if (!one) return {0xFFFFFFFFu, 0xFFFFFFFFu};
  const TUEC result = one->get_last_error();
  one->DestroySelf();
  return result;
}

std::string Tkey_fixture::record(uint32_t section, uint32_t key) {
  const std::string stored = work->get(section, key);
  if (stored.empty()) return "";
  Tblob_base* blob = _create_blob(0, 64);
  blob->append(stored.data(), uint32_t(stored.size()));
  Tnumeric_array_base* codes = _create_uintarray(0, 64);
  read_code_array(blob, *codes);
  // Expands the codes in place, before they are written as tokens.
  handle->api_deoptimize(codes);
  const std::string out = text_compiler_test::code_tokens(
      *codes, handle->api_string_table_strtable(SECTION_LOCAL_WORDS),
      handle->api_string_table_strtable(SECTION_LOCAL_WORDS_EX));
  codes->DestroySelf();
  blob->DestroySelf();
  return out;
}

std::vector<uint32_t> Tkey_fixture::metrics(uint32_t section) {
  const std::string stored = work->get(SECTION_METRICS, section);
  // Whole counters only: a 5-byte record gives 5 / 4 = 1, its last byte dropped.
  std::vector<uint32_t> counters(stored.size() / 4);
  for (size_t i = 0; i < counters.size(); ++i)
    counters[i] = platform::get_le32(reinterpret_cast<const uint8_t*>(stored.data()) + 4 * i);
  return counters;
}

}  // namespace key_compiler_test
