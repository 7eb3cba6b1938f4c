// The program's toolbar and tool panel.
#include "app_shell/toolbar.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <sstream>

#include "app_core/button_commands.h"
#include "app_core/preferences.h"
#include "app_display/frame_control.h"
#include "app_display/program_message_delivery.h"
#include "app_shell/speed_button.h"
#include "app_shell/toolbar_editor.h"
#include "foundation/message_accessors.h"
#include "foundation/utility_numbers.h"
#include "platform/ui/windows.h"

namespace app_shell {

namespace {

// Hosts a tree of tool groups in a widget and handles its sizing, drag and drop, saved settings
// and customising mode. Changes mark a toolbar instead of laying it out; one zero timer then lays
// out the marked ones, and a query for a size does it sooner. Relayout copies the margins to the
// root group, shares spare width, places the items and resizes the widget, with guards against the
// resize events this causes. The functions at the end put controls and spacers into groups by path
// or name and mark the toolbar afterwards.
constexpr int32_t kStartToolbarPropertyMode = 0;
constexpr int32_t kEndToolbarPropertyMode = 1;
constexpr int32_t kScriptToolProperties = 271;

// Shared by the toolbars: this one says that some toolbar is waiting, the next that a timer is
// already queued. Which toolbar waits is kept in the toolbar itself.
bool need_repaint_ = false;
bool idle_scheduled_ = false;

std::vector<TVLDR_Toolbar*>& toolbars() {
  static std::vector<TVLDR_Toolbar*> list;
  return list;
}

std::string join_path(const std::string& parent, const std::string& name) {
  // An empty parent means the top level: "" and "b" give "b", while "a" and "b" give "a\b".
  return parent.empty() ? name : parent + "\\" + name;
}

void frame_control(QPainter& painter, const platform::ui::Rect& r, int32_t category, int32_t type_and_state) {
  display::Draw_Frame_Control(painter, QRect(r.left, r.top, r.width(), r.height()), category, type_and_state);
}

// The program message to every child control.
void pass_to_children(QWidget* parent, const display::TProgram_Message_Event& message) {
  // A copy of the list, so that a child may be added or moved while the message is handled without
  // upsetting the loop.
  const QObjectList children = parent->children();
  for (QObject* child : children)
    if (auto* control = qobject_cast<QWidget*>(child)) {
      display::TProgram_Message_Event copy(message.Index, message.Word, message.Parameter);
      QCoreApplication::sendEvent(control, &copy);
    }
}

int32_t spacer_size() {
  const int32_t size = app_core::Preferences().Group_Spacing;
  // add_spacer reads a size of 0 as a request for the toolbar's own spacing, so a preference of 0
  // is passed on as 1.
  return size == 0 ? 1 : size;
}

}  // namespace

bool Toolbars_Need_Repaint() { return need_repaint_; }

void Repaint_Marked_Toolbars() {
  // Both flags are cleared before the work, so a toolbar marked during the pass queues a new
  // timer.
  idle_scheduled_ = false;
  if (!need_repaint_) return;
  need_repaint_ = false;
  const std::vector<TVLDR_Toolbar*> list = toolbars();
  for (TVLDR_Toolbar* toolbar : list)
    if (toolbar->Relayout_Pending()) toolbar->Repaint_Toolbar();
}

TVLDR_Toolbar::TVLDR_Toolbar(QWidget* parent) : QWidget(parent), serial_(foundation::utility::Next_Serial_Number()) {
  root_ = new_root();
  visible_flag_ = !isHidden();
  setAcceptDrops(true);
  toolbars().push_back(this);
}

TVLDR_Toolbar::~TVLDR_Toolbar() {
  auto& list = toolbars();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

TTool_Group_List* TVLDR_Toolbar::new_root() {
  // Earlier roots stay owned by roots_ when a new one takes over, so pointers into the old tree
  // remain valid as long as the toolbar lives.
  TTool_Group_List* root = roots_.emplace_back(std::make_unique<TTool_Group_List>()).get();
  root->Toolbar = this;
  root->Group_Visible = true;
  root->Vertical = vertical_;
  // A replacement root keeps the spacing of the one before; during construction there is none yet.
  if (root_ != nullptr) root->Spacing = root_->Spacing;
  return root;
}

void TVLDR_Toolbar::Set_Accept_A_Drop(bool value) {
  if (value == accept_a_drop_) return;
  accept_a_drop_ = value;
  for (const TTool_Group_List::Item& item : root_->Items())
    if (item.Group != nullptr) item.Group->Accept_Drop = value;
}

void TVLDR_Toolbar::Set_Visible_Flag(bool value) {
  if (value == visible_flag_) return;
  Mark_Toolbar_Relayout();
  // Stored before the resize, because resizeEvent asks Needs_Layout, which reads this flag.
  visible_flag_ = value;
  resize(0, 0);
}

void TVLDR_Toolbar::Mark_Toolbar_Relayout() {
  need_repaint_ = true;
  relayout_pending_ = true;
  // Many changes in a row share one timer, which fires when control returns to the event loop.
  // Without an application object just the flags are set, and the size queries still lay out on
  // demand.
  if (!idle_scheduled_ && QCoreApplication::instance() != nullptr) {
    idle_scheduled_ = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] { Repaint_Marked_Toolbars(); });
  }
}

void TVLDR_Toolbar::Repaint_Toolbar() {
  // Cleared before Relayout, so that a change marked while it runs stays pending.
  relayout_pending_ = false;
  Relayout();
  update();
}

int32_t TVLDR_Toolbar::Content_Height() {
  // A pending layout is done at once, so the caller does not get a size from before the last
  // change.
  if (relayout_pending_) Repaint_Toolbar();
  return root_->Content_Height;
}

int32_t TVLDR_Toolbar::Content_Width() {
  if (relayout_pending_) Repaint_Toolbar();
  return root_->Content_Width;
}

bool TVLDR_Toolbar::Needs_Layout() const {
  // A toolbar whose flag is off, or which sits directly in a toolbar whose flag is off, is not
  // laid out on resizing.
  if (!visible_flag_) return false;
  if (auto* parent = dynamic_cast<const TVLDR_Toolbar*>(parentWidget()); parent != nullptr && !parent->Visible_Flag())
    return false;
  return Auto_Size || root_->Is_Stretchable();
}

void TVLDR_Toolbar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Relayout resizes this widget itself; without these guards that resize would start the next
  // layout.
  if (in_set_bounds_ || in_relayout_) return;
  in_set_bounds_ = true;
  if (Needs_Layout()) Relayout();
  in_set_bounds_ = false;
}

void TVLDR_Toolbar::Relayout() {
  if (in_relayout_) return;
  in_relayout_ = true;
  ++relayout_count_;
  // The margins are fields of the toolbar that may have been changed directly, so the root takes
  // them over at each layout.
  root_->Margin_Left = Margin_Left;
  root_->Margin_Top = Margin_Top;
  root_->Margin_Right = Margin_Right;
  root_->Margin_Bottom = Margin_Bottom;
  if (!root_->Items().empty() && root_->Is_Stretchable()) {
    // The toolbar's width is a result of its layout, so the main window's width is the measure
    // whenever there is one.
    int32_t client = width();
    if (app_core::Has_Command_Shell() && app_core::Command_Shell().Main_Window() != nullptr)
      client = app_core::Command_Shell().Main_Window()->width();
    // Stretch groups count as 0 in the natural width, so the difference is what they may share: a
    // window of 1000 with 640 of fixed content passes 360.
    root_->Distribute(client - root_->Natural_Width());
  }
  // Has to follow Distribute, because it places the controls by the widths set there.
  root_->Layout();
  // The length follows the visible content, while the thickness also allows for hidden groups, so
  // the toolbar stays equally thick when they are shown.
  if (vertical_) resize(root_->Overall_Width, root_->Content_Height);
  else resize(root_->Content_Width, root_->Overall_Height);
  Largest_Width = std::max(Largest_Width, width());
  Largest_Height = std::max(Largest_Height, height());
  if (auto* panel = dynamic_cast<TTool_Panel*>(Enclosing_Tool_Panel(this))) panel->Keep_Client_Size();
  in_relayout_ = false;
}

// A plain toolbar has no customising mode; TTool_Panel supplies its own.
void TVLDR_Toolbar::Set_Customising(bool) {}

void TVLDR_Toolbar::Toolbar_Group(const std::string& parent, const std::string& name) {
  app_shell::Toolbar_Group(this, parent, name);
}

bool TVLDR_Toolbar::Set_Group_Visible(const std::string& parent, const std::string& name, bool visible) {
  if (!root_->Set_Visible_By_Path(join_path(parent, name), visible)) return false;
  Mark_Toolbar_Relayout();
  return true;
}

bool TVLDR_Toolbar::Group_Visible(const std::string& parent, const std::string& name) const {
  const TTool_Group_List* group = Find_Group_Of(parent, name);
  return group != nullptr && group->Group_Visible;
}

void TVLDR_Toolbar::Add_Control(QWidget* control, const std::string& path) { Add_Toolbar_Control(this, control, path); }

void TVLDR_Toolbar::Add_Spacer(const std::string& group, int32_t width) { Add_Toolbar_Spacer(this, group, width); }

QWidget* TVLDR_Toolbar::Find_Button(app_core::TCommand_Id command) {
  return root_->Find_Button_By_Command(command.Category, command.Number);
}

void TVLDR_Toolbar::Set_Margins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // The change in thickness is applied at once and must be worked out before the new margins are
  // stored: a width of 100 with margins 2 and 2 becomes 106 with 5 and 5. The length follows with
  // the marked layout.
  if (vertical_) {
    if (left != Margin_Left || right != Margin_Right)
      resize(std::max(0, width() + (left + right) - (Margin_Left + Margin_Right)), height());
  } else if (top != Margin_Top || bottom != Margin_Bottom) {
    resize(width(), std::max(0, height() + (top + bottom) - (Margin_Top + Margin_Bottom)));
  }
  Margin_Left = left;
  Margin_Top = top;
  Margin_Right = right;
  Margin_Bottom = bottom;
  Mark_Toolbar_Relayout();
}

void TVLDR_Toolbar::Set_Vertical(bool vertical) {
  if (vertical == vertical_) return;
  // Changed before the resizing, since a resize can run Relayout, which chooses its sizes by this
  // flag.
  vertical_ = vertical;
  resize(1, 1);
  root_->Set_Vertical(vertical);
  Relayout();
  resize(root_->Overall_Width, root_->Overall_Height);
}

// Uses the same choice between content and overall size as Relayout does when it resizes the
// toolbar.
int32_t TVLDR_Toolbar::Needed_Width() {
  if (relayout_pending_) Repaint_Toolbar();
  return vertical_ ? root_->Overall_Width : root_->Content_Width;
}

int32_t TVLDR_Toolbar::Needed_Height() {
  if (relayout_pending_) Repaint_Toolbar();
  return vertical_ ? root_->Content_Height : root_->Overall_Height;
}

void TVLDR_Toolbar::Clear() {
  root_->Clear();
  if (app_core::Has_Command_Shell()) {
    // The tree has returned its own controls by now; this catches children that were in no group.
    // The list is copied because returning a control changes it, and nested toolbars stay where
    // they are.
    const QObjectList children = this->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      auto* control = qobject_cast<QWidget*>(*it);
      if (control != nullptr && dynamic_cast<TVLDR_Toolbar*>(control) == nullptr) Return_To_Button_Pool(control);
    }
  }
  Mark_Toolbar_Relayout();
}

bool TVLDR_Toolbar::Set_Group_Stretch(const std::string& parent, const std::string& name, bool value) {
  if (!root_->Set_Stretch_By_Path(join_path(parent, name), value)) return false;
  Mark_Toolbar_Relayout();
  return true;
}

TTool_Group_List* TVLDR_Toolbar::Find_Group(const std::string& path) const { return root_->Find_Group_By_Path(path); }

TTool_Group_List* TVLDR_Toolbar::Find_Group_Of(const std::string& parent, const std::string& name) const {
  return root_->Find_Group_By_Path(join_path(parent, name));
}

// Lists the controls held directly by the group; those of nested groups are left out, and an
// unknown group gives an empty list.
std::vector<QWidget*> TVLDR_Toolbar::Group_Controls(const std::string& parent, const std::string& name) const {
  std::vector<QWidget*> out;
  if (const TTool_Group_List* group = Find_Group_Of(parent, name))
    for (const TTool_Group_List::Item& item : group->Items())
      if (item.Control != nullptr) out.push_back(item.Control.data());
  return out;
}

void TVLDR_Toolbar::Set_Scale(int32_t percent) {
  if (percent == root_->Scale) return;
  root_->Set_Scale(percent);
  Mark_Toolbar_Relayout();
}

bool TVLDR_Toolbar::Drop(QWidget* source, int32_t x, int32_t y) {
  // The toolbar editor's command list hands over the button of its selected entry (nothing when
  // none is selected).
  if (Is_Toolbar_Editor_List(source)) {
    source = Take_Toolbar_Editor_Button(source);
    if (source == nullptr) return false;
  }
  auto* marker = dynamic_cast<TSpacer_Button*>(source);
  if (marker == nullptr && dynamic_cast<TVLDR_Speed_Button*>(source) == nullptr) return false;
  // A tool dragged within this toolbar is first taken out of its old group, so the drop moves it
  // instead of placing it twice.
  if (source->parentWidget() == this) Toolbar_Button_Changed(this, source);
  // Only the position along the toolbar matters, so the other coordinate is set to the middle and
  // a drop near the edge still hits a control.
  if (vertical_) x = width() / 2;
  else y = height() / 2;
  QWidget* target = nullptr;
  const QObjectList children = this->children();
  for (QObject* child : children) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control == nullptr || control == source || control->isHidden() || !control->isEnabled()) continue;
    if (control->geometry().contains(x, y)) {
      target = control;
      break;
    }
  }
  // The drop fell into a gap or on a disabled control: the first child that starts beyond the
  // point becomes the target, and the tool goes in before it.
  if (target == nullptr)
    for (QObject* child : children) {
      auto* control = qobject_cast<QWidget*>(child);
      if (control == nullptr || control == source || control->isHidden()) continue;
      if (vertical_ ? y < control->y() : x < control->x()) {
        target = control;
        break;
      }
    }
  TTool_Group_List* group = target != nullptr ? root_->Group_Of_Control(target) : nullptr;
  if (group != nullptr) {
    // The half of the target that was hit decides the side: for a target at 100 that is 20 wide,
    // 115 inserts after it and 105 before it.
    const bool after = vertical_ ? target->y() + target->height() / 2 < y : target->x() + target->width() / 2 < x;
    Insert_Toolbar_Control(this, source, target, !after, group->Group_Name);
    if (marker != nullptr) {
      // The tree now holds a TSpacer in the marker's place. Switching customising off lays the
      // panel out, which gives the spacer its position, and switching it on again makes new
      // markers from these positions.
      delete marker;
      Set_Customising(false);
      Set_Customising(true);
    }
    return true;
  }
  const std::string name = foundation::Msg_New_730();
  // With no target in a group, the tool goes into a group of this name at the top level. If the
  // name is taken, Toolbar_Group returns that group and the tool joins it.
  app_shell::Toolbar_Group(this, "", name);
  if (marker != nullptr) {
    Add_Toolbar_Spacer(this, name, spacer_size());
    delete marker;
    Set_Customising(false);
    Set_Customising(true);
  } else {
    Add_Toolbar_Control(this, source, name);
  }
  // Enclosing_Tool_Panel returns this toolbar when no panel surrounds it, so the cast succeeds in
  // both cases and something is laid out at once.
  if (auto* panel = dynamic_cast<TVLDR_Toolbar*>(Enclosing_Tool_Panel(this))) panel->Relayout();
  return true;
}

void TVLDR_Toolbar::Right_Button_Up(int32_t x, int32_t y) {
  // Disabled controls count here: a disabled button still shows its tool properties.
  const QObjectList children = this->children();
  for (QObject* child : children) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control == nullptr || control->isHidden() || !control->geometry().contains(x, y)) continue;
    if (auto* button = dynamic_cast<TVLDR_Speed_Button*>(control)) {
      button->Right_Button_Up();
      return;
    }
    // The first visible child under the point settles it; if that is not a program button, the
    // toolbar's own tool properties command is run.
    break;
  }
  app_core::Execute_Button_Command(app_core::TCommand_Id{app_core::GLOBAL_COMMANDS, kScriptToolProperties}, "*", this,
                                   nullptr);
}

void TVLDR_Toolbar::mousePressEvent(QMouseEvent* event) {
  // Returning without the base class leaves the press accepted, so it is not passed to the parent
  // and the release arrives here.
  if (event->button() == Qt::RightButton) return;
  QWidget::mousePressEvent(event);
}

void TVLDR_Toolbar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    const QPoint at = event->position().toPoint();
    Right_Button_Up(at.x(), at.y());
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void TVLDR_Toolbar::childEvent(QChildEvent* event) {
  // A control that leaves the toolbar (dragged onto another, back to the pool) leaves every
  // group of it, nested ones too: a group must not keep room for it or move it where it is now.
  if (event->removed())
    if (auto* control = qobject_cast<QWidget*>(event->child())) {
      root_->Remove_Item(control);
      while (TTool_Group_List* group = root_->Group_Of_Control(control)) group->Remove_Item(control);
    }
  QWidget::childEvent(event);
}

bool TVLDR_Toolbar::event(QEvent* event) {
  if (auto* message = dynamic_cast<display::TProgram_Message_Event*>(event)) {
    // A nested toolbar is a child too and passes the message on in turn, so it reaches controls
    // further down.
    pass_to_children(this, *message);
    return true;
  }
  return QWidget::event(event);
}

namespace {

// A dragged program button or the toolbar editor's command list is taken while the toolbar
// accepts drops; other sources are taken.
bool takes(const TVLDR_Toolbar& toolbar) {
  // The pointer is set only by drags begun in this program, so a drag from elsewhere is refused.
  if (Dragged_Tool().isNull()) return false;
  const QWidget* source = Dragged_Tool().data();
  return (dynamic_cast<const TVLDR_Speed_Button*>(source) == nullptr && !Is_Toolbar_Editor_List(source)) ||
         toolbar.Accept_A_Drop();
}

}  // namespace

void TVLDR_Toolbar::dragEnterEvent(QDragEnterEvent* event) {
  if (takes(*this)) event->acceptProposedAction();
}

void TVLDR_Toolbar::dragMoveEvent(QDragMoveEvent* event) {
  if (takes(*this)) event->acceptProposedAction();
}

void TVLDR_Toolbar::dropEvent(QDropEvent* event) {
  QWidget* source = Dragged_Tool().data();
  // Cleared before Drop, which may delete the dragged marker or replace the editor's list by one
  // of its buttons.
  Dragged_Tool() = nullptr;
  const QPoint at = event->position().toPoint();
  if (source != nullptr && Drop(source, at.x(), at.y())) event->acceptProposedAction();
}

void TVLDR_Toolbar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  platform::ui::DeviceCanvas canvas(painter, frame_control);
  canvas.fill_rect({0, 0, width(), height()}, platform::ui::colour_value(palette().color(QPalette::Window)));
}

// Writes eight integers separated by blanks. Read_Stream_Data relies on exactly this order and
// count, so both must change together.
std::string TVLDR_Toolbar::Stream_Data() const {
  std::ostringstream out;
  out << Largest_Width << ' ' << Largest_Height << ' ' << Margin_Left << ' ' << Margin_Top << ' ' << Margin_Right
      << ' ' << Margin_Bottom << ' ' << New_Group_X << ' ' << New_Group_Y;
  return out.str();
}

bool TVLDR_Toolbar::Read_Stream_Data(const std::string& data) {
  std::istringstream in(data);
  int32_t values[8];
  for (int32_t& value : values)
    if (!(in >> value)) return false;
  std::string rest;
  // More than eight values are refused like fewer. The members are assigned only after this check,
  // so bad data leaves the toolbar unchanged.
  if (in >> rest) return false;
  Largest_Width = values[0];
  Largest_Height = values[1];
  Margin_Left = values[2];
  Margin_Top = values[3];
  Margin_Right = values[4];
  Margin_Bottom = values[5];
  New_Group_X = values[6];
  New_Group_Y = values[7];
  // Reading starts with an empty tree; the groups have to be declared again afterwards.
  root_ = new_root();
  return true;
}

TTool_Panel::TTool_Panel(QWidget* parent) : TVLDR_Toolbar(parent) {
  setAutoFillBackground(true);
}

void TTool_Panel::Set_Vertical(bool vertical) {
  if (vertical == vertical_) return;
  const bool visible = !isHidden();
  // Hidden while it turns, so the intermediate sizes are not shown. The state from before the call
  // is applied last and therefore wins over the flag.
  hide();
  TVLDR_Toolbar::Set_Vertical(vertical);
  setVisible(Visible_Flag());
  setVisible(visible);
  Mark_Toolbar_Relayout();
}

void TTool_Panel::Keep_Client_Size() {
  // The resize below can run Relayout, which calls this method again; the counter stops that inner
  // call.
  if (resize_depth_ > 0) return;
  ++resize_depth_;
  const QRect client = contentsRect();
  if (vertical_ && client.width() < width()) resize(width() + (width() - client.width()), height());
  else if (!vertical_ && client.height() < height() && !Root_Group()->Items().empty())
    resize(width(), height() + (height() - client.height()));
  --resize_depth_;
}

void TTool_Panel::Set_Customising(bool on) {
  // An unchanged value does nothing, which is why callers that want the markers rebuilt switch the
  // mode off and then on.
  if (on == customising_) return;
  customising_ = on;
  if (on) {
    Root_Group()->Enter_Customising();
  } else {
    // The markers leave the panel; one being dropped is freed by the drop, the rest later.
    const QObjectList children = this->children();
    for (QObject* child : children)
      if (auto* marker = dynamic_cast<TSpacer_Button*>(child)) {
        marker->hide();
        marker->setParent(nullptr);
        // Deletion waits for the event loop, since a marker may be the source of a drag whose call
        // is still running.
        marker->deleteLater();
      }
    Root_Group()->Leave_Customising();
  }
  Relayout();
  Keep_Client_Size();
}

void TTool_Panel::Paint(platform::ui::Canvas& canvas) {
  // Layered over the background that paintEvent has already filled; a hidden root group draws no
  // separator lines.
  if (Root_Group()->Group_Visible) Root_Group()->Draw_Spacer_Lines(canvas);
  if (Ctl3D) {
    const int32_t w = width(), h = height();
    // Light lines at the left and top and dark ones at the right and bottom make the panel look
    // raised. The last visible pixel is at w - 1 and h - 1.
    canvas.line({0, h - 1}, {0, 0}, platform::ui::clBtnHighlight);
    canvas.line({0, 0}, {w, 0}, platform::ui::clBtnHighlight);
    canvas.line({w - 1, 0}, {w - 1, h - 1}, platform::ui::cl3DDkShadow);
    canvas.line({w - 1, h - 1}, {0, h - 1}, platform::ui::cl3DDkShadow);
  }
}

void TTool_Panel::paintEvent(QPaintEvent* event) {
  // The base class fills the background, so it has to come first. Its painter is finished on
  // return, as Qt allows one active painter per widget.
  TVLDR_Toolbar::paintEvent(event);
  QPainter painter(this);
  platform::ui::DeviceCanvas canvas(painter, frame_control);
  Paint(canvas);
}

bool TTool_Panel::event(QEvent* event) {
  if (auto* message = dynamic_cast<display::TProgram_Message_Event*>(event)) {
    if (message->Index == kStartToolbarPropertyMode || message->Index == kEndToolbarPropertyMode) {
      // The panel changes its own mode before the children hear of it. Returning here keeps the
      // base class from passing the message on a second time.
      Set_Customising(message->Index == kStartToolbarPropertyMode);
      pass_to_children(this, *message);
      return true;
    }
  }
  return TVLDR_Toolbar::event(event);
}

TTool_Group_List* Toolbar_Group(TVLDR_Toolbar* toolbar, const std::string& parent, const std::string& name) {
  const std::string path = join_path(parent, name);
  // An existing group is returned as it is; the settings below apply to a newly made one.
  if (TTool_Group_List* found = toolbar->Root_Group()->Find_Group_By_Path(path)) return found;
  TTool_Group_List* group = toolbar->Root_Group()->Make_Group_Path(path);
  group->Origin_X = toolbar->New_Group_X;
  group->Origin_Y = toolbar->New_Group_Y;
  group->Content_Height = 0;
  group->Content_Width = 0;
  group->Set_Vertical(toolbar->Vertical());
  group->Spacing = toolbar->Group_Spacing();
  group->Accept_Drop = toolbar->Accept_A_Drop();
  return group;
}

namespace {

// Adding a control grows the root by its margins straight away, before the next Relayout would
// copy them.
void copy_margins(TVLDR_Toolbar* toolbar) {
  TTool_Group_List* root = toolbar->Root_Group();
  root->Margin_Left = toolbar->Margin_Left;
  root->Margin_Top = toolbar->Margin_Top;
  root->Margin_Right = toolbar->Margin_Right;
  root->Margin_Bottom = toolbar->Margin_Bottom;
}

// Replaces the recorded sizes by the present ones, whereas Relayout only lets them grow.
void keep_largest(TVLDR_Toolbar* toolbar) {
  toolbar->Largest_Width = toolbar->Root_Group()->Overall_Width;
  toolbar->Largest_Height = toolbar->Root_Group()->Overall_Height;
}

// Takes over the spacer: it is deleted when the path names no group. A size of 0 stands for the
// toolbar's group spacing.
void add_spacer(TVLDR_Toolbar* toolbar, TSpacer* spacer, const std::string& path, int32_t size) {
  spacer->Width = spacer->Height = size == 0 ? toolbar->Group_Spacing() : size;
  if (!toolbar->Root_Group()->Add(spacer, path)) {
    delete spacer;
    return;
  }
  keep_largest(toolbar);
  toolbar->Mark_Toolbar_Relayout();
}

}  // namespace

void Add_Toolbar_Control(TVLDR_Toolbar* toolbar, QWidget* control, const std::string& path) {
  if (control == nullptr) return;
  // The button remembers the first path it was added under; a later addition does not overwrite
  // it, but Insert_Toolbar_Control does.
  if (auto* button = dynamic_cast<TVLDR_Speed_Button*>(control); button != nullptr && button->Toolbar_Group_Name.empty())
    button->Toolbar_Group_Name = path;
  copy_margins(toolbar);
  TTool_Group_List* root = toolbar->Root_Group();
  if (root->Add(control, path)) {
    keep_largest(toolbar);
  } else {
    // A path with "\\" names one group exactly; a plain name is looked for anywhere in the tree
    // and, when no group has it, made at the top level, so that a command set-up may place a
    // control before declaring its group.
    if (path.find('\\') != std::string::npos) return;
    TTool_Group_List* group = root->Find_Group_By_Name(path);
    if (group == nullptr) group = app_shell::Toolbar_Group(toolbar, "", path);
    group->Add(control);
    keep_largest(toolbar);
  }
  // A hidden control does not ask for a layout, so nothing is queued for it here.
  if (!control->isHidden()) toolbar->Mark_Toolbar_Relayout();
}

void Add_Toolbar_Spacer(TVLDR_Toolbar* toolbar, const std::string& path, int32_t size) {
  add_spacer(toolbar, new TSpacer(toolbar), path, size);
}

void Add_Toolbar_Spacer_Line(TVLDR_Toolbar* toolbar, const std::string& path, int32_t size) {
  add_spacer(toolbar, new TSpacer_Line(toolbar), path, size);
}

void Insert_Toolbar_Control(TVLDR_Toolbar* toolbar, QWidget* control, QWidget* target, bool before,
                            const std::string& group_name) {
  if (control == nullptr) return;
  if (target == nullptr) {
    Add_Toolbar_Control(toolbar, control, group_name);
    return;
  }
  // The group is looked up by plain name at any depth, and nothing is inserted when it is missing.
  TTool_Group_List* group = toolbar->Root_Group()->Find_Group_By_Name(group_name);
  if (group == nullptr) return;
  if (auto* button = dynamic_cast<TVLDR_Speed_Button*>(control)) button->Toolbar_Group_Name = group->Group_Name;
  group->Insert_Next_To(control, target, before);
  // The position is already settled by Insert_Next_To. Add finds the control present and just
  // moves it to the toolbar, hides it if its group is hidden and grows the sizes; for a marker it
  // only grows them.
  group->Add(control);
  copy_margins(toolbar);
  keep_largest(toolbar);
  if (!control->isHidden()) toolbar->Mark_Toolbar_Relayout();
}

void Toolbar_Button_Changed(TVLDR_Toolbar* toolbar, QWidget* button) {
  // Checked before the removal, which may send the button to the pool and change whether it is
  // hidden.
  if (button != nullptr && !button->isHidden()) toolbar->Mark_Toolbar_Relayout();
  toolbar->Root_Group()->Remove_Button(button);
  if (auto* panel = dynamic_cast<TTool_Panel*>(toolbar); panel != nullptr && panel->Customising()) {
    // The remaining spacers shift when a tool leaves, so their markers are rebuilt at the new
    // positions.
    panel->Set_Customising(false);
    panel->Set_Customising(true);
  }
}

QWidget* Find_Toolbar_Button(TVLDR_Toolbar* toolbar, int32_t category, int32_t number) {
  return toolbar->Root_Group()->Find_Button_By_Command(category, number);
}

void Unplace_Buttons(app_core::TCommand_Id command) {
  // Walks a copy of the list and takes every button of the command off its place, as several may
  // carry the same one.
  const std::vector<app_core::TProgram_Speed_Button*> buttons = app_core::Speed_Button_List();
  for (app_core::TProgram_Speed_Button* face : buttons) {
    auto* button = dynamic_cast<TVLDR_Speed_Button*>(face);
    if (button == nullptr || !(button->Command == command)) continue;
    Return_To_Button_Pool(button);
    for (int32_t i = 0; i < 10; ++i)
      for (app_core::TProgram_Toolbar* toolbar :
           {app_core::Command_Shell().Main_Toolbar(i), app_core::Command_Shell().Local_Toolbar(i)})
        if (auto* own = dynamic_cast<TVLDR_Toolbar*>(toolbar)) Toolbar_Button_Changed(own, button);
  }
}

// Begins with the control itself, so a panel is its own enclosing panel. Without one the control
// comes back instead of null, so callers cast the result to the type they need.
QWidget* Enclosing_Tool_Panel(QWidget* control) {
  for (QWidget* at = control; at != nullptr; at = at->parentWidget())
    if (dynamic_cast<TTool_Panel*>(at) != nullptr) return at;
  return control;
}

}  // namespace app_shell
