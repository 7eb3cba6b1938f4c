// The credits form, opened from the about box by OK with Ctrl, Shift and Alt held, on Qt's
// offscreen platform over a configuration store of its own; its picture goes to the build
// folder's tests/dialogs.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>

#include "app_shell/credits_form.h"
#include "app_shell/pane_parts.h"
#include "app_shell/small_dialogs.h"
#include "dialog_fixture.h"

namespace {

using app_shell::TEaster_Egg_Form;

class Credits : public dialog_test::Store_Test {
 protected:
  void SetUp() override {
    Store_Test::SetUp();
    app_shell::Start_Pane_Parts();
  }
  void TearDown() override {
    app_shell::Credits_Form_Watcher() = nullptr;
    app_shell::Finish_Pane_Parts();
    Store_Test::TearDown();
  }
};

// OK with the three keys held shows the credits modally over the about box, which stays open when
// they close; a plain OK then closes the box.
TEST_F(Credits, OkWithCtrlShiftAltShowsThemOverTheAboutBox) {
  app_shell::TAbout_Box box;
  box.show();
  bool shown = false;
  std::string heading, caption;
  app_shell::Credits_Form_Watcher() = [&](TEaster_Egg_Form& form) {
    shown = form.isVisible() && form.isModal();
    heading = form.Heading->text().toStdString();
    caption = form.windowTitle().toStdString();
    EXPECT_TRUE(form.Timer->isActive());
    EXPECT_EQ(form.Timer->interval(), 40);
    EXPECT_TRUE(dialog_test::Save_Dialog_Picture(form, "about_credits"));
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
  };
  QTest::mouseClick(box.OK_Button, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_TRUE(shown);
  EXPECT_EQ(heading, app_shell::Product_Title());
  EXPECT_EQ(caption, "Veldaro");
  EXPECT_TRUE(box.isVisible());
  QTest::mouseClick(box.OK_Button, Qt::LeftButton);
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(box.result(), app_shell::mrOk);
}

// Each tick moves every line one pixel up; a line that rises above -150 comes back 150 below the
// panel's bottom.
TEST_F(Credits, LinesScrollUpAndComeBackBelowThePanel) {
  TEaster_Egg_Form form;
  form.Timer->stop();
  form.show();
  ASSERT_GE(form.Lines.size(), 3u);
  const int32_t bottom = form.People->height();
  struct Case {
    int32_t top, after;
  } cases[] = {{40, 39}, {0, -1}, {-149, -150}, {-150, bottom + 150}, {bottom + 150, bottom + 149}};
  for (const Case& c : cases) {
    QLabel* line = form.Lines[0];
    line->move(line->x(), c.top);
    const int32_t second = form.Lines[1]->y();
    form.Tick();
    EXPECT_EQ(line->y(), c.after) << c.top;
    EXPECT_EQ(form.Lines[1]->y(), second - 1) << c.top;
  }
}

// Resizing the form keeps every line centred in the panel.
TEST_F(Credits, LinesStayCentredWhenTheFormIsResized) {
  TEaster_Egg_Form form;
  form.Timer->stop();
  form.show();
  for (int32_t width : {420, 640}) {
    form.resize(width, form.height());
    QTest::qWait(0);
    ASSERT_GE(form.People->width(), width - 40);
    for (QLabel* line : form.Lines)
      EXPECT_LE(std::abs(line->x() - (form.People->width() - line->width()) / 2), 1) << line->text().toStdString();
  }
}

}  // namespace
