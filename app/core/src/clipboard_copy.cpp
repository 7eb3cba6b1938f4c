#include "app_core/clipboard_copy.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <stdexcept>

#include "app_core/program_status.h"
#include "platform/cp1252.h"

namespace app_core {

namespace {

struct Tcopy_state {
  std::string clipboard_text, rtf, program_text;
};

Tcopy_state& copy_state() {
  static Tcopy_state state;
  return state;
}

}  // namespace

void Copy_To_Clipboard(const std::string& text, const std::string& rtf, const std::string& program_text) {
  QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
  if (clipboard == nullptr) throw std::runtime_error("There is no clipboard");
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(platform::cp1252_to_utf8(text)));
  if (!rtf.empty()) data->setData("text/rtf", QByteArray(rtf.data(), qsizetype(rtf.size())));
  if (!program_text.empty())
    data->setData(PROGRAM_CLIPBOARD_FORMAT, QByteArray(program_text.data(), qsizetype(program_text.size())));
  clipboard->setMimeData(data);
  Tcopy_state& state = copy_state();
  state.clipboard_text = platform::utf8_to_cp1252(clipboard->text().toStdString());
  state.rtf = rtf;
  state.program_text = program_text;
  ++Program_Status_Values().Clipboard_Count;
}

const std::string& Last_Clipboard_Text() { return copy_state().clipboard_text; }
const std::string& Last_Copy_RTF() { return copy_state().rtf; }
const std::string& Last_Copy_Program_Text() { return copy_state().program_text; }

}  // namespace app_core
