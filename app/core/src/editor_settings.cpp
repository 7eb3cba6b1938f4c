#include "app_core/editor_settings.h"

namespace app_core {

namespace {

struct TEditor_Settings {
  bool control_keys = false;
  int32_t auto_scroll_lps = -10;
  int32_t caret_width = 0;
  int32_t display_alignment = 0;
  bool deferred_font_update = false;
  bool fill_eol = true;
  bool force_fill = false;
  bool new_selection_clears = true;
  int32_t maximum_threshold = 3;
  int32_t minimum_threshold = 2;
};

TEditor_Settings& settings() {
  static TEditor_Settings values;
  return values;
}

}  // namespace

void Set_Control_Keys(bool on) { settings().control_keys = on; }
bool Get_Control_Keys() { return settings().control_keys; }
void Set_Auto_Scroll_LPS(int32_t lines) { settings().auto_scroll_lps = lines; }
int32_t Get_Auto_Scroll_LPS() { return settings().auto_scroll_lps; }
void Set_Default_Caret_Width(int32_t width) { settings().caret_width = width; }
int32_t Get_Default_Caret_Width() { return settings().caret_width; }
void Set_Default_Display_Alignment(int32_t alignment) { settings().display_alignment = alignment; }
int32_t Get_Default_Display_Alignment() { return settings().display_alignment; }
void Set_Default_Deferred_Font_Update(bool on) { settings().deferred_font_update = on; }
bool Get_Default_Deferred_Font_Update() { return settings().deferred_font_update; }
void Set_Default_Fill_EOL(bool on) { settings().fill_eol = on; }
bool Get_Default_Fill_EOL() { return settings().fill_eol; }
void Set_Default_Force_Fill(bool on) { settings().force_fill = on; }
bool Get_Default_Force_Fill() { return settings().force_fill; }
void Set_New_Selection_Clears(bool on) { settings().new_selection_clears = on; }
bool Get_New_Selection_Clears() { return settings().new_selection_clears; }
void Set_Maximum_Threshold(int32_t count) { settings().maximum_threshold = count; }
int32_t Get_Maximum_Threshold() { return settings().maximum_threshold; }
void Set_Minimum_Threshold(int32_t count) { settings().minimum_threshold = count; }
int32_t Get_Minimum_Threshold() { return settings().minimum_threshold; }

}  // namespace app_core
