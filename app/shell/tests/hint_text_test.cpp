// Hint texts: the dollar codes, the two-font text, tagged captions with mnemonics, and where a
// hint is put near the bottom of the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "app_core/preferences.h"
#include "app_shell/hint_text.h"
#include "app_shell/hint_window.h"
#include "app_shell/speed_button.h"
#include "app_shell/tagged_text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/gdi.h"

namespace {

QApplication& application() {
  static int argc = 1;
  static char name[] = "app_shell_hint_tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

platform::ui::GdiHandle font(const char* family, int points) {
  QFont description(family);
  description.setPointSize(points);
  return platform::ui::create_font(description);
}

// A current pane with a reference work name (possibly empty), key kinds and a reference shown
// in its work's font; its hint hook adds " (rewritten)".
class Tpane_texts final : public app_shell::THint_Pane_Texts {
 public:
  void* Current_Pane() override { return has_pane ? this : nullptr; }
  std::string Window_Kind_Name(void*) override { return "Bible"; }
  std::string Key_Kind_Singular(void*) override { return "verse"; }
  std::string Key_Kind_Plural(void*) override { return "verses"; }
  std::string Reference_Work_Name(void*) override { return work; }
  std::string Reference_Text(void*, platform::ui::GdiHandle& f) override {
    f = work_font;
    return "Jn 3:16";
  }
  void Rewrite_Hint_Query(void*) override { app_shell::Hint_Query_Text() += " (rewritten)"; }
  bool has_pane = true;
  std::string work = "King James";
  platform::ui::GdiHandle work_font = nullptr;
};

class Hint_Text_Test : public testing::Test {
 protected:
  void SetUp() override {
    application();
    previous_ = app_shell::Set_Hint_Pane_Texts(&pane);
    saved_extended_ = app_core::Preferences().Extended_Hints;
  }
  void TearDown() override {
    app_shell::Set_Hint_Pane_Texts(previous_);
    app_core::Preferences().Extended_Hints = saved_extended_;
  }
  Tpane_texts pane;

 private:
  app_shell::THint_Pane_Texts* previous_ = nullptr;
  bool saved_extended_ = false;
};

TEST_F(Hint_Text_Test, ExpandHintTextCodes) {
  struct Row {
    std::string text;
    std::string work;
    bool extended;
    std::string expanded;
  };
  const std::vector<Row> rows = {
      {"", "KJV", false, ""},
      {"Cost $$5", "KJV", false, "Cost $5"},
      // The "$" a "$$" leaves is no code.
      {"$$N", "KJV", false, "$N"},
      // An unknown code deletes itself, its letter and the next character.
      {"ab$qxyz", "KJV", false, "abyz"},
      {"Ends in $", "KJV", false, "Ends in $"},
      {"Search in $N", "KJV", false, "Search in KJV"},
      // Without a work the word before goes with its blank; " en" has no "|" after it.
      {"Search in $N", "", false, "Search "},
      {"Look for $N now", "", false, "Look  now"},
      {"Buscar en $N", "", false, "Buscar en "},
      {"Next $K of $P in $I", "KJV", false, "Next verse of verses in Bible"},
      {"Copy $R", "KJV", false, "Copy Jn 3:16"},
      {"Cross-refs for $r", "KJV", false, "Cross-refs for Jn 3:16"},
      {"Next $k in $n", "KJV", false, "Next verse in KJV"},
      // "$!": the long explanation while "Extended hints" is on, else the short hint.
      {"Opens the work for reading$!Open $N", "KJV", false, "Open KJV"},
      {"Opens the work for reading$!Open $N", "KJV", true, "Opens the work for reading"},
      // "$?" goes, then the pane may rewrite the text.
      {"Find $?$N", "KJV", false, "Find KJV (rewritten)"},
      // Line breaks and font switches pass through for the two-font drawing.
      {std::string("One\rTwo \x1A") + "Greek\x1A", "KJV", false, std::string("One\rTwo \x1A") + "Greek\x1A"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    pane.work = row.work;
    app_core::Preferences().Extended_Hints = row.extended;
    EXPECT_EQ(app_shell::Expand_Hint_Text(row.text), row.expanded);
  }
}

// A reference shown in its work's font is wrapped in font switches and the second font takes
// that font; without a current pane the pane codes give nothing.
TEST_F(Hint_Text_Test, ReferenceFontAndNoPane) {
  pane.work_font = font("Serif", 11);
  platform::ui::GdiHandle second = nullptr;
  EXPECT_EQ(app_shell::Expand_Hint_Text("At $R", &second), "At \x1AJn 3:16\x1A");
  EXPECT_EQ(second, pane.work_font);
  pane.has_pane = false;
  EXPECT_EQ(app_shell::Expand_Hint_Text("Verse $R of $N!"), "Verse  of !");
  platform::ui::delete_object(pane.work_font);
}

// Two fonts and two lines: the second line starts at least 10 pixels lower, or as low as the
// highest run of the first line. The recording canvas measures a byte as wide as the font's
// points and a run twice as high.
TEST_F(Hint_Text_Test, TwoFontTextRunsAndLines) {
  platform::ui::GdiHandle a = font("Sans", 4);
  platform::ui::GdiHandle b = font("Serif", 6);
  struct Row {
    std::string text;
    std::vector<std::string> calls;
    int32_t width;
  };
  const std::vector<Row> rows = {
      {"ab\x1A" "cd\re",
       {"text 1,2 \"ab\" Sans/4 #00000000", "text 9,2 \"cd\" Serif/6 #00000000", "text 1,14 \"e\" Serif/6 #00000000"},
       20},
      {"ab\rc\n", {"text 1,2 \"ab\" Sans/4 #00000000", "text 1,12 \"c\" Sans/4 #00000000"}, 8},
  };
  for (const Row& row : rows) {
    platform::ui::RecordingCanvas canvas;
    app_shell::Draw_Two_Font_Text(canvas, a, b, {1, 2, 100, 50}, row.text, 0);
    EXPECT_EQ(canvas.calls(), row.calls);
    EXPECT_EQ(app_shell::Two_Font_Text_Width(canvas, a, b, row.text), row.width);
  }
  platform::ui::delete_object(a);
  platform::ui::delete_object(b);
}

// Widths of tagged captions (tags add nothing; a font tag's run is measured in the tag font,
// one point smaller) and what is drawn for "&&", a mnemonic and a tab.
TEST_F(Hint_Text_Test, TaggedTextWidthsAndDrawing) {
  platform::ui::GdiHandle f = font("Sans", 6);
  struct Row {
    std::string text;
    int32_t width;
    std::vector<std::string> calls;
  };
  const std::vector<Row> rows = {
      {"abc", 18, {"text 0,0 \"abc\" Sans/6 #00000000"}},
      {"<FONT FACE=\"Greek\">ab</font>cd", 22,
       {"text 0,0 \"ab\" Greek/5 #00000000", "text 10,0 \"cd\" Sans/6 #00000000"}},
      {"a<B>b", 12, {"text 0,0 \"a\" Sans/6 #00000000", "text 6,0 \"b\" Sans/6 #00000000"}},
      {"a<FONT FACE=\"x\"", 6, {"text 0,0 \"a\" Sans/6 #00000000"}},
      {"a&&b", 24, {"text 0,0 \"a&b\" Sans/6 #00000000"}},
      {"&File", 30,
       {"text 0,0 \"F\" Sans/6 #00000000", "text 0,0 \"_\" Sans/6 #00000000", "text 6,0 \"ile\" Sans/6 #00000000"}},
      {"Open\tO", 36, {"text 0,0 \"Open\" Sans/6 #00000000", "text 32761,0 \"O\" Sans/6 #00000000"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    platform::ui::RecordingCanvas canvas;
    EXPECT_EQ(app_shell::Draw_Tagged_Text(canvas, f, 0, row.text, 0, 0, false), row.width);
    EXPECT_TRUE(canvas.calls().empty());
    EXPECT_EQ(app_shell::Draw_Tagged_Text(canvas, f, 0, row.text, 0, 0, true), row.width);
    EXPECT_EQ(canvas.calls(), row.calls);
  }
  platform::ui::delete_object(f);
}

// Scrolling a control into view: both ways, vertically only, or not at all.
TEST_F(Hint_Text_Test, ScrollBoxScrollsAControlIntoView) {
  struct Row {
    bool prevent, prevent_horizontal;
    bool moved_down, moved_right;
  };
  const std::vector<Row> rows = {{false, false, true, true}, {false, true, true, false}, {true, false, false, false}};
  for (const Row& row : rows) {
    app_shell::TScroll_Box box;
    box.setWidgetResizable(false);
    box.resize(100, 100);
    auto* content = new QWidget;
    content->resize(400, 400);
    auto* far = new QWidget(content);
    far->setGeometry(300, 300, 20, 20);
    box.setWidget(content);
    box.show();
    box.Prevent_Auto_Scroll = row.prevent;
    box.Prevent_Horizontal_Auto_Scroll = row.prevent_horizontal;
    box.Scroll_In_View(far);
    EXPECT_EQ(box.verticalScrollBar()->value() > 0, row.moved_down);
    EXPECT_EQ(box.horizontalScrollBar()->value() > 0, row.moved_right);
  }
}

// A speed button's hint by its state.
TEST_F(Hint_Text_Test, SpeedButtonHintByState) {
  struct Row {
    bool enabled, down;
    std::string disabled_hint, down_hint, up_hint;
    std::string shown;
  };
  const std::vector<Row> rows = {
      {true, false, "", "", "", "Enabled"},
      {false, false, "", "", "", "Enabled"},
      {false, false, "Disabled", "", "", "Disabled"},
      {true, true, "", "Down", "Up", "Down"},
      {true, true, "", "", "Up", "Enabled"},
      {true, false, "", "Down", "Up", "Up"},
  };
  for (const Row& row : rows) {
    app_shell::TVLDR_Speed_Button button;
    button.Enabled_Hint = "Enabled";
    button.Disabled_Hint = row.disabled_hint;
    button.Down_Hint_Text = row.down_hint;
    button.Up_Hint_Text = row.up_hint;
    button.setEnabled(row.enabled);
    button.Set_Down(row.down);
    EXPECT_EQ(app_shell::Speed_Button_Hint(button), row.shown);
  }
}

// A control that answers the exclusion message gets the hint just above the rectangle it keeps
// free.
class Texclusion final : public QWidget {
 public:
  bool event(QEvent* e) override {
    if (e->type() == static_cast<QEvent::Type>(app_shell::Hint_Exclusion_Message())) {
      static_cast<app_shell::THint_Rect_Event*>(e)->Rect = {0, 40, 100, 60};
      e->accept();
      return true;
    }
    return QWidget::event(e);
  }
};

TEST_F(Hint_Text_Test, HintPlacement) {
  // Starting above the pointer: moved to one pixel below it, keeping its height.
  EXPECT_EQ(app_shell::Place_Hint({10, 100, 60, 120}, {30, 110}, 1000, nullptr),
            (platform::ui::Rect{10, 111, 60, 131}));
  // Off the bottom with nothing under the pointer: 20 pixels above the pointer.
  EXPECT_EQ(app_shell::Place_Hint({10, 995, 60, 1015}, {30, 990}, 1000, nullptr),
            (platform::ui::Rect{10, 950, 60, 970}));
  Texclusion menu;
  menu.setGeometry(0, 800, 200, 200);
  const int32_t top = menu.mapToGlobal(QPoint(0, 40)).y();
  EXPECT_EQ(app_shell::Place_Hint({10, 995, 60, 1015}, {30, 990}, 1000, &menu),
            (platform::ui::Rect{10, top - 20, 60, top}));
}

// A tree item's hint: the item under the point gives its own hint, else the tree's; the hint
// lies over the item's rectangle widened by 1 to the left and top and 2 to the right and
// bottom, in the tree's font; no item or no text shows nothing.
TEST_F(Hint_Text_Test, TreeItemHintsLieOverTheItem) {
  QTreeWidget tree;
  tree.setHeaderHidden(true);
  QFont tree_font("Serif");
  tree_font.setPointSize(13);
  tree.setFont(tree_font);
  tree.resize(200, 300);
  auto* own = new QTreeWidgetItem(&tree, QStringList{"Genesis"});
  own->setToolTip(0, "Genesis: the beginning");
  auto* plain = new QTreeWidgetItem(&tree, QStringList{"Exodus"});
  tree.show();
  QApplication::processEvents();
  app_shell::TVLDR_Hint_Window window;
  auto centre = [&](QTreeWidgetItem* item) {
    return tree.viewport()->mapToGlobal(tree.visualItemRect(item).center());
  };
  const struct {
    const char* what;
    QPoint at;
    QString tree_hint;
    bool shown;
    std::string text;
    QTreeWidgetItem* item;
  } rows[] = {
      {"an item with its own hint", centre(own), "Bookshelf", true, "Genesis: the beginning", own},
      {"an item without: the tree's", centre(plain), "Bookshelf", true, "Bookshelf", plain},
      {"no hint at all", centre(plain), "", false, "", plain},
      {"below the last item", tree.viewport()->mapToGlobal(QPoint(5, 290)), "Bookshelf", false, "", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    tree.setToolTip(row.tree_hint);
    std::string text;
    // The viewport is the control the toolkit asks about.
    EXPECT_EQ(window.Show_Hint(tree.viewport(), text, &row.at), row.shown);
    if (!row.shown) continue;
    EXPECT_EQ(text, row.text);
    EXPECT_EQ(window.Hint_Control(), &tree);
    ASSERT_TRUE(window.Has_Item_Rect());
    const QRect r = tree.visualItemRect(row.item);
    const QPoint corner = tree.viewport()->mapToGlobal(r.topLeft());
    EXPECT_EQ(window.Item_Rect(), (platform::ui::Rect{corner.x() - 1, corner.y() - 1, corner.x() + r.width() + 2,
                                                      corner.y() + r.height() + 2}));
    EXPECT_EQ(app_shell::Hint_Alt_Font().description().family(), tree_font.family());
  }
  // Any other control's hint is placed as usual.
  QWidget other;
  other.setToolTip("Other");
  std::string text;
  EXPECT_TRUE(window.Show_Hint(&other, text));
  EXPECT_FALSE(window.Has_Item_Rect());
  EXPECT_EQ(window.Hint_Control(), nullptr);
}

}  // namespace
