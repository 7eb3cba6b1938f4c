#include "app_kavrel/reference_marks.h"

#include <QAbstractButton>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "app_core/background_jobs.h"
#include "app_core/bible_references.h"
#include "app_core/categories.h"
#include "app_core/main_window.h"
#include "app_core/program_controls.h"
#include "app_kavrel/focus_table.h"
#include "app_script/pane_control.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/small_collections.h"

namespace kavrel {

namespace {

// The captions of the categories whose flag in the list is set.
std::string flagged(const foundation::TBoolean_List& flags) {
  std::string text;
  const app_core::TCategory_List& categories = app_core::Category_List();
  for (int32_t i = 0; i < categories.Count() && i < flags.Count(); ++i)
    if (flags.Get(i)) text += (text.empty() ? " " : ", ") + categories.Get_Item(i)->Caption;
  return text;
}

std::string marks() {
  const app_core::TCategory_List& categories = app_core::Category_List();
  std::string pathmarks, cross_references;
  for (int32_t i = 0; i < categories.Count(); ++i) {
    const app_core::TCategory& category = *categories.Get_Item(i);
    if (category.Pathmarkers)
      pathmarks += (pathmarks.empty() ? " " : ", ") + category.Caption + "=" + Global_Command_State(category.Pathmarkers->Command);
    if (category.Cross_References)
      cross_references += (cross_references.empty() ? " " : ", ") + category.Caption + "=" +
                          Global_Command_State(category.Cross_References->Command);
  }
  return "Reference marks: pathmark" + pathmarks + "; cross references" + cross_references + "; pathmark hits" +
         flagged(app_core::Pathmark_Category_Hits()) + "; cross-reference hits" +
         flagged(app_core::Cross_Reference_Category_Hits());
}

// The current pane's place, as the reference tasks are started for it.
std::string context_text() {
  const app_script::TCurrent_Context& now = app_script::Current_Context();
  return std::to_string(reinterpret_cast<uintptr_t>(now.Pane)) + " " + std::to_string(now.Work) + " " +
         std::to_string(now.Data_Kind) + " " + std::to_string(now.Key) + " " + now.Sub_Reference;
}

// The current pane's place as a reader names it: a Bible verse as its reference, another kind
// as its kind and key.
std::string place_text() {
  const app_script::TCurrent_Context& now = app_script::Current_Context();
  if (!now.Pane || now.Key < 0) return "none";
  if (now.Data_Kind == foundation::DK_Bible) return app_core::Bible_Reference_Text(uint32_t(now.Key));
  return "kind " + std::to_string(now.Data_Kind) + " key " + std::to_string(now.Key);
}

}  // namespace

void Start_Reference_Marks_Log() {
  if (qEnvironmentVariable("VELDARO_REFERENCE_MARKS") != "1") return;
  const QString picture = qEnvironmentVariable("VELDARO_REFERENCE_MARKS_PICTURE");
  auto* timer = new QTimer(app_core::Main_Window());
  auto busy = std::make_shared<bool>(false);
  auto pictures = std::make_shared<int>(0);
  auto last = std::make_shared<std::string>();
  auto context = std::make_shared<std::string>();
  // A whole run of the jobs may fall between two looks: a new place of the current pane (which
  // starts the jobs anew) or a changed reading with the queue empty counts as well.
  QObject::connect(timer, &QTimer::timeout, [busy, pictures, picture, last, context] {
    const std::string place = context_text();
    if (place != *context) {
      *busy = true;
      foundation::Log_Message("Reference place: " + place_text(), foundation::LOG_Other);
      foundation::Log_Outdent();
    }
    *context = place;
    const bool now = !app_core::Thread_Manager().Jobs().empty();
    const std::string line = now ? std::string() : marks();
    if (!now && (*busy || line != *last)) {
      *last = line;
      foundation::Log_Message(line, foundation::LOG_Other);
      foundation::Log_Outdent();
      if (!picture.isEmpty())
        if (QWidget* main = app_core::Main_Window())
          main->grab().toImage().save(picture + "-" + QString::number(++*pictures) + ".png", "PNG");
    }
    *busy = now;
  });
  timer->start(50);
}

}  // namespace kavrel
