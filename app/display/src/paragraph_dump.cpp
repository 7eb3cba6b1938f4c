/*
 * Turns a paragraph's buffer into readable text, one line per position. Dump_Lines walks the
 * positions, takes the basic text from Describe_Position, adds offsets and code details, and calls
 * itself for a display nested in a block. Buffer_Dump_Lines starts that walk and adds the end
 * mark, and Append_Dump writes finished lines to a file. The dump needs the paragraph to have an
 * object manager, even when the buffer is empty.
 */
#include "app_display/paragraph_dump.h"

#include <cstdio>
#include <memory>

#include "app_display/display.h"
#include "app_display/listing_names.h"
#include "app_display/paragraph.h"
#include "app_display/text_model_listings.h"
#include "platform/files.h"

namespace display {

namespace {

// Indexed by object type, so the order must match the enumeration; a new type needs its name at
// the same place.
constexpr const char* kTypeNames[OBJECT_TYPE_COUNT] = {
    "OT_Unused",         "OT_Bitmap_Fixed",      "OT_Bitmap_Font",     "OT_Bitmap_Stretch", "OT_Bitmap_Variable",
    "OT_BL",             "OT_Blink_Begin",       "OT_Blink_End",       "OT_Break",          "OT_Direction_Left",
    "OT_Direction_Right", "OT_EOL",              "OT_False_Visible",   "OT_Horizontal_Line", "OT_Hyphen",
    "OT_Null",           "OT_Normal_Text",       "OT_SubScript",       "OT_SuperScript",    "OT_Tab",
    "OT_Temp_EOL",       "OT_Alignment",         "OT_Background",      "OT_Bitmap",         "OT_Block",
    "OT_Comment_Start",  "OT_Comment_End",       "OT_Control",         "OT_Decoration_Begin", "OT_Decoration_End",
    "OT_Font",           "OT_Foreground",        "OT_Indent",          "OT_New_Alignment",  "OT_Strikethrough_Begin",
    "OT_Strikethrough_End", "OT_Tag",            "OT_Embedding",       "OT_Page",           "OT_Text",
};

// Negative values print as 64-bit two's complement: -1 gives sixteen F digits, which still fit the
// 24 characters.
std::string hex_of(int64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(v));
  return text;
}

// Four is the least width; longer numbers are printed whole and push the rest of the line to the
// right.
std::string width4(int32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%4d", v);
  return text;
}

// The lines of one paragraph's dump, nested displays one level deeper each: their lines carry
// the running line number first and are indented 26 blanks per level.
void Dump_Lines(TParagraph& p, int32_t level, std::vector<std::string>& lines) {
  const TBuffer& b = p.Buffer();
  TObject_Manager& m = *p.Object_Manager();
  for (int32_t position = 0; position < b.Size(); ++position) {
    std::string line;
    if (level > 0) {
      // The size before this line is added is its zero-based index in the whole dump: after five
      // lines it prints "   5 ($5)".
      const int32_t number = int32_t(lines.size());
      line = width4(number) + " ($" + hex_of(number) + ")";
    }
    line += std::string(size_t(level) * 26, ' ');
    const int32_t offset = p.Offset_Of_Position(position);
    line += width4(offset) + " ($" + hex_of(offset) + ") " + width4(position) + " ($" + hex_of(position) + ") " +
            Describe_Position(p, position);
    // Stays null unless the code is a block whose display is found, and so decides whether the
    // walk goes deeper.
    TDisplay* nested = nullptr;
    if (b.Byte_At(position) == 0) {
      const int32_t index = b.Get_Code(position);
      TTag tag{};
      if (m.Object_Type(index) == OT_Tag && m.Tag_Of(index, tag))
        line += " ($" + hex_of(m.Object_Data(index)) + "); " + Tag_Type_Name(tag.type) + ", " + std::to_string(tag.value) +
                ", " + std::to_string(tag.offset);
      line += ", Code index: " + std::to_string(index);
      if (m.Object_Type(index) == OT_Block && (nested = m.Block_Of(index)))
        line += std::string(", ") + Sizing_Name(nested->Height_Sizing_Mode()) + " height: " +
                std::to_string(nested->Height_Sizing_Value()) + ", " + Sizing_Name(nested->Width_Sizing_Mode()) +
                " width: " + std::to_string(nested->Width_Sizing_Value());
    }
    lines.push_back(std::move(line));
    // Runs after the block's own line is stored, so the nested lines follow it. The shared vector
    // keeps the numbering running across levels, and the nested display's first paragraph is the
    // one dumped.
    if (nested && nested->Paragraph_Count() > 0) Dump_Lines(*nested->Paragraph(0), level + 1, lines);
  }
}

}  // namespace

const char* Object_Type_Name(int type) { return type >= 0 && type < OBJECT_TYPE_COUNT ? kTypeNames[type] : "(out of bounds)"; }

std::vector<std::string> Paragraph_Listing(TParagraph& p) {
  // The custom deleter releases the iterator also when Child_Names throws.
  std::unique_ptr<TParagraph_Debug_Iterator, TRelease_Iterator> listing(new TParagraph_Debug_Iterator(p));
  return Child_Names(*listing);
}

// Begins with the position, then gives either the character or the code's type with its value
// where the type has one: an A at position 3 reads 3 "A" (65), a page code at 7 with value 2 reads
// 7 OT_Page: 2.
std::string Describe_Position(TParagraph& p, int32_t position) {
  const TBuffer& b = p.Buffer();
  std::string text = std::to_string(position) + " ";
  const uint8_t c = b.Byte_At(position);
  // Text returns before the object manager is touched, so just codes depend on it.
  if (c != 0) return text + "\"" + char(c) + "\" (" + std::to_string(c) + ")";
  const int type = b.Object_Type_At(position);
  text += Object_Type_Name(type);
  TObject_Manager& m = *p.Object_Manager();
  const int32_t index = b.Get_Code(position);
  const int32_t value = m.Object_Value(index);
  switch (type) {
    case OT_New_Alignment: text += std::string(": ") + Alignment_Name(value); break;
    case OT_Tag: {
      TTag tag{};
      // A failed lookup leaves the bare type name.
      if (m.Tag_Of(index, tag)) text += std::string(": ") + Tag_Type_Name(tag.type);
      break;
    }
    case OT_Strikethrough_Begin:
    case OT_Strikethrough_End:
    case OT_Page: text += ": " + std::to_string(value); break;
    case OT_Decoration_Begin:
    case OT_Decoration_End: text += std::string(": ") + Decoration_Name(value); break;
    case OT_Embedding:
      if (const TEmbedding_Object* embedding = m.Embedding_Of(index))
        text += std::string(": ") + Embedding_Type_Name(embedding->Type);
      break;
    default: break;
  }
  return text;
}

// The end mark is added here and not in Dump_Lines, so it appears once, after any nested lines,
// and also for an empty buffer.
std::vector<std::string> Buffer_Dump_Lines(TParagraph& p) {
  std::vector<std::string> lines;
  Dump_Lines(p, 0, lines);
  lines.push_back(" - End of Paragraph -");
  return lines;
}

void Dump_Buffer(TParagraph& p, const std::string& file) { Append_Dump(Buffer_Dump_Lines(p), file); }

void Append_Dump(const std::vector<std::string>& lines, const std::string& file) {
  std::string text;
  // Each line, the last included, ends in CR LF, so a later append starts on a fresh line.
  for (const std::string& line : lines) text += line + "\r\n";
  // Appended whole, never through a link at the file's name.
  platform::write_log_file(file, text, platform::LOG_APPEND_OR_CREATE);
}

}  // namespace display
