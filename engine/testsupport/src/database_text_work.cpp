// A work of compiled text in a record database file.
#include "testsupport/database_text_work.h"

#include <cstring>
#include <filesystem>

#include "engine_refs/sections.h"
#include "platform/byte_order.h"

namespace {

// Keeps a reference work in a record database that kvdb.dll opens. Record reads and writes go
// straight to the database, while string tables and the verse-range array are loaded on first use
// and then held in memory. Names added to a table reach the file only through flush, which the
// destructor also calls. Common values work the other way: they are loaded at construction, and
// setting them writes the record first and then rebuilds the converter from it.
constexpr uint32_t GENERAL_DATA_COMMON_VALUES = 1;
constexpr uint32_t GENERAL_DATA_VERSE_RANGES = 30;

// Loads the database library and opens the file through it (making it first when asked).
TKavrel_DB* open_database(const std::string& path, bool make, uint32_t flags,
                          platform::LibraryHandle& library, std::string& error) {
  // On success the caller owns this handle and must keep the library loaded for as long as it uses
  // the returned database. Each failure after loading falls through to the free_library at the
  // end.
  library = platform::load_library("kvdb.dll");
  if (!library) {
    error = "cannot load kvdb.dll: " + platform::last_loader_message();
    return nullptr;
  }
  const auto open_db = platform::get_proc<TOpen_DB>(library, OPEN_DB_EXPORT);
  const auto create_db = platform::get_proc<TCreate_DB>(library, CREATE_DB_EXPORT);
  TUEC status{0, 0};
  // create_db reports through status, so the comma expression runs it and then tests the code.
  // When make is false the short circuit skips creation and control goes on to opening.
  if (!open_db || !create_db) {
    error = "kvdb.dll lacks Open_DB or Create_DB";
  } else if (make && (create_db(&status, path.c_str(), 0), status.Code != 0)) {
    error = "cannot create " + path;
  } else {
    TKavrel_DB* db = open_db(path.c_str(), flags, &status);
    if (db && status.Code == 0) return db;
    // A database can come back together with an error status; it is terminated here, while the
    // library that holds its code is still loaded.
    if (db) db->Terminate();
    error = "cannot open " + path;
  }
  platform::free_library(library);
  return nullptr;
}

}  // namespace

// The verse-range array's record: general-data item 30.
class Tdatabase_text_work::Trecord final : public Tverse_range_array_record {
 public:
  explicit Trecord(TKavrel_DB* db) : db_(db) {}
  // A negative or zero record size counts as no data, so the array sees 0 for a missing record.
  uint32_t data_size() override {
    const int32_t n = db_->Record_Size(SECTION_GENERAL_DATA, GENERAL_DATA_VERSE_RANGES);
    return n > 0 ? static_cast<uint32_t>(n) : 0;
  }
  bool read(void* buffer, uint32_t size) override {
    return db_->Read(SECTION_GENERAL_DATA, GENERAL_DATA_VERSE_RANGES, buffer,
                     static_cast<int32_t>(size)).Code == 0;
  }
  bool write(const void* buffer, uint32_t size) override {
    const int32_t n = static_cast<int32_t>(size);
    if (db_->Record_Exists(SECTION_GENERAL_DATA, GENERAL_DATA_VERSE_RANGES))
      return db_->Update(SECTION_GENERAL_DATA, GENERAL_DATA_VERSE_RANGES, buffer, n).Code == 0;
    return db_->Add(SECTION_GENERAL_DATA, GENERAL_DATA_VERSE_RANGES, buffer, n).Code == 0;
  }
  bool remove() override {
    return db_->Delete(SECTION_GENERAL_DATA, GENERAL_DATA_VERSE_RANGES).Code == 0;
  }

 private:
  TKavrel_DB* db_;
};

std::unique_ptr<Tdatabase_text_work> Tdatabase_text_work::create(const std::string& path,
                                                                 std::string& error) {
  platform::LibraryHandle library;
  TKavrel_DB* db = open_database(path, true, OPEN_DB_WRITABLE, library, error);
  return std::unique_ptr<Tdatabase_text_work>(db ? new Tdatabase_text_work(library, db) : nullptr);
}

std::unique_ptr<Tdatabase_text_work> Tdatabase_text_work::open(const std::string& path,
                                                               bool writable, std::string& error) {
  // The database library would make a missing file.
  std::error_code ec;
  // The error_code overload makes a failed lookup return false instead of throwing. A directory is
  // turned away here too.
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "no such file";
    return nullptr;
  }
  platform::LibraryHandle library;
  TKavrel_DB* db = open_database(path, false, writable ? uint32_t{OPEN_DB_WRITABLE} : 0u, library, error);
  return std::unique_ptr<Tdatabase_text_work>(db ? new Tdatabase_text_work(library, db) : nullptr);
}

Tdatabase_text_work::Tdatabase_text_work(platform::LibraryHandle library, TKavrel_DB* db)
    : library_(library), db_(db), range_record_(std::make_unique<Trecord>(db)) {
  load_common_values();
}

// The order matters: flush needs the tables, the ranges and the open database. The range array
// goes before the database because its record holds a plain pointer to it, and the library is
// freed last because the database's code lives in it.
Tdatabase_text_work::~Tdatabase_text_work() {
  flush();
  ranges_.reset();
  for (auto*& t : tables_)
    if (t) t->DestroySelf();
  if (common_) common_->DestroySelf();
  db_->Terminate();
  platform::free_library(library_);
}

// Reads the record as little-endian 32-bit values. A missing or unreadable record gives a
// converter over an empty list, and a tail shorter than four bytes is ignored: 10 bytes yield two
// values.
void Tdatabase_text_work::load_common_values() {
  Tnumeric_array_base* values = _create_uintarray(0, 16);
  const int32_t size = db_->Record_Size(SECTION_GENERAL_DATA, GENERAL_DATA_COMMON_VALUES);
  if (values && size > 0) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (db_->Read(SECTION_GENERAL_DATA, GENERAL_DATA_COMMON_VALUES, bytes.data(), size).Code == 0)
      for (size_t i = 0; i + 4 <= bytes.size(); i += 4) values->append(platform::get_le32(&bytes[i]));
  }
  // The former converter is destroyed here, so a pointer to it must not be kept across
  // set_common_values.
  if (common_) common_->DestroySelf();
  common_ = new Tcommon_converter(values);
  if (values) values->DestroySelf();
}

bool Tdatabase_text_work::set_common_values(const std::vector<uint32_t>& values) {
  std::string bytes;
  for (uint32_t v : values) platform::append_le32(bytes, v);
  const bool ok = write_bytes(SECTION_GENERAL_DATA, GENERAL_DATA_COMMON_VALUES, bytes.data(),
                              static_cast<uint32_t>(bytes.size()));
  // Reloads even after a failed write, so that the converter follows what the database holds and
  // not what was asked for.
  load_common_values();
  return ok;
}

// Returns null for a section that is out of range or holds no string table. Otherwise the table is
// created once and stays owned by this work. Its whole image is the record at key 0; without that
// record the table starts empty.
Tstrtable_base* Tdatabase_text_work::string_table(Tsection_id section) {
  if (section >= SECTION_COUNT) return nullptr;
  Tsection names;
  if (!names.is_string_table(section)) return nullptr;
  if (!tables_[section]) {
    Idynamic_reference_string_table* table = _create_dystrtbl(names.is_case_sensitive(section));
    if (!table) return nullptr;
    Tblob_base* blob = _create_blob(0, 1024);
    if (blob && read(section, 0, blob)) table->load(blob);
    if (blob) blob->DestroySelf();
    // As after writing in flush, the table is reset at the point where it matches its record, so
    // loading alone does not make flush write it.
    table->reset();
    tables_[section] = table;
  }
  return tables_[section];
}

bool Tdatabase_text_work::read(Tsection_id section, uint32_t key, Tblob_base* blob) {
  const int32_t size = db_->Record_Size(section, static_cast<int32_t>(key));
  // An empty record has no size to tell it from a missing one.
  if (size <= 0) return db_->Record_Exists(section, static_cast<int32_t>(key)) && blob->resize(0).Code == 0;
  if (blob->resize(static_cast<uint32_t>(size)).Code != 0) return false;
  return db_->Read(section, static_cast<int32_t>(key), blob->get_buffer(), size).Code == 0;
}

// Add and Update are separate database calls, so the record's existence decides which one is used.
bool Tdatabase_text_work::write_bytes(Tsection_id section, uint32_t key, const void* data,
                                      uint32_t size) {
  const auto k = static_cast<int32_t>(key);
  const auto n = static_cast<int32_t>(size);
  if (db_->Record_Exists(section, k)) return db_->Update(section, k, data, n).Code == 0;
  return db_->Add(section, k, data, n).Code == 0;
}

bool Tdatabase_text_work::write(Tsection_id section, uint32_t key, Tblob_base* blob) {
  return write_bytes(section, key, blob->get_buffer(), blob->size());
}

Tverse_range_array_base* Tdatabase_text_work::verse_range_array() {
  if (!ranges_) {
    ranges_ = std::make_unique<Tverse_range_array>(range_record_.get());
    ranges_->load();
  }
  return ranges_.get();
}

// The name is added in memory only and gets to the file at the next flush. 0xFFFFFFFF means that
// there is no topic table.
uint32_t Tdatabase_text_work::define_topic(const char* name) {
  Tstrtable_base* topics = string_table(SECTION_TOPIC_NAMES);
  if (!topics) return 0xFFFFFFFFu;
  topics->add(name);
  return topics->index(name);
}

bool Tdatabase_text_work::flush() {
  bool ok = true;
  if (ranges_) ranges_->flush();
  for (uint32_t s = 0; s < SECTION_COUNT; ++s) {
    Idynamic_reference_string_table* table = tables_[s];
    if (!table || !table->has_changed() || table->count() == 0) continue;
    // Every string after a NUL, then a final NUL.
    std::string image(1, '\0');
    // The strings "a" and "bc" give the six bytes NUL a NUL b c NUL.
    for (uint32_t i = 0, n = table->count(); i < n; ++i) {
      image += (*table)[i];
      image += '\0';
    }
    // The write stands to the left of ok, so an earlier failure does not stop the remaining tables
    // from being written.
    ok = write_bytes(static_cast<Tsection_id>(s), 0, image.data(),
                     static_cast<uint32_t>(image.size())) && ok;
    table->reset();
  }
  return ok;
}

// Tests each key from the first to the last, so the result is ascending and gaps drop out: records
// 3 and 5 cause three tests and return 3 and 5. The cost follows the span of keys, not the number
// of records.
std::vector<uint32_t> Tdatabase_text_work::keys(Tsection_id section) {
  std::vector<uint32_t> out;
  const int32_t first = db_->First_Key(section);
  const int32_t last = db_->Last_Key(section);
  if (first < 0 || last < first) return out;
  for (int32_t k = first; k <= last; ++k)
    if (db_->Record_Exists(section, k)) out.push_back(static_cast<uint32_t>(k));
  return out;
}
