// The Preferences dialog's pages that keep their own data: the default reference works, the
// fonts and colours, and the reference works.
#include "app_dialogs/work_preference_pages.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>

#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_core/message_boxes.h"
#include "app_core/option_store.h"
#include "app_core/preferences.h"
#include "app_core/program_broadcasts.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/selection_modes.h"
#include "app_dialogs/work_info_dialogs.h"
#include "app_script/script_class.h"
#include "app_shell/colour_controls.h"
#include "app_shell/list_controls.h"
#include "app_shell/start_up_set_up.h"
#include "app_shell/toolbar.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "foundation/utility_texts.h"
#include "foundation_ui/shared_handles.h"
#include "platform/files.h"
#include "preference_controls.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

using namespace preference_controls;

constexpr char kDelimiter = char(0xB7);
// A mark at the start of each record tells the pages' records apart in a shared settings file:
// marked_records hands a page the lines with its own mark and passes over the rest. Changing a
// mark leaves the records already written under the old one unread.
constexpr const char* kDRW = "!DRW!";
constexpr const char* kFCD = "!FCD!";
constexpr int32_t kHelp_Last_Bible = 3919, kHelp_Last_Of_Class = 3922, kHelp_Delete_Class = 29022;
constexpr int32_t kHelp_Delete_Many = 29023, kHelp_Delete_One = 29020;
// The window's colours as stored values.
constexpr uint32_t kWindow_Colour = 0x80000005, kHighlight = 0x8000000D, kHighlight_Text = 0x8000000E;

// Replaces the first "$1" only, and gives a text without one back unchanged. With the names "A"
// and "B" joined by a line break as the value, the whole block takes the place of the two
// characters.
std::string substitute(std::string text, const std::string& value) {
  if (const size_t at = text.find("$1"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// Null stands for an index outside the list. A folder entry has work -1, so it comes out as null
// too, and callers test the result instead of the index.
app_core::TReference_Work_Info* work_of(int32_t index) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  return index >= 0 && index < list.Count() ? list.Get_Item(index) : nullptr;
}

// A category's caption without "&" and "...", upper case: how captions compare.
std::string plain_caption(const std::string& caption) {
  // Case is kept here. Comparing callers wrap the result in upper(), while the type list shows it
  // capitalised. "&Bibles..." gives "Bibles".
  std::string text;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') continue;
    if (caption.compare(i, 3, "...") == 0) {
      // Two are skipped here and the loop's own step skips the third dot.
      i += 2;
      continue;
    }
    text += caption[i];
  }
  return text;
}

// Only the letters a to z change; other bytes, such as those of accented letters, pass through as
// they are, so they compare by their exact bytes.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// The records of a settings file that begin with the mark: (name, value) with a value.
std::vector<std::pair<std::string, std::string>> marked_records(const std::string& file_name, const std::string& mark) {
  std::vector<std::pair<std::string, std::string>> records;
  std::string bytes;
  if (Read_Settings_File(file_name, bytes) != TSettings_Read::Read) return records;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    // A last line without a line break is still read: its end is taken as the end of the bytes,
    // and the next start lies past the size, which ends the loop.
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    // append_records ends its lines with "\r\n". The "\r" has to go, or it would become the last
    // character of the value and spoil the lookup of a name or a font.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line shorter than the mark compares as different, so empty and short lines need no test of
    // their own.
    if (line.compare(0, mark.size(), mark) != 0) continue;
    // The first "=" divides name and value, so a value may hold further ones but a name may not.
    // With the mark !DRW!, the line "!DRW!Ordering Bibles=X" gives the name "Ordering Bibles" and
    // the value "X".
    const size_t equals = line.find('=');
    if (equals == std::string::npos || equals + 1 == line.size()) continue;
    records.emplace_back(line.substr(mark.size(), equals - mark.size()), line.substr(equals + 1));
  }
  return records;
}

// Appends the records to the settings file; false when it cannot be opened.
bool append_records(const std::string& file_name, const std::vector<std::pair<std::string, std::string>>& records,
                    const std::string& mark) {
  // Append mode keeps the records that are already in the file, and binary mode keeps "\r\n" as
  // written on every platform.
  std::ofstream file(file_name, std::ios::binary | std::ios::app);
  if (!file) return false;
  for (const auto& [name, value] : records) file << mark << name << '=' << value << "\r\n";
  // The stream buffers its output, so it is flushed before its state is read. Otherwise a write
  // that fails at the flush would still be returned as a success.
  file.flush();
  return bool(file);
}

// A flat copy of the bookshelf's top level. A folder becomes work -1 with kind 0 and is known by
// its caption alone; what lies inside a folder is not copied, so its inner order cannot change on
// the page.
std::vector<TOrdering_Entry> entries_of(const app_core::TCategory& category) {
  std::vector<TOrdering_Entry> entries;
  const app_core::TCategory_Entry_List& list = *category.Bookshelf;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const app_core::TCategory_Entry& entry = *list.Get_Item(i);
    entries.push_back({entry.Sub_Entries ? -1 : entry.Work, entry.Sub_Entries ? uint8_t(0) : entry.Kind, entry.Caption});
  }
  return entries;
}

// Puts the program category's bookshelf into the order of the entries: work entries by work and
// kind, folders by caption; entries not named keep their order after them.
void reorder_category(app_core::TCategory& category, const std::vector<TOrdering_Entry>& order) {
  // Works on the bookshelf's own entry objects, not on copies: each one is extracted, held in one
  // of two vectors and added again. An early return between the extracting and the adding would
  // lose entries from the category.
  app_core::TCategory_Entry_List& list = *category.Bookshelf;
  std::vector<app_core::TCategory_Entry*> moved;
  for (const TOrdering_Entry& wanted : order)
    for (int32_t i = 0; i < list.Count(); ++i) {
      const app_core::TCategory_Entry& entry = *list.Get_Item(i);
      const bool same = wanted.Work >= 0 ? !entry.Sub_Entries && entry.Work == wanted.Work && entry.Kind == wanted.Kind
                                         : entry.Sub_Entries && entry.Caption == wanted.Caption;
      if (same) {
        moved.push_back(list.Extract(i));
        // Extract shifts the later entries down, so the search for this wanted entry ends with its
        // first match. A wanted entry named twice finds the next equal one, or nothing.
        break;
      }
    }
  std::vector<app_core::TCategory_Entry*> rest;
  while (list.Count() > 0) rest.push_back(list.Extract(0));
  for (app_core::TCategory_Entry* entry : moved) list.Add(entry);
  for (app_core::TCategory_Entry* entry : rest) list.Add(entry);
}

// Puts the entries into the order named: those named first, in that order, the others after
// them in their order.
void reorder_entries(std::vector<TOrdering_Entry>& entries, const std::vector<TOrdering_Entry>& order) {
  // The same rule as reorder_category, but on the page's copies. With the entries A, B, C and the
  // order C, X, the result is C, A, B: X matches nothing and is passed over.
  std::vector<TOrdering_Entry> moved, rest = entries;
  for (const TOrdering_Entry& wanted : order)
    for (auto at = rest.begin(); at != rest.end(); ++at)
      if (wanted.Work >= 0 ? at->Work == wanted.Work && at->Kind == wanted.Kind
                           : at->Work < 0 && at->Caption == wanted.Caption) {
        moved.push_back(*at);
        // The erase makes the iterator invalid, so the loop must be left at once. It also keeps a
        // work that is named twice in the order from appearing twice in the result.
        rest.erase(at);
        break;
      }
  moved.insert(moved.end(), rest.begin(), rest.end());
  entries = std::move(moved);
}

// An ordering text applied to a program category's entries as the page holds them: the works and
// folders it names first.
void apply_ordering(const app_core::TCategory& category, const std::string& text,
                    std::vector<TOrdering_Entry>& entries) {
  std::vector<TOrdering_Entry> order;
  // The caption is brought to the same form that category_by_caption compares, and then serves as
  // the keyword for asking whether a work belongs to this category.
  const std::string keyword = upper(plain_caption(category.Caption));
  // Whatever stands before the first delimiter is ignored. Each item runs from one delimiter to
  // the next, or to the end of the text for the last one.
  size_t at = text.find(kDelimiter);
  while (at != std::string::npos) {
    const size_t next = text.find(kDelimiter, at + 1);
    const std::string item = text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    at = next;
    const size_t split = item.find(';');
    const std::string name = item.substr(0, split);
    const uint8_t kind = split == std::string::npos ? 0 : foundation::Find_Data_Kind(item.substr(split + 1));
    if (split == std::string::npos || split + 1 == item.size() || kind != 0) {
      const int32_t work = app_core::Find_Reference_Work(name);
      // A name that leads to no work in the list, or to a work outside this category, adds nothing
      // to the order, so a text may name works this program does not have.
      app_core::TReference_Work_Info* info = work_of(work);
      if (info && info->In_Category(keyword))
        for (const TOrdering_Entry& entry : entries)
          if (entry.Work == work) order.push_back(entry);
    } else {
      order.push_back({-1, 0, name});
    }
  }
  reorder_entries(entries, order);
}

// Gives the first category whose caption is equal once "&", "..." and the case of a to z are set
// aside, or -1. An ordering record therefore still finds its category when only those details of
// the caption differ.
int32_t category_by_caption(const std::string& caption) {
  app_core::TCategory_List& categories = app_core::Category_List();
  const std::string wanted = upper(plain_caption(caption));
  for (int32_t i = 0; i < categories.Count(); ++i)
    if (upper(plain_caption(categories.Get_Item(i)->Caption)) == wanted) return i;
  return -1;
}

// A folder shows its caption, a work its short and full names parted by a tab. An entry whose work
// is not in the list falls back to the caption it was copied with.
std::string item_text(const TOrdering_Entry& entry) {
  if (entry.Work < 0) return entry.Caption;
  app_core::TReference_Work_Info* info = work_of(entry.Work);
  return info ? info->Short_Name() + "\t" + info->Full_Name() : entry.Caption;
}

}  // namespace

// The text opens with one delimiter, and each entry adds its own before "name;kind". Two works A
// and B therefore give delimiter, delimiter, "A;" and its kind, delimiter, "B;" and its kind.
// Works are written by full name, not by index, as an index holds only for the present list. A
// kind of 0 leaves nothing after the semicolon.
std::string Ordering_Text(const std::vector<TOrdering_Entry>& entries) {
  std::string text(1, kDelimiter);
  for (const TOrdering_Entry& entry : entries) {
    app_core::TReference_Work_Info* info = entry.Work >= 0 ? work_of(entry.Work) : nullptr;
    text += kDelimiter;
    text += (info ? info->Full_Name() : entry.Caption) + ";" + (entry.Kind ? foundation::Data_Kind_Name(entry.Kind) : "");
  }
  return text;
}

// ---- Default reference works

TDefault_References_Dialog::TDefault_References_Dialog(QWidget* parent) : app_shell::TVLDR_Dialog(parent) {
  setObjectName("Default_References_Dialog");
  setWindowTitle(text_of(foundation::Msg_Default_Reference_Works_192()));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(text_of(foundation::Msg_Type_Of_Reference_Work_515()), this));
  Type_Of_Reference_Work = named(new QListWidget(this), "Type_Of_Reference_Work", 400);
  // The list sorts itself, so a row is not a category's index. The index travels in the item's
  // user data, and Choose_Type reads it from there.
  Type_Of_Reference_Work->setSortingEnabled(true);
  Type_Of_Reference_Work->setMaximumHeight(130);
  layout->addWidget(Type_Of_Reference_Work);
  Available_Label = new QLabel(this);
  layout->addWidget(Available_Label);
  auto* row = new QHBoxLayout;
  Preference_Order = named(new app_shell::TReorder_List_Box(this), "Preference_Order", 401);
  Preference_Order->setSelectionMode(QAbstractItemView::ExtendedSelection);
  row->addWidget(Preference_Order, 1);
  auto* arrows = new QVBoxLayout;
  UpButton = new QPushButton(QString::fromUtf8("\u25B2"), this);
  UpButton->setObjectName("UpButton");
  UpButton->setToolTip("Move the reference work preference order up");
  DownButton = new QPushButton(QString::fromUtf8("\u25BC"), this);
  DownButton->setObjectName("DownButton");
  DownButton->setToolTip("Move the reference work preference order down");
  for (QPushButton* button : {UpButton, DownButton}) {
    button->setFixedWidth(30);
    arrows->addWidget(button);
  }
  arrows->addStretch();
  row->addLayout(arrows);
  layout->addLayout(row, 1);
  Indicate_On_Bible = named(new QCheckBox(text_of(foundation::Msg_Show_Icon_In_Bible_Pane_481()), this),
                            "Indicate_On_Bible", 402);
  layout->addWidget(Indicate_On_Bible);
  // One empty order for each category, so that Working can be indexed by category before rebuild
  // first fills it.
  for (int32_t i = 0; i < app_core::Category_List().Count(); ++i) Working.emplace_back();
  // Each change of type passes through Choose_Type, which stores the order of the type being left
  // before it shows the next one.
  connect(Type_Of_Reference_Work, &QListWidget::currentRowChanged, this, [this](int row) { Choose_Type(row); });
  connect(UpButton, &QPushButton::clicked, this, [this] { Move_Selected(-1); });
  connect(DownButton, &QPushButton::clicked, this, [this] { Move_Selected(1); });
  connect(Preference_Order, &QListWidget::currentRowChanged, this, [this] { show_icon(); });
  // The clicked signal comes from the reader's clicks and from click(), not from setChecked. So
  // show_icon can set the box for another work without changing that work's flag.
  connect(Indicate_On_Bible, &QCheckBox::clicked, this, [this](bool on) {
    const int32_t work = selected_work();
    if (work < 0) return;
    if (on)
      icons_.insert(work);
    else
      icons_.erase(work);
    // The work's own flag changes at once, before the dialog is saved. kept_icons_ is what lets
    // Restore_Values put it back.
    if (app_core::TReference_Work_Info* info = work_of(work)) info->Set_Commentary_Participation(on);
  });
  connect(Preference_Order, &QListWidget::itemDoubleClicked, this, [this] {
    // click() toggles the box and sends its clicked signal, so a double click on a work takes the
    // same path as a click on the box.
    if (Indicate_On_Bible->isEnabled() && selected_work() >= 0) Indicate_On_Bible->click();
  });
}

// Gives -1 when no type or row is chosen, when the row lies outside the stored order, and also for
// a folder, whose work is -1. Callers take a negative result as "no icon to show or set".
int32_t TDefault_References_Dialog::selected_work() const {
  const int32_t row = Preference_Order->currentRow();
  if (current_ < 0 || row < 0 || size_t(current_) >= Working.size() || size_t(row) >= Working[size_t(current_)].size())
    return -1;
  return Working[size_t(current_)][size_t(row)].Work;
}

void TDefault_References_Dialog::show_icon() {
  const int32_t work = selected_work();
  // Both conditions matter: the box is enabled only for the study note category, and a work with
  // an icon must not show a tick under another type.
  Indicate_On_Bible->setChecked(Indicate_On_Bible->isEnabled() && work >= 0 && icons_.count(work) > 0);
}

void TDefault_References_Dialog::commit() {
  // Takes the list box as the order of the type current_. The list must therefore still show that
  // type; code that replaces Working or the categories first sets current_ to -1 or refills the
  // list afterwards, or an old order would be written over a new one.
  if (current_ < 0 || size_t(current_) >= Working.size()) return;
  std::vector<TOrdering_Entry> entries;
  for (int32_t i = 0; i < Preference_Order->count(); ++i)
    if (auto entry = std::static_pointer_cast<TOrdering_Entry>(Preference_Order->Object(i))) entries.push_back(*entry);
  Working[size_t(current_)] = entries;
}

void TDefault_References_Dialog::fill_list() {
  // The counterpart of commit: Working goes to the list. The list is emptied even when no type is
  // chosen, so it never keeps the entries of an earlier type.
  Preference_Order->Clear();
  if (current_ < 0 || size_t(current_) >= Working.size()) return;
  for (const TOrdering_Entry& entry : Working[size_t(current_)])
    Preference_Order->Add_Item(item_text(entry), std::make_shared<TOrdering_Entry>(entry));
}

void TDefault_References_Dialog::Choose_Type(int32_t row) {
  // Must come before current_ changes, as commit stores the list under current_. The other way
  // round, the order of the old type would land in the new one.
  commit();
  QListWidgetItem* item = row >= 0 ? Type_Of_Reference_Work->item(row) : nullptr;
  // A row of -1, as an empty list gives, has no item and leaves no type chosen; the calls below
  // then clear the list and the box.
  current_ = item ? item->data(Qt::UserRole).toInt() : -1;
  const app_core::TCategory* category = current_ >= 0 ? app_core::Category_List().Get_Item(current_) : nullptr;
  // The icon in the Bible pane belongs to study notes, so the box works for that category only.
  const bool notes = category && category->Kind == foundation::DK_Study_Note;
  Indicate_On_Bible->setEnabled(notes);
  if (!notes) Indicate_On_Bible->setChecked(false);
  fill_list();
  if (Preference_Order->count() > 0) Preference_Order->setCurrentRow(0);
  show_icon();
}

void TDefault_References_Dialog::Move_Selected(int32_t step) {
  const int32_t row = Preference_Order->currentRow();
  const int32_t to = row + step;
  // Row 0 with step -1 gives -1 and is refused, as is the last row with step 1. The test of row
  // itself is needed too: with nothing chosen, -1 and step 1 give 0, which would look like a valid
  // target.
  if (row < 0 || to < 0 || to >= Preference_Order->count()) return;
  // Changes the list box alone. Working follows at the next commit, which each reader of the whole
  // page calls first. The moved row becomes current again, so repeated clicks carry the same entry
  // on.
  Preference_Order->Move_Item(row, to);
  Preference_Order->setCurrentRow(to);
}

void TDefault_References_Dialog::rebuild() {
  // The chosen type is remembered by its text, because its index and its row may both be different
  // after the categories have changed.
  const QString chosen = Type_Of_Reference_Work->currentItem() ? Type_Of_Reference_Work->currentItem()->text() : QString();
  // Keeps the commit in Choose_Type below from writing the list's old entries into the fresh
  // Working.
  current_ = -1;
  // Clearing and filling the list would otherwise send row changes and run Choose_Type on
  // half-built data. As the signals stay blocked to the end, Choose_Type is called by hand on the
  // last line.
  QSignalBlocker quiet(Type_Of_Reference_Work);
  Type_Of_Reference_Work->clear();
  app_core::TCategory_List& categories = app_core::Category_List();
  Working.assign(size_t(categories.Count()), {});
  for (int32_t i = 0; i < categories.Count(); ++i) {
    const app_core::TCategory& category = *categories.Get_Item(i);
    auto* item = new QListWidgetItem(
        platform::ui::toolkit_text(foundation::utility::Capitalize_Words(plain_caption(category.Caption))));
    item->setData(Qt::UserRole, i);
    Type_Of_Reference_Work->addItem(item);
    Working[size_t(i)] = entries_of(category);
    // An order read from a settings file is laid over the program's own each time the page is
    // rebuilt, so it outlasts Form_Show and Data_Changed until it is saved or forgotten.
    if (const auto restored = restored_.find(i); restored != restored_.end())
      apply_ordering(category, restored->second, Working[size_t(i)]);
  }
  // The first row is taken when the former type is gone or none was chosen.
  int32_t row = 0;
  for (int32_t i = 0; i < Type_Of_Reference_Work->count(); ++i)
    if (Type_Of_Reference_Work->item(i)->text() == chosen) row = i;
  Type_Of_Reference_Work->setCurrentRow(Type_Of_Reference_Work->count() > 0 ? row : -1);
  Choose_Type(Type_Of_Reference_Work->currentRow());
}

void TDefault_References_Dialog::Form_Show(QObject* sender) {
  app_shell::TVLDR_Dialog::Form_Show(sender);
  // Builds the page anew from the program's categories, so works added or removed since the page
  // was last shown are up to date.
  rebuild();
  UpButton->setEnabled(app_core::Classic_UI);
  DownButton->setEnabled(app_core::Classic_UI);
  Available_Label->setText(text_of(app_core::Classic_UI ? foundation::Msg_Reference_Works_In_Preference_Order_419()
                                                        : foundation::Msg_Reference_Works_1656()));
}

void TDefault_References_Dialog::Load_Controls(const std::string&) {
  // Loading starts from the program's state alone: anything a settings file brought is forgotten
  // before the flags and orders are read.
  restored_.clear();
  restored_icons_ = false;
  icons_.clear();
  app_core::TReference_Work_List& works = app_core::Reference_Work_List();
  for (int32_t i = 0; i < works.Count(); ++i)
    if (works.Get_Item(i) && works.Get_Item(i)->Commentary_Participation()) icons_.insert(i);
  kept_icons_ = icons_;
  rebuild();
  // Taken after rebuild, so the comparison in Values_Changed starts from two equal copies.
  kept_ = Working;
}

void TDefault_References_Dialog::Keep_Values() {
  app_shell::TVLDR_Dialog::Keep_Values();
  // The list may hold moves that are not yet in Working, so they are brought in before the copy is
  // made.
  commit();
  kept_ = Working;
  kept_icons_ = icons_;
}

void TDefault_References_Dialog::Restore_Values() {
  app_shell::TVLDR_Dialog::Restore_Values();
  restored_.clear();
  restored_icons_ = false;
  Working = kept_;
  icons_ = kept_icons_;
  // A click on the box has already set the work's flag, so putting the page's set back is not
  // enough: the flags that differ are set back as well.
  app_core::TReference_Work_List& works = app_core::Reference_Work_List();
  for (int32_t i = 0; i < works.Count(); ++i)
    if (app_core::TReference_Work_Info* info = works.Get_Item(i);
        info && info->Commentary_Participation() != (icons_.count(i) > 0))
      info->Set_Commentary_Participation(icons_.count(i) > 0);
  // Without this the list would still show the discarded order, and the next commit would bring it
  // back into Working.
  fill_list();
}

bool TDefault_References_Dialog::Values_Changed() {
  // Brings in moves made in the list; without it, a change of order in the type now shown would go
  // unnoticed.
  commit();
  return Working != kept_ || icons_ != kept_icons_ || app_shell::TVLDR_Dialog::Values_Changed();
}

void TDefault_References_Dialog::Save_Controls(const std::string&) {
  commit();
  app_core::TCategory_List& categories = app_core::Category_List();
  for (int32_t i = 0; i < categories.Count() && size_t(i) < Working.size(); ++i) {
    app_core::TCategory& category = *categories.Get_Item(i);
    // The bookshelf is reordered first and the stored text is then made from it. The text thus
    // also names entries that the bookshelf has but the page's copy lacks.
    reorder_category(category, Working[size_t(i)]);
    app_core::Option_Store().Write_String(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK,
                                          "Ordering\\" + category.Caption, Ordering_Text(entries_of(category)));
  }
  // The icons a settings file brought become the works' own (a click on the box sets the work's
  // flag at once).
  if (restored_icons_) {
    app_core::TReference_Work_List& works = app_core::Reference_Work_List();
    for (int32_t i = 0; i < works.Count(); ++i)
      if (app_core::TReference_Work_Info* info = works.Get_Item(i);
          info && info->Commentary_Participation() != (icons_.count(i) > 0))
        info->Set_Commentary_Participation(icons_.count(i) > 0);
  }
  // The program's categories now have this order themselves, so the restored texts must not be
  // laid over them at a later rebuild.
  restored_.clear();
  restored_icons_ = false;
  kept_ = Working;
  kept_icons_ = icons_;
}

void TDefault_References_Dialog::Set_Categories() {
  // The restored texts are keyed by category index, which means nothing once the categories have
  // been replaced.
  restored_.clear();
  current_ = -1;
  rebuild();
}

void TDefault_References_Dialog::Data_Changed(QObject*, int32_t value) {
  // The same two values the reference works page hands to its On_Data_Change: 2 after a new work,
  // 1 after works were hidden, shown or deleted. Any other value leaves the page as it is.
  if (value != 1 && value != 2) return;
  current_ = -1;
  rebuild();
}

bool TDefault_References_Dialog::Save_To_File(const std::string& file_name) {
  // The file gets what the page shows, saved or not, including moves in the type now shown.
  commit();
  std::vector<std::pair<std::string, std::string>> records;
  std::string participation;
  for (int32_t work : icons_)
    if (app_core::TReference_Work_Info* info = work_of(work)) participation += info->Full_Name() + ";";
  records.emplace_back("Participation", participation);
  app_core::TCategory_List& categories = app_core::Category_List();
  for (int32_t i = 0; i < categories.Count() && size_t(i) < Working.size(); ++i)
    records.emplace_back("Ordering " + categories.Get_Item(i)->Caption, Ordering_Text(Working[size_t(i)]));
  append_records(file_name, records, kDRW);
  return true;
}

bool TDefault_References_Dialog::Restore_From_File(const std::string& file_name) {
  for (const auto& [name, value] : marked_records(file_name, kDRW)) {
    if (name.compare(0, 9, "Ordering ") == 0) {
      // The 9 characters of "Ordering " are cut off and the rest is the category's caption. A
      // caption that fits no category is passed over.
      const int32_t index = category_by_caption(name.substr(9));
      // Only remembered here. rebuild applies the text once the categories' entries are in place.
      if (index >= 0) restored_[index] = value;
    } else if (name == "Participation") {
      // Tells Save_Controls that the icons came from a file and still have to be written to the
      // works.
      restored_icons_ = true;
      icons_.clear();
      // For "A;B;" the parts are 0 to 1 and 2 to 3; the next start is 4, the size, so the last
      // semicolon yields no empty name. Names that lead to no work are left out.
      for (size_t start = 0; start < value.size();) {
        size_t end = value.find(';', start);
        if (end == std::string::npos) end = value.size();
        const int32_t work = app_core::Find_Reference_Work(value.substr(start, end - start));
        if (work >= 0) icons_.insert(work);
        start = end + 1;
      }
    }
  }
  // The restored orders show in the page at once and reach the program's categories only when
  // the dialog is saved; Cancel forgets them.
  current_ = -1;
  const std::set<int32_t> icons = icons_;
  rebuild();
  icons_ = icons;
  show_icon();
  return true;
}

// ---- Fonts and colours

namespace {

// The fonts the system lists, each face once.
QStringList installed_fonts() { return QFontDatabase::families(); }

// A value stored under this name as something other than text counts as missing, so its bytes are
// not taken for a font name.
std::string stored_text(const std::string& name, const std::string& fallback) {
  int32_t type = 0;
  std::string bytes;
  if (app_core::Option_Store().Read_Value(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, name, type, bytes) &&
      type == app_core::STORED_TEXT)
    return bytes;
  return fallback;
}

void select_font(QComboBox& box, const std::string& name) {
  // Qt's fixed string match ignores case unless told otherwise, so a name stored in another case
  // is still found. A font not in the list gives -1, which leaves the box without a choice.
  box.setCurrentIndex(box.findText(QString::fromStdString(name), Qt::MatchFixedString));
}

// Takes whole decimal numbers from 0 to 3, the four slots, so the result can index Slots directly.
// "2" gives 2, while "7", "$2", "2x" and an empty text give nothing.
std::optional<int32_t> slot_number(const std::string& text) {
  if (text.empty() || text.find('$') != std::string::npos) return std::nullopt;
  try {
    size_t used = 0;
    const int value = std::stoi(text, &used);
    // stoi stops at the first character it cannot use; comparing the count it used with the length
    // is what turns "2x" away.
    if (used == text.size() && value >= 0 && value <= 3) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace

TFont_Color_Dialog::TFont_Color_Dialog(QWidget* parent) : app_shell::TVLDR_Dialog(parent) {
  setObjectName("Font_Color_Dialog");
  setWindowTitle(text_of(foundation::Msg_Replacement_Font_Selection_212()));
  auto* layout = new QVBoxLayout(this);
  auto* fonts = new QGridLayout;
  // Makes one label and font box in a grid row and returns the box for its field.
  const auto font_row = [&](int row, const std::string& label, const char* name, int32_t help, bool editable) {
    auto* box = named(new QComboBox(this), name, help);
    box->setEditable(editable);
    // A long font name does not widen the page past a small screen.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(24);
    fonts->addWidget(new QLabel(text_of(label), this), row, 0);
    fonts->addWidget(box, row, 1);
    return box;
  };
  Error_Fonts = font_row(0, foundation::Msg_Replacement_Font_425(), "Error_Fonts", 600, false);
  Tool_Label_Font = font_row(1, foundation::Msg_Tool_Label_Font_508(), "Tool_Label_Font", 604, false);
  Tool_Font = font_row(2, foundation::Msg_Tool_Font_507(), "Tool_Font", 605, false);
  fonts->setColumnStretch(1, 1);
  layout->addLayout(fonts);

  // The selection group is shown: how a selection is painted is the reader's to choose.
  app_shell::TVLDR_Group* selection = new_group(this, "Selection_GroupBox", "Selection", 0);
  auto* grid = new QGridLayout(selection);
  grid->addWidget(new QLabel(text_of(foundation::Msg_Selection_Type_475()), selection), 0, 0);
  Selection_Type_Combo = named(new QComboBox(selection), "Selection_Type_Combo", 0);
  Selection_Type_Combo->addItems({text_of(foundation::Msg_Highlight_477()), text_of(foundation::Msg_User_476())});
  grid->addWidget(Selection_Type_Combo, 0, 1);
  Default_Button = named(new QPushButton(text_of(foundation::Msg_Default_133()), selection), "Default_Button", 0);
  grid->addWidget(Default_Button, 0, 2);
  // Builds the foreground or the background group and hands its controls back through the
  // references. The connected functions take "foreground" by value, since they run long after this
  // call has ended.
  const auto side = [&](bool foreground, QRadioButton*& invert, QRadioButton*& ignore, QRadioButton*& force,
                        app_shell::TColor_Panel*& panel) {
    app_shell::TVLDR_Group* group =
        foreground ? new_group(selection, "Foreground_Group", foundation::Msg_Foreground_308(), 0)
                   : new_group(selection, "Background_Group", foundation::Msg_Background_303(), 0);
    auto* column = new QVBoxLayout(group);
    invert = new_button<QRadioButton>(group, foreground ? "Foreground_Invert" : "Background_Invert",
                                      foreground ? foundation::Msg_Invert_312() : foundation::Msg_Invert_307(), 0);
    ignore = new_button<QRadioButton>(group, foreground ? "Foreground_Ignore" : "Background_Ignore",
                                      foreground ? foundation::Msg_Ignore_311() : foundation::Msg_Ignore_306(), 0);
    force = new_button<QRadioButton>(group, foreground ? "Foreground_Force" : "Background_Force",
                                     foreground ? foundation::Msg_Force_310() : foundation::Msg_Force_305(), 0);
    auto* buttons = new QButtonGroup(group);
    for (QRadioButton* button : {invert, ignore, force}) {
      buttons->addButton(button);
      column->addWidget(button);
    }
    column->addWidget(new QLabel(text_of(foreground ? foundation::Msg_Color_309() : foundation::Msg_Color_304()), group));
    panel = new app_shell::TColor_Panel(group);
    panel->setObjectName(foreground ? "Foreground_Color_Panel" : "Background_Color_Panel");
    panel->setMinimumSize(90, 22);
    panel->setToolTip(foreground ? "Choose the foreground color from a palette" : "Choose a background color");
    panel->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(panel);
    // The numbers are the stored modes: 0 inverts, 1 ignores and 2 forces a colour. show_slot and
    // draw_sample read the same numbers.
    connect(invert, &QRadioButton::clicked, this, [this, foreground] { mode_chosen(foreground, 0); });
    connect(ignore, &QRadioButton::clicked, this, [this, foreground] { mode_chosen(foreground, 1); });
    connect(force, &QRadioButton::clicked, this, [this, foreground] { mode_chosen(foreground, 2); });
    panel->On_Arrow_Down = [this, foreground](QObject*) { choose_colour(foreground); };
    // The foreground lies in column 0; the background spans columns 1 and 2, under the type box
    // and the default button.
    grid->addWidget(group, 1, foreground ? 0 : 1, 1, foreground ? 1 : 2);
  };
  side(true, Foreground_Invert, Foreground_Ignore, Foreground_Force, Foreground_Panel);
  side(false, Background_Invert, Background_Ignore, Background_Force, Background_Panel);
  layout->addWidget(selection);
  layout->addWidget(new QLabel(text_of(foundation::Msg_Example_291()), this));
  Example = new QLabel(this);
  Example->setObjectName("Example");
  Example->setFrameShape(QFrame::Box);
  Example->setMinimumHeight(50);
  layout->addWidget(Example);
  layout->addStretch();
  connect(Selection_Type_Combo, &QComboBox::currentIndexChanged, this, [this] { show_slot(); });
  connect(Error_Fonts, &QComboBox::currentIndexChanged, this, [this] { draw_sample(); });
  connect(Default_Button, &QPushButton::clicked, this, [this] {
    TSelection_Slot& slot = Slots[size_t(Current_Slot())];
    // Both sides go back to invert. The colours stay in the slot, but mode_chosen replaces them
    // when force is chosen again.
    slot.Background_Mode = slot.Foreground_Mode = 0;
    show_slot();
  });
}

int32_t TFont_Color_Dialog::Current_Slot() const {
  // Maps the two choices of the box to slots: the first, highlight, is slot 2 and the second,
  // user, is slot 0. Slot 1 stands for no choice, so the result is always a valid index. Slot 3 is
  // not reached from the page but is loaded and saved with the others.
  switch (Selection_Type_Combo->currentIndex()) {
    case 0: return 2;
    case 1: return 0;
    default: return 1;
  }
}

void TFont_Color_Dialog::copy_from_program() {
  // Slots is the page's working copy of the four selection records. Editing touches the copy only,
  // so calling this again is enough to discard changes to it.
  for (int32_t n = 0; n < 4; ++n) {
    const app_core::TSelection_Mode_Record& record = app_core::Selection_Mode(n);
    TSelection_Slot& slot = Slots[size_t(n)];
    slot.Background_Mode = record.Background_Mode;
    slot.Foreground_Mode = record.Foreground_Mode;
    slot.Foreground_Color = record.Foreground_Color;
    app_core::Selection_Brush_Of(n, slot.Brush_Color, slot.Brush_Style);
  }
}

void TFont_Color_Dialog::show_slot() {
  // While this is set, mode_chosen returns at once, so that setting the buttons from a slot cannot
  // be taken for a choice by the reader.
  showing_ = true;
  const TSelection_Slot& slot = Slots[size_t(Current_Slot())];
  const auto show = [](uint8_t mode, QRadioButton* invert, QRadioButton* ignore, QRadioButton* force,
                       app_shell::TColor_Panel* panel, int32_t colour) {
    (mode == 2 ? force : mode == 1 ? ignore : invert)->setChecked(true);
    // A colour has a meaning only when it is forced. With the other modes the panel is disabled
    // and shows the window colour instead of a stored one.
    panel->setEnabled(mode == 2);
    // A colour of -1 means automatic and is shown as the window colour; choose_colour turns that
    // colour back into -1.
    panel->Set_Panel_Color(mode != 2 || colour == -1 ? kWindow_Colour : uint32_t(colour));
    panel->setToolTip(mode != 2 ? text_of(foundation::Msg_None_393())
                                : colour == -1 ? text_of(foundation::Msg_Auto_86()) : QString());
  };
  show(slot.Foreground_Mode, Foreground_Invert, Foreground_Ignore, Foreground_Force, Foreground_Panel,
       slot.Foreground_Color);
  show(slot.Background_Mode, Background_Invert, Background_Ignore, Background_Force, Background_Panel,
       slot.Brush_Color);
  showing_ = false;
  draw_sample();
}

void TFont_Color_Dialog::mode_chosen(bool foreground, uint8_t mode) {
  if (showing_) return;
  TSelection_Slot& slot = Slots[size_t(Current_Slot())];
  if (foreground) {
    // Changing to force starts from the system's highlight colour. A second click on force leaves
    // a colour already chosen alone, since the mode is then 2 before the click.
    if (mode == 2 && slot.Foreground_Mode != 2) slot.Foreground_Color = int32_t(kHighlight_Text);
    slot.Foreground_Mode = mode;
  } else {
    if (mode == 2 && slot.Background_Mode != 2) slot.Brush_Color = int32_t(kHighlight);
    slot.Background_Mode = mode;
  }
  show_slot();
}

void TFont_Color_Dialog::Set_Slot_Colour(bool foreground, int32_t colour) {
  TSelection_Slot& slot = Slots[size_t(Current_Slot())];
  (foreground ? slot.Foreground_Color : slot.Brush_Color) = colour;
  show_slot();
}

void TFont_Color_Dialog::choose_colour(bool foreground) {
  app_shell::TColor_Panel* panel = foreground ? Foreground_Panel : Background_Panel;
  // The panel is enabled only for a forced colour, so the other modes cannot be given one.
  if (!panel->isEnabled()) return;
  app_shell::TColor_Popup_Dialog chooser;
  chooser.Associated_Control = panel;
  chooser.Color = panel->Panel_Color();
  if (!chooser.Show_Color_Popup()) return;
  // The window colour is how the panel shows automatic, so accepting it unchanged must store -1
  // again and not a fixed colour.
  Set_Slot_Colour(foreground, chooser.Color == kWindow_Colour ? -1 : int32_t(chooser.Color));
}

void TFont_Color_Dialog::draw_sample() {
  const TSelection_Slot& slot = Slots[size_t(Current_Slot())];
  const auto colour = [](int32_t value, const char* automatic) {
    // Values with the top bit set name a system colour and hold no red, green and blue. The sample
    // draws them, like automatic, in the colour the caller gives.
    if (value == -1 || (uint32_t(value) & 0x80000000u)) return QString(automatic);
    const uint32_t v = uint32_t(value);
    // The lowest byte is red, then green, then blue. 0x00FF8000 gives red 0, green 128 and blue
    // 255, which the sample uses as "#0080ff".
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)).name();
  };
  const QString background = slot.Background_Mode == 2 ? colour(slot.Brush_Color, "#3399ff")
                             : slot.Background_Mode == 1 ? QString("white") : QString("black");
  const QString foreground = slot.Foreground_Mode == 2 ? colour(slot.Foreground_Color, "black")
                             : slot.Foreground_Mode == 1 ? QString("black") : QString("white");
  const QString font = Error_Fonts->currentText().toHtmlEscaped();
  const QString sample = "ABCDEFGHIJKLMNO abcdefghijklmno 0123456789";
  // Example shows rich text, so the font name and the translated texts are escaped first. The
  // arguments go into one arg call, which fills the places in a single pass: a "%1" inside a text
  // is not taken for a place.
  Example->setText(QString("<div style=\"font-family:'%1'\">%2%3<br>%4<span style=\"background:%5;color:%6\">%3</span></div>")
                       .arg(font, text_of(foundation::Msg_UNSELECTED_TEXT_301()).toHtmlEscaped(), sample,
                            text_of(foundation::Msg_SELECTED_TEXT_297()).toHtmlEscaped(), background, foreground));
}

void TFont_Color_Dialog::Load_Controls(const std::string&) {
  const std::string error_font = app_core::Preferences().Error_Font.empty() ? "Arial" : app_core::Preferences().Error_Font;
  const std::string label_font = stored_text("Tool Label Font", "Courier New");
  const std::string tool_font = stored_text("Tool Font", "Arial");
  QStringList faces = installed_fonts();
  // Without any listed font, each box is given its own stored name below, so there is still
  // something to choose.
  bool none_listed = faces.isEmpty();
  for (QComboBox* box : {Error_Fonts, Tool_Label_Font, Tool_Font}) {
    // Clearing and filling Error_Fonts would redraw the sample for each change of the current row;
    // show_slot draws it once at the end.
    QSignalBlocker quiet(box);
    box->clear();
    box->addItems(faces);
  }
  if (none_listed) {
    Error_Fonts->addItem(QString::fromStdString(error_font));
    Tool_Label_Font->addItem(QString::fromStdString(label_font));
    Tool_Font->addItem(QString::fromStdString(tool_font));
  }
  select_font(*Error_Fonts, error_font);
  if (Error_Fonts->currentIndex() < 0 && Error_Fonts->count() > 0) Error_Fonts->setCurrentIndex(0);
  // Unlike the other two boxes, this one stays without a choice when its font is not listed.
  // Save_Controls then leaves the stored name as it is.
  select_font(*Tool_Label_Font, label_font);
  select_font(*Tool_Font, tool_font);
  if (Tool_Font->currentIndex() < 0 && Tool_Font->count() > 0) Tool_Font->setCurrentIndex(0);
  // The stored names, not those the boxes show, are kept. Save_Controls compares with them to
  // decide whether the toolbars need new fonts.
  loaded_label_font_ = QString::fromStdString(label_font);
  loaded_tool_font_ = QString::fromStdString(tool_font);
  if (none_listed) Save_Controls("Colors");
  copy_from_program();
  show_slot();
}

void TFont_Color_Dialog::Save_Controls(const std::string&) {
  app_core::TOption_Store& store = app_core::Option_Store();
  if (Error_Fonts->currentIndex() >= 0) app_core::Preferences().Error_Font = Error_Fonts->currentText().toStdString();
  for (auto [box, name] : {std::pair{Tool_Label_Font, "Tool Label Font"}, std::pair{Tool_Font, "Tool Font"}})
    if (box->currentIndex() >= 0)
      store.Write_String(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, name, box->currentText().toStdString());
  for (int32_t n = 0; n < 4; ++n) {
    const TSelection_Slot& slot = Slots[size_t(n)];
    app_core::TSelection_Mode_Record& record = app_core::Selection_Mode(n);
    record.Background_Mode = slot.Background_Mode;
    record.Foreground_Mode = slot.Foreground_Mode;
    record.Foreground_Color = slot.Foreground_Color;
    // A record has a brush only for a forced background. For the other modes the brush is detached
    // first and the pointer cleared after, so that the record keeps no pointer to a brush it has
    // given up.
    if (slot.Background_Mode == 2)
      app_core::Set_Selection_Brush(n, slot.Brush_Color, slot.Brush_Style);
    else if (record.Brush) {
      record.Brush->Detach();
      record.Brush = nullptr;
    }
  }
  // Stored once all four records are filled, and before the panes are redrawn with them.
  app_core::Save_Selection_Modes(store);
  try {
    app_core::Apply_Selection_Modes_To_All();
  } catch (const std::exception&) {
    // No panes to redraw.
  }
  // The toolbars take a tool font the reader chose here: their labels the tool label font, their
  // buttons the tool font (a font that stays as stored leaves the toolbars as they are drawn).
  if (QWidget* main = app_core::Main_Window())
    for (QWidget* widget : main->findChildren<QWidget*>()) {
      // The toolbars are no meta-object classes of their own: found among the widgets.
      auto* toolbar = dynamic_cast<app_shell::TVLDR_Toolbar*>(widget);
      if (!toolbar) continue;
      if (Tool_Label_Font->currentIndex() >= 0 && Tool_Label_Font->currentText() != loaded_label_font_)
        for (QLabel* label : toolbar->findChildren<QLabel*>()) {
          // The label's own font is copied and only its family changed, so size and weight stay as
          // they are.
          QFont font = label->font();
          font.setFamily(Tool_Label_Font->currentText());
          label->setFont(font);
        }
      if (Tool_Font->currentIndex() >= 0 && Tool_Font->currentText() != loaded_tool_font_)
        for (QAbstractButton* button : toolbar->findChildren<QAbstractButton*>()) {
          QFont font = button->font();
          font.setFamily(Tool_Font->currentText());
          button->setFont(font);
        }
    }
  // The fonts just applied are the new point of comparison, so saving again without a new choice
  // leaves the toolbars alone.
  loaded_label_font_ = Tool_Label_Font->currentText();
  loaded_tool_font_ = Tool_Font->currentText();
}

void TFont_Color_Dialog::Form_Show(QObject* sender) {
  app_shell::TVLDR_Dialog::Form_Show(sender);
  // Chooses the second entry, slot 0, when the box has no choice yet.
  if (Selection_Type_Combo->currentIndex() < 0) Selection_Type_Combo->setCurrentIndex(1);
  show_slot();
}

void TFont_Color_Dialog::Restore_Values() {
  app_shell::TVLDR_Dialog::Restore_Values();
  copy_from_program();
  show_slot();
}

bool TFont_Color_Dialog::Save_To_File(const std::string& file_name) {
  std::vector<std::pair<std::string, std::string>> records;
  for (auto [box, name] : {std::pair{Error_Fonts, "Error Font"}, std::pair{Tool_Label_Font, "Tool Label Font"},
                           std::pair{Tool_Font, "Tool Font"}})
    if (box->currentIndex() >= 0) records.emplace_back(name, box->currentText().toStdString());
  for (int32_t n = 0; n < 4; ++n) {
    const TSelection_Slot& slot = Slots[size_t(n)];
    const std::string number = std::to_string(n);
    records.emplace_back("Background Mode " + number, std::to_string(slot.Background_Mode));
    records.emplace_back("Foreground Mode " + number, std::to_string(slot.Foreground_Mode));
    // Colours are written as signed decimals: automatic is -1 and the highlight text colour
    // 0x8000000E is -2147483634. stoi in Restore_From_File reads both back to the same value.
    records.emplace_back("Foreground Color " + number, std::to_string(slot.Foreground_Color));
  }
  records.emplace_back("Tool Label Font", Tool_Label_Font->currentText().toStdString());
  records.emplace_back("Tool Font", Tool_Font->currentText().toStdString());
  append_records(file_name, records, kFCD);
  return true;
}

bool TFont_Color_Dialog::Restore_From_File(const std::string& file_name) {
  // Changes the page only: boxes and Slots take the values, and the program gets them when
  // Save_Controls runs.
  for (const auto& [name, value] : marked_records(file_name, kFCD)) {
    if (name == "Error Font") {
      Error_Fonts->setCurrentIndex(Error_Fonts->findText(QString::fromStdString(value)));
    } else if (name == "Tool Label Font") {
      select_font(*Tool_Label_Font, value);
    } else if (name == "Tool Font") {
      select_font(*Tool_Font, value);
    } else {
      for (const char* prefix : {"Background Mode ", "Foreground Mode ", "Foreground Color "}) {
        const std::string mark = prefix;
        if (name.compare(0, mark.size(), mark) != 0) continue;
        // What follows the prefix must be a slot number: "Foreground Mode 2" gives slot 2. A
        // record with another ending is passed over.
        const std::optional<int32_t> slot = slot_number(name.substr(mark.size()));
        if (!slot) break;
        int32_t number = 0;
        try {
          number = std::stoi(value);
        } catch (const std::exception&) {
          // A value that is no number, or too large for an int, leaves the slot as it was, and the
          // next record is read.
          break;
        }
        TSelection_Slot& kept = Slots[size_t(*slot)];
        // The letters tell the three prefixes apart: only the first begins with "B", and at
        // position 11, just after "Foreground ", stands the "M" of Mode or the "C" of Color.
        if (mark[0] == 'B')
          kept.Background_Mode = uint8_t(number);
        else if (mark[11] == 'M')
          kept.Foreground_Mode = uint8_t(number);
        else
          kept.Foreground_Color = number;
      }
    }
  }
  show_slot();
  return true;
}

// ---- Reference works

namespace {

// What the guard asks about a work that stays: is it still in use for a class's data kind.
using TIn_Use = std::function<bool(int32_t index, uint8_t kind)>;

// False when the change may not go ahead: every Bible would leave use (message 374 or 94), or the
// reader declined a warning for a class all of whose works would leave use.
bool guard(const std::vector<int32_t>& selected, const TIn_Use& in_use, const std::string& bible_message,
           const std::string& warning, int32_t warning_help) {
  app_core::TReference_Work_List& works = app_core::Reference_Work_List();
  // A set, since the chosen works are looked up again for every work and class below.
  const std::set<int32_t> chosen(selected.begin(), selected.end());
  // True when a selected work has the kind and no other work that has it remains in use. With two
  // Bibles, one selected and the other already hidden, the class is left empty. A kind that no
  // selected work has gives false, so a class that was empty before is not asked about. Temporary
  // works count on neither side.
  const auto leaves_class = [&](uint8_t kind) {
    bool any_selected = false, one_stays = false;
    for (int32_t i = 0; i < works.Count(); ++i) {
      const app_core::TReference_Work_Info* info = works.Get_Item(i);
      if (!info || info->Temporary() || !info->Has_Kind(kind)) continue;
      if (chosen.count(i))
        any_selected = true;
      else if (in_use(i, kind))
        one_stays = true;
    }
    return any_selected && !one_stays;
  };
  // For Bibles there is no question to answer: the reader is told and the change is refused.
  if (leaves_class(foundation::DK_Bible)) {
    app_core::Message_Box(bible_message, kHelp_Last_Bible);
    return false;
  }
  app_script::TScript_Class_List& classes = app_script::Script_Class_List();
  std::set<uint8_t> asked;
  for (int32_t c = 1; c < classes.Count(); ++c) {
    const app_script::TScript_Class* named_class = classes.Get_Item(c);
    if (!named_class || named_class->Name.empty() || named_class->Data_Kind == 0 ||
        named_class->Data_Kind == foundation::DK_Bible || !asked.insert(named_class->Data_Kind).second)
      continue;
    if (!leaves_class(named_class->Data_Kind)) continue;
    bool ticked = false;
    if (app_core::Message_Box_Ex("", substitute(warning, named_class->Name), warning_help, "", true, ticked) !=
        app_core::RESULT_YES)
      return false;
  }
  return true;
}

}  // namespace

TReference_Work_Manager_Dialog::TReference_Work_Manager_Dialog(QWidget* parent) : app_shell::TVLDR_Dialog(parent) {
  setObjectName("Reference_Work_Manager_Dialog");
  setWindowTitle(text_of(foundation::Msg_Reference_Works_210()));
  auto* layout = new QHBoxLayout(this);
  Reference_Works_List = named(new QListWidget(this), "Reference_Works_List", 1000);
  // Sorted by name, so a row says nothing about the work; Selected_Works takes the index from the
  // item's user data.
  Reference_Works_List->setSortingEnabled(true);
  Reference_Works_List->setSelectionMode(QAbstractItemView::ExtendedSelection);
  layout->addWidget(Reference_Works_List, 1);
  auto* column = new QVBoxLayout;
  Select_All_Button = named(new QPushButton(text_of(foundation::Msg_Select_All_158()), this), "Select_All_Button", 1001);
  Hidden = named(new QCheckBox(text_of(foundation::Msg_Hidden_427()), this), "Hidden", 1002);
  Enforce_Publishers_Styles = named(new QCheckBox(text_of(foundation::Msg_Enforce_Publishers_Styles_426()), this),
                                    "Enforce_Publishers_Styles", 1003);
  Participation = named(new QCheckBox(text_of(foundation::Msg_Participation_428()), this), "Participation", 1004);
  Autohighlight = named(new QCheckBox(text_of(foundation::Msg_Use_In_ZereRuzod_1189()), this), "Autohighlight", 0);
  NewRefWorkBtn = named(new QPushButton(text_of(foundation::Msg_New_141()), this), "NewRefWorkBtn", 1008);
  NewRefWorkBtn->setToolTip("Create a new study note reference work");
  EditAttribBtn = named(new QPushButton(text_of(foundation::Msg_Attributes_125()), this), "EditAttribBtn", 1007);
  EditAttribBtn->setToolTip("Edit the author, rights notices and name of the reference work");
  Delete_Button = named(new QPushButton(text_of(foundation::Msg_Delete_1216()), this), "Delete_Button", 1006);
  Delete_Button->setToolTip("Delete the reference work");
  column->addWidget(Select_All_Button);
  for (QCheckBox* box : {Hidden, Enforce_Publishers_Styles, Participation, Autohighlight}) {
    // With no work selected there is nothing to tick; show_selection enables the boxes when there
    // is.
    box->setEnabled(false);
    column->addWidget(box);
    connect(box, &QCheckBox::clicked, this, [this, box] { box_clicked(box); });
  }
  column->addSpacing(12);
  for (QPushButton* button : {NewRefWorkBtn, EditAttribBtn, Delete_Button}) column->addWidget(button);
  EditAttribBtn->setEnabled(false);
  Delete_Button->setEnabled(false);
  column->addStretch();
  layout->addLayout(column);
  connect(Reference_Works_List, &QListWidget::itemSelectionChanged, this, [this] { show_selection(); });
  connect(Select_All_Button, &QPushButton::clicked, this, [this] {
    Reference_Works_List->selectAll();
    show_selection();
  });
  connect(Delete_Button, &QPushButton::clicked, this, [this] { Delete_Selected(); });
  connect(EditAttribBtn, &QPushButton::clicked, this, [this] {
    QListWidgetItem* focused = Reference_Works_List->currentItem();
    if (!focused) return;
    const QString old_text = focused->text();
    // Read before the list is refilled, since clearing it loses the scroll position.
    const int top = Reference_Works_List->verticalScrollBar()->value();
    if (!Show_Work_Attributes(platform::ui::stored_text(old_text))) return;
    fill_list();
    // The work is looked for under its old name. If the name was changed, it is not found, and the
    // button is disabled until another selection is made.
    const QList<QListWidgetItem*> same = Reference_Works_List->findItems(old_text, Qt::MatchExactly);
    if (same.isEmpty()) {
      EditAttribBtn->setEnabled(false);
      return;
    }
    Reference_Works_List->setCurrentItem(same[0]);
    same[0]->setSelected(true);
    Reference_Works_List->verticalScrollBar()->setValue(top);
  });
  connect(NewRefWorkBtn, &QPushButton::clicked, this, [this] {
    const int32_t before = app_core::Reference_Work_List().Count();
    Show_New_Study_Note_Work(true);
    // The dialog's own result is not used; a longer list is the sign that a work was made. The
    // arrays must then be read again, so that they have a place for the new index before the list
    // shows it.
    if (app_core::Reference_Work_List().Count() > before) {
      Load_Controls("Reference Works");
      fill_list();
      if (On_Data_Change) On_Data_Change(this, 2);
    }
    if (On_Data_Change) On_Data_Change(this, 1);
  });
}

// The arrays hold the page's state by work index, and the program's works change only in
// Save_Controls. With "all" false, as Keep_Values calls it, the marks for deletion and the
// publisher styles stay as the page has them.
void TReference_Work_Manager_Dialog::fill_arrays(bool all) {
  app_core::TReference_Work_List& works = app_core::Reference_Work_List();
  const size_t count = size_t(std::max(works.Count(), 0));
  if (all) {
    To_Delete.assign(count, false);
    Publisher_Styles.assign(count, false);
  }
  Is_Hidden.assign(count, false);
  ZereRuzod.assign(count, false);
  Participates.assign(count, {});
  for (size_t i = 0; i < count; ++i) {
    const app_core::TReference_Work_Info* info = works.Get_Item(int32_t(i));
    // A place without a work keeps the false values assigned above, so the arrays stay in step
    // with the list's indexes.
    if (!info) continue;
    if (all) Publisher_Styles[i] = info->Publisher_View();
    Is_Hidden[i] = info->Hidden();
    ZereRuzod[i] = info->Auto_Highlight();
    // Data kinds 0 to 37. Save_Controls runs over the same range, and the two must stay equal, or
    // some kinds would be read but not written.
    for (uint8_t kind = 0; kind < 38; ++kind) Participates[i][kind] = info->Participates(kind);
  }
}

void TReference_Work_Manager_Dialog::fill_list() {
  // The selection is kept by name, as the items are made anew and the indexes may have changed.
  QStringList selected;
  for (QListWidgetItem* item : Reference_Works_List->selectedItems()) selected << item->text();
  // Selection changes during the refill would run show_selection on a partial list. Callers bring
  // the boxes up to date themselves.
  QSignalBlocker quiet(Reference_Works_List);
  Reference_Works_List->clear();
  app_core::TReference_Work_List& works = app_core::Reference_Work_List();
  for (int32_t i = 0; i < works.Count(); ++i) {
    const app_core::TReference_Work_Info* info = works.Get_Item(i);
    // The program's own works (the parsings, the scratch works) are not the reader's.
    if (!info || info->Temporary() || info->Excluded() || i == app_shell::Parsings_Work()) continue;
    auto* item = new QListWidgetItem(platform::ui::toolkit_text(info->Full_Name()));
    item->setData(Qt::UserRole, i);
    Reference_Works_List->addItem(item);
    // Must follow addItem: an item that is not yet in a list cannot be selected.
    item->setSelected(selected.contains(item->text()));
  }
}

std::vector<int32_t> TReference_Work_Manager_Dialog::Selected_Works() const {
  std::vector<int32_t> works;
  for (QListWidgetItem* item : Reference_Works_List->selectedItems()) works.push_back(item->data(Qt::UserRole).toInt());
  return works;
}

void TReference_Work_Manager_Dialog::show_selection() {
  refreshing_ = true;
  const std::vector<int32_t> works = Selected_Works();
  const bool any = !works.empty();
  // Each starts true when something is selected and is then narrowed work by work, so a box is
  // ticked only if it holds for all the selected works. Of two works with one hidden, Hidden shows
  // no tick. With nothing selected all are false.
  bool hidden = any, styles = any, participates = any, zere = any, deletable = any;
  for (int32_t w : works) {
    if (size_t(w) >= Is_Hidden.size()) continue;
    hidden = hidden && Is_Hidden[size_t(w)];
    styles = styles && Publisher_Styles[size_t(w)];
    // Participating for a single data kind is enough for a work to count here.
    participates = participates && std::any_of(Participates[size_t(w)].begin(), Participates[size_t(w)].end(),
                                               [](bool on) { return on; });
    zere = zere && ZereRuzod[size_t(w)];
    const app_core::TReference_Work_Info* info = work_of(w);
    // One work whose file cannot be written is enough to disable deleting for the whole selection.
    deletable = deletable && info && info->Is_File_Writable();
  }
  for (QCheckBox* box : {Hidden, Enforce_Publishers_Styles, Participation, Autohighlight}) box->setEnabled(any);
  Hidden->setChecked(hidden);
  Enforce_Publishers_Styles->setChecked(styles);
  Participation->setChecked(participates);
  Autohighlight->setChecked(zere);
  Delete_Button->setEnabled(deletable);
  // Attributes are edited for one work, the current item, so this does not depend on how many are
  // selected.
  EditAttribBtn->setEnabled(Reference_Works_List->currentItem() != nullptr);
  refreshing_ = false;
}

void TReference_Work_Manager_Dialog::box_clicked(QCheckBox* box) {
  if (refreshing_) return;
  const std::vector<int32_t> works = Selected_Works();
  const bool on = box->isChecked();
  // Only hiding needs the guard; showing a work cannot empty a class. A work counts as in use if
  // it is neither hidden nor marked for deletion on the page, so changes not yet saved are taken
  // into account.
  if (box == Hidden && on &&
      !guard(works, [this](int32_t index, uint8_t) {
        return index >= 0 && size_t(index) < Is_Hidden.size() && !Is_Hidden[size_t(index)] && !To_Delete[size_t(index)];
      }, foundation::Msg_At_Least_One_Bible_Version_374(), foundation::Msg_You_Are_About_To_Hide_412(), kHelp_Last_Of_Class)) {
    // The click has already changed the tick, so after a refusal the boxes are set again from the
    // arrays, which are untouched.
    show_selection();
    return;
  }
  if (box == Participation && !on &&
      !guard(works, [this](int32_t index, uint8_t kind) {
        // Here "in use" is asked for each data kind: a work may participate for one kind and not
        // for another.
        return index >= 0 && size_t(index) < Participates.size() && Participates[size_t(index)][kind];
      }, foundation::Msg_At_Least_One_Bible_Version_94(), foundation::Msg_You_Are_About_To_Prevent_413(),
               kHelp_Last_Of_Class)) {
    show_selection();
    return;
  }
  for (int32_t w : works) {
    if (size_t(w) >= Is_Hidden.size()) continue;
    if (box == Hidden) Is_Hidden[size_t(w)] = on;
    if (box == Enforce_Publishers_Styles) Publisher_Styles[size_t(w)] = on;
    if (box == Autohighlight) ZereRuzod[size_t(w)] = on;
    // Sets all the kinds alike. A work that participated for one kind only shows a tick; clearing
    // it and ticking it again leaves it participating for every kind.
    if (box == Participation) Participates[size_t(w)].fill(on);
  }
}

void TReference_Work_Manager_Dialog::Delete_Selected() {
  const std::vector<int32_t> works = Selected_Works();
  if (works.empty()) return;
  std::string names;
  for (int32_t w : works)
    if (const app_core::TReference_Work_Info* info = work_of(w)) names += (names.empty() ? "" : "\r\n") + info->Full_Name();
  // A work already marked for deletion does not count as staying, so the last Bible cannot be
  // removed by deleting the Bibles one after another before saving.
  const TIn_Use stays = [this](int32_t index, uint8_t) {
    return index >= 0 && size_t(index) < To_Delete.size() && !To_Delete[size_t(index)];
  };
  // The Bible check first; the class warnings follow the confirmation.
  {
    app_core::TReference_Work_List& list = app_core::Reference_Work_List();
    bool bible_left = false, bible_chosen = false;
    for (int32_t i = 0; i < list.Count(); ++i) {
      const app_core::TReference_Work_Info* info = list.Get_Item(i);
      if (!info || info->Temporary() || !info->Has_Kind(foundation::DK_Bible)) continue;
      if (std::find(works.begin(), works.end(), i) != works.end())
        bible_chosen = true;
      else if (stays(i, foundation::DK_Bible))
        bible_left = true;
    }
    if (bible_chosen && !bible_left) {
      app_core::Message_Box(foundation::Msg_At_Least_One_Bible_Version_374(), kHelp_Last_Bible);
      return;
    }
  }
  bool ticked = false;
  // One work and several works have their own question and help page. For several, the names are
  // listed one to a line in place of "$1".
  const std::string question = works.size() > 1 ? substitute(foundation::Msg_Are_You_Sure_You_Want_1471(), names)
                                                 : substitute(foundation::Msg_Are_You_Sure_You_Want_1469(), names);
  if (app_core::Message_Box_Ex("", question, works.size() > 1 ? kHelp_Delete_Many : kHelp_Delete_One, "", true, ticked) !=
      app_core::RESULT_YES)
    return;
  // The Bible test inside passes here, as it was made above with the same rule; what remains are
  // the warnings for the other classes.
  if (!guard(works, stays, foundation::Msg_At_Least_One_Bible_Version_374(), foundation::Msg_You_Are_About_To_Delete_1472(),
             kHelp_Delete_Class))
    return;
  for (int32_t w : works)
    if (size_t(w) < To_Delete.size()) To_Delete[size_t(w)] = true;
}

void TReference_Work_Manager_Dialog::Load_Controls(const std::string&) { fill_arrays(true); }

void TReference_Work_Manager_Dialog::Keep_Values() {
  app_shell::TVLDR_Dialog::Keep_Values();
  fill_arrays(false);
}

void TReference_Work_Manager_Dialog::Restore_Values() {
  app_shell::TVLDR_Dialog::Restore_Values();
  // Reads everything again from the program, which discards pending ticks and marks for deletion
  // alike.
  fill_arrays(true);
}

void TReference_Work_Manager_Dialog::Form_Show(QObject* sender) {
  app_shell::TVLDR_Dialog::Form_Show(sender);
  fill_list();
  // The refilled list starts without attributes to edit; if a selection was carried over,
  // show_selection decides anew.
  EditAttribBtn->setEnabled(false);
  if (!Reference_Works_List->selectedItems().isEmpty()) show_selection();
}

void TReference_Work_Manager_Dialog::Save_Controls(const std::string&) {
  app_core::TReference_Work_List& works = app_core::Reference_Work_List();
  // The indexes are gathered first, and the removal waits until the loop below has finished: that
  // loop relies on index i meaning the same work in the list and in the arrays.
  std::vector<int32_t> deleted;
  for (size_t i = 0; i < To_Delete.size(); ++i)
    if (To_Delete[i]) deleted.push_back(int32_t(i));
  bool styles_changed = false, visibility_changed = false;
  for (int32_t i = 0; i < works.Count() && size_t(i) < Is_Hidden.size(); ++i) {
    app_core::TReference_Work_Info* info = works.Get_Item(i);
    if (!info) continue;
    // Each setting is compared before it is set, so untouched works are left alone and the panes
    // are reloaded only if a style really changed.
    if (info->Publisher_View() != Publisher_Styles[size_t(i)]) {
      info->Set_Publisher_View(Publisher_Styles[size_t(i)]);
      styles_changed = true;
    }
    if (info->Hidden() != Is_Hidden[size_t(i)]) {
      if (Is_Hidden[size_t(i)])
        app_core::Hide_Reference_Work(i);
      else
        app_core::Show_Reference_Work(i);
      visibility_changed = true;
    }
    if (info->Auto_Highlight() != ZereRuzod[size_t(i)]) info->Set_Auto_Highlight(ZereRuzod[size_t(i)]);
    for (uint8_t kind = 0; kind < 38; ++kind)
      if (info->Participates(kind) != Participates[size_t(i)][kind]) info->Set_Participation(kind, Participates[size_t(i)][kind]);
  }
  // Each call also receives the full list of works being deleted, not only its own index.
  for (int32_t w : deleted) app_core::Remove_Reference_Work(w, false, &deleted);
  if (styles_changed) {
    try {
      app_core::Broadcast_Reload_All();
    } catch (const std::exception&) {
      // No panes to reload.
    }
  }
  // Tells the listener once for the whole save, after the removals, so that it finds the list in
  // its final state.
  if ((visibility_changed || !deleted.empty()) && On_Data_Change) On_Data_Change(this, 1);
  // Removals may have changed the list, so the arrays are read again at its present size; this
  // also clears the marks for deletion, so a second save does not repeat them.
  fill_arrays(true);
}

}  // namespace app_dialogs
