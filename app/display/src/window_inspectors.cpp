/*
 * Fills debug listings that describe a window, its class, or a widget class known by name, using
 * what Qt can report. The first two listings resolve a native id through TWindow_Reading,
 * preferring the program's own widget and falling back to a foreign window; the third looks for a
 * live widget of the named class. Each then adds labelled lines, and properties Qt has no
 * equivalent for show a fixed text instead. A window's listing also links to its related windows
 * and to its class listing.
 */
#include "app_display/window_inspectors.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "app_display/object_describers.h"
#include "foundation/utility_diagnostics.h"
#include "foundation/utility_texts.h"

namespace display {

namespace {

std::string Bool(bool value) { return foundation::utility::Boolean_Text(value); }
std::string Int(int64_t value) { return std::to_string(value); }

// The native window of a widget, for the related-window items; 0 for none.
uintptr_t Window_Of(const QWidget* widget) { return widget ? uintptr_t(widget->internalWinId()) : 0; }

// The widgets with native windows that share a parent with the widget, in stacking order.
QList<QWidget*> Native_Siblings(const QWidget* widget) {
  // internalWinId() is used because winId() would create a native window for a widget without one,
  // and inspecting would then change the program. A widget without a parent gives an empty list.
  QList<QWidget*> siblings;
  const QObjectList all = widget->parentWidget() ? widget->parentWidget()->children() : QObjectList();
  for (QObject* o : all)
    if (auto* w = qobject_cast<QWidget*>(o); w && w->internalWinId() != 0) siblings.push_back(w);
  return siblings;
}

// The window as Qt reports it: through the program's widget when the id is one of its windows,
// else through a foreign window made for the reading (freed with the reader).
struct TWindow_Reading {
  // The widget and its window are borrowed; only the foreign window is owned. An id of 0 or one Qt
  // cannot wrap leaves all three null, so readers test before use.
  QWidget* widget = nullptr;
  QWindow* window = nullptr;
  std::unique_ptr<QWindow> foreign;

  explicit TWindow_Reading(uintptr_t id) {
    if (id == 0) return;
    // The program's own widgets are tried first because a widget also offers contents, palette and
    // cursor, which a bare window lacks.
    widget = QWidget::find(WId(id));
    if (widget) {
      window = widget->windowHandle();
    } else {
      foreign.reset(QWindow::fromWinId(WId(id)));
      window = foreign.get();
    }
  }
};

}  // namespace

void TWindow_Debug_Iterator::Add_Items() {
  // The functions below capture this reading by reference, so they must be run before Add_Items()
  // returns.
  TWindow_Reading r(window_);
  auto none = [] { return std::string(NO_COUNTERPART); };
  auto client_origin = [&]() -> QPoint {
    if (r.widget) return r.widget->mapToGlobal(r.widget->contentsRect().topLeft());
    if (r.window) return r.window->mapToGlobal(QPoint(0, 0));
    // A point cannot hold the fixed text, so it travels as the message of an exception.
    throw std::runtime_error(NO_COUNTERPART);
  };
  Value("Client top = ", [&] { return Int(client_origin().y()) + " (screen coordinates)"; });
  Value("Client left = ", [&] { return Int(client_origin().x()) + " (screen coordinates)"; });
  Value("ClientRect = ", [&] {
    if (!r.widget && !r.window) return std::string(NO_COUNTERPART);
    const QRect c = r.widget ? r.widget->contentsRect() : QRect(QPoint(0, 0), r.window->size());
    // Right and bottom are computed as the edge just past the area: left 0 and width 100 give 100,
    // where QRect::right() would give 99.
    return foundation::utility::Rect_Text({c.left(), c.top(), c.left() + c.width(), c.top() + c.height()});
  });
  Value("IsIconic = ", [&] {
    // Minimizing applies to a top-level window, so a child widget reports the state of the window
    // it sits in.
    if (r.widget) return Bool(r.widget->window()->isMinimized());
    return r.window ? Bool(r.window->windowState() == Qt::WindowMinimized) : std::string(NO_COUNTERPART);
  });
  Value("IsWindowUnicode = ", none);
  Value("IsWindowVisible = ", [&] {
    if (r.widget) return Bool(r.widget->isVisible());
    return r.window ? Bool(r.window->isVisible()) : std::string(NO_COUNTERPART);
  });
  Value("IsZoomed = ", [&] {
    if (r.widget) return Bool(r.widget->window()->isMaximized());
    return r.window ? Bool(r.window->windowState() == Qt::WindowMaximized) : std::string(NO_COUNTERPART);
  });
  Value("ExStyle = ", none);
  Value("Style = ", [&] {
    if (r.widget) return Int(int64_t(r.widget->windowFlags()));
    return r.window ? Int(int64_t(r.window->flags())) : std::string(NO_COUNTERPART);
  });
  Value("WndProc = ", none);
  Value("HInstance = ", none);
  Value("ID = ", none);
  Value("UserData = ", none);

  // Related windows, as far as the program's widgets know them.
  QWidget* w = r.widget;
  QWidget* parent = w ? w->nativeParentWidget() : nullptr;
  // 0 means no such window. For a foreign window these all stay 0, since the search goes through
  // widgets.
  uintptr_t top_child = 0, first = 0, last = 0, next = 0, prior = 0;
  if (w) {
    for (QObject* o : w->children())
      if (auto* c = qobject_cast<QWidget*>(o); c && c->internalWinId() != 0) {
        // Keeps the first native child in list order; the TopWindow and Child lines both show it.
        if (!top_child) top_child = Window_Of(c);
      }
    const QList<QWidget*> siblings = Native_Siblings(w);
    if (!siblings.isEmpty()) {
      first = Window_Of(siblings.first());
      last = Window_Of(siblings.last());
      // In a list A, B, C the widget B is at 1, with A before and C after. A widget without a
      // native window is not in the list, gets -1 and has no neighbours.
      const qsizetype at = siblings.indexOf(w);
      if (at > 0) prior = Window_Of(siblings[at - 1]);
      if (at >= 0 && at + 1 < siblings.size()) next = Window_Of(siblings[at + 1]);
    }
  }
  auto window_item = [&](const std::string& label, uintptr_t id) {
    TDebug_Iterator* item = Make_Window_Item(label, id);
    // The line's label is read back from the item rather than taken from the argument, so both
    // agree.
    Add_Line(item->Name(), item);
  };
  window_item("Parent", Window_Of(parent));
  window_item("TopWindow", top_child);
  window_item("HWndParent", w ? Window_Of(w->window()) : 0);
  window_item("Child", top_child);
  window_item("HWndFirst", first);
  window_item("HWndLast", last);
  window_item("HWndNext", next);
  window_item("HWndPrev", prior);
  {
    // This starts from the window and not the widget, so it can also find an owner for a foreign
    // window.
    QWindow* owner = r.window ? r.window->transientParent() : nullptr;
    window_item("Owner", owner ? uintptr_t(owner->winId()) : 0);
  }
  window_item("NextWindow(Next)", next);
  window_item("NextWindow(Prev)", prior);
  Sub("ClassInfo", new TClassInfo_Debug_Iterator(window_));
}

void TClassInfo_Debug_Iterator::Add_Items() {
  // The id is resolved again for this listing, so nothing is shared with the window listing that
  // created it.
  TWindow_Reading r(window_);
  auto none = [] { return std::string(NO_COUNTERPART); };
  Value("Style = ", none);
  Value("WndProc = ", none);
  Value("ClsExtra = ", none);
  Value("WndExtra = ", none);
  Value("Instance = ", none);
  Value("Icon = ", [&] {
    if (!r.widget) return std::string(NO_COUNTERPART);
    // Only the presence of an icon is shown: "0" for none, "QIcon" for one.
    return r.widget->windowIcon().isNull() ? std::string("0") : std::string("QIcon");
  });
  Value("Cursor = ", [&] { return r.widget ? Int(r.widget->cursor().shape()) : std::string(NO_COUNTERPART); });
  Value("brBackground = ", [&] {
    return r.widget ? Colour_Text(r.widget->palette().color(r.widget->backgroundRole())) : std::string(NO_COUNTERPART);
  });
  Quoted("MenuName = ", [] { return std::string(); });
  Quoted("ClassName = ", [&] {
    if (r.widget) return std::string(r.widget->metaObject()->className());
    // With no window at all the name is left empty, unlike the lines above, which show the fixed
    // text.
    return r.window ? std::string(r.window->metaObject()->className()) : std::string();
  });
  Quoted("Iconsm = ", [] { return std::string(); });
}

void TWindow_Class_Debug_Iterator::Add_Items() {
  QWidget* example = nullptr;
  // The first widget whose own class name matches is the example; one of a derived class with its
  // own meta-object does not match. Cursor and background are that one widget's, and others of the
  // class may differ.
  for (QWidget* w : QApplication::allWidgets())
    if (class_name_ == w->metaObject()->className()) {
      example = w;
      break;
    }
  auto none = [] { return std::string(NO_COUNTERPART); };
  Value("Style = ", none);
  Value("WndProc = ", none);
  Value("ClsExtra = ", none);
  Value("WndExtra = ", none);
  Value("Instance = ", none);
  Value("Icon = ", none);
  // With no live widget of the class there is nothing to read from, so the fixed text is shown.
  Value("Cursor = ", [&] { return example ? Int(example->cursor().shape()) : std::string(NO_COUNTERPART); });
  Value("Background = ", [&] {
    return example ? Colour_Text(example->palette().color(example->backgroundRole())) : std::string(NO_COUNTERPART);
  });
  Quoted("MenuName = ", [] { return std::string(); });
  Value("IconSm = ", none);
}

}  // namespace display
