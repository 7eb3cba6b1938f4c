// The key compiler: its life cycle, the line dispatch by section, the text and mapping lines, the
// writing of a key's record and of the section's metrics, and the entry points.
#include "engine_kvcomp/key_compiler.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "decimal_numbers.h"
#include "engine_api/exceptions.h"
#include "engine_kvcomp/text_compiler.h"
#include "engine_store/version_interface.h"
#include "kvdb/install_interface.h"
#include "kvtopic/topics.h"
#include "kvutil/stream.h"
#include "platform/byte_order.h"
#include "platform/loader.h"

namespace {

// The mapping numbers after the count are stored 50 higher.
constexpr uint32_t kMappingOffset = 50;

}  // namespace

// Starts without a key: the section is INVALID_SECTION, so text lines are refused with
// KC_INVALID_SECTION until set_key() names a valid section and key.
Tkey_compiler::Tkey_compiler(Treference_work_api_base* rw_, Tuint_converter_base* converter,
                             Ttopic_database_base* topic_database, Tvalid_location_base* map,
                             Tvalid_location_base* photo, Tvalid_location_base* timeline,
                             Ishared* shared_words, TLogger* logger_)
    : logger(logger_),
      rw(rw_),
      UintConverter(converter),
      TopicDatabase(topic_database),
      mapdef(map),
      photodef(photo),
      timelinedef(timeline),
      SharedWords(shared_words) {
  construct();
  // From here until the destructor section is never null, which is why section_id() and
  // section_valid() use it without a test.
  section = new Tsection(INVALID_SECTION);
}

// Opens a key at once instead of through set_key(), so nothing is written first and no check for a
// repeated key is made.
Tkey_compiler::Tkey_compiler(Treference_work_api_base* rw_, const Tsection_api_base& section_,
                             uint32_t key_, Tuint_converter_base* converter,
                             Ttopic_database_base* topic_database, Tvalid_location_base* map,
                             Tvalid_location_base* photo, Tvalid_location_base* timeline,
                             Ishared* shared_words, TLogger* logger_)
    : logger(logger_),
      rw(rw_),
      UintConverter(converter),
      TopicDatabase(topic_database),
      mapdef(map),
      photodef(photo),
      timelinedef(timeline),
      SharedWords(shared_words) {
  construct();
  // Decides the code put in front of a first line that brings no paragraph type of its own: the
  // default paragraph in most sections, control code 0 in Bible text.
  auto_paragraph = section_.id() != SECTION_BIBLE_TEXT;
  key = key_;
  section = new Tsection(section_.id());
  // The text compiler records the places of footnotes, targets and pages under this key; the
  // key may already have a record, which the one compiled now replaces.
  if (section->is_valid() && key != NO_KEY) compiler->place(Tsection_id(section->id()), key);
}

// Shared by both constructors. The work, the converter and the shared words are required and
// tested before anything is allocated; the logger may be null, since log() tests it.
void Tkey_compiler::construct() {
  if (!rw || !UintConverter || !SharedWords)
    throw Xinvalid_operation("A key compiler needs a work, a converter and the shared words");
  compiler = new Ttext_compiler(rw, UintConverter, TopicDatabase, mapdef, photodef, timelinedef,
                                SharedWords, logger);
  compressed_text = _create_blob(0, 1024);
  codes = _create_uintarray(0, 64);
  topics = _create_topicint(rw, UintConverter, TopicDatabase);
  // The destructor does not run for an object whose constructor throws, so what was made so far is
  // released by hand here. A null topics object is accepted, and the destructor tests for it.
  if (!compressed_text || !codes) {
    if (compressed_text) compressed_text->DestroySelf();
    if (codes) codes->DestroySelf();
    if (topics) topics->DestroySelf();
    delete compiler;
    throw Xinvalid_operation("A key compiler cannot be made");
  }
  // The text compiler starts from a required engine of 4.0.0; engine_required() later reads the
  // version back from the text compiler, not from a copy kept here.
  const Tversion required(4, 0, 0);
  compiler->set_engine_required(&required);
}

// Stores the last key, which no further set_key() closes. The order matters: write() may add
// counts to the pending metrics, so these are written after it, and both need the members released
// below.
Tkey_compiler::~Tkey_compiler() {
  try {
    write();
    write_pending_metrics();
  } catch (...) {
    // A destructor raises nothing; the caller has the results of the lines.
  }
  // compressed_text and codes cannot be null here because construct() throws without them. The
  // work, the converter and the logger were only lent and are not released.
  compressed_text->DestroySelf();
  codes->DestroySelf();
  if (topics) topics->DestroySelf();
  if (install_info) install_info->DestroySelf();
  section->DestroySelf();
  delete compiler;
}

// --- Results -------------------------------------------------------------------------------

void Tkey_compiler::log(const std::string& message) {
  if (logger) logger->Log_Message(message.c_str(), 2, &abort);
}

// Records the error even when there is no logger to show the message. It also returns it, so that
// a TUEC method can end with it, while the void line methods leave it in last_error for
// compile_line().
TUEC Tkey_compiler::fail(uint32_t code, const std::string& message) {
  last_error = {FACILITY_KEY_COMPILER, code};
  log(message);
  return last_error;
}

uint32_t Tkey_compiler::section_id() const { return section->id(); }

bool Tkey_compiler::section_valid() const { return section->is_valid(); }

// --- Lines ---------------------------------------------------------------------------------

Tkey_compiler_base& Tkey_compiler::operator+=(const char* line) {
  // A null line is compiled as an empty one. The operator has to return the compiler, so the TUEC
  // of the line is dropped here.
  compile_line(line ? std::string_view(line) : std::string_view());
  return *this;
}

// Sends one line to the method for the current section. The mapping and text methods return
// nothing and report through last_error.
TUEC Tkey_compiler::compile_line(std::string_view line) {
  // A line ends at its first zero byte, even inside a longer view: "ab", a zero and "cd" compile
  // as "ab".
  line = line.substr(0, line.find('\0'));
  // Cleared for each line, so that a failure of an earlier line is not returned again for a good
  // one.
  last_error = {FACILITY_KEY_COMPILER, KC_SUCCESS};
  switch (section_id()) {
    case SECTION_INSTALL_INFORMATION:
    case SECTION_PARAGRAPH_TYPES:
    case SECTION_TEXT_TYPES:
    case SECTION_TOPIC_NAMES:
      // A definition belongs to a key; without one nothing can be stored for it.
      if (key == NO_KEY) return fail(KC_INVALID_KEY, "Invalid key");
      switch (section_id()) {
        case SECTION_INSTALL_INFORMATION: return process_install_information(line);
        case SECTION_PARAGRAPH_TYPES: return process_paragraph_type(line);
        case SECTION_TEXT_TYPES: return process_text_type(line);
        default: return process_topic_definition(line);
      }
    // Mapping lines are taken without a test of the key; write() stores nothing for them as long
    // as the key is NO_KEY.
    case SECTION_INTERLINEAR:
      compile_mapping_line(line);
      return last_error;
    // An invalid section also ends up here and is refused by compile_text_line().
    default:
      compile_text_line(line);
      return last_error;
  }
}

// Takes a line whole or not at all: all numbers are checked before codes is touched. A line with
// the numbers 2, 10 and 20 is stored as 2, 60 and 70, since the count in front gets no offset.
void Tkey_compiler::compile_mapping_line(std::string_view line) {
  std::vector<uint64_t> numbers;
  // The first number is a count; the others must still fit 32 bits after the offset is added.
  if (!decimal_numbers::parse_list(line, 0xFFFFFFFFu, numbers)) {
    fail(KC_INVALID_NUMBER, "Invalid number in the mapping line: " + std::string(line));
    return;
  }
  // The greatest number allowed after the count is 4294967295 - 50 = 4294967245; a greater one
  // would wrap round to a small number when the offset is added.
  for (size_t i = 1; i < numbers.size(); ++i) {
    if (numbers[i] > 0xFFFFFFFFu - kMappingOffset) {
      fail(KC_INVALID_NUMBER, "Invalid number in the mapping line: " + std::string(line));
      return;
    }
  }
  // A line without numbers is no error and adds nothing to the record.
  if (numbers.empty()) return;
  codes->reset();
  for (size_t i = 0; i < numbers.size(); ++i)
    codes->append(uint32_t(numbers[i]) + (i == 0 ? 0 : kMappingOffset));
  // The lines of a key gather in compressed_text and reach the work only in write().
  Toutstrm_base* out = _create_outstrm(compressed_text);
  if (!out) return;
  *out << *codes;
  out->DestroySelf();
}

// Compiles a line to codes, puts a front code before them where needed, lets the text compiler
// finish them and adds them to the key's record. The section and key are tested before the empty
// line is let through, so even an empty line fails without a key.
void Tkey_compiler::compile_text_line(std::string_view line) {
  if (!section_valid()) {
    fail(KC_INVALID_SECTION, "Invalid section");
    return;
  }
  if (key == NO_KEY) {
    fail(KC_INVALID_KEY, "Invalid key");
    return;
  }
  if (line.empty()) return;
  codes->reset();
  const TUEC text_result = compiler->compile_text(line, *codes);
  // The text compiler's own facility and code replace the success set by compile_line(). A line
  // that fails here adds neither codes nor counts.
  last_error = text_result;
  if (text_result.Code != 0) return;
  // The code in front of a line that does not begin with a paragraph type. A paragraph-type
  // index that its range cannot hold would read back as a code of another range: refused.
  const bool starts_paragraph =
      codes->count() != 0 && UintConverter->range((*codes)[0]) == PARAGRAPH_TYPE;
  uint32_t front = 0;
  // A line that compiles to no codes gets no front code, so it does not turn into an empty
  // paragraph.
  const bool insert_front = codes->count() != 0 && !starts_paragraph;
  if (insert_front) {
    // For a Bible verse opened with the section constructor, the first line gets control code 0
    // because the record is still empty; its second line finds data in compressed_text and gets
    // the default paragraph.
    if (auto_paragraph || compressed_text->size() != 0) {
      const uint32_t paragraph_type = compiler->default_paragraph();
      // The count is one past the last index: with a count of 5, types 0 to 4 pass and 5 is
      // refused.
      if (paragraph_type >= UintConverter->count(PARAGRAPH_TYPE)) {
        fail(KC_INVALID_NUMBER, "Invalid value encountered in append");
        return;
      }
      front = UintConverter->encoded(PARAGRAPH_TYPE, paragraph_type);
    } else {
      front = UintConverter->encoded(CONTROL, 0);
    }
  }
  // Added only after the last test that can refuse the line, so a refused line leaves the key's
  // totals alone.
  for (uint32_t id = 0; id < ET_INVALID; ++id)
    embedding_count[id] += compiler->embedding_type_total(int(id));
  // Inserted before finish() and before the count below, so the front code takes part in the
  // positions of the key.
  if (insert_front) codes->insert(front, 0);
  // encoded_count is the number of codes in the key's earlier lines, which makes it the position
  // of this line's first code. If the first two lines give 12 and 8 codes, the three calls get 0,
  // 12 and 20.
  compiler->finish(encoded_count, &codes, Tsection_id(section_id()), key);
  // Counted after finish(), which is handed the address of the array pointer and may change it,
  // and before api_optimize(), because positions are counted in codes that are not optimized; the
  // offset converter likewise undoes the optimizing before it counts.
  encoded_count += codes->count();
  rw->api_optimize(codes);
  Toutstrm_base* out = _create_outstrm(compressed_text);
  if (!out) return;
  *out << *codes;
  out->DestroySelf();
}

// --- Keys ----------------------------------------------------------------------------------

TUEC Tkey_compiler::set_key(const Tsection_api_base& new_section, uint32_t new_key,
                            const char* name) {
  // The previous key has to be written first, while section, key and embedding_count still belong
  // to it.
  write();
  // Cleared only after write(), which adds these counts to the metrics of the old section.
  embedding_count.fill(0);
  if (!new_section.is_valid()) return fail(KC_INVALID_SECTION, "Invalid section");
  if (new_key == NO_KEY) return fail(KC_INVALID_KEY, "Invalid key");
  *section = new_section.id();
  key = new_key;
  // Positions start again from 0 in each key.
  encoded_count = 0;
  switch (new_section.id()) {
    case SECTION_INSTALL_INFORMATION:
    case SECTION_PARAGRAPH_TYPES:
    case SECTION_TEXT_TYPES:
    case SECTION_TOPIC_NAMES:
      // A definition's key exists before its lines (a topic is defined to get its id, a type is
      // named): the text compiler's check of a key used twice would refuse every one of them.
      compiler->place(Tsection_id(new_section.id()), new_key);
      break;
    default: {
      // A local copy, because the text compiler takes a pointer to characters it may change; a
      // null name becomes an empty string.
      std::string text(name ? name : "");
      compiler->set_key(Tsection_id(new_section.id()), new_key, text.data());
    }
  }
  last_error = {FACILITY_KEY_COMPILER, KC_SUCCESS};
  return last_error;
}

// Closes the current key. Calling it again does no harm to the record: the blob is empty after the
// first call, so nothing is stored a second time.
void Tkey_compiler::write() {
  if (section_id() == SECTION_INSTALL_INFORMATION) {
    // Done ahead of the test for an empty record below, because install information can be held by
    // its interface alone, without any compiled text.
    if (install_info) install_info->write();
    if (Tversion_interface_base* version = _create_versionint(rw)) {
      version->requires_31a();
      version->DestroySelf();
    }
  }
  // A key that received no codes writes nothing, so a record it already has in the work stays as
  // it is.
  if (compressed_text->size() == 0 || !section_valid() || key == NO_KEY) return;
  rw->api_write(section_id(), key, compressed_text);
  // Emptied for the next key; a record that is not empty is also what tells compile_text_line()
  // that a line is not the first.
  compressed_text->reset();
  if (section->is_text()) update_metrics();
}

void Tkey_compiler::update_metrics() {
  // A key that embeds nothing adds nothing: a whole record already holds the section's totals
  // (writing it again would store the same bytes). Most keys of a Bible are such keys. The counts
  // of a key for a section whose record is whole wait for the next keys of that section, so
  // that a compile of many keys rewrites the record once rather than for every key; the record
  // stays where it is, and ends with the same totals.
  const bool adds = std::any_of(embedding_count.begin(), embedding_count.end(), [](uint32_t n) { return n != 0; });
  // Only the size is tested. A missing record, or one of another size, is not whole.
  const bool whole = rw->api_data_size(SECTION_METRICS, section_id()) == METRICS_RECORD_SIZE;
  // A key without embeddings still goes on when the record is not whole, so that the section gets
  // a full record, if need be of zeros.
  if (!adds && whole) return;
  // Counts are held back for one section at a time. If section A is waiting and a key of section B
  // brings counts, those of A are written before B's are added.
  if (metrics_pending && pending_section != section_id()) write_pending_metrics();
  if (whole) {
    for (uint32_t i = 0; i < ET_INVALID; ++i) pending_metrics[i] += embedding_count[i];
    pending_section = section_id();
    metrics_pending = true;
    return;
  }
  // Reached only when the record is not whole. It is written at once in its full size, so the next
  // keys of the section can take the waiting path.
  add_metrics(section_id(), embedding_count);
}

void Tkey_compiler::write_pending_metrics() {
  if (!metrics_pending) return;
  // The flag and the counts are cleared before the write, so that an exception in add_metrics()
  // cannot lead to the same counts being added twice.
  metrics_pending = false;
  const std::array<uint32_t, ET_INVALID> counts = pending_metrics;
  pending_metrics.fill(0);
  add_metrics(pending_section, counts);
}

// Reads the totals of a section, adds the counts and writes them all back. Counter i takes four
// bytes, low byte first, at offset 4 * i: a stored 7 in counter 2 and a count of 3 put 10 in bytes
// 8 to 11. Without a record the totals start at zero.
void Tkey_compiler::add_metrics(uint32_t section, const std::array<uint32_t, ET_INVALID>& counts) {
  std::array<uint32_t, ET_INVALID> totals{};
  Tblob_base* record = _create_blob(0, METRICS_RECORD_SIZE);
  if (!record) return;
  // A record of another size (damaged, or of another version) gives the counters it holds whole.
  if (rw->api_read(SECTION_METRICS, section, record) && record->get_buffer()) {
    // The division drops a counter that is cut off: a record of 10 bytes gives two counters and
    // the others stay 0. The minimum keeps a longer record from running past the array.
    const uint32_t n = std::min<uint32_t>(record->size(), METRICS_RECORD_SIZE) / 4;
    for (uint32_t i = 0; i < n; ++i) totals[i] = platform::get_le32(record->get_buffer() + 4 * i);
  }
  uint8_t bytes[METRICS_RECORD_SIZE];
  for (uint32_t i = 0; i < ET_INVALID; ++i) platform::put_le32(bytes + 4 * i, totals[i] + counts[i]);
  record->DestroySelf();
  rw->api_write(SECTION_METRICS, section, bytes, METRICS_RECORD_SIZE);
}

// Returns a new object each time, which the caller has to release with DestroySelf(), as
// location_block() does.
Tsection_api_base* Tkey_compiler::current_section() { return new Tsection(section_id()); }

void Tkey_compiler::flush_tables() { compiler->flush_tables(); }

std::vector<std::string> Tkey_compiler::take_warnings() { return compiler->take_warnings(); }

// --- Install information, records of their own ---------------------------------------------

Tinstall_interface_base* Tkey_compiler::install_interface() {
  // The interface comes from the database library, loaded once and kept. Only keys of install
  // information need it, so it is made on first use rather than for every key compiled.
  static const auto create = [] {
    // The lookup runs once for the whole process, and its failure is kept as well: without the
    // library or its function create stays null and is not looked for again.
    platform::LibraryHandle library = platform::load_library("kvdb.dll");
    return library ? platform::get_proc<decltype(&create_installint)>(library, "create_installint")
                   : nullptr;
  }();
  // Returns null when the interface could not be made, so each caller tests the result.
  if (!install_info && create) install_info = create(rw);
  return install_info;
}

// Gives -1 when there is no install interface.
int32_t Tkey_compiler::install_id(const char* name) {
  Tinstall_interface_base* ii = install_interface();
  return ii ? ii->category_id(name ? name : "") : -1;
}

uint32_t Tkey_compiler::next_install_key() {
  Tinstall_interface_base* ii = install_interface();
  return ii ? ii->next_key() : 0;
}

// Applies to the key now open, unlike the save methods below, which take the number of their
// record as a parameter.
void Tkey_compiler::set_install_type(const char* text) {
  if (Tinstall_interface_base* ii = install_interface())
    ii->set_menu_placement(key, text ? text : "");
}

// Goes straight to the work under the given index, whatever section and key are open. A null blob
// leaves the stored record as it is.
void Tkey_compiler::save_bitmap(uint32_t index, Tblob_base* blob) {
  if (blob) rw->api_write(SECTION_BITMAPS, index, blob);
}

void Tkey_compiler::save_song(uint32_t index, Tblob_base* blob) {
  if (blob) rw->api_write(SECTION_SONG_MUSIC, index, blob);
}

// Stored in four bytes with the low byte first: 258 becomes 02 01 00 00. Strings go to the same
// section, so an item number names one record, whichever of the two methods wrote it last.
void Tkey_compiler::save_integer(uint32_t item, uint32_t value) {
  uint8_t bytes[4];
  platform::put_le32(bytes, value);
  rw->api_write(SECTION_GENERAL_DATA, item, bytes, 4);
}

// The ending zero is stored too: "abc" takes four bytes, and a null text is stored as one zero
// byte.
void Tkey_compiler::save_string(uint32_t item, const char* text) {
  const char* t = text ? text : "";
  rw->api_write(SECTION_GENERAL_DATA, item, t, uint32_t(std::strlen(t) + 1));
}

// --- Forwarders to the text compiler -------------------------------------------------------

TUEC Tkey_compiler::add_bitmap_file_name(uint32_t index, const char* name) {
  // The forwarders go to the one text compiler made in construct(), which lives as long as this
  // object. They leave section, key and last_error alone.
  return compiler->add_bitmap_file_name(index, name);
}
TUEC Tkey_compiler::add_song_file_name(uint32_t index, const char* name) {
  return compiler->add_song_file_name(index, name);
}
TUEC Tkey_compiler::add_media_file_name(uint32_t index, const char* name) {
  return compiler->add_media_file_name(index, name);
}
Tversion Tkey_compiler::engine_required() { return compiler->engine_required(); }
void Tkey_compiler::set_engine_required(const Tversion* version) {
  compiler->set_engine_required(version);
}
void Tkey_compiler::increment_line_count() { compiler->increment_line_count(); }
uint32_t Tkey_compiler::index_bitmap(const char* name) { return compiler->index_bitmap(name); }
uint32_t Tkey_compiler::index_song(const char* name) { return compiler->index_song(name); }
int32_t Tkey_compiler::index_footnote_set(const char* name) {
  return compiler->index_footnote_set(name);
}
uint32_t Tkey_compiler::index_help_topic(const char* name) {
  return compiler->index_help_topic(name);
}
uint32_t Tkey_compiler::index_local_word(const char* name) {
  return compiler->index_local_word(name);
}
uint32_t Tkey_compiler::index_local_word_ex(const char* name) {
  return compiler->index_local_word_ex(name);
}
uint32_t Tkey_compiler::index_macro(const char* name) { return compiler->index_macro(name); }
uint32_t Tkey_compiler::index_map(const char* name) { return compiler->index_map(name); }
uint32_t Tkey_compiler::index_object(const char* name) { return compiler->index_object(name); }
uint32_t Tkey_compiler::index_paragraph_type(const char* name) {
  return compiler->index_paragraph_type(name);
}
uint32_t Tkey_compiler::index_photo(const char* name) { return compiler->index_photo(name); }
uint32_t Tkey_compiler::index_reference_work(const char* name) {
  return compiler->index_reference_work(name);
}
uint32_t Tkey_compiler::index_script(const char* name) { return compiler->index_script(name); }
uint32_t Tkey_compiler::index_symbol(const char* name) { return compiler->index_symbol(name); }
uint32_t Tkey_compiler::index_text_type(const char* name) {
  return compiler->index_text_type(name);
}
uint32_t Tkey_compiler::index_timeline(const char* name) {
  return compiler->index_timeline(name);
}
uint32_t Tkey_compiler::index_additional_text_names(const char* name) {
  return compiler->index_additional_text_names(name);
}
uint32_t Tkey_compiler::index_html(const char* name) { return compiler->index_html(name); }
uint32_t Tkey_compiler::index_media(const char* name) { return compiler->index_media(name); }
Tstrtable_base* Tkey_compiler::local_words() { return compiler->local_words(); }
Tstrtable_base* Tkey_compiler::local_words_ex() { return compiler->local_words_ex(); }
void Tkey_compiler::set_default_paragraph_type(const char* name) {
  compiler->set_default_paragraph_type(name);
}
void Tkey_compiler::set_delimiters(char begin, char end) { compiler->set_delimiters(begin, end); }
void Tkey_compiler::set_word_characters(Tpchar_base* characters) {
  compiler->set_word_characters(characters);
}

// --- Entry points --------------------------------------------------------------------------

VELDARO_EXPORT Tkey_compiler_base* create_keycomp_uintconv(
    Treference_work_api_base* rw, Tuint_converter_base* UintConverter,
    Ttopic_database_base* TopicDatabase, Tvalid_location_base* map, Tvalid_location_base* photo,
    Tvalid_location_base* timeline, Ishared* SharedWords, TLogger* logger) {
  // The constructor throws when the work, the converter or the shared words are missing; the
  // wrapper stands between that exception and the caller of the library.
  return null_on_exception([&]() -> Tkey_compiler_base* {
    return new Tkey_compiler(rw, UintConverter, TopicDatabase, map, photo, timeline, SharedWords,
                             logger);
  });
}

// Makes a compiler for one key and feeds it the text line by line. The compiler is returned even
// if a line fails, and the lines before that one stay in its record, which is stored when the key
// is closed.
VELDARO_EXPORT Tkey_compiler_base* create_keycomp_section(
    Treference_work_api_base* rw, const Tsection_api_base* section, uint32_t key, const char* text,
    Tuint_converter_base* UintConverter, Ttopic_database_base* TopicDatabase,
    Tvalid_location_base* map, Tvalid_location_base* photo, Tvalid_location_base* timeline,
    Ishared* SharedWords, uint32_t size, TLogger* logger) {
  return null_on_exception([&]() -> Tkey_compiler_base* {
    // A null section becomes an invalid one, in which every line of text is refused.
    const Tsection none(INVALID_SECTION);
    auto* compiler = new Tkey_compiler(rw, section ? *section : none, key, UintConverter,
                                       TopicDatabase, map, photo, timeline, SharedWords, logger);
    try {
      std::string_view rest;
      // A size of 0 means that the text runs to its ending zero; another size is taken as the
      // length in bytes.
      if (text) rest = size ? std::string_view(text, size) : std::string_view(text);
      while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // Without a further line feed the rest is the last line. "a\r\nb" gives "a" and "b", and a
        // line feed at the very end adds no empty line, because the loop stops on an empty rest.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (compiler->compile_line(line).Code != 0) break;
      }
    } catch (...) {
      // Nothing else owns the compiler yet, so it is released before the exception goes on.
      compiler->DestroySelf();
      throw;
    }
    return compiler;
  });
}

VELDARO_EXPORT void keycomp_initialize() {
  try {
    Tkey_compiler::initialize();
  } catch (...) {
  }
}
