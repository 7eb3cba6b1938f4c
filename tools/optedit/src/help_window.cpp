// The help window.
#include "help_window.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace optedit {

// Shows HTML topics from a folder in a text browser with its own history. A topic is a file name
// with an optional "#anchor"; Show_Topic splits it, moves the window to the owner that asked and
// loads the page. The browser's signals then keep the Back and Forward buttons and the window
// title in step with the page.
QString Default_Help_Folder() { return QCoreApplication::applicationDirPath() + "/help/optedit"; }

THelp_Window::THelp_Window(QWidget* owner, const QString& folder)
    : QWidget(owner, Qt::Window), folder_(folder) {
  setWindowTitle("OptEdit Help");
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  Contents_Button = new QPushButton("&Contents");
  Back_Button = new QPushButton("&Back");
  Forward_Button = new QPushButton("&Forward");
  for (QPushButton* b : {Contents_Button, Back_Button, Forward_Button}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  layout->addLayout(buttons);
  Browser = new QTextBrowser;
  Browser->setOpenLinks(true);
  Browser->setOpenExternalLinks(false);
  layout->addWidget(Browser);
  resize(640, 560);

  // The browser has no history yet and signals only changes, so both buttons start disabled by
  // hand.
  Back_Button->setEnabled(false);
  Forward_Button->setEnabled(false);
  connect(Contents_Button, &QPushButton::clicked, this,
          [this] { Browser->setSource(QUrl::fromLocalFile(Topic_File(kHelpContents))); });
  connect(Back_Button, &QPushButton::clicked, Browser, &QTextBrowser::backward);
  connect(Forward_Button, &QPushButton::clicked, Browser, &QTextBrowser::forward);
  connect(Browser, &QTextBrowser::backwardAvailable, Back_Button, &QPushButton::setEnabled);
  connect(Browser, &QTextBrowser::forwardAvailable, Forward_Button, &QPushButton::setEnabled);
  connect(Browser, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = Browser->documentTitle();
    setWindowTitle(title.isEmpty() ? QString("OptEdit Help") : "OptEdit Help - " + title);
  });
}

// Drops the anchor, so "import_export.html#overwrite" names the file import_export.html. The main
// window uses this path to check that the topic exists.
QString THelp_Window::Topic_File(const QString& topic) const {
  return folder_ + "/" + topic.section('#', 0, 0);
}

void THelp_Window::Show_Topic(QWidget* over, const QString& topic) {
  // A modal dialog blocks windows that are not its children, so the help window must belong to the
  // one it was opened from. A null owner leaves the present one.
  if (over && parentWidget() != over) {
    // Changing the parent hides the window and may move it, so its place is put back here and
    // show() below makes it visible again.
    const QRect place = geometry();
    setParent(over, Qt::Window);
    setGeometry(place);
  }
  QUrl url = QUrl::fromLocalFile(Topic_File(topic));
  const QString anchor = topic.section('#', 1);
  // The anchor is set apart from the path, because fromLocalFile would take a "#" as part of the
  // file name.
  if (!anchor.isEmpty()) url.setFragment(anchor);
  Browser->setSource(url);
  show();
  raise();
  activateWindow();
}

}  // namespace optedit
