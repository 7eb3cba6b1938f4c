#include "app_kavrel/status_form.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <memory>

#include "app_core/program_flags.h"
#include "app_kavrel/media_module.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/startup.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace kavrel {

namespace {

// The product logo: the program's name over a band in the colours of the window.
QPixmap Draw_Logo() {
  QPixmap logo(TStatus_Form::LOGO_WIDTH, TStatus_Form::LOGO_HEIGHT);
  logo.fill(QColor(0x1d, 0x3b, 0x5c));
  QPainter painter(&logo);
  // The band starts 8 pixels above the last quarter and is 8 pixels taller to make up for it: at a
  // height of 400 it starts at 292 and is 108 high, so it ends at the bottom edge.
  painter.fillRect(0, logo.height() * 3 / 4 - 8, logo.width(), logo.height() / 4 + 8, QColor(0xf3, 0xee, 0xe0));
  // The program's own family: the start loads no font the windows do not use.
  QFont title = QApplication::font();
  title.setPixelSize(72);
  title.setBold(true);
  painter.setFont(title);
  painter.setPen(QColor(0xf3, 0xee, 0xe0));
  painter.drawText(QRect(0, 40, logo.width(), 140), Qt::AlignCenter, "Veldaro");
  QFont subtitle = QApplication::font();
  subtitle.setPixelSize(22);
  painter.setFont(subtitle);
  painter.drawText(QRect(0, 170, logo.width(), 40), Qt::AlignCenter, "Larkmoor");
  return logo;
}

// The rebuild notice's picture: a small hourglass.
QPixmap Draw_Notice_Image() {
  QPixmap image(33, 31);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0xc0, 0x90, 0x30));
  painter.setPen(Qt::black);
  // The outline runs clockwise from the top left; the points at (17, 15) and (16, 15) leave a
  // waist one pixel wide.
  const QPointF glass[] = {{8, 3}, {25, 3}, {17, 15}, {25, 28}, {8, 28}, {16, 15}};
  painter.drawPolygon(glass, 6);
  return image;
}

QFont Label_Font() {
  QFont font("Arial");
  font.setPixelSize(15);
  font.setBold(true);
  return font;
}

// The parent owns the label. The background stays clear so that the logo shows behind the text.
QLabel* Transparent_Label(QWidget* parent) {
  QLabel* label = new QLabel(parent);
  label->setFont(Label_Font());
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->setStyleSheet("color: black; background: transparent;");
  return label;
}

// Owns the form; null before Create_Status_Window and after Free_Status_Window. Other holders have
// a plain pointer that ends with it.
std::unique_ptr<TStatus_Form> status_form;

}  // namespace

TStatus_Form::TStatus_Form() : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle("Loading EXE...");
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);

  Progress_Bar = new QProgressBar(this);
  Progress_Bar->setRange(0, 100);
  Progress_Bar->setValue(0);
  Progress_Bar->setTextVisible(false);

  Rebuild_Panel = new QWidget(this);
  // The notice hidden: no height.
  Rebuild_Panel->resize(LOGO_WIDTH, 0);
  Rebuild_Panel->setAutoFillBackground(true);
  QPalette white = Rebuild_Panel->palette();
  white.setColor(QPalette::Window, Qt::white);
  Rebuild_Panel->setPalette(white);
  Image = new QLabel(Rebuild_Panel);
  Image->setPixmap(Draw_Notice_Image());
  Image->setFixedSize(33, 31);
  Rebuild_Text = new QLabel(Rebuild_Panel);
  Rebuild_Text->setAlignment(Qt::AlignCenter);
  Rebuild_Text->setWordWrap(true);
  QFont notice;
  notice.setPixelSize(11);
  notice.setBold(true);
  Rebuild_Text->setFont(notice);

  Panel1 = new QWidget(this);
  // Created before the labels: Qt stacks siblings in the order of their creation, so a logo made
  // later would cover them.
  Logo = new QLabel(Panel1);
  Version_Label = Transparent_Label(Panel1);
  Version_Label->setAlignment(Qt::AlignCenter);
  Legal_Label = Transparent_Label(Panel1);
  URL_Label = Transparent_Label(Panel1);

  // The form's creation: the logo and the texts of the About box, the size from the logo.
  Logo->setPixmap(Draw_Logo());
  Logo->setGeometry(0, 0, LOGO_WIDTH, LOGO_HEIGHT);
  // The message table holds Windows-1252 text (the copyright sign is one byte).
  Legal_Label->setText(QString::fromStdString(
      platform::cp1252_to_utf8(foundation::Substitute_2(foundation::Msg_Copyright_All_Rights_Reserved_260(), "2026", "Larkmoor"))));
  URL_Label->setText("www.larkmoor.com");
  // The panels must exist by now, since a resize event calls Lay_Out, which uses them.
  setFixedSize(LOGO_WIDTH, LOGO_HEIGHT + PROGRESS_HEIGHT);
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Loading_EXE_365()));
  Blink = false;

  connect(&blink_timer_, &QTimer::timeout, this, [this] { Tick(); });
  // Called directly because Qt holds back the resize event of a window that is not yet shown.
  Lay_Out();
}

TStatus_Form::~TStatus_Form() { blink_timer_.stop(); }

std::string TStatus_Form::Caption() const { return platform::ui::stored_text(windowTitle()); }

void TStatus_Form::Set_Caption(const std::string& caption) { setWindowTitle(platform::ui::toolkit_text(caption)); }

// The step is added to the bar's value and is not a position. An empty text keeps the caption but
// still moves the bar and is logged.
void TStatus_Form::Set_Status(const std::string& text, int32_t step) {
  if (!text.empty()) Set_Caption(text + foundation::Msg_277());
  // Held at the maximum because QProgressBar ignores a value out of its range: from 95, a step of
  // 10 gives 100, where a plain 105 would leave the bar at 95.
  Progress_Bar->setValue(std::min(Progress_Bar->maximum(), Progress_Bar->value() + step));
  foundation::Log_Message("Start-up status: " + text + " (+" + std::to_string(step) + ")", foundation::LOG_Other);
  foundation::Log_Outdent();
  // A window hidden by Hide_Window is not activated, though its bar and caption go on changing.
  if (isVisible()) activateWindow();
  // Paints at once, as the start-up work may keep the event loop from running.
  repaint();
}

void TStatus_Form::Show_Rebuild_Notice(bool show, bool unclean) {
  // A repeated call must not get further, or the window would grow or shrink by NOTICE_HEIGHT a
  // second time.
  if (Notice_Shown() == show) return;
  if (show) {
    setFixedSize(width(), height() + NOTICE_HEIGHT);
    Rebuild_Panel->resize(width(), NOTICE_HEIGHT);
    const int text_width = Rebuild_Panel->width() - 3;
    Rebuild_Text->setText(platform::ui::toolkit_text(app_core::Rebuild_Notice_Text(unclean)));
    const int text_height = Rebuild_Text->heightForWidth(text_width);
    // The label starts half its text's height above the panel's middle and reaches the bottom:
    // with a notice height of 60 and a text height of 24 it starts at 18 and is 42 high.
    Rebuild_Text->setGeometry(0, NOTICE_HEIGHT / 2 - text_height / 2, text_width, NOTICE_HEIGHT - (NOTICE_HEIGHT / 2 - text_height / 2));
    foundation::Log_Message("Start-up notice: " + app_core::Rebuild_Notice_Text(unclean), foundation::LOG_Other);
    foundation::Log_Outdent();
    blink_timer_.start(BLINK_MS);
  } else {
    blink_timer_.stop();
    // The panel loses its height before the window shrinks, so a Lay_Out run by the resize already
    // counts no notice.
    Rebuild_Panel->resize(width(), 0);
    setFixedSize(width(), height() - NOTICE_HEIGHT);
  }
  Lay_Out();
  repaint();
}

// The form is only hidden, not freed, so status calls through its pointer still work.
void TStatus_Form::Hide_Window() {
  hide();
  foundation::Log_Message("Start-up status window hidden by Esc", foundation::LOG_Other);
  foundation::Log_Outdent();
}

void TStatus_Form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Version_Label->setText(QString::fromStdString("Version " + foundation::Version_Text));
  Play_Start_Sound();
  // The labels from the logo's middle, the version from three quarters down.
  const int left = Logo->x() + Logo->width() / 2;
  Version_Label->setGeometry(left, Logo->y() + Logo->height() * 3 / 4, 323, 18);
  URL_Label->adjustSize();
  URL_Label->move(left, Version_Label->y() + Version_Label->height());
  Legal_Label->adjustSize();
  Legal_Label->move(left, URL_Label->y() + URL_Label->height());
}

void TStatus_Form::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Lay_Out();
}

// Stacks the bar, the notice and the logo panel. The notice panel's own height is the state read
// here: with a bar of 20, a notice of 60 and a window of 380, the logo panel starts at 80 and is
// 300 high.
void TStatus_Form::Lay_Out() {
  Progress_Bar->setGeometry(0, 0, width(), PROGRESS_HEIGHT);
  const int notice = Rebuild_Panel->height();
  Rebuild_Panel->setGeometry(0, PROGRESS_HEIGHT, width(), notice);
  Image->move(Rebuild_Panel->width() - Image->width(), 0);
  Panel1->setGeometry(0, PROGRESS_HEIGHT + notice, width(), height() - PROGRESS_HEIGHT - notice);
}

// Switching the label between enabled and disabled changes its text colour, which makes the blink.
// While Blink is false the window is only repainted.
void TStatus_Form::Tick() {
  if (Blink) Rebuild_Text->setEnabled(!Rebuild_Text->isEnabled());
  repaint();
}

void Create_Status_Window() {
  // No second form is made, and none at all when automation drives the program or it runs silent;
  // Program_Status_Form can therefore return null.
  if (status_form || app_core::Driven_By_Automation || !foundation::Not_Silent) return;
  status_form = std::make_unique<TStatus_Form>();
  // Centred on the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    status_form->move(screen->availableGeometry().center() - status_form->rect().center());
  status_form->show();
  status_form->Blink = true;
  status_form->repaint();
  app_core::Set_Status_Window(status_form.get());
}

void Free_Status_Window() {
  if (!status_form) return;
  // Cleared before the form is deleted, so app_core keeps no dangling pointer; a different window
  // registered since then is left in place.
  if (app_core::Status_Window() == status_form.get()) app_core::Set_Status_Window(nullptr);
  status_form.reset();
}

TStatus_Form* Program_Status_Form() { return status_form.get(); }

}  // namespace kavrel
