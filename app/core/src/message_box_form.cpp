/*
 * Builds and shows the program's modal message box, with OK or Yes and No, a Help button and an
 * optional check box. The constructor makes the controls first and measures the text last, since
 * the final width and height depend on which buttons and check box exist. The button handlers
 * store the result and close the dialog, and Answer turns a missing result into the one for a
 * closed box. Under the offscreen platform no dialog is made and the answer comes from the
 * headless fallback.
 */
#include "app_core/message_box_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "app_core/help.h"
#include "platform/cp1252.h"
#include "platform/msgbox.h"

namespace app_core {

namespace {

constexpr int kDesign_Client_Width = 350;
constexpr int kLabel_Top = 12;
constexpr int kButton_Width = 75;
constexpr int kButton_Height = 25;
constexpr int kButton_Top = 8;
constexpr int kOK_Left = 8;
constexpr int kHelp_Left = 91;

QString shown(const std::string& text) { return QString::fromStdString(platform::cp1252_to_utf8(text)); }

void set_help(QWidget* control, int32_t context) { control->setProperty(HELP_CONTEXT_PROPERTY, context); }

}  // namespace

TMessage_Box_Form::TMessage_Box_Form(const std::string& caption, const std::string& text, int32_t help_context,
                                     const std::string& check_text, bool yes_no, int32_t kind, bool ticked)
    : Kind(kind) {
  setWindowTitle("Message");
  resize(kDesign_Client_Width, 100);
  Text_Label = new QLabel(this);
  Text_Label->setWordWrap(true);
  Text_Label->move(0, kLabel_Top);
  Button_Panel = new QWidget(this);
  OK_Button = new QPushButton("OK", Button_Panel);
  OK_Button->setGeometry(kOK_Left, kButton_Top, kButton_Width, kButton_Height);
  Help_Button = new QPushButton("&Help", Button_Panel);
  Help_Button->setGeometry(kHelp_Left, kButton_Top, kButton_Width, kButton_Height);
  // An auto-default button becomes the one Enter presses as soon as it has the focus; Help must
  // not.
  Help_Button->setAutoDefault(false);
  // The panel ends as far right of Help as OK starts from the left: 91 + 75 + 8 = 174.
  Button_Panel->resize(Help_Button->x() + Help_Button->width() + OK_Button->x(), kButton_Height);
  OK_Button->setDefault(true);
  connect(OK_Button, &QPushButton::clicked, this, [this] {
    // No_Button is looked at when the click comes, not when the handler is connected, so the same
    // button answers OK or Yes although No is made further down.
    answer_ = No_Button ? RESULT_YES : RESULT_OK;
    accept();
  });
  // The context is read from the form at the click, because it is set later in the constructor.
  // Without one the property is missing and toInt gives 0.
  connect(Help_Button, &QPushButton::clicked, this,
          [this] { Show_Help_Context(property(HELP_CONTEXT_PROPERTY).toInt(), false); });

  // 1. The check box.
  if (!check_text.empty()) {
    Check_Box = new QCheckBox(shown(check_text), this);
    Check_Box->setChecked(ticked);
    // Contexts are counted from the one given: for 100 the form has 100, OK or Yes 101, Help 102,
    // No 103 and the check box 104. Zero leaves them all unset.
    if (help_context != 0) set_help(Check_Box, help_context + 4);
  }
  // 2. Text and caption.
  Text_Label->setText(shown(text));
  setWindowTitle(caption.empty() ? QGuiApplication::applicationDisplayName() : shown(caption));
  // 3. Only an OK box starts with OK as the default button.
  if (kind != BOX_OK) OK_Button->setDefault(false);
  // 4. Yes and No.
  if (yes_no) {
    No_Button = new QPushButton("&No", Button_Panel);
    // No takes the place of Help at 91, and Help moves on by the same step of 83 to 174. The panel
    // then grows to 174 + 75 + 8 = 257. No must be placed before Help moves, as it reads Help's
    // position.
    No_Button->setGeometry(Help_Button->x(), OK_Button->y(), OK_Button->width(), OK_Button->height());
    No_Button->setAutoDefault(false);
    connect(No_Button, &QPushButton::clicked, this, [this] {
      answer_ = RESULT_NO;
      accept();
    });
    Help_Button->move(Help_Button->x() + (Help_Button->x() - OK_Button->x()), Help_Button->y());
    OK_Button->setText("&Yes");
    Button_Panel->resize(Help_Button->x() + Help_Button->width() + OK_Button->x(), Button_Panel->height());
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
    set_help(Help_Button, help_context + 2);
  }
  // 6. The button panel.
  Button_Panel->resize(Button_Panel->width(), OK_Button->height() + 2 * OK_Button->y());
  // 7. The size of the text.
  const QFontMetrics metrics(Text_Label->font());
  const QString blanks = QStringLiteral("    ");
  const QString shown_text = Text_Label->text();
  // Four blanks on either side serve as the margin, so w is the width the text needs on one line
  // with its margins.
  const int w = metrics.horizontalAdvance(blanks + shown_text + blanks);
  Line_Height = metrics.height();
  int t = Line_Height;
  int client_width = width();
  if (client_width < w) {
    const int left = metrics.horizontalAdvance(blanks);
    // With blanks 16 pixels wide the label gets 350 - 32 = 318. A w of 700 then gives 700 / 318 +
    // 1 = 3 lines as the first estimate.
    const int label_width = client_width - 2 * left;
    // Whole lines: the text's width over the label's, and one more. Words wrap where they end,
    // not where the width does, so the text may need more lines than that: then it gets as many
    // whole lines as it takes at this width, and none of it is cut off.
    t = t * (w / label_width + 1);
    const int needed = Text_Label->heightForWidth(label_width);
    // Rounds up to whole lines: 50 pixels needed at a line height of 16 give (50 + 15) / 16 = 4
    // lines, so 64.
    if (needed > t) t = (needed + Line_Height - 1) / Line_Height * Line_Height;
    Text_Label->setGeometry(left, kLabel_Top, label_width, t);
  } else {
    const int label_width = metrics.horizontalAdvance(shown_text);
    // A short text shrinks the box below its design width, but not below the button panel.
    client_width = std::max(w, Button_Panel->width());
    Text_Label->setGeometry((client_width - label_width) / 2, kLabel_Top, label_width, t);
  }
  // 8. The height.
  int total = t + Button_Panel->height() + Text_Label->y();
  if (Check_Box) {
    const int check_height = Check_Box->sizeHint().height();
    total += check_height + 5;
    // The check box sits between text and panel. Since total has already grown by its height and
    // 5, its top comes out 5 pixels below the text.
    Check_Box->setGeometry(5, total - Button_Panel->height() - check_height, client_width - 5, check_height);
  }
  // 9. The button panel at the bottom, centred.
  Button_Panel->move((client_width - Button_Panel->width()) / 2, total - Button_Panel->height());
  setFixedSize(client_width, total);
  // Without a result of its own the box was closed.
  answer_ = 0;
}

// A box closed without a button answers No when there is a No button, and otherwise the kind it
// was made with.
int32_t TMessage_Box_Form::Answer() const {
  if (answer_ != 0) return answer_;
  return No_Button ? RESULT_NO : Kind;
}

bool TMessage_Box_Form::Ticked() const { return Check_Box && Check_Box->isChecked(); }

int32_t TProgram_Message_Box::Show_Message_Box(const std::string& caption, const std::string& text,
                                               int32_t help_context, const std::string& check_text, bool yes_no,
                                               int32_t kind, bool& ticked, int32_t) {
  // No widget may be built without an application object, so this test comes before the form. The
  // flags tell the fallback which buttons there are and whether the second is the default; ticked
  // keeps the caller's value.
  if (QGuiApplication::platformName() == QLatin1String("offscreen") || !QApplication::instance()) {
    uint32_t flags = yes_no ? platform::MB_YESNO : platform::MB_OK;
    if (yes_no && kind == BOX_YES_NO_DEFAULT_NO) flags |= platform::MB_DEFBUTTON2;
    return platform::headless_answer(flags);
  }
  TMessage_Box_Form form(caption, text, help_context, check_text, yes_no, kind, ticked);
  form.exec();
  // Without a check box the caller's value is left as it was.
  if (form.Check_Box) ticked = form.Ticked();
  return form.Answer();
}

}  // namespace app_core
