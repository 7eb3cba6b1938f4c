#pragma once
// Inspectors of native windows and their classes: what Qt (and, through it, the window system)
// reports for a native window id. Properties that only another window system has show "(none)".
//
// A window id that belongs to one of the program's widgets is read through that widget and its
// window; another id is read through a foreign window that Qt wraps around it for the reading;
// an id Qt cannot wrap shows "(none)" throughout.
#include <cstdint>
#include <string>

#include "app_display/toolkit_inspectors.h"

namespace display {

// 25 items: "Client top = " and "Client left = " (each followed by " (screen coordinates)"),
// "ClientRect = ", "IsIconic = ", "IsWindowUnicode = ", "IsWindowVisible = ", "IsZoomed = ",
// "ExStyle = ", "Style = ", "WndProc = ", "HInstance = ", "ID = ", "UserData = ", the related
// windows "Parent", "TopWindow", "HWndParent", "Child", "HWndFirst", "HWndLast", "HWndNext",
// "HWndPrev", "Owner", "NextWindow(Next)", "NextWindow(Prev)" (each a window item), and
// "ClassInfo".
class TWindow_Debug_Iterator : public TToolkit_Inspector {
 public:
  explicit TWindow_Debug_Iterator(uintptr_t window) : window_(window) {}

 protected:
  void Add_Items() override;

 private:
  uintptr_t window_;
};

// The class information of a window: 11 items, "Style = " ... "Iconsm = ".
class TClassInfo_Debug_Iterator : public TToolkit_Inspector {
 public:
  explicit TClassInfo_Debug_Iterator(uintptr_t window) : window_(window) {}

 protected:
  void Add_Items() override;

 private:
  uintptr_t window_;
};

// A window class by name (a Qt widget class): 10 items, "Style = " ... "IconSm = ", read from the
// first widget of that class when there is one.
class TWindow_Class_Debug_Iterator : public TToolkit_Inspector {
 public:
  explicit TWindow_Class_Debug_Iterator(std::string class_name) : class_name_(std::move(class_name)) {}

 protected:
  void Add_Items() override;

 private:
  std::string class_name_;
};

}  // namespace display
