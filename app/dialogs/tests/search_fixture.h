#pragma once
// The installation of the search tests, in this process: the shipped KJV and the fixture Bible
// "Fixture Genesis" (Genesis 1 alone, compiled by the project's compiler when the suite starts),
// with the canon of the build's kavrel.dat, the stand-in categories and an error report that
// records what it is given.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "app_core/application_errors.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_dialogs/search_dialog.h"
#include "canon_fixture.h"
#include "foundation/data_kinds.h"
#include "platform/paths.h"
#include "probe_run.h"

namespace search_test {

namespace fs = std::filesystem;
using namespace foundation;
using app_dialogs::TSearch_Dialog;

inline std::string build() { return std::getenv("VELDARO_BUILD_DIR"); }

class Recording_Report final : public app_core::TError_Report_Face {
 public:
  void Report_Error(const std::string& text) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

class Search_Dialog : public canon_test::Canon_Test {
 protected:
  // Fixture Genesis compiled once for the suite into a folder of its own.
  static void SetUpTestSuite() {
    // The shipped works' folder, before each test's own root takes LARKMOOR_ROOT over.
    shipped = new std::string(platform::resolve_path("C:\\Larkmoor\\Works"));
    top = new platform::TempRoot;
    const std::string dir = top->path();
    fs::create_directories(dir + "/compile");
    fs::create_directories(dir + "/works");
    int status = 0;
    const std::string steps = "LARKMOOR_ROOT=" + dir + "/compile bash " + FIXTURE_COMPILER + " " + build() + " " + dir + "/works " +
                              PANES_FIXTURES_DIR + " >/dev/null && echo ready";
    compiled = new std::string(probe_run::Shell_Output(steps, status));
  }
  static void TearDownTestSuite() {
    delete compiled;
    delete top;
    delete shipped;
  }

  void SetUp() override {
    ASSERT_EQ(*compiled, "ready\n");
    Canon_Test::SetUp();
    app_core::Set_Error_Report_Face(&report);
    for (const std::string& file : {*shipped + "/KJV.KSR", top->path() + "/works/FixtureGenesis.KDR"}) {
      const int32_t id = env_.install_copy(file);
      ASSERT_GE(id, 0) << file;
      app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(id));
    }
    app_core::Add_Stand_In_Categories();
    kjv = app_core::Find_Reference_Work_By_Short_Name("KJV");
    fxg = app_core::Find_Reference_Work_By_Short_Name("FXG");
    ASSERT_GE(kjv, 0);
    ASSERT_GE(fxg, 0);
  }
  void TearDown() override {
    app_dialogs::Free_Search_Dialog();
    app_core::Category_List().Clear();
    app_core::Reference_Work_List().Clear();
    app_core::Set_Error_Report_Face(nullptr);
    Canon_Test::TearDown();
  }

  // The dialog as a pane search of the Bible category shows it, with the work preset.
  TSearch_Dialog& bible_page(int32_t work, bool lock = false) {
    TSearch_Dialog& dialog = app_dialogs::Search_Dialog();
    dialog.Show_All_Tabs(false);
    dialog.Category_Index = app_core::Category_List().Find_Kind(DK_Bible);
    dialog.Set_Work(work);
    dialog.Locked = lock;
    dialog.Show_Kind_Page(DK_Bible);
    return dialog;
  }
  static app_dialogs::TBible_Search& bible_form(TSearch_Dialog& dialog) {
    return *static_cast<app_dialogs::TBible_Search*>(dialog.Form(TSearch_Dialog::Page_Of_Kind(DK_Bible)));
  }
  // Types into an editable box as the user does: the text replaces what was there.
  static void type(QComboBox* box, const std::string& text) {
    box->lineEdit()->selectAll();
    QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(box->lineEdit(), QString::fromStdString(text));
  }
  std::string book_item(QComboBox* box, int index) { return box->itemText(index).toStdString(); }

  // Installs shipped work files (by file name) into the catalogue after the fixture's own.
  void install_shipped(std::initializer_list<const char*> files) {
    for (const char* file : files) {
      const int32_t id = env_.install_copy(*shipped + "/" + file);
      ASSERT_GE(id, 0) << file;
      app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(id));
    }
  }

  static inline platform::TempRoot* top = nullptr;
  static inline std::string* compiled = nullptr;
  static inline std::string* shipped = nullptr;
  Recording_Report report;
  int32_t kjv = -1, fxg = -1;
};

}  // namespace search_test
