#pragma once
// The engine accessor's translation of catalogue indexes into engine ids, and the image of a work.
#include <cstdint>

class Tex_image_api;

namespace app_core {

// The engine id of a catalogue entry's work; a negative index passes through unchanged. The
// catalogue lists the engine's works in the engine's order, so an entry's index is its work's
// engine id.
int32_t Engine_Work_Id(int32_t catalogue_index);

// The bytes of image number `image` of the work of a catalogue entry, as a new engine image
// object (its get_data_buff and get_length), or nullptr when the engine has none. The caller
// releases it (Destroy_Engine_Object).
Tex_image_api* Engine_Image(int32_t catalogue_index, int32_t image);

}  // namespace app_core
