/*
 * Builds and runs a navigation side panel: a vertical menu whose items can open a sub-panel with
 * edits, lists, trees and buttons. The constructor makes the frame and the menu, lets one builder
 * per item add its part, and wires the handlers afterwards. Panel_Resize does the layout after an
 * item opens, the panel changes size or it shrinks to its glyph column. An application-wide event
 * filter passes mouse and keys to the menu, and with auto-hide folds and unfolds the panel as the
 * pointer leaves and enters. Dump_State writes the state to a file when an environment variable
 * names one.
 */
#include "app_shell/left_panel.h"

#include <QApplication>
#include <QDialog>
#include <QSaveFile>
#include <QTreeWidgetItemIterator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QMouseEvent>
#include <algorithm>

#include "app_core/preferences.h"
#include "app_shell/speed_button.h"
#include "app_shell/virtual_list_box.h"
#include "app_shell/xtree_view.h"
#include "app_display/system_metrics.h"
#include "foundation/message_table.h"
#include "platform/ui/windows.h"
#include "left_panel_texts.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

using namespace left_panel_texts;

// The navigation panel's brown (stored colour value, blue in the high byte).
constexpr uint32_t kPanel_Text_Colour = 9198114;  // $8C5A22
constexpr int32_t kScroll_Button_Height = 16;
// Script codes the items and buttons run.
constexpr int32_t kScript_Find = 181;
constexpr int32_t kScript_Open_Concordance = 219;

std::string hint(const std::string& name, const std::string& text) {
  try {
    return app_core::Load_Hint(name, text, std::nullopt, true);
  } catch (const std::exception&) {
    return text;  // without preferences the hint is its own text
  }
}

// The lower limit of 18 holds whatever the system reports. The minimum heights of the tree
// sub-panels are built on this value.
int32_t menu_bar_height() { return std::max(display::System_Metric(display::SM_CYMENU), 18); }

void colour_widget(QWidget* widget, uint32_t colour) {
  if (!widget) return;
  QPalette palette = widget->palette();
  // Both roles are set because plain widgets paint their background with Window, while edits and
  // item views use Base. Without the automatic fill below, a plain child widget would not paint
  // the colour at all.
  palette.setColor(QPalette::Window, platform::ui::to_qcolor(colour));
  palette.setColor(QPalette::Base, platform::ui::to_qcolor(colour));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// The bottom left pixel of a glyph serves as its background colour, so that the widgets around it
// blend in. A missing image gives a light grey.
uint32_t bottom_left_colour(const QImage& image) {
  return image.isNull() ? 0xF0F0F0u : platform::ui::colour_value(image.pixelColor(0, image.height() - 1));
}

// A widget counts as inside itself. A null outer or a null widget gives false, so callers can pass
// lists that have not been made.
bool inside(const QWidget* outer, const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (w == outer) return true;
  return false;
}

}  // namespace

TLeft_Panel::TLeft_Panel(QWidget* owner) : QWidget(owner) {
  setObjectName("Left_Panel");
  Modifier_Source = [] { return QApplication::queryKeyboardModifiers(); };
  // The preference is read anew at each call, so a change takes effect without rebuilding the
  // panel. If the preferences cannot be read, the panel behaves as if auto-hide were off.
  Auto_Hide = [] {
    try {
      return app_core::Preferences().UI_Auto_Hide_Navigation;
    } catch (const std::exception&) {
      return false;
    }
  };
  Scroll_Timer = new QTimer(this);
  Scroll_Timer->setInterval(10);
  connect(Scroll_Timer, &QTimer::timeout, this, [this] { Scroll_Timer_Fired(); });

  Client_Panel = new QWidget(this);
  Client_Panel->setObjectName("Client_Panel");
  Inner_Panel = new QWidget(Client_Panel);
  Inner_Panel->setObjectName("Inner_Panel");
  // Scrolling moves this panel up and down inside Client_Panel, which clips it. It is made far
  // taller than the menu so that the menu itself is not cut off.
  Inner_Panel->setGeometry(0, 0, 1024, 16384);

  // The arrow buttons: scroll-bar arrows of the system's frame-control drawing.
  const auto scroll_button = [this](const char* name, int32_t type, int32_t help, const std::string& enabled_hint,
                                    const std::string& disabled_hint) {
    auto* button = new TVLDR_Caption_Button(3, type, this);
    button->setObjectName(name);
    button->hide();
    button->Help_Context = help;
    button->Enabled_Hint = enabled_hint;
    button->Disabled_Hint = disabled_hint;
    button->setToolTip(platform::ui::toolkit_text(enabled_hint));
    // Pressed and released are used instead of clicked, because the timer has to run for as long
    // as the button is held.
    connect(button, &QAbstractButton::pressed, this, [this, button] { Scroll_Button_Down(button); });
    connect(button, &QAbstractButton::released, this, [this] { Scroll_Button_Up(); });
    return button;
  };
  Scroll_Up_Button = scroll_button("Scroll_Up_Button", 0, 26302, hint("Scroll_Up_Button", "Scroll up"),
                                   hint("Scroll_Up_Button", "Already at top"));
  Scroll_Down_Button = scroll_button("Scroll_Down_Button", 1, 26303, hint("Scroll_Down_Button", "Scroll down"),
                                     hint("Scroll_Down_Button", "Already at bottom"));

  // The panel's own shrink and anchor buttons, beside it on its parent.
  Size_Buttons = new QWidget(owner);
  Size_Buttons->setObjectName("Size_Buttons");
  Shrink_Button = new TVLDR_Speed_Button(Size_Buttons);
  Shrink_Button->setObjectName("Shrink_Button");
  const QImage shrink = Navigation_Bitmap("SHRINK", 3);
  Shrink_Button->Set_Glyph(shrink, 3);
  Shrink_Button->Stretch_Glyph = false;
  Shrink_Button->Help_Context = 26300;
  // The bitmap is a strip of three images side by side, so one image is a third of its width. A
  // strip 36 wide and 12 high gives a button of 16 by 16.
  Shrink_Button->setGeometry(0, 0, shrink.width() / 3 + 4, shrink.height() + 4);
  Shrink_Button->setToolTip(platform::ui::toolkit_text(hint("Shrink_Left_Button", "Minimize the left panel")));
  connect(Shrink_Button, &QAbstractButton::clicked, this, [this] { Toggle_Shrink(); });
  Anchor_Button = new TVLDR_Speed_Button(Size_Buttons);
  Anchor_Button->setObjectName("Anchor_Button");
  const bool auto_hide = Auto_Hide();
  const QImage anchor = Navigation_Bitmap(auto_hide ? "anchor" : "unanchor", 3);
  Anchor_Button->Set_Glyph(anchor, 3);
  Anchor_Button->Stretch_Glyph = false;
  Anchor_Button->setToolTip(
      platform::ui::toolkit_text(auto_hide ? hint("Anchor_Button", "Fix left panel position")
                                           : hint("Unanchored_Button", "Allow left panel to change size")));
  Anchor_Button->Help_Context = 26301;
  Anchor_Button->setGeometry(0, Shrink_Button->height() - 4, anchor.width() / 3 + 4, anchor.height() + 4);
  connect(Anchor_Button, &QAbstractButton::clicked, this, [this] { Anchor_Click(); });
  Size_Buttons->resize(Shrink_Button->width(), Shrink_Button->height() + Anchor_Button->height());
  Size_Buttons->raise();

  Menu = new T2D_Menu(Inner_Panel);
  Menu->setObjectName("Menu");
  Menu->Set_Align(TMenu_Align::alLeft);
  Menu->Ctl3D = false;
  Menu->Highlight_Style = 1;
  Menu->Font_Colour = kPanel_Text_Colour;
  Menu->show();

  // Has to exist before the builders run, since they take their frames, edits and lists from it.
  Subpanels = new TSubpanels1();

  Build_Bibles();
  Build_Concordance();
  Build_Topics();
  Build_Commentary();
  Build_Greek_Hebrew();
  Build_Books();
  Build_Media();
  Build_Links();
  Build_Bookmarks();
  // The colour is known only now: New_Panel_Menu_Item takes it from the glyphs while the items are
  // built.
  colour_widget(this, colour_);
  colour_widget(Client_Panel, colour_);
  colour_widget(Inner_Panel, colour_);
  Search_Item = New_Panel_Menu_Item(message(1582, "Search"), "SEARCH");
  Search_Item->setObjectName("Search_Item");
  Search_Item->On_Click = [this](T2D_Menu*) {
    if (On_Global_Command) On_Global_Command(kScript_Find);
  };
  Search_Item->setEnabled(false);
  Search_Item->Hint_Text = hint("New UI\\Nav Panel\\Search", "Search $n for a word or phrase");
  Menu->Add_Item(Search_Item);
  resize(Menu->Menu_Width(), height());

  Menu->Set_Hot(0, true);
  Menu->Open_Sub_Menu(0);
  // Done after the last item is added, because Glyph_Width grows to the widest glyph as the items
  // are made.
  for (TSub_Panel& sub : Sub_Panels)
    if (sub.Hidden_Panel) sub.Hidden_Panel->resize(Glyph_Width, sub.Hidden_Panel->height());
  Wire_Command_Buttons();
  Wire_Topics_And_Media();
  Wire_Keys_And_Clicks();
  Wire_Word_List_And_Trees();
  Reference_Works_Changed(-1);
  // Comes near the end because from here on events of the whole application reach Mouse_Message,
  // which uses Menu without testing it.
  qApp->installEventFilter(this);
  Panel_Resize();
}

// The filter goes first, so that no event reaches a half-destroyed panel. Lists that are still
// children of the panel are left to Qt, which deletes them with their parent. The links and
// bookmarks are unwired while Subpanels still exists.
TLeft_Panel::~TLeft_Panel() {
  qApp->removeEventFilter(this);
  // A list taken out beside the panel reads the panel's strings: it goes with the panel.
  for (const QPointer<QWidget>& list : shown_lists_)
    if (list && !isAncestorOf(list)) delete list.data();
  Unwire_Links_And_Bookmarks();
  delete Subpanels;
}

// ---- Building ----

T2D_Menu* TLeft_Panel::New_Panel_Menu_Item(const std::string& caption, const std::string& glyph) {
  auto* item = new T2D_Menu(Menu);
  item->Set_Caption(caption);
  item->Highlight_Style = 1;
  QFont font = Menu->font();
  font.setBold(true);
  item->Parent_Font = false;
  item->Font_Colour = kPanel_Text_Colour;
  const QImage bitmap = glyph.empty() ? QImage() : Navigation_Bitmap(glyph, 2);
  if (!bitmap.isNull()) {
    // The strip holds two images, so a bitmap 64 wide asks for a glyph column of 32. The widest
    // glyph sets Glyph_Width, which is also the panel's width while it is shrunk.
    item->Set_Glyph_Button(bitmap, 2);
    // Each glyph overwrites the panel colour, and the frames and trees made after it take that
    // colour. The builders therefore make the menu item before its sub-panel.
    colour_ = bottom_left_colour(bitmap);
    Menu->Color = colour_;
    Glyph_Width = std::max(Glyph_Width, bitmap.width() / 2);
    // A font lower than the glyph is enlarged to two thirds of the glyph's height, so a bitmap 30
    // high gives 20 pixels.
    if (QFontMetrics(font).height() < bitmap.height()) font.setPixelSize(bitmap.height() * 2 / 3);
  }
  item->setFont(font);
  item->On_Opened = [this](T2D_Menu* opened) { Sub_Panel_Opened(opened); };
  return item;
}

TVLDR_Speed_Button* TLeft_Panel::New_Panel_Button(QWidget* parent, const std::string& name, int32_t images) {
  auto* button = new TVLDR_Speed_Button(parent);
  const QImage bitmap = Navigation_Bitmap(name, images);
  if (!bitmap.isNull()) {
    button->Color = bottom_left_colour(bitmap);
    // The size is that of one image of the strip plus a margin of 5. Without a bitmap the button
    // keeps its default size and has no glyph.
    button->resize(bitmap.width() / images + 5, bitmap.height() + 5);
    button->Set_Glyph(bitmap, images);
  }
  button->Flat = true;
  button->Stretch_Glyph = false;
  return button;
}

void TLeft_Panel::Set_Glyph_Caption(const std::string& text, TVLDR_Speed_Button* button) {
  button->setText(platform::ui::toolkit_text(text));
  button->Layout = blGlyphTop;
  QFont font("Arial");
  font.setPointSize(7);
  font.setBold(false);
  button->setFont(font);
  const QFontMetrics metrics(font);
  // Widens the button to fit the caption and adds one text line to its height. It builds on the
  // present size, so a second call on the same button would make it higher again.
  button->resize(std::max(button->width(),
                          int32_t(metrics.horizontalAdvance(platform::ui::toolkit_text(text))) + button->Spacing + 2),
                 button->height() + metrics.height());
}

TSub_Panel& TLeft_Panel::Add_Sub_Panel(T2D_Menu* item, TSub_Panel_Frame* panel, const std::string&,
                                       const std::string&, int32_t& index) {
  TSub_Panel sub;
  sub.Item = item;
  sub.Panel = panel;
  Sub_Panels.push_back(sub);
  // The position in Sub_Panels is handed back to the caller, which keeps it in a member such as
  // Topics_Index to recognise the open sub-panel later.
  index = int32_t(Sub_Panels.size()) - 1;
  // An item may have no panel, as Concordance does, and then acts by its click alone.
  if (panel) {
    panel->move(0, 0);
    colour_widget(panel, colour_);
    colour_widget(panel->Top, colour_);
    colour_widget(panel->Bottom, colour_);
    colour_widget(panel->Hidden, colour_);
  }
  // The reference points into the vector, and the next push_back may move the elements. A builder
  // must be done with it before another sub-panel is added.
  return Sub_Panels.back();
}

void TLeft_Panel::Finish_Sub_Panel(TSub_Panel& sub, T2D_Menu* item, const std::string& hint_name,
                                   const std::string& default_hint) {
  if (sub.Panel) {
    // Qt hides a widget when its parent changes, so it has to be shown again. The item then takes
    // the panel's size, which Panel_Resize relies on when it compares the heights of the two.
    sub.Panel->setParent(item);
    sub.Panel->move(0, 0);
    sub.Panel->show();
    item->resize(sub.Panel->width(), sub.Panel->height());
    sub.Hidden_Panel = sub.Panel->Hidden;
  }
  item->Hint_Text = hint(hint_name, default_hint);
  // The items have to enter the menu in the same order as their entries enter Sub_Panels.
  // Dump_State compares Menu->Expanded_Index directly with indexes such as Books_Index, which
  // count positions in that vector.
  Menu->Add_Item(item);
}

void TLeft_Panel::Add_Command_Buttons(TSub_Panel& sub, const std::string& prefix, const std::string& first_hint,
                                      const std::string& second_hint, const std::string& disabled_hint,
                                      QWidget* beside) {
  QWidget* top = sub.Panel->Top;
  TVLDR_Speed_Button* go = New_Panel_Button(top, "Go", 3);
  go->setObjectName(QString::fromStdString(prefix + "_Go_Button"));
  TVLDR_Speed_Button* repl = New_Panel_Button(top, "New", 3);
  repl->setObjectName(QString::fromStdString(prefix + "_New_Button"));
  sub.Go_Button = go;
  sub.New_Button = repl;
  for (auto [button, enabled_hint] : {std::pair{go, first_hint}, std::pair{repl, second_hint}}) {
    const std::string name = button->objectName().toStdString();
    button->Enabled_Hint = hint(name, enabled_hint);
    button->Disabled_Hint = hint(name, disabled_hint);
    // Both buttons start disabled, so the tooltip begins with the text that says what is needed to
    // use them.
    button->setToolTip(platform::ui::toolkit_text(button->Disabled_Hint));
    button->setEnabled(false);
  }
  // The captions are set before the buttons are placed, because they make the buttons wider and
  // higher and the positions below depend on the final sizes.
  Set_Glyph_Caption(message(141, "New"), go);
  Set_Glyph_Caption(message(1596, "Repl"), repl);
  if (beside) {
    // QRect::right() is the last pixel inside, so the button starts two pixels after the
    // neighbour's edge. A neighbour at x 10 with width 100 has right 109 and puts it at 112.
    // Vertically the two are centred on each other.
    const QRect r = beside->geometry();
    go->move(r.right() + 1 + 2, r.top() + r.height() / 2 - go->height() / 2);
  } else {
    go->move(17, 1);
  }
  repl->move(go->x() + go->width(), go->y());
  // The panel gets its width from the second button. Builders that size a work list by the panel's
  // width have to do so after this call.
  sub.Panel->resize(repl->x() + repl->width() + 4, sub.Panel->height());
}

void TLeft_Panel::Add_Reference_Buttons(TSub_Panel& sub, const std::string& sample_xref,
                                        const std::string& sample_pmk, const std::string& disabled_xref,
                                        const std::string& disabled_pmk) {
  QWidget* bottom = sub.Panel->Bottom;
  int32_t y = 2;
  // Starts two pixels below the lowest widget already in the bottom part, so buttons added there
  // earlier, such as the pane buttons of the Bible panel, are not covered.
  for (QObject* child : bottom->children())
    if (auto* w = qobject_cast<QWidget*>(child)) y = std::max(y, w->y() + w->height() + 2);
  QFont font("Arial");
  font.setPointSize(7);
  font.setBold(false);
  const QFontMetrics metrics(font);
  const auto make = [&](const char* name, const std::string& caption, const std::string& long_caption,
                        const std::string& hint_name, const std::string& enabled_hint, const std::string& disabled) {
    TVLDR_Speed_Button* button = New_Panel_Button(bottom, "rightarrow", 1);
    button->setObjectName(name);
    button->setFont(font);
    button->Layout = blGlyphLeft;
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->Enabled_Hint = hint(hint_name, enabled_hint);
    button->Disabled_Hint = hint(hint_name, disabled);
    button->setToolTip(platform::ui::toolkit_text(button->Disabled_Hint));
    button->setEnabled(false);
    const int32_t height = std::max(button->height(), int32_t(metrics.height()) + 4);
    // The width is measured with the long caption although the short one is shown first. That
    // leaves room for a long reference to be put in later without moving anything.
    const int32_t width = int32_t(metrics.horizontalAdvance(platform::ui::toolkit_text(long_caption))) +
                          button->width() + button->Spacing + 2;
    button->setText(platform::ui::toolkit_text(caption));
    button->setGeometry(2, y, width, height);
    y += height;
    return button;
  };
  const std::string xref_caption = message(1600, "Cross-refs");
  const std::string pmk_caption = message(1601, "Pathmark-refs");
  std::string xref_long = message(1581, "Cross-refs for $r");
  std::string pmk_long = message(1580, "Pathmark-refs for $r");
  // Puts a sample in place of the first $r. "Cross-refs for $r" with "Solomon 999:99" becomes
  // "Cross-refs for Solomon 999:99", and a text without $r is returned as it is.
  const auto fill = [](std::string text, const std::string& sample) {
    const size_t at = text.find("$r");
    if (at != std::string::npos) text.replace(at, 2, sample);
    return text;
  };
  sub.Cross_Reference_Button = make((sub.Panel->objectName().toStdString() + "_XRef_Button").c_str(), xref_caption,
                                    fill(xref_long, sample_xref), "XRef_Button",
                                    "Other reference works that discuss $r", disabled_xref);
  sub.Pathmark_Button = make((sub.Panel->objectName().toStdString() + "_PMK_Button").c_str(), pmk_caption,
                             fill(pmk_long, sample_pmk), "PMK_Button", "Other Reference Works that refer to $r",
                             disabled_pmk);
  // The Pathmark button is made last and so lies lowest, and its bottom edge gives the height. The
  // frame has to be laid out again because its bottom part has grown.
  bottom->resize(bottom->width(), sub.Pathmark_Button->y() + sub.Pathmark_Button->height());
  sub.Panel->Lay_Out();
}

void TLeft_Panel::Add_Multipane_Buttons(TSub_Panel& sub) {
  struct Button {
    const char* glyph;
    int32_t caption_number;
    const char* caption;
    const char* hint_name;
    const char* enabled;
    const char* disabled_name;
    const char* disabled;
  };
  const Button buttons[] = {
      {"paperclip", 1597, "Study notes", "Strongs_Number_Button", "Open study notes", "Strongs_Number_Button",
       "No Bible is open"},
      {"add_pane", 1598, "Add pane", "Add_Pane_Button", "Add a pane", "Strongs_Number_Button", "No Bible is open"},
      {"remove_Pane", 1599, "Remove pane", "Remove_Pane_Button", "Remove a pane", "Remove_Pane_Button",
       "No additional panes to remove"},
  };
  int32_t x = Glyph_Width > 0 ? 2 : 2, hidden_y = 2;
  for (const Button& b : buttons) {
    TVLDR_Speed_Button* button = New_Panel_Button(sub.Panel->Bottom, b.glyph, 3);
    button->setObjectName(QString(b.hint_name));
    button->Enabled_Hint = hint(b.hint_name, b.enabled);
    button->Disabled_Hint = hint(b.disabled_name, b.disabled);
    button->setToolTip(platform::ui::toolkit_text(button->Disabled_Hint));
    button->setEnabled(false);
    // Captioned before it is moved, since x advances by the widened button. Otherwise the next
    // button would overlap this one.
    Set_Glyph_Caption(message(b.caption_number, b.caption), button);
    button->move(x, 2);
    x += button->width();
    // The hidden strip's copy: one under the other, without captions.
    TVLDR_Speed_Button* copy = New_Panel_Button(sub.Panel->Hidden, b.glyph, 3);
    copy->setObjectName(QString(b.hint_name) + "_Hidden");
    copy->Enabled_Hint = button->Enabled_Hint;
    copy->Disabled_Hint = hint(std::string(b.glyph) == "add_pane" ? "Add_Pane_Button" : b.disabled_name, b.disabled);
    // The copies start disabled like the buttons they repeat, and they lie on the strip that
    // Toggle_Shrink shows while the panel is shrunk.
    copy->setEnabled(false);
    copy->move(0, hidden_y);
    hidden_y += copy->height();
  }
}

TXTree_View* TLeft_Panel::New_Tree(TSub_Panel_Frame* panel, const char* name, bool object_mode) {
  auto* tree = new TXTree_View(panel);
  tree->setObjectName(name);
  tree->setFrameShape(QFrame::NoFrame);
  tree->Object_Mode = object_mode;
  QFont font("Arial");
  font.setPixelSize(12);
  font.setBold(false);
  tree->setFont(font);
  QPalette palette = tree->palette();
  palette.setColor(QPalette::Text, platform::ui::to_qcolor(kPanel_Text_Colour));
  palette.setColor(QPalette::WindowText, platform::ui::to_qcolor(kPanel_Text_Colour));
  // Uses the colour taken from the item's glyph, so New_Panel_Menu_Item must have run before the
  // tree is made.
  palette.setColor(QPalette::Base, platform::ui::to_qcolor(colour_));
  tree->setPalette(palette);
  tree->Heading_Colour = kPanel_Text_Colour;
  // Registering the tree as the middle part comes before Lay_Out, which can then give it its place
  // in the frame.
  panel->Middle = tree;
  panel->Lay_Out();
  return tree;
}

void TLeft_Panel::Build_Bibles() {
  TSubpanels1& f = *Subpanels;
  T2D_Menu* item = New_Panel_Menu_Item(message(1595, "Bibles"), "BIBLES");
  item->setObjectName("Bibles_Item");
  TSub_Panel& sub = Add_Sub_Panel(item, f.Bible_Panel, "", "", Bibles_Index);
  Add_Command_Buttons(sub, "Bible", "Open a new tab to this reference", "Open to this reference", "Enter a Bible verse",
                      f.Bible_Edit);
  sub.Work_List = f.Version_List_Box;
  // The list is stretched to one pixel short of the panel's right edge. Add_Command_Buttons has
  // just set that width, so the order matters.
  sub.Work_List->resize(sub.Panel->width() - sub.Work_List->x() - 1, sub.Work_List->height());
  Add_Multipane_Buttons(sub);
  Add_Reference_Buttons(sub, "Song of Solomon 999:99", "Solomon 999:99", "No Bible is open", "No Bible is open");
  const QWidget* first = sub.Work_List->widget();
  // Panel_Resize does not shrink the panel below this height when space runs out. It is read after
  // the reference buttons are added, because they enlarge the bottom part.
  sub.Minimum_Height = (first ? first->height() : 0) + f.Bible_Bottom_Panel->height() + f.Bible_Top_Panel->height();
  sub.Focus_Control = f.Bible_Edit;
  Finish_Sub_Panel(sub, item, "New UI\\Nav Panel\\Bible", "Open a Bible");
}

void TLeft_Panel::Build_Concordance() {
  T2D_Menu* item = New_Panel_Menu_Item(message(254, "Concordance"), "CONCORDANCE");
  item->setObjectName("Concordance_Item");
  // There is no sub-panel behind this item, so the click itself runs the script command. Nothing
  // happens while no command handler is set.
  item->On_Click = [this](T2D_Menu*) {
    if (On_Global_Command) On_Global_Command(kScript_Open_Concordance);
  };
  TSub_Panel& sub = Add_Sub_Panel(item, nullptr, "", "", Concordance_Index);
  Finish_Sub_Panel(sub, item, "New UI\\Nav Panel\\Concordance", "Do a concordance search");
}

void TLeft_Panel::Build_Topics() {
  TSubpanels1& f = *Subpanels;
  T2D_Menu* item = New_Panel_Menu_Item(message(1609, "Topics"), "TOPICS");
  item->setObjectName("Topics_Item");
  TSub_Panel& sub = Add_Sub_Panel(item, f.Topic_Panel, "", "", Topics_Index);
  Topics_Tree = New_Tree(f.Topic_Panel, "Topics_Tree", false);
  // The list belongs to the panel and not to the Topics frame, and it may be taken out beside the
  // panel. Owns_Window therefore asks about it by name, and the destructor deletes it if it is no
  // longer a descendant.
  auto* list = new TVLDR_VirtualListBox(this);
  list->setObjectName("Topic_List");
  list->hide();
  Topic_List = list;
  Topic_List_Button = new TVLDR_Caption_Button(3, 1, f.Topic_Top_Panel);
  Topic_List_Button->setObjectName("Topic_List_Button");
  const QRect edit = f.Topic_Edit->geometry();
  // A square as high as the edit, starting at the first pixel after its right edge. It is passed
  // on as the neighbour of the command buttons, which then follow it in the row.
  Topic_List_Button->setGeometry(edit.right() + 1, edit.top(), edit.height(), edit.height());
  Topic_List_Button->setToolTip(platform::ui::toolkit_text(hint("Topic_List_Button", "Show/hide topic list")));
  Add_Command_Buttons(sub, "Topic", "Open a new tab to this topic", "Open to this topic", "Enter a topic name",
                      Topic_List_Button);
  Add_Reference_Buttons(sub, "Song of Solomon, Book of", "Song of Solomon, Book of", "No reference work is open",
                        "No article is open");
  sub.Minimum_Height = menu_bar_height() + f.Topic_Bottom_Panel->height() + f.Topic_Top_Panel->height();
  sub.Focus_Control = f.Topic_Edit;
  Finish_Sub_Panel(sub, item, "New UI\\Nav Panel\\Topics", "Open a Dictionary/Encyclopedia article, or a Topical Bible");
}

void TLeft_Panel::Build_Commentary() {
  TSubpanels1& f = *Subpanels;
  T2D_Menu* item = New_Panel_Menu_Item(message(1604, "Commentary"), "COMMENTARY");
  item->setObjectName("Commentary_Item");
  TSub_Panel& sub = Add_Sub_Panel(item, f.Commentary_Panel, "", "", Commentary_Index);
  Add_Command_Buttons(sub, "Commentary", "Open a new tab to this reference", "Open to this reference",
                      "Enter a Bible verse", f.Commentary_Edit);
  sub.Work_List = f.Commentary_RW_List_Box;
  sub.Work_List->resize(sub.Panel->width() - sub.Work_List->x() - 1, sub.Work_List->height());
  Add_Reference_Buttons(sub, "Song of Solomon 999:99-999:99", "Solomon 999:99-999:99", "No Commentary is open",
                        "No commentary open");
  const QWidget* first = sub.Work_List->widget();
  // Without an inner widget in the list the minimum is 0, and Panel_Resize may then shrink the
  // panel as far as the space demands.
  sub.Minimum_Height =
      first ? first->height() + f.Commentary_Bottom_Panel->height() + f.Commentary_Top_Panel->height() : 0;
  sub.Focus_Control = f.Commentary_Edit;
  Finish_Sub_Panel(sub, item, "New UI\\Nav Panel\\Commentary", "Open a Commentary, or a Word Study");
}

void TLeft_Panel::Build_Greek_Hebrew() {
  TSubpanels1& f = *Subpanels;
  T2D_Menu* item = New_Panel_Menu_Item(message(1606, "Greek/Hebrew"), "HEBREW");
  item->setObjectName("Greek_Hebrew_Item");
  TSub_Panel& sub = Add_Sub_Panel(item, f.Greek_Hebrew_Panel, "", "", Greek_Hebrew_Index);
  auto* list = new TVLDR_VirtualListBox(this);
  list->setObjectName("Word_List");
  list->hide();
  list->resize(list->width(), f.Greek_Hebrew_Top_Panel->height() + f.Greek_Hebrew_Bottom_Panel->height());
  Word_List = list;
  const QRect edit = f.Greek_Hebrew_Edit->geometry();
  Word_List_Button = new TVLDR_Caption_Button(3, 1, f.Greek_Hebrew_Top_Panel);
  Word_List_Button->setObjectName("Word_List_Button");
  Word_List_Button->setGeometry(edit.right() + 1, edit.top(), edit.height(), edit.height());
  Word_List_Button->Enabled_Hint = hint("Word_List_Button", "Show/hide word list");
  Word_List_Button->Disabled_Hint = hint("Word_List_Button", "No dictionary selected");
  // Starts disabled, so the tooltip shows the reason instead of what the button does.
  Word_List_Button->setToolTip(platform::ui::toolkit_text(Word_List_Button->Disabled_Hint));
  Word_List_Button->setEnabled(false);
  Add_Command_Buttons(sub, "Greek_Hebrew", "Open a new tab to this reference", "Open to this reference",
                      "Enter a Bible verse, topic name, or Strongs number", Word_List_Button);
  // The testament switch between its two labels, under the edit.
  auto* old_label = new QLabel(platform::ui::toolkit_text(message(399, "Old Testament")), f.Greek_Hebrew_Top_Panel);
  old_label->setObjectName("Greek_Hebrew_Strongs_OT_Label");
  old_label->setToolTip(
      platform::ui::toolkit_text(hint("Greek_Hebrew_Strongs_OT_Label", "Default Strongs numbers to Old Testament")));
  auto* new_label = new QLabel(platform::ui::toolkit_text(message(378, "New Testament")), f.Greek_Hebrew_Top_Panel);
  new_label->setObjectName("Greek_Hebrew_Strongs_NT_Label");
  new_label->setToolTip(
      platform::ui::toolkit_text(hint("Greek_Hebrew_Strongs_NT_Label", "Default Strongs numbers to New Testament")));
  Greek_Hebrew_Switch = New_Panel_Button(f.Greek_Hebrew_Top_Panel, "Switch", 5);
  Greek_Hebrew_Switch->setObjectName("Greek_Hebrew_Strongs_Button");
  Greek_Hebrew_Switch->Enabled_Hint = hint("Greek_Hebrew_Strongs_Button", "Click to default Strongs numbers to Old Testament");
  Greek_Hebrew_Switch->Disabled_Hint = hint("Greek_Hebrew_Strongs_Button", "Enter a Strongs number");
  Greek_Hebrew_Switch->setCheckable(true);
  // The checked state goes with the enabled hint above, which offers a change to the Old
  // Testament.
  Greek_Hebrew_Switch->setChecked(true);
  const int32_t switch_top = edit.bottom() + 1 + 4;
  // The labels take their natural size first, because each position along the row depends on the
  // width before it. An old label 80 wide puts the switch at 2 + 80 + 2 = 84.
  old_label->adjustSize();
  new_label->adjustSize();
  old_label->move(2, switch_top + 4);
  Greek_Hebrew_Switch->move(old_label->x() + old_label->width() + 2, switch_top);
  new_label->move(Greek_Hebrew_Switch->x() + Greek_Hebrew_Switch->width() + 2, switch_top + 4);
  Greek_Hebrew_Tree = New_Tree(f.Greek_Hebrew_Panel, "Greek_Hebrew_Tree", true);
  Add_Reference_Buttons(sub, "Song of Solomon 119:99", "Song of Solomon 999:99",
                        "No Greek/Hebrew reference work is open", "No Greek/Hebrew reference work is open");
  sub.Minimum_Height = menu_bar_height() + f.Greek_Hebrew_Bottom_Panel->height();
  sub.Focus_Control = f.Greek_Hebrew_Edit;
  Finish_Sub_Panel(sub, item, "New UI\\Nav Panel\\Greek Hebrew", "Open a Greek/Hebrew reference work");
}

void TLeft_Panel::Build_Books() {
  TSubpanels1& f = *Subpanels;
  T2D_Menu* item = New_Panel_Menu_Item(message(1605, "Books"), "BOOKS");
  item->setObjectName("Books_Item");
  TSub_Panel& sub = Add_Sub_Panel(item, f.Book_Panel, "", "", Books_Index);
  Books_Tree = New_Tree(f.Book_Panel, "Books_Tree", true);
  Books_Tree->Bold_All = true;
  // No neighbour is passed, since this panel has no edit, and the command buttons go to their
  // fixed place at 17, 1.
  Add_Command_Buttons(sub, "Book", "Open a new tab to this reference", "Change the current window to this reference",
                      "Enter a book reference", nullptr);
  Add_Reference_Buttons(sub, "\\Some adequately long title", "\\Some adequately long title", "No Book is open",
                        "No Book is open");
  // An empty root node, selected and remembered.
  auto* root = new TXTree_Node(Books_Tree);
  Books_Tree->setCurrentItem(root);
  Books_Tree->Last_Node = root;
  sub.Minimum_Height = menu_bar_height() + f.Book_Bottom_Panel->height();
  sub.Focus_Control = Books_Tree;
  Finish_Sub_Panel(sub, item, "New UI\\Nav Panel\\Books", "Books and other reference material");
}

void TLeft_Panel::Build_Media() {
  TSubpanels1& f = *Subpanels;
  T2D_Menu* item = New_Panel_Menu_Item(message(1608, "Media"), "MEDIA");
  item->setObjectName("Media_Item");
  TSub_Panel& sub = Add_Sub_Panel(item, f.Media_Panel, "", "", Media_Index);
  Media_Tree = New_Tree(f.Media_Panel, "Media_Tree", false);
  // Unlike the topic and word lists, this one is a child of its own sub-panel. Owns_Window finds
  // it through the panel's descendants and does not need to name it.
  auto* list = new TVLDR_VirtualListBox(f.Media_Panel);
  list->setObjectName("Media_List");
  list->hide();
  list->move(0, f.Media_Edit->geometry().bottom() + 1);
  Media_List = list;
  const QRect edit = f.Media_Edit->geometry();
  Media_List_Button = new TVLDR_Caption_Button(3, 1, f.Media_Top_Panel);
  Media_List_Button->setObjectName("Media_List_Button");
  Media_List_Button->setGeometry(edit.right() + 1, edit.top(), edit.height(), edit.height());
  Media_List_Button->setToolTip(platform::ui::toolkit_text(hint("Media_List_Button", "List available subjects")));
  Add_Command_Buttons(sub, "Media", "Open a new tab to this reference", "Open to this reference",
                      "Enter a scripture reference", Media_List_Button);
  Add_Reference_Buttons(sub, "Map 99: Palestine in the time of Christ", "Map 99: Palestine in the time of Christ",
                        "No Media is open", "No Media reference work is open");
  sub.Minimum_Height = menu_bar_height() + f.Media_Bottom_Panel->height() + f.Media_Top_Panel->height();
  sub.Focus_Control = f.Media_Edit;
  Finish_Sub_Panel(sub, item, "New UI\\Nav Panel\\Media", "Open an Audio/Visual reference work");
}

void TLeft_Panel::Build_Links() {
  TSubpanels1& f = *Subpanels;
  Links_Item = New_Panel_Menu_Item(message(1607, "Links"), "LINKS");
  Links_Item->setObjectName("Links_Item");
  TSub_Panel& sub = Add_Sub_Panel(Links_Item, f.Links_Panel, "", "", Links_Index);
  Links_Tree = New_Tree(f.Links_Panel, "Links_Tree", false);
  Links_Tree->Bold_All = true;
  Links_Tree->No_Radio_All = true;
  // Room for two menu rows is kept as the least height, whatever the other items take.
  sub.Minimum_Height = 2 * menu_bar_height();
  sub.Focus_Control = Links_Tree;
  Links_Item->setEnabled(false);
  Finish_Sub_Panel(sub, Links_Item, "New UI\\Nav Panel\\Links", "Other reference works with information on $r");
}

void TLeft_Panel::Build_Bookmarks() {
  TSubpanels1& f = *Subpanels;
  T2D_Menu* item = New_Panel_Menu_Item(message(186, "Bookmarks"), "BOOKMARKS");
  item->setObjectName("Bookmarks_Item");
  TSub_Panel& sub = Add_Sub_Panel(item, f.Bookmarks_Panel, "", "", Bookmarks_Index);
  // The add and remove buttons above the label, each as wide as twice its caption.
  QFont font("Arial");
  font.setPointSize(7);
  const QFontMetrics metrics(font);
  int32_t y = 0;
  // Makes one button under the last and moves y on by its height. After both calls y is the first
  // free row, where the label goes.
  const auto button = [&](const char* glyph, const char* name, int32_t caption, const char* text) {
    TVLDR_Speed_Button* made = New_Panel_Button(f.Bookmark_Top_Panel, glyph, 2);
    made->setObjectName(name);
    made->setFont(font);
    made->Layout = blGlyphLeft;
    made->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    made->setText(platform::ui::toolkit_text(message(caption, text)));
    made->setToolTip(platform::ui::toolkit_text(hint(name, text)));
    const QString shown = platform::ui::toolkit_text(message(caption, text));
    made->setGeometry(0, y, 2 * int32_t(metrics.horizontalAdvance(shown)),
                      std::max(made->height(), int32_t(metrics.height()) + 4));
    y += made->height();
    return made;
  };
  Add_Bookmark_Button = button("Add_Pane", "Add_Bookmark_Button", 1602, "Add bookmark at this location");
  Add_Bookmark_Button->setEnabled(false);
  Remove_Bookmark_Button = button("Remove_Pane", "Remove_Bookmark_Button", 1603, "Delete the bookmark at this location");
  Remove_Bookmark_Button->setEnabled(false);
  f.Bookmark_Label->move(4, y + 2);
  // The top part is cut to end just under the label. Its new height is also the sub-panel's
  // minimum, so it is read after this.
  f.Bookmark_Top_Panel->resize(f.Bookmark_Top_Panel->width(), f.Bookmark_Label->geometry().bottom() + 1);
  f.Bookmarks_Panel->Lay_Out();
  sub.Minimum_Height = f.Bookmark_Top_Panel->height();
  sub.Focus_Control = f.Bookmarks_List_Box;
  Finish_Sub_Panel(sub, item, "New UI\\Nav Panel\\Bookmarks", "Add/remove/select bookmarks");
  // Bookmarks is the last builder to run, so the links tree made by Build_Links exists by now as
  // well.
  Wire_Links_And_Bookmarks();
}

// ---- Operations ----

TSub_Panel* TLeft_Panel::Sub_Panel_Of(const T2D_Menu* item) {
  // Returns a pointer into Sub_Panels, good until an entry is added. The Search item has no entry
  // and gives null, as does a null item when nothing is open.
  for (TSub_Panel& sub : Sub_Panels)
    if (sub.Item == item) return &sub;
  return nullptr;
}

std::vector<std::string> TLeft_Panel::Item_Captions() const {
  std::vector<std::string> captions;
  for (const T2D_Menu* item : Menu->Items) captions.push_back(item->Caption());
  return captions;
}

void TLeft_Panel::Show_Size_Buttons(bool visible) { Size_Buttons->setVisible(visible); }

void TLeft_Panel::Focus_Open_Sub_Panel() {
  Text_Typed = false;
  TSub_Panel* sub = Sub_Panel_Of(Menu->Item(Menu->Expanded_Index));
  if (!sub || !sub->Focus_Control) return;
  sub->Focus_Control->setFocus();
  if (auto* edit = dynamic_cast<TLeft_Edit*>(sub->Focus_Control)) edit->Tag = 0;
}

bool TLeft_Panel::Owns_Window(const QWidget* widget) const {
  // The two lists are asked about separately because they can stand outside the panel's own widget
  // tree. The focus and popup tests depend on this, or a click in a list would count as one
  // outside.
  return inside(this, widget) || inside(Topic_List, widget) || inside(Word_List, widget);
}

void TLeft_Panel::Hide_Popup_Lists() {
  if (Topic_List) Topic_List->hide();
  if (Word_List) Word_List->hide();
}

void TLeft_Panel::Dismiss_Popups(QWidget* widget) {
  // A click in the panel or in either list leaves the lists alone, and one elsewhere hides both.
  if (!Owns_Window(widget)) Hide_Popup_Lists();
  // Each book list is paired with the edit it serves. A click in the list or in that edit keeps it
  // open, while a click anywhere else, even within the panel, hides it.
  const struct {
    QListWidget* list;
    QWidget* edit;
  } book_lists[] = {{Bible_Book_List, Subpanels->Bible_Edit}, {Commentary_Book_List, Subpanels->Commentary_Edit}};
  for (const auto& [list, edit] : book_lists)
    if (list && list->isVisible() && !inside(list, widget) && widget != edit) list->hide();
}

void TLeft_Panel::Sub_Panel_Opened(T2D_Menu* item) {
  // Opening an item of the shrunk panel restores its full width, since the sub-panel would not fit
  // in the glyph column. With Updating set the panel stays as it is.
  if (Shrunk && !Updating) Toggle_Shrink();
  TSub_Panel* sub = Sub_Panel_Of(item);
  // The pointer comes from Sub_Panels itself, so its distance from the start is the index: the
  // third entry gives 2. An item without an entry gives -1.
  const int32_t index = sub ? int32_t(sub - Sub_Panels.data()) : -1;
  if (Topic_List && index != Topics_Index) Topic_List->hide();
  if (Word_List && index != Greek_Hebrew_Index) Word_List->hide();
  Panel_Resize();
  Dump_State();
  if (index == Links_Index) Fill_Links();
  if (index == Bookmarks_Index) Fill_Bookmarks();
  // These two sub-panels are filled but not given the focus on opening.
  if (index == Bookmarks_Index || index == Links_Index) return;
  // The focus goes over only if the control can take it. isVisibleTo(this) is used because
  // isVisible() would be false while the panel itself is not yet on screen.
  if (!Updating && sub && sub->Focus_Control && sub->Focus_Control->isEnabled() && sub->Focus_Control->isVisibleTo(this))
    sub->Focus_Control->setFocus();
}

int32_t TLeft_Panel::Client_Height() const { return Client_Panel->height(); }

void TLeft_Panel::Lay_Out_Scroll_Buttons() {
  const bool scrolling = Scroll_Up_Button->isVisibleTo(this);
  // One value serves for both ends. In a panel 400 high with the arrows showing, the client area
  // starts at 16 and is 368 high, and without them it takes all 400.
  const int32_t top = scrolling ? kScroll_Button_Height : 0;
  Scroll_Up_Button->setGeometry(0, 0, width(), kScroll_Button_Height);
  Scroll_Down_Button->setGeometry(0, height() - kScroll_Button_Height, width(), kScroll_Button_Height);
  Client_Panel->setGeometry(0, top, width(), std::max(0, height() - 2 * top));
}

void TLeft_Panel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Layout steps that resize the panel themselves set in_resize_ and do the layout once at their
  // end.
  if (!in_resize_) Panel_Resize();
}

void TLeft_Panel::Panel_Resize() {
  // The steps below can cause calls back into this method, and the flag makes such a call return
  // at once. Menu is null until the constructor has made it.
  if (resizing_ || !Menu) return;
  resizing_ = true;
  in_resize_ = true;
  // The size buttons centred on the panel's right edge (the glyph column's while shrunk).
  if (Size_Buttons && parentWidget() == Size_Buttons->parentWidget()) {
    const int32_t edge = Shrunk ? x() + Glyph_Width : x() + width();
    // Centres the pair on the edge: with an edge at 200 and a width of 14 it starts at 193. This
    // is skipped when the panel has been moved to another parent, where these coordinates would
    // not hold.
    Size_Buttons->move(edge - Size_Buttons->width() / 2, y() + height() / 2 - Size_Buttons->height() / 2);
    Size_Buttons->raise();
  }
  Shrink_Button->setToolTip(platform::ui::toolkit_text(Shrunk
                                                           ? hint("Expand_Left_Button", "Restore the left panel size")
                                                           : hint("Shrink_Left_Button", "Minimize the left panel")));
  Lay_Out_Scroll_Buttons();
  // Showing or hiding the arrows changes the client height by 32, which the heights just worked
  // out did not count on. A second pass fits them to the new height, and the loop ends early if
  // the arrows did not change.
  for (int pass = 0; pass < 2; ++pass) {
    const int32_t client = Client_Height();
    if (T2D_Menu* open = Menu->Item(Menu->Expanded_Index)) {
      const int32_t m = Menu->Docked_Menu_Height();
      const int32_t h_open = open->height();
      for (TSub_Panel& sub : Sub_Panels) {
        if (!sub.Panel) continue;
        const int32_t h = sub.Panel->height();
        // The expression m + h - h_open is the menu's height if this sub-panel were the open one,
        // so c is what it would overflow by. With m 500, h_open 200, h 120 and client 450, c is
        // -30 and the panel grows to 150. Every sub-panel is fitted this way, so the next one to
        // open already has its height.
        const int32_t c = m + h - h_open - client;
        int32_t height = h;
        // Too little room takes height away, but not below the minimum. If the minimum still
        // overflows, the arrow buttons appear below.
        if (c > 0) height = std::max(sub.Minimum_Height, h - c);
        else if (c < 0) height = h - c;
        if (height != h) {
          sub.Panel->resize(sub.Panel->width(), height);
          sub.Item->resize(sub.Item->width(), height);
        }
      }
    }
    for (T2D_Menu* item : Menu->Items) {
      // Items and their panels are widened to the menu's width but not narrowed, so a panel that
      // needs more room for its buttons keeps it.
      if (item->width() < Menu->width()) item->resize(Menu->width(), item->height());
      item->move(0, item->y());
      if (TSub_Panel* sub = Sub_Panel_Of(item); sub && sub->Panel && sub->Panel->width() < item->width())
        sub->Panel->resize(item->width(), sub->Panel->height());
    }
    // The positions were worked out with the old heights, so they are dropped before the menu is
    // arranged again.
    Menu->Item_Positions.clear();
    Menu->Resize();
    // The open item's own widget begins below its caption row, so the caption's height is added to
    // the top of its bounds.
    if (T2D_Menu* open = Menu->Item(Menu->Expanded_Index))
      open->move(0, Menu->Item_Bounds(Menu->Expanded_Index).top() + Menu->Item_Height(*open));
    // The arrow buttons while the menu is taller than the client area.
    const int32_t m = Menu->Docked_Menu_Height();
    // Read before the arrows are changed, so that the end of the pass can tell whether a second
    // one is needed.
    const bool was_scrolling = Scroll_Up_Button->isVisibleTo(this);
    if (Client_Height() < m) {
      // The starting states are set just when the arrows first appear. Repeating this at each
      // layout would undo what Scroll_Timer_Fired has set since.
      if (!was_scrolling) {
        Scroll_Up_Button->show();
        Scroll_Up_Button->setEnabled(true);
        Scroll_Down_Button->show();
        Scroll_Down_Button->setEnabled(false);
      }
    } else {
      Scroll_Up_Button->hide();
      Scroll_Down_Button->hide();
      // Everything fits, so an offset left over from scrolling is taken back. Otherwise the top
      // items would stay out of reach with no arrows to bring them back.
      Inner_Panel->move(Inner_Panel->x(), 0);
    }
    // The arrows may just have appeared or gone, which changes the room left for the client area.
    Lay_Out_Scroll_Buttons();
    if (was_scrolling == Scroll_Up_Button->isVisibleTo(this)) break;
  }
  // While shrunk the menu keeps its full width and is simply clipped. Toggle_Shrink reads that
  // width to restore the panel, so it must not be cut down here.
  if (!Shrunk && Client_Panel->width() != Menu->width())
    Menu->resize(Client_Panel->width(), Menu->height());
  // At least as high as the client area, so the menu's background fills the space below the last
  // item.
  Menu->setFixedHeight(std::max(Menu->Docked_Menu_Height(), Client_Height()));
  Menu->update();
  in_resize_ = false;
  resizing_ = false;
  Dump_State();
}

void TLeft_Panel::Scroll_Button_Down(TVLDR_Caption_Button* button) {
  // Remembered for the timer, which fires every 10 milliseconds and has to know the direction.
  Pressed_Scroll_Button = button;
  Scroll_Timer->start();
}

void TLeft_Panel::Scroll_Button_Up() { Scroll_Timer->stop(); }

void TLeft_Panel::Scroll_Timer_Fired() {
  if (!Pressed_Scroll_Button) return;
  const Qt::KeyboardModifiers modifiers = Modifier_Source ? Modifier_Source() : Qt::NoModifier;
  // Pixels per timer tick: 10 plain, 5 with Ctrl, 2 with Shift and 1 with both.
  int32_t step = (modifiers & Qt::ShiftModifier) ? 2 : 10;
  if (modifiers & Qt::ControlModifier) step /= 2;
  const int32_t m = Menu->Docked_Menu_Height();
  const int32_t parent_height = Inner_Panel->parentWidget()->height();
  const int32_t top = Inner_Panel->y();
  if (Pressed_Scroll_Button == Scroll_Up_Button) {
    // This button moves the contents up, towards the last item. With top -125, m 500, step 10 and
    // a parent 368 high, 365 is less than 368, so the panel goes to -132 and its end meets the
    // lower edge. The button is then disabled and the timer stopped.
    if (top + m - step < parent_height) {
      Inner_Panel->move(Inner_Panel->x(), parent_height - m);
      Pressed_Scroll_Button->setEnabled(false);
      Scroll_Timer->stop();
    } else {
      Inner_Panel->move(Inner_Panel->x(), top - step);
    }
    Scroll_Down_Button->setEnabled(true);
  } else {
    // The other way ends at 0. From -4 a step of 10 would give 6, so the panel is put at 0 and the
    // button disabled. Each move enables the opposite button again.
    if (top + step > 0) {
      Inner_Panel->move(Inner_Panel->x(), 0);
      Pressed_Scroll_Button->setEnabled(false);
      Scroll_Timer->stop();
    } else {
      Inner_Panel->move(Inner_Panel->x(), top + step);
    }
    Scroll_Up_Button->setEnabled(true);
  }
  Dump_State();
}

// Only records the choice. The main client learns of it when On_Main_Client_Align is called.
void TLeft_Panel::Set_Main_Client_Beside(bool beside) { floating_ = !beside; }

void TLeft_Panel::Toggle_Shrink() {
  // Resizing the target below sends resize events while Shrunk still has its old value. The flag
  // keeps resizeEvent from laying out in that state, and Panel_Resize is called once at the end
  // instead.
  in_resize_ = true;
  // When the panel sits in a host, the host is what has to change its width.
  QWidget* target = Host ? Host : this;
  const bool auto_hide = Auto_Hide && Auto_Hide();
  if (Shrunk) {
    // With auto-hide the opened panel floats over the main client and does not push it aside, so
    // it has to be raised above it.
    if (auto_hide) {
      Set_Main_Client_Beside(false);
      target->raise();
    }
    Shrink_Button->Set_Glyph(Navigation_Bitmap("SHRINK", 3), 3);
    target->resize(Menu->width(), target->height());
  } else {
    if (auto_hide) Set_Main_Client_Beside(true);
    target->resize(Glyph_Width, target->height());
    Shrink_Button->Set_Glyph(Navigation_Bitmap("Grow", 3), 3);
    // From here on Mouse_Message may fold the panel by itself. A panel that has not yet been
    // shrunk stays open when the pointer leaves it.
    Was_Shrunk = true;
  }
  Shrunk = !Shrunk;
  // The narrow strips with their button copies show only while shrunk. Each frame is laid out
  // again because a strip coming or going changes the room for the rest.
  for (TSub_Panel& sub : Sub_Panels)
    if (sub.Hidden_Panel) {
      sub.Hidden_Panel->setVisible(Shrunk);
      if (sub.Panel) sub.Panel->Lay_Out();
    }
  if (Topic_List) Topic_List->hide();
  if (Media_List) Media_List->hide();
  if (Word_List) Word_List->hide();
  in_resize_ = false;
  Panel_Resize();
  // Told last, when the panel has its final width, and passed true when the main client stands
  // beside the panel.
  if (On_Main_Client_Align) On_Main_Client_Align(!floating_);
}

void TLeft_Panel::Anchor_Click() {
  Anchored = !Anchored;
  // The glyph and hint offer what the next click will do, so the unanchored state shows the
  // anchor.
  if (!Anchored) {
    Anchor_Button->Set_Glyph(Navigation_Bitmap("Anchor", 3), 3);
    Anchor_Button->setToolTip(platform::ui::toolkit_text(hint("Anchor_Button", "Fix left panel position")));
  } else {
    // An anchored panel does not float, so the main client is put beside it and told so at once.
    Set_Main_Client_Beside(true);
    Anchor_Button->Set_Glyph(Navigation_Bitmap("Unanchor", 3), 3);
    Anchor_Button->setToolTip(platform::ui::toolkit_text(hint("Unanchored_Button", "Allow left panel to change size")));
    if (On_Main_Client_Align) On_Main_Client_Align(true);
  }
}

void TLeft_Panel::Dump_State() {
  // Read once for the whole run. While the variable is empty the method returns before doing any
  // work, so the layout and scroll code can call it freely.
  static const QString file = qEnvironmentVariable("VELDARO_NAVIGATION_DUMP");
  if (file.isEmpty() || !Menu) return;
  const auto open_index_of = [this](int32_t index) { return index >= 0 && Menu->Expanded_Index == index; };
  const auto rect_text = [](const QWidget* w, const QRect& r) {
    // Rectangles are written in screen coordinates as x, y, width and height, so a reader of the
    // file can click on them directly.
    const QPoint at = w->mapToGlobal(r.topLeft());
    return std::to_string(at.x()) + " " + std::to_string(at.y()) + " " + std::to_string(r.width()) + " " +
           std::to_string(r.height());
  };
  std::string text = "items";
  for (const std::string& caption : Item_Captions()) text += "|" + caption;
  text += "\n";
  for (int32_t i = 0; i < Menu->Count(); ++i) {
    QRect caption = Menu->Item_Bounds(i);
    // Cuts the bounds to the caption row, leaving out the open sub-panel beneath it.
    caption.setHeight(Menu->Item_Height(*Menu->Item(i)));
    text += "item " + std::to_string(i) + " " + rect_text(Menu, caption) + "\n";
  }
  text += "expanded " + std::to_string(Menu->Expanded_Index) + "\nhot " + std::to_string(Menu->Hot_Index) +
          "\nshrunk " + std::to_string(Shrunk) + "\nwidth " + std::to_string(width()) + "\narrows " +
          std::to_string(Scroll_Up_Button->isVisible()) + "\n";
  for (TVLDR_Caption_Button* button : {Scroll_Up_Button, Scroll_Down_Button})
    text += (button == Scroll_Up_Button ? "up " : "down ") + rect_text(button, button->rect()) + " " +
            std::to_string(button->isEnabled()) + "\n";
  const TSub_Panel* open = Sub_Panel_Of(Menu->Item(Menu->Expanded_Index));
  if (open && open->Go_Button) text += "go_button " + rect_text(open->Go_Button, open->Go_Button->rect()) + " " +
                                       std::to_string(open->Go_Button->isEnabled()) + "\n";
  if (open && open->New_Button) text += "new_button " + rect_text(open->New_Button, open->New_Button->rect()) + " " +
                                        std::to_string(open->New_Button->isEnabled()) + "\n";
  if (open && open->Cross_Reference_Button)
    text += "xref_button " + rect_text(open->Cross_Reference_Button, open->Cross_Reference_Button->rect()) + " " +
            std::to_string(open->Cross_Reference_Button->isEnabled()) + "\n";
  if (open && open->Work_List) {
    text += "work_list";
    for (QRadioButton* radio : Radio_Buttons(open->Work_List)) text += "|" + radio->text().toStdString();
    // Each work's marks in the same order: "b" bold (it can show the typed key), "x" checked,
    // "u" underlined (the current pane's work).
    text += "\nwork_marks";
    for (QRadioButton* radio : Radio_Buttons(open->Work_List))
      text += std::string("|") + (radio->font().bold() ? "b" : "") + (radio->isChecked() ? "x" : "") +
              (radio->font().underline() ? "u" : "");
    text += "\n";
    // Where each shown work is, for clicking it: "work_radio x y w h caption".
    for (QRadioButton* radio : Radio_Buttons(open->Work_List))
      if (radio->isVisible()) text += "work_radio " + rect_text(radio, radio->rect()) + " " + radio->text().toStdString() + "\n";
  }
  // The open sub-panel's book-name list: shown, and its selected name.
  QListWidget* book_list = open_index_of(Bibles_Index) ? Bible_Book_List
                           : open_index_of(Commentary_Index) ? Commentary_Book_List
                                                             : nullptr;
  if (book_list)
    text += "book_list " + std::to_string(book_list->isVisible()) + " " +
            (book_list->currentItem() ? book_list->currentItem()->text().toStdString() : std::string()) + "\n";
  // The open sub-panel's tree: every node's caption, two blanks of indent per level.
  const int32_t open_index = Menu->Expanded_Index;
  TXTree_View* open_tree = open_index < 0 ? nullptr
                           : open_index == Topics_Index ? Topics_Tree
                           : open_index == Media_Index ? Media_Tree
                           : open_index == Books_Index ? Books_Tree
                           : open_index == Greek_Hebrew_Index ? Greek_Hebrew_Tree
                                                              : nullptr;
  if (open_tree) {
    text += "tree";
    for (QTreeWidgetItemIterator it(open_tree, QTreeWidgetItemIterator::All); *it; ++it) {
      int32_t depth = 0;
      // Counts the ancestors to get the indent: a node on the third level has two and gets four
      // blanks.
      for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) ++depth;
      text += "|" + std::string(size_t(depth) * 2, ' ') + (*it)->text(0).toStdString();
    }
    text += "\ntree_hidden " + std::to_string(open_tree->isHidden()) + "\ntree_current " +
            (open_tree->currentItem() ? open_tree->currentItem()->text(0).toStdString() : std::string()) + "\n";
    // Where each shown node is, for clicking it: "tree_node x y w h caption".
    for (QTreeWidgetItemIterator it(open_tree, QTreeWidgetItemIterator::All); *it; ++it) {
      // Qt gives an invalid rectangle for a node that is not laid out, such as one under a closed
      // branch, and such nodes get no line.
      const QRect at = open_tree->visualItemRect(*it);
      if (open_tree->isVisible() && at.isValid())
        text += "tree_node " + rect_text(open_tree->viewport(), at) + " " + (*it)->text(0).toStdString() + "\n";
    }
  }
  // The book place the open tree marks: its work and outline path ("mark_path 3 Part 2|Section 2.3").
  if (open_tree) {
    text += "mark_path " + std::to_string(open_tree->Path_Work) + " ";
    for (size_t i = 0; i < open_tree->Mark_Path.size(); ++i) text += (i ? "|" : "") + open_tree->Mark_Path[i];
    text += "\n";
  }
  // The Greek/Hebrew label and the testament switch (down, enabled).
  if (open_index >= 0 && open_index == Greek_Hebrew_Index && Greek_Hebrew_Switch)
    text += "greek_hebrew_label " + Subpanels->Greek_Hebrew_Label->text().toStdString() + "\ngreek_hebrew_text " +
            Subpanels->Greek_Hebrew_Edit->text().toStdString() + "\nswitch " +
            std::to_string(Greek_Hebrew_Switch->isChecked()) + " " + std::to_string(Greek_Hebrew_Switch->isEnabled()) +
            "\n";
  // The word list beside the panel: shown, where, the selected row and its word, the count.
  if (auto* words = dynamic_cast<TCustomVirtualListBox*>(Word_List)) {
    const int32_t row = words->ItemIndex();
    text += "word_list " + std::to_string(words->isVisible()) + " " + rect_text(words, words->rect()) + " " +
            std::to_string(row) + " " + std::to_string(words->Count()) + " " + Word_String(row) + "\n";
  }
  if (open && open->Focus_Control)
    text += "focus_control " + rect_text(open->Focus_Control, open->Focus_Control->rect()) + " " +
            std::to_string(open->Focus_Control->hasFocus()) + "\n";
  if (const auto* edit = open ? qobject_cast<const QLineEdit*>(open->Focus_Control) : nullptr)
    text += "focus_text " + edit->text().toStdString() + "\n";
  text += "inner_top " + std::to_string(Inner_Panel->y()) + "\nmenu_height " +
          std::to_string(Menu->Docked_Menu_Height()) + "\nclient_height " + std::to_string(Client_Height()) + "\n";
  // What moving around changed: the two reference edits, the Links item and its tree's open
  // branches, the bookmark lines.
  text += "bible_text " + Subpanels->Bible_Edit->text().toStdString() + "\ncommentary_text " +
          Subpanels->Commentary_Edit->text().toStdString() + "\n";
  if (Links_Item) text += "links " + std::to_string(Links_Item->isEnabled()) + " " + Links_Item->Caption() + "\n";
  if (Links_Tree) {
    text += "links_tree";
    for (QTreeWidgetItemIterator it(Links_Tree, QTreeWidgetItemIterator::All); *it; ++it) {
      const bool shown = !(*it)->parent() || (*it)->parent()->isExpanded();
      if (shown) text += "|" + std::string((*it)->parent() ? ">" : "") + (*it)->text(0).toStdString();
    }
    text += "\n";
    // Where each shown node is, for clicking it: "link_node x y w h caption".
    for (QTreeWidgetItemIterator it(Links_Tree, QTreeWidgetItemIterator::All); *it; ++it) {
      const QRect at = Links_Tree->visualItemRect(*it);
      if (Links_Tree->isVisible() && at.isValid())
        text += "link_node " + rect_text(Links_Tree->viewport(), at) + " " + (*it)->text(0).toStdString() + "\n";
    }
  }
  if (Add_Bookmark_Button)
    text += "add_bookmark_button " + rect_text(Add_Bookmark_Button, Add_Bookmark_Button->rect()) + " " +
            std::to_string(Add_Bookmark_Button->isEnabled()) + "\n";
  text += "bookmarks";
  for (int32_t i = 0; i < Subpanels->Bookmarks_List_Box->count(); ++i)
    text += "|" + Subpanels->Bookmarks_List_Box->item(i)->text().toStdString();
  text += "\n";
  // QSaveFile writes to a temporary file and puts it in place on commit, so a reader does not see
  // half of the text. If it cannot be opened, nothing is written and the panel carries on.
  QSaveFile out(file);
  if (out.open(QIODevice::WriteOnly)) {
    out.write(text.data(), qint64(text.size()));
    out.commit();
  }
}

bool TLeft_Panel::Focus_Inside() const {
  const QWidget* focus = QApplication::focusWidget();
  // Counts the topic and word lists as part of the panel, so the panel does not fold while the
  // user works in one of them.
  return focus && Owns_Window(focus);
}

bool TLeft_Panel::Mouse_Message(QObject* target, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
  // The filter sees the keys of the whole application. They concern the panel when the focus is in
  // it or when the menu is in one of its keyboard modes, and otherwise they are left alone.
  if (key && !(Focus_Inside() || T2D_Menu::Menu_Mode || T2D_Menu::Alt_Mode)) return false;
  if (type == QEvent::MouseMove) {
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget) return false;
    // The event may belong to any widget, so the position is compared in screen coordinates.
    const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    const auto contains = [&](const QWidget* w) {
      return w && w->isVisible() && w->rect().contains(w->mapFromGlobal(global));
    };
    // These parts can lie outside the panel's rectangle. Over them the pointer counts as neither
    // inside nor outside, or the panel would fold as the user reaches for a list or the size
    // buttons.
    if (contains(Size_Buttons) || contains(Topic_List) || contains(Media_List) || contains(Word_List)) return false;
    const bool auto_hide = Auto_Hide && Auto_Hide();
    if (!contains(this)) {
      // Folding waits until the focus is elsewhere and no mouse button is down, so typing and
      // dragging are not interrupted.
      if (Was_Shrunk && auto_hide && !Anchored && !Shrunk && !Focus_Inside() &&
          QApplication::mouseButtons() == Qt::NoButton)
        Toggle_Shrink();  // hides itself
    } else {
      if (Menu->Hot_Index != Hot_Item) Hot_Item = Menu->Hot_Index;
      if (auto_hide && !Anchored && Shrunk) Toggle_Shrink();  // opens
    }
  }
  // While a dialog is active the menu gets no keys or clicks. The folding above has already been
  // dealt with by then.
  if (qobject_cast<QDialog*>(QApplication::activeWindow())) return false;
  if (type == QEvent::KeyRelease) return false;
  if (type == QEvent::ShortcutOverride) {
    // The keys the menu takes are no shortcuts: Alt with the focus in the panel (not the main
    // window's menu bar), and every key while the menu is in keyboard mode but one pressed with
    // Alt still held.
    const auto* key_event = static_cast<QKeyEvent*>(event);
    // Alt with another key closes the menu but is not taken, so the shortcut still reaches its
    // owner.
    if (T2D_Menu::Alt_Chord(*key_event)) {
      Menu->Close_All();
      return false;
    }
    // Esc belongs to the panel's controls (it hides a list or gives the focus back to the pane).
    const bool alt = key_event->key() == Qt::Key_Alt;
    const bool escape = key_event->key() == Qt::Key_Escape && Focus_Inside();
    if (!(alt || escape || T2D_Menu::Menu_Mode || T2D_Menu::Alt_Mode)) return false;
    // Accepting this event tells Qt not to treat the key as a shortcut. It then arrives as an
    // ordinary key press, which the menu handles through Hook_Message.
    event->accept();
    return true;
  }
  return Menu->Hook_Message(target, event);
}

bool TLeft_Panel::eventFilter(QObject* watched, QEvent* event) {
  // The dump follows the keyboard focus and the keys the panel takes: written once the event has
  // been handled.
  static const bool dumping = !qEnvironmentVariable("VELDARO_NAVIGATION_DUMP").isEmpty();
  const auto dump_later = [this] {
    if (dumping) QTimer::singleShot(0, this, [this] { Dump_State(); });
  };
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) dump_later();
  // Other event types go straight to the base class, which keeps the cost low for a filter that
  // sees every event of the application.
  switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::FocusIn:
    case QEvent::ApplicationDeactivate:
      // Qt passes input to the window object as well as to the widget. The test on widgets skips
      // the first of these, so that one press is not handled twice.
      if (watched->isWidgetType() && Mouse_Message(watched, event)) return true;
      // The sub-panel gets a key press only after the menu has declined it. Returning true keeps
      // the key from the control that would have received it.
      if (event->type() == QEvent::KeyPress && Sub_Panel_Key(watched, static_cast<QKeyEvent*>(event))) {
        dump_later();
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace app_shell
