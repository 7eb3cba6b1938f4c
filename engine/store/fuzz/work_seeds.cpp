// Writes the seeds of the targets that read what works store, each in its fuzzer's form, from the
// seed works (scripts/fuzz-works.sh: compiled works .KDR, static works .KSR, presearch indexes
// .KIX):
//   ksr_fuzzer                   each static work
//   kix_fuzzer                   each index as a file (form byte odd), and its records (form byte
//                                even: section, 32-bit code, length, bytes)
//   topic_fuzzer                 the topic records of each work (alias and include records, items
//                                8, 25, 26 and 28): place, key, length, bytes
//   tree_fuzzer                  the outline nodes of each work (key, length, bytes; key 255 the
//                                title list, item 17)
//   decoder_fuzzer, render_fuzzer, kvutil_fuzz_varint
//                                the records of the text sections, as stored (render_fuzzer also
//                                the renderer fixture's record of every kind of code)
//   style_record_fuzzer          paragraph-type and text-type records, from positions 0 to 3
//   compressed_block_fuzzer      the compiler sources and the larger text records compressed
//   kvutil_fuzz_blobarray_image  the section images of the static works (blob-array images)
//   kvutil_fuzz_static_strtable  their string-table sections and the shared words of data/, with
//                                flag bytes
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_kvcomp/compiled_text.h"
#include "engine_kvcomp/compressor.h"
#include "engine_refs/sections.h"
#include "engine_store/general_data.h"
#include "platform/byte_order.h"
#include "seed_files.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/renderer_fixture.h"
#include "work_records.h"

namespace {

namespace fs = std::filesystem;
using seed_files::Trecord;

std::vector<fs::path> works(const seed_files::Targs& args, const char* extension) {
  std::vector<fs::path> files = seed_files::files(args.works / "works", extension);
  if (files.empty()) seed_files::fail(std::string("the seed works hold no ") + extension + " file");
  return files;
}

// The elements of a blob-array image; none when its header does not fit.
std::vector<std::string> elements(const std::string& image) {
  std::vector<std::string> out;
  if (image.size() < 4) return out;
  const auto* bytes = reinterpret_cast<const uint8_t*>(image.data());
  const uint32_t count = platform::get_le32(bytes);
  if (count == 0 || count > image.size() / 4) return out;
  const size_t data = size_t(count) * 4;
  uint32_t start = 0;
  for (uint32_t i = 0; i + 1 < count; ++i) {
    const uint32_t end = platform::get_le32(bytes + 4 + 4 * i);
    if (end < start || data + end > image.size()) return {};
    out.push_back(image.substr(data + start, end - start));
    start = end;
  }
  return out;
}

// The section images of a static work, by section id.
std::vector<std::string> sections(const fs::path& file) {
  const std::string bytes = seed_files::read_file(file);
  std::vector<std::string> out = elements(bytes);
  if (out.size() != SECTION_COUNT) seed_files::fail("not a static work: " + file.string());
  return out;
}

std::string byte(uint32_t value) { return std::string(1, char(value)); }
std::string le32(uint32_t value) {
  std::string out;
  platform::append_le32(out, value);
  return out;
}
// A record cut to the 255 bytes a length byte can name, with that byte before it.
std::string counted(const std::string& bytes) {
  const std::string cut = bytes.substr(0, 255);
  return byte(uint32_t(cut.size())) + cut;
}

std::vector<Trecord> text_records(const seed_files::Targs& args) {
  Tsection section;
  std::vector<Trecord> out;
  for (const fs::path& work : works(args, ".KDR"))
    for (Trecord& r : seed_files::array_records(work, 0, SECTION_LAST, 12))
      if (section.is_text(uint32_t(r.row)) && !r.bytes.empty()) out.push_back(std::move(r));
  return out;
}

void kix_seeds(const seed_files::Targs& args, seed_files::Twriter& seeds) {
  for (const fs::path& index : works(args, ".KIX")) {
    seeds.add(byte(1) + seed_files::read_file(index));
    std::string records = byte(0);
    for (const Trecord& r : seed_files::array_records(index, 0, SECTION_LAST, 16))
      records += byte(uint32_t(r.row)) + le32(r.key) + counted(r.bytes);
    seeds.add(records);
  }
}

void topic_seeds(const seed_files::Targs& args, seed_files::Twriter& seeds) {
  // The fuzzer's places, in its order.
  const uint32_t items[] = {GD_GLOBAL_TOPIC_IDS, GD_TOPIC_EQUALITY_KEYS, GD_TOPIC_INCLUDE_KEYS,
                            GD_TOPIC_TEXT_KEYS};
  for (const fs::path& work : works(args, ".KDR")) {
    std::string script;
    for (const Trecord& r : seed_files::array_records(work, SECTION_GENERAL_DATA, SECTION_TOPIC_INCLUDES, 64)) {
      std::string one;
      if (r.row == SECTION_TOPIC_EQUALITY || r.row == SECTION_TOPIC_INCLUDES)
        one = byte(r.row == SECTION_TOPIC_EQUALITY ? 0 : 1) + byte(r.key) + counted(r.bytes);
      for (uint32_t i = 0; i < 4; ++i)
        if (r.row == SECTION_GENERAL_DATA && r.key == items[i]) one = byte(2 + i) + byte(0) + counted(r.bytes);
      // Each record alone, and all of the work's together.
      if (!one.empty()) seeds.add(one);
      script += one;
    }
    if (!script.empty()) seeds.add(script);
  }
}

void tree_seeds(const seed_files::Targs& args, seed_files::Twriter& seeds) {
  for (const fs::path& work : works(args, ".KDR")) {
    std::string script;
    for (const Trecord& r : seed_files::array_records(work, SECTION_OUTLINE_NODES, SECTION_OUTLINE_NODES, 254))
      if (r.key < 255) script += byte(r.key) + counted(r.bytes);
    if (script.empty()) continue;
    // The nodes alone, and with the title list.
    seeds.add(script);
    for (const Trecord& r : seed_files::array_records(work, SECTION_GENERAL_DATA, SECTION_GENERAL_DATA, 256))
      if (r.key == GD_OUTLINE_TITLES) script += byte(255) + counted(r.bytes);
    seeds.add(script);
  }
}

void record_seeds(const seed_files::Targs& args, seed_files::Twriter& seeds) {
  for (const Trecord& r : text_records(args)) seeds.add(r.bytes);
}

// The renderer fixture's record of every kind of code, stored as the compiler stores a record.
void fixture_record_seeds(seed_files::Twriter& seeds) {
  build_folder_from_program();
  renderer_fixture::Trenderer_fixture fixture;
  if (!UintConverter) seed_files::fail("the engine did not start (is the build's data/kavrel.dat there?)");
  for (const renderer_fixture::Trecord_case& c : renderer_fixture::record_cases()) {
    Tblob_base* record = _create_blob(0, 256);
    write_code_array(*fixture.array(c.codes), record);
    seeds.add(std::string(reinterpret_cast<const char*>(record->get_buffer()), record->size()));
    record->DestroySelf();
  }
}

void style_seeds(const seed_files::Targs& args, seed_files::Twriter& seeds) {
  for (const fs::path& work : works(args, ".KDR"))
    for (const Trecord& r : seed_files::array_records(work, SECTION_PARAGRAPH_TYPES, SECTION_TEXT_TYPES, 64))
      if (r.row == SECTION_PARAGRAPH_TYPES || r.row == SECTION_TEXT_TYPES)
        for (uint32_t position : {0u, 3u}) seeds.add(byte(position) + std::string(position, '\0') + r.bytes);
}

void compressed_seeds(const seed_files::Targs& args, seed_files::Twriter& seeds) {
  auto compress = [&](const std::string& bytes) {
    Tblob_base* blob = _create_blob(0, 1024);
    Tcompressor().compress_data(blob, bytes.data(), uint32_t(bytes.size()));
    seeds.add(std::string(reinterpret_cast<const char*>(blob->get_buffer()), blob->size()));
    blob->DestroySelf();
  };
  for (const fs::path& source : seed_files::files(args.works / "sources", ".KTX"))
    compress(seed_files::read_file(source));
  for (const Trecord& r : text_records(args))
    if (r.bytes.size() >= 64) compress(r.bytes);
}

void image_seeds(const seed_files::Targs& args, seed_files::Twriter& seeds) {
  for (const fs::path& work : works(args, ".KSR")) {
    seeds.add(seed_files::read_file(work));
    for (const std::string& image : sections(work))
      if (!image.empty()) seeds.add(image);
  }
}

// A blob-array image of NUL-terminated strings, the stored form of a string table.
std::string table_image(const std::vector<std::string>& strings) {
  std::string data, ends;
  for (const std::string& s : strings) {
    data += s + '\0';
    platform::append_le32(ends, uint32_t(data.size()));
  }
  return le32(uint32_t(strings.size() + 1)) + ends + data;
}

void table_seeds(const seed_files::Targs& args, seed_files::Twriter& seeds) {
  Tsection section;
  for (const fs::path& work : works(args, ".KSR")) {
    const std::vector<std::string> images = sections(work);
    for (uint32_t s = 0; s < images.size(); ++s)
      if (section.is_string_table(s) && !images[s].empty())
        for (uint32_t flags : {0u, 1u, 3u, 0x14u}) seeds.add(byte(flags) + images[s]);
  }
  // The shared words, one table of a few hundred of them (the whole list is kavrel.dat's).
  const std::vector<std::string> words = seed_files::table_lines("data/shared_words/shared_words.txt");
  std::vector<std::string> some;
  for (size_t i = 0; i < words.size(); i += 40) some.push_back(words[i]);
  seeds.add(byte(0) + table_image(some));
  seeds.add(byte(3) + table_image(some));
}

}  // namespace

int main(int argc, char** argv) {
  const seed_files::Targs args = seed_files::arguments(argc, argv);
  Tsection::initialize_tables();
  const std::string& f = args.fuzzer;
  // The kvutil targets and the renderer take inputs of up to 64 KiB.
  seed_files::Twriter seeds(args, f.starts_with("kvutil_") || f == "render_fuzzer" ? 1 << 16 : 256 * 1024);
  if (f == "ksr_fuzzer") {
    for (const fs::path& work : works(args, ".KSR")) seeds.add(seed_files::read_file(work));
  } else if (f == "kix_fuzzer") {
    kix_seeds(args, seeds);
  } else if (f == "topic_fuzzer") {
    topic_seeds(args, seeds);
  } else if (f == "tree_fuzzer") {
    tree_seeds(args, seeds);
  } else if (f == "decoder_fuzzer" || f == "kvutil_fuzz_varint") {
    record_seeds(args, seeds);
  } else if (f == "render_fuzzer") {
    record_seeds(args, seeds);
    fixture_record_seeds(seeds);
  } else if (f == "style_record_fuzzer") {
    style_seeds(args, seeds);
  } else if (f == "compressed_block_fuzzer") {
    compressed_seeds(args, seeds);
  } else if (f == "kvutil_fuzz_blobarray_image") {
    image_seeds(args, seeds);
  } else if (f == "kvutil_fuzz_static_strtable") {
    table_seeds(args, seeds);
  } else {
    seed_files::fail("no seeds for " + f);
  }
  return seeds.finish();
}
