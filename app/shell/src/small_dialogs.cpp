/*
 * Builds the About box and the dialog that asks whether to overwrite a file. Both place their
 * widgets by computed coordinates instead of Qt layouts, so a changed size or caption affects the
 * sums that follow it. The About box computes everything once in its constructor, while the
 * overwrite dialog places its buttons anew at each resize with Spread_Buttons. Buttons that close
 * a dialog do so through done, whose result tells the caller what was chosen.
 */
#include "app_shell/small_dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "app_core/help.h"
#include "app_core/modal_watch.h"
#include "app_shell/credits_form.h"
#include "app_display/control_properties.h"
#include "app_shell/system_info.h"
#include "foundation/message_table.h"
#include "foundation/startup.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

QString text(int32_t number, const char* english) {
  return platform::ui::toolkit_text(foundation::Get_Text(number, english));
}

// The size is set by hand because the buttons sit in no layout. Callers read the width back when
// they place them.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int32_t help_context) {
  auto* made = new QPushButton(caption, parent);
  made->setObjectName(QString::fromLatin1(name));
  made->resize(75, 25);
  display::Set_Control_Help_Context(made, help_context);
  return made;
}

}  // namespace

std::string Product_Title() { return "Veldaro V" + foundation::Version_Text + " for Linux"; }

TAbout_Box::TAbout_Box(QWidget* parent) : TDialog(parent) {
  setObjectName(QStringLiteral("About_Box"));
  setWindowTitle(text(179, "About"));
  Pages = new QTabWidget(this);
  About_Page = new QWidget;
  More_Page = new QWidget;
  Pages->addTab(About_Page, text(180, "&About"));
  Pages->addTab(More_Page, text(204, "&More"));
  Logo = new QLabel(About_Page);
  Logo->setGeometry(12, 12, 320, 120);
  const QString version = QStringLiteral("Version ") + QString::fromLatin1(foundation::Version_Text.c_str());
  Heading_Label = new QLabel(QString::fromLatin1(Product_Title().c_str()), About_Page);
  Version_Label = new QLabel(version, About_Page);
  More_Version_Label = new QLabel(version, More_Page);
  Web_Label = new QLabel(QStringLiteral("https://larkmoor.example/veldaro"), About_Page);
  Notice_Label = new QLabel(QStringLiteral("Copyright Larkmoor. All rights reserved."), About_Page);
  auto* phones = new QLabel(text(266, "Customer Service") + QStringLiteral("\n") + text(497, "Technical Support"),
                            More_Page);
  phones->move(12, 40);
  More_Version_Label->move(12, 12);
  // The labels share the left edge at the logo's horizontal centre; the version label sits at
  // three quarters of the logo's height, the web label under it and the notice under that.
  const int32_t left = Logo->x() + Logo->width() / 2;
  Heading_Label->move(12, Logo->y() + Logo->height() + 4);
  Version_Label->move(left, Logo->y() + Logo->height() * 3 / 4);
  Web_Label->move(left, Version_Label->y() + Version_Label->sizeHint().height());
  Notice_Label->move(left, Web_Label->y() + Web_Label->sizeHint().height());

  Bottom_Panel = new QWidget(this);
  OK_Button = button(Bottom_Panel, "OK_Button", text(144, "OK"), 0);
  System_Information_Button =
      button(Bottom_Panel, "System_Information_Button", text(164, "System &Information"), 0);
  // A long translated caption widens the button; a short one leaves it at 75.
  System_Information_Button->resize(std::max(System_Information_Button->sizeHint().width(), 75), 25);
  connect(System_Information_Button, &QPushButton::clicked, this, [this] { Show_System_Info(this); });
  OK_Button->setDefault(true);
  connect(OK_Button, &QPushButton::clicked, this, [this] { OK_Button_Click(QApplication::keyboardModifiers()); });

  // With this logo the box is 355 wide and 120 + 41 + 30 + 60 = 251 high. The pages take the upper
  // 210 and the button panel the last 41. OK is centred at x = (355 - 75) / 2 = 140.
  const int32_t client_width = Logo->width() + 35;
  const int32_t bottom_height = 41;
  const int32_t client_height = Logo->height() + bottom_height + 30 + 60;
  resize(client_width, client_height);
  Pages->setGeometry(0, 0, client_width, client_height - bottom_height);
  Bottom_Panel->setGeometry(0, client_height - bottom_height, client_width, bottom_height);
  OK_Button->move((client_width - OK_Button->width()) / 2, 8);
  System_Information_Button->move(client_width - System_Information_Button->width() - 8, 8);
}

void TAbout_Box::OK_Button_Click(Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
  // Ctrl, Shift and Alt must all be down; with only one or two of them OK closes the box as usual.
  if ((modifiers & all) == all) {
    // The credits form; the box stays open under it and after it.
    TEaster_Egg_Form credits(this);
    if (app_core::Modal_May_Show(credits, Credits_Form_Watcher(), "About box: the credits form is not shown: no screen"))
      credits.Show_Modal();
    return;
  }
  done(mrOk);
}

void TAbout_Box::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  // The modifiers must be Alt alone, so Alt+Shift+A is passed on to the base.
  if (mods == Qt::AltModifier && event->key() == Qt::Key_A) {
    Pages->setCurrentIndex(0);
  } else if (mods == Qt::AltModifier && event->key() == Qt::Key_M) {
    Pages->setCurrentIndex(1);
  } else if (event->key() == Qt::Key_F6 && !(mods & Qt::ControlModifier)) {
    const int32_t count = Pages->count();
    // Steps to the next page, or back with Shift, and wraps round. Going back adds count - 1
    // instead of subtracting 1, which keeps the value from turning negative: with 2 pages,
    // Shift+F6 on page 0 gives (0 + 1) % 2 = 1.
    Pages->setCurrentIndex((Pages->currentIndex() + ((mods & Qt::ShiftModifier) ? count - 1 : 1)) % count);
  } else {
    TDialog::keyPressEvent(event);
    return;
  }
  event->accept();
}

// Returns the left edge of each button, with the same gap before, between and after them. Six
// buttons of 75 in a panel of 520 take 450, so the gap is 70 / 7 = 10 and the edges are 10, 95,
// 180, 265, 350 and 435. Unless more than 24 pixels are spare, the gap is 0 and the buttons stand
// side by side from the left edge. No widths give an empty result.
std::vector<int32_t> Spread_Buttons(const std::vector<int32_t>& widths, int32_t panel_width) {
  int64_t sum = 0;
  for (int32_t width : widths) sum += width;
  const int32_t count = int32_t(widths.size());
  const int32_t gap = sum < int64_t(panel_width) - 24 ? int32_t((panel_width - sum) / (count + 1)) : 0;
  std::vector<int32_t> lefts;
  int32_t left = gap;
  for (int32_t width : widths) {
    lefts.push_back(left);
    left += width + gap;
  }
  return lefts;
}

TFile_Overwrite_Dialog::TFile_Overwrite_Dialog(QWidget* parent) : TDialog(parent) {
  setObjectName(QStringLiteral("File_Overwrite_Dialog"));
  setWindowTitle(text(533, "WARNING"));
  display::Set_Control_Help_Context(this, 28000);
  Message_Label = new QLabel(QStringLiteral("File already exists.  Do you wish to override?"), this);
  Message_Label->move(16, 16);
  Button_Panel = new QWidget(this);
  Yes_Button = button(Button_Panel, "Yes_Button", QStringLiteral("&Yes"), 28001);
  Yes_To_All_Button = button(Button_Panel, "Yes_To_All_Button", QStringLiteral("Yes to &all"), 28002);
  No_Button = button(Button_Panel, "No_Button", QStringLiteral("&No"), 28003);
  No_To_All_Button = button(Button_Panel, "No_To_All_Button", QStringLiteral("N&o to all"), 28004);
  Cancel_Button = button(Button_Panel, "Cancel_Button", QStringLiteral("Cancel"), 28005);
  Help_Button = button(Button_Panel, "Help_Button", QStringLiteral("&Help"), 28006);
  // Help is not in this table because it must leave the dialog open.
  const std::pair<QPushButton*, int32_t> results[] = {{Yes_Button, mrYes},
                                                      {Yes_To_All_Button, mrYesToAll},
                                                      {No_Button, mrNo},
                                                      {No_To_All_Button, mrNoToAll},
                                                      {Cancel_Button, mrCancel}};
  // The result is copied into each handler, since the handlers run long after this loop and its
  // table are gone.
  for (const auto& [pushed, result] : results)
    connect(pushed, &QPushButton::clicked, this, [this, r = result] { done(r); });
  connect(Help_Button, &QPushButton::clicked, this,
          [this] { app_core::Show_Help_Context(display::Control_Help_Context(this), false); });
  resize(520, 100);
}

void TFile_Overwrite_Dialog::resizeEvent(QResizeEvent* event) {
  TDialog::resizeEvent(event);
  lay_out_buttons();
}

// The order of row is the order on screen from left to right. The panel's 41 pixels are the button
// height of 25 with 8 above and 8 below.
void TFile_Overwrite_Dialog::lay_out_buttons() {
  Button_Panel->setGeometry(0, height() - 41, width(), 41);
  const std::vector<QPushButton*> row = {Yes_Button, Yes_To_All_Button, No_Button, No_To_All_Button,
                                         Cancel_Button, Help_Button};
  std::vector<int32_t> widths;
  for (QPushButton* pushed : row) widths.push_back(pushed->width());
  // The widths are read from the buttons at each call, so lefts has one entry for each button in
  // row, in the same order.
  const std::vector<int32_t> lefts = Spread_Buttons(widths, Button_Panel->width());
  for (size_t i = 0; i < row.size(); ++i) row[i]->move(lefts[i], 8);
}

}  // namespace app_shell
