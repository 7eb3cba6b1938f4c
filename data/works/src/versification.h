#pragma once
// A versification other than the King James one and the place of each of its verses in the
// canon's, as versification_map (data/works/sword/) writes them from SWORD's tables. The
// converter reads the keys of a module in that versification against its books and writes each
// verse at its place in the canon.
//
// The text: lines of fields separated by "|"; empty lines and lines that begin with "#" are left
// out.
//   versification|NAME                     first, once
//   book|NUMBER|OSIS NAME|NAME|CHAPTERS|VERSES OF EACH CHAPTER (blank-separated)
//                                          one per book, numbered from 1 in order
//   place|VERSE|PLACE                      after the books, at most one per verse
// VERSE is an OSIS reference of a verse of the versification ("Num.13.1"); PLACE one of the
// canon: a verse ("Num.12.16"), the verses a verse covers ("Lev.14.55-56"), verse 0 of a chapter
// for its title ("Ps.3.0", or "Ps.11.0-1" with the verse after it), or "-" for none. A verse
// without a place line stands at its own place when the canon has that book, chapter and verse,
// and has none otherwise.
#include <string>
#include <string_view>
#include <unordered_map>

#include "canon.h"

namespace works {

class Tversification {
 public:
  // Reads the text; the places are checked against the canon. Throws std::runtime_error that
  // names the line it cannot read.
  Tversification(std::string_view text, const Tcanon& canon);

  const std::string& name() const { return name_; }
  // The versification's books, chapters and verses, named as the canon names the books of the
  // same OSIS name and by their own names: module keys are read against it.
  const Tcanon& books() const { return books_; }
  // The canon's book of one of its books; 0 when the canon lacks that book.
  int canon_book(int book) const;
  // The canon's verses first..last where one of its verses stands; verse 0 (of first only) is
  // the title of the chapter. False when the verse has no place in the canon.
  bool place(const Tverse& verse, Trange& out) const;

 private:
  std::string name_;
  Tcanon books_;
  const Tcanon& canon_;
  std::vector<int> canon_books_;  // [book - 1]
  struct Tplace {
    bool placed;
    Trange range;
  };
  std::unordered_map<uint64_t, Tplace> places_;  // the verses whose place is not their own
};

}  // namespace works
