#pragma once
// Global command 270 sends the user to the download store of the maker's exchange: a small
// configuration document ("key=value" lines, CR LF) is fetched from the exchange once per run,
// the value of "ZelvoDownloadStore" in it is looked up and handed to the desktop's opener.
//
// The exchange's address is a setting (the text option "Exchange Address" of the program's option
// store; by default the maker's exchange). The document is fetched over HTTP by the network module,
// loaded at the first fetch of the run; only an http(s) address is ever asked, and only an http(s)
// store address is handed on.
#include <functional>
#include <string>

namespace app_dialogs {

// The maker's exchange, when the setting names none.
inline constexpr const char* DEFAULT_EXCHANGE_ADDRESS = "http://exchange.larkmoor.com";
// The setting that names the exchange (scheme, host and port, no path).
inline constexpr const char* EXCHANGE_ADDRESS_SETTING = "Exchange Address";
// The setting that bounds the whole time the exchange is waited for, in seconds (an integer
// option of the program's option store; DEFAULT_EXCHANGE_TIME_LIMIT when absent, at least 1 and
// at most LONGEST_EXCHANGE_TIME_LIMIT).
inline constexpr const char* EXCHANGE_TIME_LIMIT_SETTING = "Exchange Time Limit";
inline constexpr int DEFAULT_EXCHANGE_TIME_LIMIT = 30;
inline constexpr int LONGEST_EXCHANGE_TIME_LIMIT = 600;
// Where the configuration document lives on the exchange.
inline constexpr const char* DOWNLOAD_DOCUMENT_PATH = "/documents/zelvoupload.txt";

// The exchange's address from the setting, else the default; and the document's address there.
std::string Exchange_Address();
std::string Download_Document_Address();
// The time limit from its setting.
int Exchange_Time_Limit();

// An HTTP GET of the address: the response body, "" when the address is no http(s) address, the
// server cannot be reached, answers with an error status, takes longer than the seconds given
// (the whole time, however slowly the bytes come) or sends more than 64 KiB, when the fetch was
// cancelled, or when the network module cannot be loaded (the reason in the message log).
std::string Http_Fetch(const std::string& address, int seconds = DEFAULT_EXCHANGE_TIME_LIMIT);
// How the last Http_Fetch ended.
enum class THttp_Outcome { Done, Failed, Timed_Out, Cancelled };
THttp_Outcome Last_Http_Fetch_Outcome();
// Gives up the Http_Fetch that is waited for (from the window messages that flow meanwhile).
void Cancel_Http_Fetch();

// Fetches the document at the address and answers its body ("" when it could not be fetched).
using TDownload_Fetcher = std::function<std::string(const std::string& address)>;
// Registers the fetcher (an empty one: Http_Fetch).
void Set_Download_Fetcher(TDownload_Fetcher fetcher);

// The document's lines, fetched on the first call of the run: true when they may be used. An
// empty answer leaves the list empty and answers false; every later call of the run answers true.
bool Download_Document_List();
// The value of the first line whose key (the text before its first "=") equals the key without
// regard to case; a value that begins with a double quote loses its first and last characters.
// "" when no line has the key.
std::string Find_Download_Value(const std::string& key);
// Forgets the fetched list (a new run).
void Reset_Download_List();

// The command: message 1531 when the document cannot be had (with the time limit when the
// exchange did not answer within it), message 1532 when it names no store, else the store's
// address goes to the program starter (the program folder as working folder). While the exchange
// is asked, a window ("Download_Wait_Dialog") stands over the program: its Cancel gives the lookup
// up without a message, and the next try asks again.
void Open_Download_Store();

// Registers global command 270; Finish takes it back.
void Start_Download_Store();
void Finish_Download_Store();

}  // namespace app_dialogs
