// The virtual editor over a work whose one entry is a single picture with its caption (the
// fixture work that fixtures/make_picture_work.sh makes from a plain-text grey map, 600 pixels
// high). The display shows a picture taller than its paragraphs' height as a placeholder, so the
// picture's line is taller than the view when the view is as high as the picture: the caption's
// descent lies below the picture. Then the bar runs over the line's pixels and its steps move the view by pixels. A
// picture of the view is kept in build/tests/virtual_editor_output.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <filesystem>
#include <memory>
#include <string>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/display.h"
#include "app_display/editor.h"
#include "app_display/scroller.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor.h"
#include "app_display/work_text_rendering.h"
#include "display_test_support.h"
#include "engine_api/creator.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "platform/test_support.h"
#include "testsupport/engine_env.h"

namespace {

using namespace display;
using namespace foundation;

constexpr int32_t PICTURE_HEIGHT = 600;

class PictureVirtualEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    display_test::App();
    Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    Register_Work_Text_Renderer();
    const std::string folder = env.works() + "/picture";
    const platform::ProgramRun made = platform::run_program(
        {"/bin/bash", std::string(SOURCE_DIR) + "/fixtures/make_picture_work.sh", BUILD_DIR, folder});
    ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
    const std::string work_path = env.works() + "/FixturePicture.KDR";
    std::filesystem::rename(folder + "/FixturePicture.KDR", work_path);
    Treference_work work;
    ReferenceWorkManager->install(work_path.c_str(), &work, false, nullptr, nullptr, 0);
    ASSERT_TRUE(work.is_valid());
    entry = app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(work.id())));
    source = std::make_unique<TText_Section_Iterator>(entry, DK_Dictionary);
    editor = std::make_unique<TVirtual_Editor>();
    editor->Keep_Count = 3;
    editor->resize(300, 400);
    editor->show();
    QApplication::processEvents();
    Resize_To_View(PICTURE_HEIGHT);
    editor->Set_Data_Source(source.get());
  }
  void TearDown() override {
    editor.reset();
    source.reset();
    app_core::Set_Work_Text_Renderer(nullptr);
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  TDisplay& Display() { return editor->Editor().Display(); }
  // The form sized so that its view is the given number of pixels high.
  void Resize_To_View(int32_t view) {
    editor->resize(300, editor->height() + view - Display().Height());
    QApplication::processEvents();
    ASSERT_EQ(Display().Height(), view);
  }

  Tengine_test_environment env;
  int32_t entry = -1;
  std::unique_ptr<TText_Section_Iterator> source;
  std::unique_ptr<TVirtual_Editor> editor;
};

TEST_F(PictureVirtualEditor, APictureLineTallerThanTheViewScrollsByPixels) {
  ASSERT_EQ(editor->Paragraph_Count(), 1) << Display().Plain_Text();
  ASSERT_EQ(Display().Paragraph(0)->Line_Count(), 1);
  const int32_t client = Display().Height(), line = Display().Line_Height(0, 1);
  ASSERT_GT(line, PICTURE_HEIGHT) << "the real picture is shown, with the caption's descent below it";
  ASSERT_GT(line, client);
  EXPECT_TRUE(editor->Pixel_Mode);
  TControlScroller& bar = *editor->Vertical_Scrollbar();
  EXPECT_EQ(bar.Max(), line - 1);
  struct Step {
    int32_t code;
    int32_t thumb;  // the bar's position for a thumb code
    int32_t top_pixel;  // -1: past the bottom of the line in view, never past its last pixel
  };
  const Step steps[] = {
      {SB_LINEDOWN, 0, 1},
      {SB_LINEDOWN, 0, 2},
      {SB_LINEUP, 0, 1},
      {SB_LINEUP, 0, 0},
      {SB_LINEUP, 0, 0},               // nothing above the top
      {SB_THUMBTRACK, 3, 3},           // a picture's thumb follows the drag
      {SB_PAGEUP, 0, 0},
      {SB_BOTTOM, 0, line - client},   // the line's last pixel at the bottom of the view
      {SB_PAGEDOWN, 0, -1},
      {SB_TOP, 0, 0},
      {SB_PAGEDOWN, 0, -1},
  };
  for (const Step& s : steps) {
    int32_t position = s.code == SB_THUMBTRACK ? s.thumb : bar.Position();
    editor->Vertical_Scroll(bar, s.code, position);
    if (s.top_pixel >= 0) {
      EXPECT_EQ(Display().Top_Pixel(), s.top_pixel) << "code " << s.code;
    } else {
      EXPECT_GT(Display().Top_Pixel(), line - client) << "code " << s.code;
      EXPECT_LE(Display().Top_Pixel(), line - 1) << "code " << s.code;
    }
    EXPECT_EQ(bar.Position(), Display().Top_Pixel()) << "code " << s.code;
    EXPECT_EQ(editor->Paragraph_Count(), 1) << "code " << s.code;
  }
  int32_t position = 2;
  editor->Vertical_Scroll(bar, SB_THUMBPOSITION, position);
  QDir().mkpath(VIRTUAL_EDITOR_OUTPUT_DIR);
  editor->grab().save(QString(VIRTUAL_EDITOR_OUTPUT_DIR) + "/picture_line_at_2.png");
  // A view taller than the line leaves pixel mode; the bar then runs over lines again.
  Resize_To_View(line + 40);
  EXPECT_FALSE(editor->Pixel_Mode);
  EXPECT_EQ(bar.Max(), 0);
}

}  // namespace
