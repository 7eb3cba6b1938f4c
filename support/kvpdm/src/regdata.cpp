// Registry data over the configuration store or, when libvak32.so cannot be loaded, the registry.
#include "regdata_impl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/loader.h"
#include "platform/msgbox.h"
#include "platform/registry.h"

namespace kvpdm {

namespace {

// The text buffer of read_string and the data buffer of Read_Value, shared by all objects.
char g_text[256];
// In the registry branch Read_Value hands out a pointer into this vector, so the next such read,
// on whichever object, may overwrite or move the bytes.
std::vector<uint8_t> g_value_data;

const char* text_or_empty(const char* s) { return s ? s : ""; }

// "\Left" becomes "Left"; a null name, or one made of separators alone, becomes the empty text.
std::string strip_leading_separators(const char* name) {
  std::string n = text_or_empty(name);
  size_t i = n.find_first_not_of('\\');
  return i == std::string::npos ? std::string() : n.substr(i);
}

// A signed 32-bit value stored little-endian in four bytes.
int32_t le_int32(const uint8_t* b) {
  // Each byte is widened to uint32_t before its shift, so a top byte of 0x80 or more does not
  // shift into the sign of an int. 4D 00 00 00 gives 77 and FF FF FF FF gives -1.
  return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

}  // namespace

// Null is refused but the empty text passes. The dots are compared with the whole text, so "a..b"
// is accepted while ".." is not.
bool valid_name_part(const char* name) {
  if (!name) return false;
  std::string n(name);
  if (n == "." || n == "..") return false;
  return n.find('\\') == std::string::npos && n.find('/') == std::string::npos;
}

// Settles the root, the user and the store path before it tries the library, because the open at
// the end needs the path. A root kind outside 0 to 2 leaves has_hive_ false and root_path_ empty,
// so the registry branch then finds and writes nothing.
Tregistry_data::Tregistry_data(int32_t root_kind, const char* user_name, const char* store_path) {
  switch (root_kind) {
    case 0:
      root_path_ = "SOFTWARE\\Larkmoor";
      hive_ = platform::Hive::LocalMachine;
      has_hive_ = true;
      break;
    case 1:
      root_path_ = "SOFTWARE\\Larkmoor";
      hive_ = platform::Hive::CurrentUser;
      has_hive_ = true;
      break;
    case 2:
      root_path_ = ".Default\\SOFTWARE\\Larkmoor";
      hive_ = platform::Hive::Users;
      has_hive_ = true;
      break;
    default:
      break;
  }
  // A name that is refused leaves user_ empty; the caller gets no sign of it.
  if (user_name && valid_name_part(user_name)) user_ = user_name;
  store_path_ = text_or_empty(store_path);
  // If the library does not load, lacks the export or creates no interface, store_ stays null and
  // the data methods take their registry branch for the object's whole life.
  library_ = platform::load_library("VAK32.DLL");
  if (library_) {
    auto create = platform::get_proc<Create_VAK_Interface_Function>(library_, "Create_VAK_Interface");
    if (create) store_ = create();
  }
  // With an empty path the open is put off to ensure_open, so that set_store_path can still name
  // the file first.
  if (store_ && !store_path_.empty()) {
    store_opened_ = true;
    VAK_Status st{};
    store_->ops->Open_Store_File(store_, &st, store_path_.c_str());
  }
}

// The order matters: the store is closed, then released by the library's own function, and the
// library is unloaded last, since the release function lives in it.
Tregistry_data::~Tregistry_data() {
  if (library_ && store_) {
    store_->ops->Close_Store(store_);
    auto release = platform::get_proc<Free_VAK_Interface_Function>(library_, "Free_VAK_Interface");
    if (release) release(store_);
  }
  if (library_) platform::free_library(library_);
}

// The object must have come from new, as in _create_regdata, and must not be touched after this
// call.
void Tregistry_data::DestroySelf() { delete this; }

// Callers test store_ first, because it is used here unchecked. The flag is set before the call
// and the status is not looked at, so one object makes this attempt once; a failed open shows up
// in the status of the operations that follow.
void Tregistry_data::ensure_open() {
  if (!store_opened_) {
    store_opened_ = true;
    VAK_Status st{};
    store_->ops->Open_Store_File(store_, &st, store_path_.c_str());
  }
}

// Joins root, key and name for the store. "\Kavrel" or "Kavrel" with "Left" both give
// "SOFTWARE\Larkmoor\Kavrel\Left". An empty name leaves a separator at the end, which is the form
// the two key deletions pass on.
std::string Tregistry_data::value_path(const char* key, const char* name) const {
  std::string k = text_or_empty(key), n = text_or_empty(name);
  std::string path = root_path_;
  if (k.empty() || k[0] != '\\') path += '\\';
  path += k;
  if (!(n.size() && n[0] == '\\') && !(path.size() && path.back() == '\\')) path += '\\';
  return path + n;
}

// Builds the key alone, because the registry calls take the value name separately. The method
// cannot be const, as it also keeps the path in key_path_.
std::string Tregistry_data::registry_key(const char* key) {
  std::string k = text_or_empty(key);
  key_path_ = (k.size() && k[0] == '\\') ? root_path_ + k : root_path_ + "\\" + k;
  return key_path_;
}

// Checks the key before the value so that callers can tell the two kinds of absence apart through
// key_exists, which may be null. Without a hive the key counts as missing.
bool Tregistry_data::registry_value(const char* key, const char* name, platform::RegValue& out,
                                    bool* key_exists) {
  std::string k = registry_key(key);
  bool exists = has_hive_ && platform::reg_key_exists(hive_, k);
  if (key_exists) *key_exists = exists;
  return exists && platform::reg_get_value(hive_, k, text_or_empty(name), out) == platform::ERR_SUCCESS;
}

// Text bytes of a registry value: strings without their terminator.
static std::string registry_text(const platform::RegValue& v) {
  std::string t = v.data;
  // Cutting at the first NUL gives the same text whether or not the data was stored with a
  // terminator.
  size_t nul = t.find('\0');
  return nul == std::string::npos ? t : t.substr(0, nul);
}

static bool is_text_type(uint32_t type) {
  return type == platform::REG_TYPE_SZ || type == platform::REG_TYPE_EXPAND_SZ;
}

// The registry's size of a value: texts count their terminator.
static int32_t registry_size(const platform::RegValue& v) {
  // The text "abc" counts 4, while three bytes of binary data count 3.
  return int32_t(is_text_type(v.type) ? registry_text(v).size() + 1 : v.data.size());
}

// A missing value answers 0, as does a negative size from the store. An empty text in the registry
// answers 1, for its terminator.
int32_t Tregistry_data::value_size(const char* key, const char* name) {
  if (store_) {
    ensure_open();
    VAK_Status st{};
    int32_t n = store_->ops->User_Data_Size(store_, &st, user_.c_str(), value_path(key, name).c_str());
    return n > 0 ? n : 0;
  }
  platform::RegValue v;
  return registry_value(key, name, v, nullptr) ? registry_size(v) : 0;
}

// When the value is missing *out keeps what the caller put there, so a preset works as the
// default; integer_value relies on this with 0.
void Tregistry_data::read_integer(const char* key, const char* name, int32_t* out) {
  if (!out) return;
  if (store_) {
    ensure_open();
    VAK_Status st{};
    std::string path = value_path(key, name);
    // Without this check a missing entry would replace the caller's default with the zeros of the
    // buffer below.
    if (!store_->ops->User_Entry_Exists(store_, &st, user_.c_str(), path.c_str())) return;
    // The zeros stand in for bytes the store does not fill, so a one-byte value 05 reads as 5.
    uint8_t bytes[4] = {0, 0, 0, 0};
    store_->ops->User_Read_Data(store_, &st, user_.c_str(), path.c_str(), bytes, 4);
    *out = le_int32(bytes);
    return;
  }
  platform::RegValue v;
  // The length is checked as well as the type, because le_int32 reads four bytes without a test of
  // its own.
  if (registry_value(key, name, v, nullptr) && v.type == platform::REG_TYPE_DWORD && v.data.size() >= 4) {
    const auto* b = reinterpret_cast<const uint8_t*>(v.data.data());
    *out = le_int32(b);
  }
}

// The existence check makes the difference from read_bytes: a missing value leaves the buffer
// untouched here, whereas read_bytes would end it as an empty text.
void Tregistry_data::read_string_into(const char* key, const char* name, char* buffer, uint32_t size) {
  if (!buffer || size == 0 || !value_exists(key, name)) return;
  read_bytes(key, name, buffer, size, false);
}

// The caller is not told how much was copied. A text is terminated in any case, and for a missing
// value that makes it empty; binary data gets no terminator.
void Tregistry_data::read_bytes(const char* key, const char* name, void* buffer, uint32_t size,
                                bool binary) {
  if (!buffer || size == 0) return;
  // A text always keeps room for its terminator.
  uint32_t room = binary ? size : size - 1;
  uint32_t copied = 0;
  if (store_) {
    ensure_open();
    VAK_Status st{};
    // The store copies what fits and answers how much: one lookup, none for the size first.
    std::string path = value_path(key, name);
    // The store takes a signed length, so a larger size is capped here instead of turning negative
    // in the cast.
    const uint32_t want = std::min(room, uint32_t(INT32_MAX));
    int32_t got = store_->ops->User_Read_Data(store_, &st, user_.c_str(), path.c_str(), buffer,
                                              int32_t(want));
    // A negative answer counts as nothing copied, and the upper limit keeps the terminator inside
    // the buffer: with size 10 the room is 9, so the last index written is 9.
    copied = got > 0 ? std::min(uint32_t(got), want) : 0;
  } else {
    platform::RegValue v;
    if (registry_value(key, name, v, nullptr)) {
      std::string data = binary ? v.data : registry_text(v);
      // With size 5 the text "abcdef" is cut to "abcd" and its terminator.
      copied = std::min(uint32_t(data.size()), room);
      std::memcpy(buffer, data.data(), copied);
    }
  }
  if (!binary) static_cast<char*>(buffer)[copied] = '\0';
}

// Sizes the blob to the value and fills it if *read is true; a null or false flag gives the size
// alone. A missing value leaves the blob as it was.
void Tregistry_data::read_blob(const char* key, const char* name, Tblob_base* blob, const bool* read) {
  if (!blob) return;
  if (store_) {
    ensure_open();
    VAK_Status st{};
    std::string path = value_path(key, name);
    // The size answers whether the value is there too (-1 when it is not): one lookup less.
    const int32_t n = store_->ops->User_Data_Size(store_, &st, user_.c_str(), path.c_str());
    // An empty value has n 0 and goes on, so the blob is resized to 0 and does not keep its old
    // size.
    if (n < 0 || st.Code != VAK_SUCCESS) return;
    if (blob->resize(uint32_t(n)).Code != 0) return;
    if (read && *read && n > 0) {
      std::vector<uint8_t> data(size_t(n), 0);
      int32_t got = store_->ops->User_Read_Data(store_, &st, user_.c_str(), path.c_str(), data.data(), n);
      if (got > 0) blob->put(data.data(), uint32_t(got), 0);
    }
    return;
  }
  platform::RegValue v;
  if (!registry_value(key, name, v, nullptr)) return;
  if (blob->resize(uint32_t(v.data.size())).Code != 0) return;
  if (read && *read && !v.data.empty()) blob->put(v.data.data(), uint32_t(v.data.size()), 0);
}

// In the registry branch a hive that is not set or an enumeration that fails answers false, the
// same as a key with nothing below it.
bool Tregistry_data::has_sub_keys(const char* key) {
  if (store_) return false;
  std::vector<std::string> subkeys;
  std::string k = registry_key(key);
  return has_hive_ && platform::reg_enum_keys(hive_, k, subkeys) == platform::ERR_SUCCESS &&
         !subkeys.empty();
}

// Delete_Entry takes no user name, unlike the User_ calls of the other store branches. In the
// registry a key that does not exist answers false.
bool Tregistry_data::delete_key(const char* key) {
  if (store_) {
    ensure_open();
    VAK_Status st{};
    store_->ops->Delete_Entry(store_, &st, value_path(key, "").c_str());
    return st.Code == 0;
  }
  std::string k = registry_key(key);
  if (!has_hive_ || !platform::reg_key_exists(hive_, k)) return false;
  return platform::reg_delete_key(hive_, k) == platform::ERR_SUCCESS;
}

// The registry branch refuses a key that still has sub keys. The store branch makes no such test
// itself and reports the status of User_Delete_Entry.
bool Tregistry_data::delete_empty_key(const char* key) {
  if (store_) {
    ensure_open();
    VAK_Status st{};
    store_->ops->User_Delete_Entry(store_, &st, user_.c_str(), value_path(key, "").c_str());
    return st.Code == 0;
  }
  std::string k = registry_key(key);
  if (!has_hive_ || !platform::reg_key_exists(hive_, k) || has_sub_keys(key)) return false;
  return platform::reg_delete_key(hive_, k) == platform::ERR_SUCCESS;
}

// The outcome is dropped in both branches; a caller that must know asks value_exists afterwards.
void Tregistry_data::delete_value(const char* key, const char* name) {
  if (store_) {
    ensure_open();
    VAK_Status st{};
    store_->ops->User_Delete_Entry(store_, &st, user_.c_str(), value_path(key, name).c_str());
    return;
  }
  std::string k = registry_key(key);
  if (has_hive_) platform::reg_delete_value(hive_, k, text_or_empty(name));
}

bool Tregistry_data::value_exists(const char* key, const char* name) {
  if (store_) {
    ensure_open();
    VAK_Status st{};
    return store_->ops->User_Entry_Exists(store_, &st, user_.c_str(), value_path(key, name).c_str()) != 0;
  }
  platform::RegValue v;
  return registry_value(key, name, v, nullptr);
}

// The answer lies in g_text, so it must be copied before the next read_string on whichever object.
// It holds at most 255 bytes and the terminator; longer texts need read_string_into or read_bytes
// with a larger buffer.
const char* Tregistry_data::read_string(const char* key, const char* name) {
  if (store_) {
    ensure_open();
    VAK_Status st{};
    std::string path = value_path(key, name);
    int32_t n = store_->ops->User_Data_Size(store_, &st, user_.c_str(), path.c_str());
    // One byte is kept for the terminator: a value of 400 bytes is read as 255 and ended at index
    // 255.
    if (n >= int32_t(sizeof g_text)) n = int32_t(sizeof g_text) - 1;
    if (n < 0) {
      n = 0;
    } else if (n > 0) {
      int32_t got = store_->ops->User_Read_Data(store_, &st, user_.c_str(), path.c_str(), g_text, n);
      // The length the store really delivered places the terminator, so no bytes of an earlier
      // answer show through.
      n = got > 0 ? got : 0;
    }
    g_text[n] = '\0';
    return g_text;
  }
  platform::RegValue v;
  bool key_exists = false;
  if (!registry_value(key, name, v, &key_exists)) {
    // The registry branch answers a failure in words, where the store branch gives an empty text.
    // Callers that must tell absence from content ask value_exists first.
    std::strcpy(g_text, key_exists ? "Value does not exist" : "Key does not exist");
    return g_text;
  }
  std::string t = registry_text(v);
  size_t n = std::min(t.size(), sizeof g_text - 1);
  std::memcpy(g_text, t.data(), n);
  g_text[n] = '\0';
  return g_text;
}

// Creates every ancestor key of the path that is missing, shortest first.
void Tregistry_data::store_create_parents(const std::string& path) {
  std::string prefix;
  size_t i = 0;
  for (;;) {
    size_t j = path.find('\\', i);
    // The last name is left to the caller: "SOFTWARE\Larkmoor\Kavrel\Left" creates "SOFTWARE",
    // "SOFTWARE\Larkmoor" and "SOFTWARE\Larkmoor\Kavrel".
    if (j == std::string::npos) break;
    std::string part = path.substr(i, j - i);
    i = j + 1;
    // Leading or doubled separators give empty parts, which must not become names in the prefix.
    if (part.empty()) continue;
    prefix += (prefix.empty() ? "" : "\\") + part;
    // The status is not looked at, because an ancestor that is already there must not stop the
    // walk.
    VAK_Status ks{};
    store_->ops->User_Create_Entry(store_, &ks, user_.c_str(), prefix.c_str(), VAK_TYPE_KEY);
  }
}

// Creates the store entry, making its missing parent keys first when the store asks for them.
void Tregistry_data::store_create(const std::string& path, int32_t type) {
  VAK_Status st{};
  store_->ops->User_Create_Entry(store_, &st, user_.c_str(), path.c_str(), type);
  // Success ends here too. The walk over the ancestors is thus paid for when the store reports a
  // missing parent and not on each creation.
  if (st.Code != VAK_NO_PARENT) return;
  store_create_parents(path);
  store_->ops->User_Create_Entry(store_, &st, user_.c_str(), path.c_str(), type);
}

// A value that exists takes the new data; a new value is made together with its data in one
// store operation (one transaction), so that no reader ever finds it empty.
void Tregistry_data::store_write(const char* key, const char* name, int32_t type, const void* data,
                                 uint32_t size, bool write_data) {
  ensure_open();
  std::string path = value_path(key, name);
  // Without data the entry is just created; write_blob comes this way when it has nothing to
  // write.
  if (!write_data) return store_create(path, type);
  VAK_Status st{};
  // Writing comes first because it settles the case of an existing entry in one call. The type is
  // not passed here; it counts when the entry is made below.
  store_->ops->User_Write_Data(store_, &st, user_.c_str(), path.c_str(), data, int32_t(size));
  if (st.Code != VAK_NOT_FOUND) return;
  store_->ops->User_Set_Value(store_, &st, user_.c_str(), path.c_str(), type, data, int32_t(size));
  if (st.Code != VAK_NO_PARENT) return;
  store_create_parents(path);
  store_->ops->User_Set_Value(store_, &st, user_.c_str(), path.c_str(), type, data, int32_t(size));
}

// A registry write that fails is shown in a message box and goes no further.
void Tregistry_data::registry_write(const char* key, const char* name, uint32_t type,
                                    const std::string& data, const std::string* shown_value) {
  // The name loses its leading separators because the registry takes it apart from the key; in the
  // store they are simply part of the path.
  std::string k = registry_key(key);
  std::string value_name = strip_leading_separators(name);
  // This code is what the message reports when there is no hive and no call is made.
  uint32_t err = platform::ERR_INVALID_PARAMETER;
  bool opened = false;
  if (has_hive_) {
    opened = platform::reg_create_key(hive_, k) == platform::ERR_SUCCESS;
    // A key that cannot be created is reported as access denied, whatever code reg_create_key
    // gave.
    err = opened ? platform::reg_set_value(hive_, k, value_name, type, data) : platform::ERR_ACCESS_DENIED;
  }
  if (err == platform::ERR_SUCCESS) return;
  std::string text = platform::error_text(err) + "0" + "\nPath: " + k + "\nValue_Name: " + value_name;
  // write_bytes and write_blob pass null, so their data stays out of the message.
  if (shown_value) text += "\nValue: " + *shown_value;
  text += std::string("\nKey opened: ") + (opened ? "True" : "False");
  platform::message_box(text.c_str(), "Tregistry_data", platform::MB_OK);
}

void Tregistry_data::write_integer(const char* key, const char* name, const int32_t* value) {
  if (!value) return;
  uint32_t v = uint32_t(*value);
  // Shifts fix the byte order that le_int32 expects, whatever the machine uses: 77 is stored as 4D
  // 00 00 00.
  const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
  if (store_) return store_write(key, name, VAK_TYPE_INTEGER, bytes, 4, true);
  std::string shown = std::to_string(*value);
  registry_write(key, name, platform::REG_TYPE_DWORD, std::string(bytes, 4), &shown);
}

// Null is written as the empty text. The terminator is not part of the size handed on.
void Tregistry_data::write_string(const char* key, const char* name, const char* text) {
  std::string t = text_or_empty(text);
  if (store_) return store_write(key, name, VAK_TYPE_STRING, t.data(), uint32_t(t.size()), true);
  registry_write(key, name, platform::REG_TYPE_SZ, t, &t);
}

void Tregistry_data::write_bytes(const char* key, const char* name, const void* data, uint32_t size,
                                 const bool* binary) {
  // Null data is accepted with size 0 and writes an empty value.
  if (!data && size > 0) return;
  bool as_binary = binary && *binary;
  std::string bytes;
  if (as_binary) {
    bytes.assign(static_cast<const char*>(data), size);
  } else if (data) {
    const char* text = static_cast<const char*>(data);
    // A text ends at its first NUL or at size, whichever comes first: "ab\0cd" with size 5 stores
    // two bytes. Binary data keeps all five.
    bytes.assign(text, strnlen(text, size));
  }
  if (store_)
    return store_write(key, name, as_binary ? VAK_TYPE_BINARY : VAK_TYPE_STRING, bytes.data(),
                       uint32_t(bytes.size()), true);
  registry_write(key, name, as_binary ? platform::REG_TYPE_BINARY : platform::REG_TYPE_SZ, bytes, nullptr);
}

void Tregistry_data::write_blob(const char* key, const char* name, Tblob_base* blob, const bool* write) {
  // If the flag or the blob is missing, the store is asked for an entry without data, while the
  // registry gets an empty binary value.
  bool with_data = write && *write && blob;
  std::string bytes;
  if (with_data && blob->size() > 0 && blob->get_buffer())
    bytes.assign(reinterpret_cast<const char*>(blob->get_buffer()), blob->size());
  if (store_) return store_write(key, name, VAK_TYPE_BINARY, bytes.data(), uint32_t(bytes.size()), with_data);
  registry_write(key, name, platform::REG_TYPE_BINARY, bytes, nullptr);
}

int32_t Tregistry_data::integer_value(const char* key, const char* name) {
  int32_t v = 0;
  read_integer(key, name, &v);
  return v;
}

// Null or empty clears the user. An invalid name is ignored and the earlier user stays, so user_
// is at all times empty or a valid name part.
void Tregistry_data::set_user_name(const char* name) {
  std::string n = text_or_empty(name);
  if (n.empty() || valid_name_part(name)) user_ = n;
}

// Opens at once, even for an empty path, and marks the store as opened so that ensure_open does
// not repeat it. Without a store the path is merely kept.
void Tregistry_data::set_store_path(const char* path) {
  store_path_ = text_or_empty(path);
  if (store_) {
    store_opened_ = true;
    VAK_Status st{};
    store_->ops->Open_Store_File(store_, &st, store_path_.c_str());
  }
}

// Does nothing in the registry branch, so callers can pair it with end_read without asking which
// branch is in use.
void Tregistry_data::begin_read() {
  if (!store_) return;
  VAK_Status st{};
  store_->ops->Begin_Read(store_, &st);
}

void Tregistry_data::end_read() {
  if (!store_) return;
  VAK_Status st{};
  store_->ops->End_Read(store_, &st);
}

// The caller does not own the bytes behind data: they belong to the store or to g_value_data and
// must not be freed.
bool Tregistry_data::Read_Value(const char* key, const char* name, int32_t& type, int32_t& size,
                                void*& data) {
  if (store_) {
    ensure_open();
    VAK_Status st{};
    const void* d = nullptr;
    store_->ops->Query_Value(store_, &st, user_.c_str(), value_path(key, name).c_str(), &type, &size, &d);
    data = const_cast<void*>(d);
    return st.Code == 0;
  }
  platform::RegValue v;
  bool key_exists = false;
  data = nullptr;
  if (!registry_value(key, name, v, &key_exists)) {
    // Size -1 with type 0 marks a missing key, as distinct from a value that is empty.
    if (!key_exists) {
      size = -1;
      type = 0;
      return false;
    }
    // A name that is no value may still be a sub key; that counts as found, with size 0, the key
    // type and null data.
    std::string sub = registry_key(key) + "\\" + text_or_empty(name);
    if (name && *name && platform::reg_key_exists(hive_, sub)) {
      size = 0;
      type = VAK_TYPE_KEY;
      return true;
    }
    return false;
  }
  if (is_text_type(v.type)) {
    std::string t = registry_text(v);
    g_value_data.assign(t.begin(), t.end());
    // The terminator makes the data usable as a C string and is counted in size, as registry_size
    // does: "abc" gives 4.
    g_value_data.push_back(0);
    type = VAK_TYPE_STRING;
  } else {
    g_value_data.assign(v.data.begin(), v.data.end());
    type = v.type == platform::REG_TYPE_DWORD   ? VAK_TYPE_INTEGER
           : v.type == platform::REG_TYPE_BINARY ? VAK_TYPE_BINARY
                                                 : 0;
  }
  size = int32_t(g_value_data.size());
  // data() of an empty vector need not be null, so the empty case is spelled out.
  data = g_value_data.empty() ? nullptr : g_value_data.data();
  return true;
}

}  // namespace kvpdm

// The caller owns the object and ends it with DestroySelf. Exceptions are turned into null here so
// that none crosses the library's C-style boundary.
VELDARO_EXPORT Tregdata_base* _create_regdata(int32_t root_kind, const char* user_name,
                                              const char* store_path) {
  try {
    return new kvpdm::Tregistry_data(root_kind, user_name, store_path);
  } catch (...) {
    return nullptr;
  }
}
