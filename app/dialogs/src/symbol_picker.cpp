#include "app_dialogs/symbol_picker.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

constexpr int32_t FIRST_CODE = 32;
constexpr int32_t LAST_CODE = 255;
constexpr int32_t COLUMNS = 16;

}  // namespace

TSymbol_Dialog::TSymbol_Dialog(QWidget* parent) : QDialog(parent) {
  setObjectName("Symbol");
  setWindowTitle("Symbol");
  auto* layout = new QVBoxLayout(this);
  const int32_t count = LAST_CODE - FIRST_CODE + 1;
  Grid = new QTableWidget((count + COLUMNS - 1) / COLUMNS, COLUMNS, this);
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int32_t code = FIRST_CODE; code <= LAST_CODE; ++code) {
    auto* item = new QTableWidgetItem(platform::ui::toolkit_text(std::string(1, char(code))));
    item->setData(Qt::UserRole, code);
    item->setTextAlignment(Qt::AlignCenter);
    Grid->setItem((code - FIRST_CODE) / COLUMNS, (code - FIRST_CODE) % COLUMNS, item);
  }
  Grid->resizeColumnsToContents();
  shown_ = new QLabel(this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(Grid);
  layout->addWidget(shown_);
  layout->addWidget(buttons);
  connect(Grid, &QTableWidget::itemClicked, this,
          [this](QTableWidgetItem* item) { Pick(item->data(Qt::UserRole).toInt()); });
  connect(Grid, &QTableWidget::itemDoubleClicked, this, [this](QTableWidgetItem* item) {
    Pick(item->data(Qt::UserRole).toInt());
    accept();
  });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (code_ >= 0) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TSymbol_Dialog::Pick(int32_t code) {
  if (code < FIRST_CODE || code > LAST_CODE) return;
  code_ = code;
  shown_->setText(platform::ui::toolkit_text(std::string(1, char(code))) + "  " + QString::number(code));
}

}  // namespace app_dialogs
