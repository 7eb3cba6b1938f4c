/*
 * Hands a caption and a text to the one face last registered, which must outlive its registration;
 * asking while none is set throws.
 */
#include "app_panes/commentary_question.h"

#include <utility>

namespace app_panes {

namespace {
TCommentary_Question_Face* question_face = nullptr;
}

TCommentary_Question_Face* Set_Commentary_Question_Face(TCommentary_Question_Face* face) {
  return std::exchange(question_face, face);
}

int32_t Ask_Commentary_Question(const std::string& caption, const std::string& text) {
  if (!question_face) throw ENo_Commentary_Question();
  return question_face->Ask_Commentary_Question(caption, text);
}

}  // namespace app_panes
