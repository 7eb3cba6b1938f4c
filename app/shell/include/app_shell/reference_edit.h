#pragma once
// The base of the reference edits: a framed panel that keeps the hint, the help context, which
// controls and menu items go to the previous and the next entry, which items are enabled with the
// edit, and the selection settings its descendants use. Setting the help context V passes it on:
// a next control takes V + 1 (a speed button V + 1 while enabled and V + 2 while disabled), a
// previous control V + 3 (a speed button V + 3 and V + 4).
//
// The edits keep the text they had when they were entered or last set (Kept_Text): leaving an
// edit whose text was not confirmed puts the kept text back through Set_Text, which raises
// On_New_Reference. The text operations are the descendants'; the base raises
// EReference_Edit ("TVLDR_Reference_Edit.Get_Text called" and the like) when one is left out.
#include <QFrame>
#include <QPointer>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_core/reference_edits.h"

namespace app_shell {

class EReference_Edit : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class TVLDR_Reference_Edit : public QFrame, public app_core::TReference_Edit_Face {
 public:
  explicit TVLDR_Reference_Edit(QWidget* owner);
  ~TVLDR_Reference_Edit() override;

  QWidget* Widget() override { return this; }
  void Set_Hint_Text(const std::string& hint) override;
  std::string Hint_Text() const override { return hint_; }
  void Set_Help_Context(int32_t value) override;
  int32_t Help_Context() const override { return help_context_; }
  void Add_Previous_Control(QObject* control) override;
  void Add_Next_Control(QObject* control) override;
  void Add_Linked_Item(QObject* item) override;
  const std::vector<QObject*>& Previous_Controls() const override { return previous_; }
  const std::vector<QObject*>& Next_Controls() const override { return next_; }
  const std::vector<QObject*>& Linked_Items() const override { return linked_; }
  void Set_Sorted(bool sorted) override { sorted_ = sorted; }
  bool Sorted() const override { return sorted_; }
  void Set_Dialog_Button_Visible(bool) override {}
  bool Dialog_Button_Visible() const override { return false; }
  void Set_Level(int32_t level) override { level_ = level; }
  int32_t Level() const override { return level_; }

  // The user set a new reference (or a left edit put its kept text back).
  std::function<void()> On_New_Reference;
  // The text as it was when the edit was entered or last set.
  std::string Kept_Text;

  virtual int32_t Get_Key() const { return -1; }
  virtual int32_t Get_Reference_Work() const { return reference_work_; }
  virtual std::string Get_Text() const;
  virtual void Set_Key(int32_t key);
  virtual void Set_Reference_Work(int32_t index) { reference_work_ = index; }
  // Shows the text and raises On_New_Reference.
  virtual void Set_Text(const std::string& text);
  // Leaving the edit: a text that differs from Kept_Text is replaced by it (Set_Text).
  virtual void Edit_Exit();
  // Entering the edit: Kept_Text := Get_Text.
  virtual void Edit_Enter();
  virtual void Clear() {}
  // Takes the focus when it can.
  virtual void Focus();
  virtual void Activate() { Focus(); }
  virtual void Set_Key_Only(int32_t) {}
  // Shows the text and keeps it, without the event.
  virtual void Update_Text(const std::string& text);

  // Enables or disables the edit with its linked controls and menu items and its next and
  // previous controls.
  virtual void Set_Enabled(bool enabled);
  // The controls and menu items that go to the next and the previous entry.
  virtual void Enable_Next_Controls(bool enabled);
  virtual void Enable_Previous_Controls(bool enabled);
  // Gives the keyboard focus to the current pane when it can take it.
  static void Focus_Current_Pane();

 protected:
  // Each descendant puts its parts in this row.
  void Add_Part(QWidget* part, int stretch = 0);

 private:
  void Keep(std::vector<QObject*>& list, QObject* control);

  std::string hint_;
  int32_t help_context_ = 0;
  std::vector<QObject*> previous_, next_, linked_;
  bool sorted_ = false;
  int32_t level_ = -1;
  int32_t reference_work_ = -1;
};

// Enables or disables controls and menu item actions of a list.
void Enable_Controls(const std::vector<QObject*>& controls, bool enabled);

}  // namespace app_shell
