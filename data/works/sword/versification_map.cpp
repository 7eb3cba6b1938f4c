// versification_map: writes a versification of SWORD's library as readable text for the export
// converter (convert_export --versification FILE), which places the verses of a module in that
// versification in the King James versification of the canon. Built only where Debian's
// libsword-dev is installed, and run only while a module is converted; the system never uses it.
//
//   versification_map NAME > FILE
//
// NAME is one of SWORD's versifications ("NRSVA", "Synodal", ...; without NAME the known names
// are listed). The text, lines of fields separated by "|":
//
//   versification|NAME
//   book|NUMBER|OSIS NAME|NAME|CHAPTERS|VERSES OF EACH CHAPTER (separated by blanks)
//   place|VERSE|KING JAMES PLACE
//
// one book line per book of the versification in its order, then one place line for each verse
// whose King James place (as SWORD translates it) is not the verse of the same book, chapter and
// number there: a verse ("Gen.32.1"), a run of verses that it covers ("Lev.14.55-56"), verse 0 of
// a chapter (its title: "Ps.3.0", or "Ps.11.0-1" with the verse after it), or "-" for none. A verse
// not listed stands at its own place when the King James versification has that verse, else it has
// none (so the books that versification lacks need no lines).
// Exit status 0; 1 an unknown name or a bad command line.
#include <cstdio>
#include <cstring>
#include <string>

#include <swversion.h>
#include <versificationmgr.h>

namespace {

using sword::VersificationMgr;

// The King James place of a verse of `system`, as text; "-" for none, "" for the verse itself.
std::string place(const VersificationMgr::System& system, const VersificationMgr::System& kjv,
                  const VersificationMgr::Book& book, int chapter, int verse) {
  const char* name = book.getOSISName();
  int c = chapter, v = verse, end = verse;
  system.translateVerse(&kjv, &name, &c, &v, &end);
  if (end < v) end = v;
  // SWORD numbers the books from 1 here (and from 0 in getBook).
  const int number = kjv.getBookNumberByOSISName(name);
  const VersificationMgr::Book* target = number < 1 ? nullptr : kjv.getBook(number - 1);
  const bool valid = target && c >= 1 && c <= target->getChapterMax() && v >= 0 &&
                     end <= target->getVerseMax(c);
  const bool same = valid && std::strcmp(name, book.getOSISName()) == 0 && c == chapter && v == verse && end == v;
  // A verse of the same place that the King James versification lacks has none without a line.
  if (same) return "";
  const int own_number = kjv.getBookNumberByOSISName(book.getOSISName());
  const VersificationMgr::Book* own = own_number < 1 ? nullptr : kjv.getBook(own_number - 1);
  const bool own_exists = own && chapter <= own->getChapterMax() && verse <= own->getVerseMax(chapter);
  if (!valid) return own_exists ? "-" : "";
  std::string text = std::string(name) + "." + std::to_string(c) + "." + std::to_string(v);
  if (end > v) text += "-" + std::to_string(end);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  VersificationMgr* manager = VersificationMgr::getSystemVersificationMgr();
  if (argc != 2) {
    std::fprintf(stderr, "usage: versification_map NAME > FILE\nknown versifications:");
    for (const sword::SWBuf& name : manager->getVersificationSystems()) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 1;
  }
  const VersificationMgr::System* system = manager->getVersificationSystem(argv[1]);
  const VersificationMgr::System* kjv = manager->getVersificationSystem("KJV");
  if (!system || !kjv || std::strcmp(system->getName(), argv[1]) != 0) {
    std::fprintf(stderr, "versification_map: SWORD has no versification \"%s\"\n", argv[1]);
    return 1;
  }
  std::printf("# The versification %s of SWORD %s, written by versification_map for convert_export.\n",
              system->getName(), SWORD_VERSION_STR);
  std::printf("versification|%s\n", system->getName());
  std::printf("# book|number|OSIS name|name|chapters|verses of each chapter\n");
  for (int b = 0; b < system->getBookCount(); ++b) {
    const VersificationMgr::Book* book = system->getBook(b);
    std::string counts;
    for (int c = 1; c <= book->getChapterMax(); ++c) counts += (c > 1 ? " " : "") + std::to_string(book->getVerseMax(c));
    std::printf("book|%d|%s|%s|%d|%s\n", b + 1, book->getOSISName(), book->getLongName(), book->getChapterMax(),
                counts.c_str());
  }
  std::printf("# place|verse|its King James place (a verse, verses, verse 0 for a title, - for none)\n");
  for (int b = 0; b < system->getBookCount(); ++b) {
    const VersificationMgr::Book* book = system->getBook(b);
    for (int c = 1; c <= book->getChapterMax(); ++c)
      for (int v = 1; v <= book->getVerseMax(c); ++v) {
        const std::string text = place(*system, *kjv, *book, c, v);
        if (!text.empty()) std::printf("place|%s.%d.%d|%s\n", book->getOSISName(), c, v, text.c_str());
      }
  }
  return std::ferror(stdout) || std::fflush(stdout) != 0 ? 1 : 0;
}
