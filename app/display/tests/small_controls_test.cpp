// The small controls and helpers: the edits, the buttons and their faces, the up-down control, the
// scroller with its companion control, the string tables, the bit array, the position packer, the
// property list and the indirect-command table. Pictures go to build/tests/controls_output.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "app_core/children_of_type.h"
#include "app_core/help.h"
#include "app_core/indirect_commands.h"
#include "app_display/bit_array.h"
#include "app_display/caption_button.h"
#include "app_display/control_routines.h"
#include "app_display/make_long.h"
#include "app_display/property_list.h"
#include "app_display/scroller.h"
#include "app_display/speed_button_click.h"
#include "app_display/string_table.h"
#include "app_display/system_metrics.h"
#include "app_display/up_down.h"
#include "app_display/vldr_button.h"
#include "app_display/x_edit.h"
#include "controls_test_support.h"
#include "foundation/message_table.h"

using namespace display;

namespace {
// An edit whose window can be destroyed while the edit lives on.
struct Destroyable_Edit : TXEdit {
  using TXEdit::TXEdit;
  using QWidget::destroy;
};
}  // namespace

// The edit holds its text itself, so the text can be set and read before a native window exists
// and again after it is destroyed. The test walks through both windowless stages and checks that a
// newly shown window picks up the latest text.
TEST(XEdit, KeepsItsTextWithoutAWindow) {
  // Called before the first widget is built, since Qt needs its application object by then.
  controls_test::App();
  QWidget host;
  // Allocated with new because the host owns it as a Qt child and deletes it when the test ends.
  auto* edit = new Destroyable_Edit(&host);
  edit->Set_Text("John 3:16 \xE9");
  EXPECT_FALSE(Handle_Allocated(edit));
  host.show();
  ASSERT_TRUE(Handle_Allocated(edit));
  EXPECT_EQ(edit->Get_Text(), "John 3:16 \xE9");
  // Get_Text and Set_Text work in single bytes, so the accented letter is the one byte E9, while
  // the Qt side holds the Unicode character, written here as the UTF-8 pair C3 A9.
  EXPECT_EQ(edit->text(), QString::fromUtf8("John 3:16 \xC3\xA9"));
  // Ten characters up to and including the second space, plus one for the accented letter.
  // Counting UTF-8 bytes would give 12.
  EXPECT_EQ(edit->Get_Text_Length(), 11);
  // Room for five characters and the closing zero, so the copy stops after the space in "John ".
  char buffer[6];
  EXPECT_EQ(edit->Get_Text(buffer, sizeof buffer), 5);  // at most the size less one
  EXPECT_STREQ(buffer, "John ");
  edit->hide();
  edit->destroy();  // the window goes, the text stays
  EXPECT_FALSE(Handle_Allocated(edit));
  EXPECT_EQ(edit->Get_Text(), "John 3:16 \xE9");
  // Set while no window exists: the show below has to create a new window with this text, not with
  // the one the old window displayed.
  edit->Set_Text("Rom 8:28");
  edit->show();
  EXPECT_TRUE(Handle_Allocated(edit));
  EXPECT_EQ(edit->text(), QString("Rom 8:28"));
}

// The font follows the height of the edit, and the focus callbacks fire in the order in which
// focus arrives and leaves. The second edit exists only to take the focus away.
TEST(XEdit, BibleReferenceEditReportsFocusAndSizesItsFont) {
  controls_test::App();
  QWidget host;
  host.resize(300, 100);
  auto* edit = new TBible_Reference_Edit(&host);
  auto* other = new QLineEdit(&host);
  other->move(0, 50);
  std::vector<std::string> events;
  edit->OnEnter = [&](TBible_Reference_Edit&) { events.push_back("enter"); };
  edit->OnExit = [&](TBible_Reference_Edit&) { events.push_back("exit"); };
  EXPECT_EQ(edit->Canvas(), nullptr);  // no window yet
  edit->setGeometry(0, 0, 200, 30);
  host.show();
  // Qt delivers focus events only within an active window, so setFocus below would report nothing
  // if the test did not wait here.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  // The glyph height is the client height less 4 pixels, so it comes from the geometry set before
  // the window was shown.
  EXPECT_EQ(edit->font().pixelSize(), edit->Client_Height() - 4);
  ASSERT_NE(edit->Canvas(), nullptr);
  platform::ui::Size size;
  // The canvas must be able to measure text, not merely exist; the width depends on the installed
  // font, so it is only required to be positive.
  EXPECT_TRUE(edit->Canvas()->text_extent("Gen", 3, size));
  EXPECT_GT(size.cx, 0);
  edit->setFocus();
  other->setFocus();
  EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit"}));
}

// The program's widget classes have no meta-object of their own: a typed findChildren matches
// every widget of the nearest Qt base class. Only widgets of the class itself are found.
TEST(ChildrenOfType, FindsOnlyWidgetsOfTheClassItself) {
  controls_test::App();
  QWidget host;
  auto* plain_button = new QPushButton(&host);
  auto* button = new TVLDR_Button(&host);
  auto* inner = new QWidget(&host);
  // One level down, inside inner, so the search from host finds it by descending and the
  // direct-children search must miss it.
  auto* bar = new TControlScroller(inner);
  new QLabel(inner);
  // Both buttons get the same name, so the lookup by name can return the right one only if it also
  // checks the class.
  plain_button->setObjectName("named");
  button->setObjectName("named");
  EXPECT_EQ(host.findChildren<TVLDR_Button*>().size(), 2) << "the typed Qt lookup takes any push button";
  EXPECT_EQ(app_core::Children_Of_Type<TVLDR_Button>(host), QList<TVLDR_Button*>{button});
  EXPECT_EQ(app_core::Children_Of_Type<TControlScroller>(host), QList<TControlScroller*>{bar});
  EXPECT_TRUE(app_core::Children_Of_Type<TControlScroller>(host, Qt::FindDirectChildrenOnly).isEmpty());
  EXPECT_EQ(app_core::Child_Of_Type<TVLDR_Button>(host, "named"), button);
  EXPECT_EQ(app_core::Child_Of_Type<TVLDR_Button>(host, "other"), nullptr);
}

// Covers two separate behaviours: a standard kind replaces the caption and then falls back to
// bkCustom, and a right click shows the help context that suits the button's enabled state. In the
// caption table bkAbort is the exception: the button keeps its own text, and its kind is not
// checked.
TEST(VldrButton, StandardCaptionsAndHelpOnTheRightButton) {
  controls_test::App();
  // The expected captions are the English ones, so the texts of that language are loaded before a
  // button is made.
  foundation::Load_Language_Texts("English");
  struct Case {
    TButton_Kind kind;
    const char* caption;
  } captions[] = {{bkOK, "OK"},       {bkCancel, "Cancel"}, {bkHelp, "Help"},     {bkYes, "Yes"},   {bkNo, "No"},
                  {bkClose, "Close"}, {bkRetry, "Retry"},   {bkIgnore, "Ignore"}, {bkAll, "All"}, {bkAbort, "Own"}};
  for (const Case& c : captions) {
    TVLDR_Button button;
    button.setText("Own");
    button.Kind = c.kind;
    // grab renders the button without showing it, which runs the paint code; the caption and Kind
    // are read only after that.
    button.grab();  // painted
    EXPECT_EQ(button.text().toStdString(), c.caption) << c.kind;
    if (c.kind != bkAbort) {
      EXPECT_EQ(button.Kind, bkCustom) << c.kind;
    }
  }

  std::vector<std::pair<int32_t, bool>> shown;
  // The viewer writes to the local vector by reference, so it has to be unregistered before the
  // test returns; the empty registration at the end does that.
  app_core::Register_Help_Viewer([&](int32_t context, bool popup) { shown.emplace_back(context, popup); });
  struct Help {
    bool enabled;
    int32_t enabled_context, disabled_context;
    int32_t shown;  // 0: nothing
  } helps[] = {{true, 100, 200, 100}, {false, 100, 200, 200}, {false, 100, 0, 100}, {true, 0, 200, 0}};
  // An enabled button uses only its enabled context: with 0 there nothing is shown, even though
  // the disabled one is 200. A disabled button prefers its disabled context, but falls back to the
  // enabled one when that is 0, so {false, 100, 0} shows 100.
  for (const Help& h : helps) {
    QWidget host;
    auto* button = new TVLDR_Button(&host);
    button->resize(80, 24);
    button->Enabled_Help_Context = h.enabled_context;
    button->Disabled_Help_Context = h.disabled_context;
    button->setEnabled(h.enabled);
    host.show();
    // Starts each case with an empty record, so the comparison sees only this click.
    shown.clear();
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(10, 10));
    if (h.shown == 0) EXPECT_TRUE(shown.empty());
    else EXPECT_EQ(shown, (std::vector<std::pair<int32_t, bool>>{{h.shown, true}}));
    // Once the click is complete no help request may be left waiting, whether or not help was
    // shown.
    EXPECT_FALSE(button->Help_Pending());
  }
  app_core::Register_Help_Viewer({});
}

namespace {

// The box around the pixels of one colour; empty when there are none.
QRect pixels_of(const QImage& image, QColor colour) {
  // A default QRect is null, and uniting with a null rectangle gives the other one, so the first
  // matching pixel becomes the box. Only exact colour matches count; blended edge pixels do not.
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == colour.rgb()) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace

// Compares the three states by colour and position instead of against a stored picture, so the
// test follows the current palette. It also draws the faces on one sheet, a row for each symbol
// and a column for each state, to be looked at.
TEST(CaptionButton, FacesInTheFlatInactiveAndPushedStates) {
  controls_test::App();
  const QPalette colours = QApplication::palette();
  struct Face {
    int32_t category, type;
  } faces[] = {{DFC_CAPTION, DFCS_CAPTIONCLOSE},   {DFC_CAPTION, DFCS_CAPTIONMIN}, {DFC_CAPTION, DFCS_CAPTIONMAX},
               {DFC_CAPTION, DFCS_CAPTIONRESTORE}, {DFC_SCROLL, DFCS_SCROLLUP},    {DFC_SCROLL, DFCS_SCROLLDOWN}};
  const int32_t scale = 3;
  TCaption_Button probe;
  // The default size comes from the system metrics, 2 pixels narrower and 4 lower than the caption
  // button size they give.
  EXPECT_EQ(probe.width(), System_Metric(SM_CXSIZE) - 2);
  EXPECT_EQ(probe.height(), System_Metric(SM_CYSIZE) - 4);
  const QSize cell(32, 28);
  // Three columns and six rows of 32 by 28 cells, enlarged three times: 288 by 504 pixels.
  QImage sheet(cell.width() * scale * 3, cell.height() * scale * int(std::size(faces)), QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter on_sheet(&sheet);
  for (size_t row = 0; row < std::size(faces); ++row) {
    TCaption_Button button;
    button.resize(cell);
    button.Set_Button_Category(faces[row].category);
    button.Set_Button_Type(faces[row].type);
    const QImage flat = button.Face();
    button.setEnabled(false);
    const QImage inactive = button.Face();
    // Enabled again before it is pushed, otherwise the third face would still be the inactive one.
    button.setEnabled(true);
    button.setDown(true);
    const QImage pushed = button.Face();
    // The flat face gives the reference box of the symbol, which the pushed face is measured
    // against.
    const QRect symbol = pixels_of(flat, colours.color(QPalette::WindowText));
    ASSERT_FALSE(symbol.isEmpty()) << row;
    EXPECT_TRUE(pixels_of(inactive, colours.color(QPalette::WindowText)).isEmpty()) << row;  // greyed
    EXPECT_FALSE(pixels_of(inactive, colours.color(QPalette::Dark)).isEmpty()) << row;
    // Pushing moves the symbol one pixel right and one down without changing its size or colour.
    EXPECT_EQ(pixels_of(pushed, colours.color(QPalette::WindowText)), symbol.translated(1, 1)) << row;
    int column = 0;
    for (const QImage* face : {&flat, &inactive, &pushed})
      on_sheet.drawImage(QRect(QPoint(column++ * cell.width() * scale, int(row) * cell.height() * scale),
                               cell * scale),
                         *face);
  }
  // The painter is closed before the image it draws on is saved.
  on_sheet.end();
  // QImage::save does not create folders, so the output folder has to exist first.
  QDir().mkpath(CONTROLS_OUTPUT_DIR);
  sheet.save(QString(CONTROLS_OUTPUT_DIR) + "/caption_button_faces.png");
}

// Each button gets half the height, rounded down, with the lower one set against the bottom edge.
// An odd height therefore leaves one free row between them: 21 gives heights of 10, with the lower
// button at 21 - 10 = 11.
TEST(UpDown, ButtonsTakeHalfTheHeightAndPassRightClicksOn) {
  controls_test::App();
  QWidget host;
  auto* up_down = new TVLDR_Up_Down(&host);
  up_down->resize(15, 21);
  // These are locals, though the control becomes their Qt parent. The control must therefore hand
  // them back before it dies, because Qt deletes remaining children with their parent.
  TCaption_Button up, down;
  up.Set_Button_Category(DFC_SCROLL);
  up.Set_Button_Type(DFCS_SCROLLUP);
  down.Set_Button_Category(DFC_SCROLL);
  down.Set_Button_Type(DFCS_SCROLLDOWN);
  up_down->Set_Up_Button(&up);
  up_down->Set_Down_Button(&down);
  host.show();  // a hidden control is told of its new size only when shown
  EXPECT_EQ(up.geometry(), QRect(0, 0, 15, 10));
  EXPECT_EQ(down.geometry(), QRect(0, 11, 15, 10));
  // A resize while visible lays the buttons out again at once: 31 / 2 = 15, and the lower one
  // starts at 31 - 15 = 16.
  up_down->resize(15, 31);
  EXPECT_EQ(up.height(), 15);
  EXPECT_EQ(down.geometry(), QRect(0, 16, 15, 15));

  std::vector<QWidget*> right_clicked;
  // The handler is registered globally and refers to a local vector, so it is cleared again once
  // the clicks are done.
  Register_Speed_Button_Right_Click([&](QWidget* button) { right_clicked.push_back(button); });
  QSignalSpy clicks(&down, &QAbstractButton::clicked);
  QTest::mouseClick(&down, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(right_clicked, std::vector<QWidget*>{&down});
  QTest::mouseClick(&down, Qt::LeftButton, {}, QPoint(5, 5));  // the left button as always
  EXPECT_EQ(clicks.count(), 1);
  // Still one entry: the left click reached the clicked signal and not the right-click handler.
  EXPECT_EQ(right_clicked.size(), 1u);
  Register_Speed_Button_Right_Click({});

  // A new up button: the old one leaves the control; the same one again changes nothing.
  TCaption_Button other_up;
  up_down->Set_Up_Button(&other_up);
  EXPECT_EQ(up.parentWidget(), nullptr);
  EXPECT_EQ(other_up.parentWidget(), up_down);
  up_down->Set_Up_Button(&other_up);
  EXPECT_EQ(other_up.geometry(), QRect(0, 0, 15, 15));
  // The null parent afterwards shows that the destructor released the button; a button still
  // attached would have been deleted as a child although it is a local.
  delete up_down;  // the buttons stay their owner's
  EXPECT_EQ(down.parentWidget(), nullptr);
}

// The quotient is rounded to the nearest whole number: 7 * 3 / 2 = 10.5 gives 11, and -10.5 gives
// -11. A zero divisor returns -1 instead of failing. The case 2000000000 * 2 / 4 has a product
// beyond 32 bits, so the multiplication must be done in a wider type.
TEST(Scroller, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int32_t a, b, c, result;
  } cases[] = {{9999, 45, 100, 4500}, {10000, 10, 101, 990}, {7, 3, 2, 11},  {-7, 3, 2, -11},
               {5, 1, -2, -3},        {1, 1, 0, -1},         {100, 4500, 9999, 45}, {2000000000, 2, 4, 1000000000}};
  for (const Case& c : cases) EXPECT_EQ(Mul_Div(c.a, c.b, c.c), c.result) << c.a << " " << c.b << " " << c.c;
}

// With a page, the highest position is Max - page + 1, here 100 - 10 + 1 = 91, so 95 is pulled
// back to 91. IgnoreThumb lifts that limit, and with a page of 0 the limit is Max itself.
TEST(Scroller, SettingTheRange) {
  controls_test::App();
  struct Case {
    int32_t position, min, max, page;
    bool ignore_thumb;
    int32_t result;
  } cases[] = {
      {50, 0, 100, 10, false, 50},  {95, 0, 100, 10, false, 91}, {95, 0, 100, 10, true, 95},
      {150, 0, 100, 0, false, 100}, {-5, 0, 100, 10, false, 0},  {5, 10, 20, 0, false, 10},
  };
  for (const Case& c : cases) {
    TControlScroller scroller;
    // Set before the parameters, because the position is clamped while they are being applied.
    scroller.Set_IgnoreThumb(c.ignore_thumb);
    scroller.Set_Params(c.position, c.min, c.max, c.page);
    EXPECT_EQ(scroller.Position(), c.result) << c.position << " " << c.max << " " << c.page;
  }

  TControlScroller scroller;
  scroller.Set_Params(45, 0, 100, 10);
  // The bar runs from 0 to 9999: a thumb of 990, positions 0 .. 9999 - 990 + 1.
  EXPECT_EQ(scroller.Bar()->maximum(), 9010);
  // The range 0 to 100 holds 101 positions, and a page of 10 takes 10000 * 10 / 101 = 990.1 of the
  // bar's units, rounded to 990.
  EXPECT_EQ(scroller.Bar()->pageStep(), 990);
  // 9999 * 45 / 100 = 4499.55, rounded to 4500.
  EXPECT_EQ(scroller.Bar()->value(), 4500);
  scroller.Set_Params(15, 10, 20, 0);
  // (15 - 10) of a range of 10 is half of 9999, and 4999.5 rounds up to 5000.
  EXPECT_EQ(scroller.Bar()->value(), 5000);  // measured from Min

  std::vector<std::string> events;
  scroller.OnChanging = [&](TCustomScroller& s) { events.push_back("changing " + std::to_string(s.Position())); };
  scroller.OnChange = [&](TCustomScroller& s) { events.push_back("change " + std::to_string(s.Position())); };
  try {
    // Min is 10 at this point, so 5 is refused; the checks after the catch show that neither Max
    // nor the position was touched.
    scroller.Set_Max(5);
    FAIL() << "Max below Min";
  } catch (const EInvalidOperation& error) {
    EXPECT_STREQ(error.what(), "Scrollbar property out of range");
  }
  EXPECT_EQ(scroller.Max(), 20);
  EXPECT_EQ(scroller.Position(), 15);
  scroller.Set_Position(15);
  EXPECT_TRUE(events.empty());  // no change, no events
  scroller.Set_Position(17);
  // OnChanging runs while the old position is still in force and OnChange after the new one is
  // stored, so a handler can see both values.
  EXPECT_EQ(events, (std::vector<std::string>{"changing 15", "change 17"}));
}

// When the page covers the whole range there is nothing to scroll. The scroller then hides by
// default, or stays visible but disabled once Set_Disable is on, and recovers by itself when the
// range outgrows the page.
TEST(Scroller, HidesOrDisablesWhenThePageHoldsTheRange) {
  controls_test::App();
  QWidget host;
  host.resize(300, 100);
  auto* scroller = new TControlScroller(&host);
  int32_t visibility_changes = 0;
  scroller->OnVisibleChange = [&](TCustomScroller&) { ++visibility_changes; };
  // Shown before the parameters are set, because isVisible is true only under a visible parent and
  // the change to hidden has to be observed.
  host.show();
  scroller->Set_Params(0, 0, 10, 20);
  EXPECT_FALSE(scroller->isVisible());
  EXPECT_EQ(visibility_changes, 1);

  // Switching the mode takes effect at once on the range already set, so the hidden scroller
  // reappears and the counter goes to 2.
  scroller->Set_Disable(true);
  EXPECT_TRUE(scroller->isVisible());
  EXPECT_FALSE(scroller->isEnabled());
  EXPECT_FALSE(scroller->Bar()->isEnabled());
  EXPECT_EQ(scroller->Bar()->maximum(), 0);  // the thumb fills the track
  EXPECT_EQ(visibility_changes, 2);
  controls_test::Save(host, "scroller_disabled.png");

  scroller->Set_Max(100);  // the range is larger than the page again
  EXPECT_TRUE(scroller->isVisible());
  EXPECT_TRUE(scroller->isEnabled());
  EXPECT_TRUE(scroller->Bar()->isEnabled());
}

// Line codes move by 1 and page codes by LargeChange, and the result is kept within 0 to 91. The
// bar position matters only for the thumb codes: 100 * 4500 / 9999 rounds to 45, while 9999 would
// mean 100 and is cut to 91. SB_ENDSCROLL moves nothing.
TEST(Scroller, ScrollMessagesMoveThePosition) {
  controls_test::App();
  struct Case {
    int32_t code, bar_position, start, result;
  } cases[] = {
      {SB_LINEUP, 0, 50, 49},       {SB_LINEDOWN, 0, 50, 51}, {SB_PAGEUP, 0, 50, 40},
      {SB_PAGEDOWN, 0, 50, 60},     {SB_TOP, 0, 50, 0},       {SB_BOTTOM, 0, 50, 91},
      {SB_THUMBTRACK, 4500, 0, 45}, {SB_THUMBPOSITION, 9999, 0, 91},
      {SB_LINEUP, 0, 0, 0},         {SB_PAGEDOWN, 0, 88, 91}, {SB_ENDSCROLL, 0, 50, 50},
  };
  for (const Case& c : cases) {
    TControlScroller scroller;
    scroller.Set_Params(c.start, 0, 100, 10);
    scroller.LargeChange = 10;
    scroller.Scroll(c.code, c.bar_position);
    EXPECT_EQ(scroller.Position(), c.result) << c.code << " from " << c.start;
  }
  TControlScroller scroller;
  scroller.Set_Params(50, 0, 100, 10);
  // The handler receives the proposed position by reference and may replace it before it is
  // applied: the line down from 50 ends at 33, not 51.
  scroller.OnScroll = [](TCustomScroller&, int32_t code, int32_t& position) {
    if (code == SB_LINEDOWN) position = 33;
  };
  scroller.Scroll(SB_LINEDOWN);
  EXPECT_EQ(scroller.Position(), 33);

  // The toolkit's bar sends its actions through the same messages.
  QWidget host;
  auto* shown = new TControlScroller(&host);
  shown->resize(200, shown->height());
  shown->Set_Params(50, 0, 100, 10);
  host.show();
  shown->Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(shown->Position(), 51);
  // The bar is set back to the scaled place of position 51, so it stays in step with the scroller
  // instead of keeping the step the toolkit made.
  EXPECT_EQ(shown->Bar()->value(), Mul_Div(9999, 51, 100));
}

// The companion appears on the mouse press, follows the thumb while it is tracked and disappears
// on release.
TEST(Scroller, CompanionControlShowsThePercentageBesideTheThumb) {
  controls_test::App();
  QWidget host;
  host.resize(300, 300);
  auto* scroller = new TControlScroller(&host);
  scroller->Set_Kind(sbVertical);
  scroller->setGeometry(100, 0, System_Metric(SM_CXVSCROLL), 300);
  scroller->Set_Params(0, 0, 100, 10);
  QLabel tip;
  tip.resize(40, 16);
  scroller->Control = &tip;
  host.show();

  QTest::mousePress(scroller->Bar(), Qt::LeftButton, {}, QPoint(5, 150));
  EXPECT_EQ(tip.parentWidget(), &host);  // given the scroller's parent
  EXPECT_TRUE(tip.isVisible());
  // Sent directly instead of by moving the mouse, so the thumb value is exact: 4500 on the bar is
  // position 45 of 100.
  scroller->Scroll(SB_THUMBTRACK, 4500);
  EXPECT_EQ(tip.text(), "45%");
  const QPoint thumb = scroller->mapTo(&host, scroller->Thumb_Point());
  // right() is the last column inside the scroller, so 1 more is the first column outside it; the
  // other 4 are the gap.
  EXPECT_EQ(tip.x(), scroller->geometry().right() + 1 + 4);
  // The tip is centred vertically on the thumb.
  EXPECT_EQ(tip.y() + tip.height() / 2, thumb.y());
  controls_test::Save(host, "scroller_companion.png");
  QTest::mouseRelease(scroller->Bar(), Qt::LeftButton, {}, QPoint(5, 150));
  EXPECT_FALSE(tip.isVisible());

  // Near the parent's right edge the control goes to the left; the owner may give the text.
  scroller->move(280, 0);
  // The text set here replaces the percentage. Bar value 9999 is clamped to position 91, hence
  // "Psalm 91".
  scroller->OnText = [](TCustomControlScroller&, int32_t position, int32_t, std::string& text, bool&) {
    text = "Psalm " + std::to_string(position);
  };
  QTest::mousePress(scroller->Bar(), Qt::LeftButton, {}, QPoint(5, 150));
  scroller->Scroll(SB_THUMBTRACK, 9999);
  EXPECT_EQ(tip.text(), "Psalm 91");
  // The same gap of 4 pixels, now measured from the scroller's left edge at 280 back to the right
  // edge of the tip.
  EXPECT_EQ(tip.x(), 280 - 4 - tip.width());
  QTest::mouseRelease(scroller->Bar(), Qt::LeftButton, {}, QPoint(5, 150));
  // The tip is destroyed before the host and its scroller, so the scroller must not keep pointing
  // at it.
  scroller->Control = nullptr;
}

// Only setting a bit to true enlarges the array, to the index plus one. Reading past the end gives
// false and clearing past the end does nothing, and neither changes the size.
TEST(BitArray, GrowsWhenABitPastTheEndIsSet) {
  TBit_Array bits;
  EXPECT_FALSE(bits.Get_Bit(200));
  bits.Set_Bit(100, true);
  EXPECT_EQ(bits.Size(), 101);
  EXPECT_TRUE(bits.Get_Bit(100));
  EXPECT_FALSE(bits.Get_Bit(99));
  EXPECT_FALSE(bits.Get_Bit(200));
  bits.Set_Bit(300, false);  // clearing past the end
  EXPECT_EQ(bits.Size(), 101);
  // Bits 31 and 32 lie on either side of a 32-bit boundary, so clearing one and reading the other
  // would expose a wrong word or mask.
  bits.Set_Bit(31, true);
  bits.Set_Bit(32, true);
  EXPECT_TRUE(bits.Get_Bit(31));
  EXPECT_TRUE(bits.Get_Bit(32));
  bits.Set_Bit(31, false);
  EXPECT_FALSE(bits.Get_Bit(31));
  EXPECT_TRUE(bits.Get_Bit(32));
  bits.Set_Size(50);  // bit 100 goes, and comes back as zero
  bits.Set_Size(120);
  EXPECT_FALSE(bits.Get_Bit(100));
  EXPECT_TRUE(bits.Get_Bit(32));

  // Wrapping the calls as functions lets the three of them share one check of the exception type
  // and its text.
  for (const std::function<void()>& call : std::vector<std::function<void()>>{
           [&] { bits.Set_Size(-1); }, [&] { bits.Get_Bit(-1); }, [&] { bits.Set_Bit(-5, true); }}) {
    try {
      call();
      ADD_FAILURE() << "a negative index";
    } catch (const EBitsError& error) {
      EXPECT_STREQ(error.what(), "Bits index out of range");
    }
  }
  EXPECT_EQ(bits.Size(), 120);
}

// The high part is shifted up 16 bits and only the low 16 bits of the other are kept. Without that
// mask the sign bits of -1 would overwrite the 3 in {3, -1}; 0x12345 likewise loses its leading 1,
// giving 0x22345.
TEST(MakeLong, PacksTwoHalves) {
  struct Case {
    int32_t high, low, packed;
  } cases[] = {{0, 0, 0}, {1, 2, 0x10002}, {3, -1, 0x3FFFF}, {-1, 5, int32_t(0xFFFF0005)}, {2, 0x12345, 0x22345}};
  for (const Case& c : cases) EXPECT_EQ(Make_Long(c.high, c.low), c.packed) << c.high << " " << c.low;
}

// The two modes differ in their rules: an engine table answers an unknown index with an empty
// string and refuses deletion, while a table with its own texts raises for such an index and
// allows deletion.
TEST(StringTable, OwnTextsOrAnEngineTable) {
  controls_test::App();
  TString_Table engine(false, false);
  ASSERT_NE(engine.Engine_Table(), nullptr);
  EXPECT_EQ(engine.Count(), 0);
  EXPECT_EQ(engine.Add("Jerusalem"), 0);
  EXPECT_EQ(engine.Add("Bethlehem"), 1);
  EXPECT_EQ(engine.Count(), 2);
  EXPECT_EQ(engine.Get_String(1), "Bethlehem");
  EXPECT_EQ(engine.Get_String(7), "");  // an index the table does not hold
  EXPECT_EQ(engine.IndexOf("Jerusalem"), 0);
  EXPECT_EQ(engine.IndexOf("Nazareth"), -1);
  try {
    engine.Delete(0);
    FAIL() << "a delete from an engine table";
  } catch (const EString_Table& error) {
    EXPECT_STREQ(error.what(), "Cannot delete table value");
  }
  EXPECT_EQ(engine.Count(), 2);

  TString_Table own;
  own.Add("zion");
  // Assign replaces the earlier "zion" and copies the texts only; the target keeps its own storage
  // and does not take over the engine table, which is why Delete works on it below.
  own.Assign(engine);
  EXPECT_EQ(own.Engine_Table(), nullptr);
  EXPECT_EQ(own.Count(), 2);
  // The lookup ignores case.
  EXPECT_EQ(own.IndexOf("BETHLEHEM"), 1);
  own.Sort();
  EXPECT_EQ(own.Get_String(0), "Bethlehem");
  own.Delete(0);
  EXPECT_EQ(own.Count(), 1);
  EXPECT_THROW(own.Get_String(5), EString_Table);

  engine.Clear();  // the engine table is let go
  EXPECT_EQ(engine.Engine_Table(), nullptr);
  EXPECT_EQ(engine.Count(), 0);
}

namespace {

// Reports its destruction through a flag owned by the caller, which must outlive the table. It is
// how the next test sees the moment the last reference goes.
struct Watched_Table : TString_Table {
  bool* freed;
  explicit Watched_Table(bool* flag) : freed(flag) {}
  ~Watched_Table() override { *freed = true; }
};

}  // namespace

// Both objects are reference counted: Attach adds a reference, Detach drops one, and the table is
// destroyed with its last. The array takes a reference of its own in Set_Table and gives it up
// when another table or null is set.
TEST(StringTable, ArrayInterfaceHoldsItsTable) {
  bool freed = false;
  auto* table = new Watched_Table(&freed);
  table->Add("Genesis");
  table->Attach();  // its maker's reference
  auto* array = new TString_Array_Interface;
  array->Attach();
  // Without a table the array counts as empty instead of failing.
  EXPECT_EQ(array->Count(), 0);
  // The table now has two references, the maker's and the array's.
  array->Set_Table(table);
  EXPECT_EQ(array->Count(), 1);
  EXPECT_EQ(array->Get(0), "Genesis");
  table->Detach();  // the array still holds it
  EXPECT_FALSE(freed);
  array->Set_Table(nullptr);  // the last reference
  EXPECT_TRUE(freed);
  // Drops the only reference to the array, which was taken right after it was made.
  array->Detach();
}

// Names are compared without regard to case. Setting a known name overwrites its value in place,
// so "WIDTH" changes entry 0 to 7 and the count stays at 2; an unknown name has index -1.
TEST(PropertyList, NamesAndValues) {
  TProperty_List list;
  list.Set_Property("Width", int64_t(5));
  list.Set_Property("Caption", std::string("Genesis"));
  list.Set_Property("WIDTH", int64_t(7));  // the same name
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Index_Of("width"), 0);
  // std::get throws if the value holds another type, so this checks the stored type as well as the
  // number.
  EXPECT_EQ(std::get<int64_t>(list.Value(0)), 7);
  EXPECT_EQ(std::get<std::string>(list.Value(list.Index_Of("Caption"))), "Genesis");
  EXPECT_EQ(list.Index_Of("Height"), -1);
}

// The editors' indirect-command table is the application core's, which the preferences fill:
// 32 entries, each starting at 0; an entry outside them raises.
TEST(IndirectCommands, ThirtyTwoEntriesFromZero) {
  for (int32_t i = 18; i < 32; ++i) EXPECT_EQ(app_core::Indirect_Command(i), 0) << i;
  // The table is shared by the whole process, so the old value of entry 3 is kept and put back for
  // tests that run later.
  const int32_t kept = app_core::Indirect_Command(3);
  app_core::Set_Indirect_Command(3, 45);
  EXPECT_EQ(app_core::Indirect_Command(3), 45);
  app_core::Set_Indirect_Command(3, kept);
  // The nearest indexes outside 0 to 31, one at each end; reading and writing must both refuse
  // them.
  for (int32_t entry : {-1, 32}) {
    EXPECT_THROW(app_core::Indirect_Command(entry), std::out_of_range) << entry;
    EXPECT_THROW(app_core::Set_Indirect_Command(entry, 1), std::out_of_range) << entry;
  }
}
