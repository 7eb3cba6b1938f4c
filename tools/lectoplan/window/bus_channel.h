#pragma once
// The channel to the main program's automation object on the session bus (name
// "com.larkmoor.Kavrel", object "/Automation", interface "com.larkmoor.Kavrel.Automation"), and
// the connection's host in the program: the lock probe, starting a program, pauses that keep the
// window messages running, the error box.
#include <QString>
#include <functional>

#include "lectoplan/main_program_client.h"

namespace lectoplan_window {

inline constexpr const char* kMain_Program_Service = "com.larkmoor.Kavrel";
inline constexpr const char* kMain_Program_Path = "/Automation";
inline constexpr const char* kMain_Program_Interface = "com.larkmoor.Kavrel.Automation";

class TBus_Channel final : public lectoplan::TMain_Program_Channel {
 public:
  bool Service_Running() override;
  // Activation by the bus from the service file that the main program's registration writes.
  bool Activate() override;
  lectoplan::TChannel_Answer Call(std::string_view method, const std::optional<std::string>& argument) override;
};

class TProgram_Host final : public lectoplan::TMain_Program_Host {
 public:
  // error: shows message 34 (an error box with an OK button); folder: where "kavrel" is looked
  // for (empty: this program's folder).
  explicit TProgram_Host(std::function<void(const std::string&)> error, std::string folder = {})
      : error_(std::move(error)), folder_(std::move(folder)) {}
  bool Main_Program_Holds_Lock() override;
  bool Start_Program(const std::string& path) override;
  std::string Program_Folder() override;
  int64_t Now_Ms() override;
  void Pause(int32_t milliseconds) override;
  void Show_Error(const std::string& text) override { error_(text); }

 private:
  std::function<void(const std::string&)> error_;
  std::string folder_;
};

}  // namespace lectoplan_window
