// The program editor control over sources held in memory, on Qt's offscreen platform: the answers
// to the program messages (margins, selection text, reloads after a change of keys), the keys
// that clear selection set 2, the hint panel of the vertical bar, printing nothing for a first page
// above the last, backgrounds printed in colour or white, and the list of editor controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app_core/application_errors.h"
#include "app_core/editor_control_list.h"
#include "app_core/engine_bridge.h"
#include "app_core/main_window.h"
#include "app_core/paragraph_styles.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_display/editor.h"
#include "app_display/fake_iterator.h"
#include "app_display/render_interface.h"
#include "app_display/program_message_delivery.h"
#include "app_display/scroller.h"
#include "app_display/scroller_panel.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "display_test_support.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "foundation_ui/shared_handles.h"
#include "platform/test_support.h"
#include "platform/ui/gdi.h"
#include "testsupport/engine_env.h"

namespace {

using namespace display;

// A one-key source of a data kind of its choice whose positions are paragraphs first .. last of
// the key; it counts the times its cache is dropped.
class TCounting_Source final : public TFake_Iterator {
 public:
  TCounting_Source(uint8_t kind, int32_t work, int32_t first, int32_t last)
      : TFake_Iterator(nullptr, kind), kind_(kind), work_(work) {
    Set_Text("In the beginning was the Word, and the Word was with God, and the Word was God.");
    _Set_Range(Titerator_range(Titerator_position(7, first), Titerator_position(7, last)));
    _Set_Position(Titerator_position(7, first));
  }
  uint8_t Get_Data_Kind() override { return kind_; }
  int32_t Get_Reference_Work() override { return work_; }
  void Invalidate_Cache() override { ++dropped; }
  Titerator_position Index_To_Position(int32_t index) override { return Titerator_position(7, index); }
  int32_t dropped = 0;

 private:
  uint8_t kind_;
  int32_t work_;
};

// Keys 3 to 9 of a dictionary, one paragraph each.
class TSparse_Dictionary final : public TReference_Work_Iterator {
 public:
  TSparse_Dictionary() : TReference_Work_Iterator(-1) {}
  Titerator_position Get_Position() override { return Titerator_position(key_, 0); }
  Titerator_range Get_Range() override { return Titerator_range(Titerator_position(3, 0), Titerator_position(9, 0)); }
  void _Set_Key(uint32_t key) override { key_ = std::clamp(key, 3u, 9u); }
  void _Set_Position(Titerator_position position) override { _Set_Key(position.key); }
  bool _Move_To_Next() override { return key_ < 9 ? (++key_, true) : false; }
  bool _Move_To_Prior() override { return key_ > 3 ? (--key_, true) : false; }
  int32_t Position_Count() override { return 7; }
  uint8_t Get_Data_Kind() override { return foundation::DK_Dictionary; }
  bool Render(TRender_Interface* ri) override {
    app_core::Apply_Paragraph_Style(-1, *ri, "Normal");
    ri->add_tag(Ttag{TAG_KEYS, key_, 0, 0});
    const std::string text = "Entry " + std::to_string(key_);
    ri->add_text(const_cast<char*>(text.data()), uint32_t(text.size()));
    return true;
  }

 private:
  uint32_t key_ = 3;
};

// A parent that records the program messages its child sends.
class TRecording_Parent final : public QWidget {
 public:
  std::vector<std::string> received;
  std::vector<intptr_t> parameters;  // entry for entry with received

 protected:
  bool event(QEvent* e) override {
    if (auto* message = dynamic_cast<TProgram_Message_Event*>(e)) {
      received.push_back(std::to_string(message->Index) + " " + std::to_string(message->Word));
      parameters.push_back(intptr_t(message->Parameter));
      return true;
    }
    return QWidget::event(e);
  }
};

class EditorControl : public ::testing::Test {
 protected:
  EditorControl() {
    display_test::App();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    parent = std::make_unique<TRecording_Parent>();
    parent->resize(600, 400);
    control = new TVLDR_Virtual_Editor(parent.get());
    control->setGeometry(0, 0, 600, 400);
    parent->show();
    QCoreApplication::processEvents();
  }
  ~EditorControl() override {
    delete control;
    parent.reset();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  TAbstract_Virtual_Editor& ve() { return control->Virtual_Editor(); }
  // A program message sent to the control with the result it starts with; its answer.
  intptr_t Send(int32_t index, intptr_t word, intptr_t parameter, intptr_t preset = 0) {
    TProgram_Message_Event message(index, word, parameter);
    message.Result = preset;
    QCoreApplication::sendEvent(control, &message);
    return message.Result;
  }
  // The panel after a press on the vertical bar (the start of a drag), and its text.
  bool Press_Bar(std::string& text) {
    TControlScroller* bar = ve().Get_Vertical_Scrollbar();
    if (!bar) return false;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(bar->Bar(), &press);
    text = control->Hint_Panel().text().toStdString();
    const bool shown = control->Hint_Panel().isVisible();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(bar->Bar(), &release);
    return shown;
  }

  Tengine_test_environment env;
  std::unique_ptr<TRecording_Parent> parent;
  TVLDR_Virtual_Editor* control = nullptr;
};

// The margin message answers the margin its low byte names; any other low byte leaves the
// answer as it was.
TEST_F(EditorControl, MarginMessagesAnswerByTheLowByte) {
  ve().Set_Margins(11, 12, 13, 14);  // left, top, right, bottom
  struct Case {
    intptr_t parameter;
    intptr_t answer;
  } cases[] = {{1, 12}, {2, 14}, {3, 11}, {4, 13}, {0x201, 12}, {0, 77}, {5, 77}, {0x105, 77}, {255, 77}};
  for (const Case& c : cases)
    EXPECT_EQ(Send(vldr_message::Get_Margin, 0, c.parameter, 77), c.answer) << c.parameter;
  EXPECT_EQ(Send(vldr_message::Query_Can_Align_Text, 0, 0), -1);
  EXPECT_EQ(Send(vldr_message::Set_Height_Within_Margins, 0, 150), -1);
  EXPECT_EQ(Send(vldr_message::Query_Height_Within_Margins, 0, 0), ve().Get_Panel_Height() + 1);
}

// A reload after a change of keys drops the source's cache when the keys touch what it shows; a
// Bible pane drops it for any change of a commentary-compatible kind, whatever its keys and work.
TEST_F(EditorControl, ReloadAfterAChangeOfKeysDropsTheCache) {
  struct Case {
    const char* name;
    uint8_t source_kind;
    TReload_RSK_Record record;
    bool dropped;
  };
  const Case cases[] = {
      {"Bible pane, verse notes of another work", foundation::DK_Bible, {9, foundation::DK_Commentary_Verse, 500, 600}, true},
      {"Bible pane, commentary of another work", foundation::DK_Bible, {9, foundation::DK_Commentary, 0, 0}, true},
      {"Bible pane, a dictionary", foundation::DK_Bible, {9, foundation::DK_Dictionary, 7, 7}, false},
      {"dictionary pane, its own key", foundation::DK_Dictionary, {4, foundation::DK_Dictionary, 7, 7}, true},
      {"dictionary pane, another key", foundation::DK_Dictionary, {4, foundation::DK_Dictionary, 8, 8}, false},
      {"dictionary pane, another work", foundation::DK_Dictionary, {5, foundation::DK_Dictionary, 7, 7}, false},
  };
  for (const Case& c : cases) {
    TCounting_Source source(c.source_kind, 4, 0, 0);
    ve().Set_Data_Source(&source);
    source.dropped = 0;
    Send(vldr_message::Reload_RSK, 0, reinterpret_cast<intptr_t>(&c.record));
    // The reload that follows may drop it again: what counts is whether it was dropped.
    EXPECT_EQ(source.dropped > 0, c.dropped) << c.name;
    ve().Set_Data_Source(nullptr);
  }
  // Without a source nothing happens.
  const TReload_RSK_Record record{4, foundation::DK_Dictionary, 7, 7};
  Send(vldr_message::Reload_RSK, 0, reinterpret_cast<intptr_t>(&record));
}

// Ordinary keys clear selection set 2; the editor's mouse codes (65515 and above) never do, and
// with the host's editing mark set no key does.
TEST_F(EditorControl, OnlyOrdinaryKeysClearSelectionTwo) {
  TCounting_Source source(foundation::DK_Dictionary, -1, 0, 0);
  ve().Set_Data_Source(&source);
  struct Case {
    uint32_t key;
    uint8_t host_flag;
    bool cleared;
  } cases[] = {{'A', 0, true}, {65514, 0, true}, {65515, 0, false}, {65517, 0, false}, {65535, 0, false}, {'A', 1, false}};
  for (const Case& c : cases) {
    ve().Set_Host_Flag(c.host_flag);
    ve().Set_Selection_Range(2, 0, 5);
    ASSERT_TRUE(ve().Has_Selection(2));
    uint16_t key = uint16_t(c.key);
    ASSERT_TRUE(ve().Get_Observer());
    ve().Get_Observer()->Processed_Key_Down(&ve(), key, 0);
    EXPECT_EQ(!ve().Has_Selection(2), c.cleared) << c.key << " with mark " << int(c.host_flag);
  }
  ve().Set_Host_Flag(0);
  ve().Set_Data_Source(nullptr);
}

// The control hands the focus it gets on to its virtual editor's form, and the form to its inner
// editor; not to the control that took the focus when the editor last lost it, which may be
// another control, or gone by then.
// Each focus change reaches the parent naming the control itself as the child (the parent keeps it
// as its focused child control; the editor's interface object there would be taken for a control).
TEST_F(EditorControl, TheFocusGoesOnToTheInnerEditor) {
  parent->activateWindow();
  QCoreApplication::processEvents();
  auto inner_has_focus = [&] {
    QWidget* focused = QApplication::focusWidget();
    return dynamic_cast<TEditor*>(focused) != nullptr && control->isAncestorOf(focused);
  };
  for (const bool edit_goes : {false, true}) {
    control->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(inner_has_focus()) << "first focus";
    auto* edit = new QLineEdit(parent.get());
    edit->setGeometry(0, 0, 50, 20);
    edit->show();
    edit->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    if (edit_goes) delete edit;
    control->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(inner_has_focus()) << (edit_goes ? "after the edit went" : "with the edit still there");
    if (!edit_goes) delete edit;
  }
  int notifications = 0;
  for (size_t i = 0; i < parent->received.size(); ++i) {
    const int32_t index = std::stoi(parent->received[i]);
    if (index != vldr_message::Child_Focus_Notification && index != vldr_message::Child_Defocus_Notification) continue;
    ++notifications;
    EXPECT_EQ(parent->parameters[i], intptr_t(static_cast<QWidget*>(control))) << parent->received[i];
  }
  EXPECT_GE(notifications, 4) << "two focus changes in and two out";
}

// A second selection-text query replaces the text that the first answer pointed to; each answer
// is the kept text's address.
TEST_F(EditorControl, ASecondSelectionTextReplacesTheFirst) {
  TCounting_Source source(foundation::DK_Dictionary, -1, 0, 0);
  ve().Set_Data_Source(&source);
  const int32_t beginning = ve().Find_Text_From("beginning", 0);
  ASSERT_GE(beginning, 0);
  ve().Set_Selection_Range(0, beginning, beginning + 9);
  const intptr_t first = Send(vldr_message::Query_Selection_Text, 0, 0);
  const std::string first_text = TVLDR_Virtual_Editor::Last_Selection_Text();
  EXPECT_EQ(first, reinterpret_cast<intptr_t>(TVLDR_Virtual_Editor::Last_Selection_Text().c_str()));
  EXPECT_EQ(first_text, "beginning");
  const int32_t word = ve().Find_Text_From("Word", 0);
  ASSERT_GE(word, 0);
  ve().Set_Selection_Range(0, word, word + 4);
  const intptr_t second = Send(vldr_message::Query_Selection_Text, 0, 0);
  EXPECT_EQ(TVLDR_Virtual_Editor::Last_Selection_Text(), "Word");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(second)), "Word");
  ve().Set_Data_Source(nullptr);
}

// The hint panel: a source of one key with several paragraphs names the paragraph under the thumb
// (message 402 with index + 1); one key of one paragraph, pixel mode and no source show nothing.
TEST_F(EditorControl, TheHintPanelShowsOnlyWhereItHasSomethingToName) {
  TCounting_Source several(foundation::DK_Dictionary, -1, 0, 4), single(foundation::DK_Dictionary, -1, 0, 0);
  struct Case {
    const char* name;
    TCounting_Source* source;
    bool pixel_mode;
    bool shown;
  } cases[] = {
      {"one key, several paragraphs", &several, false, true},
      {"one key, one paragraph", &single, false, false},
      {"pixel mode", &several, true, false},
      {"no source", nullptr, false, false},
  };
  for (const Case& c : cases) {
    ve().Set_Data_Source(c.source);
    ve().Set_Pixel_Mode(c.pixel_mode);
    std::string text;
    EXPECT_EQ(Press_Bar(text), c.shown) << c.name;
    if (c.shown) {
      const int32_t position = ve().Get_Vertical_Scrollbar()->Position();
      EXPECT_EQ(text, "Paragraph " + std::to_string(position + 1)) << c.name;
    }
  }
  ve().Set_Pixel_Mode(false);
  ve().Set_Data_Source(nullptr);
}

// One key of `count` paragraphs, one position each (a long note).
class TLong_Note final : public TReference_Work_Iterator {
 public:
  explicit TLong_Note(int32_t count) : TReference_Work_Iterator(-1), count_(count) {}
  Titerator_position Get_Position() override { return Titerator_position(7, at_); }
  Titerator_range Get_Range() override { return Titerator_range(Titerator_position(7, 0), Titerator_position(7, count_ - 1)); }
  void _Set_Key(uint32_t) override { at_ = 0; }
  void _Set_Position(Titerator_position position) override { at_ = std::clamp(position.index, 0, count_ - 1); }
  bool _Move_To_Next() override { return at_ + 1 < count_ ? (++at_, true) : false; }
  bool _Move_To_Prior() override { return at_ > 0 ? (--at_, true) : false; }
  Titerator_position Index_To_Position(int32_t index) override { return Titerator_position(7, index); }
  int32_t Position_To_Index(Titerator_position position) override { return position.index; }
  int32_t Position_Count() override { return count_; }
  uint8_t Get_Data_Kind() override { return foundation::DK_Dictionary; }
  bool Render(TRender_Interface* ri) override {
    app_core::Apply_Paragraph_Style(-1, *ri, "Normal");
    const std::string text = "Paragraph " + std::to_string(at_ + 1) + " of the long note";
    ri->add_text(const_cast<char*>(text.data()), uint32_t(text.size()));
    return true;
  }

 private:
  int32_t count_;
  int32_t at_ = 0;
};

// A bar that a pane supplies beside its panes shows the hint panel while its thumb is dragged,
// naming the paragraph under the thumb; the control's own bar, given up, shows it no more.
TEST_F(EditorControl, ThePanesBarShowsTheHintWhileItsThumbIsDragged) {
  control->setGeometry(0, 0, 580, 400);
  auto* pane_bar = new TControlScroller(parent.get());
  pane_bar->Set_Kind(sbVertical);
  pane_bar->setGeometry(580, 0, 20, 400);
  pane_bar->show();
  TLong_Note note(120);
  ve().Set_Data_Source(&note);
  ve().Set_Vertical_Bar_Inside(false);
  control->Set_Vertical_Scrollbar(pane_bar);
  ASSERT_EQ(ve().Get_Vertical_Scrollbar(), pane_bar);
  pane_bar->Scroll(SB_PAGEDOWN);
  pane_bar->Scroll(SB_ENDSCROLL);
  QCoreApplication::processEvents();
  ASSERT_TRUE(pane_bar->isVisible());
  ASSERT_EQ(pane_bar->Max(), 119);

  QScrollBar* track = pane_bar->Bar();
  const QPoint thumb = track->mapFrom(pane_bar, pane_bar->Thumb_Point());
  QTest::mousePress(track, Qt::LeftButton, Qt::NoModifier, thumb);
  QTest::mouseMove(track, thumb + QPoint(0, 120));
  QCoreApplication::processEvents();
  TScroller_Panel& panel = control->Hint_Panel();
  EXPECT_TRUE(panel.isVisible());
  EXPECT_EQ(panel.text().toStdString(), "Paragraph " + std::to_string(pane_bar->Position() + 1));
  EXPECT_GT(pane_bar->Position(), 20);
  // The panel stands beside the thumb, left of the bar.
  const QPoint at = panel.mapTo(parent.get(), QPoint(0, 0));
  EXPECT_LE(at.x() + panel.width(), 580 + 1);
  QDir().mkpath(EDITOR_OUTPUT_DIR);
  parent->grab().save(QString(EDITOR_OUTPUT_DIR) + "/pane_bar_hint.png");
  QTest::mouseRelease(track, Qt::LeftButton, Qt::NoModifier, thumb + QPoint(0, 120));
  EXPECT_FALSE(panel.isVisible());

  // Given back, the bar no longer asks the control for a hint.
  control->Set_Vertical_Scrollbar(nullptr);
  EXPECT_FALSE(pane_bar->OnText);
  EXPECT_EQ(pane_bar->Control, nullptr);
  ve().Set_Data_Source(nullptr);
  delete pane_bar;
}

// The virtual editor's reports reach the program's error report through the control's logger:
// a key outside a dictionary's range as message 505, an invalid key as itself.
TEST_F(EditorControl, ReportsAndKeysOutOfRangeReachTheErrorReport) {
  class TError_Lines final : public app_core::TError_Report_Face {
   public:
    void Report_Error(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
  } errors;
  app_core::TError_Report_Face* before = app_core::Set_Error_Report_Face(&errors);
  TSparse_Dictionary keys;
  ve().Set_Data_Source(&keys);
  ve().Set_Key(99);
  ve().Restrict_Key(0xFFFFFFFFu);
  app_core::Set_Error_Report_Face(before);
  ve().Set_Data_Source(nullptr);
  ASSERT_GE(errors.lines.size(), 2u);
  EXPECT_NE(errors.lines[0].find("Key 99 outside of edit source range of 3 to 9"), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[1].find("Invalid key in Restrict_Key"), std::string::npos) << errors.lines[1];
}

// Printing pages 3 to 2 prints nothing; the pages are counted from 1.
TEST_F(EditorControl, AFirstPageAboveTheLastPrintsNothing) {
  TCounting_Source source(foundation::DK_Dictionary, -1, 0, 0);
  ve().Set_Data_Source(&source);
  platform::TempRoot root;
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(root.native("pages.pdf")));
  QPainter painter(&printer);
  EXPECT_EQ(control->Print_Pages(printer, painter, 3, 2, true), 0);
  EXPECT_EQ(control->Print_Pages(printer, painter, 1, 1, true), 1);
  painter.end();
  ve().Set_Data_Source(nullptr);
}

// A printed page keeps the editor's background colour only when monochrome text is off; in
// monochrome every background prints white.
TEST_F(EditorControl, BackgroundsPrintInColourOnlyWithoutMonochromeText) {
  // A text on a yellow background (red in the colour's low byte, then green, then blue), in red.
  class Tyellow_source final : public TFake_Iterator {
   public:
    Tyellow_source() : TFake_Iterator(nullptr, foundation::DK_Dictionary) { Set_Key(0); }
    bool Render(TRender_Interface* ri) override {
      if (Restart_Pending()) return false;
      ri->Set_Background(new foundation::TXBrush(platform::ui::create_solid_brush(0x0000FFFF)));
      ri->set_color(0x000000FF);
      std::string text = "In the beginning was the Word.";
      ri->add_text(text.data(), uint32_t(text.size()));
      ri->add_eol();
      return true;
    }
  } source;
  ve().Set_Data_Source(&source);
  QCoreApplication::processEvents();
  ASSERT_GT(ve().Paragraph_Count(), 0);
  const bool kept = app_core::Preferences().Print_Monochrome_Text;
  const struct {
    bool monochrome;
    bool yellow_printed;
  } cases[] = {{true, false}, {false, true}};
  for (const auto& k : cases) {
    app_core::Preferences().Print_Monochrome_Text = k.monochrome;
    QPrinter printer(QPrinter::ScreenResolution);
    QImage page(300, 400, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    EXPECT_EQ(control->Print_Pages(printer, painter, 1, 1, true), 1) << k.monochrome;
    painter.end();
    int64_t yellow_pixels = 0, text_pixels = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QRgb pixel = page.pixel(x, y);
        if (pixel == qRgb(255, 255, 0)) ++yellow_pixels;
        // The source's text is red.
        if (qRed(pixel) > 128 && qGreen(pixel) < 128 && qBlue(pixel) < 128) ++text_pixels;
      }
    EXPECT_EQ(yellow_pixels > 0, k.yellow_printed) << k.monochrome;
    // The text prints either way.
    EXPECT_GT(text_pixels, 0) << k.monochrome;
  }
  app_core::Preferences().Print_Monochrome_Text = kept;
  ve().Set_Data_Source(nullptr);
}

// Every control is in the program's list while it lives; hiding the controls inside a window
// reaches the virtual editor.
TEST_F(EditorControl, ControlsJoinAndLeaveTheList) {
  app_core::TEditor_Control_List& list = app_core::Editor_Control_List();
  EXPECT_TRUE(list.Contains(control));
  auto* second = new TVLDR_Virtual_Editor(parent.get());
  EXPECT_TRUE(list.Contains(second));
  delete second;
  EXPECT_FALSE(list.Contains(second));
  EXPECT_EQ(ve().Get_Keep_Count(), TVLDR_Virtual_Editor::Get_Maximum_Threshold());
}

}  // namespace

namespace {

// A window that goes with its control and the hint panel the control placed on it: each goes
// once, whichever the window frees first.
TEST_F(EditorControl, AWindowGoesWithItsControlAndHintPanel) {
  TCounting_Source several(foundation::DK_Dictionary, -1, 0, 4);
  for (int order = 0; order < 2; ++order) {
    auto* window = new QWidget;
    window->resize(300, 200);
    auto* inner = new TVLDR_Virtual_Editor(window);
    inner->setGeometry(0, 0, 300, 200);
    window->show();
    inner->Virtual_Editor().Set_Data_Source(&several);
    TControlScroller* bar = inner->Virtual_Editor().Get_Vertical_Scrollbar();
    ASSERT_NE(bar, nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(bar->Bar(), &press);
    ASSERT_TRUE(inner->Has_Hint_Panel());
    EXPECT_EQ(inner->Hint_Panel().parentWidget(), window);
    // The panel is the window's child after the control: freed second, or first when raised.
    if (order == 1) inner->Hint_Panel().stackUnder(inner);
    inner->Virtual_Editor().Set_Data_Source(nullptr);
    delete window;
  }
}

}  // namespace
