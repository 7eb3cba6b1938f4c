#pragma once
// The render interface that turns rendered content back into plain text lines: the text of a
// range of a display or an editor (copying, selection text, searching) and the text of one key
// of a reference work.
//
// Three things set it apart from a flat text dump:
// - nested blocks (start_block ... end_block) become columns: the lines of a block are placed to
//   the right of the line on which the block began, so that side-by-side content (interlinear
//   words, tables) keeps its columns;
// - language runs are marked "<START GREEK>" ... "<END GREEK>" (also HEBREW and TRANSLITERATED;
//   English is never marked) and text direction "<LTR>" / "<RTL>", unless the renderer is plain
//   (made so when the preference "Include Language Tags" is off); redundant direction tags are
//   removed from the result, which never begins with "<LTR>";
// - an optional key range keeps only the content rendered while the current key (the value of
//   the last TAG_KEYS tag) lies in it.
// Text that the engine renders directly after a TAG_FOOTNOTE tag (the footnote's own text) is
// left out until a tag of another type comes.
//
// Text is kept as the rendered bytes (Windows-1252, Greek and Hebrew in their fonts' layouts).
// Lines of the result are joined by CR LF; a paragraph end also writes CR LF into its line.
//
// Beside the text it keeps a copy of the last picture rendered in range (how a selection's
// picture is obtained). Handles handed to the *_Handle operations stay the caller's: this
// renderer copies what it needs and deletes none.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app_display/render_interface.h"

namespace display {

class TBuffer_Render_Interface : public TRender_Interface {
 public:
  // Block levels 0 to 15.
  static constexpr int32_t LEVELS = 16;

  // first_line: the first line kept by Get_Text, counted from 1 (0 and 1 both keep every line).
  // The plain flag starts as the preference "Include Language Tags" says (plain when it is off).
  explicit TBuffer_Render_Interface(int32_t first_line = 0);
  ~TBuffer_Render_Interface() override;

  // The text: closes every open block, joins the level-0 lines from the first line on with
  // CR LF (empty when there are fewer lines than that), and removes redundant direction tags.
  std::string Get_Text();
  // Each sets one bound of the key range and turns the range on.
  void Set_First_Key(int32_t key);
  void Set_Last_Key(int32_t key);
  // Level 0, every line index 0, every hyphen flag cleared, every line list freed; the range,
  // the language, the pending direction tags and the last bitmap are kept.
  void Reset();
  // A copy of the image of the last bitmap added while in range; nullptr when none was. It
  // stays the renderer's.
  foundation::TXBitmap* Last_Bitmap() const { return last_bitmap_.get(); }

  // Set by the caller after creation and before rendering.
  // When on, Soft_EOL does nothing, so that the rows of a wrapped paragraph come out as one line.
  bool Ignore_Soft_EOL = false;
  // When on, no language or direction tags are written and none are interpreted.
  bool Plain = false;

  // The engine's operations.
  TUEC add_eol() override;
  void add_hyphen() override;
  TUEC add_tab() override;
  void add_tag(Ttag tag) override;
  TUEC add_text(char* text, uint32_t length) override;
  void begin_paragraph(const Tparagraph_style_api* style) override;
  void end_block(bool flag) override;
  void end_paragraph() override;
  void render_complete() override;
  void set_direction(int32_t direction) override;
  void set_style(const Tcharacter_style_api* style) override;
  void start_block(const Tnested_block_style* style) override;
  void add_embedding(Tembedding_id id, char* value) override;

  // The program's operations.
  void Add_Bitmap(foundation::TXBitmap* bitmap) override;
  void Add_Bitmap_Handle(platform::ui::GdiHandle bitmap) override;
  void Add_False_Visible() override;
  void Begin_Line() override;
  void Set_Background_Handle(platform::ui::GdiHandle) override {}
  void Set_Font(foundation::TXFont* font) override;
  void Set_Font_Handle(platform::ui::GdiHandle) override {}
  void Soft_EOL() override;

 private:
  using TLines = std::vector<std::string>;

  bool In_Range() const;
  // add_text's work on bytes (no length decoding).
  void Write(std::string_view text);
  TLines& Lines_Of(int32_t level);
  // end_block's work, whether in range or not.
  void Close_Block();
  void Set_Direction_Tag(bool right_to_left);
  void Set_Language(const std::string& name);
  void Set_Language_By_Font(std::string_view font_name);
  // Writes "<END language>" for an open language run and forgets it.
  void Close_Language_Run();
  void Keep_Bitmap(platform::ui::GdiHandle image);

  int32_t current_key_ = 0;
  std::array<int32_t, LEVELS> line_index_{};
  std::array<std::string, LEVELS> pending_direction_;
  bool false_visible_ = false;
  std::unique_ptr<foundation::TXBitmap> last_bitmap_;
  std::string current_language_;
  int32_t level_ = 0;
  std::array<std::unique_ptr<TLines>, LEVELS> lines_;
  std::array<bool, LEVELS> hyphen_{};
  int32_t first_line_;
  bool range_on_ = false;
  int32_t first_key_ = 0, last_key_ = 0;
  uint32_t last_tag_type_ = 0;
  // Blocks begun beyond the deepest level: their starts and ends are ignored in pairs.
  int32_t ignored_blocks_ = 0;
};

}  // namespace display
