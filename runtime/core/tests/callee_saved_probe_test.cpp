// Probe of the 64-bit build: find and replace-all in regex mode hand back every register the
// Win64 caller keeps across a call (rbx, rbp, rsi, rdi, r12-r15, xmm6-xmm15) unchanged, whether
// the expression matches, cannot be compiled, is empty or runs out of its step or stack budget
// (the registers are planted and read by p_probe_callee_saved, callee_saved_probe_x64.S); and
// the unwind data of every function in this program and in the game's zelmora.exe (mapped as an
// image from the file ZELMORA_GAME_EXE names) reads saved registers from where its prologue put them, which is
// what an error thrown through the function relies on.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/errors.h"
#include "core/strbuiltins.h"

extern "C" void p_probe_callee_saved(void (*fn)(void*), void* arg, const uint64_t planted[28],
                                     uint64_t seen[28]);

namespace {

constexpr int kSlots = 28;  // 8 general registers, then xmm6 to xmm15 as two quadwords each
const char* const kRegisterNames[] = {"rbx", "rbp", "rsi", "rdi", "r12", "r13", "r14", "r15"};

std::string slot_name(int slot) {
  if (slot < 8) return kRegisterNames[slot];
  return "xmm" + std::to_string(6 + (slot - 8) / 2) + ((slot - 8) % 2 ? " high" : " low");
}

p_string S(const std::string& s) { return p_string(s.data(), static_cast<int32_t>(s.size())); }

struct call_case {
  const char* name;
  bool replace_all;  // else find
  std::string pattern;
  std::string text;
  int32_t expected;  // find: the position; replace-all: the result's length
  int32_t found;
};

void run_case(void* arg) {
  call_case& c = *static_cast<call_case*>(arg);
  if (c.replace_all)
    c.found = p_replace_all(S(c.text), S(c.pattern), S("#")).length;
  else
    c.found = p_find(S(c.pattern), S(c.text), 1);
}

TEST(CalleeSavedRegisters, KeptByFindAndReplaceAllInRegexMode) {
  p_set_errorlevel(-1);  // find's warning returns to it
  p_set_regex(1);
  const std::string deep(200000, 'a');                       // beyond the stack budget
  const std::string backtracking = std::string(60, 'a') + "bc";  // beyond the step budget
  call_case cases[] = {
      {"find, match", false, "b+", "abbbc", 2, 0},
      {"find, no match", false, "q", "abbbc", 0, 0},
      {"find, unclosed group", false, "(b", "abc", 0, 0},
      {"find, double quantifier", false, "a**", "abc", 0, 0},
      {"find, stack budget", false, "(a|b)*", deep, 0, 0},
      {"find, step budget", false, "(a|aa)*c", backtracking, 0, 0},
      {"replace-all, match", true, "[0-9]+", "a1b22", 4, 0},
      {"replace-all, no match", true, "q", "abc", 3, 0},
      {"replace-all, unclosed group", true, "(b", "abc", 3, 0},
      {"replace-all, empty expression", true, "", "abc", 3, 0},
      {"replace-all, stack budget", true, "(a|b)*", deep, 200000, 0},
      {"replace-all, step budget", true, "(a|aa)*c", backtracking, 62, 0},
  };
  for (call_case& c : cases) {
    for (int round = 0; round < 2; ++round) {  // the same call again sees the same registers
      uint64_t planted[kSlots], seen[kSlots];
      for (int i = 0; i < kSlots; ++i) {
        planted[i] = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(i + 1 + 100 * round);
        seen[i] = ~planted[i];
      }
      c.found = -1;
      p_probe_callee_saved(run_case, &c, planted, seen);
      EXPECT_EQ(c.found, c.expected) << c.name;
      for (int i = 0; i < kSlots; ++i) {
        char got[40];
        std::snprintf(got, sizeof got, "%016llx", static_cast<unsigned long long>(seen[i]));
        EXPECT_EQ(seen[i], planted[i]) << c.name << ": " << slot_name(i) << " came back as " << got;
      }
    }
  }
  p_set_regex(0);
}

// Unwind codes of the Win64 unwind data (UNWIND_INFO).
enum : uint8_t {
  kPushNonvol = 0, kAllocLarge = 1, kAllocSmall = 2, kSetFrame = 3, kSaveNonvol = 4,
  kSaveNonvolFar = 5, kSaveXmm128 = 8, kSaveXmm128Far = 9,
};

int code_slots(uint8_t op, uint8_t info) {
  switch (op) {
    case kAllocLarge: return info == 0 ? 2 : 3;
    case kSaveNonvol: case kSaveXmm128: return 2;
    case kSaveNonvolFar: case kSaveXmm128Far: return 3;
    default: return 1;
  }
}

// The unwinder finds a register saved by a mov at the frame register (less its offset) plus the
// recorded offset; the compiler records the offset from the stack pointer at the prologue's end.
// They agree unless the prologue still pushes or allocates after it has set the frame register.
bool saves_read_from_elsewhere(const uint8_t* unwind) {
  const int frame_register = unwind[3] & 0x0F;
  if (frame_register == 0) return false;
  const int count = unwind[2];
  const uint8_t* codes = unwind + 4;
  int frame_set_at = -1;
  for (int i = 0; i < count; i += code_slots(codes[2 * i + 1] & 0x0F, codes[2 * i + 1] >> 4))
    if ((codes[2 * i + 1] & 0x0F) == kSetFrame) frame_set_at = codes[2 * i];
  bool grows_after = false, saves_by_mov = false;
  for (int i = 0; i < count; i += code_slots(codes[2 * i + 1] & 0x0F, codes[2 * i + 1] >> 4)) {
    const uint8_t op = codes[2 * i + 1] & 0x0F;
    if ((op == kPushNonvol || op == kAllocLarge || op == kAllocSmall) && codes[2 * i] > frame_set_at)
      grows_after = true;
    if (op == kSaveNonvol || op == kSaveNonvolFar || op == kSaveXmm128 || op == kSaveXmm128Far)
      saves_by_mov = true;
  }
  return grows_after && saves_by_mov;
}

// Fails for every function of the image (a module mapped at `base`) whose unwind data reads a
// saved register from elsewhere.
void expect_saves_read_where_written(const uint8_t* base, const char* module) {
  SCOPED_TRACE(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
  ASSERT_TRUE(dos->e_magic == IMAGE_DOS_SIGNATURE && nt->Signature == IMAGE_NT_SIGNATURE &&
              nt->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC)
      << "not a 64-bit PE image";
  const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXCEPTION];
  const auto* functions = reinterpret_cast<const RUNTIME_FUNCTION*>(base + directory.VirtualAddress);
  const size_t count = directory.Size / sizeof(RUNTIME_FUNCTION);
  ASSERT_GT(count, 1000u);  // the runtime, the C++ library and the test framework or the game
  for (size_t i = 0; i < count; ++i) {
    if (functions[i].UnwindData & 1) continue;  // an entry that points at another entry
    EXPECT_FALSE(saves_read_from_elsewhere(base + functions[i].UnwindData))
        << "function at rva 0x" << std::hex << functions[i].BeginAddress;
  }
}

TEST(CalleeSavedRegisters, UnwindDataReadsSavedRegistersWhereThePrologueWroteThem) {
  expect_saves_read_where_written(reinterpret_cast<const uint8_t*>(GetModuleHandleA(nullptr)), "this program");
  // The game mapped as an image, not run: its sections lie at their addresses.
  HMODULE game = LoadLibraryExA(ZELMORA_GAME_EXE, nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(game, nullptr) << "cannot map " << ZELMORA_GAME_EXE;
  // The handle of a module mapped as a resource carries flags in its low bits.
  const auto* base = reinterpret_cast<const uint8_t*>(reinterpret_cast<uintptr_t>(game) & ~uintptr_t{3});
  expect_saves_read_where_written(base, ZELMORA_GAME_EXE);
  FreeLibrary(game);
}

}  // namespace
