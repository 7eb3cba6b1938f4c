#pragma once
// Finding child widgets of one of the program's own widget classes. These classes carry no
// meta-object of their own, so QObject::findChildren typed with one of them matches every child
// of its nearest Qt base class (every push button for a program button, every widget for a
// scroll bar). These look the class up by dynamic_cast instead.
#include <QList>
#include <QObject>
#include <QString>

namespace app_core {

// The children of parent that are of class T, in findChildren's order.
template <class T>
QList<T*> Children_Of_Type(const QObject& parent, Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
  QList<T*> found;
  for (QObject* child : parent.findChildren<QObject*>(QString(), options))
    if (T* typed = dynamic_cast<T*>(child)) found.append(typed);
  return found;
}

// The first child of class T with the object name; nullptr when there is none.
template <class T>
T* Child_Of_Type(const QObject& parent, const QString& name) {
  for (QObject* child : parent.findChildren<QObject*>(name))
    if (T* typed = dynamic_cast<T*>(child)) return typed;
  return nullptr;
}

}  // namespace app_core
