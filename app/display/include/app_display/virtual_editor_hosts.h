#pragma once
// What a host implements to hear from a virtual editor or to shape it: the observer (the virtual
// editor's notifications, in this fixed order) and the resources (the render interface to use and
// the window to be placed in). Classes without fields whose operations are all abstract.
#include <cstdint>

class QWidget;

namespace display {

class TAbstract_Editor;
class TAbstract_Virtual_Editor;
class TGeneric_Iterator;
class TVirtual_Editor_Render_Interface;

class TVirtual_Editor_Observer {
 public:
  virtual ~TVirtual_Editor_Observer() = default;
  virtual void Caret_Movement(TAbstract_Virtual_Editor* editor) = 0;
  virtual void Click(TAbstract_Virtual_Editor* editor, int32_t value) = 0;
  virtual void Command(TAbstract_Virtual_Editor* editor, int32_t command) = 0;
  virtual void Data_Source_Change(TAbstract_Virtual_Editor* editor) = 0;
  virtual void Delete(TAbstract_Virtual_Editor* editor, int32_t first, int32_t last) = 0;
  virtual void Double_Click(TAbstract_Virtual_Editor* editor, int32_t value) = 0;
  virtual void End_Scroll(TAbstract_Virtual_Editor* editor) = 0;
  // Focus and defocus come with the inner editor's interface.
  virtual void Defocus(TAbstract_Editor* editor) = 0;
  virtual void Focus(TAbstract_Editor* editor) = 0;
  virtual void Cleared(TAbstract_Virtual_Editor* editor) = 0;
  virtual void Key_Down(TAbstract_Virtual_Editor* editor, uint16_t& key, uint8_t shift) = 0;
  virtual void Processed_Key_Down(TAbstract_Virtual_Editor* editor, uint16_t& key, uint8_t shift) = 0;
  virtual void Selection_Change(TAbstract_Virtual_Editor* editor, int32_t selection) = 0;
  virtual void Scroll(TAbstract_Virtual_Editor* editor) = 0;
};

class TVirtual_Editor_Resources {
 public:
  virtual ~TVirtual_Editor_Resources() = default;
  // The render interface the virtual editor is to use over the editor and the source; nullptr
  // lets it make its own. The virtual editor owns what it is given.
  virtual TVirtual_Editor_Render_Interface* Create_Render_Interface(TAbstract_Editor* editor,
                                                                    TGeneric_Iterator* source) = 0;
  // The window the virtual editor is placed in.
  virtual QWidget* Parent_Window() = 0;
};

}  // namespace display
