// The tree of keys: node paths, the merge of the store's keys into the tree, expanding to a path
// and renaming a node in place.
#include <QTreeWidget>
#include <algorithm>

#include "foundation/text_filter.h"
#include "main_form.h"
#include "platform/paths.h"
#include "shown_text.h"

namespace optedit {
namespace {

std::string name_of(const QTreeWidgetItem* node) {
  return node->data(0, Qt::UserRole).toByteArray().toStdString();
}

QTreeWidgetItem* make_node(const std::string& name) {
  auto* node = new QTreeWidgetItem({Shown(name)});
  node->setData(0, Qt::UserRole, QByteArray::fromStdString(name));
  node->setFlags(node->flags() | Qt::ItemIsEditable);
  return node;
}

// Sets a flag for the life of the object.
class Flag_Scope {
 public:
  explicit Flag_Scope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~Flag_Scope() { flag_ = old_; }

 private:
  bool& flag_;
  bool old_;
};

}  // namespace

std::string TMain_Form::Node_Path(const QTreeWidgetItem* node) const {
  std::string path;
  for (; node; node = node->parent()) path = path.empty() ? name_of(node) : name_of(node) + "\\" + path;
  return path;
}

std::string TMain_Form::Selected_Path() const {
  const QTreeWidgetItem* node = TreeView1->currentItem();
  if (!node && TreeView1->topLevelItemCount() > 0) node = TreeView1->topLevelItem(0);
  return node ? Node_Path(node) : std::string();
}

std::vector<std::string> TMain_Form::sub_keys(const std::string& path) {
  const std::string prefix = path.empty() ? "\\" : "\\" + path + "\\";
  std::vector<std::string> names;
  for (auto match = store_.Enumerate(prefix + "*.*", VAK_SELECT_KEYS); match;
       match = store_.Enumerate("", VAK_SELECT_KEYS))
    if (match->size() > prefix.size()) names.push_back(match->substr(prefix.size()));
  return names;
}

void TMain_Form::merge(QTreeWidgetItem* node) {
  Flag_Scope scope(merging_);
  // The names are read whole first: the store runs one enumeration at a time, and the levels
  // below start their own.
  const std::vector<std::string> names = sub_keys(node ? Node_Path(node) : std::string());
  auto count = [&] { return node ? node->childCount() : TreeView1->topLevelItemCount(); };
  auto child = [&](int i) { return node ? node->child(i) : TreeView1->topLevelItem(i); };
  auto insert = [&](int i, QTreeWidgetItem* item) {
    if (node)
      node->insertChild(i, item);
    else
      TreeView1->insertTopLevelItem(i, item);
  };

  for (int i = count() - 1; i >= 0; --i)
    if (std::find(names.begin(), names.end(), name_of(child(i))) == names.end()) delete child(i);
  for (int k = 0; k < static_cast<int>(names.size()); ++k) {
    if (k < count() && name_of(child(k)) == names[k]) continue;
    // A node standing further down is out of the store's order: the nodes before it go, to
    // come back in their places.
    int found = -1;
    for (int j = k + 1; j < count() && found < 0; ++j)
      if (name_of(child(j)) == names[k]) found = j;
    if (found >= 0) {
      for (int j = found - 1; j >= k; --j) delete child(j);
    } else {
      insert(k, make_node(names[k]));
    }
  }
  for (int i = 0; i < count(); ++i) {
    QTreeWidgetItem* c = child(i);
    if (c->isExpanded()) {
      merge(c);
    } else if (c->childCount() == 0) {
      // Below a collapsed node its first key is enough to show that it can be expanded.
      const std::vector<std::string> below = sub_keys(Node_Path(c));
      if (!below.empty()) c->addChild(make_node(below.front()));
    }
  }
}

void TMain_Form::refresh() {
  merge(nullptr);
  fill_list();
}

QTreeWidgetItem* TMain_Form::Expand_To(const std::string& path) {
  QTreeWidgetItem* node = nullptr;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    merge(node);
    QTreeWidgetItem* next = nullptr;
    const int count = node ? node->childCount() : TreeView1->topLevelItemCount();
    for (int i = 0; i < count && !next; ++i) {
      QTreeWidgetItem* c = node ? node->child(i) : TreeView1->topLevelItem(i);
      if (platform::ascii_iequals(name_of(c), name)) next = c;
    }
    if (!next) break;
    if (node) node->setExpanded(true);
    node = next;
  }
  if (node) {
    TreeView1->setCurrentItem(node);
    TreeView1->scrollToItem(node);
  }
  return node;
}

void TMain_Form::label_edited(QTreeWidgetItem* node) {
  const std::string old_name = name_of(node);
  // Trimmed, blanks squeezed, controls dropped; letters beyond ASCII are kept.
  const std::string label = foundation::Edit_Text(Stored(node->text(0)), 156);
  if (label == old_name) return;
  auto keep_old = [&] {
    Flag_Scope scope(merging_);
    node->setText(0, Shown(old_name));
  };
  if (label.empty()) return keep_old();
  if (label.find('\\') != std::string::npos) {
    keep_old();
    return message(QString("Not a valid name - cannot contain \"\\\""));
  }
  const std::string parent = Node_Path(node->parent());
  const std::string new_path = parent.empty() ? label : parent + "\\" + label;
  if (!vaktools::Succeeded(store_.Rename_Entry(Node_Path(node), new_path))) {
    keep_old();
    return message("Rename error: " + vaktools::Status_Text(store_.Status()));
  }
  {
    Flag_Scope scope(merging_);
    node->setData(0, Qt::UserRole, QByteArray::fromStdString(label));
    node->setText(0, Shown(label));
  }
  refresh();
}

}  // namespace optedit
