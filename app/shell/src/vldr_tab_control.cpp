/*
 * Keeps each tab as the object of an entry in the control's string list, with the caption as the
 * entry's text. A tab stores no position but searches the list for itself, so inserting or
 * deleting entries needs no renumbering. A set of living tabs lets Get_Tab check an entry's object
 * before handing it out.
 */
#include "app_shell/vldr_tab_control.h"

#include <stdexcept>
#include <unordered_set>

namespace app_shell {

namespace {

// Every tab alive, so that an entry's object can be checked before it is taken for a tab.
std::unordered_set<const TTab*>& live_tabs() {
  static std::unordered_set<const TTab*> tabs;
  return tabs;
}

[[noreturn]] void assertion_failure() { throw std::logic_error("Assertion failure in vldr_tab_controls"); }

}  // namespace

// ---- TTab ----

TTab::TTab(TVLDR_Tab_Control* tab_control) : tab_control_(tab_control) {
  if (tab_control == nullptr) assertion_failure();
  live_tabs().insert(this);
}

TTab::~TTab() {
  // The tab leaves the set before its entry is deleted, so Get_Tab refuses it if the removal leads
  // back there.
  live_tabs().erase(this);
  Remove_From_Control();
}

TVLDR_Tab_Control& TTab::Tab_Control() const {
  if (!tab_control_) assertion_failure();
  return *tab_control_;
}

// Compares by address and gives -1 for a tab not yet added or already removed. Caption calls on
// such a tab read as empty or do nothing.
int32_t TTab::Index() const {
  if (!tab_control_) return -1;
  const display::TIndexed_StringList& tabs = tab_control_->Get_Tabs();
  for (int32_t i = 0; i < tabs.Count(); ++i)
    if (tabs.Objects(i) == this) return i;
  return -1;
}

void TTab::Remove_From_Control() {
  const int32_t index = Index();
  if (index >= 0 && index < tab_control_->Get_Tabs().Count()) tab_control_->Get_Tabs().Delete(index);
}

std::string TTab::Get_Caption() const {
  const int32_t index = Index();
  return index < 0 ? std::string() : tab_control_->Get_Tabs().Strings(index);
}

void TTab::Set_Caption(const std::string& caption) {
  const int32_t index = Index();
  if (index < 0) return;
  // The entry is replaced in place inside one update, so the selection stays where it was and the
  // strip re-arranges once.
  display::TIndexed_StringList& tabs = tab_control_->Get_Tabs();
  if (tabs.Strings(index) == caption) return;
  tabs.Begin_Update();
  tabs.Delete(index);
  tabs.Insert(index, caption, this);
  tabs.End_Update();
}

// ---- TVLDR_Tab_Control ----

TVLDR_Tab_Control::TVLDR_Tab_Control(QWidget* owner) : TCustom_Tab_Control(owner) {}

TTab* TVLDR_Tab_Control::Add_Tab(const std::string& caption) { return Add_Tab_Object(caption, new TTab(this)); }

TTab* TVLDR_Tab_Control::Add_Tab_Object(const std::string& caption, TTab* tab) {
  Get_Tabs().Add(caption, tab);
  return tab;
}

TTab* TVLDR_Tab_Control::Add_Window_Tab(const std::string& caption, QWidget* window) {
  TTab* tab = new TTab(this);
  // The form is set before the entry exists, so whatever the list sets off on adding finds the tab
  // complete.
  tab->Set_Form(window);
  return Add_Tab_Object(caption, tab);
}

TTab* TVLDR_Tab_Control::Insert_Tab(int32_t index, const std::string& caption, TTab* tab) {
  Get_Tabs().Insert(index, caption, tab);
  return tab;
}

TTab* TVLDR_Tab_Control::Insert_Form_Tab(int32_t index, const std::string& caption, QWidget* form) {
  TTab* tab = new TTab(this);
  tab->Set_Form(form);
  return Insert_Tab(index, caption, tab);
}

TTab* TVLDR_Tab_Control::Get_Tab(int32_t index) const {
  auto* tab = static_cast<TTab*>(Get_Tabs().Objects(index));
  // The check compares just the pointer's value and reads nothing through it, so an entry with no
  // object or with a deleted tab ends in the exception.
  if (live_tabs().count(tab) == 0) throw std::logic_error("Invalid class typecast: the tab entry holds no TTab");
  return tab;
}

TTab* TVLDR_Tab_Control::Selected_Tab() const {
  const int32_t index = Get_Tab_Index();
  return index < 0 ? nullptr : Get_Tab(index);
}

}  // namespace app_shell
