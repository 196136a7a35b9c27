// vtgl_text_fuzz: the VTGL text-form reader on any bytes. Every block it keeps is as long as
// its letter and the count ask, the count is no more than the file's lines, every report names
// a line of the file, and a refused file leaves an empty model and no block. A model it read
// goes through the record form and back with the same count and blocks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gl3d/vtgl_format.h"
#include "support/fuzz_check.h"
#include "support/vtgl_fuzz_env.h"

namespace {

// The line number a report names ("name(n)"), -1 when the detail has another form.
int64_t reported_line(const std::string& detail, const std::string& name) {
  if (detail.size() < name.size() + 3 || detail.compare(0, name.size() + 1, name + "(") != 0 ||
      detail.back() != ')')
    return -1;
  const std::string digits = detail.substr(name.size() + 1, detail.size() - name.size() - 2);
  if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  return std::strtoll(digits.c_str(), nullptr, 10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = "model.txt";
  // Lines read at most: a Ctrl-Z ends the text, and a line is read in pieces of 32767 bytes.
  const size_t text_end = static_cast<size_t>(std::find(data, data + size, 0x1A) - data);
  const int64_t lines = std::count(data, data + text_end, '\n') + static_cast<int64_t>(text_end / 32767) + 1;

  FuzzVtglEnv fuzz;
  p_vtgl_model model;
  const bool read = p_vtgl_read_text(data, size, name, fuzz.env(), &model);
  if (fuzz.reports) {
    const int64_t line = reported_line(fuzz.last_detail, name);
    FUZZ_REQUIRE(line >= 1 && line <= lines + 1);
  }
  if (!read) {
    fuzz.check_refused(model);
    return 0;
  }
  FUZZ_REQUIRE(model.count < lines);  // the header is a line too
  fuzz.check_model(model);

  // Through the record form and back: the same count and blocks.
  FuzzVtglEnv second;
  p_vtgl_model again;
  second.read_back(model, name, &again);
  FUZZ_REQUIRE(again.count == model.count);
  second.check_model(again);
  for (const char letter : again.letters) {
    const double* a = p_vtgl_block(model, letter);
    const double* b = p_vtgl_block(again, letter);
    if (!b) continue;
    FUZZ_REQUIRE(a != nullptr);
    const size_t bytes = static_cast<size_t>(model.count) * p_vtgl_doubles_per_vertex(letter) * 8;
    FUZZ_REQUIRE(std::memcmp(a, b, bytes) == 0);
  }
  second.release_model(&again);
  fuzz.release_model(&model);
  return 0;
}
