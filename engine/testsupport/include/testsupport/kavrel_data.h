#pragma once
// The frozen shared-word table of kavrel.dat (record 3 of its blob array) read straight from the
// file that the build made, with the unsigned-integer converter over it: what every compiled work
// depends on, without an installation's persistent data manager.
#include <cstdint>
#include <string>
#include <vector>

#include "kvutil/shared.h"
#include "kvutil/uintconv.h"

class Tkavrel_shared_words {
 public:
  // kavrel.dat of the build ($VELDARO_BUILD_DIR/data/kavrel.dat, else ../data/kavrel.dat beside
  // the test's folder). ok() tells whether it was read.
  Tkavrel_shared_words();
  explicit Tkavrel_shared_words(const std::string& path);
  ~Tkavrel_shared_words();
  Tkavrel_shared_words(const Tkavrel_shared_words&) = delete;
  Tkavrel_shared_words& operator=(const Tkavrel_shared_words&) = delete;

  bool ok() const { return shared_ && converter_; }
  Ishared* shared() const { return shared_; }
  Tuint_converter_base* converter() const { return converter_; }
  // The stored table (the record's bytes).
  const std::vector<uint8_t>& image() const { return image_; }

 private:
  std::vector<uint8_t> image_;
  Ishared* shared_ = nullptr;
  Tuint_converter_base* converter_ = nullptr;
};
