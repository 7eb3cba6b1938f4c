// The set-up helper's form: a page's text in an HTML view, its controls as real controls standing
// in the text and bound by name to the settings, their commands, and the settings read from and
// written back to the program.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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
#include <iterator>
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
#include "app_shell/colour_controls.h"
#include "app_shell/example_display.h"
#include "engine_api/creator.h"
#include "engine_api/type_api.h"
#include "example_styles.h"
#include "app_shell/list_controls.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"
#include "platform/ui/windows.h"

namespace app_dialogs {

namespace {

const char* const FIRST_PAGE = "$0003.htm";
// The scheme of the places the page's text keeps for its controls: "veldaro-control:" and the
// control's index.
const char* const CONTROL_SCHEME = "veldaro-control";

QImage blank_picture() {
  QImage blank(1, 1, QImage::Format_ARGB32);
  blank.fill(Qt::transparent);
  return blank;
}

// The helper's view: a control's place in the text is a picture of the control's size that shows
// nothing (the control stands over it); every other resource of a page (picture, style sheet or
// anything else) is the form's to give, and is never read from a file: answered with nothing,
// the document, and the picture handler after it, would open a file of that name themselves,
// which may be a pipe that never answers or a device without end.
class TPage_View final : public QTextBrowser {
 public:
  explicit TPage_View(QWidget* parent) : QTextBrowser(parent) {
    // A link leads nowhere: the pages move on by their commands only.
    setOpenLinks(false);
    setOpenExternalLinks(false);
  }
  std::function<QImage(const QString&)> Picture;
  std::function<QString(const QString&)> Style_Sheet;

 protected:
  QVariant loadResource(int type, const QUrl& name) override {
    if (type == QTextDocument::ImageResource) {
      QImage picture;
      if (name.scheme() != QLatin1String(CONTROL_SCHEME) && Picture) picture = Picture(name.toString());
      // A picture not served is an empty one of its own.
      return picture.isNull() ? blank_picture() : picture;
    }
    if (type == QTextDocument::StyleSheetResource && Style_Sheet) return Style_Sheet(name.toString());
    return QString();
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

// The window's colours, the defaults of the text's background and foreground.
constexpr uint32_t WINDOW_COLOUR = 0x80000005, WINDOW_TEXT_COLOUR = 0x80000008;

// A colour (00BBGGRR, or a system colour) as colour text: the constant name of a named colour
// ("clNavy", "clWindow"), else "$" and eight hexadecimal digits ("$00996633").
std::string colour_text(uint32_t colour) {
  for (const app_shell::TColour_Name& named : app_shell::Colour_Names())
    if (named.Value == colour) return named.Name;
  char text[12];
  std::snprintf(text, sizeof(text), "$%08X", unsigned(colour));
  return text;
}

// Colour text as a colour; nullopt for text that names no colour.
std::optional<uint32_t> colour_value(const std::string& text) {
  if (!text.empty() && text[0] == '$') {
    if (text.size() < 2 || text.size() > 9) return std::nullopt;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str() + 1, &end, 16);
    if (*end != '\0' || !std::isxdigit(static_cast<unsigned char>(text[1]))) return std::nullopt;
    return uint32_t(value);
  }
  const std::string wanted = lowered(text);
  for (const app_shell::TColour_Name& named : app_shell::Colour_Names())
    if (lowered(named.Name) == wanted) return named.Value;
  return std::nullopt;
}

// The deepest nesting of a page's elements: each opening tag counts a level until its own end
// tag, except the elements that have no end tag or whose end tag may be left out; with `only`,
// only the elements of that name. Counting stops once past the limit.
int page_nesting(const std::string& page, int limit, const char* only = nullptr) {
  static const char* const uncounted[] = {"area", "base", "basefont", "br", "col", "colgroup", "dd", "dt",
                                          "embed", "frame", "hr", "img", "input", "li", "link", "meta",
                                          "option", "p", "param", "source", "tbody", "td", "tfoot", "th",
                                          "thead", "tr", "track", "wbr", "html", "head", "body"};
  std::vector<std::string> open;
  int deepest = 0;
  for (size_t at = page.find('<'); at != std::string::npos && deepest <= limit; at = page.find('<', at)) {
    if (page.compare(at, 4, "<!--") == 0) {
      const size_t end = page.find("-->", at + 4);
      if (end == std::string::npos) break;
      at = end + 3;
      continue;
    }
    size_t i = at + 1;
    const bool closing = i < page.size() && page[i] == '/';
    if (closing) ++i;
    std::string name;
    while (i < page.size() && std::isalnum(static_cast<unsigned char>(page[i])))
      name += char(std::tolower(static_cast<unsigned char>(page[i++])));
    const size_t end = page.find('>', i);
    if (end == std::string::npos) break;
    at = end + 1;
    if (name.empty() || (only != nullptr && name != only) || std::find_if(std::begin(uncounted), std::end(uncounted), [&](const char* one) {
                          return name == one;
                        }) != std::end(uncounted))
      continue;
    if (closing) {
      // Back to the nearest open element of that name; an end tag of none closes nothing.
      for (size_t k = open.size(); k-- > 0;)
        if (open[k] == name) {
          open.resize(k);
          break;
        }
    } else if (page[end - 1] != '/') {
      open.push_back(name);
      deepest = std::max(deepest, int(open.size()));
    }
  }
  return deepest;
}

// How many control elements (INPUT, SELECT, TEXTAREA) a page has.
size_t page_control_elements(const std::string& page) {
  static const QRegularExpression element(R"(<(input|select|textarea)\b)", QRegularExpression::CaseInsensitiveOption);
  size_t count = 0;
  for (auto match = element.globalMatch(QString::fromLatin1(page.data(), qsizetype(page.size()))); match.hasNext(); match.next())
    ++count;
  return count;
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

TSetup_Helper_Form::TSetup_Helper_Form(QWidget* parent, TFont_Size_Face* face)
    : app_shell::TDialog(parent), font_face_(face) {
  setObjectName("Setup_Helper_Form");
  Dialog_Style = false;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* view = new TPage_View(this);
  view->Picture = [this](const QString& source) { return page_picture(source); };
  view->Style_Sheet = [this](const QString& source) { return page_style_sheet(source); };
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
  if (font_face_ == nullptr) {
    try {
      own_face_ = Program_Font_Size_Face();
      font_face_ = own_face_.get();
    } catch (const std::exception& error) {
      // Without the program's settings there is no font size to try or to keep.
      Log(std::string("no font sizes: ") + error.what());
    }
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
  if (name.empty()) return Show_Page(name, std::string());
  // Only the work's own pages: a file named by a page may be anything (a pipe that never answers,
  // a device without end).
  if (name[0] != '$') {
    Log("page " + name + " not loaded: only the guided-help work's pages are");
    return Show_Page(name, std::string());
  }
  return Show_Page(name, Guided_Help_Page(name.substr(1)));
}

bool TSetup_Helper_Form::Show_Page(const std::string& name, std::string page) {
  loading_ = true;
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{loading_};
  Viewer->clear();
  make_controls("");
  // A stored text may end in a terminator: the page ends there.
  page = page.substr(0, page.find('\0'));
  if (page.empty()) {
    if (!name.empty()) Log("no page " + name);
    return false;
  }
  // The view lays out a page at once and nested elements by nesting calls: a page too large,
  // too deeply nested or with too many controls is not shown.
  std::string refusal;
  if (page.size() > MAX_PAGE_BYTES)
    refusal = std::to_string(page.size()) + " bytes, more than " + std::to_string(MAX_PAGE_BYTES);
  else if (page_nesting(page, MAX_PAGE_NESTING) > MAX_PAGE_NESTING)
    refusal = "nested deeper than " + std::to_string(MAX_PAGE_NESTING);
  else if (page_nesting(page, MAX_TABLE_NESTING, "table") > MAX_TABLE_NESTING)
    refusal = "tables nested deeper than " + std::to_string(MAX_TABLE_NESTING);
  else if (const size_t controls = page_control_elements(page); controls > MAX_PAGE_CONTROLS)
    refusal = std::to_string(controls) + " controls, more than " + std::to_string(MAX_PAGE_CONTROLS);
  if (!refusal.empty()) {
    Log("page " + name + " not shown: " + refusal);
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
      // Any colour: the named ones, "Custom..." holding any other, and the default entry (the
      // window-text colour for a text colour, else the window's).
      app_shell::TColor_ComboBox* box = app_shell::Create_Color_ComboBox(host);
      app_shell::Apply_Setup_Defaults(*box);
      box->resize(box->width(), box->sizeHint().height());
      control.Default_Colour = lowered(control.Name) == "textcolor" ? WINDOW_TEXT_COLOUR : WINDOW_COLOUR;
      select_colour(*box, control.Default_Colour, Settings.Value(control.Name));
      box->On_Select = [this, box](QObject*) { Control_Clicked(box); };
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
    if (control.Kind != "color") control.Widget->adjustSize();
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
      auto* box = static_cast<app_shell::TColor_ComboBox*>(control.Widget);
      select_colour(*box, control.Default_Colour, value);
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

QString TSetup_Helper_Form::page_style_sheet(const QString& source) {
  const std::string name = platform::ui::stored_text(source);
  if (!source.startsWith('$')) {
    Log("style sheet " + name + " not served: only the guided-help work's are");
    return QString();
  }
  std::string sheet = Guided_Help_Page(name.substr(1));
  sheet = sheet.substr(0, sheet.find('\0'));
  if (sheet.size() > MAX_PAGE_BYTES) {
    Log("style sheet " + name + " not served: " + std::to_string(sheet.size()) + " bytes");
    return QString();
  }
  Log("style sheet " + name + ", " + std::to_string(sheet.size()) + " bytes");
  return platform::ui::toolkit_text(sheet);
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
    return kind == "color" ? box_colour(*control).value_or(std::string()) : std::string();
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
  return box_colour(*control);
}

void TSetup_Helper_Form::select_colour(app_shell::TColor_ComboBox& box, uint32_t default_colour,
                                       const std::string& text) {
  const std::optional<uint32_t> colour = colour_value(text);
  if (!colour) return;
  box.Set_Selected(*colour == default_colour ? app_shell::clDefault : *colour);
}

std::optional<std::string> TSetup_Helper_Form::box_colour(const TPage_Control& control) {
  const uint32_t selected = static_cast<app_shell::TColor_ComboBox*>(control.Widget)->Selected();
  if (selected == app_shell::NO_COLOUR_SELECTED) return std::nullopt;
  return colour_text(selected == app_shell::clDefault ? control.Default_Colour : selected);
}

void TSetup_Helper_Form::Show_Example_Colour(bool text, const std::string& colour) {
  for (TPage_Control& control : Controls) {
    if (control.Kind != "textarea" || lowered(control.Name) != "color_example") continue;
    const std::optional<uint32_t> value = colour_value(colour);
    if (!value) continue;
    QPalette palette = control.Widget->palette();
    palette.setColor(text ? QPalette::Text : QPalette::Base, platform::ui::to_qcolor(*value));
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
  // A page's loading runs the commands of its colour boxes: a page loaded from there would load
  // again and again without end.
  if (loading_) {
    Log("load of " + page + " while a page loads: not done");
    return;
  }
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
        // The window's own colour (and no colour, or text that names none) is no colour of its own.
        const auto own = [](const std::string& text, uint32_t window) -> std::optional<uint32_t> {
          const std::optional<uint32_t> colour = colour_value(text);
          if (!colour || *colour == window || *colour == app_shell::clDefault || *colour == app_shell::clNone)
            return std::nullopt;
          return colour;
        };
        if (const std::optional<uint32_t> back = own(Settings.Value("BackgroundColor"), WINDOW_COLOUR))
          normal->set_background(*back);
        else
          normal->background_reset();
        if (const std::optional<uint32_t> fore = own(Settings.Value("TextColor"), WINDOW_TEXT_COLOUR))
          normal->set_foreground(*fore);
        else
          normal->foreground_reset();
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
    reject();
    return;
  }
  app_shell::TDialog::keyPressEvent(event);
}

void TSetup_Helper_Form::reject() {
  // Nothing is applied: the sizes the font-size example tried are dropped again (Esc and the
  // window's close box alike).
  if (font_face_) font_face_->Update_Types(false);
  Log("closed without applying");
  app_shell::TDialog::reject();
}

}  // namespace app_dialogs
