// Calls on the store object, each keeping its status.
#include "vakcommon/store_client.h"

#include "foundation/error_master.h"

namespace vaktools {
namespace {

// The store's codes in words.
class Store_Error_Texts : public foundation::tError_Interface {
 public:
  int32_t Get_Id() override { return VAK_FACILITY; }
  const char* Get_Name() override { return "VAK"; }
  // Known codes return literals. The text for an unknown code lives in text_, so its pointer holds
  // only until the next unknown code or until the object is released.
  const char* Get_Text(uint32_t code) override {
    switch (code) {
      case VAK_SUCCESS: return "Success";
      case VAK_NOT_OPEN: return "No store is open";
      case VAK_NOT_FOUND: return "The entry does not exist";
      case VAK_EXISTS: return "The entry exists already";
      case VAK_INVALID_PATH: return "Invalid path or name";
      case VAK_NOT_A_KEY: return "A value stands where a key is needed";
      case VAK_NO_PARENT: return "The parent key does not exist";
      case VAK_NOT_EMPTY: return "The key still holds entries";
      case VAK_STORE_ERROR: return "The store file cannot be opened, read or written";
      case VAK_INVALID_ARGUMENT: return "Invalid argument";
      case VAK_LINK_REFUSED: return "The store file is a symbolic link or no regular file";
    }
    text_ = "Unknown error " + std::to_string(code);
    return text_.c_str();
  }
  // The object deletes itself, so it must have been made with new, as Register_Store_Error_Texts
  // does.
  void Release() override { delete this; }
  int32_t Get_Version() override { return 10; }
  // Below 12: the master adds no severity to the text.
  int32_t Get_Revision() override { return 10; }

 private:
  std::string text_;
};

// The store's functions take zero-terminated strings, which a string_view does not promise. The
// temporary copy lives until the end of the full call expression, long enough for the call but not
// for keeping the pointer.
std::string str(std::string_view s) { return std::string(s); }

}  // namespace

// The facility goes along with the code, since a code number has its meaning only within its
// facility.
std::string Status_Text(const VAK_Status& status) {
  return foundation::Error_Message_Text(
      {static_cast<uint32_t>(status.Facility), static_cast<uint32_t>(status.Code)},
      foundation::SEVERITY_NONE);
}

// Can be called repeatedly: once texts for the facility are found, nothing more is registered. The
// new object is deleted here only if registration refuses it.
void Register_Store_Error_Texts() {
  if (foundation::Find_Error_Interface(VAK_FACILITY)) return;
  auto* texts = new Store_Error_Texts();
  if (!foundation::Register_Error_Interface(texts)) delete texts;
}

// status_ is overwritten by this and the other calls that pass it on, so Status() speaks of the
// latest such call. Check it before making the next one.
VAK_Status Store_Client::Open_Default_Store() {
  vak_->ops->Open_Default_Store(vak_, &status_);
  return status_;
}

// Passes no status, so status_ still holds the result of the call before.
void Store_Client::Close_Store() { vak_->ops->Close_Store(vak_); }

VAK_Status Store_Client::Open_Store_File(std::string_view file_name) {
  vak_->ops->Open_Store_File(vak_, &status_, str(file_name).c_str());
  return status_;
}

VAK_Status Store_Client::Open_Status() {
  vak_->ops->Open_Status(vak_, &status_);
  return status_;
}

// Only the number is returned; whether it means anything must be read from Status(). The same goes
// for Data_Size and Entry_Type.
int32_t Store_Client::Store_Version() { return vak_->ops->Store_Version(vak_, &status_); }

// The data goes with its length and may hold zero bytes. The length is passed as int32_t, so
// larger data does not fit this call.
VAK_Status Store_Client::Write_Data(std::string_view path, std::string_view data) {
  vak_->ops->Write_Data(vak_, &status_, str(path).c_str(), data.data(),
                        static_cast<int32_t>(data.size()));
  return status_;
}

// Reads at most size bytes into a buffer made here, then cuts it to the count the store returns. A
// count that is negative or above the buffer gives an empty string, as does a size of 0 or less.
std::string Store_Client::Read_Data(std::string_view path, int32_t size) {
  std::string data(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  int32_t n = vak_->ops->Read_Data(vak_, &status_, str(path).c_str(), data.data(),
                                   static_cast<int32_t>(data.size()));
  data.resize(n > 0 && static_cast<size_t>(n) <= data.size() ? static_cast<size_t>(n) : 0);
  return data;
}

int32_t Store_Client::Data_Size(std::string_view path) {
  return vak_->ops->Data_Size(vak_, &status_, str(path).c_str());
}

int32_t Store_Client::Entry_Type(std::string_view path) {
  return vak_->ops->Entry_Type(vak_, &status_, str(path).c_str());
}

// A plain bool for the caller, but the call also replaces status_, so an earlier status must be
// used before asking.
bool Store_Client::Entry_Exists(std::string_view path) {
  return vak_->ops->Entry_Exists(vak_, &status_, str(path).c_str()) != 0;
}

bool Store_Client::Entry_Present(std::string_view path) {
  return vak_->ops->Entry_Present(vak_, &status_, str(path).c_str()) != 0;
}

// The match is copied into a string of its own, so a caller such as Export_Text can make other
// store calls between two matches. A null pointer from the store becomes nullopt, which ends the
// caller's loop.
std::optional<std::string> Store_Client::Enumerate(std::string_view pattern, int32_t selector) {
  const char* match = vak_->ops->Enumerate(vak_, &status_, str(pattern).c_str(), selector);
  if (!match) return std::nullopt;
  return std::string(match);
}

VAK_Status Store_Client::Delete_Entry(std::string_view path) {
  vak_->ops->Delete_Entry(vak_, &status_, str(path).c_str());
  return status_;
}

VAK_Status Store_Client::Create_Entry(std::string_view path, int32_t type) {
  vak_->ops->Create_Entry(vak_, &status_, str(path).c_str(), type);
  return status_;
}

// Type and data go in one call. An empty data view is passed with length 0, which make_keys uses
// to turn a value into a key.
VAK_Status Store_Client::Set_Value(std::string_view path, int32_t type, std::string_view data) {
  vak_->ops->Set_Value(vak_, &status_, str(path).c_str(), type, data.data(),
                       static_cast<int32_t>(data.size()));
  return status_;
}

VAK_Status Store_Client::Rename_Entry(std::string_view old_path, std::string_view new_path) {
  vak_->ops->Rename_Entry(vak_, &status_, str(old_path).c_str(), str(new_path).c_str());
  return status_;
}

// Gives type and bytes in one call. The store hands out a pointer, and the bytes are copied from
// it before returning. After a failure, or with a null pointer or size 0, data is empty, so only
// the status tells an empty value from a failed query.
VAK_Status Store_Client::Query_Value(std::string_view path, int32_t& type, std::string& data) {
  int32_t size = 0;
  const void* bytes = nullptr;
  vak_->ops->Query_Value(vak_, &status_, "", str(path).c_str(), &type, &size, &bytes);
  data.clear();
  if (Succeeded(status_) && bytes && size > 0)
    data.assign(static_cast<const char*>(bytes), static_cast<size_t>(size));
  return status_;
}

// The logger is passed through unchanged; nothing here takes it over or frees it.
VAK_Status Store_Client::Delete_Tree(std::string_view path, VAK_Logger* logger) {
  vak_->ops->Delete_Tree(vak_, &status_, str(path).c_str(), logger);
  return status_;
}

// An empty value returns true with empty data, a failed size query false with empty data. The
// status is tested after the size query because Read_Data would overwrite it.
bool Store_Client::Read_Value(std::string_view path, std::string& data) {
  data.clear();
  int32_t size = Data_Size(path);
  if (!Succeeded(status_)) return false;
  if (size <= 0) return true;
  data = Read_Data(path, size);
  return Succeeded(status_);
}

}  // namespace vaktools
