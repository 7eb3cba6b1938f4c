#pragma once
// One-line descriptions of toolkit objects and the choice of their inspectors, for the program's
// internals window and its diagnostic texts.
//
// A description ends with the object's address: a blank, the address in decimal, " ($", the
// address in hexadecimal and ")". Descriptions are for a person to read; what tests compare has
// the address part masked.
//
// The registry of describers is the program-wide list foundation::Control_Describers(): each
// entry (a TObject_Describer) names a class (compared in upper case with the object's Qt class
// name) and gives a describe and a make-inspector operation, consulted before the built-in ones.
// Catalogue entries, which are no Qt objects, go by the class name "TReference_Work_Info" and a
// describe operation of their own.
#include <QObject>
#include <cstddef>
#include <functional>
#include <string>

#include "app_display/debug_iterator.h"

class QWidget;

namespace app_core {
class TReference_Work_Info;
}

namespace display {

struct TObject_Describer {
  std::string Class_Name;
  std::function<std::string(QObject*)> Describe;
  // Empty: the built-in inspector.
  std::function<TDebug_Iterator*(QObject*)> Make_Inspector;
  // For the class name of catalogue entries: the describe operation of an entry (empty: the
  // entry's own description).
  std::function<std::string(const app_core::TReference_Work_Info*)> Describe_Entry = nullptr;
};

// Adds a describer to the registry (it replaces one registered for the same class name).
void Register_Describer(TObject_Describer describer);
// Removes the describer of a class name; false when none was registered.
bool Unregister_Describer(const std::string& class_name);

// "nil" for none; otherwise the name and " (" when the widget has one, the class name, and ")"
// after a name; for a button, check box, radio button, panel, form or label a blank and its
// caption in double quotes; "  <invisible>" when the widget is hidden; then the address part.
std::string Describe_Control(const QWidget* control);
// "nil" for none; a registered describer's text (not while a registered describer is already
// running); a widget through Describe_Control; an action (a menu item) by its caption, " (",
// class name, ")" and "  <invisible>" when hidden; another object by its name and " (" when it
// has one, the class name and ")" after a name; then the address part. A describer that raises
// gives "* " + message + " *" before the address part.
std::string Describe_Object(const QObject* object);
// A catalogue entry: "nil" for none; a describer registered under the entry's class name that
// describes entries (not while a registered describer is already running; one that raises gives
// "* " + message + " *" before the address part); otherwise the entry's own description
// (app_core::Describe_Reference_Work).
std::string Describe_Object(const app_core::TReference_Work_Info* entry);
// "nil".
std::string Describe_Object(std::nullptr_t);
// The inspector of an object: a registered one for its class when there is one; widgets by kind,
// first match: labels, speed buttons, popup menus, forms, panels, edit boxes, scrolling widgets,
// other widgets; then actions (menu items), other objects; for none a plain item.
TDebug_Iterator* Make_Inspector(QObject* object);
// An item for a native window: for 0 a plain item label + " = 0"; for a window of one of the
// program's widgets, that widget's inspector named label + " = " + its description; otherwise a
// raw-window inspector named label + " = " + the window id.
TDebug_Iterator* Make_Window_Item(const std::string& label, uintptr_t window);

// The address part of a description: a blank, the decimal address, " ($", hexadecimal, ")".
std::string Address_Part(const void* object);

}  // namespace display
