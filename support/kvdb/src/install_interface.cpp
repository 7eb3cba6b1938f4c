/*
 * Gives access to the installation texts of a reference work, each kept as eight numbered fields
 * in one record of section 14. One record is held in memory at a time: the getters and setters
 * load the record of their key through select(), and write() stores it. Loading another key
 * replaces the fields in memory, so changes must be written before a different key is touched. The
 * start-up text is assembled from these records and the sections the work has, and DestroySelf()
 * saves it before ending the object.
 */
#include "kvdb/install_interface.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace kvdb {
namespace {

constexpr uint32_t SECTION_GENERAL_DATA = 10;
constexpr uint32_t SECTION_INSTALL_INFORMATION = 14;
constexpr uint32_t ITEM_STARTUP = 24;
constexpr uint32_t ITEM_INSTALL_INFORMATION = 38;
constexpr uint32_t FIELD_COUNT = 8;
// Must equal the number of rows in the table, whose index serves as category number and, for
// start-up entries, as record key.
constexpr uint32_t CATEGORY_COUNT = 21;
constexpr char RECORD_SEPARATOR = 1;
// Marks that no record is loaded yet; write() then does nothing and next_key() answers 0.
constexpr uint32_t NO_CURRENT_KEY = 0xFFFFFFFFu;

struct Category {
  const char* display;
  const char* key;
  std::vector<uint32_t> sections;  // any of them gives the category a start-up entry
};

// There is no range check here, so callers must make sure that n is below CATEGORY_COUNT.
const Category& category(uint32_t n) {
  static const Category table[CATEGORY_COUNT] = {
      {"BIBLE", "BIBLE", {1}},
      {"BOOK", "BOOK", {22}},
      {"COMMENTARY", "COMMENTARY", {43, 5, 4}},
      {"DICTIONARY", "DICTIONARY", {7}},
      {"ENCYCLOPEDIA", "ENCYCLOPEDIA", {41}},
      {"ENGLISHMANS", "ENGLISHMANS", {8}},
      {"INTERLINEAR", "INTERLINEAR", {15}},
      {"MAPS", "MAPS", {17}},
      {"PHOTOS", "PHOTOS", {27}},
      {"STRONGS", "STRONGS", {32}},
      {"TREASURY", "TREASURY", {42}},
      {"CONCORDANCE", "CONCORDANCE", {}},
      {"CROSS REFERENCE", "CROSS_REFERENCE", {}},
      {"GREEK/HEBREW", "GREEK_HEBREW", {}},
      {"SERMONS", "SERMONS", {}},
      {"TOPICAL BIBLE", "TOPICAL_BIBLE", {}},
      {"WORD STUDY", "WORD_STUDY", {}},
      {"BIBLE STUDY", "BIBLE_STUDY", {}},
      {"", "", {}},
      {"SYNTAX NOTES", "SYNTAX_NOTES", {}},
      {"MUSIC", "MUSIC", {75}},
  };
  return table[n];
}

// Compared exactly by set_window_type(), so case matters.
constexpr const char* WINDOW_TYPES[] = {
    "BIBLE",   "BOOK",    "COMMENTARY",       "CROSSREFERENCE", "DICTIONARY",
    "ENCYCLOPEDIA", "INTERLINEAR", "MAPS", "PHOTOS", "STRONGS", "STRONGS_ENHANCED", "TIMELINE",
    "SONG"};

// Changes ASCII letters only, whatever the locale; other bytes pass through unchanged.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// Cuts the text to fit and still ends it with a zero: "ABCDE" with size 4 gives "ABC". A null
// buffer or size 0 is left untouched.
void copy_out(const std::string& text, char* buffer, uint32_t size) {
  if (!buffer || size == 0) return;
  const size_t n = std::min<size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

// The fields of a separated text: split at every occurrence of its first byte.
std::vector<std::string> split_fields(const std::string& text) {
  std::vector<std::string> fields;
  if (text.empty()) return fields;
  // Taking the separator from the text itself means "\1A\1\1B" gives "A", "" and "B". Empty fields
  // are kept because a field is known by its position.
  const char separator = text[0];
  size_t start = 1;
  while (true) {
    const size_t next = text.find(separator, start);
    fields.push_back(text.substr(start, next == std::string::npos ? std::string::npos : next - start));
    if (next == std::string::npos) break;
    start = next + 1;
  }
  return fields;
}

class Tinstall_interface final : public Tinstall_interface_base {
 public:
  explicit Tinstall_interface(Treference_work_api_base* work) : _work(work) {}

  int32_t category_id(const char* text) override {
    const std::string name = upper(text ? text : "");
    // Row 18 of the table has an empty display text, so this name needs its own test.
    if (name == "TIMELINE") return 18;
    // Row 11 and rows without display text are passed over, so "music" gives 20 but "concordance"
    // gives -1.
    for (uint32_t n = 0; n < CATEGORY_COUNT; ++n)
      if (n != 11 && *category(n).display && name == category(n).display) return int32_t(n);
    return -1;
  }
  uint32_t current_key() override { return _key; }

  bool get_includes_disabled(uint32_t key, bool& value) override {
    std::string text;
    // With nothing stored the default "Y" makes value true while the result is false.
    const bool found = field(key, 0, "Y", text);
    value = !text.empty() && text[0] == 'Y';
    return found;
  }
  // As in the other text getters, the buffer is filled either way; the result tells whether the
  // text was stored (true) or is the default (false).
  bool get_menu_text(uint32_t key, char* out, uint32_t size) override {
    return answer(key, 1, "&" + full_name(), out, size);
  }
  bool get_open_available_hint(uint32_t key, char* out, uint32_t size) override {
    return answer(key, 2, full_name(), out, size);
  }
  bool get_open_button_name(uint32_t key, char* out, uint32_t size) override {
    return answer(key, 3, key_name(key) + "_OPEN_BUTTON", out, size);
  }
  bool get_open_not_available_hint(uint32_t key, char* out, uint32_t size) override {
    return answer(key, 4, full_name() + " not available", out, size);
  }
  bool get_pathmark_available_hint(uint32_t key, char* out, uint32_t size) override {
    return answer(key, 5, full_name() + " referencing $r", out, size);
  }
  bool get_pathmark_button_name(uint32_t key, char* out, uint32_t size) override {
    return answer(key, 6, key_name(key) + "_PATHMARK_BUTTON", out, size);
  }
  bool get_pathmark_not_available_hint(uint32_t key, char* out, uint32_t size) override {
    return answer(key, 7, "No " + full_name() + " referencing $r", out, size);
  }

  // The caller gets a malloc block and must release it with free. With no entries it holds an
  // empty string and the result is false; out is null when the allocation fails.
  bool get_startup(char*& out) override {
    const std::string text = all_startup();
    out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
    return !text.empty();
  }
  bool get_startup(uint32_t n, char* out, uint32_t size) override {
    // Also rejects n beyond the table, which startup() would otherwise index.
    if (!has_startup(n)) {
      copy_out("", out, size);
      return false;
    }
    copy_out(startup(n), out, size);
    return true;
  }
  bool has_startup() override {
    for (uint32_t n = 0; n < CATEGORY_COUNT; ++n)
      if (has_startup(n)) return true;
    return false;
  }
  bool has_startup(uint32_t n) override {
    if (n >= CATEGORY_COUNT) return false;
    // A category with an empty section list never gets a start-up entry.
    for (uint32_t section : category(n).sections)
      if (_work->api_has_section(section)) return true;
    return false;
  }

  // These setters and the set_bitmap() family below number the same eight fields: field 2 is the
  // open hint here and the bitmap there, so a value set through one is seen through the other.
  // Only the other family raises _modified.
  void set_includes_disabled(uint32_t key, bool value) override { set(key, 0, value ? "Y" : "N"); }
  void set_menu_text(uint32_t key, const char* t) override { set(key, 1, t); }
  void set_open_available_hint(uint32_t key, const char* t) override { set(key, 2, t); }
  void set_open_button_name(uint32_t key, const char* t) override { set(key, 3, t); }
  void set_open_not_available_hint(uint32_t key, const char* t) override { set(key, 4, t); }
  void set_pathmark_available_hint(uint32_t key, const char* t) override { set(key, 5, t); }
  void set_pathmark_button_name(uint32_t key, const char* t) override { set(key, 6, t); }
  void set_pathmark_not_available_hint(uint32_t key, const char* t) override { set(key, 7, t); }

  bool get_bitmap(uint32_t key, char* out, uint32_t size) override {
    std::string window;
    // The default is built from the stored window type: "MAPS" gives "MAPS_OPEN_BUTTON". The
    // second lookup uses the same key, so nothing is reloaded.
    field(key, 0, "", window);
    return answer(key, 2, window + "_OPEN_BUTTON", out, size);
  }
  bool get_bitmap_count(uint32_t key, uint32_t& count) override {
    std::string text;
    // A missing count is answered as 1 with false; stored text without leading digits gives 0 with
    // true.
    if (!field(key, 3, "", text)) {
      count = 1;
      return false;
    }
    count = uint32_t(std::strtoul(text.c_str(), nullptr, 10));
    return true;
  }
  bool get_category(uint32_t key, char* out, uint32_t size) override {
    return answer(key, 4, "", out, size);
  }
  bool get_disabled_hint(uint32_t key, char* out, uint32_t size) override {
    return answer(key, 5, full_name() + " not available", out, size);
  }
  bool get_enabled_hint(uint32_t key, char* out, uint32_t size) override {
    return answer(key, 6, full_name(), out, size);
  }
  bool get_menu_item_text(uint32_t key, char* out, uint32_t size) override {
    return answer(key, 7, "&" + full_name(), out, size);
  }
  bool get_menu_placement(uint32_t key, char* out, uint32_t size) override {
    return answer(key, 1, "", out, size);
  }
  bool get_window_type(uint32_t key, char* out, uint32_t size) override {
    return answer(key, 0, "", out, size);
  }

  // Follows the record last loaded, not the highest stored key: after key 4 it answers 5.
  uint32_t next_key() override { return _key == NO_CURRENT_KEY ? 0 : _key + 1; }

  void set_bitmap(uint32_t key, const char* t) override { set_modified(key, 2, t); }
  void set_bitmap_count(uint32_t key, const char* t) override { set_modified(key, 3, t); }
  bool set_category(uint32_t key, const char* text) override {
    const std::string given = text ? text : "";
    const size_t slash = given.find('\\');
    // Only the part before the first backslash is checked and put in upper case; the rest is kept
    // as given, so "bible\Old" is stored as "BIBLE\Old". An unknown category leaves the record
    // unchanged.
    const std::string name = upper(given.substr(0, slash));
    if (category_id(name.c_str()) < 0) return false;
    set_modified(key, 4, (name + (slash == std::string::npos ? "" : given.substr(slash))).c_str());
    return true;
  }
  void set_disabled_hint(uint32_t key, const char* t) override { set_modified(key, 5, t); }
  void set_enabled_hint(uint32_t key, const char* t) override { set_modified(key, 6, t); }
  void set_menu_item_text(uint32_t key, const char* t) override { set_modified(key, 7, t); }
  void set_menu_placement(uint32_t key, const char* t) override { set_modified(key, 1, t); }
  bool set_window_type(uint32_t key, const char* text) override {
    // The text is stored even when it is not a known type; the result only reports whether it is.
    set_modified(key, 0, text);
    _window_type_changed = true;
    const std::string given = text ? text : "";
    for (const char* known : WINDOW_TYPES)
      if (given == known) return true;
    return false;
  }

  bool store(Tblob_base* blob) override {
    if (!blob || _fields.empty()) return false;
    // The image starts with a zero byte and each field ends with one, so fields "A" and "B" give
    // the five bytes 0, A, 0, B, 0.
    std::string image(1, '\0');
    for (const std::string& f : _fields) image += f + '\0';
    blob->resize(0);
    return blob->append(image.data(), uint32_t(image.size())).Code == 0;
  }

  void write() override {
    if (_key == NO_CURRENT_KEY || _fields.empty()) return;
    std::string record;
    // The separator goes before each field, which is how split_fields() learns it. The closing
    // zero is where select() stops reading.
    for (const std::string& f : _fields) record += RECORD_SEPARATOR + f;
    record += '\0';
    _work->api_write(SECTION_INSTALL_INFORMATION, _key, record.data(), uint32_t(record.size()));
    const uint8_t flag = _modified ? 1 : 0;
    _work->api_write(SECTION_GENERAL_DATA, ITEM_INSTALL_INFORMATION, &flag, 1);
  }

  void DestroySelf() override {
    // An entry is written when none is stored or a setter was called, and never to a read-only
    // work. Building it can load other records, so write() has to come before this call to keep
    // pending changes.
    if (!_work->api_read_only() &&
        (!_work->api_has_data(SECTION_GENERAL_DATA, ITEM_STARTUP) || _changed)) {
      const std::string text = all_startup();
      // With no entries, a start-up record already stored stays as it is.
      if (!text.empty())
        _work->api_write(SECTION_GENERAL_DATA, ITEM_STARTUP, text.c_str(), uint32_t(text.size() + 1));
    }
    delete this;
  }

 private:
  // Private, so that the object can only be ended through DestroySelf().
  ~Tinstall_interface() = default;

  std::string full_name() {
    // The null test is needed because a std::string must not be built from a null pointer.
    const char* name = _work->api_full_name();
    return name ? name : "";
  }
  std::string key_name(uint32_t key) {
    // Keys beyond the table give an empty name, so the default button name becomes just
    // "_OPEN_BUTTON".
    return key < CATEGORY_COUNT ? category(key).key : std::string();
  }

  // Makes key the current record: its stored fields, or eight empty ones.
  void select(uint32_t key) {
    // Keeps unsaved changes alive while calls stay on the same key.
    if (key == _key) return;
    _key = key;
    _fields.clear();
    Tblob_base* blob = _create_blob(0, 1024);
    if (blob && _work->api_read(SECTION_INSTALL_INFORMATION, key, blob) && blob->size() > 0) {
      const char* p = reinterpret_cast<const char*>(blob->pointer(0));
      _fields = split_fields(std::string(p, strnlen(p, blob->size())));
    }
    if (blob) blob->DestroySelf();
    // Reached for a missing or empty record and when no blob could be made, so a failed read looks
    // like a record with nothing set.
    if (_fields.empty()) _fields.assign(FIELD_COUNT, std::string());
  }

  // The field's text, or the default when the field is missing or empty; whether stored.
  bool field(uint32_t key, uint32_t n, const std::string& fallback, std::string& out) {
    select(key);
    // Empty counts as missing, so setting a field to "" or null brings its default back.
    if (n < _fields.size() && !_fields[n].empty()) {
      out = _fields[n];
      return true;
    }
    out = fallback;
    return false;
  }
  bool answer(uint32_t key, uint32_t n, const std::string& fallback, char* out, uint32_t size) {
    std::string text;
    const bool found = field(key, n, fallback, text);
    copy_out(text, out, size);
    return found;
  }
  void set(uint32_t key, uint32_t n, const char* text) {
    select(key);
    // A stored record may have fewer than eight fields, so the list grows up to the one being set.
    if (_fields.size() <= n) _fields.resize(n + 1);
    _fields[n] = text ? text : "";
    _changed = true;
  }
  void set_modified(uint32_t key, uint32_t n, const char* text) {
    set(key, n, text);
    _modified = true;
  }

  // The start-up entry of one category: its bookshelf part and its Pathmark part.
  std::string startup(uint32_t n) {
    // Each text taken through the buffer is cut to 1023 characters.
    char buffer[1024];
    auto get = [&](bool (Tinstall_interface::*getter)(uint32_t, char*, uint32_t)) {
      (this->*getter)(n, buffer, sizeof buffer);
      return std::string(buffer);
    };
    bool disabled = true;
    get_includes_disabled(n, disabled);
    const std::string marks = disabled ? "2" : "1";
    const std::string menu = get(&Tinstall_interface::get_menu_text);
    const std::string display = category(n).display;
    std::string out;
    // Byte 1 opens a part and byte 2 precedes each of its fields. For category 0 with nothing
    // stored and the full name "X", the fields are Bookshelf, &X, BIBLE, BIBLE_OPEN_BUTTON, X, "X
    // not available" and 2.
    out += "\1\2Bookshelf\2" + menu + "\2" + display + "\2" +
           get(&Tinstall_interface::get_open_button_name) + "\2" +
           get(&Tinstall_interface::get_open_available_hint) + "\2" +
           get(&Tinstall_interface::get_open_not_available_hint) + "\2" + marks;
    out += "\1\2Pathmarker\2" + menu + "\2" + display + "\2" +
           get(&Tinstall_interface::get_pathmark_button_name) + "\2" +
           get(&Tinstall_interface::get_pathmark_available_hint) + "\2" +
           get(&Tinstall_interface::get_pathmark_not_available_hint) + "\2" + marks;
    return out;
  }
  std::string all_startup() {
    std::string text;
    for (uint32_t n = 0; n < CATEGORY_COUNT; ++n)
      if (has_startup(n)) text += startup(n);
    return text;
  }

  // Not owned; it must outlive this object, since DestroySelf() still uses it.
  Treference_work_api_base* _work;
  uint32_t _key = NO_CURRENT_KEY;
  bool _changed = false;
  bool _modified = false;
  bool _window_type_changed = false;
  std::vector<std::string> _fields;
};

}  // namespace
}  // namespace kvdb

// Answers null without a work or when memory runs out.
VELDARO_EXPORT Tinstall_interface_base* create_installint(Treference_work_api_base* work) {
  if (!work) return nullptr;
  return new (std::nothrow) kvdb::Tinstall_interface(work);
}
