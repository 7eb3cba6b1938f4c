#pragma once
// Window kinds: the groups of document windows that share one set of size options, the
// keywords by which reference works name them, and how a window of a kind is sized.
#include <cstdint>
#include <string>

namespace app_core {

// "Unknown" 0, "Bible" 1, "Book" 2, "Commentary" 3, "CrossReference" 4, "Dictionary" 5,
// "Encyclopedia" 6, "Interlinear" 7, "Maps" 8, "Photos" 9, "Strongs" 10, "Strongs_Enhanced" 11,
// "Concordance" 12, "Englishmans" 13, "Timeline" 14, "Song" 15, "Max" 16.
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

// The kind's name, the keyword of start-up records and the end of the persistence names of its
// size options; "" outside 0 .. 16.
std::string Window_Kind_Name(int32_t kind);
// The index of the keyword (letter case ignored); 0 when the table lacks it.
int32_t Window_Kind_Of_Name(const std::string& name);
// The data kind whose template opens a window kind (only the low 7 bits of the index count);
// 0 for the kinds without one.
uint8_t Window_Kind_Data_Kind(int32_t kind);

// The window kind whose sizes a window of the data kind uses (only its low 7 bits count).
int32_t Window_Kind_Of_Data_Kind(uint8_t data_kind);

}  // namespace app_core
