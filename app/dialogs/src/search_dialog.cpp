/*
 * Runs the search criteria dialog, a single shared instance made on first use, with tab pages for
 * the kinds of work. The pages start empty; Show_Kind_Page makes a form when its page is first
 * needed and keeps it for later searches. Forms report through a callback to Criteria_Changed,
 * which sets the status text and decides whether OK can be pressed. OK stores the finished query,
 * and Show_Search_Dialog then reads the active page and starts the search. Current values are
 * fetched through Active_Form, so a hidden page counts for nothing.
 */
#include "app_dialogs/search_dialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>
#include <memory>

#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/current_pane.h"
#include "app_core/help.h"
#include "app_core/kind_relations.h"
#include "app_dialogs/search_criteria.h"
#include "app_dialogs/symbol_picker.h"
#include "app_display/key_translator.h"
#include "app_display/special_character_keys.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

using namespace foundation;
using platform::ui::toolkit_text;

void set_help(QWidget* control, int32_t context) { control->setProperty(app_core::HELP_CONTEXT_PROPERTY, context); }

// The pages in tab order: sheet name, caption, the kind that makes its form.
struct Tpage {
  const char* sheet;
  std::string (*caption)();
  uint8_t kind;
};
// The row number is also the tab index and the index into sheets_ and forms_. ENGLISHMAN_PAGE and
// the 2 that Page_Of_Kind returns for commentaries repeat row numbers, so moving a row means
// changing them too.
const Tpage PAGES[TSearch_Dialog::PAGE_COUNT] = {
    {"BibleSheet", Msg_Bibles_488, DK_Bible},
    {"BookSheet", Msg_Books_489, DK_Book},
    {"CommentarySheet", Msg_Commentaries_490, DK_Commentary},
    {"DictionarySheet", Msg_Dictionaries_491, DK_Dictionary},
    {"EncyclopediaSheet", Msg_Encyclopedias_492, DK_Encyclopedia},
    {"EnglishmanSheet", Msg_Englishmans_493, DK_Englishmans},
    {"StrongsSheet", Msg_Lexicon_496, DK_Lexicon},
    {"SongSheet", Msg_Songs_1418, DK_Song_Text},
};
constexpr int32_t BIBLE_PAGE = 0, ENGLISHMAN_PAGE = 5;

// The commentary kinds take the default branch; Show_Kind_Page has already turned away kinds that
// have no page, so nothing else arrives there.
TSearch_Form* make_form(uint8_t kind, QWidget* owner) {
  switch (kind) {
    case DK_Bible: return new TBible_Search(owner);
    case DK_Book: return new TBook_Search(owner);
    case DK_Dictionary: return new TDictionary_Search(owner);
    case DK_Encyclopedia: return new TEncyclopedia_Search(owner);
    case DK_Englishmans: return new TEnglishmans_Search(owner);
    case DK_Lexicon: return new TLexicon_Search(owner);
    case DK_Song_Text: return new TSong_Search(owner);
    default: return new TCommentary_Search(owner);
  }
}

std::unique_ptr<TSearch_Dialog>& instance() {
  static std::unique_ptr<TSearch_Dialog> dialog;
  return dialog;
}
bool forms_set_up = false;

int32_t show_modal(TSearch_Dialog& dialog) { return dialog.Show_Modal(); }
// The function that really shows the dialog. Set_Search_Dialog_Shower can replace it, so callers
// must go through this pointer and not straight to Show_Modal.
TShow_Search_Dialog_Modal shower = show_modal;

// Whether the kind's category exists and lists at least one entry.
bool category_has_entries(uint8_t kind) {
  app_core::TCategory_List& categories = app_core::Category_List();
  const int32_t category = categories.Find_Kind(kind);
  if (category < 0) return false;
  app_core::TCategory* item = categories.Get_Item(category);
  return item && item->Bookshelf && item->Bookshelf->Count() > 0;
}

}  // namespace

TSearch_Dialog::TSearch_Dialog(QWidget* owner) : TDialog(owner) {
  setObjectName("TSearch_Dialog");
  setWindowTitle(toolkit_text(Msg_Search_Criteria_216()));
  set_help(this, HELP_CONTEXT);
  resize(451, 306);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  SearchPanel = new QWidget(this);
  SearchPanel->setObjectName("SearchPanel");
  auto* panel = new QVBoxLayout(SearchPanel);
  panel->setContentsMargins(5, 5, 5, 5);
  SearchPageControl = new QTabWidget(SearchPanel);
  SearchPageControl->setObjectName("SearchPageControl");
  SearchPageControl->setFocusPolicy(Qt::NoFocus);
  set_help(SearchPageControl, HELP_CONTEXT);
  panel->addWidget(SearchPageControl);
  // Ctrl+Tab from a page's controls reaches the page control: it steps through the pages that
  // show (the tab widget's own stepping would stop on hidden ones).
  SearchPageControl->installEventFilter(this);
  outer->addWidget(SearchPanel, 1);
  for (int32_t page = 0; page < PAGE_COUNT; ++page) {
    auto* sheet = new QWidget(SearchPageControl);
    sheet->setObjectName(PAGES[page].sheet);
    new QVBoxLayout(sheet);
    sheets_[size_t(page)] = sheet;
    SearchPageControl->addTab(sheet, toolkit_text(PAGES[page].caption()));
  }

  ButtonPanel = new QWidget(this);
  ButtonPanel->setObjectName("ButtonPanel");
  ButtonPanel->setFixedHeight(32);
  auto* buttons = new QHBoxLayout(ButtonPanel);
  buttons->setContentsMargins(5, 2, 5, 2);
  buttons->addStretch(1);
  Search_OK = new QPushButton(toolkit_text(Msg_OK_144()), ButtonPanel);
  Search_OK->setObjectName("Search_OK");
  Search_OK->setDefault(true);
  Search_OK->setEnabled(false);
  Search_Cancel = new QPushButton(toolkit_text(Msg_Cancel_127()), ButtonPanel);
  Search_Cancel->setObjectName("Search_Cancel");
  set_help(Search_Cancel, 2951);
  Search_Help = new QPushButton(toolkit_text(Msg_Help_138()), ButtonPanel);
  Search_Help->setObjectName("Search_Help");
  set_help(Search_Help, 2952);
  for (QPushButton* button : {Search_OK, Search_Cancel, Search_Help}) buttons->addWidget(button);
  outer->addWidget(ButtonPanel);

  auto* status = new QStatusBar(this);
  status->setSizeGripEnabled(false);
  Status_Panel_0 = new QLabel(status);
  Status_Panel_0->setObjectName("StatusPanel0");
  Status_Panel_1 = new QLabel(toolkit_text("Normal"), status);
  Status_Panel_1->setFixedWidth(100);
  status->addWidget(Status_Panel_0, 1);
  status->addPermanentWidget(Status_Panel_1);
  outer->addWidget(status);

  Key_Translator = std::make_unique<display::TKey_Translator>();
  display::Install_Default_Key_Bindings(*Key_Translator);
  Symbol_Font = font();

  connect(Search_OK, &QPushButton::clicked, this, [this] { Search_OKClick(); });
  connect(Search_Cancel, &QPushButton::clicked, this, [this] { done(app_shell::mrCancel); });
  connect(Search_Help, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(HELP_CONTEXT, false); });
  // Connected after the tabs exist, since adding the first tab already emits currentChanged. On a
  // page turn the new page's form is asked to look at its criteria again, so that the status text
  // and OK button can follow the page.
  connect(SearchPageControl, &QTabWidget::currentChanged, this, [this] {
    if (TSearch_Form* form = Active_Form()) form->Changed();
  });
}

TSearch_Dialog::~TSearch_Dialog() = default;

int32_t TSearch_Dialog::Page_Of_Kind(uint8_t kind) {
  if (kind >= DK_Commentary && kind <= DK_Commentary_Verse) return 2;
  for (int32_t page = 0; page < PAGE_COUNT; ++page)
    if (PAGES[page].kind == kind) return page;
  return -1;
}

// Null when no page is current, the current tab is hidden or its form has not been made, so
// callers must test the result. The visibility test matters after Show_All_Tabs(false), when a
// form left from an earlier search must not supply its work.
TSearch_Form* TSearch_Dialog::Active_Form() const {
  const int page = SearchPageControl->currentIndex();
  return page >= 0 && page < PAGE_COUNT && SearchPageControl->isTabVisible(page) ? forms_[size_t(page)] : nullptr;
}

void TSearch_Dialog::Show_Kind_Page(uint8_t kind) {
  const int32_t page = Page_Of_Kind(kind);
  if (page < 0) return;
  // Read before the page turns, because Selected_Work asks the active page. With all tabs hidden,
  // as Show_Search_Dialog leaves them, it gives Preset_Work.
  const int32_t work = Selected_Work();
  SearchPageControl->setTabVisible(page, true);
  SearchPageControl->setCurrentIndex(page);
  TSearch_Form*& form = forms_[size_t(page)];
  if (!form) {
    form = make_form(kind, sheets_[size_t(page)]);
    sheets_[size_t(page)]->layout()->addWidget(form);
    form->show();
    form->Set_Up(Selected_Work());
    form->On_Criteria_Changed = [this](bool valid, const std::string& start, const std::string& end,
                                       const std::string& message) { Criteria_Changed(valid, start, end, message); };
    set_help(sheets_[size_t(page)], form->Help_Context());
    if (QComboBox* phrase = form->Phrase_Control()) {
      Phrase_Boxes.push_back(phrase);
      if (phrase->lineEdit()) phrase->lineEdit()->installEventFilter(this);
    }
  }
  // Set on each call, for a form made earlier too, as the lock, category or work may differ from
  // the last search. Changed comes last so that it works with the new values.
  form->Locked = Locked;
  form->Category = Category_Index;
  form->Work = work;
  // Without a preset work the form shows the work its set-up chose.
  if (form->Work < 0) form->Work = app_core::Find_Fixed_Work(form->Domain_Item());
  form->Changed();
}

// Goes round the tabs to the first other one that is visible and enabled; false means there is
// none. Adding count - step goes backward without a negative remainder: with 8 tabs, the first
// step back from 0 gives (0 + 7) % 8 = 7.
bool TSearch_Dialog::Step_Page(bool forward) {
  const int32_t count = SearchPageControl->count();
  const int32_t current = SearchPageControl->currentIndex();
  for (int32_t step = 1; step < count; ++step) {
    const int32_t page = ((current < 0 ? 0 : current) + (forward ? step : count - step)) % count;
    if (SearchPageControl->isTabVisible(page) && SearchPageControl->isTabEnabled(page)) {
      SearchPageControl->setCurrentIndex(page);
      return true;
    }
  }
  return false;
}

// Only takes tabs away: one that is already hidden stays hidden even if its category has entries.
// Show_All_Tabs must therefore set the visibility before calling this.
void TSearch_Dialog::Update_Tabs() {
  for (uint8_t kind : {DK_Bible, DK_Book, DK_Commentary, DK_Lexicon, DK_Dictionary, DK_Encyclopedia, DK_Song_Text}) {
    const int32_t page = Page_Of_Kind(kind);
    if (SearchPageControl->isTabVisible(page)) SearchPageControl->setTabVisible(page, category_has_entries(kind));
  }
  if (app_core::Find_Reference_Work_By_Short_Name("KJV") >= 0) {
    // With KJV present, the Englishmans page needs one of these two Strong's works and at least
    // one entry in the Bible category.
    if (app_core::Find_Fixed_Work("BHS (Strong's)") >= 0 || app_core::Find_Fixed_Work("TR (Strong's)") >= 0) {
      if (SearchPageControl->isTabVisible(ENGLISHMAN_PAGE))
        SearchPageControl->setTabVisible(ENGLISHMAN_PAGE, category_has_entries(DK_Bible));
    } else {
      SearchPageControl->setTabVisible(ENGLISHMAN_PAGE, false);
    }
  }
  // The old value is kept before the flag is raised. Forms present on the first run get a full
  // set-up, and on later runs only their domains are refreshed; Show_Kind_Page sets up the forms
  // it makes itself.
  const bool first = !forms_set_up;
  forms_set_up = true;
  for (TSearch_Form* form : forms_) {
    if (!form) continue;
    if (first)
      form->Set_Up(-1);
    else
      form->Refresh_Domains();
  }
}

// With true, shows the pages that Update_Tabs leaves standing and makes their missing forms; with
// false, hides them all so that Show_Kind_Page can bring up a single one.
void TSearch_Dialog::Show_All_Tabs(bool flag) {
  for (int32_t page = 0; page < PAGE_COUNT; ++page) SearchPageControl->setTabVisible(page, flag);
  Update_Tabs();
  if (flag) {
    // The global search offers a form on every page it shows.
    const int32_t current = SearchPageControl->currentIndex();
    for (int32_t page = 0; page < PAGE_COUNT; ++page)
      if (SearchPageControl->isTabVisible(page) && !forms_[size_t(page)]) Show_Kind_Page(PAGES[page].kind);
    // Show_Kind_Page has turned to each page it filled, so the page that was current before the
    // loop is chosen again.
    if (current >= 0 && SearchPageControl->isTabVisible(current)) SearchPageControl->setCurrentIndex(current);
    SearchPageControl->setFocus();
  }
}

// Tests the form's own verdict, then the phrase, then the book range, and shows the first problem
// found. The start and end books come from the reporting form, but the phrase, work and kind from
// the active page.
bool TSearch_Dialog::Criteria_Changed(bool valid, const std::string& start, const std::string& end,
                                      const std::string& message) {
  bool ok;
  if (!valid) {
    Set_Search_Status(message);
    ok = false;
  } else if (Active_Phrase_Text().empty()) {
    Set_Search_Status(Msg_Enter_Search_Expression_448());
    ok = false;
  } else {
    const uint8_t kind = Active_Kind();
    // Only these kinds have their books checked; the others pass as soon as there is a phrase, and
    // any older status text is cleared.
    if (kind == DK_Bible || kind == DK_Englishmans || app_core::Kinds_Compatible(kind, DK_Commentary)) {
      ok = Check_Domain_Range(Active_Domain_Text(), start, end, kind);
    } else {
      Set_Search_Status("");
      ok = true;
    }
  }
  Search_OK->setEnabled(ok);
  return ok;
}

bool TSearch_Dialog::Check_Domain_Range(const std::string& work_name, const std::string& start, const std::string& end,
                                        uint8_t kind) {
  const std::string message = Domain_Range_Message(work_name, start, end, kind);
  Set_Search_Status(message);
  return message.empty();
}

// An empty phrase leaves the dialog open. Query must be set before the dialog closes, because
// Show_Search_Dialog reads it right after. An Englishmans phrase goes in without the quotes
// Build_Query would add.
void TSearch_Dialog::Search_OKClick() {
  const std::string phrase = Active_Phrase_Text();
  if (phrase.empty()) return;
  Query = Active_Kind() == DK_Englishmans ? phrase : Build_Query(phrase);
  done(app_shell::mrOk);
}

// Only an accepted search enters the history. Add_History_Item puts its phrase at the front, so
// index 0 then selects the phrase just used.
void TSearch_Dialog::Dialog_Done(int32_t& action) {
  TDialog::Dialog_Done(action);
  if (closing_result_ != app_shell::mrOk) return;
  if (QComboBox* box = Active_Phrase_Control()) {
    Add_History_Item(*box, Active_Phrase_Text());
    box->setCurrentIndex(0);
  }
}

void TSearch_Dialog::done(int result) {
  // Noted before the base class closes the dialog, so that Dialog_Done can tell OK from other
  // results.
  closing_result_ = result;
  TDialog::done(result);
}

void TSearch_Dialog::Activated() {
  // Cleared before the form is asked to check itself, so that a message set by that check is not
  // wiped out.
  Set_Search_Status("");
  if (TSearch_Form* form = Active_Form()) {
    form->Changed();
    if (QComboBox* box = form->Phrase_Control()) app_core::Set_Focus_Destination(box);
  }
}

bool TSearch_Dialog::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) Activated();
  return TDialog::event(event);
}

void TSearch_Dialog::showEvent(QShowEvent* event) {
  QComboBox* box = Active_Phrase_Control();
  if (box && box->count() > 0) box->setCurrentIndex(0);
  // The phrase box has the keyboard from the moment the dialog shows: keys typed before the
  // program's next idle pass (which moves the focus to the focus destination) would otherwise go
  // to the first button of the dialog, and a blank in the phrase would press it.
  if (box && box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
  TDialog::showEvent(event);
}

// This and the getters below ask the active page at each call and give a fixed value when it has
// no form, so callers need not test for a page. The phrase box alone may come back null.
QComboBox* TSearch_Dialog::Active_Phrase_Control() const {
  TSearch_Form* form = Active_Form();
  return form ? form->Phrase_Control() : nullptr;
}
bool TSearch_Dialog::Active_Case_Sensitive() const {
  TSearch_Form* form = Active_Form();
  return form && form->Case_Sensitive();
}
std::string TSearch_Dialog::Active_Domain_Text() const {
  TSearch_Form* form = Active_Form();
  return form ? form->Domain_Text() : "";
}
std::string TSearch_Dialog::Active_Domain_Item() const {
  TSearch_Form* form = Active_Form();
  return form ? form->Domain_Item() : "";
}
std::string TSearch_Dialog::Active_Phrase_Text() const {
  TSearch_Form* form = Active_Form();
  return form ? form->Phrase_Text() : "";
}
std::string TSearch_Dialog::Active_Start_Book() const {
  TSearch_Form* form = Active_Form();
  return form ? form->Start_Book() : "";
}
std::string TSearch_Dialog::Active_End_Book() const {
  TSearch_Form* form = Active_Form();
  return form ? form->End_Book() : "";
}
uint8_t TSearch_Dialog::Active_Kind() const {
  TSearch_Form* form = Active_Form();
  return form ? form->Get_Kind() : 0;
}
int32_t TSearch_Dialog::Search_Flags() const {
  TSearch_Form* form = Active_Form();
  return form ? form->Search_Flags() : 1;
}
void TSearch_Dialog::Set_Active_Phrase(const std::string& text) {
  if (TSearch_Form* form = Active_Form()) form->Set_Phrase(text);
}

int32_t TSearch_Dialog::Selected_Work() const {
  TSearch_Form* form = Active_Form();
  return form ? app_core::Find_Fixed_Work(form->Domain_Item()) : Preset_Work;
}

// Forms already made take the work at once; the preset is for a form made later, when no page is
// active to name a work.
void TSearch_Dialog::Set_Work(int32_t work) {
  Preset_Work = work;
  for (TSearch_Form* form : forms_)
    if (form) form->Work = work;
}

void TSearch_Dialog::Set_Testament(bool old) {
  for (TSearch_Form* form : forms_)
    if (form) form->Set_Testament(old);
}

void TSearch_Dialog::Set_Search_Status(const std::string& text) { Status_Panel_0->setText(toolkit_text(text)); }
std::string TSearch_Dialog::Search_Status() const { return platform::ui::stored_text(Status_Panel_0->text()); }

// The reference holds only until Free_Search_Dialog. A dialog made again after that registers the
// routine once more, and the extra call at exit merely resets an empty pointer.
TSearch_Dialog& Search_Dialog() {
  std::unique_ptr<TSearch_Dialog>& dialog = instance();
  if (!dialog) {
    dialog = std::make_unique<TSearch_Dialog>();
    // The dialog goes before the application does.
    qAddPostRoutine(Free_Search_Dialog);
  }
  return *dialog;
}

bool Search_Dialog_Exists() { return instance() != nullptr; }

void Free_Search_Dialog() {
  instance().reset();
  // The next dialog starts without forms, so its first Update_Tabs must count as a first run
  // again.
  forms_set_up = false;
}

bool Search_Forms_Set_Up() { return forms_set_up; }

// Null brings back the normal way of showing. The former function is returned so that the caller
// can restore it.
TShow_Search_Dialog_Modal Set_Search_Dialog_Shower(TShow_Search_Dialog_Modal next) {
  TShow_Search_Dialog_Modal before = shower;
  shower = next ? next : show_modal;
  return before;
}

int32_t Show_Search_Dialog_Modal(TSearch_Dialog& dialog) { return shower(dialog); }

// The three strings go in as presets and change only after OK: phrase becomes the built query,
// while domain_text and work_name take the page's choices. Any other result throws
// EAborted_Search_Dialog before they are touched.
app_core::TSearch_Hit_List* Show_Search_Dialog(int32_t category, uint8_t kind, std::string& work_name,
                                               std::string& phrase, std::string& domain_text, bool lock) {
  (void)kind;  // the page follows the category
  TSearch_Dialog& dialog = Search_Dialog();
  // Hiding the tabs comes first, so that no form from an earlier search counts as active.
  // Category, work and lock must be set before Show_Kind_Page, which hands them to the form.
  dialog.Show_All_Tabs(false);
  dialog.Category_Index = category;
  dialog.Set_Work(app_core::Find_Reference_Work(work_name));
  dialog.Locked = lock;
  app_core::TCategory_List& categories = app_core::Category_List();
  // An index outside the list gives null and, like a category without a caption, leads to the
  // Englishmans page, where domain_text picks the testament.
  app_core::TCategory* item = category >= 0 && category < categories.Count() ? categories.Get_Item(category) : nullptr;
  if (item && !item->Caption.empty()) {
    dialog.Show_Kind_Page(item->Kind);
  } else {
    dialog.Show_Kind_Page(DK_Englishmans);
    if (!domain_text.empty()) dialog.Set_Testament(domain_text == "BHS (Strong's)");
  }
  if (!phrase.empty()) dialog.Set_Active_Phrase(phrase);
  if (shower(dialog) != app_shell::mrOk) throw EAborted_Search_Dialog();
  phrase = dialog.Query;
  domain_text = dialog.Active_Domain_Text();
  work_name = dialog.Active_Domain_Item();
  // The page can still be read after the dialog has closed, because isTabVisible tells the tab's
  // own setting and not whether the window shows.
  return Search_By_Classification(dialog.Active_Case_Sensitive(), dialog.Query, dialog.Active_Phrase_Text(),
                                  domain_text, dialog.Active_Start_Book(), dialog.Active_End_Book(),
                                  dialog.Active_Kind(), dialog.Search_Flags());
}

}  // namespace app_dialogs
