#include "app_core/reference_copy.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <stdexcept>

#include "app_core/application_errors.h"
#include "app_core/bible_info.h"
#include "app_core/clipboard_copy.h"
#include "app_core/command_state.h"
#include "app_core/engine_accessor.h"
#include "app_core/message_boxes.h"
#include "app_core/passage_texts.h"
#include "app_core/plain_rich_text.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/section_text.h"
#include "app_core/topic_list.h"
#include "app_core/work_choice.h"
#include "foundation/message_table.h"

namespace app_core {

namespace {

constexpr const char* CRLF = "\r\n";
constexpr int32_t REPLACE_PICTURE_HELP = 5200;
constexpr int32_t CLIPBOARD_MESSAGE_PREFERENCE = 115;

// Copies the text with its rich-text form; the rich text carries the text as the clipboard will
// (spaced after digits unless Keep_Copy_Text holds it as it is).
void Copy_With_Rich_Text(const std::string& text) {
  Copy_To_Clipboard(text, Plain_Rich_Text(Keep_Copy_Text ? text : Space_After_Digits(text)));
}

QImage& last_bitmap() {
  static QImage image;
  return image;
}

}  // namespace

bool Copy_Reference_To_Clipboard(int32_t work, uint8_t kind, uint32_t key, const std::string& heading) {
  std::string text = Render_To_Buffer(work, kind, key, Preferences().Include_Language_Tags);
  // A key without text (its rendering holds line ends at most) is copied as its picture, when it
  // has one.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    const QImage picture = Render_Section_Bitmap(work, kind, key);
    return !picture.isNull() && Copy_Bitmap_To_Clipboard(picture);
  }
  const std::string title = heading == COMPUTED_HEADING ? Reference_Text_With_Script_Markers(work, kind, int32_t(key), "") : heading;
  if (!title.empty()) text = title + CRLF + text;
  Copy_With_Rich_Text(CRLF + text + Reference_Source_Line(work) + CRLF);
  return true;
}

void Copy_Verse_Range_To_Clipboard(int32_t work, const std::string& reference) {
  if (!Is_Valid_Verse_Range(reference)) {
    Report_Application_Error(reference + foundation::Msg_Is_Not_A_Valid_Verse_395());
    return;
  }
  Copy_With_Rich_Text(Verse_Range_Text_For_Work(work, reference) + CRLF);
}

void Copy_Reference_Value_To_Clipboard(TVLDR_Reference& reference) {
  int32_t work = Catalogue_Index_Of_Engine_Id(int32_t(reference.Get_Reference_Work()));
  if (work < 0) work = Default_Work_For_Script_Class(reference.Get_Data_Kind());
  const std::string heading = reference.As_String(Bible_Info().Default_Abbreviation_Style());
  Copy_With_Rich_Text(
      Verse_Range_Copy_Text(work, heading, reference.Get_First_Key(), reference.Get_Last_Key()) + CRLF);
}

bool Copy_Bitmap_To_Clipboard(const QImage& picture) {
  QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
  if (clipboard == nullptr) throw std::runtime_error("There is no clipboard");
  TPreferences& preferences = Preferences();
  const QMimeData* present = clipboard->mimeData();
  if (preferences.Clipboard_Message && present != nullptr && present->hasImage()) {
    bool ticked = false;
    if (Message_Box_Ex(foundation::Msg_WARNING_533(), foundation::Msg_This_Copy_Action_Will_Replace_258(),
                       REPLACE_PICTURE_HELP, foundation::Msg_Dont_Ask_This_Question_Again_271(), true,
                       ticked) != RESULT_YES)
      return false;
    if (ticked) {
      preferences.Clipboard_Message = false;
      preferences.Save_Preference(CLIPBOARD_MESSAGE_PREFERENCE);
    }
  }
  auto* data = new QMimeData;
  data->setImageData(picture);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  data->setData(PROGRAM_BITMAP_CLIPBOARD_FORMAT, png);
  clipboard->setMimeData(data);
  last_bitmap() = picture.copy();
  Update_Clear_State();
  return true;
}

const QImage& Last_Copied_Bitmap() { return last_bitmap(); }

}  // namespace app_core
