// Toolbar groups on both sets of toolbars, the standard groups and the look-up of tool controls.
#include "app_core/toolbar_groups.h"

#include <QLabel>
#include <algorithm>

#include "app_core/preferences.h"
#include "foundation/message_accessors.h"
#include "platform/ui/toolkit_text.h"

namespace app_core {

namespace {

// Bounds the loops over both sets, so valid toolbar numbers run from 0 to 9.
constexpr int32_t TOOLBARS_PER_SET = 10;

// Every toolbar of both sets, main toolbar i before local toolbar i.
template <typename F>
void each_toolbar(F&& f) {
  TCommand_Shell& shell = Command_Shell();
  for (int32_t i = 0; i < TOOLBARS_PER_SET; ++i) {
    // A number without a toolbar is passed over, so the callback always gets a real one.
    if (TProgram_Toolbar* toolbar = shell.Main_Toolbar(i)) f(*toolbar);
    if (TProgram_Toolbar* toolbar = shell.Local_Toolbar(i)) f(*toolbar);
  }
}

void spacer(const std::string& group) {
  if (TProgram_Toolbar* toolbar = Command_Shell().Main_Toolbar(0))
    toolbar->Add_Spacer(group, Preferences().Group_Spacing);
}

// The labels' sub-group of the cross-reference group and of the Pathmark group.
std::string cross_reference_labels() { return foundation::Msg_CrossReference_720(); }
// A backslash joins a group and its sub-group into one path, the form in which tool_label also
// builds its target.
std::string pathmark_labels() {
  return foundation::Msg_RelatedReferences_722() + "\\" + foundation::Msg_Pathmarker_721();
}

// A text label in the sub-group "Label" of the group on the toolbar: first in the group, as long as
// the group is still empty.
void tool_label(TProgram_Toolbar* toolbar, const std::string& group, const std::string& text, const char* name) {
  if (toolbar == nullptr) return;
  const std::string labels = foundation::Msg_Label_732();
  // The sub-group is declared before the label is added to it by path.
  toolbar->Toolbar_Group(group, labels);
  // The toolbar's widget is the label's parent and, by Qt's rules, deletes it.
  auto* label = new QLabel(platform::ui::toolkit_text(text), toolbar->Widget());
  label->setObjectName(name);
  label->adjustSize();
  toolbar->Add_Control(label, group + "\\" + labels);
  // The group gives a label the font of its height; the label then takes its text's new width.
  label->resize(label->sizeHint().width(), label->height());
}

// Reveals a top-level group on one toolbar only, where Show_Toolbar_Group does so on all of them.
void show_on(TProgram_Toolbar* toolbar, const std::string& name) {
  if (toolbar != nullptr) toolbar->Set_Group_Visible("", name, true);
}

// The button is looked up wherever Find_Tool_Control finds it and is then added to main toolbar 0.
// A command without a button is skipped silently.
void group_button(int32_t number, const std::string& group) {
  TProgram_Toolbar* toolbar = Command_Shell().Main_Toolbar(0);
  QWidget* control = Find_Tool_Control(GLOBAL_COMMANDS, number);
  if (toolbar != nullptr && control != nullptr) toolbar->Add_Control(control, group);
}

}  // namespace

void Show_Toolbar_Group(const std::string& parent, const std::string& name, bool visible) {
  each_toolbar([&](TProgram_Toolbar& toolbar) { toolbar.Set_Group_Visible(parent, name, visible); });
}

// Makes the group known on both sets of toolbars. On local toolbars a top-level group is hidden at
// once, so a call that shows it must come after this one, and declaring it again hides it again.
void Declare_Toolbar_Group(const std::string& parent, const std::string& name) {
  TCommand_Shell& shell = Command_Shell();
  for (int32_t i = 0; i < TOOLBARS_PER_SET; ++i) {
    // Toolbar 1 of both sets gets no sub-groups of "Embeddings".
    if (i == 1 && parent == "Embeddings") continue;
    if (TProgram_Toolbar* local = shell.Local_Toolbar(i)) {
      local->Toolbar_Group(parent, name);
      if (parent.empty()) local->Set_Group_Visible(parent, name, false);
    }
    if (TProgram_Toolbar* main = shell.Main_Toolbar(i)) main->Toolbar_Group(parent, name);
  }
}

// Returns the first match, trying main toolbar i before local toolbar i and the tool panel last.
// Main toolbar 1 is left out of the search, while local toolbar 1 is not. Null means no control
// carries the command.
QWidget* Find_Tool_Control(int32_t category, int32_t number) {
  TCommand_Shell& shell = Command_Shell();
  const TCommand_Id command{category, number};
  for (int32_t i = 0; i < TOOLBARS_PER_SET; ++i) {
    if (i != 1)
      if (TProgram_Toolbar* main = shell.Main_Toolbar(i))
        if (QWidget* found = main->Find_Button(command)) return found;
    if (TProgram_Toolbar* local = shell.Local_Toolbar(i))
      if (QWidget* found = local->Find_Button(command)) return found;
  }
  if (QWidget* panel = shell.Tool_Panel())
    for (QObject* child : panel->children())
      if (TProgram_Speed_Button* button = As_Speed_Button(child))
        if (button->Command == command) return button->Button();
  return nullptr;
}

// Sets the margins, declares the standard groups in a fixed order, and adds the labels last.
// Groups that should be seen on local toolbars are shown after their declaration, which hides
// them.
void Build_Toolbar_Groups() {
  const int32_t margin = Preferences().Toolbar_Margin;
  each_toolbar([&](TProgram_Toolbar& toolbar) { toolbar.Set_Margins(margin, margin, margin, margin); });
  TCommand_Shell& shell = Command_Shell();
  Declare_Toolbar_Group("", foundation::Msg_Help_723());
  Declare_Toolbar_Group("", foundation::Msg_Callback_1262());
  spacer(foundation::Msg_Callback_1262());
  Declare_Toolbar_Group("", foundation::Msg_Bookshelf_719());
  show_on(shell.Main_Toolbar(0), foundation::Msg_Bookshelf_719());
  Declare_Toolbar_Group("", foundation::Msg_Search_724());
  Declare_Toolbar_Group("", foundation::Msg_Clipboard_725());
  spacer(foundation::Msg_Clipboard_725());
  Declare_Toolbar_Group("", foundation::Msg_Print_1257());
  spacer(foundation::Msg_Print_1257());
  // These three names are not translated.
  Declare_Toolbar_Group("", "Options");
  spacer("Options");
  Declare_Toolbar_Group("", "Window");
  spacer("Window");
  Declare_Toolbar_Group("", "Tutorials");
  Declare_Toolbar_Group("", foundation::Msg_CrossReference_720());
  Declare_Toolbar_Group("", "Spacer Line Group");
  // Shown on every toolbar, since the declaration just above has hidden it on the local ones.
  Show_Toolbar_Group("", "Spacer Line Group", true);
  Declare_Toolbar_Group("", foundation::Msg_RelatedReferences_722());
  show_on(shell.Local_Toolbar(0), foundation::Msg_RelatedReferences_722());
  // The parent group is declared first; the Pathmark label further down goes into a sub-group of
  // this one.
  Declare_Toolbar_Group(foundation::Msg_RelatedReferences_722(), foundation::Msg_Pathmarker_721());
  Declare_Toolbar_Group("", foundation::Msg_Popup_727());
  Declare_Toolbar_Group("", foundation::Msg_Navigation_726());
  Show_Toolbar_Group("", foundation::Msg_Popup_727(), true);
  // "CrossRefs: " before the cross-reference buttons of local toolbars 2 and 3, "Pathmarks: "
  // before the Pathmark buttons of local toolbar 0.
  for (int32_t i : {2, 3})
    tool_label(shell.Local_Toolbar(i), cross_reference_labels(), foundation::Msg_CrossRefs_359(), "CrossRefs_Label");
  // Labels come first in their groups only while these are empty, so this has to happen before
  // buttons are added to them.
  tool_label(shell.Local_Toolbar(0), pathmark_labels(), foundation::Msg_Pathmarks_360(), "Pathmarks_Label");
  // The preference is applied last, when the label groups exist.
  Show_Tool_Labels(Preferences().Show_Tool_Labels);
}

// Switches the label sub-groups alone, so the buttons in the same groups stay as they are.
void Show_Tool_Labels(bool shown) {
  const std::string labels = foundation::Msg_Label_732();
  Show_Toolbar_Group(cross_reference_labels(), labels, shown);
  Show_Toolbar_Group(pathmark_labels(), labels, shown);
}

// Sorts existing buttons into the groups of main toolbar 0. The buttons must have been made
// before, because each is found by its command number and a missing one is left out.
void Group_Main_Toolbar_Buttons() {
  group_button(156, foundation::Msg_Help_723());
  group_button(259, foundation::Msg_Callback_1262());
  group_button(173, foundation::Msg_Clipboard_725());
  group_button(162, foundation::Msg_Clipboard_725());
  group_button(87, foundation::Msg_Print_1257());
  group_button(170, foundation::Msg_Options_729());
  group_button(168, foundation::Msg_Window_728());
  group_button(169, foundation::Msg_Window_728());
  group_button(264, foundation::Msg_Tutorials_1268());
  const std::string bookshelf = foundation::Msg_Bookshelf_719();
  const struct {
    int32_t code;
    const char* suffix;
  } opens[] = {{507, "_Bibles"}, {1507, "_Interlinear"}, {24507, "_Strongs"}, {4507, "_Commentaries"},
               {7507, "_Dictionaries"}};
  // The suffix is joined without a backslash, so the result is a plain name such as the bookshelf
  // text followed by "_Bibles", not a sub-group path.
  for (const auto& open : opens) group_button(open.code, bookshelf + open.suffix);
}

// Lists the controls of the edges in the order 1, 3, 4, 2 and by tag within each edge. Hidden
// controls are included, unlike in the layout of the edges.
std::vector<QWidget*> Collect_Toolbar_Controls() {
  std::vector<QWidget*> out;
  TCommand_Shell& shell = Command_Shell();
  for (int32_t edge : {1, 3, 4, 2}) {
    QWidget* panel = shell.Dock_Edge(edge).Panel;
    if (panel == nullptr) continue;
    std::vector<QWidget*> controls;
    for (QObject* child : panel->children())
      if (child->isWidgetType()) controls.push_back(static_cast<QWidget*>(child));
    std::stable_sort(controls.begin(), controls.end(),
                     [](QWidget* a, QWidget* b) { return Control_Tag(a) < Control_Tag(b); });
    out.insert(out.end(), controls.begin(), controls.end());
  }
  return out;
}

}  // namespace app_core
