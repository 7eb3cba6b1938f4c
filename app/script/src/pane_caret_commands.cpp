// The pane's commands on the tag at its editor's caret (copying the Bible reference there, opening
// the tag here or in a new window, the Englishman's search of a Strong's number, selecting the
// tag), the paragraph and article copies, the selection's picture, and the handler cases of these
// and of the print and information-panel commands.
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <exception>
#include <string>

#include "app_core/clipboard_copy.h"
#include "app_core/message_boxes.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/application_errors.h"
#include "app_core/open_reference_work.h"
#include "app_core/passage_texts.h"
#include "app_core/reference_copy.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/categories.h"
#include "app_core/control_tree.h"
#include "app_core/pane_framework.h"
#include "app_core/preferences.h"
#include "app_core/category_pane.h"
#include "app_core/topic_list.h"
#include "app_core/work_choice.h"
#include "app_display/program_message_delivery.h"
#include "app_display/tag_targets.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/dispatcher.h"
#include "app_script/embedding_activation.h"
#include "app_script/pane_control.h"
#include "engine_refs/strongs.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "foundation_ui/shared_handles.h"

namespace app_script {

namespace {

// The numbers shared with pane_command_groups.cpp, such as kNext_Like_Embedding 47, must stay
// equal to the ones there, since that file enables the commands this one carries out. A number
// listed here but not taken by the switch below, such as kNext_Embedding 45, gets false from the
// handler. kEnglishmans 231 is run as a global script, not handled here.
enum : int32_t {
  kSelect = 19,
  kSet_Reference_Work = 22,
  kNext_Reference = 27,
  kPrevious_Reference = 28,
  kNext_SubReference = 29,
  kPrevious_SubReference = 30,
  kNext_Embedding = 45,
  kPrior_Embedding = 46,
  kNext_Like_Embedding = 47,
  kPrior_Like_Embedding = 48,
  kNext_Bible_Reference = 49,
  kPrior_Bible_Reference = 50,
  kNext_Strongs_Reference = 65,
  kPrior_Strongs_Reference = 66,
  kCopy = 54,
  kToggle_Info = 56,
  kShow_Info_Panel = 62,
  kScroll_Info_Down = 63,
  kScroll_Info_Up = 64,
  kPrint = 77,
  kPrint_Article = 87,
  kPrint_Selection = 88,
  kCopy_Paragraph = 108,
  kCopy_Article = 109,
  kDisplay_Strongs_Number = 113,
  kOpen_Embedding_Right = 148,
  kOpen_Embedding_New = 149,
  kEnglishmans_Search = 150,
  kPrint_Default = 152,
  kEnglishmans = 231,
};

// The dispatcher's context text the Englishman's search reads its Strong's number from.
constexpr int32_t STRONGS_CONTEXT_TEXT = 2;
// A Strong's number's text is at most this long.
constexpr uint32_t MOST_STRONGS_TEXT = 126;
// A picture larger than this on either side is not copied.
constexpr int32_t MOST_PICTURE_SIDE = 16384;

constexpr const char* CRLF = "\r\n";
constexpr int32_t COPY_FAILED_HELP = 4113;

// An index below 0 or past the end of the list fails, so -1 can stand for "no work" and with an
// empty list no index passes.
bool valid_work(int32_t work) { return work >= 0 && work < app_core::Reference_Work_List().Count(); }

// The picture of a shared bitmap, pixel by pixel; a null image for none or an unlikely size.
QImage image_of(foundation::TXBitmap* bitmap) {
  if (bitmap == nullptr) return QImage();
  const int32_t width = bitmap->Width(), height = bitmap->Height();
  // The size is checked before the image is made because the memory grows with both sides: 16384
  // by 16384 at four bytes a pixel is already 1 GiB.
  if (width <= 0 || height <= 0 || width > MOST_PICTURE_SIDE || height > MOST_PICTURE_SIDE) return QImage();
  QImage image(width, height, QImage::Format_RGB32);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      // Red sits in the lowest byte and blue in the third, the reverse of Qt's order, so the bytes
      // are taken apart and put together again: 0x00FF8040 gives red 0x40, green 0x80 and blue
      // 0xFF. The top byte is ignored.
      const uint32_t colour = bitmap->Pixel(x, y);
      image.setPixel(x, y, qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)));
    }
  return image;
}

}  // namespace

// True means that the number belongs to this group, not that the command did anything: the results
// of the copy, open and search methods are dropped. False leaves the number to the caller.
bool TVLDR_Control::Handle_Caret_And_Print_Command(int32_t number, TScript_Cell& cell) {
  uint8_t kind = 0;
  switch (number) {
    case kSelect:
      // With the preference that hides popups, choosing in another pane closes the choice pane.
      if (app_core::Preferences().Popups_Autohide)
        if (auto* window = app_core::Document_Window_Face_Of(app_core::Find_Owner_Window(this)))
          if (QWidget* choice = window->Shown_Choice_Pane(); choice && choice != this && !choice->isAncestorOf(this))
            window->Hide_Choice_Pane_For(nullptr);
      Select_At_Caret();
      break;
    case kCopy: Copy_Selection_Picture(); break;
    case kToggle_Info: Toggle_Info_Panel(); break;
    // For this command the cell carries a pointer to a pane, so whoever sends it must put a
    // TVLDR_Control there and not a plain number.
    case kShow_Info_Panel: Show_Info_Panel_For(reinterpret_cast<TVLDR_Control*>(cell)); break;
    case kScroll_Info_Down: Scroll_Info_Panel(true); break;
    case kScroll_Info_Up: Scroll_Info_Panel(false); break;
    case kPrint: Print_Shown_Page(); break;
    case kPrint_Article: Print_Article(); break;
    case kPrint_Selection: Print_Selection(); break;
    case kPrint_Default: Print_Default(cell); break;
    case kCopy_Paragraph: Copy_Paragraph(); break;
    case kCopy_Article: Copy_Article(); break;
    case kDisplay_Strongs_Number:
      // The type is tested first, so a caret at another sort of tag opens nothing;
      // kOpen_Embedding_Right makes the same call without that test.
      if (Caret_Tag().type == TAG_STRONGS_NUM) Activate_Embedding_At_Caret(Editor(), 0, 0, kind);
      break;
    case kOpen_Embedding_Right: Activate_Embedding_At_Caret(Editor(), 0, 0, kind); break;
    case kOpen_Embedding_New: Open_Tag_In_New_Window(); break;
    case kEnglishmans_Search: Englishmans_Search(cell); break;
    case kSet_Reference_Work: Set_Reference_Work_Command(); break;
    // The type is read from the caret on each call, so the step follows the tag the caret is at
    // now, not the one an earlier step began from.
    case kNext_Like_Embedding: Step_Tag(Caret_Tag().type, true); break;
    case kPrior_Like_Embedding: Step_Tag(Caret_Tag().type, false); break;
    default: return false;
  }
  return true;
}

// Without an editor the result is a value-initialised tag. Callers test the type before they use
// the value, and the distance to the tag is not passed on.
Ttag TVLDR_Control::Caret_Tag() const {
  Ttag tag{};
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr) return tag;
  int32_t distance = 0;
  editor->Virtual_Editor().Tag_Before_Caret(distance, tag);
  return tag;
}

// The tag is resolved against the editor's data source. With no source or no valid tag the target
// keeps its default values and meets the same test as a resolved one, so one message covers each
// case that yields no Bible key.
void TVLDR_Control::Copy_Reference_At_Caret() {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr) return;
  display::TGeneric_Iterator* source = editor->Virtual_Editor().Get_Data_Source();
  const Ttag tag = Caret_Tag();
  display::TTag_Target target;
  if (source && tag.type != TAG_INVALID) target = display::Resolve_Tag(*source, tag);
  if (target.Kind != foundation::DK_Bible || target.Key < 0) {
    app_core::Report_Application_Error("This is not a valid verse or verse range!");
    return;
  }
  // The verses as the default Bible holds them; a copy that fails leaves the clipboard as it was.
  try {
    // Both the reference text and the verses come from the default Bible, not from the pane's own
    // work, which need not be a Bible at all.
    const int32_t bible = app_core::Default_Bible();
    app_core::Copy_Verse_Range_To_Clipboard(bible,
                                            app_core::Reference_Text_For_Kind(bible, foundation::DK_Bible, target.Key));
  } catch (const std::exception&) {
    app_core::Message_Box(foundation::Msg_Copy_To_Clipboard_Failed_257(), COPY_FAILED_HELP);
  }
}

// Builds the heading, the paragraph behind a tab, and the source line, each ended by CRLF: heading
// H, paragraph P and source S give "H\r\n\tP\r\nS\r\n". The work is checked first because the
// heading and the source line are both looked up by it.
bool TVLDR_Control::Copy_Paragraph() {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr || !valid_work(Work_Index())) return false;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  display::TGeneric_Iterator* source = ve.Get_Data_Source();
  // The data source knows the kind of what is shown; the pane's own Data_Kind serves only when
  // there is no source.
  const uint8_t kind = source ? source->Get_Data_Kind() : Data_Kind;
  const char* paragraph = ve.Caret_Paragraph_Text();
  const std::string heading = app_core::Reference_Text_For_Kind(Work_Index(), kind, int32_t(ve.Get_Caret_Key()));
  // A null paragraph becomes an empty string here, since a std::string must not be built from a
  // null pointer.
  std::string text = "\t" + std::string(paragraph ? paragraph : "") + CRLF + app_core::Reference_Source_Line(Work_Index()) + CRLF;
  // Added only when there is one, so that a place without a heading does not start the copy with a
  // blank line.
  if (!heading.empty()) text = heading + CRLF + text;
  app_core::Copy_To_Clipboard(text);
  return true;
}

// Picks work, kind and key as Copy_Paragraph does, but leaves the building of the text, and the
// result, to Copy_Reference_To_Clipboard.
bool TVLDR_Control::Copy_Article() {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr || !valid_work(Work_Index())) return false;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  display::TGeneric_Iterator* source = ve.Get_Data_Source();
  const uint8_t kind = source ? source->Get_Data_Kind() : Data_Kind;
  return app_core::Copy_Reference_To_Clipboard(Work_Index(), kind, ve.Get_Caret_Key(), app_core::COMPUTED_HEADING);
}

bool TVLDR_Control::Copy_Selection_Picture() {
  QWidget* content = Content();
  if (content == nullptr) return false;
  // The picture of the user's selection (set 0; the editor answers none for a set outside its sets).
  auto* bitmap = reinterpret_cast<foundation::TXBitmap*>(
      display::Perform_Program_Message(content, display::vldr_message::Query_Selection_Bitmap, 0, -1));
  // No bitmap and a refused size both arrive as a null image, and the return below then leaves the
  // clipboard untouched.
  const QImage picture = image_of(bitmap);
  if (picture.isNull()) return false;
  return app_core::Copy_Bitmap_To_Clipboard(picture);
}

// Settles kind, work and key in that order: the tag gives a first target, a topic tag replaces its
// work and key, and a work still missing is filled in from the kind. False means that nothing was
// opened.
bool TVLDR_Control::Open_Tag_In_New_Window() {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr) return false;
  display::TGeneric_Iterator* source = editor->Virtual_Editor().Get_Data_Source();
  const Ttag tag = Caret_Tag();
  if (source == nullptr || tag.type == TAG_INVALID) return false;
  display::TTag_Target target = display::Resolve_Tag(*source, tag);
  if (tag.type == TAG_TOPICS) {
    // The pane's work when it has text for the topic, else the first encyclopedia that has it.
    app_core::TTopic_List topics;
    const std::string topic = topics.Topic_String_Of(tag.value);
    // -1 marks that the pane's work cannot serve and starts the search of the encyclopedias; the
    // category or its bookshelf may be absent, and then the -1 stays.
    int32_t work = valid_work(Work_Index()) && topics.Has_Topic_Text(Work_Index(), tag.value) ? Work_Index() : -1;
    if (work < 0) {
      const int32_t category = app_core::Category_List().Find_Kind(foundation::DK_Encyclopedia);
      if (category >= 0)
        if (const app_core::TCategory_Entry_List* shelf = app_core::Category_List().Get_Item(category)->Bookshelf)
          work = app_core::Find_Topic_Work(*shelf, topic);
    }
    target.Work = work;
    // The key is looked up after the work is settled because it is that work's key for the topic.
    // If no work has the topic, work and key are both -1, and the default work for the kind is
    // tried below with key -1.
    target.Key = valid_work(work) ? int32_t(topics.Key_Of_Topic(work, topic)) : -1;
  }
  // A tag that leads to no kind (a verse key, a word) opens nothing.
  if (target.Kind == 0) return false;
  if (target.Work < 0) target.Work = app_core::Default_Work_For_Script_Class(target.Kind);
  // The default may be missing too, so the work is checked again before it is opened.
  if (!valid_work(target.Work)) return false;
  try {
    return app_core::Open_Reference_Work(target.Work, target.Kind, target.Key, true);
  } catch (const std::exception& error) {
    // A kind that no window opens.
    app_core::Report_Application_Error(error.what());
    return false;
  }
}

bool TVLDR_Control::Englishmans_Search(TScript_Cell& cell) {
  const Ttag tag = Caret_Tag();
  // The dispatcher is needed because the number reaches the search script through its context
  // text, not as an argument.
  if (tag.type != TAG_STRONGS_NUM || !Dispatcher_Exists()) return false;
  Tstrongs_number_api* number = app_core::Get_Kavrel_Interface().Strongs_Num(tag.value);
  if (number == nullptr) return false;
  // Zero-filled and one byte longer than the longest text, so it still reads as an empty string if
  // nothing is written to it.
  char text[MOST_STRONGS_TEXT + 1] = {};
  number->api_as_string(text, sizeof text, 0);
  // The engine object is released here, once its text is in the local buffer; it must not be used
  // after this.
  app_core::Destroy_Engine_Object(number);
  // Must come before Run_Global, or the script would find the context text of an earlier search.
  Dispatcher().Set_Context_Text(STRONGS_CONTEXT_TEXT, text);
  Run_Global(kEnglishmans, cell);
  return true;
}

// Marks the stretch from the caret's tag to the next tag as selection set 2, which keeps it apart
// from the user's own selection in set 0, then refreshes the tag commands. With no editor or no
// tag, both stay as they were.
void TVLDR_Control::Select_At_Caret() {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr) return;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  const Ttag tag = Caret_Tag();
  if (tag.type == TAG_INVALID) return;
  Titerator_position position{};
  ve.Get_Caret_Paragraph_Key(position);
  uint32_t offset = 0;
  switch (tag.type) {
    // For these types set 2 is emptied, except under alignment 4, and the offset stays 0 for the
    // update at the end.
    case TAG_ANNOTATIONS:
    case TAG_KEYS:
    case TAG_WORDS:
    case TAG_BITMAP:
      // These select nothing new.
      if (ve.Get_Alignment() != display::TAlignment(4)) ve.Set_Selection_Range(2, 0, 0);
      break;
    default: {
      const int32_t start = ve.Tag_Position_At_Offset(tag);
      // A negative position means that the tag was not found; the selection is kept, but the
      // commands are still updated.
      if (start < 0) break;
      int32_t end = ve.Next_Tag_Position(start);
      // Reached when no later tag position follows, so the stretch runs to the end of its
      // paragraph. A position holds the paragraph in its upper 16 bits: 0x0003000A is offset 10 in
      // paragraph 3, and the shift gives 3.
      if (end < start) end = ve.Paragraph_End_Position(start >> 16);
      ve.Set_Selection_Range(2, start, end);
      // The caret's distance from the tag's start: a caret at 0x00030012 and a start at 0x0003000A
      // give 8. A caret before the start is held at 0, since a negative difference would become a
      // huge unsigned offset.
      offset = uint32_t(std::max(0, ve.Get_Caret_Position() - start));
      break;
    }
  }
  // Uses the paragraph key read before the selection changed, and the tag's own type, so the next
  // and previous "like" commands look for tags of the sort just selected.
  Update_Tag_Commands(position, offset, tag.type);
}

}  // namespace app_script
