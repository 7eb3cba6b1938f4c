#pragma once
// A batch of settings reads of the persistent data manager, held for a scope.
#include "kvpdm/pdm.h"

// Holds a batch of settings reads for its lifetime (nothing when the manager is null).
class Tsettings_read_batch {
 public:
  explicit Tsettings_read_batch(Tpersistent_data_manager_base* manager) : manager_(manager) {
    if (manager_) manager_->begin_settings_read();
  }
  ~Tsettings_read_batch() {
    if (manager_) manager_->end_settings_read();
  }
  Tsettings_read_batch(const Tsettings_read_batch&) = delete;
  Tsettings_read_batch& operator=(const Tsettings_read_batch&) = delete;

 private:
  Tpersistent_data_manager_base* manager_;
};
