// The debug aids of the library's build, linked here from its static parts: the object registry
// that displays and paragraphs use, the memory tracker, "to do", the internals window and the
// small routines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <fstream>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_display/debug_aids.h"
#include "app_display/display.h"
#include "app_display/editor_face.h"
#include "app_display/fake_iterator.h"
#include "app_display/buffer.h"
#include "app_display/grid_window.h"
#include "app_display/paragraph.h"
#include "app_display/paragraph_contents.h"
#include "app_display/paragraph_dump.h"
#include "debug_errors.h"
#include "debug_helpers.h"
#include "debug_window.h"
#include "display_listing.h"
#include "memory_tracker.h"
#include "object_registry.h"
#include "platform/test_support.h"

namespace {

namespace aids = display::debug_aids;

// The message of the exception the call raises; empty when it raises none.
std::string raised(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& error) {
    return error.what();
  }
  return std::string();
}

QApplication& application() {
  static int argc = 3;
  static char arg0[] = "lmeddis_debug_tests", arg1[] = "-platform", arg2[] = "offscreen";
  static char* argv[] = {arg0, arg1, arg2, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

struct TDelete_Display {
  void operator()(display::TAbstract_Display* d) const { display::Delete_Object(d); }
};
using TDisplay_Holder = std::unique_ptr<display::TAbstract_Display, TDelete_Display>;

TEST(LmeddisRegistry, DisplaysAreCheckedAgainstTheRegistry) {
  platform::TempRoot root;
  TDisplay_Holder made(display::Create_Display());
  const void* live = made.get();
  const auto* as_display = static_cast<display::TDisplay*>(made.get());
  const int never_registered = 0;
  EXPECT_EQ(lmeddis::Live_Object_Count("TDisplay"), 1u);
  struct TCase {
    const char* what;
    std::function<void()> call;
    std::string expected;
  };
  const TCase before_freeing[] = {
      {"live display", [&] { aids::Check_Object("TDisplay", as_display); }, ""},
      {"registered twice", [&] { aids::Register_Object("TDisplay", as_display, 99); }, "Object registered twice"},
      {"never registered", [&] { aids::Check_Object("TDisplay", &never_registered); }, "Invalid typecast"},
      {"unknown class", [&] { aids::Check_Object("TNothing", as_display); }, "Invalid typecast"},
      {"unregistering a stranger", [&] { aids::Unregister_Object("TDisplay", &never_registered, 0); },
       "Invalid typecast"},
  };
  for (const TCase& c : before_freeing) EXPECT_EQ(raised(c.call), c.expected) << c.what;
  made.reset();
  EXPECT_EQ(lmeddis::Live_Object_Count("TDisplay"), 0u);
  EXPECT_EQ(lmeddis::Live_Object_Count("TParagraph"), 0u);
  EXPECT_EQ(raised([&] { aids::Check_Object("TDisplay", live); }), "Reference to deleted object");
}

TEST(LmeddisRegistry, LinesNameTheIdentityInDecimalAndHexadecimal) {
  const void* object = reinterpret_cast<const void*>(uintptr_t(0x1F4A0));
  EXPECT_EQ(lmeddis::Registry_Line("Created", "TDisplay", object, 12), "Created TDisplay (128160) ($1F4A0), serial number 12");
  EXPECT_EQ(lmeddis::Registry_Line("Deleted", "TParagraph", object, 0), "Deleted TParagraph (128160) ($1F4A0)");
}

TEST(LmeddisTracker, StartAndEndAreRefusedOutOfTurn) {
  EXPECT_EQ(raised(lmeddis::End_Memory_Tracking), "Attempt to end memory testing before starting");
  lmeddis::Start_Memory_Tracking();
  EXPECT_EQ(raised(lmeddis::Start_Memory_Tracking), "Attempt to start memory test/track twice");
  lmeddis::End_Memory_Tracking();
  EXPECT_FALSE(lmeddis::Memory_Tracking());
}

TEST(LmeddisTracker, TrackedObjectsAreCountedAndRangeChecked) {
  platform::TempRoot root;
  lmeddis::Start_Memory_Tracking();
  // A display, its object manager, its first paragraph and that paragraph's buffer are tracked.
  display::TAbstract_Display* made = display::Create_Display();
  EXPECT_GE(lmeddis::Open_Blocks(), 3);
  display::Delete_Object(made);
  EXPECT_EQ(lmeddis::Open_Blocks(), 0);
  struct TCase {
    std::size_t size;
    std::string expected;
  };
  const TCase sizes[] = {{70000, "Memory allocation amount out of range: 70000"},
                         {65536, "Memory allocation amount out of range: 65536"},
                         {0, "Memory allocation amount out of range: 0"},
                         {65535, ""},
                         {1, ""}};
  for (const TCase& c : sizes) {
    void* block = nullptr;
    EXPECT_EQ(raised([&] { block = display::TParagraph::operator new(c.size); }), c.expected) << c.size;
    if (block) display::TParagraph::operator delete(block);
  }
  EXPECT_EQ(lmeddis::Open_Blocks(), 0);
  lmeddis::End_Memory_Tracking();
  // Off, sizes are not checked.
  void* large = display::TParagraph::operator new(70000);
  display::TParagraph::operator delete(large);
}

TEST(LmeddisTracker, OneReleaseBeyondTheAllocationsPassesTheNextRaises) {
  platform::TempRoot root;
  void* first = lmeddis::Track_Allocate(16);
  void* second = lmeddis::Track_Allocate(16);
  lmeddis::Start_Memory_Tracking();
  EXPECT_EQ(raised([&] { lmeddis::Track_Release(first); }), "");
  EXPECT_EQ(lmeddis::Open_Blocks(), -1);
  EXPECT_EQ(raised([&] { lmeddis::Track_Release(second); }), "Freed more memory than was allocated");
  // Nothing was freed by the refused release.
  EXPECT_EQ(lmeddis::Open_Blocks(), -1);
  lmeddis::End_Memory_Tracking();
  lmeddis::Track_Release(second);
  // A tracked class's release cannot raise: the error is kept and the block freed.
  display::TAbstract_Display* made_before = display::Create_Display();
  lmeddis::Clear_Kept_Error();
  lmeddis::Start_Memory_Tracking();
  display::Delete_Object(made_before);
  EXPECT_EQ(lmeddis::Kept_Error(), "Freed more memory than was allocated");
  lmeddis::End_Memory_Tracking();
}

// Run alone (as CTest runs each test), this process has no application yet.
TEST(LmeddisToDo, AnswersNoWithoutAnApplication) {
  if (QCoreApplication::instance()) GTEST_SKIP() << "an earlier test made the application";
  EXPECT_EQ(aids::To_Do("Read() shouldn't be called"), 7);
}

TEST(LmeddisToDo, AsksWithYesNoAndCancel) {
  application();
  struct TCase {
    QMessageBox::StandardButton button;
    int answer;
    std::string raised;
  };
  const TCase cases[] = {{QMessageBox::Yes, 6, ""}, {QMessageBox::No, 7, ""}, {QMessageBox::Cancel, 0, "Read() shouldn't be called"}};
  for (const TCase& c : cases) {
    QString title;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      title = box->windowTitle();
      box->button(c.button)->click();
    });
    int answer = 0;
    EXPECT_EQ(raised([&] { answer = aids::To_Do("Read() shouldn't be called"); }), c.raised);
    EXPECT_EQ(title, QStringLiteral("TO DO"));
    if (c.raised.empty()) {
      EXPECT_EQ(answer, c.answer);
    }
  }
}

TEST(LmeddisToDo, UnbuiltIteratorOperationsAskFirst) {
  application();
  display::TFake_Iterator iterator(nullptr, 3);
  QString asked;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    asked = box->text();
    box->button(QMessageBox::No)->click();
  });
  char buffer[8];
  EXPECT_EQ(raised([&] { iterator.Read(buffer, sizeof buffer); }), "Read() shouldn't be called");
  EXPECT_EQ(asked, QStringLiteral("Read() shouldn't be called"));
}

// A listing with one leaf whose action counts its runs, beside the display's listing.
class TAction_Leaf : public display::TDebug_Iterator {
 public:
  explicit TAction_Leaf(int& runs) : runs_(runs) {}
  bool Fill() override {
    ++runs_;
    return true;
  }

 private:
  int& runs_;
};

class TTest_Root : public display::TField_Listing {
 public:
  TTest_Root(display::TDisplay& display, int& runs) : display_(display), runs_(runs) {}

 protected:
  std::vector<TField> Fields() override {
    return {{"Display", [this] { return new lmeddis::TDisplay_Debug_Iterator(display_); }},
            {"Action", [this] { return new TAction_Leaf(runs_); }}};
  }

 private:
  display::TDisplay& display_;
  int& runs_;
};

QStringList texts_of(QTreeWidgetItem* node) {
  QStringList texts;
  for (int i = 0; i < node->childCount(); ++i) texts << node->child(i)->text(0);
  return texts;
}

TEST(LmeddisDebugWindow, ExpandsCollapsesAndActsOverADisplaysListing) {
  application();
  platform::TempRoot root;
  TDisplay_Holder made(display::Create_Display());
  auto& shown = *static_cast<display::TDisplay*>(made.get());
  for (const char* text : {"In the beginning", "was the Word", "and the Word was with God"}) {
    if (shown.Paragraph(0)->Size() > 0) shown.Add_Paragraph(nullptr);
    shown.Add_Text(text, -1);
  }
  {
    display::TDebug_Iterator* listing = new lmeddis::TDisplay_Debug_Iterator(shown);
    auto* window = new lmeddis::TDebug_Window(*listing);
    listing->Release();
    QTreeWidget* tree = window->Outline;
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("_Alignment = ALIGN_Default"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Object_Manager"));
    QTreeWidgetItem* paragraphs = tree->topLevelItem(2);
    EXPECT_EQ(paragraphs->text(0), QStringLiteral("Paragraphs = 3"));
    // Collapsed, a node with children shows one placeholder; the leaf none.
    EXPECT_EQ(paragraphs->childCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
    const int32_t held_collapsed = window->Held_Iterators();
    for (int round = 0; round < 10; ++round) {
      paragraphs->setExpanded(true);
      ASSERT_EQ(texts_of(paragraphs), (QStringList{"Paragraph 0", "Paragraph 1", "Paragraph 2"})) << round;
      paragraphs->setExpanded(false);
      ASSERT_EQ(paragraphs->childCount(), 1) << round;
      EXPECT_EQ(window->Held_Iterators(), held_collapsed) << round;
      EXPECT_EQ(lmeddis::TDebug_Window::Live_Iterators(), held_collapsed) << round;
    }
    paragraphs->setExpanded(true);
    paragraphs->child(0)->setExpanded(true);
    EXPECT_TRUE(texts_of(paragraphs->child(0)).contains(QStringLiteral("_Alignment = Default")));
    window->show();
    const std::string folder = platform::build_dir() + "/tests/lmeddis_output";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(window->grab().save(QString::fromStdString(folder + "/debug_window.png")));
    delete window;
  }
  EXPECT_EQ(lmeddis::TDebug_Window::Live_Iterators(), 0);

  int runs = 0;
  TTest_Root test_root(shown, runs);
  std::unique_ptr<lmeddis::TDebug_Window> window(new lmeddis::TDebug_Window(test_root));
  EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" Internals")));
  QTreeWidget* tree = window->Outline;
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  Q_EMIT tree->itemClicked(tree->topLevelItem(1), 0);
  EXPECT_EQ(runs, 1);
  // A node with children runs nothing.
  Q_EMIT tree->itemClicked(tree->topLevelItem(0), 0);
  EXPECT_EQ(runs, 1);
  window.reset();
  EXPECT_EQ(lmeddis::TDebug_Window::Live_Iterators(), 0);
}

// A click on the node as a person gives it (the item's place in the outline).
void click_node(QTreeWidget& tree, QTreeWidgetItem* node) {
  tree.scrollToItem(node);
  const QPoint at = tree.visualItemRect(node).center();
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

QTreeWidgetItem* child_starting(QTreeWidgetItem* node, const QString& start) {
  node->setExpanded(true);
  for (int i = 0; i < node->childCount(); ++i)
    if (node->child(i)->text(0).startsWith(start)) return node->child(i);
  return nullptr;
}

// "Contents" of a paragraph's buffer, clicked in the internals window, opens the grid of its
// positions and the grid of their code indices; a colour's cell opens the colour, a tag's its
// fields, and "Save" appends the buffer's dump to C:\BUFFER.TXT.
TEST(LmeddisDebugWindow, ContentsOpensTheParagraphsGridsAndSaveWritesItsDump) {
  application();
  platform::TempRoot root;
  std::filesystem::create_directories(root.native("c"));
  TDisplay_Holder made(display::Create_Display());
  auto& shown = *static_cast<display::TDisplay*>(made.get());
  shown.Add_Text("ab", 2);
  shown.Add_Foreground(0x0000FF);
  shown.Add_Tag(Ttag{TAG_KEYS, 9, 3, 0});
  shown.Add_Text("c", 1);
  display::TParagraph& paragraph = *shown.Paragraph(0);
  ASSERT_EQ(paragraph.Buffer().Size(), 5);

  display::TDebug_Iterator* listing = new lmeddis::TDisplay_Debug_Iterator(shown);
  std::unique_ptr<lmeddis::TDebug_Window> window(new lmeddis::TDebug_Window(*listing));
  listing->Release();
  window->resize(400, 600);
  window->show();
  QTreeWidget& tree = *window->Outline;
  QTreeWidgetItem* buffer = child_starting(child_starting(tree.topLevelItem(2), "Paragraph 0"), "Buffer = ");
  ASSERT_NE(buffer, nullptr);
  QTreeWidgetItem* contents = child_starting(buffer, "Contents");
  ASSERT_NE(contents, nullptr);
  EXPECT_EQ(contents->childCount(), 0) << "an item to act on, not to open";
  click_node(tree, contents);

  display::TGrid_Window* grid = display::Paragraph_Contents_Window();
  display::TGrid_Window* codes = display::Special_Codes_Window();
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(codes, nullptr);
  EXPECT_EQ(grid->windowTitle(), "Paragraph buffer contents");
  EXPECT_EQ(codes->windowTitle(), "Special Codes contents");
  EXPECT_EQ(codes->x(), grid->x() + grid->width()) << "beside it";
  std::vector<QString> expected;
  for (int32_t position = 0; position < 5; ++position)
    expected.push_back(QString::fromStdString(display::Describe_Position(paragraph, position)));
  EXPECT_EQ(expected[0], "0 \"a\" (97)");
  EXPECT_EQ(expected[3], "3 OT_Tag: TAG_KEYS");
  // The cells hold the positions row by row; the codes grid the code indices (empty for text).
  auto cell = [](display::TGrid_Window& window, int32_t n) {
    QTableWidget& table = *window.Grid();
    const int32_t columns = table.columnCount();
    QTableWidgetItem* item = table.item(n / columns, n % columns);
    return item ? item->text() : QString("(none)");
  };
  for (int32_t n = 0; n < 5; ++n) EXPECT_EQ(cell(*grid, n), expected[size_t(n)]) << n;
  const display::TBuffer& bytes = paragraph.Buffer();
  for (int32_t n = 0; n < 5; ++n)
    EXPECT_EQ(cell(*codes, n), bytes.Byte_At(n) == 0 ? QString::number(bytes.Get_Code(n)) : QString()) << n;

  // The colour's cell opens the colour, the tag's its fields.
  auto open_cell = [&](int32_t n) -> QWidget* {
    QTableWidget& table = *grid->Grid();
    const int32_t columns = table.columnCount();
    const QRect place = table.visualRect(table.model()->index(n / columns, n % columns));
    const QWidgetList before = QApplication::topLevelWidgets();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    for (QWidget* top : QApplication::topLevelWidgets())
      if (!before.contains(top) && top->isVisible()) return top;
    return nullptr;
  };
  std::unique_ptr<QWidget> colour(open_cell(2));
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->windowTitle(), "Foreground color");
  EXPECT_EQ(colour->size(), QSize(100, 50));
  EXPECT_EQ(colour->grab().toImage().pixelColor(50, 25), QColor(255, 0, 0));
  std::unique_ptr<QWidget> tag(open_cell(3));
  ASSERT_NE(tag, nullptr);
  auto* lines = tag->findChild<QLabel*>("Detail_Lines");
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->text(), "Type: TAG_KEYS\nValue: 9\nOffset: 3\nReference Work: 0");
  EXPECT_EQ(open_cell(0), nullptr) << "a character opens nothing";

  const std::string folder = platform::build_dir() + "/tests/editor_output";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(grid->grab().save(QString::fromStdString(folder + "/paragraph_buffer_contents.png")));
  EXPECT_TRUE(codes->grab().save(QString::fromStdString(folder + "/special_codes_contents.png")));
  EXPECT_TRUE(tag->grab().save(QString::fromStdString(folder + "/contents_tag_detail.png")));

  // "Save" appends the dump, twice when pressed twice.
  auto* save = grid->findChild<QPushButton*>("Save");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->width(), 2 * save->sizeHint().width());
  QTest::mouseClick(save, Qt::LeftButton);
  QTest::mouseClick(save, Qt::LeftButton);
  std::ifstream in(root.native("c/BUFFER.TXT"));
  std::vector<std::string> written;
  for (std::string line; std::getline(in, line);) written.push_back(line);
  std::vector<std::string> dump;
  for (const std::string& line : display::Buffer_Dump_Lines(paragraph)) dump.push_back(line + "\r");
  ASSERT_EQ(dump.size(), 6u);
  EXPECT_EQ(dump.back(), " - End of Paragraph -\r");
  std::vector<std::string> twice = dump;
  twice.insert(twice.end(), dump.begin(), dump.end());
  EXPECT_EQ(written, twice);

  // Opening again replaces the pair; closing the grid forgets it.
  click_node(tree, contents);
  EXPECT_NE(display::Paragraph_Contents_Window(), nullptr);
  display::Paragraph_Contents_Window()->close();
  display::Special_Codes_Window()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(display::Paragraph_Contents_Window(), nullptr);
  EXPECT_EQ(display::Special_Codes_Window(), nullptr);
}

TEST(LmeddisDebugWindow, ShownWindowFreesItselfWhenClosed) {
  application();
  platform::TempRoot root;
  TDisplay_Holder made(display::Create_Display());
  lmeddis::TDebug_Window* window = lmeddis::Show_Debug_Window(new lmeddis::TDisplay_Debug_Iterator(
      *static_cast<display::TDisplay*>(made.get())));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_GT(lmeddis::TDebug_Window::Live_Iterators(), 0);
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(lmeddis::TDebug_Window::Live_Iterators(), 0);
}

TEST(LmeddisHelpers, SmallRoutines) {
  const std::pair<int32_t, std::string> alignments[] = {
      {0, "ALIGN_Default"}, {1, "ALIGN_Left"}, {2, "ALIGN_Right"}, {3, "ALIGN_Center"},
      {4, "ALIGN_Full"},    {5, ""},           {-1, ""}};
  for (const auto& [value, name] : alignments) EXPECT_EQ(lmeddis::Alignment_Name(value), name) << value;

  EXPECT_EQ(lmeddis::Make_Long(0x12345, 0x6789A), int32_t(0x2345789A));
  EXPECT_EQ(lmeddis::Make_Long(-1, 0), int32_t(0xFFFF0000u));

  for (int32_t kind = 0; kind < 256; ++kind) {
    const bool content = kind == display::OT_False_Visible || kind == display::OT_Bitmap || kind == display::OT_Block ||
                         kind == display::OT_Control || kind == display::OT_Text;
    EXPECT_EQ(lmeddis::Is_Content_Object(kind), content) << kind;
  }

  EXPECT_EQ(lmeddis::Position_Text(Titerator_position(7, 3)), "(7,3)");
  EXPECT_EQ(lmeddis::Position_Text(Titerator_position(NO_KEY, 0)), "(-1,0)");
}

}  // namespace
