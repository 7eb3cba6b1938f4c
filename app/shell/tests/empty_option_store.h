#pragma once
// A store of options that holds nothing, for tests whose code reads options (hints and the
// like fall back to their defaults); handed over while it lives. The recording one also keeps
// each boolean written, as "path=1" or "path=0".
#include <string>
#include <vector>

#include "app_core/option_store.h"

namespace command_frame_test {

class TEmpty_Option_Store final : public app_core::TOption_Store {
 public:
  TEmpty_Option_Store() { app_core::Use_Option_Store(this); }
  ~TEmpty_Option_Store() override { app_core::Use_Option_Store(nullptr); }
  bool Read_Value(int32_t, int32_t, const std::string&, int32_t&, std::string&) override { return false; }
  void Write_Boolean(int32_t, int32_t, const std::string&, bool) override {}
  void Write_Integer(int32_t, int32_t, const std::string&, int32_t) override {}
  void Write_String(int32_t, int32_t, const std::string&, const std::string&) override {}
  void Write_Binary(int32_t, int32_t, const std::string&, const std::string&) override {}
  void Delete_Value(int32_t, int32_t, const std::string&) override {}
};

class TBoolean_Recording_Option_Store final : public app_core::TOption_Store {
 public:
  TBoolean_Recording_Option_Store() { app_core::Use_Option_Store(this); }
  ~TBoolean_Recording_Option_Store() override { app_core::Use_Option_Store(nullptr); }
  bool Read_Value(int32_t, int32_t, const std::string&, int32_t&, std::string&) override { return false; }
  void Write_Boolean(int32_t, int32_t, const std::string& path, bool value) override {
    written.push_back(path + "=" + (value ? "1" : "0"));
  }
  void Write_Integer(int32_t, int32_t, const std::string&, int32_t) override {}
  void Write_String(int32_t, int32_t, const std::string&, const std::string&) override {}
  void Write_Binary(int32_t, int32_t, const std::string&, const std::string&) override {}
  void Delete_Value(int32_t, int32_t, const std::string&) override {}
  std::vector<std::string> written;
};

}  // namespace command_frame_test
