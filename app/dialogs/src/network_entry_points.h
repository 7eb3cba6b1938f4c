#pragma once
// The network module's entry point, found by name when the module is loaded the first time a
// document is fetched over HTTP (download_store.h). The module holds Qt Network and the libraries
// under it (Kerberos, the proxy lookup, the decompressors), which a start that fetches nothing does
// not load.
#include <cstddef>

extern "C" {

// Fetches the http(s) address (UTF-8) with an HTTP GET, giving up after the seconds given (the
// whole time, however the bytes trickle in); at most
// CAPACITY bytes of the body go to BUFFER, their number to *LENGTH, and the HTTP status (0 when
// none came) to *STATUS. Answers one of the NETWORK_FETCH_ results.
using kavrel_network_http_fetch_fn = int (*)(const char* address, int seconds, char* buffer, size_t capacity,
                                             size_t* length, int* status);
// Gives up the fetch that is waited for (its answer NETWORK_FETCH_CANCELLED); nothing without one.
using kavrel_network_http_cancel_fn = void (*)();
}

namespace app_dialogs {

inline constexpr const char* NETWORK_MODULE = "kavrel_network";
inline constexpr const char* NETWORK_HTTP_FETCH = "kavrel_network_http_fetch";
inline constexpr const char* NETWORK_HTTP_CANCEL = "kavrel_network_http_cancel";

// The body came whole with a success status.
inline constexpr int NETWORK_FETCH_DONE = 0;
// The server could not be reached, the transfer failed or the status was no success.
inline constexpr int NETWORK_FETCH_FAILED = 1;
// The body is longer than the buffer.
inline constexpr int NETWORK_FETCH_TOO_LARGE = 2;
// The whole time given passed before the body was whole.
inline constexpr int NETWORK_FETCH_TIMED_OUT = 3;
// The fetch was cancelled.
inline constexpr int NETWORK_FETCH_CANCELLED = 4;

}  // namespace app_dialogs
