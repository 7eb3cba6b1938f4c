/*
 * Implements the window that shows a work: a root pane fills it, a content pane sits inside by
 * constraints, and a choice pane, an information panel and a popup area are made when first
 * needed. Focus and activation changes feed the current window and the focus memory, which the
 * choice pane and information panel use to give the focus back. Child controls report through
 * program messages handled in event, which drops pointers to destroyed parts. Closing asks the
 * panes first, and the layout is written and read back in one fixed order.
 */
#include "app_shell/document_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "app_core/command_state.h"
#include "app_core/current_pane.h"
#include "app_core/pane_freeze.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_core/open_reference_work.h"
#include "app_display/layout.h"
#include "app_display/resizable_panel.h"
#include "app_panes/popup_panel.h"
#include "app_script/control_retirement.h"
#include "app_script/command_names.h"
#include "app_script/execute_script.h"
#include "app_display/program_message_delivery.h"
#include "app_display/program_messages.h"
#include "app_script/script_class.h"
#include "app_shell/info_panel.h"
#include "app_shell/main_form.h"
#include "app_shell/virtual_list_box.h"
#include "app_shell/window_list.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/utility_numbers.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

// Holds plain pointers to the document windows, so the destructor has to take its window out.
std::vector<TVLDR_Window*>& all_windows() {
  static std::vector<TVLDR_Window*> windows;
  return windows;
}

// The guarded pointer turns null by itself when its window is destroyed.
QPointer<TVLDR_Window>& current_window() {
  static QPointer<TVLDR_Window> window;
  return window;
}

// Every document window notes the pane the keyboard focus enters in it (the innermost pane at or
// above the focused control, not the root pane): the first such pane becomes its main pane.
void follow_focus() {
  static bool following = false;
  auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
  // The connection is made once for the whole program. Without an application object the flag
  // stays false, so a later window tries again.
  if (following || !application) return;
  following = true;
  QObject::connect(application, &QApplication::focusChanged, application, [](QWidget*, QWidget* now) {
    TVLDR_Window* window = Document_Window_Around(now);
    if (!window || window->Destroying() || window->Serial() == 0) return;
    for (QWidget* up = now; up && up != window; up = up->parentWidget())
      if (auto* pane = dynamic_cast<app_script::TVLDR_Control*>(up)) {
        if (pane != &window->Root_Pane()) window->Note_Focused_Control(pane);
        return;
      }
  });
}

// Global command 56 (Script_Toggle_Info).
constexpr int32_t kScript_Toggle_Info = 56;
// The choice list's child commands: a click, and a double click or Enter.
constexpr int32_t kChoice_Click = 0xFFFE, kChoice_Accept = 0xFFFD;
// The program messages the window answers itself, by index.
constexpr int32_t kMessage_Key_Down = 5, kMessage_Enter = 20, kMessage_Destroyed = 23,
                  kMessage_Child_Size_Change_Notice = 29;
// The width of an editor's border, twice in the choice pane's height.
constexpr int32_t kEditor_Border = 2;

// The position is compared with the size before the subtraction, which would otherwise wrap round
// to a huge number. The position advances only on success.
bool read_count(const std::string& stream, size_t& at, int32_t& count) {
  if (at > stream.size() || stream.size() - at < 4) return false;
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(stream[at + size_t(i)]);
  count = int32_t(v);
  at += 4;
  return true;
}

// A record's fields and its pane, applied once the whole stream has been read.
struct Tread_pane {
  app_script::TVLDR_Control* pane;
  app_script::TPane_Layout_Record record;
};

void give_record(app_script::TVLDR_Control& pane, const app_script::TPane_Layout_Record& record) {
  pane.Data_Kind = uint8_t(record.Data_Kind);
  pane.Stored_Key = record.Key;
  pane.Category_Index = record.Category;
  pane.Layout_Text = record.Layout_Text;
  pane.Reference_Text = record.Reference_Text;
}

template <typename F>
auto preference(F read, decltype(read(app_core::Preferences())) otherwise) {
  try {
    // Only EPreferences leads to the fallback value; any other exception passes on to the caller.
    return read(app_core::Preferences());
  } catch (const app_core::EPreferences&) {
    return otherwise;
  }
}

bool lies_in(const QWidget* control, const QWidget* container) {
  // isAncestorOf does not count a widget as its own ancestor, hence the separate comparison.
  return control && container && (control == container || container->isAncestorOf(control));
}

}  // namespace

const std::vector<TVLDR_Window*>& All_Document_Windows() { return all_windows(); }

TVLDR_Window* Current_Window() { return current_window().data(); }

TVLDR_Window* Document_Window_Around(QWidget* control) {
  for (QWidget* w = control; w; w = w->parentWidget())
    if (auto* window = dynamic_cast<TVLDR_Window*>(w)) return window;
  return nullptr;
}

// Makes a plain window with just a root pane. It enters the window list but not the list of
// document windows, and the destructor takes the matching short way out.
TVLDR_Window::TVLDR_Window(QWidget* parent) : QWidget(parent), root_(new app_script::TVLDR_Control(this)) {
  resize(640, 480);
  root_->setGeometry(rect());
  root_->show();
  Window_List().Add(root_);
}

TVLDR_Window::TVLDR_Window(QWidget* owner, int32_t work)
    : QWidget(owner), root_(nullptr), work_(work), document_(true) {
  Last_Used = uint32_t(Program_Tick_Count());
  serial_ = foundation::utility::Next_Serial_Number();
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Loading_200()));
  resize(640, 480);
  root_ = app_script::TVLDR_Control::Create_For_Work(this, false, false, work);
  root_->setObjectName("Root_Pane");
  // The window list names the window by its root pane.
  Window_List().Add(root_);
  all_windows().push_back(this);
  root_->setGeometry(rect());
  root_->show();
  content_ = app_script::TVLDR_Control::Create_For_Work(root_, false, false, work);
  content_->setObjectName("Content_Pane");
  content_->hide();
  tie_content();
  // Called by each document window, though only the first successful call connects anything.
  follow_focus();
}

void TVLDR_Window::tie_content() {
  // The margin is negated on the right and bottom so that it points inwards: a margin of 4 insets
  // the content by 4 on all sides. A null target stands for the root pane itself, and unreadable
  // preferences give no margin.
  const int32_t margin = preference([](app_core::TPreferences& p) { return p.Margin_Size; }, 0);
  root_->Add_Constraint(content_, display::Edge_Top, margin, display::Edge_Top, nullptr);
  root_->Add_Constraint(content_, display::Edge_Left, margin, display::Edge_Left, nullptr);
  root_->Add_Constraint(content_, display::Edge_Right, -margin, display::Edge_Right, nullptr);
  root_->Add_Constraint(content_, display::Edge_Bottom, -margin, display::Edge_Bottom, nullptr);
}

// Hands the content over without a parent, so the caller owns it from then on. The root pane's
// constraints go first, as they would otherwise still refer to a pane that has left. Returns null
// if there is no content.
app_script::TVLDR_Control* TVLDR_Window::Release_Content() {
  if (!document_ || !content_) return nullptr;
  app_script::TVLDR_Control* pane = content_;
  for (int32_t edge : {display::Edge_Top, display::Edge_Left, display::Edge_Right, display::Edge_Bottom})
    root_->Remove_Constraint(pane, edge);
  content_ = nullptr;
  pane->setParent(nullptr);
  return pane;
}

// Takes over the pane by making the root its parent. The former content is discarded first, so the
// pane passed in must not be the present content.
void TVLDR_Window::Adopt_Content(app_script::TVLDR_Control* pane) {
  if (!document_ || !pane) return;
  if (app_script::TVLDR_Control* old = Release_Content()) app_script::TScript_Control::Discard_Control(old);
  content_ = pane;
  pane->setParent(root_);
  tie_content();
  // Qt hides a widget when its parent changes, so the pane has to be shown again.
  pane->show();
  root_->Realign();
}

TVLDR_Window::~TVLDR_Window() {
  if (!document_) {
    Window_List().Remove(root_);
    return;
  }
  if (current_window() == this) current_window() = nullptr;
  // Set before the panes are deleted, because their going can move the focus or activation;
  // follow_focus and Note_Current_Window ignore the window from here on.
  destroying_ = true;
  Window_List().Remove(root_);
  auto& windows = all_windows();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
  // The panes go while the window is still whole.
  delete root_;
  root_ = nullptr;
  content_ = nullptr;
}

void TVLDR_Window::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The root pane is null until the document constructor has made it, and again once the
  // destructor has deleted it.
  if (root_) root_->setGeometry(0, 0, event->size().width(), event->size().height());
  Place_Popup_Holder();
}

void TVLDR_Window::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // This event comes both when the window gains and when it loses activation; only the gain
  // counts.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Note_Current_Window();
}

// Program messages are answered here for document windows alone; other events, and all those of a
// plain window, go to the base class.
bool TVLDR_Window::event(QEvent* event) {
  auto* message = document_ ? dynamic_cast<display::TProgram_Message_Event*>(event) : nullptr;
  if (!message) return QWidget::event(event);
  // The parameter is a widget only for some messages, and a destroyed control must not be used any
  // more. So the pointer is only compared with known members, never followed.
  const auto* control = reinterpret_cast<const QWidget*>(message->Parameter);
  switch (message->Index) {
    case kMessage_Key_Down:
      message->Result = display::Perform_Program_Message(Main_Form(), message->Index, message->Word, message->Parameter);
      break;
    case kMessage_Enter: Note_Current_Window(); break;
    case kMessage_Destroyed:
      if (!control) break;
      // The list lives inside the pane, so both pointers are dropped together, and the next
      // Show_Choices builds the pair anew.
      if (control == choice_pane_ || control == choice_list_) {
        choice_pane_ = nullptr;
        choice_list_ = nullptr;
        choice_owner_ = nullptr;
      }
      if (control == choice_owner_) choice_owner_ = nullptr;
      if (control == info_panel_ || control == info_companion_) {
        info_panel_ = nullptr;
        info_companion_ = nullptr;
      }
      if (control == info_owner_) info_owner_ = nullptr;
      if (control == Last_Focused_Pane) Last_Focused_Pane = nullptr;
      break;
    case kMessage_Child_Size_Change_Notice:
      // The choice pane's height is limited by its owner's, so a change of the owner's size calls
      // for a new fit, but only while the choice pane is shown.
      if (choice_pane_ && choice_owner_ && control == choice_owner_ && choice_pane_->isVisibleTo(&Layout_Pane()))
        Fit_Choice_Pane(choice_owner_);
      break;
    default:
      // A broadcast is handed on to the direct child widgets only; other unknown messages end
      // here.
      if (display::Is_Broadcast_Message(message->Index))
        for (QObject* child : children())
          if (auto* widget = qobject_cast<QWidget*>(child))
            display::Perform_Program_Message(widget, message->Index, message->Word, message->Parameter);
      break;
  }
  return true;
}

void TVLDR_Window::Set_Window_Caption(const std::string& text) {
  const QString title = platform::ui::toolkit_text(text);
  // An unchanged caption returns early, which also keeps repeated settings out of the log.
  if (windowTitle() == title) return;
  setWindowTitle(title);
  if (!document_) return;
  foundation::Log_Message("Document window " + std::to_string(serial_) + " caption \"" + text + "\"",
                          foundation::LOG_Windows);
  foundation::Log_Outdent();
}

void TVLDR_Window::Note_Current_Window() {
  if (destroying_ || !document_) return;
  current_window() = this;
}

// The main pane is set once and then kept, while the focus memory follows each call. Controls in
// the popup panel are left out of the memory, so the focus can return to the document afterwards.
void TVLDR_Window::Note_Focused_Control(QWidget* control) {
  if (!Main_Pane) Main_Pane = control;
  if (!Is_In_Popup_Panel(control)) Focus_Memory = control;
}

void TVLDR_Window::Mark_Window_Kind(int32_t kind) {
  // A kind outside the table is ignored here and reads as false in Holds_Window_Kind.
  if (kind >= 0 && kind < int32_t(Kinds.size())) Kinds[size_t(kind)] = true;
}

bool TVLDR_Window::Holds_Window_Kind(int32_t kind) const {
  return kind >= 0 && kind < int32_t(Kinds.size()) && Kinds[size_t(kind)];
}

// ---- Closing ----

bool TVLDR_Window::Form_Close_Query() {
  // The root pane first; a part asked later never overturns a refusal.
  auto asks = [](app_script::TVLDR_Control* pane) {
    // The pane answers through its Close_Action, and anything but caFree is a refusal.
    pane->Send_Close_Window();
    return pane->Close_Action == app_script::caFree;
  };
  // The first refusal ends the questions, so the panes after it are not asked at all.
  if (!asks(root_)) return false;
  // The popup panel and the search pane are asked here once a window has them.
  if (popup_panel_ && !asks(popup_panel_)) return false;
  if (choice_pane_ && !asks(choice_pane_)) return false;
  return true;
}

void TVLDR_Window::closeEvent(QCloseEvent* event) {
  // A window that has already agreed to close accepts further close events at once, without asking
  // its panes or calling Window_Closed a second time.
  if (closed_) {
    event->accept();
    return;
  }
  if (document_ && !Form_Close_Query()) {
    event->ignore();
    return;
  }
  closed_ = true;
  event->accept();
  if (!document_) return;
  // A top-level window or a tab's window goes now; an MDI child goes with the sub-window that
  // carries it.
  if (isWindow() || !(parentWidget() && parentWidget()->inherits("QMdiSubWindow"))) setAttribute(Qt::WA_DeleteOnClose);
  if (Window_Closed) Window_Closed(*this);
}

// ---- The choice pane ----

app_script::TVLDR_Control* TVLDR_Window::Show_Choices(std::vector<std::string> strings) {
  // The pane and its list are built on first use and kept hidden afterwards; later calls only
  // replace the strings. Showing them is left to Fit_Choice_Pane.
  if (!choice_pane_) {
    app_script::TVLDR_Control& parent = Layout_Pane();
    choice_pane_ = app_script::TVLDR_Control::Create_For_Work(&parent, true, true, -1);
    choice_pane_->setObjectName("Choice_Pane");
    choice_pane_->hide();
    choice_pane_->Set_Caption_Visible(true);
    choice_pane_->Set_Close_Button_Visible(true);
    choice_list_ = new TVLDR_VirtualListBox(choice_pane_);
    // The list stores no strings but asks for them by index. An index outside choices_ gives an
    // empty string, which covers a request made while the count and the strings differ.
    choice_list_->Set_OnGetString([this](QObject*, int32_t index, std::string& text) {
      text = index >= 0 && size_t(index) < choices_.size() ? choices_[size_t(index)] : std::string();
    });
    auto command = [this](int32_t code) {
      choice_pane_->Child_Command(code, choice_list_);
    };
    choice_list_->OnClick = [this, command](QObject*) {
      // An index of -1 means that no row is selected, so a click on empty space sends no command.
      if (choice_list_->ItemIndex() != -1) command(kChoice_Click);
    };
    choice_list_->On_Escape = [this](QObject*) {
      // Gives back the focus memory that Fit_Choice_Pane put aside when the pane appeared.
      Focus_Memory = Saved_Focus;
      Saved_Focus = nullptr;
      choice_pane_->hide();
    };
    choice_pane_->Insert_Content(choice_list_);
    choice_owner_ = root_;
  }
  // The strings are replaced before the count is set, so that a row asked for by the list is
  // already the new one.
  choices_ = std::move(strings);
  choice_list_->Set_Count(int32_t(choices_.size()));
  choice_list_->update();
  return choice_pane_;
}

void TVLDR_Window::Place_Choice_Pane(app_script::TVLDR_Control* pane) {
  if (!choice_pane_ || !pane) return;
  app_script::TVLDR_Control& parent = Layout_Pane();
  // The constraints to the former owner go first; left in place, they would compete with the new
  // ones.
  parent.Remove_Constraint(choice_pane_, display::Edge_Right);
  parent.Remove_Constraint(choice_pane_, display::Edge_Y_Center);
  if (pane != &parent) {
    parent.Add_Constraint(choice_pane_, display::Edge_Right, 0, display::Edge_Right, pane);
    parent.Add_Constraint(choice_pane_, display::Edge_Y_Center, 0, display::Edge_Y_Center, pane);
  } else {
    // The parent cannot be named as a sibling target, so null stands for the container itself.
    parent.Add_Constraint(choice_pane_, display::Edge_Right, 0, display::Edge_Right, nullptr);
    parent.Add_Constraint(choice_pane_, display::Edge_Y_Center, 0, display::Edge_Y_Center, nullptr);
  }
  choice_owner_ = pane;
  Fit_Choice_Pane(pane);
}

// Makes the pane as high as its rows need, but no higher than its owner's content. Five rows of 16
// with a frame of 20 want 80 + 20 + 4 = 104; an owner with 90 to offer limits that to 90.
void TVLDR_Window::Fit_Choice_Pane(app_script::TVLDR_Control* pane) {
  if (!choice_pane_ || !pane) return;
  app_script::TVLDR_Control& parent = Layout_Pane();
  // What the pane loses to its caption and frame, measured as the difference between its full
  // height and its usable height.
  const int32_t frame = choice_pane_->height() - choice_pane_->Client_Height_Below_Caption();
  const int32_t wanted = int32_t(choices_.size()) * choice_list_->ItemHeight() + frame + 2 * kEditor_Border;
  const int32_t owner_content = pane->Client_Height_Below_Caption();
  choice_pane_->resize(choice_pane_->width(), std::max(0, std::min(wanted, owner_content)));
  // The focus is saved only when the pane is about to appear. On a refit the memory already names
  // the choice pane, and saving again would lose the real place to return to.
  if (!choice_pane_->isVisibleTo(&parent)) {
    Saved_Focus = Focus_Memory;
    Note_Focused_Control(choice_pane_);
  }
  choice_pane_->show();
  parent.Renew_Constraints();
  // The pane never covers its owner's caption.
  if (pane->Caption_Visible()) {
    const int32_t caption_bottom =
        pane == &parent ? pane->Caption_Height() : pane->mapTo(&parent, QPoint(0, pane->Caption_Height())).y();
    if (choice_pane_->y() < caption_bottom) {
      // The centring constraint has to go before the move, or renewing the constraints would pull
      // the pane back over the caption. The one on the right edge stays. With the caption ending
      // at 24, a pane at 10 moves down to 24.
      parent.Remove_Constraint(choice_pane_, display::Edge_Y_Center);
      choice_pane_->move(choice_pane_->x(), caption_bottom);
      parent.Renew_Constraints();
    }
  }
  choice_pane_->raise();
}

void TVLDR_Window::Hide_Choice_Pane(app_script::TVLDR_Control* pane) {
  // A pane that is already hidden must not touch the focus memory, since Saved_Focus has been
  // given back and is null.
  if (!choice_pane_ || !choice_pane_->isVisibleTo(&Layout_Pane())) return;
  // A null argument hides the pane whoever owns it; any other pane can hide it only as its owner.
  if (pane && pane != choice_owner_) return;
  Focus_Memory = Saved_Focus;
  Saved_Focus = nullptr;
  choice_pane_->hide();
}

QWidget* TVLDR_Window::Shown_Choice_Pane() const {
  return choice_pane_ && choice_pane_->isVisibleTo(&Layout_Pane()) ? choice_pane_ : nullptr;
}

void TVLDR_Window::Hide_Choice_Pane_For(QWidget* pane) {
  auto* control = dynamic_cast<app_script::TVLDR_Control*>(pane);
  // A widget of another class is turned away here. Passed on as the null the cast gives, it would
  // hide the pane for any owner.
  if (pane && !control) return;
  Hide_Choice_Pane(control);
}

void TVLDR_Window::Choose_Choice_End(bool first) {
  if (!choice_list_ || choices_.empty()) return;
  // Selects the first or last row and then sends the same command as a double click or Enter. With
  // 7 choices the last index is 6.
  choice_list_->SetItemIndex(first ? 0 : int32_t(choices_.size()) - 1);
  choice_pane_->Child_Command(kChoice_Accept, choice_list_);
}

// ---- The information panel ----

void TVLDR_Window::Attach_Info_Panel(app_script::TVLDR_Control* pane) {
  // Moves the panel and its companion to another pane, or makes them on first use; a null pane
  // deletes both. The two are made and deleted together, so testing the panel is enough.
  if (!app_core::Classic_UI || Is_In_Popup_Panel(pane)) return;
  info_owner_ = pane;
  if (!pane) {
    delete info_panel_;
    delete info_companion_;
    info_panel_ = nullptr;
    info_companion_ = nullptr;
    return;
  }
  if (info_panel_) {
    info_panel_->setParent(pane);
    info_companion_->setParent(pane);
  } else {
    info_panel_ = new TInfo_Panel(pane);
    info_panel_->setObjectName("Info_Panel");
    info_companion_ = new app_script::TVLDR_Control(pane);
    info_companion_->setObjectName("Info_Companion");
  }
  info_panel_->setVisible(preference([](app_core::TPreferences& p) { return p.Show_Info_Panels; }, false));
  // The companion is raised first, so the panel ends up on top of it.
  info_companion_->raise();
  info_panel_->raise();
}

void TVLDR_Window::Show_Info_Panel(bool show) {
  if (!app_core::Classic_UI || !info_panel_) return;
  // The preference outranks the request: with it off, the panel can only be hidden.
  if (!preference([](app_core::TPreferences& p) { return p.Show_Info_Panels; }, false)) show = false;
  app_core::Lock_Pane_Updates(this);
  // Visibility is asked relative to the parent, so the answer also holds while the window itself
  // is not shown.
  if (info_panel_->isVisibleTo(info_panel_->parentWidget()) != show) {
    // Noted before the change, since showing or hiding a widget can move the focus.
    QWidget* focused = QApplication::focusWidget();
    info_panel_->setVisible(show);
    // While windows are being opened the focus is left where it is.
    if (!show && info_owner_ && app_core::Opening_Window_Count() == 0) {
      info_owner_->setFocus();
    } else if (show && lies_in(focused, info_owner_)) {
      if (Focus_Memory) Focus_Memory->setFocus();
    }
  }
  app_core::Unlock_Pane_Updates(this);
  // The command's check mark follows what is really visible, not what was asked for, as the
  // preference may have overruled the request.
  const bool visible = Info_Panel_Visible();
  app_core::Set_Command_Checked({-1, kScript_Toggle_Info}, visible);
  app_core::Set_Command_Enabled({-1, kScript_Toggle_Info}, true);
}

QWidget* TVLDR_Window::Info_Panel_Widget() const { return info_panel_; }

bool TVLDR_Window::Info_Panel_Visible() const {
  return app_core::Classic_UI && info_panel_ && info_panel_->isVisibleTo(info_panel_->parentWidget());
}

// ---- The popup area ----

namespace {

// Global command Script_Popup: the popup area's toggle.
constexpr int32_t kScript_Popup = 191;

// Accepts 1 to 100; 0, a negative value or 150 gives the fallback.
int32_t percent_or(int32_t value, int32_t fallback) { return value > 0 && value <= 100 ? value : fallback; }

}  // namespace

// Keeps the holder in the window's lower right corner, sized as a share of the window. In a window
// of 800x600 with 50 and 40 percent it is 400x240 at 400,360. The minimum of 1 keeps a tiny window
// from giving an empty rectangle.
void TVLDR_Window::Place_Popup_Holder() {
  if (!popup_holder_) return;
  const app_core::TPreferences& preferences = app_core::Preferences();
  const int32_t w = std::max(1, width() * percent_or(preferences.Popup_Width, 50) / 100);
  const int32_t h = std::max(1, height() * percent_or(preferences.Popup_Height, 40) / 100);
  popup_holder_->setGeometry(width() - w, height() - h, w, h);
}

// Builds the popup area on first use, then makes a new pane for each request. The command's script
// runs with a record that names this pane as its target and may put another in its place. The pane
// that results gets the focus, the panel gets Script_Open with the same record, and the pane is
// returned.
app_script::TVLDR_Control* TVLDR_Window::Open_In_Popup_Panel(int32_t command, const app_core::TOpen_Request& request,
                                                             int32_t value) {
  (void)value;
  if (!popup_holder_) {
    auto* holder = new display::TResizable_Panel(root_);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(holder->Frame_Size(), holder->Frame_Size(), holder->Frame_Size(), holder->Frame_Size());
    popup_panel_ = new app_panes::TPopup_Panel(nullptr);
    popup_panel_->setParent(holder);
    layout->addWidget(popup_panel_);
    popup_panel_->Build_Panel();
    popup_panel_->On_Close_Area = [this](app_panes::TPopup_Panel&) { Close_Popup_Panel(); };
    popup_holder_ = holder;
    // Must follow the assignment of popup_holder_, because Place_Popup_Holder does nothing while
    // that is null. Later sizes come through resizeEvent.
    Place_Popup_Holder();
    app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, kScript_Popup}, true);
    app_core::Set_Command_Checked({app_script::GLOBAL_CATEGORY, kScript_Popup}, true);
  }
  app_script::TVLDR_Control* pane = app_script::TVLDR_Control::Create_For_Work(popup_panel_, false, true, request.Work);
  if (request.Work >= 0) pane->Set_Pane_Reference_Work(request.Work);
  app_script::TScript_Open_Record record;
  record.Reference_Work = request.Work;
  record.Category = request.Category;
  record.Data_Kind = request.Kind;
  record.Key = request.Key;
  record.Text = request.Key_Text;
  record.Target = pane;
  // The cell carries the address of a local record, so it is valid only during the calls made
  // here.
  app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
  app_script::Execute_Script(app_script::GLOBAL_CATEGORY, command, nullptr, cell);
  // If the script leaves a target that is no pane, the one made above is used.
  auto* built = dynamic_cast<app_script::TVLDR_Control*>(record.Target);
  if (!built) built = pane;
  app_script::Set_Focus_Destination(built);
  record.Target = built;
  popup_panel_->Send_Command(app_script::Script_Open, cell);
  popup_holder_->show();
  popup_holder_->raise();
  return built;
}

bool TVLDR_Window::Is_In_Popup_Panel(const QWidget* control) const {
  return popup_holder_ && control && (control == popup_holder_ || popup_holder_->isAncestorOf(control));
}

void TVLDR_Window::Close_Popup_Panel() {
  if (!popup_holder_) {
    const std::string text = "Attempting to delete a non-existant morphable pane";
    if (TVLDR_Main_Form* form = Main_Form())
      form->Report_Application_Error(text);
    else {
      foundation::Log_Message(foundation::Msg_Application_Error_74() + text, foundation::LOG_Errors);
      foundation::Log_Outdent();
    }
    return;
  }
  // The panel may refuse to close, and then nothing has been changed.
  popup_panel_->Send_Close_Window();
  if (popup_panel_->Close_Action != app_script::caFree) return;
  QWidget* holder = popup_holder_;
  // The members are cleared before the holder is retired, so that resizing and Is_In_Popup_Panel
  // no longer see it. The call can come from the panel's own On_Close_Area, so the holder is not
  // deleted on the spot.
  popup_holder_ = nullptr;
  popup_panel_ = nullptr;
  holder->hide();
  app_script::Retire_Control(holder);
}

// ---- The layout stream ----

void TVLDR_Window::Write_Layout(std::string& stream) const {
  // The stream holds the number of child panes, then their records, and the container's own record
  // last. Read_Layout depends on this order. The count goes low byte first, so 3 is written as 03
  // 00 00 00.
  const app_script::TVLDR_Control& pane = Layout_Pane();
  const int32_t count = pane.Child_Pane_Count();
  const uint32_t v = uint32_t(count);
  const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
  stream.append(bytes, 4);
  for (int32_t i = 0; i < count; ++i) pane.Child_Pane(i)->Write_Pane_Layout(stream);
  pane.Write_Pane_Layout(stream);
}

// Works in two passes: the panes are made and their records read first, and the fields and bounds
// are applied only when the whole stream has proved readable. Damage at any point goes through
// fail, which returns false.
bool TVLDR_Window::Read_Layout(const std::string& stream) {
  app_script::TVLDR_Control& holder = Layout_Pane();
  size_t at = 0;
  int32_t count = 0;
  std::vector<Tread_pane> made;
  auto fail = [&] {
    // Deletes the panes made so far, the newest first, so that a damaged stream leaves none of
    // them behind.
    for (auto it = made.rbegin(); it != made.rend(); ++it) delete it->pane;
    foundation::Log_Message("Damaged window layout; default layout kept", foundation::LOG_Errors);
    foundation::Log_Outdent();
    holder.Renew_Constraints();
    return false;
  };
  // A window holds at most a grid of panes; a larger count is damage, never an allocation.
  if (!read_count(stream, at, count) || count < 0 || count > 64) return fail();
  for (int32_t i = 0; i < count; ++i) {
    // The head first: it names the work and template the pane is made for.
    app_script::TPane_Layout_Record head;
    // The head is read through a copy of the position, so the full read below starts again at the
    // same record.
    size_t peek = at;
    if (!app_script::TVLDR_Control::Read_Pane_Layout(stream, peek, 0, head)) return fail();
    // The work must be one of the catalogue's (or none).
    if (head.Work < -1 || head.Work >= app_core::Reference_Work_List().Count()) return fail();
    app_script::TVLDR_Control* pane = holder.Add_Editor_Child(head.Work, "");
    // A base of 0 names no template, and a base the list does not know leaves the pane without a
    // script name instead of failing.
    const int32_t template_index = app_script::Script_Class_List().Find_Base_Code(head.Template_Base);
    if (head.Template_Base != 0 && template_index > 0)
      pane->Set_Script_Name(app_script::Script_Class_List().Get_Item(template_index)->Name);
    // Entered in the list before its record is read, so that fail also deletes a pane whose own
    // record is damaged.
    made.push_back({pane, {}});
    if (!pane->Read_Layout(stream, at, made.back().record)) return fail();
  }
  app_script::TPane_Layout_Record own_record;
  if (!holder.Read_Layout(stream, at, own_record)) return fail();
  // From here on nothing can return false: the children get their fields and bounds first, then
  // the container its own.
  for (Tread_pane& read : made) {
    give_record(*read.pane, read.record);
    read.pane->Apply_Child_Bounds(read.record);
  }
  give_record(holder, own_record);
  holder.Apply_Child_Bounds(own_record);
  return true;
}

}  // namespace app_shell
