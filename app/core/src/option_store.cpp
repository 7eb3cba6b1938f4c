#include "app_core/option_store.h"

#include <stdexcept>

#include "app_core/engine_bridge.h"
#include "engine_api/creator.h"
#include "kvpdm/pdm.h"

namespace app_core {

TOption_Store::~TOption_Store() = default;

namespace {

// The engine manager's option operations take an application flag and a work index.
class TManager_Store final : public TOption_Store {
 public:
  explicit TManager_Store(Tpersistent_data_manager_base& manager) : manager_(manager) {}

  bool Read_Value(int32_t key1, int32_t key2, const std::string& name, int32_t& type,
                  std::string& bytes) override {
    int32_t size = 0;
    void* data = nullptr;
    type = 0;
    bytes.clear();
    if (!manager_.Read_Value(key1 != 0, key2, name.c_str(), type, size, data)) return false;
    if (size > 0 && data) bytes.assign(static_cast<const char*>(data), size_t(size));
    return true;
  }
  void Write_Boolean(int32_t key1, int32_t key2, const std::string& name, bool value) override {
    manager_.api_write_boolean(key1 != 0, uint32_t(key2), name.c_str(), value);
  }
  void Write_Integer(int32_t key1, int32_t key2, const std::string& name, int32_t value) override {
    manager_.api_write_integer(key1 != 0, uint32_t(key2), name.c_str(), uint32_t(value));
  }
  void Write_String(int32_t key1, int32_t key2, const std::string& name, const std::string& text) override {
    manager_.api_write_string(key1 != 0, uint32_t(key2), name.c_str(), text.c_str());
  }
  void Write_Binary(int32_t key1, int32_t key2, const std::string& name, const std::string& bytes) override {
    manager_.api_write_binary(key1 != 0, uint32_t(key2), name.c_str(), bytes.data(), uint32_t(bytes.size()));
  }
  void Delete_Value(int32_t key1, int32_t key2, const std::string& name) override {
    if (manager_.api_value_exists(key1 != 0, uint32_t(key2), name.c_str()))
      manager_.api_delete_entry(key1 != 0, uint32_t(key2), name.c_str());
  }

 private:
  Tpersistent_data_manager_base& manager_;
};

TOption_Store* program_store = nullptr;

}  // namespace

std::unique_ptr<TOption_Store> Option_Store_Over(Tpersistent_data_manager_base& manager) {
  return std::make_unique<TManager_Store>(manager);
}

void Use_Option_Store(TOption_Store* store) { program_store = store; }

bool Option_Store_Available() { return program_store != nullptr || Engine_Running(); }

TOption_Store& Option_Store() {
  if (program_store) return *program_store;
  // The engine's manager lives as long as the engine; a store over it is made on first need and
  // follows the engine that is handed over at the time of the call.
  static Tpersistent_data_manager_base* seen = nullptr;
  static std::unique_ptr<TOption_Store> engine_store;
  Tpersistent_data_manager_base* manager = Get_Engine().get_persistent_data_manager_global();
  if (!manager) throw std::runtime_error("The engine has no persistent data manager");
  if (manager != seen || !engine_store) {
    engine_store = Option_Store_Over(*manager);
    seen = manager;
  }
  return *engine_store;
}

}  // namespace app_core
