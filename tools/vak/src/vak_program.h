#pragma once
// The vak program: one command from its command line, the commands of a command file, or
// commands typed at its prompt, run against the configuration store.
//
// A command text passes, in this order: /OUTPUT (this command's output to a file), /? (the
// command summary), /HELP (the help browser), /PAGE and /NOPAGE (paging, from VAK_OPTIONS and
// then the text), then its first word: "@file" reads a command file, any other word is a
// command. Lines from the prompt or a command file may also carry /EXIT.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "vakcommon/store_client.h"
#include "vakcommon/text_file.h"

namespace vak {

class Vak_Program {
 public:
  explicit Vak_Program(Console& console) : console_(console) {}
  ~Vak_Program();
  Vak_Program(const Vak_Program&) = delete;
  Vak_Program& operator=(const Vak_Program&) = delete;

  // Runs with the program's parameters; answers the exit code.
  int Run(const std::vector<std::string>& parameters);

 private:
  // Thrown to end the program with an exit code.
  struct Program_End {
    int code;
  };

  void run_command_text(std::string text);
  void run_line(std::string_view line);
  bool apply_page_switch(std::string& text);
  void dispatch(const std::string& word, const std::string& arguments);
  void start_command_file(std::string name);
  void close_command_file();
  void end_command_output();

  // The output writer: command results, to the output file or the console, with paging.
  void output(std::string_view line);
  // A console line.
  void message(std::string_view line);
  // A console line that also stops an open command file.
  void report(std::string_view line);
  // A number conversion's numeric error.
  void numeric_error();

  void write_summary();
  void command_exit();
  void command_open(const std::string& arguments);
  void command_version();
  void command_help(const std::string& topic);

  // The store commands.
  void command_create(std::string arguments);
  void create_key(const std::string& path);
  void create_user(std::string arguments);
  void create_group(const std::string& name);
  void create_value(std::string arguments);
  void create_alarm(std::string arguments);
  void command_set(std::string arguments);
  void command_delete(const std::string& arguments);
  void command_rename(std::string arguments);
  void command_export(std::string arguments);
  void command_import(const std::string& arguments);
  void command_show(std::string arguments);
  void show_entry(const std::string& path, int base, int64_t limit);
  // /BASE for a command; false (with the message written) when its value is invalid.
  bool take_base(std::string& arguments, int& base);
  // Converts the value text and writes it; the message of CREATE VALUE and SET on failure.
  void write_value(const std::string& name, int32_t type, int base, const std::string& text);

  Console& console_;
  VAK_Interface* vak_ = nullptr;
  vaktools::Store_Client store_{nullptr};
  vaktools::Line_Reader command_file_;
  vaktools::Line_Writer output_file_;
  std::string output_name_;
  bool redirected_ = false;
  bool paging_ = false;
  int page_size_ = 24;
  int lines_since_more_ = 0;
  bool started_with_parameters_ = false;
};

}  // namespace vak
