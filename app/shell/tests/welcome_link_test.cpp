// What becomes of the welcome page's links: the program's navigation command sees each first and
// may take it; then web links go to the desktop's browser, pages beside the welcome page are
// shown, and everything else is refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <fstream>

#include "app_script/execute_script.h"
#include "app_script/script_control.h"
#include "app_shell/main_form.h"
#include "app_shell/script_stack.h"
#include "platform/test_support.h"

namespace {

using app_shell::TWelcome_Link;

// Builds the one QApplication on the first call and hands the same object back on later calls,
// since Qt allows a single instance per process. It is never deleted.
QApplication& Application() {
  // QApplication keeps references to argc and argv, so they must live as long as it does; locals
  // on the stack would dangle.
  static int argc = 1;
  static char name[] = "app_shell_script_tests";
  static char* argv[] = {name, nullptr};
  // Qt reads this variable while constructing the application, so it has to be set first; a
  // non-empty value from the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

// The global navigation command: it clears the link's text when told to take it, else leaves it.
struct Tnavigation final : app_script::TScript_Executor {
  void Execute(int32_t number, app_script::TScript_Control*, app_script::TScript_Cell& cell) override {
    seen.push_back(number);
    // A nonzero cell carries the address of the link's text. The text is copied here, before the
    // cell may be cleared below, so the later checks don't depend on that pointer.
    if (cell) texts.push_back(reinterpret_cast<const char*>(cell));
    if (take) cell = 0;
  }
  bool take = false;
  std::vector<int32_t> seen;
  std::vector<std::string> texts;
};

TEST(Welcome_Link, TheCommandFirstThenOnlyWebLinksAndPagesBesideTheWelcomePage) {
  Application();
  platform::TempRoot root;
  const std::string folder = root.native("bin"), elsewhere = root.native("elsewhere");
  QDir().mkpath(QString::fromStdString(folder));
  QDir().mkpath(QString::fromStdString(elsewhere));
  // secret.html really exists, so its refusal comes from its folder, while missing.html is left
  // out to cover a page that isn't there.
  for (const std::string& file : {folder + "/VLDR.HTML", folder + "/VLDR1.HTML", elsewhere + "/secret.html"})
    std::ofstream(file) << "<html></html>";
  const QUrl page = QUrl::fromLocalFile(QString::fromStdString(folder + "/VLDR.HTML"));

  app_shell::Start_Script_Stack();
  Tnavigation navigation;
  // The registration holds the address of a local object, so it is undone at the end of the test,
  // before navigation goes out of scope.
  app_script::Set_Script_Executor(app_script::GLOBAL_CATEGORY, &navigation);
  app_script::TScript_Control control;
  struct Tcase {
    bool take;
    QString link;
    TWelcome_Link action;
  } cases[] = {
      {true, "https://www.crosswire.org/", TWelcome_Link::Taken},
      {true, "VLDR1.HTML", TWelcome_Link::Taken},
      {false, "https://www.crosswire.org/sword/", TWelcome_Link::Desktop_Browser},
      {false, "HTTP://example.org", TWelcome_Link::Desktop_Browser},
      {false, "VLDR1.HTML", TWelcome_Link::Local_Page},
      {false, QUrl::fromLocalFile(QString::fromStdString(folder + "/VLDR1.HTML")).toString(), TWelcome_Link::Local_Page},
      {false, "missing.html", TWelcome_Link::Refused},
      {false, "../elsewhere/secret.html", TWelcome_Link::Refused},
      {false, QUrl::fromLocalFile(QString::fromStdString(elsewhere + "/secret.html")).toString(), TWelcome_Link::Refused},
      {false, "ftp://example.org/file", TWelcome_Link::Refused},
      {false, "javascript:alert(1)", TWelcome_Link::Refused},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.link.toStdString());
    // One executor serves every row, so its flag and records are reset before each call.
    navigation.take = c.take;
    navigation.seen.clear();
    navigation.texts.clear();
    QUrl target;
    EXPECT_EQ(app_shell::Welcome_Link_Action(&control, QUrl(c.link), page, target), c.action);
    // Exactly one call with number 144 is expected for every row, including the refused links.
    EXPECT_EQ(navigation.seen, std::vector<int32_t>{144});
    EXPECT_EQ(navigation.texts, std::vector<std::string>{QUrl(c.link).toString().toStdString()});
    if (c.action == TWelcome_Link::Local_Page) EXPECT_EQ(target.toLocalFile().toStdString(), folder + "/VLDR1.HTML");
  }
  app_script::Set_Script_Executor(app_script::GLOBAL_CATEGORY, nullptr);
  app_shell::Finish_Script_Stack();
}

}  // namespace
