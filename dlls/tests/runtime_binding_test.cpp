// runtime_binding_test: the stand-ins bound and called the way the game does it, through the
// runtime's DLL layer: load by file name, bind every row of the binding table under its
// lower-cased alias, then call with 32-bit arguments through p_call_proc.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <cstring>
#include <map>
#include <string>

#include "binding_table.h"
#include "core/address32.h"
#include "core/dll_call.h"
#include "core/errors.h"
#include "core/values.h"
#include "stand_in_dll.h"

namespace zelmora_dlls_test {
namespace {

using zelmora_dlls::dll_bindings;

std::string lower(std::string s) {
  // The char is cast to unsigned char first because passing tolower a negative char is undefined.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A text in a block the runtime may keep in a 32-bit cell.
int32_t low_text(const std::string& s) {
  // Copies the text with its terminating zero into low memory and returns its 32-bit address;
  // nothing in this file frees it.
  char* block = static_cast<char*>(p_low_alloc(s.size() + 1));
  std::memcpy(block, s.c_str(), s.size() + 1);
  return p_addr32(block);
}

int32_t call(const char* key, std::initializer_list<int32_t> args = {}) {
  // Looks the function up by its lower-cased key and passes the argument count and a pointer to
  // the first 32-bit argument.
  return p_call_proc(p_find_import(key), static_cast<int>(args.size()), args.begin());
}

class RuntimeBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    // The mouser script is written and named in the environment before mouser.dll loads; its steps
    // press RETURN, turn the wheel by 120, wait, and hold the middle button.
    script_ = write_temp_file("runtime_script.txt", "press RETURN\nwheel 120\nwait 1\ndown MBUTTON\n");
    set_env("ZELMORA_MOUSER_SCRIPT", script_.c_str());
    // This is read once and its result thrown away, so that the check after binding sees only
    // errors from this loading and binding.
    p_last_error_kind();
    // As the game's start-up does it: load the DLLs, then bind in table order.
    for (const char* dll : {"ProSpeed.dll", "mouser.dll", "user32.dll", "kernel32.dll"}) {
      modules_[dll] = p_load_library(p_string(dll));
      ASSERT_NE(0u, modules_[dll]) << dll;
    }
    for (const auto& row : dll_bindings) {
      // Each row is bound by its export name and stored under its alias, in table order.
      const uintptr_t address = p_import_function(modules_[row.dll], p_string(row.export_name), p_string(row.alias));
      EXPECT_NE(0u, address) << row.export_name;
    }
    EXPECT_EQ(P_ERROR_KIND_NONE, p_last_error_kind());
  }
  void TearDown() override {
    for (const char* dll : {"ProSpeed.dll", "mouser.dll"}) p_free_library(modules_[dll]);
    set_env("ZELMORA_MOUSER_SCRIPT", nullptr);
    DeleteFileA(script_.c_str());
  }

  std::map<std::string, uintptr_t> modules_;
  std::string script_;
};

TEST_F(RuntimeBinding, EveryRowIsFoundUnderItsLowerCasedKey) {
  for (const auto& row : dll_bindings) {
    // The key is the alias, or the export name when the alias is empty, lower-cased either way.
    const std::string key = lower(row.alias[0] != '\0' ? row.alias : row.export_name);
    EXPECT_NE(0u, p_find_import(key.c_str())) << key;
  }
  // The X twin's alias holds the Y function.
  EXPECT_EQ(p_find_import("getmouserotateyoneoneaddr"), p_find_import("getmouserotatexoneoneaddr"));
}

TEST_F(RuntimeBinding, KeyArrayWheelAndButtonAsTheMainLoopReadsThem) {
  const int32_t cell = call("getallkeysaddr");
  ASSERT_GT(cell, 0);
  const auto* keys = static_cast<const int32_t*>(p_addr_from32(cell));
  // Index 13 is the Windows virtual-key code for RETURN, which is still up before the script has
  // run.
  EXPECT_EQ(0, keys[13]);
  // Each getwheel call moves the script on: after the first, RETURN is held and the wheel reads
  // 120; after the second, RETURN is up, the wheel reads 0 and button 3 is down.
  EXPECT_EQ(120, call("getwheel"));  // step 1
  EXPECT_GT(keys[13], 0);
  EXPECT_EQ(0, call("getbutton", {3}));
  EXPECT_EQ(0, call("getwheel"));  // step 2
  EXPECT_EQ(0, keys[13]);
  EXPECT_NE(0, call("getbutton", {3}));
}

TEST_F(RuntimeBinding, SoundsAndPicturesAsTheGameCallsThem) {
  call("dsoundinit", {0});
  std::string wav = "RIFF....WAVEfmt ";
  // A 16-byte PCM format: 1 channel, 0x5622 = 22050 Hz, 0xAC44 = 44100 bytes a second, 2-byte
  // blocks and 16 bits; the RIFF size field above is four dots, not a count.
  const unsigned char fmt[20] = {16, 0, 0, 0, 1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0};
  wav.append(reinterpret_cast<const char*>(fmt), sizeof fmt);
  // Eight data bytes, which make four 16-bit samples.
  wav += std::string("data\x08\0\0\0", 8) + std::string(8, '\x10');
  const std::string path = write_temp_file("runtime.wav", wav);
  const int32_t sound = call("dsoundload", {low_text(path)});
  EXPECT_NE(0, sound);
  EXPECT_EQ(1, call("dsoundsetglobalvolume", {0}));
  EXPECT_EQ(1, call("dsoundplay", {sound, 0}));
  EXPECT_EQ(1, call("dsoundunload", {sound}));
  EXPECT_EQ(1, call("dsounddeinit"));
  DeleteFileA(path.c_str());

  // A 1 x 1 RGB PNG, made byte by byte.
  const unsigned char png[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
      0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xc9,
      0xfe, 0x92, 0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  const std::string picture = write_temp_file("runtime.png", std::string(reinterpret_cast<const char*>(png), sizeof png));
  // The cells start at zero, so the checks below see only what ImportPng wrote.
  auto* cells = static_cast<int32_t*>(p_low_calloc(3 * sizeof(int32_t)));
  const int32_t pixels = call("importpng", {low_text(picture), p_addr32(&cells[0]), p_addr32(&cells[1]), p_addr32(&cells[2])});
  ASSERT_GT(pixels, 0);
  EXPECT_EQ(1, cells[0]);
  EXPECT_EQ(1, cells[1]);
  // 1 x 1 pixel at 3 bytes: an RGB picture without alpha is not widened.
  EXPECT_EQ(3, cells[2]);
  const auto* rgb = static_cast<const unsigned char*>(p_addr_from32(pixels));
  EXPECT_EQ(255, rgb[0]);
  EXPECT_EQ(0, rgb[1]);
  EXPECT_EQ(0, rgb[2]);
  p_low_free(cells);
  DeleteFileA(picture.c_str());
}

}  // namespace
}  // namespace zelmora_dlls_test
