#include "app_dialogs/message_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "app_core/help.h"
#include "foundation/message_table.h"
#include "platform/cp1252.h"
#include "platform/msgbox.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

using app_core::BOX_OK;
using app_core::BOX_YES_NO_DEFAULT_NO;
using app_core::HELP_CONTEXT_PROPERTY;
using app_core::RESULT_NO;
using app_core::RESULT_OK;
using app_core::RESULT_YES;

namespace {

constexpr int kDesign_Client_Width = 350;
constexpr int kLabel_Top = 12;
constexpr int kButton_Width = 75;
constexpr int kButton_Height = 25;
constexpr int kButton_Top = 8;
constexpr int kOK_Left = 8;
constexpr int kHelp_Left = 91;

void set_help(QWidget* control, int32_t context) { control->setProperty(HELP_CONTEXT_PROPERTY, context); }

}  // namespace

TMessage_Box::TMessage_Box(const std::string& caption, const std::string& text, int32_t help_context,
                                     const std::string& check_text, bool yes_no, int32_t kind, bool ticked)
    : Kind(kind) {
  // A question belongs to the window it is asked over.
  Over_Main_Window = true;
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Message_203()));
  resize(kDesign_Client_Width, 100);
  Text = new QLabel(this);
  // Named, so that what the box says can be read off the screen by name.
  Text->setObjectName(QStringLiteral("Message_Text"));
  Text->setWordWrap(true);
  Text->move(0, kLabel_Top);
  Button_Panel = new QWidget(this);
  OK_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_OK_145()), Button_Panel);
  OK_Button->setGeometry(kOK_Left, kButton_Top, kButton_Width, kButton_Height);
  Message_Help = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Help_138()), Button_Panel);
  Message_Help->setGeometry(kHelp_Left, kButton_Top, kButton_Width, kButton_Height);
  Message_Help->setAutoDefault(false);
  Button_Panel->resize(Message_Help->x() + Message_Help->width() + OK_Button->x(), kButton_Height);
  OK_Button->setDefault(true);
  connect(OK_Button, &QPushButton::clicked, this, [this] {
    answer_ = No_Button ? RESULT_YES : RESULT_OK;
    accept();
  });
  connect(Message_Help, &QPushButton::clicked, this,
          [this] { app_core::Show_Help_Context(property(HELP_CONTEXT_PROPERTY).toInt(), false); });

  // 1. The check box.
  if (!check_text.empty()) {
    Check_Box = new QCheckBox(platform::ui::toolkit_text(check_text), this);
    Check_Box->setChecked(ticked);
    if (help_context != 0) set_help(Check_Box, help_context + 4);
  }
  // 2. Text and caption.
  Text->setText(platform::ui::toolkit_text(text));
  setWindowTitle(caption.empty() ? QGuiApplication::applicationDisplayName() : platform::ui::toolkit_text(caption));
  // 3. Only an OK box starts with OK as the default button.
  if (kind != BOX_OK) OK_Button->setDefault(false);
  // 4. Yes and No.
  if (yes_no) {
    No_Button = new QPushButton("&No", Button_Panel);
    No_Button->setGeometry(Message_Help->x(), OK_Button->y(), OK_Button->width(), OK_Button->height());
    No_Button->setAutoDefault(false);
    connect(No_Button, &QPushButton::clicked, this, [this] {
      answer_ = RESULT_NO;
      accept();
    });
    Message_Help->move(Message_Help->x() + (Message_Help->x() - OK_Button->x()), Message_Help->y());
    OK_Button->setText("&Yes");
    OK_Kind = TButton_Kind::Yes;
    Button_Panel->resize(Message_Help->x() + Message_Help->width() + OK_Button->x(), Button_Panel->height());
    if (help_context != 0) set_help(No_Button, help_context + 3);
    if (kind == BOX_YES_NO_DEFAULT_NO) {
      No_Button->setDefault(true);
      OK_Button->setDefault(false);
      No_Button->setFocus();
    }
  }
  // Tab order: the buttons in their order, then Help.
  if (No_Button) setTabOrder(OK_Button, No_Button);
  // 5. Help contexts.
  if (help_context != 0) {
    set_help(this, help_context);
    set_help(OK_Button, help_context + 1);
    set_help(Message_Help, help_context + 2);
  }
  // 6. The button panel.
  Button_Panel->resize(Button_Panel->width(), OK_Button->height() + 2 * OK_Button->y());
  // 7. The size of the text.
  const QFontMetrics metrics(Text->font());
  const QString blanks = QStringLiteral("    ");
  const QString shown_text = Text->text();
  const int w = metrics.horizontalAdvance(blanks + shown_text + blanks);
  Line_Height = metrics.height();
  int t = Line_Height;
  int client_width = width();
  if (client_width < w) {
    const int left = metrics.horizontalAdvance(blanks);
    const int label_width = client_width - 2 * left;
    // Whole lines: the text's width over the label's, and one more. Words wrap where they end,
    // not where the width does, so the text may need more lines than that: then it gets as many
    // whole lines as it takes at this width, and none of it is cut off.
    t = t * (w / label_width + 1);
    const int needed = Text->heightForWidth(label_width);
    if (needed > t) t = (needed + Line_Height - 1) / Line_Height * Line_Height;
    Text->setGeometry(left, kLabel_Top, label_width, t);
  } else {
    client_width = std::max(w, Button_Panel->width());
    // The label lays its text out a little wider than the font measures it: it gets the width
    // that keeps the text on one line, and a text that takes more lines all the same (its own
    // line breaks) gets as many whole lines as it takes.
    int label_width = metrics.horizontalAdvance(shown_text);
    while (label_width < client_width && Text->heightForWidth(label_width) > t) ++label_width;
    const int needed = Text->heightForWidth(label_width);
    if (needed > t) t = (needed + Line_Height - 1) / Line_Height * Line_Height;
    Text->setGeometry((client_width - label_width) / 2, kLabel_Top, label_width, t);
  }
  // 8. The height.
  int total = t + Button_Panel->height() + Text->y();
  if (Check_Box) {
    const int check_height = Check_Box->sizeHint().height();
    total += check_height + 5;
    Check_Box->setGeometry(5, total - Button_Panel->height() - check_height, client_width - 5, check_height);
  }
  // 9. The button panel at the bottom, centred.
  Button_Panel->move((client_width - Button_Panel->width()) / 2, total - Button_Panel->height());
  setFixedSize(client_width, total);
  // Without a result of its own the box was closed.
  answer_ = 0;
  // The form sees the keys of its controls first.
  for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
}

bool TMessage_Box::Form_Key_Down(int key) {
  QPushButton* button = nullptr;
  switch (key) {
    case 'H':
      button = Message_Help;
      break;
    case 'N':
      button = No_Button;
      break;
    case 'O':
      if (OK_Kind == TButton_Kind::OK || OK_Button->text() == platform::ui::toolkit_text(foundation::Msg_OK_145())) button = OK_Button;
      break;
    case 'Y':
      if (OK_Kind == TButton_Kind::Yes || OK_Button->text() == QLatin1String("Yes")) button = OK_Button;
      break;
    default:
      break;
  }
  if (button == nullptr || !button->isVisible() || !button->isEnabled()) return false;
  button->click();
  return true;
}

bool TMessage_Box::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && Form_Key_Down(static_cast<QKeyEvent*>(event)->key())) return true;
  return app_shell::TDialog::eventFilter(watched, event);
}

void TMessage_Box::keyPressEvent(QKeyEvent* event) {
  if (Form_Key_Down(event->key())) return;
  app_shell::TDialog::keyPressEvent(event);
}

int32_t TMessage_Box::Answer() const {
  if (answer_ != 0) return answer_;
  return No_Button ? RESULT_NO : Kind;
}

bool TMessage_Box::Ticked() const { return Check_Box && Check_Box->isChecked(); }

int32_t TProgram_Message_Box::Show_Message_Box(const std::string& caption, const std::string& text,
                                               int32_t help_context, const std::string& check_text, bool yes_no,
                                               int32_t kind, bool& ticked, int32_t) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen") || !QApplication::instance()) {
    uint32_t flags = yes_no ? platform::MB_YESNO : platform::MB_OK;
    if (yes_no && kind == BOX_YES_NO_DEFAULT_NO) flags |= platform::MB_DEFBUTTON2;
    return platform::headless_answer(flags);
  }
  TMessage_Box form(caption, text, help_context, check_text, yes_no, kind, ticked);
  form.Return_Activation = true;
  form.Show_Modal();
  if (form.Check_Box) ticked = form.Ticked();
  return form.Answer();
}

}  // namespace app_dialogs
