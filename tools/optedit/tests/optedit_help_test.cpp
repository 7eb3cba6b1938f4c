// optedit's help: F1 and the dialogs' Help buttons open the help topics in the help window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>

#include "main_form.h"
#include "optedit_harness.h"
#include "platform/test_support.h"

using namespace optedit;
using opteditest::Script;

namespace {

// A main window on a store of its own, shown and active, with the help topics of the build.
struct Help_Window_Test {
  platform::TempRoot root;
  Script script;
  std::unique_ptr<TMain_Form> form;

  explicit Help_Window_Test(const QString& help_folder = OPTEDIT_HELP_DIR) {
    opteditest::App();
    form = std::make_unique<TMain_Form>(script, QStringList{QString::fromStdString(root.native("test.dat"))},
                                        help_folder);
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  QTextBrowser* browser() { return form->Help_Window->Browser; }
  QString shown_file() { return browser()->source().fileName(); }
};

QString read_text(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TEST(OpteditHelp, F1OpensTheContents) {
  Help_Window_Test t;
  THelp_Window* help = t.form->Help_Window;
  EXPECT_FALSE(help->isVisible());
  QTest::keyClick(t.form.get(), Qt::Key_F1);
  ASSERT_TRUE(help->isVisible());
  EXPECT_TRUE(t.script.messages.isEmpty()) << t.script.messages.join("\n").toStdString();
  EXPECT_EQ(t.shown_file(), "index.html");
  EXPECT_EQ(help->windowTitle(), "OptEdit Help - Contents");
  EXPECT_TRUE(t.browser()->toPlainText().contains("Contents"));
  std::filesystem::create_directories(OPTEDIT_OUTPUT_DIR);
  EXPECT_TRUE(help->grab().save(OPTEDIT_OUTPUT_DIR "/help_window.png"));

  // A link followed, then Back and Contents.
  t.browser()->setSource(QUrl("find.html"));
  EXPECT_EQ(t.shown_file(), "find.html");
  EXPECT_TRUE(t.browser()->toPlainText().contains("Match whole string"));
  ASSERT_TRUE(help->Back_Button->isEnabled());
  QTest::mouseClick(help->Back_Button, Qt::LeftButton);
  EXPECT_EQ(t.shown_file(), "index.html");
  t.browser()->setSource(QUrl("alarms.html"));
  QTest::mouseClick(help->Contents_Button, Qt::LeftButton);
  EXPECT_EQ(t.shown_file(), "index.html");
}

TEST(OpteditHelp, WithoutTheHelpTopicsF1SaysSo) {
  platform::TempRoot elsewhere;
  Help_Window_Test t(QString::fromStdString(elsewhere.native("no-help")));
  QTest::keyClick(t.form.get(), Qt::Key_F1);
  EXPECT_FALSE(t.form->Help_Window->isVisible());
  ASSERT_EQ(t.script.messages.size(), 1);
  EXPECT_EQ(t.script.messages[0],
            "Help not available: " + QString::fromStdString(elsewhere.native("no-help/index.html")));
}

// Each dialog's Help button opens the dialog's topic. The help window belongs to the dialog, so
// it takes clicks while the dialog is modal.
TEST(OpteditHelp, EachDialogsHelpButtonOpensItsTopic) {
  Help_Window_Test t;
  TMain_Form& f = *t.form;
  struct Case {
    QDialog* dialog;
    QPushButton* help;
    const char* file;
    const char* anchor;
    const char* text;  // a phrase of the topic
  } cases[] = {
      {f.New_Value_Dialog, f.New_Value_Dialog->Help_Button, "new_value.html", "", "How each type is stored"},
      {f.Find_Dialog, f.Find_Dialog->Help_Button, "find.html", "", "Match whole string"},
      {f.Alarm_Form, f.Alarm_Form->Help_Button, "alarms.html", "", "No alarms currently set for key"},
      {f.Overwrite_Dialog, f.Overwrite_Dialog->Help_Button, "import_export.html", "overwrite",
       "Do you want to replace it?"},
  };
  for (const Case& c : cases) {
    c.dialog->setWindowModality(Qt::ApplicationModal);
    c.dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.dialog));
    QTest::mouseClick(c.help, Qt::LeftButton);
    THelp_Window* help = f.Help_Window;
    EXPECT_TRUE(help->isVisible()) << c.file;
    EXPECT_EQ(help->parentWidget(), c.dialog) << c.file;
    EXPECT_EQ(t.shown_file(), c.file);
    EXPECT_EQ(t.browser()->source().fragment(), c.anchor);
    EXPECT_TRUE(t.browser()->toPlainText().contains(c.text)) << c.file;
    QTest::mouseClick(help->Contents_Button, Qt::LeftButton);
    EXPECT_EQ(t.shown_file(), "index.html") << "blocked beside " << c.file;
    c.dialog->hide();
    c.dialog->setWindowModality(Qt::NonModal);
  }
  // F1 in the main window (clicked active again) takes the help window back.
  QApplication::setActiveWindow(&f);
  QTest::keyClick(&f, Qt::Key_F1);
  EXPECT_EQ(f.Help_Window->parentWidget(), &f);
  EXPECT_TRUE(f.Help_Window->isVisible());
}

// Every link of every topic leads to a topic that is installed, and an anchor to a place in it.
TEST(OpteditHelp, EveryLinkLeadsToATopic) {
  const QDir folder(OPTEDIT_HELP_DIR);
  const QStringList topics = folder.entryList({"*.html"}, QDir::Files);
  ASSERT_GE(topics.size(), 7);
  const QRegularExpression link("href=\"([^\"]*)\"");
  int links = 0;
  for (const QString& topic : topics) {
    const QString text = read_text(folder.filePath(topic));
    EXPECT_TRUE(text.contains("<title>")) << topic.toStdString();
    for (auto it = link.globalMatch(text); it.hasNext();) {
      const QString target = it.next().captured(1);
      const QString file = target.section('#', 0, 0).isEmpty() ? topic : target.section('#', 0, 0);
      const QString anchor = target.section('#', 1);
      ++links;
      ASSERT_TRUE(topics.contains(file)) << topic.toStdString() << " -> " << target.toStdString();
      if (!anchor.isEmpty()) {
        EXPECT_TRUE(read_text(folder.filePath(file)).contains("name=\"" + anchor + "\""))
            << topic.toStdString() << " -> " << target.toStdString();
      }
    }
  }
  EXPECT_GT(links, topics.size());
}
