// The library's exports.
#include <new>
#include <string>

#include "lmspell/speller.h"
#include "spell_check.h"

VELDARO_EXPORT TSpell_Checker* Create_Speller() {
  try {
    return new lmspell::TSpell_Check();
  } catch (...) {
    return nullptr;
  }
}

VELDARO_EXPORT void Delete_Speller(TSpell_Checker* speller) {
  delete static_cast<lmspell::TSpell_Check*>(speller);
}

VELDARO_EXPORT int32_t Version() { return 0; }

namespace {

// The library's name and version text, kept while it is loaded; no export returns them.
struct Library_Identity {
  std::string name = "LMSpell";
  std::string version = "1.0";
  ~Library_Identity() {
    name.clear();
    version.clear();
  }
} library_identity;

}  // namespace
