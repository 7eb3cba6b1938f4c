// The routines on forms and controls: bounds saved and restored (on a screen of 1024 by 768),
// points and parents, copied settings and bitmaps drawn.
#include <gtest/gtest.h>

#include <QPainter>

#include "app_display/control_properties.h"
#include "app_display/control_routines.h"
#include "app_display/system_metrics.h"
#include "controls_test_support.h"
#include "platform/ui/drawing.h"

using namespace display;

TEST(FormRoutines, RestoredBoundsComeBackOntoTheScreen) {
  controls_test::App();
  ASSERT_EQ(System_Metric(SM_CYSCREEN), 768);
  ASSERT_EQ(System_Metric(SM_CXSCREEN), 1024);
  struct Case {
    TForm_Bounds saved;
    QRect restored;
  } cases[] = {
      {{10, 5000, 300, 200}, QRect(10, 0, 300, 200)},    // below the screen
      {{5000, 10, 300, 200}, QRect(0, 10, 300, 200)},    // right of it
      {{10, 768, 300, 200}, QRect(10, 768, 300, 200)},   // at its bottom edge: kept
      {{10, 769, 300, 200}, QRect(10, 0, 300, 200)},
      {{10, -250, 300, 200}, QRect(10, 0, 300, 200)},    // wholly above it
      {{-250, 10, 300, 200}, QRect(-250, 10, 300, 200)}, // partly left of it: kept
      {{-350, 10, 300, 200}, QRect(0, 10, 300, 200)},
      {{100, 120, 640, 480}, QRect(100, 120, 640, 480)},
  };
  for (const Case& c : cases) {
    QWidget form;
    Restore_Form_Bounds(&form, c.saved);
    EXPECT_EQ(QRect(form.pos(), form.size()), c.restored) << c.saved.Left << "," << c.saved.Top;
    EXPECT_EQ(Form_Bounds(&form), (TForm_Bounds{c.restored.x(), c.restored.y(), c.restored.width(),
                                                c.restored.height()}));
  }

  QWidget form;
  form.resize(333, 222);
  Restore_Form_Position(&form, TForm_Bounds{40, 9000, 10, 10});  // the place only
  EXPECT_EQ(QRect(form.pos(), form.size()), QRect(40, 0, 333, 222));
  Restore_Form_Bounds(&form, TForm_Bounds{0, 0, 0, 0});
  EXPECT_TRUE(form.isMinimized());
  EXPECT_EQ(Form_Bounds(&form), (TForm_Bounds{0, 0, 0, 0}));
  Restore_Form_Bounds(&form, TForm_Bounds{-1, -1, -1, -1});
  EXPECT_TRUE(form.isMaximized());
  EXPECT_EQ(Form_Bounds(&form), (TForm_Bounds{-1, -1, -1, -1}));

  // A control that is no form answers its four values.
  auto* child = new QWidget(&form);
  child->setGeometry(5, 6, 70, 80);
  EXPECT_EQ(Form_Bounds(child), (TForm_Bounds{5, 6, 70, 80}));
}

TEST(FormRoutines, PointsAndParents) {
  controls_test::App();
  QWidget form;
  form.setGeometry(100, 100, 300, 200);
  auto* panel = new QWidget(&form);
  panel->setGeometry(20, 20, 200, 150);
  auto* button = new QWidget(panel);
  button->setGeometry(10, 10, 50, 20);
  auto* sibling = new QWidget(&form);
  form.show();

  EXPECT_TRUE(Point_In_Control(panel->mapToGlobal(QPoint(15, 15)), button));
  EXPECT_FALSE(Point_In_Control(panel->mapToGlobal(QPoint(65, 15)), button));
  button->hide();
  EXPECT_FALSE(Point_In_Control(panel->mapToGlobal(QPoint(15, 15)), button));
  EXPECT_FALSE(Point_In_Control(QPoint(0, 0), nullptr));

  EXPECT_TRUE(Is_Child_Of(panel, button));
  EXPECT_TRUE(Is_Child_Of(&form, button));
  EXPECT_FALSE(Is_Child_Of(sibling, button));
  EXPECT_FALSE(Is_Child_Of(button, panel));
  EXPECT_FALSE(Is_Child_Of(nullptr, button));
  EXPECT_FALSE(Is_Child_Of(&form, nullptr));
  QWidget other_form;
  EXPECT_FALSE(Is_Child_Of(&form, &other_form));
}

namespace {

// Notes, while it is destroyed, whether it sees itself as being destroyed.
struct Destruction_Witness : QWidget {
  bool* seen;
  Destruction_Witness(QWidget* parent, bool* flag) : QWidget(parent), seen(flag) {}
  ~Destruction_Witness() override { *seen = Is_Destroying(this); }
};

}  // namespace

TEST(FormRoutines, DestructionAndFormIndex) {
  controls_test::App();
  bool seen = false;
  auto* form = new QWidget;
  auto* panel = new QWidget(form);
  auto* witness = new Destruction_Witness(panel, &seen);
  EXPECT_FALSE(Is_Destroying(witness));
  EXPECT_FALSE(Is_Destroying(nullptr));
  delete form;  // the witness goes with its form
  EXPECT_TRUE(seen);

  QWidget host;

  EXPECT_GE(Form_Index(&host), 0);
  EXPECT_EQ(QApplication::topLevelWidgets().at(Form_Index(&host)), &host);
  EXPECT_EQ(Form_Index(new QWidget(&host)), -1);
  EXPECT_EQ(Form_Index(nullptr), -1);
}

TEST(FormRoutines, CopiedControlProperties) {
  controls_test::App();
  QWidget form;
  auto* source = new QWidget(&form);
  source->setGeometry(11, 12, 130, 40);
  Set_Control_Help_Context(source, 2100);
  source->setFocusPolicy(Qt::StrongFocus);
  source->setEnabled(false);
  source->setToolTip("Next verse");
  Set_Control_Show_Hint(source, true);
  source->hide();
  Set_Control_Align(source, alBottom);
  Set_Control_Tag(source, 77);
  auto* target = new QWidget(&form);
  target->setFocusPolicy(Qt::ClickFocus);
  Copy_Control_Properties(source, target);
  EXPECT_EQ(target->geometry(), QRect(11, 12, 130, 40));
  EXPECT_EQ(Control_Help_Context(target), 2100);
  EXPECT_TRUE(target->focusPolicy() & Qt::TabFocus);
  EXPECT_FALSE(target->isEnabled());
  EXPECT_EQ(target->toolTip(), "Next verse");
  EXPECT_TRUE(Control_Show_Hint(target));
  EXPECT_FALSE(Control_Visible(target));
  EXPECT_EQ(Control_Align(target), alBottom);
  EXPECT_EQ(Control_Tag(target), 77);
}

TEST(FormRoutines, DrawGraphicStretchedOrAtItsSize) {
  controls_test::App();
  platform::ui::GdiHandle red = platform::ui::create_bitmap(4, 3, 0x0000FF);
  for (bool stretch : {false, true}) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      platform::ui::DeviceContext dc(&image);
      Draw_Graphic(dc, red, platform::ui::Rect{5, 5, 15, 15}, stretch);
    }
    QRect covered;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        if (QColor(image.pixel(x, y)) == QColor(Qt::red)) covered |= QRect(x, y, 1, 1);
    EXPECT_EQ(covered, stretch ? QRect(5, 5, 10, 10) : QRect(5, 5, 4, 3)) << stretch;
  }
  platform::ui::delete_object(red);
}
