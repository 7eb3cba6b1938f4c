// The set-up helper's form: a page's text in an HTML view, its controls as real controls standing
// in the text and bound by name to the settings, their commands, and the settings read from and
// written back to the program.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QShowEvent>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <map>
#include <variant>

#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/preference_options.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/program_broadcasts.h"
#include "app_dialogs/guided_help.h"
#include "app_dialogs/organize_dialog.h"
#include "app_shell/example_display.h"
#include "engine_api/creator.h"
#include "engine_api/type_api.h"
#include "example_styles.h"
#include "app_shell/list_controls.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

const char* const FIRST_PAGE = "$0003.htm";
// The scheme of the places the page's text keeps for its controls: "veldaro-control:" and the
// control's index.
const char* const CONTROL_SCHEME = "veldaro-control";

// The helper's view: a control's place in the text is a picture of the control's size that shows
// nothing (the control stands over it); every other picture of a page is the form's to give.
class TPage_View final : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  std::function<QImage(const QString&)> Picture;

 protected:
  QVariant loadResource(int type, const QUrl& name) override {
    if (type != QTextDocument::ImageResource) return QTextBrowser::loadResource(type, name);
    if (name.scheme() == QLatin1String(CONTROL_SCHEME)) {
      QImage blank(1, 1, QImage::Format_ARGB32);
      blank.fill(Qt::transparent);
      return blank;
    }
    // A picture not served is an empty one: handed nothing, the document would read a file of
    // that name itself.
    return QVariant(Picture ? Picture(name.toString()) : QImage());
  }
};

void Log(const std::string& text) {
  foundation::Log_Message("Setup helper: " + text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

std::string lowered(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The settings kept as preferences, by their persistence names; two-way options read and write
// "true" and "false".
struct TPreference_Setting {
  const char* Name;
  const char* Path;
};
const TPreference_Setting PREFERENCE_SETTINGS[] = {
    {"AbbreviationStyle", "Bible Abbreviation Style"},
    {"AppendMode", "Clipboard\\Append"},
    {"DisplayInformationPanel", "Show Info Panels"},
    {"DisplayLowerToolbar", "SetupHelper\\Show Lower Toolbar"},
    {"UseDefaultColors", "SetupHelper\\Use Default Colors"},
    {"MainToolbarStyle", "SetupHelper\\Main Toolbar Style"},
    {"InterfaceType", "UI\\Classic"},
    {"OneVersePerParagraph", "One Key Per Paragraph"},
};
const char* const TOOLBAR_STYLES[] = {"WordsOnly", "PicturesOnly", "PicturesAndWords"};

const app_core::TPreference_Option* option_of(const char* path) {
  for (const app_core::TPreference_Option& option : app_core::Preference_Options())
    if (option.Path == path) return &option;
  return nullptr;
}

// The colours a colour box offers, by their names; the box's first entry is its default colour.
const char* const COLOUR_NAMES[] = {"clBlack", "clMaroon", "clGreen", "clOlive", "clNavy",   "clPurple",
                                    "clTeal",  "clGray",   "clSilver", "clRed",  "clLime",   "clYellow",
                                    "clBlue",  "clFuchsia", "clAqua",  "clWhite"};

QColor colour_of(const std::string& name) {
  static const std::pair<const char*, QColor> known[] = {
      {"clblack", Qt::black},   {"clmaroon", QColor(128, 0, 0)},  {"clgreen", QColor(0, 128, 0)},
      {"clolive", QColor(128, 128, 0)}, {"clnavy", QColor(0, 0, 128)}, {"clpurple", QColor(128, 0, 128)},
      {"clteal", QColor(0, 128, 128)},  {"clgray", QColor(128, 128, 128)}, {"clsilver", QColor(192, 192, 192)},
      {"clred", Qt::red},       {"cllime", Qt::green},   {"clyellow", Qt::yellow}, {"clblue", Qt::blue},
      {"clfuchsia", Qt::magenta}, {"claqua", Qt::cyan}, {"clwhite", Qt::white}};
  const std::string wanted = lowered(name);
  for (const auto& [text, colour] : known)
    if (wanted == text) return colour;
  if (wanted == "clwindow") return QColor(Qt::white);
  if (wanted == "clwindowtext") return QColor(Qt::black);
  return QColor();
}

// An engine colour (0x00BBGGRR) as colour text: a colour box's name, else "$00BBGGRR".
std::string colour_text(uint32_t rgb) {
  const QColor colour(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
  for (const char* name : COLOUR_NAMES)
    if (colour_of(name) == colour) return name;
  char text[12];
  std::snprintf(text, sizeof(text), "$%08X", unsigned(rgb & 0xFFFFFF));
  return text;
}

// Colour text as an engine colour; nullopt for text that names no colour.
std::optional<uint32_t> engine_colour(const std::string& text) {
  if (!text.empty() && text[0] == '$') {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str() + 1, &end, 16);
    if (end != text.c_str() + 1 && *end == '\0') return uint32_t(value & 0xFFFFFF);
    return std::nullopt;
  }
  const QColor colour = colour_of(text);
  if (!colour.isValid()) return std::nullopt;
  return uint32_t(colour.red()) | uint32_t(colour.green()) << 8 | uint32_t(colour.blue()) << 16;
}

// The "Normal" text type of the work of default styles as it is set (not resolved); empty when
// there is no such work.
app_core::Tengine_owned<Ttext_type_api> normal_type() {
  const int32_t work = Default_Styles_Engine_Work();
  if (work < 0) return app_core::Tengine_owned<Ttext_type_api>();
  return app_core::Tengine_owned<Ttext_type_api>(app_core::Get_Engine().text_type(uint32_t(work), "Normal", false));
}

// The attributes of an element's opening tag, names in lower case.
std::vector<std::pair<std::string, std::string>> attributes_of(const QString& tag) {
  static const QRegularExpression attribute(R"re((\w+)\s*=\s*("([^"]*)"|'([^']*)'|([^\s>]+)))re");
  std::vector<std::pair<std::string, std::string>> found;
  for (auto match = attribute.globalMatch(tag); match.hasNext();) {
    const QRegularExpressionMatch one = match.next();
    const QString value = one.captured(3).isNull() ? one.captured(4).isNull() ? one.captured(5) : one.captured(4)
                                                   : one.captured(3);
    found.emplace_back(platform::ui::stored_text(one.captured(1).toLower()), platform::ui::stored_text(value));
  }
  return found;
}

std::string attribute(const std::vector<std::pair<std::string, std::string>>& attributes, const char* name) {
  for (const auto& [key, value] : attributes)
    if (key == name) return value;
  return std::string();
}

// The size of a list of entries: a line of the height of "A" per entry and 20 more; the widest
// entry and 10 (at least five times the width of "A"), and 5 more.
QSize list_size(const QListWidget& list) {
  const QFontMetrics metrics(list.font());
  int widest = 5 * metrics.horizontalAdvance('A');
  for (int i = 0; i < list.count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(list.item(i)->text()) + 10);
  return QSize(widest + 5, list.count() * metrics.height() + 20);
}

// A number attribute of at least 1; the fallback when absent or no number.
int count_attribute(const std::vector<std::pair<std::string, std::string>>& attributes, const char* name, int fallback) {
  const int number = std::atoi(attribute(attributes, name).c_str());
  return number > 0 && number < 1000 ? number : fallback;
}

}  // namespace

TSetup_Helper_Form::TSetup_Helper_Form(QWidget* parent) : app_shell::TDialog(parent) {
  setObjectName("Setup_Helper_Form");
  Dialog_Style = false;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* view = new TPage_View(this);
  view->Picture = [this](const QString& source) { return page_picture(source); };
  Viewer = view;
  Viewer->setObjectName("Viewer");
  layout->addWidget(Viewer, 1);
  // The controls follow the text wherever it is laid out or scrolled to.
  connect(Viewer->document()->documentLayout(), &QAbstractTextDocumentLayout::update, this, [this] { place_later(); });
  connect(Viewer->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { place_controls(); });
  connect(Viewer->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { place_controls(); });
  // A control that takes the focus (by Tab, or a click on a part of it out of sight) is scrolled
  // into sight.
  focus_watch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (TPage_Control* control = now ? control_holding(now) : nullptr) scroll_into_sight(*control);
  });
  try {
    font_face_ = Program_Font_Size_Face();
  } catch (const std::exception& error) {
    // Without the program's settings there is no font size to try or to keep.
    Log(std::string("no font sizes: ") + error.what());
  }
  resize(640, 560);
  fill_settings();
  Log("made, font size " + Settings.Value("FontSize"));
  Load_Page(FIRST_PAGE);
}

TSetup_Helper_Form::~TSetup_Helper_Form() {
  // The focus moves on while the page's controls are deleted: nothing is to follow it then.
  disconnect(focus_watch_);
}

void TSetup_Helper_Form::fill_settings() {
  app_core::TPreferences& preferences = app_core::Preferences();
  for (const TPreference_Setting& setting : PREFERENCE_SETTINGS) {
    const app_core::TPreference_Option* option = option_of(setting.Path);
    if (option == nullptr || !option->Get) continue;
    const app_core::TOption_Value value = option->Get(preferences);
    std::string text;
    if (const bool* flag = std::get_if<bool>(&value))
      text = *flag ? "true" : "false";
    else if (const int32_t* number = std::get_if<int32_t>(&value))
      text = std::to_string(*number);
    if (std::string(setting.Name) == "MainToolbarStyle")
      text = text == "1" ? TOOLBAR_STYLES[1] : text == "2" ? TOOLBAR_STYLES[2] : TOOLBAR_STYLES[0];
    else if (std::string(setting.Name) == "InterfaceType")
      text = text == "true" ? "Classic" : "New 4.0";
    else if (std::string(setting.Name) == "UseDefaultColors")
      text = "false";
    Settings.Set(setting.Name, text);
  }
  std::string background = "clWindow", text_colour = "clWindowText";
  try {
    if (app_core::Tengine_owned<Ttext_type_api> normal = normal_type()) {
      if (normal->background_set()) background = colour_text(normal->get_background());
      if (normal->foreground_set()) text_colour = colour_text(normal->get_foreground());
    }
  } catch (const std::exception& error) {
    Log(std::string("no text colours: ") + error.what());
  }
  Settings.Set("BackgroundColor", background);
  Settings.Set("TextColor", text_colour);
  std::string size = font_face_ ? font_face_->Read_String("Font Size") : std::string();
  if (size.empty() || lowered(size) == "default") size = "Medium";
  Settings.Set("FontSize", size);
  const app_core::TCategory_List& categories = app_core::Category_List();
  const int32_t bibles = categories.Find_Kind(foundation::DK_Bible);
  if (bibles >= 0) {
    const app_core::TCategory_Entry_List& list = *categories.Get_Item(bibles)->Bookshelf;
    for (int32_t i = 0; i < list.Count(); ++i) {
      std::string name = list.Get_Item(i)->Caption;
      name.erase(std::remove(name.begin(), name.end(), '&'), name.end());
      Bible_Order.emplace_back(name, list.Get_Item(i));
    }
  }
}

bool TSetup_Helper_Form::Load_Page(const std::string& name) {
  loading_ = true;
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{loading_};
  Viewer->clear();
  make_controls("");
  if (name.empty()) return false;
  std::string page;
  if (name[0] != '$') {
    QFile file(QString::fromStdString(name));
    if (!file.open(QIODevice::ReadOnly)) return false;
    page = file.read(1 << 20).toStdString();
  } else {
    page = Guided_Help_Page(name.substr(1));
  }
  // A stored text may end in a terminator: the page ends there.
  page = page.substr(0, page.find('\0'));
  if (page.empty()) {
    Log("no page " + name);
    return false;
  }
  Viewer->setHtml(make_controls(page));
  set_from_settings();
  Log("page " + name + ", " + std::to_string(Controls.size()) + " controls");
  place_controls();
  return true;
}

QString TSetup_Helper_Form::make_controls(const std::string& text) {
  // Off the list before they are deleted: the focus, moving on as each goes, finds none of them.
  std::vector<TPage_Control> old;
  old.swap(Controls);
  for (const TPage_Control& control : old) delete control.Widget;
  said_.clear();
  clicked_ = nullptr;
  // The radio groups of the page before.
  delete page_owner_;
  page_owner_ = new QObject(this);
  if (text.empty()) return QString();
  const QString page = platform::ui::toolkit_text(text);
  QWidget* const host = Viewer->viewport();
  static const QRegularExpression element(R"(<(input|select|textarea)\b([^>]*)>)",
                                          QRegularExpression::CaseInsensitiveOption);
  std::map<std::string, QButtonGroup*> groups;
  QString shown;
  qsizetype copied = 0;
  for (auto match = element.globalMatch(page); match.hasNext();) {
    const QRegularExpressionMatch one = match.next();
    if (one.capturedStart() < copied) continue;
    const auto attributes = attributes_of(one.captured(2));
    TPage_Control control;
    control.Name = attribute(attributes, "name");
    control.Value = attribute(attributes, "value");
    control.Onclick = attribute(attributes, "onclick");
    const std::string tag = one.captured(1).toLower().toStdString();
    const std::string type = lowered(attribute(attributes, "type"));
    // A list and a text area run to their closing tag; the element ends after it.
    qsizetype end = one.capturedEnd();
    QString inner;
    if (tag != "input") {
      const QRegularExpression closing("</" + one.captured(1) + "\\s*>", QRegularExpression::CaseInsensitiveOption);
      const QRegularExpressionMatch close = closing.match(page, one.capturedEnd());
      inner = page.mid(one.capturedEnd(), close.hasMatch() ? close.capturedStart() - one.capturedEnd() : -1);
      end = close.hasMatch() ? close.capturedEnd() : page.size();
    }
    shown += page.mid(copied, one.capturedStart() - copied);
    copied = end;
    if (tag == "select") {
      auto* list = new QListWidget(host);
      static const QRegularExpression option(R"(<option[^>]*>([^<]*))", QRegularExpression::CaseInsensitiveOption);
      for (auto each = option.globalMatch(inner); each.hasNext();) list->addItem(each.next().captured(1).trimmed());
      list->setFixedSize(list_size(*list));
      connect(list, &QListWidget::currentRowChanged, this, [this, list] { Control_Clicked(list); });
      control.Widget = list, control.Kind = "list";
    } else if (tag == "textarea") {
      auto* area = new QTextEdit(host);
      area->setReadOnly(true);
      area->setPlainText(inner.trimmed());
      const QFontMetrics metrics(area->font());
      const int frame = 2 * area->frameWidth() + 2 * int(area->document()->documentMargin());
      area->setFixedSize(count_attribute(attributes, "cols", 20) * metrics.averageCharWidth() + frame + 4,
                         count_attribute(attributes, "rows", 2) * metrics.lineSpacing() + frame + 2);
      control.Widget = area, control.Kind = "textarea";
    } else if (type == "checkbox") {
      // The page's own text beside it is its label.
      auto* box = new QCheckBox(host);
      connect(box, &QCheckBox::clicked, this, [this, box] { Control_Clicked(box); });
      control.Widget = box, control.Kind = "checkbox";
    } else if (type == "radio") {
      auto* button = new QRadioButton(host);
      QButtonGroup*& group = groups[lowered(control.Name)];
      if (group == nullptr) group = new QButtonGroup(page_owner_);
      group->addButton(button);
      connect(button, &QRadioButton::clicked, this, [this, button] { Control_Clicked(button); });
      control.Widget = button, control.Kind = "radio";
    } else if (type == "button" || type == "submit") {
      auto* button = new QPushButton(platform::ui::toolkit_text(control.Value), host);
      button->setAutoDefault(false);
      if (lowered(control.Onclick) == "disable") button->setEnabled(false);
      connect(button, &QPushButton::clicked, this, [this, button] { Control_Clicked(button); });
      control.Widget = button, control.Kind = "button";
    } else if (type == "$color") {
      auto* box = new QComboBox(host);
      // The default entry first: the window-text colour for a text colour, else the window's.
      box->addItem(lowered(control.Name) == "textcolor" ? "clWindowText" : "clWindow");
      for (const char* name : COLOUR_NAMES) box->addItem(name);
      connect(box, &QComboBox::currentIndexChanged, this, [this, box] { Control_Clicked(box); });
      control.Widget = box, control.Kind = "color";
    } else if (type == "$font_size") {
      auto* panel = new QFrame(host);
      panel->setFixedSize(422, 176);
      auto* example = new app_shell::TExample_Display(panel);
      example->setObjectName("Font_Size_Example");
      example->setGeometry(panel->rect());
      control.Widget = panel, control.Kind = "font_size";
    } else if (type == "$favorite_bible") {
      auto* list = new app_shell::TReorder_List_Box(host);
      for (const auto& bible : Bible_Order) list->addItem(platform::ui::toolkit_text(bible.first));
      list->setFixedSize(list_size(*list));
      list->On_Move = [this](QObject*, int32_t from, int32_t to) {
        if (from < 0 || to < 0 || size_t(from) >= Bible_Order.size() || size_t(to) >= Bible_Order.size()) return;
        const auto moved = Bible_Order[size_t(from)];
        Bible_Order.erase(Bible_Order.begin() + from);
        Bible_Order.insert(Bible_Order.begin() + to, moved);
      };
      control.Widget = list, control.Kind = "favorite_bible";
    } else {
      // An INPUT of a type the helper does not know gets no control and no place.
      continue;
    }
    control.Widget->setObjectName(QString::fromStdString(control.Name));
    control.Widget->setCursor(Qt::ArrowCursor);
    control.Widget->adjustSize();
    // Out of sight until the text is laid out and the control put on its place.
    control.Widget->move(0, -400);
    const QSize size = control.Widget->size();
    shown += QStringLiteral("<img src=\"%1:%2\" width=\"%3\" height=\"%4\">")
                 .arg(QLatin1String(CONTROL_SCHEME))
                 .arg(Controls.size())
                 .arg(size.width())
                 .arg(size.height());
    Controls.push_back(control);
  }
  return shown + page.mid(copied);
}

void TSetup_Helper_Form::place_later() {
  if (placing_) return;
  placing_ = true;
  QTimer::singleShot(0, this, [this] { place_controls(); });
}

void TSetup_Helper_Form::place_controls() {
  placing_ = false;
  QTextDocument* const document = Viewer->document();
  QAbstractTextDocumentLayout* const layout = document->documentLayout();
  const QPoint scrolled(Viewer->horizontalScrollBar()->value(), Viewer->verticalScrollBar()->value());
  std::vector<bool> placed(Controls.size(), false);
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (QTextBlock::iterator each = block.begin(); !each.atEnd(); ++each) {
      const QTextFragment fragment = each.fragment();
      if (!fragment.isValid() || !fragment.charFormat().isImageFormat()) continue;
      const QUrl place(fragment.charFormat().toImageFormat().name());
      bool number = false;
      const int index = place.path().toInt(&number);
      if (place.scheme() != QLatin1String(CONTROL_SCHEME) || !number || index < 0 || size_t(index) >= Controls.size())
        continue;
      // The block is laid out by asking where it stands; the place sits on its line's base line.
      layout->blockBoundingRect(block);
      const QTextLayout* const lines = block.layout();
      const int at = fragment.position() - block.position();
      const QTextLine line = lines ? lines->lineForTextPosition(at) : QTextLine();
      if (!line.isValid()) continue;
      QWidget* const widget = Controls[size_t(index)].Widget;
      const QPointF origin = lines->position();
      const QPoint top_left(qRound(origin.x() + line.cursorToX(at)),
                            qRound(origin.y() + line.y() + line.ascent()) - widget->height());
      widget->move(top_left - scrolled);
      widget->show();
      placed[size_t(index)] = true;
    }
  }
  for (size_t i = 0; i < Controls.size(); ++i)
    if (!placed[i]) Controls[i].Widget->hide();
  if (!isVisible()) return;
  // Where the view and each control stand, for whoever reads the log, when that changed.
  std::vector<QRect> now{QRect(Viewer->viewport()->mapToGlobal(QPoint(0, 0)), Viewer->viewport()->size())};
  for (const TPage_Control& control : Controls)
    now.emplace_back(control.Widget->mapToGlobal(QPoint(0, 0)), control.Widget->size());
  if (now == said_) return;
  said_ = now;
  const auto where = [](const QRect& at) {
    return std::to_string(at.x()) + " " + std::to_string(at.y()) + " " + std::to_string(at.width()) + " " +
           std::to_string(at.height());
  };
  Log("view at " + where(now[0]));
  for (size_t i = 0; i < Controls.size(); ++i)
    Log("control " + Controls[i].Name + (Controls[i].Value.empty() ? "" : "=" + Controls[i].Value) + " at " +
        where(now[i + 1]) + (Controls[i].Widget->isVisible() ? "" : " (not placed)"));
}

void TSetup_Helper_Form::set_from_settings() {
  for (TPage_Control& control : Controls) {
    if (control.Kind == "button") continue;
    if (control.Kind == "font_size") {
      clicked_ = nullptr;
      Reset_Font_Size_Controls();
      continue;
    }
    const std::string value = Settings.Value(control.Name);
    if (value.empty()) continue;
    if (control.Kind == "checkbox") {
      static_cast<QCheckBox*>(control.Widget)->setChecked(value == "true");
    } else if (control.Kind == "radio") {
      static_cast<QRadioButton*>(control.Widget)->setChecked(control.Value == value);
    } else if (control.Kind == "list") {
      const QSignalBlocker quiet(control.Widget);
      static_cast<QListWidget*>(control.Widget)->setCurrentRow(std::atoi(value.c_str()));
    } else if (control.Kind == "color") {
      auto* box = static_cast<QComboBox*>(control.Widget);
      const int found = box->findText(platform::ui::toolkit_text(value), Qt::MatchFixedString);
      {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(found < 0 ? 0 : found);
      }
      // Its change runs its commands, with the page still loading.
      Control_Clicked(box);
    }
  }
}

TSetup_Helper_Form::TPage_Control* TSetup_Helper_Form::control_holding(QWidget* widget) {
  for (TPage_Control& control : Controls)
    if (control.Widget && (control.Widget == widget || control.Widget->isAncestorOf(widget))) return &control;
  return nullptr;
}

void TSetup_Helper_Form::scroll_into_sight(const TPage_Control& control) {
  // A control not yet put on its place stands nowhere in the text.
  if (control.Widget->isHidden()) return;
  Log("control " + control.Name + (control.Value.empty() ? "" : "=" + control.Value) + " takes the focus");
  const QRect sight = Viewer->viewport()->rect();
  const QRect at = control.Widget->geometry();
  // The distance to scroll along one direction: its far edge into sight, then its near edge
  // (which wins for a control larger than the view).
  const auto distance = [](int near_edge, int far_edge, int sight_near, int sight_far) {
    int by = 0;
    if (far_edge > sight_far) by = far_edge - sight_far;
    if (near_edge - by < sight_near) by = near_edge - sight_near;
    return by;
  };
  QScrollBar* const down = Viewer->verticalScrollBar();
  QScrollBar* const across = Viewer->horizontalScrollBar();
  down->setValue(down->value() + distance(at.top(), at.bottom(), sight.top(), sight.bottom()));
  across->setValue(across->value() + distance(at.left(), at.right(), sight.left(), sight.right()));
}

QImage TSetup_Helper_Form::page_picture(const QString& source) {
  const std::string name = platform::ui::stored_text(source);
  if (!source.startsWith('$')) {
    Log("picture " + name + " not served: only the guided-help work's pictures are");
    return QImage();
  }
  const std::string bytes = Guided_Help_Picture(name.substr(1));
  QImage picture;
  if (!bytes.empty() && bytes.size() < size_t(INT32_MAX)) picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()));
  if (picture.isNull())
    Log("no picture " + name);
  else
    Log("picture " + name + ", " + std::to_string(picture.width()) + " x " + std::to_string(picture.height()));
  return picture;
}

TSetup_Helper_Form::TPage_Control* TSetup_Helper_Form::control_of(QWidget* widget) {
  for (TPage_Control& control : Controls)
    if (control.Widget == widget) return &control;
  return nullptr;
}

void TSetup_Helper_Form::Control_Clicked(QWidget* widget) {
  // Commands never start inside commands.
  if (running_) return;
  TPage_Control* control = control_of(widget);
  if (control == nullptr || control->Onclick.empty() || lowered(control->Onclick) == "disable") return;
  running_ = true;
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{running_};
  clicked_ = widget;
  if (!loading_) Log("runs " + control->Onclick);
  std::vector<std::string> errors;
  Run_Setup_Commands(control->Onclick, Settings, *this, &errors);
  for (const std::string& error : errors) Log("command error: " + error);
}

std::optional<std::string> TSetup_Helper_Form::Clicked_Value(const std::string& word) {
  const TPage_Control* control = control_of(clicked_);
  const std::string kind = control ? control->Kind : std::string();
  if (word == "text_color" || word == "background_color")
    return kind == "color" ? platform::ui::stored_text(static_cast<QComboBox*>(clicked_)->currentText())
                           : std::string();
  if (word == "index") {
    if (kind != "list") return std::string();
    const int row = static_cast<QListWidget*>(clicked_)->currentRow();
    return std::to_string(row < 0 ? 0 : row);
  }
  if (word == "checked") {
    if (kind != "checkbox" && kind != "radio") return std::string();
    return static_cast<QAbstractButton*>(clicked_)->isChecked() ? std::string("true") : std::string("false");
  }
  return std::nullopt;
}

std::optional<std::string> TSetup_Helper_Form::Clicked_Colour() {
  const TPage_Control* control = control_of(clicked_);
  if (control == nullptr || control->Kind != "color") return std::nullopt;
  return platform::ui::stored_text(static_cast<QComboBox*>(clicked_)->currentText());
}

void TSetup_Helper_Form::Show_Example_Colour(bool text, const std::string& colour) {
  for (TPage_Control& control : Controls) {
    if (control.Kind != "textarea" || lowered(control.Name) != "color_example") continue;
    QPalette palette = control.Widget->palette();
    palette.setColor(text ? QPalette::Text : QPalette::Base, colour_of(colour));
    control.Widget->setPalette(palette);
  }
}

void TSetup_Helper_Form::Uncheck_Default_Colours() {
  for (TPage_Control& control : Controls)
    if (control.Kind == "checkbox" && lowered(control.Name) == "usedefaultcolors")
      static_cast<QCheckBox*>(control.Widget)->setChecked(false);
}

void TSetup_Helper_Form::Move_Favourite_Bible(bool up) {
  for (TPage_Control& control : Controls) {
    if (control.Kind != "favorite_bible") continue;
    auto* list = static_cast<app_shell::TReorder_List_Box*>(control.Widget);
    const int from = list->currentRow();
    const int to = up ? from - 1 : from + 1;
    if (from < 0 || to < 0 || to >= list->count()) continue;
    list->insertItem(to, list->takeItem(from));
    list->setCurrentRow(to);
    if (list->On_Move) list->On_Move(list, from, to);
  }
}

void TSetup_Helper_Form::Reset_Font_Size_Controls() {
  if (!font_face_) return;
  std::string scheme = lowered(Settings.Value("FontSize"));
  scheme = scheme == "medium" || scheme.empty() ? "Default" : Settings.Value("FontSize");
  font_face_->Update_Types(false);
  font_face_->Apply_Scheme(scheme, false);
  for (TPage_Control& control : Controls)
    if (control.Kind == "font_size")
      if (auto* example = control.Widget->findChild<app_shell::TExample_Display*>()) font_face_->Fill_Example(*example);
  Log("font size example " + scheme);
}

void TSetup_Helper_Form::Load_Later(const std::string& page) {
  // Loaded once the click that asked for it has been handled: the page's controls are not
  // replaced while one of them is still in its own event.
  QTimer::singleShot(0, this, [this, page] { Load_Page(page); });
}

void TSetup_Helper_Form::Cancel() {
  write_back();
  Log("settings written back, font size " + Settings.Value("FontSize") + ", append mode " + Settings.Value("AppendMode"));
  done(QDialog::Rejected);
}

void TSetup_Helper_Form::write_back() {
  app_core::TPreferences& preferences = app_core::Preferences();
  std::vector<std::string> paths;
  for (const TPreference_Setting& setting : PREFERENCE_SETTINGS) {
    const app_core::TPreference_Option* option = option_of(setting.Path);
    if (option == nullptr || !option->Get || !option->Set) continue;
    const std::string name = setting.Name, value = Settings.Value(setting.Name);
    const app_core::TOption_Value before = option->Get(preferences);
    if (std::holds_alternative<bool>(before)) {
      option->Set(preferences, name == "InterfaceType" ? value != "New 4.0" : value == "true");
    } else if (std::holds_alternative<int32_t>(before)) {
      int32_t number = std::atoi(value.c_str());
      if (name == "MainToolbarStyle") number = value == TOOLBAR_STYLES[1] ? 1 : value == TOOLBAR_STYLES[2] ? 2 : 0;
      option->Set(preferences, number);
    }
    paths.push_back(setting.Path);
  }
  preferences.Save_Options(paths);
  // The program takes them at once: the engine's abbreviation style, the clipboard's append mark,
  // the main toolbar's pictures and words.
  preferences.Apply();
  // Without the default colours, "Normal" takes the colours chosen (the window's own: reset).
  if (Settings.Value("UseDefaultColors") != "true") {
    try {
      if (app_core::Tengine_owned<Ttext_type_api> normal = normal_type()) {
        const std::string background = Settings.Value("BackgroundColor"), text_colour = Settings.Value("TextColor");
        const std::optional<uint32_t> back = engine_colour(background), fore = engine_colour(text_colour);
        if (background.empty() || lowered(background) == "clwindow" || !back)
          normal->background_reset();
        else
          normal->set_background(*back);
        if (text_colour.empty() || lowered(text_colour) == "clwindowtext" || !fore)
          normal->foreground_reset();
        else
          normal->set_foreground(*fore);
      }
    } catch (const std::exception& error) {
      Log(std::string("text colours not written: ") + error.what());
    }
  }
  if (font_face_) {
    std::string size = Settings.Value("FontSize");
    if (size.empty() || lowered(size) == "medium") size = "Default";
    font_face_->Write_String("Setup Font Size", size);
    font_face_->Write_String("Font Size", size);
    font_face_->Apply_Scheme(size, false);
    font_face_->Update_Types(true);
  }
  // The Bible category takes the order chosen; a changed order is kept in the category file.
  bool reordered = false;
  const app_core::TCategory_List& categories = app_core::Category_List();
  if (const int32_t bibles = categories.Find_Kind(foundation::DK_Bible); bibles >= 0) {
    app_core::TCategory_Entry_List& list = *categories.Get_Item(bibles)->Bookshelf;
    for (size_t place = 0; place < Bible_Order.size() && int32_t(place) < list.Count(); ++place) {
      for (int32_t now = 0; now < list.Count(); ++now) {
        if (list.Get_Item(now) != Bible_Order[place].second || now == int32_t(place)) continue;
        list.Insert(int32_t(place), list.Extract(now));
        reordered = true;
        break;
      }
    }
  }
  if (reordered && !app_core::Classic_UI) Save_Current_Categories();
  app_core::Broadcast_Reload_All();
}

void TSetup_Helper_Form::showEvent(QShowEvent* event) {
  setWindowTitle(QString::fromStdString(foundation::Msg_Veldaro_V4_Setup_Helper_1542()));
  app_shell::TDialog::showEvent(event);
  place_later();
}

void TSetup_Helper_Form::moveEvent(QMoveEvent* event) {
  app_shell::TDialog::moveEvent(event);
  place_later();
}

void TSetup_Helper_Form::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    // Nothing is applied: the sizes the font-size example tried are dropped again.
    if (font_face_) font_face_->Update_Types(false);
    Log("closed without applying");
    reject();
    return;
  }
  app_shell::TDialog::keyPressEvent(event);
}

}  // namespace app_dialogs
