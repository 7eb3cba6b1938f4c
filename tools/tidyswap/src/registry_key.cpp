/*
 * Opens or creates a registry key by path and empties a key by deleting its values and then its
 * subkeys, depth first.
 */
#include "registry_key.h"

#include <vector>

namespace tidyswap {

RegistryKey::RegistryKey(platform::Hive root, std::string_view subkey, int mode) : root_(root), path_(subkey) {
  if (mode == OPEN) {
    if (!platform::reg_key_exists(root_, path_)) throw std::runtime_error("Can't open key");
  } else if (mode == CREATE) {
    if (platform::reg_create_key(root_, path_) != platform::ERR_SUCCESS) throw std::runtime_error("Can't create key");
  } else {
    throw std::runtime_error("Unknown open method");
  }
}

void Delete_Registry_Tree(const RegistryKey& key) {
  std::vector<platform::RegValue> values;
  // The list is read anew after each deletion, so front() is a value still present. A failed
  // deletion has to end the loop, or the same value would come back forever.
  while (platform::reg_enum_values(key.root(), key.path(), values) == platform::ERR_SUCCESS && !values.empty()) {
    if (platform::reg_delete_value(key.root(), key.path(), values.front().name) != platform::ERR_SUCCESS) break;
  }
  std::vector<std::string> subkeys;
  while (platform::reg_enum_keys(key.root(), key.path(), subkeys) == platform::ERR_SUCCESS && !subkeys.empty()) {
    const std::string sub = key.path() + "\\" + subkeys.front();
    try {
      // The subkey is emptied first and deleted by its parent's loop afterwards. A subkey that
      // cannot be opened ends the work at this level.
      Delete_Registry_Tree(RegistryKey(key.root(), sub, RegistryKey::OPEN));
    } catch (const std::runtime_error&) {
      return;
    }
    if (platform::reg_delete_key(key.root(), sub) != platform::ERR_SUCCESS) return;
  }
}

}  // namespace tidyswap
