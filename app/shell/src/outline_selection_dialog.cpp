/*
 * Shows a list of reference works above a tree of the chosen work's outline, and reports the
 * section the user picks. Choosing a work, by hand or through Select_Reference_Work, ends in
 * work_changed, which finds the work's outline and font and hands the outline to the tree. The
 * dialog holds one count on the outline in use and gives it up when another replaces it or the
 * dialog ends. A caller selects the work first, then the section, runs the dialog, and reads the
 * section and its path before destroying it.
 */
#include "app_shell/outline_selection_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app_core/catalogue_lookups.h"
#include "app_core/engine_bridge.h"
#include "engine_api/creator.h"
#include "engine_api/list_api.h"
#include "app_core/help.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/book_outline.h"
#include "app_display/control_properties.h"
#include "app_shell/vldr_outline.h"
#include "foundation/data_kinds.h"
#include "foundation/message_accessors.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/font.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

constexpr int32_t OUTLINE_DIALOG_HELP_CONTEXT = 30;
constexpr int32_t OUTLINE_TREE_HELP_CONTEXT = 6205;

QString message(const std::string& text) { return platform::ui::toolkit_text(text); }

}  // namespace

TOutline_Selection_Dialog::TOutline_Selection_Dialog(QWidget* parent) : TDialog(parent) {
  setObjectName(QStringLiteral("Outline_Selection_Dialog"));
  setWindowTitle(message(foundation::Msg_Select_Section_218()));
  display::Set_Control_Help_Context(this, OUTLINE_DIALOG_HELP_CONTEXT);
  RW_Panel = new QWidget(this);
  RW_Panel->setObjectName(QStringLiteral("RW_Panel"));
  Label1 = new QLabel(message(foundation::Msg_Reference_Work_415()), RW_Panel);
  Reference_Works = new QComboBox(RW_Panel);
  Reference_Works->setObjectName(QStringLiteral("Reference_Works"));
  Reference_Works->setEditable(false);
  auto* row = new QHBoxLayout(RW_Panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(Label1);
  row->addWidget(Reference_Works, 1);
  Outline_Panel = new QWidget(this);
  Outline_Panel->setObjectName(QStringLiteral("Outline_Panel"));
  Outline = new TVLDR_Outline(Outline_Panel);
  Outline->setObjectName(QStringLiteral("Outline"));
  Outline->Notify_Enabled = false;
  display::Set_Control_Help_Context(Outline, OUTLINE_TREE_HELP_CONTEXT);
  // OK_Button is created further down; the handler reads the member only when a double click
  // comes, and it is set by then.
  Outline->On_Dbl_Click = [this] { OK_Button->click(); };
  auto* fill = new QVBoxLayout(Outline_Panel);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(Outline);
  // Kept before any work's font is applied, so that work_changed can return to it.
  tree_font_ = Outline->font();
  OK_Button = new QPushButton(message(foundation::Msg_OK_145()), this);
  OK_Button->setObjectName(QStringLiteral("OK_Button"));
  OK_Button->setDefault(true);
  Cancel_Button = new QPushButton(message(foundation::Msg_Cancel_128()), this);
  Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
  Help_Button = new QPushButton(message(foundation::Msg_Help_138()), this);
  Help_Button->setObjectName(QStringLiteral("Help_Button"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OK_Button);
  buttons->addWidget(Cancel_Button);
  buttons->addWidget(Help_Button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RW_Panel);
  layout->addWidget(Outline_Panel, 1);
  layout->addLayout(buttons);
  connect(OK_Button, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(Cancel_Button, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(Help_Button, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(OUTLINE_DIALOG_HELP_CONTEXT, false); });
  connect(Reference_Works, &QComboBox::currentIndexChanged, this, [this] { work_changed(); });
  resize(360, 380);
}

TOutline_Selection_Dialog::~TOutline_Selection_Dialog() {
  // The tree lets go of its iterator first, as that walks the outline whose count is given up
  // next.
  Outline->Set_Iterator(nullptr);
  if (outline_) outline_->Detach();
}

void TOutline_Selection_Dialog::Set_Book_Outline(display::TBook_Outline* outline, int32_t work) {
  // Attached before the old outline is detached further down: if both are the same one, its count
  // never drops to zero in between. A null outline still gets an iterator, one with no outline to
  // walk.
  if (outline) outline->Attach();
  auto* iterator = new display::TBook_Outline_Iterator();
  if (outline) iterator->Set_Outline(outline, 0);  // the root: its children are the top entries
  Outline->Set_Reference_Work(work);
  Outline->Set_Iterator(iterator);
  if (outline_) outline_->Detach();
  outline_ = outline;
  const int32_t top = Outline->topLevelItemCount();
  QTreeWidgetItem* first = top > 0 ? Outline->topLevelItem(0) : nullptr;
  // A single top entry, or one followed only by an entry with an empty caption, is opened at once,
  // so the user does not have to open it to see any sections.
  const bool lone = top == 1 || (top == 2 && Outline->topLevelItem(1)->text(0).isEmpty());
  if (first && lone && first->childCount() > 0) first->setExpanded(true);
}

void TOutline_Selection_Dialog::Select_Reference_Work(int32_t work) {
  const QString name = message(app_core::Reference_Work_Name(work));
  int32_t line = Reference_Works->findText(name, Qt::MatchExactly);
  // Adding a line or changing the current one would run work_changed through the signal. With
  // signals blocked it runs once, from the call below, and that also covers a work whose line was
  // already current.
  const QSignalBlocker quiet(Reference_Works);
  // A work missing from the list is added to it, so there is always a line to select.
  if (line < 0) {
    Reference_Works->addItem(name);
    line = Reference_Works->count() - 1;
  }
  Reference_Works->setCurrentIndex(line);
  work_changed();
}

void TOutline_Selection_Dialog::work_changed() {
  const int32_t work = Chosen_Work();
  // With no work chosen, or an index outside the list, info is null: the tree is then emptied of
  // sections and gets its first font back.
  app_core::TReference_Work_Info* info =
      work >= 0 && work < app_core::Reference_Work_List().Count() ? app_core::Reference_Work_List().Get_Item(work) : nullptr;
  display::TBook_Outline* outline =
      info && info->Has_Engine_Work() ? display::TBook_Outline::Of_Work(info->Engine_Index()) : nullptr;
  // The work's own book font at the tree's present size; the tree's first font for a work
  // without one.
  QFont font = tree_font_;
  if (info)
    if (const std::unique_ptr<foundation::TXFont> book_font = info->Kind_Font(foundation::DK_Book)) {
      const QFont now = Outline->font();
      font = book_font->Font().description();
      // The pixel size is -1 for a font whose size was given in points; the point size is carried
      // over in that case.
      if (now.pixelSize() > 0)
        font.setPixelSize(now.pixelSize());
      else
        font.setPointSizeF(now.pointSizeF());
    }
  Outline->setFont(font);
  Set_Book_Outline(outline, work);
}

int32_t TOutline_Selection_Dialog::Chosen_Work() const {
  if (Reference_Works->currentIndex() < 0) return -1;
  // The list keeps only names, so the work is looked up again by the name on show.
  return app_core::Find_Reference_Work(platform::ui::stored_text(Reference_Works->currentText()));
}

bool TOutline_Selection_Dialog::Chosen_Section(int32_t& section, std::string& title) const {
  QTreeWidgetItem* node = Outline->currentItem();
  // With no current entry the first top entry counts as chosen. An empty tree gives false and
  // leaves both results untouched.
  if (!node && Outline->topLevelItemCount() > 0) node = Outline->topLevelItem(0);
  auto* iterator = node ? dynamic_cast<display::TBook_Outline_Iterator*>(TVLDR_Outline::Node_Iterator(node)) : nullptr;
  if (!iterator) return false;
  section = iterator->Node();
  title = platform::ui::stored_text(node->text(0));
  return true;
}

void TOutline_Selection_Dialog::Select_Section(int32_t section) {
  // Stays empty when there is no outline, the key is not valid or no path is found; the first top
  // entry is then selected instead.
  std::vector<uint32_t> indexes;
  if (outline_ && outline_->Is_Valid(section)) {
    Tuint_array_api_base* path = app_core::Get_Engine().uint_array1(0, 8);
    // The indexes are copied out because the engine's array is destroyed right after; Find_Node
    // works on the copy.
    if (path && outline_->Get_Index_Path(section, path))
      for (uint32_t i = 0; i < path->get_count(); ++i) indexes.push_back(path->get_element(i));
    app_core::Destroy_Engine_Object(path);
  }
  QTreeWidgetItem* node = indexes.empty() ? nullptr : Outline->Find_Node(indexes);
  if (!node && Outline->topLevelItemCount() > 0) node = Outline->topLevelItem(0);
  if (!node) return;
  Outline->setCurrentItem(node);
  Outline->scrollToItem(node);
  Outline->setFocus();
}

std::string TOutline_Selection_Dialog::Chosen_Path() const {
  QTreeWidgetItem* node = Outline->currentItem();
  // The same fallback as in Chosen_Section, so that key and path describe the same entry. The path
  // is empty if the tree is.
  if (!node && Outline->topLevelItemCount() > 0) node = Outline->topLevelItem(0);
  auto* iterator = node ? dynamic_cast<display::TBook_Outline_Iterator*>(TVLDR_Outline::Node_Iterator(node)) : nullptr;
  return iterator ? iterator->Path() : std::string();
}

void TOutline_Selection_Dialog::showEvent(QShowEvent* event) {
  TDialog::showEvent(event);
  // Select_Section may have asked for the focus before the dialog was on screen; asking again here
  // puts the keyboard in the tree when it opens.
  Outline->setFocus();
}

}  // namespace app_shell
