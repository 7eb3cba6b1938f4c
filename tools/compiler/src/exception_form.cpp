/*
 * Shows an exception's message together with what the engine recorded about it, in one dialog
 * shared by the program. Application_Exception sends a message to that dialog between
 * Make_Exception_Form and Free_Exception_Form, and to the error stream outside that span. The
 * lines gathered for an exception also go to the host as a report, and only then is the engine's
 * error state cleared.
 */
#include "exception_form.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "engine_api/exceptions.h"
#include "engine_binding.h"
#include "host.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"
#include "texts.h"

namespace compiler {
namespace {

TExceptionForm*& exception_form() {
  static TExceptionForm* form = nullptr;
  return form;
}

}  // namespace

std::vector<std::string> Engine_Text_Pieces(const std::string& text) {
  std::vector<std::string> pieces;
  // "|a|b" gives a and b. A separator at the end adds an empty piece: "|a|" gives a and an empty
  // text, and "|" alone gives one empty text.
  if (text.empty()) return pieces;
  const char separator = text.front();
  size_t start = 1;
  for (;;) {
    const size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return pieces;
    start = end + 1;
  }
}

TExceptionForm::TExceptionForm(TCompiler_Host& host) : host_(host) {
  setObjectName("ExceptionForm");
  setWindowTitle("ExceptionForm");
  // The widgets have the dialog as parent, so Qt deletes them with it.
  ErrorMemo = new QPlainTextEdit(this);
  ErrorMemo->setObjectName("ErrorMemo");
  ErrorMemo->setReadOnly(true);
  OkButton = new QPushButton("OK", this);
  OkButton->setObjectName("OkButton");
  OkButton->setDefault(true);
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  HelpButton = new QPushButton("&Help", this);
  HelpButton->setObjectName("HelpButton");
  HelpButton->setEnabled(false);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  buttons->addWidget(HelpButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ErrorMemo);
  layout->addLayout(buttons);
  resize(480, 280);
}

void TExceptionForm::Show_Exception(const std::string& message) {
  // The engine, started now when no command has started it; none when it cannot start.
  Tcreator* engine = nullptr;
  // A failed start is swallowed here so that the original message is still shown; kind is then -1
  // and that message is the only line.
  try {
    engine = &Get_Engine();
  } catch (const std::exception&) {
  }
  Tdll_exception_api* state = engine ? engine->dll_exception() : nullptr;
  const int32_t kind = state ? state->exception_type() : -1;
  const char* engine_message = state ? state->error_message() : nullptr;
  const std::string engine_text = engine_message ? engine_message : "";
  // Kinds 0 to 6 pick one of seven consecutive messages as the title. Another kind leaves the
  // title as it was, and unless it is -1 the second line repeats that title.
  if (kind >= 0 && kind <= 6) setWindowTitle(platform::ui::toolkit_text(Text(MSG_UNKNOWN_ERROR + kind)));

  std::vector<std::string> lines{message};
  if (kind != -1) {
    lines.push_back(platform::ui::stored_text(windowTitle()));
    for (std::string& piece : Engine_Text_Pieces(engine_text)) lines.push_back(std::move(piece));
  }
  for (const std::string& line : lines) ErrorMemo->appendPlainText(platform::ui::toolkit_text(line));
  host_.Show_Report(*this, lines);
  // Cleared last, when the kind and text have been copied and reported, so that a later exception
  // does not show this one's details again.
  if (state) {
    state->clear();
    state->api_destroy();
  }
}

std::vector<std::string> TExceptionForm::Lines() const {
  std::vector<std::string> lines;
  for (const QString& line : ErrorMemo->toPlainText().split('\n'))
    lines.push_back(platform::ui::stored_text(line));
  return lines;
}

void Application_Exception(const std::string& message) {
  if (TExceptionForm* form = exception_form()) {
    form->Show_Exception(message);
    return;
  }
  std::fprintf(stderr, "[Exception] %s\n", message.c_str());
}

void Make_Exception_Form(TCompiler_Host& host) {
  if (!exception_form()) exception_form() = new TExceptionForm(host);
}

void Free_Exception_Form() {
  delete exception_form();
  // Back to null, so that later messages go to the error stream and Make_Exception_Form can build
  // a new dialog.
  exception_form() = nullptr;
}

TExceptionForm* Exception_Form() { return exception_form(); }

}  // namespace compiler
