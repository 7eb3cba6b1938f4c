/*
 * Keeps a fixed table of selection mode records, each with two mode bytes, a foreground colour and
 * a brush, and moves it to and from the option store. The table is packed into one binary value,
 * while each brush goes under a numbered name of its own. Loading and saving share the layout that
 * Selection_Modes_Bytes writes. Brush changes go through replace_brush, which keeps the side table
 * of brush values in step with the records.
 */
#include "app_core/selection_modes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "app_core/option_store.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/drawing.h"
#include "platform/ui/windows.h"

namespace app_core {

namespace {

std::array<TSelection_Mode_Record, SELECTION_MODE_COUNT>& table() {
  static std::array<TSelection_Mode_Record, SELECTION_MODE_COUNT> records{};
  return records;
}

// Writes the low byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
void put_le32(char* p, int32_t value) {
  const uint32_t v = uint32_t(value);
  for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}

int32_t get_le32(const char* p) {
  uint32_t v = 0;
  // The cast to uint8_t comes first because char may be signed; a byte of 0xFF would otherwise
  // widen to all ones and spoil the higher bytes.
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(p[i])) << (8 * i);
  return int32_t(v);
}

// The colour and style each record's brush was last given here ({0, 0} otherwise): an automatic
// colour (-1) is made as the window's colour, which its brush cannot tell back.
std::array<std::pair<int32_t, int32_t>, SELECTION_MODE_COUNT>& brush_values() {
  static std::array<std::pair<int32_t, int32_t>, SELECTION_MODE_COUNT> values{};
  return values;
}

// The new brush is attached before the old one is detached, so passing the brush the record
// already holds does not drop it in between. The record has to be an element of table(), since its
// position there selects the slot in brush_values() that is reset.
void replace_brush(TSelection_Mode_Record& record, foundation::TXBrush* brush) {
  if (brush) brush->Attach();
  if (record.Brush) record.Brush->Detach();
  record.Brush = brush;
  brush_values()[size_t(&record - table().data())] = {0, 0};
}

// The brush stored for record n; nullptr when none (or fewer than its 8 bytes) is stored.
foundation::TXBrush* stored_brush(TOption_Store& store, int32_t n) {
  int32_t type = 0;
  std::string bytes;
  if (!store.Read_Value(APPLICATION_OPTIONS, APPLICATION_WORK, Selection_Brush_Name(n), type, bytes) ||
      type != STORED_BINARY)
    return nullptr;
  std::string_view stream(bytes);
  return foundation::TXBrush::Read_Brush(stream);
}

foundation::TXBrush* highlight_brush() {
  constexpr uint32_t SYSTEM_HIGHLIGHT = 0x80000000u | 13;
  return new foundation::TXBrush(
      platform::ui::create_solid_brush(platform::ui::colour_value(platform::ui::to_qcolor(SYSTEM_HIGHLIGHT))));
}

}  // namespace

TSelection_Mode_Record& Selection_Mode(int32_t n) {
  if (n < 0 || n >= SELECTION_MODE_COUNT) throw std::out_of_range("Selection mode out of range");
  return table()[size_t(n)];
}

std::string Selection_Modes_Bytes() {
  // Starting from zeros fixes the bytes that no field is written to, such as 2 to 7 of each
  // record, so equal settings give equal bytes.
  std::string bytes(SELECTION_MODES_SIZE, '\0');
  for (int32_t n = 0; n < SELECTION_MODE_COUNT; ++n) {
    const TSelection_Mode_Record& record = table()[size_t(n)];
    char* p = bytes.data() + n * SELECTION_MODE_RECORD_SIZE;
    p[0] = char(record.Background_Mode);
    p[1] = char(record.Foreground_Mode);
    put_le32(p + 8, record.Foreground_Color);
  }
  return bytes;
}

std::string Selection_Brush_Name(int32_t n) { return "Selection Brush" + std::to_string(n); }

void Load_Selection_Modes(TOption_Store& store) {
  int32_t type = 0;
  std::string stored;
  if (!store.Read_Value(APPLICATION_OPTIONS, APPLICATION_WORK, "Selection Modes", type, stored) ||
      type != STORED_BINARY || stored.empty()) {
    // Without a usable value both modes become 0, while colours and brushes stay as they were.
    for (TSelection_Mode_Record& record : table()) record.Background_Mode = record.Foreground_Mode = 0;
    return;
  }
  // A shorter stored value overwrites only the front of this image and the rest keeps the current
  // settings; surplus stored bytes are ignored.
  std::string image = Selection_Modes_Bytes();
  std::memcpy(image.data(), stored.data(), std::min(stored.size(), image.size()));
  for (int32_t n = 0; n < SELECTION_MODE_COUNT; ++n) {
    TSelection_Mode_Record& record = table()[size_t(n)];
    const char* p = image.data() + n * SELECTION_MODE_RECORD_SIZE;
    record.Background_Mode = uint8_t(p[0]);
    record.Foreground_Mode = uint8_t(p[1]);
    record.Foreground_Color = get_le32(p + 8);
    if (record.Background_Mode == SELECTION_MODE_FORCE) {
      foundation::TXBrush* brush = stored_brush(store, n);
      // A forced background gets a brush in either case: the stored one, or the system highlight
      // colour when none can be read.
      replace_brush(record, brush ? brush : highlight_brush());
    } else {
      replace_brush(record, nullptr);
    }
  }
}

void Set_Selection_Brush(int32_t n, int32_t colour, int32_t style) {
  TSelection_Mode_Record& record = Selection_Mode(n);
  std::string bytes(8, '\0');
  put_le32(bytes.data(), colour);
  put_le32(bytes.data() + 4, style);
  std::string_view stream(bytes);
  foundation::TXBrush* brush = nullptr;
  if (colour == -1) {
    constexpr uint32_t SYSTEM_WINDOW = 0x80000000u | 5;
    brush = new foundation::TXBrush(
        platform::ui::create_solid_brush(platform::ui::colour_value(platform::ui::to_qcolor(SYSTEM_WINDOW))));
  } else {
    brush = foundation::TXBrush::Read_Brush(stream);
  }
  replace_brush(record, brush);
  // Must follow replace_brush, which has just reset this slot to {0, 0}.
  brush_values()[size_t(n)] = {colour, style};
}

void Selection_Brush_Of(int32_t n, int32_t& colour, int32_t& style) {
  const TSelection_Mode_Record& record = Selection_Mode(n);
  colour = -1;
  style = 0;
  if (!record.Brush) return;
  const auto [kept_colour, kept_style] = brush_values()[size_t(n)];
  // An automatic brush reports -1 and style 0 instead of the window colour it was made with. A
  // record without a brush reports the same pair.
  if (kept_colour == -1) return;
  std::string bytes;
  record.Brush->Write_Brush(bytes);
  if (bytes.size() < 8) return;
  colour = get_le32(bytes.data());
  style = get_le32(bytes.data() + 4);
}

void Save_Selection_Modes(TOption_Store& store) {
  for (int32_t n = 0; n < SELECTION_MODE_COUNT; ++n) {
    const TSelection_Mode_Record& record = Selection_Mode(n);
    if (record.Background_Mode == SELECTION_MODE_FORCE && record.Brush) {
      int32_t colour = -1, style = 0;
      Selection_Brush_Of(n, colour, style);
      std::string bytes(8, '\0');
      put_le32(bytes.data(), colour);
      put_le32(bytes.data() + 4, style);
      store.Write_Binary(APPLICATION_OPTIONS, APPLICATION_WORK, Selection_Brush_Name(n), bytes);
    } else {
      // Removes a brush left by an earlier save once the mode is no longer forced.
      store.Delete_Value(APPLICATION_OPTIONS, APPLICATION_WORK, Selection_Brush_Name(n));
    }
  }
  store.Write_Binary(APPLICATION_OPTIONS, APPLICATION_WORK, "Selection Modes", Selection_Modes_Bytes());
}

void Release_Selection_Modes() {
  for (TSelection_Mode_Record& record : table()) replace_brush(record, nullptr);
}

}  // namespace app_core
