// The information panel's routing of commands to the pane the user works in, the panel that
// passes program messages up and down, and the window region cut from a panel's painted image.
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QWidget>

#include "app_core/current_pane.h"
#include "app_core/help.h"
#include "app_core/program_globals.h"
#include "app_display/program_message_delivery.h"
#include "app_display/program_messages.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/command_names.h"
#include "app_core/menu_factories.h"
#include "app_script/window_templates.h"
#include "app_shell/command_frame.h"
#include "app_shell/info_panel.h"
#include "app_shell/menu_item.h"
#include "app_shell/region_creator.h"
#include "app_shell/vldr_panel.h"
#include "pane_test_support.h"

namespace {

using namespace app_script;

// A pane of a template that records every command sent to it by name; built-in commands also
// reach the pane's own road (so that Script_Focus makes it the active pane).
class Tnamed_pane final : public TVLDR_Control {
 public:
  Tnamed_pane(const std::string& name, const std::string& script, std::vector<std::string>& heard, QWidget* owner)
      : TVLDR_Control(owner), name_(name), heard_(heard) {
    Set_Script_Name(script);
  }
  void Send_Command(int32_t code, TScript_Cell& cell) override {
    if (code != 8) heard_.push_back(name_ + " " + std::to_string(code));
    if (code < SCRIPT_USER) TVLDR_Control::Send_Command(code, cell);
  }
  using TVLDR_Control::Send_Command;

 private:
  std::string name_;
  std::vector<std::string>& heard_;
};

class InfoPanel : public pane_test::Panes {
 protected:
  InfoPanel() {
    Register_Window_Templates();
    window.resize(600, 400);
    bible = new Tnamed_pane("bible", "Bible Pane", heard, &window);
    notes = new Tnamed_pane("notes", "Commentary Pane", heard, bible);
    fixed = new Tnamed_pane("fixed", "Fixed Bible Pane", heard, &window);
    panel = new app_shell::TInfo_Panel(&window);
  }
  QWidget window;
  Tnamed_pane* bible = nullptr;
  Tnamed_pane* notes = nullptr;
  Tnamed_pane* fixed = nullptr;
  app_shell::TInfo_Panel* panel = nullptr;
};

TEST_F(InfoPanel, CommandsGoToThePaneTheUserWorksIn) {
  Record({-1, -5});
  window.show();
  window.activateWindow();
  QApplication::processEvents();
  struct Tcase {
    Tnamed_pane* current;  // the pane that has the focus; nullptr: the panel has it
    int32_t code;
    std::vector<std::string> heard;
    const char* what;
  } cases[] = {
      {nullptr, 1157, {"bible 1157"}, "no current pane: the first pane of the block inside the window"},
      {nullptr, 18157, {"fixed 18157"}, "the fixed Bible pane's own block"},
      {nullptr, 23, {}, "a built-in command nobody takes is dropped"},
      {nullptr, 2157, {"-5:157 (-5,157)"}, "a block no pane has runs as a global command"},
      {nullptr, 200, {"-1:200 (-1,200)"}, "a global command runs at once"},
      {nullptr, 9, {}, "Script_Defocus is ignored"},
      {nullptr, 1001, {}, "Script_Done of a block is ignored"},
      {nullptr, 5112, {}, "Script_Window_Child_Focus_Notification is ignored"},
      {notes, 1157, {"bible 1157"}, "the Bible pane's command goes to the nearest Bible pane around the current one"},
      {notes, 5157, {"notes 5157"}, "the current pane's own block"},
      {notes, 23, {"notes 23"}, "a built-in command goes to the current pane"},
      {fixed, 1157, {"fixed 1157"}, "a pane whose parent template is the Bible pane takes the Bible pane's block"},
      {fixed, 5157, {"notes 5157"}, "outside the current pane's parents: the first pane of the block in the window"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    // The pane with the keyboard focus is the current pane; the panel itself is passed over.
    QWidget* focused = c.current ? static_cast<QWidget*>(c.current) : panel;
    focused->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(app_core::Get_Current_Pane(), focused);
    heard.clear();
    log.lines.clear();
    TScript_Cell cell = 0;
    panel->Send_Command(c.code, cell);
    EXPECT_EQ(heard, c.heard);
  }
  // The panel's own initialisation stays with the panel and gives it its help context.
  heard.clear();
  panel->Initialize();
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(panel->property(app_core::HELP_CONTEXT_PROPERTY).toInt(), app_shell::INFO_PANEL_HELP_CONTEXT);
  // Script_Close_Window frees the panel instead of reaching a pane.
  heard.clear();
  panel->Send_Command(5011);
  EXPECT_EQ(panel->Close_Action, caFree);
  EXPECT_TRUE(heard.empty());
}

// Script_Properties shows the program's popup menu: the view menu made for the panel, with only
// its text and help items (menu categories 1 and 4), the panel remembered as the pane the menu's
// commands go to.
TEST_F(InfoPanel, ItsViewMenuKeepsTheTextAndHelpItems) {
  app_shell::TCommand_Frame frame;
  QMenu context;
  struct Titem {
    const char* caption;
    app_shell::TMenu_Category category;
  } items[] = {{"Copy", app_shell::MENU_Text}, {"Cross references", app_shell::MENU_XRef},
               {"Open embedding", app_shell::MENU_Embeddings}, {"Help on this", app_shell::MENU_Help},
               {"Open in window", app_shell::MENU_Open}, {"Temporary", app_shell::MENU_Temp},
               {"Undefined", app_shell::MENU_Undefined}, {"Select all", app_shell::MENU_Text}};
  int32_t number = 170;
  for (const Titem& item : items) {
    app_core::TProgram_Menu_Item* made = app_core::Create_Menu_Item(item.caption, "", 0, {-1, number++}, true, true);
    auto* program_item = dynamic_cast<app_shell::TVLDR_Menu_Item*>(made);
    ASSERT_NE(program_item, nullptr);
    program_item->Category = item.category;
    context.addAction(made->Action());
  }
  context.addSeparator();
  frame.Set_Context_Menu_Template(&context);
  window.show();
  QApplication::processEvents();
  TScript_Cell cell = 0;
  panel->Send_Command(18, cell);
  QMenu* popup = frame.Property_Popup();
  std::vector<std::string> shown;
  for (QAction* action : popup->actions()) shown.push_back(action->text().toStdString());
  EXPECT_EQ(shown, (std::vector<std::string>{"Copy", "Help on this", "Select all"}));
  EXPECT_EQ(Context_Menu_Pane(), panel);
  EXPECT_TRUE(popup->isVisible());
  popup->close();
  frame.Set_Context_Menu_Template(nullptr);
  // The same through a block's code: the number is what counts.
  heard.clear();
  panel->Send_Command(1018, cell);
  EXPECT_TRUE(heard.empty());
  popup->close();
}

// Records the program messages it receives as "<index> <word> <parameter>".
class Tmessage_recorder final : public QWidget {
 public:
  Tmessage_recorder(const std::string& name, std::vector<std::string>& heard, QWidget* parent = nullptr)
      : QWidget(parent), name_(name), heard_(heard) {}

 protected:
  bool event(QEvent* e) override {
    if (auto* message = dynamic_cast<display::TProgram_Message_Event*>(e)) {
      heard_.push_back(name_ + " " + std::to_string(message->Index) + " " + std::to_string(message->Word));
      message->Result = 7;
      return true;
    }
    return QWidget::event(e);
  }

 private:
  std::string name_;
  std::vector<std::string>& heard_;
};

TEST_F(InfoPanel, APanelPassesNotificationsUpAndBroadcastsDown) {
  Tmessage_recorder top("parent", heard);
  auto* middle = new app_shell::TVLDR_Panel(&top);
  new Tmessage_recorder("first", heard, middle);
  new Tmessage_recorder("second", heard, middle);
  struct Tcase {
    int32_t index;
    intptr_t result;
    std::vector<std::string> heard;
  } cases[] = {
      {display::vldr_message::Child_Command_Notification, 7, {"parent 4 3"}},
      {display::vldr_message::Reload_All, 0, {"first 9 3", "second 9 3"}},
  };
  for (const Tcase& c : cases) {
    ASSERT_EQ(display::Is_Broadcast_Message(c.index), c.heard.size() == 2);
    heard.clear();
    EXPECT_EQ(display::Perform_Program_Message(middle, c.index, 3, 0), c.result);
    EXPECT_EQ(heard, c.heard);
  }
}

// A panel painted white with a black disc in each corner cell: the corner pixels that keep the
// transparent colour (the top-left one) are cut out, pixel by pixel.
class Tpainted_panel final : public QWidget {
 public:
  explicit Tpainted_panel(QImage image) : image_(std::move(image)) { resize(image_.size()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
  }

 private:
  QImage image_;
};

TEST_F(InfoPanel, ARegionIsThePanelLessItsTransparentPixels) {
  // A 12 by 8 panel: magenta outside a rounded rectangle of radius 3, grey inside.
  QImage rounded(12, 8, QImage::Format_RGB32);
  const QRgb magenta = qRgb(255, 0, 255), grey = qRgb(128, 128, 128);
  rounded.fill(grey);
  const int corner[3] = {3, 1, 1};  // transparent pixels in rows 0, 1 and 2 from each side
  for (int row = 0; row < 3; ++row)
    for (int x = 0; x < corner[row]; ++x)
      for (int y : {row, 7 - row})
        for (int column : {x, 11 - x}) rounded.setPixel(column, y, magenta);
  Tpainted_panel panel(rounded);
  app_shell::Apply_Bitmap_Region(panel, 0, 0);
  const QRegion mask = panel.mask();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(mask.contains(QPoint(x, y)), rounded.pixel(x, y) != magenta) << x << "," << y;

  // Without a pixel of the transparent colour elsewhere than the one taken, the whole rectangle
  // stays but for that colour's pixels: a panel of one colour throughout is taken whole when the
  // colour is another one.
  QImage plain(10, 6, QImage::Format_RGB32);
  plain.fill(grey);
  app_shell::TRegionCreator creator;
  creator.Transparent_Color = magenta;
  EXPECT_EQ(creator.Region_Of(plain), QRegion(0, 0, 10, 6));
}

}  // namespace
