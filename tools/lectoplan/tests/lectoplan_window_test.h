#pragma once
// Shared set-up of the reading-plan program's window tests: the offscreen application, the US
// short date format, a fresh LARKMOOR_ROOT, and prompts whose answers the test gives.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/test_support.h"
#include "prompts.h"

namespace lectoplan_window_test {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "lectoplan_window_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* application = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("LC_ALL");
    ::setenv("LC_TIME", "en_US.UTF-8", 1);
    return new QApplication(argc, argv);
  }();
  return *application;
}

// Answers in the order given (No when none is left); what was shown is kept in UTF-8.
class TScripted_Prompts final : public lectoplan_window::TForm_Prompts {
 public:
  std::deque<TAnswer> answers;
  std::string save_name, open_name;
  std::vector<std::string> asked, messages, errors;

  TAnswer Ask(const std::string& text) override {
    asked.push_back(platform::cp1252_to_utf8(text));
    if (answers.empty()) return No;
    const TAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void Show_Message(const std::string& text) override { messages.push_back(platform::cp1252_to_utf8(text)); }
  void Show_Error(const std::string& text) override { errors.push_back(platform::cp1252_to_utf8(text)); }
  std::string Open_File_Name(const std::string&) override { return open_name; }
  std::string Save_File_Name(const std::string&) override { return save_name; }
};

// The folder of the pictures that the tests leave for a person to look at.
inline std::string Output_Folder() {
  const std::string folder = platform::build_dir() + "/tests/lectoplan_output";
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace lectoplan_window_test
