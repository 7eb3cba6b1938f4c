/*
 * Builds a fixed-size dialog holding two overlapping sets of labels, of which the constructor
 * leaves only the product set visible. The credit texts are read from a program resource while the
 * box is built. Typing "d" swaps the sets and starts the timer, and each tick then derives the
 * credit picture's place from the height and top saved at the swap.
 */
#include "about_box.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextStream>

namespace lectoplan_window {

TCredits Program_Credits() {
  TCredits credits;
  QFile file(":/lectoplan/credits.txt");
  // If the resource can't be opened, all four texts stay empty and the box still opens, with blank
  // labels.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return credits;
  // "key: text" lines; others are comments.
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    // The first ": " splits the line, so "maker: A: B" gives the text "A: B"; a line whose colon
    // has no blank after it is skipped.
    const qsizetype colon = line.indexOf(": ");
    if (line.startsWith('#') || colon < 0) continue;
    const QString key = line.left(colon), text = line.mid(colon + 2);
    if (key == "rights") credits.rights = text;
    if (key == "maker") credits.maker = text;
    if (key == "developed by") credits.developed_by = text;
    if (key == "developer") credits.developer = text;
  }
  return credits;
}

TAbout_Box::TAbout_Box(const QPixmap& picture, QWidget* parent) : QDialog(parent) {
  setWindowTitle("About Us");
  setFixedSize(330, 260);
  const TCredits credits = Program_Credits();
  auto label = [this](const QString& text, const QRect& where) {
    auto* made = new QLabel(text, this);
    made->setGeometry(where);
    return made;
  };
  program_icon_ = label("", QRect(16, 16, 64, 64));
  program_icon_->setPixmap(picture);
  program_icon_->setScaledContents(true);
  product_name_ = label("Lectoplan", QRect(96, 16, 220, 32));
  product_name_->setFont(QFont("Times New Roman", 19, QFont::Bold));
  version_ = label("Version  2", QRect(96, 52, 220, 20));
  rights_ = label(credits.rights, QRect(16, 100, 300, 20));
  maker_ = label(credits.maker, QRect(16, 124, 300, 20));
  product_ = label("Veldaro", QRect(16, 148, 300, 20));

  credit_picture_ = label("", QRect(16, 16, 64, 160));
  credit_picture_->setPixmap(QPixmap(":/lectoplan/credit.xpm"));
  // The picture is scaled to its label, so it stretches as the label grows.
  credit_picture_->setScaledContents(true);
  credit_picture_->setToolTip("I Hope You Enjoy This Program! - Psalms 1");
  developed_by_ = label(credits.developed_by, QRect(96, 60, 220, 20));
  developer_ = label(credits.developer, QRect(96, 84, 220, 20));
  // Hidden explicitly, because child widgets otherwise appear when the dialog is shown.
  for (QLabel* hidden : {credit_picture_, developed_by_, developer_}) hidden->hide();

  auto* ok = new QPushButton("OK", this);
  ok->setGeometry(125, 215, 80, 28);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  timer_.setInterval(50);
  connect(&timer_, &QTimer::timeout, this, &TAbout_Box::Tick);
  explode_ = new TExplode_Window(this);
}

TAbout_Box::~TAbout_Box() {
  for (QLabel* credit : {credit_picture_, developed_by_, developer_}) credit->hide();
  for (QLabel* shown : {program_icon_, product_name_, version_, rights_, maker_, product_}) shown->show();
}

void TAbout_Box::keyPressEvent(QKeyEvent* event) {
  // Only the lower-case letter matches; other keys, Escape and Enter among them, go on to the
  // dialog.
  if (event->text() == "d") {
    Show_Credits();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TAbout_Box::Show_Credits() {
  for (QLabel* hidden : {program_icon_, product_name_, version_, rights_, maker_, product_}) hidden->hide();
  for (QLabel* shown : {credit_picture_, developed_by_, developer_}) shown->show();
  // Height and top must be saved before the resize to 1, since every tick computes from them.
  full_height_ = credit_picture_->height();
  credit_top_ = credit_picture_->y();
  counter_ = full_height_;
  credit_picture_->resize(credit_picture_->width(), 1);
  credits_shown_ = true;
  timer_.start();
  QApplication::beep();
}

// With height 160 and top 16, the first tick gives top 176 and height 0, the second 171 and 5, and
// the 33rd 16 and 160. The counter is then -5 and the timer stops. The full height is reached only
// because 160 is a multiple of 5.
void TAbout_Box::Tick() {
  credit_picture_->setGeometry(credit_picture_->x(), credit_top_ + counter_, credit_picture_->width(),
                               full_height_ - counter_);
  counter_ -= 5;
  if (counter_ < 0) timer_.stop();
}

}  // namespace lectoplan_window
