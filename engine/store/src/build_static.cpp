/*
 * Builds a single .KSR file from an optimized source work, with the whole build run by the
 * build_static constructor. Sections go through Tbuild_stream, which buffers appended bytes and
 * can patch or read back earlier ones, into nested blob arrays: an outer array with one element
 * per section and an inner array with one element per key or string. A file information record and
 * a check record follow the arrays. All of this goes to a work file, which takes the output name
 * only after it has been flushed and closed.
 */
#include "engine_store/build_static.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>
#include <system_error>

#include "engine_api/exceptions.h"
#include "engine_refs/sections.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "engine_store/static_reference_work.h"
#include "engine_store/static_work_checks.h"
#include "platform/byte_order.h"
#include "platform/paths.h"

namespace {

// Bytes kept before they go to the file.
constexpr size_t STREAM_BUFFER = 1u << 20;

std::string canonical(const std::string& name) { return platform::resolve_path(name); }

// Writes the folder's entries (the renamed file) through to the disk.
bool sync_folder(const std::string& file_name) {
  const size_t slash = file_name.rfind('/');
  // Keeps the slash, so a file in the root folder such as "/a.KSR" gives "/" and not an empty
  // name.
  const std::string folder = slash == std::string::npos ? "." : file_name.substr(0, slash + 1);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

// The stream.

Tbuild_stream::~Tbuild_stream() { close(); }

bool Tbuild_stream::open(const std::string& file_name) {
  _pending.clear();
  _ahead.clear();
  _written = 0;
  // The failure flag is sticky: once it is set, append and patch do nothing and flush returns
  // false, so a caller may write many pieces and test once at the end. Only another open clears
  // it.
  _failed = !_file.open(file_name, platform::ACCESS_READ_WRITE, platform::SHARE_NONE,
                        platform::CREATE_ALWAYS);
  return !_failed;
}

bool Tbuild_stream::write_pending() {
  if (_failed) return false;
  if (!_pending.empty()) {
    if (!_file.write_at(_written, _pending.data(), _pending.size())) _failed = true;
    // The bytes count as written even if the write failed, so later offsets do not shift; _failed
    // records the loss.
    _written += _pending.size();
    _pending.clear();
  }
  return !_failed;
}

void Tbuild_stream::append(const void* data, uint32_t size) {
  if (_failed) return;
  _pending.append(static_cast<const char*>(data), size);
  if (_pending.size() >= STREAM_BUFFER) write_pending();
}

void Tbuild_stream::patch(uint64_t at, const void* data, uint32_t size) {
  if (_failed) return;
  // Testing at first keeps the subtraction from wrapping, which at + size could do. A patch may
  // only replace bytes already appended, and one that reaches past them fails the whole stream.
  if (at > position() || size > position() - at) {
    _failed = true;
    return;
  }
  const auto* bytes = static_cast<const char*>(data);
  // The part in the file, by one write; the rest where it is kept.
  if (at < _written) {
    // A patch can straddle the boundary between file and buffer. With _written 100, at 98 and size
    // 4, two bytes go to the file, then at becomes 100 and the other two go to the start of
    // _pending.
    const uint32_t in_file = uint32_t(std::min<uint64_t>(size, _written - at));
    if (!_file.write_at(at, bytes, in_file)) {
      _failed = true;
      return;
    }
    // Bytes read ahead are read again.
    _ahead.clear();
    at += in_file;
    bytes += in_file;
    size -= in_file;
  }
  if (size > 0) std::memcpy(_pending.data() + (at - _written), bytes, size);
}

bool Tbuild_stream::flush() {
  if (!_file.is_open() || !write_pending()) return false;
  if (!_file.flush()) _failed = true;
  return !_failed;
}

bool Tbuild_stream::read(uint64_t at, uint32_t size, uint8_t* out) {
  // Pending bytes are written out first, so the loop below needs to look only in the file.
  if (at > position() || size > position() - at || !write_pending()) return false;
  while (size > 0) {
    // Refills the window when at lies outside it. A read may span windows: 8 bytes at 1048572 with
    // the first 1048576 bytes loaded take 4 from this window and 4 from the next.
    if (at < _ahead_at || at >= _ahead_at + _ahead.size()) {
      _ahead.resize(size_t(std::min<uint64_t>(STREAM_BUFFER, _written - at)));
      size_t done = 0;
      // A short read is a failure too, and the window is emptied so that its incomplete bytes are
      // not served later.
      if (!_file.read_at(at, _ahead.data(), _ahead.size(), &done) || done != _ahead.size()) {
        _ahead.clear();
        return false;
      }
      _ahead_at = at;
    }
    const uint32_t n = uint32_t(std::min<uint64_t>(size, _ahead_at + _ahead.size() - at));
    std::memcpy(out, _ahead.data() + (at - _ahead_at), n);
    out += n;
    at += n;
    size -= n;
  }
  return true;
}

void Tbuild_stream::close() { _file.close(); }

// The blob-array builder.

Tblob_array_builder::Tblob_array_builder(Tbuild_stream* stream, uint32_t elements)
    : max_elements(elements), table_start(stream->position()), file_stream(stream) {
  uint8_t word[4];
  // An array starts with a word holding the element count plus one, then one end offset per
  // element, then the data. Three elements therefore take 16 bytes before the first data byte.
  platform::put_le32(word, elements + 1);
  file_stream->append(word, 4);
  // The ends are not known yet, so zeros hold their place until the last element is closed.
  end_offsets.assign(size_t(elements) * 4, '\0');
  file_stream->append(end_offsets.data(), uint32_t(end_offsets.size()));
  table_end = file_stream->position();
}

// Closes the remaining elements as empty ones, so the offset table is patched even when a copy
// stops early. The stream must still be alive at this point.
Tblob_array_builder::~Tblob_array_builder() {
  while (current_index < max_elements) ++*this;
}

void Tblob_array_builder::append(const void* data, uint32_t size) {
  file_stream->append(data, size);
}

// Adds to the current element without ending it; a null or empty blob adds nothing.
Tbabld_base& Tblob_array_builder::operator+=(Tblob_base* blob) {
  if (blob && blob->has_data()) append(blob->pointer(0), blob->size());
  return *this;
}

Tbabld_base& Tblob_array_builder::operator++() {
  if (current_index >= max_elements) return *this;
  table_end = file_stream->position();
  // Ends count from the first data byte. For two elements with the table at 100, data starts at
  // 112; after 5 bytes the position is 117 and the end is 117 - 100 - 8 - 4 = 5. An empty second
  // element also gets 5.
  const uint64_t end = table_end - table_start - 4ull * max_elements - 4;
  platform::put_le32(reinterpret_cast<uint8_t*>(end_offsets.data()) + 4ull * current_index, uint32_t(end));
  ++current_index;
  // The table is patched once, when the last element ends, instead of once per element.
  if (current_index == max_elements)
    file_stream->patch(table_start + 4, end_offsets.data(), uint32_t(end_offsets.size()));
  return *this;
}

Tbabld_base* create_babld(Tbuild_stream* stream, uint32_t elements) {
  return new Tblob_array_builder(stream, elements);
}

// The build.

build_static::build_static(const char* file_name, Tstatus_display* status_display)
    : status(status_display) {
  try {
    set_file_names(file_name ? file_name : "");
    // A failed install has already reported its error and closed the works.
    if (!install_reference_works()) return;
    status->message(("Starting creation of: " + canonical(output_file)).c_str(), 0);
    copy_all_sections();
    if (!append_check_record()) {
      status->error(("Unable to write " + canonical(work_file) + ".").c_str());
      ReferenceWorkManager->close_all_reference_works();
      new_rw.close();
      platform::delete_file(canonical(work_file));
      return;
    }
    if (!rename_work_file()) return;
    status->message(("Finished creation of: " + canonical(output_file)).c_str(), 0);
    _succeeded = true;
  } catch (const Xlarkmoor&) {
    // A work that fails while it is copied leaves the earlier .KSR as it was.
    status->error(("Unable to build " + canonical(output_file) + ".").c_str());
    if (ReferenceWorkManager) ReferenceWorkManager->close_all_reference_works();
    new_rw.close();
    platform::delete_file(work_file);
  }
}

build_static::~build_static() { new_rw.close(); }

void build_static::set_file_names(const std::string& name) {
  output_file = with_extension(name, ".KSR");
  const std::string code = ReferenceWorkManager ? ReferenceWorkManager->default_db_extension() : "";
  // A default extension of "ABC" gives the source .ABCL and the work file .ABCP; without one they
  // are .KDR and .TMP.
  source_file = with_extension(name, code.empty() ? ".KDR" : "." + code + "L");
  work_file = with_extension(name, code.empty() ? ".TMP" : "." + code + "P");
}

bool build_static::install_reference_works() {
  Treference_work_manager& manager = *ReferenceWorkManager;
  manager.close_all_reference_works();
  const std::string source = canonical(source_file);
  if (!platform::file_exists(source)) {
    status->error((source + " not found.").c_str());
    return false;
  }
  manager.install(source.c_str(), &old_rw, true, nullptr, nullptr, 0);
  // Every work was closed above, so a count of exactly one shows that this source was installed.
  if (manager.count() != 1) {
    status->error(("Unable to open " + source + ".").c_str());
    manager.close_all_reference_works();
    return false;
  }
  if (!old_rw.is_optimized()) {
    status->error((source + " is not optimized.").c_str());
    manager.close_all_reference_works();
    return false;
  }
  platform::delete_file(work_file);
  if (!new_rw.open(canonical(work_file))) {
    status->error(("Unable to create " + canonical(work_file) + ".").c_str());
    manager.close_all_reference_works();
    return false;
  }
  return true;
}

void build_static::copy_all_sections() {
  // Slots 0 to 6 receive file offsets from update_file_info; one stays 0 if the source has no such
  // record.
  std::fill(std::begin(file_info_location), std::end(file_info_location), 0);
  file_info_location[7] = 1;
  {
    // The array has an element for each section number, copied or not, so the number serves as the
    // index. The block ends the array before the information record is appended after it.
    Tblob_array_builder outer(&new_rw, SECTION_COUNT);
    status->set_major_section("Copying sections...");
    for (uint32_t s = 0; s < SECTION_COUNT; ++s) {
      if (is_string_table_section(s))
        copy_string_table(s, outer);
      else if (is_text_section(s) || is_binary_section(s))
        copy_section(s, outer);
      // Inner arrays write to the same stream, so their bytes become this element. A section that
      // was skipped leaves it empty.
      ++outer;
    }
  }
  uint8_t record[KSR_FILE_INFO_SIZE];
  for (uint32_t i = 0; i < 8; ++i) platform::put_le32(record + 4 * i, file_info_location[i]);
  new_rw.append(record, sizeof record);
}

void build_static::copy_section(uint32_t s, Tblob_array_builder&) {
  if (s == SECTION_TOKEN_FREQUENCY || s == SECTION_TOKENS) return;
  uint32_t next = old_rw.first_key(s);
  if (next == NO_KEY) return;
  const uint32_t last = old_rw.last_key(s);
  if (last == NO_KEY) return;
  status->set_minor_section(Tsection(s).as_string());
  status->set_total(last + 1);
  // Sized by the last key, not by the number of records, so that a key is its own index: keys 0
  // and 2 make three elements, with element 1 empty.
  Tblob_array_builder inner(&new_rw, last + 1);
  Tscoped_blob blob;
  for (uint32_t k = 0;; ++k) {
    // Relies on next_key giving rising numbers. A lower one would never equal k again, and the
    // elements up to last would stay empty.
    if (k == next) {
      // Must come before the record is appended, because it notes the current position as the
      // record's start.
      if (s == SECTION_GENERAL_DATA) update_file_info(k);
      // A record that cannot be read is written as an empty element.
      if (old_rw.read(s, k, blob.get())) inner += blob.get();
      next = old_rw.next_key(s, k);
    }
    ++inner;
    status->increment(1);
    if (k == last) break;
  }
  status->reset();
}

void build_static::copy_string_table(uint32_t s, Tblob_array_builder&) {
  if (s == SECTION_BITMAP_FILE_NAMES || s == SECTION_REMARKS) return;
  Tstrtable_base* table = old_rw.string_table(s);
  const uint32_t n = table ? table->count() : 0;
  if (n == 0) return;
  status->set_minor_section(Tsection(s).as_string());
  status->set_total(n);
  Tblob_array_builder inner(&new_rw, n);
  for (uint32_t i = 0; i < n; ++i) {
    const char* text = (*table)[i];
    // The terminating zero is stored as well, so an empty string still takes one byte.
    inner.append(text, uint32_t(std::strlen(text) + 1));
    ++inner;
    status->increment(1);
  }
  status->reset();
}

void build_static::update_file_info(uint32_t item) {
  const uint32_t at = uint32_t(new_rw.position());
  switch (item) {
    case GD_RESERVED_13: file_info_location[0] = at; break;
    case GD_RESERVED_14: file_info_location[1] = at; break;
    case GD_FULL_NAME: file_info_location[2] = at; break;
    case GD_SHORT_NAME: file_info_location[3] = at; break;
    case GD_VERSION: file_info_location[4] = at; break;
    case GD_AUTHOR: file_info_location[5] = at; break;
    case GD_DESCRIPTION: file_info_location[6] = at; break;
    default: break;
  }
}

// Needs the finished outer array, because it reads the section ends that the last step of that
// array patched in.
bool build_static::append_check_record() {
  const Tbyte_reader reader = [this](uint64_t at, uint32_t size, uint8_t* out) { return new_rw.read(at, size, out); };
  uint8_t header[KSR_DATA_START];
  if (!reader(0, KSR_DATA_START, header)) return false;
  std::vector<uint32_t> ends;
  // Skips the count word, then takes one end offset for each section.
  for (uint32_t s = 0; s < SECTION_COUNT; ++s) ends.push_back(platform::get_le32(header + 4 + 4 * s));
  std::string record;
  if (!Tstatic_work_checks::make(reader, ends, record)) return false;
  new_rw.append(record.data(), uint32_t(record.size()));
  // append reports nothing itself, so a failed write shows only in the stream's flag.
  return !new_rw.failed();
}

bool build_static::rename_work_file() {
  ReferenceWorkManager->close_all_reference_works();
  const std::string work = canonical(work_file);
  // Flushed before the rename, so the output name is not given to a file whose bytes are still
  // waiting to be written.
  const bool written = new_rw.flush();
  new_rw.close();
  if (!written) {
    status->error(("Unable to write " + work + ".").c_str());
    platform::delete_file(work);
    return false;
  }
  // The new file takes the old name in one step: readers see the old file or the new one.
  const std::string output = canonical(output_file);
  // With an error code, rename reports failure here instead of throwing, so the work file can be
  // deleted and the earlier output stays.
  std::error_code ec;
  std::filesystem::rename(work, output, ec);
  if (ec) {
    status->error(("Unable to write " + output + ".").c_str());
    platform::delete_file(work);
    return false;
  }
  // The file already has its new name, so the outcome of this sync does not change the result.
  sync_folder(output);
  return true;
}
