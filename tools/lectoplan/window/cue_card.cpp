/*
 * Turns a card into message numbers and shows those messages as a title and up to five wrapped
 * labels stacked over a stretched picture. Show_Card fetches the texts, decides which labels are
 * visible and, for the page cards, sets the starting point of the grow animation. That has to come
 * before show(), because the explode window answers the Show event of this widget. Lay_Out refills
 * and restacks the labels after a change of text or size.
 */
#include "cue_card.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

#include "form_text.h"
#include "lectoplan/texts.h"

namespace lectoplan_window {

TCue_Card_Texts Cue_Card_Texts(TCue_Card card) {
  switch (card) {
    case TCue_Card::Book: return {2, {7, 8}};
    case TCue_Card::Reading_Plan: return {3, {9, 10, 11, 12, 13}};
    case TCue_Card::Print: return {5, {16, 17, 18}};
    case TCue_Card::Read: return {6, {19, 20, 21}};
    case TCue_Card::Completion: return {4, {14, 15}};
  }
  return {0, {}};
}

TCue_Card_Form::TCue_Card_Form(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint), background_(":/lectoplan/cue_card.xpm") {
  setWindowTitle("Cue Card");
  resize(474, 397);
  title_ = new QLabel(this);
  QFont title_font("Times New Roman", 16, QFont::Bold);
  title_->setFont(title_font);
  for (QLabel*& label : labels_) {
    label = new QLabel(this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->hide();
  }
  explode_ = new TExplode_Window(this, 30);
}

void TCue_Card_Form::Show_Card(TCue_Card card, const QPoint& source) {
  const TCue_Card_Texts texts = Cue_Card_Texts(card);
  title_->setText(Q(lectoplan::Text(texts.title)));
  texts_.clear();
  for (int n : texts.texts) texts_.push_back(lectoplan::Text(n));
  // Labels beyond the texts are hidden, so a card of two texts shown after one of five leaves no
  // old ones standing.
  for (size_t i = 0; i < labels_.size(); ++i) labels_[i]->setVisible(i < texts_.size());
  if (card == TCue_Card::Completion) {
    QApplication::beep();
  } else {
    explode_->Set_Source_Point(source);
  }
  Lay_Out();
  show();
  raise();
}

void TCue_Card_Form::Lay_Out() {
  for (QLabel* label : labels_) label->clear();
  const int left = int(std::lround(width() * 0.11));
  int top = int(std::lround(height() * 0.17));
  title_->move(left, int(std::lround(height() * 0.05)));
  title_->adjustSize();
  for (size_t i = 0; i < texts_.size() && i < labels_.size(); ++i) {
    QLabel* label = labels_[i];
    label->setText(Q(texts_[i]));
    label->setFixedWidth(std::max(10, width() - left - 10));
    label->adjustSize();
    label->move(left, top);
    // bottom() is the last row inside the label, so + 1 steps past it and 10 is the gap: a label
    // at 67 that is 30 high ends at 96, and the next one starts at 107.
    top = label->geometry().bottom() + 1 + 10;
  }
}

std::string TCue_Card_Form::Title_Text() const { return title_->text().toStdString(); }

std::vector<std::string> TCue_Card_Form::Visible_Texts() const {
  std::vector<std::string> shown;
  // isVisibleTo ignores whether the card itself is shown, so the texts can be read while it is
  // hidden.
  for (QLabel* label : labels_)
    if (label->isVisibleTo(const_cast<TCue_Card_Form*>(this))) shown.push_back(label->text().toStdString());
  return shown;
}

void TCue_Card_Form::resizeEvent(QResizeEvent*) { Lay_Out(); }
void TCue_Card_Form::showEvent(QShowEvent*) { Lay_Out(); }

void TCue_Card_Form::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TCue_Card_Form::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(rect(), background_);
}

}  // namespace lectoplan_window
