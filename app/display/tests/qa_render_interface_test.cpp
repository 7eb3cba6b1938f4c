// The question-and-answer renderer fed the tags a lesson renders, over a work held in memory whose
// questions are in its question table and whose answers are stored through the engine; and the
// silent status display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_display/fake_iterator.h"
#include "app_display/mark_status.h"
#include "app_display/qa_render_interface.h"
#include "engine_api/creator.h"
#include "engine_api/work_service_api.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"

namespace {

// The lesson's driving iterator, counting the moves to its end.
class Tcounting_iterator final : public display::TFake_Iterator {
 public:
  Tcounting_iterator() : TFake_Iterator(nullptr, 0) {}
  bool _Move_To_Last() override {
    ++moves_to_last;
    return true;
  }
  int moves_to_last = 0;
};

class QA_Renderer : public ::testing::Test {
 protected:
  QA_Renderer() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    // The answers are stored beside the work, so the work lives in the test's own folder.
    work = works.add(env.path("L.KDR"), "Lessons", "Lessons");
    works.add_names(work, SECTION_QUESTION_TEXT, {"Who led Israel out of Egypt?", "Where did they cross?", "Why?"});
    answer(0, "Moses");
    answer(1, "");
    answer(2, "To be free");
  }
  ~QA_Renderer() override {
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  void answer(uint32_t question, const char* text) {
    Tqa_interface_api* qa = app_core::Get_Kavrel_Interface().QA_Interface(int32_t(work), question);
    ASSERT_NE(qa, nullptr);
    qa->set_text(text);
    app_core::Destroy_Engine_Object(qa);
  }
  // Renders the tags of a lesson: "L" a lesson tag, "Q<n>" the question tag of question n.
  std::string render(bool questions, bool answers, const std::vector<std::string>& tags, int* moves = nullptr) {
    display::TQA_Render_Interface r(questions, answers);
    Tcounting_iterator iterator;
    r.Reference_Work = int32_t(work);
    r.Data_Source = static_cast<display::TGeneric_Iterator*>(&iterator);
    for (const std::string& t : tags) {
      if (t == "L") {
        r.add_tag(Ttag{TAG_LESSON, 0, 0, 0});
      } else {
        r.add_tag(Ttag{TAG_QA, uint32_t(std::stoul(t.substr(1))), 0, 0});
      }
      std::string words = "text that is dropped";
      r.add_text(words.data(), uint32_t(words.size()));
      r.add_eol();
    }
    if (moves) *moves = iterator.moves_to_last;
    return r.Output;
  }

  Tengine_test_environment env;
  Tfixture_works works;
  uint32_t work = 0;
};

TEST_F(QA_Renderer, ALessonsQuestionsAndAnswersAsWanted) {
  struct Case {
    bool questions, answers;
    std::vector<std::string> tags;
    const char* output;
  } cases[] = {
      // Two questions, both wanted: question, answer, empty line, twice.
      {true, true, {"L", "Q0", "Q2", "L"},
       "Who led Israel out of Egypt?\r\nMoses\r\n\r\nWhy?\r\nTo be free\r\n\r\n"},
      // An empty answer still gives its line when the question is there.
      {true, true, {"L", "Q1", "L"}, "Where did they cross?\r\n\r\n\r\n"},
      {true, false, {"L", "Q0", "Q1", "L"}, "Who led Israel out of Egypt?\r\nWhere did they cross?\r\n"},
      // Answers only: an empty answer adds nothing.
      {false, true, {"L", "Q0", "Q1", "Q2", "L"}, "Moses\r\nTo be free\r\n"},
      // Questions outside the lesson count for nothing.
      {true, true, {"Q0", "L", "Q2", "L", "Q1"}, "Why?\r\nTo be free\r\n\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render(c.questions, c.answers, c.tags), c.output) << c.questions << c.answers << c.tags.size();
  }
}

TEST_F(QA_Renderer, TheLessonsEndMovesTheIteratorToItsLast) {
  int moves = -1;
  render(true, true, {"L", "Q0"}, &moves);
  EXPECT_EQ(moves, 0);
  render(true, true, {"L", "Q0", "L"}, &moves);
  EXPECT_EQ(moves, 1);
  // A renderer whose caller was already inside the lesson ends it at the first lesson tag.
  display::TQA_Render_Interface r(true, false);
  Tcounting_iterator iterator;
  r.Reference_Work = int32_t(work);
  r.Data_Source = static_cast<display::TGeneric_Iterator*>(&iterator);
  r.In_Lesson = true;
  r.add_tag(Ttag{TAG_QA, 2, 0, 0});
  r.add_tag(Ttag{TAG_LESSON, 0, 0, 0});
  r.add_tag(Ttag{TAG_QA, 0, 0, 0});
  EXPECT_EQ(r.Output, "Why?\r\n");
  EXPECT_EQ(iterator.moves_to_last, 1);
  EXPECT_FALSE(r.In_Lesson);
}

TEST(Mark_Status, NeverAsksToAbortWhateverItIsTold) {
  display::TMark_Status status;
  Tstatus_display& engine_side = status;
  engine_side.set_total(10);
  engine_side.error("an error");
  engine_side.warning("a warning");
  engine_side.message("a message", 2);
  engine_side.increment(3);
  EXPECT_FALSE(engine_side.abort_requested());
}

}  // namespace
