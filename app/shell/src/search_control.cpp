#include "app_shell/search_control.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cstring>

#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/kind_relations.h"
#include "app_core/paragraph_types.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/render_styles.h"
#include "app_core/program_globals.h"
#include "app_core/search_hit_list.h"
#include "app_display/render_interface.h"
#include "app_display/text_section_iterator.h"
#include "engine_api/creator.h"
#include "engine_api/tag.h"
#include "kvutil/intset.h"
#include "engine_navigate/attachment_manager.h"
#include "engine_refs/section_hits.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "platform/ui/device_context.h"
#include "platform/ui/drawing.h"
#include "platform/ui/gdi.h"
#include "platform/ui/toolkit_text.h"
#include "platform/ui/windows.h"
#include "foundation_ui/shared_handles.h"

namespace app_shell {

namespace {

using platform::ui::toolkit_text;

constexpr uint32_t NO_ID = 0xFFFFFFFFu;
// The priority at which a row's hits are marked.
constexpr uint32_t ROW_HIT_PRIORITY = 2;
// The longest context text a row answers, and the room of a Strong's text.
constexpr size_t MOST_CONTEXT = 100;
constexpr size_t STRONGS_ROOM = 100;
// The engine writes one word's Strong's numbers into a buffer of the caller's.
constexpr size_t STRONGS_BUFFER = 4096;
// Characters of context kept in front of the first hit word when the hit lies further in.
constexpr size_t LEAD_BEFORE_HIT = 24;
// At most this many sections of one key are rendered (a damaged work cannot loop for ever).
constexpr int32_t MOST_KEY_SECTIONS = 1000;

// The row's context rendered into its display with the work's styles; beside it, the context as
// one line of text with the ranges of the hit words: a word rendered after a search-item tag
// belongs to the hit until the style changes again.
class TRow_Display_Interface final : public display::TRender_Interface_Plus {
 public:
  explicit TRow_Display_Interface(display::TDisplay& display) : display_(display) {}

  std::string Text;
  std::vector<std::pair<int32_t, int32_t>> Marks;

  void add_alignment(Talignment alignment) override { display_.Add_Alignment(alignment); }
  void add_break() override { display_.Add_Break(); }
  void add_hyphen() override { display_.Add_Hyphen(); }
  TUEC add_eol() override {
    display_.Add_EOL();
    blank();
    return {0, 0};
  }
  TUEC add_tab() override {
    display_.Add_Tab();
    blank();
    return {0, 0};
  }
  void add_tag(Ttag tag) override {
    display_.Add_Tag(tag);
    if (tag.type == TAG_SEARCH_ITEM) {
      marking_ = true;
      marked_text_ = false;
    }
  }
  void set_center_tag(Ttag tag) override { display_.Set_Center_Tag(tag); }
  // A hot spot of a picture (a map's place, a timeline's event) shows as the names of its topics,
  // ", " between them, in the work's Normal style; a name that cannot be read is left out.
  void add_hot_spot(const tagRECT*, const Tuint_array_api_base* given) override {
    auto* topics = const_cast<Tuint_array_api_base*>(given);
    if (!topics) return;
    app_core::TReference_Work_Info* work = Reference_Work >= 0 && Reference_Work < app_core::Reference_Work_Count()
                                               ? app_core::Reference_Work_List().Get_Item(Reference_Work)
                                               : nullptr;
    if (!work) return;
    app_core::Apply_Text_Style(*this, "Normal", true);
    std::string names;
    for (uint32_t i = 0; i < topics->get_count(); ++i) {
      std::string name;
      try {
        name = work->Topic_Name(topics->get_element(i));
      } catch (const std::exception&) {
        continue;
      }
      if (name.empty()) continue;
      names += (names.empty() ? "" : ", ") + name;
    }
    if (!names.empty()) add_text(names.data(), uint32_t(names.size()));
  }
  TUEC add_text(char* text, uint32_t length) override {
    if (!text) return {0, 0};
    if (length == uint32_t(-1)) length = uint32_t(std::strlen(text));
    display_.Add_Text(text, int32_t(length));
    if (marking_) {
      if (!Marks.empty() && Marks.back().first + Marks.back().second == int32_t(Text.size()))
        Marks.back().second += int32_t(length);
      else
        Marks.emplace_back(int32_t(Text.size()), int32_t(length));
      marked_text_ = true;
    }
    Text.append(text, length);
    return {0, 0};
  }
  void begin_paragraph(const Tparagraph_style_api* style) override {
    const int32_t zero[2] = {0, 0};
    display_.Add_Paragraph(style, zero);
    // The paragraph takes the text style of its type in the work, as the work's own panes show it.
    const Tparagraph_style_api_base* named = style;
    if (const char* name = named ? named->get_name() : nullptr)
      app_core::Apply_Text_Style(*this, app_core::Paragraph_Type_Text_Style(Reference_Work, name, true), true);
  }
  void end_paragraph() override { blank(); }
  void end_blink() override { display_.Add_Blink_End(); }
  void start_blink() override { display_.Add_Blink_Begin(); }
  void end_strikethrough(int32_t position) override { display_.Add_Strikethrough_End(position); }
  void start_strikethrough(int32_t position) override { display_.Add_Strikethrough_Begin(position); }
  void set_alignment(Talignment alignment) override { display_.Set_Alignment(alignment); }
  void set_background_color(uint32_t colour) override {
    Set_Background(new foundation::TXBrush(platform::ui::create_solid_brush(colour)));
  }
  void set_color(uint32_t colour) override { display_.Add_Foreground(colour); }
  // A style asks for bold and italic as off (0) or on (100); a partial weight is not drawn and
  // the style is dropped whole.
  void set_style(const Tcharacter_style_api* given) override {
    const Tcharacter_style_api_base* style = given;
    if (!style) return;
    for (const int32_t weight : {int32_t(style->bold()), int32_t(style->italic())})
      if (weight != 0 && weight != 100) return;
    if (marking_ && marked_text_) marking_ = false;
    display::TRender_Interface_Plus::set_style(given);
  }
  void Add_Bitmap(foundation::TXBitmap* bitmap) override {
    pass_on(bitmap, [&](foundation::TXBitmap* b) { display_.Add_Bitmap(b); });
  }
  void Set_Background(foundation::TXBrush* brush) override {
    pass_on(brush, [&](foundation::TXBrush* b) { display_.Add_Background(b); });
  }
  void Set_Font(foundation::TXFont* font) override {
    pass_on(font, [&](foundation::TXFont* f) { display_.Add_Font(f); });
  }
  void Set_Script(int32_t script) override {
    switch (script) {
      case 0: display_.Add_Normal_Text(); break;
      case 1: display_.Add_SubScript(); break;
      case 2: display_.Add_SuperScript(); break;
      default: break;
    }
  }

 private:
  // A holder handed over is attached while the display takes it, so that the display's
  // reference is the one that stays.
  template <class Holder, class Add>
  static void pass_on(Holder* holder, Add add) {
    if (!holder) return;
    holder->Attach();
    add(holder);
    holder->Detach();
  }
  void blank() {
    if (!Text.empty() && Text.back() != ' ') Text += ' ';
  }
  display::TDisplay& display_;
  bool marking_ = false;
  bool marked_text_ = false;
};

// The window colours as plain colours of the system now.
uint32_t system_colour(uint32_t colour) { return platform::ui::colour_value(platform::ui::to_qcolor(colour)); }
constexpr uint32_t HIGHLIGHT_COLOUR = 0x8000000Du, HIGHLIGHT_TEXT_COLOUR = 0x8000000Eu, WINDOW_COLOUR = 0x80000005u;
// The selection set that shows a selected row's whole text.
constexpr int32_t ROW_SELECTION = 4;
// The markers of a context that goes on before and after the line shown.
constexpr char MORE_BEFORE = char(171), MORE_AFTER = char(187);
// The priority of the verse numbers in a Bible row.
constexpr uint32_t ROW_VERSE_PRIORITY = 5;

uint32_t engine_id(int32_t work) { return work >= 0 ? uint32_t(app_core::Engine_Work_Id(work)) : NO_ID; }


}  // namespace

std::string Fit_Strongs_Text(const std::string& text, size_t room) {
  if (text.size() <= room) return text;
  const size_t cut = text.rfind(' ', room >= 3 ? room - 3 : 0);
  return (cut == std::string::npos ? std::string() : text.substr(0, cut)) + "...";
}

// ---- TSearch_Control ----

TSearch_Control::TSearch_Control(QWidget* owner) : TVLDR_VirtualListBox(owner) {
  Set_MultiSelect(false);
  Set_ExtendedSelect(true);
  Set_OnPaint([this](QObject*, platform::ui::DeviceContext& canvas, int32_t index, const QRect& rect) {
    draw_row(canvas, index, rect);
  });
  kjv_work_ = app_core::Find_Fixed_Work("KJV");
  strongs_work_ = app_core::Find_Fixed_Work("Strong's");
  strongs_ot_work_ = app_core::Find_Fixed_Work("BHS (Strong's)");
  strongs_nt_work_ = app_core::Find_Fixed_Work("TR (Strong's)");
  // Without an interlinear text of a testament, the KJV's word mapping gives the numbers.
  const std::string greek = app_core::Greek_Interlinear_Name(), hebrew = app_core::Hebrew_Interlinear_Name();
  greek_interlinear_work_ = app_core::Find_Fixed_Work(greek.empty() ? "UBS (Mapping)" : greek);
  hebrew_interlinear_work_ = app_core::Find_Fixed_Work(hebrew.empty() ? "BHS (Mapping)" : hebrew);
}

TSearch_Control::~TSearch_Control() {
  if (hit_list_) std::exchange(hit_list_, nullptr)->Detach();
}

void TSearch_Control::Set_Search_Hit_List(app_core::TSearch_Hit_List* list) {
  if (list == hit_list_) return;
  if (list) list->Attach();
  if (hit_list_) hit_list_->Detach();
  hit_list_ = list;
  const uint32_t count = list ? list->Count() : 0;
  highlighted_ = nullptr;
  if (rows_.size() > count) rows_.resize(count);
  for (auto& row : rows_)
    if (row) *row = TRow_Cache{};
  const int32_t work = list ? list->Reference_Work() : -1;
  show_lexicon_ = list && strongs_work_ >= 0 &&
                  ((work >= 0 && (work == strongs_ot_work_ || work == strongs_nt_work_)) || (work >= 0 && work == kjv_work_));
  Selection().Clear();
  SetItemIndex(-1);
  Set_Count(int32_t(count));
  measure();
  update();
}

void TSearch_Control::Set_Search_Hit_Layout(bool columns) {
  if (columns == columns_) return;
  columns_ = columns;
  measure();
  update();
}

void TSearch_Control::Set_Reference_Column_Width(int32_t width) {
  if (width == reference_column_) return;
  reference_column_ = width;
  update();
  if (On_Reference_Column_Change) On_Reference_Column_Change();
}

void TSearch_Control::Set_Lexicon_Column(int32_t width) {
  lexicon_column_ = std::max(width, 0);
  update();
}

int32_t TSearch_Control::Scroll_Bar_Width() const { return Count() > Page() ? 16 : 0; }

int32_t TSearch_Control::hit_index(int32_t index) const { return index == -1 ? ItemIndex() : index; }

int32_t TSearch_Control::Search_Hit_Key(int32_t index) {
  index = hit_index(index);
  if (!hit_list_ || index < 0) return -1;
  return hit_list_->Hit_Key(uint32_t(index));
}

int32_t TSearch_Control::Search_Hit_Section(int32_t index) {
  index = hit_index(index);
  if (!hit_list_ || index < 0 || uint32_t(index) >= hit_list_->Count()) return -1;
  std::unique_ptr<Tsection_hit_base> hit(hit_list_->Get_Hit(uint32_t(index)));
  return hit ? int32_t(hit->section()) + 1 : -1;
}

bool TSearch_Control::in_strongs_work(int32_t work) const {
  return work >= 0 && (work == strongs_ot_work_ || work == strongs_nt_work_);
}

int32_t TSearch_Control::Search_Hit_Reference_Work(int32_t index) {
  if (!hit_list_) return -1;
  const int32_t work = hit_list_->Reference_Work();
  index = hit_index(index);
  if (index < 0 || uint32_t(index) >= hit_list_->Count()) return work;
  // Hits in the Strong's-tagged texts are shown in the King James text.
  return in_strongs_work(work) ? kjv_work_ : work;
}

uint8_t TSearch_Control::Search_Hit_Key_Kind(int32_t index) {
  if (!hit_list_) return 0;
  index = hit_index(index);
  if (index < 0 || uint32_t(index) >= hit_list_->Count()) return hit_list_->Data_Kind();
  if (in_strongs_work(hit_list_->Reference_Work())) return foundation::DK_Bible;
  std::unique_ptr<Tsection_hit_base> hit(hit_list_->Get_Hit(uint32_t(index)));
  return hit ? uint8_t(foundation::Section_Data_Kind(uint32_t(hit->section()))) : uint8_t(0);
}

int32_t TSearch_Control::Search_Hit_Offset(int32_t) const { return -1; }

std::array<uint32_t, 4> TSearch_Control::Search_Hit_Tag(int32_t index) const {
  return {uint32_t(TAG_SEARCH_ITEM), uint32_t(hit_index(index)), 0, 0};
}

std::string TSearch_Control::Hit_Reference_Text(int32_t index) {
  if (!hit_list_) return "*Error*";
  const uint8_t kind = hit_list_->Data_Kind();
  const uint32_t style =
      app_core::Is_Bible_Related_Kind(kind) ? app_core::Bible_Info().Default_Abbreviation_Style() : 0;
  return hit_list_->Hit_Text(uint32_t(index), style);
}

std::string TSearch_Control::Search_Hit_Text(int32_t index) {
  index = hit_index(index);
  if (!hit_list_ || index < 0 || uint32_t(index) >= hit_list_->Count()) return "";
  return Hit_Reference_Text(index);
}

std::string TSearch_Control::Search_Hit_Context_Text(int32_t index) {
  index = hit_index(index);
  if (!hit_list_ || index < 0 || uint32_t(index) >= hit_list_->Count()) return "";
  TRow_Cache& row = cache(index);
  if (!row.Rendered) render_row(index, row);
  return row.Context.substr(0, MOST_CONTEXT);
}

std::string TSearch_Control::Search_Hit_Strongs_Text(int32_t index, bool with_prefix) {
  index = hit_index(index);
  if (!hit_list_ || index < 0 || uint32_t(index) >= hit_list_->Count()) return "";
  std::unique_ptr<Tsection_hit_base> hit(hit_list_->Get_Hit(uint32_t(index)));
  if (!hit) return "";
  app_core::TBible_Info& bible = app_core::Bible_Info();
  const uint32_t first_new = bible.First_Verse_In_Book(app_core::Bible_Book_Text(bible.First_New_Testament()));
  const bool old_testament = hit->key() < first_new;
  const int32_t work = hit_list_->Reference_Work();
  int32_t interlinear = old_testament ? hebrew_interlinear_work_ : greek_interlinear_work_;
  const int32_t tagged = old_testament ? strongs_ot_work_ : strongs_nt_work_;
  if (work != kjv_work_)
    interlinear = -1;
  else if (interlinear < 0)
    return "";
  std::string buffer(STRONGS_BUFFER, '\0');
  app_core::Get_Engine().get_strongs(buffer.data(), engine_id(work), engine_id(tagged), engine_id(interlinear),
                                     old_testament, hit->key(), hit->first(), with_prefix);
  buffer.resize(std::min(buffer.find('\0'), buffer.size()));
  return Fit_Strongs_Text(buffer, STRONGS_ROOM);
}

const TSearch_Control::TRow_Cache* TSearch_Control::Row_Cache(int32_t index) const {
  return index >= 0 && size_t(index) < rows_.size() ? rows_[size_t(index)].get() : nullptr;
}

TSearch_Control::TRow_Cache& TSearch_Control::cache(int32_t index) {
  if (rows_.size() <= size_t(index)) rows_.resize(size_t(index) + 1);
  std::unique_ptr<TRow_Cache>& row = rows_[size_t(index)];
  if (!row) row = std::make_unique<TRow_Cache>();
  if (row->Index != index) {
    if (row->Display && row->Display.get() == highlighted_) highlighted_ = nullptr;
    *row = TRow_Cache{};
    row->Index = index;
    row->Reference_Text = Hit_Reference_Text(index);
  }
  return *row;
}

void TSearch_Control::render_row(int32_t index, TRow_Cache& row) {
  row.Rendered = true;
  ++render_count_;
  std::unique_ptr<Tsection_hit_base> hit(hit_list_->Get_Hit(uint32_t(index)));
  if (!hit) return;
  const uint8_t kind = uint8_t(foundation::Section_Data_Kind(uint32_t(hit->section())));
  const bool englishmans = in_strongs_work(hit_list_->Reference_Work());
  const int32_t work = englishmans ? kjv_work_ : hit_list_->Reference_Work();
  // Hits of a work no longer in the catalogue have no context to show.
  if (work < 0 || work >= app_core::Reference_Work_Count()) return;
  const uint8_t shown_kind = englishmans ? uint8_t(foundation::DK_Bible) : kind;
  // The row's own display: its whole text shown selected (set 4) while the row is selected.
  row.Manager = std::make_unique<display::TObject_Manager>();
  row.Display = std::make_unique<display::TDisplay>(row.Manager.get());
  display::TDisplay& shown = *row.Display;
  shown.Set_Prevent_Scrolling(true);
  shown.Set_Alignment(ALIGN_Left);
  shown.Set_Fill_EOL(true);
  shown.Set_Deferred_Font(true);
  shown.Set_Force_Fill(true);
  shown.Set_User_Flag_1(true);
  shown.Set_User_Flag_2(true);
  auto* highlight = new foundation::TXBrush(platform::ui::create_solid_brush(system_colour(HIGHLIGHT_COLOUR)));
  shown.Set_Selection_Background_Brush(ROW_SELECTION, highlight);
  shown.Set_Selection_Background_Mode(ROW_SELECTION, display::SELECTION_Force);
  shown.Set_Selection_Foreground_Mode(ROW_SELECTION, display::SELECTION_Force);
  shown.Set_Selection_Foreground_Color(ROW_SELECTION, system_colour(HIGHLIGHT_TEXT_COLOUR));
  TRow_Display_Interface renderer(shown);
  renderer.Reference_Work = work;
  try {
    // The lists go after the iterator has let go of them.
    const app_core::Tengine_owned<Tattachment_list_api> list(hit_list_->Attachment_List(ROW_HIT_PRIORITY));
    const bool verses = shown_kind == foundation::DK_Bible && app_core::Preferences().Include_Verses_In_Search_Results;
    const app_core::Tengine_owned<Tattachment_list_api> verse_list(
        verses ? app_core::Get_Kavrel_Interface().Verse_Attachment_List(ROW_VERSE_PRIORITY) : nullptr);
    display::TText_Section_Iterator iterator(work, shown_kind);
    const bool marked = kind != foundation::DK_Map && kind != foundation::DK_Photo && kind != foundation::DK_Timeline;
    if (list && marked) iterator.Attach_List(list.get());
    if (verse_list) iterator.Attach_List(verse_list.get());
    // Each key is one paragraph, so that a paragraph an earlier key begins brings no text along;
    // a picture's key shows the paragraph of the hit alone: the hot spot found.
    iterator.Set_Paragraph_Key_Sync(marked);
    iterator.Set_Key_Range(Tkey_range(hit->key(), hit->key()));
    iterator.Set_Key(hit->key());
    iterator.Set_Search(hit->key(), hit->first() + 1);
    if (!marked) {
      iterator.Render(&renderer);
    } else {
      bool more = iterator.Move_To_First();
      for (int32_t section = 0; more && section < MOST_KEY_SECTIONS; ++section) {
        iterator.Render(&renderer);
        more = iterator.Move_To_Next();
      }
    }
    if (verse_list) iterator.Detach_List(verse_list.get());
    if (list && marked) iterator.Detach_List(list.get());
  } catch (const std::exception&) {
    // A damaged key shows its reference alone.
    row.Display.reset();
    row.Manager.reset();
    return;
  }
  // The display shows the line of the row's own hit: the n-th search-item tag of the key for the
  // n-th hit in that key.
  shown.Set_Alignment(ALIGN_Left);
  int32_t own = 0;
  for (int32_t before = index - 1; before >= 0 && own < index; --before, ++own) {
    std::unique_ptr<Tsection_hit_base> other(hit_list_->Get_Hit(uint32_t(before)));
    if (!other || other->key() != hit->key()) break;
  }
  int32_t position = 0;
  for (int32_t n = 0; n <= own; ++n, ++position) {
    display::TObject_Data data = 0;
    int32_t at = position;
    bool found = false;
    while (shown.Find_Object(display::OT_Tag, at, data, INT32_MIN, INT32_MAX)) {
      if (data && reinterpret_cast<const display::TTag*>(data)->type == TAG_SEARCH_ITEM) {
        found = true;
        break;
      }
      ++at;
    }
    if (!found) break;
    row.Hit_Position = at;
    position = at;
  }
  // The row's own hit is its display's centre tag.
  if (row.Hit_Position >= 0) {
    display::TObject_Data data = 0;
    if (shown.Object_At(row.Hit_Position, data) == display::OT_Tag && data)
      shown.Set_Center_Tag(*reinterpret_cast<const display::TTag*>(data));
  }
  std::string text = renderer.Text;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // The row's text shows its own hit: a hit further in than the lead shows from a word shortly
  // before it.
  size_t start = 0;
  if (!renderer.Marks.empty()) {
    const size_t anchor = size_t(renderer.Marks[std::min(size_t(own), renderer.Marks.size() - 1)].first);
    if (anchor > LEAD_BEFORE_HIT) {
      start = text.rfind(' ', anchor - LEAD_BEFORE_HIT);
      start = start == std::string::npos ? 0 : start + 1;
    }
  }
  if (index == ItemIndex()) {
    shown.Set_Selection(ROW_SELECTION, 0, INT32_MAX);
    highlighted_ = &shown;
  }
  row.Context = text.substr(std::min(start, text.size()));
  for (const auto& [at, length] : renderer.Marks)
    if (size_t(at) >= start) row.Marks.emplace_back(at - int32_t(start), length);
  if (show_lexicon_) row.Strongs = Search_Hit_Strongs_Text(index, false);
}

void TSearch_Control::Render_Pending_Rows() {
  rendering_scheduled_ = false;
  if (!hit_list_) return;
  const int32_t last = std::min(Count() - 1, TopIndex() + Page());
  bool rendered = false;
  for (int32_t index = TopIndex(); index <= last; ++index) {
    TRow_Cache& row = cache(index);
    if (row.Rendered) continue;
    render_row(index, row);
    rendered = true;
  }
  if (rendered) update();
}

void TSearch_Control::schedule_rendering() {
  if (rendering_scheduled_) return;
  rendering_scheduled_ = true;
  QTimer::singleShot(0, this, [this] { Render_Pending_Rows(); });
}

void TSearch_Control::measure() {
  reference_width_ = 0;
  lexicon_width_ = 0;
  if (hit_list_) {
    const QFontMetrics metrics(font());
    const uint32_t count = hit_list_->Count();
    for (uint32_t i = 0; i < count; ++i)
      reference_width_ = std::max(reference_width_, int32_t(metrics.horizontalAdvance(toolkit_text(Hit_Reference_Text(int32_t(i))))));
    reference_width_ += 5;
    if (show_lexicon_) {
      for (uint32_t i = 0; i < count; ++i)
        lexicon_width_ = std::max(lexicon_width_, int32_t(metrics.horizontalAdvance(toolkit_text(Search_Hit_Strongs_Text(int32_t(i), false)))));
      lexicon_width_ += 10;
    }
  }
  Set_Reference_Column_Width(reference_width_);
  lexicon_column_ = lexicon_width_;
  fit_reference_column();
}

void TSearch_Control::fit_reference_column() {
  const int32_t half = width() / 2;
  if (isVisible() && half != 0) Set_Reference_Column_Width(std::min(reference_width_ + 5, half));
}

void TSearch_Control::resizeEvent(QResizeEvent* event) {
  TVLDR_VirtualListBox::resizeEvent(event);
  fit_reference_column();
}

void TSearch_Control::showEvent(QShowEvent* event) {
  TVLDR_VirtualListBox::showEvent(event);
  fit_reference_column();
}

void TSearch_Control::Selection_Changed() {
  if (highlighted_) highlighted_->Set_Selection(ROW_SELECTION, -1, -1);
  highlighted_ = nullptr;
  const int32_t index = ItemIndex();
  if (hit_list_ && index >= 0 && uint32_t(index) < hit_list_->Count()) {
    TRow_Cache& row = cache(index);
    if (row.Display) {
      row.Display->Set_Selection(ROW_SELECTION, 0, INT32_MAX);
      highlighted_ = row.Display.get();
    }
  }
  update();
}

namespace {

int32_t text_width(platform::ui::DeviceContext& canvas, const std::string& text) {
  platform::ui::Size size{};
  return text.empty() || !canvas.text_extent(text.data(), int32_t(text.size()), size) ? 0 : size.cx;
}

// The text cut to the width with "..." when it is wider (characters go from the end, one at a
// time, until it fits or nothing is left).
std::string fit_text(platform::ui::DeviceContext& canvas, const std::string& text, int32_t width) {
  if (text_width(canvas, text) <= width) return text;
  std::string kept = text;
  while (!kept.empty() && text_width(canvas, kept + "...") > width) kept.pop_back();
  return kept.empty() ? std::string() : kept + "...";
}

void draw_text(platform::ui::DeviceContext& canvas, int32_t x, const QRect& row, const std::string& text,
               const platform::ui::Rect& clip) {
  if (!text.empty()) canvas.text_out(x, row.top(), text.data(), int32_t(text.size()), &clip);
}

void vertical_line(platform::ui::DeviceContext& canvas, int32_t x, const QRect& row) {
  platform::ui::GdiHandle pen = platform::ui::create_pen(1, 0x808080);
  platform::ui::GdiHandle old = canvas.select_object(pen);
  canvas.move_to(x, row.top());
  canvas.line_to(x, row.bottom() + 1);
  canvas.select_object(old);
  platform::ui::delete_object(pen);
}

}  // namespace

void TSearch_Control::draw_row(platform::ui::DeviceContext& canvas, int32_t index, const QRect& rect) {
  const platform::ui::Rect row_rect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
  if (!hit_list_) {
    draw_text(canvas, rect.left() + 2, rect, "*Error*", row_rect);
    return;
  }
  if (index < 0 || uint32_t(index) >= hit_list_->Count()) return;
  TRow_Cache& row = cache(index);
  if (!columns_) {
    draw_text(canvas, rect.left() + 2, rect, fit_text(canvas, row.Reference_Text, rect.width() - 2), row_rect);
    return;
  }
  const int32_t lexicon = show_lexicon_ && lexicon_column_ > 0 ? lexicon_column_ : 0;
  const int32_t context_left = rect.left() + reference_column_;
  const int32_t context_right = rect.right() + 1 - lexicon;
  const platform::ui::Rect reference_clip{rect.left(), rect.top(), context_left - 1, rect.bottom() + 1};
  draw_text(canvas, rect.left() + 5, rect, fit_text(canvas, row.Reference_Text, reference_column_ - 5), reference_clip);
  vertical_line(canvas, context_left - 1, rect);
  if (lexicon > 0) vertical_line(canvas, context_right, rect);
  if (!row.Rendered) {
    // Painting never renders: the row is filled at idle.
    schedule_rendering();
    return;
  }
  // The continuation markers in their columns at both sides of the context.
  const int32_t marker = Marker_Column_Width();
  if (marker > 0) {
    const platform::ui::Rect left_clip{context_left, rect.top(), context_left + marker, rect.bottom() + 1};
    const platform::ui::Rect right_clip{context_right - marker, rect.top(), context_right, rect.bottom() + 1};
    draw_text(canvas, context_left + 1, rect, row.More_Before ? std::string(1, MORE_BEFORE) : " ", left_clip);
    draw_text(canvas, context_right - marker + 1, rect, row.More_After ? std::string(1, MORE_AFTER) : " ", right_clip);
  }
  // The context as the work styles it, the line of the hit shown.
  const int32_t context_width = context_right - context_left - 2 * marker;
  if (row.Display && context_width > 0) {
    lay_out_row(row, context_width, rect.height());
    // The display is as tall as the line it shows (never taller than the row), so that no part
    // of the next line shows; the row below it is filled with the window colour.
    display::TDisplay& shown = *row.Display;
    int32_t height = rect.height();
    if (shown.Paragraph_Count() > 0)
      height = std::clamp(shown.Line_Height(shown.Top_Paragraph(), std::max(shown.Top_Line(), 1)), 1, rect.height());
    shown.Set_Bounds(context_left + marker, rect.top(), context_width, height);
    const uint32_t text_colour = canvas.text_color();
    shown.Paint(canvas);
    canvas.set_text_color(text_colour);
    if (height < rect.height()) {
      platform::ui::GdiHandle brush = platform::ui::create_solid_brush(system_colour(WINDOW_COLOUR));
      canvas.fill_rect({context_left + marker, rect.top() + height, context_left + marker + context_width, rect.bottom() + 1},
                       brush);
      platform::ui::delete_object(brush);
    }
  }
  if (lexicon > 0) {
    const platform::ui::Rect lexicon_clip{context_right + 1, rect.top(), rect.right() + 1, rect.bottom() + 1};
    draw_text(canvas, context_right + 5, rect, fit_text(canvas, row.Strongs, lexicon - 5), lexicon_clip);
  }
}

void TSearch_Control::lay_out_row(TRow_Cache& row, int32_t width, int32_t height) {
  display::TDisplay& shown = *row.Display;
  if (row.Laid_Width == width && row.Laid_Height == height) return;
  row.Laid_Width = width;
  row.Laid_Height = height;
  shown.Set_Width(width);
  shown.Set_Height(height);
  if (shown.Paragraph_Count() == 0) return;
  if (row.Hit_Position >= 0) {
    // The centre tag (the row's own hit) switched off and on again: the hit's line begins with
    // the words before it that fill half of the line, so that the hit stands in the middle, and
    // that line is shown.
    display::TObject_Data data = 0;
    const bool tagged = shown.Object_At(row.Hit_Position, data) == display::OT_Tag && data;
    const display::TTag tag = tagged ? *reinterpret_cast<const display::TTag*>(data) : display::TTag{};
    shown.Enable_Center_Tag(false);
    shown.Enable_Center_Tag(true);
    // The line break put before the hit's line moves the hit along.
    if (tagged) {
      const int32_t moved = shown.Tag_Position(tag);
      if (moved >= 0) row.Hit_Position = moved;
    }
  } else {
    // No hit marked: the first line.
    shown.Set_Top(0, 1, 0);
  }
  row.More_Before = shown.Top_Line() > 1;
  row.More_After = shown.Top_Line() < shown.Lines_In_Paragraph(shown.Top_Paragraph());
  // A line in the work's font taller than the rows makes every row that tall (after this paint),
  // so that no row's text is cut.
  const int32_t needed = shown.Line_Height(shown.Top_Paragraph(), shown.Top_Line());
  if (needed > ItemHeight() && needed > wanted_row_height_) {
    wanted_row_height_ = needed;
    QTimer::singleShot(0, this, [this] {
      if (wanted_row_height_ > ItemHeight()) Set_ItemHeight(wanted_row_height_);
      update();
    });
  }
}

int32_t TSearch_Control::Marker_Column_Width() const {
  if (!app_core::Preferences().Search_Show_Continuation_Markers) return 0;
  const QFontMetrics metrics(font());
  return std::max(metrics.horizontalAdvance(QChar(0xAB)), metrics.horizontalAdvance(QChar(0xBB))) + 2;
}

// ---- TSearch_Box ----

TSearch_Box::TSearch_Box(QWidget* owner) : QWidget(owner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  header_ = new QHeaderView(Qt::Horizontal, this);
  auto* model = new QStandardItemModel(0, 3, header_);
  model->setHorizontalHeaderLabels({toolkit_text(foundation::Msg_Reference_209()), toolkit_text(foundation::Msg_Context_189()),
                                    toolkit_text(foundation::Msg_Lexicon_221())});
  header_->setModel(model);
  header_->setSectionsClickable(false);
  header_->setStretchLastSection(false);
  header_->resizeSection(0, 100);
  header_->resizeSection(1, 200);
  header_->resizeSection(2, 100);
  header_->setFixedHeight(header_->sizeHint().height());
  layout->addWidget(header_);
  control_ = new TSearch_Control(this);
  control_->BorderStyle = bsNone;
  layout->addWidget(control_, 1);
  setFocusProxy(control_);
  control_->installEventFilter(this);
  control_->OnClick = [this](QObject*) {
    if (control_->ItemIndex() >= 0 && On_Child_Command) On_Child_Command(CLICK);
  };
  control_->On_Escape = [this](QObject*) {
    if (On_Escape) On_Escape();
  };
  control_->On_Reference_Column_Change = [this] { Layout_Header(); };
  connect(header_, &QHeaderView::sectionResized, this,
          [this](int section, int old_size, int new_size) { section_resized(section, old_size, new_size); });
}

bool TSearch_Box::eventFilter(QObject* watched, QEvent* event) {
  if (watched == control_) {
    if (event->type() == QEvent::MouseButtonDblClick) {
      if (control_->ItemIndex() >= 0 && On_Child_Command) On_Child_Command(OPEN);
      return true;
    }
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
      // The menu is asked for at the cursor; the selection stays.
      if (On_Child_Command) On_Child_Command(MENU);
      return true;
    }
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (control_->ItemIndex() >= 0 && On_Child_Command) On_Child_Command(OPEN);
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TSearch_Box::Layout_Header() {
  if (laying_out_) return;
  laying_out_ = true;
  const int32_t client = width();
  const int32_t scroll = control_->Scroll_Bar_Width();
  header_->resizeSection(0, control_->Get_Reference_Column_Width());
  const bool lexicon = control_->Columns() && control_->Show_Lexicon();
  header_->setSectionHidden(2, !lexicon);
  if (lexicon) {
    const int32_t minimum = int32_t(toolkit_text(foundation::Msg_Lexicon_221()).size()) * font().pointSize();
    control_->Set_Lexicon_Column(std::max(control_->Lexicon_Width(), minimum));
    header_->resizeSection(2, scroll + control_->Lexicon_Column() + 10);
    header_->resizeSection(1, client - header_->sectionSize(0) - control_->Lexicon_Column() - scroll);
  } else {
    header_->resizeSection(1, client - header_->sectionSize(0) + 10);
  }
  laying_out_ = false;
}

void TSearch_Box::section_resized(int section, int, int new_size) {
  if (laying_out_) return;
  if (section == 0) {
    control_->Set_Reference_Column_Width(new_size);
  } else if (section == 1 && control_->Columns() && control_->Show_Lexicon()) {
    const int32_t scroll = control_->Scroll_Bar_Width();
    control_->Set_Lexicon_Column(width() - header_->sectionSize(0) - new_size - scroll);
    laying_out_ = true;
    header_->resizeSection(2, control_->Lexicon_Column() + scroll + 10);
    laying_out_ = false;
  }
}

void TSearch_Box::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout_Header();
}

void TSearch_Box::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (control_->isEnabled()) control_->setFocus();
}

}  // namespace app_shell
