#pragma once
// Window kinds: the groups of document windows that share one set of size options, and how a
// window of a kind is sized.
#include <cstdint>

namespace app_core {

inline constexpr int32_t WINDOW_KIND_COUNT = 17;

// The kind whose sizes stand for the application's default.
inline constexpr int32_t WINDOW_KIND_UNKNOWN = 0;
inline constexpr int32_t WINDOW_KIND_BIBLE = 1;

// How the windows of a kind are sized.
enum TWindow_Size_Mode : uint8_t {
  SIZE_MAXIMUM = 0,
  SIZE_PERCENTAGE = 1,              // height and width are percentages
  SIZE_APPLICATION_DEFAULT = 2,     // the sizes of kind 0
  SIZE_DEFAULT = 3,
};

// The kind's name ("Unknown", "Bible", ... "Max"), which ends the persistence names of its size
// options; nullptr outside 0 .. 16.
const char* Window_Kind_Name(int32_t kind);

// The window kind whose sizes a window of the data kind uses (only its low 7 bits count).
int32_t Window_Kind_Of_Data_Kind(uint8_t data_kind);

}  // namespace app_core
