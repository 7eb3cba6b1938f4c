/*
 * Lets the user pick a map, photo or timeline by name from a reference work, with a second sheet
 * that takes a location control from outside. Data_Kind decides both which works are offered and
 * which name table is read, so it must be set before the works are filled. Choosing a work refills
 * the image list, and so does showing the dialog. The chosen work and image are read back from the
 * displayed texts.
 */
#include "app_shell/map_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app_core/catalogue_lookups.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/control_properties.h"
#include "foundation/data_kinds.h"
#include "foundation/message_accessors.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

QString message(const std::string& text) { return platform::ui::toolkit_text(text); }

// Gives nullptr for an index outside the catalogue, such as the -1 that Chosen_Work returns when
// nothing is chosen.
app_core::TReference_Work_Info* work_entry(int32_t work) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  return work >= 0 && work < list.Count() ? list.Get_Item(work) : nullptr;
}

// The kind whose entries a catalogue entry must hold to be offered.
uint8_t held_kind(uint8_t kind) {
  using namespace foundation;
  // A legend counts as its picture: DK_Map_Legend looks for works holding DK_Map. Kinds other than
  // maps and photos fall through to timelines.
  if (kind == DK_Map || kind == DK_Map_Legend) return DK_Map;
  if (kind == DK_Photo || kind == DK_Photo_Legend) return DK_Photo;
  return DK_Timeline;
}

}  // namespace

// An unknown work gives an empty list, as does a name table that cannot be read.
QStringList Map_Dialog_Names(int32_t work, uint8_t kind) {
  QStringList names;
  app_core::TReference_Work_Info* entry = work_entry(work);
  if (!entry) return names;
  std::vector<std::string> table;
  try {
    switch (held_kind(kind)) {
      case foundation::DK_Map: table = entry->Map_Names(); break;
      case foundation::DK_Photo: table = entry->Photo_Names(); break;
      default:
        table = entry->Timeline_Names();
        // The first timeline name is not offered: a table of four names gives three rows. The test
        // keeps erase() off an empty table.
        if (!table.empty()) table.erase(table.begin());
        break;
    }
  } catch (const std::exception&) {
    // A damaged name table offers nothing.
    table.clear();
  }
  for (const std::string& name : table) names << message(name);
  return names;
}

TMap_Dialog::TMap_Dialog(QWidget* parent)
    : TSelection_List_Dialog(parent, "Image_List", message(foundation::Msg_OK_144()),
                             message(foundation::Msg_Cancel_127())) {
  setObjectName(QStringLiteral("Map_Dialog"));
  setWindowTitle(message(foundation::Msg_Photos_206()));
  display::Set_Control_Help_Context(this, HELP_CONTEXT);
  // These fields are second names for widgets the base class has already built, not new ones.
  Image_List = list_;
  Map_Dialog_OK = ok_;
  Map_Dialog_Cancel = cancel_;
  Map_Dialog_OK->setObjectName(QStringLiteral("Map_Dialog_OK"));
  Map_Dialog_Cancel->setObjectName(QStringLiteral("Map_Dialog_Cancel"));
  Map_Dialog_Help = Add_Help_Button(message(foundation::Msg_Help_137()));
  Map_Dialog_Help->setObjectName(QStringLiteral("Map_Dialog_Help"));

  RW_Panel = new QWidget(this);
  RW_Panel->setObjectName(QStringLiteral("RW_Panel"));
  Label1 = new QLabel(message(foundation::Msg_Reference_Work_415()), RW_Panel);
  Label1->setObjectName(QStringLiteral("Label1"));
  RefWorks = new QComboBox(RW_Panel);
  RefWorks->setObjectName(QStringLiteral("RefWorks"));
  RefWorks->setEditable(false);
  auto* row = new QHBoxLayout(RW_Panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(Label1);
  row->addWidget(RefWorks, 1);

  // The list moves onto the image sheet of the page control.
  layout_->removeWidget(list_);
  Page_Control = new QTabWidget(this);
  Page_Control->setObjectName(QStringLiteral("Page_Control"));
  // The sheets start without a parent; addTab() below hands them to the page control.
  Image_Sheet = new QWidget;
  Image_Sheet->setObjectName(QStringLiteral("Image_Sheet"));
  auto* image_layout = new QVBoxLayout(Image_Sheet);
  image_layout->setContentsMargins(2, 2, 2, 2);
  image_layout->addWidget(list_);
  Location_Sheet = new QWidget;
  Location_Sheet->setObjectName(QStringLiteral("Location_Sheet"));
  auto* location_layout = new QVBoxLayout(Location_Sheet);
  location_layout->setContentsMargins(2, 2, 2, 2);
  Page_Control->addTab(Image_Sheet, message(foundation::Msg_Map_495()));
  Page_Control->addTab(Location_Sheet, QStringLiteral("Locations"));
  layout_->insertWidget(0, RW_Panel);
  // The works row keeps its own height at the top, while the page control takes the spare space.
  layout_->insertWidget(1, Page_Control, 1);
  connect(RefWorks, &QComboBox::currentIndexChanged, this, [this] { Fill_Image_List(); });
  // activated also comes when the user picks the work already shown, which currentIndexChanged
  // does not report.
  connect(RefWorks, QOverload<int>::of(&QComboBox::activated), this, [this] { Fill_Image_List(); });
  resize(360, 320);
}

void TMap_Dialog::Fill_Reference_Works(int32_t work) {
  // Adding the first row or setting the index would otherwise refill the image list halfway; the
  // call at the end fills it once.
  const QSignalBlocker quiet(RefWorks);
  RefWorks->clear();
  const uint8_t kind = held_kind(Data_Kind);
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  for (int32_t i = 0; i < list.Count(); ++i) {
    app_core::TReference_Work_Info* entry = list.Get_Item(i);
    if (!entry || !entry->Has_Kind(kind)) continue;
    RefWorks->addItem(message(app_core::Reference_Work_Name(i)));
    // Skipped works make rows differ from catalogue indexes: if work 1 of 0, 1 and 2 lacks the
    // kind, work 2 stands at row 1. When the wanted work is not offered, the first row stays
    // current.
    if (i == work) RefWorks->setCurrentIndex(RefWorks->count() - 1);
  }
  // With one work or none there is nothing to choose.
  RefWorks->setEnabled(RefWorks->count() > 1);
  Fill_Image_List();
}

int32_t TMap_Dialog::Chosen_Work() const {
  if (RefWorks->currentIndex() < 0) return -1;
  // Rows hold no catalogue index, so the work is found again by its name.
  return app_core::Find_Reference_Work(platform::ui::stored_text(RefWorks->currentText()));
}

void TMap_Dialog::Fill_Image_List() { Fill_List(Map_Dialog_Names(Chosen_Work(), Data_Kind)); }

// The sheet becomes the control's parent and so deletes it with the dialog. Null is ignored.
void TMap_Dialog::Set_Location_Control(QWidget* control) {
  if (!control) return;
  control->setParent(Location_Sheet);
  Location_Sheet->layout()->addWidget(control);
}

bool TMap_Dialog::Image_Sheet_Active() const { return Page_Control->currentWidget() == Image_Sheet; }

std::string TMap_Dialog::Chosen_Image() const { return platform::ui::stored_text(Chosen_Text()); }

void TMap_Dialog::showEvent(QShowEvent* event) {
  // Filled again because Data_Kind may have changed since the last fill; the works on offer are
  // not rebuilt here.
  Fill_Image_List();
  TSelection_List_Dialog::showEvent(event);
  if (Image_Sheet_Active()) Image_List->setFocus();
}

}  // namespace app_shell
