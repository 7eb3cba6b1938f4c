#pragma once
// A fixture installation of the main program under a fresh LARKMOOR_ROOT:
//   C:\Prog\Veldaro\kavrel.exe   the program file (with version information), whose path the
//                                foundation takes for the running program's;
//   C:\Prog\VAK.DAT              the configuration store beside the program folder.
// The program's command line is set per test; the program's own units are stopped at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/os_interface.h"
#include "foundation/program_units.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/test_support.h"
#include "vak/vak.h"

namespace foundation_test {

class Installation {
 public:
  explicit Installation(const std::string& file_version = "4.1.0.312") {
    program_folder_ = root_.native("c/Prog/Veldaro");
    platform::create_directories(program_folder_);
    program_ = program_folder_ + "/kavrel.exe";
    platform::write_file_bytes(program_,
                               platform::elf_with_version_block(
                                   file_version.empty() ? std::string()
                                                        : platform::file_version_block(file_version)));
    foundation::Set_Program_File_Name(program_);
    foundation::Set_Process_Command_Line("\"" + program_ + "\"");
  }
  ~Installation() {
    foundation::Program_Units_Stop();
    foundation::Set_Program_File_Name("");
  }
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  const platform::TempRoot& root() const { return root_; }
  const std::string& program() const { return program_; }
  // The program folder with its trailing separator.
  std::string folder() const { return program_folder_ + "/"; }
  std::string store_file() const { return root_.native("c/Prog/VAK.DAT"); }

  void command_line(const std::string& arguments) {
    foundation::Set_Process_Command_Line("\"" + program_ + "\" " + arguments);
  }

  // Writes a file in the program folder.
  void program_file(const std::string& name, const std::string& text) const {
    platform::write_file_bytes(program_folder_ + "/" + name, text.data(), text.size());
  }

  // Writes a common string value (and its keys) straight into the store file.
  void common_string(const std::string& path, const std::string& text) const {
    with_store([&](VAK_Interface* vak) {
      make_keys(vak, path);
      VAK_Status status{};
      vak->ops->Set_Value(vak, &status, path.c_str(), 2, text.data(),
                          static_cast<int32_t>(text.size()));
      EXPECT_EQ(status.Code, 0) << path;
    });
  }
  void common_flag(const std::string& path) const {
    with_store([&](VAK_Interface* vak) {
      make_keys(vak, path);
      VAK_Status status{};
      vak->ops->Create_Entry(vak, &status, path.c_str(), 1);
    });
  }

  // Runs f on a store object of its own opened on the store file.
  template <typename F>
  void with_store(F f) const {
    VAK_Interface* vak = Create_VAK_Interface();
    ASSERT_NE(vak, nullptr);
    VAK_Status status{};
    vak->ops->Open_Store_File(vak, &status, store_file().c_str());
    ASSERT_EQ(status.Code, 0);
    f(vak);
    Free_VAK_Interface(vak);
  }

 private:
  static void make_keys(VAK_Interface* vak, const std::string& path) {
    for (size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1)) {
      VAK_Status status{};
      vak->ops->Create_Entry(vak, &status, path.substr(0, at).c_str(), 1);
    }
  }

  platform::TempRoot root_;
  std::string program_folder_;
  std::string program_;
};

}  // namespace foundation_test
