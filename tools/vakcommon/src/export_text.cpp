// Export and import of the "VAK 1.0" text.
#include "vakcommon/export_text.h"

#include <charconv>

#include "vakcommon/text_file.h"

namespace vaktools {
namespace {

// Upper case only, because hex_value takes no lower-case digits back.
constexpr char kHex[] = "0123456789ABCDEF";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lower-case digits are not allowed
}

// Used for paths in messages, so that blanks at either end of a name can be seen.
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// One entry's data as read for the export.
struct Entry_Data {
  int32_t type = 0;
  std::string bytes;
};

// Optedit gets type and bytes from one Query_Value call. The other tool asks for size, data and
// type in turn, each step running only while the status is still good. A failure is reported here,
// so the caller just returns.
bool read_entry(Store_Client& store, Transfer_Tool tool, const std::string& path,
                Entry_Data& entry, Transfer_Host& host) {
  if (tool == Transfer_Tool::Optedit) {
    if (Succeeded(store.Query_Value(path, entry.type, entry.bytes))) return true;
    host.Report("VAK read error: " + std::to_string(store.Status().Code));
    return false;
  }
  int32_t size = store.Data_Size(path);
  // With size 0, as for a key or an empty value, the read is skipped and bytes stays empty. The
  // status is then still that of Data_Size, which the next check tests.
  if (Succeeded(store.Status()) && size >= 1) entry.bytes = store.Read_Data(path, size);
  if (Succeeded(store.Status())) entry.type = store.Entry_Type(path);
  if (Succeeded(store.Status())) return true;
  host.Report("VAK read error: " + Status_Text(store.Status()));
  return false;
}

// The size line: two decimal integers, one blank (or more) between.
bool parse_size_line(std::string_view line, int32_t& size, int32_t& type) {
  // For "4 3" the first number stops at i = 1, the second at i = 3, which is the line's length, so
  // the line is accepted. Anything left over, such as a third number, makes the last comparison
  // fail.
  size_t i = 0;
  auto skip_blanks = [&] {
    while (i < line.size() && line[i] == ' ') ++i;
  };
  auto number = [&](int32_t& out) {
    skip_blanks();
    const char* begin = line.data() + i;
    // from_chars takes a minus sign, so "-1 2" parses and it is valid_entry that refuses it. A
    // number too large for int32_t sets ec and fails here.
    auto [end, ec] = std::from_chars(begin, line.data() + line.size(), out);
    if (ec != std::errc() || end == begin) return false;
    i += static_cast<size_t>(end - begin);
    return true;
  };
  if (!number(size) || !number(type)) return false;
  skip_blanks();
  return i == line.size();
}

// A key can only have size 0. Run stores no bytes for a key, so data under a key type would
// otherwise be lost without a word.
bool valid_entry(int32_t size, int32_t type) {
  if (size < 0) return false;
  if (size == 0) return type >= VAK_TYPE_KEY && type <= VAK_TYPE_BINARY;
  return type >= VAK_TYPE_STRING && type <= VAK_TYPE_BINARY;
}

// The import's walk through one file.
class Importer {
 public:
  Importer(Store_Client& store, Transfer_Tool tool, Transfer_Host& host)
      : store_(store), tool_(tool), host_(host) {}

  bool Run(std::string_view file_name);

 private:
  // Skip_Entry still has the entry's data lines read, to reach the next path; Stop ends the whole
  // import with false.
  enum class Step { Go_On, Skip_Entry, Stop };

  // Reads the next line; a failure is reported as a read error.
  bool read_line(std::string& line, bool& at_end);
  // Returns false so that callers can report and leave in one return statement.
  bool invalid_format() {
    host_.Report("Invalid file format");
    return false;
  }
  // The answer for an existing entry, from the sticky All or None or from the host.
  Overwrite_Answer answer_for(const std::string& path);
  // Makes the keys of the first count names of the path.
  Step make_keys(const std::vector<std::string>& names, size_t count);
  bool read_data(int32_t size, std::string& bytes);

  // The store and the host are only borrowed and must outlive the importer.
  Store_Client& store_;
  Transfer_Tool tool_;
  Transfer_Host& host_;
  Line_Reader file_;
  // Yes here means that no lasting answer was given yet. The field lives as long as the importer,
  // so All or None holds for one Import_Text call.
  Overwrite_Answer sticky_ = Overwrite_Answer::Yes;  // All or None once given
};

// False has two meanings, told apart by at_end: a clean end of the file, which is not reported, or
// a read error, which is. Callers therefore add "Invalid file format" only when at_end is set.
bool Importer::read_line(std::string& line, bool& at_end) {
  at_end = false;
  if (file_.Read_Line(line)) return true;
  if (file_.Error() == 0) {
    at_end = true;
    return false;
  }
  host_.Report("File read error: " + Io_Error_Text(file_.Error()));
  return false;
}

// Both make_keys and Run ask through here, so All or None given for a value in a key's place also
// covers later existing values.
Overwrite_Answer Importer::answer_for(const std::string& path) {
  if (sticky_ == Overwrite_Answer::All || sticky_ == Overwrite_Answer::None) return sticky_;
  Overwrite_Answer a = host_.Ask_Overwrite(path);
  if (a == Overwrite_Answer::All || a == Overwrite_Answer::None) sticky_ = a;
  return a;
}

// Works from the top down, because a key needs its parent first. For the names K, Sub, A and count
// 2 it checks "K", then "K\Sub". Keys that exist already are passed over without a question.
Importer::Step Importer::make_keys(const std::vector<std::string>& names, size_t count) {
  std::string prefix;
  for (size_t i = 0; i < count; ++i) {
    if (i) prefix += '\\';
    prefix += names[i];
    int32_t type = store_.Entry_Type(prefix);
    if (type == VAK_TYPE_KEY) continue;
    if (type > VAK_TYPE_KEY) {
      // A value stands where a key must go.
      switch (answer_for(prefix)) {
        case Overwrite_Answer::Cancel: return Step::Stop;
        case Overwrite_Answer::No:
        case Overwrite_Answer::None: return Step::Skip_Entry;
        default: break;
      }
      // Setting the type to key turns the value into an empty key in one store call.
      store_.Set_Value(prefix, VAK_TYPE_KEY, {});
    } else {
      store_.Create_Entry(prefix, VAK_TYPE_KEY);
    }
    // The status is that of the Set_Value or Create_Entry just made. A key that cannot be made
    // ends the import, unlike a value that cannot be stored, which Run reports and passes over.
    if (!Succeeded(store_.Status())) {
      host_.Report("Could not create key " + quoted(prefix) + ": error " +
                   Status_Text(store_.Status()));
      return Step::Stop;
    }
  }
  return Step::Go_On;
}

// The size line decides how many lines belong to the entry. With size 100 and lines of 43, 43 and
// 14 bytes, remaining goes 57, 14, 0.
bool Importer::read_data(int32_t size, std::string& bytes) {
  bytes.clear();
  int64_t remaining = size;
  std::string line;
  bool at_end = false;
  while (remaining > 0) {
    if (!read_line(line, at_end)) return at_end ? invalid_format() : false;
    if (!Decode_Data_Line(line, tool_ == Transfer_Tool::Optedit, bytes)) return invalid_format();
    // Adding 2 before dividing counts a last pair without its blank: "41 42" has 5 characters, and
    // 7 / 3 gives 2 bytes. An empty line counts as 0, so the loop reads on. remaining may fall
    // below zero when a line holds too much.
    remaining -= static_cast<int64_t>((line.size() + 2) / 3);
  }
  // Data lines that run past the size line's count are damage, not data.
  if (bytes.size() != static_cast<size_t>(size)) return invalid_format();
  return true;
}

// Each entry is a path line, a size line and its data lines. Changes go into the store entry by
// entry, and nothing is rolled back when a later entry fails or is cancelled.
bool Importer::Run(std::string_view file_name) {
  if (!file_.Open(file_name)) {
    host_.Report("File open error: " + Io_Error_Text(file_.Error()));
    return false;
  }
  std::string line;
  bool at_end = false;
  if (!read_line(line, at_end)) return at_end ? invalid_format() : false;
  if (line != kExportHeader) return invalid_format();

  for (;;) {
    std::string path;
    // Between entries is the one place where the file may end, so a clean end returns true here
    // and a read error false.
    if (!read_line(path, at_end)) return at_end;
    if (path.empty()) continue;  // a blank line between entries
    host_.Importing(path);
    int32_t size = 0, type = 0;
    if (!read_line(line, at_end)) return at_end ? invalid_format() : false;
    // Checked before make_keys, so an entry with a bad size line leaves the store untouched.
    if (!parse_size_line(line, size, type) || !valid_entry(size, type)) return invalid_format();

    std::vector<std::string> names;
    std::string_view rest(path);
    // Exported paths begin with a backslash. Left in place, it would make an empty first name.
    if (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
    for (;;) {
      size_t cut = rest.find('\\');
      // At the last name cut is npos and substr takes all the rest. At least one name is always
      // added, so names.size() - 1 below cannot wrap.
      names.emplace_back(rest.substr(0, cut));
      if (cut == std::string_view::npos) break;
      rest.remove_prefix(cut + 1);
    }
    const bool is_key = type == VAK_TYPE_KEY;
    // A key entry needs all its names made as keys, a value only those above it: "\K\A" as a value
    // makes just "K".
    Step step = make_keys(names, is_key ? names.size() : names.size() - 1);
    if (step == Step::Stop) return false;

    std::string bytes;
    // Must come before the skip below, or the data lines of a skipped entry would be read as the
    // next path. It also keeps a value with damaged data out of the store.
    if (!read_data(size, bytes)) return false;
    if (step == Step::Skip_Entry || is_key) continue;

    if (store_.Entry_Exists(path)) {
      Overwrite_Answer a = answer_for(path);
      if (a == Overwrite_Answer::Cancel) return false;
      if (a == Overwrite_Answer::No || a == Overwrite_Answer::None) continue;
    }
    // A failure here is reported but does not end the loop, so Run can still return true after it.
    if (!Succeeded(store_.Set_Value(path, type, bytes)))
      host_.Report("Could not create value " + quoted(path) + ": error " +
                   Status_Text(store_.Status()));
  }
}

}  // namespace

// Each byte takes three characters, so 43 bytes fill a line of 129, and a 44th byte 2C goes on a
// line "2C " of its own.
std::vector<std::string> Data_Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    // A plain char may be negative from 0x80 up and would then index before kHex. As unsigned,
    // 0xAB gives 10 and 11, thus "AB".
    auto b = static_cast<unsigned char>(c);
    line += kHex[b >> 4];
    line += kHex[b & 15];
    line += ' ';
    if (line.size() >= kDataLineBreak) lines.push_back(std::move(line)), line.clear();
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// Appends to bytes, so that read_data can gather several lines in one string. On failure the pairs
// decoded before the bad one stay in bytes.
bool Decode_Data_Line(std::string_view line, bool pad_last, std::string& bytes) {
  std::string padded;
  // padded is declared outside this block because line goes on viewing it until the function
  // returns.
  if (pad_last && !line.empty() && line.back() != ' ') {
    padded = std::string(line) + ' ';
    line = padded;
  }
  // Whole groups of three keep line[i + 1] and line[i + 2] in range below.
  if (line.size() % 3 != 0) return false;
  for (size_t i = 0; i < line.size(); i += 3) {
    int hi = hex_value(line[i]), lo = hex_value(line[i + 1]);
    if (hi < 0 || lo < 0 || line[i + 2] != ' ') return false;
    bytes += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

// Writes the header, then path, size line and data for each match below root. A failure part-way
// returns false and leaves what was written so far in the file.
bool Export_Text(Store_Client& store, Transfer_Tool tool, std::string_view root,
                 std::string_view file_name, Transfer_Host& host) {
  Line_Writer file;
  if (!file.Create(file_name)) {
    std::string text = "File creation error: " + Io_Error_Text(file.Error());
    if (tool == Transfer_Tool::Vak) text += " on " + std::string(file_name);
    host.Report(text);
    return false;
  }
  // Used for the header, the path lines and the size line of an entry without data; write_failed
  // serves the size line and data lines of an entry with data.
  auto creation_failed = [&] {
    host.Report("File creation error: " + Io_Error_Text(file.Error()));
    return false;
  };
  auto write_failed = [&] {
    host.Report("File write error: " + Io_Error_Text(file.Error()));
    return false;
  };

  std::optional<std::string> match =
      store.Enumerate(std::string(root) + "\\...\\*.*", VAK_SELECT_ALL);
  if (!file.Write_Line(kExportHeader)) return creation_failed();
  while (match) {
    const std::string path = *match;
    if (!file.Write_Line(path)) return creation_failed();
    Entry_Data entry;
    if (!read_entry(store, tool, path, entry, host)) return false;
    // Keys and empty values both come here; only the type number tells them apart on import, as in
    // "0 1" and "0 2".
    if (entry.bytes.empty()) {
      if (!file.Write_Line("0 " + std::to_string(entry.type))) return creation_failed();
    } else {
      if (!file.Write_Line(std::to_string(entry.bytes.size()) + " " + std::to_string(entry.type)))
        return write_failed();
      for (const std::string& line : Data_Lines(entry.bytes))
        if (!file.Write_Line(line)) return write_failed();
    }
    // Moves on in the search begun before the loop. Keys still turn up among the later matches,
    // whatever selector is given here.
    match = store.Enumerate("", VAK_SELECT_VALUES);
  }
  return true;
}

bool Import_Text(Store_Client& store, Transfer_Tool tool, std::string_view file_name,
                 Transfer_Host& host) {
  Importer importer(store, tool, host);
  return importer.Run(file_name);
}

}  // namespace vaktools
