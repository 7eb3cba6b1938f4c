#pragma once
// What the pane control's tests share: the command road's fixture with the shell's pane parts
// registered, builders that record what the pane asks of the content panes, and a pane whose
// built-in handler records the commands that reach it.
#include <QApplication>
#include <string>
#include <vector>

#include "app_core/message_boxes.h"
#include "app_script/pane_control.h"
#include "app_shell/pane_parts.h"
#include "road_test_support.h"

namespace pane_test {

// Records the boxes shown ("text #help") while it lives and answers OK.
class Trecorded_boxes final : public app_core::TMessage_Box_Face {
 public:
  Trecorded_boxes() { previous_ = app_core::Set_Message_Box_Face(this); }
  ~Trecorded_boxes() { app_core::Set_Message_Box_Face(previous_); }
  Trecorded_boxes(const Trecorded_boxes&) = delete;
  Trecorded_boxes& operator=(const Trecorded_boxes&) = delete;
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t help_context, const std::string&, bool,
                           int32_t, bool&, int32_t) override {
    shown.push_back(text + " #" + std::to_string(help_context));
    return app_core::RESULT_OK;
  }
  std::vector<std::string> shown;

 private:
  app_core::TMessage_Box_Face* previous_ = nullptr;
};

// Records the background-job requests; the three jobs run between a start and a release.
class Trecording_builders final : public app_script::TPane_Builders {
 public:
  app_script::TVLDR_Control* Create_Popup_Panel(app_script::TVLDR_Control* owner) override {
    heard.push_back("popup panel");
    return app_script::TVLDR_Control::Create_For_Work(owner, false, false, -1);
  }
  void Build_Footnote_Pane(app_script::TVLDR_Control* pane, int32_t work, uint8_t kind) override {
    pane->Set_Script_Name("Footnote Pane");
    heard.push_back("footnote pane " + std::to_string(work) + " " + std::to_string(kind));
  }
  void Add_Popup_Content(app_script::TVLDR_Control* panel, app_script::TVLDR_Control* content, uint8_t kind) override {
    panel->Insert_Content(content);
    heard.push_back("popup content " + std::to_string(kind));
  }
  void Release_Background_Jobs() override {
    for (bool& job : jobs_running) job = false;
    heard.push_back("release jobs");
  }
  void Start_Background_Jobs(app_script::TVLDR_Control*) override {
    for (bool& job : jobs_running) job = true;
    heard.push_back("start jobs");
  }
  bool Build_Bible_Pane(app_script::TVLDR_Control* pane) override {
    pane->Set_Script_Name("Bible Pane");
    heard.push_back("bible pane " + std::to_string(pane->Work_Index()));
    return true;
  }
  bool jobs_running[3] = {false, false, false};
  std::vector<std::string> heard;
};

// A pane whose built-in handler records "<code>" before the pane's own handling.
class Trecording_pane : public app_script::TVLDR_Control {
 public:
  Trecording_pane(std::vector<std::string>& heard, QWidget* owner = nullptr) : TVLDR_Control(owner), heard_(heard) {}
  void Handle_Command(int32_t code, app_script::TScript_Cell& cell) override {
    heard_.push_back("pane " + std::to_string(code));
    last_cell = cell;
    TVLDR_Control::Handle_Command(code, cell);
  }
  app_script::TScript_Cell last_cell = 0;

 private:
  std::vector<std::string>& heard_;
};

class Panes : public road_test::Road {
 protected:
  Panes() {
    app_shell::Start_Pane_Parts();
    app_script::Set_Pane_Builders(&builders);
  }
  ~Panes() override {
    app_script::Set_Pane_Builders(nullptr);
    app_shell::Finish_Pane_Parts();
  }
  Trecording_builders builders;
};

}  // namespace pane_test
