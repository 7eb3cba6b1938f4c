#include "app_core/persistent_data_manager.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "app_core/engine_bridge.h"
#include "engine_api/creator.h"
#include "kvpdm/pdm.h"

namespace app_core {

namespace {

// The buffer the reference-work path is read into.
constexpr uint32_t REFERENCE_WORK_PATH_BUFFER = 16384;

Tpersistent_data_manager_base& engine_manager() {
  Tpersistent_data_manager_base* manager = Get_Engine().get_persistent_data_manager_global();
  if (!manager) throw std::runtime_error("The engine has no persistent data manager");
  return *manager;
}

// The manager's option operations take an application flag and a work index.
bool application(int32_t key1) { return key1 != 0; }

}  // namespace

TPersistent_Data_Manager::TPersistent_Data_Manager() : manager_(engine_manager()) {}

TPersistent_Data_Manager::TPersistent_Data_Manager(Tpersistent_data_manager_base& manager) : manager_(manager) {}

TPersistent_Data_Manager::~TPersistent_Data_Manager() = default;

bool TPersistent_Data_Manager::Read_Value(int32_t key1, int32_t key2, const std::string& name, int32_t& type,
                                          int32_t& size, const void*& data) {
  void* bytes = nullptr;
  type = 0;
  size = 0;
  const bool found = manager_.Read_Value(application(key1), key2, name.c_str(), type, size, bytes);
  data = bytes;
  // A value reported with bytes but without a place for them has none that can be read.
  if (found && size > 0 && !data) size = 0;
  return found;
}

std::string TPersistent_Data_Manager::Read_String(int32_t key1, int32_t key2, const std::string& default_value,
                                                  const std::string& name) {
  int32_t type = 0, size = 0;
  const void* data = nullptr;
  if (!Read_Value(key1, key2, name, type, size, data) || type != STORED_TEXT || size < 0) return default_value;
  return size > 0 ? std::string(static_cast<const char*>(data), size_t(size)) : std::string();
}

int32_t TPersistent_Data_Manager::Read_Integer(int32_t key1, int32_t key2, int32_t default_value,
                                               const std::string& name) {
  int32_t type = 0, size = 0;
  const void* data = nullptr;
  if (!Read_Value(key1, key2, name, type, size, data) || type != STORED_INTEGER || size <= 0) return default_value;
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint32_t value = 0;
  for (int32_t i = 0; i < size && i < 4; ++i) value |= uint32_t(bytes[i]) << (8 * i);
  return int32_t(value);
}

bool TPersistent_Data_Manager::Read_Boolean(int32_t key1, int32_t key2, bool default_value, const std::string& name) {
  int32_t type = 0, size = 0;
  const void* data = nullptr;
  if (!Read_Value(key1, key2, name, type, size, data) || (type != STORED_BOOLEAN && type != STORED_INTEGER) ||
      size < 0)
    return default_value;
  return size > 0 && static_cast<const uint8_t*>(data)[0] != 0;
}

const void* TPersistent_Data_Manager::Read_Binary(int32_t key1, int32_t key2, const std::string& name,
                                                  int32_t& size) {
  int32_t type = 0;
  const void* data = nullptr;
  if (!Read_Value(key1, key2, name, type, size, data) || type != STORED_BINARY || size <= 0) {
    size = 0;
    return nullptr;
  }
  return data;
}

std::string TPersistent_Data_Manager::Read_String_Specific(bool program, const std::string& name,
                                                           const std::string& default_value) {
  const uint32_t size = manager_.api_buffer_size_specific(true, name.c_str());
  if (int32_t(size) < 1) return default_value;
  // The stored text has no terminator and the manager always writes one: one byte more holds it,
  // so the last character is not cut.
  std::vector<char> buffer(size_t(size) + 1, '\0');
  manager_.api_read_string_specific(program, name.c_str(), buffer.data(), uint32_t(buffer.size()));
  buffer.back() = '\0';
  return std::string(buffer.data());
}

void TPersistent_Data_Manager::Write_String(int32_t key1, int32_t key2, const std::string& name,
                                            const std::string& value) {
  manager_.api_write_string(application(key1), uint32_t(key2), name.c_str(), value.c_str());
  forget_paths();
}

void TPersistent_Data_Manager::Write_Integer(int32_t key1, int32_t key2, const std::string& name, int32_t value) {
  manager_.api_write_integer(application(key1), uint32_t(key2), name.c_str(), uint32_t(value));
}

void TPersistent_Data_Manager::Write_Boolean(int32_t key1, int32_t key2, const std::string& name, bool value) {
  manager_.api_write_boolean(application(key1), uint32_t(key2), name.c_str(), value);
}

void TPersistent_Data_Manager::Write_Binary(int32_t key1, int32_t key2, const std::string& name, const void* data,
                                            int32_t size) {
  manager_.api_write_binary(application(key1), uint32_t(key2), name.c_str(), data, uint32_t(size < 0 ? 0 : size));
}

void TPersistent_Data_Manager::Write_Binary(int32_t key1, int32_t key2, const std::string& name,
                                            const std::string& bytes) {
  Write_Binary(key1, key2, name, bytes.data(), int32_t(bytes.size()));
}

void TPersistent_Data_Manager::Write_String_Specific(bool program, const std::string& name, const std::string& value) {
  manager_.api_write_string_specific(program, name.c_str(), value.c_str());
  forget_paths();
}

void TPersistent_Data_Manager::Delete_Value(int32_t key1, int32_t key2, const std::string& name) {
  if (!manager_.api_value_exists(application(key1), uint32_t(key2), name.c_str())) return;
  manager_.api_delete_entry(application(key1), uint32_t(key2), name.c_str());
  forget_paths();
}

std::string TPersistent_Data_Manager::Program_File_Path() {
  if (!program_path_cached_) {
    const uint32_t size = manager_.api_program_file_path(nullptr, 0);
    std::vector<char> buffer(size_t(size) + 1, '\0');
    manager_.api_program_file_path(buffer.data(), uint32_t(buffer.size()));
    buffer.back() = '\0';
    program_path_ = buffer.data();
    program_path_cached_ = true;
  }
  return program_path_;
}

std::string TPersistent_Data_Manager::Reference_Work_Path() {
  if (!reference_work_path_cached_) {
    std::vector<char> buffer(REFERENCE_WORK_PATH_BUFFER, '\0');
    uint32_t length = manager_.api_reference_work_path(buffer.data(), REFERENCE_WORK_PATH_BUFFER);
    // The answer counts the terminator; a path longer than the buffer was cut to it.
    if (length > REFERENCE_WORK_PATH_BUFFER) length = REFERENCE_WORK_PATH_BUFFER;
    reference_work_path_.assign(buffer.data(), length > 0 ? strnlen(buffer.data(), length - 1) : 0);
    reference_work_path_cached_ = true;
  }
  return reference_work_path_;
}

int32_t TPersistent_Data_Manager::Desktop_Size() {
  if (!desktop_size_cached_) {
    desktop_size_ = int32_t(manager_.api_desktop_size());
    desktop_size_cached_ = true;
  }
  return desktop_size_;
}

std::string TPersistent_Data_Manager::Tool_Font(const std::string& default_value) {
  if (!tool_font_cached_) {
    tool_font_ = Read_String(APPLICATION_OPTIONS, APPLICATION_WORK, default_value, "Tool Font");
    tool_font_cached_ = true;
  }
  return tool_font_;
}

std::string TPersistent_Data_Manager::Tool_Label_Font(const std::string& default_value) {
  if (!tool_label_font_cached_) {
    tool_label_font_ = Read_String(APPLICATION_OPTIONS, APPLICATION_WORK, "", "Tool Label Font");
    tool_label_font_cached_ = true;
  }
  return tool_label_font_.empty() ? default_value : tool_label_font_;
}

void TPersistent_Data_Manager::Restore_Desktop(void* buffer, int32_t size) {
  if (buffer && size > 0) manager_.api_restore_desktop(buffer, uint32_t(size));
}

void TPersistent_Data_Manager::Save_Desktop(const void* data, int32_t size) {
  manager_.api_save_desktop(data, uint32_t(size < 0 ? 0 : size));
  desktop_size_ = size < 0 ? 0 : size;
  desktop_size_cached_ = true;
}

void TPersistent_Data_Manager::Set_Reference_Preferences(const std::string& name, Tuint_array_api_base* list) {
  manager_.api_set_reference_preferences(name.c_str(), list);
}

void TPersistent_Data_Manager::Write_Toolbar_Values(const std::string& name, const void* data, int32_t size) {
  manager_.api_write_toolbar_values(name.c_str(), data, uint32_t(size < 0 ? 0 : size));
}

void TPersistent_Data_Manager::Read_Toolbar_Values(const std::string& name, void* buffer, int32_t size) {
  if (buffer && size > 0) manager_.api_read_toolbar_values(name.c_str(), buffer, uint32_t(size));
}

bool TPersistent_Data_Manager::Read_Value(int32_t key1, int32_t key2, const std::string& name, int32_t& type,
                                          std::string& bytes) {
  int32_t size = 0;
  const void* data = nullptr;
  bytes.clear();
  if (!Read_Value(key1, key2, name, type, size, data)) return false;
  if (size > 0) bytes.assign(static_cast<const char*>(data), size_t(size));
  return true;
}

void TPersistent_Data_Manager::forget_paths() {
  program_path_cached_ = false;
  reference_work_path_cached_ = false;
  tool_font_cached_ = false;
}

}  // namespace app_core
