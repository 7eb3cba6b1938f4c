#pragma once
// A compiled book with a two-level outline (fixtures/make_outline_book.sh, three parts of three
// sections), made once for a test suite and installed into each test's engine with the program's
// globals over it: the catalogue holds it as `book` (its engine work `book_work`), and `panel`, the
// navigation panel a test makes, goes before the globals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_shell/left_panel.h"
#include "dialog_fixture.h"
#include "empty_option_store.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "platform/test_support.h"
#include "testsupport/engine_env.h"

class TOutline_Book_Test : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new platform::TempRoot;
    made = new platform::ProgramRun(platform::run_program(
        {"/bin/bash", std::string(std::getenv("VELDARO_SOURCE_DIR")) + "/app/shell/tests/fixtures/make_outline_book.sh",
         std::string(std::getenv("VELDARO_BUILD_DIR")), folder->native("book"), "3", "3"}));
  }
  static void TearDownTestSuite() {
    delete made;
    delete folder;
    made = nullptr;
    folder = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(made->exit_code, 0) << made->out << made->err;
    dialog_test::Application();
    foundation::Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    book_work = env.install_copy(folder->native("book/OutlineBook.KDR"));
    ASSERT_GE(book_work, 0);
    book = app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(book_work));
  }
  // The book's key of an outline path such as "\\Part 2\\Section 2.3".
  int32_t key_of(const std::string& path) const {
    return app_core::Reference_Work_List().Get_Item(book)->Key_Of_Text(path, foundation::DK_Book);
  }
  void TearDown() override {
    panel.reset();
    app_core::Category_List().Clear();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }

  static inline platform::TempRoot* folder = nullptr;
  static inline platform::ProgramRun* made = nullptr;
  command_frame_test::TEmpty_Option_Store options;
  Tengine_test_environment env;
  std::unique_ptr<app_shell::TLeft_Panel> panel;
  int32_t book_work = -1;
  int32_t book = -1;
};
