// vtgl_fuzz_env: what the VTGL readers get from outside in the fuzzers: blocks of exactly the
// size asked for (so AddressSanitizer sees the first byte past one), a record of the blocks
// still held, and the reports counted with the last detail kept; and the checks both readers'
// results must pass.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "fuzz_check.h"
#include "gl3d/vtgl_format.h"

class FuzzVtglEnv {
 public:
  std::map<const double*, size_t> held;  // block -> bytes
  int reports = 0;
  std::string last_detail;

  // The allocator has no context of its own: the environment made last is the one in use,
  // until it goes.
  FuzzVtglEnv() : previous_(current()) { current() = this; }
  ~FuzzVtglEnv() { current() = previous_; }
  FuzzVtglEnv(const FuzzVtglEnv&) = delete;
  FuzzVtglEnv& operator=(const FuzzVtglEnv&) = delete;

  p_vtgl_reader_env env() { return p_vtgl_reader_env{allocate, release, report, this}; }

  // Frees the model's blocks (each once) and requires that no other block is still held.
  void release_model(p_vtgl_model* model) {
    for (double** cell : {&model->v, &model->c, &model->t, &model->n}) {
      if (*cell && held.count(*cell)) {
        held.erase(*cell);
        std::free(*cell);
      }
      *cell = nullptr;
    }
    FUZZ_REQUIRE(held.empty());
  }

  // A model a reader kept: every letter that names a block has one of count x its doubles per
  // vertex (read through to the end, as a draw reads it); every other block is null.
  void check_model(const p_vtgl_model& model) {
    FUZZ_REQUIRE(model.count >= 0);
    double sum = 0;
    for (const char letter : {'V', 'C', 'T', 'N'}) {
      const double* block = p_vtgl_block(model, letter);
      if (model.letters.find(letter) == std::string::npos) {
        FUZZ_REQUIRE(block == nullptr);
        continue;
      }
      FUZZ_REQUIRE(block != nullptr && held.count(block));
      const size_t doubles = static_cast<size_t>(model.count) * p_vtgl_doubles_per_vertex(letter);
      FUZZ_REQUIRE(held[block] >= doubles * sizeof(double));
      for (size_t i = 0; i < doubles; ++i) sum += block[i];
    }
    volatile double keep = sum;
    (void)keep;
  }

  // `model` written in the record form and read back into `again` with this environment's
  // blocks: the write and the read succeed, and the read reports nothing.
  void read_back(const p_vtgl_model& model, const std::string& name, p_vtgl_model* again) {
    std::string written;
    FUZZ_REQUIRE(p_vtgl_write_records(model, &written));
    FUZZ_REQUIRE(p_vtgl_read_records(reinterpret_cast<const unsigned char*>(written.data()), written.size(),
                                     name, env(), again));
    FUZZ_REQUIRE(reports == 0);
  }

  // What a refused file leaves: an empty model and no block held.
  void check_refused(const p_vtgl_model& model) {
    FUZZ_REQUIRE(reports > 0);
    FUZZ_REQUIRE(model.type.empty() && model.letters.empty() && model.count == 0);
    FUZZ_REQUIRE(!model.v && !model.c && !model.t && !model.n);
    FUZZ_REQUIRE(held.empty());
  }

 private:
  FuzzVtglEnv* previous_;

  static FuzzVtglEnv*& current() {
    static FuzzVtglEnv* env = nullptr;
    return env;
  }
  static double* allocate(size_t bytes) {
    FUZZ_REQUIRE(bytes > 0);
    auto* block = static_cast<double*>(std::malloc(bytes));
    if (!block) return nullptr;
    std::memset(block, 0, bytes);
    current()->held[block] = bytes;
    return block;
  }
  static void release(double* block) {
    FUZZ_REQUIRE(current()->held.erase(block) == 1);
    std::free(block);
  }
  static void report(int number, const std::string& detail, void* context) {
    FUZZ_REQUIRE(number == P_VTGL_FILE_ERROR);
    auto* self = static_cast<FuzzVtglEnv*>(context);
    ++self->reports;
    self->last_detail = detail;
  }
};
