#pragma once
// A registry key opened or created for the life of the object, and the removal of a key's
// values and subkeys.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/registry.h"

namespace tidyswap {

class RegistryKey {
 public:
  enum Mode { OPEN = 0, CREATE = 1 };
  // Mode 0 opens the key, mode 1 creates it; any other mode throws "Unknown open method", a
  // failed open "Can't open key", a failed create "Can't create key" (std::runtime_error).
  RegistryKey(platform::Hive root, std::string_view subkey, int mode);

  platform::Hive root() const { return root_; }
  const std::string& path() const { return path_; }

 private:
  platform::Hive root_;
  std::string path_;
};

// Deletes the key's values one by one, then empties and deletes its subkeys one by one, until
// none is left or one cannot be opened or deleted. The key itself stays.
void Delete_Registry_Tree(const RegistryKey& key);

}  // namespace tidyswap
