/*
 * Writes a stream of render calls as one string of text with tags in angle brackets. Many calls
 * append straight to output_, but a link tag is held as pending in links_ and gathers the text
 * that follows, until another kind of tag, a paragraph boundary or render_complete flushes it.
 * Tables close late: a finished cell leaves the table open for the next one, and content such as
 * text outside a cell ends it. render_complete has to come last, or pending links and an open cell
 * or table stay unfinished.
 */
#include "app_display/tagged_source_renderer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "app_core/bible_info.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/string_list.h"
#include "engine_api/creator.h"
#include "engine_api/style_api.h"
#include "engine_api/work_service_api.h"
#include "foundation/data_kinds.h"
#include "foundation_ui/shared_handles.h"
#include "kvutil/intset.h"
#include "platform/ui/drawing.h"
#include "section_ids/section_ids.h"

namespace display {

namespace {

app_core::TReference_Work_Info* entry_of(int32_t work) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  return work >= 0 && work < list.Count() ? list.Get_Item(work) : nullptr;
}

// The image is held through Attach and Detach, so the owning pointer gives up its hold instead of
// deleting.
void free_image(foundation::TXBitmap* image) {
  if (image) image->Detach();
}

// flush_links indexes this table, and add_tag the one below, by the same link kind, so both must
// follow the order of that enumeration.
const char* const kLinkNames[] = {"BIBLE", "TOPIC", "STRONGS", "PHOTO", "OUTLINE", "DATE_RANGE", "LOCATION", "LAUNCH"};

// The tag type that continues each kind of link (any other tag ends a pending link).
const Ttag_type kLinkTags[] = {TAG_VERSES, TAG_TOPICS, TAG_STRONGS_NUM, TAG_PHOTO,
                               TAG_OUTLINE, TAG_DATE_RANGE, TAG_LOCATION, TAG_LAUNCH};

// The embeddings that write a tag of their own name.
const char* embedding_tag(uint32_t type) {
  switch (type) {
    case ET_ADDITIONAL: return "ADDITIONAL";
    case ET_BEGIN_AUTOTAG_DISABLE: return "BEGIN_AUTOTAG_DISABLE";
    case ET_BEGIN_COMMENTARY: return "BEGIN_COMMENTARY";
    case ET_BEGIN_HELP_HYPERTEXT: return "BEGIN_HELP_HYPERTEXT";
    case ET_BEGIN_HIDDEN: return "BEGIN_HIDDEN";
    case ET_BEGIN_TEXT_TYPE: return "BEGIN_TEXT_TYPE";
    case ET_BTT: return "BTT";
    case ET_TT: return "TT";
    case ET_BEGIN_TOPIC: return "BEGIN_TOPIC";
    case ET_BIBLIOGRAPHY: return "BIBLIOGRAPHY";
    case ET_CHAR: return "CHAR";
    case ET_END_AUTOTAG_DISABLE: return "END_AUTOTAG_DISABLE";
    case ET_END_COMMENTARY: return "END_COMMENTARY";
    case ET_END_HIDDEN: return "END_HIDDEN";
    case ET_END_TEXT_TYPE: return "END_TEXT_TYPE";
    case ET_ETT: return "ETT";
    case ET_END_TOPIC: return "END_TOPIC";
    case ET_ERROR_TEXT: return "ERROR_TEXT";
    case ET_GENERAL: return "GENERAL";
    case ET_MARK: return "MARK";
    case ET_MARKER: return "MARKER";
    case ET_NEW_ROW: return "NEW_ROW";
    case ET_PHRASE: return "PHRASE";
    case ET_REM: return "REM";
    case ET_ENGLISH: return "ENGLISH";
    case ET_GREEK: return "GREEK";
    case ET_HEBREW: return "HEBREW";
    case ET_TRANSLITERATED_GREEK: return "TRANSLITERATED_GREEK";
    case ET_TRANSLITERATED_HEBREW: return "TRANSLITERATED_HEBREW";
    default: return nullptr;
  }
}

bool only_blanks(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

TKavrel_Render_Interface::TKavrel_Render_Interface(int32_t work, TTag_Resolver resolver)
    : image_(nullptr, free_image), resolver_(std::move(resolver)) {
  Reference_Work = work;
}

TKavrel_Render_Interface::~TKavrel_Render_Interface() { Clear(); }

void TKavrel_Render_Interface::Clear() {
  image_.reset();
  output_.clear();
}

// ---- what is read from the catalogue and the engine ----

std::string TKavrel_Render_Interface::Reference_Text(int32_t work, uint8_t kind, int32_t key) {
  // A tag without a work of its own (a Strong's number in a Bible's text) is named all the same.
  return app_core::Reference_Text_For_Kind(work, kind, key);
}

std::string TKavrel_Render_Interface::Work_Full_Name(int32_t work) { return app_core::Reference_Work_Name(work); }

std::string TKavrel_Render_Interface::Name_Table_Entry(int32_t work, uint32_t section, int32_t index, bool& has_table) {
  app_core::TReference_Work_Info* entry = entry_of(work);
  // has_table tells a work without the section from an index outside the table. Both give empty
  // text, but the location and launch tags are skipped only in the first case.
  has_table = entry && entry->Has_Section(section);
  if (!has_table) return std::string();
  const std::vector<std::string> names = entry->Name_Table(section);
  return index >= 0 && size_t(index) < names.size() ? names[size_t(index)] : std::string();
}

std::string TKavrel_Render_Interface::Date_Text(int32_t work, int32_t key) {
  const int32_t id = app_core::Engine_Work_Id(work);
  if (id < 0 || key < 0) return std::string();
  const char* text = app_core::Get_Engine().date_string(uint32_t(id), uint32_t(key));
  return text ? text : "";
}

std::string TKavrel_Render_Interface::Question_Text(int32_t work, uint32_t value) {
  const int32_t id = app_core::Engine_Work_Id(work);
  if (id < 0) return std::string();
  Tqa_interface_api* qa = app_core::Get_Engine().qa_interface(uint32_t(id), value);
  if (!qa) return std::string();
  const char* text = qa->get_text();
  // The text is copied before the object that supplied it is destroyed.
  std::string question = text ? text : "";
  app_core::Destroy_Engine_Object(qa);
  return question;
}

std::string TKavrel_Render_Interface::Symbol_Text(int32_t work, uint32_t value) {
  app_core::TReference_Work_Info* entry = entry_of(work);
  return entry ? entry->Symbol_Text(value) : std::string();
}

bool TKavrel_Render_Interface::Reads_As_Bible_Reference(const std::string& line) {
  return app_core::Bible_Info().Is_Valid_Verse_Range(line);
}

// ---- helpers ----

void TKavrel_Render_Interface::close_table() {
  // Inside a cell the table has to stay open, so breaks, text and lines added there leave it
  // alone.
  if (!table_open_ || in_cell_) return;
  output_ += "<END_TABLE>";
  table_open_ = false;
}

void TKavrel_Render_Interface::flush_links() {
  for (int kind = 0; kind < LINK_COUNT; ++kind) {
    TLink& link = links_[kind];
    if (!link.pending) continue;
    // A link that gathered nothing but blanks is dropped together with its blanks.
    if (!only_blanks(link.shown)) {
      // Leading blanks go before the link; a link taken from its text is labelled by it.
      const size_t first = link.shown.find_first_not_of(' ');
      output_.append(first, ' ');
      link.shown.erase(0, first);
      // For the shown text " John 3:16" an empty label becomes "John 3:16", so one blank and a
      // single BIBLE tag are written. A topic labelled Grace but shown as "mercy" differs from its
      // label, so its tag and text go between the hypertext tags.
      if (link.label.empty()) link.label = link.shown;
      const std::string tag = std::string("<") + kLinkNames[kind] + ":" + link.label + ">";
      if (link.label != link.shown)
        output_ += "<BEGIN_HYPERTEXT>" + tag + link.shown + "<END_HYPERTEXT>";
      else
        output_ += tag;
    }
    link = TLink();
  }
}

void TKavrel_Render_Interface::append_text(const std::string& text) {
  for (char c : text) {
    output_ += c;
    // A literal opening bracket is doubled to tell it from the start of a tag, so a<b goes out as
    // a<<b.
    if (c == '<') output_ += '<';
  }
}

std::string TKavrel_Render_Interface::work_prefix(int32_t work) {
  return work >= 0 ? "<REFERENCE_WORK:" + Work_Full_Name(work) + ">" : std::string();
}

// ---- render operations ----

void TKavrel_Render_Interface::add_break() { close_table(); }

TUEC TKavrel_Render_Interface::add_eol() {
  close_table();
  output_ += "<NL>";
  return {0, 0};
}

void TKavrel_Render_Interface::add_horizontal_line() {
  close_table();
  output_ += "<HORIZONTAL_LINE>";
}

void TKavrel_Render_Interface::add_hot_spot(const tagRECT* r, const Tuint_array_api_base*) {
  if (!r) return;
  // The order is left, right, top, bottom: a rectangle with left 1, top 2, right 3 and bottom 4 is
  // written as 1,3,2,4.
  output_ += "<RECTANGLE:" + std::to_string(r->left) + "," + std::to_string(r->right) + "," + std::to_string(r->top) +
             "," + std::to_string(r->bottom) + ">";
}

TUEC TKavrel_Render_Interface::add_tab() {
  close_table();
  output_ += "<TAB>";
  return {0, 0};
}

TUEC TKavrel_Render_Interface::add_text(char* text, uint32_t length) {
  close_table();
  if (!text) return {0, 0};
  // A length of 0xFFFFFFFF marks text that ends with a zero byte.
  const std::string piece(text, length == 0xFFFFFFFFu ? std::strlen(text) : size_t(length));
  // While a link is pending the text goes to it and not to the output, and only the first pending
  // kind takes it.
  for (int kind = 0; kind < LINK_COUNT; ++kind) {
    if (!links_[kind].pending) continue;
    // A pending program launch shows no text of its own; the blanks before its first text stand
    // before it, as they do before any other link.
    if (kind != LINK_LAUNCH) {
      links_[kind].shown += piece;
    } else if (!links_[kind].text_seen) {
      links_[kind].text_seen = true;
      // For an all-blank piece the search gives npos, and the minimum turns that into the length
      // of the piece. "  Run" adds two blanks, and a piece of three blanks adds three.
      output_.append(std::min(piece.find_first_not_of(' '), piece.size()), ' ');
    }
    return {0, 0};
  }
  append_text(piece);
  return {0, 0};
}

void TKavrel_Render_Interface::add_tag(Ttag tag) {
  int32_t work = int32_t(tag.reference_work_id);
  uint8_t kind = foundation::DK_Unknown;
  int32_t key = int32_t(tag.value);
  // The resolver may replace all three values. Without one the kind stays DK_Unknown, and the
  // first group of tags below writes nothing.
  if (resolver_) resolver_(tag, work, kind, key);

  // Flushing comes before the switch so that a held link is written ahead of whatever the new tag
  // writes. One flush empties every pending link, so the loop can stop there.
  for (int k = 0; k < LINK_COUNT; ++k)
    if (links_[k].pending && tag.type != kLinkTags[k]) {
      flush_links();
      break;
    }

  // The text gathered so far is kept, so a second tag of the same kind carries the link on under
  // its new label.
  auto make_pending = [&](TLink_Kind link, const std::string& label) {
    links_[link].pending = true;
    links_[link].label = label;
  };
  switch (tag.type) {
    // Books, chapters, help and lists write at most the work prefix; the other types in this group
    // also open a link.
    case TAG_BOOKS:
    case TAG_CHAPTERS:
    case TAG_HELP:
    case TAG_OUTLINE:
    case TAG_STRONGS_NUM:
    case TAG_TOPICS:
    case TAG_VERSES:
    case TAG_LISTS:
    case TAG_PHOTO: {
      if (kind == foundation::DK_Unknown) break;
      output_ += work_prefix(work);
      // The fallback comes after the prefix, so topics and photos without a work are named from
      // the rendered work, and no reference work tag is written for them.
      if ((tag.type == TAG_TOPICS || tag.type == TAG_PHOTO) && work < 0) work = Reference_Work;
      if (tag.type == TAG_OUTLINE) make_pending(LINK_OUTLINE, Reference_Text(work, kind, key));
      if (tag.type == TAG_STRONGS_NUM) make_pending(LINK_STRONGS, Reference_Text(work, kind, key));
      if (tag.type == TAG_TOPICS) make_pending(LINK_TOPIC, Reference_Text(work, kind, key));
      if (tag.type == TAG_PHOTO) make_pending(LINK_PHOTO, Reference_Text(work, kind, key));
      if (tag.type == TAG_VERSES) make_pending(LINK_BIBLE, "");
      break;
    }
    // Kept for a later popup tag, which hands it to Popup_Renderer.
    case TAG_KEYS: popup_key_ = key; break;
    case TAG_POPUP: {
      if (!Popup_Renderer) break;
      TString_List lines;
      // The popup is rendered into a list of its own, so that each line can be tested as a Bible
      // reference before it is written.
      TStringList_Renderer list(&lines, resolver_);
      Popup_Renderer(popup_key_, tag, list);
      output_ += "<BEGIN_POPUP_LIST>";
      for (int32_t i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines.Strings(i);
        output_ += Reads_As_Bible_Reference(line) ? "<BIBLE: " + line + "><NL>" : line + "<NL>";
      }
      output_ += "<END_POPUP_LIST>";
      break;
    }
    case TAG_QA: output_ += "<QUESTION:" + Question_Text(Reference_Work, tag.value) + ">"; break;
    case TAG_LOCATION: {
      bool has_table = false;
      const std::string name = Name_Table_Entry(Reference_Work, SECTION_LOCATIONS, key, has_table);
      if (!has_table) break;
      output_ += work_prefix(work);
      make_pending(LINK_LOCATION, name);
      break;
    }
    case TAG_DATE_RANGE:
      output_ += work_prefix(work);
      make_pending(LINK_DATE_RANGE, Date_Text(Reference_Work, key));
      break;
    case TAG_LAUNCH: {
      bool has_table = false;
      const std::string program = Name_Table_Entry(Reference_Work, SECTION_LAUNCH_PROGRAM_NAMES, key, has_table);
      if (!has_table) break;
      output_ += work_prefix(work);
      make_pending(LINK_LAUNCH, program);
      // One text for both: the program is what the link shows.
      links_[LINK_LAUNCH].shown = program;
      break;
    }
    case TAG_SYMBOL: output_ += "<SYMBOL:" + Symbol_Text(Reference_Work, tag.value) + ">"; break;
    case TAG_LESSON: output_ += "<BEGIN_LESSON>"; break;
    default: break;
  }
}

void TKavrel_Render_Interface::begin_paragraph(const Tparagraph_style_api* style) {
  // Links are flushed first so that one left pending ends up in the paragraph before, ahead of the
  // line break.
  flush_links();
  close_table();
  if (!output_.empty()) output_ += "\r\n";
  const char* name = style ? static_cast<const Tparagraph_style_api_base*>(style)->get_name() : nullptr;
  output_ += std::string("<PARAGRAPH:") + (name && *name ? name : "Normal") + ">";
}

void TKavrel_Render_Interface::end_paragraph() { flush_links(); }

void TKavrel_Render_Interface::end_block(bool) {
  // table_open_ stays set, so a block that follows at once becomes the next cell of the same
  // table.
  in_cell_ = false;
  output_ += "<END_CELL>";
}

void TKavrel_Render_Interface::start_block(const Tnested_block_style* style) {
  in_cell_ = true;
  if (!table_open_) {
    table_open_ = true;
    output_ += "<BEGIN_TABLE>";
  }
  output_ += "<BEGIN_CELL";
  if (style && (style->width.mode == 1 || style->width.mode == 5)) output_ += ":" + std::to_string(style->width.value);
  output_ += ">";
}

void TKavrel_Render_Interface::render_complete() {
  // The order matters: links must be written while the cell is still open, and close_table does
  // nothing until the cell has ended.
  flush_links();
  if (in_cell_) end_block(false);
  close_table();
}

void TKavrel_Render_Interface::set_direction(int32_t right_to_left) {
  // After a language embedding the direction is not written; this lasts until add_embedding
  // records another type.
  switch (last_embedding_) {
    case ET_ENGLISH:
    case ET_GREEK:
    case ET_HEBREW:
    case ET_TRANSLITERATED_GREEK:
    case ET_TRANSLITERATED_HEBREW: return;
    default: break;
  }
  output_ += right_to_left ? "<DIRECTION:RIGHT_TO_LEFT>" : "<DIRECTION:LEFT_TO_RIGHT>";
}

void TKavrel_Render_Interface::set_scale(int32_t x, int32_t y) {
  output_ += "<SCALE:" + std::to_string(x) + "," + std::to_string(y) + ">";
}

void TKavrel_Render_Interface::add_page(int32_t index) {
  bool has_table = false;
  output_ += "<PAGE:" + Name_Table_Entry(Reference_Work, SECTION_PAGES, index, has_table) + ">";
}

void TKavrel_Render_Interface::add_embedding(Tembedding_id type, char* text) {
  // Recorded before the checks below, so a type that writes nothing still counts as the latest one
  // for set_direction.
  last_embedding_ = int32_t(type);
  if (type == ET_END_TABLE) {
    close_table();
    return;
  }
  const char* name = embedding_tag(type);
  if (!name) return;
  const std::string value = text ? text : "";
  output_ += value.empty() ? std::string("<") + name + ">" : std::string("<") + name + ":" + value + ">";
}

void TKavrel_Render_Interface::write_image(platform::ui::GdiHandle bitmap) {
  close_table();
  const platform::ui::Size size = platform::ui::bitmap_size(bitmap);
  std::string bytes;
  // Negative sizes are taken as 0, as the cast to size_t would turn them into huge numbers.
  bytes.reserve(size_t(size.cx > 0 ? size.cx : 0) * size_t(size.cy > 0 ? size.cy : 0) * 4);
  // Rows go out from bottom to top with four bytes a pixel. A bitmap 2 wide and 3 high gives 24
  // bytes, and a pixel value of 0x112233 gives the bytes 11 22 33 00 in hex.
  for (int32_t y = size.cy - 1; y >= 0; --y)
    for (int32_t x = 0; x < size.cx; ++x) {
      const uint32_t colour = platform::ui::bitmap_pixel(bitmap, x, y);
      bytes += char((colour >> 16) & 0xFF);
      bytes += char((colour >> 8) & 0xFF);
      bytes += char(colour & 0xFF);
      bytes += char(0);
    }
  // The bytes are raw and may hold a closing bracket, so a reader must go by LENGTH, which counts
  // the pixel bytes alone and not the blank before them.
  output_ += "<IMAGE=/RW=\"" + Work_Full_Name(Reference_Work) + "\"/WIDTH=" + std::to_string(size.cx) +
             "/HEIGHT=" + std::to_string(size.cy) + "/BITSPIXEL=32/LENGTH=" + std::to_string(bytes.size()) + " " +
             bytes + ">";
}

void TKavrel_Render_Interface::Add_Bitmap(foundation::TXBitmap* bitmap) {
  if (!bitmap) return;
  // The hold keeps the bitmap alive while it is copied. A bitmap passed in with no other hold on
  // it may be gone after Detach, so such a caller must not use it again.
  bitmap->Attach();
  platform::ui::GdiHandle handle = bitmap->Handle();
  const platform::ui::Size size = platform::ui::bitmap_size(handle);
  platform::ui::GdiHandle copy = platform::ui::copy_bitmap(handle, platform::ui::Rect{0, 0, size.cx, size.cy});
  bitmap->Detach();
  // The former image is released here. When the copy fails, image_ is left null and nothing is
  // written.
  image_.reset(copy ? new foundation::TXBitmap(copy) : nullptr);
  if (image_) {
    image_->Attach();
    write_image(image_->Handle());
  }
}

void TKavrel_Render_Interface::Add_Bitmap_Handle(platform::ui::GdiHandle bitmap) {
  if (!bitmap) return;
  Add_Bitmap(new foundation::TXBitmap(bitmap));
}

}  // namespace display
