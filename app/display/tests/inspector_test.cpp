// The inspectors of toolkit objects: a form's items gathered from every kind it extends, the
// handle of a widget without a native window, the two command items, the describers (built-in
// and registered, catalogue entries among them), and the value inspectors. Addresses are masked
// ("ADDR") before comparing; the picture of the stacking command is kept in
// build/tests/display_output.
#include <gtest/gtest.h>

#include <QAction>
#include <QBitmap>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app_core/reference_work_description.h"
#include "app_core/reference_work_info.h"
#include "app_display/object_describers.h"
#include "app_display/toolkit_inspectors.h"
#include "app_display/window_inspectors.h"
#include "display_test_support.h"
#include "foundation/utility_diagnostics.h"

using namespace display;

namespace {

using TOwned = std::unique_ptr<TDebug_Iterator, TRelease_Iterator>;

std::string Masked(const std::string& line) {
  static const std::regex address(R"(\d+ \(\$[0-9A-F]+\))");
  return std::regex_replace(line, address, "ADDR");
}

std::vector<std::string> Masked_Names(TDebug_Iterator& listing) {
  std::vector<std::string> names;
  for (const std::string& name : Child_Names(listing)) names.push_back(Masked(name));
  return names;
}

// The child whose name begins with the text; nullptr when there is none.
TOwned Child_Starting(TDebug_Iterator& listing, const std::string& start) {
  for (int32_t i = 0; i < listing.Count(); ++i) {
    TOwned child(listing.Child(i));
    if (child && std::string(child->Name()).rfind(start, 0) == 0) return child;
  }
  return nullptr;
}

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The labels of each kind, as the internals window shows them.
const std::vector<std::string> COMPONENT_LABELS{"ComponentIndex = ", "Components", "ComponentState = ",
                                                "ComponentStyle = ", "DesignInfo = ", "Name = \"", "Owner = ",
                                                "Tag = ", "VCLComObject = "};
const std::vector<std::string> CONTROL_LABELS{
    "Anchors = ", "Align = ", "BiDiMode = ", "BoundsRect = ", "ClientHeight = ", "ClientOrigin = ",
    "ClientRect = ", "ClientWidth = ", "Color = ", "Constraints = ", "ControlState = ", "ControlStyle = ",
    "Cursor = ", "DockOrientation = ", "Enabled = ", "Floating = ", "Height = ", "Hint = \"", "Left = ",
    "LRDockWidth = ", " Parent = ", "PopupMenu = ", "ShowHint = ", "TBDockHeight = ", "Top = ",
    "UndockHeight = ", "UndockWidth = ", "Visible = ", "Width = ", "!> BringToFront", "!> SendToBack"};
const std::vector<std::string> WINDOWED_LABELS{"Brush = ",     " Child controls", "DockClients", "DoubleBuffered = ",
                                               "Handle",       "HelpContext = ",  "ParentWindow = ", "Showing = ",
                                               "TabOrder = ", "TabStop = ",      "Text = \""};
const std::vector<std::string> SCROLLING_LABELS{"AutoScroll = ", "HorzScrollBar = ", "VertScrollBar = "};
const std::vector<std::string> FORM_LABELS{
    "Active = ",         "ActiveControl = ", "ActiveMDIChild = ", "ActiveOleControl = ", "BorderIcons = ",
    "BorderStyle = ",    "Canvas = ",        "ClientHandle = ",   "DefaultMonitor = ",   "DropTarget = ",
    "FormStyle = ",      "HelpFile = ",      "Icon = ",           "KeyPreview = ",       "MDIChildren",
    "Menu = ",           "ModalResult = ",   "ObjectMenuItem = ", "OldCreateOrder = ",   "ParentBiDiMode = ",
    "PixelsPerInch = ",  "Position = ",      "PrintScale = ",     "Scaled = ",           "TileMode = ",
    "WindowMenu = ",     "WindowState = "};

// How many items begin with each label (a label that is the start of another counts both).
void Expect_Each_Label_Once(const std::vector<std::string>& names, const std::vector<std::string>& labels,
                            const char* kind) {
  for (const std::string& label : labels) {
    size_t found = 0;
    for (const std::string& name : names)
      if (name.rfind(label, 0) == 0 && !(label == "Handle" && name.rfind("HelpContext", 0) == 0)) ++found;
    EXPECT_EQ(found, 1u) << kind << ": " << label;
  }
}

}  // namespace

TEST(ToolkitInspectors, AFormListsItsOwnItemsAndEveryInheritedGroupSorted) {
  display_test::App();
  QWidget form;
  form.setObjectName("MainForm");
  form.setWindowTitle("Larkmoor");
  form.resize(320, 200);
  auto* edit = new QLineEdit("In the beginning", &form);
  edit->setObjectName("Search_Edit");
  new QLabel("Passage:", &form);
  form.show();

  TOwned inspector(Make_Inspector(&form));
  ASSERT_NE(dynamic_cast<TForm_Debug_Iterator*>(inspector.get()), nullptr);
  const size_t expected = FORM_LABELS.size() + SCROLLING_LABELS.size() + WINDOWED_LABELS.size() +
                          CONTROL_LABELS.size() + COMPONENT_LABELS.size();
  EXPECT_EQ(expected, 27u + 3u + 11u + 31u + 9u);
  EXPECT_EQ(inspector->Count(), int32_t(expected));
  const std::vector<std::string> names = Masked_Names(*inspector);
  ASSERT_EQ(names.size(), expected);
  std::vector<std::string> sorted = names;
  std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
  EXPECT_EQ(names, sorted) << "sorted by name without regard to case";
  for (const auto& [labels, kind] : {std::pair{&FORM_LABELS, "form"}, std::pair{&SCROLLING_LABELS, "scrolling"},
                                     std::pair{&WINDOWED_LABELS, "windowed"}, std::pair{&CONTROL_LABELS, "control"},
                                     std::pair{&COMPONENT_LABELS, "component"}})
    Expect_Each_Label_Once(names, *labels, kind);

  // Values Qt has, and the ones it lacks.
  const std::set<std::string> values(names.begin(), names.end());
  for (const char* item : {"Name = \"MainForm\"", "Text = \"Larkmoor\"", "Width = 320", "Height = 200",
                           "Owner = nil", " Parent = nil", "ClientHandle = 0", "Tag = (none)", "Anchors = (none)",
                           "AutoScroll = (none)", "WindowState = wsNormal", "Enabled = True"})
    EXPECT_EQ(values.count(item), 1u) << item;

  // The sub-lists: the form's child widgets and the objects it owns.
  TOwned children = Child_Starting(*inspector, " Child controls");
  ASSERT_TRUE(children);
  EXPECT_EQ(Masked_Names(*children),
            (std::vector<std::string>{"QLabel \"Passage:\" ADDR", "Search_Edit (QLineEdit) ADDR"}));
  TOwned components = Child_Starting(*inspector, "Components");
  ASSERT_TRUE(components);
  EXPECT_EQ(Masked_Names(*components),
            (std::vector<std::string>{"0:   Search_Edit (QLineEdit) ADDR", "1:   QLabel \"Passage:\" ADDR"}));
  // A child's inspector is of its own kind and names the form as its parent.
  TOwned edit_inspector(components->Child(0));
  EXPECT_NE(dynamic_cast<TEdit_Debug_Iterator*>(edit_inspector.get()), nullptr);
  EXPECT_EQ(edit_inspector->Count(), 14 + 11 + 31 + 9);
  const std::vector<std::string> edit_items = Masked_Names(*edit_inspector);
  EXPECT_NE(std::find(edit_items.begin(), edit_items.end(), " Parent = MainForm (QWidget) \"Larkmoor\" ADDR"),
            edit_items.end());
  EXPECT_NE(std::find(edit_items.begin(), edit_items.end(), "SelText = \"\""), edit_items.end());
}

TEST(ToolkitInspectors, TheKindOfEachWidgetChoosesItsInspector) {
  display_test::App();
  QWidget form;
  auto* label = new QLabel("x", &form);
  auto* speed = new QToolButton(&form);
  auto* panel = new QFrame(&form);
  auto* edit = new QLineEdit(&form);
  auto* scroll = new QScrollArea(&form);
  auto* button = new QPushButton("OK", &form);
  auto* menu = new QMenu(&form);
  QAction* item = menu->addAction("Copy");
  QObject plain_object;
  struct Case {
    QObject* object;
    int32_t count;
    const char* what;
  } cases[] = {
      {label, 16 + 31 + 9, "a label: its items and the control's"},
      {speed, 10 + 31 + 9, "a speed button"},
      {panel, 10 + 11 + 31 + 9, "a panel"},
      {edit, 14 + 11 + 31 + 9, "an edit box"},
      {scroll, 3 + 11 + 31 + 9, "a scrolling widget"},
      {button, 11 + 31 + 9, "another widget"},
      {menu, 6 + 9, "a popup menu"},
      {item, 18 + 9, "a menu item"},
      {&plain_object, 9, "another object"},
      {nullptr, 0, "nothing"},
  };
  for (const Case& c : cases) {
    TOwned inspector(Make_Inspector(c.object));
    EXPECT_EQ(inspector->Count(), c.count) << c.what;
  }
}

TEST(ToolkitInspectors, AWidgetWithoutANativeWindowShowsHandleUnallocated) {
  display_test::App();
  QWidget form;
  auto* child = new QPushButton("Go", &form);
  {
    TOwned inspector(Make_Inspector(child));
    EXPECT_TRUE(Child_Starting(*inspector, "Handle unallocated"));
    EXPECT_FALSE(Child_Starting(*inspector, "Handle = "));
  }
  const uintptr_t id = uintptr_t(child->winId());
  ASSERT_NE(id, 0u);
  TOwned inspector(Make_Inspector(child));
  EXPECT_FALSE(Child_Starting(*inspector, "Handle unallocated"));
  TOwned handle = Child_Starting(*inspector, "Handle = ");
  ASSERT_TRUE(handle);
  EXPECT_EQ(std::string(handle->Name()), "Handle = " + std::to_string(id));
  // The raw window: 25 items, the window-system-only ones "(none)", the class read from Qt.
  EXPECT_EQ(handle->Count(), 25);
  const std::vector<std::string> items = Masked_Names(*handle);
  for (const char* item : {"ExStyle = (none)", "WndProc = (none)", "ClassInfo"})
    EXPECT_NE(std::find(items.begin(), items.end(), item), items.end()) << item;
  TOwned class_info = Child_Starting(*handle, "ClassInfo");
  ASSERT_TRUE(class_info);
  EXPECT_EQ(class_info->Count(), 11);
  EXPECT_TRUE(Child_Starting(*class_info, "ClassName = \"QPushButton\""));
  // A window item for a program's window opens that widget's inspector.
  TOwned window_item(Make_Window_Item("Handle", id));
  EXPECT_EQ(Masked(window_item->Name()), "Handle = QPushButton \"Go\" ADDR");
  EXPECT_EQ(window_item->Count(), 11 + 31 + 9);
  TOwned no_window(Make_Window_Item("Parent", 0));
  EXPECT_STREQ(no_window->Name(), "Parent = 0");
  EXPECT_EQ(no_window->Count(), 0);
}

TEST(ToolkitInspectors, TheStackingCommandsMoveAWidgetAmongItsSiblings) {
  display_test::App();
  QWidget form;
  form.resize(120, 60);
  std::vector<QWidget*> boxes;
  for (const auto& [name, colour] : {std::pair{"red", Qt::red}, std::pair{"green", Qt::green}, std::pair{"blue", Qt::blue}}) {
    auto* box = new QWidget(&form);
    box->setObjectName(name);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
    box->setGeometry(10 + 20 * int(boxes.size()), 10, 60, 40);
    boxes.push_back(box);
  }
  form.show();
  auto order = [&] {
    std::vector<std::string> names;
    for (QObject* o : form.children()) names.push_back(o->objectName().toStdString());
    return names;
  };
  auto colour_at = [&](int x, int y) { return form.grab().toImage().pixelColor(x, y); };
  ASSERT_EQ(order(), (std::vector<std::string>{"red", "green", "blue"}));
  EXPECT_EQ(colour_at(55, 30), QColor(Qt::blue)) << "the last sibling lies on top";

  TOwned blue(Make_Inspector(boxes[2]));
  TOwned send = Child_Starting(*blue, "!> SendToBack");
  ASSERT_TRUE(send);
  EXPECT_FALSE(send->Expandable()) << "a command has no items; expanding it carries it out";
  EXPECT_EQ(order(), (std::vector<std::string>{"blue", "red", "green"}));
  const QImage sent_back = form.grab().toImage();
  sent_back.save(QString::fromStdString(std::string(DISPLAY_OUTPUT_DIR) + "/inspector_send_to_back.png"));
  EXPECT_EQ(sent_back.pixelColor(55, 30), QColor(Qt::green)) << "blue is now behind green";
  EXPECT_EQ(sent_back.pixelColor(100, 30), QColor(Qt::blue)) << "where nothing covers it";

  TOwned red(Make_Inspector(boxes[0]));
  Child_Starting(*red, "!> BringToFront")->Fill();
  EXPECT_EQ(order(), (std::vector<std::string>{"blue", "green", "red"}));
  EXPECT_EQ(colour_at(35, 30), QColor(Qt::red));
}

TEST(ToolkitInspectors, DescriptionsOfObjects) {
  display_test::App();
  QWidget form;
  form.setWindowTitle("Notes");
  auto* button = new QPushButton("Save", &form);
  button->setObjectName("Save_Button");
  auto* hidden = new QLabel("secret", &form);
  hidden->hide();
  QMenu menu;
  QAction* copy = menu.addAction("Copy");
  QAction* gone = menu.addAction("Gone");
  gone->setVisible(false);
  QObject timer;
  timer.setObjectName("Timer");
  QObject anonymous;
  struct Case {
    std::string text, expected;
  } cases[] = {
      {Describe_Control(nullptr), "nil"},
      {Describe_Object(nullptr), "nil"},
      {Describe_Object(button), "Save_Button (QPushButton) \"Save\" ADDR"},
      {Describe_Object(hidden), "QLabel \"secret\"  <invisible> ADDR"},
      {Describe_Object(&form), "QWidget \"Notes\"  <invisible> ADDR"},
      {Describe_Object(copy), "Copy (QAction) ADDR"},
      {Describe_Object(gone), "Gone (QAction)  <invisible> ADDR"},
      {Describe_Object(&timer), "Timer (QObject) ADDR"},
      {Describe_Object(&anonymous), "QObject ADDR"},
  };
  for (const Case& c : cases) EXPECT_EQ(Masked(c.text), c.expected);
  form.show();
  EXPECT_EQ(Masked(Describe_Object(&form)), "QWidget \"Notes\" ADDR") << "a form is hidden until it is shown";
  // The address part is the object's own address, in decimal and hexadecimal.
  EXPECT_EQ(Describe_Object(&anonymous), "QObject " + std::to_string(reinterpret_cast<uintptr_t>(&anonymous)) + " ($" +
                                             foundation::utility::Object_Address_Hex(&anonymous) + ")");
}

TEST(ToolkitInspectors, ARegisteredDescriberWinsOverTheBuiltInOne) {
  display_test::App();
  QWidget form;
  auto* box = new QLineEdit("Gen 1:1", &form);
  QLineEdit& edit = *box;
  // Class names are compared in upper case; inside the describer, Describe_Object takes the
  // built-in way.
  Register_Describer({"qlineedit",
                      [](QObject* o) { return "reference box: " + Masked(Describe_Object(o)); },
                      [](QObject* o) {
                        return new TStringList_Iterator({qobject_cast<QLineEdit*>(o)->text(), "second line"});
                      }});
  EXPECT_EQ(Describe_Object(&edit), "reference box: QLineEdit ADDR");
  {
    TOwned inspector(Make_Inspector(&edit));
    EXPECT_EQ(Child_Names(*inspector), (std::vector<std::string>{"0: \"Gen 1:1\"", "1: \"second line\""}));
  }
  // A describer that raises gives its message between stars.
  Register_Describer({"QLineEdit", [](QObject*) -> std::string { throw std::runtime_error("no text yet"); }, {}});
  EXPECT_EQ(Masked(Describe_Object(&edit)), "* no text yet * ADDR");
  {
    TOwned inspector(Make_Inspector(&edit));
    EXPECT_NE(dynamic_cast<TEdit_Debug_Iterator*>(inspector.get()), nullptr) << "no inspector registered: the built-in";
  }
  EXPECT_TRUE(Unregister_Describer("QLINEEDIT"));
  EXPECT_FALSE(Unregister_Describer("QLineEdit"));
  EXPECT_EQ(Masked(Describe_Object(&edit)), "QLineEdit ADDR");
}

// Catalogue entries are no Qt objects: they are described by their own description, or by a
// describer registered under their class name that describes entries.
TEST(ToolkitInspectors, ACatalogueEntryIsDescribedWithoutBeingAQtObject) {
  app_core::TReference_Work_Info entry(-1);
  entry.Set_Short_Name("KJV");
  app_core::TReference_Work_Info excluded(-1);
  excluded.Set_Excluded(true);
  const app_core::TReference_Work_Info* none = nullptr;
  EXPECT_EQ(Describe_Object(none), "nil");
  EXPECT_EQ(Masked(Describe_Object(&entry)), "KJV (TReference_Work_Info) ADDR");
  EXPECT_EQ(Masked(Describe_Object(&excluded)), "TReference_Work_Info  <invisible> ADDR");
  EXPECT_EQ(Describe_Object(&entry), app_core::Describe_Reference_Work(&entry));

  // A describer of Qt objects alone under that name leaves entries to their own description.
  Register_Describer({"TReference_Work_Info", [](QObject*) { return std::string("a Qt object"); }, {}});
  EXPECT_EQ(Masked(Describe_Object(&entry)), "KJV (TReference_Work_Info) ADDR");
  // Inside the registered describer, Describe_Object takes the entry's own description.
  Register_Describer({"treference_work_info", {}, {}, [](const app_core::TReference_Work_Info* e) {
                        return "work: " + Masked(Describe_Object(e));
                      }});
  EXPECT_EQ(Describe_Object(&entry), "work: KJV (TReference_Work_Info) ADDR");
  EXPECT_EQ(Describe_Object(none), "nil");
  Register_Describer({"TReference_Work_Info", {}, {}, [](const app_core::TReference_Work_Info*) -> std::string {
                        throw std::runtime_error("no name yet");
                      }});
  EXPECT_EQ(Masked(Describe_Object(&entry)), "* no name yet * ADDR");
  EXPECT_TRUE(Unregister_Describer("TReference_Work_Info"));
  EXPECT_EQ(Masked(Describe_Object(&entry)), "KJV (TReference_Work_Info) ADDR");
}

TEST(ToolkitInspectors, AnObjectDeletedAfterInspectionShowsWhyItsValuesAreMissing) {
  display_test::App();
  QWidget form;
  auto* edit = new QLineEdit("x", &form);
  TOwned inspector(Make_Inspector(edit));
  delete edit;
  const std::vector<std::string> names = Masked_Names(*inspector);
  EXPECT_EQ(names.size(), size_t(14 + 11 + 31 + 9)) << "every label is still there";
  EXPECT_NE(std::find(names.begin(), names.end(), "MaxLength = *** exception: (deleted)"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Handle unallocated"), names.end());
}

TEST(ToolkitInspectors, ValueInspectors) {
  display_test::App();
  QFont font("DejaVu Serif", 11);
  font.setBold(true);
  font.setItalic(true);
  QImage canvas_image(40, 20, QImage::Format_RGB32);
  QPainter painter(&canvas_image);
  painter.setPen(QPen(Qt::red, 3));
  QBitmap mask(8, 8);
  QPushButton button("x");
  button.setCursor(Qt::PointingHandCursor);
  struct Case {
    TDebug_Iterator* inspector;
    int32_t count;
    std::vector<std::string> items;
  } cases[] = {
      {new TFont_Debug_Iterator(font), 6, {"Size = 11", "Style = [fsBold, fsItalic]", "Color = (none)", "Pitch = fpDefault"}},
      {new TBrush_Debug_Iterator(QBrush(Qt::blue, Qt::CrossPattern)), 4, {"Style = bsCross", "Bitmap = nil"}},
      {new TBrush_Debug_Iterator(QBrush(Qt::NoBrush)), 4, {"Style = bsClear"}},
      {new TBrush_Debug_Iterator(QBrush(Qt::blue, Qt::Dense3Pattern)), 4, {"Style = * unknown *"}},
      {new TBitmap_Iterator(mask), 17, {"PixelFormat = pf1bit", "Monochrome = True", "Width = 8", "Empty = False", "Image"}},
      {new TBitmap_Iterator(QPixmap()), 17, {"Empty = True", "Width = 0"}},
      {new TCanvas_Debug_Iterator(&painter), 10, {"CanvasOrientation = coLeftToRight", "ClipRect = 0,0,20,40", "Brush = QBrush"}},
      {new TCanvas_Debug_Iterator(nullptr), 10, {"Brush = nil", "Pen = *** exception: the painter is not painting"}},
      {new TStringList_Iterator({"alpha", "beta"}), 2, {"0: \"alpha\"", "1: \"beta\""}},
      {new TStringList_Iterator({}), 0, {}},
      {new TWindow_Class_Debug_Iterator("QPushButton"), 10,
       {"Cursor = " + std::to_string(int(Qt::PointingHandCursor)), "IconSm = (none)", "MenuName = \"\""}},
      {new TWindow_Class_Debug_Iterator("NoSuchClass"), 10, {"Cursor = (none)", "Background = (none)"}},
  };
  for (Case& c : cases) {
    TOwned inspector(c.inspector);
    EXPECT_EQ(inspector->Count(), c.count) << c.items.size();
    const std::vector<std::string> names = Child_Names(*inspector);
    for (const std::string& item : c.items)
      EXPECT_NE(std::find(names.begin(), names.end(), item), names.end()) << item;
  }
  painter.end();
}

TEST(ToolkitInspectors, ExpandingABitmapsImageShowsIt) {
  display_test::App();
  std::vector<std::string> shown;
  auto keep = TBitmap_Display_Debug_Iterator::Show;
  TBitmap_Display_Debug_Iterator::Show = [&](const QPixmap& bitmap, const std::string& title) {
    shown.push_back(title + " " + std::to_string(bitmap.width()));
  };
  QPixmap picture(30, 10);
  TOwned bitmap(new TBitmap_Iterator(picture));
  TOwned image = Child_Starting(*bitmap, "Image");
  ASSERT_TRUE(image);
  EXPECT_TRUE(shown.empty()) << "listing shows nothing";
  image->Expandable();
  EXPECT_EQ(shown, std::vector<std::string>{"Bitmap 30x10 30"});
  TBitmap_Display_Debug_Iterator::Show = keep;
}
