#pragma once
// What a pane uses of the three boxes its template shares among its panes: the work box (a
// selection box of reference works), the key box (a reference edit, or a selection box of keys)
// and the sub-reference box. The boxes are the window shell's controls (app/shell); the template
// keeps them as widgets, and a widget that is a box answers this face.
//
// Only the pane bound to the boxes (the active one) sets their events; the others keep what they
// would show in pending fields.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app_script {

class TReference_Box {
 public:
  virtual ~TReference_Box() = default;

  // The text shown.
  virtual std::string Box_Text() const = 0;
  virtual void Set_Box_Text(const std::string& text) = 0;
  // The key the box stands at (-1 none); setting it leaves the text to the caller.
  virtual int32_t Box_Key() const = 0;
  virtual void Set_Box_Key(int32_t key) = 0;
  // The work the bound pane shows; only a box whose keys belong to one work (a book's sections)
  // keeps it.
  virtual void Set_Box_Work(int32_t) {}

  // A selection box: a list of entries, one of them selected (-1 none). A reference edit has no
  // entries: the defaults answer for it.
  virtual bool Is_Selection_Box() const { return false; }
  virtual int32_t Get_Item_Index() const { return -1; }
  // Selects entry i and shows its text; an index outside the entries selects none.
  virtual void Set_Item_Index(int32_t) {}
  // "" outside the entries.
  virtual std::string Get_Item_Text(int32_t) const { return std::string(); }
  virtual int32_t Item_Count() const { return 0; }
  // The first entry of that text; -1 when none.
  virtual int32_t Index_Of(const std::string&) const { return -1; }
  virtual void Set_Source(const std::vector<std::string>&) {}

  // Enables the box with the controls that go with it; the controls and menu items that go to
  // the next and the previous entry.
  virtual void Set_Box_Enabled(bool enabled) = 0;
  virtual bool Box_Enabled() const = 0;
  virtual void Enable_Next_Controls(bool enabled) = 0;
  virtual void Enable_Previous_Controls(bool enabled) = 0;
  virtual bool Next_Controls_Enabled() const = 0;
  virtual bool Previous_Controls_Enabled() const = 0;
  // Whether the box holds the keyboard focus.
  virtual bool Box_Has_Focus() const = 0;

  // The help context of the box (its next and previous controls take theirs from it).
  virtual void Set_Box_Help_Context(int32_t value) = 0;

  // The caption of the box's drop-down dialog.
  std::string Dialog_Caption;
  // Set by the pane bound to the box: the user chose or typed a new entry; the box took the
  // focus.
  std::function<void()> On_Change;
  std::function<void()> On_Focus;
};

// The box face of a widget; nullptr for a widget that is not a box (or none).
inline TReference_Box* Reference_Box_Of(QWidget* widget) { return dynamic_cast<TReference_Box*>(widget); }

}  // namespace app_script
