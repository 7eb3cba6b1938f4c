/*
 * Finds the reference works that serve as style templates, installing one on demand, and copies
 * their text and paragraph types into another work. It also puts a style of the Settings work on a
 * widget. Style_Template_Work does the search for both scheme functions and remembers the Small
 * and Large indexes until Forget_Style_Template_Works is called. These are positions in the
 * catalogue, so they hold only while its order stays the same.
 */
#include "app_core/style_templates.h"

#include "section_ids/section_ids.h"

#include <QPalette>
#include <QWidget>
#include <stdexcept>

#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "app_core/new_reference_works.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/style_types.h"
#include "app_core/work_change_notices.h"
#include "engine_api/creator.h"
#include "engine_api/type_api.h"
#include "foundation/message_table.h"
#include "platform/ui/font.h"
#include "platform/paths.h"
#include "platform/ui/gdi.h"
#include "platform/ui/windows.h"
#include "rwapi/manager_api.h"

namespace app_core {

namespace {

constexpr uint32_t NO_WORK = 0xFFFFFFFFu;
constexpr int32_t CORRUPT_TEMPLATE_HELP = 29009;

struct Ttemplate_cache {
  int32_t small = -1, large = -1;
};

Ttemplate_cache& template_cache() {
  static Ttemplate_cache cache;
  return cache;
}

// The kept index of "Small" or "Large"; nullptr for any other scheme.
int32_t* Kept_Index(const std::string& scheme) {
  if (scheme == "Small") return &template_cache().small;
  if (scheme == "Large") return &template_cache().large;
  return nullptr;
}

// Ids above 0x7FFFFFFF, NO_WORK among them, do not fit an int32_t, so they all become the single
// value -1.
int32_t Found(uint32_t id) { return id == NO_WORK || id > 0x7FFFFFFFu ? -1 : int32_t(id); }

}  // namespace

// Tries the kept index, then the bare name, then the prefixed name, and last installs the work
// from the engine's program folder. Gives -1 when none of these leads to a work.
int32_t Style_Template_Work(const std::string& scheme) {
  int32_t* kept = Kept_Index(scheme);
  if (kept != nullptr && *kept >= 0) return *kept;
  Treference_work_manager_api_base* manager = Get_Engine().get_reference_work_manager_global();
  if (manager == nullptr) return -1;
  int32_t index = Found(manager->api_find(scheme.c_str()));
  if (index < 0) index = Found(manager->api_find(("VELdrin " + scheme).c_str()));
  if (index >= 0) {
    if (kept != nullptr) *kept = index;
    return index;
  }
  std::string folder = Engine_Program_File_Path();
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  index = Found(manager->api_install_reference_work((folder + scheme).c_str()));
  // An index equal to the count is allowed and appends; a larger one would leave a gap in the
  // list.
  if (index < 0 || index > Reference_Work_List().Count()) return -1;
  TReference_Work_Info* entry = TReference_Work_Info::Create(index);
  if (entry == nullptr) return -1;
  if (kept != nullptr) *kept = index;
  Reference_Work_List().Insert(index, entry);
  // The insertion moves the works behind index up by one, so they are announced along with the new
  // one. With index 3 and a count of 6 after the insertion, the order is 5, 4, 3.
  for (int32_t work = Reference_Work_List().Count() - 1; work >= index; --work) {
    try {
      Announce_Work_Change(work);
    } catch (const ENo_Work_Change_Notices&) {
      break;  // no windows to tell
    }
  }
  return index;
}

// A template that cannot be found gives false without a message; the warning appears only when
// copying fails. DEFAULT is matched in any letter case.
bool Apply_Font_Size_Scheme(const std::string& scheme, TReference_Work_Info& target, bool force) {
  const std::string name = platform::ascii_iequals(scheme, "DEFAULT") ? std::string("VELdrin") : scheme;
  const int32_t index = Style_Template_Work(name);
  if (index < 0 || index >= Reference_Work_List().Count()) return false;
  TReference_Work_Info& source = *Reference_Work_List().Get_Item(index);
  if (!Copy_Text_Types(source, target, force) || !Copy_Paragraph_Types(source, target, force)) {
    Message_Box(foundation::Substitute_1(foundation::Msg_WARNING_Your_File_Is_Corrupt_1308(), name),
                CORRUPT_TEMPLATE_HELP);
    return false;
  }
  return true;
}

// Leaves the target unchanged, though the lookup may install the template and so change the
// catalogue. Both works need names in both sections.
bool Font_Size_Scheme_Applicable(const std::string& scheme, TReference_Work_Info& target) {
  const std::string name = platform::ascii_iequals(scheme, "DEFAULT") ? std::string("VELdrin") : scheme;
  const int32_t index = Style_Template_Work(name);
  if (index < 0 || index >= Reference_Work_List().Count()) return false;
  const TReference_Work_Info& source = *Reference_Work_List().Get_Item(index);
  for (const uint32_t section : {uint32_t(SECTION_TEXT_TYPE_NAMES), uint32_t(SECTION_PARAGRAPH_TYPE_NAMES)})
    if (source.Name_Table(section).empty() || target.Name_Table(section).empty()) return false;
  return true;
}

void Apply_Style_Font(Ttext_type_api& type, platform::ui::Font& f, uint32_t& colour) {
  // The font may carry attributes from earlier use, so all four are cleared first; only bold and
  // italic are then taken from the type.
  f.set_bold(false);
  f.set_italic(false);
  f.set_underline(false);
  f.set_strike_out(false);
  if (type.get_bold()) f.set_bold(true);
  if (type.get_italic()) f.set_italic(true);
  const char* name = type.get_font_name();
  f.set_name(name ? name : "");
  f.set_point_size(type.get_point_size());
  colour = type.get_foreground();
}

void Apply_Settings_Style(const std::string& name, QWidget& control) {
  Treference_work_manager_api_base* manager = Get_Engine().get_reference_work_manager_global();
  const uint32_t settings = manager ? manager->api_find("Settings") : NO_WORK;
  if (settings == NO_WORK)
    throw std::runtime_error(foundation::Msg_SetControlFromType_Cant_Find_Settings_Reference_174());
  Tengine_owned<Ttext_type_api> type(Get_Engine().text_type(settings, name.c_str(), false));
  // Without a type the control stays as it was, whereas a missing Settings work throws.
  if (!type) return;
  type->add_normal();
  QPalette palette = control.palette();
  palette.setColor(QPalette::Window, platform::ui::to_qcolor(type->get_background()));
  // Qt does not fill a child widget with its Window colour by default, so the background would
  // otherwise not show.
  control.setAutoFillBackground(true);
  platform::ui::Font font;
  uint32_t colour = 0;
  Apply_Style_Font(*type, font, colour);
  palette.setColor(QPalette::WindowText, platform::ui::to_qcolor(colour));
  control.setPalette(palette);
  control.setFont(font.description());
}

void Forget_Style_Template_Works() { template_cache() = Ttemplate_cache{}; }

}  // namespace app_core
