#pragma once
// What the probe's pane modes print in place of the program's message boxes and application
// errors, one line each: "box <text> #<help context>" (answered OK) and "error <text>".
#include <cstdio>
#include <string>

#include "app_core/application_errors.h"
#include "app_core/message_boxes.h"

namespace script_probe {

// CR and LF written as "\r" and "\n", so that a text stays on its line.
inline std::string one_line(const std::string& text) {
  std::string line;
  for (char c : text) line += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  return line;
}

// Every box while it lives: "box <text> #<help context>", answered OK.
class Tprinted_boxes final : public app_core::TMessage_Box_Face {
 public:
  Tprinted_boxes() { previous_ = app_core::Set_Message_Box_Face(this); }
  ~Tprinted_boxes() { app_core::Set_Message_Box_Face(previous_); }
  Tprinted_boxes(const Tprinted_boxes&) = delete;
  Tprinted_boxes& operator=(const Tprinted_boxes&) = delete;
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t help_context, const std::string&, bool,
                           int32_t, bool&, int32_t) override {
    std::printf("box %s #%d\n", one_line(text).c_str(), help_context);
    return app_core::RESULT_OK;
  }

 private:
  app_core::TMessage_Box_Face* previous_ = nullptr;
};

// Every application error while it lives: "error <text>".
class Tprinted_errors final : public app_core::TError_Report_Face {
 public:
  Tprinted_errors() { previous_ = app_core::Set_Error_Report_Face(this); }
  ~Tprinted_errors() { app_core::Set_Error_Report_Face(previous_); }
  Tprinted_errors(const Tprinted_errors&) = delete;
  Tprinted_errors& operator=(const Tprinted_errors&) = delete;
  void Report_Error(const std::string& text) override { std::printf("error %s\n", one_line(text).c_str()); }

 private:
  app_core::TError_Report_Face* previous_ = nullptr;
};

}  // namespace script_probe
