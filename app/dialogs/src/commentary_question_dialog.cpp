/*
 * Answers the panes' commentary question with a TCommentary_Error_Dialog.
 * Start_Commentary_Question installs the one static face and keeps the face that call returns;
 * Finish_Commentary_Question puts that one back, so Start has to run first.
 */
#include "app_dialogs/commentary_question_dialog.h"

#include <QLabel>

#include "app_dialogs/commentary_error_dialog.h"
#include "app_panes/commentary_question.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

class Tquestion_dialog final : public app_panes::TCommentary_Question_Face {
 public:
  int32_t Ask_Commentary_Question(const std::string& caption, const std::string& text) override {
    // A fresh dialog serves each question and is destroyed on return; only the result code leaves.
    TCommentary_Error_Dialog dialog;
    dialog.setWindowTitle(platform::ui::toolkit_text(caption));
    dialog.Message_Label->setText(platform::ui::toolkit_text(text));
    return dialog.Show_Modal();
  }
};

Tquestion_dialog question;
app_panes::TCommentary_Question_Face* before = nullptr;

}  // namespace

void Start_Commentary_Question() { before = app_panes::Set_Commentary_Question_Face(&question); }

void Finish_Commentary_Question() { app_panes::Set_Commentary_Question_Face(before); }

}  // namespace app_dialogs
