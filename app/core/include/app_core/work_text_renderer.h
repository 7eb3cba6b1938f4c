#pragma once
// The plain text and the picture of a key of a reference work. Rendering into text is the display layer's work
// (its buffer render interface), which lies above the core: that layer registers its renderer at
// start (Set_Work_Text_Renderer). Asking for a text with none registered raises, so that no text
// is silently empty.
#include <cstdint>
#include <stdexcept>
#include <string>

#include <QImage>

namespace app_core {

class ENo_Work_Text_Renderer : public std::logic_error {
 public:
  ENo_Work_Text_Renderer() : std::logic_error("No renderer of work texts has been set") {}
};

class ENo_Key_Picture_Renderer : public std::logic_error {
 public:
  ENo_Key_Picture_Renderer() : std::logic_error("No renderer of key pictures has been set") {}
};

class TWork_Text_Renderer {
 public:
  virtual ~TWork_Text_Renderer() = default;
  // The plain text of the key of the engine section in the engine's work `engine_index`: a text
  // section iterator over the work and the section, set to the key and rendered step by step to
  // its end, every key one paragraph. The caller has checked that the key has data.
  virtual std::string Render_Text(int32_t engine_index, uint32_t section, uint32_t key) = 0;
  // The first picture of the key of the data kind in the work (a catalogue index), rendered over
  // the key's range alone; a null image when the key has no data or no picture. A renderer of
  // texts alone raises ENo_Key_Picture_Renderer.
  virtual QImage Render_Section_Bitmap(int32_t work, uint8_t kind, uint32_t key);
};

// The renderer (nullptr takes it back); it stays the caller's.
void Set_Work_Text_Renderer(TWork_Text_Renderer* renderer);
// The registered renderer; raises ENo_Work_Text_Renderer without one.
TWork_Text_Renderer& Work_Text_Renderer();

}  // namespace app_core
