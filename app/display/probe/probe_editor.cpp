#include "probe_editor.h"
#include "probe_common.h"

#include <QApplication>
#include <QKeyEvent>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "app_display/editor.h"
#include "app_display/editor_face.h"
#include "app_display/editor_interface.h"
#include "charsets/charsets.h"

namespace {

display::TKey_Translator* Probe_Keys() {
  auto* t = new display::TKey_Translator;
  using namespace display;
  auto one = [&](uint16_t key, uint8_t shift, std::vector<int32_t> commands) {
    t->Define_Key(key, shift, int32_t(commands.size()), commands.data(), 0);
  };
  one(256 + 37, 0, {COMMAND_Caret_Left});
  one(256 + 39, 0, {COMMAND_Caret_Right});
  one(256 + 38, 0, {COMMAND_Caret_Line_Up});
  one(256 + 40, 0, {COMMAND_Caret_Line_Down});
  one(256 + 36, 0, {COMMAND_BOL});
  one(256 + 35, 0, {COMMAND_EOL});
  one(256 + 36, SHIFT_Ctrl, {COMMAND_Top});
  one(256 + 35, SHIFT_Ctrl, {COMMAND_Bottom});
  one(256 + 33, 0, {COMMAND_Caret_Page_Up});
  one(256 + 34, 0, {COMMAND_Caret_Page_Down});
  one(KEY_Delete, 0, {COMMAND_Delete});
  const uint16_t kb[2] = {'K', 'b'}, kk[2] = {'K', 'k'};
  const uint8_t shifts[2] = {SHIFT_Ctrl, 0}, masks[2] = {0, SHIFT_Shift};
  const int32_t start[1] = {COMMAND_Start_Selection}, extend[1] = {COMMAND_Extend_Selection};
  t->Define(kb, shifts, 1, start, 2, masks);
  t->Define(kk, shifts, 1, extend, 2, masks);
  return t;
}

struct Tpressed {
  int key;
  Qt::KeyboardModifiers modifiers;
  QString text;
};

// The presses of a key script; false with the reason for a name it does not know.
bool Presses(const std::string& script, std::vector<Tpressed>& out, std::string& error) {
  static const std::map<std::string, int> names = {
      {"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab},       {"Backspace", Qt::Key_Backspace},
      {"Delete", Qt::Key_Delete}, {"Esc", Qt::Key_Escape},   {"Left", Qt::Key_Left},
      {"Right", Qt::Key_Right},  {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},
      {"Home", Qt::Key_Home},    {"End", Qt::Key_End},       {"PageUp", Qt::Key_PageUp},
      {"PageDown", Qt::Key_PageDown}, {"Shift", Qt::Key_Shift}};
  for (size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    if (c == '{' && i + 1 < script.size() && script[i + 1] == '{') {
      out.push_back({Qt::Key_BraceLeft, Qt::ShiftModifier, "{"});
      ++i;
      continue;
    }
    if (c != '{') {
      // Capitals and the symbols typed with Shift on the United States layout come with Shift.
      const bool shifted = (c >= 'A' && c <= 'Z') || std::strchr("~!@#$%^&*()_+{}|:\"<>?", c) != nullptr;
      const int key = (c >= 'a' && c <= 'z') ? Qt::Key_A + (c - 'a') : (c >= 'A' && c <= 'Z') ? Qt::Key_A + (c - 'A') : int(uint8_t(c));
      out.push_back({key, shifted ? Qt::ShiftModifier : Qt::NoModifier, QString(QChar(c))});
      continue;
    }
    const size_t close = script.find('}', i);
    if (close == std::string::npos) {
      error = "a key name is not closed by \"}\"";
      return false;
    }
    std::string name = script.substr(i + 1, close - i - 1);
    Qt::KeyboardModifiers modifiers;
    for (const auto& [prefix, modifier] : {std::pair<std::string, Qt::KeyboardModifier>{"Ctrl+", Qt::ControlModifier},
                                           {"Shift+", Qt::ShiftModifier},
                                           {"Alt+", Qt::AltModifier}}) {
      while (name.rfind(prefix, 0) == 0) {
        modifiers |= modifier;
        name = name.substr(prefix.size());
      }
    }
    int key = 0;
    if (auto k = names.find(name); k != names.end()) key = k->second;
    else if (name.size() == 1 && std::isalnum(uint8_t(name[0]))) key = std::toupper(uint8_t(name[0]));
    else {
      error = "unknown key {" + name + "}";
      return false;
    }
    out.push_back({key, modifiers, QString()});
    i = close;
  }
  return true;
}

}  // namespace

int Edit_File(const std::string& file, const std::string& keys, bool save, int width, int height,
              const std::string& png) {
  std::vector<Tpressed> presses;
  std::string error;
  if (!Presses(keys, presses, error)) return fail(error);
  std::unique_ptr<display::TAbstract_Editor, void (*)(display::TAbstract_Editor*)> face(
      display::Create_Editor(), [](display::TAbstract_Editor* e) { display::Delete_Object(e); });
  display::TEditor& editor = *static_cast<display::TEditor_Interface*>(face.get())->Editor();
  editor.setWindowTitle(QString::fromStdString(file));
  editor.resize(width, height);
  editor.show();
  editor.activateWindow();
  editor.setFocus();
  QApplication::processEvents();
  if (const int32_t result = face->Load_File(file.c_str()); result != 0)
    return fail("cannot read " + file + " (I/O result " + std::to_string(result) + ")");
  face->Set_Translator(Probe_Keys());
  for (const Tpressed& p : presses) {
    QKeyEvent press(QEvent::KeyPress, p.key, p.modifiers, p.text);
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, p.key, p.modifiers, p.text);
    QApplication::sendEvent(&editor, &release);
  }
  std::printf("paragraphs %d\nlines %d\ncaret %d %d\n", face->Paragraph_Count(), face->Line_Count(),
              face->Get_Caret_Paragraph(), face->Position_Offset(face->Get_Caret_Position()));
  if (face->Selection_Count() > 0 && editor.Selection(0).Active)
    std::printf("selection %s\n",
                charsets::to_utf8(charsets::Tcharset::windows_1252, face->Get_Selection_Text(0, true)).c_str());
  if (save) std::printf("saved %d\n", face->Save_File(file.c_str()));
  if (!png.empty()) {
    if (!editor.grab().save(QString::fromStdString(png))) return fail("cannot write " + png);
    std::printf("png %s\n", png.c_str());
  }
  std::fflush(stdout);
  return 0;
}
