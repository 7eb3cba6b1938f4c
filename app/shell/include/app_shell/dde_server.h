#pragma once
// The main window's DDE server: three topics through which other programs on the desktop show a
// Bible reference, fetch the text of a Bible passage or run macro commands. A client pokes text
// into a topic's item; the item's poke handler acts on it and, for RefData and Macro, replaces the
// item's text with the answer, which the client then requests.
//
//   topic    item     after a poke the item holds
//   SetBCV   BCVData  the poked text (the reference opens in a Bible pane)
//   GetBCV   RefData  the passage text, or message 357 for a text that is no verse range
//   Macros   Macro    the macro's output, or a refusal that begins with "?"
//
// On the session bus the topics are the objects "/DDE/SetBCV", "/DDE/GetBCV" and "/DDE/Macros" on
// the automation object's connection and well-known name (automation.h), each with the interface
// "com.larkmoor.Kavrel.DDE":
//
//   Poke(s Item, s Text)
//   Request(s Item) -> s Text
//
// Texts are UTF-8 on the bus and the program's own text inside. A poke is handled on the main
// thread before the call is answered, so a client pokes and then requests the same item. Calls
// that arrive while a macro runs wait until it has ended and are answered in order.
//
// Refusals (the poked item's text becomes the refusal, nothing else happens): a poke of more than
// 64 KiB of text, and a Macro poke from a process of another user than the one the program runs
// for. A poke whose handler raises answers the bus error "com.larkmoor.Kavrel.Error.Failed" with
// the reason.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace app_shell {

inline constexpr const char* DDE_INTERFACE = "com.larkmoor.Kavrel.DDE";
inline constexpr const char* DDE_SET_BCV_PATH = "/DDE/SetBCV";
inline constexpr const char* DDE_GET_BCV_PATH = "/DDE/GetBCV";
inline constexpr const char* DDE_MACROS_PATH = "/DDE/Macros";
// The bus error of a poke whose handler raised.
inline constexpr const char* DDE_FAILED = "com.larkmoor.Kavrel.Error.Failed";
// The longest text a poke may carry, in bytes as it arrives.
inline constexpr size_t MAXIMUM_DDE_POKE = 65536;

// The texts the items answer besides the passages and macro outputs.
inline constexpr const char* REF_DATA_FIRST_TEXT = "Mary had a little lamb";
inline constexpr const char* STARTING_UP_REFUSAL = "?Application statup not yet complete";
inline constexpr const char* LONG_POKE_REFUSAL = "?The poked text is longer than 65536 bytes";
inline constexpr const char* FOREIGN_MACRO_REFUSAL = "?Macros are run only for programs of the user's own session";

enum class TDDE_Item { BCVData, RefData, Macro };

class TDDE_Server {
 public:
  // start_up_complete answers whether the main form has finished being made (until then a Macro
  // poke is refused); owner_uid is the user whose programs may poke macros.
  explicit TDDE_Server(std::function<bool()> start_up_complete, uid_t owner_uid);
  ~TDDE_Server();
  TDDE_Server(const TDDE_Server&) = delete;
  TDDE_Server& operator=(const TDDE_Server&) = delete;

  // Puts the three topics on the session bus connection that carries the automation object.
  // False, with nothing registered, when there is no session bus or a path is taken.
  bool Register();
  // Takes the topics off the bus (also done when the server is freed).
  void Unregister();
  // No call is being answered or waiting.
  bool Idle() const;

  // The item's text, as Request answers it.
  const std::string& Item_Text(TDDE_Item item) const;
  // A poke as the bus hands it on: the size and the caller's user are checked, the item's text
  // becomes the poked text and the item's poke handler runs.
  void Poke(TDDE_Item item, const std::string& text, size_t bytes_received, uid_t caller);

  // The poke handlers; each reads the text poked into its item.
  void BCVDataPokeData();
  void RefDataPokeData();
  void MacroPokeData();

 private:
  class TTopic;
  class TCall_Queue;
  std::function<bool()> start_up_complete_;
  uid_t owner_uid_;
  std::string bcv_data_;
  std::string ref_data_ = REF_DATA_FIRST_TEXT;
  std::string macro_;
  std::unique_ptr<TCall_Queue> queue_;
  std::unique_ptr<TTopic> topics_[3];
  bool registered_ = false;
};

}  // namespace app_shell
