#include "debug_window.h"

#include <QApplication>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "debug_errors.h"

namespace lmeddis {

namespace {

constexpr int ITERATOR_ROLE = Qt::UserRole;
constexpr int SHOWN_CHARACTERS = 255;
int32_t g_live_iterators = 0;

display::TDebug_Iterator* iterator_of(const QTreeWidgetItem* node) {
  return reinterpret_cast<display::TDebug_Iterator*>(node->data(0, ITERATOR_ROLE).value<quintptr>());
}

int32_t count_held(const QTreeWidgetItem* node) {
  int32_t held = iterator_of(node) ? 1 : 0;
  for (int i = 0; i < node->childCount(); ++i) held += count_held(node->child(i));
  return held;
}

// Releases the iterators of the node and of every node beneath it.
void release_all(QTreeWidgetItem* node) {
  for (int i = 0; i < node->childCount(); ++i) release_all(node->child(i));
  if (display::TDebug_Iterator* iterator = iterator_of(node)) {
    node->setData(0, ITERATOR_ROLE, QVariant());
    iterator->Release();
  }
}

}  // namespace

TDebug_Window::TDebug_Window(display::TDebug_Iterator& root, QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QApplication::applicationDisplayName() + QStringLiteral(" Internals"));
  Outline = new QTreeWidget(this);
  Outline->setObjectName(QStringLiteral("Outline"));
  Outline->setHeaderHidden(true);
  Outline->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Outline);
  resize(400, 500);
  Add_Children(nullptr, root);
  connect(Outline, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) { Expand(node); });
  connect(Outline, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) { Collapse(node); });
  connect(Outline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node, int) { Click(node); });
}

TDebug_Window::~TDebug_Window() {
  for (int i = 0; i < Outline->topLevelItemCount(); ++i) release_all(Outline->topLevelItem(i));
}

int32_t TDebug_Window::Held_Iterators() const {
  int32_t held = 0;
  for (int i = 0; i < Outline->topLevelItemCount(); ++i) held += count_held(Outline->topLevelItem(i));
  return held;
}

int32_t TDebug_Window::Live_Iterators() { return g_live_iterators; }

display::TDebug_Iterator* TDebug_Window::Take(display::TDebug_Iterator* iterator) {
  if (!iterator) return nullptr;
  ++g_live_iterators;
  auto previous = iterator->On_Destroy;
  iterator->On_Destroy = [previous](display::TDebug_Iterator& sender) {
    --g_live_iterators;
    if (previous) previous(sender);
  };
  return iterator;
}

QTreeWidgetItem* TDebug_Window::Add_Node(QTreeWidgetItem* parent, const char* text,
                                         display::TDebug_Iterator* iterator) {
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Outline);
  node->setText(0, QString::fromLatin1(text ? text : "").left(SHOWN_CHARACTERS));
  node->setData(0, ITERATOR_ROLE, QVariant::fromValue(reinterpret_cast<quintptr>(Take(iterator))));
  return node;
}

void TDebug_Window::Add_Placeholder(QTreeWidgetItem* node) { Add_Node(node, "", new display::TDebug_Iterator); }

void TDebug_Window::Add_Children(QTreeWidgetItem* parent, display::TDebug_Iterator& iterator) {
  const int32_t count = iterator.Count();
  for (int32_t i = 0; i < count; ++i) {
    display::TDebug_Iterator* child = iterator.Child(i);
    QTreeWidgetItem* node = Add_Node(parent, child ? child->Name() : "", child);
    if (child && child->Count() > 0) Add_Placeholder(node);
  }
}

void TDebug_Window::Free_Children(QTreeWidgetItem* node) {
  while (node->childCount() > 0) {
    std::unique_ptr<QTreeWidgetItem> child(node->takeChild(node->childCount() - 1));
    release_all(child.get());
  }
}

void TDebug_Window::Expand(QTreeWidgetItem* node) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    Free_Children(node);
    if (display::TDebug_Iterator* iterator = iterator_of(node)) Add_Children(node, *iterator);
  } catch (const std::exception& error) {
    // Nothing may raise through the toolkit's signals: a listing that fails is kept and logged.
    Keep_Error("Debug window", error.what());
  }
  QApplication::restoreOverrideCursor();
}

void TDebug_Window::Collapse(QTreeWidgetItem* node) {
  Free_Children(node);
  Add_Placeholder(node);
}

void TDebug_Window::Click(QTreeWidgetItem* node) {
  display::TDebug_Iterator* iterator = iterator_of(node);
  if (iterator && iterator->Count() == 0) iterator->Fill();
}

TDebug_Window* Show_Debug_Window(display::TDebug_Iterator* iterator) {
  if (!iterator) return nullptr;
  std::unique_ptr<display::TDebug_Iterator, display::TRelease_Iterator> root(iterator);
  auto* window = new TDebug_Window(*root);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  return window;
}

}  // namespace lmeddis
