/*
 * Answers message boxes from a list in the environment variable VELDARO_MESSAGE_BOX_ANSWERS
 * instead of showing them. Install_Message_Box_Answers parses the list and puts a Tanswering_box
 * in place of the given face; each message box then uses up one answer from the front, and once
 * the list is empty the calls pass to the wrapped face. Remove_Message_Box_Answers puts that face
 * back.
 */
#include "app_kavrel/message_box_answers.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <string>

#include "foundation/message_log.h"

namespace kavrel {

namespace {

struct Tanswer {
  int32_t Result = app_core::RESULT_OK;
  bool Tick = false;
};

class Tanswering_box final : public app_core::TMessage_Box_Face {
 public:
  Tanswering_box(app_core::TMessage_Box_Face* shown, std::deque<Tanswer> answers)
      : shown_(shown), answers_(std::move(answers)) {}
  int32_t Show_Message_Box(const std::string& caption, const std::string& text, int32_t help_context,
                           const std::string& check_text, bool yes_no, int32_t kind, bool& ticked,
                           int32_t icon) override {
    if (answers_.empty()) {
      if (!shown_) throw app_core::EMessage_Box_Missing();
      return shown_->Show_Message_Box(caption, text, help_context, check_text, yes_no, kind, ticked, icon);
    }
    const Tanswer answer = answers_.front();
    answers_.pop_front();
    // A box without check text leaves the caller's value of ticked untouched.
    if (!check_text.empty()) ticked = answer.Tick;
    const char* word = answer.Result == app_core::RESULT_YES ? "Yes" : answer.Result == app_core::RESULT_NO ? "No" : "OK";
    foundation::Log_Message("Message box answered: " + caption + " | " + text + " | " + check_text + " -> " + word +
                                (!check_text.empty() && answer.Tick ? " (box ticked)" : ""),
                            foundation::LOG_Other);
    foundation::Log_Outdent();
    return answer.Result;
  }
  app_core::TMessage_Box_Face* Shown() const { return shown_; }

 private:
  // Not owned, and may be null: then a box asked for after the last answer throws
  // EMessage_Box_Missing.
  app_core::TMessage_Box_Face* shown_;
  std::deque<Tanswer> answers_;
};

std::unique_ptr<Tanswering_box>& installed() {
  static std::unique_ptr<Tanswering_box> box;
  return box;
}

}  // namespace

void Install_Message_Box_Answers(app_core::TMessage_Box_Face* shown) {
  const QString text = qEnvironmentVariable("VELDARO_MESSAGE_BOX_ANSWERS");
  if (text.isEmpty()) return;
  std::deque<Tanswer> answers;
  // For example "yes+tick;no" gives RESULT_YES with the tick, then RESULT_NO without it. Any word
  // other than yes or no counts as RESULT_OK.
  for (const QString& item : text.split(';', Qt::SkipEmptyParts)) {
    const QString word = item.section('+', 0, 0).trimmed().toLower();
    Tanswer answer;
    answer.Result = word == "yes" ? app_core::RESULT_YES : word == "no" ? app_core::RESULT_NO : app_core::RESULT_OK;
    answer.Tick = item.section('+', 1).trimmed().toLower() == "tick";
    answers.push_back(answer);
  }
  installed() = std::make_unique<Tanswering_box>(shown, std::move(answers));
  app_core::Set_Message_Box_Face(installed().get());
}

void Remove_Message_Box_Answers() {
  if (!installed()) return;
  // The wrapped face must be registered again before the reset, or the registered pointer would
  // refer to a destroyed box.
  app_core::Set_Message_Box_Face(installed()->Shown());
  installed().reset();
}

}  // namespace kavrel
