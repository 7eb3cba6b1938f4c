#pragma once
// Inspectors of toolkit objects for the program's internals window: the Qt objects between the
// program's own classes (each of which has its own companion listing) shown as trees of debug
// items, one item per property, named as the property's label and its value ("Width = 120").
//
// The labels are the program's fixed list for each kind of toolkit object, in its order, so that
// every inspector of a kind has the same items and the same count. A property Qt has shows its
// Qt value (geometry, visibility, enabled, focus, font, palette colours, window title; the native
// window id stands in for a window handle); a property Qt has no counterpart for shows "(none)".
//
// Kinds and the Qt classes they stand for:
//   component        any QObject                    control          any QWidget
//   windowed control a QWidget (its native window, when made, is its handle)
//   scrolling        QAbstractScrollArea            form             a top-level QWidget
//   panel            QFrame (not a label or a scroll area)
//   edit box         QLineEdit                      label            QLabel
//   speed button     QToolButton                    popup menu       QMenu
//   menu item        QAction                        font, brush      QFont, QBrush
//   canvas           QPainter (while it paints)     bitmap           QPixmap
//   string list      QStringList
//
// Each inspector keeps the inspected object (a QPointer for QObjects: an object deleted since
// shows its items as "(deleted)") and computes its items once, when they are first asked for: its
// own items, then those of the inspector of the kind it extends. Items are kept sorted by name
// without regard to case; a name already there raises "Duplicate text in sorted Outline
// iterator: " + the name. A property whose reading raises shows the label, "*** exception: " and
// the message.
#include <QBrush>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>

#include "app_display/debug_iterator.h"

class QAction;
class QPainter;

namespace display {

// The value shown for a property Qt has no counterpart for.
inline constexpr const char* NO_COUNTERPART = "(none)";

// The base of the toolkit inspectors: items computed on first use and kept in the sorted list.
class TToolkit_Inspector : public TDebug_Iterator {
 public:
  using TDebug_Iterator::TDebug_Iterator;
  int32_t Count() override;
  TDebug_Iterator* Child(int32_t index) override;
  // Computes the items; true when there are any.
  bool Fill() override;

 protected:
  // Adds this kind's items, then calls the kind it extends.
  virtual void Add_Items() = 0;
  // label + the value read (label + "*** exception: " + message when reading raises).
  void Value(const std::string& label, const std::function<std::string()>& read);
  // label + '"' + the value read + '"'.
  void Quoted(const std::string& label, const std::function<std::string()>& read);
  // A plain item of that exact name.
  void Plain(const std::string& name);
  // An item that opens a sub-inspector: made by `make`, named `name`.
  void Sub(const std::string& name, TDebug_Iterator* inspector);

 private:
  bool filled_ = false;
};

class TComponent_Debug_Iterator : public TToolkit_Inspector {
 public:
  explicit TComponent_Debug_Iterator(QObject* object) : object_(object) {}

 protected:
  void Add_Items() override;
  QPointer<QObject> object_;
};

class TControl_Debug_Iterator : public TComponent_Debug_Iterator {
 public:
  explicit TControl_Debug_Iterator(QWidget* control) : TComponent_Debug_Iterator(control) {}

 protected:
  void Add_Items() override;
  QWidget* Control() const { return qobject_cast<QWidget*>(object_.data()); }
};

class TWinControl_Debug_Iterator : public TControl_Debug_Iterator {
 public:
  using TControl_Debug_Iterator::TControl_Debug_Iterator;

 protected:
  void Add_Items() override;
};

class TScrollingWinControl_Debug_Iterator : public TWinControl_Debug_Iterator {
 public:
  using TWinControl_Debug_Iterator::TWinControl_Debug_Iterator;

 protected:
  void Add_Items() override;
};

class TForm_Debug_Iterator : public TScrollingWinControl_Debug_Iterator {
 public:
  using TScrollingWinControl_Debug_Iterator::TScrollingWinControl_Debug_Iterator;

 protected:
  void Add_Items() override;
};

class TPanel_Debug_Iterator : public TWinControl_Debug_Iterator {
 public:
  using TWinControl_Debug_Iterator::TWinControl_Debug_Iterator;

 protected:
  void Add_Items() override;
};

class TEdit_Debug_Iterator : public TWinControl_Debug_Iterator {
 public:
  using TWinControl_Debug_Iterator::TWinControl_Debug_Iterator;

 protected:
  void Add_Items() override;
};

class TLabel_Debug_Iterator : public TControl_Debug_Iterator {
 public:
  using TControl_Debug_Iterator::TControl_Debug_Iterator;

 protected:
  void Add_Items() override;
};

class TSpeedButton_Debug_Iterator : public TControl_Debug_Iterator {
 public:
  using TControl_Debug_Iterator::TControl_Debug_Iterator;

 protected:
  void Add_Items() override;
};

class TPopupMenu_Debug_Iterator : public TComponent_Debug_Iterator {
 public:
  using TComponent_Debug_Iterator::TComponent_Debug_Iterator;

 protected:
  void Add_Items() override;
};

class TMenuItem_Debug_Iterator : public TComponent_Debug_Iterator {
 public:
  explicit TMenuItem_Debug_Iterator(QAction* item);

 protected:
  void Add_Items() override;
};

class TFont_Debug_Iterator : public TToolkit_Inspector {
 public:
  explicit TFont_Debug_Iterator(const QFont& font) : font_(font) {}

 protected:
  void Add_Items() override;

 private:
  QFont font_;
};

class TBrush_Debug_Iterator : public TToolkit_Inspector {
 public:
  explicit TBrush_Debug_Iterator(const QBrush& brush) : brush_(brush) {}

 protected:
  void Add_Items() override;

 private:
  QBrush brush_;
};

// A painter is valid only while it paints: its items are read when first asked for.
class TCanvas_Debug_Iterator : public TToolkit_Inspector {
 public:
  explicit TCanvas_Debug_Iterator(QPainter* painter) : painter_(painter) {}

 protected:
  void Add_Items() override;

 private:
  QPainter* painter_;
};

class TBitmap_Iterator : public TToolkit_Inspector {
 public:
  explicit TBitmap_Iterator(const QPixmap& bitmap) : bitmap_(bitmap) {}

 protected:
  void Add_Items() override;

 private:
  QPixmap bitmap_;
};

// Numbered lists: "index: " and the item's text or description.
class TStringList_Iterator : public TToolkit_Inspector {
 public:
  explicit TStringList_Iterator(const QStringList& lines) : lines_(lines) {}
  // The lines, then what the base counts (nothing).
  int32_t Count() override;

 protected:
  void Add_Items() override;

 private:
  QStringList lines_;
};

// One item per child widget, named by its description, opening its inspector.
class TChild_Controls_Debug_Iterator : public TToolkit_Inspector {
 public:
  explicit TChild_Controls_Debug_Iterator(QWidget* control) : control_(control) {}

 protected:
  void Add_Items() override;

 private:
  QPointer<QWidget> control_;
};

// One item per owned object: index, ": ", "*" for a widget with a native window (a blank
// otherwise), a blank and the description.
class TComponents_Debug_Iterator : public TToolkit_Inspector {
 public:
  explicit TComponents_Debug_Iterator(QObject* owner) : owner_(owner) {}

 protected:
  void Add_Items() override;

 private:
  QPointer<QObject> owner_;
};

// One item per sub-window of the form's multiple-document area.
class TMDIChildren_Debug_Iterator : public TToolkit_Inspector {
 public:
  explicit TMDIChildren_Debug_Iterator(QWidget* form) : form_(form) {}

 protected:
  void Add_Items() override;

 private:
  QPointer<QWidget> form_;
};

// One item per action of a menu item's sub-menu.
class TMenu_Items_Debug_Iterator : public TToolkit_Inspector {
 public:
  explicit TMenu_Items_Debug_Iterator(QAction* item);

 protected:
  void Add_Items() override;

 private:
  QPointer<QAction> item_;
};

// Command items: expanding one (Fill) carries the command out on the control.
class TBringToFront_Command : public TDebug_Iterator {
 public:
  explicit TBringToFront_Command(QWidget* control) : control_(control) {}
  bool Fill() override;

 private:
  QPointer<QWidget> control_;
};

class TSendToBack_Command : public TDebug_Iterator {
 public:
  explicit TSendToBack_Command(QWidget* control) : control_(control) {}
  bool Fill() override;

 private:
  QPointer<QWidget> control_;
};

// Expanding it shows the bitmap in a modal window titled with the title.
class TBitmap_Display_Debug_Iterator : public TDebug_Iterator {
 public:
  TBitmap_Display_Debug_Iterator(const QPixmap& bitmap, std::string title)
      : bitmap_(bitmap), title_(std::move(title)) {}
  bool Fill() override;
  // How the bitmap is shown; by default a modal dialog. Tests put their own here.
  static std::function<void(const QPixmap&, const std::string& title)> Show;

 private:
  QPixmap bitmap_;
  std::string title_;
};

// The names under which values are shown.
const char* Brush_Style_Name(Qt::BrushStyle style);
const char* Pixel_Format_Name(int depth);
// "[fsBold, fsItalic]" and so on; "[]" for a plain font.
std::string Font_Style_Text(const QFont& font);
// A colour as the program names colours.
std::string Colour_Text(const QColor& colour);

}  // namespace display
