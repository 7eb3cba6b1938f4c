#include "app_script/note_edit_commands.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>

#include "app_core/bible_info.h"
#include "app_core/clipboard_copy.h"
#include "app_core/open_reference_work.h"
#include "app_core/query_reference.h"
#include "app_core/style_types.h"
#include "app_core/message_boxes.h"
#include "app_core/passage_texts.h"
#include "app_core/plain_rich_text.h"
#include "app_core/preferences.h"
#include "app_core/program_broadcasts.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/scratch_work.h"
#include "app_core/section_text.h"
#include "app_core/selection_lists.h"
#include "app_display/fake_iterator.h"
#include "app_display/small_renderers.h"
#include "app_display/tag_targets.h"
#include "app_display/tagged_source_renderer.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/virtual_editor_render_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/global_print_commands.h"
#include "app_script/pane_control.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "foundation/study_note_logger.h"
#include "note_text_types.h"
#include "pane_boxes.h"
#include "platform/ui/toolkit_text.h"

namespace app_script {

namespace {

TNote_Edit_Dialogs_Face* dialogs = nullptr;

// The user's selection, and the one the program uses for its own ranges.
constexpr int32_t USER_SELECTION = 0;
constexpr int32_t WORK_SELECTION = 3;
constexpr int32_t END_OF_TEXT = 2147483647;
// Help contexts of the preferences the toggles save.
constexpr int32_t AUTO_TAG_PREFERENCE = 132;
constexpr int32_t EDITING_TOOLS_PREFERENCE = 291;
// At most this many keys go into a word count (a damaged work cannot loop for ever).
constexpr int32_t MOST_COUNTED_KEYS = 10000000;

app_core::TReference_Work_Info* entry_of(int32_t work) {
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return nullptr;
  return app_core::Reference_Work_List().Get_Item(work);
}

display::TAbstract_Virtual_Editor* editor_of(TVLDR_Control& pane) {
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  return editor ? &editor->Virtual_Editor() : nullptr;
}

void changed(TVLDR_Control& pane, display::TAbstract_Virtual_Editor& ve) {
  ve.Set_Modified(true);
  pane.Update_Auto_Tag_Command();
}

bool has_selection(display::TAbstract_Virtual_Editor& ve) {
  const int32_t start = ve.Selection_Start_Offset(USER_SELECTION), end = ve.Selection_End_Offset(USER_SELECTION);
  return start >= 0 && end > start;
}

// The plain text of a paragraph of the editor.
std::string paragraph_text(display::TAbstract_Virtual_Editor& ve, int32_t paragraph) {
  const char* all = ve.Get_Text();
  const std::string text = all ? all : "";
  size_t at = 0;
  for (int32_t p = 0; p < paragraph; ++p) {
    at = text.find("\r\n", at);
    if (at == std::string::npos) return {};
    at += 2;
  }
  const size_t end = text.find("\r\n", at);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The characters of text (objects count none) from the paragraph's start to the position.
int32_t offset_in_paragraph(display::TAbstract_Virtual_Editor& ve, int32_t position) {
  return ve.Text_Length_Between(ve.Paragraph_Start_Position(ve.Paragraph_With_Position(position)), position);
}

// The plain text between two positions, paragraphs joined by CR LF.
std::string text_between(display::TAbstract_Virtual_Editor& ve, int32_t start, int32_t end) {
  const int32_t first = ve.Paragraph_With_Position(start), last = ve.Paragraph_With_Position(end);
  std::string text;
  for (int32_t p = first; p <= last; ++p) {
    const std::string line = paragraph_text(ve, p);
    const size_t from = p == first ? size_t(offset_in_paragraph(ve, start)) : 0;
    const size_t to = p == last ? size_t(offset_in_paragraph(ve, end)) : line.size();
    if (p > first) text += "\r\n";
    if (from < line.size() && to > from) text += line.substr(from, to - from);
  }
  return text;
}

// The first position of the paragraph with that many characters of text before it.
int32_t position_in_paragraph(display::TAbstract_Virtual_Editor& ve, int32_t paragraph, int32_t offset) {
  const int32_t start = ve.Paragraph_Start_Position(paragraph), end = ve.Paragraph_End_Position(paragraph);
  for (int32_t position = start; position < end; ++position)
    if (ve.Text_Length_Between(start, position) >= offset) return position;
  return end;
}

// The conversion of a paragraph rendered back from the scratch work into the pane's work's
// numbers: topics as the display's conversion does, and launch links (a link's "text;address"
// entry) by their entry, registered in the pane's work's launch names when it has none yet.
class Tnote_conversion final : public display::TConversion_Renderer {
 public:
  Tnote_conversion(display::TRender_Interface* target, int32_t source_work, int32_t target_work)
      : TConversion_Renderer(target, source_work, target_work), source_work_(source_work), target_work_(target_work) {}

  void add_tag(Ttag tag) override {
    if (tag.type == TAG_LAUNCH) tag.value = uint32_t(target_launch(tag.value));
    TConversion_Renderer::add_tag(tag);
  }

 private:
  int32_t target_launch(uint32_t source_launch) {
    app_core::TReference_Work_Info* source = entry_of(source_work_);
    app_core::TReference_Work_Info* target = entry_of(target_work_);
    if (!source || !target) return -1;
    const std::vector<std::string> names = source->Name_Table(SECTION_LAUNCH_PROGRAM_NAMES);
    if (source_launch >= names.size()) return -1;
    try {
      return target->Add_Launch(names[source_launch]);
    } catch (const std::exception&) {
      return -1;
    }
  }

  int32_t source_work_, target_work_;
};

// Paragraphs first to last turned into source, rewritten, compiled into the scratch work under the
// pane's kind and rendered back in their place. False (the paragraphs left as they were) when the
// scratch work refuses the source or cannot be had. The selection's places (text offsets from the
// start of `first`, start and end) are moved with the change of the paragraphs' text.
bool resource_paragraphs(TVLDR_Control& pane, display::TAbstract_Virtual_Editor& ve, int32_t first, int32_t last,
                         const std::function<std::string(const std::string&)>& rewrite, int32_t& from, int32_t& to) {
  const int32_t start = ve.Paragraph_Start_Position(first), end = ve.Paragraph_End_Position(last);
  const std::string before = text_between(ve, start, end);
  // The links get their blanks after the rewrite, whose places count the shown text only.
  const std::string source =
      Link_Targets_Own_Their_Blank(rewrite(Editor_Source_Text(ve, pane.Work_Index(), start, end, pane.Saved_Iterator)));
  app_core::TReference_Work_Info* scratch = entry_of(app_core::Scratch_Reference_Work());
  if (scratch == nullptr) return false;
  foundation::TSNEditor_Logger logger;
  try {
    if (!scratch->Compile_Key(pane.Data_Kind, 0, source, &logger)) return false;
  } catch (const std::exception&) {
    return false;
  }
  // The compiled record is rendered back whole, through the work rather than through a section
  // iterator: key 0 of a verse commentary is a verse-range index for which the scratch work holds
  // no range, so the work lists no such section and no iterator can be made over it.
  const int32_t top = ve.Top_Paragraph();
  // The paragraphs after the first go whole and the first is emptied but stays: a deletion that ran
  // to the end of the last paragraph would join the paragraph after the range to the first.
  for (int32_t p = last; p > first; --p) ve.Delete_Paragraph(p);
  if (ve.Paragraph_End_Position(first) != start) ve.Delete_Range(start, ve.Paragraph_End_Position(first));
  ve.Set_Caret_Position(start);
  // Unless the empty paragraph is all the note holds, the first rendered paragraph is begun in
  // front of it, so it would stay behind the rendered ones: it goes once they are in.
  const int32_t count_before = ve.Paragraph_Count();
  const bool note_was_empty = count_before == 1;
  // Written as the rest of the note (the text styles of the note's work), topics numbered as the
  // pane's work numbers them (the scratch work numbers them its own way).
  pane.Render_Into_Editor([&](display::TRender_Interface& into) {
    Tnote_conversion topics(&into, app_core::Scratch_Reference_Work(), pane.Work_Index());
    scratch->Render_Key(pane.Data_Kind, 0, pane.Work_Index() >= 0 ? &topics : &into, false);
  });
  const int32_t left = first + (ve.Paragraph_Count() - count_before);
  if (!note_was_empty && left > first && left < ve.Paragraph_Count() &&
      ve.Paragraph_Start_Position(left) == ve.Paragraph_End_Position(left))
    ve.Delete_Paragraph(left);
  ve.Set_Top(std::min(top, ve.Paragraph_Count() - 1), 1, 0);
  const int32_t now_last = std::min(first + (last - first), ve.Paragraph_Count() - 1);
  const std::string after = text_between(ve, ve.Paragraph_Start_Position(first), ve.Paragraph_End_Position(now_last));
  from = Moved_Text_Offset(before, after, from, false);
  to = Moved_Text_Offset(before, after, to, true);
  changed(pane, ve);
  return true;
}

// The place of a position in the shown text of paragraphs from `first` on, as the source of
// those paragraphs counts it (each paragraph break a CR LF).
int32_t text_offset(display::TAbstract_Virtual_Editor& ve, int32_t first, int32_t position) {
  const int32_t paragraph = ve.Paragraph_With_Position(position);
  int32_t offset = offset_in_paragraph(ve, position);
  for (int32_t p = first; p < paragraph; ++p) offset += int32_t(paragraph_text(ve, p).size()) + 2;
  return offset;
}

// The position with that many characters of text (a paragraph break two) before it from the
// start of paragraph `first`: the inverse of text_offset, for places kept across a re-rendering.
int32_t position_at_text_offset(display::TAbstract_Virtual_Editor& ve, int32_t first, int32_t offset) {
  const int32_t last = ve.Paragraph_Count() - 1;
  for (int32_t p = first; p < last; ++p) {
    const int32_t length = int32_t(paragraph_text(ve, p).size());
    if (offset <= length) return position_in_paragraph(ve, p, offset);
    offset -= length + 2;
  }
  return position_in_paragraph(ve, std::max(first, last), offset);
}

// The editor's paragraphs as the spelling walk reads them.
class Teditor_text final : public TSpell_Text {
 public:
  Teditor_text(TVLDR_Control& pane, display::TAbstract_Virtual_Editor& ve) : pane_(pane), ve_(ve) {}
  int32_t Paragraph_Count() override { return ve_.Paragraph_Count(); }
  std::string Paragraph_Text(int32_t paragraph) override { return paragraph_text(ve_, paragraph); }
  void Select_Word(int32_t paragraph, int32_t offset, int32_t length) override {
    ve_.Set_Selection_Range(USER_SELECTION, position_in_paragraph(ve_, paragraph, offset),
                            position_in_paragraph(ve_, paragraph, offset + length));
    ve_.View_Selection(USER_SELECTION);
  }
  void Replace_Word(int32_t paragraph, int32_t offset, int32_t length, const std::string& text) override {
    Select_Word(paragraph, offset, length);
    ve_.Set_Selection_Text(USER_SELECTION, text.c_str());
    changed(pane_, ve_);
  }

 private:
  TVLDR_Control& pane_;
  display::TAbstract_Virtual_Editor& ve_;
};

}  // namespace

TNote_Edit_Dialogs_Face* Set_Note_Edit_Dialogs_Face(TNote_Edit_Dialogs_Face* face) {
  TNote_Edit_Dialogs_Face* previous = dialogs;
  dialogs = face;
  return previous;
}

std::string Editor_Plain_Text(display::TAbstract_Virtual_Editor& ve, int32_t start, int32_t end) {
  return text_between(ve, start, end);
}

std::string Editor_Source_Text(display::TAbstract_Virtual_Editor& ve, int32_t work, int32_t start, int32_t end,
                               display::TGeneric_Iterator* tags) {
  // A free note has no iterator of its own: one over no work resolves the links by their type.
  std::unique_ptr<display::TFake_Iterator> own;
  if (tags == nullptr) {
    own = std::make_unique<display::TFake_Iterator>(nullptr, 0);
    tags = own.get();
  }
  display::TKavrel_Render_Interface markup(work, [tags](const Ttag& tag, int32_t& target_work, uint8_t& kind, int32_t& key) {
    display::TTag_Target target = display::Resolve_Tag(*tags, tag);
    // A topic of the note's own work (no other work named) is one of the work's topics, whether
    // or not an encyclopedia is installed to open it in: it is written by its name.
    if (tag.type == TAG_TOPICS && tag.reference_work_id == TAG_NO_WORK && tag.value != 0xFFFFFFFFu) {
      target.Work = -2;
      target.Kind = foundation::DK_Encyclopedia;
      target.Key = int32_t(tag.value);
    }
    target_work = target.Work;
    kind = target.Kind;
    key = target.Key;
    return target.Kind != foundation::DK_Unknown;
  });
  TText_Type_Balance balanced(&markup);
  ve.Render(&balanced, start, end, false);
  markup.render_complete();
  return markup.Get_Text();
}

bool Mark_Bible_Reference(TVLDR_Control& pane) {
  display::TAbstract_Virtual_Editor* ve = editor_of(pane);
  if (ve == nullptr || ve->Get_Read_Only() || !has_selection(*ve)) return false;
  const int32_t start = ve->Selection_Start_Offset(USER_SELECTION), end = ve->Selection_End_Offset(USER_SELECTION);
  const int32_t first = ve->Paragraph_With_Position(start), last = ve->Paragraph_With_Position(end);
  const std::string label = text_between(*ve, start, end);
  int32_t from = text_offset(*ve, first, start), to = text_offset(*ve, first, end);
  // The selected text becomes the shown text of a Bible-reference link labelled by itself. A
  // link's target tag owns the blank written after it; without one the compiler would glue its
  // text to the word before the link.
  const std::vector<TSource_Insert> marks = {{from, "<BEGIN_HYPERTEXT><BIBLE:" + label + "> "},
                                             {to, "<END_HYPERTEXT>"}};
  if (!resource_paragraphs(pane, *ve, first, last, [&](const std::string& s) { return Insert_At_Text_Offsets(s, marks); },
                           from, to))
    return false;
  ve->Set_Selection_Range(USER_SELECTION, position_at_text_offset(*ve, first, from), position_at_text_offset(*ve, first, to));
  return true;
}

bool Set_Text_Type(TVLDR_Control& pane, const std::string& name) {
  display::TAbstract_Virtual_Editor* ve = editor_of(pane);
  if (ve == nullptr || name.empty() || ve->Get_Read_Only() || !has_selection(*ve)) return false;
  const int32_t start = ve->Selection_Start_Offset(USER_SELECTION), end = ve->Selection_End_Offset(USER_SELECTION);
  const int32_t first = ve->Paragraph_With_Position(start), last = ve->Paragraph_With_Position(end);
  const std::vector<TSource_Insert> region = {{text_offset(*ve, first, start), REGION_MARKER},
                                              {text_offset(*ve, first, end), REGION_MARKER}};
  const auto rewrite = [&](const std::string& s) { return Apply_Text_Type(Insert_At_Text_Offsets(s, region), name); };
  int32_t from = region[0].Offset, to = region[1].Offset;
  if (!resource_paragraphs(pane, *ve, first, last, rewrite, from, to)) return false;
  ve->Set_Selection_Range(USER_SELECTION, position_at_text_offset(*ve, first, from), position_at_text_offset(*ve, first, to));
  return true;
}

bool Insert_Topic(TVLDR_Control& pane, const std::function<std::string()>& ask) {
  display::TAbstract_Virtual_Editor* ve = editor_of(pane);
  if (ve == nullptr || ve->Get_Read_Only()) return false;
  const bool selected = has_selection(*ve);
  const int32_t start = selected ? ve->Selection_Start_Offset(USER_SELECTION) : ve->Get_Caret_Position();
  const int32_t end = selected ? ve->Selection_End_Offset(USER_SELECTION) : start;
  const std::string name = selected ? text_between(*ve, start, end) : (ask ? ask() : std::string());
  if (name.empty()) return false;
  // The topic is the pane's work's topic of that name, defined there when the work has none yet:
  // the paragraph rendered back from the scratch work names its topics by the pane's work's
  // numbers, and a topic the work lacked would come back as no topic at all.
  if (app_core::TReference_Work_Info* entry = entry_of(pane.Work_Index())) {
    try {
      entry->Define_Topic(name);
    } catch (const std::exception&) {
      return false;
    }
  }
  const int32_t first = ve->Paragraph_With_Position(start), last = ve->Paragraph_With_Position(end);
  // The name shows as the link's text: around the selection (the target tag with its blank, as a
  // Bible reference's), or inserted with the link.
  const std::vector<TSource_Insert> marks =
      selected ? std::vector<TSource_Insert>{{text_offset(*ve, first, start), "<BEGIN_HYPERTEXT><TOPIC:" + name + "> "},
                                             {text_offset(*ve, first, end), "<END_HYPERTEXT>"}}
               : std::vector<TSource_Insert>{{text_offset(*ve, first, start), "<TOPIC:" + name + ">"}};
  int32_t from = marks.front().Offset, to = marks.back().Offset;
  if (!resource_paragraphs(pane, *ve, first, last, [&](const std::string& s) { return Insert_At_Text_Offsets(s, marks); },
                           from, to))
    return false;
  if (selected)
    ve->Set_Selection_Range(USER_SELECTION, position_at_text_offset(*ve, first, from), position_at_text_offset(*ve, first, to));
  return true;
}

namespace {

// The whole launch link the caret stands on, from its tag to the end of the text it shows (the
// entry's text up to its ";"): the nearest tag at or before the caret in its paragraph must be a
// launch link of the pane's work whose shown text, blanks before it passed over, reaches past the
// caret. False, with start and end unchanged, anywhere else.
bool link_under_caret(TVLDR_Control& pane, display::TAbstract_Virtual_Editor& ve, int32_t caret, int32_t& start,
                      int32_t& end) {
  app_core::TReference_Work_Info* work = entry_of(pane.Work_Index());
  const int32_t paragraph = ve.Paragraph_With_Position(caret);
  if (work == nullptr || paragraph < 0) return false;
  display::TTag tag{};
  const int32_t at = ve.Previous_Tag(tag, ve.Paragraph_Start_Position(paragraph), caret + 1);
  if (at < 0 || at > caret || tag.type != TAG_LAUNCH) return false;
  const std::vector<std::string> names = work->Name_Table(SECTION_LAUNCH_PROGRAM_NAMES);
  if (tag.value >= names.size()) return false;
  const std::string label = names[tag.value].substr(0, names[tag.value].find(';'));
  const std::string line = paragraph_text(ve, paragraph);
  size_t from = size_t(offset_in_paragraph(ve, at));
  while (from < line.size() && line[from] == ' ') ++from;
  if (label.empty() || line.compare(from, label.size(), label) != 0) return false;
  const int32_t link_end = position_in_paragraph(ve, paragraph, int32_t(from + label.size()));
  if (caret >= link_end) return false;
  start = position_in_paragraph(ve, paragraph, int32_t(from));
  end = link_end;
  return true;
}

}  // namespace

bool Insert_Link(TVLDR_Control& pane, const std::function<bool(std::string& text, std::string& address)>& ask) {
  display::TAbstract_Virtual_Editor* ve = editor_of(pane);
  if (ve == nullptr || ve->Get_Read_Only() || !ask) return false;
  bool selected = has_selection(*ve);
  int32_t start = selected ? ve->Selection_Start_Offset(USER_SELECTION) : ve->Get_Caret_Position();
  int32_t end = selected ? ve->Selection_End_Offset(USER_SELECTION) : start;
  // On a link the whole link is taken, so that the new one replaces it.
  if (!selected && link_under_caret(pane, *ve, start, start, end)) {
    ve->Set_Selection_Range(USER_SELECTION, start, end);
    selected = true;
  }
  // The link's text starts as the selected text on one line.
  std::string text = selected ? text_between(*ve, start, end) : std::string();
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
  std::string address = "http://";
  if (!ask(text, address) || (text.empty() && address.empty())) return false;
  const std::string entry = text + ";" + address;
  // The entry is the pane's work's: the paragraph rendered back from the scratch work names its
  // launch links by the pane's work's numbers.
  app_core::TReference_Work_Info* work = entry_of(pane.Work_Index());
  try {
    if (work == nullptr || work->Add_Launch(entry) < 0) return false;
  } catch (const std::exception&) {
    return false;
  }
  const int32_t first = ve->Paragraph_With_Position(start), last = ve->Paragraph_With_Position(end);
  // The selection gives way to the link, which shows its text.
  const int32_t from = text_offset(*ve, first, start), to = text_offset(*ve, first, end);
  const auto rewrite = [&](const std::string& source) {
    const std::vector<TSource_Insert> region = {{from, REGION_MARKER}, {to, REGION_MARKER}};
    std::string marked = Insert_At_Text_Offsets(source, region);
    const size_t open = marked.find(REGION_MARKER), close = marked.rfind(REGION_MARKER);
    if (open == std::string::npos || close == open) return source;
    return marked.substr(0, open) + "<LAUNCH:" + entry + ">" + marked.substr(close + std::strlen(REGION_MARKER));
  };
  int32_t link_from = from, link_to = from;
  if (!resource_paragraphs(pane, *ve, first, last, rewrite, link_from, link_to)) return false;
  const int32_t caret = position_at_text_offset(*ve, first, from + int32_t(text.size()));
  ve->Set_Selection_Range(USER_SELECTION, caret, caret);
  ve->Set_Caret_Position(caret);
  return true;
}

bool Set_Paragraph_Type(TVLDR_Control& pane, const std::string& name) {
  display::TAbstract_Virtual_Editor* ve = editor_of(pane);
  if (ve == nullptr || name.empty() || ve->Get_Read_Only()) return false;
  const int32_t caret = ve->Get_Caret_Position();
  const int32_t start = has_selection(*ve) ? ve->Selection_Start_Offset(USER_SELECTION) : caret;
  const int32_t end = has_selection(*ve) ? ve->Selection_End_Offset(USER_SELECTION) : caret;
  const int32_t first = ve->Paragraph_With_Position(start), last = ve->Paragraph_With_Position(end);
  bool any = false;
  for (int32_t p = first; p <= last && p < ve->Paragraph_Count(); ++p) {
    const char* now = ve->Get_Paragraph_Style_Name(p);
    if (now && name == now) continue;
    ve->Set_Paragraph_Style_Name(p, name.c_str());
    any = true;
  }
  if (!any) return false;
  ve->Set_Selection_Range(USER_SELECTION, start, end);
  changed(pane, *ve);
  return true;
}

// The stored article of a key as compiler source: the engine's view-source rendering, each
// paragraph on a line of its own.
class Tarticle_source final : public display::TRender_Interface {
 public:
  TUEC add_text(char* text, uint32_t length) override {
    if (text != nullptr) source.append(text, length == 0xFFFFFFFFu ? std::strlen(text) : length);
    return {0, 0};
  }
  void begin_paragraph(const Tparagraph_style_api*) override {
    if (!source.empty()) source += "\r\n";
  }
  std::string source;
};

bool Change_Article_Reference(TVLDR_Control& pane) {
  display::TAbstract_Virtual_Editor* ve = editor_of(pane);
  const int32_t work = pane.Work_Index();
  app_core::TReference_Work_Info* entry = entry_of(work);
  if (ve == nullptr || entry == nullptr) return false;
  // A note being edited remembered its reference when its editing began.
  if (!pane.Is_Editing()) pane.Remember_Note_Reference();
  const int32_t old_key = pane.Note_Key;
  const uint8_t old_kind = pane.Data_Kind;
  if (old_key < 0) return false;
  if (!ve->Get_Read_Only() && (pane.Query_Save_Note(false) & 0xFF) == 0) return false;
  uint8_t kind = old_kind;
  std::string text = pane.Saved_Reference_Text;
  int32_t key = -1;
  try {
    // A verse range the work already has is refused there, with the same message.
    key = app_core::Query_Reference(work, kind, text, true);
  } catch (const std::exception&) {
    return false;
  }
  if (key < 0) return false;
  if (kind != foundation::DK_Commentary_Verse && entry->Has_Data(kind, uint32_t(key))) {
    bool ticked = false;
    app_core::Message_Box_Ex(foundation::Msg_Change_Reference_1249(),
                             foundation::Substitute_1(foundation::Msg_There_Is_Already_An_Existing_1250(), text), 21001,
                             "", false, ticked);
    return false;
  }
  Tarticle_source article;
  entry->Render_Key(old_kind, uint32_t(old_key), &article, true);
  std::string source = article.source;
  app_core::Translate_Style_Tags(false, source);
  for (size_t at = source.find("<TAB>"); at != std::string::npos; at = source.find("<TAB>", at)) source.replace(at, 5, "\t");
  foundation::TSNEditor_Logger logger;
  try {
    if (!entry->Compile_Key(kind, uint32_t(key), source, &logger)) return false;
  } catch (const std::exception&) {
    return false;
  }
  entry->Delete_Key(old_kind, uint32_t(old_key));
  if (kind == old_kind) {
    // The pane shows the article at its new key and edits it there.
    pane.Reference_Text = text;
    pane.Stored_Key = key;
    if (display::TGeneric_Iterator* shown = ve->Get_Data_Source()) shown->Set_Key(uint32_t(key));
    ve->Reload_All();
    pane.Saved_Reference_Text = text;
    pane.Note_Key = key;
    if (pane.Begin_Note_Edit()) ve->Set_Caret_Position(int32_t(pane.Saved_Caret_Place));
  } else {
    // Another kind of article: the work opens at the new key with that kind.
    app_core::Open_Reference_Work(work, kind, key, false);
  }
  app_core::Broadcast_Reload_All();
  return true;
}

bool Delete_Article(TVLDR_Control& pane) {
  display::TAbstract_Virtual_Editor* ve = editor_of(pane);
  app_core::TReference_Work_Info* entry = entry_of(pane.Work_Index());
  if (ve == nullptr || entry == nullptr) return false;
  const bool editing = pane.Is_Editing();
  const std::string text = editing ? pane.Saved_Reference_Text : pane.Reference_Text;
  int64_t key = editing ? pane.Note_Key : -1;
  if (key < 0 && ve->Get_Data_Source() != nullptr) key = ve->Get_Data_Source()->Get_Key();
  if (key < 0) key = pane.Stored_Key;
  if (key < 0) return false;
  const std::string question = foundation::Substitute_1(foundation::Msg_This_Operation_Will_Delete_The_1142(), text);
  if (!pane_boxes::Ask_Yes_No("", question, 3945)) return false;
  if (!entry->Delete_Key(pane.Data_Kind, uint32_t(key))) {
    pane.Send_Display_Missing_Key(text, foundation::Msg_Verse_253(), 0);
  } else {
    if (editing) pane.Discard_Note_Edits();
    pane.Send_Refresh_Display();
  }
  app_core::Broadcast_Reload_All();
  return true;
}

bool Save_Note_To_File(TVLDR_Control& pane, const std::string& file) {
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  if (editor == nullptr || file.empty()) return false;
  return editor->Save_File(file) == 0;
}

bool Load_Note_From_File(TVLDR_Control& pane, const std::string& file) {
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  if (editor == nullptr || file.empty() || editor->Virtual_Editor().Get_Read_Only()) return false;
  if (editor->Load_File(file) != 0) return false;
  changed(pane, editor->Virtual_Editor());
  return true;
}

bool Replace_Selection(TVLDR_Control& pane, const std::string& text) {
  display::TAbstract_Virtual_Editor* ve = editor_of(pane);
  if (ve == nullptr || ve->Get_Read_Only()) return false;
  if (!has_selection(*ve)) {
    const int32_t caret = ve->Get_Caret_Position();
    ve->Set_Selection_Range(USER_SELECTION, caret, caret);
  }
  ve->Set_Selection_Text(USER_SELECTION, text.c_str());
  changed(pane, *ve);
  return true;
}

bool Delete_Selection(TVLDR_Control& pane) {
  display::TAbstract_Virtual_Editor* ve = editor_of(pane);
  if (ve == nullptr || ve->Get_Read_Only() || !has_selection(*ve)) return false;
  return Replace_Selection(pane, "");
}

bool Copy_Selection(TVLDR_Control& pane) {
  display::TAbstract_Virtual_Editor* ve = editor_of(pane);
  if (ve == nullptr || !has_selection(*ve)) return false;
  const std::string text =
      text_between(*ve, ve->Selection_Start_Offset(USER_SELECTION), ve->Selection_End_Offset(USER_SELECTION));
  const std::string source = Link_Targets_Own_Their_Blank(Editor_Source_Text(
      *ve, pane.Work_Index(), ve->Selection_Start_Offset(USER_SELECTION), ve->Selection_End_Offset(USER_SELECTION),
      pane.Saved_Iterator));
  app_core::Copy_To_Clipboard(text, app_core::Plain_Rich_Text(text), source);
  return true;
}

bool Cut_Selection(TVLDR_Control& pane) {
  display::TAbstract_Virtual_Editor* ve = editor_of(pane);
  if (ve == nullptr || ve->Get_Read_Only() || !has_selection(*ve)) return false;
  const bool kept = app_core::Keep_Copy_Text;
  app_core::Keep_Copy_Text = true;
  const bool copied = Copy_Selection(pane);
  app_core::Keep_Copy_Text = kept;
  return copied && Delete_Selection(pane);
}

bool Paste_Clipboard(TVLDR_Control& pane) {
  display::TAbstract_Virtual_Editor* ve = editor_of(pane);
  if (ve == nullptr || ve->Get_Read_Only() || !ve->Get_Caret_Enabled()) return false;
  return Replace_Selection(pane, app_core::Clipboard_Text());
}

bool Insert_Symbol(TVLDR_Control& pane, int32_t code) {
  display::TAbstract_Virtual_Editor* ve = editor_of(pane);
  if (ve == nullptr || ve->Get_Read_Only() || code <= 0 || code > 255) return false;
  ve->Type_Character(uint16_t(code), 1);
  changed(pane, *ve);
  return true;
}

TWord_Count Work_Word_Count(TVLDR_Control& pane) {
  const int32_t work = pane.Work_Index();
  if (entry_of(work) == nullptr) return {};
  display::TText_Section_Iterator keys(work, pane.Data_Kind);
  std::string text;
  if (keys.Move_To_First()) {
    // The iterator may stand on one key more than once (at each place of its range): each key
    // counts once.
    uint32_t counted = 0xFFFFFFFFu;
    for (int32_t n = 0; n < MOST_COUNTED_KEYS; ++n) {
      const uint32_t key = keys.Get_Key();
      if (key != counted) text += app_core::Render_To_Buffer(work, pane.Data_Kind, key, false);
      counted = key;
      if (!keys.Move_To_Next()) break;
    }
  }
  return Count_Words(text);
}

void Spell_Check(TVLDR_Control& pane, TSpell_Judge& judge, bool ignore_book_abbreviations) {
  display::TAbstract_Virtual_Editor* ve = editor_of(pane);
  if (ve == nullptr) return;
  Teditor_text text(pane, *ve);
  std::function<bool(const std::string&)> is_book;
  if (ignore_book_abbreviations)
    is_book = [](const std::string& word) { return app_core::Is_Valid_Verse_Range(word + " 1:1"); };
  Spell_Check_Walk(text, judge, is_book);
  judge.Finished();
  pane_boxes::Show(foundation::Msg_Spelling_Check_Is_Finished_1313(), 29010);
}

bool Run_Note_Edit_Command(int32_t number, TVLDR_Control* on) {
  TVLDR_Control* pane = on != nullptr ? on : Current_VLDR_Pane();
  switch (number) {
    case 114: {
      bool& on = app_core::Preferences().Commentary_SN_Auto_Tag;
      on = !on;
      app_core::Preferences().Save_Preference(AUTO_TAG_PREFERENCE);
      if (pane) pane->Update_Auto_Tag_Command();
      return true;
    }
    case 130: {
      bool& on = app_core::Preferences().Commentary_SN_Editing_Tools;
      on = !on;
      TVLDR_Control::Show_Tool_Group("Editing_Tools", on);
      app_core::Preferences().Save_Preference(EDITING_TOOLS_PREFERENCE);
      return true;
    }
    default: break;
  }
  if (pane == nullptr || pane->Editor() == nullptr) {
    return (number >= 114 && number <= 138) || number == 141 || number == 142;
  }
  switch (number) {
    case 115: Mark_Bible_Reference(*pane); return true;
    case 116:
    case 129: {
      if (dialogs == nullptr) return true;
      std::vector<std::string> names;
      if (number == 116) app_core::Fill_Text_Type_Names(names);
      else app_core::Fill_Paragraph_Type_Names(names);
      const std::string name = dialogs->Choose_Name(number == 116 ? "Text type" : "Paragraph type", names);
      if (number == 116) Set_Text_Type(*pane, name);
      else Set_Paragraph_Type(*pane, name);
      return true;
    }
    case 117: Delete_Article(*pane); return true;
    case 118: Change_Article_Reference(*pane); return true;
    case 141:
      Insert_Topic(*pane, [] {
        return dialogs ? dialogs->Ask_Text("Insert Topic", "What is the name of the topic you wish to insert?") : std::string();
      });
      return true;
    case 142:
      Insert_Link(*pane, [](std::string& text, std::string& address) {
        return dialogs != nullptr && dialogs->Edit_Link(text, address);
      });
      return true;
    case 119: pane->Query_Save_Note(true); return true;
    case 120: pane->Discard_Note_Edits(); return true;
    case 124: if (dialogs) Save_Note_To_File(*pane, dialogs->File_Name(true)); return true;
    case 125: if (dialogs) Load_Note_From_File(*pane, dialogs->File_Name(false)); return true;
    case 128: {
      const QString now = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
      Replace_Selection(*pane, " " + platform::ui::stored_text(now) + " ");
      return true;
    }
    case 131: Delete_Selection(*pane); return true;
    case 132: Cut_Selection(*pane); return true;
    case 133: Copy_Selection(*pane); return true;
    case 134: Paste_Clipboard(*pane); return true;
    case 136: if (dialogs) Insert_Symbol(*pane, dialogs->Choose_Symbol()); return true;
    case 137: if (dialogs) dialogs->Show_Word_Count(Work_Word_Count(*pane)); return true;
    case 138:
      if (dialogs) Spell_Check(*pane, dialogs->Spelling_Judge(), dialogs->Ignore_Book_Abbreviations());
      return true;
    default: return false;
  }
}

}  // namespace app_script
