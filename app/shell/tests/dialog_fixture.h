#pragma once
// What the tests of the dialogs and list controls share: an offscreen application, and a fresh
// configuration store beside a program folder in a new LARKMOOR_ROOT, opened as the program
// opens it, with the program's options reached through a persistent data manager over it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <string>

#include "app_core/option_store.h"
#include "foundation/os_interface.h"
#include "foundation/vak_access.h"
#include "kvpdm/pdm.h"
#include "platform/files.h"
#include "platform/test_support.h"

namespace dialog_test {

inline QApplication& Application() {
  static int argc = 1;
  static char name[] = "app_shell_dialog_tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

// Reference work 5 is "Test Work"; no other index names a work.
class TTest_Directory final : public IReference_Work_Directory {
 public:
  void DestroySelf() override {}
  const char* get_rw_full_name(uint32_t index) override { return index == 5 ? "Test Work" : ""; }
  uint32_t get_rw_index(const char* full_name) override {
    return std::string(full_name) == "Test Work" ? 5 : 0xFFFFFFFF;
  }
};

class Store_Test : public testing::Test {
 protected:
  void SetUp() override {
    Application();
    platform::create_directories(root_.native("prog/bin"));
    foundation::Set_Program_File_Name(root_.native("prog/bin/kavrel"));
    foundation::Open_VAK();
    manager_ = create_pdm(&directory_, "");
    manager_->chapter_count();
    manager_->set_path(root_.native("prog/OPTIONS.DAT").c_str());
    store_ = app_core::Option_Store_Over(*manager_);
    app_core::Use_Option_Store(store_.get());
  }
  void TearDown() override {
    app_core::Use_Option_Store(nullptr);
    store_.reset();
    if (manager_) manager_->DestroySelf();
    foundation::Close_VAK();
    foundation::Set_Program_File_Name("");
  }

  platform::TempRoot root_;
  TTest_Directory directory_;
  Tpersistent_data_manager_base* manager_ = nullptr;
  std::unique_ptr<app_core::TOption_Store> store_;
};

// The bytes as two hexadecimal digits each, separated by blanks.
inline std::string Hex_Dump(const std::string& bytes) {
  std::string text;
  char cell[4];
  for (unsigned char byte : bytes) {
    std::snprintf(cell, sizeof cell, "%02x", byte);
    if (!text.empty()) text += ' ';
    text += cell;
  }
  return text;
}

// Saves what the widget shows as NAME.png in the build folder's tests/.
inline void Save_Picture(QWidget& widget, const std::string& name) {
  const char* build = std::getenv("VELDARO_BUILD_DIR");
  const std::string folder = build ? build : ".";
  widget.grab().save(QString::fromStdString(folder + "/tests/" + name + ".png"));
}

// Saves what the widget shows as NAME.png in the build folder's tests/dialogs (made when missing);
// false when it could not be written.
inline bool Save_Dialog_Picture(QWidget& widget, const std::string& name) {
  const char* build = std::getenv("VELDARO_BUILD_DIR");
  const QString folder = QString::fromLocal8Bit(build ? build : ".") + "/tests/dialogs";
  QDir().mkpath(folder);
  return widget.grab().save(folder + "/" + QString::fromStdString(name) + ".png");
}

}  // namespace dialog_test
