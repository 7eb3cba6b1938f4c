#pragma once
// The internals window: a tree (`Outline`, read-only) over a debug iterator. Each node holds
// the iterator of its item; an item with children of its own gets one placeholder child
// (holding an empty iterator) so that it shows an expand button. Expanding a node replaces its
// children by one node per child of its iterator, collapsing frees every iterator beneath it and
// puts the placeholder back, and a click on a node whose iterator has no children runs the
// iterator's action (Fill). The window frees its iterators when it is destroyed.
#include <QWidget>
#include <cstdint>

#include "app_display/debug_iterator.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace lmeddis {

class TDebug_Window : public QWidget {
 public:
  // Takes no hold of the root: it makes one node per child of it.
  explicit TDebug_Window(display::TDebug_Iterator& root, QWidget* parent = nullptr);
  ~TDebug_Window() override;

  QTreeWidget* Outline;

  // The iterators that the window's nodes hold now.
  int32_t Held_Iterators() const;
  // Iterators taken by any debug window and not yet destroyed.
  static int32_t Live_Iterators();

 private:
  void Add_Children(QTreeWidgetItem* parent, display::TDebug_Iterator& iterator);
  QTreeWidgetItem* Add_Node(QTreeWidgetItem* parent, const char* text, display::TDebug_Iterator* iterator);
  void Add_Placeholder(QTreeWidgetItem* node);
  void Free_Children(QTreeWidgetItem* node);
  void Expand(QTreeWidgetItem* node);
  void Collapse(QTreeWidgetItem* node);
  void Click(QTreeWidgetItem* node);
  display::TDebug_Iterator* Take(display::TDebug_Iterator* iterator);
};

// Shows a new internals window over the iterator without waiting for it, then releases the
// iterator; the window frees itself when it is closed.
TDebug_Window* Show_Debug_Window(display::TDebug_Iterator* iterator);

}  // namespace lmeddis
