/*
 * Lets the user choose which interlinear lines are shown, and in what order, by moving them
 * between an Available and a Selected list. Build_Default_Lines fills the lists from the installed
 * works, Load_Controls then lays a stored choice over them, and Save_Controls writes the lists
 * back. Keep_Values and Restore_Values hold a copy in memory for Cancel. Changes to the lists end
 * in Update_Buttons, which keeps the buttons in step and reports whether OK is possible, since at
 * least one line must be selected. Lines are identified by their displayed message text
 * throughout.
 */
#include "app_dialogs/interlinear_options.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app_core/catalogue_lookups.h"
#include "app_core/help.h"
#include "app_core/message_boxes.h"
#include "app_core/option_store.h"
#include "app_core/preferences.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

using platform::ui::toolkit_text;
using platform::ui::stored_text;

// Create_Strongs adds this to the help context numbers of the dialog's controls, so that the
// Strong's kind has its own range of help topics.
constexpr int32_t STRONGS_HELP_OFFSET = 26400;

// A work of that name (full or short) is installed, or one that stands in for it.
bool exists(const std::string& name) {
  // Both lookups give a negative number when nothing is found; 0 is a valid work.
  return app_core::Find_Reference_Work(name) >= 0 || app_core::Find_Fixed_Work(name) >= 0;
}

// Only a word mapping onto an English Bible is installed, with a Strong's lexicon: the lexicons
// give the original-language and transliterated lines.
bool lemmas_from_lexicons() {
  return app_core::Greek_Interlinear_Name().empty() && app_core::Hebrew_Interlinear_Name().empty() &&
         (app_core::Find_Fixed_Work("UBS (Mapping)") >= 0 || app_core::Find_Fixed_Work("BHS (Mapping)") >= 0) &&
         app_core::Find_Fixed_Work("Strong's") >= 0;
}

// Gives the lines from top to bottom. That order is part of the user's choice and is what gets
// stored and kept.
std::vector<std::string> lines_of(const QListWidget& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.count(); ++i) lines.push_back(stored_text(list.item(i)->text()));
  return lines;
}

bool has_line(const QListWidget& list, const std::string& line) {
  // The whole line must match, because one caption can be part of another, as "Strong's Numbers"
  // may be of a longer one.
  return !list.findItems(toolkit_text(line), Qt::MatchExactly).isEmpty();
}

void remove_line(QListWidget& list, const std::string& line) {
  // Deleting an item also takes it out of its widget. The loop runs over the separate list that
  // findItems returned, so the deletions don't disturb it, and duplicates go too.
  for (QListWidgetItem* item : list.findItems(toolkit_text(line), Qt::MatchExactly)) delete item;
}

void fill(QListWidget& list, const std::vector<std::string>& lines) {
  list.clear();
  for (const std::string& line : lines) list.addItem(toolkit_text(line));
}

// A bar follows each line, the last included: "A" and "B" give "A|B|". No lines give an empty
// text, which Load_Controls treats as no stored choice.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "|";
  return text;
}

QCheckBox* check_box(QWidget* parent, const char* name, const std::string& caption, bool checked) {
  auto* box = new QCheckBox(toolkit_text(caption), parent);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

QPushButton* button(QWidget* parent, const char* name, const std::string& caption) {
  auto* b = new QPushButton(toolkit_text(caption), parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

// Tells whether the installed works can supply a line; a text that is none of the known captions
// gets false. The original-language line needs a Greek and a Hebrew source together, so NA27
// without either BHS work is not enough, unless the lexicons step in. The caller can rule that
// line out altogether with original_allowed.
bool Interlinear_Line_Offered(const std::string& line, bool original_allowed) {
  using namespace foundation;
  const bool greek_strongs = !app_core::Greek_Strongs_Interlinear_Name().empty();
  if (line == Msg_Original_Greek_Hebrew_346())
    return original_allowed && ((((exists("NA27") || exists("UBS (Interlinear)")) &&
                                  (exists("BHS (Interlinear)") || exists("BHS")))) ||
                                lemmas_from_lexicons());
  if (line == Msg_Parsings_1342()) return app_core::Find_Reference_Work_By_Short_Name("Parsings") >= 0;
  if (line == Msg_English_Translation_348()) return true;
  if (line == Msg_Textus_Receptus_Strongs_Numbers_350()) return exists("TR (Strong's)");
  if (line == Msg_Nestles_Strongs_Numbers_349()) return greek_strongs;
  // The general line needs both testaments: one of the two Greek sources, and the Hebrew one.
  if (line == Msg_Strongs_Numbers_351()) return (exists("TR (Strong's)") || greek_strongs) && exists("BHS (Strong's)");
  if (line == Msg_Transliterated_Greek_Hebrew_347()) return exists("BHS (Transliterated)") || lemmas_from_lexicons();
  return false;
}

TInterlinear_Options::TInterlinear_Options(QWidget* parent) : TVLDR_Dialog(parent) {
  using namespace foundation;
  setObjectName("Interlinear_Options");
  setWindowTitle(toolkit_text(Msg_Interlinear_Display_Options_198()));
  setProperty(app_core::HELP_CONTEXT_PROPERTY, INTERLINEAR_OPTIONS_HELP_CONTEXT);
  auto* layout = new QVBoxLayout(this);

  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  Label2 = new QLabel(toolkit_text(Msg_Available_89()), this);
  Interlinear_Available = new QListWidget(this);
  Interlinear_Available->setObjectName("Interlinear_Available");
  Interlinear_Available->setSelectionMode(QAbstractItemView::ExtendedSelection);
  left->addWidget(Label2);
  left->addWidget(Interlinear_Available);
  auto* middle = new QVBoxLayout;
  Interlinear_Select = button(this, "Interlinear_Select", Msg_155());
  Interlinear_Deselect = button(this, "Interlinear_Deselect", Msg_152());
  Interlinear_Select_All = button(this, "Interlinear_Select_All", Msg_136());
  Interlinear_Deselect_All = button(this, "Interlinear_Deselect_All", Msg_135());
  middle->addStretch();
  // Pairs each button with the key and the default text of its hint, so that one loop sets the
  // tooltips and lays the buttons out in this order.
  const struct {
    QPushButton* button;
    const char* key;
    const char* hint;
  } moves[] = {
      {Interlinear_Select, "Interlinear_Options\\Select_Button", "Move selected items from Available to Selected"},
      {Interlinear_Deselect, "Interlinear_Options\\Deselect_Button", "Move selected items from Selected to Available"},
      {Interlinear_Select_All, "Interlinear_Options\\Select_All_Button", "Move all items from Available to Selected"},
      {Interlinear_Deselect_All, "Interlinear_Options\\Deselect_All_Button", "Move all items from Selected to Available"},
  };
  for (const auto& move : moves) {
    move.button->setToolTip(toolkit_text(app_core::Load_Hint(move.key, move.hint, std::nullopt, true)));
    middle->addWidget(move.button);
  }
  middle->addStretch();
  auto* right = new QVBoxLayout;
  Label3 = new QLabel(toolkit_text(Msg_Selected_472()), this);
  Interlinear_Selected_List = new QListWidget(this);
  Interlinear_Selected_List->setObjectName("Interlinear_Selected");
  Interlinear_Selected_List->setSelectionMode(QAbstractItemView::ExtendedSelection);
  right->addWidget(Label3);
  right->addWidget(Interlinear_Selected_List);
  lists->addLayout(left, 1);
  lists->addLayout(middle);
  lists->addLayout(right, 1);
  layout->addLayout(lists, 1);

  Show_9999_Box = check_box(this, "Show_9999", Msg_Show_9999_Numbers_344(), true);
  layout->addWidget(Show_9999_Box);
  Reverse_Group = new app_shell::TVLDR_Group(this);
  Reverse_Group->setObjectName("Reverse_Group");
  auto* reverse = new QVBoxLayout(Reverse_Group);
  Reverse_English_In_OT_Box = check_box(Reverse_Group, "Reverse_English_In_OT", Msg_Reverse_English_In_OT_342(), false);
  Reverse_Hebrew_Box = check_box(Reverse_Group, "Reverse_Hebrew", Msg_Show_Hebrew_Right_To_Left_343(), true);
  reverse->addWidget(Reverse_English_In_OT_Box);
  reverse->addWidget(Reverse_Hebrew_Box);
  layout->addWidget(Reverse_Group);
  Show_Nestle_Warnings = check_box(this, "Show_Nestle_Warnings", Msg_Show_Nestle_Warnings_345(), true);
  layout->addWidget(Show_Nestle_Warnings);
  Interlinear_Horizontal_Display_Box =
      check_box(this, "Interlinear_Horizontal_Display", Msg_Horizontal_Display_341(), true);
  // Hidden but still in use: Interlinear_Horizontal_Display answers from its check mark, which
  // starts out set.
  Interlinear_Horizontal_Display_Box->hide();
  layout->addWidget(Interlinear_Horizontal_Display_Box);

  Global_Button_Panel = new QWidget(this);
  auto* global = new QHBoxLayout(Global_Button_Panel);
  Load_From_Global_Button = button(Global_Button_Panel, "Load_From_Global_Button", Msg_Use_Saved_Preferences_1399());
  Apply_To_Global_Button = button(Global_Button_Panel, "Apply_To_Global_Button", Msg_Save_As_New_Preferences_1400());
  global->addWidget(Load_From_Global_Button);
  global->addWidget(Apply_To_Global_Button);
  global->addStretch();
  Global_Button_Panel->hide();
  layout->addWidget(Global_Button_Panel);
  Buttons = new QWidget(this);
  auto* bottom = new QHBoxLayout(Buttons);
  Interlinear_OK_Button = button(Buttons, "Interlinear_OK_Button", Msg_OK_144());
  Interlinear_OK_Button->setDefault(true);
  Interlinear_Cancel_Button = button(Buttons, "Interlinear_Cancel_Button", Msg_Cancel_127());
  Interlinear_Help_Button = button(Buttons, "Interlinear_Help_Button", Msg_Help_137());
  bottom->addStretch();
  for (QPushButton* b : {Interlinear_OK_Button, Interlinear_Cancel_Button, Interlinear_Help_Button}) bottom->addWidget(b);
  Buttons->hide();
  layout->addWidget(Buttons);

  connect(Interlinear_Select, &QPushButton::clicked, this, [this] { Move(*Interlinear_Available, *Interlinear_Selected_List, false); });
  connect(Interlinear_Deselect, &QPushButton::clicked, this, [this] { Move(*Interlinear_Selected_List, *Interlinear_Available, false); });
  connect(Interlinear_Select_All, &QPushButton::clicked, this, [this] { Move(*Interlinear_Available, *Interlinear_Selected_List, true); });
  connect(Interlinear_Deselect_All, &QPushButton::clicked, this, [this] { Move(*Interlinear_Selected_List, *Interlinear_Available, true); });
  // The move buttons depend on what is highlighted in each list, so a change of highlighting in
  // either must refresh them.
  for (QListWidget* list : {Interlinear_Available, Interlinear_Selected_List})
    connect(list, &QListWidget::itemSelectionChanged, this, [this] { Update_Buttons(); });
  connect(Interlinear_OK_Button, &QPushButton::clicked, this, [this] {
    if (Can_Leave()) accept();
  });
  // The old values go back before the dialog closes, since the controls themselves hold the
  // options and would otherwise keep the cancelled changes.
  connect(Interlinear_Cancel_Button, &QPushButton::clicked, this, [this] {
    Restore_Values();
    reject();
  });
  connect(Interlinear_Help_Button, &QPushButton::clicked, this,
          [this] { app_core::Show_Help_Context(property(app_core::HELP_CONTEXT_PROPERTY).toInt(), false); });
  connect(Load_From_Global_Button, &QPushButton::clicked, this, [this] {
    Load_From_Global();
    Update_Buttons();
  });
  connect(Apply_To_Global_Button, &QPushButton::clicked, this, [this] {
    Apply_To_Global();
    Update_Buttons();
  });
  // Must come after all the widgets are made: it fills both lists and ends in Update_Buttons,
  // which touches the move, OK and Apply buttons.
  Build_Default_Lines();
}

// Makes the ordinary dialog and then turns it into the Strong's kind. The parent, if there is one,
// owns the result as a Qt child; without a parent the caller must delete it.
TInterlinear_Options* TInterlinear_Options::Create_Strongs(QWidget* parent) {
  auto* options = new TInterlinear_Options(parent);
  options->strongs_kind_ = true;
  options->Interlinear_Horizontal_Display_Box->setChecked(false);
  options->Interlinear_Horizontal_Display_Box->hide();
  // Only the box is hidden; Reverse_Hebrew still answers from its check mark.
  options->Reverse_Hebrew_Box->hide();
  // Runs over the children at every depth. A control with context 100 gets 26500; one with no
  // context counts as 0 and gets 26400. The loop must run once only, as a second pass would add
  // the offset again.
  for (QWidget* control : options->findChildren<QWidget*>()) {
    const QVariant help = control->property(app_core::HELP_CONTEXT_PROPERTY);
    control->setProperty(app_core::HELP_CONTEXT_PROPERTY, (help.isValid() ? help.toInt() : 0) + STRONGS_HELP_OFFSET);
  }
  // The constructor has already filled the lists in the ordinary order, before strongs_kind_ was
  // set, so they are built again here.
  options->Build_Default_Lines();
  return options;
}

// Takes the original-language line out of both lists. If it was the only selected line,
// Update_Buttons then disables OK.
void TInterlinear_Options::Drop_Original_Line() {
  const std::string original = foundation::Msg_Original_Greek_Hebrew_346();
  remove_line(*Interlinear_Available, original);
  remove_line(*Interlinear_Selected_List, original);
  // Remembered so that a later Build_Default_Lines does not offer the line again.
  original_allowed_ = false;
  Update_Buttons();
}

// Brings one line into agreement with its condition. A line not offered leaves both lists; an
// offered one is added only if neither list has it. The selected flag therefore matters for a new
// line only, and repeating a call neither duplicates a line nor moves it back.
void TInterlinear_Options::Offer(const std::string& line, bool offered, bool selected) {
  if (!offered) {
    remove_line(*Interlinear_Available, line);
    remove_line(*Interlinear_Selected_List, line);
    return;
  }
  if (has_line(*Interlinear_Available, line) || has_line(*Interlinear_Selected_List, line)) return;
  (selected ? Interlinear_Selected_List : Interlinear_Available)->addItem(toolkit_text(line));
}

void TInterlinear_Options::Build_Default_Lines() {
  using namespace foundation;
  Interlinear_Available->clear();
  Interlinear_Selected_List->clear();
  // This helper lets Interlinear_Line_Offered decide, whereas the direct calls to Offer below pass
  // a condition of their own.
  const auto offer = [this](const std::string& line, bool selected) {
    Offer(line, Interlinear_Line_Offered(line, original_allowed_), selected);
  };
  // The Strong's-number lines: "Strong's Numbers" is offered after each of the other two and at
  // the end; whether it stays is decided by its own condition.
  const auto strongs_lines = [&] {
    offer(Msg_Textus_Receptus_Strongs_Numbers_350(), false);
    Offer(Msg_Strongs_Numbers_351(), exists("TR (Strong's)"), true);
    offer(Msg_Nestles_Strongs_Numbers_349(), false);
    Offer(Msg_Strongs_Numbers_351(), !app_core::Greek_Strongs_Interlinear_Name().empty(), true);
    offer(Msg_Strongs_Numbers_351(), true);
  };
  // Lines are appended as they are offered, so the order of these calls is the default order of
  // display. The Strong's kind puts the transliterated line first, the ordinary kind puts it last.
  if (strongs_kind_) {
    offer(Msg_Transliterated_Greek_Hebrew_347(), true);
    offer(Msg_Original_Greek_Hebrew_346(), true);
    strongs_lines();
    offer(Msg_Parsings_1342(), true);
    offer(Msg_English_Translation_348(), true);
  } else {
    offer(Msg_Original_Greek_Hebrew_346(), true);
    offer(Msg_Parsings_1342(), true);
    offer(Msg_English_Translation_348(), true);
    strongs_lines();
    offer(Msg_Transliterated_Greek_Hebrew_347(), true);
  }
  if (Interlinear_Selected_List->count() == 0 && Interlinear_Available->count() > 0)
    Interlinear_Selected_List->addItem(Interlinear_Available->takeItem(0));
  Update_Buttons();
}

// Moves the highlighted items, or all of them, to the end of the other list in their present
// order. The item objects themselves change lists, so none is copied or deleted.
void TInterlinear_Options::Move(QListWidget& from, QListWidget& to, bool all) {
  // Collected first because taking an item shifts the rows below it: with A, B and C, taking row 0
  // puts B there, and a loop going on to row 1 would miss it.
  std::vector<QListWidgetItem*> moving;
  for (int i = 0; i < from.count(); ++i)
    if (all || from.item(i)->isSelected()) moving.push_back(from.item(i));
  for (QListWidgetItem* item : moving) {
    // The row is looked up anew for each item, as earlier removals have changed it. takeItem gives
    // up ownership and addItem passes it to the other list.
    from.takeItem(from.row(item));
    item->setSelected(false);
    to.addItem(item);
  }
  Update_Buttons();
}

// Must follow every change to the lists made in code, because adding or removing items need not
// raise the selection signal that also leads here.
void TInterlinear_Options::Update_Buttons() {
  const bool available_chosen = !Interlinear_Available->selectedItems().isEmpty();
  const bool selected_chosen = !Interlinear_Selected_List->selectedItems().isEmpty();
  const bool any_selected = Interlinear_Selected_List->count() > 0;
  Interlinear_Select->setEnabled(available_chosen);
  Interlinear_Select_All->setEnabled(Interlinear_Available->count() > 0);
  Interlinear_Deselect->setEnabled(selected_chosen);
  Interlinear_Deselect_All->setEnabled(any_selected);
  Apply_To_Global_Button->setEnabled(any_selected);
  Interlinear_OK_Button->setEnabled(any_selected);
  // Listeners hear of a change only, not of each refresh; ok_enabled_ holds the state last
  // reported.
  if (any_selected != ok_enabled_) {
    ok_enabled_ = any_selected;
    Enable_OK(any_selected);
  }
}

// Checks the rule when the dialog is about to be left, and tells the user why it can't be. The OK
// button here asks it before accepting.
bool TInterlinear_Options::Can_Leave() {
  if (Interlinear_Selected_List->count() > 0) return true;
  app_core::Message_Box(foundation::Msg_You_Must_Select_At_Least_372(), 0);
  return false;
}

// Passes the state on to whoever set On_Enable_OK, such as a host with an OK button of its own;
// without a handler nothing happens.
void TInterlinear_Options::Enable_OK(bool value) {
  if (On_Enable_OK) On_Enable_OK(this, value);
}

void TInterlinear_Options::Form_Show(QObject* sender) {
  TVLDR_Dialog::Form_Show(sender);
  Update_Buttons();
  // The button sits on a panel that the constructor hides, so it gets the focus only if that panel
  // has been shown and a line is selected.
  if (Interlinear_OK_Button->isVisibleTo(this) && Interlinear_OK_Button->isEnabled()) Interlinear_OK_Button->setFocus();
}

// Lays the stored choice over the lists as they stand, so the defaults must have been built
// before. If Selected holds P and E, Available holds T, and the stored text is "T|P|", Selected
// becomes T, P and Available becomes E. A value that is absent, empty or not text leaves the lists
// alone.
void TInterlinear_Options::Load_Controls(const std::string& path) {
  TVLDR_Dialog::Load_Controls(path);
  int32_t type = 0;
  std::string stored;
  const app_shell::TOption_Address at = app_shell::Option_Address(Reference_Work);
  if (app_core::Option_Store().Read_Value(at.Key1, at.Key2, path + "\\Interlinear Selected", type, stored) &&
      type == app_core::STORED_TEXT) {
    // Cuts the value at its first zero byte; when there is none, find gives npos and the whole
    // text stays.
    stored = stored.substr(0, stored.find('\0'));
    if (!stored.empty()) {
      // Noted before the list is cleared, so that default lines missing from the stored choice can
      // be put back below.
      const std::vector<std::string> kept = lines_of(*Interlinear_Selected_List);
      Interlinear_Selected_List->clear();
      size_t from = 0;
      while (from < stored.size()) {
        size_t bar = stored.find('|', from);
        // A last piece without a closing bar is still read; moving on to bar + 1 then ends the
        // loop.
        if (bar == std::string::npos) bar = stored.size();
        const std::string line = stored.substr(from, bar - from);
        from = bar + 1;
        // Skips the empty pieces that doubled bars give, and repeated lines, so that each line
        // stands once in Selected.
        if (line.empty() || has_line(*Interlinear_Selected_List, line)) continue;
        Interlinear_Selected_List->addItem(toolkit_text(line));
        remove_line(*Interlinear_Available, line);
      }
      // Lines that were selected by default but are not in the stored choice move to Available;
      // otherwise the user could no longer pick them.
      for (const std::string& line : kept)
        if (!has_line(*Interlinear_Selected_List, line) && !has_line(*Interlinear_Available, line))
          Interlinear_Available->addItem(toolkit_text(line));
    }
  }
  Update_Buttons();
}

// Writes under the same address and path that Load_Controls reads. Load_Controls reads back only
// the Selected text and works out Available from it and the present lists.
void TInterlinear_Options::Save_Controls(const std::string& path) {
  TVLDR_Dialog::Save_Controls(path);
  const app_shell::TOption_Address at = app_shell::Option_Address(Reference_Work);
  app_core::TOption_Store& store = app_core::Option_Store();
  store.Write_String(at.Key1, at.Key2, path + "\\Interlinear Selected", joined(lines_of(*Interlinear_Selected_List)));
  store.Write_String(at.Key1, at.Key2, path + "\\Interlinear Available", joined(lines_of(*Interlinear_Available)));
}

// Notes both lists with their order, as the base class does not know that they are part of the
// dialog's values.
void TInterlinear_Options::Keep_Values() {
  TVLDR_Dialog::Keep_Values();
  kept_selected_ = lines_of(*Interlinear_Selected_List);
  kept_available_ = lines_of(*Interlinear_Available);
}

void TInterlinear_Options::Restore_Values() {
  TVLDR_Dialog::Restore_Values();
  // Both copies are empty when Keep_Values has not run; filling from them would wipe the lists.
  if (kept_selected_.empty() && kept_available_.empty()) return;
  fill(*Interlinear_Selected_List, kept_selected_);
  fill(*Interlinear_Available, kept_available_);
  Update_Buttons();
}

std::vector<std::string> TInterlinear_Options::Available_Lines() const { return lines_of(*Interlinear_Available); }

// The lines come in the order in which they stand in the list, which is the order the user gave
// them.
std::vector<std::string> TInterlinear_Options::Interlinear_Selected() const { return lines_of(*Interlinear_Selected_List); }
bool TInterlinear_Options::Interlinear_Horizontal_Display() const { return Interlinear_Horizontal_Display_Box->isChecked(); }
bool TInterlinear_Options::Show_9999() const { return Show_9999_Box->isChecked(); }
bool TInterlinear_Options::Reverse_Hebrew() const { return Reverse_Hebrew_Box->isChecked(); }
bool TInterlinear_Options::Reverse_English_In_OT() const { return Reverse_English_In_OT_Box->isChecked(); }

}  // namespace app_dialogs
