#pragma once
// The tab strip of the main window: every caption carries a TTab, which binds it to a document
// window (or to none: the unbound tab) and keeps that window's back and forward history.
//
// TTab objects are not owned by the strip: their owner frees them, and a tab that goes removes
// its own caption. A tab finds its caption by position: the first entry whose object is the tab.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>

#include "app_display/history_lists.h"
#include "app_shell/custom_tab_control.h"

namespace app_shell {

class TVLDR_Tab_Control;

class TTab {
 public:
  // Raises std::logic_error ("Assertion failure in vldr_tab_controls") without a tab control.
  explicit TTab(TVLDR_Tab_Control* tab_control);
  // Removes the tab's caption from its strip.
  ~TTab();
  TTab(const TTab&) = delete;
  TTab& operator=(const TTab&) = delete;

  // Raises std::logic_error when the strip has gone.
  TVLDR_Tab_Control& Tab_Control() const;
  display::THistory_List& History() { return history_; }
  // Whether the information panel is shown while this tab is current.
  bool Info_Panel_Shown = true;

  // The position of the tab's caption; -1 when the strip does not hold it (or has gone).
  int32_t Index() const;
  // Deletes the tab's caption when the strip holds it.
  void Remove_From_Control();
  std::string Get_Caption() const;
  // Sets the caption's text (re-arranging the strip); nothing when the strip does not hold it.
  void Set_Caption(const std::string& caption);
  QWidget* Get_Form() const { return form_; }
  void Set_Form(QWidget* form) { form_ = form; }
  bool Is_Unbound() const { return form_ == nullptr; }

 private:
  QPointer<TVLDR_Tab_Control> tab_control_;
  // The window; its owner frees the tab before or as the window goes.
  QWidget* form_ = nullptr;
  display::THistory_List history_;
};

class TVLDR_Tab_Control : public TCustom_Tab_Control {
 public:
  explicit TVLDR_Tab_Control(QWidget* owner = nullptr);

  // Each answers the new tab (the caller owns it) or the one given.
  TTab* Add_Tab(const std::string& caption);
  TTab* Add_Tab_Object(const std::string& caption, TTab* tab);
  TTab* Add_Window_Tab(const std::string& caption, QWidget* window);
  TTab* Insert_Tab(int32_t index, const std::string& caption, TTab* tab);
  TTab* Insert_Form_Tab(int32_t index, const std::string& caption, QWidget* form);

  // The tab of the entry; raises std::logic_error when the entry's object is no live tab and
  // display::EString_List_Error for an index outside the strip.
  TTab* Get_Tab(int32_t index) const;
  // The selected tab; nullptr when none is selected.
  TTab* Selected_Tab() const;
  int32_t Tab_Count() const { return Get_Tabs().Count(); }
};

}  // namespace app_shell
