// The automation object on the session bus: a virtual object that answers the interface's nine
// methods by hand (introspection text included), so that a call can wait while a macro runs and
// be answered later.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <exception>
#include <memory>

#include "app_script/automation.h"
#include "app_script/bus_call_queue.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_script {
namespace {

const char* const INTROSPECTION =
    "  <interface name=\"com.larkmoor.Kavrel.Automation\">\n"
    "    <method name=\"Get_Topic\">\n"
    "      <arg name=\"Topic\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"Value\" type=\"s\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"Get_Bible_Text\">\n"
    "      <arg name=\"Ref\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"Value\" type=\"s\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"Set_Bible_Text_To_View\">\n"
    "      <arg name=\"Ref\" type=\"s\" direction=\"in\"/>\n"
    "    </method>\n"
    "    <method name=\"Set_Topic_To_View\">\n"
    "      <arg name=\"Topic\" type=\"s\" direction=\"in\"/>\n"
    "    </method>\n"
    "    <method name=\"CloseAllWindows\"/>\n"
    "    <method name=\"Validate_Verse_Range\">\n"
    "      <arg name=\"Verse_Range\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"Value\" type=\"i\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"Display_Book_Text\">\n"
    "      <arg name=\"Ref_Work\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"Book_Node_Text\" type=\"s\" direction=\"in\"/>\n"
    "    </method>\n"
    "    <method name=\"Bring_To_Front\"/>\n"
    "    <method name=\"Macro\">\n"
    "      <arg name=\"M\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"Value\" type=\"s\" direction=\"out\"/>\n"
    "    </method>\n"
    "  </interface>\n";

std::string Program_Text(const QVariant& argument) {
  return platform::ui::stored_text(argument.toString());
}

class TAutomation_Object final : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return INTROSPECTION; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    if (!message.interface().isEmpty() && message.interface() != AUTOMATION_INTERFACE) return false;
    queue_.Add(message, connection, [this](const QDBusMessage& call, const QDBusConnection&) { return Answer(call); });
    return true;
  }

  bool Idle() const { return queue_.Idle(); }

 private:
  QDBusMessage Answer(const QDBusMessage& call) {
    const QString name = call.member();
    const QString signature = call.signature();
    struct TMethod {
      const char* name;
      const char* signature;
    };
    static const TMethod METHODS[] = {
        {"Get_Topic", "s"},       {"Get_Bible_Text", "s"},       {"Set_Bible_Text_To_View", "s"},
        {"Set_Topic_To_View", "s"}, {"CloseAllWindows", ""},      {"Validate_Verse_Range", "s"},
        {"Display_Book_Text", "ss"}, {"Bring_To_Front", ""},      {"Macro", "s"},
    };
    const TMethod* method = nullptr;
    for (const TMethod& m : METHODS)
      if (name == m.name) method = &m;
    if (method == nullptr)
      return call.createErrorReply(QDBusError::UnknownMethod,
                                   "No such method " + name + " in " + QString(AUTOMATION_INTERFACE));
    if (signature != method->signature)
      return call.createErrorReply(QDBusError::InvalidArgs, name + " takes the arguments \"" +
                                                                QString(method->signature) + "\", not \"" +
                                                                signature + "\"");
    const QList<QVariant> a = call.arguments();
    TKavrel_Automation automation;
    try {
      if (name == "Get_Topic") return call.createReply(platform::ui::toolkit_text(automation.Get_Topic(Program_Text(a[0]))));
      if (name == "Get_Bible_Text") return call.createReply(platform::ui::toolkit_text(automation.Get_Bible_Text(Program_Text(a[0]))));
      if (name == "Set_Bible_Text_To_View") automation.Set_Bible_Text_To_View(Program_Text(a[0]));
      if (name == "Set_Topic_To_View") automation.Set_Topic_To_View(Program_Text(a[0]));
      if (name == "CloseAllWindows") automation.CloseAllWindows();
      if (name == "Validate_Verse_Range")
        return call.createReply(automation.Validate_Verse_Range(Program_Text(a[0])));
      if (name == "Display_Book_Text") automation.Display_Book_Text(Program_Text(a[0]), Program_Text(a[1]));
      if (name == "Bring_To_Front") automation.Bring_To_Front();
      if (name == "Macro") return call.createReply(platform::ui::toolkit_text(automation.Macro(Program_Text(a[0]))));
      return call.createReply();
    } catch (const std::exception& e) {
      return call.createErrorReply(AUTOMATION_FAILED, platform::ui::toolkit_text(e.what()));
    } catch (...) {
      return call.createErrorReply(AUTOMATION_FAILED, "The method failed");
    }
  }

  TBus_Call_Queue queue_;
};

std::unique_ptr<TAutomation_Object> object;

}  // namespace

bool Register_Automation() {
  if (object) return true;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  auto made = std::make_unique<TAutomation_Object>();
  if (!bus.registerVirtualObject(AUTOMATION_PATH, made.get(), QDBusConnection::SingleNode)) return false;
  if (!bus.registerService(AUTOMATION_SERVICE)) {
    bus.unregisterObject(AUTOMATION_PATH);
    return false;
  }
  object = std::move(made);
  return true;
}

void Unregister_Automation() {
  if (!object) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterService(AUTOMATION_SERVICE);
  bus.unregisterObject(AUTOMATION_PATH);
  object.reset();
}

bool Automation_Idle() { return !object || object->Idle(); }

}  // namespace app_script
