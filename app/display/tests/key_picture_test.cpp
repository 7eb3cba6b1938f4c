// The picture at a key, without a display: the bitmap render interface keeps the first picture
// only and frees one nobody takes; Key_Picture over a dictionary of pictures that
// fixtures/make_key_picture_work.sh compiles from readable sources with the project's compiler.
// Over the same work: the render interface base takes a work's pictures from the catalogue and
// writes chapter headings in the work's language; copying a key without text copies its picture.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <filesystem>
#include <memory>
#include <string>

#include "app_core/engine_bridge.h"
#include "app_core/bible_references.h"
#include "app_core/preferences.h"
#include "app_core/reference_copy.h"
#include "app_core/work_text_renderer.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/bitmap_render_interface.h"
#include "app_display/control_routines.h"
#include "app_display/work_text_rendering.h"
#include "display_test_support.h"
#include "engine_api/creator.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "foundation/os_interface.h"
#include "foundation/vak_access.h"
#include "foundation_ui/shared_handles.h"
#include "platform/files.h"
#include "platform/test_support.h"
#include "platform/ui/drawing.h"
#include "testsupport/book_names.h"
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
    // The test's own configuration store, for the book-name languages.
    platform::create_directories(env.path("prog"));
    Set_Program_File_Name(env.path("prog/kavrel"));
    Fill_Kind_Nouns();
    Write_Book_Names();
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
    app_core::Set_Work_Text_Renderer(nullptr);
    app_core::Forget_Book_Name_Languages();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
    Close_VAK();
    Set_Program_File_Name("");
  }
  int32_t Key_Of(const std::string& text) {
    return app_core::Reference_Work_List().Get_Item(entry)->Key_Of_Text(text, DK_Dictionary);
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

namespace {

// The pictures and texts a render interface that overrides nothing else receives.
class TReceiving_Interface final : public TRender_Interface {
 public:
  void Add_Bitmap(foundation::TXBitmap* bitmap) override {
    pictures.push_back(Bitmap_Image(bitmap->Handle()));
    TRender_Interface::Add_Bitmap(bitmap);
  }
  TUEC add_text(char* text, uint32_t length) override {
    texts.emplace_back(text, length);
    return {0, 0};
  }
  std::vector<QImage> pictures;
  std::vector<std::string> texts;
};

std::string Painting_Output(const std::string& name) {
  const std::string folder = std::string(BUILD_DIR) + "/tests/painting";
  QDir().mkpath(QString::fromStdString(folder));
  return folder + "/" + name;
}

}  // namespace

// A picture number of a work comes from the catalogue's entry: the work's picture, or the
// catalogue's placeholder (white, framed in red, 10 by 10) for a number the work lacks; a work
// outside the catalogue gives no picture.
TEST_F(KeyPicture, TheBaseTakesAWorksPicturesFromTheCatalogue) {
  struct Tcase {
    int32_t work, number;
    QSize size;
    QColor corner, inside;
  } cases[] = {
      {entry, 0, QSize(4, 6), QColor(30, 30, 30), QColor(30, 30, 30)},
      {entry, 1, QSize(9, 3), QColor(200, 200, 200), QColor(200, 200, 200)},
      {entry, 7, QSize(10, 10), QColor(Qt::red), QColor(Qt::white)},
      {entry + 1, 0, QSize(), QColor(), QColor()},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::to_string(c.work) + " " + std::to_string(c.number));
    TReceiving_Interface ri;
    ri.add_bitmap_index(c.number, uint32_t(c.work));
    if (!c.size.isValid()) {
      EXPECT_TRUE(ri.pictures.empty());
      continue;
    }
    ASSERT_EQ(ri.pictures.size(), 1u);
    const QImage& picture = ri.pictures[0];
    EXPECT_EQ(picture.size(), c.size);
    EXPECT_EQ(picture.pixelColor(0, 0), c.corner);
    EXPECT_EQ(picture.pixelColor(c.size.width() / 2, c.size.height() / 2), c.inside);
  }
}

// A chapter heading comes in the work's language ("Deutsch") when that language is one of the
// book-name languages, whose order is that of the Bible information's name styles; otherwise, and
// without a work, as it came.
TEST_F(KeyPicture, AChapterHeadingIsWrittenInTheWorksLanguage) {
  // The fourth name style writes John as "Jn".
  struct Tcase {
    const char* languages;
    int32_t work;
    std::string expected;
  } cases[] = {
      {"|English|Latin|Greek|Deutsch", entry, "Jn 3"},
      {"|English|Francais", entry, "John 3"},
      {"|English|Latin|Greek|Deutsch", -1, "John 3"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::string(c.languages) + " " + std::to_string(c.work));
    VAK_Write_String("Software\\Larkmoor\\Kavrel\\BookNames\\Languages", c.languages);
    app_core::Forget_Book_Name_Languages();
    TReceiving_Interface ri;
    ri.Reference_Work = c.work;
    char chapter[] = "John 3";
    ri.add_chapter_heading(chapter);
    ASSERT_EQ(ri.texts.size(), 1u);
    EXPECT_EQ(ri.texts[0], c.expected);
  }
}

// Copying a key that has no text puts its picture on the clipboard; a key with text copies the
// text.
TEST_F(KeyPicture, CopyingAKeyWithoutTextCopiesItsPicture) {
  Register_Work_Text_Renderer();
  app_core::Preferences().Clipboard_Message = false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  ASSERT_TRUE(app_core::Copy_Reference_To_Clipboard(entry, DK_Dictionary, uint32_t(Key_Of("Second")), ""));
  const QImage copied = clipboard->image().convertToFormat(QImage::Format_RGB32);
  copied.save(QString::fromStdString(Painting_Output("copied_key_picture.png")));
  EXPECT_EQ(copied.size(), QSize(9, 3));
  EXPECT_EQ(copied.pixelColor(4, 1), QColor(200, 200, 200));
  EXPECT_FALSE(clipboard->mimeData()->hasText());

  ASSERT_TRUE(app_core::Copy_Reference_To_Clipboard(entry, DK_Dictionary, uint32_t(Key_Of("Words")), ""));
  EXPECT_NE(clipboard->text().toStdString().find("Only words here."), std::string::npos);
  EXPECT_FALSE(clipboard->mimeData()->hasImage());
}

}  // namespace
