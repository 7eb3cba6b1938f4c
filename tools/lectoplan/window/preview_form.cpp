/*
 * Shows the reading-plan text in an editable box and prints or copies it from there. The memo is
 * the only store of the text: lines go in joined by newlines and are split out again for
 * replacing, counting and printing, so edits made by the user reach the paper. One font-height
 * calculation serves both the page estimate and the printing. Changing the text or font leaves the
 * page count as it was, so Update_Page_Count has to be called afterwards.
 */
#include "preview_form.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

#include "form_text.h"
#include "lectoplan/print_text.h"
#include "lectoplan/texts.h"
#include "platform/print/print_job.h"

namespace lectoplan_window {
namespace {

constexpr int MSG_PRINT_PREVIEW = 79;
constexpr int MSG_PAGE_NUMBERS = 86;

}  // namespace

// Converts points to printer dots at 72 points per inch: 12 points at 600 dpi give 100. A font
// sized in pixels reports a point size of -1, and 12 is used instead.
int Printer_Font_Height(const QFont& font, QPrinter& printer) {
  const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 12;
  return int(std::lround(points * printer.resolution() / 72.0));
}

TPreview_Form::TPreview_Form(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Q(lectoplan::Text(MSG_PRINT_PREVIEW)));
  resize(640, 480);
  memo_ = new QTextEdit(this);
  memo_->setLineWrapMode(QTextEdit::NoWrap);
  memo_->setAcceptRichText(false);
  memo_->setTabChangesFocus(false);
  memo_->setFont(QFont("Arial", 12));
  page_number_ = new QLabel(Q(lectoplan::Text(MSG_PAGE_NUMBERS)), this);
  auto* close = new QPushButton("&Close", this);
  auto* print = new QPushButton("&Print", this);
  auto* copy = new QPushButton("C&opy", this);
  const auto hints = lectoplan::Control_Hints();
  print->setToolTip(Q(hints.at(lectoplan::THint_Control::Preview_Print_Button)).replace(QChar('\r'), QChar('\n')));
  copy->setToolTip(Q(hints.at(lectoplan::THint_Control::Preview_Copy_Button)).replace(QChar('\r'), QChar('\n')));
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(print, &QPushButton::clicked, this, [this] {
    if (on_print) on_print();
  });
  connect(copy, &QPushButton::clicked, this, &TPreview_Form::Copy);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(close);
  buttons->addWidget(print);
  buttons->addWidget(copy);
  buttons->addStretch();
  buttons->addWidget(page_number_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(memo_);
  explode_ = new TExplode_Window(this, 30);
}

void TPreview_Form::Set_Print_Text(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << Q(line);
  memo_->setPlainText(text.join('\n'));
}

std::vector<std::string> TPreview_Form::Print_Lines() const {
  std::vector<std::string> lines;
  const QString text = memo_->toPlainText();
  // Splitting an empty string would yield one empty line, so an empty memo returns early with
  // none.
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split('\n')) lines.push_back(C(line));
  return lines;
}

// Changes only the first line that equals old_text in full; without a match the memo is left
// untouched.
void TPreview_Form::Replace_Line(const std::string& old_text, const std::string& new_text) {
  std::vector<std::string> lines = Print_Lines();
  for (std::string& line : lines)
    if (line == old_text) {
      line = new_text;
      Set_Print_Text(lines);
      return;
    }
}

void TPreview_Form::Clear_Text() { memo_->clear(); }

void TPreview_Form::Set_Print_Font(const QFont& font) { memo_->setFont(font); }

void TPreview_Form::Update_Page_Count(QPrinter* printer) {
  const int lines = int(Print_Lines().size());
  // With no printer there is no resolution or page height to measure, so zeros and false are
  // passed.
  if (printer) {
    const int page_height = int(printer->pageRect(QPrinter::DevicePixel).height());
    estimate_ = lectoplan::Page_Estimate(lines, Printer_Font_Height(memo_->font(), *printer), page_height, true);
  } else {
    estimate_ = lectoplan::Page_Estimate(lines, 0, 0, false);
  }
  page_number_->setText(Q(lectoplan::Page_Estimate_Text(estimate_)));
  highest_page_ = lectoplan::Highest_Print_Page(estimate_);
}

int TPreview_Form::Print(QPrinter& printer, const std::function<bool(QPrinter&)>& offer) {
  const std::vector<std::string> lines = Print_Lines();
  QPainter painter;
  if (!platform::print::Begin_Job(painter, printer, offer)) return 0;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Measured only after Begin_Job, because offer receives the printer and may change its settings.
  const int height = Printer_Font_Height(memo_->font(), printer);
  const double step = lectoplan::Print_Line_Step(height);
  // Three steps are kept free at the top and three at the bottom.
  const double room = printer.pageRect(QPrinter::DevicePixel).height() - 6 * step;
  QFont font = memo_->font();
  font.setPixelSize(std::max(1, height));
  painter.setFont(font);
  const int ascent = QFontMetrics(font, &printer).ascent();
  // Line i lies at i * step on an endless sheet cut into pages of the room between the margins.
  int page = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const double at = double(i) * step;
    const int on_page = room > 0 ? int(std::floor(at / room)) : int(i);
    while (page < on_page) {
      printer.newPage();
      ++page;
    }
    // drawText expects the baseline, so the ascent is added to this top edge.
    const double y = 3 * step + (room > 0 ? at - on_page * room : 0);
    painter.drawText(QPointF(0, y + ascent), Q(lines[i]));
  }
  painter.end();
  QApplication::restoreOverrideCursor();
  return page + 1;
}

void TPreview_Form::Copy() {
  memo_->selectAll();
  memo_->copy();
  // textCursor returns a copy, so the move, which also drops the selection, needs setTextCursor to
  // take effect.
  QTextCursor cursor = memo_->textCursor();
  cursor.movePosition(QTextCursor::Start);
  memo_->setTextCursor(cursor);
}

}  // namespace lectoplan_window
