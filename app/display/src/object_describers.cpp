#include "app_display/object_describers.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QWidget>
#include <cctype>
#include <exception>

#include "app_core/reference_work_description.h"
#include "app_display/listing_names.h"
#include "app_display/toolkit_inspectors.h"
#include "app_display/window_inspectors.h"
#include "foundation/startup.h"

namespace display {

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The registry's entries live in the program-wide list of describers.
TObject_Describer* Describer_Named(const std::string& class_name) {
  const std::string name = Upper(class_name);
  foundation::TList& list = foundation::Control_Describers();
  for (int32_t i = 0; i < list.Count(); ++i) {
    auto* describer = static_cast<TObject_Describer*>(list.Get_Item(i));
    if (describer && Upper(describer->Class_Name) == name) return describer;
  }
  return nullptr;
}

TObject_Describer* Describer_For(const QObject* object) {
  return object ? Describer_Named(object->metaObject()->className()) : nullptr;
}

// Set while a registered describer runs, so that its own calls of Describe_Object take the
// built-in way.
bool inside_describer = false;

// A panel: a frame that is neither a label nor a scrolling widget.
bool Is_Panel(const QWidget* widget) {
  return qobject_cast<const QFrame*>(widget) && !qobject_cast<const QLabel*>(widget) &&
         !qobject_cast<const QAbstractScrollArea*>(widget);
}

// A form: a top-level widget that is not of a narrower kind (a popup menu, a panel, an edit box or
// a scrolling widget shown as a window of its own).
bool Is_Form(const QWidget* widget) {
  return widget->isWindow() && !qobject_cast<const QMenu*>(widget) && !qobject_cast<const QFrame*>(widget) &&
         !qobject_cast<const QLineEdit*>(widget);
}

// The caption of the kinds whose description shows one; false for the others.
bool Caption_Of(const QWidget* widget, std::string& caption) {
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    // Speed buttons have no caption of their own.
    if (qobject_cast<const QToolButton*>(widget)) return false;
    caption = button->text().toStdString();
    return true;
  }
  if (auto* label = qobject_cast<const QLabel*>(widget)) {
    caption = label->text().toStdString();
    return true;
  }
  if (auto* group = qobject_cast<const QGroupBox*>(widget)) {
    caption = group->title().toStdString();
    return true;
  }
  if (Is_Form(widget) || Is_Panel(widget)) {
    caption = widget->windowTitle().toStdString();
    return true;
  }
  return false;
}

}  // namespace

std::string Address_Part(const void* object) { return " " + Number_And_Hex(object); }

void Register_Describer(TObject_Describer describer) {
  Unregister_Describer(describer.Class_Name);
  foundation::Control_Describers().Add_Item(new TObject_Describer(std::move(describer)));
}

bool Unregister_Describer(const std::string& class_name) {
  foundation::TList& list = foundation::Control_Describers();
  for (int32_t i = 0; i < list.Count(); ++i) {
    auto* describer = static_cast<TObject_Describer*>(list.Get_Item(i));
    if (describer && Upper(describer->Class_Name) == Upper(class_name)) {
      list.Delete_Item(i);
      delete describer;
      return true;
    }
  }
  return false;
}

std::string Describe_Control(const QWidget* control) {
  if (!control) return "nil";
  std::string text;
  const std::string name = control->objectName().toStdString();
  const std::string class_name = control->metaObject()->className();
  text = name.empty() ? class_name : name + " (" + class_name + ")";
  std::string caption;
  if (Caption_Of(control, caption)) text += " \"" + caption + "\"";
  if (control->isHidden()) text += "  <invisible>";
  return text + Address_Part(control);
}

std::string Describe_Object(const QObject* object) {
  if (!object) return "nil";
  if (!inside_describer) {
    if (TObject_Describer* describer = Describer_For(object); describer && describer->Describe) {
      inside_describer = true;
      std::string text;
      try {
        text = describer->Describe(const_cast<QObject*>(object));
      } catch (const std::exception& e) {
        text = std::string("* ") + e.what() + " *" + Address_Part(object);
      }
      inside_describer = false;
      return text;
    }
  }
  if (auto* widget = qobject_cast<const QWidget*>(object)) return Describe_Control(widget);
  const std::string class_name = object->metaObject()->className();
  std::string text;
  if (auto* item = qobject_cast<const QAction*>(object)) {
    text = item->text().toStdString() + " (" + class_name + ")";
    if (!item->isVisible()) text += "  <invisible>";
  } else {
    const std::string name = object->objectName().toStdString();
    text = name.empty() ? class_name : name + " (" + class_name + ")";
  }
  return text + Address_Part(object);
}

std::string Describe_Object(const app_core::TReference_Work_Info* entry) {
  if (!entry) return "nil";
  if (!inside_describer) {
    if (TObject_Describer* describer = Describer_Named(app_core::REFERENCE_WORK_INFO_CLASS);
        describer && describer->Describe_Entry) {
      inside_describer = true;
      std::string text;
      try {
        text = describer->Describe_Entry(entry);
      } catch (const std::exception& e) {
        text = std::string("* ") + e.what() + " *" + Address_Part(entry);
      }
      inside_describer = false;
      return text;
    }
  }
  return app_core::Describe_Reference_Work(entry);
}

std::string Describe_Object(std::nullptr_t) { return "nil"; }

TDebug_Iterator* Make_Inspector(QObject* object) {
  if (TObject_Describer* describer = Describer_For(object); describer && describer->Make_Inspector)
    return describer->Make_Inspector(object);
  if (auto* widget = qobject_cast<QWidget*>(object)) {
    if (qobject_cast<QLabel*>(widget)) return new TLabel_Debug_Iterator(widget);
    if (qobject_cast<QToolButton*>(widget)) return new TSpeedButton_Debug_Iterator(widget);
    if (qobject_cast<QMenu*>(widget)) return new TPopupMenu_Debug_Iterator(widget);
    if (Is_Form(widget)) return new TForm_Debug_Iterator(widget);
    if (Is_Panel(widget)) return new TPanel_Debug_Iterator(widget);
    if (qobject_cast<QLineEdit*>(widget)) return new TEdit_Debug_Iterator(widget);
    if (qobject_cast<QAbstractScrollArea*>(widget)) return new TScrollingWinControl_Debug_Iterator(widget);
    return new TWinControl_Debug_Iterator(widget);
  }
  if (auto* item = qobject_cast<QAction*>(object)) return new TMenuItem_Debug_Iterator(item);
  if (object) return new TComponent_Debug_Iterator(object);
  return new TDebug_Iterator;
}

TDebug_Iterator* Make_Window_Item(const std::string& label, uintptr_t window) {
  if (window == 0) return new TDebug_Iterator(label + " = 0");
  TDebug_Iterator* item = nullptr;
  std::string name;
  if (QWidget* widget = QWidget::find(WId(window))) {
    item = Make_Inspector(widget);
    name = label + " = " + Describe_Control(widget);
  } else {
    item = new TWindow_Debug_Iterator(window);
    name = label + " = " + std::to_string(window);
  }
  item->Set_Name(name.c_str());
  return item;
}

}  // namespace display
