// A pane's layout record in the window layout stream (doc/formats/pane_layout.md): what the
// pane shows and where its children lie. Read back it is outside input: every length and count
// is checked before use.
#include <cstring>

#include "app_display/splitter.h"
#include "app_script/pane_control.h"
#include "foundation/message_log.h"

namespace app_script {

namespace {

// Low byte first whatever the machine's own order. Going through uint32_t keeps the shifts of a
// negative value well defined: -1 goes out as four FF bytes.
void put_int(std::string& stream, int32_t value) {
  const uint32_t v = uint32_t(value);
  const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
  stream.append(bytes, 4);
}

// The length counts bytes, not characters, and no terminator follows the text.
void put_text(std::string& stream, const std::string& text) {
  put_int(stream, int32_t(text.size()));
  stream += text;
}

bool get_int(const std::string& stream, size_t& at, int32_t& value) {
  // The first test keeps the subtraction from wrapping round when the offset lies past the end.
  if (at > stream.size() || stream.size() - at < 4) return false;
  uint32_t v = 0;
  // Built from the highest byte down; without the uint8_t cast a byte of 0x80 or more could be
  // sign-extended and spoil the bits above it.
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(stream[at + size_t(i)]);
  value = int32_t(v);
  at += 4;
  return true;
}

bool get_text(const std::string& stream, size_t& at, std::string& text) {
  int32_t length = 0;
  if (!get_int(stream, at, length)) return false;
  // A negative length must be refused before the cast turns it into a huge size. On this failure
  // the offset has already passed the length, so the caller has to work on a copy.
  if (length < 0 || size_t(length) > stream.size() - at) return false;
  text.assign(stream, at, size_t(length));
  at += size_t(length);
  return true;
}

}  // namespace

// Writing and applying both go by this list, so the nth bounds in a record belong to the nth child
// here.
std::vector<QWidget*> TVLDR_Control::Layout_Children() const {
  std::vector<QWidget*> result;
  for (QObject* child : children())
    if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow()) result.push_back(widget);
  return result;
}

void TVLDR_Control::Write_Pane_Layout(std::string& stream) const {
  // The key pane: content panes are followed down while the key is -1.
  const TVLDR_Control* key_pane = this;
  std::string reference = Reference_Text;
  // Ends at the first pane with a key, or where the content is no pane. Data kind and key then
  // come from the pane reached, the other numbers from this one.
  while (key_pane->Pane_Key() == -1) {
    auto* next = dynamic_cast<const TVLDR_Control*>(key_pane->Content());
    if (!next) break;
    key_pane = next;
    if (!key_pane->Reference_Text.empty()) reference = key_pane->Reference_Text;
  }
  put_int(stream, Base_Code());
  put_int(stream, Work_Index());
  put_int(stream, int32_t(key_pane->Data_Kind));
  put_int(stream, key_pane->Pane_Key());
  put_int(stream, Category_Index);
  put_text(stream, Layout_Text);
  put_text(stream, reference);
  // No child count is written; the reader has to supply it.
  for (QWidget* child : Layout_Children()) {
    const QRect bounds = child->geometry();
    put_int(stream, bounds.x());
    put_int(stream, bounds.width());
    put_int(stream, bounds.y());
    put_int(stream, bounds.height());
    // Asked relative to this pane, so a pane that is itself hidden doesn't record its children as
    // hidden.
    put_int(stream, child->isVisibleTo(this) ? 1 : 0);
  }
}

// Reads into locals and hands them over only at the end, so on failure both the offset and the
// record stay as they were.
bool TVLDR_Control::Read_Pane_Layout(const std::string& stream, size_t& offset, int32_t child_count,
                                     TPane_Layout_Record& record) {
  size_t at = offset;
  TPane_Layout_Record read;
  if (!get_int(stream, at, read.Template_Base) || !get_int(stream, at, read.Work) ||
      !get_int(stream, at, read.Data_Kind) || !get_int(stream, at, read.Key) || !get_int(stream, at, read.Category) ||
      !get_text(stream, at, read.Layout_Text) || !get_text(stream, at, read.Reference_Text))
    return false;
  if (read.Data_Kind < 0 || read.Data_Kind > 255 || child_count < 0) return false;
  for (int32_t i = 0; i < child_count; ++i) {
    TChild_Bounds bounds;
    int32_t visible = 0;
    if (!get_int(stream, at, bounds.Left) || !get_int(stream, at, bounds.Width) || !get_int(stream, at, bounds.Top) ||
        !get_int(stream, at, bounds.Height) || !get_int(stream, at, visible))
      return false;
    if (bounds.Width < 0 || bounds.Height < 0 || (visible != 0 && visible != 1)) return false;
    bounds.Visible = visible == 1;
    read.Children.push_back(bounds);
  }
  record = std::move(read);
  offset = at;
  return true;
}

bool TVLDR_Control::Read_Layout(const std::string& stream, size_t& offset, TPane_Layout_Record& record) {
  if (Read_Pane_Layout(stream, offset, int32_t(Layout_Children().size()), record)) return true;
  foundation::Log_Message("Damaged pane layout record for " + Script_Name() + "; default layout kept",
                          foundation::LOG_Errors);
  foundation::Log_Outdent();
  return false;
}

void TVLDR_Control::Apply_Child_Bounds(const TPane_Layout_Record& record) {
  const std::vector<QWidget*> children = Layout_Children();
  // Stops at the shorter list; children without bounds keep their place.
  for (size_t i = 0; i < children.size() && i < record.Children.size(); ++i) {
    const TChild_Bounds& b = record.Children[i];
    children[i]->setGeometry(b.Left, b.Top, b.Width, b.Height);
    children[i]->setVisible(b.Visible);
  }
}

}  // namespace app_script
