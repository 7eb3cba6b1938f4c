#include "app_display/scrolling_listbox.h"

#include <QScrollBar>
#include <algorithm>

#include "foundation/message_log.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/ui/toolkit_text.h"

namespace display {

TScrolling_ListBox::TScrolling_ListBox(QWidget* parent) : QListWidget(parent) {
  // One scroll step is one line, so that the scroll position is the index of the top line.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

void TScrolling_ListBox::Set_Limit(int32_t limit) {
  if (limit == limit_) return;
  if (limit <= 0) throw EScrolling_ListBox("Invalid line limit");
  limit_ = limit;
  Trim();
  Show_Last_Line();
}

void TScrolling_ListBox::Append_Item(const std::string& text) {
  auto* item = new QListWidgetItem(platform::ui::toolkit_text(text));
  item->setData(Qt::UserRole, QByteArray::fromStdString(text));
  addItem(item);
}

void TScrolling_ListBox::Add_Line(const std::string& text) {
  if (adding_) return;
  adding_ = true;
  try {
    bool added = false;
    for (int32_t attempt = 0; attempt < ADD_ATTEMPTS && !added; ++attempt) {
      try {
        Append_Item(text);
        added = true;
      } catch (...) {
        // No room for one more line: the oldest goes first.
        if (count() > 0) delete takeItem(0);
      }
    }
    if (!added) {
      foundation::Log_Message("TScrolling_ListBox: a line could not be added after " + std::to_string(ADD_ATTEMPTS) +
                                  " attempts and was dropped",
                              foundation::LOG_Errors);
      foundation::Log_Outdent();
    }
    Trim();
    Show_Last_Line();
    if (logging_) Log_Line(text);
  } catch (...) {
    adding_ = false;
    throw;
  }
  adding_ = false;
}

std::string TScrolling_ListBox::Line(int32_t index) const {
  const QListWidgetItem* line = index >= 0 && index < count() ? item(index) : nullptr;
  return line ? line->data(Qt::UserRole).toByteArray().toStdString() : std::string();
}

int32_t TScrolling_ListBox::Top_Index() const {
  const QModelIndex top = indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : -1;
}

void TScrolling_ListBox::Trim() {
  while (count() > limit_) delete takeItem(0);
}

void TScrolling_ListBox::Show_Last_Line() {
  // With one step per line, the largest scroll position puts the last line at the bottom: the
  // top line is the line count less the lines that fit.
  scrollToBottom();
}

void TScrolling_ListBox::Log_Line(const std::string& text) {
  // A log that cannot be written loses the line; the box goes on.
  platform::write_log_file(log_file_name_, text + "\r\n", platform::LOG_APPEND_OR_CREATE);
}

}  // namespace display
