#pragma once
// Global command 270 sends the user to the download store of the maker's exchange: a small
// configuration document ("key=value" lines, CR LF) is fetched from the exchange once per run,
// the value of "ZelvoDownloadStore" in it is looked up and handed to the desktop's opener.
//
// This build carries no HTTP client: the fetch goes through a fetcher that the program may
// register; without one the fetch answers nothing, which the command reports as "Cannot connect"
// (message 1531). Nothing is sent over the network by the program itself.
#include <functional>
#include <string>

namespace app_dialogs {

// Where the configuration document lives.
inline constexpr const char* DOWNLOAD_DOCUMENT_ADDRESS = "http://exchange.larkmoor.com/documents/zelvoupload.txt";

// Fetches the document at the address and answers its body ("" when it could not be fetched).
using TDownload_Fetcher = std::function<std::string(const std::string& address)>;
// Registers the fetcher (an empty one: none).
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

// The command: message 1531 when the document cannot be had, message 1532 when it names no
// store, else the store's address goes to the program starter (the program folder as working
// folder).
void Open_Download_Store();

// Registers global command 270; Finish takes it back.
void Start_Download_Store();
void Finish_Download_Store();

}  // namespace app_dialogs
