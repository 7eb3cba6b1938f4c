/*
 * Takes a text answer from the user in a memo above a panel with OK, Cancel and Help. The caller
 * sets title and text with Start and reads the text back with Answer. The result code tells how
 * the form ended: mrOk, mrCancel, or mrAbort for a plain Escape. An event filter on the memo and
 * the panel catches Escape and the panel's size changes, and each size change places the buttons
 * anew.
 */
#include "app_dialogs/qa_form.h"

#include <QFont>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_display/control_properties.h"
#include "foundation/message_accessors.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

constexpr int32_t QA_HELP_CONTEXT = 27100;
constexpr int32_t BUTTON_PANEL_HEIGHT = 41;

}  // namespace

// In a wide panel the outer buttons keep 12 pixels from the edges and the middle one is centred:
// panel 360 with widths of 75 gives 12, 142 and 273. Below the sum plus 24, equal gaps are used:
// panel 237 leaves 12 over, so the gap is 3 and the lefts are 3, 81 and 159.
std::array<int32_t, 3> QA_Button_Lefts(int32_t panel_width, const std::array<int32_t, 3>& widths) {
  const int64_t sum = int64_t(widths[0]) + widths[1] + widths[2];
  if (panel_width >= sum + 24)
    return {12, (panel_width - widths[1]) / 2, panel_width - 12 - widths[2]};
  // The minimum of 1 keeps the gap from going negative: a panel narrower than its buttons gets gap
  // 0, and the row runs past the right edge.
  const int32_t gap = int32_t(std::max<int64_t>(1, panel_width - sum) / 4);
  const int32_t cancel = gap + widths[0] + gap;
  return {gap, cancel, cancel + widths[1] + gap};
}

TQA_Form::TQA_Form(QWidget* parent) : app_shell::TDialog(parent) {
  using platform::ui::toolkit_text;
  setObjectName(QStringLiteral("QA_Form"));
  display::Set_Control_Help_Context(this, QA_HELP_CONTEXT);
  // Without a remembered place the form keeps the left edge it is given and is centred only
  // vertically.
  Keep_Left = true;
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  QFont large = Memo->font();
  large.setPointSize(14);
  Memo->setFont(large);
  Memo->installEventFilter(this);
  Button_Panel = new QWidget(this);
  Button_Panel->setObjectName(QStringLiteral("Button_Panel"));
  Button_Panel->setFixedHeight(BUTTON_PANEL_HEIGHT);
  // The buttons are in no layout; the panel's resize event, caught by this filter, is what places
  // them.
  Button_Panel->installEventFilter(this);
  const auto button = [this](const char* name, const std::string& caption) {
    auto* made = new QPushButton(toolkit_text(caption), Button_Panel);
    made->setObjectName(QString::fromLatin1(name));
    made->resize(75, 25);
    return made;
  };
  OK_Button = button("OK_Button", foundation::Msg_OK_145());
  Cancel_Button = button("Cancel_Button", foundation::Msg_Cancel_128());
  Help_Button = button("Help_Button", foundation::Msg_Help_138());
  OK_Button->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Memo, 1);
  layout->addWidget(Button_Panel);
  connect(OK_Button, &QPushButton::clicked, this, [this] { done(app_shell::mrOk); });
  connect(Cancel_Button, &QPushButton::clicked, this, [this] { done(app_shell::mrCancel); });
  connect(Help_Button, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(QA_HELP_CONTEXT, false); });
  resize(360, 280);
}

// Replaces any earlier text, so the same form can be started again with another question.
void TQA_Form::Start(const QString& caption, const QString& answer) {
  setWindowTitle(caption);
  Memo->setPlainText(answer);
  Memo->setFocus();
}

QString TQA_Form::Answer() const { return Memo->toPlainText(); }

// QRect::right() is the last pixel inside, hence the 1 added. A main frame from 0 to 999 with 984
// inside and a form 360 wide gives 1000 - 360 - 16 = 624. A form already visible is not moved.
void TQA_Form::setVisible(bool visible) {
  // The main window's right edge less the form's width, before the base places the form. The
  // form's frame is not known before it shows: it is taken to be as wide as the main window's.
  if (visible && !isVisible())
    if (QWidget* main = app_core::Main_Window(); main && main != this)
      move(main->frameGeometry().right() + 1 - width() - (main->frameGeometry().width() - main->width()), y());
  app_shell::TDialog::setVisible(visible);
}

bool TQA_Form::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Button_Panel && event->type() == QEvent::Resize) lay_out_buttons();
  // The form sees the memo's keys first: Escape there closes the form as well.
  if (watched == Memo && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
      done(app_shell::mrAbort);
      // Returning true keeps the key from the memo once the form is done.
      return true;
    }
  }
  return app_shell::TDialog::eventFilter(watched, event);
}

// Covers Escape when the focus is outside the memo, such as on a button, so that it gives mrAbort
// there too.
void TQA_Form::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    done(app_shell::mrAbort);
    return;
  }
  app_shell::TDialog::keyPressEvent(event);
}

void TQA_Form::lay_out_buttons() {
  const std::array<QPushButton*, 3> row = {OK_Button, Cancel_Button, Help_Button};
  const std::array<int32_t, 3> lefts =
      QA_Button_Lefts(Button_Panel->width(), {row[0]->width(), row[1]->width(), row[2]->width()});
  for (size_t i = 0; i < row.size(); ++i) row[i]->move(lefts[i], 8);
}

}  // namespace app_dialogs
