/*
 * Makes repeatable random texts of codes, builds a static work on disk from them, and gives the
 * index of such a text in two ways. scan_index() counts the codes straight from the text, while
 * read_index() decodes the index stored in a built file. Both return the same type, so a test can
 * compare them directly.
 */
#include "testsupport/presearch_fixture.h"

#include <random>

#include "dTools/database.h"
#include "engine_store/build_static.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "testsupport/engine_env.h"

Tfixture_text random_fixture_text(uint32_t seed, uint32_t keys) {
  std::mt19937 random(seed);
  auto code = [&random]() -> uint32_t {
    const uint32_t kind = random() % 100;
    // The product groups as (0 to 39) times (0 to 7), so it runs from 0 to 273, with 0 the most
    // frequent.
    if (kind < 70) return random() % 40 * (random() % 8);  // small, repeating
    if (kind < 85) return 65530 + random() % 12;           // both sides of the cached range
    if (kind < 97) return 70000 + random() % 300;
    return 0xFFFFFFF0u + random() % 16;
  };
  Tfixture_text text;
  for (uint32_t k = 0; k < keys; ++k) {
    for (uint32_t s : {uint32_t(SECTION_BIBLE_TEXT), uint32_t(SECTION_DICTIONARY_TEXT)}) {
      // Keys 1, 4, 7 and so on have no Bible text, so the two sections differ in their keys and
      // one of them has gaps.
      if (s == SECTION_BIBLE_TEXT && k % 3 == 1) continue;
      std::vector<uint32_t> codes(1 + random() % 30);
      for (uint32_t& c : codes) c = code();
      text[s][k] = codes;
    }
  }
  return text;
}

bool make_static_text_work(const std::string& base, const Tfixture_text& text) {
  Treference_work_manager& manager = *ReferenceWorkManager;
  // Open works are closed first, as the dynamic file of an earlier run is about to be deleted and
  // made again.
  manager.close_all_reference_works();
  const std::string dynamic = platform::resolve_path(base + ".KDR");
  platform::delete_file(dynamic);
  // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole base becomes
  // the name.
  const std::string name = base.substr(base.find_last_of('/') + 1);
  if (!*manager.create_reference_work(dynamic.c_str(), "An author", "(c) none", name.c_str(),
                                      name.c_str(), "Start here", 'L', 0))
    return false;
  {
    Treference_work work;
    manager.install(dynamic.c_str(), &work, true, nullptr, nullptr, 0);
    if (!work.is_valid()) return false;
    for (const auto& [section, records] : text)
      for (const auto& [key, codes] : records) {
        const std::string bytes = encode_codes(codes);
        work.write(section, key, bytes.data(), uint32_t(bytes.size()));
      }
    work.write(SECTION_MAP_SCALE, 2, word_bytes({25000}).data(), 4);
    const uint8_t one = 1;
    work.write(SECTION_GENERAL_DATA, GD_OPTIMIZED, &one, 1);
    // The records must be written and the work closed before the builder starts on the same base.
    manager.close_all_reference_works();
  }
  Trecording_status status;
  bool built = false;
  {
    // The inner scope ends the builder before the dynamic file is deleted, so its result is saved
    // outside.
    build_static builder(base.c_str(), &status);
    built = builder.succeeded();
  }
  platform::delete_file(dynamic);
  return built;
}

Tscan_index scan_index(const Tfixture_text& text) {
  Tscan_index index;
  for (const auto& [section, records] : text)
    for (const auto& [key, codes] : records)
      for (uint32_t c : codes) {
        auto& [count, keys] = index[{section, c}];
        ++count;
        // Codes of one record come one after another, so looking at the last key is enough to
        // avoid duplicates. Code 7 twice under key 2 and once under key 3 gives count 3 and keys
        // 2, 3.
        if (keys.empty() || keys.back() != key) keys.push_back(key);
      }
  return index;
}

Tscan_index read_index(const std::string& kix_file) {
  Tscan_index index;
  const std::string file = platform::resolve_path(kix_file);
  if (!platform::file_exists(file)) return index;
  dTools::db_array a = dTools::db_open(file.c_str(), false);
  if (dTools::db_last_error(a).Code != 0) {
    dTools::db_close(a);
    return index;
  }
  Tscoped_blob blob;
  for (uint32_t s = 0; s < SECTION_COUNT; ++s) {
    if (s == SECTION_GENERAL_DATA) continue;
    int32_t column = 0;
    for (bool more = a->get_first(column, int32_t(s)); more;
         more = a->find_next(column, int32_t(s), column, 1)) {
      // The database holds codes as signed columns. The cast restores the large ones: column -16
      // is code 0xFFFFFFF0.
      const uint32_t v = uint32_t(column);
      if (!dTools::db_get_blob(a, int32_t(s), v, blob.get()) || blob.size() < 4) continue;
      auto& [count, keys] = index[{s, v}];
      // A record is a four-byte count followed by the encoded keys.
      count = words_of(blob.data(), 4)[0];
      Tscoped_blob rest;
      if (blob.size() > 4) rest->append(blob.data() + 4, blob.size() - 4);
      keys = decode_codes(rest.get());
      // The keys are stored as differences, so a running sum restores them: 2, 1, 3 becomes 2, 3,
      // 6.
      for (size_t i = 1; i < keys.size(); ++i) keys[i] += keys[i - 1];
    }
  }
  dTools::db_close(a);
  return index;
}
