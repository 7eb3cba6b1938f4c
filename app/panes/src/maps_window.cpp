#include "app_panes/maps_window.h"

#include <QCursor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <functional>

#include "app_core/application_errors.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/help.h"
#include "app_core/kind_relations.h"
#include "app_core/reference_copy.h"
#include "app_core/search_hit_list.h"
#include "app_core/topic_list.h"
#include "app_core/pane_framework.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/program_message_delivery.h"
#include "app_display/search_source.h"
#include "app_display/small_renderers.h"
#include "app_display/text_section_iterator.h"
#include "app_display/key_translator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/picture_view.h"
#include "app_panes/template_registration.h"
#include "app_script/script_class.h"
#include "app_script/command_names.h"
#include "app_script/execute_script.h"
#include "app_script/link_opening.h"
#include "app_script/command_records.h"
#include "app_script/dispatcher.h"
#include "app_script/pane_control.h"
#include "app_script/pane_key_translators.h"
#include "app_script/script_ids.h"
#include "foundation/data_kinds.h"
#include "foundation/message_accessors.h"
#include "platform/ui/toolkit_text.h"

namespace app_panes {

using app_script::TVLDR_Control;
using foundation::DK_Map;
using foundation::DK_Map_Legend;
using foundation::DK_Photo;
using foundation::DK_Photo_Legend;

namespace {

// The legend's work selector reports a new work with this built-in command.
constexpr int32_t SCRIPT_SET_REFERENCE_WORK = 22;
// The built-in print commands the window prints its picture for.
constexpr int32_t SCRIPT_PRINT = 77, SCRIPT_PRINT_ARTICLE = 87, SCRIPT_PRINT_SELECTION = 88, SCRIPT_PRINT_DEFAULT = 152;
constexpr int32_t SCRIPT_TOGGLE_INFO = 56;
constexpr int32_t SCRIPT_SET_SUBREFERENCE = 24;
// The commands on which the maps legend takes the distance hint away: leaving the legend, its
// layout, the mouse's capture taken away.
constexpr int32_t SCRIPT_DEFOCUS = 9, SCRIPT_SIZE = 10, SCRIPT_CANCEL_MODE = 81;
// The legends' own commands: choose another map (maps legend) or photo (photo legend).
constexpr int32_t LEGEND_CHOOSE_MAP = 171, LEGEND_CHOOSE_PHOTO = 172;
// Script_Open of the Concordance window template.
constexpr int32_t CONCORDANCE_OPEN_COMMAND = 23507;

// The window's help context.
constexpr int32_t PICTURE_WINDOW_HELP_CONTEXT = 3117;
// The window's own windows when it opens one: the size class of maps windows, of photos windows.
constexpr int32_t MAPS_WINDOW_KIND = 8, PHOTOS_WINDOW_KIND = 9;

app_core::TReference_Work_Info* work_entry(int32_t work) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  return work >= 0 && work < list.Count() ? list.Get_Item(work) : nullptr;
}

// The entry names of the window's kind (maps or photos).
std::vector<std::string> entry_names(int32_t work, uint8_t kind) {
  app_core::TReference_Work_Info* entry = work_entry(work);
  if (!entry) return {};
  try {
    return kind == DK_Map ? entry->Map_Names() : entry->Photo_Names();
  } catch (const std::exception&) {
    return {};
  }
}

QToolButton* step_button(QWidget* parent, const char* name, const QString& glyph, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(glyph);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

}  // namespace

// ---- The synonym bar ----

TSynonym_Bar::TSynonym_Bar(QWidget* parent) : QWidget(parent) {
  setObjectName("StatusBar");
  setToolTip("Synonyms for this Topic");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 1, 0, 1);
  row->setSpacing(0);
  first_ = step_button(this, "FULL_LEFT_BUTTON", "|<", "First Synonym");
  left_ = step_button(this, "PREVIOUS_SYNONYM_BUTTON", "<", "Scroll synonyms left");
  right_ = step_button(this, "NEXT_SYNONYM_BUTTON", ">", "Scroll synonyms right");
  row->addWidget(first_);
  row->addSpacing(4);
  row->addWidget(left_);
  row->addWidget(right_);
  text_panel_ = new QWidget(this);
  text_panel_->setObjectName("Synonym_Text");
  row->addWidget(text_panel_, 1);
  label_ = new QLabel("T", text_panel_);
  label_->setObjectName("Synonym_Label");
  label_->move(0, 0);
  connect(first_, &QToolButton::clicked, this, [this] { First_Synonym(); });
  connect(left_, &QToolButton::clicked, this, [this] { Scroll_Left(); });
  connect(right_, &QToolButton::clicked, this, [this] { Scroll_Right(); });
  setFixedHeight(std::max(first_->sizeHint().height() + 4, label_->sizeHint().height() + 4));
  Update_Buttons();
}

void TSynonym_Bar::Set_Names(const std::string& text) {
  std::string names = text;
  names.erase(std::remove(names.begin(), names.end(), '^'), names.end());
  label_->setText(platform::ui::toolkit_text(" " + names));
  label_->adjustSize();
  scroll_position_ = 1;
  label_->move(0, (text_panel_->height() - label_->height()) / 2);
  Update_Buttons();
}

int32_t TSynonym_Bar::text_width(int32_t characters) const {
  return QFontMetrics(label_->font()).horizontalAdvance(label_->text().left(characters));
}

void TSynonym_Bar::Update_Buttons() {
  const QString rest = label_->text().mid(scroll_position_ - 1);
  right_->setEnabled(rest.contains(','));
  first_->setEnabled(label_->x() != 0);
  left_->setEnabled(first_->isEnabled());
}

void TSynonym_Bar::Scroll_Right() {
  const QString text = label_->text();
  const int32_t comma = int32_t(text.indexOf(',', scroll_position_ - 1));
  if (comma < 0 || comma >= text.size() - 1) return;
  // The text up to and including the comma moves out at the left.
  label_->move(-text_width(comma + 1), label_->y());
  scroll_position_ = comma + 2;
  Update_Buttons();
}

void TSynonym_Bar::Scroll_Left() {
  const QString text = label_->text();
  int32_t at = scroll_position_ - 2;
  while (at > 0 && text[at - 1] != ',') --at;
  label_->move(at > 0 ? -text_width(at) : 0, label_->y());
  scroll_position_ = at > 0 ? at + 1 : 1;
  Update_Buttons();
}

void TSynonym_Bar::First_Synonym() {
  label_->move(0, label_->y());
  scroll_position_ = 1;
  Update_Buttons();
}

void TSynonym_Bar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  label_->move(label_->x(), (text_panel_->height() - label_->height()) / 2);
}

// ---- The window ----

TMaps_Window_Data::~TMaps_Window_Data() {
  if (Legend_Editor) Legend_Editor->Virtual_Editor().Set_Data_Source(nullptr);
}

TMaps_Window_Data* Maps_Window_Data(TVLDR_Control* window) {
  return window ? dynamic_cast<TMaps_Window_Data*>(window->Pane_Data.get()) : nullptr;
}

namespace {

// A picture pane of its own (not part of a maps or photos window): its view of the entry.
class Tpicture_pane_data final : public app_script::TPane_Data {
 public:
  QPointer<TBMPView> View;
};

Tpicture_pane_data* picture_pane_data(app_script::TScript_Control* control) {
  auto* pane = dynamic_cast<TVLDR_Control*>(control);
  return pane ? dynamic_cast<Tpicture_pane_data*>(pane->Pane_Data.get()) : nullptr;
}

TBMPView* new_view(QWidget* parent, uint8_t kind, bool largest, const char* name) {
  auto* view = new TBMPView(parent, 0, kind);
  view->setObjectName(name);
  view->Pane_Data_Kind = kind;
  view->Set_BMP_Render_Interface(std::make_unique<display::TBMP_Render_Interface>(view, largest));
  // The overview shows its whole picture: its column is as wide as the picture, and what does
  // not fit below is cut rather than scrolled by bars of its own.
  if (!largest) {
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  return view;
}

// The right column takes a quarter of the window's width and four pixels besides, the quarter
// rounded as the rest of the program rounds (halves to the even neighbour); the overview is as high
// as its picture, at most two thirds of the column. A hidden column takes none.
void lay_out(TVLDR_Control* window, TMaps_Window_Data& data) {
  if (!data.Main_View || !data.Overview || !data.Vertical_Splitter) return;
  const int32_t width = std::max(1, data.Vertical_Splitter->width());
  const int32_t handle = data.Vertical_Splitter->handleWidth();
  if (!data.Legend_Hidden) {
    const int32_t left = std::max(1, width - int32_t(std::nearbyint(width * 0.25)) - handle - 4);
    data.Vertical_Splitter->setSizes({left, std::max(0, width - left - handle)});
  }
  const int32_t margin = app_core::Preferences().Pane_Margin;
  QWidget* parent = window->parentWidget() ? window->parentWidget() : window;
  const int32_t height = std::max(1, data.Horizontal_Splitter->height());
  const int32_t top = std::min(data.Overview->Picture().height(), (parent->height() - 3 * margin) * 2 / 3);
  data.Horizontal_Splitter->setSizes({std::max(0, top), std::max(1, height - top)});
  data.Overview->Fit_Map_Rectangle(data.Main_View);
  data.Overview->Follow_View_Scroll(data.Main_View);
}

// The legend's keys: the reading keys without Ctrl+F (the window's full-screen view), and Esc
// choosing another map or photo.
std::unique_ptr<display::TKey_Translator> legend_translator(bool map) {
  std::unique_ptr<display::TKey_Translator> t = app_script::Create_Key_Translator();
  uint16_t key = 'F';
  uint8_t shift = display::SHIFT_Ctrl, key_class = 0;
  t->Delete(&key, &shift, 1, &key_class);
  key = 27;
  shift = 0;
  key_class = 4;
  const int32_t command =
      -(map ? MAPS_LEGEND_BASE_CODE + LEGEND_CHOOSE_MAP : PHOTO_LEGEND_BASE_CODE + LEGEND_CHOOSE_PHOTO);
  t->Delete(&key, &shift, 1, &key_class);
  t->Define(&key, &shift, 1, &command, 1, &key_class);
  return t;
}

// Whether the main view's current hot spot is wholly in sight (so too when it has none).
bool current_spot_in_sight(TBMPView& view) {
  const THot_Spot* spot = view.Current_Hot_Spot();
  if (!spot) return true;
  const QRect seen(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value(), view.viewport()->width(),
                   view.viewport()->height());
  return seen.contains(spot->Rect());
}

void build_window(TVLDR_Control* window, bool map) {
  window->Set_Script_Name(map ? "Maps Template" : "Photo Template");
  window->Data_Kind = map ? DK_Map : DK_Photo;
  window->setProperty(app_core::HELP_CONTEXT_PROPERTY, PICTURE_WINDOW_HELP_CONTEXT);
  // The document window learns that it holds pictures of this kind (what opens in place there).
  if (app_core::TDocument_Window_Face* face = app_core::Document_Window_Face_Of(app_core::Find_Owner_Window(window)))
    face->Mark_Window_Kind(window->Data_Kind);
  auto owned = std::make_unique<TMaps_Window_Data>();
  TMaps_Window_Data& data = *owned;
  data.Legend_Kind = map ? DK_Map_Legend : DK_Photo_Legend;

  auto* body = new QWidget(window);
  body->setObjectName(map ? "Maps_Window" : "Photo_Window");
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  data.Vertical_Splitter = new QSplitter(Qt::Horizontal, body);
  data.Vertical_Splitter->setObjectName("Vertical_Splitter");
  data.Vertical_Splitter->setHandleWidth(5);
  data.Main_View = new_view(data.Vertical_Splitter, window->Data_Kind, true, "Main_Picture");
  data.Horizontal_Splitter = new QSplitter(Qt::Vertical, data.Vertical_Splitter);
  data.Horizontal_Splitter->setObjectName("Horizontal_Splitter");
  data.Horizontal_Splitter->setHandleWidth(5);
  data.Overview = new_view(data.Horizontal_Splitter, window->Data_Kind, false, "Overview_Picture");
  // The legend pane under the overview, captioned, with the legend editor as its content. Its
  // template's selectors choose the entry and the work: a change there comes back to the window
  // as Script_Set_Reference or Script_Set_Reference_Work of the pane.
  TVLDR_Control* legend = TVLDR_Control::Create_For_Work(data.Horizontal_Splitter, false, true, window->Work_Index());
  data.Legend_Pane = legend;
  legend->setObjectName("Legend_Pane");
  legend->Set_Caption_Text(foundation::Msg_Information_199());
  legend->Set_Script_Name(map ? "Maps As Photos Legend" : "Photo Legend");
  legend->Data_Kind = data.Legend_Kind;
  if (window->Category_Index >= 0) legend->Category_Index = window->Category_Index;
  data.Legend_Editor = new display::TVLDR_Virtual_Editor(legend);
  data.Legend_Editor->setObjectName("Legend");
  display::Perform_Program_Message(data.Legend_Editor, display::vldr_message::Read_Only, 1, 0);
  data.Legend_Editor->Virtual_Editor().Set_Translator(legend_translator(map).release());
  legend->Insert_Content(data.Legend_Editor);
  if (map) Bind_Template_Commands(*legend, MAPS_LEGEND_BASE_CODE, {SCRIPT_DEFOCUS, SCRIPT_SIZE, SCRIPT_CANCEL_MODE});
  Bind_Template_Commands(*legend, map ? MAPS_LEGEND_BASE_CODE : PHOTO_LEGEND_BASE_CODE,
                         {app_script::Script_Contents, app_script::Script_Dispatcher, app_script::Script_Focus,
                          SCRIPT_SET_SUBREFERENCE, SCRIPT_SET_REFERENCE_WORK, app_script::Script_Set_Reference,
                          app_script::Script_Query_Pathmark_Reference_Info, SCRIPT_TOGGLE_INFO,
                          SCRIPT_PRINT_SELECTION, SCRIPT_PRINT_DEFAULT});
  data.Vertical_Splitter->setStretchFactor(0, 1);
  data.Vertical_Splitter->setStretchFactor(1, 0);
  column->addWidget(data.Vertical_Splitter, 1);
  data.Synonym_Bar = new TSynonym_Bar(body);
  column->addWidget(data.Synonym_Bar);

  TBMPView* main = data.Main_View;
  TBMPView* overview = data.Overview;
  TSynonym_Bar* bar = data.Synonym_Bar;
  // The legend's place follows the picture's current place, whatever made it current.
  QPointer<TVLDR_Control> legend_pane(legend);
  main->On_Topic_Change = [main, bar, legend_pane] {
    bar->Set_Names(main->Topic_List_String());
    if (legend_pane) legend_pane->Sub_Reference_Text = main->Topic_String();
  };
  // The place clicked becomes the window's place: what the window keeps in sight, shows again
  // with another entry and gives Pathmark as its key text.
  main->On_Place_Chosen = [window, main] {
    window->Sub_Reference_Text = main->Topic_String();
    window->Update_Current_Context(false);
  };
  // The overview follows the main view; the main view follows the overview's rectangle.
  main->On_View_Notification = [window, main, overview](int32_t key) {
    if (key == 2) {
      overview->Fit_Map_Rectangle(main);
      // A window opened at a place keeps it in sight while it takes its size (it is placed and
      // sized after it is built).
      if (!window->Sub_Reference_Text.empty() && !current_spot_in_sight(*main)) main->Center_Hot_Spot();
    }
    overview->Follow_View_Scroll(main);
  };
  overview->On_View_Notification = [main, overview](int32_t key) {
    if (key == 0) main->Scroll_To_Map_Rectangle(overview);
  };
  // A double click on a place opens what it stands for, as a click on a reference in a text does.
  main->On_Open_Reference = [window](const display::TClicked_Reference& reference) {
    window->Open_Clicked_Reference(reference);
  };
  main->On_Context_Menu = [window] { Picture_Context_Menu(window); };
  window->Pane_Data = std::move(owned);
  window->Insert_Content(body);
  Bind_Template_Commands(*window, PHOTO_TEMPLATE_BASE_CODE,
                         {app_script::Script_Contents, app_script::Script_Dispatcher, app_script::Script_Copy,
                          app_script::Script_Query_Pathmark_Reference_Info, SCRIPT_PRINT,
                          SCRIPT_PRINT_ARTICLE, SCRIPT_PRINT_SELECTION, SCRIPT_PRINT_DEFAULT});

  // The window's keys. Those its template's submenu shows are the submenu's while the main window
  // has one (a key of two owners would run neither).
  const app_script::TScript_Class* own_class = Template_Class(map ? "Maps Template" : "Photo Template");
  const bool menu_keys = own_class && own_class->Menu_Item;
  const auto key = [window](const QKeySequence& sequence, std::function<void()> action) {
    auto* shortcut = new QShortcut(sequence, window);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, std::move(action));
  };
  const auto menu_key = [&](const QKeySequence& sequence, std::function<void()> action) {
    if (!menu_keys) key(sequence, std::move(action));
  };
  menu_key(QKeySequence("Ctrl+C"), [main] { main->Copy_Picture(); });
  menu_key(QKeySequence("Ctrl+F"), [main] { main->Show_Full_Screen(); });
  menu_key(QKeySequence("Ctrl+S"), [window] { Concordance_Search(window); });
  menu_key(QKeySequence("Ctrl+L"), [window] { Choose_Location(window); });
  menu_key(QKeySequence("Ctrl+N"), [main] { main->Next_Hot_Spot(); });
  menu_key(QKeySequence("Ctrl+P"), [main] { main->Prior_Hot_Spot(); });
  menu_key(QKeySequence("Ctrl+X"), [main] { main->Center_Hot_Spot(); });
  // The photos window's submenu has the synonym steps; the maps window's has not.
  const std::function<void(const QKeySequence&, std::function<void()>)> synonym_key =
      map ? std::function<void(const QKeySequence&, std::function<void()>)>(key) : menu_key;
  synonym_key(QKeySequence("Alt+Home"), [bar] { bar->First_Synonym(); });
  synonym_key(QKeySequence("Alt+Left"), [bar] { bar->Scroll_Left(); });
  synonym_key(QKeySequence("Alt+Right"), [bar] { bar->Scroll_Right(); });
  key(QKeySequence("Alt+Shift+Left"), [main] { main->Scroll_Left(); });
  key(QKeySequence("Alt+Shift+Right"), [main] { main->Scroll_Right(); });
  key(QKeySequence("Alt+Shift+Up"), [main] { main->Scroll_Up(); });
  key(QKeySequence("Alt+Shift+Down"), [main] { main->Scroll_Down(); });

  main->Title = window->Reference_Text;
  overview->Title = window->Reference_Text;
  window->Set_Pane_Caption(app_core::Reference_Work_Name(window->Work_Index()));
  Refresh_Picture_Work(window);
}

}  // namespace

void Build_Map_Window(TVLDR_Control* window) { build_window(window, true); }
void Build_Photo_Window(TVLDR_Control* window) { build_window(window, false); }

void Refresh_Picture_Work(TVLDR_Control* window) {
  TMaps_Window_Data* data = Maps_Window_Data(window);
  if (!data || !data->Main_View) return;
  const int32_t work = window->Work_Index();
  if (data->Main_View->RefWork() != work || !data->Legend_Pane || data->Legend_Pane->Work_Index() != work) {
    data->Main_View->Set_RefWork(work);
    data->Overview->Set_RefWork(work);
    if (TVLDR_Control* legend = data->Legend_Pane) {
      legend->Set_Pane_Reference_Work(work);
      legend->Set_Key_Source(entry_names(work, window->Data_Kind));
    }
  }
  Show_Picture_Entry(window, window->Reference_Text);
}

std::vector<int32_t> Works_Holding_Entry(int32_t category, uint8_t kind, const std::string& name) {
  std::vector<int32_t> works, seen;
  if (category < 0 || category >= app_core::Category_List().Count()) return works;
  // The walk wraps round the bookshelf's end: it stops at the first work met again.
  for (int32_t work = app_core::Next_Work_In_Category(category, -1);
       work >= 0 && std::find(seen.begin(), seen.end(), work) == seen.end();
       work = app_core::Next_Work_In_Category(category, work)) {
    seen.push_back(work);
    const app_core::TReference_Work_Info* info = work_entry(work);
    if (!info || !info->Has_Kind(kind)) continue;
    const std::vector<std::string> names = entry_names(work, kind);
    if (std::find(names.begin(), names.end(), name) != names.end()) works.push_back(work);
  }
  return works;
}

void Show_Picture_Entry(TVLDR_Control* window, const std::string& name) {
  TMaps_Window_Data* data = Maps_Window_Data(window);
  if (!data || !data->Main_View) return;
  const int32_t work = window->Work_Index();
  const std::vector<std::string> names = entry_names(work, window->Data_Kind);
  int32_t key = 0;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) key = int32_t(i);
  window->Reference_Text = key < int32_t(names.size()) ? names[size_t(key)] : name;
  // The legend first: a work without legends shows the picture all the same.
  try {
    auto source = std::make_unique<display::TText_Section_Iterator>(work, data->Legend_Kind);
    source->Set_Key_Range(Tkey_range(uint32_t(key), uint32_t(key)));
    source->Set_Key(uint32_t(key));
    data->Legend_Editor->Virtual_Editor().Set_Data_Source(source.get());
    data->Legend_Source = std::move(source);
  } catch (const std::exception&) {
    data->Legend_Editor->Virtual_Editor().Set_Data_Source(nullptr);
    data->Legend_Source.reset();
  }
  data->Main_View->Set_BMP_Key(key);
  data->Overview->Set_BMP_Key(key);
  data->Main_View->Title = data->Overview->Title = window->Reference_Text;
  window->Set_Pane_Caption(window->Reference_Text);
  // The place steps need places; the works allow no printing of photos.
  const bool places = !data->Main_View->Hot_Spots().empty();
  for (int32_t step : {PICTURE_PREVIOUS_LOCATION, PICTURE_NEXT_LOCATION})
    window->Enable_Command({app_script::GLOBAL_CATEGORY, PHOTO_TEMPLATE_BASE_CODE + step}, places);
  window->Enable_Command({app_script::GLOBAL_CATEGORY, PHOTO_TEMPLATE_BASE_CODE + PICTURE_PRINT},
                         window->Data_Kind != DK_Photo);
  // The legend pane stands at the entry; its key selector shows it while it serves the pane, and
  // its work selector offers the works that hold an entry of this name.
  if (TVLDR_Control* legend = data->Legend_Pane) {
    legend->Reference_Text = window->Reference_Text;
    legend->Stored_Key = key;
    legend->Key_Index = key;
    if (legend->Flags & app_script::PANE_FOCUSED) legend->Refresh_Key_Box();
    legend->Set_Key_List(Works_Holding_Entry(legend->Category_Index, window->Data_Kind, window->Reference_Text));
  }
  lay_out(window, *data);
  if (!window->Sub_Reference_Text.empty()) {
    if (TVLDR_Control* legend = data->Legend_Pane) legend->Sub_Reference_Text = window->Sub_Reference_Text;
    data->Main_View->Set_Topic_String(window->Sub_Reference_Text);
    data->Main_View->Center_Hot_Spot();
  }
}

void Concordance_Search(TVLDR_Control* window) {
  TMaps_Window_Data* data = Maps_Window_Data(window);
  if (!data || !data->Synonym_Bar || !dynamic_cast<TVLDR_Control*>(window->parentWidget())) return;
  // Every name of the place is an alternative of the search.
  std::string text = platform::ui::stored_text(data->Synonym_Bar->Label()->text());
  for (size_t at = text.find(','); at != std::string::npos; at = text.find(',', at + 2)) text.replace(at, 1, " |");
  app_script::TScript_Open_Record record;
  record.Text = text;
  app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
  app_script::Execute_Script(app_script::GLOBAL_CATEGORY, CONCORDANCE_OPEN_COMMAND, window, cell);
}

bool Print_Window_Picture(TVLDR_Control* window) {
  TMaps_Window_Data* data = Maps_Window_Data(window);
  if (!data || !data->Main_View) return false;
  return data->Main_View->Print_Picture(window->Caption_Title());
}

namespace {

// Script_Query_Pathmark_Reference_Info: the entry shown (its legend's kind and key) and, as the
// list of keys, the topic of the current place.
void answer_pathmark_query(TVLDR_Control* window, TMaps_Window_Data& data, app_script::TScript_Cell cell) {
  auto* info = reinterpret_cast<app_script::TPathmark_Reference_Info*>(cell);
  if (!info || !data.Main_View) return;
  info->Work = window->Work_Index();
  info->Kind = data.Legend_Kind;
  info->Key = uint32_t(std::max(data.Main_View->BMP_Key(), 0));
  info->Hits = {data.Main_View->Topic()};
}

}  // namespace

namespace {

TPicture_Window_Services* picture_services = nullptr;

TPicture_Window_Services& services() {
  if (!picture_services) throw std::logic_error("The maps and photos windows' services are not registered");
  return *picture_services;
}

}  // namespace

TPicture_Window_Services* Set_Picture_Window_Services(TPicture_Window_Services* services) {
  TPicture_Window_Services* before = picture_services;
  picture_services = services;
  return before;
}

app_core::TSearch_Hit_List* Search_Pictures(TVLDR_Control* window, const std::string& text, bool all_works) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  std::vector<int32_t> works;
  if (all_works) {
    for (int32_t i = 0; i < list.Count(); ++i)
      if (list.Get_Item(i)->Has_Kind(window->Data_Kind)) works.push_back(i);
  } else if (work_entry(window->Work_Index())) {
    works.push_back(window->Work_Index());
  }
  std::unique_ptr<app_core::TSearch_Hit_List> merged;
  for (int32_t work : works) {
    // The pictures of the work whose places hold the text.
    std::unique_ptr<app_core::TSearch_Hit_List> hits(display::Pathmark_Text_Search(work, window->Data_Kind, text));
    if (!hits) return nullptr;
    if (hits->Count() == 0) continue;
    if (!merged)
      merged = std::move(hits);
    else
      merged->Combine(*hits);
  }
  return merged.release();
}

namespace {

// The pictures of the window's kind that show the place, offered as search hits ("Images with").
void show_pictures_with(TVLDR_Control* window, const std::string& place, bool all_works) {
  app_core::TSearch_Hit_List* hits = Search_Pictures(window, place, all_works);
  if (!hits) return;
  std::string caption = foundation::Msg_Images_With_336();
  if (const size_t at = caption.find("$1"); at != std::string::npos) caption.replace(at, 2, place);
  services().Show_Picture_Hits(window, hits, all_works ? -1 : window->Work_Index(), place, caption);
}

}  // namespace

void Choose_Location(TVLDR_Control* window) {
  TMaps_Window_Data* data = Maps_Window_Data(window);
  if (!data || !data->Main_View) return;
  std::string preselected = data->Main_View->Topic_String();
  for (char& c : preselected) c = char(std::toupper(static_cast<unsigned char>(c)));
  std::string place;
  bool all_works = false;
  if (!services().Choose_Location(window->Data_Kind, window->Work_Index(), preselected, place, all_works)) return;
  // The place on this picture shows at once; the search then lists every picture with it.
  data->Main_View->Set_Topic_String(place);
  show_pictures_with(window, place, all_works);
}

void Picture_Context_Menu(TVLDR_Control* window) {
  if (!Maps_Window_Data(window)) return;
  const bool map = window->Data_Kind == DK_Map;
  struct Titem {
    const char* caption;
    int32_t number;
  } const items[] = {
      {"&Previous Location", PICTURE_PREVIOUS_LOCATION},
      {"&Next Location", PICTURE_NEXT_LOCATION},
      {map ? "Copy &Map to clipboard" : "Copy &Image to clipboard", PICTURE_COPY},
      {"Choose &Location", PICTURE_CHOOSE_LOCATION},
      {map ? "&Center location on the map" : "&Center location on the image", PICTURE_CENTER_LOCATION},
      {"&Display image at maximum size", PICTURE_FULL_SCREEN},
  };
  QMenu menu(window);
  menu.setObjectName("Picture_Context_Menu");
  QPointer<TVLDR_Control> pane(window);
  for (const Titem& item : items) {
    const int32_t code = PHOTO_TEMPLATE_BASE_CODE + item.number;
    QObject::connect(menu.addAction(QString::fromLatin1(item.caption)), &QAction::triggered, window, [pane, code] {
      if (!pane) return;
      app_script::TScript_Cell cell = 0;
      app_script::Execute_Script(app_script::GLOBAL_CATEGORY, code, pane, cell);
    });
  }
  menu.exec(QCursor::pos());
}

void Toggle_Legend(TVLDR_Control* window) {
  TMaps_Window_Data* data = Maps_Window_Data(window);
  if (!data) return;
  data->Legend_Hidden = !data->Legend_Hidden;
  const bool shown = !data->Legend_Hidden;
  // The column leaves the window: the main picture takes its room and the keyboard, and the tab
  // key passes over the legend until the column is back.
  if (data->Horizontal_Splitter) data->Horizontal_Splitter->setVisible(shown);
  if (data->Overview) data->Overview->setVisible(shown);
  if (TVLDR_Control* legend = data->Legend_Pane) {
    legend->Set_Pane_Visible(shown);
    legend->Set_Skip_Focus(!shown);
  }
  lay_out(window, *data);
  QWidget* destination = shown ? static_cast<QWidget*>(data->Legend_Pane.data()) : data->Main_View.data();
  if (destination) app_core::Set_Focus_Destination(destination);
}

namespace {

// The entry and the place an open record asks for. An entry's key with a text besides: the text is
// the place to show on it (a Pathmark hit on a location). A key below -1 stands for the place
// ~key of the work's topic list. A text alone is an entry when it names one, else a place.
void record_texts(const app_script::TScript_Open_Record& record, int32_t work, uint8_t kind, std::string& entry,
                  std::string& place) {
  const std::vector<std::string> names = entry_names(work, kind);
  if (record.Key >= 0 && size_t(record.Key) < names.size()) {
    entry = names[size_t(record.Key)];
    if (record.Text != entry) place = record.Text;
    return;
  }
  if (record.Text.empty() && record.Key < -1) {
    if (app_core::TReference_Work_Info* info = work_entry(work)) {
      std::unique_ptr<app_core::TTopic_List> topics(info->Topic_List(0));
      if (topics && ~record.Key < topics->Count()) place = topics->Strings(~record.Key);
    }
    return;
  }
  if (std::find(names.begin(), names.end(), record.Text) != names.end())
    entry = record.Text;
  else
    place = record.Text;
}

// Whether a picture of the kind in the work shows the place (a search for it finds one).
bool shows_place(int32_t work, uint8_t kind, const std::string& place) {
  if (place.empty() || !work_entry(work)) return false;
  std::unique_ptr<app_core::TSearch_Hit_List> hits(display::Pathmark_Text_Search(work, kind, place));
  return hits && hits->Count() > 0;
}

// The first work of the first category that holds the legends of the kind; -1 when none.
int32_t default_picture_work(bool map) {
  const int32_t category = app_core::Category_List().Find_Kind(map ? DK_Map_Legend : DK_Photo_Legend);
  return category >= 0 ? app_core::Next_Work_In_Category(category, -1) : -1;
}

}  // namespace

namespace {

// The content pane of a new document window of the kind for the work; nullptr when none opened.
TVLDR_Control* new_window_content(int32_t work, int32_t window_kind) {
  app_core::TDocument_Window_Face* face = app_core::Document_Window_Face_Of(app_core::Open_Window(work, "", window_kind));
  return face ? dynamic_cast<TVLDR_Control*>(face->Content_Pane()) : nullptr;
}

}  // namespace

TVLDR_Control* Open_Picture_Window(const app_script::TScript_Open_Record* record, bool map) {
  const uint8_t kind = map ? DK_Map : DK_Photo;
  int32_t work = record ? record->Reference_Work : -1;
  const bool work_given = work >= 0;
  if (!work_given) work = default_picture_work(map);
  if (work < 0) {
    app_core::Log_Error(map ? "No default Maps" : "No default Photos");
    return nullptr;
  }
  if (!work_entry(work)) return nullptr;
  std::string entry, place;
  if (record) record_texts(*record, work, kind, entry, place);
  bool all_works = false;
  const bool chosen = entry.empty() && place.empty();
  if (chosen) {
    if (!services().Choose_Picture(kind, work, work_given, entry, place, all_works)) return nullptr;
    if (!work_entry(work) || (entry.empty() && !shows_place(work, kind, place))) return nullptr;
  } else if (!map && entry.empty() && !shows_place(work, kind, place)) {
    // A photos window asked for a place alone opens only when a photo shows it.
    return nullptr;
  }
  auto* window = record ? dynamic_cast<TVLDR_Control*>(record->Target) : nullptr;
  const bool opened = window == nullptr;
  if (opened && !(window = new_window_content(work, map ? MAPS_WINDOW_KIND : PHOTOS_WINDOW_KIND))) return nullptr;
  window->Set_Pane_Reference_Work(work);
  // The record's category when it holds the kind's legends (the category a work names first may
  // be another), else the first that does.
  const uint8_t legend_kind = map ? DK_Map_Legend : DK_Photo_Legend;
  app_core::TCategory_List& categories = app_core::Category_List();
  const bool record_category = record && record->Category >= 0 && record->Category < categories.Count() &&
                               app_core::Kinds_Compatible(categories.Get_Item(record->Category)->Kind, legend_kind);
  window->Category_Index = record_category ? record->Category : categories.Find_Kind(legend_kind);
  window->Reference_Text = entry;
  window->Sub_Reference_Text = place;
  map ? Build_Map_Window(window) : Build_Photo_Window(window);
  if (opened) window->setVisible(true);
  if (TMaps_Window_Data* data = Maps_Window_Data(window)) {
    lay_out(window, *data);
    if (data->Main_View) app_core::Set_Focus_Destination(data->Main_View);
  }
  // A place without an entry (asked for, or chosen from the list when a record was given): the
  // pictures that show it are offered.
  if (entry.empty() && !place.empty() && (!chosen || record)) show_pictures_with(window, place, all_works);
  return window;
}

TVLDR_Control* Open_Picture_Pane(const app_script::TScript_Open_Record* record) {
  if (!record || !work_entry(record->Reference_Work)) return nullptr;
  const int32_t work = record->Reference_Work;
  // The record's kind when it names pictures; else the work's maps, else its photos.
  uint8_t kind = record->Data_Kind == DK_Map || record->Data_Kind == DK_Map_Legend         ? DK_Map
                 : record->Data_Kind == DK_Photo || record->Data_Kind == DK_Photo_Legend ? DK_Photo
                 : work_entry(work)->Has_Kind(DK_Map)                                     ? DK_Map
                                                                                          : DK_Photo;
  const std::vector<std::string> names = entry_names(work, kind);
  if (names.empty()) return nullptr;
  // The entry of the key, else the one the text names, else the first.
  int32_t key = 0;
  if (record->Key >= 0 && size_t(record->Key) < names.size()) {
    key = record->Key;
  } else if (const auto named = std::find(names.begin(), names.end(), record->Text); named != names.end()) {
    key = int32_t(named - names.begin());
  }
  auto* pane = dynamic_cast<TVLDR_Control*>(record->Target);
  const bool opened = pane == nullptr;
  if (opened && !(pane = new_window_content(work, MAPS_WINDOW_KIND))) return nullptr;
  pane->Set_Pane_Reference_Work(work);
  pane->Reference_Text = names[size_t(key)];
  pane->Set_Script_Name("Photo Pane");
  pane->Data_Kind = kind;
  pane->setProperty(app_core::HELP_CONTEXT_PROPERTY, 3118);
  if (pane->Category_Index < 0)
    if (TVLDR_Control* parent = pane->Parent_Pane()) pane->Category_Index = parent->Category_Index;
  TBMPView* view = new_view(pane, kind, true, "Picture");
  auto data = std::make_unique<Tpicture_pane_data>();
  data->View = view;
  pane->Pane_Data = std::move(data);
  pane->Insert_Content(view);
  view->On_Open_Reference = [pane](const display::TClicked_Reference& reference) {
    pane->Open_Clicked_Reference(reference);
  };
  Bind_Template_Commands(*pane, PHOTO_PANE_BASE_CODE,
                         {app_script::Script_Dispatcher, app_script::Script_Size, app_script::Script_Copy,
                          app_script::Script_Query_Pathmark_Reference_Info});
  view->Set_RefWork(work);
  view->Set_BMP_Key(key);
  view->Title = pane->Reference_Text;
  // The window (or, standing in another window, the pane) is captioned with the entry's name.
  QWidget* owner = app_core::Find_Owner_Window(pane);
  app_core::Set_Window_Caption(owner ? owner : pane, pane->Reference_Text);
  if (opened) pane->setVisible(true);
  return pane;
}

namespace {

// Whether the place is one of the names of the picture's current place.
bool names_current_place(TBMPView& view, const std::string& place) {
  const auto upper = [](std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  std::string names = view.Topic_List_String();
  names.erase(std::remove(names.begin(), names.end(), '^'), names.end());
  return (", " + upper(names) + ", ").find(", " + upper(place) + ", ") != std::string::npos;
}

// The legend's place becomes the picture's current place; nothing when the picture stands there
// already (it is not scrolled back to it) or the legend has no place.
void picture_takes_legend_place(TVLDR_Control* legend, TMaps_Window_Data& data) {
  if (!legend || !data.Main_View) return;
  const std::string place = legend->Get_SubReference_Text();
  if (place.empty() || names_current_place(*data.Main_View, place)) return;
  data.Main_View->Set_Topic_String(place);
}

// A dispatch that moves (a plain move or a search hit) of one of the window's own entries (its
// pictures or their legends): the window goes to that entry of the dispatch's work, and the place
// the dispatch names becomes the window's and the legend's. A topic dispatch names the legend's
// place alone. The legend hears the dispatch next and makes its place the picture's; then the
// dispatch goes on from the window unchanged, whatever it was.
void follow_dispatch(TVLDR_Control* window, TMaps_Window_Data& data, app_script::TScript_Cell cell) {
  const auto* record = reinterpret_cast<const app_script::TDispatch_Script_Record*>(cell);
  if (!record) return;
  const app_script::TDispatch& d = record->Dispatch;
  const bool move = d.Link_Kind == TVLDR_Control::DISPATCH_MOVE || d.Link_Kind == TVLDR_Control::DISPATCH_SEARCH_HIT;
  const bool map = window->Data_Kind == DK_Map;
  const bool own_kind = map ? d.Kind == DK_Map || d.Kind == DK_Map_Legend : d.Kind == DK_Photo || d.Kind == DK_Photo_Legend;
  const int32_t work = d.Work >= 0 ? d.Work : window->Work_Index();
  TVLDR_Control* legend = data.Legend_Pane;
  const bool followed = move && (own_kind || d.Kind == foundation::DK_Encyclopedia);
  if (move && own_kind && work_entry(work)) {
    const std::vector<std::string> names = entry_names(work, window->Data_Kind);
    if (d.Key < names.size()) {
      if (!d.Text.empty()) window->Sub_Reference_Text = d.Text;
      if (names[d.Key] != window->Reference_Text || work != window->Work_Index()) {
        if (work != window->Work_Index()) window->Set_Pane_Reference_Work(work);
        window->Reference_Text = names[d.Key];
        Refresh_Picture_Work(window);
      }
      if (legend && !d.Text.empty()) legend->Sub_Reference_Text = d.Text;
    }
  } else if (move && d.Kind == foundation::DK_Encyclopedia && legend) {
    if (app_core::TReference_Work_Info* info = work_entry(work)) {
      try {
        const std::string topic = info->Topic_Name(d.Key);
        if (!topic.empty()) legend->Sub_Reference_Text = topic;
      } catch (const std::exception&) {
        // A topic the work cannot name leaves the legend's place as it was.
      }
    }
  }
  // A link being opened (a place double-clicked, a place searched for) brings the focus to the
  // window's content pane when that pane asks for it.
  if (followed && app_script::Link_Open_Depth() > 0) {
    auto* content = dynamic_cast<TVLDR_Control*>(window->Content());
    if (!content) content = window;
    if (app_script::Focus_On_Link(content)) app_core::Set_Focus_Destination(content);
  }
  if (legend && d.Source != legend)
    legend->Send_Dispatcher(d.Source, d.Work, d.Paragraph, d.Reference, d.Text, d.Offset, d.Key, d.Link_Kind, d.Kind);
  window->Forward_Dispatch(d);
}

}  // namespace

// ---- The templates ----

TPhoto_Template::TPhoto_Template() : TPane_Template("Photo Template", PHOTO_TEMPLATE_BASE_CODE) {}

bool TPhoto_Template::Register(app_script::TScript_Cell&) {
  Register_Picture_Window_Template(false);
  return true;
}

bool TPhoto_Template::Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& cell) {
  if (number == app_script::Script_Open) {
    Open_Picture_Window(reinterpret_cast<const app_script::TScript_Open_Record*>(cell), false);
    return true;
  }
  auto* window = dynamic_cast<TVLDR_Control*>(control);
  // The window's own commands (its menu, buttons and keys) given while a pane inside the window,
  // its legend, is the pane worked in act on the window.
  if (number >= PICTURE_FULL_SCREEN)
    while (window && !Maps_Window_Data(window)) window = window->Parent_Pane();
  TMaps_Window_Data* data = Maps_Window_Data(window);
  if (!data || !data->Main_View) return false;
  TBMPView& main = *data->Main_View;
  switch (number) {
    case app_script::Script_Size: lay_out(window, *data); return true;
    // The window itself has no text to give: only its legend has.
    case app_script::Script_Contents: cell = 0; return true;
    case app_script::Script_Dispatcher: follow_dispatch(window, *data, cell); return true;
    case app_script::Script_Copy: case PICTURE_COPY: main.Copy_Picture(); return true;
    case SCRIPT_PRINT: case SCRIPT_PRINT_ARTICLE: case SCRIPT_PRINT_SELECTION: case SCRIPT_PRINT_DEFAULT:
    case PICTURE_PRINT: Print_Window_Picture(window); return true;
    case app_script::Script_Query_Pathmark_Reference_Info: answer_pathmark_query(window, *data, cell); return true;
    case PICTURE_FULL_SCREEN: main.Show_Full_Screen(); return true;
    case PICTURE_COPY_LEGEND:
      app_core::Copy_Reference_To_Clipboard(window->Work_Index(), data->Legend_Kind,
                                            uint32_t(std::max(main.BMP_Key(), 0)), window->Reference_Text);
      return true;
    case PICTURE_CONCORDANCE: Concordance_Search(window); return true;
    case PICTURE_CHOOSE_LOCATION: Choose_Location(window); return true;
    case PICTURE_CENTER_LOCATION: main.Center_Hot_Spot(); return true;
    case PICTURE_NEXT_LOCATION: main.Next_Hot_Spot(); return true;
    case PICTURE_PREVIOUS_LOCATION: main.Prior_Hot_Spot(); return true;
    case PICTURE_SCROLL_LEFT: main.Scroll_Left(); return true;
    case PICTURE_SCROLL_RIGHT: main.Scroll_Right(); return true;
    case PICTURE_SCROLL_UP: main.Scroll_Up(); return true;
    case PICTURE_SCROLL_DOWN: main.Scroll_Down(); return true;
    case PICTURE_FIRST_SYNONYM: data->Synonym_Bar->First_Synonym(); return true;
    case PICTURE_SYNONYMS_LEFT: data->Synonym_Bar->Scroll_Left(); return true;
    case PICTURE_SYNONYMS_RIGHT: data->Synonym_Bar->Scroll_Right(); return true;
    case PICTURE_TOGGLE_LEGEND: Toggle_Legend(window); return true;
    default: break;
  }
  return Run_Built_In(number, window, cell);
}

TMaps_Template::TMaps_Template(TPane_Template* photo) : TPane_Template("Photo Template", MAPS_TEMPLATE_BASE_CODE, photo) {}

bool TMaps_Template::Register(app_script::TScript_Cell&) {
  Register_Picture_Window_Template(true);
  return true;
}

bool TMaps_Template::Handle(int32_t number, app_script::TScript_Control*, app_script::TScript_Cell& cell) {
  if (number != app_script::Script_Open) return false;
  Open_Picture_Window(reinterpret_cast<const app_script::TScript_Open_Record*>(cell), true);
  return true;
}

namespace {

// The panes of the windows (pictures, legends, the synonym bar) are parts of the window's body:
// their templates take their registration and report what else reaches them.
class Tpart_template final : public TPane_Template {
 public:
  Tpart_template(const char* name, int32_t base_code) : TPane_Template(name, base_code) {}

 protected:
  bool Register(app_script::TScript_Cell&) override { return true; }
};

// The picture pane's template: it opens a pane of its own, copies its picture and answers
// Pathmark's question with the entry and its current place.
class Tphoto_pane_template final : public TPane_Template {
 public:
  Tphoto_pane_template() : TPane_Template("Photo Pane", PHOTO_PANE_BASE_CODE) {}

 protected:
  bool Register(app_script::TScript_Cell&) override { return true; }
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& cell) override {
    if (number == app_script::Script_Open) {
      Open_Picture_Pane(reinterpret_cast<const app_script::TScript_Open_Record*>(cell));
      return true;
    }
    Tpicture_pane_data* data = picture_pane_data(control);
    if (!data || !data->View) return false;
    auto* pane = dynamic_cast<TVLDR_Control*>(control);
    switch (number) {
      // A pane alone has no overview to follow it or to follow.
      case app_script::Script_Dispatcher:
      case app_script::Script_Size: return true;
      case app_script::Script_Copy: data->View->Copy_Picture(); return true;
      case app_script::Script_Query_Pathmark_Reference_Info:
        if (auto* info = reinterpret_cast<app_script::TPathmark_Reference_Info*>(cell)) {
          info->Work = pane->Work_Index();
          info->Kind = pane->Data_Kind == DK_Map ? DK_Map_Legend : DK_Photo_Legend;
          info->Key = uint32_t(std::max(data->View->BMP_Key(), 0));
          info->Hits = {data->View->Topic()};
        }
        return true;
      default: return false;
    }
  }
};

// Esc in the legend: the chooser of the work's maps (photos); the one chosen becomes the legend's
// key and is shown.
void choose_legend_entry(TVLDR_Control* legend, TVLDR_Control* window) {
  std::string entry;
  if (!services().Choose_Entry(legend->Data_Kind, legend->Work_Index(), entry) || entry.empty()) return;
  legend->Set_Pane_Key(entry);
  // Without a key selector serving the legend the key goes to the window here.
  if (window->Reference_Text != entry) {
    legend->Reference_Text = entry;
    window->Reference_Text = entry;
    Show_Picture_Entry(window, entry);
  }
}

// The nearest pane around the pane that runs a template; nullptr when none.
TVLDR_Control* named_pane_around(TVLDR_Control* pane) {
  for (TVLDR_Control* up = pane->Parent_Pane(); up; up = up->Parent_Pane())
    if (!up->Script_Name().empty()) return up;
  return nullptr;
}

// The legend pane's selectors: another entry or another work chosen there is shown in the window.
// Pathmark asks the legend for the place as it asks the window. The information toggle brings a
// hidden legend column back; printing from the legend prints its selected text, else the picture.
bool legend_command(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& cell) {
  auto* legend = dynamic_cast<TVLDR_Control*>(control);
  TVLDR_Control* window = legend ? legend->Parent_Pane() : nullptr;
  TMaps_Window_Data* data = Maps_Window_Data(window);
  if (!data) return false;
  switch (number) {
    case app_script::Script_Contents: {
      // The legend's text when it shows one; without, the window answers.
      display::TAbstract_Virtual_Editor* editor = data->Legend_Editor ? &data->Legend_Editor->Virtual_Editor() : nullptr;
      if (editor && editor->Get_Data_Source() && editor->Paragraph_Count() > 0)
        legend->Handle_Command(number, cell);
      else if (TVLDR_Control* named = named_pane_around(legend))
        named->Send_Command(number, cell);
      return true;
    }
    case app_script::Script_Dispatcher:
    case app_script::Script_Focus:
      picture_takes_legend_place(legend, *data);
      legend->Handle_Command(number, cell);
      return true;
    case SCRIPT_SET_SUBREFERENCE: picture_takes_legend_place(legend, *data); return true;
    case SCRIPT_DEFOCUS:
    case SCRIPT_SIZE:
    case SCRIPT_CANCEL_MODE:
      // A measured distance's hint does not outlast the work in the maps legend.
      if (window->Data_Kind != DK_Map) return false;
      if (data->Main_View) data->Main_View->Free_Distance_Hint();
      legend->Handle_Command(number, cell);
      return true;
    case app_script::Script_Query_Pathmark_Reference_Info: answer_pathmark_query(window, *data, cell); return true;
    case SCRIPT_SET_REFERENCE_WORK:
      window->Set_Pane_Reference_Work(legend->Work_Index());
      window->Reference_Text = legend->Reference_Text;
      Refresh_Picture_Work(window);
      return true;
    case app_script::Script_Set_Reference:
      window->Reference_Text = legend->Reference_Text;
      Show_Picture_Entry(window, legend->Reference_Text);
      return true;
    case SCRIPT_TOGGLE_INFO:
      // A hidden legend column comes back first.
      if (data->Legend_Hidden) Toggle_Legend(window);
      legend->Handle_Command(number, cell);
      return true;
    case SCRIPT_PRINT_SELECTION:
      // Text selected in the legend is printed; without it the window prints its picture.
      if (data->Legend_Editor && data->Legend_Editor->Virtual_Editor().Get_Selection_Active(0))
        legend->Handle_Command(number, cell);
      else if (TVLDR_Control* named = named_pane_around(legend))
        named->Send_Command(number, cell);
      return true;
    case SCRIPT_PRINT_DEFAULT:
      if (data->Main_View) data->Main_View->Print_Picture(legend->Caption_Title());
      return true;
    case LEGEND_CHOOSE_MAP:
    case LEGEND_CHOOSE_PHOTO:
      if (number != (window->Data_Kind == DK_Map ? LEGEND_CHOOSE_MAP : LEGEND_CHOOSE_PHOTO)) return false;
      choose_legend_entry(legend, window);
      return true;
    default: return false;
  }
}

// A legend's registration declares its tool group: the group, with the legend's work and key
// selectors in it, starts hidden and shows only while the legend pane is the pane worked in.
std::function<bool(app_script::TScript_Cell&)> register_legend(const char* name) {
  return [name](app_script::TScript_Cell&) {
    if (const app_script::TScript_Class* script_class = Template_Class(name))
      Declare_Template_Groups(script_class->Template_Toolbar_Group, script_class->Template_Toolbar_Group);
    return true;
  };
}

std::unique_ptr<TPhoto_Template> photo_template;
std::unique_ptr<TMaps_Template> maps_template;
std::vector<std::unique_ptr<TPane_Template>> part_templates;

}  // namespace

void Start_Picture_Windows() {
  photo_template = std::make_unique<TPhoto_Template>();
  photo_template->Start();
  maps_template = std::make_unique<TMaps_Template>(photo_template.get());
  maps_template->Start();
  part_templates.push_back(std::make_unique<Tphoto_pane_template>());
  const TRoutine_Template::TRoutines legend_routines{register_legend("Photo Legend"), nullptr, legend_command};
  part_templates.push_back(std::make_unique<TRoutine_Template>("Legend", PHOTO_LEGEND_BASE_CODE, legend_routines));
  // What the maps legend does not handle goes to the photo legend.
  part_templates.push_back(std::make_unique<TRoutine_Template>(
      "Maps As Photos Legend", MAPS_LEGEND_BASE_CODE,
      TRoutine_Template::TRoutines{register_legend("Maps As Photos Legend"), nullptr, nullptr},
      part_templates.back().get()));
  part_templates.push_back(std::make_unique<Tpart_template>("StatusBar", STATUS_BAR_BASE_CODE));
  for (auto& part : part_templates) part->Start();
}

void Finish_Picture_Windows() {
  for (auto it = part_templates.rbegin(); it != part_templates.rend(); ++it) it->reset();
  part_templates.clear();
  maps_template.reset();
  photo_template.reset();
}

}  // namespace app_panes
