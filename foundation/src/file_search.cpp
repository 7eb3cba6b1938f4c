// File search over the file layer's devices.
#include "foundation/file_search.h"

#include "foundation/paths.h"
#include "foundation/text_filter.h"
#include "foundation/trace.h"

namespace foundation {
namespace {

// Volume labels are left out, so the disk device holds them back from a search.
constexpr uint32_t ANY_ENTRY = FA_Directory | FA_Hidden | FA_Read_Only | FA_System | FA_Archive;

bool is_separator(char c) { return c == '\\' || c == '/'; }
bool has_wildcards(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos || s.find("...") != std::string_view::npos;
}

// The next match of the current alternative, checked against a "..." pattern.
std::string level_match(TFind_Record& find, bool first, std::string_view alternative) {
  // Only the first pass may call Start. A match that fails the "..." check is skipped by asking
  // the same level for its next one, so an empty result means the level has run out.
  for (;;) {
    std::string match = first ? find.Level->Start(alternative, find) : find.Level->Next(find);
    first = false;
    if (match.empty()) return match;
    if (!find.Check_Path_Pattern || Path_Pattern_Match(find.Pattern, match)) return match;
  }
}

// Starts the remaining alternatives in turn until one gives a match.
std::string next_alternative(TFind_Record& find) {
  // With ',' as separator, "*.cpp,*.h" first yields "*.cpp" and leaves "*.h" for a later call. A
  // zero Separator turns splitting off. The alternatives all run on the device that Find_First
  // chose for the whole pattern.
  while (!find.Alternatives.empty()) {
    std::string alternative;
    size_t cut = find.Separator ? find.Alternatives.find(find.Separator) : std::string::npos;
    if (cut == std::string::npos) {
      alternative.swap(find.Alternatives);
      find.Alternatives.clear();
    } else {
      alternative = find.Alternatives.substr(0, cut);
      find.Alternatives.erase(0, cut + 1);
    }
    // A level keeps its position and its open search, so each alternative needs a new one.
    delete find.Level;
    find.Level = new TWildcard(find.Device, nullptr, "");
    find.Pattern = alternative;
    find.Check_Path_Pattern = alternative.find("...") != std::string::npos;
    std::string match = level_match(find, true, alternative);
    if (!match.empty()) return match;
  }
  return "";
}

}  // namespace

TFind_Record::~TFind_Record() { Find_Close(*this); }

// ---- one level ----

TWildcard::TWildcard(TFile_System* device, TWildcard* parent, std::string folder)
    : object_id_(Next_Object_Id()), device_(device), parent_(parent), folder_(std::move(folder)) {
  if (device_) device_->Counted_Attach();
  if (parent_) separator_ = parent_->separator_;
}

TWildcard::~TWildcard() {
  // The search is closed while this level still holds its count on the device, since the release
  // may free the device.
  delete child_;
  child_ = nullptr;
  if (device_) {
    device_->Close_Search(search_);
    device_->Counted_Release();
  }
  device_ = nullptr;
}

std::string TWildcard::Start(std::string_view pattern_in, TFind_Record& out) {
  std::string pattern(pattern_in);
  if (!parent_)
    separator_ = (pattern.find('\\') != std::string::npos || pattern.find(':') != std::string::npos)
                     ? '\\'
                     : '/';
  size_t colon = pattern.find(':');
  // "c:*.txt" becomes "c:\*.txt", so the three-character drive part below fits both spellings.
  if (colon != std::string::npos && (colon + 1 >= pattern.size() || !is_separator(pattern[colon + 1])))
    pattern.insert(colon + 1, "\\");
  if (!pattern.empty() && pattern[0] == '\\') pattern.erase(0, 1);

  // The drive (or the root of a native path) stays with the first component.
  size_t start = 0;
  if (pattern.size() >= 3 && pattern[1] == ':') {
    drive_part_ = pattern.substr(0, 3);
    start = 3;
  } else if (!pattern.empty() && pattern[0] == '/') {
    drive_part_ = "/";
    start = 1;
  }
  while (start < pattern.size() && is_separator(pattern[start])) ++start;
  size_t end = start;
  while (end < pattern.size() && !is_separator(pattern[end])) ++end;
  component_ = pattern.substr(start, end - start);
  rest_ = end < pattern.size() ? pattern.substr(end + 1) : std::string();
  dots_ = component_ == "...";
  // What follows "..." may sit at any depth, so each subfolder gets the same "..." again:
  // "...\*.c" is passed down unchanged until a level finds no more folders.
  if (dots_) rest_ = std::string("...") + separator_ + rest_;
  descending_ = dots_ || !rest_.empty();
  started_ = false;
  matched_once_ = false;
  // "c:\" leaves no component, so such a level ends without asking the device.
  exhausted_ = component_.empty();
  return Next(out);
}

bool TWildcard::read_entry(platform::FindData& entry) {
  bool found;
  if (!started_) {
    started_ = true;
    std::string mask = folder_ + drive_part_ + (dots_ ? std::string("*") : component_);
    found = device_ && device_->First_Entry(mask, descending_ ? FA_Directory : ANY_ENTRY, search_);
  } else {
    found = device_ && device_->Next_Entry(search_);
  }
  if (found) entry = search_.Data.Current;
  return found;
}

// An open child is used up before the next entry is read. Each level puts its own name in front of
// the child's match: for "c:\src\*.cpp" the child returns "a.cpp" and the top level
// "c:\src\a.cpp".
std::string TWildcard::Next(TFind_Record& out) {
  for (;;) {
    if (child_) {
      std::string match = child_->Next(out);
      if (!match.empty()) return drive_part_ + entry_name_ + separator_ + match;
      delete child_;
      child_ = nullptr;
    }
    if (exhausted_) return "";
    // A plain name can match only once. For "src\*.cpp" this ends the top level after src has been
    // searched.
    if (!has_wildcards(component_) && matched_once_) {
      exhausted_ = true;
      return "";
    }
    platform::FindData entry;
    if (!read_entry(entry)) {
      if (descending_ && dots_) {
        // Then the level's own folder, for every entry.
        descending_ = false;
        // With started_ cleared, read_entry calls First_Entry again, now with ANY_ENTRY because
        // descending_ is off.
        started_ = false;
        continue;
      }
      exhausted_ = true;
      return "";
    }
    const bool folder = (entry.attributes & 0x10) != 0;
    if (descending_) {
      // Asking for FA_Directory does not keep plain files out: the disk device holds back only
      // special bits that were not asked for.
      if (!folder) continue;
      if (!rest_.empty()) {
        // Going into these two under "..." would never end.
        if (entry.name == "." || entry.name == "..") continue;
        matched_once_ = true;
        entry_name_ = entry.name;
        child_ = new TWildcard(device_, this, folder_ + drive_part_ + entry.name + separator_);
        std::string match = child_->Start(rest_, out);
        if (!match.empty()) return drive_part_ + entry_name_ + separator_ + match;
        delete child_;
        child_ = nullptr;
        continue;
      }
    }
    matched_once_ = true;
    entry_name_ = entry.name;
    // The record is filled at the last level only. folder_ already holds the path from the levels
    // above, so Full_Name is complete here, while the returned text gets its front part from the
    // parents.
    out.Name = entry.name;
    out.Full_Name = folder_ + drive_part_ + entry.name;
    out.Attributes = From_System_Attributes(entry.attributes);
    out.Data.Current = entry;
    return drive_part_ + entry.name;
  }
}

// ---- the search calls ----

void Find_Init(TFind_Record& find) {
  Find_Close(find);
  find.Separator = ',';
  find.Alternatives.clear();
  find.Pattern.clear();
  find.Check_Path_Pattern = false;
  find.Path.clear();
  find.Full_Name.clear();
  find.Name.clear();
  find.Attributes = 0;
  find.Data = TSearch_Data();
}

// A non-empty pattern starts a search; an empty one asks for the next match of the running search.
// The record holds one count on the device, taken here or by Device_For, and Find_Close gives it
// back.
void Find_First(std::string_view pattern, TFind_Record& find, std::string& path) {
  path.clear();
  if (!pattern.empty()) {
    char separator = find.Separator;
    Find_Close(find);
    find.Separator = separator;
    std::string device_path;
    TFile_Processor* processor = File_Processor();
    if (processor) {
      find.Device = processor->Device_For(pattern, device_path);
    } else {
      find.Device = Disk_Device();
      find.Device->Counted_Attach();
      device_path = pattern;
    }
    find.Alternatives = device_path;
    path = next_alternative(find);
  } else {
    // Without a level there is no search to continue, as after Find_Init or Find_Close.
    if (!find.Level) return;
    path = level_match(find, false, "");
    if (path.empty()) path = next_alternative(find);
  }
  // A match without a drive gets the device's root text in front.
  if (!path.empty() && find.Device) {
    size_t colon = path.find(':');
    size_t slash = path.find('\\');
    if (colon == std::string::npos || (slash != std::string::npos && slash < colon)) {
      std::string root;
      // The disk device gives an empty root text, so its matches come back unchanged.
      find.Device->Root_Text(root);
      if (!root.empty()) path = root + "\\" + path;
    }
  }
  find.Path = path;
}

void Find_Close(TFind_Record& find) {
  // Levels use the device in their destructor, so they go before the record gives up its count.
  // Nulling both pointers lets Find_Close run again, as it does when a closed record is destroyed.
  delete find.Level;
  find.Level = nullptr;
  if (find.Device) {
    find.Device->Close_Search(find);
    find.Device->Counted_Release();
  }
  find.Device = nullptr;
}

// Compares without regard to case or slash direction. For "src\...\*.cpp" the path must begin with
// "\SRC\" and its last component must fit "\*.CPP", so "src\a.cpp" and "src\x\y\a.cpp" both match.
bool Path_Pattern_Match(std::string_view pattern, std::string_view path) {
  auto normal = [](std::string_view s) {
    std::string r = Upper_Text(s);
    for (char& c : r)
      if (c == '/') c = '\\';
    if (r.empty() || r[0] != '\\') r.insert(0, "\\");
    return r;
  };
  const std::string p = normal(pattern);
  const std::string s = normal(path);
  size_t dots = p.find("...");
  if (dots == std::string::npos) return Wildcard_Path_Match(p, s);
  if (s.size() < dots || s.compare(0, dots, p, 0, dots) != 0) return false;
  const std::string rest = p.substr(dots + 3);
  size_t count = 0;
  for (char c : rest)
    if (c == '\\') ++count;
  // With no separator after the dots, "src\..." takes every path that begins with "src\", while
  // text joined straight to the dots matches nothing.
  if (count == 0) return rest.empty();
  // Keep as many trailing components of the path as the rest has separators.
  size_t i = s.size();
  size_t seen = 0;
  while (i > 0) {
    --i;
    if (s[i] == ':') return false;
    if (s[i] == '\\' && ++seen == count) break;
  }
  // The tail may share the separator that ends the prefix but not reach further back. For
  // "src\...\lib\*.cpp" the path "src\a.cpp" has its second separator from the end at index 0,
  // inside the prefix of length 5, and fails.
  if (seen < count || i + 1 < dots) return false;
  return Wildcard_Path_Match(rest, s.substr(i));
}

}  // namespace foundation
