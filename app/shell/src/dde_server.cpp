// The DDE topics on the session bus: one virtual object per topic, answering Poke and Request by
// hand (introspection text included), so that a call can wait while a macro runs and be answered
// later, in the order the calls arrived.
#include "app_shell/dde_server.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <exception>
#include <stdexcept>

#include "app_core/macro_text.h"
#include "app_core/open_reference_work.h"
#include "app_core/passage_texts.h"
#include "app_core/program_flags.h"
#include "app_script/bus_call_queue.h"
#include "app_script/macro_language.h"
#include "foundation/message_table.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

// Must agree with the signatures that Answer accepts: "ss" for Poke and "s" for Request.
const char* const INTROSPECTION =
    "  <interface name=\"com.larkmoor.Kavrel.DDE\">\n"
    "    <method name=\"Poke\">\n"
    "      <arg name=\"Item\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"Text\" type=\"s\" direction=\"in\"/>\n"
    "    </method>\n"
    "    <method name=\"Request\">\n"
    "      <arg name=\"Item\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"Text\" type=\"s\" direction=\"out\"/>\n"
    "    </method>\n"
    "  </interface>\n";

struct TTopic_Facts {
  const char* path;
  const char* topic;
  const char* item;
  TDDE_Item kind;
};
// Answer picks its entry by the number of the TDDE_Item, so the order here must follow the values
// of that enum.
const TTopic_Facts TOPICS[3] = {
    {DDE_SET_BCV_PATH, "SetBCV", "BCVData", TDDE_Item::BCVData},
    {DDE_GET_BCV_PATH, "GetBCV", "RefData", TDDE_Item::RefData},
    {DDE_MACROS_PATH, "Macros", "Macro", TDDE_Item::Macro},
};

}  // namespace

// The answers of all three topics' calls.
class TDDE_Server::TCall_Queue {
 public:
  explicit TCall_Queue(TDDE_Server& server) : server_(server) {}

  void Add(const QDBusMessage& message, const QDBusConnection& connection, TDDE_Item item) {
    // The lambda keeps the item along with the call, since one queue serves all three topics and
    // the answer may be made later.
    calls_.Add(message, connection, [this, item](const QDBusMessage& call, const QDBusConnection& bus) {
      return Answer({call, bus, item});
    });
  }
  bool Idle() const { return calls_.Idle(); }

 private:
  struct TCall {
    QDBusMessage message;
    QDBusConnection connection;
    TDDE_Item item;
  };

  // Checks method, signature and item name in that order, and each failure gets its own error
  // reply. Request only reads the stored text; Poke stores a text and acts on it.
  QDBusMessage Answer(const TCall& call) {
    const QDBusMessage& message = call.message;
    const TTopic_Facts& facts = TOPICS[int(call.item)];
    const QString name = message.member();
    const QString signature = message.signature();
    if (name != "Poke" && name != "Request")
      return message.createErrorReply(QDBusError::UnknownMethod,
                                      "No such method " + name + " in " + QString(DDE_INTERFACE));
    const QString wanted = name == "Poke" ? "ss" : "s";
    if (signature != wanted)
      return message.createErrorReply(QDBusError::InvalidArgs,
                                      name + " takes the arguments \"" + wanted + "\", not \"" + signature + "\"");
    // The signature has been matched by now, so a[0] exists for both methods and a[1] for Poke.
    const QList<QVariant> a = message.arguments();
    if (a[0].toString() != facts.item)
      return message.createErrorReply(QDBusError::InvalidArgs, QString("The topic ") + facts.topic +
                                                                   " has no item \"" + a[0].toString() + "\"");
    if (name == "Request") return message.createReply(platform::ui::toolkit_text(server_.Item_Text(call.item)));
    // The length limit applies to the UTF-8 bytes, before the conversion to cp1252: an "é" counts
    // as 2 here, though it becomes one byte later.
    const QByteArray poked = a[1].toString().toUtf8();
    // Stays at this value for the other two topics, where Poke does not look at it, and when the
    // bus cannot name the user.
    uid_t caller = uid_t(-1);
    if (call.item == TDDE_Item::Macro) {
      // Only the macro topic asks who called: the bus daemon knows each connection's user.
      const QDBusReply<uint> uid = call.connection.interface()->serviceUid(message.service());
      if (uid.isValid()) caller = uid.value();
    }
    // A text that is too long is not converted at all. Poke still gets its real size and refuses
    // it by that.
    const std::string text =
        size_t(poked.size()) > MAXIMUM_DDE_POKE ? std::string() : platform::utf8_to_cp1252(poked.toStdString());
    try {
      server_.Poke(call.item, text, size_t(poked.size()), caller);
    } catch (const std::exception& e) {
      // A handler that raises (the open route without its runner, say) fails the call alone.
      return message.createErrorReply(DDE_FAILED, platform::ui::toolkit_text(e.what()));
    }
    // A poke refused for its size or its caller also ends here with an empty success reply; the
    // sender learns of the refusal by requesting the item.
    return message.createReply();
  }

  TDDE_Server& server_;
  app_script::TBus_Call_Queue calls_;
};

class TDDE_Server::TTopic final : public QDBusVirtualObject {
 public:
  TTopic(TCall_Queue& queue, TDDE_Item item) : queue_(queue), item_(item) {}
  QString introspect(const QString&) const override { return INTROSPECTION; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    // D-Bus lets a call leave out its interface, so an empty one is accepted. False hands the
    // message back to Qt.
    if (!message.interface().isEmpty() && message.interface() != DDE_INTERFACE) return false;
    queue_.Add(message, connection, item_);
    // True tells Qt that the message is taken, so Qt sends no reply of its own and the queue has
    // to answer.
    return true;
  }

 private:
  TCall_Queue& queue_;
  TDDE_Item item_;
};

TDDE_Server::TDDE_Server(std::function<bool()> start_up_complete, uid_t owner_uid)
    : start_up_complete_(std::move(start_up_complete)), owner_uid_(owner_uid) {
  // An empty function would otherwise throw only later, when the first macro is poked.
  if (!start_up_complete_) throw std::invalid_argument("The DDE server needs to know when start-up is complete");
  // The queue comes before the topics because each topic keeps a reference to it.
  queue_ = std::make_unique<TCall_Queue>(*this);
  for (const TTopic_Facts& facts : TOPICS) topics_[int(facts.kind)] = std::make_unique<TTopic>(*queue_, facts.kind);
}

// The bus holds plain pointers to the topic objects, so they must be unregistered before they are
// destroyed.
TDDE_Server::~TDDE_Server() { Unregister(); }

bool TDDE_Server::Register() {
  if (registered_) return true;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  // All three paths are registered or none: if the third fails, the first two are taken back and
  // registered_ stays false, so a later call can try again.
  for (const TTopic_Facts& facts : TOPICS) {
    if (!bus.registerVirtualObject(facts.path, topics_[int(facts.kind)].get(), QDBusConnection::SingleNode)) {
      for (const TTopic_Facts& made : TOPICS) {
        if (&made == &facts) break;
        bus.unregisterObject(made.path);
      }
      return false;
    }
  }
  registered_ = true;
  return true;
}

void TDDE_Server::Unregister() {
  if (!registered_) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  for (const TTopic_Facts& facts : TOPICS) bus.unregisterObject(facts.path);
  registered_ = false;
}

bool TDDE_Server::Idle() const { return queue_->Idle(); }

const std::string& TDDE_Server::Item_Text(TDDE_Item item) const {
  switch (item) {
    case TDDE_Item::BCVData:
      return bcv_data_;
    case TDDE_Item::RefData:
      return ref_data_;
    case TDDE_Item::Macro:
      break;
  }
  return macro_;
}

// Size is tested first, then the caller for macros. A refusal replaces the item's stored text, so
// the next Request returns the refusal and not an older result.
void TDDE_Server::Poke(TDDE_Item item, const std::string& text, size_t bytes_received, uid_t caller) {
  std::string& target = item == TDDE_Item::BCVData ? bcv_data_ : item == TDDE_Item::RefData ? ref_data_ : macro_;
  if (bytes_received > MAXIMUM_DDE_POKE) {
    target = LONG_POKE_REFUSAL;
    return;
  }
  if (item == TDDE_Item::Macro && caller != owner_uid_) {
    target = FOREIGN_MACRO_REFUSAL;
    return;
  }
  // The handlers take no argument: they read the text from its member, and two of them write their
  // result back over it.
  target = text;
  switch (item) {
    case TDDE_Item::BCVData:
      BCVDataPokeData();
      break;
    case TDDE_Item::RefData:
      RefDataPokeData();
      break;
    case TDDE_Item::Macro:
      MacroPokeData();
      break;
  }
}

void TDDE_Server::BCVDataPokeData() {
  if (app_core::Shutting_Down) return;
  app_core::Open_Bible_At_Reference(bcv_data_);
}

void TDDE_Server::RefDataPokeData() {
  // A copy, because ref_data_ is overwritten with the answer.
  const std::string poked = ref_data_;
  const std::string invalid = foundation::Substitute_1(foundation::Msg_Is_Not_A_Valid_Verse_357(), poked);
  // During shutdown even a valid reference gets the "not valid" text, and no passage is read.
  if (app_core::Shutting_Down || !app_core::Is_Valid_Verse_Range(poked)) {
    ref_data_ = invalid;
    return;
  }
  try {
    ref_data_ = app_core::Get_Bible_Range_Text(poked);
  } catch (const std::exception&) {
    // No Bible to read the passage from.
    ref_data_ = foundation::Msg_Error_Finding_Bible_Reference_88();
  }
}

void TDDE_Server::MacroPokeData() {
  // Asked at each poke, so macros begin to work as soon as start-up is complete, without
  // registering again.
  if (!start_up_complete_()) {
    macro_ = STARTING_UP_REFUSAL;
    return;
  }
  // Here macro_ keeps the poked text, so a Request during shutdown returns the macro itself.
  if (app_core::Shutting_Down) return;
  try {
    macro_ = app_core::Execute_Macro_Text(macro_, app_core::TMacro_Origin::Outside);
  } catch (const std::exception& e) {
    // The exception ends here, so a failed macro still counts as a successful Poke. The leading
    // "?" marks the text as an error: a message "No such book" is requested as "?No such book".
    macro_ = std::string("?") + e.what();
  }
}

}  // namespace app_shell
