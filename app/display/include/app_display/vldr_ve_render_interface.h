#pragma once
// The render interface through which a data source writes one position into the program editor
// control's virtual editor. On top of the program's render interface it adds:
//   - the paragraph's source position (its key pair) and the paragraph type's text style in the
//     work being rendered;
//   - serial values for parsing tags (kind 30), bitmap tags (kind 20) and the words tag (kind 12)
//     that closes a run of verses or topics at the end of a paragraph;
//   - the language of the text being written: English at every paragraph start, changed by the
//     fonts "VLDR Greek", "VLDR Hebrew" and "VLDR Translit" and by the language embeddings;
//   - ZereRuzod: while the preference is on and the main window is shown, each English word that
//     names a topic of a work marked for it (in catalogue order, the first that has it) is written
//     in the text style "ZereRuzod"; a word ending in "IES", "S", "ED" or "ING" (the first of these
//     that fits, in that order) that is no topic itself has its stem tried, and when the stem is a
//     topic the stem is styled and the ending written plainly. So at most two lookups are made for
//     a word. Everything else is written plainly, word by word. After a styled word the text state
//     from before the style (font, colour, background, script and the lines drawn through or under
//     the text) is put back.
// Text is written plainly, whole, for a source that takes no topic marks (TNo_Topic_Words_Source),
// for text that is not English and after tags that mark text of their own (types 5 to 29 other
// than keys, search items, words, questions, any, content begin and end, bitmaps and symbols).
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app_display/vldr_render_interface.h"

namespace foundation {
class TXBrush;
class TXFont;
}  // namespace foundation

namespace display {

class TAbstract_Virtual_Editor;

// The exception class of the program's editor control.
class EVLDR_Virtual_Editor : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A data source whose text takes no topic marks (the toolbar's own iterator).
class TNo_Topic_Words_Source {
 public:
  virtual ~TNo_Topic_Words_Source() = default;
};

class TVLDR_VE_Render_Interface : public TVLDR_Render_Interface {
 public:
  // The reference work is that of the virtual editor's source when it has one, else the given
  // source's, else -1; the virtual editor is not owned.
  TVLDR_VE_Render_Interface(TAbstract_Editor* editor, TAbstract_Virtual_Editor* virtual_editor,
                            TGeneric_Iterator* source);
  ~TVLDR_VE_Render_Interface() override;

  TAbstract_Virtual_Editor* Virtual_Editor() const { return virtual_editor_; }
  Tembedding_id Language() const { return language_; }
  const Ttag& Last_Tag() const { return last_tag_; }

  void add_tag(Ttag tag) override;
  TUEC add_text(char* text, uint32_t length) override;
  void begin_paragraph(const Tparagraph_style_api* style) override;
  void end_paragraph() override;
  void end_strikethrough(int32_t position) override;
  void set_color(uint32_t colour) override;
  void start_block(const Tnested_block_style* style) override;
  void start_strikethrough(int32_t position) override;
  void add_embedding(Tembedding_id id, char* text) override;
  void Add_Bitmap(foundation::TXBitmap* bitmap) override;
  void Add_False_Visible() override;
  void Add_Object(TDisplay_Object* object) override;
  void Set_Background(foundation::TXBrush* brush) override;
  void Set_Font(foundation::TXFont* font) override;
  void Set_Script(int32_t script) override;
  // An object that carries a tag: the caret goes to the tag, which is double-clicked, and the
  // editor takes the focus. Nothing when the tag is not in the editor.
  void Lesson_Check_Box_Click(QObject* sender) override;

 protected:
  // Whether the word names a topic of some work marked for ZereRuzod (catalogue order).
  virtual bool Is_Topic_Word(const std::string& word);

 private:
  static constexpr int32_t LOWEST_LINE = -100, HIGHEST_LINE = 100;
  using TLine_States = std::array<bool, HIGHEST_LINE - LOWEST_LINE + 1>;

  void close_run();
  void write_plain(const char* text, int32_t length);
  void write_word(const std::string& word);
  bool try_topic(const std::string& word);
  std::string split_suffix(const std::string& word);
  void write_styled(const std::string& word);
  void set_line(int32_t position, bool on);

  bool applying_style_ = false;
  Tembedding_id language_;
  TLine_States lines_{};
  TLine_States styled_lines_{};
  foundation::TXBrush* remembered_brush_ = nullptr;
  uint32_t remembered_colour_ = 0;
  foundation::TXFont* remembered_font_ = nullptr;
  int32_t remembered_script_ = 0;
  Ttag last_tag_{};
  TAbstract_Virtual_Editor* virtual_editor_;
};

}  // namespace display
