// TVLDR_Outline.
#include "app_shell/vldr_outline.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

#include "app_core/hourglass.h"
#include "app_core/pane_framework.h"
#include "app_core/preferences.h"
#include "app_display/debug_iterator.h"
#include "app_display/program_message_delivery.h"
#include "app_display/vldr_virtual_editor.h"
#include "platform/cp1252.h"
#include "platform/ui/qt_keys.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

// A node that holds its section's iterator and gives it back when it goes.
class TOutline_Node : public QTreeWidgetItem {
 public:
  // The node takes over the caller's reference on the iterator and releases it when it is deleted.
  // A nullptr makes a placeholder, which the tree tells from a real section by its missing
  // iterator.
  explicit TOutline_Node(display::TDebug_Iterator* iterator) : iterator_(iterator) {}
  ~TOutline_Node() override {
    if (iterator_) iterator_->Release();
  }
  display::TDebug_Iterator* Iterator() const { return iterator_; }

 private:
  display::TDebug_Iterator* iterator_;
};

// The two book pictures: closed (0) and open (1).
QIcon book_icon(bool open) {
  QPixmap picture(18, 18);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(Qt::black);
  painter.setBrush(QColor(128, 0, 0));
  if (open) {
    painter.drawRect(1, 5, 7, 10);
    painter.drawRect(9, 5, 7, 10);
  } else {
    painter.drawRect(4, 2, 10, 14);
  }
  return QIcon(picture);
}

// The cut counts bytes of the name. Paths are built from the text a node shows, so a shortened
// title also appears shortened in path_.
std::string title_of(display::TDebug_Iterator* iterator) {
  std::string title = iterator->Name();
  if (title.size() > size_t(TVLDR_Outline::MAX_TITLE)) title.resize(size_t(TVLDR_Outline::MAX_TITLE));
  return title;
}

bool has_children(const QTreeWidgetItem* node) {
  return node->childCount() > 0;
}

}  // namespace

TVLDR_Outline::TVLDR_Outline(QWidget* owner) : QTreeWidget(owner) {
  setFrameShape(QFrame::NoFrame);
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  setIconSize(QSize(18, 18));
  if (!app_core::Preferences().Show_Outline_Lines) setStyleSheet("QTreeView::branch { border-image: none; }");
  // Each level is read only when its parent opens and thrown away again when it closes, so the
  // tree holds nodes just for the branches in use.
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) { Load_Children(node); });
  connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) { collapse_node(node); });
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
    if (before) before->setIcon(0, book_icon(false));
    if (now) now->setIcon(0, book_icon(true));
    // While a key is held the choice may run over many nodes, so nothing is reported here;
    // keyReleaseEvent reports the node where it stopped.
    if (!key_down_) report(now);
  });
}

TVLDR_Outline::~TVLDR_Outline() {
  // Notification goes off first, and clear_nodes restores the value it found, so it stays off for
  // the rest of the destruction and the parent hears nothing.
  Notify_Enabled = false;
  clear_nodes();
  if (iterator_) iterator_->Release();
}

// Gives nullptr for a null node, for a placeholder and for an item that is no TOutline_Node. The
// node keeps its reference, so the caller must not release the result.
display::TDebug_Iterator* TVLDR_Outline::Node_Iterator(const QTreeWidgetItem* node) {
  auto* outline_node = dynamic_cast<const TOutline_Node*>(node);
  return outline_node ? outline_node->Iterator() : nullptr;
}

// The reference passed in belongs to the new node from here on.
QTreeWidgetItem* TVLDR_Outline::new_node(display::TDebug_Iterator* iterator) {
  auto* node = new TOutline_Node(iterator);
  node->setText(0, platform::ui::toolkit_text(title_of(iterator)));
  node->setIcon(0, book_icon(false));
  // Sections with children wait with a placeholder until they are expanded.
  if (iterator->Count() > 0) node->addChild(new TOutline_Node(nullptr));
  return node;
}

void TVLDR_Outline::clear_nodes() {
  // Clearing moves the current item, which would report nodes that are about to go. The old value
  // is put back instead of plain true, so a caller that had switched notification off keeps it
  // off.
  const bool notify = Notify_Enabled;
  Notify_Enabled = false;
  clear();
  Notify_Enabled = notify;
}

// Takes over the caller's reference and gives back the one held before. The nodes go first, then
// the old iterator; nullptr leaves an empty tree with an empty path.
void TVLDR_Outline::Set_Iterator(display::TDebug_Iterator* iterator) {
  iterator_set_ = true;
  clear_nodes();
  if (iterator_) iterator_->Release();
  iterator_ = iterator;
  path_.clear();
  node_text_.clear();
  if (!iterator_) return;
  const int32_t count = iterator_->Count();
  QList<QTreeWidgetItem*> roots;
  for (int32_t i = 0; i < count; ++i) roots.append(new_node(iterator_->Child(i)));
  addTopLevelItems(roots);
  if (QTreeWidgetItem* first = topLevelItem(0)) {
    // This title has no leading backslash. If notification is on and no key is held,
    // setCurrentItem below leads to report, which replaces it with the full form, such as
    // "\Title"; otherwise it stays as set here.
    path_ = first->text(0).isEmpty() ? std::string() : platform::utf8_to_cp1252(first->text(0).toStdString());
    setCurrentItem(first);
    setFocus();
  }
  viewport()->update();
}

void TVLDR_Outline::Load_Children(QTreeWidgetItem* node) {
  // Goes on only when the single child is a placeholder, with no text and no iterator. A level
  // already loaded is left alone, so repeated calls cost nothing and add no duplicates.
  if (!node || node->childCount() != 1 || !node->child(0)->text(0).isEmpty() || Node_Iterator(node->child(0)))
    return;
  display::TDebug_Iterator* iterator = Node_Iterator(node);
  if (!iterator) return;
  app_core::Show_Hourglass_Cursor();
  // The placeholder must go before the real children come, or it would stay as an empty first
  // entry and shift each index that Find_Node counts.
  delete node->takeChild(0);
  const int32_t count = iterator->Count();
  QList<QTreeWidgetItem*> children;
  children.reserve(count);
  for (int32_t i = 0; i < count; ++i) children.append(new_node(iterator->Child(i)));
  node->addChildren(children);
  app_core::Restore_Normal_Cursor();
}

void TVLDR_Outline::collapse_node(QTreeWidgetItem* node) {
  // A node without children, or with just its placeholder, has nothing loaded to drop.
  if (!has_children(node) || (node->childCount() == 1 && !Node_Iterator(node->child(0)))) return;
  const bool notify = Notify_Enabled;
  Notify_Enabled = false;
  // A chosen node below goes with its level: the collapsed node becomes the chosen one.
  for (QTreeWidgetItem* at = currentItem(); at; at = at->parent())
    if (at->parent() == node) {
      // With the chosen node two levels below, the walk passes its parent and stops at the direct
      // child of the collapsed node. Moving the choice before the deletion keeps the current item
      // off a node that is going, and no report is sent for the move.
      setCurrentItem(node);
      break;
    }
  qDeleteAll(node->takeChildren());
  // The new placeholder keeps the expand mark and lets Load_Children read the level again.
  node->addChild(new TOutline_Node(nullptr));
  Notify_Enabled = notify;
}

// Each number is an offset from the first node of its level. {2, 0, 1} goes to the third top node,
// then its first child, then that child's second child. An empty path gives the first top node,
// and a number past the end gives nullptr.
QTreeWidgetItem* TVLDR_Outline::Find_Node(const std::vector<uint32_t>& index_path) {
  QTreeWidgetItem* node = topLevelItem(0);
  for (size_t level = 0; level < index_path.size() && node; ++level) {
    if (level > 0) {
      // Levels are loaded on the way down without being expanded on screen.
      Load_Children(node);
      node = node->child(0);
      if (!node || !Node_Iterator(node)) return nullptr;
    }
    QTreeWidgetItem* parent = node->parent();
    const int first = parent ? parent->indexOfChild(node) : indexOfTopLevelItem(node);
    // The sum is made in 64 bits, so a large unsigned offset stays large and fails the range check
    // instead of turning negative.
    const int64_t at = int64_t(first) + int64_t(index_path[level]);
    const int siblings = parent ? parent->childCount() : topLevelItemCount();
    if (at >= siblings) return nullptr;
    node = parent ? parent->child(int(at)) : topLevelItem(int(at));
  }
  viewport()->update();
  return node;
}

void TVLDR_Outline::Set_Reference_Work(int32_t index) {
  // An index of -1 keeps the work set before.
  if (index != -1) reference_work_ = index;
}

// Walks from the node up to its root and puts each title in front, giving "\Root\Child\Leaf".
// path_ and node_text_ are set before the message goes out, so the parent can read them while
// handling it.
void TVLDR_Outline::report(QTreeWidgetItem* node) {
  if (!Notify_Enabled || !node || !Node_Iterator(node)) return;
  std::string path;
  for (QTreeWidgetItem* at = node; at; at = at->parent())
    path = "\\" + platform::utf8_to_cp1252(at->text(0).toStdString()) + path;
  path_ = path;
  node_text_ = platform::utf8_to_cp1252(node->text(0).toStdString());
  if (parentWidget())
    display::Perform_Program_Message(parentWidget(), display::vldr_message::Child_Command_Notification, NODE_CHOSEN,
                                     reinterpret_cast<intptr_t>(static_cast<QWidget*>(this)));
}

void TVLDR_Outline::keyPressEvent(QKeyEvent* event) {
  // Set before the base class handles the key, because that call moves the current item and would
  // otherwise report at once.
  key_down_ = true;
  if (QWidget* parent = parentWidget(); parent && app_core::Is_Pane(parent)) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Shift counts 1, Alt 2 and Control 4, so Shift with Control gives 5.
    const intptr_t shift = ((modifiers & Qt::ShiftModifier) ? 1 : 0) | ((modifiers & Qt::AltModifier) ? 2 : 0) |
                           ((modifiers & Qt::ControlModifier) ? 4 : 0);
    display::Perform_Program_Message(parent, display::vldr_message::Key_Down, shift,
                                     intptr_t(platform::ui::virtual_key_of_qt_key(event->key(), event->modifiers() & Qt::KeypadModifier)));
  }
  QTreeWidget::keyPressEvent(event);
}

void TVLDR_Outline::keyReleaseEvent(QKeyEvent* event) {
  key_down_ = false;
  // The report goes out on release even when the key did not change the node.
  report(currentItem());
  QTreeWidget::keyReleaseEvent(event);
}

void TVLDR_Outline::focusInEvent(QFocusEvent* event) {
  QTreeWidget::focusInEvent(event);
  if (parentWidget())
    display::Perform_Program_Message(parentWidget(), display::vldr_message::Child_Focus_Notification,
                                     reinterpret_cast<intptr_t>(static_cast<QWidget*>(this)), 0);
}

void TVLDR_Outline::focusOutEvent(QFocusEvent* event) {
  QTreeWidget::focusOutEvent(event);
  // The window of the tree as it stands: asking for a window of its own would make the tree and
  // its siblings native windows while the click that moved the focus is still down, and the
  // button under that click would never see its release.
  if (parentWidget())
    display::Perform_Program_Message(parentWidget(), display::vldr_message::Child_Defocus_Notification,
                                     intptr_t(effectiveWinId()), reinterpret_cast<intptr_t>(static_cast<QWidget*>(this)));
}

void TVLDR_Outline::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidget::mouseDoubleClickEvent(event);
  // The base class acts first, so the callback finds the tree as the double click left it.
  if (On_Dbl_Click) On_Dbl_Click();
}

}  // namespace app_shell
