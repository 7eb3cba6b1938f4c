// Character entry in the search dialog's phrase boxes: keys pass through the translator of the
// program's default key bindings, so that a sequence such as Ctrl+' then e types one accented
// character, and Ctrl+I opens the symbol picker, which inserts at the caret and stays open.
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "app_dialogs/search_dialog.h"
#include "app_dialogs/symbol_picker.h"
#include "app_display/key_translator.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/qt_keys.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

using display::SHIFT_Alt;
using display::SHIFT_Ctrl;
using display::SHIFT_Shift;

// Keys that are never composed, by virtual-key code: mouse buttons, Backspace, Tab, Clear, Enter,
// the shift and lock keys, the cursor and editing keys, the Windows keys, the function keys, Num
// Lock, Scroll Lock and the keys of input methods.
bool never_composed(int virtual_key) {
  const int v = virtual_key;
  return (v >= 1 && v <= 4) || v == 8 || v == 9 || v == 12 || v == 13 || (v >= 16 && v <= 20) ||
         (v >= 34 && v <= 41) || (v >= 43 && v <= 47) || (v >= 91 && v <= 93) || (v >= 112 && v <= 135) ||
         v == 144 || v == 145 || v == 229 || v == 246 || (v >= 248 && v <= 253);
}

uint8_t shift_of(Qt::KeyboardModifiers modifiers) {
  uint8_t shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= SHIFT_Shift;
  if (modifiers & Qt::AltModifier) shift |= SHIFT_Alt;
  if (modifiers & Qt::ControlModifier) shift |= SHIFT_Ctrl;
  return shift;
}

// The key as the default bindings name it: a letter as its control code with Ctrl (and no Alt),
// else as a capital with Shift and a small letter without; a keypad operator as 512 + its
// character; any other key with a character as the character the layout gives (Shift applied),
// except that a shifted key that begins no sequence is its unshifted character when that one
// begins a sequence with the same shift state (the bindings' apostrophe with Shift+Ctrl: Ctrl+Shift+'
// then e types the same as Ctrl+' then e); a key without a character as 256 + its virtual key.
// False for a key that is never composed.
bool composed_key(const QKeyEvent& event, const display::TKey_Translator& translator, uint16_t& code, uint8_t& shift) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  const bool keypad = modifiers & Qt::KeypadModifier;
  const int virtual_key = platform::ui::virtual_key_of_qt_key(event.key(), keypad);
  if (virtual_key <= 0 || never_composed(virtual_key)) return false;
  shift = shift_of(modifiers);
  const int key = event.key();
  if (keypad && virtual_key >= platform::ui::VK_MULTIPLY && virtual_key <= platform::ui::VK_DIVIDE) {
    const int character = platform::ui::translate_key(uint32_t(virtual_key), platform::ui::KeyboardState{});
    if (character <= 0) return false;
    code = uint16_t(512 + character);
  } else if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    if ((shift & SHIFT_Ctrl) && !(shift & SHIFT_Alt))
      code = uint16_t(key - Qt::Key_A + 1);
    else
      code = uint16_t((shift & SHIFT_Shift) ? key : key - Qt::Key_A + 'a');
  } else if (key >= 0x20 && key <= 0x7E) {
    code = uint16_t(key);
    if ((shift & SHIFT_Shift) && translator.Matched_Keys() == 0 && !translator.Knows_Key(code, shift)) {
      const int plain = platform::ui::translate_key(uint32_t(virtual_key), platform::ui::KeyboardState{});
      if (plain > 0 && plain != key && translator.Knows_Key(uint16_t(plain), shift)) code = uint16_t(plain);
    }
  } else {
    code = uint16_t(256 + virtual_key);
  }
  return code != 0;
}

// A key of a sequence broken off, as the character it types: a letter with Ctrl gives its control
// code, with Shift its capital; a keypad operator its character. 0 for a key without one.
int32_t key_character(uint16_t key, uint8_t shift) {
  int32_t c = key >= 512 ? key - 512 : key >= 256 ? 0 : key;
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  if (c >= 'A' && c <= 'Z') {
    if (shift & SHIFT_Ctrl) return c - 'A' + 1;
    if (!(shift & SHIFT_Shift)) return c - 'A' + 'a';
  }
  return c & 0xFF;
}

}  // namespace

bool TSearch_Dialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SearchPageControl && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier)) {
      Step_Page(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
      return true;
    }
  }
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
    return TDialog::eventFilter(watched, event);
  QComboBox* box = nullptr;
  for (QComboBox* phrase : Phrase_Boxes)
    if (phrase->lineEdit() == watched) box = phrase;
  if (!box) return TDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (event->type() == QEvent::ShortcutOverride) {
    // The box's own keys come before the window's shortcuts.
    uint16_t code = 0;
    uint8_t shift = 0;
    const bool picker = key->key() == Qt::Key_I && key->modifiers() == Qt::ControlModifier;
    if (picker || (composed_key(*key, *Key_Translator, code, shift) && Key_Translator->Knows_Key(code, shift))) {
      event->accept();
      return true;
    }
    return false;
  }
  return Phrase_Key_Down(box, *key);
}

bool TSearch_Dialog::Phrase_Key_Down(QComboBox* box, const QKeyEvent& event) {
  Insert_Control = box;
  QLineEdit* edit = box->lineEdit();
  if (!edit) return false;
  // Where the next character goes: the caret, replacing the selection.
  auto at_caret = [&] {
    Insert_Start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    Insert_Length = edit->hasSelectedText() ? int32_t(edit->selectedText().size()) : 0;
  };
  if (event.key() == Qt::Key_I && event.modifiers() == Qt::ControlModifier) {
    at_caret();
    if (!Symbol_Form) {
      Symbol_Form = new TInsert_Symbol_Form(this);
      Symbol_Form->On_Insert = [this] { Insert_Symbol(); };
    }
    if (Symbol_Form->Show_Modal() == app_shell::mrOk) Insert_Symbol();
    return true;
  }
  uint16_t code = 0;
  uint8_t shift = 0;
  if (!composed_key(event, *Key_Translator, code, shift)) return false;
  int32_t command = -1;
  switch (Key_Translator->Translate(code, shift, command, 0)) {
    case display::TRANSLATION_Partial:
      return true;
    case display::TRANSLATION_None:
      // A sequence broken off: its keys typed so far go in as characters; this key goes on.
      if (command >= 0 && command < Key_Translator->Count()) {
        const display::TKey_Translator::TDefinition& broken = Key_Translator->Definition(command);
        for (size_t i = 0; i + 1 < broken.Keys.size(); ++i)
          if (const int32_t c = key_character(broken.Keys[i], broken.Shifts[i])) {
            at_caret();
            Insert_Character(box, c);
          }
      }
      return false;
    case display::TRANSLATION_Command:
    case display::TRANSLATION_More:
      // The first output is the definition's command; the characters follow, one per call with
      // key 0, until the last.
      for (;;) {
        const display::TTranslation_State state = Key_Translator->Translate(0, 0, command, 0);
        if (state == display::TRANSLATION_None) break;
        at_caret();
        Insert_Character(box, command);
        if (state != display::TRANSLATION_More) break;
      }
      return true;
  }
  return false;
}

void TSearch_Dialog::Insert_Character(QComboBox* box, int32_t code) {
  QLineEdit* edit = box ? box->lineEdit() : nullptr;
  if (!edit || code <= 0 || code > 255) return;
  QString text = edit->text();
  const int32_t start = std::clamp<int32_t>(Insert_Start, 0, int32_t(text.size()));
  const int32_t length = std::clamp<int32_t>(Insert_Length, 0, int32_t(text.size()) - start);
  if (length > 0) text.remove(start, length);
  const QString character = platform::ui::toolkit_text(std::string(1, char(code)));
  text.insert(start, character);
  // The box's change event: the form and the dialog check the criteria again.
  edit->setText(text);
  edit->setCursorPosition(start + int32_t(character.size()));
  Insert_Start = start + int32_t(character.size());
  Insert_Length = 0;
}

void TSearch_Dialog::Insert_Symbol() {
  if (!Symbol_Form) return;
  QFont face = Symbol_Form->Big_Font();
  face.setPointSizeF(Symbol_Font.pointSizeF() > 0 ? Symbol_Font.pointSizeF() : face.pointSizeF());
  for (QComboBox* box : Phrase_Boxes) box->setFont(face);
  Status_Panel_1->setText(platform::ui::toolkit_text(Symbol_Form->Text_Type_Name()));
  Insert_Character(Insert_Control, Symbol_Form->Code());
}

}  // namespace app_dialogs
