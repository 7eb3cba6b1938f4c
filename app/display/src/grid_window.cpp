#include "app_display/grid_window.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace display {

TGrid_Window::TGrid_Window(QWidget* parent) : QWidget(parent), grid_(new QTableWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid_);
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
}

void TGrid_Window::Insert_Item(int32_t index, const QString& text) {
  items_.insert(std::clamp<qsizetype>(index, 0, items_.size()), text);
  if (isVisible()) Arrange();
}

void TGrid_Window::Set_Fixed_Columns(int32_t count) {
  fixed_columns_ = std::max(count, 0);
  if (isVisible()) Arrange();
}

void TGrid_Window::Arrange() {
  const QFontMetrics metrics(grid_->font());
  int column_width = metrics.horizontalAdvance(QString::number(items_.size() - 1));
  for (const QString& text : items_) column_width = std::max(column_width, metrics.horizontalAdvance(text));
  // 4 pixels beside the text, and the margins the item view keeps around a cell's text.
  column_width += 4 + 2 * (grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1);
  const int row_height = metrics.height() + 4;
  // At least one column of texts beside the fixed ones.
  const int fitting = grid_->viewport()->width() / (column_width + grid_->lineWidth() + fixed_columns_);
  const int columns = std::max(fixed_columns_ + 1, fitting);
  const int text_columns = columns - fixed_columns_;
  const int rows = int(items_.size()) / text_columns + 1;
  grid_->clear();
  grid_->setColumnCount(columns);
  grid_->setRowCount(rows);
  for (int c = 0; c < columns; ++c) grid_->setColumnWidth(c, column_width);
  for (int r = 0; r < rows; ++r) grid_->setRowHeight(r, row_height);
  for (int r = 0; r < rows && fixed_columns_ > 0; ++r) {
    auto* number = new QTableWidgetItem(QString::number(r * text_columns));
    number->setFlags(Qt::ItemIsEnabled);
    number->setBackground(grid_->palette().button());
    grid_->setItem(r, 0, number);
  }
  for (int i = 0; i < items_.size(); ++i)
    grid_->setItem(i / text_columns, fixed_columns_ + i % text_columns, new QTableWidgetItem(items_[i]));
}

void TGrid_Window::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Arrange();
}

void TGrid_Window::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isVisible()) Arrange();
}

}  // namespace display
