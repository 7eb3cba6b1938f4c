// The persistent data manager.
#include "kvpdm/pdm.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kvutil/filepointer.h"
#include "kvutil/shared.h"
#include "kvutil/strtable.h"
#include "kvutil/words.h"
#include "platform/process.h"
#include "regdata_impl.h"

namespace kvpdm {
namespace {

// Stands for "no index": get_reference_preferences drops a name whose lookup gives it, and
// shared_index returns it when the word object cannot be created.
constexpr uint32_t kNone = 0xFFFFFFFFu;
// Used while the store has no "Default Verse Format" value; it is also the initial content of
// format_, which means nothing until format_read_ is set.
constexpr uint32_t kDefaultVerseFormat = 33;
constexpr const char* kDefaultCategories = "|Full|General|Scholarly";
// Joins the full names of works when set_reference_preferences writes them as one text.
constexpr char kTransferSeparator = char(0xB7);

// Records of kavrel.dat.
enum : uint32_t {
  // The numbers are positions in the blob array of the file and go unchanged to blob_has_index,
  // pointer and size, so they must follow the file's record order and cannot be renumbered.
  REC_CHAPTERS_IN_BOOK = 0,
  REC_VERSES_IN_CHAPTER = 1,
  REC_VERSES_IN_BOOK = 2,
  REC_SHARED_WORDS = 3,
  REC_STRONGS_STRINGS = 4,
  REC_STRONGS_ORDER = 5,
  REC_SEEDED_TOPICS = 6,
};

const char* text_or_empty(const char* s) { return s ? s : ""; }

// Copies a text into a caller's buffer of size bytes, cut to fit and always terminated.
void copy_bounded(const std::string& text, char* buffer, uint32_t size) {
  // A null buffer or zero size writes nothing, so a caller can ask a path function for the needed
  // size first and fetch the text with a second call.
  if (!buffer || size == 0) return;
  // One byte is reserved for the terminator: "abcd" fits whole in 5 bytes (n = 4), while a buffer
  // of 4 gets "abc" (n = 3).
  size_t n = text.size() < size ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// Builds the number low byte first, so it needs neither alignment nor a particular host byte
// order: 01 02 00 00 gives 1 + 2 * 256 = 513.
uint32_t read_u32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Must hold for a record before its address is used as an array of uint32_t in place.
bool aligned4(const void* p) { return reinterpret_cast<uintptr_t>(p) % alignof(uint32_t) == 0; }

// A blob array image of strings, each with its NUL inside its blob: the shared-word table.
bool valid_word_image(const uint8_t* p, uint32_t size) {
  // The image starts with a number n, followed by n - 1 end offsets and then the string bytes, so
  // the data begins at byte 4 * n. For "the" and "and", n is 3, the ends are 4 and 8, the data
  // starts at byte 12 and the whole image takes 20 bytes. An image with n = 1 holds no strings and
  // is accepted.
  if (!p || size < 4 || !aligned4(p)) return false;
  uint32_t n = read_u32(p);
  // Comparing with size / 4 rather than multiplying n keeps 4 * n from overflowing and makes sure
  // that size - data below cannot wrap round.
  if (n < 1 || n > size / 4) return false;
  uint32_t data = 4 * n, available = size - data, start = 0;
  for (uint32_t i = 0; i + 1 < n; ++i) {
    uint32_t end = read_u32(p + 4 + 4 * i);
    // Ends must rise strictly, so each blob has at least one byte, which the next check requires
    // to be its NUL.
    if (end <= start || end > available) return false;
    if (p[data + end - 1] != 0) return false;
    start = end;
  }
  return true;
}

// Option key and value name of (application flag, work, name); false when the work has no
// usable name.
bool split_option_name(const char* name, std::string& sub_key, std::string& value_name) {
  std::string n = text_or_empty(name);
  // The split is at the last backslash, so the name may carry several levels of sub keys:
  // "View\Font" gives the sub key "\View\" and the value name "Font". A name without a backslash
  // gives an empty sub key and is itself the value name.
  size_t p = n.rfind('\\');
  if (p == std::string::npos) {
    sub_key.clear();
    value_name = n;
  } else {
    sub_key = "\\" + n.substr(0, p + 1);
    value_name = n.substr(p + 1);
  }
  return true;
}

// Settings go through registry_, fixed tables come from kavrel.dat through records_. The file is
// opened by the first operation that calls begin(), not by the constructor. Texts returned as
// const char* from the settings live in a member of their own, so such a pointer holds only until
// the same operation is called again or the manager is destroyed.
class Tpersistent_data_manager final : public Tpersistent_data_manager_base {
 public:
  // The directory is borrowed: the destructor does not release it, so it must outlive the manager.
  // It may be null, in which case options of a single work are refused and preference lists find
  // no works.
  Tpersistent_data_manager(IReference_Work_Directory* directory, const char* store_path)
      : directory_(directory), store_path_(text_or_empty(store_path)) {
    registry_ = new Tregistry_data(1, "", store_path_.c_str());
  }
  // In each pair the records go before the file, because the blob array was built over the file's
  // address.
  ~Tpersistent_data_manager() override {
    release_records();
    for (const Kept& kept : kept_) {
      kept.records->DestroySelf();
      kept.file->DestroySelf();
    }
    delete registry_;
  }

  // These three do nothing; the manager's life ends with DestroySelf.
  void api_destroy() override {}
  void api_attach() override {}
  void api_detach() override {}

  uint32_t api_buffer_size(bool application, uint32_t work, const char* name) override {
    begin();
    std::string key, value;
    // A refused name and a missing value both give 0, and the size is asked for only after the
    // value is known to exist.
    if (!option_key(application, work, name, key, value)) return 0;
    return registry_->value_exists(key.c_str(), value.c_str())
               ? uint32_t(registry_->value_size(key.c_str(), value.c_str()))
               : 0;
  }
  // Unlike the option functions, this one uses the name as it stands: it is not split at a
  // backslash, and no work is involved.
  uint32_t api_buffer_size_specific(bool program, const char* name) override {
    begin();
    const char* key = program ? "\\Veldaro" : "\\Kavrel";
    return registry_->value_exists(key, name) ? uint32_t(registry_->value_size(key, name)) : 0;
  }
  void api_delete_entry(bool application, uint32_t work, const char* name) override {
    begin();
    std::string key, value;
    if (option_key(application, work, name, key, value) && registry_->value_exists(key.c_str(), value.c_str()))
      registry_->delete_value(key.c_str(), value.c_str());
  }
  uint32_t api_desktop_size() override {
    begin();
    return registry_->value_exists("\\Veldaro", "Desktop") ? uint32_t(registry_->value_size("\\Veldaro", "Desktop")) : 0;
  }
  Tuint_array_api_base* api_get_reference_preferences(const char* name) override {
    begin();
    // The array exists before the preferences are read, so a missing preference gives an empty
    // list; null means that the array itself could not be created.
    Tuint_array_api_base* list = _create_ua_api(0, 16);
    if (list) get_reference_preferences(name, list->array());
    return list;
  }
  uint32_t api_program_file_path(char* buffer, uint32_t size) override {
    begin();
    std::string path = text_value("\\Kavrel", "Persistent Data Path");
    copy_bounded(path, buffer, size);
    // Returns the size the whole text needs with its terminator, even when the copy was cut:
    // "C:\Data" has 7 characters and gives 8.
    return uint32_t(path.size() + 1);
  }
  // When the value is missing or the name is refused, the buffer is left untouched, so the caller
  // must fill it with a default beforehand. The last argument of read_bytes is true for binary
  // values here and false in the functions that read text.
  void api_read_binary(bool application, uint32_t work, const char* name, void* buffer, uint32_t size) override {
    begin();
    std::string key, value;
    if (option_key(application, work, name, key, value) && registry_->value_exists(key.c_str(), value.c_str()))
      registry_->read_bytes(key.c_str(), value.c_str(), buffer, size, true);
  }
  bool api_read_boolean(bool application, uint32_t work, const char* name) override {
    return read_integer(application, work, name) != 0;
  }
  uint32_t api_read_integer(bool application, uint32_t work, const char* name) override {
    return read_integer(application, work, name);
  }
  void api_read_string(bool application, uint32_t work, const char* name, char* buffer, uint32_t size) override {
    begin();
    std::string key, value;
    if (option_key(application, work, name, key, value) && registry_->value_exists(key.c_str(), value.c_str()))
      registry_->read_bytes(key.c_str(), value.c_str(), buffer, size, false);
  }
  void api_read_string_specific(bool program, const char* name, char* buffer, uint32_t size) override {
    begin();
    const char* key = program ? "\\Veldaro" : "\\Kavrel";
    if (registry_->value_exists(key, name)) registry_->read_bytes(key, name, buffer, size, false);
  }
  void api_read_toolbar_values(const char* name, void* buffer, uint32_t size) override {
    begin();
    std::string key, value;
    toolbar_key(name, key, value);
    if (registry_->value_exists(key.c_str(), value.c_str()))
      registry_->read_bytes(key.c_str(), value.c_str(), buffer, size, true);
  }
  uint32_t api_reference_work_path(char* buffer, uint32_t size) override {
    // reference_work_path() runs begin() itself, so it is not repeated here.
    std::string path = reference_work_path();
    copy_bounded(path, buffer, size);
    return uint32_t(path.size() + 1);
  }
  void api_restore_desktop(void* buffer, uint32_t size) override {
    begin();
    if (registry_->value_exists("\\Veldaro", "Desktop"))
      registry_->read_bytes("\\Veldaro", "Desktop", buffer, size, true);
  }
  void api_save_desktop(const void* data, uint32_t size) override {
    begin();
    const bool binary = true;
    registry_->write_bytes("\\Veldaro", "Desktop", data, size, &binary);
  }
  void api_set_reference_preferences(const char* name, Tuint_array_api_base* list) override {
    begin();
    // A null list leaves the stored preference alone, whereas an empty list deletes it in
    // set_reference_preferences.
    if (!list) return;
    set_reference_preferences(name, list->array());
  }
  bool api_value_exists(bool application, uint32_t work, const char* name) override {
    begin();
    std::string key, value;
    return option_key(application, work, name, key, value) && registry_->value_exists(key.c_str(), value.c_str());
  }
  void api_write_binary(bool application, uint32_t work, const char* name, const void* data, uint32_t size) override {
    begin();
    std::string key, value;
    const bool binary = true;
    if (option_key(application, work, name, key, value))
      registry_->write_bytes(key.c_str(), value.c_str(), data, size, &binary);
  }
  void api_write_boolean(bool application, uint32_t work, const char* name, bool value) override {
    // Booleans share the integer form, which is why api_read_boolean can go through read_integer
    // and treats a missing value as false.
    api_write_integer(application, work, name, value ? 1 : 0);
  }
  void api_write_integer(bool application, uint32_t work, const char* name, uint32_t value) override {
    write_integer(application, work, name, value);
  }
  void api_write_string(bool application, uint32_t work, const char* name, const char* text) override {
    begin();
    std::string key, value;
    if (option_key(application, work, name, key, value)) registry_->write_string(key.c_str(), value.c_str(), text);
  }
  void api_write_string_specific(bool program, const char* name, const char* text) override {
    begin();
    registry_->write_string(program ? "\\Veldaro" : "\\Kavrel", name, text);
  }
  void api_write_toolbar_values(const char* name, const void* data, uint32_t size) override {
    begin();
    std::string key, value;
    toolbar_key(name, key, value);
    const bool binary = true;
    registry_->write_bytes(key.c_str(), value.c_str(), data, size, &binary);
  }
  const char* api_get_username() override {
    // The user name is held in memory, so asking for it clears the error pair without opening the
    // manager.
    last_error_ = {FACILITY_PDM, PDM_SUCCESS};
    return user_name_.c_str();
  }
  void api_set_username(const char* name) override {
    begin();
    std::string n = text_or_empty(name);
    // Null or empty text clears the user name. Other text must pass valid_name_part, or the
    // current name stays in force both here and in the registry data.
    if (!n.empty() && !valid_name_part(name)) return;
    user_name_ = n;
    registry_->set_user_name(user_name_.c_str());
  }
  void DestroySelf() override { delete this; }
  void set_path(const char* store_path) override {
    last_error_ = {FACILITY_PDM, PDM_SUCCESS};
    std::string path = text_or_empty(store_path);
    // An unchanged path returns before the reopening, so the open file, its records and the cached
    // settings stay as they are.
    if (path == store_path_) return;
    store_path_ = path;
    registry_->set_store_path(store_path_.c_str());
    open_step();
  }
  bool Read_Value(bool application, int32_t work, const char* name, int32_t& type, int32_t& size,
                  void*& data) override {
    begin();
    std::string key, value;
    if (!option_key(application, uint32_t(work), name, key, value)) {
      // A refused name still sets all three outputs, so the caller never reads leftovers from an
      // earlier call.
      type = 0;
      size = -1;
      data = nullptr;
      return false;
    }
    return registry_->Read_Value(key.c_str(), value.c_str(), type, size, data);
  }
  bool advanced_display_setup() override {
    begin();
    if (!display_read_) {
      display_ = registry_->integer_value("\\Veldaro", "Advanced User Display Settings") != 0;
      display_read_ = true;
    }
    return display_;
  }
  const char* book_names(const uint32_t& book) override {
    begin();
    // The next call overwrites the text, so a caller that collects the names of several books must
    // copy each one before asking for the next.
    book_names_text_ = text_value("\\Kavrel\\BookNames", book_value_name(book).c_str());
    return book_names_text_.c_str();
  }
  const char* category_names() override {
    begin();
    // The default stands in only for a missing value; a value stored as empty text is returned as
    // empty.
    category_text_ = registry_->value_exists("\\Veldaro", "Book Name Categories")
                         ? text_value("\\Veldaro", "Book Name Categories")
                         : kDefaultCategories;
    return category_text_.c_str();
  }
  uint32_t chapter_count() override {
    begin();
    const uint8_t* p = nullptr;
    uint32_t size = 0;
    // The record holds four bytes for each chapter, so its size gives the count: 4756 bytes make
    // 1189 chapters. Without the record the answer is 0 and the error pair tells why.
    return record(REC_VERSES_IN_CHAPTER, p, size) ? size / 4 : 0;
  }
  Trangetbl_base* chapters_in_book() override { return range_table(REC_CHAPTERS_IN_BOOK, 67); }
  void common_values(Tnumeric_array_base*& values) override {
    begin();
    (void)values;
  }
  // Builds a fixed style of 30 zero bytes in a new blob; the manager keeps no pointer to it. Null
  // means that the blob could not be created.
  Tblob_base* default_paragraph_style() override {
    begin();
    Tblob_base* blob = _create_blob(0, 1024);
    if (!blob) return nullptr;
    const uint8_t zeros[28] = {};
    blob->append(zeros, sizeof zeros);  // alignment, direction, indents and margins
    const uint8_t tail[2] = {0, 0};    // reset-tabs flag, empty text-type name
    blob->append(tail, sizeof tail);
    return blob;
  }
  Tblob_base* default_character_style() override {
    begin();
    Tblob_base* blob = _create_blob(0, 1024);
    if (!blob) return nullptr;
    // The fields are packed without padding, and the font name has no fixed width: "Arial" with
    // its NUL fills bytes 1 to 6, which puts italic at byte 7 and the size at byte 8. Another name
    // moves every later field and changes the array length of 21.
    const uint8_t style[21] = {0,                             // bold
                               'A', 'r', 'i', 'a', 'l', 0,   // font name
                               0,                             // italic
                               12, 0, 0, 0,                   // size
                               0, 0, 0, 0,                    // script
                               0,                             // strike-through
                               0, 0, 0, 0};                   // underline
    blob->append(style, sizeof style);
    return blob;
  }
  uint32_t default_verse_format() override {
    begin();
    // The store is asked once, and the answer serves until set_default_verse_format changes it or
    // open_step clears format_read_ for another store.
    if (!format_read_) {
      format_ = registry_->value_exists("\\Veldaro", "Default Verse Format")
                    ? uint32_t(registry_->integer_value("\\Veldaro", "Default Verse Format"))
                    : kDefaultVerseFormat;
      format_read_ = true;
    }
    return format_;
  }
  const char* error_font() override {
    begin();
    // The existence test matters because text_value alone would answer a missing value with the
    // registry data's missing-value text instead of an empty one.
    error_font_text_ = registry_->value_exists("\\Veldaro", "Error Font") ? text_value("\\Veldaro", "Error Font") : "";
    return error_font_text_.c_str();
  }
  const char* default_db_dll() override {
    begin();
    db_dll_text_ = text_value("\\Kavrel\\Extensions\\Database", "Default DB Dll");
    return db_dll_text_.c_str();
  }
  void set_default_db_dll(const char* name) override {
    begin();
    registry_->write_string("\\Kavrel\\Extensions\\Database", "Default DB Dll", text_or_empty(name));
  }
  const char* dll_and_extensions() override {
    begin();
    const char* key = "\\Kavrel\\Extensions\\Database";
    dll_text_ = registry_->value_exists(key, "Installed Components") ? text_value(key, "Installed Components") : "";
    return dll_text_.c_str();
  }
  void set_dll_and_extensions(const char* text) override {
    begin();
    registry_->write_string("\\Kavrel\\Extensions\\Database", "Installed Components", text_or_empty(text));
  }
  // The store lists only inactive works, so a work counts as active unless its id is found there.
  // A missing list, an empty list and a table that cannot be created all give active.
  bool get_reference_work_active(const char* id) override {
    begin();
    const char* key = "\\Veldaro\\Reference Works";
    if (!registry_->value_exists(key, "Inactive")) return true;
    std::string text = text_value(key, "Inactive");
    if (text.empty()) return true;
    Isorted_string_table* table = _create_sorttbl(0, 0);
    if (!table) return true;
    *table = text.c_str();
    bool inactive = table->includes(text_or_empty(id));
    table->DestroySelf();
    return !inactive;
  }
  void get_reference_preferences(const char* name, Tnumeric_array_base*& list) override {
    begin();
    // The caller's own list is appended to, not cleared; a new one is created only when the caller
    // passes null.
    if (!list) list = _create_uintarray(0, 16);
    if (!list) return;
    std::string key, value;
    if (!option_key(true, 0, name, key, value) || !registry_->value_exists(key.c_str(), value.c_str())) return;
    std::string text = text_value(key.c_str(), value.c_str());
    Iunsorted_string_table* table = _create_unsrttbl(0, 1);
    if (!table) return;
    *table = text.c_str();
    for (uint32_t i = 0; i < table->count(); ++i) {
      // Preferences are stored by full name, and each name is turned into an index at reading
      // time. A name the directory does not know is skipped, so the result can be shorter than the
      // stored list.
      uint32_t index = directory_ ? directory_->get_rw_index((*table)[i]) : kNone;
      if (index != kNone) list->append(index);
    }
    table->DestroySelf();
  }
  // info is written only when the function returns true. The stored value counts as set when its
  // first byte is not zero; an empty value gives false for publisher_view but still returns true.
  bool get_ref_work_install_info(const char* id, Treference_work_install& info) override {
    begin();
    const char* key = "\\Veldaro\\Reference Works\\Install Information";
    if (!registry_->value_exists(key, id)) return false;
    Tblob_base* blob = _create_blob(0, 1024);
    if (!blob) return false;
    const bool read = true;
    registry_->read_blob(key, id, blob, &read);
    info.publisher_view = blob->size() > 0 && blob->get_buffer() && blob->get_buffer()[0] != 0;
    blob->DestroySelf();
    return true;
  }
  void get_settings_and_notes(const char*& settings, const char*& notes, bool& same) override {
    begin();
    // The defaults are set before the store is read, so each missing value keeps its own.
    settings_text_ = "Settings";
    notes_text_ = "Notes";
    same = false;
    if (registry_->value_exists("\\Veldaro", "Settings Reference Work"))
      settings_text_ = text_value("\\Veldaro", "Settings Reference Work");
    if (registry_->value_exists("\\Veldaro", "Treat Settings and Notes as the same"))
      same = registry_->integer_value("\\Veldaro", "Treat Settings and Notes as the same") != 0;
    // The flag outranks a stored notes name: with settings "Mine", notes "Other" and the flag set,
    // both pointers give "Mine".
    if (same)
      notes_text_ = settings_text_;
    else if (registry_->value_exists("\\Veldaro", "Notes Reference Work"))
      notes_text_ = text_value("\\Veldaro", "Notes Reference Work");
    settings = settings_text_.c_str();
    notes = notes_text_.c_str();
  }
  const void* get_strongs_number_strings() override {
    begin();
    const uint8_t* p = nullptr;
    uint32_t size = 0;
    // Both Strong's records must pass, although only one is returned, because the two are used
    // together.
    if (!strongs_valid() || !record(REC_STRONGS_STRINGS, p, size)) return nullptr;
    // From here on the caller may hold an address inside the file, so open_step must keep this
    // file open instead of releasing it.
    strongs_handed_out_ = true;
    return p;
  }
  const void* get_strongs_number_indexes() override {
    begin();
    const uint8_t* p = nullptr;
    uint32_t size = 0;
    if (!strongs_valid() || !record(REC_STRONGS_ORDER, p, size)) return nullptr;
    strongs_handed_out_ = true;
    return p;
  }
  const char* reference_work_path() override {
    begin();
    std::string s = text_value("\\Veldaro", "Reference Work Path");
    // Without a user name the stored path is returned as it is.
    if (!user_name_.empty()) {
      std::string t = "\\" + user_name_ + ";";
      size_t k = 0;
      for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == ';') {
          k = i + 1;
          break;
        }
      t = (k == 2) ? s + t : s.substr(0, k) + t;
      s = t + s;
    }
    rw_path_text_ = s;
    return rw_path_text_.c_str();
  }
  const char* seeded_topics() override {
    begin();
    const uint8_t* p = nullptr;
    uint32_t size = 0;
    if (!record(REC_SEEDED_TOPICS, p, size)) return nullptr;
    // The caller reads the topic names as one NUL-terminated text without knowing the record's
    // size: a record that holds no terminator would be read past the end of the file.
    if (size == 0 || !std::memchr(p, 0, size)) {
      last_error_ = {FACILITY_PDM, PDM_DAMAGED_FILE};
      return nullptr;
    }
    // The pointer goes into the open file itself. A later set_path may release that file, so the
    // text must not be relied on after another store is opened.
    return reinterpret_cast<const char*>(p);
  }
  void set_advanced_display_setup(bool value) override {
    begin_without_open();
    const int32_t v = value ? 1 : 0;
    registry_->write_integer("\\Veldaro", "Advanced User Display Settings", &v);
  }
  void set_book_names(const uint32_t& book, const char* names) override {
    begin();
    registry_->write_string("\\Kavrel\\BookNames", book_value_name(book).c_str(), text_or_empty(names));
  }
  void set_category_names(const char* names) override {
    begin_without_open();
    registry_->write_string("\\Veldaro", "Book Name Categories", text_or_empty(names));
  }
  void set_default_verse_format(uint32_t format) override {
    begin_without_open();
    // The write can be skipped only if the store was read or written before. In a new manager
    // format_ is 33 although the store may hold 40, so comparing format_ alone would lose a
    // request to set 33.
    if (format_read_ && format_ == format) return;
    format_ = format;
    format_read_ = true;
    const int32_t v = int32_t(format);
    registry_->write_integer("\\Veldaro", "Default Verse Format", &v);
  }
  void set_error_font(const char* font) override {
    begin_without_open();
    registry_->write_string("\\Veldaro", "Error Font", text_or_empty(font));
  }
  void set_reference_preferences(const char* name, Tnumeric_array_base* list) override {
    begin();
    std::string key, value;
    if (!option_key(true, 0, name, key, value)) return;
    Iunsorted_string_table* table = _create_unsrttbl(0, 1);
    if (!table) return;
    uint32_t count = list ? list->count() : 0;
    for (uint32_t i = 0; i < count; ++i) {
      // A work without a full name is left out of the stored text, since the name is the only
      // thing get_reference_preferences can look up again.
      const char* full_name = directory_ ? directory_->get_rw_full_name((*list)[i]) : nullptr;
      if (full_name && *full_name) table->add(full_name);
    }
    // An empty or null list removes the value altogether, after which get_reference_preferences
    // adds nothing.
    if (count > 0)
      registry_->write_string(key.c_str(), value.c_str(), table->as_string(kTransferSeparator));
    else
      registry_->delete_value(key.c_str(), value.c_str());
    table->DestroySelf();
  }
  void set_reference_work_active(const char* id, bool active) override {
    begin();
    const char* key = "\\Veldaro\\Reference Works";
    Isorted_string_table* table = _create_sorttbl(0, 0);
    if (!table) return;
    // The stored list is loaded first because the whole text is written back below; skipping this
    // would drop the other inactive works.
    if (registry_->value_exists(key, "Inactive")) {
      std::string text = text_value(key, "Inactive");
      if (!text.empty()) *table = text.c_str();
    }
    const char* work = text_or_empty(id);
    bool included = table->includes(work);
    // The work is added only when absent and removed only when present, so repeating a call does
    // not put the id in twice.
    if (!active && !included) table->add(work);
    if (active && included) table->remove(work);
    registry_->write_string(key, "Inactive", table->as_string(char(-1)));
    table->DestroySelf();
  }
  void set_reference_work_path(const char* path) override {
    begin_without_open();
    registry_->write_string("\\Veldaro", "Reference Work Path", text_or_empty(path));
  }
  void set_ref_work_install_info(const char* id, const Treference_work_install& info) override {
    begin_without_open();
    // One byte is the whole stored form, and it is the byte get_ref_work_install_info tests.
    const uint8_t byte = info.publisher_view ? 1 : 0;
    const bool binary = true;
    registry_->write_bytes("\\Veldaro\\Reference Works\\Install Information", id, &byte, 1, &binary);
  }
  void set_settings_and_notes(const char* settings, const char* notes, bool same) override {
    begin();
    registry_->write_string("\\Veldaro", "Settings Reference Work", text_or_empty(settings));
    // The notes name is stored even when the two are treated as the same, so it is there again
    // once the flag is cleared.
    registry_->write_string("\\Veldaro", "Notes Reference Work", text_or_empty(notes));
    const int32_t v = same ? 1 : 0;
    registry_->write_integer("\\Veldaro", "Treat Settings and Notes as the same", &v);
  }
  void set_undefined_paragraph_style(const Tblob_base* style) override {
    begin_without_open();
    write_style("Undefined Paragraph Style", style);
  }
  void set_undefined_character_style(const Tblob_base* style) override {
    begin_without_open();
    write_style("Undefined Character Style", style);
  }
  const void* shared_words_table() override {
    begin();
    const uint8_t* p = nullptr;
    uint32_t size = 0;
    if (!record(REC_SHARED_WORDS, p, size)) return nullptr;
    // The caller gets an address without a size, so the offsets and terminators must be proved to
    // stay inside the record first. This check runs on every call, unlike that of the Strong's
    // records.
    if (!valid_word_image(p, size)) {
      last_error_ = {FACILITY_PDM, PDM_DAMAGED_FILE};
      return nullptr;
    }
    return p;
  }
  Tblob_base* undefined_paragraph_style() override { return read_style("Undefined Paragraph Style"); }
  Tblob_base* undefined_character_style() override { return read_style("Undefined Character Style"); }
  void update_reference_work_name(const char* old_name, const char* new_name) override {
    begin();
    const char* key = "\\Veldaro\\Reference Work Install Information";
    if (registry_->value_exists(key, old_name)) {
      Tblob_base* blob = _create_blob(0, 1024);
      if (!blob) return;
      const bool flag = true;
      registry_->read_blob(key, old_name, blob, &flag);
      // The old entry is deleted only after its content is in the blob, and before the new one is
      // written. If both names are equal, this order leaves the entry in place; the other order
      // would delete what was just written.
      registry_->delete_value(key, old_name);
      registry_->write_blob(key, new_name, blob, &flag);
      blob->DestroySelf();
    } else {
      const uint8_t one = 1;
      const bool binary = true;
      registry_->write_bytes(key, new_name, &one, 1, &binary);
    }
  }
  // The count is one more than the entries the record must hold: 67 for the 66 books here, 1190
  // for the 1189 chapters below.
  Trangetbl_base* verses_in_book() override { return range_table(REC_VERSES_IN_BOOK, 67); }
  Trangetbl_base* verses_in_chapter() override { return range_table(REC_VERSES_IN_CHAPTER, 1190); }
  uint32_t read_integer(bool application, uint32_t work, const char* name) override {
    begin();
    std::string key, value;
    // A missing value, a refused name and a stored 0 all give 0; api_value_exists tells a stored
    // value from the others.
    if (!option_key(application, work, name, key, value) || !registry_->value_exists(key.c_str(), value.c_str()))
      return 0;
    return uint32_t(registry_->integer_value(key.c_str(), value.c_str()));
  }
  void write_integer(bool application, uint32_t work, const char* name, uint32_t value) override {
    begin();
    std::string key, value_name;
    // The store takes signed numbers. The cast is undone in read_integer, so 0xFFFFFFFF is stored
    // as -1 and comes back as 0xFFFFFFFF.
    const int32_t v = int32_t(value);
    if (option_key(application, work, name, key, value_name))
      registry_->write_integer(key.c_str(), value_name.c_str(), &v);
  }
  void common_values2(Tnumeric_array_base*& values, Tuint_converter_base* converter, Ishared* shared) override {
    begin();
    if (!converter || !shared) return;
    if (!values) values = _create_uintarray(0, 16);
    if (!values) return;
    // The array always ends up with exactly these five entries in this order, replacing what the
    // caller had in it; the resize must come before the assignments by index.
    values->resize(5);
    (*values)[0] = converter->encoded(SHARED_WORDS, shared_index(shared, "the"));
    (*values)[1] = converter->encoded(PARAMETER, 1);
    (*values)[2] = converter->encoded(SUFFIX, ',');
    (*values)[3] = converter->encoded(SUFFIX, '.');
    (*values)[4] = converter->encoded(SHARED_WORDS, shared_index(shared, "and"));
  }
  // Most operations clear the pair when they start, so it must be read directly after the
  // operation in question. Reading it does not clear it.
  TUEC get_last_error() override { return last_error_; }
  // These two only pass the bracket on to the registry data: they neither open the manager nor
  // touch the error pair. Tsettings_read_batch calls them as a pair and keeps the manager's
  // address, so the batch must end before the manager is destroyed.
  void begin_settings_read() override { registry_->begin_read(); }
  void end_settings_read() override { registry_->end_read(); }

 private:
  // Every operation starts with a clean error pair and an opened manager.
  void begin() {
    // The pair is cleared before the open step, so a failed first opening stays visible in the
    // operation that caused it, even one that only reads a setting. Later operations report the
    // failure only when they need a record.
    last_error_ = {FACILITY_PDM, PDM_SUCCESS};
    if (!opened_) open_step();
  }

  // Records are destroyed before the file they lie in. Clearing strongs_checked_ makes the next
  // file go through its own check.
  void release_records() {
    if (records_) records_->DestroySelf();
    records_ = nullptr;
    if (file_) file_->DestroySelf();
    file_ = nullptr;
    strongs_checked_ = false;
  }

  // Runs once on the first use, and again whenever set_path changes the store. It ends with either
  // both the file and the records set, or neither.
  void open_step() {
    last_error_ = {FACILITY_PDM, PDM_SUCCESS};
    open_error_ = {FACILITY_PDM, PDM_SUCCESS};
    if (opened_) {
      // The Strong's records are read in place for as long as the manager lives: a file whose
      // records were handed out stays open when another one replaces it.
      if (strongs_handed_out_ && records_ && file_) {
        kept_.push_back({records_, file_});
        // With the pointers cleared, release_records below finds nothing to destroy, and the pair
        // now belongs to kept_ until the destructor.
        records_ = nullptr;
        file_ = nullptr;
      }
      strongs_handed_out_ = false;
      release_records();
    } else {
      choose_store();
    }
    // Set before any of the failing returns, so a manager that could not open does not try again
    // on each operation; only set_path leads to another attempt.
    opened_ = true;
    // The cached settings came from the previous store and must be read again from this one.
    display_read_ = false;
    format_read_ = false;
    std::string path = text_value("\\Kavrel", "Persistent Data Path");
    if (path.empty()) return fail_open({FACILITY_PDM, PDM_NO_DATA_PATH});
    // The separator is added only when it is absent: "C:\Data" and "C:\Data\" both lead to
    // "C:\Data\kavrel.dat".
    if (path.back() != '\\') path += '\\';
    path += "kavrel.dat";
    file_ = _create_file_pointer(path.c_str());
    if (!file_) return fail_open({FACILITY_PDM, PDM_NO_FILE_VIEW});
    // The error is copied out first because release_records destroys the file object that holds
    // it.
    TUEC err = file_->get_last_error();
    if (err.Code != 0) {
      release_records();
      return fail_open(err);
    }
    // The manager reads the records in place; a file without an address cannot hold them.
    void* address = static_cast<void*>(*file_);
    uint32_t size = file_->size();
    records_ = address ? _create_blobarray_sized(address, size) : nullptr;
    if (!records_) {
      release_records();
      fail_open({FACILITY_PDM, PDM_DAMAGED_FILE});
    }
  }

  // The open step failed: the manager stays opened without records, and every later answer
  // that needs a record gives this pair again.
  void fail_open(TUEC error) {
    // The pair is kept twice: begin() clears last_error_ with each operation, while open_error_
    // stays for record() until the next open step.
    open_error_ = error;
    last_error_ = error;
  }

  // The store beside the program's folder: VAK.DAT in the parent of that folder, or the common
  // store when "Use global VAK" is set there.
  void choose_store() {
    std::string program = platform::program_path();
    size_t last = program.find_last_of('/');
    // Cuts the path at its second slash from the end: "/opt/kavrel/bin/app" gives
    // "/opt/kavrel/VAK.DAT". With fewer than two slashes the name stands alone, without a folder.
    // The test for last == 0 is needed because last - 1 would wrap round and search the whole
    // path.
    size_t second = last == std::string::npos || last == 0 ? std::string::npos : program.find_last_of('/', last - 1);
    store_path_ = (second == std::string::npos ? std::string() : program.substr(0, second + 1)) + "VAK.DAT";
    // The registry data must point at this store before the next line, since the switch to the
    // common store is itself read from it.
    registry_->set_store_path(store_path_.c_str());
    if (registry_->value_exists("\\", "Use global VAK")) {
      store_path_.clear();
      registry_->set_store_path("");
    }
    store_chosen_ = true;
  }

  // The setters that do not open kavrel.dat still write to the store that the open step will
  // choose, so that what they write is found again.
  void begin_without_open() {
    last_error_ = {FACILITY_PDM, PDM_SUCCESS};
    // store_chosen_ spares later setters from repeating the choice while the manager is still
    // unopened.
    if (!opened_ && !store_chosen_) choose_store();
  }

  // Address and size of a record; false (with the damaged-file pair when the file is open)
  // when the record is missing.
  bool record(uint32_t index, const uint8_t*& p, uint32_t& size) {
    // Without records the reason of the failed open step is given again, because begin() has
    // already cleared it from last_error_.
    if (!records_) {
      last_error_ = open_error_.Code != 0 ? open_error_ : TUEC{FACILITY_PDM, PDM_DAMAGED_FILE};
      return false;
    }
    if (!records_->blob_has_index(index)) {
      last_error_ = {FACILITY_PDM, PDM_DAMAGED_FILE};
      return false;
    }
    // p and size are set only when the index exists, and size is in bytes. The address lies in the
    // open file, so nothing is copied.
    p = reinterpret_cast<const uint8_t*>(records_->pointer(index));
    size = records_->size(index);
    return p != nullptr;
  }

  Trangetbl_base* range_table(uint32_t index, uint32_t count) {
    begin();
    const uint8_t* p = nullptr;
    uint32_t size = 0;
    if (!record(index, p, size)) return nullptr;
    // The record needs count - 1 numbers: 264 bytes for a count of 67 and 4756 for 1190. A longer
    // record is accepted. Alignment is checked because the next step uses the bytes directly as
    // uint32_t.
    if (size < 4 * (count - 1) || !aligned4(p)) {
      last_error_ = {FACILITY_PDM, PDM_DAMAGED_FILE};
      return nullptr;
    }
    return _create_rangetbl(count, const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(p)));
  }

  // Records 4 and 5 must agree: a terminated separated text and one in-range position per string.
  // The check runs once per open; every answer that it refuses sets the error again.
  bool strongs_valid() {
    const uint8_t *text = nullptr, *order = nullptr;
    uint32_t text_size = 0, order_size = 0;
    // Both records are fetched on every call, so a missing one sets its error each time; only the
    // comparison of their contents is remembered.
    if (!record(REC_STRONGS_STRINGS, text, text_size) || !record(REC_STRONGS_ORDER, order, order_size)) return false;
    if (!strongs_checked_) {
      strongs_checked_ = true;
      strongs_ok_ = strongs_agree(text, text_size, order, order_size);
    }
    if (!strongs_ok_) last_error_ = {FACILITY_PDM, PDM_DAMAGED_FILE};
    return strongs_ok_;
  }

  // The first byte of the text serves as the separator, and each string begins with it. "|ab|cd"
  // has two, so the order record must be 8 bytes long and hold 0 and 1 once each, in either
  // sequence.
  static bool strongs_agree(const uint8_t* text, uint32_t text_size, const uint8_t* order, uint32_t order_size) {
    const void* nul = text_size ? std::memchr(text, 0, text_size) : nullptr;
    // read_u32 below would work at any address; alignment is required here because the caller
    // receives the order record by address.
    if (!nul || !aligned4(order) || order_size % 4 != 0) return false;
    uint32_t length = uint32_t(static_cast<const uint8_t*>(nul) - text), count = 0;
    for (uint32_t i = 0; i < length; ++i) count += text[i] == text[0];
    bool ok = length > 0 && order_size / 4 == count;
    std::vector<bool> seen(count, false);
    for (uint32_t i = 0; ok && i < count; ++i) {
      uint32_t v = read_u32(order + 4 * i);
      // Every position must be below count and new. As there are exactly count entries, passing
      // this test means that each string is listed once.
      ok = v < count && !seen[v];
      if (ok) seen[v] = true;
    }
    return ok;
  }

  // The whole text of a value; a missing value gives the registry data's missing-value text.
  std::string text_value(const char* key, const char* name) {
    // Most texts are short: one read into a buffer of that size answers them (each call to the
    // store is a lookup of its own, and a start reads a text per book of the Bible). A text
    // that is empty or fills the buffer is read as before.
    char short_text[256] = {};
    registry_->read_bytes(key, name, short_text, sizeof short_text, false);
    const size_t n = std::strlen(short_text);
    // A text of 254 characters is returned at once. One of 255 fills the buffer and may have been
    // cut, so it is read again at its full size.
    if (n > 0 && n + 1 < sizeof short_text) return std::string(short_text, n);
    if (!registry_->value_exists(key, name)) return registry_->read_string(key, name);
    uint32_t size = uint32_t(registry_->value_size(key, name));
    // The extra zero byte ends the text even if the stored value has no terminator of its own, and
    // building the string from the pointer stops at the first NUL.
    std::vector<char> buffer(size_t(size) + 1, '\0');
    registry_->read_bytes(key, name, buffer.data(), size + 1, false);
    return std::string(buffer.data());
  }

  // Application options ignore the work number. Options of a work are filed under its full name,
  // so the directory must know the work and the name must pass valid_name_part before it becomes
  // part of a key. On false, key is not set and must not be used. For the application, "View\Font"
  // gives the key "\Veldaro\Application Options\View\" and the value "Font".
  bool option_key(bool application, uint32_t work, const char* name, std::string& key, std::string& value) {
    std::string sub;
    split_option_name(name, sub, value);
    if (application) {
      key = "\\Veldaro\\Application Options" + sub;
      return true;
    }
    const char* full_name = directory_ ? directory_->get_rw_full_name(work) : nullptr;
    if (!full_name || !*full_name || !valid_name_part(full_name)) return false;
    key = std::string("\\Veldaro\\Reference Work Options\\") + full_name + sub;
    return true;
  }

  // Toolbars depend on no work, so this cannot refuse a name and its callers have nothing to test.
  void toolbar_key(const char* name, std::string& key, std::string& value) {
    std::string sub;
    split_option_name(name, sub, value);
    key = "\\Veldaro\\Toolbars" + sub;
  }

  static std::string book_value_name(uint32_t book) {
    char name[16];
    // Numbers below 10 get a leading zero: book 1 is stored as "01" and book 66 as "66". Sixteen
    // bytes hold even the longest 32-bit number of ten digits.
    std::snprintf(name, sizeof name, "%02u", book);
    return name;
  }

  void write_style(const char* name, const Tblob_base* style) {
    // A null style leaves the stored one unchanged.
    if (!style) return;
    const bool write = true;
    registry_->write_blob("\\Veldaro", name, const_cast<Tblob_base*>(style), &write);
  }

  Tblob_base* read_style(const char* name) {
    begin();
    // A style that was never stored gives an empty blob, not null; null means only that the blob
    // could not be created.
    Tblob_base* blob = _create_blob(0, 1024);
    if (blob && registry_->value_exists("\\Veldaro", name)) {
      const bool read = true;
      registry_->read_blob("\\Veldaro", name, blob, &read);
    }
    return blob;
  }

  static uint32_t shared_index(Ishared* shared, const char* text) {
    Tword_base* word = _create_word_charptr(text);
    if (!word) return kNone;
    bool exact = false;
    uint32_t index = shared->index(word, exact);
    // The word is needed only for the lookup and is destroyed here, so the caller receives just
    // the index.
    word->DestroySelf();
    return index;
  }

  Ifile_pointer* file_ = nullptr;
  // Lies over the memory of file_ and must never outlive it.
  Tblobarray_base* records_ = nullptr;
  Tregistry_data* registry_ = nullptr;
  std::string user_name_;
  IReference_Work_Directory* directory_ = nullptr;
  bool display_read_ = false;
  bool display_ = false;
  bool format_read_ = false;
  uint32_t format_ = kDefaultVerseFormat;
  std::string store_path_;
  // Also true after a failed open step, so it does not mean that records are present.
  bool opened_ = false;
  TUEC last_error_{FACILITY_PDM, PDM_SUCCESS};
  TUEC open_error_{FACILITY_PDM, PDM_SUCCESS};  // what the last open step failed with
  bool strongs_checked_ = false;
  // Files of earlier stores whose Strong's records were handed out, kept for the manager's life.
  struct Kept {
    Tblobarray_base* records;
    Ifile_pointer* file;
  };
  // Gains a pair each time a store is replaced after its Strong's records were handed out, and
  // shrinks only when the manager is destroyed.
  std::vector<Kept> kept_;
  // Concerns the current file only; open_step clears it once that file has been moved to kept_ or
  // is about to be released.
  bool strongs_handed_out_ = false;
  bool strongs_ok_ = false;
  bool store_chosen_ = false;
  // Texts handed back by address, one per operation.
  std::string book_names_text_, category_text_, error_font_text_, db_dll_text_, dll_text_,
      rw_path_text_, settings_text_, notes_text_;
};

}  // namespace
}  // namespace kvpdm

// Exceptions are turned into null so that none leaves the exported function. A manager that is
// returned has not opened its data file yet, so a failure to do so shows up in get_last_error
// after the first operation, not here. The caller ends its life with DestroySelf.
VELDARO_EXPORT Tpersistent_data_manager_base* create_pdm(IReference_Work_Directory* directory,
                                                         const char* store_path) {
  try {
    return new kvpdm::Tpersistent_data_manager(directory, store_path);
  } catch (...) {
    return nullptr;
  }
}
