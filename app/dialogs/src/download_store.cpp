/*
 * Finds the address of a download store in a small text document fetched over HTTP and hands it to
 * the desktop's opener. Open_Download_Store drives it: Download_Document_List fetches the document
 * and keeps its lines, and Find_Download_Value picks the store's entry from them. A fetch returns
 * a plain string that is empty on failure, so the reason travels beside it in last_outcome, which
 * decides the message shown. The kept lines serve later calls until Reset_Download_List drops
 * them.
 */
#include "app_dialogs/download_store.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cctype>
#include <memory>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "app_core/option_store.h"
#include "app_core/program_launch.h"
#include "app_script/global_commands.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "network_entry_points.h"
#include "platform/loader.h"
#include "platform/paths.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

constexpr int32_t kScript_Download = 270;
const char* const STORE_KEY = "ZelvoDownloadStore";

void Log(const std::string& text) {
  foundation::Log_Message("Download: " + text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

TDownload_Fetcher& fetcher() {
  static TDownload_Fetcher held;
  return held;
}

// The run's lines; nullptr until the first fetch.
std::unique_ptr<std::vector<std::string>>& document_lines() {
  static std::unique_ptr<std::vector<std::string>> held;
  return held;
}

std::string lower(std::string text) {
  // The cast keeps bytes above 127 from reaching tolower as negative numbers, for which its
  // behaviour is undefined.
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The largest document taken from the exchange.
constexpr size_t kLargest_Document = 64 * 1024;

// Written by Http_Fetch and by Open_Download_Store before a lookup; it starts as Failed, so a
// reader before the first fetch sees no success.
THttp_Outcome& last_outcome() {
  static THttp_Outcome held = THttp_Outcome::Failed;
  return held;
}

platform::LibraryHandle& network_module() {
  static platform::LibraryHandle module = nullptr;
  return module;
}

// The network module's fetch, loaded at the first fetch of the run and kept to its end; nullptr
// with TEXT saying why when the module cannot be loaded or lacks the entry point (tried again at
// the next fetch).
kavrel_network_http_fetch_fn network_fetch(std::string& text) {
  platform::LibraryHandle& module = network_module();
  static kavrel_network_http_fetch_fn fetch = nullptr;
  if (fetch) return fetch;
  // A module that loaded but lacks the entry point stays held, so the next attempt repeats only
  // the search for the entry point.
  if (!module) module = platform::load_library(NETWORK_MODULE);
  if (!module) {
    const std::string file = platform::library_file_for(NETWORK_MODULE);
    text = "the network module " + (file.empty() ? std::string("lib") + NETWORK_MODULE + ".so" : file) +
           " cannot be loaded: " + platform::last_loader_message();
    return nullptr;
  }
  fetch = reinterpret_cast<kavrel_network_http_fetch_fn>(platform::get_proc_address(module, NETWORK_HTTP_FETCH));
  if (!fetch) text = std::string("the network module has no entry point ") + NETWORK_HTTP_FETCH;
  return fetch;
}

bool web_address(const std::string& address) {
  const std::string text = lower(address);
  return (text.rfind("http://", 0) == 0 && text.size() > 7) || (text.rfind("https://", 0) == 0 && text.size() > 8);
}

// The window shown while the exchange is asked, over the rest of the program: its Cancel (or
// Escape, or its close box) gives the lookup up at once.
std::unique_ptr<QDialog> new_wait_dialog() {
  // Widgets need a QApplication. Under a plain QCoreApplication, or with no application object,
  // there is no window and the caller goes on without one.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  auto dialog = std::make_unique<QDialog>(QApplication::activeWindow());
  dialog->setObjectName(QStringLiteral("Download_Wait_Dialog"));
  dialog->setWindowTitle(QStringLiteral("Download"));
  dialog->setWindowModality(Qt::ApplicationModal);
  auto* text = new QLabel(QString::fromStdString("Looking up the download store at " + Exchange_Address() + " ..."),
                          dialog.get());
  text->setObjectName(QStringLiteral("Wait_Label"));
  auto* cancel = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Cancel_128()), dialog.get());
  cancel->setObjectName(QStringLiteral("Cancel_Button"));
  // As the default button, Cancel also answers the Enter key.
  cancel->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(dialog.get());
  layout->addWidget(text);
  layout->addLayout(buttons);
  QObject::connect(cancel, &QPushButton::clicked, dialog.get(), &QDialog::reject);
  // Hooked to the dialog's rejected signal rather than to the button, so that each way of
  // dismissing the window ends in the same cancel call.
  QObject::connect(dialog.get(), &QDialog::rejected, [] { Cancel_Http_Fetch(); });
  return dialog;
}

}  // namespace

// Gives the seconds to wait, within 1 to LONGEST_EXCHANGE_TIME_LIMIT. The default applies when the
// option store is unavailable, the setting cannot be read, it is no integer or it has fewer than
// four bytes.
int Exchange_Time_Limit() {
  int32_t type = 0;
  std::string bytes;
  if (!app_core::Option_Store_Available() ||
      !app_core::Option_Store().Read_Value(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK,
                                           EXCHANGE_TIME_LIMIT_SETTING, type, bytes) ||
      type != app_core::STORED_INTEGER || bytes.size() < 4)
    return DEFAULT_EXCHANGE_TIME_LIMIT;
  uint32_t value = 0;
  // The lowest byte is stored first: 2C 01 00 00 gives 0x2C + 0x01 * 256 = 300. Going through
  // uint8_t keeps a byte such as C8 from being sign-extended over the higher bits.
  for (size_t i = 0; i < 4; ++i) value |= uint32_t(uint8_t(bytes[i])) << (8 * i);
  const int32_t seconds = int32_t(value);
  // A stored zero or negative number becomes 1 second here, not the default.
  return seconds < 1 ? 1 : seconds > LONGEST_EXCHANGE_TIME_LIMIT ? LONGEST_EXCHANGE_TIME_LIMIT : seconds;
}

THttp_Outcome Last_Http_Fetch_Outcome() { return last_outcome(); }

// Does not load the module: while none is loaded, Http_Fetch cannot have a fetch under way. A
// module without the cancel entry point is accepted, and the call then does nothing.
void Cancel_Http_Fetch() {
  platform::LibraryHandle module = network_module();
  if (!module) return;
  if (auto cancel = reinterpret_cast<kavrel_network_http_cancel_fn>(platform::get_proc_address(module, NETWORK_HTTP_CANCEL)))
    cancel();
}

std::string Exchange_Address() {
  std::string address;
  int32_t type = 0;
  if (app_core::Option_Store_Available() &&
      app_core::Option_Store().Read_Value(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK,
                                          EXCHANGE_ADDRESS_SETTING, type, address) &&
      type != app_core::STORED_TEXT)
    address.clear();
  // Keeps the text before the first NUL; without one, find gives npos and the whole text stays.
  // The loop below then strips trailing slashes and blanks, because Download_Document_Address
  // appends its path directly: "host/ " becomes "host".
  address = address.substr(0, address.find('\0'));
  while (!address.empty() && (address.back() == '/' || address.back() == ' ')) address.pop_back();
  return address.empty() ? std::string(DEFAULT_EXCHANGE_ADDRESS) : address;
}

std::string Download_Document_Address() { return Exchange_Address() + DOWNLOAD_DOCUMENT_PATH; }

// Returns the body, or an empty string on each failure. Only last_outcome tells these apart, and
// an answer of zero length also comes back empty, but with the outcome Done.
std::string Http_Fetch(const std::string& address, int seconds) {
  // Set before anything can return, so the paths that name no outcome of their own report Failed
  // and not the result of an earlier fetch.
  last_outcome() = THttp_Outcome::Failed;
  if (!web_address(address)) {
    Log("not fetched, no web address: " + address);
    return std::string();
  }
  std::string failure;
  const kavrel_network_http_fetch_fn fetch = network_fetch(failure);
  if (!fetch) {
    Log(failure);
    return std::string();
  }
  // The module writes straight into this buffer of 65536 bytes and reports the used length, to
  // which the string is cut after success.
  std::string body(kLargest_Document, '\0');
  size_t length = 0;
  int status = 0;
  const int result = fetch(address.c_str(), seconds, body.data(), body.size(), &length, &status);
  if (result == NETWORK_FETCH_CANCELLED) {
    last_outcome() = THttp_Outcome::Cancelled;
    Log("the lookup was cancelled: " + address);
    return std::string();
  }
  if (result == NETWORK_FETCH_TIMED_OUT) {
    last_outcome() = THttp_Outcome::Timed_Out;
    Log("the exchange did not answer " + address + " within " + std::to_string(seconds) + " seconds");
    return std::string();
  }
  if (result == NETWORK_FETCH_TOO_LARGE) {
    Log("the exchange's answer is too large: " + address);
    return std::string();
  }
  // The length is checked as well, because resizing to more than the buffer holds would pad the
  // body with bytes that were never received.
  if (result != NETWORK_FETCH_DONE || length > body.size()) {
    Log("the exchange did not answer " + address + " (status " + std::to_string(status) + ")");
    return std::string();
  }
  body.resize(length);
  last_outcome() = THttp_Outcome::Done;
  return body;
}

void Set_Download_Fetcher(TDownload_Fetcher held) { fetcher() = std::move(held); }

// Returns to the state before the first fetch, which differs from an empty list: only a null
// pointer makes Download_Document_List ask the exchange.
void Reset_Download_List() { document_lines().reset(); }

bool Download_Document_List() {
  if (document_lines()) return true;
  // The list exists before the answer is known. After an empty answer it stays empty, and later
  // calls return true without a new fetch until Reset_Download_List is called.
  document_lines() = std::make_unique<std::vector<std::string>>();
  const std::string address = Download_Document_Address();
  // An installed fetcher replaces Http_Fetch entirely and gets no time limit; last_outcome then
  // changes only if the fetcher itself causes it.
  const std::string body = fetcher() ? fetcher()(address) : Http_Fetch(address, Exchange_Time_Limit());
  if (body.empty()) {
    Log("the exchange answered nothing");
    return false;
  }
  std::vector<std::string>& lines = *document_lines();
  size_t start = 0;
  while (start < body.size()) {
    // Only a CR LF pair ends a line, and the last line may lack it: "A=1\r\n\r\nB=2" gives "A=1"
    // and "B=2", with the empty line between them dropped.
    const size_t end = body.find("\r\n", start);
    const std::string line = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty()) lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return true;
}

// Does not fetch: before Download_Document_List has run, the result is empty. An empty result also
// stands for an unknown key or an empty value. Keys are compared without regard to case, and the
// first matching line wins.
std::string Find_Download_Value(const std::string& key) {
  if (!document_lines()) return std::string();
  const std::string wanted = lower(key);
  for (const std::string& line : *document_lines()) {
    // Splitting at the first equals sign leaves later ones in the value: in K=a=b the key is K and
    // the value a=b.
    const size_t equals = line.find('=');
    if (equals == std::string::npos || lower(line.substr(0, equals)) != wanted) continue;
    std::string value = line.substr(equals + 1);
    if (!value.empty() && value.front() == '"') value = value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string();
    return value;
  }
  return std::string();
}

void Open_Download_Store() {
  bool listed = true;
  if (!document_lines()) {
    // A replaced fetcher may not set an outcome, so an old Cancelled or Timed_Out must not be left
    // to be taken for this lookup's result.
    last_outcome() = THttp_Outcome::Failed;
    // The window lives only to the end of this block, so it is gone before any of the message
    // boxes below opens.
    std::unique_ptr<QDialog> waiting = new_wait_dialog();
    if (waiting) waiting->show();
    listed = Download_Document_List();
  }
  if (!listed && last_outcome() == THttp_Outcome::Cancelled) {
    // The reader gave the lookup up: nothing to tell, and the next try asks the exchange again.
    Reset_Download_List();
    return;
  }
  if (!listed && last_outcome() == THttp_Outcome::Timed_Out) {
    app_core::Message_Box(foundation::Msg_Cannot_Connect_To_Zelvo_1531() + "\n\nThe exchange at " + Exchange_Address() +
                              " did not answer within " + std::to_string(Exchange_Time_Limit()) + " seconds.",
                          0);
    return;
  }
  if (!listed) {
    app_core::Message_Box(foundation::Msg_Cannot_Connect_To_Zelvo_1531(), 0);
    return;
  }
  const std::string store = Find_Download_Value(STORE_KEY);
  if (store.empty()) {
    Log("no store named in the exchange's answer");
    app_core::Message_Box(foundation::Msg_Cannot_Retrieve_Configuration_Data_From_1532(), 0);
    return;
  }
  // The address comes from a document fetched over the network: only a web address goes to the
  // desktop's opener, never a program or a file of this machine.
  if (!web_address(store)) {
    Log("refused a store that is no web address: " + store);
    app_core::Message_Box(foundation::Msg_Cannot_Retrieve_Configuration_Data_From_1532(), 0);
    return;
  }
  Log("opens " + store);
  app_core::Program_Starter().Open(store, std::string(), platform::resolve_path(app_core::Configured_Program_Path()));
}

void Start_Download_Store() {
  app_script::Set_Global_Command_Handler(kScript_Download,
                                         [](app_script::TScript_Control*, app_script::TScript_Cell&) { Open_Download_Store(); });
}

void Finish_Download_Store() { app_script::Set_Global_Command_Handler(kScript_Download, nullptr); }

}  // namespace app_dialogs
