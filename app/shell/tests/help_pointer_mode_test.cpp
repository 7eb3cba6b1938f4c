// The main window's help-pointer mode on Qt's offscreen platform: global command 204 shows the
// help cursor and takes the mouse; the next click shows the clicked control's help context (or
// its nearest parent's) and ends the mode; the sticky help button (205) keeps the mode on over
// clicks until it is released or Esc is pressed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <tuple>
#include <vector>

#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_script/global_commands.h"
#include "app_shell/help_pointer_mode.h"

#include "offscreen_application.h"
namespace {

QApplication& App() { return shell_test::Offscreen_Application(); }

class Help_Pointer : public testing::Test {
 protected:
  void SetUp() override {
    App();
    window = new QWidget();
    window->setObjectName("Main");
    auto* layout = new QVBoxLayout(window);
    panel = new QWidget(window);
    panel->setObjectName("Panel");
    panel->setProperty(app_core::HELP_CONTEXT_PROPERTY, 98);
    auto* inner = new QVBoxLayout(panel);
    plain = new QPushButton("plain", panel);
    plain->setObjectName("Plain");
    inner->addWidget(plain);
    helped = new QPushButton("helped", window);
    helped->setObjectName("Helped");
    helped->setProperty(app_core::HELP_CONTEXT_PROPERTY, 4711);
    layout->addWidget(panel);
    layout->addWidget(helped);
    window->resize(300, 200);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    app_core::Register_Help_Viewer([this](int32_t context, bool popup) {
      shown.push_back(context);
      EXPECT_FALSE(popup);
    });
    app_shell::Start_Help_Pointer_Mode();
    app_core::Set_Main_Window(window);
  }
  void TearDown() override {
    app_shell::Finish_Help_Pointer_Mode();
    app_core::Set_Main_Window(nullptr);
    app_core::Register_Help_Viewer(nullptr);
    delete window;
  }
  void run(int32_t number) {
    app_script::TScript_Cell cell = 0;
    app_script::Execute_Global_Script(number, nullptr, cell);
  }
  bool pointer_shown() const {
    return window->cursor().shape() == Qt::WhatsThisCursor && QWidget::mouseGrabber() == window;
  }

  QWidget* window = nullptr;
  QWidget* panel = nullptr;
  QPushButton *plain = nullptr, *helped = nullptr;
  std::vector<int32_t> shown;
};

TEST_F(Help_Pointer, TheNextClickShowsTheControlsHelpAndEndsTheMode) {
  int clicked = 0;
  QObject::connect(helped, &QPushButton::clicked, [&] { ++clicked; });
  for (const auto& [what, control, context] :
       {std::tuple<const char*, QWidget*, int32_t>{"its own context", helped, 4711},
        std::tuple<const char*, QWidget*, int32_t>{"its panel's context", plain, 98}}) {
    SCOPED_TRACE(what);
    shown.clear();
    run(204);
    EXPECT_TRUE(app_shell::Help_Mode());
    EXPECT_TRUE(pointer_shown());
    // The window has the mouse: the click comes to it at the control's place.
    QTest::mouseClick(window, Qt::LeftButton, {}, control->mapTo(window, control->rect().center()));
    EXPECT_EQ(shown, std::vector<int32_t>{context});
    EXPECT_FALSE(app_shell::Help_Mode());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_NE(window->cursor().shape(), Qt::WhatsThisCursor);
  }
  // A click straight on the control counts the same, and the control itself does not act on it.
  shown.clear();
  run(204);
  QTest::mouseClick(helped, Qt::LeftButton);
  EXPECT_EQ(shown, std::vector<int32_t>{4711});
  EXPECT_EQ(clicked, 0);
  // Out of the mode a click is the control's own again.
  QTest::mouseClick(helped, Qt::LeftButton);
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(Help_Pointer, TheStickyButtonKeepsTheModeUntilReleasedOrEsc) {
  run(205);  // no button ran it: the sticky state turns over, on
  EXPECT_TRUE(app_shell::Sticky_Help());
  EXPECT_TRUE(app_shell::Help_Mode());
  QTest::mouseClick(helped, Qt::LeftButton);
  QTest::mouseClick(plain, Qt::LeftButton);
  EXPECT_EQ(shown, (std::vector<int32_t>{4711, 98}));
  EXPECT_TRUE(app_shell::Help_Mode());
  EXPECT_TRUE(pointer_shown());
  run(205);  // off again
  EXPECT_FALSE(app_shell::Help_Mode());
  run(205);
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_FALSE(app_shell::Sticky_Help());
  EXPECT_FALSE(app_shell::Help_Mode());
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

}  // namespace
