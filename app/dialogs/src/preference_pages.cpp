// The pages of the Preferences dialog that only show options of the preferences, and the binding
// of their controls to the options: the preference table names, for each option, the controls
// that show it; the window-size groups are found by the window kind's name.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <initializer_list>
#include <vector>
#include <set>
#include <variant>

#include "app_core/help.h"
#include "app_core/preference_options.h"
#include "app_core/preferences.h"
#include "app_core/window_kinds.h"
#include "app_dialogs/preferences_dialog.h"
#include "foundation/message_table.h"
#include "preference_controls.h"

namespace app_dialogs {

namespace {

using namespace preference_controls;

// The range is set here because QSpinBox starts with 0 to 99 and clamps whatever it is later
// given. With a range of 0 to 100, a stored 120 is shown as 100, and the reading code then takes
// 100 back. The name passed on is the key by which the fill and read functions find the box.
QSpinBox* new_spin(QWidget* group, const std::string& name, int minimum, int maximum, int32_t help_context) {
  auto* spin = named(new QSpinBox(group), name, help_context);
  spin->setRange(minimum, maximum);
  return spin;
}

// The label gets no object name, so the lookups by name that bind options to controls cannot reach
// it. Its parent widget owns it.
QLabel* new_label(QWidget* group, const std::string& caption) { return new QLabel(text_of(caption), group); }

// One row of the "Toolbars" group: its label, "Enabled" and the position buttons (Left and Right
// made hidden unless the toolbar may stand on the side edges).
void toolbar_row(QGridLayout& grid, QWidget* group, int row, const char* label, const std::string& prefix,
                 const std::string& enabled_ending, int32_t enabled_help, int32_t first_position_help, bool sides,
                 const std::string& position_prefix) {
  grid.addWidget(new QLabel(QString::fromUtf8(label), group), row, 0);
  // The check box takes its name from prefix and the position buttons take theirs from
  // position_prefix, because the two can differ: the cross-reference row uses
  // "Xref_Toolbar_Enabled" beside "XRef_Toolbar_Top". Names are compared with case, so the
  // spellings must not be unified on one side alone.
  grid.addWidget(new_button<QCheckBox>(group, prefix + enabled_ending, foundation::Msg_Enabled_556(), enabled_help), row,
                 1);
  // Radio buttons that share a parent exclude one another by default, and the toolbar rows share
  // one parent. A button group for each row keeps the rows independent; without it, choosing a
  // position for one toolbar would clear the choice of another.
  auto* buttons = new QButtonGroup(group);
  const struct {
    const char* ending;
    std::string caption;
  } positions[] = {{"_Top", foundation::Msg_Top_557()},
                   {"_Bottom", foundation::Msg_Bottom_558()},
                   {"_Left", foundation::Msg_Left_552()},
                   {"_Right", foundation::Msg_Right_553()}};
  // Column and help context both follow from the index. For the main toolbar, whose first position
  // help is 108, the buttons get contexts 108 to 111 and stand in columns 2 to 5, after the label
  // and the check box. Reordering the table above therefore moves the help contexts as well.
  for (int i = 0; i < 4; ++i) {
    auto* button = new_button<QRadioButton>(group, position_prefix + positions[i].ending, positions[i].caption,
                                            first_position_help + i);
    buttons->addButton(button);
    grid.addWidget(button, row, 2 + i);
    // Left and Right are made even where they are not offered, since option_controls gives up on
    // an option as soon as one of its named controls is missing. Hidden, they still hold their
    // places in the count from which the option's value is worked out.
    if (i >= 2 && !sides) button->hide();
  }
}

// The endings of a window-size group's controls and the sizes its radio buttons stand for.
constexpr struct {
  // The ending follows the prefix of the window kind to give the control's name. The order of the
  // entries must match the captions in size_group, which pairs the two lists by index.
  const char* ending;
  // The value stored in the size option when this button is checked; filling compares the stored
  // value with it and reading writes it back.
  int32_t size;
} kSize_Buttons[] = {{"_Window_Default", app_core::SIZE_DEFAULT},
                     {"_Window_Percentile", app_core::SIZE_PERCENTAGE},
                     {"_Window_Maximum", app_core::SIZE_MAXIMUM},
                     {"_Window_Application_Default", app_core::SIZE_APPLICATION_DEFAULT}};

// The group of a window kind and the prefix of its controls (none for kind 0).
std::string size_group_name(int32_t kind) {
  // The result is the object name under which the fill, read and path functions look for the
  // group, so it must stay in step with size_group, which makes the group under this name.
  return kind == 0 ? "Window_Size" : app_core::Window_Kind_Name(kind) + "_Window_Size";
}
// Kind 0 has no prefix, so its controls are named by the ending alone, such as
// "_Percentage_Width". Other kinds put their name in front, which keeps the names apart when
// several size groups stand on one page.
std::string size_prefix(int32_t kind) { return kind == 0 ? "" : app_core::Window_Kind_Name(kind); }

// A window kind's size group: the four kinds of size (kind 0 has no "program's default"), the
// fixed position and the width and height in percent.
app_shell::TVLDR_Group* size_group(QWidget* parent, int32_t kind, const std::string& caption) {
  // The group carries no help context of its own; Add_Window_Size_Groups sets contexts on the
  // controls of its groups afterwards. The radio buttons made below get no button group and
  // exclude one another through their shared parent, which is why each kind needs a group box of
  // its own.
  app_shell::TVLDR_Group* group = new_group(parent, size_group_name(kind).c_str(), caption, 0);
  const std::string prefix = size_prefix(kind);
  auto* grid = new QGridLayout(group);
  const std::string captions[] = {foundation::Msg_Windows_Default_559(), foundation::Msg_Percentage_560(),
                                  foundation::Msg_Maximum_561(), foundation::Msg_Classic_Default_563()};
  for (int i = 0; i < 4; ++i) {
    // For kind 0 the fourth button is not made at all, so code that looks for it by name must be
    // ready to find nothing, as the fill and read loops are.
    if (kind == 0 && i == 3) continue;
    // Index i goes to row i / 2 and column i % 2, so the buttons 0 to 3 fill (0,0), (0,1), (1,0)
    // and (1,1). The fixed position box and the percentages then take rows 2 and 3.
    grid->addWidget(new_button<QRadioButton>(group, prefix + kSize_Buttons[i].ending, captions[i], 0), i / 2, i % 2);
  }
  grid->addWidget(new_button<QCheckBox>(group, prefix + "_Fixed_Position", foundation::Msg_Fixed_Position_562(), 0), 2,
                  0);
  auto* sizes = new QHBoxLayout;
  // Width starts at 1 while height may be 0. A stored width of 0 is therefore shown as 1, and
  // reading the page stores 1.
  sizes->addWidget(new_spin(group, prefix + "_Percentage_Width", 1, 100, 0));
  sizes->addWidget(new_label(group, foundation::Msg_Width_549()));
  sizes->addWidget(new_spin(group, prefix + "_Percentage_Height", 0, 100, 0));
  sizes->addWidget(new_label(group, foundation::Msg_Height_548()));
  sizes->addStretch();
  grid->addLayout(sizes, 3, 0, 1, 2);
  return group;
}

// A check box of a grid's row, spanning its columns.
void check_row(QGridLayout& grid, QWidget* group, const std::string& name, const std::string& caption, int32_t help) {
  // rowCount() is one past the last row in use, so each call appends below what is there. An
  // untouched QGridLayout already reports one row, so the first box added this way lands in row 1
  // and the empty row 0 takes no height of its own.
  grid.addWidget(new_button<QCheckBox>(group, name, caption, help), grid.rowCount(), 0, 1, 3);
}

// A labelled number of a grid's row: the label, the control and what it counts.
void number_row(QGridLayout& grid, QWidget* group, const std::string& label, QWidget* control,
                const std::string& unit = "") {
  // The row is read once, before anything is added, because adding the label makes the grid grow.
  // With three rows in place the label goes to row 3 and rowCount() becomes 4; asking again would
  // put the control one row below its label.
  const int row = grid.rowCount();
  grid.addWidget(new_label(group, label), row, 0);
  grid.addWidget(control, row, 1);
  if (!unit.empty()) grid.addWidget(new_label(group, unit), row, 2);
}

// Sets a button's check; clearing the checked button of an exclusive set clears it alone.
void set_checked(QAbstractButton& button, bool checked) {
  // Qt refuses to uncheck the checked button of an exclusive set, since one must stay checked. The
  // exclusion is lifted for the moment of clearing and then put back, which allows a set with
  // nothing checked, as is needed for a stored value that matches no button.
  QButtonGroup* group = button.group();
  // The earlier state is remembered so that a group that was not exclusive does not become so on
  // the way out.
  const bool exclusive = group && group->exclusive();
  const bool auto_exclusive = button.autoExclusive();
  // Exclusion is lifted for clearing alone. When a button is being checked it has to stay in
  // force, because it is what clears the button checked before.
  if (!checked) {
    if (exclusive) group->setExclusive(false);
    button.setAutoExclusive(false);
  }
  button.setChecked(checked);
  // Restoring the exclusion checks nothing by itself, so a set left empty stays empty until a
  // button is chosen or set.
  if (!checked) {
    button.setAutoExclusive(auto_exclusive);
    if (exclusive) group->setExclusive(true);
  }
}

// Options whose box stands for false when checked.
bool inverted(const std::string& path) { return path == "Require control keys" || path == "UI\\Classic"; }
// A group of buttons that stands for the values 1, 2, ... (else 0, 1, ...).
bool counted_from_one(const std::string& path) { return path.find("Position") != std::string::npos; }
// The second control of a map-unit option is the "Both" button, which the two options share.
constexpr const char* kBoth_Units = "Both_Units";

// The controls of an option found on the page, in the table's order; empty when one is missing.
std::vector<QWidget*> option_controls(const QWidget& page, const app_core::TPreference_Option& option) {
  // The position of a control in this list is what the callers turn into a value, so a partial
  // list would shift the values. With the second of four controls missing, the third would pass
  // for the second; hence the empty result when any is absent.
  std::vector<QWidget*> controls;
  for (const std::string& name : option.Controls) {
    // Left in the list, the shared button would be the second control of a yes-or-no option, and
    // fill_option would set it to the opposite of the flag. The two functions that fill and read a
    // page handle it on their own after their option loops.
    if (name == kBoth_Units) continue;
    auto* control = page.findChild<QWidget*>(QString::fromStdString(name));
    if (!control) return {};
    controls.push_back(control);
  }
  return controls;
}

// The seconds of a hint delay as text: the general form with at most 15 significant digits.
QString seconds_text(double seconds) { return QString::number(seconds, 'g', 15); }

// The type held by the value decides how it is shown, and then the kind of the first control. A
// control of a kind that does not fit is left as it is. The list must not be empty, since the
// first control is taken unchecked; the caller skips options without controls.
void fill_option(const std::vector<QWidget*>& controls, const app_core::TPreference_Option& option,
                 const app_core::TOption_Value& value) {
  QWidget* first = controls.front();
  auto* button = qobject_cast<QAbstractButton*>(first);
  if (const bool* on = std::get_if<bool>(&value)) {
    if (!button) return;
    const bool checked = inverted(option.Path) ? !*on : *on;
    // A two-way choice: its "true" button first.
    set_checked(*button, checked);
    // The second button is set explicitly rather than left to exclusion, so the pair is right even
    // if the two are not in one exclusive set. Reading relies on the first button alone.
    if (controls.size() > 1)
      if (auto* other = qobject_cast<QAbstractButton*>(controls[1])) set_checked(*other, !checked);
  } else if (const int32_t* number = std::get_if<int32_t>(&value)) {
    if (controls.size() > 1) {
      // A choice of buttons; a value outside them checks none.
      const int32_t first_value = counted_from_one(option.Path) ? 1 : 0;
      // Every button is set, not just the matching one, so a choice left from an earlier fill is
      // cleared. For a path containing "Position" the count starts at 1: the value 3 checks the
      // button at index 2, and the value 0 checks none. Other paths check index 0 for the value 0.
      for (size_t i = 0; i < controls.size(); ++i)
        if (auto* choice = qobject_cast<QAbstractButton*>(controls[i]))
          set_checked(*choice, *number == int32_t(i) + first_value);
    } else if (auto* spin = qobject_cast<QSpinBox*>(first)) {
      // The box clamps the number to its range, so a stored value outside it is shown as the
      // nearest bound and is stored as that bound once the page is read.
      spin->setValue(*number);
    } else if (auto* list = qobject_cast<QComboBox*>(first)) {
      // Index -1 selects nothing. read_option then leaves the stored number alone, so a value the
      // list does not know survives being shown and read.
      list->setCurrentIndex(*number >= 0 && *number < list->count() ? *number : -1);
    } else if (button) {
      // The main toolbar's style: its text shown is style 2.
      set_checked(*button, *number == 2);
    }
  } else if (const double* seconds = std::get_if<double>(&value)) {
    // The edit is looked up as a QLineEdit, the base class of TReal_Edit. The text has a period as
    // its decimal point whatever the locale, which matches the keys that TReal_Edit lets through
    // and the parsing in read_option.
    if (auto* edit = qobject_cast<QLineEdit*>(first)) edit->setText(seconds_text(*seconds));
  } else if (const std::string* text = std::get_if<std::string>(&value)) {
    // A font's name: the entry of that name, none when it is not listed.
    if (auto* list = qobject_cast<QComboBox*>(first))
      list->setCurrentIndex(list->findText(QString::fromStdString(*text), Qt::MatchFixedString));
  }
}

// The counterpart of fill_option, but here the option's declared type picks the branch. Where a
// control has nothing usable to give, such as a list without a selection, Set is not called and
// the preferences keep what they held. As in fill_option, the list of controls must not be empty.
void read_option(const std::vector<QWidget*>& controls, const app_core::TPreference_Option& option,
                 app_core::TPreferences& preferences) {
  QWidget* first = controls.front();
  auto* button = qobject_cast<QAbstractButton*>(first);
  switch (option.Type) {
    case app_core::TOption_Type::Boolean:
      // Comparing with != flips the check for inverted options: "UI\\Classic" with its box checked
      // gives true != true, which is false, and unchecked gives true. For other options the check
      // is the value itself. In a two-way choice the second button is not consulted.
      if (button) option.Set(preferences, app_core::TOption_Value(inverted(option.Path) != button->isChecked()));
      return;
    case app_core::TOption_Type::Integer:
    case app_core::TOption_Type::Byte: {
      if (controls.size() > 1) {
        // The first checked button; none checked is the last one.
        const int32_t first_value = counted_from_one(option.Path) ? 1 : 0;
        // The starting value stands when no button is checked. Four buttons counted from 1 give 4
        // - 1 + 1 = 4, and five counted from 0 give 4. So a stored value that fill_option could
        // show on no button comes back as the last choice, not as it was.
        int32_t value = int32_t(controls.size()) - 1 + first_value;
        for (size_t i = 0; i < controls.size(); ++i)
          if (auto* choice = qobject_cast<QAbstractButton*>(controls[i]); choice && choice->isChecked()) {
            // This must mirror the numbering in fill_option: the index plus the same first value.
            // If one side changes its count, a page that is opened and accepted would move the
            // option by one.
            value = int32_t(i) + first_value;
            break;
          }
        option.Set(preferences, app_core::TOption_Value(value));
      } else if (auto* spin = qobject_cast<QSpinBox*>(first)) {
        option.Set(preferences, app_core::TOption_Value(int32_t(spin->value())));
      } else if (auto* list = qobject_cast<QComboBox*>(first)) {
        // Without a selection the option keeps its stored value, the case that fill_option
        // produces for a number outside the list.
        if (list->currentIndex() >= 0) option.Set(preferences, app_core::TOption_Value(int32_t(list->currentIndex())));
      } else if (button) {
        // A lone button for a number distinguishes style 2 from the rest. Unchecked is stored as
        // 1, so a stored 0 is shown unchecked and becomes 1 when the page is read.
        option.Set(preferences, app_core::TOption_Value(int32_t(button->isChecked() ? 2 : 1)));
      }
      return;
    }
    case app_core::TOption_Type::Real:
      if (auto* edit = qobject_cast<QLineEdit*>(first)) {
        bool number = false;
        // The key filter of TReal_Edit does not see pasted text, so the content is still parsed in
        // full here. An empty field or one such as "1x" fails to parse and, like a negative
        // number, leaves the stored delay unchanged.
        const double seconds = edit->text().trimmed().toDouble(&number);
        if (number && seconds >= 0) option.Set(preferences, app_core::TOption_Value(seconds));
      }
      return;
    case app_core::TOption_Type::Text:
      if (auto* list = qobject_cast<QComboBox*>(first); list && list->currentIndex() >= 0)
        option.Set(preferences, app_core::TOption_Value(list->currentText().toStdString()));
      return;
  }
}

// The window-size options of one kind, by persistence name.
struct TSize_Options {
  // Any of these is whatever the lookup by path returned, and callers test size alone for null.
  // The preference table must therefore hold all four options for a kind that has a size option
  // and a group with these controls.
  const app_core::TPreference_Option *size, *width, *height, *fixed;
};
// The kind's name is the last part of all four paths, so renaming a window kind changes both the
// paths looked up here and the names of its controls.
TSize_Options size_options(int32_t kind) {
  const std::string name = app_core::Window_Kind_Name(kind);
  return {app_core::Find_Preference_Option("Windows\\Sizes\\" + name),
          app_core::Find_Preference_Option("Windows\\Widths\\" + name),
          app_core::Find_Preference_Option("Windows\\Heights\\" + name),
          app_core::Find_Preference_Option("Windows\\Fixed Position\\" + name)};
}

template <typename Control>
Control* in_group(const QGroupBox& group, const std::string& name) {
  // The search covers the group's descendants and yields null when the name is absent or belongs
  // to another class. Asking for QAbstractButton finds radio buttons and check boxes alike.
  return group.findChild<Control*>(QString::fromStdString(name));
}

// A control of the advanced page, as data: its kind, name, caption (the label of a number or a
// list), help context and bounds.
enum class TKind : uint8_t { Check, Radio, Spin, Real, List, Group };
using TText = std::string (*)();
// The bounds of a number that has none of its own.
constexpr int kNo_Bound_Low = -99999, kNo_Bound_High = 99999;
// The tables below name the fields they set, and C++ requires such names in the order of
// declaration. A new field must go where that order still holds, and fields that a table leaves
// out take the defaults given here.
struct TControl_Spec {
  TKind kind;
  const char* name;
  // Captions are kept as functions rather than text, so make_controls asks for the wording each
  // time a page is made and not once when the static tables are.
  TText caption;
  int32_t help = 0;
  // make_controls honours this for buttons, numbers and lists, but not for an inner group. A
  // hidden control is still made and still found by name, so its option is filled and read like
  // the others.
  bool hidden = false;
  // Applied to spin boxes alone; a field for a real number has no bounds from the table.
  int minimum = 0, maximum = 0;
  // Greys out a number or list together with its label. Check boxes, radio buttons and inner
  // groups do not look at it.
  bool disabled = false;
  std::vector<TText> items = {};
  // An index into items, set when the list is made. It is what the list shows until an option
  // fills it: 2 among None, Right and Left is Left.
  int selected = 0;
  // Used by inner groups alone. make_controls calls itself with this list, so the radio buttons in
  // it form a set of their own.
  std::vector<TControl_Spec> children = {};
};
// The tables fill this type by position, so the order of its fields is part of the table format.
struct TGroup_Spec {
  const char* name;
  TText caption;
  int32_t help;
  // A hidden group is built with all its controls but gets no place in the page's layout, which
  // keeps its options bound to the preferences.
  bool hidden;
  std::vector<TControl_Spec> controls;
};

// The groups of the advanced page above and below its status bar and new-window groups.
const std::vector<TGroup_Spec>& advanced_groups(bool below) {
  // Built once, on the first call, and handed out by reference afterwards. Control names must be
  // unique across both tables and the rest of the page, since the lookup by name searches the
  // whole page and settles for one match.
  static const std::vector<TGroup_Spec> above_groups = {
  {"Application", foundation::Msg_Application_565, 0, true, {
      {.kind = TKind::Radio, .name = "MDI", .caption = foundation::Msg_MDI_566, .help = 200},
      {.kind = TKind::Radio, .name = "Tabbed", .caption = foundation::Msg_Tabbed_567, .help = 211},
      {.kind = TKind::Radio, .name = "Independant", .caption = foundation::Msg_Independent_568, .help = 212},
  }},
  {"Autoscroll", foundation::Msg_Highlighting_Speed_569, 0, false, {
      {.kind = TKind::Check, .name = "Autoscroll_Enabled", .caption = foundation::Msg_Enabled_556, .help = 235},
      {.kind = TKind::Spin, .name = "Auto_Scroll_LPS", .caption = foundation::Msg_Lines_Second_570, .help = 236, .minimum = 1, .maximum = 1000},
      {.kind = TKind::Check, .name = "Graduated_Autoscroll", .caption = foundation::Msg_Graduated_572, .help = 237},
  }},
  {"Commentary_Group", foundation::Msg_Commentaries_Study_Notes_573, 222, false, {
      {.kind = TKind::Check, .name = "Ask_Box", .caption = foundation::Msg_Open_Warning_574, .help = 222},
      {.kind = TKind::Check, .name = "AutoSaveBox", .caption = foundation::Msg_Auto_Save_575, .help = 283},
      {.kind = TKind::Check, .name = "Closest_Ask_Box", .caption = foundation::Msg_Closest_Match_Warning_576, .help = 290},
      {.kind = TKind::Check, .name = "SN_Tools_VisibleBox", .caption = foundation::Msg_Study_Note_Editing_Tools_Visible_577, .help = 291},
      {.kind = TKind::Check, .name = "Commentary_Tools_VisibleBox", .caption = foundation::Msg_Commentary_Editing_Tools_Visible_578, .help = 292},
      {.kind = TKind::Check, .name = "SN_Auto_TagBox", .caption = foundation::Msg_Study_Note_Auto_Tagging_On_1214, .help = 0},
      {.kind = TKind::Check, .name = "Reduced_Caption_Text", .caption = [] { return std::string("Short tab titles"); }, .help = 26111},
  }},
  {"Compatibility", foundation::Msg_2_1_Compatibility_579, 0, false, {
      {.kind = TKind::Check, .name = "Info_Panels_Enabled", .caption = foundation::Msg_Info_Panels_Enabled_580, .help = 223},
      {.kind = TKind::Check, .name = "Pathmarker_Dialog", .caption = foundation::Msg_Pathmarker_Dialog_581, .help = 224},
      {.kind = TKind::Check, .name = "Split_Up_Downs", .caption = foundation::Msg_Split_Up_Down_Controls_582, .help = 231},
      {.kind = TKind::Check, .name = "Hide_Search", .caption = foundation::Msg_Hide_Search_583, .help = 232},
      {.kind = TKind::Check, .name = "Ask_RW", .caption = foundation::Msg_Reference_Work_View_584, .help = 233, .hidden = true},
      {.kind = TKind::Check, .name = "Button_DropDowns", .caption = foundation::Msg_Button_Dropdowns_585, .help = 244},
      {.kind = TKind::Check, .name = "Non_Graphic_Buttons", .caption = foundation::Msg_Non_Graphic_Buttons_586, .help = 245},
      {.kind = TKind::Check, .name = "Strongs_Dictionary_Button", .caption = foundation::Msg_Strongs_Dictionary_Button_587, .help = 246},
      {.kind = TKind::Check, .name = "Keep_Caret_In_View", .caption = foundation::Msg_Move_Caret_On_Scroll_588, .help = 247},
      {.kind = TKind::Check, .name = "Extended_Hints", .caption = foundation::Msg_Extended_Hints_589, .help = 250},
      {.kind = TKind::Check, .name = "Reduced_Buttons", .caption = foundation::Msg_Reduced_Buttons_590, .help = 251},
      {.kind = TKind::Check, .name = "Reduced_Menu_Text", .caption = foundation::Msg_Reduced_Menu_Text_591, .help = 252},
      {.kind = TKind::Check, .name = "Buttons_Ala_2_1", .caption = foundation::Msg_2_1_Style_Buttons_592, .help = 257},
      {.kind = TKind::Check, .name = "One_Key_Per_Paragraph", .caption = foundation::Msg_One_Verse_Per_Paragraph_593, .help = 262},
      {.kind = TKind::Check, .name = "No_Menu_Bitmaps", .caption = [] { return std::string("No bitmaps on menus"); }, .help = 263},
      {.kind = TKind::Check, .name = "Verse_At_Top", .caption = foundation::Msg_Verse_At_Top_595, .help = 264},
      {.kind = TKind::Check, .name = "Center_Captions", .caption = foundation::Msg_Center_Captions_596, .help = 266},
      {.kind = TKind::Check, .name = "Show_Tool_Labels", .caption = foundation::Msg_Show_Tool_Labels_597, .help = 269},
      {.kind = TKind::Check, .name = "Fancy_Current_Context", .caption = foundation::Msg_Fancy_Current_Context_598, .help = 271},
      {.kind = TKind::Check, .name = "Dont_Require_Control_Keys", .caption = foundation::Msg_Dont_Require_Control_Key_1213, .help = 0},
      {.kind = TKind::Check, .name = "Caret_At_Top", .caption = [] { return std::string("Bible caret at top"); }, .help = 0},
  }},
  {"Default_Alignment_Group", foundation::Msg_Default_Alignment_599, 0, false, {
      {.kind = TKind::Group, .name = "Kavrel_Group1", .caption = foundation::Msg_Default_551, .help = 139, .children = {
      {.kind = TKind::Radio, .name = "Default_Alignment", .caption = foundation::Msg_Default_551, .help = 229},
      {.kind = TKind::Radio, .name = "Left_Alignment", .caption = foundation::Msg_Left_552, .help = 225},
      {.kind = TKind::Radio, .name = "Right_Alignment", .caption = foundation::Msg_Right_553, .help = 226},
      {.kind = TKind::Radio, .name = "Center_Alignment", .caption = foundation::Msg_Center_554, .help = 228},
      {.kind = TKind::Radio, .name = "Full_Alignment", .caption = foundation::Msg_Fully_Justified_555, .help = 227},
}},
      {.kind = TKind::Group, .name = "Kavrel_Group2", .caption = foundation::Msg_Info_Panes_600, .help = 138, .children = {
      {.kind = TKind::Radio, .name = "Default_Info_Alignment", .caption = foundation::Msg_Default_551, .help = 281},
      {.kind = TKind::Radio, .name = "Left_Info_Alignment", .caption = foundation::Msg_Left_552, .help = 277},
      {.kind = TKind::Radio, .name = "Right_Info_Alignment", .caption = foundation::Msg_Right_553, .help = 278},
      {.kind = TKind::Radio, .name = "Center_Info_Alignment", .caption = foundation::Msg_Center_554, .help = 280},
      {.kind = TKind::Radio, .name = "Full_Info_Alignment", .caption = foundation::Msg_Fully_Justified_555, .help = 279},
}},
  }},
  {"Hints", foundation::Msg_Hints_601, 0, false, {
      {.kind = TKind::Real, .name = "Hint_Short_Delay", .caption = foundation::Msg_Short_Delay_602, .help = 201},
      {.kind = TKind::Real, .name = "Hint_Hide_Delay", .caption = foundation::Msg_Visible_Period_603, .help = 202},
  }},
  {"Memory", foundation::Msg_Memory_604, 0, true, {
      {.kind = TKind::Spin, .name = "Minimum_Threshold", .caption = foundation::Msg_Min_605, .help = 238, .minimum = 0, .maximum = 3},
      {.kind = TKind::Spin, .name = "Maximum_Threshold", .caption = foundation::Msg_Max_606, .help = 239, .minimum = 2, .maximum = 32767},
  }},
  };
  // This table is set up on the first call too, whichever of the two is asked for; the argument
  // just picks the one to return.
  static const std::vector<TGroup_Spec> below_groups = {
  {"Display_Options", foundation::Msg_Displays_620, 0, false, {
      {.kind = TKind::Check, .name = "Line_Fill", .caption = foundation::Msg_Line_Fill_621, .help = 240},
      {.kind = TKind::Check, .name = "Deferred_Font_Update", .caption = foundation::Msg_Deferred_Font_Update_622, .help = 241},
      {.kind = TKind::Check, .name = "Force_Fill", .caption = foundation::Msg_Force_Fill_623, .help = 242},
      {.kind = TKind::Check, .name = "Fit_Bitmaps", .caption = foundation::Msg_Fit_Bitmaps_624, .help = 258},
  }},
  {"Pane_Size_Group", foundation::Msg_Pane_Sizes_625, 0, false, {
      {.kind = TKind::Group, .name = "Search_Pane", .caption = foundation::Msg_Search_Pane_626, .help = 0, .children = {
      {.kind = TKind::Spin, .name = "Search_Width", .caption = foundation::Msg_Percent_Of_Width_627, .help = 0, .minimum = 0, .maximum = 100, .disabled = true},
      {.kind = TKind::Spin, .name = "Search_Height", .caption = foundation::Msg_Percent_Of_Height_628, .help = 216, .minimum = 0, .maximum = 100},
}},
      {.kind = TKind::Group, .name = "Popup_Window", .caption = foundation::Msg_Pop_Up_Window_629, .help = 0, .children = {
      {.kind = TKind::Spin, .name = "Popup_Width", .caption = foundation::Msg_Percent_Of_Width_627, .help = 213, .minimum = 0, .maximum = 100},
      {.kind = TKind::Spin, .name = "Popup_Height", .caption = foundation::Msg_Percent_Of_Height_628, .help = 214, .minimum = 0, .maximum = 100},
}},
      {.kind = TKind::Group, .name = "Combination_Pane", .caption = foundation::Msg_Combination_Pane_630, .help = 0, .children = {
      {.kind = TKind::Spin, .name = "Combination_Pane_Size", .caption = foundation::Msg_Percent_Of_Width_627, .help = 234, .minimum = 1, .maximum = 100},
}},
  }},
  {"GroupBox2", foundation::Msg_Treasury_Panes_631, 0, false, {
      {.kind = TKind::Spin, .name = "Reference_Pane_Height", .caption = foundation::Msg_Phrase_Reference_Height_632, .help = 248, .minimum = 0, .maximum = 100},
      {.kind = TKind::Spin, .name = "Reference_Pane_Width", .caption = foundation::Msg_Reference_Pane_Width_633, .help = 249, .minimum = 0, .maximum = 100},
  }},
  {"Outline_Group", foundation::Msg_Outlines_634, 0, false, {
      {.kind = TKind::Check, .name = "Show_Outline_Pane", .caption = foundation::Msg_Show_Outline_Pane_In_Books_635, .help = 260},
      {.kind = TKind::Spin, .name = "Outline_Pane_Size", .caption = foundation::Msg_Percent_Of_Width_627, .help = 259, .minimum = 1, .maximum = 100},
      {.kind = TKind::Check, .name = "Outline_Show_Lines", .caption = foundation::Msg_Show_Lines_Between_Sections_636, .help = 261},
  }},
  {"Spacing_Group", foundation::Msg_Spacing_637, 0, false, {
      {.kind = TKind::Spin, .name = "Splitter_Size", .caption = foundation::Msg_Splitter_Size_638, .help = 255, .minimum = 1, .maximum = 1024},
      {.kind = TKind::Spin, .name = "Toolbar_Margin", .caption = foundation::Msg_Toolbar_Margin_639, .help = 256, .hidden = true, .minimum = 0, .maximum = 1024},
      {.kind = TKind::Spin, .name = "Margin_Size", .caption = foundation::Msg_Window_Margin_640, .help = 267, .minimum = kNo_Bound_Low, .maximum = kNo_Bound_High},
      {.kind = TKind::Spin, .name = "Pane_Margin", .caption = foundation::Msg_Pane_Margins_641, .help = 268, .minimum = kNo_Bound_Low, .maximum = kNo_Bound_High},
      {.kind = TKind::Spin, .name = "Button_Margins", .caption = foundation::Msg_Button_Margins_642, .help = 275, .minimum = kNo_Bound_Low, .maximum = kNo_Bound_High},
      {.kind = TKind::Spin, .name = "Toolbar_Magnification", .caption = foundation::Msg_Toolbar_Size_643, .help = 276, .minimum = kNo_Bound_Low, .maximum = kNo_Bound_High},
  }},
  {"Caret_Group", foundation::Msg_Cursor_644, 0, false, {
      {.kind = TKind::Spin, .name = "BarWidth", .caption = foundation::Msg_Bar_Width_645, .help = 265, .minimum = kNo_Bound_Low, .maximum = kNo_Bound_High},
  }},
  {"Popups", foundation::Msg_Popups_646, 0, false, {
      {.kind = TKind::Check, .name = "Autohide_Popups", .caption = foundation::Msg_Autohide_647, .help = 272},
      {.kind = TKind::Check, .name = "Bound_Popups", .caption = foundation::Msg_Bound_648, .help = 273},
      {.kind = TKind::Check, .name = "Find_Popup", .caption = foundation::Msg_Find_On_Line_649, .help = 274},
  }},
  {"Cross_Reference", [] { return std::string("Cross Reference Menus"); }, 0, false, {
      {.kind = TKind::Check, .name = "Xref_Verse_Only", .caption = [] { return std::string("Search by verse only"); }, .help = 293},
  }},
  {"Autohighlight", foundation::Msg_ZereRuzod_1190, 282, false, {
      {.kind = TKind::Check, .name = "Autohighlights", .caption = foundation::Msg_Enabled_556, .help = 282},
  }},
  {"Treasury", foundation::Msg_Treasury_1206, 0, false, {
      {.kind = TKind::Check, .name = "Treasury_Confirm_Paste", .caption = foundation::Msg_Confirm_Pastes_1207, .help = 284},
      {.kind = TKind::Check, .name = "Treasury_Delete_Query", .caption = foundation::Msg_Confirm_Deletions_1208, .help = 285},
  }},
  {"Kavrel_Group3", foundation::Msg_Map_Distance_Units_1209, 286, false, {
      {.kind = TKind::Radio, .name = "US_Units", .caption = foundation::Msg_United_States_1210, .help = 287},
      {.kind = TKind::Radio, .name = "Metric_Units", .caption = foundation::Msg_Metric_1211, .help = 288},
      {.kind = TKind::Radio, .name = "Both_Units", .caption = foundation::Msg_Both_1212, .help = 289},
  }},
  {"VLDR_Group1", [] { return std::string("Startup hints"); }, 0, false, {
      {.kind = TKind::Check, .name = "Show_Startup_Hints", .caption = [] { return std::string("Show startup hints"); }, .help = 199},
      {.kind = TKind::Check, .name = "Show_Tutorial_Hint", .caption = [] { return std::string("Show tutorial hint"); }, .help = 198},
  }},
  {"RW_Organizer", [] { return std::string("Reference Work Organizer"); }, 153, false, {
      {.kind = TKind::Check, .name = "RW_Organizer_Query_Cut", .caption = [] { return std::string("Query on cut"); }, .help = 154},
      {.kind = TKind::Check, .name = "RW_Organizer_Query_Delete", .caption = [] { return std::string("Query on delete"); }, .help = 155},
  }},
  {"Zelvo_Group", [] { return std::string("Zelvo"); }, 0, true, {
      {.kind = TKind::Check, .name = "Direct_Internet", .caption = [] { return std::string("Direct Internet connection"); }, .help = 156},
  }},
  {"VLDR_Group2", [] { return std::string("Version 4 Interface"); }, 0, false, {
      {.kind = TKind::Check, .name = "Default_New_UI", .caption = [] { return std::string("New Interface"); }, .help = 152},
      {.kind = TKind::Check, .name = "Auto_Hide_Nav_Panel", .caption = [] { return std::string("Auto-hide Nav panel"); }, .help = 158},
      {.kind = TKind::Check, .name = "Rabbit_Trail", .caption = [] { return std::string("Explore mode"); }, .help = 197},
      {.kind = TKind::Check, .name = "Show_Local_Toolbar", .caption = [] { return std::string("Show local toolbar"); }, .help = 160},
      {.kind = TKind::Check, .name = "Show_Button_Text", .caption = [] { return std::string("Show button text"); }, .help = 173},
      {.kind = TKind::Check, .name = "RW_Name_On_Left", .caption = [] { return std::string("RW Name On Left"); }, .help = 177},
      {.kind = TKind::Spin, .name = "Main_Tab_Row_Count", .caption = foundation::Msg_Maximum_Tab_Rows_1613, .help = 175, .minimum = 1, .maximum = 999},
      {.kind = TKind::List, .name = "Tab_Positioning", .caption = foundation::Msg_Tab_Positions_1629, .help = 180, .items = {foundation::Msg_None_1626, foundation::Msg_Right_1628, foundation::Msg_Left_1627}, .selected = 2},
  }},
  {"Default_Print_Options", foundation::Msg_Default_Print_Options_1554, 0, false, {
      {.kind = TKind::Radio, .name = "Print_Selection", .caption = foundation::Msg_Print_Selection_1561, .help = 166},
      {.kind = TKind::Radio, .name = "Print_Page", .caption = foundation::Msg_Print_Page_1557, .help = 167},
      {.kind = TKind::Radio, .name = "Print_Article", .caption = foundation::Msg_Print_Article_1556, .help = 168},
      {.kind = TKind::Radio, .name = "Print_RefWork", .caption = foundation::Msg_Print_Reference_Work_1560, .help = 169},
      {.kind = TKind::Radio, .name = "Print_Answers", .caption = foundation::Msg_Print_Answers_1555, .help = 170},
      {.kind = TKind::Radio, .name = "Print_Questions", .caption = foundation::Msg_Print_Questions_1558, .help = 171},
      {.kind = TKind::Radio, .name = "Print_Questions_Answers", .caption = foundation::Msg_Print_Questions_And_Answers_1559, .help = 172},
  }},
  {"VLDR_Group3", [] { return std::string("On-line"); }, 0, false, {
      {.kind = TKind::Check, .name = "Show_Notice", .caption = foundation::Msg_Show_Notices_1621, .help = 178},
      {.kind = TKind::List, .name = "Check_For_Updates", .caption = foundation::Msg_Check_Updates_1622, .help = 179, .hidden = true, .items = {foundation::Msg_Never_1623, foundation::Msg_Query_1624, foundation::Msg_Automatic_1625}, .selected = 1},
  }},
  };
  return below ? below_groups : above_groups;
}

// Makes a group's controls: boxes and buttons two to a row, numbers and lists with their labels
// on rows of their own, groups inside side by side.
void make_controls(app_shell::TVLDR_Group* group, const std::vector<TControl_Spec>& controls) {
  auto* grid = new QGridLayout(group);
  // The next free cell. In "Autoscroll" the first box takes (0,0); the number after it closes that
  // half-filled row and takes row 1 for its label and box; the last check box then starts at
  // (2,0).
  int row = 0, column = 0;
  // Made when the first radio button turns up, so the radio buttons directly in one group share
  // one exclusive set. An inner group gets its own through the recursive call, which keeps the
  // text and info pane alignments independent of each other.
  QButtonGroup* buttons = nullptr;
  // Does nothing to the row when the line is still empty, so calling it before a number that
  // follows another number leaves no blank row between them.
  const auto next_line = [&] {
    if (column != 0) ++row;
    column = 0;
  };
  for (const TControl_Spec& spec : controls) {
    QWidget* control = nullptr;
    switch (spec.kind) {
      case TKind::Check:
      case TKind::Radio: {
        if (spec.kind == TKind::Check) {
          control = new_button<QCheckBox>(group, spec.name, spec.caption(), spec.help);
        } else {
          auto* radio = new_button<QRadioButton>(group, spec.name, spec.caption(), spec.help);
          if (!buttons) buttons = new QButtonGroup(group);
          buttons->addButton(radio);
          control = radio;
        }
        // The radio button has already joined its set by now, so hiding it does not change which
        // buttons exclude each other. It must be hidden explicitly, or it would appear along with
        // its parent, outside the layout. It takes no cell, and the next control moves up into its
        // place.
        if (spec.hidden) {
          control->hide();
          break;
        }
        grid->addWidget(control, row, column);
        if (++column == 2) next_line();
        break;
      }
      case TKind::Spin:
      case TKind::Real:
      case TKind::List: {
        // Closes a half-filled line of check boxes first, since the label and the control need
        // columns 0 and 1 of the same row.
        next_line();
        auto* label = new_label(group, spec.caption());
        if (spec.kind == TKind::Spin) {
          control = new_spin(group, spec.name, spec.minimum, spec.maximum, spec.help);
        } else if (spec.kind == TKind::Real) {
          control = named(new TReal_Edit(group), spec.name, spec.help);
        } else {
          auto* list = named(new QComboBox(group), spec.name, spec.help);
          // The entries must be in place before the selection is set, because an index beyond the
          // current entries would select nothing.
          for (TText item : spec.items) list->addItem(text_of(item()));
          list->setCurrentIndex(spec.selected);
          control = list;
        }
        // The enabled state affects the user alone: filling and reading go through disabled
        // controls as well. "Search_Width" is thus shown greyed and still carries its option.
        control->setEnabled(!spec.disabled);
        label->setEnabled(!spec.disabled);
        // Label and control are hidden together and the row is not advanced. In "Spacing_Group"
        // the hidden "Toolbar_Margin" therefore leaves no gap: "Splitter_Size" stands in row 0 and
        // "Margin_Size" in row 1.
        if (spec.hidden) {
          label->hide();
          control->hide();
          break;
        }
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        if (spec.kind == TKind::Real) grid->addWidget(new_label(group, foundation::Msg_Seconds_550()), row, 2);
        ++row;
        break;
      }
      case TKind::Group: {
        app_shell::TVLDR_Group* inner = new_group(group, spec.name, spec.caption(), spec.help);
        make_controls(inner, spec.children);
        // An inner group takes one cell, like a check box. The three groups of "Pane_Size_Group"
        // stand at (0,0), (0,1) and (1,0).
        grid->addWidget(inner, row, column);
        if (++column == 2) next_line();
        break;
      }
    }
  }
  // Columns 0 to 2 hold the controls and units. The unused column 3 takes up the spare width, so
  // that the controls stay together at the left when the page is wide.
  grid->setColumnStretch(3, 1);
}

}  // namespace

TReal_Edit::TReal_Edit(QWidget* parent) : QLineEdit(parent) {}

// Filters typed characters so that the field can hold digits and a single period. Other keys and
// shortcuts go on to QLineEdit, and pasted text is not filtered here; read_option checks the final
// content.
void TReal_Edit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  // Shortcuts (Ctrl+A, Ctrl+V...) are the edit's own.
  const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  // Keys without text, such as the arrows, fail the length test, and Backspace fails isPrint()
  // because its text is a control character. Both must reach the line edit, or the field could not
  // be edited.
  if (!shortcut && typed.size() == 1 && typed[0].isPrint()) {
    const QChar c = typed[0];
    // The text as it stands once the typed character replaces the selection.
    QString kept = text();
    // A period is judged against what will remain. In "1.5" with ".5" selected, typing a period
    // leaves "1" and is allowed; with nothing selected the existing period is found and the key is
    // refused.
    if (hasSelectedText()) kept.remove(selectionStart(), selectedText().size());
    if (!c.isDigit() && !(c == '.' && !kept.contains('.'))) {
      ++Refused;
      QApplication::beep();
      // Accepting the event ends the key here. If it were ignored, Qt would offer it to the parent
      // widget, where a refused letter could still have an effect.
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

// Builds the controls without any values; these come from Fill_Preference_Controls, which finds
// the controls by the names given here. A changed name silently unbinds its option, since an
// option with a missing control is skipped in both directions.
TBasic_Options::TBasic_Options(QWidget* parent) : app_shell::TVLDR_Dialog(parent) {
  setObjectName("Basic_Preferences_Dialog");
  setWindowTitle(text_of(foundation::Msg_Preferences_1390()));
  auto* layout = new QVBoxLayout(this);

  app_shell::TVLDR_Group* clipboard = new_group(this, "Clipboard", foundation::Msg_Clipboard_652(), 0);
  auto* clipboard_grid = new QGridLayout(clipboard);
  check_row(*clipboard_grid, clipboard, "Display_Clipboard_Message", foundation::Msg_Display_Message_653(), 115);
  check_row(*clipboard_grid, clipboard, "Clipboard_Append_Mode", foundation::Msg_Append_Mode_654(), 116);
  check_row(*clipboard_grid, clipboard, "Clipboard_Confirm_multiple_clear",
            foundation::Msg_Confirm_Multiple_Clear_655(), 136);
  check_row(*clipboard_grid, clipboard, "Include_Language_Tags", "Include language tags", 124);
  check_row(*clipboard_grid, clipboard, "Clipboard_Append_Confirm", foundation::Msg_Confirm_Append_1620(), 0);
  layout->addWidget(clipboard);

  app_shell::TVLDR_Group* tiling = new_group(this, "Tiling", foundation::Msg_Tiling_656(), 0);
  auto* tiling_layout = new QHBoxLayout(tiling);
  // The two radio buttons exclude each other because they share the group box as parent. The check
  // box beside them takes no part in that.
  tiling_layout->addWidget(new_button<QRadioButton>(tiling, "Horizontal_Tiling", foundation::Msg_Horizontal_657(), 117));
  tiling_layout->addWidget(new_button<QRadioButton>(tiling, "Vertical_Tiling", foundation::Msg_Vertical_658(), 118));
  tiling_layout->addWidget(new_button<QCheckBox>(tiling, "Auto_Tile", foundation::Msg_Auto_659(), 131));
  tiling_layout->addStretch();
  layout->addWidget(tiling);

  app_shell::TVLDR_Group* hints = new_group(this, "Hints", foundation::Msg_Hints_601(), 0);
  auto* hints_grid = new QGridLayout(hints);
  check_row(*hints_grid, hints, "Hints_Enabled", foundation::Msg_Enabled_556(), 105);
  // A TReal_Edit is used so that letters are refused as they are typed. The fill and read
  // functions treat it as a plain QLineEdit.
  number_row(*hints_grid, hints, foundation::Msg_Delay_660(), named(new TReal_Edit(hints), "Hint_Delay", 106),
             foundation::Msg_Seconds_550());
  layout->addWidget(hints);

  app_shell::TVLDR_Group* application = new_group(this, "Application", foundation::Msg_Application_565(), 0);
  auto* application_layout = new QHBoxLayout(application);
  application_layout->addWidget(new_button<QCheckBox>(application, "Confirm_Exit", foundation::Msg_Confirm_Exit_661(), 107));
  application_layout->addWidget(new_button<QCheckBox>(application, "Autorun", foundation::Msg_Autorun_662(), 135));
  application_layout->addStretch();
  layout->addWidget(application);

  app_shell::TVLDR_Group* search = new_group(this, "Search_Preferences_Group", foundation::Msg_Search_Defaults_663(), 0);
  auto* search_grid = new QGridLayout(search);
  auto* hits_label = new_label(search, foundation::Msg_Maximum_Number_Of_Search_Hits_664());
  hits_label->setWordWrap(true);
  search_grid->addWidget(hits_label, 0, 0);
  // Placed in row 0 explicitly along with its label. The check box added next asks for rowCount(),
  // which is then 1, and so lands directly below.
  search_grid->addWidget(new_spin(search, "Search_Results_Count", 0, 32767, 119), 0, 1);
  check_row(*search_grid, search, "Search_Show_Context_Check_Box", foundation::Msg_Show_Context_Of_Search_Results_665(),
            120);
  layout->addWidget(search);

  app_shell::TVLDR_Group* sizes = new_group(this, "Window_Sizes_Group", foundation::Msg_Window_Sizes_666(), 0);
  auto* sizes_layout = new QHBoxLayout(sizes);
  sizes_layout->addWidget(size_group(sizes, 0, foundation::Msg_Window_Size_667()));
  sizes_layout->addWidget(size_group(sizes, app_core::WINDOW_KIND_BIBLE, foundation::Msg_Bible_Window_Size_673()));
  constexpr int32_t kLexicon_Kind = 10;
  // Hidden and left out of the layout, yet a child of this page, so the search by name still finds
  // it and the lexicon sizes are filled and read with the visible ones. The list in
  // Add_Window_Size_Groups leaves out kind 10, which would otherwise be made twice.
  size_group(sizes, kLexicon_Kind, foundation::Msg_Lexicon_Window_Size_668())->hide();
  layout->addWidget(sizes);

  app_shell::TVLDR_Group* notes = new_group(this, "Study_Notes", foundation::Msg_Study_Notes_669(), 0);
  auto* notes_grid = new QGridLayout(notes);
  check_row(*notes_grid, notes, "Show_Annotations", foundation::Msg_Show_Study_Notes_672(), 113);
  number_row(*notes_grid, notes, foundation::Msg_Study_Note_Pane_Size_670(),
             new_spin(notes, "Annotation_Pane_Size", 0, 100, 114), foundation::Msg_Percentage_671());
  layout->addWidget(notes);

  app_shell::TVLDR_Group* footnotes = new_group(this, "VLDR_Group1", "Footnotes", 0);
  auto* footnotes_grid = new QGridLayout(footnotes);
  number_row(*footnotes_grid, footnotes, "Footnote pane size:", new_spin(footnotes, "Footnote_Pane_Size", 0, 100, 150),
             foundation::Msg_Percentage_671());
  layout->addWidget(footnotes);

  app_shell::TVLDR_Group* toolbars = new_group(this, "GroupBox1", foundation::Msg_Toolbars_674(), 270);
  auto* grid = new QGridLayout(toolbars);
  // The help contexts run on from the first position: 108 to 111 for Top, Bottom, Left and Right,
  // with 112 for "Enabled". The other rows follow the same pattern, for example 203 to 206 and
  // 207.
  toolbar_row(*grid, toolbars, 0, "Main", "Main_Toolbar", "_Enabled", 112, 108, true, "Main_Toolbar");
  toolbar_row(*grid, toolbars, 1, "Local", "Local_Toolbar", "_Enabled", 207, 203, false, "Local_Toolbar");
  toolbar_row(*grid, toolbars, 2, "Navigation", "Navigation_Toolbar", "_Enabled", 221, 217, false, "Navigation_Toolbar");
  // The two prefixes differ in the case of one letter, and the lookup by name tells them apart.
  // Both spellings must match the names in the preference table.
  toolbar_row(*grid, toolbars, 3, "Cross-reference", "Xref_Toolbar", "_Enabled", 298, 294, false, "XRef_Toolbar");
  grid->addWidget(new_button<QCheckBox>(toolbars, "Display_On_Highlight", foundation::Msg_Display_On_Highlight_678(), 230),
                  4, 0, 1, 3);
  // Row 4 is split in two halves of three columns, matching the six columns of the toolbar rows
  // above: label, "Enabled" and four positions.
  grid->addWidget(new_button<QCheckBox>(toolbars, "Toolbar_3D", foundation::Msg_3D_Appearance_679(), 270), 4, 3, 1, 3);
  layout->addWidget(toolbars);
  // The stretch takes the spare height, so the groups stay at the top instead of spreading over a
  // tall page.
  layout->addStretch();
}

TScrolling_Options::TScrolling_Options(QWidget* parent) : app_shell::TVLDR_Dialog(parent) {
  setObjectName("Scrolling_Preferences_Dialog");
  setWindowTitle(QStringLiteral("Scrolling Preferences"));
  auto* layout = new QVBoxLayout(this);
  // A kind of text: its large and its small scroll, each a group of buttons.
  struct TChoice {
    const char* name;
    const char* caption;
    int32_t help;
  };
  // Builds one row with a large-scroll and a small-scroll group. The lists of choices are views of
  // arrays that last until the call ends, so they may be walked here but must not be kept for
  // later use, for example in a connected handler.
  const auto text_group = [this, layout](const char* name, const char* caption, const char* large_name,
                                         int32_t large_help, std::initializer_list<TChoice> large,
                                         const char* small_name, int32_t small_help,
                                         std::initializer_list<TChoice> small) {
    app_shell::TVLDR_Group* group = new_group(this, name, caption, 0);
    auto* row = new QHBoxLayout(group);
    for (const auto& [inner_name, help, choices] :
         {std::tuple{large_name, large_help, large}, std::tuple{small_name, small_help, small}}) {
      // Each half gets a group box of its own, and the radio buttons inside exclude one another
      // through that parent. Put directly into the outer group, the choice of a large scroll would
      // clear the choice of a small one.
      app_shell::TVLDR_Group* inner = new_group(group, inner_name, "", help);
      auto* column = new QVBoxLayout(inner);
      for (const TChoice& choice : choices)
        column->addWidget(new_button<QRadioButton>(inner, choice.name, choice.caption, choice.help));
      row->setAlignment(Qt::AlignTop);
      row->addWidget(inner);
    }
    row->addStretch();
    layout->addWidget(group);
  };
  text_group("Bibles", "Bible", "Bible_Group1", 1110, {{"Bible_Page", "Page", 1100}, {"Bible_Chapter", "Chapter", 1101}},
             "Bible_Group2", 1109,
             {{"Bible_Line", "Line", 1102}, {"Bible_Verse", "Verse", 1103}, {"Bible_Paragraph", "Paragraph", 1108}});
  // The second "Paragraph" button is named "Article_Paragraph1" because names are searched over
  // the whole page. Two buttons of the same name could not be told apart, and the small-scroll
  // option might get the large-scroll button.
  text_group("Articles", "Article", "Article_Group1", 0,
             {{"Article_Page", "Page", 1104}, {"Article_Paragraph", "Paragraph", 1105}}, "Article_Group2", 0,
             {{"Article_Line", "Line", 1106}, {"Article_Paragraph1", "Paragraph", 1107}});
  layout->addStretch();
}

// Works in three passes: the options of the table, the shared map-unit button, then the window
// sizes. Values given in outside take precedence for options marked Outside; the pointer may be
// null, and then everything comes from the preferences. Controls the page lacks are passed over,
// so one function serves pages with different contents.
void Fill_Preference_Controls(QWidget& page, const app_core::TPreferences& preferences,
                              const std::map<std::string, app_core::TOption_Value>* outside) {
  for (const app_core::TPreference_Option& option : app_core::Preference_Options()) {
    if (option.Page == 0 || option.Controls.empty()) continue;
    const std::vector<QWidget*> controls = option_controls(page, option);
    if (controls.empty()) continue;
    // Without a usable map the iterator is a blank one that must not be compared with anything.
    // The condition in the next statement therefore tests outside and option.Outside again before
    // it compares. A path absent from the map falls back to the preferences.
    const auto given = outside && option.Outside ? outside->find(option.Path) : decltype(outside->end()){};
    fill_option(controls, option, outside && option.Outside && given != outside->end() ? given->second
                                                                                       : option.Get(preferences));
  }
  // The map units: both flags check "Both", else each its own button.
  if (auto* both = page.findChild<QAbstractButton*>(kBoth_Units)) {
    // This must follow the option loop, which has set the two unit buttons from their flags. With
    // both flags set, these buttons exclude each other and could show just one unit, so the shared
    // button is checked and the two are cleared. With one flag set, the shared button is cleared
    // and that unit's button stays.
    const bool all = preferences.Maps_US_Units && preferences.Maps_Metric_Units;
    set_checked(*both, all);
    if (all)
      for (const char* name : {"US_Units", "Metric_Units"})
        if (auto* one = page.findChild<QAbstractButton*>(name)) set_checked(*one, false);
  }
  for (int32_t kind = 0; kind < app_core::WINDOW_KIND_COUNT; ++kind) {
    auto* group = page.findChild<QGroupBox*>(QString::fromStdString(size_group_name(kind)));
    const TSize_Options options = size_options(kind);
    // A kind is skipped when the page has no group for it or the table has no size option. Testing
    // size stands for all four options, which are used below without further checks.
    if (!group || !options.size) continue;
    const std::string prefix = size_prefix(kind);
    // std::get throws when the option holds another type, so the size options must be stored as
    // 32-bit integers. The same holds for width and height, and for fixed with a boolean.
    const int32_t size = std::get<int32_t>(options.size->Get(preferences));
    // A size that matches none of the buttons leaves them all clear. That includes kind 0 with the
    // application default, for which no button was made.
    for (const auto& button : kSize_Buttons)
      if (auto* radio = in_group<QAbstractButton>(*group, prefix + button.ending)) set_checked(*radio, size == button.size);
    if (auto* width = in_group<QSpinBox>(*group, prefix + "_Percentage_Width"))
      width->setValue(std::get<int32_t>(options.width->Get(preferences)));
    if (auto* height = in_group<QSpinBox>(*group, prefix + "_Percentage_Height"))
      height->setValue(std::get<int32_t>(options.height->Get(preferences)));
    if (auto* fixed = in_group<QAbstractButton>(*group, prefix + "_Fixed_Position"))
      set_checked(*fixed, std::get<bool>(options.fixed->Get(preferences)));
  }
}

// Writes just the options that have controls on this page and leaves the rest as they came in. The
// caller must therefore pass preferences that already hold the current values, and several pages
// can be read into the same object one after another.
void Read_Preference_Controls(const QWidget& page, app_core::TPreferences& preferences) {
  for (const app_core::TPreference_Option& option : app_core::Preference_Options()) {
    if (option.Page == 0 || option.Controls.empty()) continue;
    const std::vector<QWidget*> controls = option_controls(page, option);
    if (!controls.empty()) read_option(controls, option, preferences);
  }
  // Needed after the option loop: with the shared button checked the two unit buttons are clear,
  // so the loop has just stored false for both flags. Done earlier, this assignment would be
  // overwritten.
  if (auto* both = page.findChild<QAbstractButton*>(kBoth_Units); both && both->isChecked())
    preferences.Maps_US_Units = preferences.Maps_Metric_Units = true;
  for (int32_t kind = 0; kind < app_core::WINDOW_KIND_COUNT; ++kind) {
    auto* group = page.findChild<QGroupBox*>(QString::fromStdString(size_group_name(kind)));
    const TSize_Options options = size_options(kind);
    if (!group || !options.size) continue;
    const std::string prefix = size_prefix(kind);
    // Nothing is written when no button is checked, so a size that no button could show stays as
    // it was. This differs from the numbered choices in read_option, where an empty set counts as
    // the last value.
    for (const auto& button : kSize_Buttons)
      if (auto* radio = in_group<QAbstractButton>(*group, prefix + button.ending); radio && radio->isChecked())
        options.size->Set(preferences, app_core::TOption_Value(button.size));
    // The box yields a value within its range, so a width outside 1 to 100 that was clamped on
    // filling is stored in its clamped form here.
    if (auto* width = in_group<QSpinBox>(*group, prefix + "_Percentage_Width"))
      options.width->Set(preferences, app_core::TOption_Value(int32_t(width->value())));
    if (auto* height = in_group<QSpinBox>(*group, prefix + "_Percentage_Height"))
      options.height->Set(preferences, app_core::TOption_Value(int32_t(height->value())));
    if (auto* fixed = in_group<QAbstractButton>(*group, prefix + "_Fixed_Position"))
      options.fixed->Set(preferences, app_core::TOption_Value(fixed->isChecked()));
  }
}

// Builds either the upper or the lower set, so that a caller can put other groups in between. The
// links between controls are then made by searching the whole page, and a link whose controls are
// not there yet is passed over, as with "Line_Fill", which belongs to the lower set.
void Add_Advanced_Groups(QWidget& page, QBoxLayout& layout, bool below) {
  for (const TGroup_Spec& spec : advanced_groups(below)) {
    app_shell::TVLDR_Group* group = new_group(&page, spec.name, spec.caption(), spec.help);
    make_controls(group, spec.controls);
    // A hidden group stays a child of the page without a place in the layout. Its controls, such
    // as the memory thresholds, remain reachable by name.
    if (spec.hidden)
      group->hide();
    else
      layout.addWidget(group);
  }
  // The thresholds bound each other; line filling governs its two companions; the outline pane's
  // size counts only with the pane shown.
  auto* minimum = page.findChild<QSpinBox*>("Minimum_Threshold");
  auto* maximum = page.findChild<QSpinBox*>("Maximum_Threshold");
  if (minimum && maximum) {
    // The new bound replaces the one from the table. Raising the minimum to 3 makes 3 the least
    // the maximum accepts, and Qt lifts a maximum of 2 to 3 at once; the line below does the same
    // the other way round. Each link ends when either box is destroyed.
    QObject::connect(minimum, &QSpinBox::valueChanged, maximum, [maximum](int value) { maximum->setMinimum(value); });
    QObject::connect(maximum, &QSpinBox::valueChanged, minimum, [minimum](int value) { minimum->setMaximum(value); });
  }
  const auto governs = [&page](const char* name, std::vector<const char*> governed) {
    auto* box = page.findChild<QCheckBox*>(name);
    if (!box) return;
    // The handler outlives this call, so it keeps its own copy of the list of names; the names are
    // literals and last as long as the program. The page is held by reference, which works because
    // the box is one of its children and the connection goes with the box.
    const auto follow = [&page, governed](bool on) {
      for (const char* other : governed)
        if (auto* control = page.findChild<QWidget*>(other)) control->setEnabled(on);
    };
    QObject::connect(box, &QCheckBox::toggled, box, follow);
    // The signal comes only when the check changes, so the state is applied once by hand. A new
    // box is unchecked and disables its companions straight away; when filling the page checks it,
    // the signal enables them again.
    follow(box->isChecked());
  };
  governs("Line_Fill", {"Force_Fill", "Deferred_Font_Update"});
  governs("Show_Outline_Pane", {"Outline_Pane_Size"});
}

// Makes the remaining size groups hidden and outside any layout, so that the fill, read and path
// functions cover these window kinds too. Call it before the page is filled: it sets starting
// values that would otherwise overwrite the stored ones.
void Add_Window_Size_Groups(QWidget& page) {
  // The kinds without a group of the first page, with the base of their help contexts.
  const struct {
    // help is the context of the "_Window_Default" button, from which the others are counted. For
    // kind 2 that is 15100, so "_Window_Percentile" gets 15101 and "_Percentage_Height" 15106. A
    // base of 0 means the controls get no context.
    int32_t kind, help;
  } kinds[] = {{2, 15100},  {3, 8100},   {4, 16100},  {5, 9100},   {6, 10100},  {7, 11100}, {8, 12100},
               {9, 13100},  {11, 17300}, {12, 17100}, {13, 18100}, {14, 18200}, {15, 18300}, {16, 0}};
  // Help context offsets of a size group's controls.
  const std::pair<const char*, int32_t> offsets[] = {
      {"_Window_Percentile", 1}, {"_Window_Maximum", 2}, {"_Fixed_Position", 3},
      {"_Percentage_Width", 4},  {"_Window_Application_Default", 5}, {"_Percentage_Height", 6}};
  for (const auto& [kind, help] : kinds) {
    // For a kind other than 0 this is also the prefix that size_group gives its controls, so the
    // name plus an ending finds them below.
    const std::string name = app_core::Window_Kind_Name(kind);
    app_shell::TVLDR_Group* group = size_group(&page, kind, name + " Window Size");
    // No layout manages the group, so its size is set by hand.
    group->resize(180, 120);
    group->hide();
    // The dialog's own: a settings file does not carry them.
    group->setProperty(kNot_Carried, true);
    for (const auto& [ending, offset] : offsets)
      if (QWidget* control = group->findChild<QWidget*>(QString::fromStdString(name + ending)); control && help != 0)
        control->setProperty(app_core::HELP_CONTEXT_PROPERTY, help + offset);
    // The lookup is used without a null check because size_group makes this button for every kind.
    // Renaming the ending in one place alone would break that.
    if (help != 0) group->findChild<QWidget*>(QString::fromStdString(name + "_Window_Default"))->setProperty(
        app_core::HELP_CONTEXT_PROPERTY, help);
    // This relies on the fourth size button, which size_group makes for kinds other than 0; kind 0
    // must therefore stay out of the list above. The state set here and in the next two lines
    // stands until the page is filled from the preferences.
    set_checked(*group->findChild<QAbstractButton*>(QString::fromStdString(name + "_Window_Application_Default")), true);
    set_checked(*group->findChild<QAbstractButton*>(QString::fromStdString(name + "_Fixed_Position")), true);
    group->findChild<QSpinBox*>(QString::fromStdString(name + "_Percentage_Width"))->setValue(100);
  }
}

// Lists the paths of the preferences this page can change, in the order of the preference table
// and then by window kind. Hidden controls count as well, since the search goes by name and not by
// visibility.
std::vector<std::string> Preference_Paths_Shown(const QWidget& page) {
  std::vector<std::string> paths;
  // The tests match those of the fill and read functions, with the added demand that the option is
  // one that is saved. An option with one of its controls missing is left out, as those functions
  // would not touch it.
  for (const app_core::TPreference_Option& option : app_core::Preference_Options())
    if (option.Page != 0 && !option.Controls.empty() && option.Saved && !option_controls(page, option).empty())
      paths.push_back(option.Path);
  // A size group on the page contributes four paths at once, for size, width, height and fixed
  // position, built with the same prefixes as in size_options. The two places must be changed
  // together.
  for (int32_t kind = 0; kind < app_core::WINDOW_KIND_COUNT; ++kind)
    if (page.findChild<QGroupBox*>(QString::fromStdString(size_group_name(kind))))
      for (const char* prefix : {"Windows\\Sizes\\", "Windows\\Widths\\", "Windows\\Heights\\", "Windows\\Fixed Position\\"})
        paths.push_back(prefix + app_core::Window_Kind_Name(kind));
  return paths;
}

}  // namespace app_dialogs
