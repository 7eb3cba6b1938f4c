#pragma once
// What a host implements to hear from an editor or to shape it: the observer (every editor
// notification, the editor's interface first), the customizer (what starts a new paragraph), the
// resources (the window an editor is placed in) and the logger (tracing and error reports).
// Classes without fields whose operations are all abstract.
#include <cstdint>

#include "app_display/object_types.h"

class QWidget;

namespace display {

class TAbstract_Editor;
class TRender_Interface;


class TEditor_Observer {
 public:
  virtual ~TEditor_Observer() = default;
  virtual void Caret_Movement(TAbstract_Editor* editor) = 0;
  virtual void Command(TAbstract_Editor* editor, int32_t command) = 0;
  virtual void Key_Down(TAbstract_Editor* editor, uint16_t& key, uint8_t shift) = 0;
  virtual void Processed_Key_Down(TAbstract_Editor* editor, uint16_t& key, uint8_t shift) = 0;
  virtual void View_Caret(TAbstract_Editor* editor) = 0;
  virtual void Click(TAbstract_Editor* editor, int32_t point) = 0;
  virtual void Defocus(TAbstract_Editor* editor) = 0;
  virtual void Delete(TAbstract_Editor* editor, int32_t first, int32_t last) = 0;
  virtual void Double_Click(TAbstract_Editor* editor, int32_t point) = 0;
  virtual void Focus(TAbstract_Editor* editor) = 0;
  virtual void Scroll(TAbstract_Editor* editor) = 0;
  virtual void Selection_Change(TAbstract_Editor* editor, int32_t selection) = 0;
  virtual void Bottom(TAbstract_Editor* editor) = 0;
  virtual void Data_Request(TAbstract_Editor* editor, int32_t direction) = 0;
  virtual void Tag_Delete(TAbstract_Editor* editor, const TTag& tag) = 0;
  virtual void Top(TAbstract_Editor* editor) = 0;
};

class TEditor_Customizer {
 public:
  virtual ~TEditor_Customizer() = default;
  virtual void Get_Paragraph_Key(int32_t key[2]) = 0;
  virtual void Render_Paragraph_Start(TRender_Interface* ri) = 0;
  virtual void Render_Paragraph_Style(TRender_Interface* ri) = 0;
};

class TEditor_Resources {
 public:
  virtual ~TEditor_Resources() = default;
  virtual QWidget* Parent_Window() = 0;
};

// Seven operations, in this order. An editor uses the first (tracing on), the fourth (report an
// error) and the sixth (log a line at a level); a virtual editor also the third (report) and the
// fifth (a key outside its source's range).
class TWindows_Logger {
 public:
  virtual ~TWindows_Logger() = default;
  virtual bool Tracing() = 0;
  // The end of a traced block.
  virtual void End_Trace() = 0;
  // A report of a kind (1: a virtual editor's report).
  virtual void Report(int32_t kind, const char* text) = 0;
  virtual void Report_Error(const char* text) = 0;
  // The key lies outside the source's key range first .. last.
  virtual void Key_Out_Of_Range(uint32_t key, uint32_t first, uint32_t last) = 0;
  virtual void Log(const char* text, int32_t level) = 0;
  // A window message of a control with the answer it was given.
  virtual void Log_Window_Message(uintptr_t control, uint32_t message, uintptr_t word, intptr_t parameter,
                                  intptr_t result) = 0;
};

}  // namespace display
