#pragma once
// The program-wide list of the editor controls: each control joins when it is made and leaves
// when it is destroyed. Through it a closing document window hides every editor control inside it
// before its windows go, and the blink state reaches every one of them.
//
// The list is made on first use (the program's global set-up asks for it before any editor
// control exists) and freed at the end of the program; a control destroyed after that finds no
// list to leave.
#include <cstddef>
#include <vector>

class QWidget;

namespace app_core {

// An editor control as the list sees it.
class TEditor_Control_Member {
 public:
  virtual ~TEditor_Control_Member();
  // The control's window (for finding the controls inside a document window).
  virtual QWidget* Member_Widget() = 0;
  virtual void Set_Member_Visible(bool visible) = 0;
  virtual void Set_Member_Blink_State(bool on) = 0;
};

class TEditor_Control_List {
 public:
  void Add(TEditor_Control_Member* member);
  void Remove(TEditor_Control_Member* member);
  bool Contains(const TEditor_Control_Member* member) const;
  size_t Count() const { return members_.size(); }
  TEditor_Control_Member* Item(size_t index) const { return members_.at(index); }
  // Hides every member whose window is the window given or lies inside it.
  void Hide_Inside(const QWidget* window);
  // Passes the blink state to every member.
  void Set_Blink_State(bool on);

 private:
  std::vector<TEditor_Control_Member*> members_;
};

TEditor_Control_List& Editor_Control_List();
bool Editor_Control_List_Exists();
void Free_Editor_Control_List();

}  // namespace app_core
