#pragma once
// The real canon for the reference-entry tests: the engine over the build's kavrel.dat, the book
// names as the set-up program writes them for an installation (the build's book_names.txt), the
// program's global managers, a configuration store for the dialogs' remembered places, and an
// offscreen application.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app_core/bible_info.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "dialog_fixture.h"
#include "engine_api/creator.h"
#include "engine_store/engine_globals.h"
#include "foundation/os_interface.h"
#include "foundation/vak_access.h"
#include "kvpdm/pdm.h"
#include "platform/files.h"
#include "platform/test_support.h"
#include "testsupport/engine_env.h"

namespace canon_test {

inline void Write_Book_Names() {
  const char* build = std::getenv("VELDARO_BUILD_DIR");
  std::ifstream in(std::string(build ? build : ".") + "/data/book_names.txt");
  if (!in) throw std::runtime_error("no book_names.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("styles", 0) == 0) continue;
    const size_t bar = line.find('|');
    PersistentDataManager->set_book_names(uint32_t(std::stoul(line.substr(0, bar)) - 1), line.substr(bar).c_str());
  }
}

class Canon_Test : public testing::Test {
 protected:
  void SetUp() override {
    dialog_test::Application();
    platform::create_directories(folder_.native("prog/bin"));
    foundation::Set_Program_File_Name(folder_.native("prog/bin/kavrel"));
    foundation::Open_VAK();
    Write_Book_Names();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
  }
  void TearDown() override {
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
    foundation::Close_VAK();
    foundation::Set_Program_File_Name("");
  }
  // The book's name as the book list shows it (first book 0).
  static std::string Book(uint32_t index) {
    app_core::TBible_Info& bible = app_core::Bible_Info();
    return bible.Book_As_String(bible.First_Bible_Book() + index, 0);
  }
  // Leaves a picture of the widget in the build's tests folder.
  static void Picture(QWidget& widget, const std::string& name) {
    const QImage picture = widget.grab().toImage();
    EXPECT_FALSE(picture.isNull()) << name;
    const std::string path = std::string(std::getenv("VELDARO_BUILD_DIR")) + "/tests/" + name + ".png";
    EXPECT_TRUE(picture.save(QString::fromStdString(path), "PNG")) << path;
  }

  Tengine_test_environment env_{Tengine_test_environment::KAVREL_CANON};
  platform::TempRoot folder_;
};

}  // namespace canon_test
