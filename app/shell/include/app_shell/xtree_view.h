#pragma once
// The navigation tree: the tree of reference works of the Books, Greek/Hebrew, Topics, Media and
// Links sub-panels. It draws its items itself: bold where the node's work can show the key typed
// in the sub-panel (Available), underlined where the current pane shows it (Current, or the
// outline position of Mark_Path in a book), with plus and minus signs and radio marks from the
// program's own bitmaps, and a long caption as a hint while the mouse is over it.
//
// A node carries either a node-data record (record mode; the node owns it) or, in the Books and
// Greek/Hebrew trees (Object_Mode), an outline item object whose children are fetched only when
// the node is expanded; a node not yet expanded has one placeholder child without caption. An item
// object that stands for a work keeps its record's address as its kept integer (Node_Data).
#include <QImage>
#include <QTreeWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/toolkit_text.h"

namespace display {
class TDebug_Iterator;
}

namespace app_shell {

// The data of an outline node.
struct TOutline_Node_Data {
  int32_t Work = 0;     // catalogue index; -1 for a heading
  uint8_t Kind = 0;     // data kind under which the work is offered (0 below a work)
  int32_t Key = 0;
  uint8_t Available = 0;
  uint8_t Current = 0;
  uint8_t Current_2 = 0;
  int32_t Category = 0;
  int32_t Outline_Code = 0;
  uint8_t No_Radio = 0;
  int32_t Serial = 0;  // -1 once freed
};
// A zero-filled record with a new serial number; a heading record (work -1, available).
TOutline_Node_Data* New_Outline_Node_Data();
TOutline_Node_Data* New_Heading_Data();
// The record of an item object; nullptr for an entry that is no work.
TOutline_Node_Data* Node_Data(display::TDebug_Iterator* item);
void Set_Node_Data(display::TDebug_Iterator* item, TOutline_Node_Data* record);

// The navigation panel's pictures by name ("BIBLES", "Go", "Grow", "Add_Pane", ...): strips of
// images side by side, made by the program; a null image for a name it does not know.
QImage Navigation_Bitmap(const std::string& name, int32_t images = 1);

class TXTree_View;

class TXTree_Node : public QTreeWidgetItem {
 public:
  explicit TXTree_Node(QTreeWidget* tree, const std::string& caption = std::string());
  explicit TXTree_Node(QTreeWidgetItem* parent, const std::string& caption = std::string());
  ~TXTree_Node() override;
  std::string Caption() const { return platform::ui::stored_text(text(0)); }
  // Record mode: the node's record (owned). Object mode: the item object (held).
  TOutline_Node_Data* Record = nullptr;
  display::TDebug_Iterator* Object = nullptr;
  bool Has_Data() const { return Record != nullptr || Object != nullptr; }
  TXTree_Node* Parent_Node() const { return static_cast<TXTree_Node*>(parent()); }
  TXTree_Node* Child_Node(int32_t i) const { return static_cast<TXTree_Node*>(child(i)); }
};

class TXTree_View : public QTreeWidget {
 public:
  explicit TXTree_View(QWidget* parent = nullptr);
  ~TXTree_View() override;

  uint32_t Serial = 0;
  uint32_t Heading_Colour = 0;
  bool Colour_Headings = false;
  std::vector<TXTree_Node*> Heading_Nodes;
  std::vector<TOutline_Node_Data> Heading_Records;
  std::vector<std::string> Mark_Path;
  int32_t Path_Work = -1;
  bool Bold_All = false;
  bool Object_Mode = false;
  bool No_Radio_All = false;
  TXTree_Node* Last_Node = nullptr;
  TXTree_Node* Hint_Node = nullptr;
  QRect Hint_Rect;

  // Removes every node with the change event suspended.
  void Clear_Quietly();
  void Set_Mark_Path(const std::string& text);
  // A node deleted: its last-chosen mark goes.
  void Node_Deleted(TXTree_Node* node);
  // Lazy outline nodes: the children of the node's object instead of its placeholder; and back.
  void Outline_Expanding(TXTree_Node* node);
  void Outline_Collapsed(TXTree_Node* node);
  // Headings take the availability of their children.
  void Propagate_Availability();
  // The record that gives a node's look (object trees: the heading record or the object's).
  TOutline_Node_Data* Record_Of(TXTree_Node* node);

  // Draws one node into its text rectangle on the canvas (as the tree's painting does).
  void Custom_Draw_Item(platform::ui::Canvas& canvas, TXTree_Node* node, const QRect& text_rect);
  // The text rectangle of a node in viewport coordinates.
  QRect Text_Rect(TXTree_Node* node) const;
  int32_t Text_Width(TXTree_Node* node);
  std::string Hint_Text(TXTree_Node* node);
  void Update_Hint(int32_t x, int32_t y);

  // The program's mark images: plus (collapsed) or minus (expanded), the half for bold nodes or
  // the other; the radio mark, checked or not.
  static platform::ui::GdiHandle Expand_Image(bool plus, bool bold);
  static platform::ui::GdiHandle Radio_Image(bool checked);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  // The toolkit's tooltip time shows the tree's own hint (the items have no tooltips), so that a
  // long caption's hint stays while the mouse rests on it.
  bool viewportEvent(QEvent* event) override;
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

 private:
  struct Look {
    bool bold = true, underline = false;
    uint32_t colour = 0;
    TOutline_Node_Data* record = nullptr;
  };
  Look look_of(TXTree_Node* node);
  bool marked_by_path(TXTree_Node* node, const TOutline_Node_Data* record);
};

}  // namespace app_shell
