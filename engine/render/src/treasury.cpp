// The treasury: the cross references of one verse, grouped by phrase, with the verse lock.
#include "engine_render/treasury.h"

#include <algorithm>

#include "engine_api/exceptions.h"
#include "engine_kvcomp/adapters.h"
#include "engine_refs/sections.h"
#include "engine_render/renderer.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "kvutil/strarray.h"

namespace {

const char* const GENERAL_CAPTION = "general references for verse";
const char* const ADDITIONAL_CAPTION = "additional unclassified scriptures";
const char* const INVALID_POSITION = "*** Invalid position ***";

// The verses open for writing, from library load to unload.
std::vector<uint32_t>& locks() {
  static std::vector<uint32_t> verses;
  return verses;
}

bool ignored(Tdecoder_id kind) {
  return kind == Tdecoder_id::EMBEDDING_TYPE || kind == Tdecoder_id::INFIX ||
         kind == Tdecoder_id::PARAGRAPH_TYPE || kind == Tdecoder_id::NOP;
}

// Stops at the first code of another kind, or when the decoder cannot advance.
void skip_ignored(Tdecoder_base& decoder) {
  while (ignored(decoder.next()) && decoder.advance()) {
  }
}

// The codes of a record with the work's common values expanded; false when there is none.
bool read_expanded(const Treference_work& work, uint32_t section, uint32_t key,
                   Tnumeric_array_base* codes) {
  Tscoped_blob blob;
  if (!work.read(section, key, blob.get())) return false;
  assign_values(codes, decode_codes(blob.get()));
  if (codes->count()) work.deoptimize(codes);
  return true;
}

}  // namespace

Ttreasury_interface::Ttreasury_interface(const Treference_work& treasury)
    : _reference_work(treasury), _text(&_reference_work), _decoder(nullptr), _encoder(nullptr) {
  _decoder = decode(&_text, SharedWords, UintConverter);
  _encoder = encode(&_text, UintConverter, SharedWords);
  if (!_decoder || !_encoder) {
    // The destructor does not run when the constructor throws, so whichever of the two was made
    // must be freed here.
    if (_decoder) _decoder->DestroySelf();
    if (_encoder) _encoder->DestroySelf();
    throw Xfatal("The treasury cannot read or write compiled text");
  }
  try {
    load_bible_version();
  } catch (...) {
    _decoder->DestroySelf();
    _encoder->DestroySelf();
    throw;
  }
}

Ttreasury_interface::~Ttreasury_interface() {
  unlock();
  _decoder->DestroySelf();
  _encoder->DestroySelf();
}

void Ttreasury_interface::load_bible_version() {
  uint32_t index = 0;
  // The stored size must be exactly four bytes, so that the read fills the index completely.
  if (_reference_work.data_size(SECTION_GENERAL_DATA, GD_TREASURY_BIBLE) != 4 ||
      !_reference_work.read(SECTION_GENERAL_DATA, GD_TREASURY_BIBLE, &index, 4))
    throw Xinvalid_data("Invalid size");
  index = words_of(reinterpret_cast<const uint8_t*>(&index), 4)[0];
  // The stored number is an index into this work's own table of names. The name found there is
  // looked up in the manager, which gives the id for this session. A missing table or index yields
  // NO_REFERENCE_WORK and is left to the validity check.
  Tstrtable_base* names = _reference_work.string_table(SECTION_REFERENCE_WORKS);
  const uint32_t id = names && names->has_index(index)
                          ? ReferenceWorkManager->index((*names)[index])
                          : NO_REFERENCE_WORK;
  _bible_version = Treference_work(id);
  if (!_bible_version.is_valid()) throw Xinvalid_data("Invalid Bible version");
}

// An invalid verse returns early and leaves the current verse, its lock and its edits untouched.
// Otherwise the old lock goes first, because unlock finds its entry by the key still in _verse.
// Edits not yet written are dropped.
bool Ttreasury_interface::set_verse(const Tbible_verse& verse) {
  if (!verse.is_valid()) return false;
  unlock();
  Tscoped_array codes;
  // A verse without a record loads as empty codes, which gives the two fixed groups and no
  // phrases.
  if (!read_expanded(_reference_work, SECTION_TREASURY, verse.key, codes.get()))
    codes.assign({});
  load(*codes.get());
  _modified = false;
  _verse = verse;
  // The result is true even if the lock was not obtained; the verse can then be read, but edits
  // throw.
  lock();
  return true;
}

// A record is a series of groups, each a header code followed by its references. The general and
// additional groups exist even when the record lacks them, while each phrase header adds a group
// behind them. The first code that is neither header nor reference ends the load.
void Ttreasury_interface::load(Tnumeric_array_base& codes) {
  _phrase.clear();
  _phrase.resize(2);
  _decoder->set(codes);
  Tdecoder_base& d = *_decoder;
  for (;;) {
    skip_ignored(d);
    uint32_t target;
    if (d.next() == Tdecoder_id::GENERAL) {
      target = GENERAL_INDEX;
    } else if (d.next() == Tdecoder_id::ADDITIONAL) {
      target = ADDITIONAL_INDEX;
    } else if (d.next() == Tdecoder_id::PHRASE) {
      const auto p = d.phrase();
      _phrase.emplace_back();
      _phrase.back().index = p.index;
      _phrase.back().count = p.count;
      target = uint32_t(_phrase.size() - 1);
    } else {
      return;
    }
    d.advance();
    for (;;) {
      skip_ignored(d);
      // A mark stands before the reference it belongs to; one with no reference after it is
      // dropped.
      bool marked = false;
      if (d.next() == Tdecoder_id::MARK) {
        marked = true;
        d.advance();
        skip_ignored(d);
      }
      Tverse_range range;
      switch (d.next()) {
        case Tdecoder_id::BOOK: {
          const Tbible_book book(d.index());
          range = Tverse_range(book.first_verse(), book.last_verse());
          break;
        }
        case Tdecoder_id::CHAPTER: {
          const Tbible_chapter chapter(d.index());
          range = Tverse_range(chapter.first_verse(), chapter.last_verse());
          break;
        }
        case Tdecoder_id::VERSE:
          range = Tverse_range(d.index(), d.index());
          break;
        case Tdecoder_id::VERSE_RANGE: {
          Tverse_range_base* stored = d.verse_range();
          range = *static_cast<Tverse_range*>(stored);
          // The decoder hands over an object that must be destroyed here once its range is copied.
          stored->DestroySelf();
          break;
        }
        default:
          // The code is not consumed, so the outer loop can test it as the next header.
          goto next_group;
      }
      _phrase[target].reference.push_back(std::make_unique<Treference>(range, marked));
      d.advance();
    }
  next_group:;
  }
}

// Clients count the phrases first and the two fixed groups last, while _phrase holds the fixed
// groups first. With 5 groups, client 0 to 2 map to 2 to 4, client 3 to 0 and client 4 to 1.
uint32_t Ttreasury_interface::map_index(uint32_t client_phrase) const {
  const uint32_t n = phrase_count();
  if (n < 2) throw Xinvalid_operation("The treasury has no verse");
  return client_phrase < n - 2 ? client_phrase + 2 : client_phrase - (n - 2);
}

Ttreasury_interface::Tphrase& Ttreasury_interface::group(uint32_t phrase) {
  if (phrase >= _phrase.size()) throw Xout_of_bounds("Invalid phrase");
  return _phrase[phrase];
}

const Ttreasury_interface::Tphrase& Ttreasury_interface::group(uint32_t phrase) const {
  if (phrase >= _phrase.size()) throw Xout_of_bounds("Invalid phrase");
  return _phrase[phrase];
}

uint32_t Ttreasury_interface::reference_count(uint32_t phrase) const {
  return uint32_t(group(phrase).reference.size());
}

const Ttreasury_interface::Treference& Ttreasury_interface::reference(uint32_t phrase,
                                                                      uint32_t index) const {
  const Tphrase& g = group(phrase);
  if (index >= g.reference.size()) throw Xout_of_bounds("Invalid reference");
  return *g.reference[index];
}

void Ttreasury_interface::get_phrase(uint32_t phrase, uint32_t& index, uint32_t& count) const {
  const Tphrase& g = group(phrase);
  index = g.index;
  count = g.count;
}

// The editing methods call this before they touch a group, so without the lock they throw and
// change nothing.
void Ttreasury_interface::write_check() const {
  if (!_writable) throw Xinvalid_operation("No write access");
}

void Ttreasury_interface::append(uint32_t phrase, std::unique_ptr<Treference> reference) {
  write_check();
  group(phrase).reference.push_back(std::move(reference));
  _modified = true;
}

void Ttreasury_interface::insert(uint32_t phrase, uint32_t index,
                                 std::unique_ptr<Treference> reference) {
  write_check();
  auto& list = group(phrase).reference;
  // An index equal to the size is allowed and appends.
  if (index > list.size()) throw Xout_of_bounds("Invalid reference");
  list.insert(list.begin() + index, std::move(reference));
  _modified = true;
}

void Ttreasury_interface::replace(uint32_t phrase, uint32_t index,
                                  std::unique_ptr<Treference> reference) {
  write_check();
  auto& list = group(phrase).reference;
  if (index >= list.size()) throw Xout_of_bounds("Invalid reference");
  list[index] = std::move(reference);
  _modified = true;
}

void Ttreasury_interface::remove(uint32_t phrase, uint32_t index, uint32_t count) {
  write_check();
  // A count of zero returns before the phrase and index are checked.
  if (count == 0) return;
  auto& list = group(phrase).reference;
  // Subtracting from the size avoids the overflow that index + count could have. With 5 references
  // and index 3, a count of 2 passes and 3 throws.
  if (index >= list.size() || count > list.size() - index)
    throw Xout_of_bounds("Invalid reference");
  list.erase(list.begin() + index, list.begin() + index + count);
  _modified = true;
}

void Ttreasury_interface::write() {
  // Without edits or without the lock this quietly does nothing, unlike the editing methods, which
  // throw.
  if (!_modified || !_writable) return;
  _encoder->clear();
  auto references = [&](const Tphrase& g) {
    for (const auto& r : g.reference) {
      // The mark must precede its range, as load expects. Books and chapters were turned into
      // ranges on loading, so they go out through add_verse_range as well.
      if (r->marked()) _encoder->add_mark();
      _encoder->add_verse_range(*r);
    }
  };
  // The two fixed groups are written only when they hold references, since load creates them
  // anyway.
  if (!_phrase[GENERAL_INDEX].reference.empty()) {
    _encoder->add_general();
    references(_phrase[GENERAL_INDEX]);
  }
  if (!_phrase[ADDITIONAL_INDEX].reference.empty()) {
    _encoder->add_additional();
    references(_phrase[ADDITIONAL_INDEX]);
  }
  for (size_t p = FIRST_PHRASE_INDEX; p < _phrase.size(); ++p) {
    // A phrase keeps its header even without references, so that it is still there after the next
    // load. With a word count of zero, only the header is written.
    _encoder->add_phrase(_phrase[p].index, _phrase[p].count);
    if (_phrase[p].count != 0) references(_phrase[p]);
  }
  _encoder->write(Tsection(SECTION_TREASURY), _verse.key);
  _modified = false;
}

// The fixed groups have constant captions. For a phrase the caption is cut from the verse in the
// Bible version named by the treasury, not from the treasury's own text.
std::string Ttreasury_interface::phrase_text(uint32_t phrase) {
  if (phrase == GENERAL_INDEX) return GENERAL_CAPTION;
  if (phrase == ADDITIONAL_INDEX) return ADDITIONAL_CAPTION;
  const Tphrase& g = group(phrase);
  Tscoped_array codes;
  if (!read_expanded(_bible_version, SECTION_BIBLE_TEXT, _verse.key, codes.get())) return "";
  if (g.count == 0) return "";
  Tstrarray_base* words = _create_strarray(1024);
  if (!words) throw Xfatal("Out of memory");
  Trenderer renderer(_bible_version);
  renderer.render_strings(codes.get(), words);
  std::string caption;
  // The sum is made in 64 bits so that a large stored index cannot wrap past the check. Index 4
  // with count 3 gives last = 6, which takes array entries 3 to 5. The count is not zero here, so
  // the subtraction is sound.
  const uint64_t last = uint64_t(g.index) + g.count - 1;  // from 1
  if (g.index == 0 || last > words->count()) {
    caption = INVALID_POSITION;
  } else {
    for (uint32_t i = g.index; i <= last; ++i) {
      if (!caption.empty()) caption += ' ';
      caption += (*words)[i - 1];
    }
  }
  words->DestroySelf();
  return caption;
}

// Does not wait: if the verse is already in the list, whoever put it there, _writable stays false.
void Ttreasury_interface::lock() {
  if (!_verse.is_valid()) return;
  std::vector<uint32_t>& held = locks();
  if (std::find(held.begin(), held.end(), _verse.key) != held.end()) return;
  held.push_back(_verse.key);
  _writable = true;
}

void Ttreasury_interface::unlock() {
  // _writable means that this object put the entry in the list. Without this test, an object that
  // only reads the verse would release the lock of another.
  if (!_writable) return;
  std::vector<uint32_t>& held = locks();
  const auto at = std::find(held.begin(), held.end(), _verse.key);
  if (at != held.end()) held.erase(at);
  _writable = false;
}

// Returns the live list, not a copy, so its contents change as verses are locked and unlocked.
const std::vector<uint32_t>& Ttreasury_interface::locked_verses() { return locks(); }
