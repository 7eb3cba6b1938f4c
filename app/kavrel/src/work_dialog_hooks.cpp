#include "app_kavrel/work_dialog_hooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <string>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_dialogs/font_size_dialog.h"
#include "app_dialogs/paragraph_dialog.h"
#include "app_dialogs/work_info_dialogs.h"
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
      dialog.Margins[2]->setText(QStringLiteral("7"));
      Q_EMIT dialog.Margins[2]->editingFinished();
      Log("Paragraph style dialog: edited; " + Shown_Attributes(dialog) + ", Apply " +
          (dialog.Apply_Button->isEnabled() ? "enabled" : "disabled"));
    }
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
      QString text = QString::fromStdString(dialog.Editors[i]->Get_Text());
      text.replace(QLatin1String("\r\n"), QLatin1String(" | ")).replace('\n', QLatin1String(" | "));
      Log("Reference work information page " + stored(dialog.Pages->tabText(int(i))) + ": " + text.toStdString() +
          (dialog.Editors[i]->Is_Read_Only() ? " (read-only)" : " (editable)"));
    }
    Picture(dialog);
    if (dialog.Title_Page >= 0) {
      dialog.Pages->setCurrentIndex(dialog.Title_Page);
      dialog.Copy_Button->click();
      Log("Reference work information: Copy put on the clipboard: " + stored(QGuiApplication::clipboard()->text()));
    }
    dialog.Close_Button->click();
  });
}

}  // namespace

void Answer_Work_Dialog_Hooks() {
  Font_Size_Hook();
  Paragraph_Hook();
  New_RW_Hook();
  RW_Info_Hook();
}

}  // namespace kavrel
