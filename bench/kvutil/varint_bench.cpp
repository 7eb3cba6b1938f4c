// Encoding and decoding of stored values in the variable-length code, through the streams.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "kvutil/blob.h"
#include "kvutil/numarray.h"
#include "kvutil/stream.h"

namespace {

constexpr uint32_t VALUES = 1 << 16;

// Value mixes: 0 text-like (mostly one- and two-byte codes), 1 every length equally often.
std::vector<uint32_t> make_values(int mix) {
  // The fixed seed gives each benchmark the same values for the same mix, so their figures can be
  // compared.
  std::mt19937 rng(42);
  std::vector<uint32_t> values(VALUES);
  // Class k runs from lows[k] to highs[k], both included. The classes join without gaps and
  // together cover every 32-bit value.
  const uint32_t lows[] = {0, 150, 26518, 92054, 16869270};
  const uint32_t highs[] = {149, 26517, 92053, 16869269, 0xFFFFFFFF};
  for (uint32_t& v : values) {
    int cls;
    if (mix == 0) {
      const uint32_t r = rng() % 100;
      // The shares are 60, 30, 7, 2 and 1 per cent. A draw of r = 75 fails the first test and
      // passes r < 90, so it picks class 1 and a value from 150 to 26517.
      cls = r < 60 ? 0 : r < 90 ? 1 : r < 97 ? 2 : r < 99 ? 3 : 4;
    } else {
      cls = static_cast<int>(rng() % 5);
    }
    v = std::uniform_int_distribution<uint32_t>(lows[cls], highs[cls])(rng);
  }
  return values;
}

// The caller owns the array and must call DestroySelf on it.
Tnumeric_array_base* array_of(const std::vector<uint32_t>& values) {
  Tnumeric_array_base* a = _create_uintarray(0, 1024);
  a->append(values.data(), static_cast<uint32_t>(values.size()));
  return a;
}

// Measures one operator<< call for each value; EncodeArray hands the same values over in a single
// call, so the difference is the cost of the separate calls.
void EncodeOneByOne(benchmark::State& state) {
  const std::vector<uint32_t> values = make_values(static_cast<int>(state.range(0)));
  Tblob_base* blob = _create_blob(0, 1 << 16);
  Toutstrm_base* out = _create_outstrm(blob);
  uint64_t bytes = 0;
  for (auto _ : state) {
    // The blob is emptied on each pass, so its size below is that of one encoding and the bytes of
    // earlier passes are not counted again.
    blob->reset();
    for (uint32_t v : values) *out << v;
    bytes += blob->size();
    benchmark::DoNotOptimize(blob->get_buffer());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * VALUES);
  // The stream writes into the blob, so it is destroyed first.
  out->DestroySelf();
  blob->DestroySelf();
}

void EncodeArray(benchmark::State& state) {
  const std::vector<uint32_t> values = make_values(static_cast<int>(state.range(0)));
  Tnumeric_array_base* array = array_of(values);
  Tblob_base* blob = _create_blob(0, 1 << 16);
  Toutstrm_base* out = _create_outstrm(blob);
  uint64_t bytes = 0;
  for (auto _ : state) {
    blob->reset();
    *out << *array;
    bytes += blob->size();
    benchmark::DoNotOptimize(blob->get_buffer());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * VALUES);
  out->DestroySelf();
  blob->DestroySelf();
  array->DestroySelf();
}

// Prepares the input of the decoding benchmarks before their timing starts. The stream is
// destroyed here while the blob lives on; the caller must destroy the blob.
Tblob_base* encoded(const std::vector<uint32_t>& values) {
  Tblob_base* blob = _create_blob(0, 1 << 16);
  Toutstrm_base* out = _create_outstrm(blob);
  for (uint32_t v : values) *out << v;
  out->DestroySelf();
  return blob;
}

void DecodeOneByOne(benchmark::State& state) {
  Tblob_base* blob = encoded(make_values(static_cast<int>(state.range(0))));
  Tinstrm_base* in = _create_instrm(blob, 0);
  // The sum may wrap modulo 2^32, which is well defined for unsigned values; it serves only to
  // keep the decoded values in use.
  uint32_t sum = 0;
  for (auto _ : state) {
    // Without this rewind the second pass would begin at the end of the data and decode nothing.
    in->set_position(0u);
    while (in->to_bool()) sum += in->advance();
  }
  benchmark::DoNotOptimize(sum);
  // The data does not change between passes, so the total is the passes times one size; the
  // encoders add up the size on each pass instead.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * blob->size());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * VALUES);
  in->DestroySelf();
  blob->DestroySelf();
}

void DecodeToArray(benchmark::State& state) {
  Tblob_base* blob = encoded(make_values(static_cast<int>(state.range(0))));
  Tinstrm_base* in = _create_instrm(blob, 0);
  // One array takes the result of all passes, so creating it is not timed.
  Tnumeric_array_base* array = _create_uintarray(0, 1024);
  for (auto _ : state) {
    in->set_position(0u);
    *in >> *array;
    benchmark::DoNotOptimize(array->to_pUint());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * blob->size());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * VALUES);
  array->DestroySelf();
  in->DestroySelf();
  blob->DestroySelf();
}

// A search that finds nothing walks every code of the data.
void FindAbsent(benchmark::State& state) {
  std::vector<uint32_t> values = make_values(static_cast<int>(state.range(0)));
  // Takes the sought value out of the data, or the search would stop at the first 7. Both 7 and 8
  // lie in the class 0 to 149, so the replacement leaves the mix of lengths as it was.
  for (uint32_t& v : values)
    if (v == 7) v = 8;
  Tblob_base* blob = encoded(values);
  Tinstrm_base* in = _create_instrm(blob, 0);
  for (auto _ : state) {
    in->set_position(0u);
    benchmark::DoNotOptimize(in->find(7u));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * blob->size());
  in->DestroySelf();
  blob->DestroySelf();
}

}  // namespace

// The argument is the mix passed to make_values: 0 is text-like, 1 is even over the classes.
BENCHMARK(EncodeOneByOne)->Arg(0)->Arg(1);
BENCHMARK(EncodeArray)->Arg(0)->Arg(1);
BENCHMARK(DecodeOneByOne)->Arg(0)->Arg(1);
BENCHMARK(DecodeToArray)->Arg(0)->Arg(1);
BENCHMARK(FindAbsent)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
