/*
 * Runs a tree widget that paints its own items, fed either by records held on the nodes or, in
 * Object_Mode, by iterator objects whose children are loaded on expansion. Painting goes from the
 * delegate to Custom_Draw_Item, which takes weight, colour and underline from look_of and then
 * draws the text and a mark to its left. Record_Of finds the record behind a node in either mode,
 * and Propagate_Availability uses it to work out headings from their children. Node destructors
 * report back to the view, so its node pointers and its parallel heading lists have to stay in
 * step. Sign and radio pictures are built on first use and shared by all views.
 */
#include "app_shell/xtree_view.h"

#include <QApplication>
#include <QBuffer>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>

#include "app_display/debug_iterator.h"
#include "app_display/frame_control.h"
#include "foundation/trace.h"
#include "platform/ui/font.h"
#include "platform/ui/windows.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

using platform::ui::GdiHandle;
using platform::ui::Rect;

constexpr uint32_t clHighlight = 0x8000000Du;
constexpr uint32_t clHighlightText = 0x8000000Eu;

// Converts by writing the image as a PNG into memory and letting the platform loader read it back,
// so transparency survives and no file is touched.
GdiHandle bitmap_of(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return platform::ui::load_bitmap(bytes.constData(), size_t(bytes.size()));
}

void frame_control(QPainter& painter, const Rect& r, int32_t category, int32_t type_and_state) {
  display::Draw_Frame_Control(painter, QRect(r.left, r.top, r.width(), r.height()), category, type_and_state);
}

// A glyph with a letter on a rounded square, in the navigation panel's brown.
void draw_letter_glyph(QPainter& painter, const QRect& cell, const QString& letter, bool enabled) {
  const QColor brown = enabled ? QColor(0x22, 0x5A, 0x8C) : QColor(0x90, 0x90, 0x90);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(brown);
  painter.drawRoundedRect(cell.adjusted(2, 2, -2, -2), 3, 3);
  painter.setPen(Qt::white);
  QFont font("Arial");
  // Slightly over half the cell height, but at least 8 pixels: a 20-pixel cell gives 11, while a
  // 12-pixel cell would give 7 and is raised to 8.
  font.setPixelSize(std::max(8, cell.height() / 2 + 1));
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(cell, Qt::AlignCenter, letter);
}

// An arrow pointing left or right.
void draw_arrow(QPainter& painter, const QRect& cell, bool right, const QColor& colour) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  const QPointF c = QRectF(cell).center();
  // A third of the shorter side, used as half the arrow's height and as its full width. A 12 by 24
  // cell gives 4, so a right arrow runs through (4,8), (8,12) and (4,16).
  const double s = std::min(cell.width(), cell.height()) / 3.0;
  QPolygonF arrow;
  if (right) arrow << QPointF(c.x() - s / 2, c.y() - s) << QPointF(c.x() + s / 2, c.y()) << QPointF(c.x() - s / 2, c.y() + s);
  else arrow << QPointF(c.x() + s / 2, c.y() - s) << QPointF(c.x() - s / 2, c.y()) << QPointF(c.x() + s / 2, c.y() + s);
  painter.drawPolygon(arrow);
}

}  // namespace

// ---- Node data ----

TOutline_Node_Data* New_Outline_Node_Data() {
  // The caller owns the result. Once it is stored in a node's Record, the node's destructor
  // deletes it, so it must come from new.
  auto* record = new TOutline_Node_Data();
  record->Serial = int32_t(foundation::Next_Object_Id());
  return record;
}

TOutline_Node_Data* New_Heading_Data() {
  TOutline_Node_Data* record = New_Outline_Node_Data();
  // A negative Work is what makes Propagate_Availability compute Available from the children
  // instead of taking it as given.
  record->Work = -1;
  record->Available = 1;
  return record;
}

// The object's data value holds the record pointer as an integer, so zero reads back as "no
// record". A null item gives the same answer.
TOutline_Node_Data* Node_Data(display::TDebug_Iterator* item) {
  return item ? reinterpret_cast<TOutline_Node_Data*>(item->Get_Data()) : nullptr;
}

void Set_Node_Data(display::TDebug_Iterator* item, TOutline_Node_Data* record) {
  if (item) item->Set_Data(reinterpret_cast<intptr_t>(record));
}

// Returns a strip of equally wide cells, or a null image for an unknown name. The two sign names
// are matched with exact case first and ignore the image count; another casing, such as
// "add_pane", falls through to the table, which ignores case.
QImage Navigation_Bitmap(const std::string& name, int32_t images) {
  images = std::max(1, images);
  // The plus and minus signs: two halves, the left one for bold nodes (thicker).
  if (name == "Add_Pane" || name == "Remove_Pane") {
    QImage image(18, 9, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int half = 0; half < 2; ++half) {
      const int x = half * 9;
      painter.setPen(QColor(0x80, 0x80, 0x80));
      // An outline of width 8 covers 9 pixels, so each sign fills its 9 by 9 half exactly.
      painter.drawRect(x, 0, 8, 8);
      const int thick = half == 0 ? 2 : 1;
      // The thick bar covers rows 3 and 4 (4 - 2/2 = 3), the thin one only row 4 (4 - 1/2 = 4 in
      // integer division).
      painter.fillRect(x + 2, 4 - thick / 2, 5, thick, Qt::black);
      if (name == "Add_Pane") painter.fillRect(x + 4 - thick / 2, 2, thick, 5, Qt::black);
    }
    return image;
  }
  struct Known {
    const char* name;
    int32_t width, height;
  };
  static const Known known[] = {
      {"BIBLES", 20, 20},   {"CONCORDANCE", 20, 20}, {"TOPICS", 20, 20}, {"COMMENTARY", 20, 20},
      {"HEBREW", 20, 20},   {"BOOKS", 20, 20},       {"MEDIA", 20, 20},  {"LINKS", 20, 20},
      {"BOOKMARKS", 20, 20}, {"SEARCH", 20, 20},     {"SHRINK", 12, 24}, {"Grow", 12, 24},
      {"anchor", 14, 14},   {"unanchor", 14, 14},    {"Go", 16, 16},     {"New", 16, 16},
      {"rightarrow", 10, 10}, {"paperclip", 16, 16}, {"add_pane", 16, 16}, {"remove_Pane", 16, 16},
      {"Switch", 24, 12}};
  for (const Known& k : known) {
    if (QString(k.name).compare(QString::fromStdString(name), Qt::CaseInsensitive) != 0) continue;
    QImage image(k.width * images, k.height, QImage::Format_ARGB32);
    image.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter painter(&image);
    for (int32_t i = 0; i < images; ++i) {
      const QRect cell(i * k.width, 0, k.width, k.height);
      // Only the second cell is greyed. A strip of one image therefore has just the enabled look,
      // and a third or later cell is drawn enabled again.
      const bool enabled = i != 1;
      // Takes the table's spelling, not the caller's, so the exact comparisons below work whatever
      // case was passed in.
      const std::string n = k.name;
      if (n == "SHRINK" || n == "Grow" || n == "rightarrow" || n == "Go") {
        draw_arrow(painter, cell, n != "SHRINK", enabled ? QColor(0x22, 0x5A, 0x8C) : Qt::gray);
      } else if (n == "New") {
        draw_letter_glyph(painter, cell, "+", enabled);
      } else {
        draw_letter_glyph(painter, cell, QString(QChar(name[0])).toUpper(), enabled);
      }
    }
    return image;
  }
  return QImage();
}

// ---- Nodes ----

TXTree_Node::TXTree_Node(QTreeWidget* tree, const std::string& caption) : QTreeWidgetItem(tree) {
  setText(0, platform::ui::toolkit_text(caption));
}

TXTree_Node::TXTree_Node(QTreeWidgetItem* parent, const std::string& caption) : QTreeWidgetItem(parent) {
  setText(0, platform::ui::toolkit_text(caption));
}

// The node owns its Record and one reference to Object, and gives up both here. Its children are
// deleted afterwards by the Qt base destructor, so they outlive this node's object reference.
TXTree_Node::~TXTree_Node() {
  if (auto* tree = dynamic_cast<TXTree_View*>(treeWidget())) tree->Node_Deleted(this);
  if (Record) {
    Record->Serial = -1;
    delete Record;
    Record = nullptr;
  }
  if (Object) Object->Release();
}

// ---- The tree ----

namespace {

// Replaces Qt's item painting completely. The cast in paint requires every item in the tree to be
// a TXTree_Node; a plain QTreeWidgetItem must not be added.
class Tdraw_delegate final : public QStyledItemDelegate {
 public:
  explicit Tdraw_delegate(TXTree_View* tree) : QStyledItemDelegate(tree), tree_(tree) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    auto* node = static_cast<TXTree_Node*>(tree_->itemFromIndex(index));
    if (!node) return;
    platform::ui::DeviceCanvas canvas(*painter, frame_control);
    tree_->Custom_Draw_Item(canvas, node, option.rect);
  }

 private:
  TXTree_View* tree_;
};

}  // namespace

TXTree_View::TXTree_View(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  // Without tracking, move events arrive only while a button is held, and Update_Hint would not
  // follow a hovering mouse.
  setMouseTracking(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setIndentation(16);
  // Gives top-level items an indentation too, which is the space where their marks are drawn.
  setRootIsDecorated(true);
  setItemDelegate(new Tdraw_delegate(this));
  Serial = foundation::Next_Object_Id();
  Heading_Colour = platform::ui::colour_value(palette().color(QPalette::WindowText));
  // The mode is tested when the signal arrives, so Object_Mode may be set after construction.
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    if (Object_Mode) Outline_Expanding(static_cast<TXTree_Node*>(item));
  });
  connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    if (Object_Mode) Outline_Collapsed(static_cast<TXTree_Node*>(item));
  });
}

TXTree_View::~TXTree_View() {
  disconnect(this, nullptr, nullptr, nullptr);
  // Nodes are removed while the view's members still exist, because a node's destructor can call
  // Node_Deleted, which searches the heading lists.
  Clear_Quietly();
}

// Empties the tree without emitting its signals. The heading lists are cleared explicitly, so they
// end up empty whatever the node destructors removed, and the earlier blocking state is restored
// so calls can nest.
void TXTree_View::Clear_Quietly() {
  const bool blocked = blockSignals(true);
  clear();
  Heading_Nodes.clear();
  Heading_Records.clear();
  blockSignals(blocked);
}

// Splits a backslash-separated path into levels: "\A\B" and "A\B\" both give A, B. Leading
// separators are skipped, but a doubled one inside the path yields an empty level. Empty text, or
// separators alone, leaves the path empty, which turns path marking off.
void TXTree_View::Set_Mark_Path(const std::string& text) {
  Mark_Path.clear();
  size_t start = text.find_first_not_of('\\');
  if (start == std::string::npos) return;
  std::string rest = text.substr(start);
  // With a closing separator guaranteed, the loop also picks up the last level.
  if (rest.back() != '\\') rest += '\\';
  size_t from = 0;
  for (size_t at; (at = rest.find('\\', from)) != std::string::npos; from = at + 1)
    Mark_Path.push_back(rest.substr(from, at - from));
}

void TXTree_View::Node_Deleted(TXTree_Node* node) {
  if (Last_Node == node) Last_Node = nullptr;
  if (Hint_Node == node) Hint_Node = nullptr;
  auto it = std::find(Heading_Nodes.begin(), Heading_Nodes.end(), node);
  if (it != Heading_Nodes.end()) {
    // Both lists share one index, so the record goes first, while the iterator still gives the
    // position. Erasing shifts later records, so pointers from Record_Of into this list must not
    // be kept across a deletion.
    Heading_Records.erase(Heading_Records.begin() + (it - Heading_Nodes.begin()));
    Heading_Nodes.erase(it);
  }
}

// Fills a node when it is opened. A first child with an empty caption is the placeholder for "not
// loaded yet"; with any other first child, or none, nothing is done.
void TXTree_View::Outline_Expanding(TXTree_Node* node) {
  if (!node || !node->Object) return;
  TXTree_Node* first = node->childCount() > 0 ? node->Child_Node(0) : nullptr;
  if (!first || !first->Caption().empty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool blocked = blockSignals(true);
  for (QTreeWidgetItem* child : node->takeChildren()) delete child;
  const int32_t count = node->Object->Count();
  for (int32_t i = 0; i < count; ++i) {
    display::TDebug_Iterator* item = node->Object->Child(i);
    if (!item) continue;
    std::string caption = item->Name() ? item->Name() : "";
    if (caption.size() > 255) caption.resize(255);
    auto* child = new TXTree_Node(node, caption);
    // The new node takes over this reference and releases it in its destructor.
    child->Object = item;
    // A placeholder grandchild gives the child a plus sign and lets it be opened, without reading
    // the deeper levels now.
    if (item->Count() > 0) (new TXTree_Node(child))->Object = new display::TDebug_Iterator();
  }
  blockSignals(blocked);
  QApplication::restoreOverrideCursor();
}

// Throws the loaded children away and puts one placeholder back, so the next expansion reads them
// afresh. Pointers to nodes below this one are invalid afterwards.
void TXTree_View::Outline_Collapsed(TXTree_Node* node) {
  if (!node || !node->Object) return;
  const bool blocked = blockSignals(true);
  for (QTreeWidgetItem* child : node->takeChildren()) delete child;
  (new TXTree_Node(node))->Object = new display::TDebug_Iterator();
  blockSignals(blocked);
}

// Three sources: the node's own Record outside Object_Mode, the object's data within it, and the
// parallel heading list for nodes there that have no object. The result is null when none applies.
TOutline_Node_Data* TXTree_View::Record_Of(TXTree_Node* node) {
  if (!node) return nullptr;
  if (!Object_Mode) return node->Record;
  if (!node->Object) {
    auto it = std::find(Heading_Nodes.begin(), Heading_Nodes.end(), node);
    return it == Heading_Nodes.end() ? nullptr : &Heading_Records[size_t(it - Heading_Nodes.begin())];
  }
  return Node_Data(node->Object);
}

// A heading becomes available as soon as one child is: children with 0 and 1 give 1, while a
// heading without children gives 0. A node with a record and non-negative Work keeps its value,
// and one without a record counts as unavailable and is not searched further.
void TXTree_View::Propagate_Availability() {
  std::function<bool(TXTree_Node*)> walk = [&](TXTree_Node* node) -> bool {
    TOutline_Node_Data* record = Record_Of(node);
    if (!record) return false;
    if (record->Work >= 0) return record->Available != 0;
    record->Available = 0;
    for (int32_t i = 0; i < node->childCount(); ++i)
      if (walk(node->Child_Node(i))) {
        record->Available = 1;
        break;
      }
    return record->Available != 0;
  };
  for (int32_t i = 0; i < topLevelItemCount(); ++i) walk(static_cast<TXTree_Node*>(topLevelItem(i)));
  viewport()->update();
}

bool TXTree_View::marked_by_path(TXTree_Node* node, const TOutline_Node_Data* record) {
  // Levels from the node up to its work node (the nearest whose object has a record).
  (void)record;
  std::vector<TXTree_Node*> chain;
  // Collects captions from the node upwards, stopping before the nearest node whose object has a
  // record. That node itself gives an empty chain and is never marked.
  for (TXTree_Node* n = node; n && !(n->Object && Node_Data(n->Object)); n = n->Parent_Node()) chain.push_back(n);
  const size_t depth = chain.size();
  if (depth == 0 || depth > Mark_Path.size()) return false;
  // The chain runs upwards and the path downwards, so they are compared in opposite order. With
  // path A, B, C, node B under A has the chain B, A: B is checked against index 1 and A against
  // index 0. Every step along the path is thus marked, not just its end.
  for (size_t level = 0; level < depth; ++level)
    if (chain[level]->Caption() != Mark_Path[depth - 1 - level]) return false;
  return true;
}

TXTree_View::Look TXTree_View::look_of(TXTree_Node* node) {
  Look look;
  look.bold = isEnabled();
  look.colour = platform::ui::colour_value(palette().color(QPalette::WindowText));
  if (Object_Mode) {
    if (node->Object) {
      // Underlining comes from the node's own record only, whereas the loop below takes weight and
      // record from the nearest node upwards that has one. Entries below a work so share its
      // availability but not its underline.
      if (TOutline_Node_Data* own = Node_Data(node->Object)) look.underline = own->Current != 0;
      for (TXTree_Node* n = node; n; n = n->Parent_Node())
        if (TOutline_Node_Data* r = n->Object ? Node_Data(n->Object) : nullptr) {
          look.bold = r->Available != 0;
          look.record = r;
          break;
        }
    } else {
      TOutline_Node_Data* heading = Record_Of(node);
      look.bold = heading ? heading->Available != 0 : true;
      look.underline = heading ? heading->Current != 0 : false;
    }
  } else {
    look.record = node->Record;
    if (look.record) {
      look.bold = look.record->Available != 0;
      look.underline = look.record->Current != 0;
    }
    // The heading colour goes to parents when Colour_Headings is set and to current records, but
    // an unavailable record keeps the normal text colour.
    if ((!look.record || look.bold) &&
        ((node->childCount() > 0 && Colour_Headings) || (look.record && look.record->Current)))
      look.colour = Heading_Colour;
  }
  return look;
}

QRect TXTree_View::Text_Rect(TXTree_Node* node) const { return visualItemRect(node); }

void TXTree_View::Custom_Draw_Item(platform::ui::Canvas& canvas, TXTree_Node* node, const QRect& text_rect) {
  try {
    Look look = look_of(node);
    const bool selected = node->isSelected() || currentItem() == node;
    uint32_t colour = look.colour;
    if (selected && hasFocus()) colour = clHighlightText;
    // For entries under the work being tracked, the path result replaces the underline chosen by
    // look_of, so it can remove one as well as add one.
    if (!Mark_Path.empty() && look.record && look.record->Kind == 5 && look.record->Work == Path_Work)
      look.underline = marked_by_path(node, look.record);
    QFont f = font();
    f.setBold(look.bold || Bold_All);
    f.setUnderline(look.underline);
    platform::ui::Font draw_font(f);
    const GdiHandle previous = canvas.select_font(draw_font.handle());
    if (selected && hasFocus()) {
      const platform::ui::Size extent = canvas.text_extent(node->Caption());
      // Leaves one pixel on each side of the text: with left 40 and a text width of 50, the bar
      // spans 40 to 92 and the text starts at 41. QRect's bottom is the last row inside, hence the
      // added 1.
      canvas.fill_rect(Rect{text_rect.left(), text_rect.top(), text_rect.left() + extent.cx + 2, text_rect.bottom() + 1},
                       clHighlight);
    }
    canvas.text_out(text_rect.left() + 1, text_rect.top(), node->Caption(), colour);
    // The earlier font has to be selected again before draw_font is destroyed at the end of this
    // block.
    canvas.select_font(previous);
    // The mark left of the text.
    GdiHandle mark = nullptr;
    const bool bold = look.bold;
    // An unloaded node holds a placeholder child, so it counts as a parent here and gets the plus
    // sign.
    if (node->childCount() > 0) {
      mark = Expand_Image(!node->isExpanded(), bold);
    } else if (node->Has_Data()) {
      const bool entry = Object_Mode && !Node_Data(node->Object);
      const bool no_radio = !Object_Mode && ((node->Record && node->Record->No_Radio) || No_Radio_All);
      if (!entry && !no_radio) mark = Radio_Image(selected);
    }
    if (mark) {
      const platform::ui::Size size = platform::ui::bitmap_size(mark);
      // Centred vertically, with its right edge touching the text rectangle: a 13-pixel mark in a
      // 20-pixel row starts 3 pixels down. It lies outside the item's rectangle, in the
      // indentation.
      const int32_t top = text_rect.top() + (text_rect.height() - size.cy) / 2;
      canvas.draw_bitmap(mark, Rect{0, 0, size.cx, size.cy},
                         Rect{text_rect.left() - size.cx, top, text_rect.left(), top + size.cy});
    }
  } catch (const std::exception&) {
    // A failed drawing leaves the item partly drawn.
  }
}

// The handles are cached for the life of the program and shared by all views, so callers must not
// free them. A null result is not remembered and is tried again on the next call.
GdiHandle TXTree_View::Expand_Image(bool plus, bool bold) {
  static GdiHandle images[2][2] = {};
  GdiHandle& image = images[plus ? 1 : 0][bold ? 1 : 0];
  if (!image) {
    const QImage strip = Navigation_Bitmap(plus ? "Add_Pane" : "Remove_Pane");
    const int32_t half = strip.width() / 2;
    image = bitmap_of(strip.copy(bold ? 0 : half, 0, half, strip.height()));
  }
  return image;
}

GdiHandle TXTree_View::Radio_Image(bool checked) {
  static GdiHandle images[2] = {};
  GdiHandle& image = images[checked ? 1 : 0];
  if (!image) {
    QStyleOptionButton option;
    const int32_t side = 13;
    option.rect = QRect(0, 0, side, side);
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    QImage picture(side, side, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &painter);
    // Finishes painting before the picture is encoded.
    painter.end();
    image = bitmap_of(picture);
  }
  return image;
}

// Must use the same font settings and 2-pixel margin as Custom_Draw_Item, since Update_Hint relies
// on it to tell whether the drawn text is cut off.
int32_t TXTree_View::Text_Width(TXTree_Node* node) {
  try {
    Look look = look_of(node);
    QFont f = font();
    f.setBold(look.bold || Bold_All);
    f.setUnderline(look.underline);
    return QFontMetrics(f).horizontalAdvance(platform::ui::toolkit_text(node->Caption())) + 2;
  } catch (const std::exception&) {
    return 0;
  }
}

std::string TXTree_View::Hint_Text(TXTree_Node* node) { return node ? node->Caption() : std::string(); }

void TXTree_View::Update_Hint(int32_t x, int32_t y) {
  auto* node = static_cast<TXTree_Node*>(itemAt(x, y));
  // Does nothing while the mouse stays on the same node, so the hint is not shown again at every
  // move.
  if (node == Hint_Node) return;
  Hint_Node = node;
  if (node) {
    Hint_Rect = Text_Rect(node);
    Hint_Rect.setRight(Hint_Rect.left() + Text_Width(node));
    // Only text running past the right edge gets a hint: starting at 60 with a width of 150 it
    // ends at 210, which is too far for a 200-pixel viewport.
    if (viewport()->width() < Hint_Rect.right()) {
      setToolTip(platform::ui::toolkit_text(Hint_Text(node)));
      QToolTip::showText(viewport()->mapToGlobal(QPoint(x, y)), toolTip(), this);
      return;
    }
  }
  setToolTip(QString());
  QToolTip::hideText();
}

void TXTree_View::mouseMoveEvent(QMouseEvent* event) {
  QTreeWidget::mouseMoveEvent(event);
  const QPoint at = event->position().toPoint();
  Update_Hint(at.x(), at.y());
}

// Handles tooltip events here because the base class would ask the item for its tooltip text, not
// use the one Update_Hint set on the widget.
bool TXTree_View::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QTreeWidget::viewportEvent(event);
  auto* help = static_cast<QHelpEvent*>(event);
  if (toolTip().isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(help->globalPos(), toolTip(), this);
  return true;
}

// Left empty so that Qt's own branch lines and arrows do not appear under the marks.
void TXTree_View::drawBranches(QPainter*, const QRect&, const QModelIndex&) const {
  // The plus, minus and radio marks are drawn with the item.
}

}  // namespace app_shell
