// vtgl_records_fuzz: the VTGL record-form reader on any bytes. Every block it keeps is as long
// as its letter and the count ask, a copy of the file's bytes at that letter's offset; a refused
// file leaves an empty model and no block; a wrong magic is the only report of a file it reads.
// A model it read is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "gl3d/vtgl_format.h"
#include "support/fuzz_check.h"
#include "support/vtgl_fuzz_env.h"

namespace {

int32_t field_at(const uint8_t* data, size_t at) {
  return static_cast<int32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                              static_cast<uint32_t>(data[at + 3]) << 24);
}

size_t offset_field(char letter) {
  switch (letter) {
    case 'V': return 16;
    case 'T': return 20;
    case 'C': return 24;
    default: return 28;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = "model.vtg";
  FuzzVtglEnv fuzz;
  p_vtgl_model model;
  if (!p_vtgl_read_records(data, size, name, fuzz.env(), &model)) {
    fuzz.check_refused(model);
    FUZZ_REQUIRE(fuzz.last_detail == name);
    return 0;
  }
  FUZZ_REQUIRE(size >= 32);
  FUZZ_REQUIRE(fuzz.reports == (std::memcmp(data, "VTGL", 4) != 0 ? 1 : 0));
  FUZZ_REQUIRE(model.type.size() <= 2 && model.letters.size() <= 4);
  FUZZ_REQUIRE(model.count == field_at(data, 12));
  fuzz.check_model(model);
  for (const char letter : {'V', 'C', 'T', 'N'}) {
    const double* block = p_vtgl_block(model, letter);
    if (!block) continue;
    const size_t bytes = static_cast<size_t>(model.count) * p_vtgl_doubles_per_vertex(letter) * 8;
    const size_t offset = static_cast<size_t>(field_at(data, offset_field(letter)));
    FUZZ_REQUIRE(offset + bytes <= size);
    FUZZ_REQUIRE(std::memcmp(block, data + offset, bytes) == 0);
  }

  // Written and read back: the same model, without a report.
  FuzzVtglEnv second;
  p_vtgl_model again;
  second.read_back(model, name, &again);
  FUZZ_REQUIRE(again.type == model.type && again.letters == model.letters && again.count == model.count);
  for (const char letter : {'V', 'C', 'T', 'N'}) {
    const double* a = p_vtgl_block(model, letter);
    const double* b = p_vtgl_block(again, letter);
    FUZZ_REQUIRE((a == nullptr) == (b == nullptr));
    const size_t bytes = static_cast<size_t>(model.count) * p_vtgl_doubles_per_vertex(letter) * 8;
    if (a) FUZZ_REQUIRE(std::memcmp(a, b, bytes) == 0);
  }
  second.release_model(&again);
  fuzz.release_model(&model);
  return 0;
}
