#include "app_script/control_retirement.h"

#include <QCoreApplication>
#include <QPointer>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "app_core/focus.h"
#include "app_script/dispatcher.h"
#include "app_script/entered_controls.h"
#include "app_script/script_control.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/text_filter.h"

namespace app_script {

namespace {

QPointer<QWidget> focus_destination;
std::vector<QPointer<QWidget>> retired;
bool free_queued = false;

std::string class_name(const QWidget* control) {
  const char* mangled = typeid(*control).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

void queue_free() {
  if (free_queued || !QCoreApplication::instance()) return;
  free_queued = true;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { Free_Retired_Controls(); }, Qt::QueuedConnection);
}

}  // namespace

QWidget* Current_Control() { return focus_destination.data(); }

std::string Focus_Description(const QWidget* control) {
  if (!control) return std::string();
  std::string text = class_name(control) + " ($" + foundation::Object_Address_Hex(control) + ")";
  if (const auto* script = dynamic_cast<const TScript_Control*>(control))
    if (!script->Script_Name().empty()) text += " [" + script->Script_Name() + "]";
  return text;
}

void Set_Focus_Destination(QWidget* control) {
  QWidget* present = focus_destination.data();
  const int32_t nesting = foundation::Log_Nesting;
  if (control != present) {
    if (!present)
      foundation::Log_Message(foundation::Msg_Focus_Destination_544() + Focus_Description(control),
                              foundation::LOG_Other);
    else if (control)
      foundation::Log_Message(foundation::Msg_Changing_Previous_Focus_Destination_To_543() + Focus_Description(control),
                              foundation::LOG_Other);
    else
      foundation::Log_Message(foundation::Msg_Canceling_Previous_Focus_Destination_542(), foundation::LOG_Other);
  }
  focus_destination = control;
  // Only a level this call opened is closed: the log's nesting is as the caller left it.
  if (foundation::Log_Nesting > nesting) foundation::Log_Outdent();
}

void Forget_Control(QWidget* control) {
  if (!control) return;
  Leave_Removed_Control(control);
  if (focus_destination.data() == control) Set_Focus_Destination(nullptr);
  if (Dispatcher_Exists()) Dispatcher().Remove_Links(control);
}

void Retire_Control(QWidget* control) {
  if (!control) return;
  app_core::Bar_Control(control);
  Forget_Control(control);
  control->hide();
  retired.emplace_back(control);
  queue_free();
}

int Retired_Control_Count() {
  int count = 0;
  for (const QPointer<QWidget>& control : retired)
    if (control) ++count;
  return count;
}

void Free_Retired_Controls() {
  free_queued = false;
  while (!retired.empty()) {
    QPointer<QWidget> control = retired.front();
    std::erase_if(retired, [&](const QPointer<QWidget>& other) { return other.data() == control.data(); });
    if (!control) continue;
    Forget_Control(control);
    try {
      control->setParent(nullptr);
      if (dynamic_cast<TScript_Control*>(control.data()))
        TScript_Control::Discard_Control(control);
      else
        delete control.data();
    } catch (...) {
      // One control that fails to go must not keep the others.
    }
  }
}

}  // namespace app_script
