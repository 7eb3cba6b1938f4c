#pragma once
// A store of options of its own for a test: a configuration store file in a fresh LARKMOOR_ROOT,
// reached as the program reaches its options, through the persistent data manager.
#include <QCoreApplication>
#include <memory>
#include <string>

#include "app_core/option_store.h"
#include "kvpdm/pdm.h"
#include "platform/test_support.h"

class TTest_Store {
 public:
  TTest_Store() { Open(); }
  ~TTest_Store() { Close(); }
  TTest_Store(const TTest_Store&) = delete;
  TTest_Store& operator=(const TTest_Store&) = delete;

  app_core::TOption_Store& operator*() { return *store_; }
  app_core::TOption_Store* operator->() { return store_.get(); }
  const platform::TempRoot& Root() const { return root_; }
  std::string Path() const { return root_.native("VAK.DAT"); }
  // A new manager over the same file, which sees what another process wrote since.
  void Reopen() {
    Close();
    Open();
  }

  // A stored application option: its type and bytes; false when it is absent.
  bool Read(const std::string& name, int32_t& type, std::string& bytes) {
    return store_->Read_Value(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, name, type, bytes);
  }
  // The stored text of an option, "(absent)" when there is none, "(type N)" for another type.
  std::string Text(const std::string& name) {
    int32_t type = 0;
    std::string bytes;
    if (!Read(name, type, bytes)) return "(absent)";
    return type == app_core::STORED_TEXT ? bytes : "(type " + std::to_string(type) + ")";
  }
  void Write_Text(const std::string& name, const std::string& text) {
    store_->Write_String(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, name, text);
  }
  void Write_Integer(const std::string& name, int32_t value) {
    store_->Write_Integer(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, name, value);
  }
  void Write_Boolean(const std::string& name, bool value) {
    store_->Write_Boolean(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, name, value);
  }
  void Write_Binary(const std::string& name, const std::string& bytes) {
    store_->Write_Binary(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, name, bytes);
  }

 private:
  void Open() {
    // The manager settles on the store beside the program at its first use; this test's store
    // is chosen after that.
    manager_ = create_pdm(nullptr, "");
    manager_->chapter_count();
    manager_->set_path(Path().c_str());
    store_ = app_core::Option_Store_Over(*manager_);
  }
  void Close() {
    store_.reset();
    if (manager_) manager_->DestroySelf();
    manager_ = nullptr;
  }
  platform::TempRoot root_;
  Tpersistent_data_manager_base* manager_ = nullptr;
  std::unique_ptr<app_core::TOption_Store> store_;
};

// The tests' application, made once: the caret blink timer runs on its message loop.
inline QCoreApplication& Test_Application() {
  static int argc = 1;
  static char name[] = "app_core_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* made = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  return made ? *made : *QCoreApplication::instance();
}
