/*
 * Lets the user edit the text types of the default-styles work in a modal dialog. The selected row
 * decides which engine object current_ holds, unresolved, so that attributes set in the type
 * itself can be told from inherited ones. Edits go straight to current_, then changed() enables
 * Apply and Undo and redraws the example from a second, resolved fetch. Update_Text_Types is
 * called with true on Apply and OK, and with false on Undo and a rejected close. One dialog
 * instance is kept between showings, and Run() reloads its lists before the dialog appears.
 */
#include "app_dialogs/style_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "example_styles.h"

#include "app_core/application_errors.h"
#include "app_core/engine_bridge.h"
#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_core/message_boxes.h"
#include "app_core/modal_watch.h"
#include "app_core/preferences.h"
#include "app_core/program_broadcasts.h"
#include "app_core/reference_work_info.h"
#include "app_core/style_types.h"
#include "app_shell/colour_controls.h"
#include "app_shell/example_display.h"
#include "engine_api/creator.h"
#include "engine_api/type_api.h"
#include "engine_render/text_type.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/utility_diagnostics.h"
#include "platform/ui/windows.h"
#include "platform/ui/toolkit_text.h"
#include "section_ids/section_ids.h"

namespace app_dialogs {

namespace {

constexpr int32_t kHelp_Style = 15, kHelp_Size_Range = 1202, kHelp_Circle = 3946, kHelp_Last_Type = 3966,
                  kHelp_Delete_Type = 3972;
constexpr uint32_t kAutomatic = Ttext_type_api::AUTOMATIC_COLOUR;
constexpr uint32_t kWindow_Colour = 0x80000005u, kWindow_Text_Colour = 0x80000008u;
// One range serves both the size list's rows and the check on typed sizes, so a size that is
// accepted also has a row. Because the list starts at 1, the row of a size is the size minus one.
constexpr int32_t kSmallest_Size = 1, kLargest_Size = 50;
constexpr const char* kExample_Text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789";

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

QString text_of(const std::string& message) { return platform::ui::toolkit_text(message); }

// The hint is looked up under the dialog's own prefix, with the text written in the code passed
// along as its default.
QString hint(const char* name, const char* default_text) {
  return text_of(app_core::Load_Hint(std::string("Style_Dialog\\") + name, default_text, std::nullopt, true));
}

// The callable lives in a function static, so it is built on first use. Returning a reference lets
// Set_Style_Dialog_Watcher replace it and Run() read the same object.
std::function<void(TStyle_Dialog&)>& watcher() {
  static std::function<void(TStyle_Dialog&)> held;
  return held;
}

// A colour panel's face: a colour sample, "Auto" (automatic, -1) or "None" (unset), the words on
// the window colour in the window-text colour.
void Show_Panel(QPushButton& panel, std::optional<uint32_t> colour) {
  QPalette palette = QApplication::palette();
  QString caption;
  // The unset case has to be tested first, because the later branches read the value inside the
  // optional.
  if (!colour)
    caption = QStringLiteral("None");
  else if (*colour == kAutomatic)
    caption = QStringLiteral("Auto");
  else
    palette.setColor(QPalette::Button, platform::ui::to_qcolor(*colour));
  panel.setText(caption);
  // An empty caption means that a real colour was given, so reading the optional is valid here.
  // The other two states need a text colour as well as a background for their word to show.
  if (caption.isEmpty()) {
    panel.setStyleSheet(QStringLiteral("background-color: %1;").arg(platform::ui::to_qcolor(*colour).name()));
  } else {
    panel.setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                            .arg(platform::ui::to_qcolor(kWindow_Colour).name(), platform::ui::to_qcolor(kWindow_Text_Colour).name()));
  }
  // pick_colour() reads these two properties back to choose its starting colour: state 0 is unset,
  // 1 is automatic and 2 is a definite colour. The stored value counts just for state 2.
  panel.setProperty("colour_state", !colour ? 0 : *colour == kAutomatic ? 1 : 2);
  panel.setProperty("colour_value", colour ? *colour : 0u);
}

// The one-line summary of a resolved type.
std::string Summary(Ttext_type_api& type) {
  const char* font = type.get_font_name();
  std::string line = std::string("Font: ") + (font ? font : "") + "; Size: " + std::to_string(type.get_point_size());
  if (type.get_bold()) line += "; Bold";
  if (type.get_italic()) line += "; Italic";
  if (type.get_strikethru()) line += "; Strikethru";
  // The script and underline numbers match the item order of Baseline_ComboBox and
  // Underline_ComboBox, where index 0 is the plain choice and adds nothing to the line.
  if (type.get_script() == 1) line += "; Subscript";
  if (type.get_script() == 2) line += "; Superscript";
  if (type.get_underline() == 1) line += "; Single Underline";
  if (type.get_underline() == 2) line += "; Double Underline";
  const uint32_t foreground = type.get_foreground(), background = type.get_background();
  line += "; Foreground Color: " + (foreground == kAutomatic ? std::string("Window Text") : foundation::utility::Colour_Name(foreground));
  line += "; Background Color: " + (background == kAutomatic ? std::string("Window") : foundation::utility::Colour_Name(background));
  return line;
}

}  // namespace

TStyle_Dialog::TStyle_Dialog(QWidget* parent) : app_shell::TDialog(parent) {
  setObjectName("Style_Dialog");
  Dialog_Style = false;
  setWindowTitle(text_of(foundation::Msg_Text_Style_Dialog_227()));
  setProperty(app_core::HELP_CONTEXT_PROPERTY, kHelp_Style);
  make_controls();
}

TStyle_Dialog::~TStyle_Dialog() = default;

// Widgets are made first and signals connected last, so filling the lists here sets off no
// handler. Qt parents own the widgets, and the members are plain pointers to them.
void TStyle_Dialog::make_controls() {
  auto* layout = new QVBoxLayout(this);
  auto* middle = new QHBoxLayout;
  Text_Types_ListBox = new QListWidget(this);
  Text_Types_ListBox->setObjectName("Text_Types_ListBox");
  Text_Types_ListBox->setMinimumWidth(150);
  Text_Types_ListBox->setMaximumWidth(220);
  middle->addWidget(Text_Types_ListBox);
  auto* right = new QVBoxLayout;
  const auto label = [this](const std::string& caption, QWidget* buddy) {
    auto* made = new QLabel(text_of(caption), this);
    made->setBuddy(buddy);
    return made;
  };

  auto* font_group = new QGroupBox(text_of(foundation::Msg_Font_317()), this);
  font_group->setObjectName("Font_GroupBox");
  auto* font_grid = new QGridLayout(font_group);
  Font_Name_ComboBox = new QComboBox(font_group);
  Font_Name_ComboBox->setObjectName("Font_Name_ComboBox");
  Size_EditBox = new QLineEdit(font_group);
  Size_EditBox->setObjectName("Size_EditBox");
  Size_EditBox->setMaximumWidth(50);
  Size_ListBox = new QListWidget(font_group);
  Size_ListBox->setObjectName("Size_ListBox");
  Size_ListBox->setMaximumSize(50, 80);
  for (int32_t size = kSmallest_Size; size <= kLargest_Size; ++size) Size_ListBox->addItem(QString::number(size));
  font_grid->addWidget(label(foundation::Msg_Name_318(), Font_Name_ComboBox), 0, 0);
  font_grid->addWidget(label(foundation::Msg_Size_320(), Size_EditBox), 0, 1);
  font_grid->addWidget(Font_Name_ComboBox, 1, 0, Qt::AlignTop);
  auto* size_column = new QVBoxLayout;
  size_column->addWidget(Size_EditBox);
  size_column->addWidget(Size_ListBox);
  font_grid->addLayout(size_column, 1, 1);
  font_grid->setColumnStretch(0, 1);
  right->addWidget(font_group);

  auto* colours = new QGridLayout;
  Foreground_Panel = new QPushButton(this);
  Background_Panel = new QPushButton(this);
  Foreground_Panel->setObjectName("FG_Place_Holder");
  Background_Panel->setObjectName("BG_Place_Holder");
  Foreground_Panel->setToolTip(hint("Foreground", "Set the foreground color of the text"));
  Background_Panel->setToolTip(hint("Background", "Set the background color of the text"));
  colours->addWidget(label(foundation::Msg_Foreground_Color_331(), Foreground_Panel), 0, 0);
  colours->addWidget(Foreground_Panel, 0, 1);
  colours->addWidget(label(foundation::Msg_Background_Color_501(), Background_Panel), 0, 2);
  colours->addWidget(Background_Panel, 0, 3);
  Based_On_ComboBox = new QComboBox(this);
  Based_On_ComboBox->setObjectName("Based_On_ComboBox");
  colours->addWidget(label(foundation::Msg_Based_On_502(), Based_On_ComboBox), 1, 0);
  colours->addWidget(Based_On_ComboBox, 1, 1, 1, 3);
  right->addLayout(colours);

  auto* attributes = new QGroupBox(text_of(foundation::Msg_Attributes_84()), this);
  attributes->setObjectName("GroupBox1");
  auto* attribute_grid = new QGridLayout(attributes);
  Style_Italic = new QCheckBox(text_of(foundation::Msg_Italic_325()), attributes);
  Style_Bold = new QCheckBox(text_of(foundation::Msg_Bold_326()), attributes);
  Style_Strikethru = new QCheckBox(text_of(foundation::Msg_Strikethru_327()), attributes);
  Style_Italic->setObjectName("Style_Italic");
  Style_Bold->setObjectName("Style_Bold");
  Style_Strikethru->setObjectName("Style_Strikethru");
  Underline_ComboBox = new QComboBox(attributes);
  Underline_ComboBox->setObjectName("Underline_ComboBox");
  // The item order is part of the engine contract: the chosen index is passed unchanged to
  // set_underline(), and show_type() uses get_underline() as the index. Reordering the items would
  // change what gets stored.
  for (const std::string& item : {foundation::Msg_None_518(), foundation::Msg_Single_519(), foundation::Msg_Double_517()})
    Underline_ComboBox->addItem(text_of(item));
  Baseline_ComboBox = new QComboBox(attributes);
  Baseline_ComboBox->setObjectName("Baseline_ComboBox");
  // As with underline, the index itself is the stored script value: 0 normal, 1 subscript, 2
  // superscript.
  for (const std::string& item : {foundation::Msg_Normal_90(), foundation::Msg_Subscript_91(), foundation::Msg_Superscript_92()})
    Baseline_ComboBox->addItem(text_of(item));
  attribute_grid->addWidget(Style_Bold, 0, 0);
  attribute_grid->addWidget(Style_Italic, 1, 0);
  attribute_grid->addWidget(Style_Strikethru, 2, 0);
  attribute_grid->addWidget(label(foundation::Msg_Underline_504(), Underline_ComboBox), 0, 1);
  attribute_grid->addWidget(Underline_ComboBox, 0, 2);
  attribute_grid->addWidget(label(foundation::Msg_Baseline_503(), Baseline_ComboBox), 1, 1);
  attribute_grid->addWidget(Baseline_ComboBox, 1, 2);
  right->addWidget(attributes);

  right->addWidget(new QLabel(text_of(foundation::Msg_Example_291()), this));
  Example = new app_shell::TExample_Display(this);
  Example->setObjectName("Example_Panel");
  Example->setMinimumSize(420, 60);
  right->addWidget(Example, 1);
  Full_Attributes_Label = new QLabel(this);
  Full_Attributes_Label->setObjectName("Full_Attributes_Label");
  Full_Attributes_Label->setWordWrap(true);
  right->addWidget(Full_Attributes_Label);
  middle->addLayout(right, 1);
  layout->addLayout(middle, 1);

  auto* buttons = new QHBoxLayout;
  const auto button = [this, buttons](const char* name, const QString& caption, const QString& tip) {
    auto* made = new QPushButton(caption, this);
    made->setObjectName(name);
    if (!tip.isEmpty()) made->setToolTip(tip);
    buttons->addWidget(made);
    return made;
  };
  Apply_Button = button("Apply_Button", QStringLiteral("&Apply"), hint("Apply_Button", "Save current changes"));
  Undo_Button = button("Undo_Button", QStringLiteral("U&ndo"), hint("Undo_Button", "Undo Changes"));
  Copy_Button = button("Copy_Button", QStringLiteral("Co&py"), hint("Copy_Button", "Copy this Text Type"));
  Paste_Button = button("Paste_Button", QStringLiteral("Pas&te"), hint("Paste_Button", "Paste to this Text Type"));
  New_Text_Type_Button = button("New_Text_Type_Button", QStringLiteral("Ne&w..."), hint("New_Text_Type_Button", "New Text Type"));
  Delete_Type_Button = button("Delete_Type_Button", QStringLiteral("Delete"), hint("Delete_Button", "Delete this Text Type"));
  // The form keeps Delete hidden.
  Delete_Type_Button->hide();
  buttons->addStretch();
  Style_OK_Button = button("Style_OK_Button", text_of(foundation::Msg_OK_145()), QString());
  Style_Cancel_Button = button("Style_Cancel_Button", text_of(foundation::Msg_Cancel_128()), QString());
  Style_Help_Button = button("Style_Help_Button", text_of(foundation::Msg_Help_138()), QString());
  Style_OK_Button->setDefault(true);
  // There is nothing to paste until Copy has recorded a row.
  Paste_Button->setEnabled(false);
  layout->addLayout(buttons);

  // This signal also fires when code moves the current row, so methods that rebuild or shrink the
  // list block it and call select_type() once themselves.
  QObject::connect(Text_Types_ListBox, &QListWidget::currentRowChanged, this, [this] { select_type(); });
  // The activated signal comes from a user's choice and not from setCurrentIndex(), so show_type()
  // can fill the list without writing back to the type. The index -1 arrives from eventFilter()
  // when a key clears the choice, and resets the attribute.
  QObject::connect(Font_Name_ComboBox, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (!current_) return;
    if (index < 0) {
      current_->font_reset();
    } else {
      const std::string name = platform::ui::stored_text(Font_Name_ComboBox->itemText(index));
      current_->set_font_name(name.c_str());
    }
    changed();
  });
  // textEdited fires for typing but not for setText(), so putting a size into the field from code
  // does not run the check again.
  QObject::connect(Size_EditBox, &QLineEdit::textEdited, this, [this] { size_typed(size_before_); });
  // setText() sends no textEdited signal, so the list's click has to call size_typed() itself to
  // get the same check and storage as typing.
  QObject::connect(Size_ListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    Size_EditBox->setText(item->text());
    size_typed(size_before_);
  });
  for (QCheckBox* box : {Style_Bold, Style_Italic, Style_Strikethru}) {
    // The third state stands for "not set in this type". Qt steps a tristate box from unchecked to
    // grayed to checked and back to unchecked.
    box->setTristate(true);
    box->installEventFilter(this);
    QObject::connect(box, &QCheckBox::clicked, this, [this, box] { style_clicked(box); });
  }
  QObject::connect(Underline_ComboBox, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (!current_) return;
    index < 0 ? current_->underline_reset() : current_->set_underline(uint32_t(index));
    changed();
  });
  QObject::connect(Baseline_ComboBox, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (!current_) return;
    index < 0 ? current_->script_reset() : current_->set_script(uint32_t(index));
    changed();
  });
  for (QComboBox* list : {Font_Name_ComboBox, Underline_ComboBox, Baseline_ComboBox}) list->installEventFilter(this);
  QObject::connect(Based_On_ComboBox, qOverload<int>(&QComboBox::activated), this, [this](int index) { based_on_chosen(index); });
  QObject::connect(Foreground_Panel, &QPushButton::clicked, this, [this] { pick_colour(true); });
  QObject::connect(Background_Panel, &QPushButton::clicked, this, [this] { pick_colour(false); });
  QObject::connect(Copy_Button, &QPushButton::clicked, this, [this] {
    copied_row_ = Text_Types_ListBox->currentRow();
    Paste_Button->setEnabled(copied_row_ >= 0);
  });
  QObject::connect(Paste_Button, &QPushButton::clicked, this, [this] { paste(); });
  QObject::connect(New_Text_Type_Button, &QPushButton::clicked, this, [this] { new_type(); });
  QObject::connect(Delete_Type_Button, &QPushButton::clicked, this, [this] { delete_type(); });
  QObject::connect(Apply_Button, &QPushButton::clicked, this, [this] {
    // The changes are committed before the broadcast, so that whatever reloads in answer to it
    // finds the new values.
    Update_Text_Types(true);
    Log("Text style dialog: applied");
    app_core::Broadcast_Reload_All();
    Apply_Button->setEnabled(false);
    Undo_Button->setEnabled(false);
  });
  QObject::connect(Undo_Button, &QPushButton::clicked, this, [this] {
    Apply_Button->setEnabled(false);
    Update_Text_Types(false);
    // The type is fetched again after the edits are dropped, so current_ and the controls stop
    // showing the discarded values.
    select_type();
    Undo_Button->setEnabled(false);
  });
  QObject::connect(Style_OK_Button, &QPushButton::clicked, this, [this] {
    // The commit comes before accept(), because accept() leads to done(), which releases current_.
    Update_Text_Types(true);
    accept();
  });
  QObject::connect(Style_Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
  QObject::connect(Style_Help_Button, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(kHelp_Style, false); });
  // The form sees every key first: Alt+F and Alt+G open the colour popups from any control.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

// Returning true swallows the key, so the focused control does not act on it as well. Events not
// handled here go on to the base class.
bool TStyle_Dialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    // Only a click of the left button without Shift changes a style box's attribute.
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The filter runs before the box handles the release and emits clicked, so style_clicked()
    // finds the answer waiting in this property.
    watched->setProperty("mouse_click", mouse->button() == Qt::LeftButton && !(mouse->modifiers() & Qt::ShiftModifier));
  } else if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys from the numeric pad, arrows among them, can carry the keypad modifier. Without masking
    // it out they would fail the comparisons below.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::AltModifier && (key->key() == Qt::Key_F || key->key() == Qt::Key_G)) {
      pick_colour(key->key() == Qt::Key_F);
      return true;
    }
    if (modifiers == Qt::NoModifier && key->key() == Qt::Key_Down && (watched == Foreground_Panel || watched == Background_Panel)) {
      pick_colour(watched == Foreground_Panel);
      return true;
    }
    if (modifiers == Qt::NoModifier && watched == Size_EditBox && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
      size_stepped(key->key() == Qt::Key_Down);
      return true;
    }
    auto* list = qobject_cast<QComboBox*>(watched);
    if (list && (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Space || key->key() == Qt::Key_Delete)) {
      // These keys empty the list's choice: the attribute is no longer set in this type.
      list->setCurrentIndex(-1);
      // setCurrentIndex() does not emit activated, so the signal is sent by hand. The connected
      // handlers take -1 as the order to reset their attribute, and for the based-on list as the
      // order to clear it.
      Q_EMIT list->activated(-1);
      return true;
    }
  }
  return app_shell::TDialog::eventFilter(watched, event);
}

// A negative row, or one without an item, gives an empty name, which callers treat as no type. The
// list holds display names, while the engine is asked by internal name, hence the conversion.
std::string TStyle_Dialog::internal_name(int32_t row) const {
  QListWidgetItem* item = row >= 0 ? Text_Types_ListBox->item(row) : nullptr;
  return item ? app_core::Text_Type_Internal_Name(platform::ui::stored_text(item->text())) : std::string();
}

std::string TStyle_Dialog::Current_Type() const { return internal_name(Text_Types_ListBox->currentRow()); }

// The fixed-string match ignores case. Moving the current item raises currentRowChanged, so
// select_type() follows without a call here. If no row matches, the selection stays as it was and
// the result is false.
bool TStyle_Dialog::Select_Display_Name(const std::string& display_name) {
  const QList<QListWidgetItem*> found = Text_Types_ListBox->findItems(text_of(display_name), Qt::MatchFixedString);
  if (found.isEmpty()) return false;
  Text_Types_ListBox->setCurrentItem(found.first());
  return true;
}

// Refills the font and type lists, keeping the selected type by its text, since its row may have
// moved. Without a usable work the type lists stay empty and the controls show no type.
void TStyle_Dialog::Load_Lists() {
  {
    const QSignalBlocker quiet(Font_Name_ComboBox);
    Font_Name_ComboBox->clear();
    QStringList families = QFontDatabase::families();
    families.removeDuplicates();
    families.sort(Qt::CaseInsensitive);
    Font_Name_ComboBox->addItems(families);
  }
  QString chosen;
  if (QListWidgetItem* item = Text_Types_ListBox->currentItem()) chosen = item->text();
  {
    // Clearing, filling and selecting would each move the current row and fetch types in passing.
    // With the signal blocked, the single select_type() at the end does the work once, after
    // engine_work_ and both lists are ready.
    const QSignalBlocker quiet(Text_Types_ListBox);
    Text_Types_ListBox->clear();
    Based_On_ComboBox->clear();
    engine_work_ = Default_Styles_Engine_Work();
    app_core::TReference_Work_Info* work = Default_Styles_Work();
    QStringList names;
    if (work && engine_work_ >= 0)
      for (const std::string& name : work->Name_Table(SECTION_TEXT_TYPE_NAMES))
        names << text_of(app_core::Text_Type_Display_Name(name));
    // Both lists take their items from this one set of display names, with repeats dropped first,
    // so that a lookup by text finds a single row.
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    Text_Types_ListBox->addItems(names);
    Based_On_ComboBox->addItems(names);
    // The first row is the fallback when the earlier choice is gone, and -1 stands for no row in
    // an empty list.
    int32_t row = Text_Types_ListBox->count() > 0 ? 0 : -1;
    if (!chosen.isEmpty()) {
      const QList<QListWidgetItem*> found = Text_Types_ListBox->findItems(chosen, Qt::MatchFixedString);
      if (!found.isEmpty()) row = Text_Types_ListBox->row(found.first());
    }
    Text_Types_ListBox->setCurrentRow(row);
  }
  select_type();
}

int32_t TStyle_Dialog::Run() {
  Load_Lists();
  // Freshly loaded types have no pending edits, so both buttons start disabled and wait for
  // changed().
  Undo_Button->setEnabled(false);
  Apply_Button->setEnabled(false);
  // When the dialog may not be shown, the caller gets the same result as for Cancel.
  if (!app_core::Modal_May_Show(*this, watcher(), "Text style dialog not shown: no screen")) return app_shell::mrCancel;
  return Show_Modal() == QDialog::Accepted ? app_shell::mrOk : app_shell::mrCancel;
}

// Makes the current row the edited type: the old engine object is released, a new one fetched and
// the controls redrawn. It does not touch Apply and Undo, so callers that made an edit call
// changed() afterwards.
void TStyle_Dialog::select_type() {
  QListWidgetItem* item = Text_Types_ListBox->currentItem();
  // Normal can be neither deleted nor based on another type, so both controls are disabled for it,
  // as they are when no row is selected.
  const bool normal = item && item->text() == QLatin1String("Normal");
  Delete_Type_Button->setEnabled(item && !normal);
  Based_On_ComboBox->setEnabled(item && !normal);
  current_.reset();
  const std::string type = Current_Type();
  // The false argument asks for the type's own attributes without those it inherits, which is what
  // the _set() tests in show_type() rely on. The result may be null, so users of current_ test it
  // first.
  if (engine_work_ >= 0 && !type.empty())
    current_.reset(app_core::Get_Engine().text_type(uint32_t(engine_work_), type.c_str(), false));
  show_type();
  QString caption = text_of(foundation::Msg_Text_Style_Dialog_227());
  if (item) caption += QStringLiteral(" - ") + item->text();
  setWindowTitle(caption);
  fill_example();
}

// Draws the controls from current_ alone. An attribute that is not set leaves its control blank,
// at index -1 or unchecked, and a null type blanks them all. Inherited values are added afterwards
// by fill_example().
void TStyle_Dialog::show_type() {
  Ttext_type_api* type = current_.get();
  const QSignalBlocker quiet_font(Font_Name_ComboBox), quiet_sizes(Size_ListBox);
  int font = -1;
  if (type && type->font_set()) {
    const char* name = type->get_font_name();
    // A font that is not installed has no row, so findText() gives -1 and the list looks blank
    // although the type keeps its font name.
    font = Font_Name_ComboBox->findText(text_of(name ? name : ""), Qt::MatchFixedString);
  }
  Font_Name_ComboBox->setCurrentIndex(font);
  const bool sized = type && type->point_size_set();
  Size_EditBox->setText(sized ? QString::number(type->get_point_size()) : QString());
  // This is the text to go back to if the next typed size is refused.
  size_before_ = Size_EditBox->text();
  const QList<QListWidgetItem*> size = Size_ListBox->findItems(Size_EditBox->text(), Qt::MatchFixedString);
  Size_ListBox->setCurrentItem(sized && !size.isEmpty() ? size.first() : nullptr);
  if (!sized) Size_ListBox->clearSelection();
  // Off and unset look alike at this stage. If the resolved type turns out to have the style,
  // fill_example() grays the box; a style set to off resolves to off and stays unchecked.
  const auto tick = [](QCheckBox* box, bool set, bool value) {
    box->setCheckState(set && value ? Qt::Checked : Qt::Unchecked);
  };
  tick(Style_Bold, type && type->bold_set(), type && type->get_bold());
  tick(Style_Italic, type && type->italic_set(), type && type->get_italic());
  tick(Style_Strikethru, type && type->strike_set(), type && type->get_strikethru());
  Underline_ComboBox->setCurrentIndex(type && type->underline_set() ? int(type->get_underline()) : -1);
  Baseline_ComboBox->setCurrentIndex(type && type->script_set() ? int(type->get_script()) : -1);
  Show_Panel(*Foreground_Panel, type && type->foreground_set() ? std::optional<uint32_t>(type->get_foreground()) : std::nullopt);
  Show_Panel(*Background_Panel, type && type->background_set() ? std::optional<uint32_t>(type->get_background()) : std::nullopt);
  const char* based_on = type ? type->get_based_on() : nullptr;
  Based_On_ComboBox->setCurrentIndex(
      based_on && *based_on ? Based_On_ComboBox->findText(text_of(app_core::Text_Type_Display_Name(based_on)), Qt::MatchFixedString)
                            : -1);
  // based_on_chosen() puts this text back when it refuses a choice that would form a circle.
  based_on_before_ = Based_On_ComboBox->currentText();
}

// Follows an edit to current_. It is the one place that enables Apply and Undo, and it redraws the
// example so the user sees the effect at once.
void TStyle_Dialog::changed() {
  Undo_Button->setEnabled(true);
  Apply_Button->setEnabled(true);
  fill_example();
}

// Shows the type as it finally looks, inherited attributes included. It runs after show_type()
// when a type is selected, because graying the boxes depends on the ticks set there.
void TStyle_Dialog::fill_example() {
  Example->Clear();
  const std::string type = Current_Type();
  if (engine_work_ < 0 || type.empty()) {
    Full_Attributes_Label->clear();
    Example->Refresh();
    return;
  }
  // The true argument asks for the resolved type, unlike the fetch for current_. This copy is for
  // reading alone and is released on return.
  app_core::Tengine_owned<Ttext_type_api> resolved(app_core::Get_Engine().text_type(uint32_t(engine_work_), type.c_str(), true));
  app_shell::TExample_Font font = Example_Text_Style(engine_work_, type.c_str());
  // A font that is not installed is shown in the "Error Font"; the type keeps its name.
  if (Font_Name_ComboBox->findText(text_of(font.Name), Qt::MatchFixedString) < 0) font.Name = app_core::Preferences().Error_Font;
  Example->Set_Font(font);
  Example->Add_Text(kExample_Text, -1);
  Example->Refresh();
  if (resolved) {
    resolved->add_normal();
    // A style the type takes from its based-on chain shows as a grayed box.
    const auto gray = [](QCheckBox* box, bool value) {
      // A checked box is the type's own setting and is left alone. For example, with bold unset in
      // the type but on in its base, the box goes from unchecked to grayed.
      if (value && box->checkState() != Qt::Checked) box->setCheckState(Qt::PartiallyChecked);
    };
    gray(Style_Bold, resolved->get_bold());
    gray(Style_Italic, resolved->get_italic());
    gray(Style_Strikethru, resolved->get_strikethru());
    Full_Attributes_Label->setText(text_of(Summary(*resolved)));
  }
}

// Checks the size field and stores it in the type. An empty field resets the size so that it is
// inherited again. The before argument may refer to size_before_ itself, so it must not be read
// after that member is assigned.
void TStyle_Dialog::size_typed(const QString& before) {
  if (!current_) return;
  const QString typed = Size_EditBox->text();
  if (typed.isEmpty()) {
    current_->point_size_reset();
    Size_ListBox->clearSelection();
    Size_ListBox->setCurrentItem(nullptr);
    size_before_ = typed;
    changed();
    return;
  }
  bool number = false;
  const int value = typed.toInt(&number);
  // The check runs on each edit, so a refused digit is undone at once: after "5", typing another 5
  // makes 55, which is above 50, and the field returns to "5".
  if (!number || value < kSmallest_Size || value > kLargest_Size) {
    app_core::Message_Box("Font size outside of allowed range", kHelp_Size_Range);
    Size_EditBox->setText(before);
    Size_EditBox->setCursorPosition(int(before.size()));
    return;
  }
  for (int32_t row = 0; row < Size_ListBox->count(); ++row)
    if (Size_ListBox->item(row)->text().startsWith(typed, Qt::CaseInsensitive)) {
      const QSignalBlocker quiet(Size_ListBox);
      Size_ListBox->setCurrentRow(row);
      break;
    }
  current_->set_point_size(value);
  size_before_ = typed;
  changed();
}

void TStyle_Dialog::size_stepped(bool down) {
  // Up and Down in the size field move the size list's selection by one, within the list, and
  // the entry becomes the size as though it had been typed.
  const int32_t last = Size_ListBox->count() - 1;
  if (last < 0) return;
  // With size 12 at row 11, Down gives row 12 and so size 13. At size 50 Down stays on row 49, and
  // with no selection, row -1, either key lands on row 0.
  const int32_t row = std::clamp(Size_ListBox->currentRow() + (down ? 1 : -1), 0, last);
  {
    // The row is moved quietly, then the text is set and passed to size_typed(), so the size is
    // checked and stored by the same path as a typed one.
    const QSignalBlocker quiet(Size_ListBox);
    Size_ListBox->setCurrentRow(row);
  }
  Size_EditBox->setText(Size_ListBox->item(row)->text());
  size_typed(size_before_);
}

// Stores the state the box has after Qt has already advanced it: checked sets the style on,
// unchecked sets it off, and grayed resets it so that it is inherited.
void TStyle_Dialog::style_clicked(QCheckBox* box) {
  const bool by_mouse = box->property("mouse_click").toBool();
  // The mark is cleared once read, so a later click signal from the keyboard is not taken for this
  // mouse click.
  box->setProperty("mouse_click", false);
  if (!current_ || !by_mouse) return;
  const bool checked = box->checkState() == Qt::Checked;
  const bool grayed = box->checkState() == Qt::PartiallyChecked;
  if (box == Style_Bold) grayed ? current_->bold_reset() : current_->set_bold(checked);
  if (box == Style_Italic) grayed ? current_->italic_reset() : current_->set_italic(checked);
  if (box == Style_Strikethru) grayed ? current_->strikethru_reset() : current_->set_strikethru(checked);
  changed();
}

void TStyle_Dialog::based_on_chosen(int index) {
  if (!current_) return;
  if (index < 0) {
    current_->set_based_on("");
    // The inherited attributes depend on the base, so the type is fetched and drawn again.
    // changed() comes after it to enable the buttons.
    select_type();
    changed();
    return;
  }
  const std::string self = Current_Type();
  const std::string chosen = app_core::Text_Type_Internal_Name(platform::ui::stored_text(Based_On_ComboBox->itemText(index)));
  // The callback answers with the base of a given type, or an empty string where the chain ends or
  // the type cannot be fetched. If A is to be based on B while B is based on A, it answers A for
  // B, the loop that must be refused.
  const bool circle = Based_On_Circle(self, chosen, [this](const std::string& name) {
    app_core::Tengine_owned<Ttext_type_api> step(app_core::Get_Engine().text_type(uint32_t(engine_work_), name.c_str(), false));
    const char* next = step ? step->get_based_on() : nullptr;
    return std::string(next ? next : "");
  });
  if (circle) {
    app_core::Message_Box(foundation::Msg_Invalid_Based_On_Type_Chosen_240(), kHelp_Circle);
    // Nothing has been stored yet, so restoring the list's earlier text is enough.
    // setCurrentIndex() does not emit activated, so this does not run the handler again.
    Based_On_ComboBox->setCurrentIndex(Based_On_ComboBox->findText(based_on_before_, Qt::MatchFixedString));
    Log("Text style dialog: based-on " + chosen + " refused for " + self);
    return;
  }
  current_->set_based_on(chosen.c_str());
  select_type();
  changed();
}

void TStyle_Dialog::pick_colour(bool foreground) {
  if (!current_) return;
  QPushButton* panel = foreground ? Foreground_Panel : Background_Panel;
  app_shell::TColor_Popup_Dialog popup;
  popup.Associated_Control = panel;
  popup.Show_None_Button = true;
  const int state = panel->property("colour_state").toInt();
  // Without a definite colour the popup starts from the system text or window colour, since
  // neither "unset" nor "automatic" is a colour that can be shown.
  popup.Color = state == 2 ? panel->property("colour_value").toUInt() : foreground ? kWindow_Text_Colour : kWindow_Colour;
  Log(std::string("Text style dialog: the ") + (foreground ? "foreground" : "background") + " colour popup opened");
  // A cancelled popup leaves the type and the buttons as they were.
  if (!popup.Show_Color_Popup()) return;
  if (popup.Color == app_shell::clNone) {
    foreground ? current_->foreground_reset() : current_->background_reset();
    select_type();
  } else {
    // The window colour is stored as automatic. Accepting the starting colour for an unset
    // background therefore gives an automatic background, and the panel reads "Auto".
    const uint32_t colour = popup.Color == kWindow_Colour ? kAutomatic : popup.Color;
    foreground ? current_->set_foreground(colour) : current_->set_background(colour);
    Show_Panel(*panel, colour);
  }
  panel->setFocus();
  changed();
}

void TStyle_Dialog::paste() {
  if (!current_ || copied_row_ < 0) return;
  const std::string source = internal_name(copied_row_);
  // The source is fetched at paste time and unresolved, so attributes it does not set arrive unset
  // and are not turned into fixed values.
  app_core::Tengine_owned<Ttext_type_api> copied(app_core::Get_Engine().text_type(uint32_t(engine_work_), source.c_str(), false));
  if (!copied) return;
  const char* based_on = copied->get_based_on();
  // assign() would bring the based-on name along. If B is based on A, pasting B onto A would make
  // A its own base, so the paste is refused before anything changes.
  if (based_on && Current_Type() == based_on) {
    app_core::Log_Error("Invalid Paste - based on and Text Type are the same");
    return;
  }
  current_->assign(copied.get());
  show_type();
  changed();
}

void TStyle_Dialog::new_type() {
  bool ok = false;
  const QString typed = QInputDialog::getText(this, QStringLiteral("Input Box"), QStringLiteral("Enter in Text Type name to add"),
                                              QLineEdit::Normal, QStringLiteral("NewType"), &ok);
  // A cancelled box, a blank name or a missing work ends the call before the engine is asked.
  if (!ok || typed.trimmed().isEmpty() || engine_work_ < 0) return;
  const std::string name = platform::ui::stored_text(typed.trimmed());
  Ttext_type_manager_api* manager = app_core::Get_Engine().get_text_type_manager_global();
  // The lists change just when the engine has made the type, so a failure leaves them as they
  // were.
  if (!manager || !manager->api_new_type(uint32_t(engine_work_), name.c_str())) {
    Log("Text style dialog: the type " + name + " could not be made");
    return;
  }
  const QString shown = text_of(app_core::Text_Type_Display_Name(name));
  Based_On_ComboBox->addItem(shown);
  // Sorting puts the new name in its place in both lists. The row is then found by name, because
  // its position after sorting is not known here.
  Based_On_ComboBox->model()->sort(0);
  Text_Types_ListBox->addItem(shown);
  Text_Types_ListBox->sortItems();
  // Selecting the new row raises currentRowChanged, which loads the new type through
  // select_type().
  Select_Display_Name(platform::ui::stored_text(shown));
}

void TStyle_Dialog::delete_type() {
  const int32_t row = Text_Types_ListBox->currentRow();
  if (row < 0) return;
  // At least one type has to remain, so the last one is refused before the user is asked to
  // confirm.
  if (Text_Types_ListBox->count() <= 1) {
    app_core::Message_Box("Cannot delete the last text type", kHelp_Last_Type);
    return;
  }
  bool ticked = false;
  if (app_core::Message_Box_Ex("", "Are you sure you want to permanately delete this text type.", kHelp_Delete_Type, "", true,
                               ticked) != app_core::RESULT_YES)
    return;
  // The name comes from the current row, so it must be read before that row is taken out of the
  // list.
  const std::string name = Current_Type();
  Ttext_type_manager_api* manager = app_core::Get_Engine().get_text_type_manager_global();
  if (!manager || !manager->api_delete_type(uint32_t(engine_work_), name.c_str())) return;
  const QString shown = Text_Types_ListBox->item(row)->text();
  // Taking out the row shifts the current one, which would run select_type() halfway through. It
  // is called once below, when both lists agree.
  const QSignalBlocker quiet(Text_Types_ListBox);
  // takeItem() hands the item over to the caller, so it has to be deleted here.
  delete Text_Types_ListBox->takeItem(row);
  Based_On_ComboBox->removeItem(Based_On_ComboBox->findText(shown, Qt::MatchFixedString));
  // The row above takes over: deleting row 3 selects row 2, and deleting row 0 selects the new row
  // 0.
  Text_Types_ListBox->setCurrentRow(row > 0 ? row - 1 : 0);
  select_type();
}

// Both accept() and reject() pass through here, so the Escape key drops pending edits just as the
// Cancel button does. current_ is released because the dialog outlives its showing; the next Run()
// fetches a type again.
void TStyle_Dialog::done(int result) {
  Paste_Button->setEnabled(false);
  if (result == QDialog::Rejected) Update_Text_Types(false);
  current_.reset();
  app_shell::TDialog::done(result);
}

namespace {

// The QPointer turns null by itself when the main window, as parent, destroys the dialog.
// Show_Style_Dialog() then makes a new one instead of using a dead pointer.
QPointer<TStyle_Dialog>& kept_dialog() {
  static QPointer<TStyle_Dialog> held;
  return held;
}

}  // namespace

// Returns true for OK and false otherwise, including when the dialog could not be shown. Since the
// dialog is kept, Load_Lists() can return to the type that was selected last time.
bool Show_Style_Dialog() {
  QPointer<TStyle_Dialog>& dialog = kept_dialog();
  if (!dialog) dialog = new TStyle_Dialog(app_core::Main_Window());
  const bool ok = dialog->Run() == app_shell::mrOk;
  Log(std::string("Text style dialog: ") + (ok ? "OK" : "cancelled"));
  return ok;
}

void Set_Style_Dialog_Watcher(std::function<void(TStyle_Dialog&)> held) { watcher() = std::move(held); }

// Deleting is harmless when no dialog was made, as the pointer is then null. A later
// Show_Style_Dialog() starts with a fresh dialog.
void Free_Style_Dialog() {
  delete kept_dialog().data();
  kept_dialog() = nullptr;
}

}  // namespace app_dialogs
