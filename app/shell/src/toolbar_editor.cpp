// The toolbar editor.
#include "app_shell/toolbar_editor.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <memory>

#include "app_core/help.h"
#include "app_core/open_requests.h"
#include "app_core/persistent_data_manager.h"
#include "app_core/preferences.h"
#include "app_core/program_controls.h"
#include "app_core/toolbar_groups.h"
#include "app_display/control_properties.h"
#include "app_display/frame_control.h"
#include "app_display/glyph.h"
#include "app_display/program_message_delivery.h"
#include "app_display/vldr_button.h"
#include "app_shell/speed_button.h"
#include "app_shell/tool_groups.h"
#include "app_shell/toolbar.h"
#include "app_shell/toolbar_stream.h"
#include "foundation/message_accessors.h"
#include "platform/cp1252.h"
#include "platform/ui/drawing.h"
#include "platform/ui/toolkit_text.h"
#include "platform/ui/windows.h"

namespace app_shell {

namespace {

constexpr int32_t HELP_CONTEXT = 20;
constexpr int32_t MAIN_TOOLBARS = 10;
constexpr int32_t START_PROPERTY_MODE = 0;  // VLDR_Message_Start_Main_Toolbar_Property_Mode
constexpr int32_t END_PROPERTY_MODE = 1;    // VLDR_Message_End_Main_Toolbar_Property_Mode
// Compared with the bitmap height in walk: a picture 19 pixels high is left out, one of 20 is
// listed.
constexpr int32_t MINIMUM_GLYPH_HEIGHT = 20;
constexpr uint32_t clWindow = 0x80000005u;
constexpr uint32_t clHighlight = 0x8000000Du;
constexpr uint32_t clHighlightText = 0x8000000Eu;

// Set by customising(true). On the way out it is cleared only by the editor it points to, so one
// editor closing can't wipe out another's entry.
TMain_Toolbar_Property_Dialog* shown_editor_ = nullptr;

// Works on its own copy of the text. Captions are compared only after this, so the place of the
// accelerator mark doesn't affect whether two menus count as the same.
std::string without_ampersands(std::string text) {
  std::erase(text, '&');
  return text;
}

// A menu caption as an entry shows it: no "&", cut at the first tab, a final "..." removed.
std::string entry_caption(const std::string& caption) {
  // The order of the steps matters: the dots can be at the end only once the tab and the shortcut
  // text after it are gone. "&Open...\tCtrl+O" becomes "Open...\tCtrl+O", then "Open...", then
  // "Open".
  std::string text = without_ampersands(caption);
  if (const size_t tab = text.find('\t'); tab != std::string::npos) text.resize(tab);
  if (text.size() >= 3 && text.compare(text.size() - 3, 3, "...") == 0) text.resize(text.size() - 3);
  return text;
}

// Turns a Rect into the QRect the display code takes. Entry_Delegate hands this function to its
// canvas.
void frame_control(QPainter& painter, const platform::ui::Rect& r, int32_t category, int32_t type_and_state) {
  display::Draw_Frame_Control(painter, QRect(r.left, r.top, r.width(), r.height()), category, type_and_state);
}

// Null when slot n holds no toolbar of this type, so callers test the result before using it.
TVLDR_Toolbar* main_toolbar(int32_t n) {
  return dynamic_cast<TVLDR_Toolbar*>(app_core::Command_Shell().Main_Toolbar(n));
}
TVLDR_Toolbar* local_toolbar(int32_t n) {
  return dynamic_cast<TVLDR_Toolbar*>(app_core::Command_Shell().Local_Toolbar(n));
}

// A spacing preference of 0 gives 1, so that a new spacer marker still has a size.
int32_t spacer_size() {
  const int32_t size = app_core::Preferences().Group_Spacing;
  return size == 0 ? 1 : size;
}

// Paints each row by asking the editor for the entry with the same number. This relies on the list
// rows and the editor's entries_ staying in the same order.
class Entry_Delegate final : public QStyledItemDelegate {
 public:
  explicit Entry_Delegate(TMain_Toolbar_Property_Dialog* editor) : QStyledItemDelegate(editor), editor_(editor) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    platform::ui::DeviceCanvas canvas(*painter, frame_control);
    const QRect r = option.rect;
    // QRect's right() and bottom() are the last pixels inside, while Rect takes edges just
    // outside, hence the + 1. A row at left 0 and 280 wide has right() 279 and is passed on as
    // 280.
    editor_->Draw_Entry(canvas, index.row(), {r.left(), r.top(), r.right() + 1, r.bottom() + 1},
                        (option.state & QStyle::State_Selected) != 0);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // Row_At divides by this same height, so a row drawn at another height would make presses land
    // on the wrong entry.
    return {option.rect.width(), TMain_Toolbar_Property_Dialog::ITEM_HEIGHT};
  }

 private:
  TMain_Toolbar_Property_Dialog* editor_;
};

QLabel* label(QWidget* parent, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& text) {
  auto* l = new QLabel(platform::ui::toolkit_text(text), parent);
  l->setGeometry(x, y, w, h);
  return l;
}

display::TVLDR_Button* push_button(QWidget* parent, const char* name, int32_t x, int32_t y, int32_t w,
                                   int32_t help, const std::string& caption) {
  auto* b = new display::TVLDR_Button(parent);
  b->setObjectName(name);
  b->setGeometry(x, y, w, 31);
  b->setText(platform::ui::toolkit_text(caption));
  b->Enabled_Help_Context = help;
  display::Set_Control_Help_Context(b, help);
  return b;
}

}  // namespace

// ---- The command list ----

TToolbar_Command_List::TToolbar_Command_List(TMain_Toolbar_Property_Dialog* editor, QWidget* parent)
    : QListWidget(parent), editor_(editor) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  setItemDelegate(new Entry_Delegate(editor));
}

// Gives the row under a y position in the viewport, or -1 above the first row or below the last.
// The scroll bar value is taken as a number of rows: with the bar at 3, a y in the second visible
// row gives 1 + 3 = 4. Negative y is refused first because integer division would round a small
// one to 0.
int32_t TToolbar_Command_List::Row_At(int32_t y) const {
  if (y < 0) return -1;
  const int32_t row = y / TMain_Toolbar_Property_Dialog::ITEM_HEIGHT + verticalScrollBar()->value();
  return row < count() ? row : -1;
}

// Arms a possible drag. Only a left press on a row does so; any other press disarms. The row is
// made current here because Take_Selected_Button later works from the current, selected row.
void TToolbar_Command_List::mousePressEvent(QMouseEvent* event) {
  QListWidget::mousePressEvent(event);
  armed_ = false;
  if (event->button() != Qt::LeftButton) return;
  const int32_t row = Row_At(event->position().toPoint().y());
  if (row < 0) return;
  setCurrentRow(row);
  pressed_at_ = event->position().toPoint();
  armed_ = true;
}

// While a press is armed, moves are kept from the base class, so the selection can't slide to
// another row before the drag starts.
void TToolbar_Command_List::mouseMoveEvent(QMouseEvent* event) {
  if (armed_ && (event->buttons() & Qt::LeftButton)) {
    const QPoint now = event->position().toPoint();
    // Manhattan length adds the two distances: 6 pixels across and 4 down count as 10.
    if ((now - pressed_at_).manhattanLength() >= QApplication::startDragDistance()) {
      // Disarmed before the call, so one press starts at most one drag even if more moves arrive
      // meanwhile.
      armed_ = false;
      Drag_Tool_If_Moved(this, pressed_at_, now);
    }
    return;
  }
  QListWidget::mouseMoveEvent(event);
}

// ---- The dialog ----

TMain_Toolbar_Property_Dialog::TMain_Toolbar_Property_Dialog(QWidget* parent) : TDialog(parent) {
  setObjectName(QStringLiteral("Main_Toolbar_Property_Dialog"));
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                 Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(526, 332);
  display::Set_Control_Help_Context(this, HELP_CONTEXT);
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Toolbar_Editor_228()));

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(10, 9, 508, 279);
  display::Set_Control_Help_Context(Panel1, HELP_CONTEXT);
  Category_Label = label(Panel1, 9, 9, 193, 24, foundation::Msg_Categories_510());
  Command_Label = label(Panel1, 222, 9, 278, 21, foundation::Msg_Commands_511());
  Category_ListBox = new QListWidget(Panel1);
  Category_ListBox->setObjectName(QStringLiteral("Category_ListBox"));
  Category_ListBox->setGeometry(7, 34, 197, 197);
  display::Set_Control_Help_Context(Category_ListBox, 800);
  Category_Label->setBuddy(Category_ListBox);
  Command_ListBox = new TToolbar_Command_List(this, Panel1);
  Command_ListBox->setObjectName(QStringLiteral("Command_ListBox"));
  Command_ListBox->setGeometry(220, 34, 280, 197);
  display::Set_Control_Help_Context(Command_ListBox, 801);
  Command_Label->setBuddy(Command_ListBox);
  Instruction_Label1 = label(Panel1, 12, 234, 480, 44, foundation::Msg_To_Add_Command_Buttons_Drag_509());
  Instruction_Label1->setWordWrap(true);

  Toolbar_Reset_Button = push_button(this, "Toolbar_Reset_Button", 7, 295, 93, 802, foundation::Msg_Reset_150());
  Toolbar_Close_Button = push_button(this, "Toolbar_Close_Button", 321, 295, 93, 803, foundation::Msg_Close_130());
  Toolbar_Help_Button = push_button(this, "Toolbar_Help_Button", 422, 295, 92, 804, foundation::Msg_Help_138());
  Give_Help_Glyph(Toolbar_Help_Button);
  connect(Toolbar_Reset_Button, &QPushButton::clicked, this, [this] { Reset_Click(); });
  connect(Toolbar_Close_Button, &QPushButton::clicked, this, [this] { Close_Click(); });
  connect(Toolbar_Help_Button, &QPushButton::clicked, this, [this] { Help_Click(); });

  // The form, the panel and both lists take a button dragged off a toolbar.
  setAcceptDrops(true);
  // Item views receive drag events on their viewport, so the filter goes there and not on the list
  // itself. Drags over these three come to eventFilter, those over the bare form to the dialog's
  // own drag handlers.
  for (QWidget* target : {Panel1, Category_ListBox->viewport(), Command_ListBox->viewport()}) {
    target->setAcceptDrops(true);
    target->installEventFilter(this);
  }

  // The order matters: the categories are filled, then the signal is connected, then row 0 is
  // chosen. That choice fires the signal, which fills the command list for the first time. A row
  // of -1 means no current category and is ignored.
  fill_categories();
  connect(Category_ListBox, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) Category_Click(row);
  });
  if (Category_ListBox->count() > 0) Category_ListBox->setCurrentRow(0);
}

// An editor destroyed while still shown must first take the toolbars out of customising mode. The
// entries' bitmaps are plain handles and have to be freed by hand.
TMain_Toolbar_Property_Dialog::~TMain_Toolbar_Property_Dialog() {
  if (customising_) customising(false);
  clear_entries();
}

TMain_Toolbar_Property_Dialog* TMain_Toolbar_Property_Dialog::Shown_Editor() { return shown_editor_; }

// Makes one row per distinct menu caption and keeps category_menus_ in step, so row i belongs to
// category_menus_[i]. The final row for other operations has no element there, which is why
// Category_Click treats the last row apart. Without a menu bar it is the only row.
void TMain_Toolbar_Property_Dialog::fill_categories() {
  Category_ListBox->clear();
  category_menus_.clear();
  std::vector<std::string> captions;
  if (QMenuBar* bar = app_core::Command_Shell().Main_Menu()) {
    const QList<QAction*> items = bar->actions();
    // Starts at 1, so the first menu of the bar is left out. A bar of A, B, C, B gives the rows B
    // and C, with both B menus held under the first row.
    for (qsizetype i = 1; i < items.size(); ++i) {
      const std::string caption = without_ampersands(platform::ui::stored_text(items[i]->text()));
      // A menu of a caption already listed joins that category.
      const auto same = std::find(captions.begin(), captions.end(), caption);
      if (same != captions.end()) {
        category_menus_[size_t(same - captions.begin())].emplace_back(items[i]);
        continue;
      }
      captions.push_back(caption);
      category_menus_.push_back({items[i]});
      Category_ListBox->addItem(platform::ui::toolkit_text(caption));
    }
  }
  Category_ListBox->addItem(platform::ui::toolkit_text(foundation::Msg_Other_Operations_401()));
}

// Compares by identity. A held button that has since been destroyed reads as null and so doesn't
// match a live one.
bool TMain_Toolbar_Property_Dialog::listed(const TVLDR_Speed_Button* button) const {
  for (const QPointer<TVLDR_Speed_Button>& held : command_buttons_)
    if (held.data() == button) return true;
  return false;
}

// Frees the bitmaps, which the entries own, and empties entries, button pointers and rows together
// so that their indexes can't drift apart. The buttons themselves are not deleted.
void TMain_Toolbar_Property_Dialog::clear_entries() {
  for (Entry& entry : entries_)
    if (entry.Picture != nullptr) platform::ui::delete_object(entry.Picture);
  entries_.clear();
  command_buttons_.clear();
  if (Command_ListBox != nullptr) Command_ListBox->clear();
}

// Takes over the picture, which is freed with the entry. For anything but the spacer the caller
// must add the button to command_buttons_ straight afterwards, so that both vectors use the same
// index.
void TMain_Toolbar_Property_Dialog::add_entry(const std::string& text, platform::ui::GdiHandle picture,
                                              int32_t num_glyphs) {
  // Draw_Entry divides by the glyph count, so zero or less is stored as 1.
  entries_.push_back({text, picture, num_glyphs > 0 ? num_glyphs : 1});
  auto* item = new QListWidgetItem(platform::ui::toolkit_text(text));
  item->setSizeHint(QSize(Command_ListBox->width(), ITEM_HEIGHT));
  Command_ListBox->addItem(item);
}

// Goes through a menu depth first: the commands of a submenu are listed before the item that opens
// it. An item gets an entry only if a button with its command is in the pool, has a glyph, isn't
// listed yet and passes the tests on size and work.
void TMain_Toolbar_Property_Dialog::walk(QAction* menu_item, const std::string& prefix, bool reference_works) {
  app_core::TProgram_Menu_Item* m = app_core::As_Menu_Item(menu_item);
  if (m == nullptr) return;
  QWidget* pool = Button_Pool();
  for (app_core::TProgram_Menu_Item* c : app_core::Sub_Items(*m)) {
    const std::string caption = platform::ui::stored_text(c->Action()->text());
    // Only the nearest parent caption is passed down, not the whole path. Under "&Reports", an
    // item "&Daily...\tF5" is shown as "Reports Daily". Items directly in the top menu get no
    // prefix.
    if (!app_core::Sub_Items(*c).empty()) walk(c->Action(), caption, reference_works);
    TVLDR_Speed_Button* button = nullptr;
    // Only direct children of the pool are searched and the first match is taken, so a button now
    // sitting on a toolbar is not offered again.
    if (pool != nullptr)
      for (QObject* child : pool->children()) {
        auto* candidate = dynamic_cast<TVLDR_Speed_Button*>(child);
        if (candidate != nullptr && candidate->Command == c->Command) {
          button = candidate;
          break;
        }
      }
    // A button already listed (under a menu of the same category) is listed once.
    if (button == nullptr || button->Glyph_Object() == nullptr || listed(button)) continue;
    // From here the bitmap is ours: each way out must either delete it or pass it to add_entry.
    platform::ui::GdiHandle picture = button->Glyph_Object()->Get_Bitmap();
    if (platform::ui::bitmap_size(picture).cy < MINIMUM_GLYPH_HEIGHT) {
      platform::ui::delete_object(picture);
      continue;
    }
    // Command numbers 7, 507, 1007 and so on need one more test. In the reference works menu such
    // a button is listed only if its request names a work; in other menus only if it has no
    // request or the request's Work is -1.
    if (c->Command.Number % 500 == 7) {
      const app_core::TOpen_Request* request = button->Parameters();
      const bool names_work = request != nullptr && request->Work != -1;
      if (names_work != reference_works) {
        platform::ui::delete_object(picture);
        continue;
      }
    }
    add_entry(entry_caption(prefix.empty() ? caption : prefix + " " + caption), picture, button->NumGlyphs());
    command_buttons_.emplace_back(button);
  }
}

// Rebuilds the command list from nothing, so it also serves as a refresh when called with
// category_ after a drop or a reset. The spacer is always added last and has no button: with three
// commands there are four entries and three button pointers. Draw_Entry and Take_Selected_Button
// know the spacer by that last place.
void TMain_Toolbar_Property_Dialog::Category_Click(int32_t index) {
  clear_entries();
  category_ = index;
  const int32_t last = Category_ListBox->count() - 1;
  // The last category takes its commands from the pool's buttons marked Unlinked instead of from a
  // menu. They are named by their hint, skip the height test and may have no picture.
  if (index == last) {
    if (QWidget* pool = Button_Pool())
      for (QObject* child : pool->children()) {
        auto* button = dynamic_cast<TVLDR_Speed_Button*>(child);
        if (button == nullptr || !button->Unlinked) continue;
        add_entry(button->Enabled_Hint, button->Glyph_Object() ? button->Glyph_Object()->Get_Bitmap() : nullptr,
                  button->NumGlyphs());
        command_buttons_.emplace_back(button);
      }
  } else if (index >= 0 && index < last && size_t(index) < category_menus_.size()) {
    for (const QPointer<QAction>& menu : category_menus_[size_t(index)]) {
      if (menu.isNull()) continue;
      // Worked out for each menu, because one category can hold several.
      const bool reference_works =
          without_ampersands(platform::ui::stored_text(menu->text())) == without_ampersands(foundation::Msg_Reference_Works_887());
      walk(menu, "", reference_works);
    }
  }
  // A bitmap takes a plain colour: the button face colour as the system has it now.
  add_entry("(spacer)",
            platform::ui::create_bitmap(8, 8, platform::ui::colour_value(platform::ui::to_qcolor(platform::ui::clBtnFace))),
            1);
  // Leaves no row selected, so Take_Selected_Button returns null until the user presses on one.
  Command_ListBox->clearSelection();
  Command_ListBox->setCurrentRow(-1);
}

std::vector<std::string> TMain_Toolbar_Property_Dialog::Entry_Texts() const {
  std::vector<std::string> texts;
  for (const Entry& entry : entries_) texts.push_back(entry.Text);
  return texts;
}

// Draws the whole glyph strip and then paints over all but its first glyph, so the order of the
// calls must stay. Rows outside entries_ are ignored.
void TMain_Toolbar_Property_Dialog::Draw_Entry(platform::ui::Canvas& canvas, int32_t index,
                                               const platform::ui::Rect& r, bool selected) {
  if (index < 0 || index >= int32_t(entries_.size())) return;
  const Entry& entry = entries_[size_t(index)];
  const platform::ui::Size picture = platform::ui::bitmap_size(entry.Picture);
  if (entry.Picture != nullptr)
    canvas.draw_bitmap(entry.Picture, {0, 0, picture.cx, picture.cy},
                       {r.left, r.top + 2, r.left + picture.cx, r.top + 2 + picture.cy});
  const bool spacer = index == int32_t(entries_.size()) - 1;
  // A picture 80 wide with 4 glyphs in a row at left 0 gives a start of 20. The background fill
  // from 21 on then hides the other three glyphs and forms the base for the text.
  const int32_t start = spacer ? r.left + 8 : r.left + picture.cx / entry.Num_Glyphs;
  const int32_t y = picture.cy + r.top + 2;
  // These two lines edge the glyph below and on its right.
  canvas.line({0, y}, {start, y}, platform::ui::clBlack);
  canvas.line({start, y}, {start, r.top + 1}, platform::ui::clBlack);
  canvas.fill_rect({start + 1, r.top, r.right, r.bottom}, selected ? clHighlight : clWindow);
  // The height of "W" centres every caption alike, whichever letters it has: in a row 30 high with
  // text 16 high, it starts 7 pixels down.
  const int32_t text_height = canvas.text_extent("W").cy;
  canvas.text_out(start + 3, r.top + (r.bottom - r.top - text_height) / 2, entry.Text,
                  selected ? clHighlightText : platform::ui::clWindowText);
}

// Hands the dragged tool to the caller. The spacer row stays and yields a new marker without a
// parent each time, so spacers never run out. A command row is removed, as its button can be in
// only one place.
QWidget* TMain_Toolbar_Property_Dialog::Take_Selected_Button() {
  const int32_t row = Command_ListBox->currentRow();
  // The current row alone isn't enough: a row can be current without being selected.
  if (row < 0 || row >= int32_t(entries_.size()) || !Command_ListBox->item(row)->isSelected()) return nullptr;
  if (row == int32_t(entries_.size()) - 1) {
    auto* marker = new TSpacer_Button(nullptr);
    marker->resize(spacer_size(), spacer_size());
    return marker;
  }
  // The row is also the index here, since the spacer, the one entry without a button, was dealt
  // with above.
  QPointer<TVLDR_Speed_Button> button = command_buttons_[size_t(row)];
  command_buttons_.erase(command_buttons_.begin() + row);
  // The bitmap must go before its entry, or the handle would be lost. Entry, button pointer and
  // row are all removed so that later rows still match.
  if (entries_[size_t(row)].Picture != nullptr) platform::ui::delete_object(entries_[size_t(row)].Picture);
  entries_.erase(entries_.begin() + row);
  // takeItem gives up ownership of the item, so it is deleted here.
  delete Command_ListBox->takeItem(row);
  Command_ListBox->clearSelection();
  Command_ListBox->setCurrentRow(-1);
  // Null if the button was destroyed after it was listed.
  return button.data();
}

// Only toolbar buttons and spacer markers are taken. A null source, as when no tool is being
// dragged, is refused.
bool TMain_Toolbar_Property_Dialog::Accepts_Drag(QWidget* source) const {
  return source != nullptr &&
         (dynamic_cast<TVLDR_Speed_Button*>(source) != nullptr || dynamic_cast<TSpacer_Button*>(source) != nullptr);
}

// Reports the change to the toolbar the tool sits on, if its parent is one, and only then rebuilds
// the list, so that the list reflects the result. With any other parent just the rebuild takes
// place.
bool TMain_Toolbar_Property_Dialog::Drop_On_Form(QWidget* source) {
  if (!Accepts_Drag(source)) return false;
  if (auto* toolbar = dynamic_cast<TVLDR_Toolbar*>(source->parentWidget())) Toolbar_Button_Changed(toolbar, source);
  Category_Click(category_);
  return true;
}

// Empties the main toolbars, hides all but number 0 and has the standard groups built again. The
// emptying comes first, because it puts the buttons back where the grouping can place them.
void TMain_Toolbar_Property_Dialog::Reset_Click() {
  for (int32_t n = 0; n < MAIN_TOOLBARS; ++n) {
    TVLDR_Toolbar* toolbar = main_toolbar(n);
    if (toolbar == nullptr) continue;
    toolbar->Clear();
    if (n > 0) {
      toolbar->Set_Visible_Flag(false);
      toolbar->hide();
    }
  }
  // The spacer markers the emptied toolbars handed to the pool are of no use there.
  if (QWidget* pool = Button_Pool()) {
    // A copy of the child list, and deleteLater leaves the deletion until after the loop.
    const QObjectList children = pool->children();
    for (QObject* child : children)
      if (auto* marker = dynamic_cast<TSpacer_Button*>(child)) marker->deleteLater();
  }
  app_core::Group_Main_Toolbar_Buttons();
  if (customising_)
    for (int32_t n = 0; n < MAIN_TOOLBARS; ++n)
      if (TVLDR_Toolbar* toolbar = main_toolbar(n)) {
        // Switched off and on so that the mode change runs again now that the toolbar has new
        // contents.
        toolbar->Set_Customising(false);
        toolbar->Set_Customising(true);
      }
  // The reset has moved buttons in and out of the pool, so the entries shown are out of date.
  Category_Click(category_);
}

// Closes first, then saves the toolbars through Data if it is set, or else through a manager that
// exists just for this save.
void TMain_Toolbar_Property_Dialog::Close_Click() {
  done(mrOk);
  if (Data != nullptr) {
    Save_Main_Toolbars(*Data);
  } else {
    app_core::TPersistent_Data_Manager data;
    Save_Main_Toolbars(data);
  }
}

void TMain_Toolbar_Property_Dialog::Help_Click() { app_core::Show_Help_Context(HELP_CONTEXT, false); }

// Ties customising mode to visibility: it starts after the dialog appears and ends before it goes.
// The customising_ tests matter, because a second start would save the already disabled popup menu
// policy as the one to restore.
void TMain_Toolbar_Property_Dialog::setVisible(bool visible) {
  if (visible) {
    TDialog::setVisible(true);
    if (!customising_) customising(true);
  } else {
    if (customising_) customising(false);
    TDialog::setVisible(false);
  }
}

void TMain_Toolbar_Property_Dialog::customising(bool on) {
  customising_ = on;
  // Done before the test for the command shell, so this state is put right even when the main
  // window is gone.
  shown_editor_ = on ? this : (shown_editor_ == this ? nullptr : shown_editor_);
  Set_Toolbar_Customising(on);
  // The main window's frame may be gone already when an editor still shown is destroyed with it.
  if (!app_core::Has_Command_Shell()) return;
  if (QWidget* pool = Button_Pool()) {
    // Loops over a copy, as a control's answer to the message might change the pool's children.
    const QObjectList children = pool->children();
    for (QObject* child : children)
      if (auto* control = qobject_cast<QWidget*>(child))
        display::Perform_Program_Message(control, on ? START_PROPERTY_MODE : END_PROPERTY_MODE, 0, 0);
  }
  // The main window's popup menu is off while the editor is shown.
  if (QWidget* window = app_core::Command_Shell().Main_Window()) {
    if (on) {
      // The policy is kept as a number so that -1 can mean nothing is saved; only a saved one is
      // put back.
      saved_popup_menu_ = int32_t(window->contextMenuPolicy());
      window->setContextMenuPolicy(Qt::NoContextMenu);
    } else if (saved_popup_menu_ >= 0) {
      window->setContextMenuPolicy(Qt::ContextMenuPolicy(saved_popup_menu_));
      saved_popup_menu_ = -1;
    }
  }
  // Both kinds of toolbar enter customising mode, but while the editor is shown only the main ones
  // accept drops.
  for (int32_t n = 0; n < MAIN_TOOLBARS; ++n) {
    if (TVLDR_Toolbar* local = local_toolbar(n)) {
      if (on) local->Set_Accept_A_Drop(false);
      local->Set_Customising(on);
    }
    if (TVLDR_Toolbar* main = main_toolbar(n)) {
      main->Set_Accept_A_Drop(on);
      main->Set_Customising(on);
    }
  }
}

// Handles drags over the panel and the two list viewports. Returning true keeps them from the item
// views' own drag handling.
bool TMain_Toolbar_Property_Dialog::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
      if (Accepts_Drag(Dragged_Tool().data())) static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
      else static_cast<QDragMoveEvent*>(event)->ignore();
      return true;
    case QEvent::Drop: {
      QWidget* source = Dragged_Tool().data();
      // A drop that isn't one of our tools is left to the watched widget.
      if (!Accepts_Drag(source)) return false;
      // The shared pointer is emptied before the drop is carried out; source still holds the tool.
      Dragged_Tool() = nullptr;
      Drop_On_Form(source);
      static_cast<QDropEvent*>(event)->acceptProposedAction();
      return true;
    }
    default: return TDialog::eventFilter(watched, event);
  }
}

// The same test as in eventFilter, for drags over the form itself.
void TMain_Toolbar_Property_Dialog::dragEnterEvent(QDragEnterEvent* event) {
  if (Accepts_Drag(Dragged_Tool().data())) event->acceptProposedAction();
}

void TMain_Toolbar_Property_Dialog::dragMoveEvent(QDragMoveEvent* event) {
  if (Accepts_Drag(Dragged_Tool().data())) event->acceptProposedAction();
}

void TMain_Toolbar_Property_Dialog::dropEvent(QDropEvent* event) {
  QWidget* source = Dragged_Tool().data();
  if (!Accepts_Drag(source)) return;
  Dragged_Tool() = nullptr;
  if (Drop_On_Form(source)) event->acceptProposedAction();
}

// False for null as well, since the cast of a null pointer gives null.
bool Is_Toolbar_Editor_List(const QWidget* control) {
  return dynamic_cast<const TToolbar_Command_List*>(control) != nullptr;
}

// Lets drag code take a tool while knowing the list only as a QWidget. Null if it is another
// control, has no editor or has no row selected.
QWidget* Take_Toolbar_Editor_Button(QWidget* list) {
  auto* commands = dynamic_cast<TToolbar_Command_List*>(list);
  return commands != nullptr && commands->Editor() != nullptr ? commands->Editor()->Take_Selected_Button() : nullptr;
}

// Keeps one editor and shows it again on later calls. It is a child of the main window, so it may
// be destroyed along with it; the QPointer then reads null and the next call makes a new one.
TMain_Toolbar_Property_Dialog* Show_Toolbar_Editor() {
  static QPointer<TMain_Toolbar_Property_Dialog> editor;
  if (editor.isNull()) editor = new TMain_Toolbar_Property_Dialog(app_core::Command_Shell().Main_Window());
  editor->show();
  editor->raise();
  return editor.data();
}

}  // namespace app_shell
