#pragma once
// The content of one key of a reference work outside any pane: as plain text (with or without
// language tags), its reference text wrapped in script markers, and the check that a typed Bible
// link compiles.
#include <cstdint>
#include <string>

#include <QImage>

namespace app_core {

// The text of the key in the work (catalogue index) for the data kind, rendered by the registered
// work text renderer, lines joined by CR LF: with "<START GREEK>"-style language tags when
// language_tags is set, plain otherwise. Empty when the work is outside the catalogue or has no
// data at the key for the kind.
std::string Render_To_Buffer(int32_t work, uint8_t kind, uint32_t key, bool language_tags);

// The picture of the key in the work (catalogue index) for the data kind, rendered by the
// registered work text renderer: the first picture of the key's content; a null image when the
// work is outside the catalogue, has no data at the key for the kind, or the content has no
// picture.
QImage Render_Section_Bitmap(int32_t work, uint8_t kind, uint32_t key);

// The plain text of the work's section of that kind at the key.
std::string Reference_Work_Section_Text(int32_t work, uint8_t kind, uint32_t key);

// The given text, or when it is empty the key's reference text for the kind; while the
// preference "Include Language Tags" is on and the work has a key font for the kind, wrapped in
// the markers of that font: "VLDR Translit" in "<START TRANSLITERATED>" ... "<END
// TRANSLITERATED>", "VLDR Greek" in "<START GREEK>" ... "<END GREEK>", "VLDR Hebrew" in "<START
// HEBREW>" ... "<END HEBREW>"; any other font leaves it as it is.
std::string Reference_Text_With_Script_Markers(int32_t work, uint8_t kind, int32_t key, const std::string& text);
// The text wrapped in the markers of a key font's name (unchanged for other names).
std::string Wrap_In_Script_Markers(const std::string& font_name, const std::string& text);

// Whether "<BIBLE:" + text + ">" compiles without an error as key 0 of the scratch work's Bible
// data. False for an empty text (nothing is compiled) and when there is no scratch work.
bool Is_Valid_Bible_Tag(const std::string& text);

}  // namespace app_core
