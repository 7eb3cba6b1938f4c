#pragma once
// The engine as the probe starts it from an installation: the persistent data manager over the
// installation's settings, the Bible canon, section tables and Strong's numbers it reads from
// kavrel.dat, and the frozen shared words with the unsigned-integer converter over them.
#include <string>

#include "kvpdm/pdm.h"
#include "kvutil/shared.h"
#include "kvutil/uintconv.h"

class Tprobe_engine {
 public:
  Tprobe_engine() = default;
  ~Tprobe_engine();
  Tprobe_engine(const Tprobe_engine&) = delete;
  Tprobe_engine& operator=(const Tprobe_engine&) = delete;

  // False, with one line of reason, when the installation cannot give what the engine needs.
  bool start(std::string& error);
  Ishared* shared_words() const { return shared_; }
  Tuint_converter_base* converter() const { return converter_; }

 private:
  class Tdirectory final : public IReference_Work_Directory {
   public:
    void DestroySelf() override {}
    const char* get_rw_full_name(uint32_t) override { return nullptr; }
    uint32_t get_rw_index(const char*) override { return 0xFFFFFFFFu; }
  };

  Tdirectory directory_;
  Tpersistent_data_manager_base* pdm_ = nullptr;
  Ishared* shared_ = nullptr;
  Tuint_converter_base* converter_ = nullptr;
};
