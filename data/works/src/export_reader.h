#pragma once
// The entries of a module export: mod2imp's text ("$$$key" lines, each followed by the entry's
// markup up to the next one) or mod2osis's OSIS document (one <verse osisID="..."> element per
// entry). Entries are read in place from the export's bytes.
#include <stdexcept>
#include <string>
#include <string_view>

namespace works {

class Texport_error : public std::runtime_error {
 public:
  explicit Texport_error(const std::string& what, std::string key = std::string())
      : std::runtime_error(what), key(std::move(key)) {}
  std::string key;  // the key of the entry that cannot be read, where the export names it
};

struct Tentry {
  std::string_view key;
  std::string_view text;
};

class Texport_reader {
 public:
  enum Tformat { imp, osis };
  // Throws Texport_error when the bytes are neither form.
  explicit Texport_reader(std::string_view bytes);
  Tformat format() const { return format_; }
  // The next entry; false at the end. Throws Texport_error for an OSIS verse that cannot be
  // read (no osisID, no end, or verses written as milestones).
  bool next(Tentry& entry);

 private:
  bool next_imp(Tentry& entry);
  bool next_osis(Tentry& entry);

  std::string_view s_;
  size_t p_ = 0;
  Tformat format_ = imp;
};

}  // namespace works
