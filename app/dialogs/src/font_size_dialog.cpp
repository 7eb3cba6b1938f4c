/*
 * Lets the user pick one of three font size schemes, with an example that is redrawn as the choice
 * changes. The dialog reads and stores its settings and applies schemes through a face, which the
 * caller may supply or the dialog makes itself. A clicked scheme is applied to the engine's types
 * without being committed: OK commits it, and closing by rejection discards it.
 * Show_Font_Size_Dialog keeps one dialog for reuse and, after OK, brings the default background
 * into line and tells the program to reload.
 */
#include "app_dialogs/font_size_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "example_styles.h"

#include "app_dialogs/style_dialog.h"

#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/engine_bridge.h"
#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_core/modal_watch.h"
#include "app_core/persistent_data_manager.h"
#include "app_core/program_broadcasts.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/style_templates.h"
#include "app_display/display.h"
#include "app_display/editor_face.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/global_commands.h"
#include "app_shell/example_display.h"
#include "engine_api/creator.h"
#include "engine_api/style_api.h"
#include "engine_api/type_api.h"
#include "engine_render/paragraph_type.h"
#include "engine_render/text_type.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/drawing.h"
#include "platform/ui/toolkit_text.h"
#include "platform/ui/windows.h"

namespace app_dialogs {

namespace {

constexpr int32_t kHelp_Font_Size = 1220, kHelp_Example = 1227;
constexpr const char* kFont_Size = "Font Size";
constexpr const char* kSetup_Font_Size = "Setup Font Size";
// The index is also the button's id in the radio group, so this order must match the captions in
// the constructor: 0 small, 1 default, 2 large.
constexpr const char* kScheme_Names[3] = {"Small", "Default", "Large"};
// Stands for a text type with no background of its own. Match_Default_Background turns it into the
// window colour before comparing.
constexpr uint32_t kAutomatic_Colour = 0xFFFFFFFFu;
constexpr uint32_t kWindow_Colour = 0x80000005u;

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

QString text_of(const std::string& message) { return platform::ui::toolkit_text(message); }

std::function<void(TFont_Size_Dialog&)>& watcher() {
  static std::function<void(TFont_Size_Dialog&)> held;
  return held;
}

// Connects the dialog to the program's stored settings, the default styles work and the engine's
// type managers.
class Tprogram_font_size_face final : public TFont_Size_Face {
 public:
  std::string Read_String(const std::string& name) override { return data_.Read_String_Specific(true, name, ""); }
  void Write_String(const std::string& name, const std::string& value) override {
    data_.Write_String_Specific(true, name, value);
  }
  // Answers false when there is no default styles work, as well as when the scheme itself can't be
  // applied. The "set to default" button relies on this to put the old selection back.
  bool Apply_Scheme(const std::string& scheme, bool all_attributes) override {
    app_core::TReference_Work_Info* work = Default_Styles_Work();
    return work && app_core::Apply_Font_Size_Scheme(scheme, *work, all_attributes);
  }
  // Text and paragraph types are kept by separate managers, and a scheme's changes must be
  // committed or dropped in both.
  void Update_Types(bool commit) override {
    Update_Text_Types(commit);
    Update_Paragraph_Types(commit);
  }
  void Fill_Example(app_shell::TExample_Display& example) override {
    Fill_Font_Size_Example(example, Default_Styles_Engine_Work());
  }

 private:
  app_core::TPersistent_Data_Manager data_;
};

}  // namespace

std::unique_ptr<TFont_Size_Face> Program_Font_Size_Face() { return std::make_unique<Tprogram_font_size_face>(); }

// Draws a short sample from the given work's types: a chapter heading, a verse, a Bible reference,
// and Greek and Hebrew lines. The types are read afresh on each call, so uncommitted changes show
// in the example too.
void Fill_Font_Size_Example(app_shell::TExample_Display& example, int32_t work) {
  example.Clear();
  // Without a work the cleared example is still refreshed, so the old sample doesn't stay on
  // screen.
  if (work < 0) {
    example.Refresh();
    return;
  }
  // Every style the display is handed stays alive until the example is refreshed.
  std::vector<app_core::Tengine_owned<Tparagraph_style_api>> paragraphs;
  // The display gets a plain pointer, while the vector owns the style. Growing the vector moves
  // only the owners, so pointers handed over earlier stay good.
  const auto paragraph = [&](const char* name) {
    paragraphs.push_back(Example_Paragraph_Style(work, name));
    example.Begin_Paragraph(paragraphs.back().get());
  };
  const auto font = [&](const char* name) {
    example.Set_Font(Example_Text_Style(work, name));
  };
  const auto text = [&](const std::string& bytes) { example.Add_Text(bytes.c_str(), int32_t(bytes.size())); };

  paragraph("Bible Text Heading");
  {
    app_core::Tengine_owned<Ttext_type_api> number(app_core::Get_Engine().text_type(uint32_t(work), "BIBLE CHAPTER NUMBER", true));
    // The chapter number type is used only if it names a font after being resolved. A missing type
    // or an empty font name falls back to "CHAPTER HEADING".
    const char* font_name = number ? number->get_font_name() : nullptr;
    font(font_name && *font_name ? "BIBLE CHAPTER NUMBER" : "CHAPTER HEADING");
  }
  text(app_core::Bible_Chapter_Text(0));
  paragraph("Normal");
  font("KEY");
  text("1:1");
  font("Normal");
  text(foundation::Msg_In_The_Beginning_God_Created_293());
  paragraph("Normal");
  font("Normal");
  text(foundation::Msg_Bible_Reference_294());
  font("BIBLE REFERENCE");
  text(app_core::Bible_Range_Text(0, 3));
  paragraph("Greek");
  font("Normal");
  text(foundation::Msg_Greek_Text_295());
  font("GREEK");
  text("Greek Text");
  paragraph("Hebrew");
  font("HEBREW");
  text(foundation::Msg_Hebrew_Text_296());
  font("Normal");
  // An English label written backwards for the right-to-left paragraph.
  text(" :txeT werbeH");
  example.Refresh();
}

// A null face makes the dialog create and own the program's face. A face passed in is only
// borrowed and must outlive the dialog, which also calls it while closing.
TFont_Size_Dialog::TFont_Size_Dialog(TFont_Size_Face* face, QWidget* parent) : app_shell::TDialog(parent), face_(face) {
  if (!face_) {
    own_face_ = std::make_unique<Tprogram_font_size_face>();
    face_ = own_face_.get();
  }
  setObjectName("Font_Size_Dialog");
  setWindowTitle(text_of(foundation::Msg_Font_Size_Selection_321()));
  setProperty(app_core::HELP_CONTEXT_PROPERTY, kHelp_Font_Size);
  auto* layout = new QVBoxLayout(this);
  Font_Size_Selection_Group = new QGroupBox(text_of(foundation::Msg_Font_Selection_319()), this);
  Font_Size_Selection_Group->setObjectName("Font_Size_Selection_Group");
  auto* columns = new QHBoxLayout(Font_Size_Selection_Group);
  Scheme_Group = new QButtonGroup(this);
  QButtonGroup* group = Scheme_Group;
  const std::string captions[3] = {foundation::Msg_Small_324(), foundation::Msg_Medium_323(), foundation::Msg_Large_322()};
  for (int32_t i = 0; i < 3; ++i) {
    Scheme_Buttons[i] = new QRadioButton(text_of(captions[i]), Font_Size_Selection_Group);
    // The id given here is what scheme_clicked receives, and it is used there directly as an index
    // into kScheme_Names.
    group->addButton(Scheme_Buttons[i], i);
    columns->addWidget(Scheme_Buttons[i]);
  }
  layout->addWidget(Font_Size_Selection_Group);
  Example = new app_shell::TExample_Display(this);
  Example->setObjectName("Example_Panel");
  Example->setProperty(app_core::HELP_CONTEXT_PROPERTY, kHelp_Example);
  Example->setMinimumSize(380, 170);
  layout->addWidget(Example, 1);
  auto* buttons = new QHBoxLayout;
  Default_Button = new QPushButton(text_of(foundation::Msg_Set_To_Default_159()), this);
  Advanced_Button = new QPushButton(text_of(foundation::Msg_Advanced_122()), this);
  OK_Button = new QPushButton(text_of(foundation::Msg_OK_145()), this);
  Cancel_Button = new QPushButton(text_of(foundation::Msg_Cancel_128()), this);
  Help_Button = new QPushButton(text_of(foundation::Msg_Help_138()), this);
  Default_Button->setObjectName("Default_Button");
  Advanced_Button->setObjectName("Advanced_Button");
  OK_Button->setObjectName("OK_Button");
  Cancel_Button->setObjectName("Cancel_Button");
  Help_Button->setObjectName("Help_Button");
  OK_Button->setDefault(true);
  buttons->addWidget(Default_Button);
  buttons->addWidget(Advanced_Button);
  buttons->addStretch();
  for (QPushButton* button : {OK_Button, Cancel_Button, Help_Button}) buttons->addWidget(button);
  layout->addLayout(buttons);
  // This signal comes from the user's clicks and not from setChecked, so Select_Scheme can move
  // the mark without applying a scheme.
  QObject::connect(group, &QButtonGroup::idClicked, this, [this](int id) { scheme_clicked(id); });
  QObject::connect(Default_Button, &QPushButton::clicked, this, [this] { set_to_default(); });
  QObject::connect(OK_Button, &QPushButton::clicked, this, [this] { ok_clicked(); });
  // The example is redrawn only when the style dialog answers true; otherwise the present sample
  // stands.
  QObject::connect(Advanced_Button, &QPushButton::clicked, this, [this] {
    if (Show_Style_Dialog()) face_->Fill_Example(*Example);
  });
  QObject::connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
  QObject::connect(Help_Button, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(kHelp_Font_Size, false); });
  face_->Fill_Example(*Example);
}

TFont_Size_Dialog::~TFont_Size_Dialog() = default;

// Answers -1 when no button is checked, which happens when the stored setting matched none of
// them.
int32_t TFont_Size_Dialog::Selected_Scheme() const {
  for (int32_t i = 0; i < 3; ++i)
    if (Scheme_Buttons[i]->isChecked()) return i;
  return -1;
}

// Only moves the mark and changes no types. An index outside 0 to 2, such as -1, matches no button
// and leaves all three clear.
void TFont_Size_Dialog::Select_Scheme(int32_t index) {
  // A radio group can only be emptied with its exclusivity off for a moment.
  Scheme_Group->setExclusive(false);
  for (int32_t i = 0; i < 3; ++i) Scheme_Buttons[i]->setChecked(i == index);
  Scheme_Group->setExclusive(true);
}

// Can be called again on the same dialog, so it reads the stored setting and redraws the example
// each time before showing.
int32_t TFont_Size_Dialog::Run() {
  // While this is set scheme_clicked returns at once, so preparing the dialog can't discard or
  // apply anything.
  showing_ = true;
  const QString stored = platform::ui::toolkit_text(face_->Read_String(kFont_Size)).toUpper();
  int32_t index = -1;
  // The middle button's caption comes from the "Medium" message while its stored name is
  // "Default", so that value is tested apart from the captions. No stored value counts as the
  // default as well.
  if (stored.isEmpty() || stored == QLatin1String("DEFAULT")) {
    index = 1;
  } else {
    // Compares without regard to case and without the caption's "&": a stored "Large" becomes
    // "LARGE" and matches a caption "&Large" at index 2. A value that matches no caption leaves
    // the index at -1.
    for (int32_t i = 0; i < 3; ++i)
      if (Scheme_Buttons[i]->text().remove('&').toUpper() == stored) index = i;
  }
  Select_Scheme(index);
  face_->Fill_Example(*Example);
  showing_ = false;
  // A dialog that may not be shown counts as cancelled, so the caller does no reload.
  if (!app_core::Modal_May_Show(*this, watcher(), "Font size dialog not shown: no screen")) return app_shell::mrCancel;
  return Show_Modal() == QDialog::Accepted ? app_shell::mrOk : app_shell::mrCancel;
}

void TFont_Size_Dialog::scheme_clicked(int32_t index) {
  if (showing_ || index < 0 || index > 2) return;
  OK_Button->setEnabled(false);
  // Drops the scheme tried before, so each one is applied to the committed types. Without this,
  // clicking Small and then Large would put Large on top of Small's changes.
  face_->Update_Types(false);
  face_->Apply_Scheme(kScheme_Names[index], false);
  face_->Fill_Example(*Example);
  OK_Button->setEnabled(true);
}

// Unlike a click on a scheme, this applies all attributes and commits at once, so a later Cancel
// doesn't take it back. Changes still uncommitted are dropped first.
void TFont_Size_Dialog::set_to_default() {
  OK_Button->setEnabled(false);
  const int32_t before = Selected_Scheme();
  Select_Scheme(1);
  face_->Update_Types(false);
  if (face_->Apply_Scheme("Default", true)) {
    face_->Update_Types(true);
    face_->Fill_Example(*Example);
  } else {
    // The mark was moved before the attempt, so it goes back to the earlier button, or to none if
    // none was checked.
    Select_Scheme(before);
  }
  OK_Button->setEnabled(true);
}

void TFont_Size_Dialog::ok_clicked() {
  face_->Update_Types(true);
  const int32_t index = Selected_Scheme();
  // Index 1 and -1 both give "Default", so pressing OK with no button checked stores the default
  // name.
  const std::string stored = index == 0 ? "Small" : index == 2 ? "Large" : "Default";
  face_->Write_String(kSetup_Font_Size, stored);
  face_->Write_String(kFont_Size, stored);
  accept();
}

// Cancel, Esc and closing the window all arrive here as a rejection, which makes this the one
// place to discard. After OK there is nothing to drop, because ok_clicked has committed before
// accepting.
void TFont_Size_Dialog::done(int result) {
  if (result == QDialog::Rejected) face_->Update_Types(false);
  app_shell::TDialog::done(result);
}

namespace {

// The kept dialog is a child of the main window, which may free it first.
QPointer<TFont_Size_Dialog>& kept_dialog() {
  // The pointer becomes null by itself when the main window deletes the dialog, so the next call
  // makes a new one and never touches the freed one.
  static QPointer<TFont_Size_Dialog> held;
  return held;
}

// The resolved "Normal" text type's background of the work of default styles.
uint32_t Normal_Background() {
  const int32_t work = Default_Styles_Engine_Work();
  if (work < 0) return kAutomatic_Colour;
  app_core::Tengine_owned<Ttext_type_api> normal(app_core::Get_Engine().text_type(uint32_t(work), "Normal", true));
  return normal ? normal->get_background() : kAutomatic_Colour;
}

}  // namespace

// Answers true only after OK. A reload is then broadcast even if the same scheme was kept, since
// the types may have been changed in other ways, such as through the advanced dialog.
bool Show_Font_Size_Dialog() {
  QPointer<TFont_Size_Dialog>& dialog = kept_dialog();
  if (!dialog) dialog = new TFont_Size_Dialog(nullptr, app_core::Main_Window());
  if (dialog->Run() != app_shell::mrOk) {
    Log("Font size dialog: cancelled");
    return false;
  }
  const int32_t index = dialog->Selected_Scheme();
  // A negative index is logged as "Default", which is the name ok_clicked stored for it.
  Log(std::string("Font size dialog: OK, ") + (index < 0 ? "Default" : kScheme_Names[index]) + " stored");
  // The brush is replaced before either message goes out, so panes that redraw on them find the
  // new background.
  if (Match_Default_Background(Normal_Background())) {
    Log("Font size: default background changed");
    app_core::TProgram_Message_Record record;
    record.Message = display::vldr_message::Reset_Display_Options;
    app_core::Broadcast_Message(record);
  }
  app_core::Broadcast_Reload_All();
  return true;
}

// Makes the display's default background brush match the colour and tells whether it had to be
// replaced. If the current brush already has the colour, it is kept and the answer is false.
bool Match_Default_Background(uint32_t colour) {
  // The automatic value is no real colour and can't be compared with a brush, so it is first
  // resolved to the system's window colour.
  if (colour == kAutomatic_Colour) colour = platform::ui::colour_value(platform::ui::to_qcolor(kWindow_Colour));
  platform::ui::BrushInfo info;
  foundation::TXBrush* current = display::Get_Default_Background_Brush();
  // A missing brush, or one whose details can't be read, counts as different and is replaced.
  if (current && platform::ui::brush_info(current->Handle(), info) && info.colour == colour) return false;
  display::Set_Default_Background_Brush(platform::ui::create_solid_brush(colour));
  return true;
}

void Set_Font_Size_Dialog_Watcher(std::function<void(TFont_Size_Dialog&)> held) { watcher() = std::move(held); }

// Harmless when no dialog was made or the main window has already freed it, since deleting null
// does nothing. A later Show_Font_Size_Dialog builds a new one.
void Free_Font_Size_Dialog() {
  delete kept_dialog().data();
  kept_dialog() = nullptr;
}

}  // namespace app_dialogs
