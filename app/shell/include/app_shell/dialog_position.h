#pragma once
// Where a dialog appears: its remembered position per dialog name in the configuration store of
// the current user, and the placing rules that every dialog of the program shares.
//
// The position record is a 16-byte string value (type 2):
//   bytes 0-3   Left    signed 32-bit, little-endian
//   bytes 4-7   Top     signed 32-bit, little-endian
//   bytes 8-11  Width   signed 32-bit, little-endian
//   bytes 12-15 Height  signed 32-bit, little-endian; without the height of a visible
//                       reference-work panel ("RW_Panel")
// 0 in all four fields stands for a minimised form, -1 in all four for a maximised one.
// A value shorter than 16 bytes counts as no record; bytes past the 16th are not read.
//
// The record of a dialog lives under "Software\Larkmoor\Veldaro\Application Options\Dialogs\"
// followed by the dialog's name with each "_" turned into a blank, every trailing decimal digit
// removed and trailing blanks dropped ("Foo_Dialog1" and "Foo_Dialog2" share "Foo Dialog").
//
// A splitter of a dialog keeps a 16-byte record too, Left (bytes 0-3) and Top (bytes 4-7) as
// above, bytes 8-15 zero and not read, under "...\Dialogs\Components\", the dialog's record
// name, "\" and the splitter's name with each "_" turned into a blank. Both directions use that
// one key. It cannot lie below the dialog's own record: the store holds no value below a value,
// and a key made first would keep the dialog's record from ever being written.
#include <cstdint>
#include <optional>
#include <string>

namespace app_shell {

struct TDialog_Bounds {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const TDialog_Bounds&) const = default;
};

inline constexpr int32_t DIALOG_RECORD_SIZE = 16;

// The record's four fields as stored.
std::string Encode_Dialog_Record(const TDialog_Bounds& bounds);
// The record in the bytes; nothing when they are fewer than 16.
std::optional<TDialog_Bounds> Decode_Dialog_Record(const std::string& bytes);

// "Foo_Dialog12 " -> "Foo Dialog".
std::string Dialog_Record_Name(const std::string& component_name);
// The full path of a dialog's record, and of one of its splitters' records.
std::string Dialog_Record_Path(const std::string& component_name);
std::string Splitter_Record_Path(const std::string& component_name, const std::string& splitter_name);

// The form's window state as a record says it.
enum class TRecord_State { normal, minimised, maximised };
TRecord_State Record_State(const TDialog_Bounds& record);

// A stored record applied to a form whose bounds are `bounds`: a dialog-styled form takes only
// Left and Top, another form all four. An edge that lies beyond the full-screen area (Top past
// its height or Top + Height above 0; Left past its width or Left + Width left of 0) becomes 0.
// The record's Height already holds a visible reference-work panel's height.
TDialog_Bounds Apply_Dialog_Record(const TDialog_Bounds& record, const TDialog_Bounds& bounds, bool dialog_style,
                                   int32_t screen_width, int32_t screen_height);

// Clamps the bounds into the full-screen area (size at most its size, right and bottom edges
// inside, left and top at least 0); without a record, centres them vertically, and horizontally
// unless keep_left is set.
TDialog_Bounds Clamp_Dialog_Bounds(const TDialog_Bounds& bounds, bool had_record, bool keep_left,
                                   int32_t screen_width, int32_t screen_height);

}  // namespace app_shell
