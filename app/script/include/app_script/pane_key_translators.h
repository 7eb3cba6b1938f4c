#pragma once
// The key translators of panes: which keys, mouse buttons and scroll-bar events of a pane's editor
// run which commands. A binding's command is an editor command (a positive number), an editor
// macro -(number | 0x10000000) (bound by the macro's name), or a pane command -c (-28662 is the
// global Script_Clear given as an indirect code).
//
// Keys are the editor's key codes (app_display/key_translator.h): characters (letters as capital
// codes), 256 + a Windows virtual-key code, and the mouse and scroll-bar pseudo keys.
#include <cstdint>
#include <memory>
#include <string>

#include "app_display/key_translator.h"

namespace app_script {

inline constexpr int32_t MACRO_COMMAND_FLAG = 0x10000000;

// The command value that runs the editor macro of that name; 0 when no macro has the name (the
// binding is then left out: a key bound to no macro types nothing and runs nothing).
int32_t Macro_Command(const std::string& name);

// A translator with the bindings every pane shares: Alt+F10, Alt+Enter and the right button
// Script_Properties, F7 Script_Toggle_Info, Ctrl+Enter and Alt+Enter (class 1) the next reference
// and topic, Ctrl+Left and Ctrl+Right the embeddings, Alt+Up and Alt+Down the information panel,
// Ctrl+Backspace and Alt+Backspace (class 1) back, Ctrl+J, Ctrl+R, Ctrl+D, Ctrl+U, Ctrl+Z, Esc
// (class 4) closing, Ctrl+"," and Ctrl+"." the works, Shift+Delete clearing, the pane keys 555 and
// 557, Ctrl+"=" and Ctrl+Shift+"=" the multipane link and paging.
std::unique_ptr<display::TKey_Translator> New_Key_Translator();
// The translator of reading panes: New_Key_Translator without its right-button bindings, with the
// caret, selection, scroll-bar and mouse bindings (by macro name), F8 Script_Information, Ctrl+F
// "_Find_In_RW", then the special-character keys, then the Ctrl+Q (Ctrl+Shift+Q) sequences with
// C, D, E, R, S and X, and Ctrl+V and Shift+Insert pasting.
std::unique_ptr<display::TKey_Translator> Create_Key_Translator();
// The translator New_Key_Translator made when first asked for.
display::TKey_Translator& Global_Key_Translator();

}  // namespace app_script
