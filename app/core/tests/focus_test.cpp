// Whether a control may take the focus, and the help that the program's windows ask for.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include "app_core/focus.h"
#include "app_core/help.h"

namespace {

// The focus cases each build a form, panel and control, make one change and ask whether the
// control may take the focus; the help test checks that requests reach the registered viewer. Qt
// needs an application object before any widget, so app() makes one on the first call and keeps it
// for the whole run, with static arguments because Qt goes on referring to them. It chooses the
// offscreen platform unless the environment names another, so no display is needed.
QApplication& app() {
  static int argc = 1;
  static char name[] = "app_core_tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

}  // namespace

TEST(Focus, ControlsThatMayTakeTheFocus) {
  app();
  struct Case {
    const char* what;
    std::function<void(QWidget& form, QWidget& panel, QWidget& control)> change;
    bool can_focus;
  } cases[] = {
      {"a control on a shown form", [](QWidget&, QWidget&, QWidget&) {}, true},
      {"the form hidden", [](QWidget& form, QWidget&, QWidget&) { form.hide(); }, false},
      {"the form disabled", [](QWidget& form, QWidget&, QWidget&) { form.setEnabled(false); }, false},
      {"the control hidden", [](QWidget&, QWidget&, QWidget& control) { control.hide(); }, false},
      {"its panel hidden", [](QWidget&, QWidget& panel, QWidget&) { panel.hide(); }, false},
      {"its panel disabled", [](QWidget&, QWidget& panel, QWidget&) { panel.setEnabled(false); }, false},
      {"the control barred", [](QWidget&, QWidget&, QWidget& control) { app_core::Bar_Control(&control); }, false},
  };
  for (const Case& c : cases) {
    QWidget form;
    auto* panel = new QWidget(&form);
    auto* control = new QWidget(panel);
    // Shown only after the children exist: Qt shows existing children with their parent, but one
    // added later would stay hidden.
    form.show();
    c.change(form, *panel, *control);
    EXPECT_EQ(app_core::Can_Focus(control), c.can_focus) << c.what;
  }
  EXPECT_FALSE(app_core::Can_Focus(nullptr));

  // A barred control still passes the plain test.
  QWidget form;
  auto* control = new QWidget(&form);
  form.show();
  app_core::Bar_Control(control);
  EXPECT_TRUE(app_core::Can_Focus_Control(control));
  EXPECT_FALSE(app_core::Can_Focus(control));
  EXPECT_TRUE(app_core::Is_Barred_Control(control));
}

TEST(Help, GoesToTheRegisteredViewer) {
  // An empty function means no viewer, and a request then throws.
  app_core::Register_Help_Viewer({});
  EXPECT_THROW(app_core::Show_Help_Context(5800, true), app_core::ENo_Help_Viewer);
  std::vector<std::pair<int32_t, bool>> shown;
  app_core::Register_Help_Viewer([&](int32_t context, bool popup) { shown.emplace_back(context, popup); });
  app_core::Show_Help_Context(5800, true);
  app_core::Show_Help_Context(27900, false);
  EXPECT_EQ(shown, (std::vector<std::pair<int32_t, bool>>{{5800, true}, {27900, false}}));
  // The viewer refers to the local list, so it must be unregistered before the test returns.
  app_core::Register_Help_Viewer({});
}
