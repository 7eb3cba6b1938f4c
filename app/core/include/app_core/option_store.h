#pragma once
// Where the program's options are kept: the persistent data, as the preferences reach it.
//
// A value is addressed by two keys and a name. The keys 1 and -1 address the application's
// options; 0 and a work's engine index address the options of that work. A name with "\" places
// the value in a sub-key ("Popups\Autohide"). A value has a stored type: 2 text, 3 integer,
// 4 boolean, 6 binary. A boolean is stored as an integer 0 or 1 (type 3), an integer as 4 bytes,
// low byte first, a text as its bytes (Windows-1252, no terminator).
//
// The program's persistent-data manager implements this face and is handed over once it exists
// (Use_Option_Store); until then Option_Store answers a store over the engine's own persistent
// data manager, made when first asked.
#include <cstdint>
#include <memory>
#include <string>

class Tpersistent_data_manager_base;

namespace app_core {

// The application-options keys.
inline constexpr int32_t APPLICATION_OPTIONS = 1;
inline constexpr int32_t APPLICATION_WORK = -1;

// Stored types of a value.
enum TStored_Type : int32_t {
  STORED_TEXT = 2,
  STORED_INTEGER = 3,
  STORED_BOOLEAN = 4,
  STORED_BINARY = 6,
};

class TOption_Store {
 public:
  virtual ~TOption_Store();
  // True when the value exists; then its stored type and a copy of its bytes.
  virtual bool Read_Value(int32_t key1, int32_t key2, const std::string& name, int32_t& type,
                          std::string& bytes) = 0;
  virtual void Write_Boolean(int32_t key1, int32_t key2, const std::string& name, bool value) = 0;
  virtual void Write_Integer(int32_t key1, int32_t key2, const std::string& name, int32_t value) = 0;
  virtual void Write_String(int32_t key1, int32_t key2, const std::string& name, const std::string& text) = 0;
  virtual void Write_Binary(int32_t key1, int32_t key2, const std::string& name, const std::string& bytes) = 0;
  // Removes the value when it exists.
  virtual void Delete_Value(int32_t key1, int32_t key2, const std::string& name) = 0;
};

// A store over an engine persistent data manager, which stays the caller's.
std::unique_ptr<TOption_Store> Option_Store_Over(Tpersistent_data_manager_base& manager);

// Hands the program's store over (nullptr takes it back); it stays the caller's.
void Use_Option_Store(TOption_Store* store);
// The program's store; before one was handed over, a store over the engine's persistent data
// manager (raises ENo_Engine when no engine has been handed over either).
TOption_Store& Option_Store();
// Whether Option_Store answers without starting the engine: a store is in use, or the engine runs.
bool Option_Store_Available();

}  // namespace app_core
