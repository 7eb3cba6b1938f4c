// The popup list pane: its list of the window's hits, the choice of an entry, the steps through
// the list and its copies.
#include "app_shell/popup_list_pane.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>

#include "app_core/category_pane.h"
#include "app_core/current_pane.h"
#include "app_core/pane_freeze.h"
#include "app_core/program_globals.h"
#include "app_script/dispatcher.h"
#include "app_script/pane_control.h"
#include "app_shell/document_window.h"
#include "app_shell/search_control.h"
#include "app_shell/virtual_list_box.h"
#include "foundation/data_kinds.h"

namespace app_shell {

namespace {

constexpr const char* REPORT_NAME = "Popup List Pane";
// 17 and 19 are also the numbers under which Execute runs activate and select.
constexpr int32_t ACTIVATE_TEXT = 17, SELECT = 19, SHOW_INFO_PANEL = 62;

std::unique_ptr<TPopup_List_Executor> executor;
// Set while the select command runs: the list's own events meanwhile do not select again.
bool popup_list_selecting = false;

// The list box of the pane: a click selects the entry, a double click, Enter or Backspace
// activates it.
class TPopup_List_Box final : public TVLDR_VirtualListBox {
 public:
  explicit TPopup_List_Box(app_script::TVLDR_Control* pane) : TVLDR_VirtualListBox(pane), pane_(pane) {
    OnClick = [this](QObject*) {
      // An index of -1 means that no entry is chosen, so a click then selects nothing. The box
      // passes its own address as the script cell.
      if (ItemIndex() != -1) pane_->Send_Select(reinterpret_cast<app_script::TScript_Cell>(this));
    };
  }

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    // The base class handles the event first, so activate reads the index it leaves behind. Key
    // presses below follow the same order.
    TVLDR_VirtualListBox::mouseDoubleClickEvent(event);
    activate();
  }
  void keyPressEvent(QKeyEvent* event) override {
    TVLDR_VirtualListBox::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Backspace)
      activate();
  }

 private:
  void activate() {
    if (ItemIndex() != -1) pane_->Send_Activate_Text(reinterpret_cast<app_script::TScript_Cell>(this));
  }
  app_script::TVLDR_Control* pane_;
};

// The search starts at the control itself, so a window finds itself. The const is cast away
// because callers act on the window they get.
TVLDR_Window* window_of(const QWidget* control) {
  for (const QWidget* widget = control; widget; widget = widget->parentWidget())
    if (auto* window = dynamic_cast<const TVLDR_Window*>(widget)) return const_cast<TVLDR_Window*>(window);
  return nullptr;
}

// Gives null as soon as the window, its search box, the control or the hit list is missing.
// Callers treat that as a list without hits.
TSearch_Control* hits_of(const QWidget* control) {
  TVLDR_Window* window = window_of(control);
  if (!window || !window->Search_Box()) return nullptr;
  TSearch_Control* list = window->Search_Box()->Search_Control();
  return list && list->Hit_List() ? list : nullptr;
}

// The Bible pane of the list's parent: the one its links lead to, else the parent itself when it
// is a Bible pane; nullptr when there is none.
app_script::TVLDR_Control* parent_bible_pane(const app_script::TVLDR_Control& pane) {
  app_script::TVLDR_Control* parent = pane.Parent_Pane();
  if (!parent) return nullptr;
  if (app_script::TVLDR_Control* bible = parent->Find_Bible_Pane()) return bible;
  return parent->Data_Kind == foundation::DK_Bible ? parent : nullptr;
}

// Activate: the hit at the list's index moves the linked panes; the window's information panel
// goes.
void activate(app_script::TVLDR_Control& pane, app_script::TScript_Cell& data) {
  pane.Handle_Command(ACTIVATE_TEXT, data);
  TVLDR_VirtualListBox* list = Popup_List_Box(&pane);
  if (!list) return;
  const TWindow_Hit hit = Window_Search_Hit_Info(&pane, list->ItemIndex());
  // A work of -1 means there is no hit to dispatch. The information panel is still hidden and the
  // focus still set.
  if (hit.Work != -1) {
    app_script::TDispatch dispatch;
    app_script::Make_Dispatch(&pane, hit.Work, uint8_t(hit.Kind), dispatch, -1, 0, {}, {}, 0, uint32_t(hit.Key));
    app_script::Dispatcher().Dispatch(&pane, dispatch);
  }
  if (TVLDR_Window* window = window_of(&pane)) window->Show_Info_Panel(false);
  // The reader goes on in the Bible pane the list belongs to.
  if (app_script::TVLDR_Control* bible = parent_bible_pane(pane); bible && bible->Content())
    app_core::Set_Focus_Destination(bible->Content());
}

void select(app_script::TVLDR_Control& pane, app_script::TScript_Cell& data) {
  // The commands below can make the list raise its own events, which would come back here; such
  // nested calls end at once.
  if (popup_list_selecting) return;
  popup_list_selecting = true;
  // The destructor clears the flag and unlocks the window on every way out, the early returns
  // below included. Without it one missed path would leave selecting blocked and the window
  // frozen.
  struct Tleave {
    QWidget* window;
    ~Tleave() {
      popup_list_selecting = false;
      if (window) app_core::Unlock_Pane_Updates(window);
    }
  } leave{window_of(&pane)};
  if (leave.window) app_core::Lock_Pane_Updates(leave.window);
  pane.Handle_Command(SELECT, data);
  pane.Send_Command(SHOW_INFO_PANEL);
  // The list keeps the focus only if it was the current pane. A pane opened further down replaces
  // it as the destination.
  if (app_core::Get_Current_Pane() == &pane) app_core::Set_Focus_Destination(&pane);
  // The tabbed arrangement opens the chosen hit in a pane of its own at once (not while the list
  // only takes the focus).
  TVLDR_VirtualListBox* list = Popup_List_Box(&pane);
  if (app_core::Classic_UI || !list || list->Setting_Focus) return;
  const TWindow_Hit hit = Window_Search_Hit_Info(&pane, list->ItemIndex());
  if (hit.Work == -1) return;
  if (QWidget* opened = app_core::Open_Category_Pane(&pane, hit.Work, uint8_t(hit.Kind), hit.Key, true))
    app_core::Set_Focus_Destination(opened);
}

// Popup_List_Step decides from the direction, the index, the count and whether the information
// panel shows. It yields either an entry to activate or a notification for the parent pane. Index
// 0 is a real entry, hence the test for zero or more.
void step(app_script::TVLDR_Control& pane, bool next) {
  TVLDR_VirtualListBox* list = Popup_List_Box(&pane);
  if (!list) return;
  TVLDR_Window* window = window_of(&pane);
  const app_panes::TPopup_List_Step step =
      app_panes::Popup_List_Step(next, list->ItemIndex(), list->Count(), window && window->Info_Panel_Visible());
  if (step.Activate_Index >= 0) {
    // The index is set before the message, because activate reads the entry from the list and not
    // from the message.
    list->SetItemIndex(step.Activate_Index);
    pane.Send_Activate_Text(reinterpret_cast<app_script::TScript_Cell>(list));
    return;
  }
  if (app_script::TVLDR_Control* parent = pane.Parent_Pane())
    parent->Send_Child_Notification(app_script::TScript_Cell(step.Parent_Notification));
}

// A pane that serves as the window's choice pane is hidden through the window; any other is simply
// hidden.
void close_button(app_script::TVLDR_Control& pane) {
  TVLDR_Window* window = window_of(&pane);
  if (window && window->Choice_Pane() == &pane)
    window->Hide_Choice_Pane(nullptr);
  else
    pane.hide();
}

}  // namespace

TWindow_Hit Window_Search_Hit_Info(const QWidget* control, int32_t index) {
  TSearch_Control* list = hits_of(control);
  // With 5 hits the indexes 0 to 4 are valid; -1 and 5 give a default hit, as does a window
  // without a search.
  if (!list || index < 0 || index >= list->Count()) return {};
  return {list->Search_Hit_Reference_Work(index), list->Search_Hit_Key_Kind(index), list->Search_Hit_Key(index)};
}

int32_t Window_Search_Hit_Count(const QWidget* control) {
  TSearch_Control* list = hits_of(control);
  return list ? list->Count() : 0;
}

// Can be called again for the same pane: the box is created only once, while the command scripts,
// the text callback and the count are set afresh.
void Build_Popup_List(app_script::TVLDR_Control* pane) {
  if (!pane) return;
  pane->Set_Script_Name("Popup List");
  // Each command is bound to the base code plus its own number, so 17 leads to
  // POPUP_LIST_BASE_CODE + 17.
  for (int32_t number : {20, 19, 17, 58, 59, 6})
    pane->Bind_Command_Script(number, app_script::GLOBAL_CATEGORY, POPUP_LIST_BASE_CODE + number);
  TVLDR_VirtualListBox* list = Popup_List_Box(pane);
  if (!list) {
    list = new TPopup_List_Box(pane);
    pane->Insert_Content(list);
  }
  // The hits are looked up again at each request, since the search can change after the list was
  // built. An index beyond the present hits gives an empty text.
  list->Set_OnGetString([pane](QObject*, int32_t index, std::string& text) {
    TSearch_Control* hits = hits_of(pane);
    text = hits && index >= 0 && index < hits->Count() ? hits->Hit_Reference_Text(index) : std::string();
  });
  list->Set_Count(Window_Search_Hit_Count(pane));
  list->update();
}

TVLDR_VirtualListBox* Popup_List_Box(const app_script::TVLDR_Control* pane) {
  // Only a box of this file's own type counts, so with other content Build_Popup_List inserts a
  // new one.
  return pane ? dynamic_cast<TPopup_List_Box*>(pane->Content()) : nullptr;
}

std::vector<app_panes::TPopup_List_Entry> Popup_List_Entries(const app_script::TVLDR_Control& pane) {
  std::vector<app_panes::TPopup_List_Entry> entries;
  TSearch_Control* hits = hits_of(&pane);
  TVLDR_VirtualListBox* list = Popup_List_Box(&pane);
  if (!hits || !list) return entries;
  // Both counts limit the loop, because the list keeps the count from its last build: 10 rows over
  // 7 remaining hits give 7 entries.
  for (int32_t i = 0; i < list->Count() && i < hits->Count(); ++i) {
    const TWindow_Hit hit = Window_Search_Hit_Info(&pane, i);
    // A negative kind is stored as 0, since the narrow unsigned type would turn -1 into 255.
    entries.push_back({hits->Hit_Reference_Text(i), hit.Work, uint8_t(hit.Kind < 0 ? 0 : hit.Kind), hit.Key});
  }
  return entries;
}

void TPopup_List_Executor::Execute(int32_t number, app_script::TScript_Control* control,
                                   app_script::TScript_Cell& data) {
  // The cast gives null for a control that is no pane. The cases that need a pane test for it, and
  // Build_Popup_List makes that test itself.
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(control);
  switch (number) {
    case 0:
      Build_Popup_List(pane);
      return;
    case 2:
      app_panes::Register_Popup_List_Template();
      return;
    case 6:
    case 17:
      if (pane) activate(*pane, data);
      return;
    case 19:
      if (pane) select(*pane, data);
      return;
    case 20:
      if (pane) close_button(*pane);
      return;
    case 58:
    case 59:
      // 58 steps forward and 59 back.
      if (pane) step(*pane, number == 58);
      return;
    case 156:
      if (pane)
        if (TVLDR_VirtualListBox* list = Popup_List_Box(pane))
          app_panes::Popup_List_Copy_Reference(Popup_List_Entries(*pane), list->ItemIndex());
      return;
    case 157:
      if (pane) app_panes::Popup_List_Copy_All(Popup_List_Entries(*pane));
      return;
    case 158:
      if (pane) app_panes::Popup_List_Copy_List(Popup_List_Entries(*pane));
      return;
    default:
      // 500 to 32767 are reported as invalid and other unknown numbers as unimplemented, so 499
      // and 500 get different reports.
      if (number >= 500 && number <= 32767)
        app_script::Report_Invalid_Script(REPORT_NAME, number);
      else
        app_script::Report_Unimplemented_Script(REPORT_NAME, number);
  }
}

// The registration holds a plain pointer, so the executor must live until Finish_Popup_List_Pane.
void Start_Popup_List_Pane() {
  executor = std::make_unique<TPopup_List_Executor>();
  app_script::Set_Script_Executor(app_panes::POPUP_LIST_CATEGORY, executor.get());
}

void Finish_Popup_List_Pane() {
  // The registration is cleared before the executor is freed, so no script call can reach a
  // deleted object.
  app_script::Set_Script_Executor(app_panes::POPUP_LIST_CATEGORY, nullptr);
  executor.reset();
}

}  // namespace app_shell
