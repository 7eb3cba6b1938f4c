// The navigation panel's work lists and trees (the Topics and Media trees: left_panel_topics.cpp),
// following the current pane, and the Go and New commands of the Bibles, Commentary and
// Greek/Hebrew sub-panels.
#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <cstring>

#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/program_globals.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/kind_relations.h"
#include "app_core/reference_texts.h"
#include "app_core/reference_work_list.h"
#include "app_display/debug_iterator.h"
#include "app_display/interlinear_iterator.h"
#include "app_shell/category_entry_iterator.h"
#include "app_shell/left_panel.h"
#include "app_shell/speed_button.h"
#include "app_shell/tab_caption.h"
#include "app_shell/virtual_list_box.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "platform/ui/windows.h"
#include "left_panel_texts.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

using namespace foundation;

namespace {

using namespace left_panel_texts;

constexpr uint32_t kPanel_Text_Colour = 9198114;

// The full name is preferred and the short name fills in when it is empty; an unknown work gives
// an empty text.
std::string work_name(int32_t work) {
  auto* info = work_info(work);
  if (!info) return std::string();
  const std::string full = info->Full_Name();
  return full.empty() ? info->Short_Name() : full;
}

// A null result means that no category holds the kind; Collect_Works turns it into an empty list.
const app_core::TCategory_Entry_List* bookshelf_of_kind(uint8_t kind) {
  app_core::TCategory_List& categories = app_core::Category_List();
  const int32_t index = categories.Find_Kind(kind);
  if (index < 0 || index >= categories.Count()) return nullptr;
  return categories.Get_Item(index)->Bookshelf;
}

// A radio button of a work list that answers double clicks.
class TWork_Radio : public QRadioButton {
 public:
  TWork_Radio(QWidget* parent, TLeft_Panel* panel) : QRadioButton(parent), panel_(panel) {}
  // Work and kind packed by Make_Panel_Tag; read back through radio_tag.
  int32_t Tag = 0;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QRadioButton::mouseDoubleClickEvent(event);
    // The first click of the pair may still be waiting on the timer; Radio_Double_Click drops it
    // and acts at once.
    panel_->Radio_Double_Click(this);
  }

 private:
  TLeft_Panel* panel_;
};

// A button of another class, or null, gives -1 instead of a tag.
int32_t radio_tag(const QRadioButton* button) {
  auto* radio = dynamic_cast<const TWork_Radio*>(button);
  return radio ? radio->Tag : -1;
}

}  // namespace

// The work sits in the low 16 bits and seven bits of the kind above them: work 5 with kind 3 gives
// 5 + 3 * 65536 = 196613. The work must therefore lie in 0..65535, or it would run into the kind.
// Tag_Reference_Work and Tag_Flag take the parts out again.
int32_t Make_Panel_Tag(int32_t work, uint8_t kind) { return work | (int32_t(kind & 0x7F) << 16); }

// Walks the outline depth first, so the flat result keeps the order of the shelf. A kind argument
// of 0 means "not used".
TRSK_List Collect_Works(const app_core::TCategory_Entry_List* outline, uint8_t kind1, uint8_t kind2, uint8_t kind3) {
  TRSK_List list;
  if (!outline) return list;
  for (int32_t i = 0; i < outline->Count(); ++i) {
    const app_core::TCategory_Entry* entry = outline->Get_Item(i);
    // An entry with sub-entries counts as a folder: its contents are taken in its place and its
    // own work is not looked at.
    if (entry->Sub_Entries) {
      const TRSK_List inner = Collect_Works(entry->Sub_Entries, kind1, kind2, kind3);
      list.insert(list.end(), inner.begin(), inner.end());
      continue;
    }
    if (entry->Work < 0) continue;
    uint8_t kind = entry->Kind;
    // An entry without a kind gets the first requested kind that its work holds, so the order of
    // the arguments decides for a work with several of them. If it holds none, the entry is
    // dropped.
    if (kind == 0) {
      for (uint8_t k : {kind1, kind2, kind3})
        if (k != 0 && has_kind(entry->Work, k)) {
          kind = k;
          break;
        }
      if (kind == 0) continue;
    }
    // Compatible kinds pass too, not just equal ones, and the entry keeps its own kind. The kind
    // in the result can thus differ from those asked for.
    bool wanted = false;
    for (uint8_t k : {kind1, kind2, kind3})
      if (k != 0 && app_core::Kinds_Compatible(kind, k)) wanted = true;
    if (wanted) list.push_back({entry->Work, kind, 0});
  }
  return list;
}

// Only the first kind picks the shelf; the other two widen the filter on that same shelf.
TRSK_List Works_Of_Kind(uint8_t kind, uint8_t kind2, uint8_t kind3) {
  return Collect_Works(bookshelf_of_kind(kind), kind, kind2, kind3);
}

// Searches the lexicon shelf whatever the kind, which is how Fill_Greek_Hebrew finds interlinears
// and dictionaries beside the lexicons.
TRSK_List Lexicon_Works_Of_Kind(uint8_t kind) { return Collect_Works(bookshelf_of_kind(DK_Lexicon), kind, kind, kind); }

TRSK_List Word_Study_Works() {
  app_core::TCategory_List& categories = app_core::Category_List();
  // The category is found by its displayed name, taken from the message table. When there is none
  // the result is empty, and Fill_Radio_List leaves out the heading as well.
  const int32_t index = categories.Find_Name(message(953, "WORD STUDIES"));
  if (index < 0) return {};
  return Collect_Works(categories.Get_Item(index)->Bookshelf, DK_Commentary, 0, 0);
}

bool Is_Internal_Work(int32_t work) {
  auto* info = work_info(work);
  // An unknown work counts as internal, so the lists and trees skip it before they ask for its
  // name or keys.
  if (!info) return true;
  if (info->Temporary()) return true;
  return work == display::Interlinear_Parsings_Work();
}

// Brings typed numbers to the form "OT:n" or "NT:n". The letter is used only when the text names
// no testament: "o7225" gives "OT:7225" and "nt25" gives "NT:25" whatever the letter, while "7225"
// with 'O' gives "OT:7225".
std::string Normalise_Strongs_Text(const std::string& text, char letter) {
  std::string s = text;
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  const auto at = [&s](size_t p, const char* what) { return s.compare(p, std::strlen(what), what) == 0; };
  // Positions count from 0 here; the last character is never examined.
  size_t p = 0;
  while (p + 1 < s.size()) {
    // The longest form is tested first. If "OT" were tested before "OT:", a finished "OT:1" would
    // get a second colon. Each branch then steps over the whole three-character prefix, so what
    // was inserted is not examined again.
    if (at(p, "OT:") || at(p, "NT:")) {
      p += 3;
    } else if (at(p, "OT") || at(p, "NT")) {
      s.insert(p + 2, ":");
      p += 3;
    } else if (s[p] == 'O' || s[p] == 'N') {
      s.insert(p + 1, "T:");
      p += 3;
    } else {
      p += 1;
    }
  }
  // Empty text comes back as the bare prefix, such as "OT:", so the result is never empty. A
  // caller that must recognise an empty edit has to test it before the call.
  if (s.find("OT:") == std::string::npos && s.find("NT:") == std::string::npos)
    s = std::string(1, letter) + "T:" + s;
  return s;
}

// Maps the guessed kind to one the Greek/Hebrew tree offers: a verse reference selects
// interlinears, and a topic counts as a dictionary word.
uint8_t Key_Kind(const std::string& text) {
  const uint8_t kind = app_core::Guess_Reference_Kind(text);
  if (kind == DK_Bible) return DK_Interlinear;
  if (kind == DK_Encyclopedia) return DK_Dictionary;
  return kind;
}

// ---- Work lists ----

std::vector<QRadioButton*> TLeft_Panel::Radio_Buttons(TScroll_Box* list) const {
  // Looks at the direct children of the inner widget only; the separator and the label drop out in
  // the cast. A missing list gives no buttons, so callers can loop without a test.
  std::vector<QRadioButton*> buttons;
  if (!list || !list->widget()) return buttons;
  for (QObject* child : list->widget()->children())
    if (auto* radio = qobject_cast<QRadioButton*>(child)) buttons.push_back(radio);
  return buttons;
}

// The pair is {-1, 0} when no button is checked. Radio buttons with one parent exclude each other,
// so the first checked one is the only one.
std::pair<int32_t, uint8_t> TLeft_Panel::Checked_Work(TScroll_Box* list) const {
  for (QRadioButton* radio : Radio_Buttons(list))
    if (radio->isChecked()) {
      const int32_t tag = radio_tag(radio);
      return {Tag_Reference_Work(tag), uint8_t(Tag_Flag(tag))};
    }
  return {-1, 0};
}

// Places the button at y and moves y to just below it, with one pixel between buttons. An internal
// work gives null and leaves y unchanged, so no gap appears.
QRadioButton* TLeft_Panel::Add_Radio(TScroll_Box* list, int32_t& y, int32_t work, uint8_t kind, bool commentary) {
  if (Is_Internal_Work(work)) return nullptr;
  QWidget* box = list->widget();
  auto* radio = new TWork_Radio(box, this);
  // The leading blank of a commentary caption is a reserved place: Commentary_Text_Changed
  // overwrites it with a star or a blank.
  const std::string caption = (commentary ? " " : "") + work_name(work);
  radio->setText(platform::ui::toolkit_text(caption));
  QFont font = this->font();
  // The width is measured in bold, the wider state. set_bold later switches the weight without
  // resizing, and the caption still has room.
  font.setBold(true);
  font.setUnderline(false);
  radio->setFont(font);
  const int32_t check = std::max(style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth), 12);
  radio->resize(QFontMetrics(font).horizontalAdvance(radio->text()) + 3 * check, radio->sizeHint().height());
  radio->move(Glyph_Width, y);
  // A commentary button carries the verse kind, whatever kind its shelf entry had.
  radio->Tag = Make_Panel_Tag(work, commentary ? uint8_t(DK_Commentary_Verse) : kind);
  radio->setProperty("Tag", radio->Tag);
  radio->setToolTip(radio->text());
  // y is 0 only at the very top, so a button that opens the list starts out checked and the ones
  // after it do not.
  radio->setChecked(y == 0);
  QPalette palette = radio->palette();
  palette.setColor(QPalette::WindowText, platform::ui::to_qcolor(kPanel_Text_Colour));
  radio->setPalette(palette);
  radio->show();
  // Connected to clicked, which setChecked does not emit: checking a button from code runs
  // nothing, whereas click(), as used by Mark_Current_Work, does.
  connect(radio, &QAbstractButton::clicked, this, [this, radio] { Radio_Click(radio); });
  y += radio->height() + 1;
  box->resize(std::max(box->width(), radio->x() + radio->width()), y);
  return radio;
}

void TLeft_Panel::Fill_Radio_List(TScroll_Box* list, bool commentary) {
  if (!list) return;
  QWidget* box = list->widget();
  if (!box) {
    box = new QWidget();
    list->setWidget(box);
  }
  // Works on a copy, because deleting a child removes it from the box's own list of children
  // during the loop.
  const QObjectList old_controls = box->children();
  for (QObject* child : old_controls)
    if (child->isWidgetType()) delete child;
  box->resize(list->viewport()->width(), 1);
  int32_t y = 0;
  if (!commentary) {
    for (const TRSK_Entry& e : Works_Of_Kind(DK_Bible, 0, 0)) Add_Radio(list, y, e.Work, DK_Bible, false);
    bool separated = false;
    int32_t last_height = 10;
    // The separator takes the height of the last Bible button, or 10 when there is none.
    for (QRadioButton* radio : Radio_Buttons(list)) last_height = radio->height();
    // Treasuries are found by going through all the reference works instead of a shelf. The
    // separator is made on the first hit, so a list without treasuries has none.
    for (int32_t w = 0; w < app_core::Reference_Work_Count(); ++w) {
      auto* info = work_info(w);
      if (!info->Is_Listed() || !info->Has_Kind(DK_Treasury)) continue;
      if (!separated) {
        auto* line = new QFrame(box);
        line->setObjectName("Treasury_Separator");
        line->setFrameShape(QFrame::HLine);
        line->setGeometry(Glyph_Width, y, list->viewport()->width(), last_height);
        line->show();
        y += line->height() + 1;
        separated = true;
      }
      Add_Radio(list, y, w, DK_Treasury, false);
    }
  } else {
    for (const TRSK_Entry& e : Works_Of_Kind(DK_Commentary, 0, 0)) Add_Radio(list, y, e.Work, e.Kind, true);
    const TRSK_List studies = Word_Study_Works();
    if (!studies.empty()) {
      auto* label = new QLabel(platform::ui::toolkit_text(message(1588, "Word Study Commentaries")), box);
      label->setObjectName("Word_Study_Label");
      label->setFont(QFont("Arial"));
      label->adjustSize();
      label->move(Glyph_Width, y);
      label->show();
      y += label->height() + 1;
      for (const TRSK_Entry& e : studies) Add_Radio(list, y, e.Work, e.Kind, true);
    }
  }
  // By now y is the total height. The minimum of 1 keeps an empty list's box from collapsing to
  // nothing.
  box->resize(box->width(), std::max(y, 1));
  // The new buttons all start bold, that is, as able to show any key. If the edit holds a text,
  // its handler runs again to judge them against it.
  TLeft_Edit* edit = commentary ? Subpanels->Commentary_Edit : Subpanels->Bible_Edit;
  if (!edit->text().isEmpty()) Run_Edit_Change(edit);
}

void TLeft_Panel::Fill_Bibles() { Fill_Radio_List(Subpanels->Version_List_Box, false); }
void TLeft_Panel::Fill_Commentary() { Fill_Radio_List(Subpanels->Commentary_RW_List_Box, true); }

// Runs an edit's handler without a change of its text, after the works or the selection changed.
// The handlers for Bible, Commentary and Greek/Hebrew set Text_Typed as if the user had typed, so
// the flag is put back afterwards.
void TLeft_Panel::Run_Edit_Change(TLeft_Edit* edit) {
  const bool typed = Text_Typed;
  if (edit == Subpanels->Bible_Edit) Bible_Text_Changed();
  else if (edit == Subpanels->Commentary_Edit) Commentary_Text_Changed();
  else if (edit == Subpanels->Greek_Hebrew_Edit) Key_Text_Changed();
  else if (edit == Subpanels->Topic_Edit) Topic_Text_Changed();
  else if (edit == Subpanels->Media_Edit) Media_Text_Changed();
  Text_Typed = typed;
}

// ---- Key entry ----

namespace {

// Turns a failed lookup into the given value. Callers that pass ~0u for an unsigned key cast the
// result to int32_t, where it becomes -1, the mark for "no key".
template <class F>
auto engine_or(F&& ask, decltype(ask()) otherwise) -> decltype(ask()) {
  try {
    return ask();
  } catch (const std::exception&) {
    return otherwise;
  }
}

// Bold is state, not only looks: Command_Buttons_Follow and Radio_Click read it as "this work can
// show the typed key".
void set_bold(QRadioButton* radio, bool bold) {
  QFont font = radio->font();
  font.setBold(bold);
  radio->setFont(font);
}

}  // namespace

void TLeft_Panel::Renew_Command_Hints(TSub_Panel& sub, const std::string& text) {
  const auto fill = [&text](std::string hint) {
    // The bar is the place for the key: "Open a new window to |" with John 3:16 becomes "Open a
    // new window to John 3:16". Only the first bar is replaced, so one within the typed text
    // stays.
    const size_t bar = hint.find('|');
    if (bar != std::string::npos) hint.replace(bar, 1, text);
    return hint;
  };
  if (sub.Go_Button) sub.Go_Button->Enabled_Hint = fill("Open a new window to |");
  if (sub.New_Button) sub.New_Button->Enabled_Hint = fill("Change the current window to |");
}

void TLeft_Panel::Fill_Book_Names(QListWidget* list) {
  // Filled once, at the first need. A failed attempt leaves the list empty, so the next call tries
  // again.
  if (!list || list->count() > 0) return;
  try {
    app_core::TBible_Info& bible = app_core::Bible_Info();
    const uint32_t first = bible.First_Bible_Book(), last = bible.Last_Bible_Book();
    // At most 400 names are added, whatever range the Bible information reports; a last book below
    // the first gives none.
    for (uint32_t book = first; book <= last && book - first < 400; ++book)
      list->addItem(platform::ui::toolkit_text(bible.Book_As_String(book, 0)));
    // Sorted by name, not in Bible order. The first match in Follow_Book_List is therefore the
    // alphabetically first one.
    list->sortItems();
  } catch (const std::exception&) {
    list->clear();  // without the Bible information there is no book list
  }
}

void TLeft_Panel::Follow_Book_List(QListWidget* list, const std::string& text) {
  if (!list) return;
  Fill_Book_Names(list);
  const std::string t = tidy(text);
  int32_t found = -1;
  // The first row that begins with the text wins: for JO that is Job, ahead of Joel and John. Once
  // a chapter number follows the name, no row matches any more and the list is hidden.
  if (!t.empty())
    for (int32_t i = 0; i < list->count() && found < 0; ++i)
      if (upper(platform::ui::stored_text(list->item(i)->text())).rfind(t, 0) == 0) found = i;
  // A text that Sync_To_Pane writes comes with Updating set and must not open the list.
  if (found < 0 || Updating) {
    list->hide();
    return;
  }
  list->setCurrentRow(found);
  // As wide as its longest name beside the scroll bar, within the sub-panel.
  const int32_t needed = list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth();
  // The list only ever grows, and at most to the right edge of its sub-panel.
  if (QWidget* panel = list->parentWidget(); panel && needed > list->width())
    list->resize(std::min(needed, panel->width() - list->x()), list->height());
  list->show();
  list->raise();
}

// The caller says whether the key is usable; a checked work that is not bold overrules it, so Go
// and New are not offered for a work that lacks the place. Without a checked button the caller's
// answer stands.
void TLeft_Panel::Command_Buttons_Follow(TSub_Panel& sub, bool enabled, TScroll_Box* works) {
  for (QRadioButton* radio : Radio_Buttons(works))
    if (radio->isChecked() && !radio->font().bold()) enabled = false;
  if (sub.Go_Button) sub.Go_Button->setEnabled(enabled);
  if (sub.New_Button) sub.New_Button->setEnabled(enabled);
}

// Runs on each change of the edit: it finds the verse, makes bold the works that hold it, and only
// then sets the commands, which read that bold state.
void TLeft_Panel::Bible_Text_Changed() {
  Text_Typed = true;
  TSub_Panel& sub = Sub_Panels[size_t(Bibles_Index)];
  const std::string typed = platform::ui::stored_text(Subpanels->Bible_Edit->text());
  Renew_Command_Hints(sub, typed);
  // Completion may fail on a half-typed text; the text then goes on to the verse lookup as it
  // stands.
  const std::string text = engine_or([&] { return app_core::Complete_Bible_Reference(typed); }, typed);
  const int32_t verse =
      text.empty() ? -1 : int32_t(engine_or([&] { return app_core::Bible_Info().Verse_Key_From_String(text); }, ~0u));
  // Without a usable verse every button is bold, so nothing looks unavailable while a reference is
  // still being typed. With a verse, a work needs Bible or treasury data there.
  for (QRadioButton* radio : Radio_Buttons(sub.Work_List)) {
    auto* info = work_info(Tag_Reference_Work(radio_tag(radio)));
    set_bold(radio, verse < 0 || (info && (info->Has_Data(DK_Bible, uint32_t(verse)) ||
                                           info->Has_Data(DK_Treasury, uint32_t(verse)))));
  }
  Command_Buttons_Follow(sub, !text.empty() && verse >= 0, sub.Work_List);
  Follow_Book_List(Bible_Book_List, typed);
  Dump_State();
}

void TLeft_Panel::Commentary_Text_Changed() {
  Text_Typed = true;
  TSub_Panel& sub = Sub_Panels[size_t(Commentary_Index)];
  const std::string typed = platform::ui::stored_text(Subpanels->Commentary_Edit->text());
  Renew_Command_Hints(sub, typed);
  const std::string t = upper(typed);
  int32_t verse = -1, book = -1, chapter = -1;
  // A commentary can have notes on the verse, the chapter or the whole book, so three keys are
  // sought. Each lookup fails by itself to -1, and a reference that gives just one of them can
  // still make a work bold.
  if (!t.empty()) {
    verse = int32_t(engine_or([&] { return app_core::Bible_Info().Parse_Reference(t); }, ~0u));
    book = int32_t(engine_or([&] { return app_core::Bible_Info().First_Book_Number_Of_Range(t); }, ~0u));
    chapter = int32_t(engine_or([&] { return app_core::Bible_Info().Chapter_As_Key(t); }, ~0u));
  }
  for (QRadioButton* radio : Radio_Buttons(sub.Work_List)) {
    auto* info = work_info(Tag_Reference_Work(radio_tag(radio)));
    bool bold = t.empty();
    if (!bold && info)
      // A verse note counts when its range covers the verse, also one that begins before it.
      bold = (info->Has_Kind(DK_Commentary_Verse) && verse != -1 &&
              engine_or([&] { return info->Has_Verse_Data(DK_Commentary_Verse, uint32_t(verse)); }, false)) ||
             (chapter != -1 && info->Has_Data(DK_Commentary_Chapter, uint32_t(chapter))) ||
             (book != -1 && info->Has_Data(DK_Commentary_Book, uint32_t(book)));
    if (info && !info->Is_Read_Only() && verse >= 0) {
      // The user's own notes can always be opened; a star marks that they hold nothing here yet.
      QString caption = radio->text();
      // This must come before bold is forced to true below, since the star reflects the real
      // answer. It replaces the blank that Add_Radio put first, so the name behind it stays
      // intact.
      if (!caption.isEmpty()) caption[0] = bold ? QChar(' ') : QChar('*');
      radio->setText(caption);
      bold = true;
    }
    set_bold(radio, bold);
  }
  Command_Buttons_Follow(sub, !t.empty() && verse >= 0, sub.Work_List);
  Follow_Book_List(Commentary_Book_List, typed);
  Dump_State();
}

// Classifies the typed key, marks each work in the tree as able or unable to show it, and then
// lets the buttons and the word list follow. It runs for typing, for a click on the switch, and
// through Run_Edit_Change.
void TLeft_Panel::Key_Text_Changed() {
  if (Greek_Hebrew_Index < 0 || !Greek_Hebrew_Tree) return;
  Text_Typed = true;
  TSub_Panel& sub = Sub_Panels[size_t(Greek_Hebrew_Index)];
  const std::string typed = platform::ui::stored_text(Subpanels->Greek_Hebrew_Edit->text());
  Renew_Command_Hints(sub, typed);
  const std::string u = upper(typed);
  std::string t = u;
  // Kind 0 covers both an empty text and one that cannot be classified. They part ways in the
  // lambda below: empty text makes all works available, an unclassified one none.
  const uint8_t kind = t.empty() ? uint8_t(0) : engine_or([&] { return Key_Kind(t); }, uint8_t(0));
  const bool down = Greek_Hebrew_Switch && Greek_Hebrew_Switch->isChecked();
  int32_t key_a = -1;
  std::string alternate;
  // For these lists key_a is only a yes or no: 0 says that the numbers are valid, -1 that they are
  // not. No key is looked up.
  if (kind == DK_Englishmans) {
    std::string complaint;
    if (engine_or([&] { return app_core::Validate_Strongs_Numbers(false, app_core::Strip_Testament_Prefixes(t), complaint); },
                  false))
      key_a = 0;
  } else if (kind == DK_Interlinear) {
    t = engine_or([&] { return app_core::Complete_Bible_Reference(t); }, t);
    key_a = int32_t(engine_or([&] { return app_core::Bible_Info().Verse_Key_From_String(t); }, ~0u));
  } else if (kind == DK_Lexicon) {
    // Typed "430" with the switch up gives "OT:430" here and "NT:430" as the alternate. If the
    // text names a testament itself, both come out the same.
    alternate = Normalise_Strongs_Text(t, down ? 'O' : 'N');
    t = Normalise_Strongs_Text(t, down ? 'N' : 'O');
  }
  // Whether the work of a record can show the typed key as the kind it was classified.
  const auto shows = [&](const TOutline_Node_Data& record) -> bool {
    if (t.empty() || record.Work < 0) return true;
    auto* info = work_info(record.Work);
    if (!info) return false;
    const uint8_t own = record.Kind & 0x7F;
    switch (kind) {
      case DK_Lexicon: {
        if (own != DK_Lexicon && own != DK_Englishmans) return false;
        // The other testament is tried as well, so a lexicon that holds only that one stays
        // available. For an Englishmans work a key that parses is enough; a lexicon must also have
        // data at it.
        for (const std::string& text : {t, alternate}) {
          const int32_t key =
              engine_or([&] { return app_core::Parse_Reference_For_Kind(text, record.Work, DK_Lexicon); }, -1);
          if (key >= 0 && (own == DK_Englishmans || info->Has_Data(DK_Lexicon, uint32_t(key)))) return true;
        }
        return false;
      }
      case DK_Englishmans: return own == DK_Englishmans && key_a != -1;
      case DK_Interlinear: return key_a >= 0 && own == DK_Interlinear && info->Has_Data(DK_Interlinear, uint32_t(key_a));
      case DK_Dictionary: {
        if (own != DK_Dictionary) return false;
        bool second = false;
        return engine_or([&] { return app_core::Key_Index_Of_Text(record.Work, u, second); }, -1) >= 0;
      }
      default: return false;
    }
  };
  for (QTreeWidgetItemIterator it(Greek_Hebrew_Tree); *it; ++it) {
    auto* node = static_cast<TXTree_Node*>(*it);
    TOutline_Node_Data* record = node->Object ? Node_Data(node->Object) : nullptr;
    // Only works without children are judged; headings and expanded nodes are passed over.
    // Propagate_Availability runs after the loop, when these marks are complete.
    if (!record || record->Work < 0 || node->isExpanded() || node->childCount() > 0) continue;
    record->Available = shows(*record) ? 1 : 0;
  }
  Greek_Hebrew_Tree->Propagate_Availability();
  Greek_Hebrew_Tree->viewport()->update();
  // Reads the Available mark of the current node, so it has to follow the loop above.
  Greek_Hebrew_Buttons_Follow();
  // The word list belongs to words: it follows a typed word, any other key hides it.
  Follow_Word_List(kind, typed);
  Dump_State();
}

void TLeft_Panel::Greek_Hebrew_Buttons_Follow() {
  if (Greek_Hebrew_Index < 0 || !Greek_Hebrew_Tree) return;
  TSub_Panel& sub = Sub_Panels[size_t(Greek_Hebrew_Index)];
  auto* node = static_cast<TXTree_Node*>(Greek_Hebrew_Tree->currentItem());
  TOutline_Node_Data* record = node && node->Object ? Node_Data(node->Object) : nullptr;
  // A work node can run the commands when a key is typed that its work can show; headings never.
  const bool work_node = record && record->Work >= 0 && !node->isExpanded() && node->childCount() == 0;
  const bool enabled = work_node && !Subpanels->Greek_Hebrew_Edit->text().isEmpty() && record->Available != 0;
  if (sub.Go_Button) sub.Go_Button->setEnabled(enabled);
  if (sub.New_Button) sub.New_Button->setEnabled(enabled);
}

// ---- Trees ----

void TLeft_Panel::Fill_Greek_Hebrew() {
  TXTree_View* tree = Greek_Hebrew_Tree;
  if (!tree) return;
  // Clearing the tree and choosing its first node would otherwise emit currentItemChanged and run
  // Greek_Hebrew_Tree_Change on a half-built tree.
  const QSignalBlocker quiet(tree);
  tree->Clear_Quietly();
  tree->Heading_Nodes.clear();
  tree->Heading_Records.clear();
  // Emptied after the tree, because the nodes' objects point at these records.
  greek_hebrew_records_.clear();
  int32_t found = 0;
  // Headings keep their record beside the node, not on it: Heading_Nodes and Heading_Records grow
  // together, so entries with the same index belong together. Work -1 marks them as no work.
  const auto heading = [tree](QTreeWidgetItem* parent, const std::string& caption) {
    auto* node = parent ? new TXTree_Node(parent, caption) : new TXTree_Node(tree, caption);
    tree->Heading_Nodes.push_back(node);
    TOutline_Node_Data record;
    record.Work = -1;
    record.Available = 1;
    tree->Heading_Records.push_back(record);
    return node;
  };
  const auto add_work = [this](TXTree_Node* parent, int32_t work, uint8_t kind) {
    auto* node = new TXTree_Node(parent, work_name(work));
    auto* object = new display::TDebug_Iterator();
    std::unique_ptr<TOutline_Node_Data> record(New_Outline_Node_Data());
    record->Work = work;
    record->Kind = kind;
    record->Available = 1;
    Set_Node_Data(object, record.get());
    // The vector owns the record and the node's object merely points at it. Moving the unique_ptr
    // does not move the record, so the pointer stays valid as the vector grows.
    greek_hebrew_records_.push_back(std::move(record));
    node->Object = object;
  };

  TXTree_Node* by_verse = heading(nullptr, message(1592, "By Verse"));
  const TRSK_List interlinears = Lexicon_Works_Of_Kind(DK_Interlinear);
  // Counts what the shelf lists, internal works included. The number serves only to decide below
  // whether the tree is shown.
  found += int32_t(interlinears.size());
  for (const TRSK_Entry& e : interlinears)
    if (!Is_Internal_Work(e.Work)) add_work(by_verse, e.Work, DK_Interlinear);
  by_verse->setExpanded(true);

  TXTree_Node* by_number = heading(nullptr, message(1591, "By Strongs Number"));
  TXTree_Node* old_testament = heading(by_number, message(399, "Old Testament"));
  TXTree_Node* new_testament = heading(by_number, message(378, "New Testament"));
  const TRSK_List lexicons = Lexicon_Works_Of_Kind(DK_Lexicon);
  found += int32_t(lexicons.size());
  for (const TRSK_Entry& e : lexicons) {
    if (Is_Internal_Work(e.Work)) continue;
    auto* info = work_info(e.Work);
    // First and last key Hebrew: Old Testament. First Hebrew and last not: the lexicon covers both
    // and goes directly under "By Strongs Number". First key not Hebrew: New Testament.
    if (app_core::Is_Hebrew_Strongs_Key(info->First_Key(DK_Lexicon)))
      add_work(app_core::Is_Hebrew_Strongs_Key(info->Last_Key(DK_Lexicon)) ? old_testament : by_number, e.Work,
               DK_Lexicon);
    else
      add_work(new_testament, e.Work, DK_Lexicon);
  }
  // These two works are looked up by their short names and added as lexicons; a negative number
  // means that the work is not present.
  const int32_t expository_ot = app_core::Find_Reference_Work(EXPOSITORY_OT_SHORT_NAME);
  if (expository_ot >= 0) add_work(old_testament, expository_ot, DK_Lexicon);
  const int32_t expository_nt = app_core::Find_Reference_Work(EXPOSITORY_NT_SHORT_NAME);
  if (expository_nt >= 0) add_work(new_testament, expository_nt, DK_Lexicon);
  by_number->setExpanded(true);
  new_testament->setExpanded(true);
  old_testament->setExpanded(true);

  TXTree_Node* by_word = heading(nullptr, message(1593, "By Word or Topic"));
  const TRSK_List dictionaries = Lexicon_Works_Of_Kind(DK_Dictionary);
  found += int32_t(dictionaries.size());
  for (const TRSK_Entry& e : dictionaries)
    if (!Is_Internal_Work(e.Work)) add_work(by_word, e.Work, DK_Dictionary);
  by_word->setExpanded(true);

  tree->setVisible(found > 0);
  if (tree->topLevelItemCount() > 0) tree->setCurrentItem(tree->topLevelItem(0));
  tree->Propagate_Availability();
}

void TLeft_Panel::Refill_Greek_Hebrew() {
  if (!Greek_Hebrew_Tree) return;
  Fill_Greek_Hebrew();
  // The rebuilt records all start as available, so a text still in the edit has to be judged
  // again.
  if (!Subpanels->Greek_Hebrew_Edit->text().isEmpty()) Run_Edit_Change(Subpanels->Greek_Hebrew_Edit);
}

void TLeft_Panel::Fill_Books() {
  TXTree_View* tree = Books_Tree;
  if (!tree) return;
  const QSignalBlocker quiet(tree);
  tree->Clear_Quietly();
  // The book category's entries of kind 5, as its entry iterator presents them: a folder or a
  // work with something below it becomes a top node that holds its item, with one placeholder
  // child, so that the folder's works or the book's outline are read when it is expanded.
  int32_t works = 0;
  const app_core::TCategory_List& categories = app_core::Category_List();
  const int32_t books = categories.Find_Kind(DK_Book);
  if (books >= 0) {
    // The iterators are released by hand. This one goes at the end, after its children have been
    // taken; a child is either released when it turns out empty or kept by its node.
    auto* entries = new TCategory_Entry_List_Iterator;
    entries->Set_Entries(categories.Get_Item(books)->Bookshelf, DK_Book);
    const int32_t count = entries->Count();
    for (int32_t i = 0; i < count; ++i) {
      display::TDebug_Iterator* item = entries->Child(i);
      if (!item) continue;
      if (item->Count() <= 0) {
        item->Release();
        continue;
      }
      // The name may be null, which gives an empty caption; longer names are cut to 255 bytes.
      std::string caption = item->Name() ? item->Name() : "";
      if (caption.size() > 255) caption.resize(255);
      auto* node = new TXTree_Node(tree, caption);
      // The node keeps the item, so it is not released here as the empty one above was.
      node->Object = item;
      (new TXTree_Node(node))->Object = new display::TDebug_Iterator();
      ++works;
    }
    entries->Release();
  }
  // The empty root node, selected.
  auto* root = new TXTree_Node(tree, "");
  tree->setCurrentItem(root);
  // Set by hand, as the blocked signal does not reach Book_Tree_Change. A later report of the root
  // is then ignored, and the first real node counts as new.
  tree->Last_Node = root;
  tree->setVisible(works > 0);
  tree->Propagate_Availability();
}

void TLeft_Panel::Refill_Media() {
  Fill_Media();
  if (!Subpanels->Media_Edit->text().isEmpty()) Run_Edit_Change(Subpanels->Media_Edit);
}

void TLeft_Panel::Reference_Works_Changed(int32_t work) {
  // -1 means that any work may have changed, so everything is rebuilt. For a single work the tests
  // below are independent: one that holds several kinds renews several lists.
  if (work == -1) {
    Fill_Bibles();
    Fill_Commentary();
    Fill_Topics();
    Refill_Media();
    Fill_Books();
    Refill_Greek_Hebrew();
    return;
  }
  if (has_kind(work, DK_Encyclopedia)) Fill_Topics();
  if (has_kind(work, 22) || has_kind(work, 24) || has_kind(work, DK_Song_Text) || has_kind(work, DK_Timeline))
    Refill_Media();
  if (has_kind(work, DK_Bible)) Fill_Bibles();
  if (has_kind(work, DK_Commentary_Book) || has_kind(work, DK_Commentary_Chapter) ||
      has_kind(work, DK_Commentary_Verse))
    Fill_Commentary();
  if (has_kind(work, DK_Book)) Fill_Books();
  if (has_kind(work, DK_Lexicon) || has_kind(work, DK_Dictionary) || has_kind(work, DK_Interlinear) ||
      has_kind(work, DK_Englishmans))
    Refill_Greek_Hebrew();
}

// ---- Following the current pane ----

int32_t TLeft_Panel::Sub_Panel_Of_Kind(uint8_t kind) const {
  // The sub-panels group the kinds as the tab captions do.
  const std::string group = Tab_Kind_Group(kind & 0x7F);
  if (group == "Bible") return Bibles_Index;
  if (group == "Book") return Books_Index;
  if (group == "Commentary") return Commentary_Index;
  if (group == "Topic") return Topics_Index;
  if (group == "Media") return Media_Index;
  return Greek_Hebrew_Index;
}

void TLeft_Panel::Mark_Current_Node(TXTree_View* tree, TXTree_Node* node, int32_t work, uint8_t kind, int32_t key,
                                    bool& stop) {
  TOutline_Node_Data* record = tree->Object_Mode ? Node_Data(node->Object) : node->Record;
  // A node with a work ends the descent: it is either marked or cleared, and its outline below is
  // left alone. Nodes without one, such as headings, pass the call on to their children.
  if (record && record->Work >= 0) {
    if (record->Work == work && Data_Kinds_Match(record->Kind, kind)) {
      record->Current = 1;
      record->Current_2 = 1;
      if (kind == DK_Book) {
        // The tree underlines the key's place in the book's outline ("\Part\Section"); a key
        // the outline does not hold gives an empty path, so nothing below the work is marked.
        const app_core::TReference_Work_Info* info = work_info(work);
        tree->Set_Mark_Path(info ? info->Key_As_Text(DK_Book, key, 1) : std::string());
        tree->Path_Work = work;
      } else {
        // Any path left from a book marked earlier has to go, or the tree would go on underlining
        // a place in that book.
        tree->Mark_Path.clear();
        tree->Path_Work = -1;
        // A dictionary's keys fill the word list; marking a work of any other kind empties it.
        Load_Word_List(kind == DK_Dictionary ? work : -1);
        if (Word_List_Button) Word_List_Button->setEnabled(kind == DK_Dictionary);
      }
      tree->viewport()->update();
      return;
    }
    // Non-matching works are cleared in the same walk, so a call with work -1 removes the marks
    // from the whole tree.
    record->Current = 0;
    record->Current_2 = 0;
    return;
  }
  for (int32_t i = 0; i < node->childCount() && !stop; ++i) Mark_Current_Node(tree, node->Child_Node(i), work, kind, key, stop);
}

// Takes either a tree or a radio list and marks the work in it; for a list the kind and key are
// not used. Work -1 matches nothing, so it only removes marks.
void TLeft_Panel::Mark_Current_Work(QWidget* control, int32_t work, uint8_t kind, int32_t key) {
  if (!control) return;
  if (auto* tree = dynamic_cast<TXTree_View*>(control)) {
    const QSignalBlocker quiet(tree);
    bool stop = false;
    for (int32_t i = 0; i < tree->topLevelItemCount(); ++i)
      Mark_Current_Node(tree, static_cast<TXTree_Node*>(tree->topLevelItem(i)), work, kind, key, stop);
    tree->viewport()->update();
    return;
  }
  auto* list = dynamic_cast<TScroll_Box*>(control);
  if (!list) return;
  for (QRadioButton* radio : Radio_Buttons(list)) {
    const bool mine = work >= 0 && Tag_Reference_Work(radio_tag(radio)) == work;
    QFont font = radio->font();
    font.setUnderline(mine);
    radio->setFont(font);
    // click() runs Radio_Click. Sync_To_Pane calls with Synchronising set, so that acts at once:
    // it clears the edit if the work lacks the key, and returns before it could change the pane.
    if (mine && !radio->isChecked()) radio->click();
  }
}

// Finds the entry in two steps: first the node whose record has this work and kind, then a
// childless child with the same work and key. Without such an entry the tree stays as it is.
void TLeft_Panel::Follow_Media_Entry(int32_t work, uint8_t kind, int32_t key) {
  if (!Media_Tree || work < 0 || key < 0) return;
  TXTree_Node* leaf = nullptr;
  for (QTreeWidgetItemIterator it(Media_Tree); *it && !leaf; ++it) {
    auto* node = static_cast<TXTree_Node*>(*it);
    TOutline_Node_Data* record = node->Record;
    if (!record || record->Work != work || record->Kind != kind) continue;
    for (int32_t i = 0; i < node->childCount() && !leaf; ++i) {
      TXTree_Node* child = node->Child_Node(i);
      if (child->childCount() == 0 && child->Record && child->Record->Work == work && child->Record->Key == key)
        leaf = child;
    }
  }
  if (!leaf || leaf == Media_Tree->Last_Node) return;
  // The entry chosen before loses its mark; a work node keeps the one the marking gave it.
  if (TXTree_Node* previous = Media_Tree->Last_Node; previous && previous->childCount() == 0 && previous->Record)
    previous->Record->Current = 0;
  {
    // Blocked so that no currentItemChanged goes out: following a pane must not count as a choice
    // made in the tree. Last_Node is therefore set by hand below.
    const QSignalBlocker quiet(Media_Tree);
    Media_Tree->setCurrentItem(leaf);
  }
  Media_Tree->Last_Node = leaf;
  leaf->Record->Current = 1;
  Media_Tree->scrollToItem(leaf);
  Media_Tree->viewport()->update();
}

// Brings the panel into line with the current pane. Kind 0 means that there is no pane to follow
// and leads to the reset at the end.
void TLeft_Panel::Sync_To_Pane(uint8_t kind, const std::string& text, const std::string& topic, int32_t work,
                               int32_t key) {
  // From here the edits hold the pane's key and not the user's text. Radio_Click relies on this
  // flag to decide whether choosing a work may change the pane.
  Text_Typed = false;
  TSubpanels1& f = *Subpanels;
  if (kind != 0) {
    // Synchronising lasts until the marking is done and makes radio clicks act without the timer.
    // Updating, set below, covers only the menu and the edit texts and keeps the book and word
    // lists from opening.
    Synchronising = true;
    int32_t a = Sub_Panel_Of_Kind(kind);
    auto* info = work_info(work);
    // A book from the Greek/Hebrew study category belongs to that sub-panel, not to Books. The
    // choice of the tree to mark below depends on this index.
    if (kind == DK_Book && info && info->In_Category(message(948, "GREEK/HEBREW STUDY TOOLS"))) a = Greek_Hebrew_Index;
    Updating = true;
    if (a != Menu->Expanded_Index) {
      Menu->Open_Sub_Menu(a);
      Panel_Resize();
    }
    TSub_Panel& sub = Sub_Panels[size_t(a)];
    if (!text.empty()) {
      if (auto* edit = qobject_cast<QLineEdit*>(sub.Focus_Control)) {
        if (edit == f.Media_Edit)
          edit->setText(platform::ui::toolkit_text(topic));
        else if (kind == DK_Book) edit->clear();
        else
          edit->setText(platform::ui::toolkit_text(text));
        // The Bible and Commentary edits share their place. The Bible edit takes only the part
        // before a hyphen: "John 3:16-18" becomes "John 3:16", and a text without one is copied
        // whole.
        if (a == Bibles_Index) f.Commentary_Edit->setText(platform::ui::toolkit_text(text));
        if (a == Commentary_Index) f.Bible_Edit->setText(platform::ui::toolkit_text(text.substr(0, text.find('-'))));
      }
    }
    // Cleared a second time, because the setText calls above ran the text handlers, which set it
    // to true.
    Text_Typed = false;
    Updating = false;
    if (work != -1) {
      const uint8_t k = kind & 0x7F;
      QWidget* target = nullptr;
      if (k == DK_Book) target = a == Greek_Hebrew_Index ? Greek_Hebrew_Tree : Books_Tree;
      else if (k == DK_Encyclopedia) target = Topics_Tree;
      else if ((k >= 21 && k <= 24) || k == 27 || k == 30 || k == 31) target = Media_Tree;
      else if (k == 3 || k == 32 || (k >= 6 && k <= 9)) target = sub.Work_List;
      else target = Greek_Hebrew_Tree;
      Mark_Current_Work(target, work, kind, key);
      if (target == Media_Tree) Follow_Media_Entry(work, kind, key);
    }
    if (Links_Item) {
      std::string caption = message(1611, "Links for $1");
      const size_t at = caption.find("$1");
      // For John 3:16 the caption becomes "Links for John 3:16"; a message without the $1 mark is
      // used unchanged.
      if (at != std::string::npos) caption.replace(at, 2, text);
      Links_Item->Set_Caption(caption);
      Update_Links();  // enabled while some category has cross references or Pathmarks
    }
    if (sub.Pathmark_Button) sub.Pathmark_Button->setEnabled(true);
    if (sub.Cross_Reference_Button) sub.Cross_Reference_Button->setEnabled(true);
    Synchronising = false;
    Dump_State();
    return;
  }
  // While a window is still open the panel keeps its last state. An unset callback counts as no
  // windows.
  if ((Open_Window_Count ? Open_Window_Count() : 0) >= 1) return;
  if (Links_Item) {
    Links_Item->Set_Caption(message(1607, "Links"));
    Links_Item->setEnabled(false);
  }
  for (TSub_Panel& sub : Sub_Panels) {
    if (sub.Pathmark_Button) sub.Pathmark_Button->setEnabled(false);
    if (sub.Cross_Reference_Button) sub.Cross_Reference_Button->setEnabled(false);
    if (sub.Work_List) Mark_Current_Work(sub.Work_List, -1, 0, -1);
  }
  for (TXTree_View* tree : {Books_Tree, Greek_Hebrew_Tree, Topics_Tree}) Mark_Current_Work(tree, -1, 0, -1);
  Dump_State();
}

// ---- Choosing a work and the commands ----

TSelection_Info TLeft_Panel::Selection_Info(TXTree_View* tree) {
  TSelection_Info info;
  if (!tree) return info;
  auto* node = static_cast<TXTree_Node*>(tree->currentItem());
  if (!node || !node->Has_Data()) return info;
  std::vector<std::string> path;
  const auto record_of = [tree](TXTree_Node* n) { return tree->Object_Mode ? Node_Data(n->Object) : n->Record; };
  // Climbs from the chosen node to the one with a record and collects the captions on the way.
  // Section below Part below a work gives the path "Part\Section", which is looked up as
  // "\Part\Section".
  while (node->Parent_Node() && !record_of(node)) {
    path.insert(path.begin(), node->Caption());
    node = node->Parent_Node();
  }
  TOutline_Node_Data* record = record_of(node);
  if (!record) return info;
  info.Work = record->Work;
  // A record without a kind counts as a book.
  info.Kind = record->Kind == 0 ? uint8_t(DK_Book) : record->Kind;
  auto* work = work_info(info.Work);
  std::string joined;
  for (const std::string& part : path) joined += (joined.empty() ? "" : "\\") + part;
  if (work) {
    // An empty path means that the work's own node is chosen, which stands for its first book key.
    if (path.empty()) info.Key = int32_t(work->First_Key(DK_Book));
    else info.Key = work->Key_Of_Text("\\" + joined, DK_Book);
  }
  // A side effect: each call that finds a record overwrites the stored path, also when the caller
  // wanted only the work or kind.
  Last_Outline_Path = joined;
  return info;
}

void TLeft_Panel::Bible_Go_Click() {
  if (Menu->Expanded_Index < 0) return;
  const std::string text = app_core::Complete_Bible_Reference(platform::ui::stored_text(Subpanels->Bible_Edit->text()));
  const auto [work, kind] = Checked_Work(Subpanels->Version_List_Box);
  const int32_t key = int32_t(app_core::Parse_Bible_Reference(text));
  if (Open_Work) Open_Work(work, kind, key, std::string());
  // The completed reference goes back into the edit, so the user sees what was opened. The key is
  // -1 because marking a radio list does not use it.
  Sync_To_Pane(DK_Bible, text, std::string(), work, -1);
}

void TLeft_Panel::Bible_New_Click() {
  if (Menu->Expanded_Index < 0) return;
  QWidget* pane = Current_Pane ? Current_Pane() : nullptr;
  // Without a current pane there is nothing to replace, so the work is opened as by Go.
  if (!pane) return Bible_Go_Click();
  const std::string text = app_core::Complete_Bible_Reference(platform::ui::stored_text(Subpanels->Bible_Edit->text()));
  const auto [work, kind] = Checked_Work(Subpanels->Version_List_Box);
  if (Replace_Work) Replace_Work(pane, work, kind, int32_t(app_core::Parse_Bible_Reference(text)), std::string());
  if (Focus_Content) Focus_Content();
}

void TLeft_Panel::Commentary_Go_Click() {
  if (Menu->Expanded_Index < 0) return;
  const std::string text = platform::ui::stored_text(Subpanels->Commentary_Edit->text());
  const int32_t work = Checked_Work(Subpanels->Commentary_RW_List_Box).first;
  // The kind is always the verse kind, the same one that Add_Radio puts into the commentary
  // buttons.
  if (Open_Work) Open_Work(work, DK_Commentary_Verse, int32_t(app_core::Parse_Bible_Reference(text)), std::string());
  Sync_To_Pane(DK_Commentary_Verse, text, std::string(), work, -1);
}

void TLeft_Panel::Commentary_New_Click() {
  if (Menu->Expanded_Index < 0) return;
  QWidget* pane = Current_Pane ? Current_Pane() : nullptr;
  if (!pane) return Commentary_Go_Click();
  const std::string text = platform::ui::stored_text(Subpanels->Commentary_Edit->text());
  const int32_t work = Checked_Work(Subpanels->Commentary_RW_List_Box).first;
  if (Replace_Work)
    Replace_Work(pane, work, DK_Commentary_Verse, int32_t(app_core::Parse_Bible_Reference(text)), std::string());
  if (Focus_Content) Focus_Content();
}

void TLeft_Panel::Greek_Hebrew_Go_Click() {
  if (Menu->Expanded_Index < 0) return;
  if (Word_List) Word_List->hide();
  TSelection_Info selection = Selection_Info(Greek_Hebrew_Tree);
  std::string text = platform::ui::stored_text(Subpanels->Greek_Hebrew_Edit->text());
  const std::string typed = text;
  const bool down = Greek_Hebrew_Switch && Greek_Hebrew_Switch->isChecked();
  std::string alternate;
  if (selection.Kind == DK_Englishmans || selection.Kind == DK_Lexicon) {
    alternate = Normalise_Strongs_Text(text, down ? 'O' : 'N');
    text = Normalise_Strongs_Text(text, down ? 'N' : 'O');
  }
  int32_t key = selection.Key;
  if (!text.empty()) {
    key = app_core::Parse_Reference_For_Kind(text, selection.Work, selection.Kind);
    if (key == -1) {
      auto* list = dynamic_cast<TCustomVirtualListBox*>(Word_List);
      const int32_t row = list ? list->ItemIndex() : -1;
      // A text without a key falls back to the chosen row of the word list, sent as a negative
      // number: row 0 gives -2 and row 4 gives -6. -1 stays free for "no key", and the row is -key
      // - 2.
      key = row >= 0 ? -row - 2 : -1;
    }
  }
  std::string search;
  if (selection.Kind == DK_Englishmans) {
    std::string upper = typed;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    // The search text for these lists needs a testament; a plain "7225" becomes "OT:7225", or
    // "NT:7225" with the switch down.
    search = upper.find("OT:") == std::string::npos && upper.find("NT:") == std::string::npos
                 ? std::string(1, down ? 'N' : 'O') + "T:" + upper
                 : upper;
  } else if (selection.Kind == DK_Lexicon) {
    auto* info = work_info(selection.Work);
    // A work without lexicon data of its own kind gets a second chance with the other testament
    // when the first key leads nowhere. A real lexicon keeps the first answer, even if that is -1.
    if (info && !info->Has_Kind(DK_Lexicon) && (key < 0 || !info->Has_Data(DK_Lexicon, uint32_t(key))))
      key = app_core::Parse_Reference_For_Kind(alternate, selection.Work, selection.Kind);
    search = typed;
  }
  if (Open_Work) Open_Work(selection.Work, selection.Kind, key, search);
  // Passes the text as typed, so the edit keeps the user's form and not the normalised one.
  Sync_To_Pane(selection.Kind, typed, std::string(), selection.Work, key);
  if (Word_List) Word_List->hide();
}

void TLeft_Panel::Greek_Hebrew_New_Click() {
  if (Word_List) Word_List->hide();
  QWidget* pane = Current_Pane ? Current_Pane() : nullptr;
  // The Go command reads the edit and the tree itself, so nothing needs to be handed over.
  if (!pane) {
    Greek_Hebrew_Go_Click();
    return;
  }
  const TSelection_Info selection = Selection_Info(Greek_Hebrew_Tree);
  const std::string typed = platform::ui::stored_text(Subpanels->Greek_Hebrew_Edit->text());
  std::string text = typed;
  std::string alternate;
  const bool down = Greek_Hebrew_Switch && Greek_Hebrew_Switch->isChecked();
  if (selection.Kind == DK_Englishmans || selection.Kind == DK_Lexicon) {
    alternate = Normalise_Strongs_Text(text, down ? 'O' : 'N');
    text = Normalise_Strongs_Text(text, down ? 'N' : 'O');
  }
  int32_t key = selection.Key;
  if (!text.empty()) {
    // No word-list fallback here: the pane shows the key the text names, or none.
    key = app_core::Parse_Reference_For_Kind(text, selection.Work, selection.Kind);
    auto* info = work_info(selection.Work);
    if (selection.Kind == DK_Lexicon && info && !info->Has_Kind(DK_Lexicon) &&
        (key < 0 || !info->Has_Data(DK_Lexicon, uint32_t(key))))
      key = app_core::Parse_Reference_For_Kind(alternate, selection.Work, selection.Kind);
  }
  if (Replace_Work) Replace_Work(pane, selection.Work, selection.Kind, key, typed);
  if (Focus_Content) Focus_Content();
  if (Word_List) Word_List->hide();
}

void TLeft_Panel::Radio_Click(QRadioButton* button) {
  if (!Updating && !Synchronising) {
    // Only one click can wait at a time: a radio click displaces a waiting tree click. The method
    // runs again for the action itself with Updating or Synchronising set.
    Pending_Radio = button;
    Pending_Tree = nullptr;
    Pending_Node = nullptr;
    Start_Click_Timer();
    return;
  }
  // The action itself: a work that cannot show the typed key leaves the edit empty.
  TLeft_Edit* edit = button->parentWidget() && Subpanels->Commentary_RW_List_Box->widget() == button->parentWidget()
                         ? Subpanels->Commentary_Edit
                         : Subpanels->Bible_Edit;
  // Not bold means that the typed key is missing from this work.
  if (!button->font().bold()) {
    edit->clear();
    return;
  }
  if (Synchronising) return;
  const bool typed = Text_Typed;
  Run_Edit_Change(edit);
  Text_Typed = typed;
  // A text that the user typed waits for Go or New; only a key that came from the pane lets the
  // choice change the pane directly.
  if (typed) return;
  // The edit holds the current pane's key: the pane (its innermost one) shows the chosen work
  // there when it shows a kind of the same family that the work holds.
  try {
    QWidget* pane = Current_Pane ? Current_Pane() : nullptr;
    TPane_Place place;
    if (!pane || !Pane_Place || !Pane_Place(pane, place)) return;
    const int32_t tag = radio_tag(button);
    const int32_t work = Tag_Reference_Work(tag);
    const uint8_t kind = uint8_t(Tag_Flag(tag));
    // Two conditions: the kinds are of one family, and the work holds the very kind that the pane
    // shows.
    if (!app_core::Kinds_Compatible(place.Kind, kind) || !has_kind(work, place.Kind)) return;
    const int32_t key = app_core::Parse_Reference_For_Kind(platform::ui::stored_text(edit->text()), work, kind);
    if (Replace_Work) Replace_Work(place.Pane ? place.Pane : pane, work, kind, key, std::string());
    if (Focus_Content) Focus_Content();
  } catch (const std::exception&) {
    // A work that cannot be shown leaves the pane as it is.
  }
}

void TLeft_Panel::Radio_Double_Click(QRadioButton* button) {
  if (Click_Timer) Click_Timer->stop();
  Pending_Radio = nullptr;
  const bool updating = Updating;
  // Updating makes Radio_Click skip the timer and act now. The old value is restored, not simply
  // cleared, in case an update was already under way.
  Updating = true;
  Radio_Click(button);
  Updating = updating;
}

void TLeft_Panel::Wire_Command_Buttons() {
  TSubpanels1& f = *Subpanels;
  connect(f.Bible_Edit, &QLineEdit::textChanged, this, [this] { Bible_Text_Changed(); });
  connect(f.Commentary_Edit, &QLineEdit::textChanged, this, [this] { Commentary_Text_Changed(); });
  connect(f.Greek_Hebrew_Edit, &QLineEdit::textChanged, this, [this] { Key_Text_Changed(); });
  // Connected to clicked, so only a user's click runs the handler. Greek_Hebrew_Tree_Change sets
  // the switch from code and runs the handler itself afterwards.
  if (Greek_Hebrew_Switch) connect(Greek_Hebrew_Switch, &QAbstractButton::clicked, this, [this] { Key_Text_Changed(); });
  const auto book_list = [this](TSub_Panel_Frame* panel, TLeft_Edit* edit, const char* name) {
    auto* list = new QListWidget(panel);
    list->setObjectName(name);
    // The list is made wide enough for its names (Follow_Book_List): it never scrolls sideways.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->hide();
    const QRect r = edit->geometry();
    // Directly below the edit and at least 120 wide; Follow_Book_List may widen it later.
    list->setGeometry(r.left(), r.bottom() + 1, std::max(r.width(), 120), 120);
    // Choosing a book replaces the whole text. The textChanged signal then runs the edit's handler
    // as if the name had been typed.
    connect(list, &QListWidget::itemClicked, this, [edit](QListWidgetItem* item) { edit->setText(item->text()); });
    return list;
  };
  Bible_Book_List = book_list(f.Bible_Panel, f.Bible_Edit, "Bible_Book_List");
  Commentary_Book_List = book_list(f.Commentary_Panel, f.Commentary_Edit, "Commentary_Book_List");
  // Enter, Esc, Up and Down in the edits: Sub_Panel_Key.
  const auto wire = [this](int32_t index, void (TLeft_Panel::*go)(), void (TLeft_Panel::*repl)()) {
    // A negative index means that the sub-panel does not exist; used as a size_t it would reach
    // far outside Sub_Panels.
    if (index < 0) return;
    TSub_Panel& sub = Sub_Panels[size_t(index)];
    if (sub.Go_Button) connect(sub.Go_Button, &QAbstractButton::clicked, this, [this, go] { (this->*go)(); });
    if (sub.New_Button) connect(sub.New_Button, &QAbstractButton::clicked, this, [this, repl] { (this->*repl)(); });
  };
  wire(Bibles_Index, &TLeft_Panel::Bible_Go_Click, &TLeft_Panel::Bible_New_Click);
  wire(Commentary_Index, &TLeft_Panel::Commentary_Go_Click, &TLeft_Panel::Commentary_New_Click);
  wire(Greek_Hebrew_Index, &TLeft_Panel::Greek_Hebrew_Go_Click, &TLeft_Panel::Greek_Hebrew_New_Click);
}

}  // namespace app_shell
