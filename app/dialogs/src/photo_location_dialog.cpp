/*
 * Lets the user choose a place name or a picture entry from the catalogue's works.
 * TPhoto_Location_Dlg lists the topic names of one work or of all works of a kind; it runs as a
 * dialog of its own or, after Embed, as a sheet inside TMap_Dialog, whose buttons then decide. The
 * Choose functions run these dialogs and report through their reference parameters, with false for
 * a cancel or an empty choice. A single static service object offers them to the picture windows
 * between Start_Picture_Window_Services and Finish_Picture_Window_Services.
 */
#include "app_dialogs/photo_location_dialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <memory>

#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "app_display/string_table.h"
#include "app_panes/maps_window.h"
#include "app_script/pane_control.h"
#include "app_shell/map_dialog.h"
#include "app_shell/selection_box_dialog.h"
#include "app_shell/xref_outline.h"
#include "foundation/data_kinds.h"
#include "foundation/message_accessors.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

using platform::ui::toolkit_text;

// Gives nullptr for a number outside the catalogue, including a negative one, so callers can pass
// a work number unchecked.
app_core::TReference_Work_Info* entry_of(int32_t work) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  return work >= 0 && work < list.Count() ? list.Get_Item(work) : nullptr;
}

// The work's topic names in their order (none when it cannot give them).
std::vector<std::string> topic_names(int32_t work) {
  app_core::TReference_Work_Info* entry = entry_of(work);
  if (!entry) return {};
  try {
    return entry->Topic_Names();
  } catch (const std::exception&) {
    return {};
  }
}

std::string upper(std::string text) {
  // toupper is undefined for negative values, which a plain char above 127 may have, hence the
  // cast. The text is changed byte by byte.
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The catalogue works that hold the kind.
std::vector<int32_t> works_of_kind(uint8_t kind) {
  std::vector<int32_t> works;
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  for (int32_t i = 0; i < list.Count(); ++i)
    if (app_core::TReference_Work_Info* entry = list.Get_Item(i); entry && entry->Has_Kind(kind)) works.push_back(i);
  return works;
}

}  // namespace

// Joins the names work by work, keeping each work's order and any duplicates. The fallback work is
// used when the works give no names at all, which is tested before names starting with '^' are
// dropped: a list of nothing but such names ends up empty without the fallback. For example,
// "^Index" and "Rome" leave "Rome".
std::vector<std::string> Location_Names(const std::vector<int32_t>& works, int32_t fallback_work) {
  std::vector<std::string> names;
  for (int32_t work : works)
    for (std::string& name : topic_names(work)) names.push_back(std::move(name));
  if (names.empty()) names = topic_names(fallback_work);
  names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return !n.empty() && n[0] == '^'; }),
              names.end());
  return names;
}

TPhoto_Location_Dlg* TPhoto_Location_Dlg::Create_Location_List(QWidget* owner, uint8_t kind, int32_t work) {
  return new TPhoto_Location_Dlg(owner, kind, work);
}

// Builds the list, the hidden choice of where to search and the three buttons, then fills the list
// with the places of all works of the kind. That first filling lets Select_Place find a name
// before the dialog is shown; showEvent later refills by the radio buttons, where this work is the
// preset.
TPhoto_Location_Dlg::TPhoto_Location_Dlg(QWidget* owner, uint8_t kind, int32_t work)
    : TDialog(owner), Work(work), kind_(kind), created_for_(work) {
  setObjectName("Photo_Location_Dlg");
  setWindowTitle(toolkit_text(foundation::Msg_Location_List_201()));
  auto* column = new QVBoxLayout(this);
  auto* panel = new QWidget(this);
  panel->setObjectName("Panel1");
  auto* inside = new QVBoxLayout(panel);
  inside->setContentsMargins(0, 0, 0, 0);
  // The selection list lies in the panel without caption or border.
  list_ = new app_shell::TVLDR_Selection_Box_Dialog(panel);
  list_->setWindowFlags(Qt::Widget);
  list_->Show_Work_Management(false);
  list_->RW_Panel_Widget->hide();
  list_->Select_OK_Button->hide();
  list_->Select_Cancel_Button->hide();
  list_->Select_Help_Button->hide();
  // The OK button doesn't exist yet at this point; the lambda reads the member when a double click
  // comes, long after the constructor has set it.
  list_->On_Double_Click = [this] { Location_OK_Button->click(); };
  // Return and Escape in the list's edit or list answer this dialog (the list's own dialog would
  // close only itself).
  list_->Select_Edit_Box->installEventFilter(this);
  list_->List()->installEventFilter(this);
  inside->addWidget(list_);
  column->addWidget(panel, 1);
  auto* where = new QGroupBox(toolkit_text(foundation::Msg_Where_To_Search_For_Topics_539()), this);
  where->setObjectName("Where_To_Search");
  auto* choices = new QVBoxLayout(where);
  this_work_ = new QRadioButton(toolkit_text(foundation::Msg_Topics_In_This_Reference_Work_513()), where);
  all_works_ = new QRadioButton(toolkit_text(foundation::Msg_Topics_In_All_Reference_Works_512()), where);
  this_work_->setChecked(true);
  choices->addWidget(this_work_);
  choices->addWidget(all_works_);
  // The signal fires when all_works_ is switched on and when it is switched off, so this one
  // connection serves both buttons. While the dialog is hidden nothing is refilled, as showEvent
  // does that.
  connect(all_works_, &QRadioButton::toggled, this, [this](bool all) {
    if (isVisible()) fill(all);
  });
  where_ = where;
  // The radio buttons keep their state while hidden, so Set_Search_All_Works and Search_All_Works
  // work without the group on screen.
  where_->hide();
  column->addWidget(where_);
  button_panel_ = new QWidget(this);
  button_panel_->setObjectName("Button_Panel");
  button_panel_->hide();
  column->addWidget(button_panel_);
  auto* buttons = new QHBoxLayout;
  Location_OK_Button = new QPushButton(toolkit_text(foundation::Msg_OK_145()), this);
  Location_OK_Button->setDefault(true);
  Location_Cancel_Button = new QPushButton(toolkit_text(foundation::Msg_Cancel_128()), this);
  Location_Help_Button = new QPushButton(toolkit_text(foundation::Msg_Help_138()), this);
  buttons->addStretch(1);
  for (QPushButton* b : {Location_OK_Button, Location_Cancel_Button, Location_Help_Button}) buttons->addWidget(b);
  column->addLayout(buttons);
  connect(Location_OK_Button, &QPushButton::clicked, this, [this] { done(app_shell::mrOk); });
  connect(Location_Cancel_Button, &QPushButton::clicked, this, [this] { done(app_shell::mrCancel); });
  fill(true);
}

// Turns the dialog into a plain child of host. Its own buttons are hidden but stay in use as
// relays: Return, Escape and a double click still click them, and they pass the click to accept or
// cancel.
void TPhoto_Location_Dlg::Embed(QWidget* host, QPushButton* accept, QPushButton* cancel) {
  setParent(host, Qt::Widget);
  for (QPushButton* button : {Location_OK_Button, Location_Cancel_Button, Location_Help_Button}) {
    button->hide();
    // Drops the connections to done(), which would otherwise close this embedded widget as well as
    // answer the host.
    button->disconnect(this);
  }
  connect(Location_OK_Button, &QPushButton::clicked, accept, &QPushButton::click);
  connect(Location_Cancel_Button, &QPushButton::clicked, cancel, &QPushButton::click);
  if (host->layout()) host->layout()->addWidget(this);
  // setParent hides a widget, so it has to be shown again.
  show();
}

bool TPhoto_Location_Dlg::Search_All_Works() const { return all_works_->isChecked(); }

void TPhoto_Location_Dlg::Set_Search_All_Works(bool all) { (all ? all_works_ : this_work_)->setChecked(true); }

// Replaces the list's contents and selects the first row, if there is one. places_ and the table
// are filled in the same order, because Select_Place uses an index into places_ as the row number.
void TPhoto_Location_Dlg::fill(bool all_works) {
  const std::vector<int32_t> works = all_works ? works_of_kind(kind_) : std::vector<int32_t>{Work};
  // Callers may set Work after construction, so until the dialog is visible the fallback is the
  // work it was created for. Inside showEvent Qt already counts the widget as visible, and Work
  // applies.
  places_ = Location_Names(works, isVisible() ? Work : created_for_);
  auto* table = new display::TString_Table;
  for (const std::string& place : places_) table->Add(place);
  auto* source = new display::TString_Array_Interface;
  source->Set_Table(table);
  // Attach and Detach bracket the hand-over, so this function's own hold on the source ends once
  // the list has it.
  source->Attach();
  list_->Set_Source(source);
  source->Detach();
  if (!places_.empty()) list_->Select_Index(0);
}

std::string TPhoto_Location_Dlg::Selected_Place() const { return list_->Selected_Item(); }

// Ignores case and takes the first match, so "rome" selects "Rome". If nothing matches, the
// selection stays where it was.
void TPhoto_Location_Dlg::Select_Place(const std::string& text) {
  const std::string wanted = upper(text);
  for (size_t i = 0; i < places_.size(); ++i)
    if (upper(places_[i]) == wanted) {
      list_->Select_Index(int32_t(i));
      return;
    }
}

// Sees the keys of the list's edit and list before they do. Returning true stops the key there,
// and going through the buttons keeps the answer right both standing alone and embedded.
bool TPhoto_Location_Dlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Location_OK_Button->click();
      return true;
    }
    if (key == Qt::Key_Escape) {
      Location_Cancel_Button->click();
      return true;
    }
  }
  return TDialog::eventFilter(watched, event);
}

void TPhoto_Location_Dlg::showEvent(QShowEvent* event) {
  // fill moves the selection to the first row, so the chosen name is kept and looked up again
  // afterwards. A name that the new list lacks leaves the first row selected.
  const std::string kept = Selected_Place();
  fill(Search_All_Works());
  if (!kept.empty()) Select_Place(kept);
  TDialog::showEvent(event);
  list_->Select_Edit_Box->setFocus();
}

}  // namespace app_dialogs

namespace app_dialogs {

bool Choose_Picture_Location(uint8_t kind, int32_t work, const std::string& preselected, std::string& place,
                             bool& all_works) {
  std::unique_ptr<TPhoto_Location_Dlg> dialog(
      TPhoto_Location_Dlg::Create_Location_List(QApplication::activeWindow(), kind, work));
  dialog->Work = work;
  // Searches the list that the constructor filled from all works; showEvent then carries the
  // selection over by name. After a cancel, place and all_works stay unchanged.
  dialog->Select_Place(preselected);
  if (dialog->Show_Modal() != app_shell::mrOk) return false;
  place = dialog->Selected_Place();
  all_works = dialog->Search_All_Works();
  return !place.empty();
}

namespace {

// The chooser's kind and captions: "Maps" with a "Map" sheet, else a "Photo" sheet.
void caption_chooser(app_shell::TMap_Dialog& dialog, uint8_t kind) {
  dialog.Data_Kind = kind;
  if (kind == foundation::DK_Map || kind == foundation::DK_Map_Legend) {
    dialog.setWindowTitle(toolkit_text(foundation::Msg_Maps_202()));
    dialog.Page_Control->setTabText(0, toolkit_text(foundation::Msg_Map_495()));
  } else {
    dialog.Page_Control->setTabText(0, toolkit_text(foundation::Msg_Photo_1163()));
  }
}

}  // namespace

// On true, either entry or place has been set, depending on the sheet in front when OK was
// pressed, and the other keeps the caller's value. work is overwritten on every OK, even if the
// result is then false for an empty choice.
bool Choose_Picture_Entry(uint8_t kind, int32_t& work, bool work_fixed, std::string& entry, std::string& place,
                          bool& all_works) {
  app_shell::TMap_Dialog dialog(QApplication::activeWindow());
  caption_chooser(dialog, kind);
  dialog.RW_Panel->setVisible(!work_fixed);
  // No delete is needed: the list is a child within the dialog on the stack and goes with it.
  TPhoto_Location_Dlg* locations = TPhoto_Location_Dlg::Create_Location_List(&dialog, kind, work);
  locations->Work = work;
  locations->Embed(dialog.Location_Sheet, dialog.Map_Dialog_OK, dialog.Map_Dialog_Cancel);
  dialog.Fill_Reference_Works(work);
  if (dialog.Show_Modal() != app_shell::mrOk) return false;
  work = dialog.Chosen_Work();
  if (dialog.Image_Sheet_Active()) {
    entry = dialog.Chosen_Image();
    return !entry.empty();
  }
  place = locations->Selected_Place();
  all_works = locations->Search_All_Works();
  return !place.empty();
}

bool Choose_Legend_Entry(uint8_t kind, int32_t work, std::string& entry) {
  app_shell::TMap_Dialog dialog(QApplication::activeWindow());
  caption_chooser(dialog, kind);
  dialog.RW_Panel->setVisible(false);
  // A legend needs an entry and not a place, so the location sheet is disabled, and an OK without
  // the image sheet in front counts as no choice.
  dialog.Page_Control->setTabEnabled(dialog.Page_Control->indexOf(dialog.Location_Sheet), false);
  dialog.Fill_Reference_Works(work);
  if (dialog.Show_Modal() != app_shell::mrOk || !dialog.Image_Sheet_Active()) return false;
  entry = dialog.Chosen_Image();
  return !entry.empty();
}

namespace {

class Tpicture_window_services final : public app_panes::TPicture_Window_Services {
 public:
  bool Choose_Location(uint8_t kind, int32_t work, const std::string& preselected, std::string& place,
                       bool& all_works) override {
    return Choose_Picture_Location(kind, work, preselected, place, all_works);
  }
  bool Choose_Picture(uint8_t kind, int32_t& work, bool work_fixed, std::string& entry, std::string& place,
                      bool& all_works) override {
    return Choose_Picture_Entry(kind, work, work_fixed, entry, place, all_works);
  }
  bool Choose_Entry(uint8_t kind, int32_t work, std::string& entry) override {
    return Choose_Legend_Entry(kind, work, entry);
  }
  void Show_Picture_Hits(app_script::TVLDR_Control* window, app_core::TSearch_Hit_List* hits, int32_t work,
                         const std::string& text, const std::string&) override {
    // A negative work means none was given, so the hit list's own work is used; likewise a null
    // window leaves the data kind to the hits.
    const int32_t shown = work >= 0 ? work : hits->Reference_Work();
    app_shell::Show_Search_Hits(shown, hits, text, window ? window->Data_Kind : hits->Data_Kind());
  }
};

Tpicture_window_services picture_window_services;

}  // namespace

// Registers the address of a static object, so the pointer stays valid until
// Finish_Picture_Window_Services clears it.
void Start_Picture_Window_Services() { app_panes::Set_Picture_Window_Services(&picture_window_services); }

void Finish_Picture_Window_Services() { app_panes::Set_Picture_Window_Services(nullptr); }

}  // namespace app_dialogs
