#include "app_display/key_text.h"

#include "foundation/message_table.h"
#include "platform/ui/qt_keys.h"

namespace display {

std::string Key_Text_Comma = "Comma";
std::string Key_Text_Period = "Period";

namespace {

using namespace foundation;

// The name of a key; empty when it has none.
std::string key_name(int32_t key) {
  switch (key) {
    case 9: return Msg_Tab_1124();
    case 13: return Msg_Enter_714();
    case 27: return Msg_Esc_1128();
    case 32: return Msg_Space_1129();
    case 44: return Key_Text_Comma;
    case 46: return Key_Text_Period;
    case 61: return " =";
    case 257: return Msg_LButton_708();
    case 258: return Msg_RButton_709();
    case 259: return Msg_Break_1122();
    case 260: return Msg_MButton_1123();
    case 264: return Msg_Back_715();
    case 268: return Msg_Clear_1125();
    case 275: return Msg_Pause_1126();
    case 276: return Msg_Caplck_1127();
    case 289: return Msg_Pageup_1130();
    case 290: return Msg_Pagedn_1131();
    case 291: return Msg_End_1132();
    case 292: return Msg_Home_1133();
    case 293: return Msg_Left_710();
    case 294: return Msg_Up_712();
    case 295: return Msg_Right_711();
    case 296: return Msg_Down_713();
    case 297: return Msg_Sel_1134();
    case 299: return Msg_Exe_1135();
    case 300: return Msg_PrintScrn_1136();
    case 301: return Msg_Ins_1137();
    case 302: return Msg_Del_1138();
    case 303: return Msg_Help_1139();
    case 400: return Msg_NumLock_1140();
    case 554: return "Numpad*";
    case 555: return "Numpad+";
    case 557: return "Numpad-";
    case 559: return "Numpad/";
    case 65535: return Msg_LDrag_687();
    case 65534: return Msg_RDrag_688();
    case 65533: return Msg_MDrag_689();
    case 65532: return Msg_LDrag_Done_690();
    case 65531: return Msg_RDrag_Done_691();
    case 65530: return Msg_MDrag_Done_692();
    case 65529: return Msg_LButtonDown_693();
    case 65528: return Msg_RButtonDown_694();
    case 65527: return Msg_MButtonDown_695();
    case 65526: return Msg_LDblClk_696();
    case 65525: return Msg_RDblClk_697();
    case 65524: return Msg_MDblClk_698();
    case 65523: return Msg_SB_Page_Down_699();
    case 65522: return Msg_SB_Page_Up_700();
    case 65521: return Msg_SB_Line_Down_701();
    case 65520: return Msg_SB_Line_Up_702();
    case 65519: return Msg_SB_Top_703();
    case 65518: return Msg_SB_Bottom_704();
    case 65517: return Msg_LButtonUp_705();
    case 65516: return Msg_RButtonUp_706();
    case 65515: return Msg_MButtonUp_707();
    default: break;
  }
  if (key >= 33 && key <= 127) return std::string(1, char(key));
  if (key >= 368 && key <= 387) return "F" + std::to_string(key - 367);
  return std::string();
}

}  // namespace

std::string Key_Text(int32_t key, int32_t shift) {
  std::string prefix;
  if (shift & 1) prefix += Msg_Shift_684() + "+";
  if (shift & 4) prefix += Msg_Ctrl_685() + "+";
  if (shift & 2) prefix += Msg_Alt_686() + "+";
  const std::string name = key_name(key);
  if (!name.empty()) return prefix + name;
  return prefix.empty() ? std::string() : prefix + Msg_Unknown_718();
}

QKeySequence Key_Sequence(int32_t key, int32_t shift) {
  QKeyCombination combination = Qt::Key_unknown;
  if (key == 9 || key == 13 || key == 27) {
    combination = platform::ui::qt_key_of_virtual_key(key);
  } else if (key >= 32 && key <= 126) {
    // The toolkit names a letter by its capital; every other character by its own code.
    const int32_t c = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
    combination = Qt::Key(c);
  } else if (key >= 256 && key < 512) {
    combination = platform::ui::qt_key_of_virtual_key(key - 256);
  } else if (key >= 512 + 32 && key <= 512 + 126) {
    combination = QKeyCombination(Qt::KeypadModifier, Qt::Key(key - 512));
  }
  if (combination.key() == Qt::Key_unknown) return QKeySequence();
  Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
  if (shift & 1) modifiers |= Qt::ShiftModifier;
  if (shift & 2) modifiers |= Qt::AltModifier;
  if (shift & 4) modifiers |= Qt::ControlModifier;
  return QKeySequence(QKeyCombination(modifiers, combination.key()));
}

std::string Key_Byte_Text(int32_t key, int32_t shift) { return Key_Text(key & 0xFF, shift); }

std::string Identifier_Text(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '$' && c != '_') c = '_';
  }
  return result;
}

}  // namespace display
