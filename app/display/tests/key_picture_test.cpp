// The picture at a key, without a display: the bitmap render interface keeps the first picture
// only and frees one nobody takes; Key_Picture over a dictionary of pictures that
// fixtures/make_key_picture_work.sh compiles from readable sources with the project's compiler.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/bitmap_render_interface.h"
#include "app_display/work_text_rendering.h"
#include "display_test_support.h"
#include "engine_api/creator.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "foundation_ui/shared_handles.h"
#include "platform/test_support.h"
#include "platform/ui/drawing.h"
#include "testsupport/engine_env.h"

namespace {

using namespace display;
using namespace foundation;

std::string Size_Of(platform::ui::GdiHandle bitmap) {
  if (!bitmap) return "none";
  const platform::ui::Size size = platform::ui::bitmap_size(bitmap);
  return std::to_string(size.cx) + "x" + std::to_string(size.cy);
}

TEST(Bitmap_Render_Interface, KeepsTheFirstPictureAndFreesAHeldOne) {
  display_test::App();
  TBitmap_Render_Interface ri;
  char text[] = "words";
  ri.add_text(text, 5);
  EXPECT_EQ(ri.Bitmap(), nullptr);
  auto* first = new TXBitmap(platform::ui::create_bitmap(3, 2, 0));
  const platform::ui::GdiHandle first_handle = first->Handle();
  ri.Add_Bitmap(first);
  // The holder is let go; the interface holds a picture of its own.
  EXPECT_FALSE(platform::ui::is_live_object(first_handle));
  ri.Add_Bitmap_Handle(platform::ui::create_bitmap(5, 5, 0));
  EXPECT_EQ(Size_Of(ri.Bitmap()), "3x2");
  const platform::ui::GdiHandle held = ri.Bitmap();
  // Freeing the interface while it holds a picture frees the picture.
  auto freed = std::make_unique<TBitmap_Render_Interface>();
  freed->Add_Bitmap_Handle(platform::ui::create_bitmap(2, 2, 0));
  const platform::ui::GdiHandle kept = freed->Bitmap();
  ASSERT_TRUE(platform::ui::is_live_object(kept));
  freed.reset();
  EXPECT_FALSE(platform::ui::is_live_object(kept));
  platform::ui::GdiHandle taken = ri.Take_Bitmap();
  EXPECT_EQ(taken, held);
  EXPECT_EQ(ri.Bitmap(), nullptr);
  EXPECT_TRUE(platform::ui::is_live_object(taken));
  platform::ui::delete_object(taken);
}

class KeyPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    display_test::App();
    Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    const std::string folder = env.works() + "/pictures";
    const platform::ProgramRun made = platform::run_program(
        {"/bin/bash", std::string(SOURCE_DIR) + "/fixtures/make_key_picture_work.sh", BUILD_DIR, folder});
    ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
    const std::string work_path = env.works() + "/FixtureKeyPictures.KDR";
    std::filesystem::rename(folder + "/FixtureKeyPictures.KDR", work_path);
    Treference_work work;
    ReferenceWorkManager->install(work_path.c_str(), &work, false, nullptr, nullptr, 0);
    ASSERT_TRUE(work.is_valid());
    entry = app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(work.id())));
  }
  void TearDown() override {
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  int32_t entry = -1;
};

TEST_F(KeyPicture, TheFirstPictureOfAKey) {
  app_core::TReference_Work_Info& info = *app_core::Reference_Work_List().Get_Item(entry);
  struct Tcase {
    std::string key;
    std::string picture;
  } cases[] = {{"Two", "4x6"}, {"Words", "none"}, {"Second", "9x3"}};
  for (const Tcase& c : cases) {
    const int32_t key = info.Key_Of_Text(c.key, DK_Dictionary);
    ASSERT_GE(key, 0) << c.key;
    platform::ui::GdiHandle picture = Key_Picture(entry, DK_Dictionary, uint32_t(key));
    EXPECT_EQ(Size_Of(picture), c.picture) << c.key;
    if (picture) platform::ui::delete_object(picture);
  }
  // No data: a key beyond the work's, a kind it lacks, no work.
  EXPECT_EQ(Key_Picture(entry, DK_Dictionary, 999999), nullptr);
  EXPECT_EQ(Key_Picture(entry, DK_Bible, 0), nullptr);
  EXPECT_EQ(Key_Picture(-1, DK_Dictionary, 0), nullptr);
  EXPECT_EQ(Key_Picture(entry + 1, DK_Dictionary, 0), nullptr);
}

}  // namespace
