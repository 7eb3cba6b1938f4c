#include "app_shell/credits_form.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app_shell/small_dialogs.h"
#include "foundation/message_log.h"
#include "platform/paths.h"

namespace app_shell {

namespace {

constexpr int32_t TICK_MS = 40;
constexpr int32_t LINE_GAP = 26;
// A line above this top comes back this far below the panel's bottom.
constexpr int32_t RISEN = -150;
constexpr int32_t REENTRY = 150;

// The credit lines: who made the program, in the order they scroll past.
const char* const CREDIT_LINES[] = {
    "Veldaro",
    "",
    "Reading and display",
    "The Larkmoor text team",
    "",
    "Search and indexes",
    "The Larkmoor engine team",
    "",
    "Reference works",
    "Editors and proofreaders of the Larkmoor library",
    "",
    "Testing",
    "Readers who sent word of what went wrong",
    "",
    "Thanks to all who read with us",
};

TCredits_Tune_Player& tune_player() {
  static TCredits_Tune_Player player;
  return player;
}

}  // namespace

void Set_Credits_Tune_Player(TCredits_Tune_Player player) { tune_player() = std::move(player); }

TEaster_Egg_Form::TEaster_Egg_Form(QWidget* parent) : TDialog(parent) {
  setObjectName(QStringLiteral("Easter_Egg_Form"));
  setWindowTitle(QStringLiteral("Veldaro"));
  Heading = new QLabel(QString::fromLatin1(Product_Title().c_str()), this);
  Heading->setObjectName(QStringLiteral("Heading"));
  Heading->setAlignment(Qt::AlignCenter);
  QFont bold = Heading->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  Heading->setFont(bold);
  Credits = new QLabel(QStringLiteral("To the readers of the Word, with gratitude"), this);
  Credits->setObjectName(QStringLiteral("Credits"));
  Credits->setAlignment(Qt::AlignCenter);
  People = new QWidget(this);
  People->setObjectName(QStringLiteral("People"));
  // Qt paints every widget through a back buffer: the scrolling lines do not flicker.
  People->setAutoFillBackground(true);
  People->installEventFilter(this);
  People->setMinimumSize(360, 220);
  int32_t top = 0;
  for (const char* text : CREDIT_LINES) {
    auto* line = new QLabel(QString::fromLatin1(text), People);
    line->adjustSize();
    line->move(0, top);
    top += LINE_GAP;
    Lines.push_back(line);
  }
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrOk); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Heading);
  layout->addWidget(Credits);
  layout->addWidget(People, 1);
  layout->addLayout(buttons);

  // The tune of the Windows folder, when there is one, plays while the form is open; a tune that
  // cannot be played is written to the message log and the form goes on without it.
  const std::string tune = platform::resolve_path(platform::windows_dir() + "/Media/Passport.mid");
  if (QFile::exists(QString::fromStdString(tune))) {
    std::string failure = "no MIDI player";
    if (tune_player()) Tune = tune_player()(tune, failure);
    foundation::Log_Message("Credits: " + tune + (Tune ? " playing" : " not played: " + failure), foundation::LOG_Other);
    foundation::Log_Outdent();
  }
  Timer = new QTimer(this);
  Timer->setInterval(TICK_MS);
  connect(Timer, &QTimer::timeout, this, [this] { Tick(); });
  Timer->start();
}

void TEaster_Egg_Form::Tick() {
  for (QLabel* line : Lines) {
    int32_t top = line->y() - 1;
    if (top < RISEN) top = People->height() + REENTRY;
    line->move(line->x(), top);
  }
}

bool TEaster_Egg_Form::eventFilter(QObject* watched, QEvent* event) {
  if (watched == People && event->type() == QEvent::Resize) centre_lines();
  return TDialog::eventFilter(watched, event);
}

std::function<void(TEaster_Egg_Form&)>& Credits_Form_Watcher() {
  static std::function<void(TEaster_Egg_Form&)> watcher;
  return watcher;
}

void TEaster_Egg_Form::centre_lines() {
  for (QLabel* line : Lines) line->move((People->width() - line->width()) / 2, line->y());
}

}  // namespace app_shell
