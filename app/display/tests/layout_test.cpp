// The constraint layout: where the solver puts controls on a 400 by 300 layout, the failures it
// reports, and a picture of a layout of five tied controls (build/tests/controls_output).
#include <gtest/gtest.h>

#include <QLabel>
#include <functional>
#include <memory>
#include <vector>

#include "app_display/control_properties.h"
#include "app_display/layout.h"
#include "controls_test_support.h"
#include "platform/msgbox.h"

using namespace display;

namespace {

// A layout of 400 by 300 with three children: "A" at (10, 20) 75 by 30, "B" at (10, 200) 80 by
// 25 and "C" at (30, 40) 60 by 20.
struct Board {
  // Qt needs the application object before the first widget is made. Members are constructed in
  // declaration order, so this one must stay above layout.
  struct App_Ready {
    App_Ready() { controls_test::App(); }
  } app_ready;
  // The layout is the Qt parent of a, b and c and deletes them with itself; the three pointers own
  // nothing, and a is left dangling once a test deletes that control.
  TLayout layout;
  QWidget* a;
  QWidget* b;
  QWidget* c;
  Board() {
    layout.resize(400, 300);
    a = child("A", QRect(10, 20, 75, 30));
    b = child("B", QRect(10, 200, 80, 25));
    c = child("C", QRect(30, 40, 60, 20));
  }
  QWidget* child(const char* name, QRect bounds) {
    auto* w = new QWidget(&layout);
    // The solver's messages name a control by its object name, as in "Too many X constraints for
    // C".
    w->setObjectName(name);
    w->setGeometry(bounds);
    return w;
  }
};

// Captures the error boxes that event handlers show.
struct Error_Boxes {
  // The handler lambda captures nothing, so the texts live in a static list that all instances
  // share; the constructor empties it, which keeps one test's boxes out of the next.
  static std::vector<std::string>& shown() {
    static std::vector<std::string> texts;
    return texts;
  }
  platform::MessageBoxHandler previous;
  Error_Boxes() {
    shown().clear();
    previous = platform::set_message_box_handler([](const char* text, const char*, uint32_t) {
      shown().push_back(text);
      // Answering OK at once keeps the test from waiting for someone to press a button.
      return int(platform::IDOK);
    });
  }
  // Puts back the handler found at construction, so nested instances must end in reverse order, as
  // scopes ensure.
  ~Error_Boxes() { platform::set_message_box_handler(previous); }
};

}  // namespace

// Each case ties controls on a fresh board, runs the solver once and compares one control's whole
// rectangle, so the edges left untied are checked as well. The board is never shown, yet its
// controls are placed as visible ones; only an explicit hide() makes one count as invisible.
TEST(Layout, PlacesControlsByTheirConstraints) {
  struct Case {
    const char* what;
    std::function<QWidget*(Board&)> tie;  // answers the control to look at
    QRect expected;
  } cases[] = {
      {"left and right tied to the layout fill its width",
       [](Board& s) {
         s.layout.Add_Constraint(s.c, Edge_Left, 0, Edge_Left, nullptr, Relation_Offset);
         s.layout.Add_Constraint(s.c, Edge_Right, 0, Edge_Right, nullptr, Relation_Offset);
         return s.c;
       },
       QRect(0, 40, 400, 20)},
      {"the same inside a border of 3",
       [](Board& s) {
         // The border shrinks the area that the layout's edges stand for to 3..397 by 3..297. The
         // width becomes 397 - 3 = 394, and the bottom at 297 less the kept height of 20 gives top
         // 277.
         s.layout.Set_Border_Width(3);
         s.layout.Add_Constraint(s.c, Edge_Left, 0, Edge_Left, nullptr, Relation_Offset);
         s.layout.Add_Constraint(s.c, Edge_Right, 0, Edge_Right, nullptr, Relation_Offset);
         s.layout.Add_Constraint(s.c, Edge_Bottom, 0, Edge_Bottom, nullptr, Relation_Offset);
         return s.c;
       },
       QRect(3, 277, 394, 20)},
      {"top 4 below another control's bottom keeps the height",
       [](Board& s) {
         // A's bottom is 20 + 30 = 50, so B's top is 54. Edges are position plus size here;
         // QRect::bottom() would answer 49.
         s.layout.Add_Constraint(s.b, Edge_Top, 4, Edge_Bottom, s.a, Relation_Offset);
         return s.b;
       },
       QRect(10, 54, 80, 25)},
      {"width at 50 percent of the layout's is half of it",
       [](Board& s) {
         s.layout.Add_Constraint(s.c, Edge_Width, 50, Edge_Width, nullptr, Relation_Percent);
         return s.c;
       },
       QRect(30, 40, 200, 20)},
      {"50 percent of an odd width is rounded toward zero",
       [](Board& s) {
         // Half of A's 75 is 37.5, cut to 37.
         s.layout.Add_Constraint(s.c, Edge_Width, 50, Edge_Width, s.a, Relation_Percent);
         return s.c;
       },
       QRect(30, 40, 37, 20)},
      {"-50 percent of it is rounded toward zero too",
       [](Board& s) {
         // An edge may follow a different kind of edge: here Left takes its value from a width.
         // -37.5 becomes -37, where rounding down would give -38.
         s.layout.Add_Constraint(s.c, Edge_Left, -50, Edge_Width, s.a, Relation_Percent);
         return s.c;
       },
       QRect(-37, 40, 60, 20)},
      {"a right edge 10 less than the layout's keeps the width",
       [](Board& s) {
         // Less subtracts the value: the right edge is 400 - 10 = 390, and the kept width of 60
         // puts the left at 330.
         s.layout.Add_Constraint(s.c, Edge_Right, 10, Edge_Right, nullptr, Relation_Less);
         return s.c;
       },
       QRect(330, 40, 60, 20)},
      {"an absolute left edge",
       [](Board& s) {
         s.layout.Add_Constraint(s.c, Edge_Left, 25, Edge_Left, nullptr, Relation_Absolute);
         return s.c;
       },
       QRect(25, 40, 60, 20)},
      {"centred on the layout, keeping an even width",
       [](Board& s) {
         // The layout's centre is (200, 150); half of 60 by 20 taken off gives (170, 140).
         s.layout.Add_Constraint(s.c, Edge_X_Center, 0, Edge_X_Center, nullptr, Relation_Plus);
         s.layout.Add_Constraint(s.c, Edge_Y_Center, 0, Edge_Y_Center, nullptr, Relation_Plus);
         return s.c;
       },
       QRect(170, 140, 60, 20)},
      {"an invisible control is placed by its left and top only",
       [](Board& s) {
         // Left and top give (10, 15). The tie on the right edge is passed over, so the width
         // stays 60 instead of growing to 380.
         s.c->hide();
         s.layout.Add_Constraint(s.c, Edge_Left, 10, Edge_Left, nullptr, Relation_Offset);
         s.layout.Add_Constraint(s.c, Edge_Right, -10, Edge_Right, nullptr, Relation_Offset);
         s.layout.Add_Constraint(s.c, Edge_Top, 15, Edge_Top, nullptr, Relation_Offset);
         return s.c;
       },
       QRect(10, 15, 60, 20)},
      {"and like a visible one when the layout ignores visibility",
       [](Board& s) {
         // Now the right edge counts too: 400 - 10 = 390, less the left of 10, makes the width
         // 380.
         s.layout.IgnoreVisibility = true;
         s.c->hide();
         s.layout.Add_Constraint(s.c, Edge_Left, 10, Edge_Left, nullptr, Relation_Offset);
         s.layout.Add_Constraint(s.c, Edge_Right, -10, Edge_Right, nullptr, Relation_Offset);
         s.layout.Add_Constraint(s.c, Edge_Top, 15, Edge_Top, nullptr, Relation_Offset);
         return s.c;
       },
       QRect(10, 15, 380, 20)},
      {"a chain: C right of B, B below A, A tied to the layout's right",
       [](Board& s) {
         // The ties are added in the reverse of the order they depend on each other, so the solver
         // has to work out B before C and A before B. B's top is 50 + 4 = 54 and its right edge 10
         // + 80 = 90, which puts C at (94, 54).
         s.layout.Add_Constraint(s.c, Edge_Left, 4, Edge_Right, s.b, Relation_Offset);
         s.layout.Add_Constraint(s.c, Edge_Top, 0, Edge_Top, s.b, Relation_Offset);
         s.layout.Add_Constraint(s.b, Edge_Top, 4, Edge_Bottom, s.a, Relation_Offset);
         s.layout.Add_Constraint(s.a, Edge_Right, 0, Edge_Right, nullptr, Relation_Offset);
         return s.c;
       },
       QRect(94, 54, 60, 20)},
  };
  for (const Case& c : cases) {
    Board board;
    QWidget* control = c.tie(board);
    board.layout.Align_Controls();
    EXPECT_EQ(control->geometry(), c.expected) << c.what;
  }
}

// Conflicts surface at two moments: a second constraint on the same edge is refused by
// Add_Constraint, while too many constraints on one axis or an unknown relation are reported only
// when the solver runs.
TEST(Layout, RefusesConflictingConstraints) {
  {
    Board board;
    board.layout.Add_Constraint(board.c, Edge_Left, 0, Edge_Left, nullptr, Relation_Offset);
    try {
      board.layout.Add_Constraint(board.c, Edge_Left, 5, Edge_Right, board.a, Relation_Offset);
      FAIL() << "a second constraint on Left";
    } catch (const ELayout& error) {
      EXPECT_STREQ(error.what(), "Attempt to set edge twice");
    }
    board.layout.Align_Controls();  // the first constraint still holds
    // Had the refused constraint replaced the first, x would be A's right edge plus 5, that is 90.
    EXPECT_EQ(board.c->x(), 0);
  }
  struct Case {
    std::function<void(Board&)> tie;
    const char* message;
  } cases[] = {
      {[](Board& s) {
         // Two constraints settle an axis, and the third contradicts them: the edges ask for a
         // width of 400, the percentage for 200.
         s.layout.Add_Constraint(s.c, Edge_Left, 0, Edge_Left, nullptr, Relation_Offset);
         s.layout.Add_Constraint(s.c, Edge_Right, 0, Edge_Right, nullptr, Relation_Offset);
         s.layout.Add_Constraint(s.c, Edge_Width, 50, Edge_Width, nullptr, Relation_Percent);
       },
       "Too many X constraints for C"},
      {[](Board& s) {
         // Four different edges, so each is accepted when added; together they are too many for
         // the vertical axis.
         for (int32_t edge : {Edge_Top, Edge_Bottom, Edge_Height, Edge_Y_Center})
           s.layout.Add_Constraint(s.b, edge, 0, edge, nullptr, Relation_Offset);
       },
       "Too many Y constraints for B"},
      {[](Board& s) { s.layout.Add_Constraint(s.c, Edge_Left, 0, Edge_Left, nullptr, 9); }, "Unknown relationship"},
  };
  for (const Case& c : cases) {
    Board board;
    // Runs outside the try, so a constraint refused already at this point would fail the test.
    c.tie(board);
    try {
      board.layout.Align_Controls();
      ADD_FAILURE() << c.message;
    } catch (const ELayout& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    // The toolkit's align pass shows the failure instead of raising it.
    Error_Boxes boxes;
    board.layout.resize(420, 300);
    // Qt holds back the resize event of a widget that is not visible, so the pass is asked for
    // directly.
    board.layout.Realign();
    // Must stop the test when no box came, since back() on an empty vector is undefined.
    ASSERT_FALSE(Error_Boxes::shown().empty());
    EXPECT_EQ(Error_Boxes::shown().back(), c.message);
  }
}

TEST(Layout, RefusesAlignedChildren) {
  // The refused control starts out under another parent, so that a refusal can be seen to leave
  // its parent unchanged.
  Board board;
  QWidget outside;
  auto* aligned = new QWidget(&outside);
  Set_Control_Align(aligned, alTop);
  try {
    board.layout.Insert_Control(aligned);
    FAIL() << "an aligned child";
  } catch (const ELayout& error) {
    EXPECT_STREQ(error.what(), "Inserting an aligned component into a TLayout");
  }
  EXPECT_EQ(aligned->parentWidget(), &outside);
  Set_Control_Align(aligned, alNone);
  board.layout.Insert_Control(aligned);
  EXPECT_EQ(aligned->parentWidget(), &board.layout);

  // Put in directly, the child cannot be refused; the failure is shown.
  Error_Boxes boxes;
  auto* direct = new QWidget(&outside);
  Set_Control_Align(direct, alClient);
  // Qt tells a parent about a new child when the child already belongs to it, so this path ends in
  // a message box where Insert_Control raises.
  direct->setParent(&board.layout);
  ASSERT_EQ(Error_Boxes::shown().size(), 1u);
  EXPECT_EQ(Error_Boxes::shown()[0], "Inserting an aligned component into a TLayout");
}

TEST(Layout, ConstraintsGoWithTheirControls) {
  Board board;
  board.layout.Add_Constraint(board.b, Edge_Top, 4, Edge_Bottom, board.a, Relation_Offset);
  board.layout.Add_Constraint(board.c, Edge_Left, 10, Edge_Left, nullptr, Relation_Offset);
  // B's constraint follows A; when A goes, so does the constraint, and B stays where it was.
  delete board.a;
  // Moved away from the 54 that the constraint would give, so a constraint still in force would
  // show.
  board.b->move(10, 150);
  board.layout.Align_Controls();
  EXPECT_EQ(board.b->geometry(), QRect(10, 150, 80, 25));
  // C's own constraint does not involve A and outlives it.
  EXPECT_EQ(board.c->x(), 10);
  board.layout.Remove_Constraints(board.c);
  // A constraint that had survived the removal would pull C back to 10.
  board.c->move(70, 40);
  board.layout.Align_Controls();
  EXPECT_EQ(board.c->x(), 70);
  board.layout.Add_Constraint(board.c, Edge_Left, 20, Edge_Left, nullptr, Relation_Offset);  // free again
  // Without this the constraint just added would move C to 20 in the next pass.
  board.layout.Clear_Constraints();
  board.layout.Align_Controls();
  EXPECT_EQ(board.c->x(), 70);
}

TEST(Layout, ASourceOutsideTheLayoutTakesItsConstraintsWhenItGoes) {
  controls_test::App();
  QWidget form;
  auto* layout = new TLayout(&form);
  layout->setGeometry(0, 0, 400, 300);
  auto* outside = new QWidget(&form);  // a control of the form, not of the layout
  // The layout and this control both sit at the form's origin, so the right edge is 120 in the
  // coordinates of either.
  outside->setGeometry(0, 0, 120, 10);
  auto* tied = new QWidget(layout);
  tied->setGeometry(5, 5, 50, 20);
  layout->Add_Constraint(tied, Edge_Left, 0, Edge_Right, outside, Relation_Offset);
  layout->Align_Controls();
  EXPECT_EQ(tied->geometry(), QRect(120, 5, 50, 20));
  // The control is no child of the layout, which must still notice its end and drop the constraint
  // that points to it.
  delete outside;
  tied->move(7, 5);
  layout->Align_Controls();  // nothing left to follow: the control stays where it is
  EXPECT_EQ(tied->geometry(), QRect(7, 5, 50, 20));
  // The layout goes on working after the loss: a new constraint is taken and solved.
  layout->Add_Constraint(tied, Edge_Top, 9, Edge_Top, nullptr, Relation_Offset);
  layout->Align_Controls();
  EXPECT_EQ(tied->geometry(), QRect(7, 9, 50, 20));
}

TEST(Layout, FiveTiedControlsFollowTheLayout) {
  controls_test::App();
  QWidget host;
  host.resize(400, 300);
  auto* layout = new TLayout(&host);
  layout->setGeometry(0, 0, 400, 300);
  layout->Set_Border_Width(3);
  // The bounds matter only for the sizes that no pair of constraints settles: the heights of
  // header and footer, the side's width and the badge's size. The solver overwrites the rest.
  const auto label = [&](const char* name, const char* colour, QRect bounds) {
    auto* l = new QLabel(name, layout);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QString("background: %1; border: 1px solid black;").arg(colour));
    l->setGeometry(bounds);
    return l;
  };
  QLabel* header = label("Header", "#f0d080", QRect(0, 0, 10, 30));
  QLabel* side = label("Side", "#a0c8f0", QRect(0, 0, 100, 10));
  QLabel* body = label("Body", "#ffffff", QRect(0, 0, 10, 10));
  QLabel* footer = label("Footer", "#c0e0a0", QRect(0, 0, 10, 24));
  QLabel* badge = label("Badge", "#f0a0a0", QRect(0, 0, 60, 20));
  // The header across the top, the footer across the bottom, the side panel between them on the
  // left, the body filling the rest, the badge centred in the body.
  layout->Add_Constraint(header, Edge_Left, 4, Edge_Left, nullptr, Relation_Offset);
  layout->Add_Constraint(header, Edge_Right, -4, Edge_Right, nullptr, Relation_Offset);
  layout->Add_Constraint(header, Edge_Top, 4, Edge_Top, nullptr, Relation_Offset);
  // Footer, side and body take their outer edges from the header, so the margin of 4 is set in one
  // place.
  layout->Add_Constraint(footer, Edge_Left, 0, Edge_Left, header, Relation_Offset);
  layout->Add_Constraint(footer, Edge_Right, 0, Edge_Right, header, Relation_Offset);
  layout->Add_Constraint(footer, Edge_Bottom, -4, Edge_Bottom, nullptr, Relation_Offset);
  layout->Add_Constraint(side, Edge_Left, 0, Edge_Left, header, Relation_Offset);
  layout->Add_Constraint(side, Edge_Top, 4, Edge_Bottom, header, Relation_Offset);
  // Needs the footer's top, which itself comes from its bottom and height: 297 - 4 - 24 = 269. The
  // side therefore ends at 265 and is 265 - 41 = 224 high.
  layout->Add_Constraint(side, Edge_Bottom, -4, Edge_Top, footer, Relation_Offset);
  layout->Add_Constraint(body, Edge_Left, 4, Edge_Right, side, Relation_Offset);
  layout->Add_Constraint(body, Edge_Right, 0, Edge_Right, header, Relation_Offset);
  layout->Add_Constraint(body, Edge_Top, 0, Edge_Top, side, Relation_Offset);
  layout->Add_Constraint(body, Edge_Bottom, 0, Edge_Bottom, side, Relation_Offset);
  layout->Add_Constraint(badge, Edge_X_Center, 0, Edge_X_Center, body, Relation_Offset);
  layout->Add_Constraint(badge, Edge_Y_Center, 0, Edge_Y_Center, body, Relation_Offset);
  host.show();
  layout->Align_Controls();
  EXPECT_EQ(header->geometry(), QRect(7, 7, 386, 30));
  EXPECT_EQ(footer->geometry(), QRect(7, 269, 386, 24));
  EXPECT_EQ(side->geometry(), QRect(7, 41, 100, 224));
  // Left is 7 + 100 + 4 = 111 and right is the header's 393, which leaves 282.
  EXPECT_EQ(body->geometry(), QRect(111, 41, 282, 224));
  // The body's centre is (111 + 141, 41 + 112) = (252, 153); half the badge taken off gives (222,
  // 143).
  EXPECT_EQ(badge->geometry(), QRect(222, 143, 60, 20));
  controls_test::Save(host, "layout_five_controls.png");

  // Made wider, the layout places them again by itself.
  host.resize(600, 300);
  // Resizing the host does not resize the layout, which is a plain child. The host is visible, so
  // the layout's resize event comes at once and starts the pass without a call to Align_Controls.
  layout->resize(600, 300);
  EXPECT_EQ(header->geometry(), QRect(7, 7, 586, 30));
  EXPECT_EQ(body->geometry(), QRect(111, 41, 482, 224));
  // The right edge is now 597 - 4 = 593, the body 482 wide and its centre at 352, so the badge
  // starts at 322; nothing vertical changes.
  EXPECT_EQ(badge->geometry(), QRect(322, 143, 60, 20));
}
