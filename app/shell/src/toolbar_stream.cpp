// A toolbar written as a component stream, and read back.
#include "app_shell/toolbar_stream.h"

#include <QString>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app_core/bookshelf_load.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/open_requests.h"
#include "app_core/persistent_data_manager.h"
#include "app_core/program_controls.h"
#include "app_shell/speed_button.h"
#include "app_shell/tool_groups.h"
#include "app_shell/toolbar.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

// A stream is these four bytes, a 32-bit size that counts the whole stream including the header,
// then one component for the toolbar with its children inside. Numbers are stored low byte first,
// and texts, properties and children each follow a 16-bit count.
constexpr char SIGNATURE[4] = {'V', 'T', 'B', 'S'};
constexpr uint32_t HEADER_SIZE = 8;
// Upper bound of 1,048,576 bytes, tested against the stored size before a buffer of that size is
// made.
constexpr uint32_t MAXIMUM_STREAM = 1u << 20;
// Counted in bytes. The writer cuts longer texts to this length, because the reader refuses the
// whole stream when one text exceeds it.
constexpr uint32_t MAXIMUM_TEXT = 4096;
// A streamed button carries at most 13 properties, well inside this limit.
constexpr uint32_t MAXIMUM_PROPERTIES = 64;
constexpr uint32_t MAXIMUM_CHILDREN = 4096;
constexpr uint32_t MAXIMUM_LIST = 64;
constexpr int32_t MAIN_TOOLBARS = 10;

// These numbers are the kind bytes in stored streams, so changing one would make saved layouts
// unreadable or misread. A boolean is carried by its kind alone and has no bytes after it.
enum : uint8_t { KIND_INTEGER = 1, KIND_FALSE = 2, KIND_TRUE = 3, KIND_TEXT = 4, KIND_LIST = 5 };

// Only the member that belongs to the kind has meaning; the others keep their defaults.
struct Value {
  uint8_t kind = KIND_INTEGER;
  int32_t integer = 0;
  std::string text;
  std::vector<int32_t> list;
};

// In-memory form shared by writing and reading. Properties keep the order in which they were
// added, which is also their order in the stream. The toolbar is the one component with children.
struct Component {
  std::string class_name;
  std::string name;
  std::vector<std::pair<std::string, Value>> properties;
  std::vector<Component> children;

  // Returns the first property of that name, or nullptr. The pointer goes into the properties
  // vector, so it holds only until that vector changes or the component dies.
  const Value* find(const std::string& property) const {
    for (const auto& [key, value] : properties)
      if (key == property) return &value;
    return nullptr;
  }
  // A missing property and one of another kind both give an empty text; a caller that must tell
  // absence apart asks find() first, as pool_button does for Open_Work.
  std::string text(const std::string& property) const {
    const Value* v = find(property);
    return v != nullptr && v->kind == KIND_TEXT ? v->text : std::string();
  }
  std::optional<int32_t> integer(const std::string& property) const {
    const Value* v = find(property);
    if (v == nullptr || v->kind != KIND_INTEGER) return std::nullopt;
    return v->integer;
  }
};

// ---- Writing ----

class Writer {
 public:
  void u8(uint8_t v) { bytes_.push_back(char(v)); }
  // Low byte first: 300 (0x012C) is written as 2C 01. Bits above the sixteenth are dropped.
  void u16(uint32_t v) {
    u8(uint8_t(v));
    u8(uint8_t(v >> 8));
  }
  void u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  void text(const std::string& t) {
    const std::string cut = t.substr(0, MAXIMUM_TEXT);
    u16(uint32_t(cut.size()));
    bytes_ += cut;
  }
  // The order here (class name, name, properties, children) must match Reader::component step by
  // step, since nothing in the stream marks where a field begins.
  void component(const Component& c) {
    text(c.class_name);
    text(c.name);
    u16(uint32_t(c.properties.size()));
    for (const auto& [key, value] : c.properties) {
      text(key);
      u8(value.kind);
      switch (value.kind) {
        // Negative numbers go out as their 32-bit pattern, so -1 becomes FF FF FF FF and the
        // reader's cast turns it back into -1.
        case KIND_INTEGER: u32(uint32_t(value.integer)); break;
        case KIND_TEXT: text(value.text); break;
        case KIND_LIST:
          u16(uint32_t(value.list.size()));
          for (int32_t n : value.list) u32(uint32_t(n));
          break;
        default: break;
      }
    }
    u16(uint32_t(c.children.size()));
    for (const Component& child : c.children) component(child);
  }
  // Given out by reference so that Write_Toolbar_Stream can put the signature in front and fill in
  // the size at the end.
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

void put(Component& c, const std::string& name, int32_t n) {
  Value v;
  v.kind = KIND_INTEGER;
  v.integer = n;
  c.properties.emplace_back(name, v);
}
void put_bool(Component& c, const std::string& name, bool b) {
  Value v;
  v.kind = b ? KIND_TRUE : KIND_FALSE;
  c.properties.emplace_back(name, v);
}
void put_text(Component& c, const std::string& name, const std::string& t) {
  Value v;
  v.kind = KIND_TEXT;
  v.text = t;
  c.properties.emplace_back(name, v);
}
void put_list(Component& c, const std::string& name, std::vector<int32_t> list) {
  Value v;
  v.kind = KIND_LIST;
  v.list = std::move(list);
  c.properties.emplace_back(name, v);
}

// Used both when writing a name and when matching one in pool_control, so the two sides compare
// names converted in the same way.
std::string stored_name(const QObject& object) { return platform::ui::stored_text(object.objectName()); }

// The stream holds this text instead of the catalogue index; work_named looks it up again in the
// catalogue present at reading time. The two names are joined with no separator.
std::string work_text(int32_t work) {
  return app_core::Reference_Work_Name(work) + app_core::Reference_Work_Short_Name(work);
}

// The path of the group from the root down, names joined by "\".
std::string group_path(const TTool_Group_List* group) {
  std::string path;
  // The loop stops at the group without a parent, so the root's own name never appears and items
  // directly in the root get an empty path. For "b" inside "a" the path is first "b", then "a\b".
  for (const TTool_Group_List* g = group; g != nullptr && g->Parent_Group != nullptr; g = g->Parent_Group)
    path = path.empty() ? g->Group_Name : g->Group_Name + "\\" + path;
  return path;
}

// Flattens the group tree into one list in item order, with the items of a nested group standing
// where that group stood. Groups get no component of their own: each item carries its path and
// ensure_group rebuilds them, so a group without written items is not stored.
void write_items(const TTool_Group_List* group, std::vector<Component>& out) {
  const std::string path = group_path(group);
  for (const TTool_Group_List::Item& item : group->Items()) {
    if (item.Group != nullptr) {
      write_items(item.Group, out);
      continue;
    }
    Component c;
    if (item.Spacer != nullptr) {
      c.class_name = dynamic_cast<const TSpacer_Line*>(item.Spacer) != nullptr ? "TSpacer_Line" : "TSpacer";
      put_text(c, "Group", path);
      put(c, "Width", item.Spacer->Width);
      put(c, "Height", item.Spacer->Height);
      out.push_back(std::move(c));
      continue;
    }
    QWidget* control = item.Control.data();
    // Items without a control and TSpacer_Button controls leave nothing in the stream.
    if (control == nullptr || dynamic_cast<TSpacer_Button*>(control) != nullptr) continue;
    // Only the controls the toolbar holds itself.
    if (group->Toolbar != nullptr && control->parentWidget() != group->Toolbar) continue;
    c.name = stored_name(*control);
    put_text(c, "Group", path);
    if (auto* button = dynamic_cast<TVLDR_Speed_Button*>(control)) {
      c.class_name = dynamic_cast<TVLDR_Caption_Button*>(button) != nullptr ? "TVLDR_Caption_Button" : "TVLDR_Speed_Button";
      put_list(c, "Command", {button->Command.Category, button->Command.Number});
      put_text(c, "TVLDR_Speed_Button_Data", button->Stream_Data());
      // Written only when the button opens a particular work. On reading, absence of the property
      // stands for work -1, which pool_button compares with the candidate's request.
      if (const app_core::TOpen_Request* request = button->Parameters(); request != nullptr && request->Work >= 0)
        put_text(c, "Open_Work", work_text(request->Work));
      put_text(c, "Toolbar_Group_Name", button->Toolbar_Group_Name);
      put_text(c, "Enabled_Hint", button->Enabled_Hint);
      put_text(c, "Glyph_Name", button->Glyph_Name);
      put_text(c, "Class_Name", button->Class_Name);
      put(c, "Default_Script", button->Default_Script);
      put(c, "Alt_Script", button->Alternate_Script);
      put(c, "Width", control->width());
      put(c, "Height", control->height());
      // isHidden() is asked because isVisible() would also be false for each button of a toolbar
      // that is not itself showing.
      put_bool(c, "Visible", !control->isHidden());
    } else {
      // Any other kind of control is recorded under this one class name and is found again by its
      // object name alone.
      c.class_name = "Control";
      put(c, "Width", control->width());
      put(c, "Height", control->height());
    }
    out.push_back(std::move(c));
  }
}

// ---- Reading ----

class Reader {
 public:
  // Keeps a reference, not a copy: the string must outlive the reader.
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  bool u8(uint8_t& v) {
    if (at_ + 1 > bytes_.size()) return false;
    v = uint8_t(bytes_[at_++]);
    return true;
  }
  bool u16(uint32_t& v) {
    uint8_t a = 0, b = 0;
    if (!u8(a) || !u8(b)) return false;
    v = uint32_t(a) | uint32_t(b) << 8;
    return true;
  }
  bool u32(uint32_t& v) {
    uint32_t lo = 0, hi = 0;
    if (!u16(lo) || !u16(hi)) return false;
    v = lo | hi << 16;
    return true;
  }
  bool text(std::string& t) {
    uint32_t n = 0;
    // The subtraction cannot wrap, because at_ never passes the end: each read checks its length
    // first, and parse checks the header size before it skips.
    if (!u16(n) || n > MAXIMUM_TEXT || n > bytes_.size() - at_) return false;
    t.assign(bytes_, at_, n);
    at_ += n;
    return true;
  }
  // Mirrors Writer::component. On false the component may be partly filled, so callers drop it.
  // The child flag limits nesting to two levels, which also bounds the recursion whatever the
  // bytes say.
  bool component(Component& c, bool child) {
    uint32_t count = 0;
    if (!text(c.class_name) || !text(c.name) || !u16(count) || count > MAXIMUM_PROPERTIES) return false;
    for (uint32_t i = 0; i < count; ++i) {
      std::string key;
      Value value;
      if (!text(key) || !u8(value.kind)) return false;
      uint32_t n = 0;
      switch (value.kind) {
        case KIND_INTEGER:
          if (!u32(n)) return false;
          value.integer = int32_t(n);
          break;
        case KIND_FALSE:
        case KIND_TRUE: break;
        case KIND_TEXT:
          if (!text(value.text)) return false;
          break;
        case KIND_LIST: {
          uint32_t items = 0;
          if (!u16(items) || items > MAXIMUM_LIST) return false;
          for (uint32_t k = 0; k < items; ++k) {
            if (!u32(n)) return false;
            value.list.push_back(int32_t(n));
          }
          break;
        }
        // The length of an unknown kind cannot be known, so nothing after it could be located and
        // the whole stream is refused.
        default: return false;
      }
      c.properties.emplace_back(std::move(key), std::move(value));
    }
    if (!u16(count) || count > MAXIMUM_CHILDREN) return false;
    // A child holds no components of its own.
    if (child && count != 0) return false;
    c.children.resize(count);
    for (Component& sub : c.children)
      if (!component(sub, true)) return false;
    return true;
  }
  size_t at() const { return at_; }
  // Does not check the bounds; parse calls it only after making sure that the header is there.
  void skip(size_t n) { at_ += n; }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
};

// Accepts a stream only as a whole: the stored size must equal the real length and the component
// must end exactly at the last byte. It also guarantees that TToolBar_Data is a list of eight
// numbers, which Read_Toolbar_Stream relies on when it indexes the list without checks.
bool parse(const std::string& bytes, Component& toolbar) {
  if (bytes.size() < HEADER_SIZE || bytes.size() > MAXIMUM_STREAM) return false;
  if (std::memcmp(bytes.data(), SIGNATURE, 4) != 0) return false;
  Reader reader(bytes);
  reader.skip(4);
  uint32_t size = 0;
  if (!reader.u32(size) || size != bytes.size()) return false;
  if (!reader.component(toolbar, false) || reader.at() != bytes.size()) return false;
  if (toolbar.class_name != "TTool_Panel" && toolbar.class_name != "TVLDR_Toolbar") return false;
  const Value* data = toolbar.find("TToolBar_Data");
  return data != nullptr && data->kind == KIND_LIST && data->list.size() == 8;
}

// The catalogue index of the work named by full name followed by short name; -1 when none is.
int32_t work_named(const std::string& text) {
  const int32_t count = app_core::Reference_Work_Count();
  for (int32_t i = 0; i < count; ++i)
    if (work_text(i) == text) return i;
  return -1;
}

// Group paths are compared without regard to case (a toolbar keeps them in lower case).
bool same_group(const std::string& a, const std::string& b) {
  return platform::ui::toolkit_text(a).compare(platform::ui::toolkit_text(b), Qt::CaseInsensitive) == 0;
}

// Cuts at the last backslash: "a\b\c" gives parent "a\b" and name "c", while "a" gives an empty
// parent. A path ending in a backslash has no name and fails.
bool split_group(const std::string& path, std::string& parent, std::string& name) {
  const size_t cut = path.rfind('\\');
  parent = cut == std::string::npos ? std::string() : path.substr(0, cut);
  name = cut == std::string::npos ? path : path.substr(cut + 1);
  return !name.empty();
}

// The group of the path on the toolbar, made (with its parents) when missing.
bool ensure_group(TVLDR_Toolbar& toolbar, const std::string& path) {
  // The empty path means the root, which needs no making; it also ends the recursion below.
  if (path.empty()) return true;
  if (toolbar.Find_Group(path) != nullptr) return true;
  std::string parent, name;
  if (!split_group(path, parent, name)) return false;
  // Parents come first: for "a\b" on an empty toolbar, "a" is made under the root, then "b" under
  // "a".
  if (!ensure_group(toolbar, parent)) return false;
  return app_shell::Toolbar_Group(&toolbar, parent, name) != nullptr;
}

// The first button of the pool of the streamed kind whose command (and open request's work) is
// the streamed one, one made for the streamed group before any other (a large button of main
// toolbar 1 and a pool button may share a command); nullptr when the command or its work no
// longer exists.
TVLDR_Speed_Button* pool_button(const Component& c) {
  const Value* command = c.find("Command");
  if (command == nullptr || command->kind != KIND_LIST || command->list.size() != 2) return nullptr;
  app_core::TCommand_Id id{command->list[0], command->list[1]};
  const std::string data = c.text("TVLDR_Speed_Button_Data");
  // A single space means that the stored category is used as it is. Any other text names a work,
  // whose present catalogue index replaces the stored category.
  if (data != " ") {
    id.Category = work_named(data);
    if (id.Category < 0) return nullptr;
  }
  int32_t open_work = -1;
  // Presence is tested separately so that a named work no longer in the catalogue rejects the
  // button, instead of matching one that opens no particular work.
  if (c.find("Open_Work") != nullptr) {
    open_work = work_named(c.text("Open_Work"));
    if (open_work < 0) return nullptr;
  }
  const bool caption = c.class_name == "TVLDR_Caption_Button";
  QWidget* pool = Button_Pool();
  if (pool == nullptr) return nullptr;
  const std::string group = c.text("Group");
  TVLDR_Speed_Button* first = nullptr;
  for (QObject* child : pool->children()) {
    auto* button = dynamic_cast<TVLDR_Speed_Button*>(child);
    // The kind must agree both ways, so a plain button never stands in for a caption button with
    // the same command.
    if (button == nullptr || (dynamic_cast<TVLDR_Caption_Button*>(button) != nullptr) != caption) continue;
    if (!(button->Command == id)) continue;
    const app_core::TOpen_Request* request = button->Parameters();
    const int32_t work = request != nullptr ? request->Work : -1;
    if (work != open_work) continue;
    if (!group.empty() && same_group(button->Toolbar_Group_Name, group)) return button;
    // Remembered as the fallback, but the search goes on, since a later button may belong to the
    // streamed group.
    if (first == nullptr) first = button;
  }
  if (first != nullptr) return first;
  return nullptr;
}

// Speed buttons are left out because pool_button matches them by command, and toolbars lying in
// the pool are not candidates. An empty name finds nothing, so unnamed controls are not confused
// with one another.
QWidget* pool_control(const std::string& name) {
  QWidget* pool = Button_Pool();
  if (pool == nullptr || name.empty()) return nullptr;
  for (QObject* child : pool->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control == nullptr || dynamic_cast<TVLDR_Speed_Button*>(control) != nullptr ||
        dynamic_cast<TVLDR_Toolbar*>(control) != nullptr)
      continue;
    if (stored_name(*control) == name) return control;
  }
  return nullptr;
}

}  // namespace

std::string Write_Toolbar_Stream(const TVLDR_Toolbar& toolbar) {
  Component c;
  c.class_name = dynamic_cast<const TTool_Panel*>(&toolbar) != nullptr ? "TTool_Panel" : "TVLDR_Toolbar";
  c.name = stored_name(toolbar);
  put_bool(c, "Accept_A_Drop", toolbar.Accept_A_Drop());
  put_bool(c, "Auto_Size", toolbar.Auto_Size);
  put(c, "Group_Spacing", toolbar.Group_Spacing());
  put_bool(c, "No_Resize", toolbar.No_Resize);
  put_bool(c, "Vertical", toolbar.Vertical());
  put_bool(c, "Visible_Flag", toolbar.Visible_Flag());
  // The order is part of the format: Read_Toolbar_Stream assigns these eight numbers by position.
  put_list(c, "TToolBar_Data",
           {toolbar.Largest_Width, toolbar.Largest_Height, toolbar.Margin_Left, toolbar.Margin_Top,
            toolbar.Margin_Right, toolbar.Margin_Bottom, toolbar.New_Group_X, toolbar.New_Group_Y});
  write_items(toolbar.Root_Group(), c.children);
  Writer writer;
  writer.bytes().assign(SIGNATURE, 4);
  // Holds the place of the size, which is known only once the component has been written.
  writer.u32(0);
  writer.component(c);
  std::string& bytes = writer.bytes();
  const uint32_t size = uint32_t(bytes.size());
  // Fills bytes 4 to 7, low byte first: a stream of 300 bytes gets 2C 01 00 00.
  for (int i = 0; i < 4; ++i) bytes[4 + i] = char(size >> (8 * i));
  return bytes;
}

bool Toolbar_Stream_Parses(const std::string& bytes) {
  Component toolbar;
  return parse(bytes, toolbar);
}

bool Read_Toolbar_Stream(TVLDR_Toolbar& toolbar, const std::string& bytes) {
  Component c;
  // Parsing is finished before Clear() runs, so a refused stream leaves the toolbar as it was.
  if (!parse(bytes, c)) return false;
  toolbar.Clear();
  const std::vector<int32_t>& data = c.find("TToolBar_Data")->list;
  toolbar.Largest_Width = data[0];
  toolbar.Largest_Height = data[1];
  toolbar.Margin_Left = data[2];
  toolbar.Margin_Top = data[3];
  toolbar.Margin_Right = data[4];
  toolbar.Margin_Bottom = data[5];
  toolbar.New_Group_X = data[6];
  toolbar.New_Group_Y = data[7];
  // Children are added in stream order, which restores the item order. One that cannot be placed
  // is skipped and the rest still go in, so the result is true even when some buttons no longer
  // exist.
  for (const Component& child : c.children) {
    const std::string path = child.text("Group");
    if (child.class_name == "TSpacer" || child.class_name == "TSpacer_Line") {
      // A width that is missing, of another kind, zero or negative drops the spacer before any
      // group is made for it.
      const int32_t width = child.integer("Width").value_or(0);
      if (width <= 0 || !ensure_group(toolbar, path)) continue;
      if (child.class_name == "TSpacer") Add_Toolbar_Spacer(&toolbar, path, width);
      else Add_Toolbar_Spacer_Line(&toolbar, path, width);
      continue;
    }
    QWidget* control = nullptr;
    if (child.class_name == "TVLDR_Speed_Button" || child.class_name == "TVLDR_Caption_Button")
      control = pool_button(child);
    else if (child.class_name == "Control")
      control = pool_control(child.name);
    // The control is tested first, so a button that was not found does not leave an empty group
    // behind.
    if (control == nullptr || !ensure_group(toolbar, path)) continue;
    Add_Toolbar_Control(&toolbar, control, path);
  }
  toolbar.Mark_Toolbar_Relayout();
  return true;
}

// These names, MAIN0 to MAIN9, are the keys of the stored layouts; saving and reading must both
// take them from here.
std::string Main_Toolbar_Value_Name(int32_t n) { return "MAIN" + std::to_string(n); }

void Save_Main_Toolbars(app_core::TPersistent_Data_Manager& data) {
  for (int32_t n = 0; n < MAIN_TOOLBARS; ++n) {
    auto* toolbar = dynamic_cast<TVLDR_Toolbar*>(app_core::Command_Shell().Main_Toolbar(n));
    // A toolbar that does not exist is passed over, and nothing is written under its name.
    if (toolbar == nullptr) continue;
    const std::string bytes = Write_Toolbar_Stream(*toolbar);
    data.Write_Toolbar_Values(Main_Toolbar_Value_Name(n), bytes.data(), int32_t(bytes.size()));
  }
}

// Reads the value twice: the header first to learn the size, then the whole stream into a buffer
// of that size. An empty result means no usable header; the contents are checked later by parse.
std::string Read_Main_Toolbar_Value(app_core::TPersistent_Data_Manager& data, int32_t n) {
  const std::string name = Main_Toolbar_Value_Name(n);
  // Zeroed so that the signature test fails if the read puts nothing into it.
  char header[HEADER_SIZE] = {};
  data.Read_Toolbar_Values(name, header, int32_t(HEADER_SIZE));
  if (std::memcmp(header, SIGNATURE, 4) != 0) return {};
  uint32_t size = 0;
  // The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended and setting the
  // higher bits of the size.
  for (int i = 0; i < 4; ++i) size |= uint32_t(uint8_t(header[4 + i])) << (8 * i);
  if (size < HEADER_SIZE || size > MAXIMUM_STREAM) return {};
  std::string bytes(size, '\0');
  data.Read_Toolbar_Values(name, bytes.data(), int32_t(size));
  return bytes;
}

// False also for bytes that do not parse. Only groups that hold a streamed item can be found,
// since groups are known solely through their items' paths.
bool Toolbar_Stream_Holds_Group(const std::string& bytes, const std::string& group) {
  Component toolbar;
  if (!parse(bytes, toolbar)) return false;
  for (const Component& child : toolbar.children)
    if (same_group(child.text("Group"), group)) return true;
  return false;
}

// Returns how many stored layouts were accepted. A toolbar whose value is empty or refused keeps
// its present buttons and is not counted.
int32_t Restore_Main_Toolbars(app_core::TPersistent_Data_Manager& data) {
  int32_t restored = 0;
  for (int32_t n = 0; n < MAIN_TOOLBARS; ++n) {
    auto* toolbar = dynamic_cast<TVLDR_Toolbar*>(app_core::Command_Shell().Main_Toolbar(n));
    if (toolbar == nullptr) continue;
    const std::string bytes = Read_Main_Toolbar_Value(data, n);
    if (bytes.empty()) continue;
    // Main toolbar 1 once was the Bible toolbar: a layout stored then (its Bible buttons in their
    // group) is the Bible toolbar's, and main toolbar 1 keeps the buttons it was made with.
    if (n == 1 && Toolbar_Stream_Holds_Group(bytes, app_core::BIBLE_BUTTON_GROUP)) {
      toolbar = dynamic_cast<TVLDR_Toolbar*>(app_core::Bible_Toolbar());
      if (toolbar == nullptr) continue;
    }
    if (Read_Toolbar_Stream(*toolbar, bytes)) ++restored;
  }
  return restored;
}

}  // namespace app_shell
