// Document windows in the classic arrangement: the window frame opening MDI children, its counts and
// lists, stepping between the windows, the close query of a window, the choice pane's size, the
// caption strip's prefix of blanks, and the small forms; on Qt's offscreen platform over the
// command road's fixtures.
#include <QApplication>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "app_core/control_tree.h"
#include "app_core/system_checks.h"
#include "app_core/help.h"
#include "app_core/message_boxes.h"
#include "app_core/program_globals.h"
#include "app_display/control_properties.h"
#include "app_display/program_message_delivery.h"
#include "app_shell/tool_controls.h"
#include "app_shell/vldr_dialog.h"
#include <QMouseEvent>
#include "app_shell/desktop_layout.h"
#include "app_shell/document_window.h"
#include "app_shell/pane_parts.h"
#include "app_shell/small_forms.h"
#include "app_shell/virtual_list_box.h"
#include "app_shell/window_forms.h"
#include "app_shell/window_frame.h"
#include "app_shell/window_list.h"
#include "pane_test_support.h"
#include "platform/test_support.h"

namespace {

using namespace app_script;
using app_shell::TVLDR_Window;

// A pane that records the close requests it hears and answers them as told.
class Tclosing_pane final : public TVLDR_Control {
 public:
  Tclosing_pane(const std::string& name, std::vector<std::string>& heard, QWidget* owner)
      : TVLDR_Control(owner), name_(name), heard_(heard) {}
  void Handle_Command(int32_t code, TScript_Cell& cell) override {
    if (code == 11) {
      heard_.push_back(name_);
      if (refuse) {
        Close_Action = caNone;
        return;
      }
    }
    TVLDR_Control::Handle_Command(code, cell);
  }
  bool refuse = false;

 private:
  std::string name_;
  std::vector<std::string>& heard_;
};

class DocumentWindows : public pane_test::Panes {
 protected:
  DocumentWindows() {
    classic_before = app_core::Classic_UI;
    app_core::Classic_UI = true;
    main.resize(900, 700);
    area = new QMdiArea(&main);
    area->resize(900, 700);
    main.show();
    frame = std::make_unique<app_shell::TWindow_Frame>(area);
    frame->Windows_Changed = [this](bool added) { changes.push_back(added ? "added" : "removed"); };
  }
  ~DocumentWindows() override {
    frame.reset();
    delete area;
    app_core::Classic_UI = classic_before;
  }
  // The captions of the frame's windows in creation order.
  std::vector<std::string> created() const {
    std::vector<std::string> captions;
    for (TVLDR_Window* window : frame->Created_Windows()) captions.push_back(window->windowTitle().toStdString());
    return captions;
  }
  // The captions of the windows of the window list, in its order.
  std::vector<std::string> listed() const {
    std::vector<std::string> captions;
    for (TScript_Control* root : app_shell::Window_List().Root_Panes())
      if (auto* window = dynamic_cast<TVLDR_Window*>(root ? root->parentWidget() : nullptr))
        captions.push_back(window->windowTitle().toStdString());
    return captions;
  }
  std::string active_caption() const {
    QMdiSubWindow* sub = area->activeSubWindow();
    return sub && sub->widget() ? sub->widget()->windowTitle().toStdString() : "";
  }
  TVLDR_Window* open(const std::string& caption) {
    TVLDR_Window* window = frame->Add_Window_Page(-1, caption, 1);
    QApplication::processEvents();
    return window;
  }

  bool classic_before = false;
  QWidget main;
  QMdiArea* area = nullptr;
  std::unique_ptr<app_shell::TWindow_Frame> frame;
  std::vector<std::string> changes;
};

// A content pane or remembered pane freed by other code (a pane replaced in place) leaves the
// window answering with its root pane and no remembered pane, never with the freed one.
TEST_F(DocumentWindows, AFreedContentPaneIsNotHandedOut) {
  TVLDR_Window* window = open("Replaced");
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->Document_Content(), nullptr);
  window->Last_Focused_Pane = window->Document_Content();
  delete window->Document_Content();
  EXPECT_EQ(window->Document_Content(), nullptr);
  EXPECT_EQ(window->Content_Pane(), &window->Root_Pane());
  EXPECT_EQ(window->Remembered_Pane(), nullptr);
}

// Three windows opened in the classic arrangement are MDI children of the area, counted, listed in
// creation order in Created_Windows and in the window list; closing the middle one takes it out
// of both and lowers the count; each change tells the main window.
TEST_F(DocumentWindows, ThreeClassicWindowsAreCountedAndListed) {
  const size_t listed_before = app_shell::Window_List().Root_Panes().size();
  for (const char* caption : {"One", "Two", "Three"}) ASSERT_NE(open(caption), nullptr);
  EXPECT_EQ(frame->Window_Count, 3);
  EXPECT_EQ(created(), (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_EQ(listed(), (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_EQ(app_shell::Window_List().Root_Panes().size(), listed_before + 3);
  ASSERT_EQ(area->subWindowList().size(), 3);
  for (QMdiSubWindow* sub : area->subWindowList()) {
    EXPECT_NE(dynamic_cast<app_shell::TMDI_Child_Window*>(sub->widget()), nullptr);
    EXPECT_TRUE(sub->isVisible());
  }
  // Each document window holds its content pane inside its root pane, hidden until a template
  // shows it, and the template builds into it.
  TVLDR_Window* first = frame->Created_Windows()[0];
  ASSERT_NE(first->Document_Content(), nullptr);
  EXPECT_EQ(first->Document_Content()->parentWidget(), &first->Root_Pane());
  EXPECT_EQ(first->Content_Pane(), first->Document_Content());
  EXPECT_EQ(app_core::Window_Content_Control(first), first->Document_Content());
  EXPECT_FALSE(first->Document_Content()->isVisibleTo(first));
  EXPECT_LT(frame->Created_Windows()[0]->Serial(), frame->Created_Windows()[2]->Serial());
  // The picture of the three windows in the area, tiled, to be looked at.
  frame->Tile();
  const QString picture = QString::fromStdString(platform::build_dir() + "/tests/classic-windows.png");
  EXPECT_TRUE(main.grab().save(picture));

  frame->Created_Windows()[1]->parentWidget()->close();
  QApplication::processEvents();
  // The window leaves the window list when it goes, at the event loop's next turn.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(frame->Window_Count, 2);
  EXPECT_EQ(created(), (std::vector<std::string>{"One", "Three"}));
  EXPECT_EQ(listed(), (std::vector<std::string>{"One", "Three"}));
  EXPECT_EQ(area->subWindowList().size(), 2);
  EXPECT_EQ(changes, (std::vector<std::string>{"added", "added", "added", "removed"}));
}

// With the keep-maximised mark set (the windows-changed command sets it while the active window
// is maximised) a window opens maximised whatever its kind's size mode; without it as the mode says.
TEST_F(DocumentWindows, TheKeepMaximisedMarkOpensTheNextWindowMaximised) {
  const struct {
    bool keep;
    bool maximised;
  } cases[] = {{false, false}, {true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keep);
    frame->Keep_Maximised = c.keep;
    TVLDR_Window* window = open(c.keep ? "Kept" : "Free");
    ASSERT_NE(window, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->isMaximized(), c.maximised);
    EXPECT_EQ(frame->Is_Maximised(*window), c.maximised);
    // The next case starts from a window that is not maximised.
    sub->showNormal();
    QApplication::processEvents();
  }
}

// Ctrl+F6 walks the windows in creation order and wraps from the last to the first;
// Ctrl+Shift+F6 walks back.
TEST_F(DocumentWindows, NextWindowWalksInCreationOrder) {
  for (const char* caption : {"One", "Two", "Three"}) open(caption);
  area->setActiveSubWindow(area->subWindowList()[0]);
  std::vector<std::string> forward, back;
  for (int i = 0; i < 4; ++i) {
    frame->Next_Window(true);
    forward.push_back(active_caption());
  }
  for (int i = 0; i < 3; ++i) {
    frame->Next_Window(false);
    back.push_back(active_caption());
  }
  EXPECT_EQ(forward, (std::vector<std::string>{"Two", "Three", "One", "Two"}));
  EXPECT_EQ(back, (std::vector<std::string>{"One", "Three", "Two"}));
}

// The active window of an MDI area is its active child's document window (the application's
// active window is the main window). The idle pass's step lays out a child that has newly become
// the active one when it is maximised: a child whose panes lie wrong fills its root pane again;
// the same child still active, or a child that is not maximised, is left as it is.
TEST_F(DocumentWindows, ANewlyActiveMaximisedChildLaysItsPanesOutAnew) {
  TVLDR_Window* one = open("One");
  TVLDR_Window* two = open("Two");
  ASSERT_TRUE(one && two);
  auto sub_of = [](TVLDR_Window* window) { return qobject_cast<QMdiSubWindow*>(window->parentWidget()); };
  auto spoil = [](TVLDR_Window* window) { window->Root_Pane().setGeometry(0, 0, 10, 10); };
  auto laid_out = [](TVLDR_Window* window) { return window->Root_Pane().geometry() == window->rect(); };
  EXPECT_EQ(frame->Active_Window(), two);
  EXPECT_EQ(dynamic_cast<TVLDR_Window*>(QApplication::activeWindow()), nullptr);
  // Two is new to the step but not maximised: remembered, not laid out.
  spoil(two);
  EXPECT_FALSE(frame->Note_Active_Child());
  EXPECT_EQ(frame->Last_MDI_Child(), two);
  EXPECT_FALSE(laid_out(two));
  // Maximised while it stays the active child: nothing.
  sub_of(two)->showMaximized();
  QApplication::processEvents();
  EXPECT_TRUE(frame->Is_Maximised(*two));
  spoil(two);
  EXPECT_FALSE(frame->Note_Active_Child());
  EXPECT_FALSE(laid_out(two));
  // One becomes the active child, maximised: laid out once.
  area->setActiveSubWindow(sub_of(one));
  sub_of(one)->showMaximized();
  QApplication::processEvents();
  ASSERT_EQ(frame->Active_Window(), one);
  spoil(one);
  EXPECT_TRUE(frame->Note_Active_Child());
  EXPECT_TRUE(laid_out(one));
  EXPECT_EQ(frame->Last_MDI_Child(), one);
  spoil(one);
  EXPECT_FALSE(frame->Note_Active_Child());
  EXPECT_FALSE(laid_out(one));
}

// The close query asks the root pane first (which asks the template's panes in it) and then the
// choice pane; the first refusal keeps the window open, listed and counted, and the later parts
// are not asked.
TEST_F(DocumentWindows, TheCloseQueryAsksTheRootPaneThenTheChoicePane) {
  TVLDR_Window* window = open("Closing");
  ASSERT_NE(window, nullptr);
  std::vector<std::string> heard;
  auto* pane = new Tclosing_pane("template pane", heard, window->Document_Content());
  window->Show_Choices({"a", "b"});
  window->Choice_Pane()->Close_Action = caMinimize;

  pane->refuse = true;
  window->parentWidget()->close();
  QApplication::processEvents();
  EXPECT_EQ(heard, (std::vector<std::string>{"template pane"}));
  EXPECT_EQ(window->Choice_Pane()->Close_Action, caMinimize) << "a part after the refusal is asked";
  EXPECT_EQ(frame->Window_Count, 1);
  EXPECT_EQ(created(), (std::vector<std::string>{"Closing"}));

  pane->refuse = false;
  heard.clear();
  EXPECT_TRUE(window->Form_Close_Query());
  EXPECT_EQ(heard, (std::vector<std::string>{"template pane"}));
  EXPECT_EQ(window->Choice_Pane()->Close_Action, caFree);
  window->parentWidget()->close();
  QApplication::processEvents();
  EXPECT_EQ(frame->Window_Count, 0);
  EXPECT_TRUE(frame->Created_Windows().empty());
}

// Closing the main window asks every document window; one that refuses stops it.
TEST_F(DocumentWindows, EveryWindowIsAskedBeforeTheMainWindowCloses) {
  std::vector<std::string> heard;
  TVLDR_Window* first = open("First");
  TVLDR_Window* second = open("Second");
  new Tclosing_pane("first", heard, first->Document_Content());
  auto* refusing = new Tclosing_pane("second", heard, second->Document_Content());
  refusing->refuse = true;
  EXPECT_FALSE(frame->Close_Query_Windows());
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
  refusing->refuse = false;
  EXPECT_TRUE(frame->Close_Query_Windows());
}

// The choice pane sits on its owner's right edge; its height is its rows plus its caption plus 4,
// but never more than the owner's content height, and its top never above the owner's caption.
TEST_F(DocumentWindows, TheChoicePaneIsNeverTallerThanItsOwnersContent) {
  TVLDR_Window* window = open("Choices");
  window->Document_Content()->show();
  window->Root_Pane().Renew_Constraints();
  TVLDR_Control* owner = TVLDR_Control::Create_For_Work(window->Document_Content(), true, true, -1);
  owner->Set_Caption_Visible(true);
  owner->setGeometry(10, 20, 300, 200);
  owner->show();
  const struct {
    int rows;
    bool capped;
  } cases[] = {{3, false}, {1, false}, {40, true}, {200, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    window->Show_Choices(std::vector<std::string>(size_t(c.rows), "choice"));
    window->Place_Choice_Pane(owner);
    TVLDR_Control* choice = window->Choice_Pane();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(window->Choice_Owner(), owner);
    EXPECT_TRUE(choice->isVisibleTo(window));
    const int frame_height = choice->height() - choice->Client_Height_Below_Caption();
    const int wanted = c.rows * window->Choice_List()->ItemHeight() + frame_height + 4;
    const int content = owner->Client_Height_Below_Caption();
    // Centred on its owner, the pane's height is kept to the pixel below (the layout centres it
    // on whole pixels).
    const int expected = c.capped ? content : wanted;
    EXPECT_GE(choice->height(), expected - 1);
    EXPECT_LE(choice->height(), expected);
    EXPECT_LE(choice->height(), content);
    EXPECT_GE(choice->y(), owner->y() + owner->Caption_Height());
    EXPECT_EQ(choice->geometry().right(), owner->geometry().right());
  }
  // Hiding for another pane leaves it; for its owner it goes.
  window->Hide_Choice_Pane(&window->Root_Pane());
  EXPECT_TRUE(window->Choice_Pane()->isVisibleTo(window));
  window->Hide_Choice_Pane(owner);
  EXPECT_FALSE(window->Choice_Pane()->isVisibleTo(window));
}

// A window that cannot be made (the system's resources too low: the refusal is shown) leaves the
// count as it was.
TEST_F(DocumentWindows, AWindowThatCannotBeMadeIsNotCounted) {
  struct Tboxes final : app_core::TMessage_Box_Face {
    int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t, const std::string&, bool, int32_t,
                             bool&, int32_t) override {
      shown.push_back(text);
      return app_core::RESULT_OK;
    }
    std::vector<std::string> shown;
  } boxes;
  app_core::TMessage_Box_Face* boxes_before = app_core::Set_Message_Box_Face(&boxes);
  app_core::Set_Free_Resources_Source([] { return std::optional<int32_t>(10); });
  EXPECT_EQ(frame->Add_Window_Page(-1, "Low", 1), nullptr);
  app_core::Set_Free_Resources_Source({});
  app_core::Set_Message_Box_Face(boxes_before);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(frame->Window_Count, 0);
  EXPECT_TRUE(frame->Created_Windows().empty());
  EXPECT_TRUE(area->subWindowList().isEmpty());
}

// The caption's prefix holds as many blanks as cover the indent (rounded up); the title comes back
// without them.
TEST(CaptionPrefix, BlanksCoverTheIndent) {
  const struct {
    int32_t indent, blank, blanks;
  } cases[] = {{30, 4, 8}, {32, 4, 8}, {33, 4, 9}, {30, 5, 6}, {0, 4, 0}, {30, 0, 0}, {-5, 4, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(app_shell::Prefix_Blank_Count(c.indent, c.blank), c.blanks) << c.indent << " " << c.blank;
}

TEST_F(DocumentWindows, ACaptionKeepsItsPrefixOutOfTheTitle) {
  app_shell::TShell_Caption caption(nullptr);
  caption.Indent = 30;
  caption.Set_Text("John 3 (KJV)");
  const int blank = QFontMetrics(caption.font()).horizontalAdvance(QLatin1Char(' '));
  ASSERT_GT(blank, 0);
  EXPECT_EQ(caption.Prefix, std::string(size_t((30 + blank - 1) / blank), ' '));
  EXPECT_EQ(caption.Full_Text, caption.Prefix + "John 3 (KJV)");
  EXPECT_EQ(caption.Get_Title(), "John 3 (KJV)");
  caption.Indent = 0;
  caption.Set_Title("Jude");
  EXPECT_EQ(caption.Full_Text, "Jude");
  EXPECT_EQ(caption.Get_Title(), "Jude");
}

// A caption holds stored text (the code page of the works) and shows its characters, not
// replacement marks: a verse's pilcrow, typographic quotes, an accented name.
TEST_F(DocumentWindows, ACaptionShowsTheCharactersOfItsStoredText) {
  const struct {
    const char* stored;
    const char16_t* shown;
  } cases[] = {{"\xB6 David was thirty", u"\u00B6 David was thirty"},
               {"\x93" "Ephrath\x94", u"\u201CEphrath\u201D"},
               {"Caf\xE9 (KJV)", u"Caf\u00E9 (KJV)"},
               {"John 3", u"John 3"}};
  app_shell::TShell_Caption caption(nullptr);
  for (const auto& c : cases) {
    caption.Set_Title(c.stored);
    EXPECT_EQ(caption.Shown_Text(), QString::fromUtf16(c.shown)) << c.stored;
  }
}

// A pane's caption climbs the captionless panes above it (the content pane, the root pane) up to
// its document window, whose title (and so its MDI frame's) becomes the pane's; a pane whose
// caption shows keeps the title to itself and the window keeps its own.
TEST_F(DocumentWindows, APaneCaptionReachesItsWindowThroughCaptionlessPanes) {
  const struct {
    const char* name;
    bool nested, shown;
    const char* content_title;
    const char* window_title;
  } cases[] = {
      {"the content pane", false, false, "(KJV)", "(KJV)"},
      {"a pane in the content pane", true, false, "(KJV)", "(KJV)"},
      {"a pane with its caption shown", true, true, "", "Loading..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TVLDR_Window* window = open("Loading...");
    ASSERT_NE(window, nullptr);
    TVLDR_Control* content = window->Document_Content();
    TVLDR_Control* pane = c.nested ? TVLDR_Control::Create_For_Work(content, false, c.shown, -1) : content;
    pane->Set_Pane_Caption("(KJV)");
    QApplication::processEvents();
    EXPECT_EQ(pane->Caption_Title(), "(KJV)");
    EXPECT_EQ(content->Caption_Title(), c.content_title);
    EXPECT_EQ(window->windowTitle().toStdString(), c.window_title);
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle().toStdString(), c.window_title);
  }
}

// A document window's title shows the characters of the stored caption it opens with and of the
// stored caption its content pane hands up.
TEST_F(DocumentWindows, AWindowTitleShowsTheCharactersOfItsStoredCaption) {
  const struct {
    const char* stored;
    const char16_t* shown;
  } cases[] = {{"\xB6 David was thirty", u"\u00B6 David was thirty"},
               {"\x93" "Ephrath\x94", u"\u201CEphrath\u201D"},
               {"Caf\xE9 (KJV)", u"Caf\u00E9 (KJV)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    TVLDR_Window* window = open(c.stored);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf16(c.shown));
    window->Document_Content()->Set_Pane_Caption(std::string(c.stored) + " 2");
    QApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), QString::fromUtf16(c.shown) + " 2");
  }
}

// The dummy form closes itself with "cancel" once the event loop ran; the popup window is filled
// by its popup pane.
TEST_F(DocumentWindows, SmallForms) {
  EXPECT_EQ(app_shell::Show_Dummy_Form(), int(QDialog::Rejected));
  app_shell::TVLDR_Popup popup;
  popup.show();
  QApplication::processEvents();
  EXPECT_EQ(popup.size(), QSize(443, 100));
  EXPECT_EQ(popup.Popup_Pane().geometry(), popup.rect());
  EXPECT_EQ(popup.windowTitle(), "VLDR_Popup");
}

// A control that records the program messages that reach it by index.
class Tmessage_listener final : public QWidget {
 public:
  Tmessage_listener(std::vector<int32_t>& heard, QWidget* parent) : QWidget(parent), heard_(heard) {}
  bool event(QEvent* event) override {
    if (auto* message = dynamic_cast<display::TProgram_Message_Event*>(event)) {
      heard_.push_back(message->Index);
      return true;
    }
    return QWidget::event(event);
  }

 private:
  std::vector<int32_t>& heard_;
};

// A dialog page whose close query answers as told and records the operations it hears.
class Tdialog_page final : public app_shell::TVLDR_Dialog {
 public:
  explicit Tdialog_page(std::vector<std::string>& heard, QWidget* parent) : TVLDR_Dialog(parent), heard_(heard) {}
  void Close_Query(QObject*, bool& can_close) override {
    heard_.push_back("close query");
    can_close = !refuse;
  }
  void Restore_Values() override { heard_.push_back("restore"); }
  void Keep_Values() override { heard_.push_back("keep"); }
  bool refuse = false;

 private:
  std::vector<std::string>& heard_;
};

// A sheet passes close, restore and save to a dialog that is its first child and ignores them
// otherwise; it and the page control swallow Enter and Exit and pass a broadcast on to their
// children.
TEST_F(DocumentWindows, SheetsAndPageControlsRouteToTheirDialogAndChildren) {
  app_shell::TShell_Page_Control pages(nullptr);
  auto* plain = static_cast<app_shell::TShell_Sheet*>(pages.Add_Sheet());
  auto* hosting = static_cast<app_shell::TShell_Sheet*>(pages.Add_Sheet());
  std::vector<std::string> heard;
  auto* dialog = new Tdialog_page(heard, hosting);
  std::vector<int32_t> messages;
  new Tmessage_listener(messages, plain);
  EXPECT_NE(std::find(app_shell::Sheet_List().begin(), app_shell::Sheet_List().end(), plain), app_shell::Sheet_List().end());
  EXPECT_NE(plain->Serial, hosting->Serial);

  EXPECT_TRUE(plain->Close_Query());
  plain->Restore();
  plain->Save();
  EXPECT_TRUE(heard.empty());
  dialog->refuse = true;
  EXPECT_FALSE(hosting->Close_Query());
  hosting->Restore();
  hosting->Save();
  EXPECT_EQ(heard, (std::vector<std::string>{"close query", "restore", "keep"}));

  const int32_t enter = 20, exit = 21, reload_all = 9;
  for (int32_t index : {enter, exit, reload_all}) {
    display::Perform_Program_Message(plain, index, 0, 0);
    display::Perform_Program_Message(&pages, index, 0, 0);
  }
  // The broadcast reached the listener twice: from its sheet and through the page control.
  EXPECT_EQ(messages, (std::vector<int32_t>{reload_all, reload_all}));
}

// A sheet's text is stored text (Windows-1252): its tab shows the characters it stands for, the
// approximate marker of a closest commentary entry ("\xD8", Ø) among them.
TEST_F(DocumentWindows, ASheetsTabShowsItsStoredText) {
  app_shell::TShell_Page_Control pages(nullptr);
  auto* sheet = static_cast<app_shell::TShell_Sheet*>(pages.Add_Sheet());
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"John 3:16", "John 3:16"},
      {"\xD8 John 3", "\xC3\x98 John 3"},
      {"Caf\xE9 \x93quoted\x94", "Caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D"},
  };
  for (const auto& c : cases) {
    sheet->Set_Text(c.stored);
    EXPECT_EQ(pages.Tabs().tabText(0).toStdString(), c.shown) << c.stored;
  }
}

// A label shows help on a right click, or on a click in help mode: its own context, else the
// nearest parent's; a plain click does nothing.
TEST_F(DocumentWindows, ALabelShowsHelpOnlyWhenAsked) {
  std::vector<int32_t> shown;
  app_core::Register_Help_Viewer([&](int32_t context, bool) { shown.push_back(context); });
  QWidget outer;
  display::Set_Control_Help_Context(&outer, 4711);
  QWidget inner(&outer);
  app_shell::TVLDR_Label label(&inner);
  label.resize(40, 20);
  auto release = [&](Qt::MouseButton button) {
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &event);
  };
  release(Qt::LeftButton);
  EXPECT_TRUE(shown.empty());
  release(Qt::RightButton);
  label.Help_Context = 12;
  release(Qt::RightButton);
  release(Qt::LeftButton);
  EXPECT_EQ(shown, (std::vector<int32_t>{4711, 12}));
  EXPECT_FALSE(label.Right_Clicked);
  app_core::Register_Help_Viewer({});
}

}  // namespace

// The window record of the desktop layout for a classic window without popup panel, search pane or
// information panel: its sub-window's bounds, state 0, a single 0 for each of the seven parts and
// the search flag, then the content pane's own layout record; a maximised window writes state 2.
TEST_F(DocumentWindows, AWindowRecordWritesOneZeroForEachMissingPart) {
  TVLDR_Window* window = open("Recorded");
  ASSERT_NE(window, nullptr);
  QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  ASSERT_NE(sub, nullptr);
  sub->setGeometry(12, 34, 456, 321);
  auto ints = [](const std::string& bytes, size_t from, size_t count) {
    std::vector<int32_t> values;
    for (size_t i = 0; i < count; ++i) {
      uint32_t v = 0;
      for (int b = 0; b < 4; ++b) v |= uint32_t(uint8_t(bytes.at(from + 4 * i + size_t(b)))) << (8 * b);
      values.push_back(int32_t(v));
    }
    return values;
  };
  std::string content;
  window->Document_Content()->Write_Pane_Layout(content);
  for (const auto& [maximise, state] : {std::pair{false, 0}, std::pair{true, 2}}) {
    SCOPED_TRACE(state);
    if (maximise) sub->showMaximized();
    QApplication::processEvents();
    std::string stream;
    app_shell::Write_Window_Layout(*window, stream);
    const QRect placed = sub->geometry();
    ASSERT_EQ(stream.size(), 4 * (5 + 1 + 7 + 1) + content.size());
    EXPECT_EQ(ints(stream, 0, 6), (std::vector<int32_t>{placed.height(), placed.width(), placed.left(), placed.top(), 1, state}));
    EXPECT_EQ(ints(stream, 24, 8), std::vector<int32_t>(8, 0));
    EXPECT_EQ(stream.substr(56), content);
  }
}
