#include "engine_optimize/optimize.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "engine_navigate/outline_interface.h"
#include "engine_refs/sections.h"
#include "engine_refs/verse_range.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/histogram.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "kvutil/hashtable.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

std::string canonical(const std::string& name) { return platform::resolve_path(name); }

// The order of a table's strings as the stored tables search them: bytes compared unsigned, the
// letters a-z folded to A-Z unless the section is case-sensitive.
bool string_less(const char* a, const char* b, bool case_sensitive) {
  for (;; ++a, ++b) {
    uint8_t x = uint8_t(*a), y = uint8_t(*b);
    if (!case_sensitive) {
      if (x >= 'a' && x <= 'z') x = uint8_t(x - 32);
      if (y >= 'a' && y <= 'z') y = uint8_t(y - 32);
    }
    if (x != y) return x < y;
    if (x == 0) return false;
  }
}

constexpr uint32_t NO_SECTION = 0xFFFFFFFFu;

}  // namespace

optimize::optimize(const char* file, Tstatus_display* status_display) : status(status_display) {
  initialize_data();
  set_file_names(file ? file : "");
  if (!install_reference_works()) return;
  const std::string source = canonical(source_file);
  status->message(("Starting optimize of: " + source).c_str(), 0);
  try {
    copy_string_tables();
    copy_binary_sections();
    calculate_common_values();
    copy_text_sections();
    store_locations();
    set_optimized_flag();
  } catch (...) {
    // The source keeps its name and content; the unfinished work goes.
    ReferenceWorkManager->close_all_reference_works();
    platform::delete_file(canonical(work_file));
    throw;
  }
  if (!rename_files()) return;
  status->message(("Finished optimize of: " + source).c_str(), 0);
  _succeeded = true;
}

optimize::~optimize() = default;

void optimize::initialize_data() {
  struct Row {
    uint32_t range;                   // NO_SECTION: none
    std::vector<uint32_t> sections;   // keys renumbered
    uint32_t table;                   // the string table that renumbers
  };
  const Row rows[] = {
      {BITMAP, {SECTION_BITMAPS}, SECTION_BITMAP_NAMES},
      {41, {SECTION_SONG_MUSIC}, SECTION_SONG_NAMES},
      {45, {SECTION_MEDIA}, SECTION_MEDIA_NAMES},
      {ERROR_TEXT, {}, SECTION_ERROR_TEXT},
      {HELP, {SECTION_HELP_TEXT}, SECTION_HELP_NAMES},
      {LOCAL_WORDS, {}, SECTION_LOCAL_WORDS},
      {LOCAL_WORDS_EX, {}, SECTION_LOCAL_WORDS_EX},
      {LOCATION, {}, SECTION_LOCATIONS},
      {LAUNCH, {}, SECTION_LAUNCH_PROGRAM_NAMES},
      {MARKER, {}, SECTION_MARKER_NAMES},
      {OUTLINE, {}, SECTION_OUTLINE_XREFS},
      {PARAGRAPH_TYPE, {SECTION_PARAGRAPH_TYPES}, SECTION_PARAGRAPH_TYPE_NAMES},
      {QUESTION_TEXT, {}, SECTION_QUESTION_TEXT},
      {REFERENCE_WORK, {}, SECTION_REFERENCE_WORKS},
      {TEXT_TYPE, {SECTION_TEXT_TYPES}, SECTION_TEXT_TYPE_NAMES},
      {TOPIC,
       {SECTION_TOPIC_EQUALITY, SECTION_TOPIC_INCLUDES, SECTION_TOPIC_LIST, SECTION_TOPIC_TEXT},
       SECTION_TOPIC_NAMES},
      {NO_SECTION, {SECTION_DICTIONARY_TEXT}, SECTION_DICTIONARY_ENTRIES},
      // Pages and jumps to pages (ranges 37 and 44) name a page by its position in the page
      // names, which are sorted too.
      {37, {}, SECTION_PAGES},
      {44, {}, SECTION_PAGES},
  };
  for (const Row& row : rows) {
    if (row.range != NO_SECTION) range_remap[row.range] = &table_remap[row.table];
    for (uint32_t s : row.sections) section_remap[s] = &table_remap[row.table];
  }
}

void optimize::set_file_names(const std::string& name) {
  backup_file = with_extension(name, ".OLD");
  const std::string code = ReferenceWorkManager ? ReferenceWorkManager->default_db_extension() : "";
  source_file = with_extension(name, code.empty() ? ".KDR" : "." + platform::ascii_upper(code) + "L");
  work_file = with_extension(name, code.empty() ? ".TMP" : "." + platform::ascii_upper(code) + "P");
}

bool optimize::install_reference_works() {
  Treference_work_manager& manager = *ReferenceWorkManager;
  const std::string source = canonical(source_file);
  if (!platform::file_exists(source)) {
    status->error((source + " not found.").c_str());
    return false;
  }
  manager.close_all_reference_works();
  const std::string work = canonical(work_file);
  platform::delete_file(work);
  manager.install(source.c_str(), &old_rw, true, nullptr, nullptr, 0);
  if (manager.count() != 1 || !old_rw.is_valid()) {
    status->error(("Unable to open " + source + ".").c_str());
    manager.close_all_reference_works();
    return false;
  }
  if (old_rw.is_optimized()) {
    status->error((source + " is already optimized.").c_str());
    manager.close_all_reference_works();
    return false;
  }
  // A new, empty database file for the new work: through the default database library, or kvdb
  // when none is registered (the general data comes over from the source).
  const std::string library = *manager.default_db_extension() ? manager.get_dll_name(work.c_str())
                                                              : std::string(KVDB_LIBRARY);
  std::string reason;
  if (!library.empty() && manager.create_kavrel_rw(library, work, reason, 0))
    manager.install(work.c_str(), &new_rw, true, nullptr, nullptr, 0);
  if (manager.count() != 2 || !new_rw.is_valid()) {
    status->error(("Unable to create " + source + ".").c_str());
    manager.close_all_reference_works();
    platform::delete_file(work);
    return false;
  }
  return true;
}

uint32_t optimize::new_key_of(uint32_t section, uint32_t key) const {
  if (section >= SECTION_COUNT) return key;
  if (is_string_table_section(section) && !table_remap[section].empty())
    return remapped(&table_remap[section], key);
  if (section_remap[section]) return remapped(section_remap[section], key);
  if (section == SECTION_VERSE_RANGE_COMMENTARY) {
    const auto found = verse_range_keys.find(key);
    return found == verse_range_keys.end() ? key : found->second;
  }
  return key;
}

// Written once the text sections have their new keys (section 43's keys are numbered anew as
// its records are copied).
void optimize::store_locations() {
  struct Tlocations {
    uint32_t item, stride, names;  // names: the table whose order the entries follow
  };
  for (const Tlocations& l : {Tlocations{GD_FOOTNOTE_LOCATIONS, 2, NO_SECTION},
                              Tlocations{GD_TARGETS, 3, SECTION_TARGET_NAMES},
                              Tlocations{GD_PAGES, 3, SECTION_PAGES}}) {
    std::vector<uint32_t> read = read_words(old_rw.r(), SECTION_GENERAL_DATA, l.item);
    read.resize(read.size() / l.stride * l.stride);
    if (read.empty()) continue;
    for (size_t i = 0; i < read.size(); i += l.stride) read[i + 1] = new_key_of(read[i], read[i + 1]);
    std::vector<uint32_t> entries = read;
    const std::vector<uint32_t>* order = l.names == NO_SECTION ? nullptr : &table_remap[l.names];
    if (order && !order->empty()) {
      // Entry n follows name n to its new position (a name without an entry leaves its new
      // position unset); entries past the table stay where they are.
      const size_t named = std::min(order->size(), read.size() / l.stride);
      entries.resize(std::max(entries.size(), order->size() * l.stride));
      std::fill_n(entries.begin(), order->size() * l.stride, 0xFFFFFFFFu);
      for (size_t n = 0; n < named; ++n)
        std::copy_n(read.begin() + n * l.stride, l.stride, entries.begin() + (*order)[n] * l.stride);
    }
    write_item(l.item, word_bytes(entries));
  }
  // Embedded-content ranges: first key, first offset, last key, last offset, section.
  std::vector<uint32_t> ranges = read_words(old_rw.r(), SECTION_GENERAL_DATA, GD_EMBEDDED_CONTENT);
  ranges.resize(ranges.size() / 5 * 5);
  if (ranges.empty()) return;
  for (size_t i = 0; i < ranges.size(); i += 5) {
    ranges[i] = new_key_of(ranges[i + 4], ranges[i]);
    ranges[i + 2] = new_key_of(ranges[i + 4], ranges[i + 2]);
  }
  write_item(GD_EMBEDDED_CONTENT, word_bytes(ranges));
}

uint32_t optimize::remapped(const std::vector<uint32_t>* table, uint32_t position) {
  return table && position < table->size() ? (*table)[position] : position;
}

void optimize::copy_string_tables() {
  status->set_major_section("Copying string tables...");
  for (uint32_t s = 0; s < SECTION_COUNT; ++s) {
    if (!is_string_table_section(s)) continue;
    Tstrtable_base* old_table = old_rw.string_table(s);
    const uint32_t n = old_table ? old_table->count() : 0;
    if (n == 0) continue;
    status->set_minor_section(Tsection(s).as_string());
    status->set_total(n);
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    if (can_sort_section(s)) {
      const bool cs = is_case_sensitive_section(s);
      std::stable_sort(order.begin(), order.end(), [old_table, cs](uint32_t a, uint32_t b) {
        return string_less((*old_table)[a], (*old_table)[b], cs);
      });
    }
    // The table image: each string after a zero byte, then a final zero.
    std::string image;
    for (uint32_t i : order) {
      image += '\0';
      image += (*old_table)[i];
      status->increment(1);
    }
    image += '\0';
    Tscoped_blob blob(uint32_t(image.size()));
    blob->append(image.data(), uint32_t(image.size()));
    static_cast<Ihashed_string_table*>(new_rw.string_table(s))->load(blob.get());
    std::vector<uint32_t>& remap = table_remap[s];
    remap.assign(n, 0);
    for (uint32_t position = 0; position < n; ++position) remap[order[position]] = position;
    status->reset();
  }
  // A commit point: the tables reach the new work's file.
  new_rw.r()->flush_string_tables();
}

void optimize::read_physical(uint32_t s, uint32_t k) {
  Tscoped_blob blob;
  physical = old_rw.read(s, k, blob.get()) ? blob.bytes() : std::string();
}

void optimize::write_physical(uint32_t s, uint32_t k) {
  if (physical.empty()) return;
  const uint32_t key = update_key(s, k);
  new_rw.r()->write(s, key, physical.data(), uint32_t(physical.size()));
}

void optimize::read_logical(uint32_t s, uint32_t k) {
  logical.clear();
  read_physical(s, k);
  if (physical.empty()) return;
  Tscoped_blob blob(uint32_t(physical.size()));
  blob->append(physical.data(), uint32_t(physical.size()));
  Tscoped_array codes;
  codes.assign(decode_codes(blob.get()));
  old_rw.deoptimize(codes.get());
  logical = codes.values();
}

void optimize::write_logical(uint32_t s, uint32_t k) {
  if (logical.empty()) return;
  update_value(logical);
  Tscoped_array codes;
  codes.assign(logical);
  new_rw.optimize(codes.get());
  physical = encode_codes(codes.values());
  write_physical(s, k);
}

uint32_t optimize::update_key(uint32_t s, uint32_t key) {
  uint32_t new_key = key;
  if (section_remap[s]) {
    new_key = remapped(section_remap[s], key);
  } else if (s == SECTION_VERSE_RANGE_COMMENTARY) {
    Tverse_range_base* range = old_rw.key_to_verse_range(key);
    if (range) {
      new_key = new_rw.r()->add_verse_range(range);
      range->DestroySelf();
    }
    verse_range_keys[key] = new_key;
  }
  return new_key;
}

uint32_t optimize::update_value(uint32_t range, uint32_t offset) {
  return range < 51 ? remapped(range_remap[range], offset) : offset;
}

uint32_t optimize::update_value(uint32_t code) {
  uint32_t range = 0, offset = 0;
  UintConverter->decode(code, range, offset);
  if (range >= 51 || !range_remap[range] || range_remap[range]->empty()) return code;
  const uint32_t renumbered = update_value(range, offset);
  return renumbered == offset ? code : UintConverter->encoded(range, renumbered);
}

void optimize::update_value(std::vector<uint32_t>& codes) {
  for (uint32_t& code : codes) code = update_value(code);
}

void optimize::write_item(uint32_t item, const std::string& bytes) {
  if (bytes.empty())
    new_rw.r()->delete_key(SECTION_GENERAL_DATA, item);
  else
    new_rw.r()->write(SECTION_GENERAL_DATA, item, bytes.data(), uint32_t(bytes.size()));
}

void optimize::copy_binary_sections() {
  status->set_major_section("Copying binary sections...");
  for (uint32_t s = 0; s < SECTION_COUNT; ++s) {
    if (!is_binary_section(s) || s == SECTION_VERSE_RANGE_LOOKUP) continue;
    status->set_minor_section(Tsection(s).as_string());
    for (uint32_t k = old_rw.first_key(s); k != NO_KEY; k = old_rw.next_key(s, k)) {
      read_physical(s, k);
      write_physical(s, k);
      status->increment(1);
    }
    status->reset();
  }
  rebuild_general_data();
}

void optimize::rebuild_general_data() {
  auto old_item = [this](uint32_t item) {
    Tscoped_blob blob;
    return old_rw.read(SECTION_GENERAL_DATA, item, blob.get()) ? blob.bytes() : std::string();
  };
  // The general data (a binary section) came over byte for byte; these items are made anew.
  for (uint32_t item : {GD_COMMON_VALUES, GD_GLOBAL_TOPIC_IDS, GD_INTERLINEAR, GD_OUTLINE_TITLES,
                        GD_KAR_OUTLINE_TITLES, GD_OUTLINE_XREFS, GD_RANGE_TABLE})
    write_item(item, std::string());
  // Global topic ids stand in the order of the topic names: they move with their names.
  const std::string topics = old_item(GD_GLOBAL_TOPIC_IDS);
  if (!topics.empty()) {
    Tscoped_blob blob;
    blob->append(topics.data(), uint32_t(topics.size()));
    std::vector<uint32_t> ids = decode_codes(blob.get());
    const std::vector<uint32_t>& remap = table_remap[SECTION_TOPIC_NAMES];
    if (remap.size() == ids.size()) {
      std::vector<uint32_t> moved(ids.size());
      for (size_t i = 0; i < ids.size(); ++i) moved[remap[i]] = ids[i];
      ids = moved;
    }
    write_item(GD_GLOBAL_TOPIC_IDS, encode_codes(ids));
  }
  // Links to other works by their position in the sorted reference-work names: the interlinear
  // source and target, the treasury's Bible and the parsings work.
  auto work_links = [&](uint32_t item, size_t count) {
    std::vector<uint32_t> links = read_words(old_rw.r(), SECTION_GENERAL_DATA, item);
    if (links.empty()) return;
    for (size_t i = 0; i < std::min(count, links.size()); ++i)
      links[i] = remapped(&table_remap[SECTION_REFERENCE_WORKS], links[i]);
    write_item(item, word_bytes(links));
  };
  work_links(GD_INTERLINEAR, 2);
  work_links(GD_TREASURY_BIBLE, 1);
  work_links(GD_PARSINGS, 1);
  // The picture types stand in the order of the picture numbers, which follow the sorted bitmap
  // names: each type moves with its picture.
  const std::vector<uint32_t> types = read_words(old_rw.r(), SECTION_GENERAL_DATA, GD_IMAGE_TYPES);
  const std::vector<uint32_t>& pictures = table_remap[SECTION_BITMAP_NAMES];
  if (!types.empty() && !pictures.empty()) {
    std::vector<uint32_t> moved(std::max(types.size(), pictures.size()), 0);
    for (size_t n = 0; n < types.size(); ++n) moved[n < pictures.size() ? pictures[n] : n] = types[n];
    write_item(GD_IMAGE_TYPES, word_bytes(moved));
  }
  // Node titles: every entry but the first names a title of the titles' table.
  auto titles = [&](uint32_t item, uint32_t table) {
    const std::string bytes = old_item(item);
    if (bytes.empty()) return false;
    Tscoped_blob blob;
    blob->append(bytes.data(), uint32_t(bytes.size()));
    std::vector<uint32_t> entries = decode_codes(blob.get());
    for (size_t i = 1; i < entries.size(); ++i) entries[i] = remapped(&table_remap[table], entries[i]);
    write_item(item, encode_codes(entries));
    return true;
  };
  if (titles(GD_OUTLINE_TITLES, SECTION_OUTLINE_TITLES)) {
    Toutline_interface_base* outline = _create_outlint(&new_rw);
    if (outline) {
      outline->update_xrefs();
      outline->DestroySelf();
    }
  }
  titles(GD_KAR_OUTLINE_TITLES, SECTION_KAR_OUTLINE_TITLES);
}

void optimize::calculate_common_values() {
  status->set_major_section("Analyzing text sections...");
  Thistogram histogram;
  for (uint32_t s = 0; s < SECTION_COUNT; ++s) {
    if (!is_text_section(s)) continue;
    for (uint32_t k = old_rw.first_key(s); k != NO_KEY; k = old_rw.next_key(s, k)) {
      read_logical(s, k);
      for (uint32_t value : logical) ++histogram[value];
      status->increment(1);
    }
  }
  if (histogram.is_empty()) return;
  const uint32_t n = std::min(UintConverter->count(COMMON), histogram.count());
  Tscoped_array most;
  histogram.get_most_frequent(n, most.get());
  std::vector<uint32_t> values = most.values();
  update_value(values);
  write_item(GD_COMMON_VALUES, word_bytes(values));
  new_rw.load_common_values();
}

void optimize::copy_text_sections() {
  status->set_major_section("Copying text sections...");
  for (uint32_t s = 0; s < SECTION_COUNT; ++s) {
    if (!is_text_section(s)) continue;
    status->set_minor_section(Tsection(s).as_string());
    for (uint32_t k = old_rw.first_key(s); k != NO_KEY; k = old_rw.next_key(s, k)) {
      read_logical(s, k);
      write_logical(s, k);
      status->increment(1);
    }
    status->reset();
  }
  // Rows of verse ranges added for section 43 reach the file with the tables.
  new_rw.r()->flush_string_tables();
}

void optimize::set_optimized_flag() {
  const uint8_t one = 1;
  new_rw.r()->write(SECTION_GENERAL_DATA, GD_OPTIMIZED, &one, 1);
}

bool optimize::rename_files() {
  ReferenceWorkManager->close_all_reference_works();
  const std::string source = canonical(source_file), work = canonical(work_file);
  const std::string backup = canonical(backup_file);
  if (!platform::sync_file(work)) {
    status->error(("Unable to write " + work + ".").c_str());
    platform::delete_file(work);
    return false;
  }
  // The source gets its second name first, so that the new work can then replace it in one step:
  // the source's name holds the old work or the new one, never neither.
  platform::delete_file(backup);
  bool kept = ::link(source.c_str(), backup.c_str()) == 0;
  if (!kept) kept = platform::copy_file(source, backup, true) && platform::sync_file(backup);
  if (!kept || !platform::replace_file(work, source)) {
    status->error(("Unable to write " + source + ".").c_str());
    platform::delete_file(work);
    return false;
  }
  return true;
}
