/*
 * Shows word, character and paragraph counts that the caller has already worked out; nothing is
 * counted here. The constructor lays out name and figure labels with each figure at 0, and
 * Set_Figures then overwrites the numbers.
 */
#include "app_dialogs/word_count_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app_core/help.h"
#include "app_display/control_properties.h"
#include "foundation/message_accessors.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

constexpr int32_t WORD_COUNT_HELP_CONTEXT = 27400;

// setAlignment replaces the whole alignment, so the vertical centring is added here; AlignRight
// alone would lose it. The parent owns the label.
QLabel* label(QWidget* parent, const char* name, const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
  auto* made = new QLabel(text, parent);
  made->setObjectName(QString::fromLatin1(name));
  made->setAlignment(alignment | Qt::AlignVCenter);
  return made;
}

}  // namespace

TWord_Count_Form::TWord_Count_Form(QWidget* parent) : app_shell::TDialog(parent) {
  using platform::ui::toolkit_text;
  setObjectName(QStringLiteral("Word_Count_Form"));
  setWindowTitle(toolkit_text(foundation::Msg_Word_Count_1282()));
  display::Set_Control_Help_Context(this, WORD_COUNT_HELP_CONTEXT);
  Label1 = label(this, "Label1", toolkit_text(foundation::Msg_Statistics_1283()));
  Label2 = label(this, "Label2", toolkit_text(foundation::Msg_Words_1284()));
  Label3 = label(this, "Label3", QStringLiteral("Characters (no spaces)"));
  Label4 = label(this, "Label4", toolkit_text(foundation::Msg_Characters_With_Spaces_1286()));
  Label5 = label(this, "Label5", toolkit_text(foundation::Msg_Paragraphs_1287()));
  Words = label(this, "Words", QStringLiteral("0"), Qt::AlignRight);
  Chars = label(this, "Chars", QStringLiteral("0"), Qt::AlignRight);
  Chars_With_Spaces = label(this, "Chars_With_Spaces", QStringLiteral("0"), Qt::AlignRight);
  Paragraphs = label(this, "Paragraphs", QStringLiteral("0"), Qt::AlignRight);
  OK_Button = new QPushButton(toolkit_text(foundation::Msg_OK_144()), this);
  OK_Button->setObjectName(QStringLiteral("OK_Button"));
  OK_Button->setDefault(true);
  Help_Button = new QPushButton(toolkit_text(foundation::Msg_Help_138()), this);
  Help_Button->setObjectName(QStringLiteral("Help_Button"));

  auto* figures = new QGridLayout;
  // Column 0 stays empty and serves as an indent under the heading. Names go in column 1 and
  // figures in column 2, whose minimum width keeps short numbers from narrowing it.
  figures->setColumnMinimumWidth(0, 16);
  figures->setColumnMinimumWidth(2, 60);
  figures->setHorizontalSpacing(24);
  const std::pair<QLabel*, QLabel*> rows[] = {{Label2, Words}, {Label3, Chars}, {Label4, Chars_With_Spaces},
                                              {Label5, Paragraphs}};
  int32_t row = 0;
  // Each pair fills one row, so a further figure needs its two labels and one more entry in the
  // table.
  for (const auto& [name, figure] : rows) {
    figures->addWidget(name, row, 1);
    figures->addWidget(figure, row, 2);
    ++row;
  }
  auto* buttons = new QHBoxLayout;
  // The stretch takes up the spare width and pushes both buttons to the right.
  buttons->addStretch(1);
  buttons->addWidget(OK_Button);
  buttons->addWidget(Help_Button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addLayout(figures);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  connect(OK_Button, &QPushButton::clicked, this, [this] { done(app_shell::mrOk); });
  connect(Help_Button, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(WORD_COUNT_HELP_CONTEXT, false); });
  // Done last, since the size hint comes from the finished layout.
  resize(sizeHint());
}

// The figures are shown as given, without a check against each other. For the text "a b" the
// labels call for 2 words, 2 characters, 3 with spaces and 1 paragraph.
void TWord_Count_Form::Set_Figures(int32_t words, int32_t characters, int32_t characters_with_spaces,
                                   int32_t paragraphs) {
  Words->setNum(words);
  Chars->setNum(characters);
  Chars_With_Spaces->setNum(characters_with_spaces);
  Paragraphs->setNum(paragraphs);
}

}  // namespace app_dialogs
