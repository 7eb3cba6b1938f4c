#include "app_kavrel/work_dialog_hooks.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QClipboard>
#include <QApplication>
#include <QGuiApplication>
#include <QDir>
#include <QLabel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <memory>
#include <string>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_dialogs/font_size_dialog.h"
#include "app_dialogs/paragraph_dialog.h"
#include "app_dialogs/style_dialog.h"
#include "app_shell/colour_controls.h"
#include "app_dialogs/work_info_dialogs.h"
#include "app_display/editor_interface.h"
#include "app_display/vldr_editor.h"
#include "app_script/global_commands.h"
#include "engine_api/creator.h"
#include "engine_api/type_api.h"
#include "foundation/message_log.h"
#include "platform/ui/toolkit_text.h"

namespace kavrel {

namespace {

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

std::string stored(const QString& text) { return platform::ui::stored_text(text); }

// The dialog's picture in the folder of VELDARO_DIALOG_PICTURES, when set.
void Picture(QWidget& dialog) {
  const QString folder = qEnvironmentVariable("VELDARO_DIALOG_PICTURES");
  if (folder.isEmpty()) return;
  const QString file = QDir(folder).filePath(dialog.objectName() + QStringLiteral(".png"));
  const bool saved = dialog.grab().save(file);
  Log((saved ? "Dialog picture " : "Dialog picture failed: ") + file.toStdString());
}

// A click of the left mouse button at a point of the widget (its middle by default), as the
// window system delivers it: press, then release.
void Click(QWidget& widget, QPoint at = QPoint(-1, -1)) {
  if (at.x() < 0) at = widget.rect().center();
  const QPointF local(at), global(widget.mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &release);
}

// The point size of the "Normal" text type of the work of default styles, resolved.
std::string Normal_Size() {
  const int32_t work = app_core::Global_Reference_Work_Id();
  if (work < 0) return "none";
  app_core::Tengine_owned<Ttext_type_api> normal(app_core::Get_Engine().text_type(uint32_t(work), "Normal", true));
  return normal ? std::to_string(normal->get_point_size()) : "none";
}

void Font_Size_Hook() {
  const QString answer = qEnvironmentVariable("VELDARO_FONT_SIZE_DIALOG");
  if (answer.isEmpty()) return;
  app_dialogs::Set_Font_Size_Dialog_Watcher([answer](app_dialogs::TFont_Size_Dialog& dialog) {
    const int32_t shown = dialog.Selected_Scheme();
    Log("Font size dialog: " + stored(dialog.windowTitle()) + ", selected " +
        (shown < 0 ? std::string("nothing") : stored(dialog.Scheme_Buttons[shown]->text())) + ", Normal " + Normal_Size() + " pt");
    const QString wanted = answer.section('/', 0, 0);
    const bool cancel = answer.section('/', 1, 1) == QLatin1String("Cancel");
    if (wanted == QLatin1String("Advanced")) Click(*dialog.Advanced_Button);
    for (QRadioButton* button : dialog.Scheme_Buttons)
      if (button->text().remove('&') == wanted) button->click();
    Log("Font size dialog: " + wanted.toStdString() + " clicked, Normal " + Normal_Size() + " pt");
    Picture(dialog);
    if (cancel)
      dialog.Cancel_Button->click();
    else
      dialog.OK_Button->click();
    Log("Font size dialog: closed, Normal " + Normal_Size() + " pt");
  });
}

// The alignment and left margin the dialog shows for its type.
std::string Shown_Attributes(app_dialogs::TParagraph_Dialog& dialog) {
  return "alignment " + stored(dialog.Alignment_ComboBox->currentText()) + ", left margin " +
         stored(dialog.Margins[2]->text());
}

// The same of the settings work's type as the engine has it now.
std::string Stored_Attributes(const std::string& type) {
  const int32_t work = app_core::Global_Reference_Work_Id();
  if (work < 0) return "nothing";
  app_core::Tengine_owned<Tparagraph_type_api> held(app_core::Get_Engine().paragraph_type(uint32_t(work), type.c_str(), false));
  if (!held) return "nothing";
  return "alignment " + (held->alignment_set() ? std::to_string(held->get_alignment()) : std::string("unset")) +
         ", left margin " + (held->margin_left_set() ? std::to_string(held->get_margin_left()) : std::string("unset"));
}

// Keys typed into the focused control, each a press and a release; a key of a text types it.
void Type_Key(QWidget& widget, int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(&widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(&widget, &release);
}

// A field emptied with Backspace, then the text typed into it.
void Type_Text(QLineEdit& field, const QString& text) {
  field.setFocus();
  field.selectAll();
  Type_Key(field, Qt::Key_Backspace);
  for (const QChar c : text) Type_Key(field, Qt::Key_0 + c.digitValue(), QString(c));
}

// A list's entry chosen by typing its name into the closed drop-down list.
void Choose(QComboBox& list, const QString& entry) {
  list.setFocus();
  // A new search, not the continuation of the text typed into the list just before.
  list.view()->keyboardSearch(QString());
  Type_Key(list, Qt::Key_unknown, entry);
}

// The entry of that text clicked in a list.
void Click_Entry(QListWidget& list, const QString& entry) {
  const QList<QListWidgetItem*> found = list.findItems(entry, Qt::MatchFixedString);
  if (found.isEmpty()) return;
  list.scrollToItem(found.first());
  Click(*list.viewport(), list.visualItemRect(found.first()).center());
}

std::string Positions(const QListWidget& list) {
  std::string shown;
  for (int row = 0; row < list.count(); ++row) shown += (row ? "," : "") + stored(list.item(row)->text());
  return shown;
}

// The tab stops, based-on types, a new type and Copy and Paste of the paragraph style dialog,
// each step logged with what the dialog then shows; look_only: the new type clicked and shown.
void Paragraph_Steps(app_dialogs::TParagraph_Dialog& dialog, bool look_only) {
  const auto tabs = [&dialog](const std::string& step) {
    QListWidgetItem* selected = dialog.Tab_Positions_List->currentItem();
    Log("Paragraph style dialog: " + step + "; " + stored(dialog.windowTitle()) + ", " +
        std::to_string(dialog.Tab_Positions_List->count()) + " tab stops: " + Positions(*dialog.Tab_Positions_List) +
        "; selected " + (selected ? stored(selected->text()) : std::string("none")) + ", origin " +
        stored(dialog.Tab_Origin->currentText()) + ", units " + stored(dialog.Tab_Units->currentText()) + ", Clear Tabs " +
        (dialog.Clear_Tabs_Button->isEnabled() ? "enabled" : "disabled") + ", based on " +
        stored(dialog.Based_On_ComboBox->currentText()));
  };
  if (look_only) {
    Click_Entry(*dialog.Paragraph_Types_ListBox, QStringLiteral("Fixture Type"));
    tabs("shown");
    Click_Entry(*dialog.Paragraph_Types_ListBox, QStringLiteral("Normal"));
    tabs("shown");
    return;
  }
  Click_Entry(*dialog.Paragraph_Types_ListBox, QStringLiteral("Normal"));
  Click(*dialog.Default_Tabs_Button);
  tabs("Default Tabs");
  Click(*dialog.Clear_Tabs_Button);
  tabs("Clear Tabs");
  for (const char* position : {"5", "10", "15", "12", "10"}) {
    Type_Text(*dialog.Tab_Positions_Edit, QString::fromLatin1(position));
    Click(*dialog.Set_Tab_Button);
    tabs(std::string("Set ") + position);
  }
  Click_Entry(*dialog.Tab_Positions_List, QStringLiteral("5"));
  Click(*dialog.Remove_Tab_Button);
  tabs("Remove 5");
  Choose(*dialog.Based_On_ComboBox, QStringLiteral("Normal"));
  tabs("Normal chosen as its own based-on type");
  // The new type's name typed into the input box once it shows.
  QTimer::singleShot(50, &dialog, [] {
    for (int tries = 0; tries < 400; ++tries) {
      if (auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
        Log("Input box: " + stored(box->windowTitle()) + ", " + stored(box->labelText()) + ", " + stored(box->textValue()));
        box->setTextValue(QStringLiteral("Fixture Type"));
        box->accept();
        return;
      }
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
  });
  Click(*dialog.New_Button);
  tabs("New");
  Choose(*dialog.Based_On_ComboBox, QStringLiteral("Normal"));
  tabs("Normal chosen as the based-on type");
  Click(*dialog.Copy_Button);
  Click_Entry(*dialog.Paragraph_Types_ListBox, QStringLiteral("Normal"));
  Choose(*dialog.Based_On_ComboBox, QStringLiteral("Fixture Type"));
  tabs("Fixture Type chosen as the based-on type");
  Click(*dialog.Paste_Button);
  tabs("Fixture Type pasted");
  Click(*dialog.Copy_Button);
  Click_Entry(*dialog.Paragraph_Types_ListBox, QStringLiteral("Fixture Type"));
  Click(*dialog.Paste_Button);
  tabs("Normal pasted");
}

void Paragraph_Hook() {
  const QString answer = qEnvironmentVariable("VELDARO_PARAGRAPH_DIALOG");
  if (answer.isEmpty()) return;
  // Only over the program's own handler: a run without one must show that nothing opens.
  if (qEnvironmentVariable("VELDARO_PARAGRAPH_DIALOG_DATA") == QLatin1String("1") && app_script::Has_Global_Command_Handler(202))
    app_script::Set_Global_Command_Handler(202, [](app_script::TScript_Control*, app_script::TScript_Cell&) {
      app_dialogs::Show_Paragraph_Dialog(1);
    });
  app_dialogs::Set_Paragraph_Dialog_Watcher([answer](app_dialogs::TParagraph_Dialog& dialog) {
    Log("Paragraph style dialog: " + stored(dialog.windowTitle()) + ", " +
        std::to_string(dialog.Paragraph_Types_ListBox->count()) + " types, selected " + dialog.Current_Type() + "; " +
        Shown_Attributes(dialog));
    if (answer.contains(QLatin1String("+center"))) {
      // Center and a left margin of 7, as the user would choose and type them.
      const int center = dialog.Alignment_ComboBox->findText(QStringLiteral("Center"));
      dialog.Alignment_ComboBox->setCurrentIndex(center);
      Q_EMIT dialog.Alignment_ComboBox->activated(center);
      // The margin is typed and not left: each released key commits it.
      Type_Text(*dialog.Margins[2], QStringLiteral("7"));
      Log("Paragraph style dialog: edited; " + Shown_Attributes(dialog) + ", Apply " +
          (dialog.Apply_Button->isEnabled() ? "enabled" : "disabled"));
    }
    if (answer.contains(QLatin1String("+tabs"))) Paragraph_Steps(dialog, false);
    if (answer.contains(QLatin1String("+look"))) Paragraph_Steps(dialog, true);
    Picture(dialog);
    const std::string type = dialog.Current_Type();
    if (answer.startsWith(QLatin1String("Cancel")))
      dialog.Cancel_Button->click();
    else
      dialog.OK_Button->click();
    Log("Paragraph style dialog: closed; " + type + " stored as " + Stored_Attributes(type));
  });
}

void New_RW_Hook() {
  const QString answer = qEnvironmentVariable("VELDARO_NEW_RW_DIALOG");
  if (answer.isEmpty()) return;
  app_dialogs::Set_New_RW_Form_Watcher([answer](app_dialogs::TNew_RW_Form& form) {
    Log("New study-note work dialog shown: " + stored(form.windowTitle()) + ", Read Only " +
        (form.Read_Only->isEnabled() ? "enabled" : "disabled") + ", OK " + (form.OK_Button->isEnabled() ? "enabled" : "disabled"));
    if (answer == QLatin1String("Cancel")) {
      form.Cancel_Button->click();
      return;
    }
    form.Full_Name->setText(answer.section(';', 0, 0));
    form.Short_Name->setText(answer.section(';', 1, 1));
    Log("New study-note work dialog: file " + stored(form.File_Name->text()) + ", OK " +
        (form.OK_Button->isEnabled() ? "enabled" : "disabled"));
    Picture(form);
    form.OK_Button->click();
    if (form.isVisible()) {
      Log("New study-note work dialog: still open, cancelled");
      form.Cancel_Button->click();
    }
  });
}

void RW_Info_Hook() {
  if (qEnvironmentVariable("VELDARO_RW_INFO_DIALOG") != QLatin1String("1")) return;
  app_dialogs::Set_RW_Info_Dialog_Watcher([](app_dialogs::TRW_Info_Dialog& dialog) {
    for (size_t i = 0; i < dialog.Editors.size(); ++i) {
      QString text = platform::ui::toolkit_text(dialog.Editors[i]->Get_Text());
      text.replace(QLatin1String("\r\n"), QLatin1String(" | ")).replace('\n', QLatin1String(" | "));
      Log("Reference work information page " + stored(dialog.Pages->tabText(int(i))) + ": " + stored(text) +
          (dialog.Editors[i]->Is_Read_Only() ? " (read-only)" : " (editable)"));
    }
    Picture(dialog);
    // The clipboard's text on one line, its line ends shown as "|".
    const auto clipboard = [] {
      QString text = QGuiApplication::clipboard()->text();
      text.replace(QLatin1String("\r\n"), QLatin1String("|")).replace('\n', QLatin1String("|"));
      return stored(text);
    };
    if (dialog.Title_Page >= 0) {
      dialog.Pages->setCurrentIndex(dialog.Title_Page);
      dialog.Copy_Button->click();
      Log("Reference work information: Copy put on the clipboard: " + clipboard());
    }
    // The first additional page, nothing selected: the page as a reference of the work. The
    // dialog then stays on that page for the reader's keys and mouse, the log saying where its
    // text stands on the screen.
    for (int page = 0; page < dialog.Pages->count(); ++page) {
      if (page == dialog.Copyright_Page || page == dialog.Title_Page) continue;
      dialog.Pages->setCurrentIndex(page);
      dialog.Copy_Button->click();
      Log("Reference work information: Copy of " + stored(dialog.Pages->tabText(page)) + " put on the clipboard: " +
          clipboard());
      const display::TVLDR_Editor& editor = *dialog.Editors[size_t(page)];
      const QPoint at = editor.mapToGlobal(QPoint(0, 0));
      Log("Reference work information: page " + stored(dialog.Pages->tabText(page)) + " open for the reader at " +
          std::to_string(at.x()) + " " + std::to_string(at.y()) + " " + std::to_string(editor.width()) + " " +
          std::to_string(editor.height()));
      return;
    }
    dialog.Close_Button->click();
  });
}

// The bold of the "Normal" text type of the work of default styles, resolved.
std::string Normal_Bold() {
  const int32_t work = app_core::Global_Reference_Work_Id();
  if (work < 0) return "none";
  app_core::Tengine_owned<Ttext_type_api> normal(app_core::Get_Engine().text_type(uint32_t(work), "Normal", true));
  return normal ? (normal->get_bold() ? "yes" : "no") : "none";
}

std::string Box_State(const QCheckBox& box) {
  return box.checkState() == Qt::Checked ? "checked" : box.checkState() == Qt::PartiallyChecked ? "grayed" : "unchecked";
}

// Closes the colour popup a key is about to open, as a reader's Escape would, once it shows; the
// log names the colour it came up with.
void Close_Colour_Popup_When_Shown() {
  auto* timer = new QTimer;
  timer->setInterval(20);
  auto ticks = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, ticks] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* popup = dynamic_cast<app_shell::TColor_Popup*>(top);
      if (!popup || !popup->isVisible()) continue;
      Log("Text style dialog: colour popup shown, preset " + std::to_string(popup->Current_Color) + "; Escape");
      Type_Key(*popup, Qt::Key_Escape);
      timer->deleteLater();
      return;
    }
    if (++*ticks > 150) timer->deleteLater();
  });
  timer->start();
}

// VELDARO_TEXT_STYLE_DIALOG: "type;steps;close": the type's entry clicked in the list, then each
// step of the comma-separated list clicked ("Bold", "Italic", "Apply", "Undo") or typed ("AltF",
// "AltG", "DownOnBackground", "SizeUp" and "SizeDown" in the size field), then "OK" or
// "Cancel". VELDARO_TEXT_STYLE_PICTURE: where the dialog's picture goes after the steps.
void Text_Style_Hook() {
  const QString answer = qEnvironmentVariable("VELDARO_TEXT_STYLE_DIALOG");
  if (answer.isEmpty()) return;
  app_dialogs::Set_Style_Dialog_Watcher([answer](app_dialogs::TStyle_Dialog& dialog) {
    const QString type = answer.section(';', 0, 0);
    const QStringList steps = answer.section(';', 1, 1).split(',', Qt::SkipEmptyParts);
    const QString close = answer.section(';', 2, 2);
    const auto state = [&dialog] {
      return stored(dialog.windowTitle()) + ": Bold " + Box_State(*dialog.Style_Bold) + ", Italic " + Box_State(*dialog.Style_Italic) +
             "; " + stored(dialog.Full_Attributes_Label->text());
    };
    const QList<QListWidgetItem*> found = dialog.Text_Types_ListBox->findItems(type, Qt::MatchFixedString);
    if (!found.isEmpty()) {
      QListWidget& list = *dialog.Text_Types_ListBox;
      list.scrollToItem(found.first());
      Click(*list.viewport(), list.visualItemRect(found.first()).center());
    }
    Log("Text style dialog shown: " + std::to_string(dialog.Text_Types_ListBox->count()) + " types; " + state());
    for (const QString& step : steps) {
      // The colour popups' keys: Alt+F and Alt+G typed into the type list, Down on a colour panel.
      if (step == QLatin1String("AltF") || step == QLatin1String("AltG") || step == QLatin1String("DownOnBackground")) {
        const bool down = step == QLatin1String("DownOnBackground");
        QWidget& focus = down ? static_cast<QWidget&>(*dialog.Background_Panel) : *dialog.Text_Types_ListBox;
        focus.setFocus();
        Close_Colour_Popup_When_Shown();
        if (down)
          Type_Key(focus, Qt::Key_Down);
        else
          Type_Key(focus, step == QLatin1String("AltF") ? Qt::Key_F : Qt::Key_G, QString(), Qt::AltModifier);
        Log("Text style dialog: " + step.toStdString() + " typed");
        continue;
      }
      // Up or Down typed in the size field, the keyboard given to it by a click.
      if (step == QLatin1String("SizeUp") || step == QLatin1String("SizeDown")) {
        // The dialog is the active window, as the reader's click makes it.
        dialog.activateWindow();
        QApplication::processEvents();
        dialog.Size_EditBox->setFocus();
        Click(*dialog.Size_EditBox);
        QWidget* focused = QApplication::focusWidget();
        Type_Key(focused ? *focused : *dialog.Size_EditBox, step == QLatin1String("SizeUp") ? Qt::Key_Up : Qt::Key_Down);
        QListWidgetItem* chosen = dialog.Size_ListBox->currentItem();
        Log("Text style dialog: " + step.toStdString() + " typed in " + (focused ? focused->objectName().toStdString() : "nothing") +
            "; size field \"" + stored(dialog.Size_EditBox->text()) + "\", list \"" + (chosen ? stored(chosen->text()) : "") +
            "\"; " + state());
        continue;
      }
      QWidget* target = step == QLatin1String("Bold")     ? static_cast<QWidget*>(dialog.Style_Bold)
                        : step == QLatin1String("Italic") ? static_cast<QWidget*>(dialog.Style_Italic)
                        : step == QLatin1String("Apply")  ? static_cast<QWidget*>(dialog.Apply_Button)
                        : step == QLatin1String("Undo")   ? dialog.Undo_Button
                                                          : nullptr;
      if (!target) continue;
      // A box is clicked on its indicator.
      Click(*target, qobject_cast<QCheckBox*>(target) ? QPoint(6, target->height() / 2) : QPoint(-1, -1));
      Log("Text style dialog: " + step.toStdString() + " clicked; " + state() + "; Apply " +
          (dialog.Apply_Button->isEnabled() ? "enabled" : "disabled"));
    }
    const QString picture = qEnvironmentVariable("VELDARO_TEXT_STYLE_PICTURE");
    if (!picture.isEmpty()) Log((dialog.grab().save(picture) ? "Dialog picture " : "Dialog picture failed: ") + picture.toStdString());
    Click(close == QLatin1String("OK") ? *dialog.Style_OK_Button : *dialog.Style_Cancel_Button);
    Log("Text style dialog: closed, Normal bold " + Normal_Bold());
  });
}

}  // namespace

void Answer_Work_Dialog_Hooks() {
  Font_Size_Hook();
  Paragraph_Hook();
  New_RW_Hook();
  RW_Info_Hook();
  Text_Style_Hook();
}

}  // namespace kavrel
