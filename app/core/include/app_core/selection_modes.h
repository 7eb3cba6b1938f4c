#pragma once
// The selection-mode table: four program-wide records, one per selection set of the editors
// (0 to 3), saying how a selection is painted. The colours page edits them; the preferences load
// them; the editors paint with them.
//
// Stored form, the binary value "Selection Modes" of the application options: 48 bytes, the
// four records in order, 12 bytes each:
//
//   offset 0   background mode, 1 byte: 0 invert, 1 ignore, 2 force (the record's brush)
//   offset 1   foreground mode, 1 byte: 0 invert, 1 ignore, 2 force (the record's colour)
//   offset 2   2 bytes, unused; written 0
//   offset 4   4 bytes, the place of the record's brush in memory: never an address here,
//              written 0 and ignored when read
//   offset 8   foreground colour, 32-bit signed, low byte first; -1 the automatic colour
//
// The brush of a record in background mode 2 is the binary value "Selection Brush" followed by
// the record's number in decimal ("Selection Brush2"): the shared brush's 8 stored bytes, its
// colour and then its style.
#include <cstdint>
#include <string>

namespace foundation {
class TXBrush;
}

namespace app_core {

class TOption_Store;

inline constexpr int32_t SELECTION_MODE_COUNT = 4;
inline constexpr int32_t SELECTION_MODE_RECORD_SIZE = 12;
inline constexpr int32_t SELECTION_MODES_SIZE = SELECTION_MODE_COUNT * SELECTION_MODE_RECORD_SIZE;
inline constexpr uint8_t SELECTION_MODE_FORCE = 2;

struct TSelection_Mode_Record {
  uint8_t Background_Mode = 0;
  uint8_t Foreground_Mode = 0;
  // Held (attached) only while the background mode is 2; nullptr otherwise.
  foundation::TXBrush* Brush = nullptr;
  int32_t Foreground_Color = 0;
};

// Record n (0 to 3); another n raises std::out_of_range.
TSelection_Mode_Record& Selection_Mode(int32_t n);

// The table's stored form (48 bytes).
std::string Selection_Modes_Bytes();
// The name of record n's brush value: "Selection Brush" + n.
std::string Selection_Brush_Name(int32_t n);

// Reads the table from the application options. Without a stored "Selection Modes" every record
// takes modes 0 and 0 and keeps the rest. Otherwise its first bytes (at most 48) replace the
// table's, and each record in background mode 2 takes the brush stored for it, or a solid brush
// of the system's highlight colour when none is stored; the other records let go of their brush.
void Load_Selection_Modes(TOption_Store& store);

// Record n's brush forced to a colour (-1: the window's colour) and a brush style, as the stored
// brush value holds them; its colour and style back (-1 and 0 without a brush).
void Set_Selection_Brush(int32_t n, int32_t colour, int32_t style);
void Selection_Brush_Of(int32_t n, int32_t& colour, int32_t& style);

// Writes the table: the brush value of each record in background mode 2 (deleted for the
// others), then "Selection Modes".
void Save_Selection_Modes(TOption_Store& store);

// Lets go of every record's brush (the end of the program).
void Release_Selection_Modes();

}  // namespace app_core
