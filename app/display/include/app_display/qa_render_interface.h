#pragma once
// The question-and-answer renderer: collects the questions and answers of one lesson (study
// questions stored in a reference work) as plain text while the engine renders the lesson's keys.
//
// Only tags count. A lesson tag opens the lesson; the next closes it and moves the driving
// iterator (Data_Source, a TGeneric_Iterator) to its last position, so that the caller's next
// Move_To_Next ends its loop. A question tag inside the lesson appends, for the work's question
// of the tag's value:
//   - with questions wanted: the question and CR LF;
//   - with answers wanted: the answer and CR LF, except an empty answer when questions are not
//     wanted;
//   - with both wanted: one more CR LF (an empty line between items).
// Text, line ends and tabs are accepted and dropped.
#include <cstdint>
#include <string>

#include "app_display/render_interface.h"

namespace display {

class TQA_Render_Interface : public TRender_Interface {
 public:
  TQA_Render_Interface(bool questions_wanted, bool answers_wanted)
      : Answers_Wanted(answers_wanted), Questions_Wanted(questions_wanted) {}

  void add_tag(Ttag tag) override;

  std::string Output;
  // Set while the rendering is inside the lesson; a caller whose caret is already inside the
  // lesson sets it before rendering.
  bool In_Lesson = false;
  bool Answers_Wanted;
  bool Questions_Wanted;
};

}  // namespace display
