/*
 * Builds a form of nine sub-panels, most of them with a top strip, a bottom strip and a hidden
 * strip at the left, and some with a list or scroll box between. The form's constructor creates
 * the parts and puts them in the slots of their frame, and the frame places whatever its slots
 * hold, again on each resize. Filling a slot moves nothing, so the constructor ends by laying out
 * all the frames. The edit boxes select their whole text on the first click after gaining focus,
 * if the preference allows it.
 */
#include "app_shell/subpanels.h"

#include <QChildEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "app_core/preferences.h"

namespace app_shell {

namespace {

// Draws an entry "name<TAB>work" with a gap for the tab, so that an entry wider than the list
// ends in "..." (the toolkit elides no text that holds a tab, and cuts it instead), within the
// part of the list that shows: the sub-panel may reach under the panel's edge.
class Ttab_gap_delegate final : public QStyledItemDelegate {
 public:
  // The list is also the Qt parent, so it deletes the delegate and list_ stays valid for as long
  // as the delegate is used.
  explicit Ttab_gap_delegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}

 protected:
  // Changes the style option alone; the item in the model keeps its tab, so code that reads the
  // entry can still split it there.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text.replace(QLatin1Char('\t'), QStringLiteral("    "));
    // The visible region leaves out what ancestors clip. With a list 200 wide of which 180 show,
    // shown.right() is 179 and a wider entry is cut to end there. An empty region means nothing
    // shows, and the rectangle is left alone.
    const QRect shown = list_->viewport()->visibleRegion().boundingRect();
    if (!shown.isEmpty() && option->rect.right() > shown.right()) option->rect.setRight(shown.right());
  }

 private:
  QListWidget* list_;
};

// Every attribute set, so that nothing is taken over from the bold menu item the panel ends in.
QFont pixel_font(const char* family, int32_t pixels) {
  QFont font(family);
  font.setPixelSize(pixels);
  font.setBold(false);
  font.setItalic(false);
  font.setUnderline(false);
  return font;
}

// The width is provisional: Lay_Out sets it again for top and bottom strips but keeps their
// height, so the height given here is the one that lasts.
QWidget* plain(QWidget* parent, const char* name, int32_t height) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  panel->resize(parent->width(), height);
  return panel;
}

QLabel* label(QWidget* parent, const char* name, const char* text, int32_t x, int32_t y) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setObjectName(name);
  // The font has to be set before adjustSize, which measures the text in the current font.
  l->setFont(pixel_font("Arial", 12));
  l->move(x, y);
  l->adjustSize();
  return l;
}

TLeft_Edit* edit(QWidget* parent, const char* name, int32_t x, int32_t y, int32_t width) {
  auto* e = new TLeft_Edit(parent);
  e->setObjectName(name);
  e->setGeometry(x, y, width, 21);
  return e;
}

TScroll_Box* scroll_box(QWidget* parent, const char* name) {
  auto* box = new TScroll_Box(parent);
  box->setObjectName(name);
  box->setFrameShape(QFrame::NoFrame);
  box->Prevent_Auto_Scroll = false;
  box->Prevent_Horizontal_Auto_Scroll = true;
  return box;
}

// Called at the click, not at start-up, so a changed preference takes effect at once. If the
// preferences cannot be read, the answer is to select.
bool default_select_on_click() {
  try {
    return app_core::Preferences().UI_Edit_Select_On_Click;
  } catch (const std::exception&) {
    return true;
  }
}

}  // namespace

// ---- TLeft_Edit ----

bool (*TLeft_Edit::Select_On_Click)() = default_select_on_click;

TLeft_Edit::TLeft_Edit(QWidget* parent) : QLineEdit(parent) {}

// Tag 1 means that focus has come and no click has used it yet. A click that brings focus sets it
// before mousePressEvent runs, so that same click selects all; the next finds 0 and just places
// the caret. After focus by keyboard, the first click selects all.
void TLeft_Edit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  Tag = 1;
}

void TLeft_Edit::mousePressEvent(QMouseEvent* event) {
  // The base handler places the caret and drops any selection, so selectAll must come after it.
  QLineEdit::mousePressEvent(event);
  if (Select_On_Click && Select_On_Click() && Tag == 1) {
    Tag = 0;
    selectAll();
  }
}

// ---- TSub_Panel_Frame ----

TSub_Panel_Frame::TSub_Panel_Frame(QWidget* parent, const char* name, int32_t width, int32_t height)
    : QWidget(parent) {
  setObjectName(name);
  resize(width, height);
  setFont(pixel_font("MS Sans Serif", 12));
  setAutoFillBackground(true);
}

// Top and Bottom keep their height, Hidden keeps its width, and Middle gets the rest. At 201 by
// 241 with strips of 53 and 61, Middle is 201 by 127 at y 53; with a 16-wide Hidden strip shown,
// it starts at x 16 and is 185 wide. Showing or hiding that strip does not resize the frame, so
// Lay_Out must be called afterwards.
void TSub_Panel_Frame::Lay_Out() {
  // isHidden reads the strip's own state, so the answer is right even while the frame itself is
  // not on screen.
  const int32_t left = (Hidden && !Hidden->isHidden()) ? Hidden->width() : 0;
  if (Hidden) Hidden->setGeometry(0, 0, Hidden->width(), height());
  int32_t top = 0, bottom = height();
  if (Top) {
    Top->setGeometry(left, 0, width() - left, Top->height());
    top = Top->height();
  }
  if (Bottom) {
    Bottom->setGeometry(left, height() - Bottom->height(), width() - left, Bottom->height());
    bottom = height() - Bottom->height();
  }
  // A frame lower than its two strips would give a negative height: 100 with 53 and 61 gives 39 -
  // 53 = -14, which becomes 0.
  if (Middle) Middle->setGeometry(left, top, width() - left, std::max(0, bottom - top));
}

void TSub_Panel_Frame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Lay_Out();
}

void TSub_Panel_Frame::childEvent(QChildEvent* event) {
  QWidget::childEvent(event);
  // Middle may be deleted or moved to another parent; without this Lay_Out would go on setting the
  // geometry of a control that is no longer its own. The other slots are not tracked, so their
  // strips must stay in the frame.
  if (event->type() == QEvent::ChildRemoved && event->child() == Middle) Middle = nullptr;
}

// ---- TSubpanels1 ----

TSubpanels1::TSubpanels1() {
  setObjectName("Subpanels1");
  resize(812, 612);
  setFont(pixel_font("MS Sans Serif", 11));

  const auto frame = [this](const char* name, int32_t w, int32_t h) { return new TSub_Panel_Frame(this, name, w, h); };
  // The strip starts hidden, so it takes no room at first; its width of 16 is what Lay_Out
  // reserves once it is shown.
  const auto hidden = [](TSub_Panel_Frame* panel, const char* name) {
    QWidget* strip = plain(panel, name, panel->height());
    strip->resize(16, panel->height());
    strip->hide();
    panel->Hidden = strip;
    return strip;
  };

  Bible_Panel = frame("Bible_Panel", 201, 241);
  Bible_Top_Panel = Bible_Panel->Top = plain(Bible_Panel, "Bible_Top_Panel", 53);
  Label1 = label(Bible_Top_Panel, "Label1", "Type a reference:", 24, 4);
  Bible_Edit = edit(Bible_Top_Panel, "Bible_Edit", 24, 22, 113);
  Version_List_Box = scroll_box(Bible_Panel, "Version_List_Box");
  Bible_Panel->Middle = Version_List_Box;
  Bible_Bottom_Panel = Bible_Panel->Bottom = plain(Bible_Panel, "Bible_Bottom_Panel", 61);
  Bible_Hidden_Panel = hidden(Bible_Panel, "Bible_Hidden_Panel");

  Topic_Panel = frame("Topic_Panel", 200, 236);
  Topic_Panel->setFont(font());  // the Topics sub-panel keeps the form's font
  Topic_Top_Panel = Topic_Panel->Top = plain(Topic_Panel, "Topic_Top_Panel", 53);
  Label2 = label(Topic_Top_Panel, "Label2", "Type, or select, a topic:", 24, 4);
  // The edit sets no font and inherits the panel's, here the form's 11 pixels instead of the
  // frame's 12.
  Topic_Edit = edit(Topic_Top_Panel, "Topic_Edit", 24, 22, 113);
  Topic_Bottom_Panel = Topic_Panel->Bottom = plain(Topic_Panel, "Topic_Bottom_Panel", 60);
  Topic_Hidden_Panel = hidden(Topic_Panel, "Topic_Hidden_Panel");

  Commentary_Panel = frame("Commentary_Panel", 201, 236);
  Commentary_Top_Panel = Commentary_Panel->Top = plain(Commentary_Panel, "Commentary_Top_Panel", 53);
  Label3 = label(Commentary_Top_Panel, "Label3", "Type a reference:", 24, 4);
  Commentary_Edit = edit(Commentary_Top_Panel, "Commentary_Edit", 24, 22, 113);
  Commentary_RW_List_Box = scroll_box(Commentary_Panel, "Commentary_RW_List_Box");
  Commentary_Panel->Middle = Commentary_RW_List_Box;
  Commentary_Bottom_Panel = Commentary_Panel->Bottom = plain(Commentary_Panel, "Commentary_Bottom_Panel", 60);
  Commentary_Hidden_Panel = hidden(Commentary_Panel, "Commentary_Hidden_Panel");

  Greek_Hebrew_Panel = frame("Greek_Hebrew_Panel", 201, 241);
  Greek_Hebrew_Top_Panel = Greek_Hebrew_Panel->Top = plain(Greek_Hebrew_Panel, "Greek_Hebrew_Top_Panel", 73);
  Greek_Hebrew_Label = label(Greek_Hebrew_Top_Panel, "Greek_Hebrew_Label", "Type a reference, word, or #:", 24, 4);
  Greek_Hebrew_Edit = edit(Greek_Hebrew_Top_Panel, "Greek_Hebrew_Edit", 24, 22, 113);
  Greek_Hebrew_Bottom_Panel = Greek_Hebrew_Panel->Bottom = plain(Greek_Hebrew_Panel, "Greek_Hebrew_Bottom_Panel", 61);
  Greek_Hebrew_Hidden_Panel = hidden(Greek_Hebrew_Panel, "Greek_Hebrew_Hidden_Panel");

  Book_Panel = frame("Book_Panel", 201, 240);
  Book_Top_Panel = Book_Panel->Top = plain(Book_Panel, "Book_Top_Panel", 41);
  Book_Bottom_Panel = Book_Panel->Bottom = plain(Book_Panel, "Book_Bottom_Panel", 61);
  Book_Hidden_Panel = hidden(Book_Panel, "Book_Hidden_Panel");

  Media_Panel = frame("Media_Panel", 201, 242);
  Media_Top_Panel = Media_Panel->Top = plain(Media_Panel, "Media_Top_Panel", 60);
  Label5 = label(Media_Top_Panel, "Label5", "Type a reference, word, or #:", 24, 2);
  Label6 = label(Media_Top_Panel, "Label6", "Or select from any of these collections:", 4, 44);
  Media_Edit = edit(Media_Top_Panel, "Media_Edit", 24, 18, 98);
  Media_Bottom_Panel = Media_Panel->Bottom = plain(Media_Panel, "Media_Bottom_Panel", 60);
  Media_Hidden_Panel = hidden(Media_Panel, "Media_Hidden_Panel");

  // No slot is filled, so Lay_Out has nothing to place here.
  Links_Panel = frame("Links_Panel", 201, 241);

  Bookmarks_Panel = frame("Bookmarks_Panel", 200, 242);
  Bookmark_Top_Panel = Bookmarks_Panel->Top = plain(Bookmarks_Panel, "Bookmark_Top_Panel", 65);
  Bookmark_Label =
      label(Bookmark_Top_Panel, "Bookmark_Label", "Click on any bookmark below to open a new window to that location:", 4, 4);
  Bookmark_Label->setWordWrap(true);
  // Replaces the one-line size that label() measured, giving the wrapped text a fixed area.
  Bookmark_Label->setGeometry(4, 4, 190, 40);
  Bookmarks_List_Box = new QListWidget(Bookmarks_Panel);
  Bookmarks_List_Box->setObjectName("Bookmarks_List_Box");
  Bookmarks_List_Box->setFrameShape(QFrame::NoFrame);
  Bookmarks_List_Box->setItemDelegate(new Ttab_gap_delegate(Bookmarks_List_Box));
  Bookmarks_List_Box->setTextElideMode(Qt::ElideRight);
  Bookmarks_Panel->Middle = Bookmarks_List_Box;

  Search_Panel = frame("Search_Panel", 201, 241);
  ScrollBox1 = scroll_box(Search_Panel, "ScrollBox1");
  Search_Top_Panel = plain(Search_Panel, "Search_Top_Panel", 53);
  Label7 = label(Search_Top_Panel, "Label7", "Type a word, phrase,  or #:", 24, 4);
  Search_Edit = edit(Search_Top_Panel, "Search_Edit", 24, 22, 113);
  Panel4 = plain(Search_Panel, "Panel4", 40);

  // The frames got their size before their slots were filled, so the parts need this first
  // placing.
  for (TSub_Panel_Frame* panel : {Bible_Panel, Topic_Panel, Commentary_Panel, Greek_Hebrew_Panel, Book_Panel,
                                  Media_Panel, Links_Panel, Bookmarks_Panel, Search_Panel})
    panel->Lay_Out();
}

}  // namespace app_shell
