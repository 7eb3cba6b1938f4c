#pragma once
// The outline tree of a book-like work: filled from an outline iterator, one level at a time.
// Each node keeps the iterator of its section (released with the node). A node whose section has
// children that are not loaded yet holds one placeholder child (empty text, no iterator);
// expanding the node replaces the placeholder by one child per entry of its iterator, and
// collapsing it puts the placeholder back, so that only expanded levels exist. Titles are cut to
// 255 characters.
//
// A chosen node is reported to the parent as a child command (65534) with the tree, after the
// tree has taken the node's path ("\" + each title from the root down) and text; while a key is
// held the report waits for its release. Key presses go to a parent pane as a key-down message;
// gaining and losing the focus are reported as the child focus and defocus notifications.
#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace display {
class TDebug_Iterator;
}

namespace app_shell {

class TVLDR_Outline : public QTreeWidget {
 public:
  // The child command of a chosen node.
  static constexpr int32_t NODE_CHOSEN = 65534;
  static constexpr int32_t MAX_TITLE = 255;

  explicit TVLDR_Outline(QWidget* owner = nullptr);
  ~TVLDR_Outline() override;

  // Replaces every node by the iterator's top entries (the tree holds the iterator; nullptr
  // empties it); selects the first node.
  void Set_Iterator(display::TDebug_Iterator* iterator);
  display::TDebug_Iterator* Iterator() const { return iterator_; }
  bool Iterator_Set() const { return iterator_set_; }
  // The work the outline belongs to; -1 is ignored.
  void Set_Reference_Work(int32_t index);
  int32_t Reference_Work() const { return reference_work_; }
  // The node at an index path (one index per level, from the top); nullptr when the path leaves
  // the tree. Levels below the first are loaded on the way.
  QTreeWidgetItem* Find_Node(const std::vector<uint32_t>& index_path);

  const std::string& Path() const { return path_; }
  const std::string& Node_Text() const { return node_text_; }
  bool Notify_Enabled = true;
  bool Key_Down() const { return key_down_; }
  // A double-click on the tree.
  std::function<void()> On_Dbl_Click;
  // The iterator of a node (nullptr for a placeholder).
  static display::TDebug_Iterator* Node_Iterator(const QTreeWidgetItem* node);
  // Loads the node's level when it still holds the placeholder.
  void Load_Children(QTreeWidgetItem* node);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QTreeWidgetItem* new_node(display::TDebug_Iterator* iterator);
  void collapse_node(QTreeWidgetItem* node);
  void report(QTreeWidgetItem* node);
  void clear_nodes();

  display::TDebug_Iterator* iterator_ = nullptr;
  bool iterator_set_ = false;
  bool key_down_ = false;
  int32_t reference_work_ = -1;
  std::string path_;
  std::string node_text_;
};

}  // namespace app_shell
