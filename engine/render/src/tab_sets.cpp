// Tab sets and their stored form.
#include "engine_render/tab_sets.h"

#include <string>

#include "engine_api/exceptions.h"
#include "platform/byte_order.h"

Ttab_set& Ttab_set::operator=(const Ttab_set& other) {
  set(&other);
  return *this;
}

Ttab_set_base& Ttab_set::operator=(const Ttab_set_base& other) {
  set(&other);
  return *this;
}

void Ttab_set::insert(uint32_t i, const Ttab* tab) {
  // An index past the end is clamped to the size, so the tab is appended.
  if (i > _tab.size()) i = static_cast<uint32_t>(_tab.size());
  _tab.insert(_tab.begin() + i, *tab);
}

void Ttab_set::remove(uint32_t i) {
  if (i < _tab.size()) _tab.erase(_tab.begin() + i);
}

void Ttab_set::set(const Ttab_set_base* other) {
  // Assigning a set to itself or passing null leaves it unchanged.
  if (other == this || other == nullptr) return;
  // The cast is unchecked, so the argument must really be a Ttab_set.
  const auto* o = static_cast<const Ttab_set*>(other);
  _origin = o->_origin;
  _units = o->_units;
  _tab = o->_tab;
}

// Returns the position after the stored set, or the blob's size when the data ends too early.
uint32_t Ttab_set::load(const Tblob_base* blob, uint32_t position) {
  load_from(blob->get_buffer(), position, blob->size());
  return position;
}

bool Ttab_set::load_from(const uint8_t* data, uint32_t& position, uint32_t end) {
  // Comparing position with end first keeps the unsigned subtraction from wrapping. The 12 bytes
  // are the header: origin, units and tab count. If they are not all there, the tabs are cleared
  // but origin and units keep their old values.
  if (position > end || end - position < 12) {
    _tab.clear();
    position = end;
    return false;
  }
  const uint8_t* p = data + position;
  _origin = static_cast<Ttab_origin>(platform::get_le32(p));
  _units = static_cast<Ttab_units>(platform::get_le32(p + 4));
  const uint64_t count = platform::get_le32(p + 8);
  // The stored count is capped by the whole 8-byte tabs that fit, before anything is allocated.
  // With 30 bytes left, room is 18 / 8 = 2, so a count of 5 loads two tabs and returns false.
  const uint64_t room = (end - position - 12) / 8;
  const uint64_t whole = count <= room ? count : room;
  _tab.resize(static_cast<size_t>(whole));
  for (uint64_t i = 0; i < whole; ++i) {
    const uint8_t* t = p + 12 + 8 * i;
    _tab[i].type = static_cast<Ttab_type>(platform::get_le32(t));
    _tab[i].position = static_cast<int32_t>(platform::get_le32(t + 4));
  }
  if (count > room) {
    position = end;
    return false;
  }
  position += 12 + static_cast<uint32_t>(8 * count);
  return true;
}

TUEC Ttab_set::store(Tblob_base* blob, bool append) const {
  // Clearing the error writes last_error, hence the cast in a const method.
  TUEC result = const_cast<Ttab_set*>(this)->set_error(0);
  if (!append) blob->reset();
  auto put = [&](uint32_t value) {
    // After the first failed append the remaining values are skipped, so the result keeps that
    // first error.
    if (result.Code != 0) return;
    uint8_t bytes[4];
    platform::put_le32(bytes, value);
    result = blob->append(bytes, 4);
  };
  put(_origin);
  put(_units);
  put(count());
  for (const Ttab& t : _tab) {
    put(t.type);
    put(static_cast<uint32_t>(t.position));
  }
  return result;
}

TUEC Ttab_set::set_error(int32_t code) {
  // A nonzero code leaves by exception, so a returned value has code zero.
  if (code != 0) throw Xlarkmoor("Ttab_set error: " + std::to_string(code));
  last_error = {FACILITY_TAB_SET, 0};
  return last_error;
}

bool Ttab_set::operator==(const Ttab_set& other) const {
  if (_origin != other._origin || _units != other._units || _tab.size() != other._tab.size())
    return false;
  for (size_t i = 0; i < _tab.size(); ++i)
    if (_tab[i].type != other._tab[i].type || _tab[i].position != other._tab[i].position)
      return false;
  return true;
}

VELDARO_EXPORT Ttab_set_base* _create_tabset() {
  return null_on_exception([] { return new Ttab_set(); });
}
