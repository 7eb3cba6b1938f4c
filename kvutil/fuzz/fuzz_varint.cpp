// Feeds arbitrary bytes to the input stream as stored values: reading one by one, reading all
// at once and the three searches must stay inside the data and agree with each other. The
// values read are written back and must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kvutil/blob.h"
#include "kvutil/numarray.h"
#include "kvutil/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  // An exactly sized copy, so that any read past the end is caught.
  std::vector<uint8_t> bytes(data, data + size);
  Tblob_base* blob = _create_blob(0, 0);
  blob->set(bytes.data(), static_cast<uint32_t>(bytes.size()), 0);

  std::vector<uint32_t> one_by_one;
  std::vector<uint32_t> starts;
  Tinstrm_base* in = _create_instrm(blob, 0);
  while (in->to_bool()) {
    starts.push_back(in->position());
    one_by_one.push_back(in->advance());
  }
  if (in->position() != size) std::abort();

  Tnumeric_array_base* all = _create_uintarray(0, 16);
  in->set_position(0u);
  *in >> *all;
  if (all->count() != one_by_one.size()) std::abort();
  for (uint32_t k = 0; k < all->count(); ++k)
    if ((*all)[k] != one_by_one[k]) std::abort();

  if (!one_by_one.empty()) {
    const uint32_t pick = one_by_one[one_by_one.size() / 2];
    in->set_position(0u);
    if (!in->find(pick)) std::abort();
    in->set_position(0u);
    if (!in->find(pick, pick)) std::abort();
    Tnumeric_array_base* wanted = _create_uintarray(0, 16);
    wanted->append(pick);
    wanted->append(one_by_one.front());
    in->set_position(0u);
    if (!in->find(*wanted) || in->position() != 0) std::abort();
    wanted->DestroySelf();
  }
  in->set_position(static_cast<uint32_t>(size) + 7);
  if (in->to_bool() || in->find(0u)) std::abort();
  in->DestroySelf();

  // Written back, the values read the same (the code of each is unique).
  Tblob_base* out_blob = _create_blob(0, 64);
  Toutstrm_base* out = _create_outstrm(out_blob);
  *out << *all;
  Tinstrm_base* again = _create_instrm(out_blob, 0);
  for (uint32_t v : one_by_one)
    if (again->advance() != v) std::abort();
  if (again->to_bool()) std::abort();
  again->DestroySelf();
  out->DestroySelf();
  out_blob->DestroySelf();
  all->DestroySelf();
  blob->DestroySelf();
  return 0;
}
