// The document window's search pane: a pane above the content whose search box lists the
// window's search hits, made on first show. The pane keeps a height of a third of the window; the
// content pane's top follows its bottom while it shows.
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "app_core/command_state.h"
#include "app_core/current_pane.h"
#include "app_core/pane_freeze.h"
#include "app_core/preferences.h"
#include "app_core/search_hit_list.h"
#include "app_display/caption_button.h"
#include "app_display/layout.h"
#include "app_display/system_metrics.h"
#include "app_script/dispatcher.h"
#include "app_script/execute_script.h"
#include "app_shell/document_window.h"
#include "app_shell/search_control.h"
#include "app_shell/search_templates.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"

namespace app_shell {

namespace {

constexpr int32_t SCRIPT_SEARCH_PANE = 211, SCRIPT_FIND_NEXT = 182, SEARCH_PANE_CATEGORY = -42, SEARCH_RESULTS_CATEGORY = -15;
// The search pane's share of the window's height, in per cent, and its least height.
constexpr int32_t SEARCH_PANE_SHARE = 33;
constexpr int32_t LEAST_SEARCH_PANE_HEIGHT = 60;
// At most this many hits of a new list are named in the message log.
constexpr int32_t LOGGED_HITS = 50;

// The search pane: its caption's Close button goes to the pane's template, which hides it in its
// window; without the template running (a window made without the program's start), the pane
// hides itself the same way.
class TSearch_Pane final : public app_script::TVLDR_Control {
 public:
  TSearch_Pane(TVLDR_Window& window, QWidget* owner) : TVLDR_Control(owner), window_(window) {}
  void Send_Close_Button(app_script::TScript_Cell value) override {
    if (app_script::Has_Registered_Executor(SEARCH_PANE_CATEGORY)) {
      app_script::Execute_Script(SEARCH_PANE_CATEGORY, app_script::Script_Close_Button, this, value);
      return;
    }
    app_core::Set_Command_Checked({app_script::GLOBAL_CATEGORY, SCRIPT_SEARCH_PANE}, false);
    window_.Hide_Search_Pane();
  }

 private:
  TVLDR_Window& window_;
};

int32_t margin() { return app_core::Preferences().Margin_Size; }

// The message log (Windows) notes the search pane shown or hidden; shown, with the places of its
// caption's Close button and of its hit list on the screen (x y width height) and the list's row
// height, once the window has laid it out.
void log_search_pane(int32_t serial, const std::string& what) {
  foundation::Log_Message("Document window " + std::to_string(serial) + " search pane " + what, foundation::LOG_Windows);
  foundation::Log_Outdent();
}

}  // namespace

// Logs where the search pane's Close button and hit list stand on the screen, for those who
// drive the window from outside; a line only when a place changed since the last one.
class TSearch_Place_Log final : public QObject {
 public:
  TSearch_Place_Log(app_script::TVLDR_Control& pane, TSearch_Control& list, int32_t serial)
      : QObject(&pane), pane_(pane), list_(list), serial_(serial) {}
  void Forget() { logged_.clear(); }
  void Log_If_Moved() {
    if (pane_.isHidden()) return;
    std::string text = "shown, Close button at " + place(pane_.Close_Button()) + " and hit list at " + place(list_) +
                       " with rows " + std::to_string(list_.ItemHeight()) + " high";
    if (text == logged_) return;
    logged_ = text;
    log_search_pane(serial_, text);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched == &list_)
      QTimer::singleShot(0, this, [this] { Log_If_Moved(); });
    return false;
  }

 private:
  static std::string place(const QWidget& widget) {
    const QPoint at = widget.mapToGlobal(QPoint(0, 0));
    return std::to_string(at.x()) + " " + std::to_string(at.y()) + " " + std::to_string(widget.width()) + " " +
           std::to_string(widget.height());
  }
  app_script::TVLDR_Control& pane_;
  TSearch_Control& list_;
  int32_t serial_;
  std::string logged_;
};

bool TVLDR_Window::Is_Search_Pane_Visible() const { return search_pane_ && !search_pane_->isHidden(); }

void TVLDR_Window::Show_Search_Pane() {
  if (!document_ || Is_Search_Pane_Visible()) return;
  app_core::Lock_Pane_Updates(root_);
  if (!search_pane_) {
    search_pane_ = new TSearch_Pane(*this, root_);
    search_pane_->setObjectName("Search_Pane");
    search_pane_->Set_Caption_Height(display::System_Metric(display::SM_CYCAPTION) - 1);
    search_pane_->Set_Caption_Visible(true);
    search_pane_->Set_Close_Button_Visible(true);
    // The search pane holds a results pane whose content is the search box; both are built by
    // their templates' builders.
    search_results_ = new app_script::TVLDR_Control(search_pane_);
    search_results_->setObjectName("Search_Results_Pane");
    search_box_ = new TSearch_Box(search_results_);
    search_box_->Search_Control()->Set_Search_Hit_Layout(true);
    search_results_->Set_Active_Child(search_box_);
    search_pane_->Set_Active_Child(search_results_);
    Build_Search_Pane(search_pane_);
    Build_Search_Results_Pane(search_results_, search_box_);
    search_box_->Search_Control()->Set_Search_Hit_List(new app_core::TSearch_Hit_List());
    search_box_->On_Child_Command = [this](int32_t code) {
      if (code == TSearch_Box::CLICK) Dispatch_Selected_Hit();
      if (code == TSearch_Box::OPEN && search_target_) {
        Dispatch_Selected_Hit();
        app_core::Set_Focus_Destination(search_target_);
      }
      // The right button asks the results pane's template for its properties menu.
      if (code == TSearch_Box::MENU && search_results_) {
        app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(search_box_->Search_Control());
        if (app_script::Has_Registered_Executor(SEARCH_RESULTS_CATEGORY))
          app_script::Execute_Script(SEARCH_RESULTS_CATEGORY, app_script::Script_Properties, search_results_, cell);
        else
          search_results_->Send_Properties(cell);
      }
    };
    search_box_->On_Escape = [this] {
      if (search_target_) app_core::Set_Focus_Destination(search_target_);
    };
  }
  search_opened_ = true;
  app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, SCRIPT_SEARCH_PANE}, true);
  app_core::Set_Command_Checked({app_script::GLOBAL_CATEGORY, SCRIPT_SEARCH_PANE}, true);
  const int32_t edge = margin();
  const int32_t height = std::max(LEAST_SEARCH_PANE_HEIGHT, root_->height() * SEARCH_PANE_SHARE / 100);
  root_->Add_Constraint(search_pane_, display::Edge_Top, edge, display::Edge_Top, nullptr);
  root_->Add_Constraint(search_pane_, display::Edge_Left, edge, display::Edge_Left, nullptr);
  root_->Add_Constraint(search_pane_, display::Edge_Right, -edge, display::Edge_Right, nullptr);
  root_->Add_Constraint(search_pane_, display::Edge_Bottom, edge + height, display::Edge_Top, nullptr);
  root_->Remove_Constraint(content_, display::Edge_Top);
  root_->Add_Constraint(content_, display::Edge_Top, edge, display::Edge_Bottom, search_pane_);
  search_box_->show();
  search_results_->show();
  search_pane_->show();
  root_->Renew_Constraints();
  app_core::Unlock_Pane_Updates(root_);
  // The places are logged once the layout has run, and again whenever a paint finds them moved
  // (a toolbar docked later shifts the whole window's content).
  if (!place_log_) {
    place_log_ = new TSearch_Place_Log(*search_pane_, *search_box_->Search_Control(), serial_);
    search_box_->Search_Control()->installEventFilter(place_log_);
  }
  place_log_->Forget();
  QTimer::singleShot(0, place_log_, [log = QPointer<TSearch_Place_Log>(place_log_)] {
    if (log) log->Log_If_Moved();
  });
}

void TVLDR_Window::Hide_Search_Pane() {
  if (!Is_Search_Pane_Visible()) return;
  search_pane_->hide();
  root_->Remove_Constraint(content_, display::Edge_Top);
  root_->Add_Constraint(content_, display::Edge_Top, 0, display::Edge_Top, nullptr);
  root_->Renew_Constraints();
  log_search_pane(serial_, "hidden");
}

void TVLDR_Window::Toggle_Search_Pane() {
  if (Is_Search_Pane_Visible())
    Hide_Search_Pane();
  else
    Show_Search_Pane();
}

void TVLDR_Window::Set_Search_Hits(app_core::TSearch_Hit_List* list, const std::string& caption) {
  if (!search_box_) Show_Search_Pane();
  if (!search_box_) return;
  TSearch_Control& control = *search_box_->Search_Control();
  if (!list || list != control.Hit_List()) {
    control.Set_Search_Hit_List(list ? list : new app_core::TSearch_Hit_List());
    first_pending_ = true;
    if (TSearch_Results_Data* data = Search_Results_Data(search_results_)) data->First_Pending = true;
  }
  Set_Search_Caption(caption);
  search_box_->Layout_Header();
}

void TVLDR_Window::Set_Search_Caption(const std::string& text) {
  if (!search_pane_) return;
  const std::string caption = text.empty() ? foundation::Msg_NO_SEARCH_RESULTS_389() : text;
  search_pane_->Set_Caption_Text(caption);
  // The message log (Windows) names what the window shows: its search caption and the references
  // of the first hits, separated by "; ".
  std::string hits;
  TSearch_Control& list = *search_box_->Search_Control();
  for (int32_t i = 0; i < list.Count() && i < LOGGED_HITS; ++i) hits += (i ? "; " : "") + list.Search_Hit_Text(i);
  foundation::Log_Message("Document window " + std::to_string(serial_) + " search caption \"" + caption + "\" hits: " + hits,
                          foundation::LOG_Windows);
  foundation::Log_Outdent();
}

void TVLDR_Window::Link_Search_Target(app_script::TVLDR_Control* pane) { search_target_ = pane; }

void TVLDR_Window::Search_Find_Next() {
  if (!search_box_) return;
  TSearch_Control& list = *search_box_->Search_Control();
  if (list.Count() == 0) return;
  const int32_t next = first_pending_ && list.ItemIndex() < 0 ? 0
                       : first_pending_                        ? list.ItemIndex()
                                                               : std::min(list.ItemIndex() + 1, list.Count() - 1);
  first_pending_ = false;
  list.SetItemIndex(next);
  Dispatch_Selected_Hit();
}

void TVLDR_Window::Dispatch_Selected_Hit() {
  if (!search_box_) return;
  TSearch_Control& list = *search_box_->Search_Control();
  if (list.ItemIndex() < 0) return;
  // Find Next follows: the last hit has none after it.
  app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, SCRIPT_FIND_NEXT}, list.ItemIndex() < list.Count() - 1);
  if (!search_target_) return;
  // The linked pane takes the hit as its template follows a dispatch (a Bible pane shows the
  // verse, rewrites its caption and passes the dispatch on), focused or not.
  app_script::TDispatch d;
  Make_Search_Hit_Dispatch(search_results_, list, d);
  search_target_->Send_Dispatcher(d.Source, d.Work, d.Paragraph, d.Reference, d.Text, d.Offset, d.Key, d.Link_Kind,
                                  d.Kind);
}

TVLDR_Window* Show_Hits_In_Window_Search_Pane(app_script::TVLDR_Control& pane, app_core::TSearch_Hit_List* hits,
                                              const std::string& caption) {
  TVLDR_Window* window = Document_Window_Around(&pane);
  if (!window) return nullptr;
  window->Link_Search_Target(&pane);
  window->Show_Search_Pane();
  window->Set_Search_Hits(hits, caption);
  return window;
}

}  // namespace app_shell
