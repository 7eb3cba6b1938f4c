// The navigation panel's keyboard and clicks: Enter, Esc, Up and Down in the sub-panels' edits,
// trees and lists; the single click on a Topics or Media node deferred until the click's own
// handling is over; double clicks in the trees and the drop-down lists.
#include <QKeyEvent>
#include <QListWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>

#include "app_core/preferences.h"
#include "app_shell/left_panel.h"
#include "app_shell/speed_button.h"
#include "app_shell/virtual_list_box.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

bool holds(TXTree_View* tree, const TXTree_Node* node) {
  if (!tree || !node) return false;
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if (*it == node) return true;
  return false;
}

// One step of a drop-down list's selection, kept within the list.
void step_book_list(QListWidget* list, int32_t delta) {
  if (!list || !list->isVisible() || list->count() == 0) return;
  list->setCurrentRow(std::clamp(list->currentRow() + delta, 0, list->count() - 1));
}

void step_virtual_list(QWidget* widget, int32_t delta) {
  auto* list = dynamic_cast<TCustomVirtualListBox*>(widget);
  if (!list || list->Count() == 0) return;
  list->SetItemIndex(std::clamp(list->ItemIndex() + delta, 0, list->Count() - 1));
}

}  // namespace

// ---- Deferred clicks ----

void TLeft_Panel::Start_Click_Timer() {
  if (!Click_Timer) {
    Click_Timer = new QTimer(this);
    Click_Timer->setSingleShot(true);
    connect(Click_Timer, &QTimer::timeout, this, [this] { Click_Timer_Fired(); });
  }
  Click_Timer->start(0);
}

void TLeft_Panel::Drop_Pending_Click(TXTree_View* tree) {
  if (!tree || Pending_Tree != tree) return;
  Pending_Tree = nullptr;
  Pending_Node = nullptr;
}

void TLeft_Panel::Click_Timer_Fired() {
  if (Click_Timer) Click_Timer->stop();
  QRadioButton* button = Pending_Radio;
  TXTree_View* tree = Pending_Tree;
  TXTree_Node* node = Pending_Node;
  Pending_Radio = nullptr;
  Pending_Tree = nullptr;
  Pending_Node = nullptr;
  if (button) {
    const bool updating = Updating;
    Updating = true;
    Radio_Click(button);
    Updating = updating;
    return;
  }
  // The tree may have been refilled meanwhile: only a node it still holds is taken.
  if (!holds(tree, node)) return;
  if (tree == Topics_Tree) Topic_Tree_Change(node);
  else if (tree == Media_Tree) Media_Tree_Change(node);
  else if (tree == Greek_Hebrew_Tree) Greek_Hebrew_Choose(node);
}

void TLeft_Panel::Defer_Tree_Click(TXTree_View* tree, TXTree_Node* node) {
  Pending_Radio = nullptr;
  Pending_Tree = tree;
  Pending_Node = node;
  Start_Click_Timer();
}

void TLeft_Panel::Cancel_Pending_Click() {
  if (Click_Timer) Click_Timer->stop();
  Pending_Tree = nullptr;
  Pending_Node = nullptr;
}

void TLeft_Panel::Topic_Click(TXTree_Node* node) {
  if (!Topics_Tree) return;
  if (Updating || Synchronising) return Topic_Tree_Change(node);
  if (node) Topics_Tree->setCurrentItem(node);
  Defer_Tree_Click(Topics_Tree, node);
}

void TLeft_Panel::Media_Click(TXTree_Node* node) {
  if (!Media_Tree || !node) return;
  if (Updating || Synchronising) return Media_Tree_Change(node);
  Defer_Tree_Click(Media_Tree, node);
}

void TLeft_Panel::Topic_Double_Click(TXTree_Node* node) {
  Cancel_Pending_Click();
  Topic_Tree_Change(node);
}

void TLeft_Panel::Media_Double_Click(TXTree_Node* node) {
  Cancel_Pending_Click();
  if (node) Media_Tree_Change(node);
  if (Media_Index < 0) return;
  TSub_Panel& sub = Sub_Panels[size_t(Media_Index)];
  if (sub.Go_Button && sub.Go_Button->isEnabled()) Media_Go_Click();
}

// ---- The drop-down lists ----

void TLeft_Panel::Run_List_Entry(int32_t index) {
  const bool topics = index == Topics_Index;
  auto* list = dynamic_cast<TCustomVirtualListBox*>(topics ? Topic_List : Word_List);
  TLeft_Edit* edit = topics ? Subpanels->Topic_Edit : Subpanels->Greek_Hebrew_Edit;
  const int32_t row = list ? list->ItemIndex() : -1;
  if (row >= 0 && row < list->Count()) {
    std::string text;
    try {
      list->Get_Item_String(row, text);
    } catch (const std::exception&) {
      text.clear();
    }
    const QSignalBlocker quiet(edit);
    edit->setText(platform::ui::toolkit_text(text));
  }
  topics ? Topic_Go_Click() : Greek_Hebrew_Go_Click();
}

void TLeft_Panel::Word_List_Double_Click() {
  app_core::Preferences().Rabbit_Trail ? Greek_Hebrew_Go_Click() : Greek_Hebrew_New_Click();
}

void TLeft_Panel::Topic_List_Double_Click() {
  app_core::Preferences().Rabbit_Trail ? Topic_Go_Click() : Topic_New_Click();
}

// ---- Keys ----

bool TLeft_Panel::Sub_Panel_Key(QObject* target, QKeyEvent* event) {
  if (!Subpanels || event->type() != QEvent::KeyPress) return false;
  TSubpanels1& f = *Subpanels;
  const auto* widget = qobject_cast<QWidget*>(target);
  if (!widget) return false;
  const int key = event->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  const bool escape = key == Qt::Key_Escape;
  const bool up_down = key == Qt::Key_Up || key == Qt::Key_Down;
  const int32_t delta = key == Qt::Key_Down ? 1 : -1;

  // The word and topic lists: Enter runs the command as a double click does, Esc hides the list
  // and gives the focus back to the edit.
  if ((widget == Word_List || widget == Topic_List) && (enter || escape)) {
    const bool topics = widget == Topic_List;
    if (enter) {
      topics ? Topic_List_Double_Click() : Word_List_Double_Click();
    } else {
      Topic_List->hide();
      Word_List->hide();
      (topics ? f.Topic_Edit : f.Greek_Hebrew_Edit)->setFocus();
    }
    return true;
  }

  // The sub-panel the control belongs to: its edit, its tree, its work list's radio buttons, or
  // (Media) its subject list.
  const QWidget* parent = widget->parentWidget();
  const bool bible_radio = parent && parent == f.Version_List_Box->widget();
  const bool commentary_radio = parent && parent == f.Commentary_RW_List_Box->widget();
  int32_t index = -1;
  if (widget == f.Bible_Edit || bible_radio) index = Bibles_Index;
  else if (widget == f.Commentary_Edit || commentary_radio) index = Commentary_Index;
  else if (widget == f.Greek_Hebrew_Edit || (Greek_Hebrew_Tree && widget == Greek_Hebrew_Tree->viewport()) ||
           widget == Greek_Hebrew_Tree)
    index = Greek_Hebrew_Index;
  else if (widget == f.Topic_Edit || widget == Topics_Tree || (Topics_Tree && widget == Topics_Tree->viewport()))
    index = Topics_Index;
  else if (widget == f.Media_Edit || widget == Media_Tree || (Media_Tree && widget == Media_Tree->viewport()) ||
           widget == Media_List)
    index = Media_Index;
  if (index < 0) return false;

  // Key down in the Topics edit: any key but Enter shows the topic list first; with text, Up and
  // Down move its selection.
  if (widget == f.Topic_Edit && !enter) {
    if (Topic_List && !Topic_List->isVisible()) Toggle_List(Topic_List, false);
    if (up_down && !f.Topic_Edit->text().isEmpty()) {
      step_virtual_list(Topic_List, delta);
      return true;
    }
  }
  // Key down in the Bibles and Commentary edits: with text, Up and Down move the shown book-name
  // list's selection and are used up either way.
  if ((widget == f.Bible_Edit || widget == f.Commentary_Edit) && up_down &&
      !static_cast<const QLineEdit*>(widget)->text().isEmpty()) {
    step_book_list(widget == f.Bible_Edit ? Bible_Book_List : Commentary_Book_List, delta);
    return true;
  }
  if (escape) {
    if (Focus_Content) Focus_Content();
    return true;
  }
  if (!enter) return false;
  TSub_Panel& sub = Sub_Panels[size_t(index)];
  if (sub.Go_Button && sub.Go_Button->isEnabled()) {
    sub.Go_Button->click();
    return true;
  }
  // Greek/Hebrew and Topics: with the button disabled, the shown list's entry is opened.
  QWidget* list = index == Topics_Index ? Topic_List : index == Greek_Hebrew_Index ? Word_List : nullptr;
  if (list && list->isVisible()) {
    Run_List_Entry(index);
    return true;
  }
  return false;
}

void TLeft_Panel::Wire_Keys_And_Clicks() {
  if (Topics_Tree) {
    connect(Topics_Tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { Topic_Click(static_cast<TXTree_Node*>(node)); });
    connect(Topics_Tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node) { Topic_Double_Click(static_cast<TXTree_Node*>(node)); });
  }
  if (Media_Tree) {
    connect(Media_Tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { Media_Click(static_cast<TXTree_Node*>(node)); });
    connect(Media_Tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node) { Media_Double_Click(static_cast<TXTree_Node*>(node)); });
  }
  if (auto* list = dynamic_cast<TCustomVirtualListBox*>(Topic_List))
    list->OnDblClick = [this](QObject*) { Topic_List_Double_Click(); };
  if (auto* list = dynamic_cast<TCustomVirtualListBox*>(Word_List))
    list->OnDblClick = [this](QObject*) { Word_List_Double_Click(); };
  if (auto* list = dynamic_cast<TCustomVirtualListBox*>(Media_List))
    list->OnDblClick = [list](QObject*) { list->hide(); };
}

}  // namespace app_shell
