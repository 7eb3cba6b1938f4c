#pragma once
// The commentary question ("Error", TCommentary_Error_Dialog): asked when a reference chosen for
// a commentary has no entry of its own. The window layer registers the dialog at start; the panes
// ask through this face. The answer is a dialog result: 6 Yes (go there anyway), 7 No (choose
// again), 2 Cancel.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace app_panes {

inline constexpr int32_t QUESTION_YES = 6;
inline constexpr int32_t QUESTION_NO = 7;
inline constexpr int32_t QUESTION_CANCEL = 2;

class TCommentary_Question_Face {
 public:
  // Shows the question captioned with the work's name over the message text; the answer.
  virtual int32_t Ask_Commentary_Question(const std::string& caption, const std::string& text) = 0;

 protected:
  ~TCommentary_Question_Face() = default;
};

// Registers the question (nullptr: none); answers the one registered before.
TCommentary_Question_Face* Set_Commentary_Question_Face(TCommentary_Question_Face* face);

class ENo_Commentary_Question : public std::logic_error {
 public:
  ENo_Commentary_Question() : std::logic_error("No commentary question is registered") {}
};

// Asks through the registered face; raises ENo_Commentary_Question without one.
int32_t Ask_Commentary_Question(const std::string& caption, const std::string& text);

}  // namespace app_panes
