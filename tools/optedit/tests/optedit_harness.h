#pragma once
// What the optedit tests share: one application on the offscreen platform, prompts answered
// from a script, and a store file made beforehand.
#include <QApplication>
#include <QDialog>
#include <clocale>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "prompts.h"
#include "vakcommon/store_client.h"

namespace opteditest {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "optedit_tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Made once and never destroyed: Qt's own statics are gone by the time static objects end.
  static QApplication* application = new QApplication(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  return *application;
}

// Answers from queues; an empty queue answers Cancel (or No). Keeps every message shown.
class Script : public optedit::TPrompts {
 public:
  QStringList messages;
  QStringList captions;  // of input and Yes/No boxes, with their prompts after a "|"
  std::deque<std::optional<QString>> inputs;
  std::deque<bool> answers;
  std::deque<std::function<int(QDialog&)>> dialogs;
  std::deque<QString> files;

  void Message(QWidget*, const QString& text) override { messages << text; }
  bool Yes_No(QWidget*, const QString& caption, const QString& text) override {
    captions << caption + "|" + text;
    if (answers.empty()) return false;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  bool Input(QWidget*, const QString& caption, const QString& prompt, QString& value) override {
    captions << caption + "|" + prompt + "|" + value;
    if (inputs.empty()) return false;
    std::optional<QString> a = inputs.front();
    inputs.pop_front();
    if (!a) return false;
    value = *a;
    return true;
  }
  int Run(QDialog& dialog) override {
    if (dialogs.empty()) return QDialog::Rejected;
    auto answer = dialogs.front();
    dialogs.pop_front();
    return answer(dialog);
  }
  QString File_Name(QWidget*, optedit::File_Dialog, const QString&) override {
    if (files.empty()) return QString();
    QString f = files.front();
    files.pop_front();
    return f;
  }
};

// A store object of its own on a file, for making and checking entries beside the window.
class Side_Store {
 public:
  explicit Side_Store(const std::string& file) : vak_(Create_VAK_Interface()), client_(vak_) {
    client_.Open_Store_File(file);
  }
  ~Side_Store() { Free_VAK_Interface(vak_); }
  vaktools::Store_Client* operator->() { return &client_; }
  vaktools::Store_Client& operator*() { return client_; }
  std::string value(const std::string& path) {
    std::string data;
    client_.Read_Value(path, data);
    return data;
  }

 private:
  VAK_Interface* vak_;
  vaktools::Store_Client client_;
};

}  // namespace opteditest
