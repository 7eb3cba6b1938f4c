#pragma once
// The base of the reference edits: a framed panel that keeps the hint, the help context, which
// controls and menu items go to the previous and the next entry, which items are enabled with the
// edit, and the selection settings its descendants use. Setting the help context V passes it on:
// a next control takes V + 1 (a speed button V + 1 while enabled and V + 2 while disabled), a
// previous control V + 3 (a speed button V + 3 and V + 4).
#include <QFrame>
#include <QPointer>
#include <vector>

#include "app_core/reference_edits.h"

namespace app_shell {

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
};

}  // namespace app_shell
