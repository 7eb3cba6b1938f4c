#pragma once
// The reference edits as the core and the script layer see them: the small framed controls in
// which the user types or picks the key of the shown work (a Bible passage, a section of a book, a
// song, a Strong's number, a footnote, a timeline, a work). The widget classes belong to the main
// window's layer; it registers their maker at start (Set_Reference_Edit_Factory). Asking for one
// with none registered raises ENo_Reference_Edits.
#include <QObject>
#include <QWidget>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace app_core {

enum class TReference_Edit_Kind {
  Edit_Box,                // TVLDR_Reference_Edit_Box
  Selection_Box,           // TVLDR_Selection_Box
  Song_Combo,              // TSong_Combo_Box
  Outline_Edit,            // TOutline_Reference_Edit_Box
  Bible_Reference_Combo,   // TBible_Reference_Combo_Box
  Bible_Range_Combo,       // TBible_Range_Combo_Box
  Footnote_Edit,           // TFootnote_Reference_Edit_Box
  Strongs_Combo,           // TStrongs_Num_Combo_Box
  Timeline_Edit,           // TTimeline_Reference_Edit
  Work_Selection_Box,      // TVLDR_RW_Selection_Box
};

class TReference_Edit_Face {
 public:
  virtual QWidget* Widget() = 0;
  virtual TReference_Edit_Kind Edit_Kind() const = 0;
  // The hint of the edit (a selection box's dialog button takes it too).
  virtual void Set_Hint_Text(const std::string& hint) = 0;
  virtual std::string Hint_Text() const = 0;
  virtual void Set_Help_Context(int32_t value) = 0;
  virtual int32_t Help_Context() const = 0;
  // What goes to the previous or the next entry, and what is enabled together with the edit
  // (controls or menu item actions).
  virtual void Add_Previous_Control(QObject* control) = 0;
  virtual void Add_Next_Control(QObject* control) = 0;
  virtual void Add_Linked_Item(QObject* item) = 0;
  virtual const std::vector<QObject*>& Previous_Controls() const = 0;
  virtual const std::vector<QObject*>& Next_Controls() const = 0;
  virtual const std::vector<QObject*>& Linked_Items() const = 0;
  // Selection boxes: entries sorted, the dialog button shown.
  virtual void Set_Sorted(bool sorted) = 0;
  virtual bool Sorted() const = 0;
  virtual void Set_Dialog_Button_Visible(bool visible) = 0;
  virtual bool Dialog_Button_Visible() const = 0;
  // A Bible range edit's level: 0 book, 1 chapter, 3 verse.
  virtual void Set_Level(int32_t level) = 0;
  virtual int32_t Level() const = 0;

 protected:
  ~TReference_Edit_Face() = default;
};

class TReference_Edit_Factory {
 public:
  // A new edit of the kind, owned by the owner.
  virtual TReference_Edit_Face* New_Reference_Edit(TReference_Edit_Kind kind, QWidget* owner) = 0;

 protected:
  ~TReference_Edit_Factory() = default;
};

class ENo_Reference_Edits : public std::logic_error {
 public:
  ENo_Reference_Edits() : std::logic_error("No maker of reference edits has been set") {}
};

// The maker (nullptr takes it back); it stays the caller's.
void Set_Reference_Edit_Factory(TReference_Edit_Factory* factory);
bool Has_Reference_Edit_Factory();
// Raises ENo_Reference_Edits without a maker.
TReference_Edit_Face* New_Reference_Edit(TReference_Edit_Kind kind, QWidget* owner);
// The control as a reference edit; nullptr when it is none.
TReference_Edit_Face* As_Reference_Edit(QObject* control);

}  // namespace app_core
