#pragma once
// A small window that shows a list of short texts in a grid: as many columns as fit the client
// width (one at least), as many rows as the texts need, the texts filling the cells row by row.
// With fixed columns, the first column shows the number of the first text of each row.
#include <QStringList>
#include <QWidget>

class QTableWidget;

namespace display {

class TGrid_Window : public QWidget {
 public:
  explicit TGrid_Window(QWidget* parent = nullptr);
  // Inserts a text into the list and lays the grid out again when shown.
  void Insert_Item(int32_t index, const QString& text);
  const QStringList& Items() const { return items_; }
  QTableWidget* Grid() const { return grid_; }
  // Columns kept for the row numbers (0: none).
  int32_t Fixed_Columns() const { return fixed_columns_; }
  void Set_Fixed_Columns(int32_t count);
  // Lays the texts out for the client width.
  void Arrange();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QTableWidget* grid_;
  QStringList items_;
  int32_t fixed_columns_ = 0;
};

}  // namespace display
