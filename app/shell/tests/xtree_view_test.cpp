// The navigation tree painted through a recording canvas: bold for available works, underline for
// the current one, plus and minus signs and radio marks where they belong (none with No_Radio or
// No_Radio_All, none for outline entries); headings following their works after
// Propagate_Availability; lazy outline nodes expanded twice without duplicates; long captions
// shown as hints only while the mouse is over them.
#include <algorithm>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app_display/debug_iterator.h"
#include "app_shell/xtree_view.h"
#include "platform/ui/gdi.h"

namespace {

using app_shell::TOutline_Node_Data;
using app_shell::TXTree_Node;
using app_shell::TXTree_View;
using platform::ui::GdiHandle;

void Ensure_Application() {
  static int argc = 1;
  static char name[] = "xtree_view_test";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

// Records, per caption drawn, its style, and per bitmap which of the tree's marks it is.
class Style_Canvas : public platform::ui::RecordingCanvas {
 public:
  struct Drawn {
    bool bold = false, underline = false;
    std::string mark = "none";
  };
  GdiHandle select_font(GdiHandle font) override {
    font_ = font;
    return RecordingCanvas::select_font(font);
  }
  void text_out(int32_t x, int32_t y, const std::string& bytes, uint32_t colour) override {
    const QFont f = platform::ui::font_of(font_);
    current_ = &drawn[bytes];
    current_->bold = f.bold();
    current_->underline = f.underline();
    RecordingCanvas::text_out(x, y, bytes, colour);
  }
  void draw_bitmap(GdiHandle bitmap, const platform::ui::Rect& source, const platform::ui::Rect& target) override {
    const std::map<GdiHandle, std::string> names = {
        {TXTree_View::Expand_Image(true, true), "plus bold"},  {TXTree_View::Expand_Image(true, false), "plus"},
        {TXTree_View::Expand_Image(false, true), "minus bold"}, {TXTree_View::Expand_Image(false, false), "minus"},
        {TXTree_View::Radio_Image(true), "radio checked"},     {TXTree_View::Radio_Image(false), "radio"}};
    if (current_) current_->mark = names.count(bitmap) ? names.at(bitmap) : "other";
    RecordingCanvas::draw_bitmap(bitmap, source, target);
  }
  std::map<std::string, Drawn> drawn;

 private:
  GdiHandle font_ = nullptr;
  Drawn* current_ = nullptr;
};

void Paint_All(TXTree_View& tree, Style_Canvas& canvas) {
  QTreeWidgetItemIterator it(&tree);
  for (; *it; ++it) {
    auto* node = static_cast<TXTree_Node*>(*it);
    tree.Custom_Draw_Item(canvas, node, QRect(20, 0, 100, 16));
  }
}

TXTree_Node* Record_Node(QTreeWidgetItem* parent, TXTree_View* tree, const std::string& caption, int32_t work,
                         uint8_t available, uint8_t current = 0, uint8_t no_radio = 0) {
  auto* node = parent ? new TXTree_Node(parent, caption) : new TXTree_Node(tree, caption);
  node->Record = work < 0 ? app_shell::New_Heading_Data() : app_shell::New_Outline_Node_Data();
  node->Record->Work = work;
  node->Record->Available = available;
  node->Record->Current = current;
  node->Record->No_Radio = no_radio;
  return node;
}

class XTree_View_Test : public ::testing::Test {
 protected:
  void SetUp() override { Ensure_Application(); }
};

// Record mode: each caption's style and mark, with radio marks and with No_Radio_All.
TEST_F(XTree_View_Test, RecordNodesDrawnBoldUnderlinedAndMarked) {
  struct Row {
    const char* caption;
    bool bold, underline;
    const char* mark;
    const char* mark_without_radios;
  };
  const Row rows[] = {
      {"Heading", true, false, "plus bold", "plus bold"},
      {"Work A", true, false, "radio", "none"},
      {"Work B", false, true, "radio", "none"},
      {"No radio", false, false, "none", "none"},
      {"Chosen", true, false, "radio checked", "none"},
      {"Bare", true, false, "none", "none"},
  };
  for (const bool no_radio_all : {false, true}) {
    SCOPED_TRACE(no_radio_all ? "No_Radio_All" : "radio marks");
    TXTree_View tree;
    tree.No_Radio_All = no_radio_all;
    TXTree_Node* heading = Record_Node(nullptr, &tree, "Heading", -1, 1);
    Record_Node(heading, &tree, "Work A", 1, 1);
    Record_Node(heading, &tree, "Work B", 2, 0, 1);
    Record_Node(nullptr, &tree, "No radio", 3, 0, 0, 1);
    TXTree_Node* chosen = Record_Node(nullptr, &tree, "Chosen", 4, 1);
    new TXTree_Node(&tree, "Bare");
    tree.setCurrentItem(chosen);
    Style_Canvas canvas;
    Paint_All(tree, canvas);
    for (const Row& row : rows) {
      SCOPED_TRACE(row.caption);
      ASSERT_EQ(canvas.drawn.count(row.caption), 1u);
      const Style_Canvas::Drawn& d = canvas.drawn.at(row.caption);
      EXPECT_EQ(d.bold, row.bold);
      EXPECT_EQ(d.underline, row.underline);
      EXPECT_EQ(d.mark, no_radio_all ? row.mark_without_radios : row.mark);
    }
    // Expanded, the heading shows the minus sign.
    heading->setExpanded(true);
    Style_Canvas again;
    Paint_All(tree, again);
    EXPECT_EQ(again.drawn.at("Heading").mark, "minus bold");
  }
}

// A heading follows its works after Propagate_Availability: normal while none is available, bold
// once one is; a nested heading passes it on.
TEST_F(XTree_View_Test, HeadingsTakeTheirWorksAvailability) {
  struct Row {
    std::vector<uint8_t> works;  // availability of the inner heading's works
    bool bold;
  };
  const Row rows[] = {{{0, 0}, false}, {{0, 1}, true}, {{1, 1}, true}, {{}, false}};
  for (const Row& row : rows) {
    TXTree_View tree;
    TXTree_Node* outer = Record_Node(nullptr, &tree, "Outer", -1, 1);
    TXTree_Node* inner = Record_Node(outer, &tree, "Inner", -1, 1);
    for (size_t i = 0; i < row.works.size(); ++i)
      Record_Node(inner, &tree, "Work " + std::to_string(i), int32_t(i) + 1, row.works[i]);
    tree.Propagate_Availability();
    Style_Canvas canvas;
    Paint_All(tree, canvas);
    EXPECT_EQ(canvas.drawn.at("Outer").bold, row.bold) << row.works.size();
    EXPECT_EQ(canvas.drawn.at("Inner").bold, row.bold) << row.works.size();
  }
  // Turning one work available later turns the heading bold at the next propagation.
  TXTree_View tree;
  TXTree_Node* heading = Record_Node(nullptr, &tree, "Heading", -1, 1);
  TXTree_Node* work = Record_Node(heading, &tree, "Work", 7, 0);
  tree.Propagate_Availability();
  EXPECT_EQ(heading->Record->Available, 0);
  work->Record->Available = 1;
  tree.Propagate_Availability();
  Style_Canvas canvas;
  Paint_All(tree, canvas);
  EXPECT_TRUE(canvas.drawn.at("Heading").bold);
}

// An outline item: "name.i" children, depth levels deep; counts the children it hands out.
class Fixture_Item : public display::TDebug_Iterator {
 public:
  Fixture_Item(const std::string& name, int32_t children, int32_t depth, int32_t* made)
      : TDebug_Iterator(name), children_(children), depth_(depth), made_(made) {}
  int32_t Count() override { return depth_ > 0 ? children_ : 0; }
  TDebug_Iterator* Child(int32_t index) override {
    ++*made_;
    return new Fixture_Item(Name_Text() + "." + std::to_string(index + 1), children_, depth_ - 1, made_);
  }

 protected:
  ~Fixture_Item() override = default;

 private:
  int32_t children_, depth_;
  int32_t* made_;
};

std::vector<std::string> Child_Captions(TXTree_Node* node) {
  std::vector<std::string> captions;
  for (int32_t i = 0; i < node->childCount(); ++i) captions.push_back(node->Child_Node(i)->Caption());
  return captions;
}

// Expanding an outline node fetches its children once: a second expansion changes nothing; a
// collapse puts the placeholder back. Work nodes carry a radio mark, outline entries none.
TEST_F(XTree_View_Test, OutlineNodesExpandLazilyWithoutDuplicates) {
  int32_t made = 0;
  TXTree_View tree;
  tree.Object_Mode = true;
  auto* book = new Fixture_Item("Book", 3, 2, &made);
  TOutline_Node_Data record;
  record.Work = 5;
  record.Kind = 5;
  record.Available = 1;
  app_shell::Set_Node_Data(book, &record);
  auto* node = new TXTree_Node(&tree, "Book");
  node->Object = book;
  (new TXTree_Node(node))->Object = new Fixture_Item("", 0, 0, &made);

  tree.Outline_Expanding(node);
  const std::vector<std::string> expected = {"Book.1", "Book.2", "Book.3"};
  EXPECT_EQ(Child_Captions(node), expected);
  tree.Outline_Expanding(node);
  EXPECT_EQ(Child_Captions(node), expected);
  EXPECT_EQ(made, 3);
  // Each child with children of its own got a placeholder.
  EXPECT_EQ(Child_Captions(node->Child_Node(0)), std::vector<std::string>{""});

  // Through the tree's own signals: expand, expand again, collapse, expand.
  node->setExpanded(true);
  EXPECT_EQ(Child_Captions(node), expected);
  node->setExpanded(false);
  EXPECT_EQ(Child_Captions(node), std::vector<std::string>{""});
  node->setExpanded(true);
  EXPECT_EQ(Child_Captions(node), expected);

  // The book position of Mark_Path is underlined; the entries carry no radio mark.
  tree.Path_Work = 5;
  tree.Set_Mark_Path("\\Book.2");
  Style_Canvas canvas;
  Paint_All(tree, canvas);
  EXPECT_TRUE(canvas.drawn.at("Book.2").underline);
  EXPECT_FALSE(canvas.drawn.at("Book.1").underline);
  EXPECT_EQ(canvas.drawn.at("Book.3").mark, "plus bold");
  node->Child_Node(2)->setExpanded(true);
  Style_Canvas entries;
  Paint_All(tree, entries);
  EXPECT_EQ(entries.drawn.at("Book.3.1").mark, "none");
  tree.Clear_Quietly();
}

// On the screen: the same caption drawn as the current work and as another differs by a line of
// the text's colour below the baseline (where the font puts its underline), as wide as the caption.
TEST_F(XTree_View_Test, TheUnderlineOfACurrentNodeIsSeen) {
  TXTree_View tree;
  tree.No_Radio_All = true;
  tree.resize(200, 100);
  Record_Node(nullptr, &tree, "Work", 1, 1, 1);
  Record_Node(nullptr, &tree, "Work", 2, 1, 0);
  const QImage image = tree.viewport()->grab().toImage();
  QFont bold = tree.font();
  bold.setBold(true);
  const int32_t width = QFontMetrics(bold).horizontalAdvance("Work");
  // The most pixels, in one row between the baseline and the descent, that differ from the row's
  // far right (the background).
  const auto ink_below = [&](QTreeWidgetItem* item) {
    const QRect at = tree.visualItemRect(item);
    const int32_t baseline = at.top() + QFontMetrics(bold).ascent();
    int32_t most = 0;
    for (int32_t y = baseline + 1; y <= baseline + QFontMetrics(bold).descent() && y < image.height(); ++y) {
      const QRgb background = image.pixel(image.width() - 1, y);
      int32_t ink = 0;
      for (int32_t x = at.left(); x < at.left() + width + 4 && x < image.width(); ++x)
        if (image.pixel(x, y) != background) ++ink;
      most = std::max(most, ink);
    }
    return most;
  };
  EXPECT_GE(ink_below(tree.topLevelItem(0)), width - 2);
  EXPECT_EQ(ink_below(tree.topLevelItem(1)), 0);
}

// A caption wider than the tree is the tree's hint only while the mouse is over it, and stays
// shown while the mouse rests there.
TEST_F(XTree_View_Test, LongCaptionHintFollowsTheMouse) {
  TXTree_View tree;
  tree.resize(120, 200);
  auto* long_node = new TXTree_Node(&tree, "An exceedingly long caption that the tree cannot show whole");
  auto* short_node = new TXTree_Node(&tree, "Short");
  tree.show();
  QApplication::processEvents();
  const auto move_to = [&](const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(tree.viewport()->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &move);
  };
  struct Step {
    QTreeWidgetItem* over;  // nullptr: below every node
    bool hint;
  };
  // The toolkit's own tooltip time comes while the mouse rests: the hint stays up over the long
  // caption (the items have no tooltips of their own to replace it) and none shows elsewhere.
  const auto rest_at = [&](const QPoint& at) {
    QHelpEvent rest(QEvent::ToolTip, at, tree.viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree.viewport(), &rest);
  };
  // The toolkit hides a tooltip a moment after it is told to (300 ms): events run past that.
  const auto settle = [] {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 50);
  };
  const Step steps[] = {{long_node, true}, {short_node, false}, {long_node, true}, {nullptr, false}};
  for (const Step& step : steps) {
    const QPoint at = step.over ? tree.visualItemRect(step.over).center() : QPoint(10, 190);
    move_to(at);
    EXPECT_EQ(!tree.toolTip().isEmpty(), step.hint);
    if (step.hint) {
      EXPECT_EQ(tree.toolTip().toStdString(), long_node->text(0).toStdString());
    }
    rest_at(at);
    settle();
    EXPECT_EQ(QToolTip::isVisible(), step.hint);
    if (step.hint) {
      EXPECT_EQ(QToolTip::text().toStdString(), long_node->text(0).toStdString());
    }
  }
}

}  // namespace
