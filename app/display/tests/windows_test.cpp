// The windows that carry a display, driven as a person would (presses, drags, scrolling), and the
// program messages, data-kind names and glyph sheet. Pictures of the windows are left in
// build/tests/display_output.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPainter>
#include <QTableWidget>
#include <functional>
#include <memory>
#include <QDir>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include "app_core/preferences.h"
#include "app_core/program_broadcasts.h"
#include "app_core/program_message_carrier.h"
#include "app_display/program_message_delivery.h"
#include "app_display/data_kind_names.h"
#include "app_display/display_window.h"
#include "app_display/glyph.h"
#include "app_display/grid_window.h"
#include "app_display/program_messages.h"
#include "app_display/splitter.h"
#include "platform/ui/bitmap_depth.h"
#include "platform/ui/canvas.h"
#include "platform/ui/device_context.h"
#include "display_test_support.h"

using namespace display;

namespace {

void save(QWidget& widget, const QString& name) {
  QDir().mkpath(DISPLAY_OUTPUT_DIR);
  widget.grab().save(QString(DISPLAY_OUTPUT_DIR) + "/" + name);
}

void send(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), QPointF(to->mapToGlobal(at)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(to, &event);
}

}  // namespace

TEST(ProgramMessages, RegisteredByNameWithTheirDirection) {
  Unregister_Program_Messages();
  EXPECT_EQ(Program_Message_Id(0), 1024u);  // before registration
  EXPECT_EQ(Program_Message_Index(1024), -1);
  Register_Program_Messages();
  EXPECT_NE(Program_Message_Id(0), 1024u);
  EXPECT_EQ(Program_Message_Index(Program_Message_Id(55)), 55);
  EXPECT_EQ(Program_Message_Index(QEvent::MouseButtonPress), -1);  // an ordinary window message
  EXPECT_EQ(Program_Message_Id(-1), 1024u);
  EXPECT_THROW(Program_Message_Id(56), std::out_of_range);
  EXPECT_STREQ(Program_Message_Name(7), "VLDR_Message_Invalidate");
  for (int32_t upward : {2, 3, 4, 5, 24, 26, 27, 29, 44, 45, 48}) EXPECT_FALSE(Is_Broadcast_Message(upward)) << upward;
  for (int32_t down : {0, 6, 7, 9, 23, 47, 55}) EXPECT_TRUE(Is_Broadcast_Message(down)) << down;
  Unregister_Program_Messages();
  EXPECT_EQ(Program_Message_Id(3), 1024u);
}

// The registered table makes the display's delivery the core's carrier: a message by index reaches
// a control at once or when posted, never a control that is being destroyed; forgetting the table
// takes the carrier back.
TEST(ProgramMessages, TheCoresCarrierDeliversByIndex) {
  struct Tasked {
    TMessage_Result answer = -1;
    size_t heard = 99;
  };
  struct Tlistener : QWidget {
    using QWidget::QWidget;
    std::vector<std::pair<int32_t, TMessage_Parameter>> heard;
    Tlistener* sibling = nullptr;
    Tasked* asked = nullptr;
    bool event(QEvent* e) override {
      if (auto* message = dynamic_cast<TProgram_Message_Event*>(e)) {
        heard.emplace_back(message->Index, message->Parameter);
        message->Result = 11;
        return true;
      }
      return QWidget::event(e);
    }
    ~Tlistener() override {
      // The parent deletes its children one by one: this one asks a sibling that goes next.
      if (sibling) {
        asked->answer = app_core::Perform_Program_Message(sibling, 23, 0, 5);
        asked->heard = sibling->heard.size();
      }
    }
  };
  display_test::App();
  Unregister_Program_Messages();
  Tlistener control;
  EXPECT_THROW(app_core::Perform_Program_Message(&control, 7, 0, 0), app_core::ENo_Message_Carrier);
  Register_Program_Messages();
  EXPECT_EQ(app_core::Perform_Program_Message(&control, 7, 0, 3), 11);
  EXPECT_TRUE(app_core::Post_Program_Message(&control, 9, 0, 4));
  EXPECT_EQ(control.heard.size(), 1u) << "a posted message waits for the event loop";
  QCoreApplication::sendPostedEvents(&control);
  EXPECT_EQ(control.heard, (std::vector<std::pair<int32_t, TMessage_Parameter>>{{7, 3}, {9, 4}}));

  Tasked asked;
  auto* parent = new QWidget;
  auto* first = new Tlistener(parent);
  first->sibling = new Tlistener(parent);
  first->asked = &asked;
  delete parent;
  EXPECT_EQ(asked.answer, 0);
  EXPECT_EQ(asked.heard, 0u) << "a control being destroyed gets no message";

  Unregister_Program_Messages();
  EXPECT_THROW(app_core::Perform_Program_Message(&control, 7, 0, 0), app_core::ENo_Message_Carrier);
}

// A window message sent by its number: the number of a registered program message arrives as that
// message with the control's answer; another number in the toolkit's range arrives as a plain
// event (answer 0); nothing goes to nullptr or for a number outside the range.
TEST(ProgramMessages, ControlMessagesSentByNumber) {
  struct Tlistener : QWidget {
    std::vector<std::string> heard;
    bool event(QEvent* e) override {
      if (auto* message = dynamic_cast<TProgram_Message_Event*>(e)) {
        heard.push_back("program " + std::to_string(message->Index) + " " + std::to_string(message->Word));
        message->Result = 21;
        return true;
      }
      if (e->type() >= QEvent::User) heard.push_back("event " + std::to_string(int(e->type())));
      return QWidget::event(e);
    }
  };
  display_test::App();
  Register_Program_Messages();
  Tlistener control;
  struct Tcase {
    const char* what;
    QWidget* window;
    uint32_t number;
    TMessage_Result answer;
    std::vector<std::string> heard;
  } cases[] = {
      {"a program message", &control, Program_Message_Id(5), 21, {"program 5 8"}},
      {"another number", &control, QEvent::User + 1, 0, {"event 1001"}},
      {"no window", nullptr, Program_Message_Id(5), 0, {}},
      {"outside the range", &control, 70000, 0, {}},
  };
  for (const Tcase& c : cases) {
    control.heard.clear();
    EXPECT_EQ(Send_Control_Message(c.window, c.number, 8, 0), c.answer) << c.what;
    EXPECT_EQ(control.heard, c.heard) << c.what;
  }
  Unregister_Program_Messages();
}

TEST(DataKindNames, NamesAndBack) {
  struct Case {
    int32_t kind;
    const char* name;
  } cases[] = {{131, "DK_Bible"}, {3, "DK_Bible"}, {0, "DK_Unknown"}, {32, "DK_Treasury"},
               {33, "* unknown *"}, {1, "* unknown *"}, {128 + 17, "DK_Lexicon"}};
  for (const Case& c : cases) EXPECT_EQ(Data_Kind_Name(c.kind), c.name) << c.kind;
  EXPECT_EQ(Data_Kind_Of_Name("DK_Bible"), 3);
  EXPECT_EQ(Data_Kind_Of_Name("DK_Song_Text"), 30);
  EXPECT_EQ(Data_Kind_Of_Name("DK_Nothing"), 0);
  EXPECT_EQ(Data_Kind_Of_Name("dk_bible"), 0);  // the name exactly
}

TEST(GlyphSheet, CellsArePackedInRows) {
  Reset_Glyph_Sheet();
  TGlyph wide, wider, small;
  wide.Set_Bitmap(platform::ui::create_bitmap(600, 20, 0x0000FF));
  wider.Set_Bitmap(platform::ui::create_bitmap(500, 30, 0x00FF00));
  EXPECT_EQ(wide.X(), 0);
  EXPECT_EQ(wider.X(), 0);  // a new row
  EXPECT_EQ(wider.Y(), 20);  // below the first
  small.Set_Bitmap(platform::ui::create_bitmap(16, 16, 0x000000));
  EXPECT_EQ(small.X(), 500);
  EXPECT_EQ(small.Y(), 20);
  small.Set_Num_Glyphs(1);  // a second, disabled image beside the first
  EXPECT_EQ(small.Num_Glyphs(), 2);
  EXPECT_EQ(small.Width(), 32);
  EXPECT_EQ(small.Height(), 16);
  EXPECT_EQ(small.X(), 500);  // the cell at the row's end was taken back and packed again
  platform::ui::GdiHandle copy = small.Get_Bitmap();
  EXPECT_EQ(platform::ui::bitmap_size(copy), (platform::ui::Size{32, 16}));
  platform::ui::delete_object(copy);
  TGlyph empty;
  empty.Set_Bitmap(platform::ui::create_bitmap(1, 1, 0));
  empty.Set_Bitmap(nullptr);
  EXPECT_EQ(empty.Get_Bitmap(), nullptr);
}

// A 16 by 16 picture in one colour with its transparent colour in the bottom-left corner.
platform::ui::GdiHandle picture(uint32_t colour, uint32_t transparent, int32_t height = 16) {
  platform::ui::GdiHandle bitmap = platform::ui::create_bitmap(16, height, colour);
  platform::ui::set_bitmap_pixel(bitmap, 0, height - 1, transparent);
  return bitmap;
}

TEST(GlyphSheet, ButtonsOfOnePictureShareACell) {
  Reset_Glyph_Sheet();
  TGlyph* first = Shared_Glyph(picture(0x0000FF, 0x00FF00), 0xC0C0C0, 1);
  first->Attach();
  EXPECT_EQ(first->Num_Glyphs(), 2);
  EXPECT_EQ(first->Width(), 32);
  struct Case {
    const char* what;
    platform::ui::GdiHandle bitmap;
    uint32_t background;
    int32_t images;
    bool shared;
  } cases[] = {
      {"the same picture", picture(0x0000FF, 0x00FF00), 0xC0C0C0, 1, true},
      {"another transparent colour: the same cell", picture(0x0000FF, 0x00FFFF), 0xC0C0C0, 1, true},
      {"another colour", picture(0xFF0000, 0x00FF00), 0xC0C0C0, 1, false},
      {"another background", picture(0x0000FF, 0x00FF00), 0x808080, 1, false},
      {"another image count", picture(0x0000FF, 0x00FF00), 0xC0C0C0, 2, false},
      {"another height", picture(0x0000FF, 0x00FF00, 17), 0xC0C0C0, 1, false},
  };
  for (const Case& c : cases) {
    TGlyph* glyph = Shared_Glyph(c.bitmap, c.background, c.images);
    glyph->Attach();
    EXPECT_EQ(glyph == first, c.shared) << c.what;
    EXPECT_EQ(glyph->X() == first->X() && glyph->Y() == first->Y(), c.shared) << c.what;
    glyph->Detach();
  }
  // The sheet's pixels reach down to its lowest cell only, and grow with it.
  EXPECT_EQ(platform::ui::bitmap_size(Glyph_Sheet()), (platform::ui::Size{1024, 32}));
  TGlyph* tall = Shared_Glyph(picture(0x0000FF, 0x00FF00, 100), 0xC0C0C0, 2);
  tall->Attach();
  EXPECT_EQ(platform::ui::bitmap_size(Glyph_Sheet()), (platform::ui::Size{1024, 128}));
  EXPECT_EQ(platform::ui::bitmap_pixel(Glyph_Sheet(), tall->X() + 1, tall->Y() + 99), 0x0000FFu);
  tall->Detach();
  first->Detach();
  // A new sheet packs the picture again.
  Reset_Glyph_Sheet();
  TGlyph* again = Shared_Glyph(picture(0x0000FF, 0x00FF00), 0xC0C0C0, 1);
  again->Attach();
  EXPECT_EQ(again->X(), 0);
  EXPECT_EQ(again->Y(), 0);
  EXPECT_EQ(platform::ui::bitmap_pixel(Glyph_Sheet(), 0, 15), 0xC0C0C0u);  // the transparent corner
  again->Detach();
  Reset_Glyph_Sheet();
}

// The sheet keeps its pixels three bytes a pixel as it grows; what is copied out of it is one word
// a pixel, as its users had it.
TEST(GlyphSheet, KeptThreeBytesAPixelAndCopiedOutInWords) {
  Reset_Glyph_Sheet();
  TGlyph* small = Shared_Glyph(picture(0x0000FF, 0x00FF00), 0xC0C0C0, 1);
  small->Attach();
  EXPECT_EQ(platform::ui::bitmap_bits(Glyph_Sheet()), 24);
  TGlyph* tall = Shared_Glyph(picture(0xFF0000, 0x00FF00, 70), 0xC0C0C0, 2);
  tall->Attach();
  EXPECT_EQ(platform::ui::bitmap_size(Glyph_Sheet()), (platform::ui::Size{1024, 96}));
  EXPECT_EQ(platform::ui::bitmap_bits(Glyph_Sheet()), 24);
  for (TGlyph* glyph : {small, tall}) {
    platform::ui::GdiHandle copy = glyph->Get_Bitmap();
    EXPECT_EQ(platform::ui::bitmap_bits(copy), 32);
    EXPECT_EQ(platform::ui::bitmap_size(copy), (platform::ui::Size{glyph->Width(), glyph->Height()}));
    EXPECT_EQ(platform::ui::bitmap_pixel(copy, 0, glyph->Height() - 1), 0xC0C0C0u);
    platform::ui::delete_object(copy);
  }
  tall->Detach();
  small->Detach();
  Reset_Glyph_Sheet();
}

// A glyph drawn from the sheet, through the glyph and as a speed button draws its cell, paints the
// picture's colours, its transparent corner in the background and its disabled image in shadow.
TEST(GlyphSheet, DrawnFromTheSheetInThePicturesColours) {
  display_test::App();
  Reset_Glyph_Sheet();
  TGlyph* spacer = Shared_Glyph(picture(0x00FFFF, 0x00FF00, 20), 0x808080, 2);  // not at the sheet's corner
  spacer->Attach();
  TGlyph* glyph = Shared_Glyph(picture(0x0000FF, 0x00FF00), 0xC0C0C0, 1);
  glyph->Attach();
  ASSERT_EQ(glyph->Num_Glyphs(), 2);
  struct Case {
    int32_t image, x, y;
    QRgb colour;
  } cases[] = {
      {1, 5, 5, qRgb(255, 0, 0)},          {1, 15, 0, qRgb(255, 0, 0)},   {1, 0, 15, qRgb(192, 192, 192)},
      {2, 5, 5, qRgb(128, 128, 128)},      {2, 0, 15, qRgb(192, 192, 192)},
  };
  for (const Case& c : cases) {
    QImage through_glyph(16, 16, QImage::Format_ARGB32_Premultiplied), as_button = through_glyph;
    through_glyph.fill(Qt::white);
    as_button.fill(Qt::white);
    {
      platform::ui::DeviceContext dc(&through_glyph);
      glyph->Draw(dc, c.image, 0, 0, 16, 16);
    }
    {
      QPainter painter(&as_button);
      platform::ui::DeviceCanvas canvas(painter, nullptr);
      const int32_t left = glyph->X() + (c.image - 1) * 16;
      canvas.draw_bitmap(Glyph_Sheet(), {left, glyph->Y(), left + 16, glyph->Y() + 16}, {0, 0, 16, 16});
    }
    EXPECT_EQ(through_glyph.pixel(c.x, c.y), c.colour) << "image " << c.image << " at " << c.x << "," << c.y;
    EXPECT_EQ(as_button.pixel(c.x, c.y), c.colour) << "image " << c.image << " at " << c.x << "," << c.y;
  }
  glyph->Detach();
  spacer->Detach();
  Reset_Glyph_Sheet();
}

TEST(DisplayWindow, PressesBecomeClicksOrDrags) {
  display_test::App();
  struct Case {
    QPoint from, to;
    const char* expected;
  } cases[] = {{{10, 10}, {10, 10}, "click"},
               {{10, 10}, {11, 9}, "click"},     // one pixel away: still a click
               {{10, 10}, {12, 10}, "drag end"},  // two pixels: a drag
               {{10, 10}, {10, 8}, "drag end"}};
  for (const Case& c : cases) {
    TDisplay_Window window;
    window.resize(100, 100);
    window.show();
    std::vector<std::string> events;
    window.On_Mouse_Down = [&](TDisplay_Window&) { events.push_back("down"); };
    window.On_Click = [&](TDisplay_Window&, const platform::ui::Point&) { events.push_back("click"); };
    window.On_Drag = [&](TDisplay_Window&) { events.push_back("drag"); };
    window.On_Drag_End = [&](TDisplay_Window&) { events.push_back("drag end"); };
    window.On_Mouse_Up = [&](TDisplay_Window&) { events.push_back("up"); };
    send(&window, QEvent::MouseButtonPress, c.from, Qt::LeftButton, Qt::LeftButton);
    if (c.to != c.from) send(&window, QEvent::MouseMove, c.to, Qt::NoButton, Qt::LeftButton);
    send(&window, QEvent::MouseButtonRelease, c.to, Qt::LeftButton, Qt::NoButton);
    std::vector<std::string> expected{"down"};
    if (c.to != c.from) expected.push_back("drag");
    expected.push_back(c.expected);
    expected.push_back("up");
    EXPECT_EQ(events, expected) << c.to.x() << "," << c.to.y();
    EXPECT_EQ(window.Mouse_Key(), MOUSE_None);
  }
}

// A press that a popup or a modal dialog takes the mouse from ends there and then: the owner
// hears the press end and the mouse-up once. A plain window opening leaves the press going.
TEST(DisplayWindow, APressEndsWhenAPopupOrADialogTakesTheMouse) {
  display_test::App();
  struct Case {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> open;
    bool ends;
  } cases[] = {
      {"popup menu",
       [] {
         auto menu = std::make_unique<QMenu>();
         menu->addAction("One");
         menu->popup(QPoint(60, 60));
         return std::unique_ptr<QWidget>(std::move(menu));
       },
       true},
      {"modal dialog",
       [] {
         auto dialog = std::make_unique<QDialog>();
         dialog->setModal(true);
         dialog->show();
         return std::unique_ptr<QWidget>(std::move(dialog));
       },
       true},
      {"plain window",
       [] {
         auto plain = std::make_unique<QWidget>();
         plain->show();
         return plain;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDisplay_Window window;
    window.resize(100, 100);
    window.show();
    std::vector<std::string> events;
    window.On_Mouse_Down = [&](TDisplay_Window&) { events.push_back("down"); };
    window.On_Click = [&](TDisplay_Window&, const platform::ui::Point&) { events.push_back("end"); };
    window.On_Drag_End = [&](TDisplay_Window&) { events.push_back("end"); };
    window.On_Mouse_Up = [&](TDisplay_Window&) { events.push_back("up"); };
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_EQ(window.Mouse_Key(), MOUSE_Left);
    std::unique_ptr<QWidget> opened = c.open();
    QApplication::processEvents();
    EXPECT_EQ(window.Mouse_Key(), c.ends ? MOUSE_None : MOUSE_Left);
    EXPECT_EQ(events, c.ends ? (std::vector<std::string>{"down", "end", "up"}) : std::vector<std::string>{"down"});
    opened.reset();
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "end", "up"}));
    EXPECT_EQ(window.Mouse_Key(), MOUSE_None);
  }
}

// The grid lays its texts out row by row in as many columns as fit; with a fixed column, that
// column numbers the first text of each row, and one column of texts is kept when none fits.
TEST(GridWindow, TextsFillTheRowsBesideTheirNumbers) {
  display_test::App();
  struct Case {
    int fixed;
    int width;
  } cases[] = {{0, 300}, {1, 300}, {1, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fixed) + " fixed, " + std::to_string(c.width) + " wide");
    TGrid_Window grid;
    grid.Set_Fixed_Columns(c.fixed);
    for (int n = 0; n < 23; ++n) grid.Insert_Item(n, "t" + QString::number(n));
    grid.resize(c.width, 200);
    grid.show();
    QApplication::processEvents();
    QTableWidget& table = *grid.Grid();
    const int texts_per_row = table.columnCount() - c.fixed;
    ASSERT_GE(texts_per_row, 1);
    if (c.width == 300) EXPECT_GT(texts_per_row, 2);
    EXPECT_EQ(table.rowCount(), 23 / texts_per_row + 1);
    for (int n = 0; n < 23; ++n) {
      QTableWidgetItem* cell = table.item(n / texts_per_row, c.fixed + n % texts_per_row);
      ASSERT_NE(cell, nullptr) << n;
      EXPECT_EQ(cell->text(), "t" + QString::number(n));
    }
    for (int row = 0; row < table.rowCount() && c.fixed; ++row) {
      ASSERT_NE(table.item(row, 0), nullptr) << row;
      EXPECT_EQ(table.item(row, 0)->text(), QString::number(row * texts_per_row));
    }
    if (c.fixed && c.width == 300) save(grid, "grid_window_numbered.png");
  }
}

TEST(DisplayWindow, ARightPressStartsWhereTheMouseWasLastSeen) {
  display_test::App();
  TDisplay_Window window;
  window.resize(100, 100);
  window.show();
  send(&window, QEvent::MouseMove, {30, 40}, Qt::NoButton, Qt::NoButton);
  send(&window, QEvent::MouseButtonPress, {70, 80}, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(window.Mouse_Key(), MOUSE_Right);
  EXPECT_EQ(window.Mouse_Down_Position(), (platform::ui::Point{30, 40}));
}

TEST(DisplayWindow, APanelThatWantsNoMouseHandsItToItsParent) {
  display_test::App();
  TDisplay_Window parent;
  parent.resize(200, 200);
  TTransparent_Panel panel(&parent);
  panel.setGeometry(50, 50, 50, 50);
  panel.Want_Mouse_Events = true;
  parent.show();
  int clicks = 0;
  parent.On_Click = [&](TDisplay_Window&, const platform::ui::Point& at) {
    ++clicks;
    EXPECT_EQ(at, (platform::ui::Point{60, 65}));  // in the parent's coordinates
  };
  send(&panel, QEvent::MouseButtonPress, {10, 15}, Qt::LeftButton, Qt::LeftButton);
  send(&panel, QEvent::MouseButtonRelease, {10, 15}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(clicks, 1);
}

TEST(Splitter, TurningAndDragging) {
  display_test::App();
  QWidget parent;
  parent.resize(1000, 300);
  TVLDR_Splitter splitter(&parent);
  EXPECT_EQ(TVLDR_Splitter::All().back(), &splitter);
  splitter.setGeometry(100, 0, 4, 200);
  splitter.Set_Style(1);
  EXPECT_EQ(splitter.geometry(), QRect(2, 98, 200, 4));
  splitter.Set_Style(0);
  splitter.setGeometry(100, 0, 4, 200);
  parent.show();
  int resized = 0;
  splitter.On_Resize = [&](TVLDR_Splitter&) { ++resized; };
  send(&splitter, QEvent::MouseButtonPress, {2, 10}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(splitter.Shadow().Shown());
  send(&splitter, QEvent::MouseMove, {150, 12}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(splitter.Shadow().x(), 248);
  send(&splitter, QEvent::MouseButtonRelease, {150, 12}, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(splitter.Shadow().Shown());
  EXPECT_EQ(splitter.x(), 248);  // its centre at 250 of 1000
  EXPECT_EQ(splitter.Percentage(), 2500);
  EXPECT_EQ(resized, 1);
  splitter.Set_Percentage(7500);
  splitter.Set_Percentage_Enabled(true);
  EXPECT_EQ(splitter.x(), 748);
}

// Applying the preferences gives every splitter the splitter size across its run: a bar along the
// top or bottom its height, an upright bar its width.
TEST(Splitter, AppliedPreferencesSetEverySplittersThickness) {
  display_test::App();
  QWidget parent;
  parent.resize(400, 300);
  TVLDR_Splitter upright(&parent), lying(&parent);
  upright.setGeometry(100, 0, 4, 300);
  lying.Set_Style(1);
  lying.setGeometry(0, 100, 400, 4);
  app_core::TPreferences& preferences = app_core::Preferences();
  const int32_t before = preferences.Splitter_Size;
  preferences.Splitter_Size = 9;
  preferences.Apply();
  preferences.Splitter_Size = before;
  EXPECT_EQ(upright.geometry(), QRect(100, 0, 9, 300));
  EXPECT_EQ(lying.geometry(), QRect(0, 100, 400, 9));
}

// The pixels the window shows, as its backing store holds them.
QImage shown(QWidget& window) {
  QCoreApplication::processEvents();
  return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(DisplayWindow, ScrollingByLinesThenPaintingEqualsPaintingThatViewAfresh) {
  display_test::App();
  TObject_Manager manager;
  TDisplay scrolled(&manager);
  scrolled.Set_Bounds(0, 0, 400, 300);
  display_test::Fill(scrolled, display_test::John_3(), display_test::New_Font("DejaVu Serif", 12));
  TDisplay_Window window;
  window.resize(400, 300);
  window.Set_Display(&scrolled);
  window.show();
  const QImage top = shown(window);
  save(window, "john3_top.png");
  // Line by line, each step shown: the window's pixels move and only the band that came into
  // sight is painted, and what waited to be painted moves with them.
  platform::ui::Rect waiting;
  for (int step = 0; step < 9; ++step) {
    ASSERT_TRUE(scrolled.Line_Down());
    if (step == 4) scrolled.Invalidate_Rect(0, 100, 400, 120);
    if (step != 4) shown(window);
    EXPECT_EQ(window.Owner_Update_Rect(waiting), step == 4) << step;
  }
  scrolled.Line_Up();
  const QImage after_scrolling = shown(window);
  EXPECT_FALSE(after_scrolling == top);
  ASSERT_GT(scrolled.Top_Line_Number(), 5);

  TObject_Manager other_manager;
  TDisplay fresh(&other_manager);
  fresh.Set_Bounds(0, 0, 400, 300);
  display_test::Fill(fresh, display_test::John_3(), display_test::New_Font("DejaVu Serif", 12));
  fresh.Set_Top(scrolled.Top_Paragraph(), scrolled.Top_Line(), -scrolled.Top_Pixel());
  EXPECT_EQ(fresh.Top_Line_Number(), scrolled.Top_Line_Number());
  TDisplay_Window other;
  other.resize(400, 300);
  other.Set_Display(&fresh);
  other.show();
  const QImage painted_afresh = shown(other);
  save(window, "john3_scrolled.png");
  save(other, "john3_fresh.png");
  EXPECT_TRUE(after_scrolling == painted_afresh);
  EXPECT_TRUE(other.grab().toImage().convertToFormat(QImage::Format_RGB32) == painted_afresh);
}
