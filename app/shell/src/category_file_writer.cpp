// Writing the organiser's outline as the user's category file, and the outline of the categories
// as they stand.

#include "app_core/categories.h"
#include "app_core/program_controls.h"
#include "app_core/reference_work_list.h"
#include "app_shell/category_file.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace app_shell {

namespace {

const char* const CRLF = "\r\n";

// A "<" of the text is written twice so that it is not read as a tag.
std::string escaped(const std::string& text) {
  // Tags are added by the callers around text that has already been through here, so "a<b" becomes
  // "a<<b" while the tag brackets stay single. The reserve covers the plain length; each doubled
  // bracket adds one byte more.
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '<') out += '<';
  }
  return out;
}

// A tag that carries its number in itself and has no closing tag: attribute("spacing", 1) gives
// <#spacing=1>.
std::string attribute(const std::string& name, int64_t value) { return "<#" + name + "=" + std::to_string(value) + ">"; }

// Every ampersand goes, a doubled one too, so "R&&D" comes out as "RD".
std::string without_ampersands(std::string text) {
  std::string out;
  for (char c : text)
    if (c != '&') out += c;
  return out;
}

// Drops the first three characters of the kind's name: "abcdef" gives "def". A name of three
// characters or fewer is kept whole, so the result is empty only when the name is.
std::string kind_suffix(uint8_t kind) {
  const std::string name = foundation::Data_Kind_Name(kind);
  return name.size() > 3 ? name.substr(3) : name;
}

// A null tool writes nothing at all, not even an empty tag pair. The alternative glyph name is
// left out when empty, yet both glyph counts are written in any case.
void button(std::string& out, const char* tag, const app_core::TProgram_Speed_Button* tool) {
  if (tool == nullptr) return;
  out += std::string("<") + tag + ">";
  out += "<glyph name>" + escaped(tool->Glyph_Name) + "<\\glyph name>";
  if (!tool->Glyph_Alt_Name.empty()) out += "<alt glyph name>" + escaped(tool->Glyph_Alt_Name) + "<\\alt glyph name>";
  out += "<enabled hint>" + escaped(tool->Enabled_Hint) + "<\\enabled hint>";
  out += "<disabled hint>" + escaped(tool->Disabled_Hint) + "<\\disabled hint>";
  out += attribute("glyph count", tool->Glyph_Counts[0]) + attribute("alt glyph count", tool->Glyph_Counts[1]);
  out += std::string("<\\") + tag + ">";
}

// The low three bits of shift are separate flags, so several modifier tags can follow one code:
// code 65 with shift 5 under the tag "open key" gives <open key>65<#shift><#ctrl><\open key>. The
// pair is written for code 0 as well.
void key(std::string& out, const char* tag, uint16_t code, uint8_t shift) {
  out += std::string("<") + tag + ">" + std::to_string(code);
  if (shift & 1) out += "<#shift>";
  if (shift & 2) out += "<#alt>";
  if (shift & 4) out += "<#ctrl>";
  out += std::string("<\\") + tag + ">";
}

// Writes one node and then its children, depth first, so the nesting of the tags is the nesting of
// the outline.
void nest(std::string& out, const TCategory_Outline_Node& node) {
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  out += "<nest>" + escaped(node.Caption);
  // Work is an index into the current reference-work list. The text carries the work's full name
  // instead, since an index means something only within that list. With an index outside the list
  // the node is written as a caption and its children alone.
  if (node.Work >= 0 && node.Work < catalogue.Count())
    out += "<reference work>" + escaped(catalogue.Get_Item(node.Work)->Full_Name()) + "<\\reference work>";
  for (const TCategory_Outline_Node& child : node.Children) nest(out, child);
  out += "<\\nest>";
}

// Turns a list of entries into outline nodes appended to out, and calls itself for each group. The
// order of the list is kept.
void entries(const app_core::TCategory_Entry_List& list, std::vector<TCategory_Outline_Node>& out) {
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  for (int32_t i = 0; i < list.Count(); ++i) {
    const app_core::TCategory_Entry& entry = *list.Get_Item(i);
    TCategory_Outline_Node node;
    // Sub_Entries decides what the entry is: when set, the entry is a group and its caption is
    // taken over unchanged. A group stays in the outline even when none of its entries do.
    if (entry.Sub_Entries) {
      node.Caption = entry.Caption;
      entries(*entry.Sub_Entries, node.Children);
    } else {
      // An entry whose work is not in the list is dropped here, before the list is asked for it
      // further on by that index.
      if (entry.Work < 0 || entry.Work >= catalogue.Count()) continue;
      node.Work = entry.Work;
      // With a kind name of "DK_Text", the caption "&Bible" becomes "Bible [Text]". The suffix
      // tells apart entries that carry the same caption but differ in kind.
      node.Caption = without_ampersands(entry.Caption) + " [" + kind_suffix(entry.Kind) + "]";
    }
    out.push_back(std::move(node));
  }
}

}  // namespace

// Builds a fresh tree from the category list, one top node for each category, in list order. The
// buttons are taken over as pointers to the categories' own tools, so the outline must not be used
// after those tools are gone.
std::vector<TCategory_Outline_Node> Current_Category_Outline() {
  std::vector<TCategory_Outline_Node> outline;
  const app_core::TCategory_List& categories = app_core::Category_List();
  for (int32_t i = 0; i < categories.Count(); ++i) {
    const app_core::TCategory& category = *categories.Get_Item(i);
    TCategory_Outline_Node node;
    node.Caption = category.Caption;
    node.Open_Button = category.Open_Button;
    node.Pathmark_Button = category.Pathmark_Button;
    node.Cross_Reference_Button = category.Cross_Reference_Button;
    node.Hint_Path = category.Category_Hint_Path;
    node.Kind = category.Kind;
    node.Menu_Help = category.Menu_Help;
    node.Spacing = category.Spacing;
    node.Enabled_Help = category.Enabled_Help;
    node.Disabled_Help = category.Disabled_Help;
    // The positions are fixed: 0 for open, 1 for pathmark, 2 for cross reference, in Keys and
    // Shifts alike. Category_File_Text reads them by these numbers for its open, sref and xref
    // keys.
    node.Keys[0] = category.Open_Key, node.Keys[1] = category.Pathmark_Key, node.Keys[2] = category.Cross_Reference_Key;
    node.Shifts[0] = category.Open_Shift, node.Shifts[1] = category.Pathmark_Shift;
    node.Shifts[2] = category.Cross_Reference_Shift;
    // Bookshelf must be set for each category, even if the list it points to is empty.
    entries(*category.Bookshelf, node.Children);
    outline.push_back(std::move(node));
  }
  return outline;
}

// Only builds the text and touches no file. The works come from the global list, the categories
// from the outline passed in, so a changed outline can be turned into text before the categories
// themselves change.
std::string Category_File_Text(const std::vector<TCategory_Outline_Node>& outline) {
  std::string out = std::string("<header>VLDR Category Outline V1<\\header>") + CRLF + "<body>" + CRLF;
  out += std::string("<reference works>") + CRLF;
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  // All works of the list are named here, whether or not the outline uses them.
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    const app_core::TReference_Work_Info& entry = *catalogue.Get_Item(i);
    out += "<reference work><full name>" + escaped(entry.Full_Name()) + "<\\full name><short name>" +
           escaped(entry.Short_Name()) + "<\\short name><\\reference work>" + CRLF;
  }
  out += std::string("<\\reference works>") + CRLF;
  // Each category stands on one line: a line break between its tags would be read as its caption.
  for (const TCategory_Outline_Node& category : outline) {
    out += "<category>" + escaped(category.Caption);
    out += std::string("<#section=") + foundation::Data_Kind_Name(category.Kind) + ">";
    button(out, "open button", category.Open_Button);
    button(out, "sref button", category.Pathmark_Button);
    button(out, "xref button", category.Cross_Reference_Button);
    out += "<hint path>" + escaped(category.Hint_Path) + "<\\hint path>";
    out += attribute("menu help", category.Menu_Help) + attribute("spacing", category.Spacing ? 1 : 0);
    key(out, "open key", category.Keys[0], category.Shifts[0]);
    key(out, "sref key", category.Keys[1], category.Shifts[1]);
    key(out, "xref key", category.Keys[2], category.Shifts[2]);
    // The two help numbers belong to the open button and are left out together with it.
    if (category.Open_Button)
      out += attribute("enabled help", category.Enabled_Help) + attribute("disabled help", category.Disabled_Help);
    for (const TCategory_Outline_Node& child : category.Children) nest(out, child);
    out += std::string("<\\category>") + CRLF;
  }
  out += std::string("<\\body>") + CRLF;
  return out;
}

// Returns true only when the file was written. A given failure string is emptied first, so after
// success it is empty and after failure it holds the reason; it may be null. Read_Category_File is
// called on every path, after a failed write too, so the caller need not call it again.
bool Write_Category_File(const std::vector<TCategory_Outline_Node>& outline, TVLDR_Main_Form* form,
                         std::string* failure) {
  if (failure) failure->clear();
  const std::vector<std::string> folders = Reference_Work_Folders();
  // Without a reference-work folder there is no place for the file: it is never written at the
  // root of the file system.
  if (folders.empty() || folders.front().empty()) {
    foundation::Log_Message("Categories: no reference-work folder, the category file is not written",
                            foundation::LOG_Other);
    foundation::Log_Outdent();
    if (failure) *failure = "Category.cfg: no reference-work folder is set";
    Read_Category_File(form);
    return false;
  }
  // The name the folder already holds in another letter case is the one replaced.
  const std::string name = platform::resolve_path(folders.front() + "Category.cfg");
  const std::string text = Category_File_Text(outline);
  // Written beside, flushed to the disk and renamed over the old file, the folder synced: a kill
  // or a power loss leaves the old file or the new one whole.
  uint32_t error = 0;
  const bool written = platform::write_whole_file(name, text, &error);
  if (!written) {
    const std::string reason = platform::error_text(error);
    foundation::Log_Message("Categories: " + name + " could not be written: " + reason, foundation::LOG_Other);
    foundation::Log_Outdent();
    if (failure) *failure = name + ": " + reason;
  }
  Read_Category_File(form);
  return written;
}

}  // namespace app_shell
