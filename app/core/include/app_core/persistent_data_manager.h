#pragma once
// The program's typed front to the engine's persistent data manager (kvpdm/pdm.h): reads of a
// value of an expected type with a default, typed writes, and a few values that are asked for
// often kept until a write may have changed them.
//
// A value is addressed by two keys and a name (option_store.h); the manager reports its stored
// type (2 text, 3 integer, 4 boolean, 6 binary), its size in bytes and its bytes. A read takes a
// value only when its type is the one expected:
//   text     type 2: exactly its size in bytes;
//   integer  type 3 with at least one byte: a 32-bit integer, zero-filled, into which at most its
//            first 4 bytes are copied, low byte first (2 stored bytes read with the high bytes 0,
//            8 stored bytes read their first 4);
//   boolean  type 4 or 3: its first byte (no bytes read as false);
//   binary   type 6 with at least one byte.
// Anything else gives the default.
//
// Writing any text (and a successful delete) forgets the program path, the reference-work path
// and the tool font, so the next read asks the manager again; the tool label font and the desktop
// size are kept.
//
// It is also the program's option store: handed over with Use_Option_Store, the preferences and
// everything else that reads options go through it.
#include <cstdint>
#include <string>

#include "app_core/option_store.h"

class Tpersistent_data_manager_base;
class Tuint_array_api_base;

namespace app_core {

class TPersistent_Data_Manager final : public TOption_Store {
 public:
  // Over the engine's manager (the engine root's get_persistent_data_manager_global; Get_Engine
  // starts the engine on first use); raises std::runtime_error when the engine has none.
  TPersistent_Data_Manager();
  // Over a manager that stays the caller's.
  explicit TPersistent_Data_Manager(Tpersistent_data_manager_base& manager);
  ~TPersistent_Data_Manager() override;

  // The manager's own read, passed through: whether the value exists, its type, size and a
  // pointer to its bytes (valid until the manager's next read).
  bool Read_Value(int32_t key1, int32_t key2, const std::string& name, int32_t& type, int32_t& size,
                  const void*& data);

  std::string Read_String(int32_t key1, int32_t key2, const std::string& default_value, const std::string& name);
  int32_t Read_Integer(int32_t key1, int32_t key2, int32_t default_value, const std::string& name);
  bool Read_Boolean(int32_t key1, int32_t key2, bool default_value, const std::string& name);
  // The value's bytes in the manager (valid until its next read) and their count; nullptr and 0
  // when there is no binary value of that name.
  const void* Read_Binary(int32_t key1, int32_t key2, const std::string& name, int32_t& size);
  // A text under "\Veldaro" (program true) or "\Kavrel"; the default when it has no bytes.
  std::string Read_String_Specific(bool program, const std::string& name, const std::string& default_value);

  void Write_String(int32_t key1, int32_t key2, const std::string& name, const std::string& value) override;
  void Write_Integer(int32_t key1, int32_t key2, const std::string& name, int32_t value) override;
  void Write_Boolean(int32_t key1, int32_t key2, const std::string& name, bool value) override;
  void Write_Binary(int32_t key1, int32_t key2, const std::string& name, const void* data, int32_t size);
  void Write_Binary(int32_t key1, int32_t key2, const std::string& name, const std::string& bytes) override;
  void Write_String_Specific(bool program, const std::string& name, const std::string& value);
  // Deletes the value when the manager has it.
  void Delete_Value(int32_t key1, int32_t key2, const std::string& name) override;

  // Cached reads.
  // The engine's "Persistent Data Path".
  std::string Program_File_Path();
  std::string Reference_Work_Path();
  // The size of the stored desktop layout in bytes.
  int32_t Desktop_Size();
  // "Tool Font" of the application options, the default when there is none (kept either way).
  std::string Tool_Font(const std::string& default_value);
  // "Tool Label Font"; the default while it is empty.
  std::string Tool_Label_Font(const std::string& default_value);

  // Passed to the manager's operation of the same kind.
  void Restore_Desktop(void* buffer, int32_t size);
  void Save_Desktop(const void* data, int32_t size);
  void Set_Reference_Preferences(const std::string& name, Tuint_array_api_base* list);
  void Write_Toolbar_Values(const std::string& name, const void* data, int32_t size);
  // The stored toolbar values of that name, as many bytes as fit into the buffer; the buffer is
  // left as it was when there is no such value.
  void Read_Toolbar_Values(const std::string& name, void* buffer, int32_t size);

  // The option store's read: a copy of the value's bytes.
  bool Read_Value(int32_t key1, int32_t key2, const std::string& name, int32_t& type, std::string& bytes) override;

 private:
  void forget_paths();

  Tpersistent_data_manager_base& manager_;
  bool desktop_size_cached_ = false;
  bool program_path_cached_ = false;
  bool reference_work_path_cached_ = false;
  bool tool_font_cached_ = false;
  bool tool_label_font_cached_ = false;
  std::string tool_label_font_;
  std::string program_path_;
  std::string reference_work_path_;
  std::string tool_font_;
  int32_t desktop_size_ = 0;
};

}  // namespace app_core
