/*
 * Holds the arithmetic and the stored form of dialog positions, without touching a widget or the
 * store itself. A record is four 32-bit integers, low byte first, and the paths built here say
 * where it is kept. For a showing, a record is decoded, classified by Record_State, applied if it
 * is normal, and then clamped to the screen.
 */
#include "app_shell/dialog_position.h"

#include <algorithm>

namespace app_shell {

namespace {

constexpr const char* DIALOGS_KEY = "Software\\Larkmoor\\Veldaro\\Application Options\\Dialogs\\";

void put_int32(std::string& bytes, int32_t value) {
  const uint32_t u = uint32_t(value);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(char((u >> shift) & 0xFF));
}

// Has no length check of its own; Decode_Dialog_Record tests the size before calling it.
int32_t get_int32(const std::string& bytes, size_t at) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | uint8_t(bytes[at + size_t(i)]);
  return int32_t(u);
}

std::string underscores_to_blanks(std::string text) {
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

}  // namespace

std::string Encode_Dialog_Record(const TDialog_Bounds& bounds) {
  std::string bytes;
  bytes.reserve(DIALOG_RECORD_SIZE);
  put_int32(bytes, bounds.Left);
  put_int32(bytes, bounds.Top);
  put_int32(bytes, bounds.Width);
  put_int32(bytes, bounds.Height);
  return bytes;
}

// Shorter data counts as no record, and bytes past the fourth integer are ignored.
std::optional<TDialog_Bounds> Decode_Dialog_Record(const std::string& bytes) {
  if (bytes.size() < size_t(DIALOG_RECORD_SIZE)) return std::nullopt;
  return TDialog_Bounds{get_int32(bytes, 0), get_int32(bytes, 4), get_int32(bytes, 8), get_int32(bytes, 12)};
}

// Dialogs that differ only in a trailing number share one record: "Find_Text_2" becomes "Find Text
// 2", loses the digit and then the blank, and ends as "Find Text". The underscores must go first,
// or the one before the number would stay.
std::string Dialog_Record_Name(const std::string& component_name) {
  std::string name = underscores_to_blanks(component_name);
  while (!name.empty() && name.back() >= '0' && name.back() <= '9') name.pop_back();
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::string Dialog_Record_Path(const std::string& component_name) {
  return DIALOGS_KEY + Dialog_Record_Name(component_name);
}

// The splitter's name keeps its digits, so numbered splitters of one dialog have separate records.
std::string Splitter_Record_Path(const std::string& component_name, const std::string& splitter_name) {
  return std::string(DIALOGS_KEY) + "Components\\" + Dialog_Record_Name(component_name) + "\\" +
         underscores_to_blanks(splitter_name);
}

TRecord_State Record_State(const TDialog_Bounds& record) {
  if (record == TDialog_Bounds{0, 0, 0, 0}) return TRecord_State::minimised;
  if (record == TDialog_Bounds{-1, -1, -1, -1}) return TRecord_State::maximised;
  return TRecord_State::normal;
}

// With dialog_style set only the position is taken from the record, and the size stays that of
// bounds.
TDialog_Bounds Apply_Dialog_Record(const TDialog_Bounds& record, const TDialog_Bounds& bounds, bool dialog_style,
                                   int32_t screen_width, int32_t screen_height) {
  TDialog_Bounds placed = bounds;
  placed.Left = record.Left;
  placed.Top = record.Top;
  if (!dialog_style) {
    placed.Width = record.Width;
    placed.Height = record.Height;
  }
  // A dialog wholly off the screen goes back to 0, each axis by itself: Left -50 with Width 300
  // stays, Left -400 becomes 0. The sums are made in 64 bits because a damaged record may hold
  // values that would overflow.
  if (placed.Top > screen_height || int64_t(placed.Top) + placed.Height < 0) placed.Top = 0;
  if (placed.Left > screen_width || int64_t(placed.Left) + placed.Width < 0) placed.Left = 0;
  return placed;
}

TDialog_Bounds Clamp_Dialog_Bounds(const TDialog_Bounds& bounds, bool had_record, bool keep_left,
                                   int32_t screen_width, int32_t screen_height) {
  TDialog_Bounds placed = bounds;
  // The size is cut first, since the edge tests depend on it. On a screen 1000 wide, Left 900 with
  // Width 300 moves to 700.
  placed.Width = std::min(placed.Width, screen_width);
  placed.Height = std::min(placed.Height, screen_height);
  if (int64_t(placed.Left) + placed.Width > screen_width) placed.Left = screen_width - placed.Width;
  if (int64_t(placed.Top) + placed.Height > screen_height) placed.Top = screen_height - placed.Height;
  placed.Left = std::max(placed.Left, 0);
  placed.Top = std::max(placed.Top, 0);
  // Centring replaces the clamped position for a dialog that has no place yet; keep_left limits it
  // to the vertical axis.
  if (!had_record) {
    if (!keep_left) placed.Left = (screen_width - placed.Width) / 2;
    placed.Top = (screen_height - placed.Height) / 2;
  }
  return placed;
}

}  // namespace app_shell
