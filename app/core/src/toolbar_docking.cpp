// Docking toolbars on the edges of the main window and laying the edges out.
#include "app_core/toolbar_docking.h"

#include <algorithm>
#include <vector>

#include "app_core/program_flags.h"

namespace app_core {

// While this is true, Update_Status_Bar_Grip returns at once, so Dock_Toolbar still moves toolbars
// but leaves the edges to be laid out by a later call.
bool Layout_Being_Applied = false;

namespace {

bool horizontal(TDock_Align align) { return align != TDock_Align::Left && align != TDock_Align::Right; }

// The visible widget children of a panel, in child order.
std::vector<QWidget*> visible_children(QWidget* panel) {
  // isHidden is true only for a child hidden itself, not for one that is merely inside a hidden
  // parent. The children of a hidden edge are therefore still found, and the edge can be shown
  // again.
  std::vector<QWidget*> out;
  for (QObject* child : panel->children())
    if (child->isWidgetType() && !static_cast<QWidget*>(child)->isHidden()) out.push_back(static_cast<QWidget*>(child));
  return out;
}

// The edge whose docking panel holds the widget (walking up its parents); 0 when none.
QWidget* enclosing_dock_panel(QWidget* control) {
  TCommand_Shell& shell = Command_Shell();
  for (QWidget* up = control->parentWidget(); up != nullptr; up = up->parentWidget())
    for (int32_t edge = 1; edge <= 4; ++edge)
      if (shell.Dock_Edge(edge).Panel == up) return up;
  return nullptr;
}

// The client width or height of what a toolbar stretches across: the scroller that holds its
// docking panel, the main window when it is in none.
QSize room_for(QWidget* control) {
  QWidget* panel = enclosing_dock_panel(control);
  QWidget* holder = panel != nullptr && panel->parentWidget() != nullptr ? panel->parentWidget()
                                                                          : Command_Shell().Main_Window();
  // Without a holder the size is Qt's invalid one, with width -1, so the maximum taken in
  // Layout_Dock_Panel falls back to the toolbar's needed width.
  return holder != nullptr ? holder->contentsRect().size() : QSize();
}

QSize main_client() {
  QWidget* main = Command_Shell().Main_Window();
  return main != nullptr ? main->contentsRect().size() : QSize();
}

}  // namespace

// Ignores a missing toolbar, an edge outside 1 to 4 and an edge without a panel. The new parent
// and orientation must be in place before the final call, which measures all four edges again.
void Dock_Toolbar(TProgram_Toolbar* toolbar, int32_t edge) {
  if (toolbar == nullptr || edge < 1 || edge > 4) return;
  QWidget* panel = Command_Shell().Dock_Edge(edge).Panel;
  if (panel == nullptr) return;
  QWidget* widget = toolbar->Widget();
  Move_To_Parent(widget, panel);
  toolbar->Set_Vertical(edge >= 3);
  Update_Status_Bar_Grip();
}

// Stacks the visible controls of one edge in tag order, sizes panel and site to fit, then decides
// whether scroll buttons are needed. available_height counts only for left and right edges; the
// others can pass 0.
void Layout_Dock_Panel(int32_t edge, int32_t available_height) {
  TDock_Edge dock = Command_Shell().Dock_Edge(edge);
  if (dock.Panel == nullptr || dock.Site == nullptr) return;
  std::vector<QWidget*> controls = visible_children(dock.Panel);
  if (controls.empty()) {
    dock.Site->hide();
    return;
  }
  // The stable sort keeps child order among controls with equal tags.
  std::stable_sort(controls.begin(), controls.end(),
                   [](QWidget* a, QWidget* b) { return Control_Tag(a) < Control_Tag(b); });
  const bool across = horizontal(dock.Align);
  int32_t total = 0;
  int32_t largest = 0;
  for (QWidget* control : controls) {
    TProgram_Toolbar* toolbar = As_Toolbar(control);
    if (across) {
      // A toolbar fills the room but never shrinks below its needed width: needing 900 in a room
      // of 700 it gets 900, which makes the panel longer than the site and brings up the scroll
      // buttons.
      int32_t width = toolbar != nullptr ? std::max(toolbar->Needed_Width(), room_for(control).width())
                                         : main_client().width();
      // Rows follow one another downwards: heights of 30 and 26 put the controls at 0 and 30 and
      // make the panel 56 high.
      control->setGeometry(0, total, width, control->height());
      total += control->height();
      largest = std::max(largest, width);
    } else {
      int32_t height = toolbar != nullptr ? std::max(available_height, toolbar->Needed_Height()) : available_height;
      control->setGeometry(total, 0, control->width(), height);
      total += control->width();
      largest = std::max(largest, height);
    }
  }
  dock.Site->show();
  if (across) {
    dock.Panel->resize(largest, total);
    // Only the thickness is set here; the site keeps its present length.
    dock.Site->resize(dock.Site->width(), total);
  } else {
    dock.Panel->resize(total, largest);
    dock.Site->resize(total, dock.Site->height());
  }
  // A shown site takes its place along its edge before its length is compared.
  Command_Shell().Realign_Dock_Site(edge);
  const int32_t site_length = across ? dock.Site->width() : dock.Site->height();
  const int32_t panel_length = across ? dock.Panel->width() : dock.Panel->height();
  if (site_length >= panel_length) {
    if (dock.Forward != nullptr) dock.Forward->hide();
    if (dock.Back != nullptr) dock.Back->hide();
    Command_Shell().Realign_Dock_Site(edge);
    if (across) {
      // Everything fits, so an offset left from earlier scrolling is taken back; otherwise part of
      // the panel could stay out of sight with no buttons to reach it.
      dock.Panel->move(0, dock.Panel->y());
      if (dock.Scroller != nullptr) dock.Scroller->move(0, dock.Scroller->y());
    } else {
      dock.Panel->move(dock.Panel->x(), 0);
      if (dock.Scroller != nullptr) dock.Scroller->move(dock.Scroller->x(), 0);
    }
    return;
  }
  if (dock.Forward != nullptr) dock.Forward->show();
  if (dock.Back != nullptr) dock.Back->show();
  Command_Shell().Realign_Dock_Site(edge);
  const int32_t scroller_length =
      dock.Scroller == nullptr ? site_length : (across ? dock.Scroller->width() : dock.Scroller->height());
  const int32_t start = across ? dock.Panel->x() : dock.Panel->y();
  // Forward works while the panel reaches past the scroller. With a panel of 900 and a scroller of
  // 660, start 0 enables only Forward; at start -240 the end lies exactly at 660 and only Back is
  // enabled.
  if (dock.Forward != nullptr) dock.Forward->setEnabled(start + panel_length > scroller_length);
  if (dock.Back != nullptr) dock.Back->setEnabled(start != 0);
}

void Update_Status_Bar_Grip() {
  if (Shutting_Down || Layout_Being_Applied) return;
  TCommand_Shell& shell = Command_Shell();
  // Edges 2 and 1 go first, because the height left for the side edges depends on how thick they
  // turn out.
  Layout_Dock_Panel(2, 0);
  Layout_Dock_Panel(1, 0);
  int32_t height = main_client().height();
  for (int32_t edge : {2, 1}) {
    QWidget* site = shell.Dock_Edge(edge).Site;
    // A hidden site takes no room. With a client height of 600 and sites of 30 and 56, the side
    // edges get 514.
    if (site != nullptr && !site->isHidden()) height -= site->height();
  }
  Layout_Dock_Panel(4, height);
  Layout_Dock_Panel(3, height);
  QWidget* bar = shell.Status_Bar();
  QWidget* main = shell.Main_Window();
  if (bar == nullptr || main == nullptr) return;
  // The bar's position is taken in the main window's coordinates, so the bar may sit inside other
  // widgets, but the main window must be among its ancestors.
  const int32_t top = bar->mapTo(main, QPoint(0, 0)).y();
  QAbstractButton* bottom_back = shell.Dock_Edge(2).Back;
  // Scroll buttons of a hidden bottom edge are not on the screen.
  const bool scrolled = bottom_back != nullptr && bottom_back->isVisibleTo(main);
  // The grip is shown only when the status bar reaches the bottom of the client area and the
  // bottom edge shows no scroll button.
  shell.Set_Size_Grip(top + bar->height() >= main->contentsRect().height() && !scrolled);
}

// Spreads the visible controls over equal cells, each centred in its own. Sorting by present
// position keeps their left-to-right order when the panel is arranged again.
void Arrange_Button_Panel(QWidget* panel) {
  if (panel == nullptr) return;
  std::vector<QWidget*> controls = visible_children(panel);
  std::stable_sort(controls.begin(), controls.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
  int32_t sum = 0;
  for (QWidget* control : controls) sum += control->width();
  // This also catches a panel without visible controls, which would otherwise divide by zero
  // below.
  if (sum == 0) return;
  const int32_t client = panel->contentsRect().width();
  // A client width of 300 and three controls of 40 give cells of 100 and left edges 30, 130 and
  // 230. When the controls do not fit, the cell is 0 and the maximum below packs them side by side
  // at 0, 40 and 80.
  const int32_t cell = sum < client ? client / static_cast<int32_t>(controls.size()) : 0;
  int32_t previous_right = 0;
  for (size_t i = 0; i < controls.size(); ++i) {
    QWidget* control = controls[i];
    int32_t left = cell * static_cast<int32_t>(i) + cell / 2 - control->width() / 2;
    left = std::max(left, previous_right);
    control->move(left, control->y());
    previous_right = left + control->width();
  }
}

}  // namespace app_core
