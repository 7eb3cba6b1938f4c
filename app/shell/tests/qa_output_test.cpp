// The question-and-answer output of a small study work of two lessons held in memory: its
// questions in the work's question table, its answers stored through the engine, its lessons
// rendered as tags by an iterator of two sections. The text is collected as the copy and print
// commands take it, and the copy puts it on the clipboard, read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "app_core/clipboard_copy.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_display/fake_iterator.h"
#include "app_display/render_interface.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/global_print_commands.h"
#include "engine_api/creator.h"
#include "engine_api/style_api.h"
#include "engine_api/tag.h"
#include "engine_api/work_service_api.h"
#include "pane_test_support.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"

namespace {

// Sections of tags: "L" a lesson tag, "Q<n>" the question tag of question n. Section n has key n + 1.
class Tlessons final : public display::TFake_Iterator {
 public:
  explicit Tlessons(std::vector<std::vector<std::string>> sections)
      : TFake_Iterator(nullptr, 0), sections_(std::move(sections)) {}
  bool _Move_To_First() override {
    at_ = 0;
    return true;
  }
  bool _Move_To_Last() override {
    at_ = sections_.size() - 1;
    return true;
  }
  bool _Move_To_Next() override {
    if (at_ + 1 >= sections_.size()) return false;
    ++at_;
    return true;
  }
  bool _Move_To_Prior() override {
    if (at_ == 0) return false;
    --at_;
    return true;
  }
  uint32_t Get_Key() override { return uint32_t(at_ + 1); }
  Titerator_position Get_Position() override { return display::Make_Position(0, Get_Key()); }
  void _Set_Key(uint32_t key) override { at_ = key >= 1 && key <= sections_.size() ? key - 1 : 0; }
  void _Set_Position(Titerator_position position) override { _Set_Key(position.key); }
  bool Render(display::TRender_Interface* ri) override {
    // Each section is a paragraph of its own, one line a tag.
    Tparagraph_style_api* style = app_core::Get_Kavrel_Interface().New_Paragraph_Style();
    style->set_name("Normal");
    ri->begin_paragraph(style);
    app_core::Destroy_Engine_Object(style);
    for (const std::string& tag : sections_[at_]) {
      ri->add_tag(tag == "L" ? Ttag{TAG_LESSON, 0, 0, 0} : Ttag{TAG_QA, uint32_t(std::stoul(tag.substr(1))), 0, 0});
      std::string words = "lesson text";
      ri->add_text(words.data(), uint32_t(words.size()));
      ri->add_eol();
    }
    ri->end_paragraph();
    return true;
  }

 private:
  std::vector<std::vector<std::string>> sections_;
  size_t at_ = 0;
};

class QA_Output : public road_test::Road {
 protected:
  QA_Output() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    app_core::Preferences().Clipboard_Append = false;
    app_core::Preferences().Clipboard_Message = false;
    work = works.add(env.path("L.KDR"), "Lessons", "Lessons");
    works.add_names(work, SECTION_QUESTION_TEXT, {"Who led Israel out?", "Where did they cross?", "Who spoke?"});
    answer(0, "Moses");
    answer(1, "The Red Sea");
    answer(2, "The LORD");
  }
  ~QA_Output() override {
    app_core::Clear_Copy_State();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  void answer(uint32_t question, const char* text) {
    Tqa_interface_api* qa = app_core::Get_Kavrel_Interface().QA_Interface(int32_t(work), question);
    ASSERT_NE(qa, nullptr);
    qa->set_text(text);
    app_core::Destroy_Engine_Object(qa);
  }

  Tengine_test_environment env;
  Tfixture_works works;
  uint32_t work = 0;
};

// From the start of the work the first lesson's items are taken (the second lesson's tag ends the
// output), in the order of the three copy commands: both, answers only, questions only. A caller
// already inside a lesson ends it at the first lesson tag.
TEST_F(QA_Output, TheCopyCommandsPutTheLessonsLinesOnTheClipboard) {
  const struct {
    bool in_lesson, questions, answers;
    const char* text;
  } cases[] = {
      {false, true, true, "Who led Israel out?\r\nMoses\r\n\r\nWhere did they cross?\r\nThe Red Sea\r\n\r\n"},
      {false, false, true, "Moses\r\nThe Red Sea\r\n"},
      {false, true, false, "Who led Israel out?\r\nWhere did they cross?\r\n"},
      {true, true, false, ""},
  };
  for (const auto& c : cases) {
    Tlessons lessons({{"L", "Q0", "Q1"}, {"L", "Q2"}});
    lessons.Move_To_First();
    const std::string text =
        app_script::Collect_Questions_And_Answers(int32_t(work), lessons, c.in_lesson, c.questions, c.answers);
    EXPECT_EQ(text, c.text) << c.in_lesson << c.questions << c.answers;
    if (text.empty()) continue;
    app_script::Copy_Questions_And_Answers_Text(text);
    EXPECT_EQ(app_core::Clipboard_Text(), text);
    EXPECT_EQ(app_core::Last_Copy_Program_Text(), text);
    EXPECT_EQ(app_core::Last_Copy_RTF().rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(app_core::Last_Copy_RTF().find("Moses") != std::string::npos, c.answers);
  }
}

// In an editor showing the work the output starts where the caret stands: from the last lesson
// tag before the caret (that lesson only, as the next one ends it); before any lesson tag, inside
// the lesson the text opens with (ending at the first lesson tag).
TEST_F(QA_Output, TheOutputStartsAtTheLessonOfTheCaret) {
  QWidget window;
  auto* editor = new display::TVLDR_Virtual_Editor(&window);
  window.resize(600, 800);
  editor->resize(600, 800);
  Tlessons shown({{"Q0"}, {"L", "Q1"}, {"L", "Q2"}});
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  ve.Set_Data_Source(&shown);
  window.show();
  QApplication::processEvents();
  ASSERT_EQ(ve.Paragraph_Count(), 3) << (ve.Get_Text() ? ve.Get_Text() : "");
  const struct {
    int32_t caret_paragraph;
    const char* text;
  } cases[] = {{0, "Who led Israel out?\r\n"}, {1, "Where did they cross?\r\n"}, {2, "Who spoke?\r\n"}};
  for (const auto& c : cases) {
    ve.Set_Caret_Position(ve.Paragraph_End_Position(c.caret_paragraph));
    Tlessons lessons({{"Q0"}, {"L", "Q1"}, {"L", "Q2"}});
    lessons.Move_To_First();
    const bool in_lesson = app_script::Position_At_Caret_Lesson(ve, lessons);
    EXPECT_EQ(app_script::Collect_Questions_And_Answers(int32_t(work), lessons, in_lesson, true, false), c.text)
        << c.caret_paragraph;
  }
  ve.Set_Data_Source(nullptr);
}

TEST_F(QA_Output, NothingToCopyIsSaid) {
  pane_test::Trecorded_boxes boxes;
  app_core::Copy_To_Clipboard("before");
  app_script::Copy_Questions_And_Answers_Text("");
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"There is nothing to copy #29001"}));
  EXPECT_EQ(app_core::Clipboard_Text(), "before");
}

}  // namespace
