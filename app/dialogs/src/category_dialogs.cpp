/*
 * Builds the dialogs that edit a category outline: picking a category, and editing the text and
 * buttons of a top-level category, a sub-category or a reference work entry. The three editors
 * hold references to the caller's caption and write to it only in Apply, which reports whether
 * something changed. The expected order is to construct, run Show_Category_Dialog, and call Apply
 * on acceptance. Button images are described by a source string, which Category_Glyph_Image turns
 * into a picture for the previews. A watcher held in one static function object is passed to the
 * check made before a dialog is shown.
 */
#include "app_dialogs/category_dialogs.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "app_core/button_factories.h"
#include "app_core/help.h"
#include "app_core/kind_relations.h"
#include "app_core/modal_watch.h"
#include "app_core/program_flags.h"
#include "app_core/program_controls.h"
#include "app_core/reference_work_list.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

// Changes only the text that is painted; the item keeps its raw caption with the ampersands.
class TShown_Caption_Delegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QString displayText(const QVariant& value, const QLocale& locale) const override {
    return Shown_Caption(QStyledItemDelegate::displayText(value, locale));
  }
};

}  // namespace

// Drops single ampersands and turns a doubled one into one: "&File" gives "File", and "R&&D" gives
// "R&D". A lone ampersand at the end is dropped too.
QString Shown_Caption(const QString& caption) {
  QString shown;
  shown.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      // The increment steps over the second ampersand, which would otherwise be read as the start
      // of another mark.
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) shown += caption[++i];
      continue;
    }
    shown += caption[i];
  }
  return shown;
}

// A view does not take ownership of its delegate, so the outline is made its parent and deletes
// it.
void Show_Captions_As_Menus_Do(QTreeWidget& outline) { outline.setItemDelegate(new TShown_Caption_Delegate(&outline)); }

namespace {

constexpr int32_t kBrowse_Help = 28700, kBrowse_Label_Help = 28704, kBrowse_OK_Help = 28701,
                  kBrowse_Cancel_Help = 28702, kBrowse_Help_Help = 28703, kCategory_Help = 26700,
                  kCategory_Text_Help = 26704, kSpacing_Help = 26705, kSub_Help = 26600, kSub_Text_Help = 26604,
                  kWork_Help = 28900, kWork_Text_Help = 28904, kWork_Kind_Help = 28905;

// Held in a function static, so it is constructed on first use and does not depend on the order in
// which globals are initialised.
std::function<void(app_shell::TDialog&)>& watcher() {
  static std::function<void(app_shell::TDialog&)> held;
  return held;
}

std::string trimmed_right(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

// The OK, Cancel and Help row of a dialog; OK and Cancel close it.
void button_row(app_shell::TDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel, QPushButton*& help,
                int32_t help_context) {
  // The three button references are the calling dialog's own members and are set here, so a dialog
  // may adjust its buttons only after this call. TCategory_Dialog relies on that for its own help
  // contexts and for disabling OK.
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  ok = new QPushButton(platform::ui::toolkit_text(foundation::Msg_OK_145()), dialog);
  ok->setObjectName("OK_Button");
  ok->setDefault(true);
  cancel = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Cancel_128()), dialog);
  cancel->setObjectName("Cancel_Button");
  help = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Help_138()), dialog);
  help->setObjectName("Help_Button");
  for (QPushButton* each : {ok, cancel, help}) row->addWidget(each);
  layout->addLayout(row);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  // The context number is captured by value, since the click comes long after this function has
  // returned.
  QObject::connect(help, &QPushButton::clicked, dialog, [help_context] { app_core::Show_Help_Context(help_context, false); });
  dialog->setProperty(app_core::HELP_CONTEXT_PROPERTY, help_context);
}

QLineEdit* text_field(QWidget* parent, const char* name, const std::string& text, int32_t help) {
  auto* field = new QLineEdit(platform::ui::toolkit_text(text), parent);
  field->setObjectName(name);
  field->setProperty(app_core::HELP_CONTEXT_PROPERTY, help);
  return field;
}

// Drops the first three characters of the kind's name, so "abcdef" gives "def". A name of three
// characters or fewer is returned whole.
std::string kind_suffix(uint8_t kind) {
  const std::string name = foundation::Data_Kind_Name(kind);
  return name.size() > 3 ? name.substr(3) : name;
}

}  // namespace

// Reads the source string in a fixed order: empty gives a null image, a colon or slash of either
// kind means an image file, no leading quote means a glyph resource, and a leading quote means
// text to be drawn as a button. A null result also stands for a file that could not be loaded.
QImage Category_Glyph_Image(const std::string& source, const QColor& background) {
  QImage image;
  if (source.empty()) return image;
  if (source.find_first_of(":\\/") != std::string::npos) {
    image.load(QString::fromStdString(source));
    return image;
  }
  if (source.front() != '"') {
    app_core::Load_Glyph_Resource(source, image);
    return image;
  }
  // Only the opening quote is cut off. Ampersands are removed altogether here, doubled ones
  // included, unlike in Shown_Caption.
  QString text = platform::ui::toolkit_text(source.substr(1));
  text.remove('&');
  QImage base;
  app_core::Load_Glyph_Resource("COMMENTARY_BUTTON", base);
  const QFont font;
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(text) + 4;
  // The text decides the width and the base picture the height. Without a base the height is that
  // of the font plus 4.
  const int height = base.isNull() ? metrics.height() + 4 : base.height();
  image = QImage(width, height, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so it is filled first. The fill is what shows when there is
  // no base picture or where the base is transparent.
  image.fill(background);
  QPainter painter(&image);
  // The base is stretched to the width of the text, not tiled or cropped.
  if (!base.isNull()) painter.drawImage(QRect(0, 0, width, height), base);
  painter.setPen(Qt::black);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, width, height), Qt::AlignLeft | Qt::AlignVCenter, text);
  return image;
}

// Shows a copy of the outline's top-level captions, without their children, and remembers for each
// line which original node it stands for.
TCategory_Dialog::TCategory_Dialog(QTreeWidget* outline, QWidget* parent) : app_shell::TDialog(parent) {
  setObjectName("Category_Dialog");
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Browse_Categories_1486()));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(platform::ui::toolkit_text(foundation::Msg_Click_The_Category_To_Which_1485()), this);
  label->setWordWrap(true);
  layout->addWidget(label);
  Outline = new QTreeWidget(this);
  Outline->setObjectName("Outline");
  Outline->setHeaderHidden(true);
  Show_Captions_As_Menus_Do(*Outline);
  Outline->setProperty(app_core::HELP_CONTEXT_PROPERTY, kBrowse_Label_Help);
  layout->addWidget(Outline, 1);
  button_row(this, layout, OK_Button, Cancel_Button, Help_Button, kBrowse_Help);
  // Replaces the help contexts for the single buttons; button_row sets one on the dialog alone.
  OK_Button->setProperty(app_core::HELP_CONTEXT_PROPERTY, kBrowse_OK_Help);
  Cancel_Button->setProperty(app_core::HELP_CONTEXT_PROPERTY, kBrowse_Cancel_Help);
  Help_Button->setProperty(app_core::HELP_CONTEXT_PROPERTY, kBrowse_Help_Help);
  for (int i = 0; i < outline->topLevelItemCount(); ++i) {
    QTreeWidgetItem* node = outline->topLevelItem(i);
    auto* item = new QTreeWidgetItem(Outline, QStringList(node->text(0)));
    // The address of the original node travels as an integer in the item's data. Those nodes must
    // outlive the dialog, because Target turns the number back into a pointer without checking it.
    item->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(quintptr(node)));
  }
  OK_Button->setEnabled(false);
  connect(Outline, &QTreeWidget::itemSelectionChanged, this,
          [this] { OK_Button->setEnabled(!Outline->selectedItems().isEmpty()); });
  connect(Outline, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
  resize(320, 300);
}

// Returns the node in the caller's outline, not the copy shown here, or null if nothing is
// selected.
QTreeWidgetItem* TCategory_Dialog::Target() const {
  const QList<QTreeWidgetItem*> selected = Outline->selectedItems();
  if (selected.isEmpty()) return nullptr;
  return reinterpret_cast<QTreeWidgetItem*>(selected.front()->data(0, Qt::UserRole).value<quintptr>());
}

// The caption and facts are held by reference and must outlive the dialog. Edits stay in the
// widgets until Apply, so a cancelled dialog leaves both unchanged.
TTop_Level_Category_Dialog::TTop_Level_Category_Dialog(std::string& caption, app_shell::TCategory_Outline_Node& facts,
                                                       QWidget* parent)
    : app_shell::TDialog(parent), caption_(caption), facts_(facts) {
  setObjectName("Top_Level_Category_Dialog");
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Category_1516()));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  top->addWidget(new QLabel(platform::ui::toolkit_text(foundation::Msg_Menu_Text_1512()), this));
  Menu_Text = text_field(this, "Menu_Text", caption, kCategory_Text_Help);
  top->addWidget(Menu_Text, 1);
  layout->addLayout(top);
  Spacing_Box = new QCheckBox(platform::ui::toolkit_text(foundation::Msg_Space_After_Open_Button_1519()), this);
  Spacing_Box->setObjectName("Spacing_Box");
  Spacing_Box->setProperty(app_core::HELP_CONTEXT_PROPERTY, kSpacing_Help);
  Spacing_Box->setChecked(facts.Spacing != 0);
  layout->addWidget(Spacing_Box);
  auto* grid = new QGridLayout();
  grid->addWidget(new QLabel(platform::ui::toolkit_text(foundation::Msg_Buttons_1520()), this), 0, 0);
  grid->addWidget(new QLabel(platform::ui::toolkit_text(foundation::Msg_Image_1521()), this), 0, 1);
  grid->addWidget(new QLabel(platform::ui::toolkit_text(foundation::Msg_Source_1522()), this), 0, 2);
  grid->addWidget(new QLabel(platform::ui::toolkit_text(foundation::Msg_Double_1523()), this), 0, 4);
  const std::string labels[3] = {foundation::Msg_Open_1524(), foundation::Msg_Pathmarker_1526(),
                                 foundation::Msg_Cross_Reference_1525()};
  for (int row = 0; row < 3; ++row) {
    app_core::TProgram_Speed_Button* button = tool(row);
    // A button with an alternative glyph name is shown and edited through that name and
    // Glyph_Counts[1], any other through Glyph_Name and Glyph_Counts[0]. Apply has to make the
    // same choice, or edits would land on the wrong pair.
    const bool alternate = button && !button->Glyph_Alt_Name.empty();
    const std::string source = button ? (alternate ? button->Glyph_Alt_Name : button->Glyph_Name) : std::string();
    const int32_t count = button ? button->Glyph_Counts[alternate ? 1 : 0] : 0;
    grid->addWidget(new QLabel(platform::ui::toolkit_text(labels[row]), this), row + 1, 0);
    Preview[row] = new QLabel(this);
    Preview[row]->setObjectName(QString("Preview_%1").arg(row));
    Preview[row]->setMinimumSize(24, 24);
    grid->addWidget(Preview[row], row + 1, 1);
    Source[row] = text_field(this, "", source, 0);
    Source[row]->setObjectName(QString("Source_%1").arg(row));
    grid->addWidget(Source[row], row + 1, 2);
    Browse[row] = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Browse_1515()), this);
    Browse[row]->setObjectName(QString("Browse_%1").arg(row));
    grid->addWidget(Browse[row], row + 1, 3);
    Double[row] = new QCheckBox(this);
    Double[row]->setObjectName(QString("Double_%1").arg(row));
    // A glyph count of 2 means a picture holding two images side by side, of which the preview
    // shows the left half.
    Double[row]->setChecked(count == 2);
    grid->addWidget(Double[row], row + 1, 4);
    // A category without this button shows no image and leaves the button alone.
    for (QWidget* each : std::initializer_list<QWidget*>{Source[row], Browse[row], Double[row]})
      each->setEnabled(button != nullptr);
    // editingFinished fires on Enter or when the focus leaves, so a half-typed path is not loaded
    // at each key. The row is captured by value because the loop variable is gone by then.
    connect(Source[row], &QLineEdit::editingFinished, this, [this, row] { Redraw(row); });
    connect(Double[row], &QCheckBox::toggled, this, [this, row] { Redraw(row); });
    connect(Browse[row], &QPushButton::clicked, this, [this, row] {
      const QString file = QFileDialog::getOpenFileName(
          this, platform::ui::toolkit_text(foundation::Msg_Button_Image_File_1517()), QString(),
          platform::ui::toolkit_text(foundation::Msg_Bitmaps_1518()) + " (*.bmp *.png)");
      if (file.isEmpty()) return;
      Source[row]->setText(file);
      // Setting the text from code does not fire editingFinished, so the preview is redrawn by
      // hand.
      Redraw(row);
    });
    // The first preview can be drawn only once the row's label, source field and check box exist,
    // as Redraw reads all three.
    Redraw(row);
  }
  layout->addLayout(grid);
  button_row(this, layout, OK_Button, Cancel_Button, Help_Button, kCategory_Help);
}

// The row order must match the labels in the constructor: open, pathmarker, cross reference. The
// result is null when the category lacks that button.
app_core::TProgram_Speed_Button* TTop_Level_Category_Dialog::tool(int row) const {
  return row == 0 ? facts_.Open_Button : row == 1 ? facts_.Pathmark_Button : facts_.Cross_Reference_Button;
}

// Refreshes one preview from its source field. An empty source clears the picture, while images_
// keeps the last good one for a source that fails to load.
void TTop_Level_Category_Dialog::Redraw(int row) {
  const std::string source = platform::ui::stored_text(Source[row]->text());
  if (source.empty()) {
    images_[row] = QImage();
  } else {
    const QImage image = Category_Glyph_Image(source, palette().color(QPalette::Window));
    // An image that cannot be loaded leaves the preview as it was.
    if (!image.isNull()) images_[row] = image;
  }
  // Drawn text is a single image, so the Double box is unticked for it. Signals are blocked
  // meanwhile, because toggled would call Redraw again from inside itself.
  if (!source.empty() && source.front() == '"' && Double[row]->isChecked()) {
    const QSignalBlocker quiet(Double[row]);
    Double[row]->setChecked(false);
  }
  if (images_[row].isNull()) {
    Preview[row]->setPixmap(QPixmap());
    return;
  }
  // For a doubled picture 40 pixels wide, 20 are shown. The lower limit of 1 used in the copy
  // covers a picture one pixel wide, where halving gives 0.
  const int width = Double[row]->isChecked() ? images_[row].width() / 2 : images_[row].width();
  Preview[row]->setPixmap(QPixmap::fromImage(images_[row].copy(0, 0, std::max(1, width), images_[row].height())));
}

// Writes back only what differs and returns true if anything did. Rows without a button are
// skipped.
bool TTop_Level_Category_Dialog::Apply() {
  bool modified = false;
  const std::string text = platform::ui::stored_text(Menu_Text->text());
  if (text != caption_) caption_ = text, modified = true;
  const uint8_t spacing = Spacing_Box->isChecked() ? 1 : 0;
  if (spacing != facts_.Spacing) facts_.Spacing = spacing, modified = true;
  for (int row = 0; row < 3; ++row) {
    app_core::TProgram_Speed_Button* button = tool(row);
    if (button == nullptr) continue;
    // Decided before the name is written, so emptying an alternative name still updates the count
    // that belongs to it.
    const bool alternate = !button->Glyph_Alt_Name.empty();
    std::string& name = alternate ? button->Glyph_Alt_Name : button->Glyph_Name;
    int32_t& count = button->Glyph_Counts[alternate ? 1 : 0];
    const std::string source = platform::ui::stored_text(Source[row]->text());
    const bool doubled = Double[row]->isChecked();
    // An untouched row keeps its count even if that is neither 1 nor 2; a changed row has it set
    // to one of those.
    if (source == name && doubled == (count == 2)) continue;
    name = source;
    count = doubled ? 2 : 1;
    modified = true;
  }
  return modified;
}

TSub_Category_Dialog::TSub_Category_Dialog(std::string& caption, QWidget* parent)
    : app_shell::TDialog(parent), caption_(caption) {
  setObjectName("Sub_Category_Dialog");
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Sub_Category_1514()));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout();
  row->addWidget(new QLabel(platform::ui::toolkit_text(foundation::Msg_Menu_Text_1512()), this));
  Menu_Text = text_field(this, "Menu_Text", caption, kSub_Text_Help);
  row->addWidget(Menu_Text, 1);
  layout->addLayout(row);
  button_row(this, layout, OK_Button, Cancel_Button, Help_Button, kSub_Help);
}

// Trailing blanks are cut before the comparison, so adding spaces to the end of a caption that has
// none is no change.
bool TSub_Category_Dialog::Apply() {
  const std::string text = trimmed_right(platform::ui::stored_text(Menu_Text->text()));
  if (text == caption_) return false;
  caption_ = text;
  return true;
}

TReference_Work_Category_Dialog::TReference_Work_Category_Dialog(std::string& caption, int32_t work, QWidget* parent)
    : app_shell::TDialog(parent), caption_(caption) {
  setObjectName("Reference_Work_Category_Dialog");
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Reference_Work_1511()));
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  // A work number outside the list leaves the entry null; the name label and the kind list then
  // stay empty.
  app_core::TReference_Work_Info* entry = work >= 0 && work < catalogue.Count() ? catalogue.Get_Item(work) : nullptr;
  auto* layout = new QVBoxLayout(this);
  Name_Label = new QLabel(this);
  Name_Label->setObjectName("Name_Label");
  if (entry)
    Name_Label->setText(
        platform::ui::toolkit_text("Reference work name: " + entry->Full_Name() + " (" + entry->Short_Name() + ")"));
  layout->addWidget(Name_Label);
  // The caption has the form "text [kind]", and the last opening bracket is used so that the text
  // may contain brackets itself. With no bracket, the position is npos and substr takes the whole
  // caption as text.
  const size_t bracket = caption.rfind('[');
  auto* grid = new QGridLayout();
  grid->addWidget(new QLabel(platform::ui::toolkit_text(foundation::Msg_Menu_Text_1512()), this), 0, 0);
  Menu_Text = text_field(this, "Menu_Text", trimmed_right(caption.substr(0, bracket)), kWork_Text_Help);
  grid->addWidget(Menu_Text, 0, 1);
  grid->addWidget(new QLabel(platform::ui::toolkit_text(foundation::Msg_Kind_Of_Data_1513()), this), 1, 0);
  Kind_Box = new QComboBox(this);
  Kind_Box->setObjectName("Kind_Box");
  Kind_Box->setProperty(app_core::HELP_CONTEXT_PROPERTY, kWork_Kind_Help);
  // Every kind of the work, the commentary kinds standing together as one "Commentary".
  std::set<std::string> kinds;
  // The set removes duplicates and puts the kinds in alphabetical order, so several commentary
  // kinds give one line.
  for (int kind = 0; entry && kind <= 37; ++kind) {
    if (!entry->Has_Kind(uint8_t(kind))) continue;
    kinds.insert(app_core::Kinds_Compatible(uint8_t(kind), foundation::DK_Commentary) ? "Commentary"
                                                                                     : kind_suffix(uint8_t(kind)));
  }
  for (const std::string& kind : kinds) Kind_Box->addItem(platform::ui::toolkit_text(kind));
  // The size test keeps the length from wrapping below zero when the bracket is the last
  // character. In "Genesis notes [Commentary]" the bracket is at 14 and the size is 26, so 10
  // characters from 15 are taken. A kind that is not in the list leaves the selection as it was.
  if (bracket != std::string::npos && caption.size() >= bracket + 2)
    Kind_Box->setCurrentText(platform::ui::toolkit_text(caption.substr(bracket + 1, caption.size() - bracket - 2)));
  grid->addWidget(Kind_Box, 1, 1);
  layout->addLayout(grid);
  button_row(this, layout, OK_Button, Cancel_Button, Help_Button, kWork_Help);
}

// Rebuilds the caption in the form the constructor takes apart, with exactly one space before the
// bracket. A caption that came without a kind therefore counts as changed.
bool TReference_Work_Category_Dialog::Apply() {
  const std::string text = trimmed_right(platform::ui::stored_text(Menu_Text->text())) + " [" +
                           platform::ui::stored_text(Kind_Box->currentText()) + "]";
  if (text == caption_) return false;
  caption_ = text;
  return true;
}

void Set_Category_Dialog_Watcher(std::function<void(app_shell::TDialog&)> held) { watcher() = std::move(held); }

// Returns true only if the dialog was shown and accepted. It does not call Apply, so storing the
// edits is left to the caller.
bool Show_Category_Dialog(app_shell::TDialog& dialog) {
  if (!app_core::Modal_May_Show<app_shell::TDialog>(dialog, watcher(), "Category dialog not shown: no screen")) return false;
  // Shown over the organize dialog, which is modal itself: the program stays in a modal dialog.
  const bool modal_before = app_core::Modal_Dialog_Active;
  const bool accepted = dialog.Show_Modal() == QDialog::Accepted;
  app_core::Modal_Dialog_Active = modal_before;
  return accepted;
}

}  // namespace app_dialogs
