// Tests of the registry and INI pair: roots HKEY_0..HKEY_6 in any case, the _DW_ marker, string,
// DWORD and multi-string values, the warnings 305 and 303 with their details, INI files.
// Keys live under HKEY_CURRENT_USER\Software\ZelmoraTest of the throw-away prefix and are removed.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/errors.h"
#include "core/registry.h"

namespace {

// T copies a p_string by its buffer and length, so high bytes such as 0xFC come through unchanged;
// S builds a p_string the same way from a std::string.
std::string T(const p_string& s) { return std::string(s.buffer, static_cast<size_t>(s.length)); }
p_string S(const std::string& s) { return p_string(s.data(), static_cast<int32_t>(s.size())); }

// SetUp and TearDown delete the whole Software\ZelmoraTest tree, so each test starts without this
// key and leaves none behind.
const char* const kKey = "Software\\ZelmoraTest\\Builtins";

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    p_set_errorlevel(-1);
    // The code is read and cleared here, so a warning left by an earlier test cannot show up in
    // this one's checks.
    p_last_error_code();
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\ZelmoraTest");
  }
  void TearDown() override {
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\ZelmoraTest");
  }
};

TEST_F(Registry, Roots) {
  // Each row maps a root text to the handle p_registry_root must give, or nullptr where it names
  // no root. The "_DW_" marker is taken out wherever it stands, so "HKEY_1_DW_" still gives
  // HKEY_CURRENT_USER, and bytes after the digit are ignored.
  struct { const char* text; HKEY root; } cases[] = {
      {"HKEY_0", HKEY_CLASSES_ROOT},     {"HKEY_1", HKEY_CURRENT_USER},
      {"hkey_1", HKEY_CURRENT_USER},     {"HKEY_2", HKEY_LOCAL_MACHINE},
      {"HKEY_3", HKEY_USERS},            {"HKEY_4", HKEY_PERFORMANCE_DATA},
      {"HKEY_5", HKEY_CURRENT_CONFIG},   {"HKEY_6", HKEY_DYN_DATA},
      {"HKEY_DW_1", HKEY_CURRENT_USER},  {"hkey_DW_2", HKEY_LOCAL_MACHINE},
      {"HKEY_1_DW_", HKEY_CURRENT_USER}, {"HKEY_1whatever", HKEY_CURRENT_USER},
      {"HKEY_DW_DW_3", nullptr},         // one pass, no overlaps: "HKEY_DW_3" is left
      {"hkey_dw_2", nullptr},            // a marker in lower case is not replaced
      {"HKEY_dw_1", nullptr},            {"HKEY_Dw_1", nullptr},
      {"HKEY_7", nullptr},               {"HKEY_X", nullptr},
      {"HKEY_", nullptr},                {"HKEY_CURRENT_USER", nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(p_registry_root(p_string(c.text)), c.root) << c.text;
}

TEST_F(Registry, StringValuesRoundTrip) {
  p_write_profile_string(S("HKEY_1"), S(kKey), S("numCards"), S("16"));
  EXPECT_EQ(T(p_read_profile_string(S("HKEY_1"), S(kKey), S("numCards"))), "16");
  // "hkey_1" reaches the same root as "HKEY_1", and the bytes 0xFC and 0xDF are written and read
  // back as they are.
  p_write_profile_string(S("hkey_1"), S(kKey), S("text"), S("Gr\xFC\xDF" "e"));
  EXPECT_EQ(T(p_read_profile_string(S("HKEY_1"), S(kKey), S("text"))), "Gr\xFC\xDF" "e");
  p_write_profile_string(S("HKEY_1"), S(kKey), S("empty"), S(""));
  EXPECT_EQ(T(p_read_profile_string(S("HKEY_1"), S(kKey), S("empty"))), "");
  EXPECT_EQ(p_last_error_code(), 0);
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "numCards", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // Without the marker the value is stored as REG_SZ, and the size 3 is the two digits plus the
  // NUL.
  EXPECT_EQ(size, 3u);  // the text and its NUL
  RegCloseKey(key);
}

TEST_F(Registry, DwordValues) {
  // The rows show how the text becomes a number: leading spaces and "+" are accepted, digits stop
  // at the first other byte, text with no digits gives 0, and 4294967295 is read back as -1.
  struct { const char* written; const char* read; } cases[] = {
      {"-1", "-1"}, {"0", "0"}, {"2147483647", "2147483647"}, {"  42", "42"},
      {"+7", "7"},  {"12abc", "12"}, {"abc", "0"}, {"4294967295", "-1"},
  };
  // Every row writes to the same value "n", so after the loop it holds the last row's number.
  for (const auto& c : cases) {
    p_write_profile_string(S("HKEY_DW_1"), S(kKey), S("n"), S(c.written));
    EXPECT_EQ(T(p_read_profile_string(S("HKEY_DW_1"), S(kKey), S("n"))), c.read) << c.written;
  }
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0, value = 0, size = sizeof value;
  EXPECT_EQ(RegQueryValueExA(key, "n", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  // "4294967295" is stored as the DWORD 0xFFFFFFFF, which the read above showed as "-1".
  EXPECT_EQ(value, 0xFFFFFFFFu);
  RegCloseKey(key);
  EXPECT_EQ(p_last_error_code(), 0);
}

TEST_F(Registry, MarkerInLowerCaseSelectsDwordsButNoRoot) {
  // The marker is found in any case, but only "_DW_" as written is taken out of the root text.
  p_write_profile_string(S("hkey_dw_1"), S(kKey), S("n"), S("5"));
  // The lower-case marker stays in the root text, so "hkey_dw_1" names no root and creating the
  // key fails with 305.
  EXPECT_EQ(p_last_error_code(), 305);
  EXPECT_EQ(T(p_error_detail()), "RegCreateKeyEx scheiterte f\xFCr \"Software\\ZelmoraTest\\Builtins\".");
  HKEY key;
  // The failed write created no key.
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  p_write_profile_string(S("HKEY_dw_1"), S(kKey), S("n"), S("5"));
  EXPECT_EQ(p_last_error_code(), 305);
  EXPECT_EQ(T(p_read_profile_string(S("HKEY_dW_1"), S(kKey), S("n"))), "");
  EXPECT_EQ(p_last_error_code(), 305);
  EXPECT_EQ(T(p_error_detail()), "RegOpenKeyEx scheiterte f\xFCr \"Software\\ZelmoraTest\\Builtins\".");
  // Upper-case marker, lower-case root name: a DWORD under HKEY_CURRENT_USER.
  p_write_profile_string(S("hkey_DW_1"), S(kKey), S("n"), S("-7"));
  EXPECT_EQ(p_last_error_code(), 0);
  // The root name is matched in any case, so "Hkey_DW_1" reads the DWORD written through
  // "hkey_DW_1".
  EXPECT_EQ(T(p_read_profile_string(S("Hkey_DW_1"), S(kKey), S("n"))), "-7");
  EXPECT_EQ(p_last_error_code(), 0);
}

TEST_F(Registry, OtherValueTypes) {
  HKEY key;
  // The values are written through the Windows API directly, to test reading value types that
  // p_write_profile_string does not produce.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const char multi[] = "first\0second\0";
  RegSetValueExA(key, "multi", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof multi);
  const char expand[] = "%TEMP%\\x";
  RegSetValueExA(key, "expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand), sizeof expand);
  const BYTE binary[] = {'a', 'b', 0};
  RegSetValueExA(key, "binary", 0, REG_BINARY, binary, sizeof binary);
  const std::string big(300, 'x');
  RegSetValueExA(key, "big", 0, REG_SZ, reinterpret_cast<const BYTE*>(big.c_str()), 301);
  RegCloseKey(key);
  // A multi-string reads only up to its first NUL, and the REG_EXPAND_SZ value comes back with
  // %TEMP% left unexpanded.
  EXPECT_EQ(T(p_read_profile_string(S("HKEY_1"), S(kKey), S("multi"))), "first");
  EXPECT_EQ(T(p_read_profile_string(S("HKEY_1"), S(kKey), S("expand"))), "%TEMP%\\x");
  // A binary value reads as empty without a warning, while the 301-byte string below is also empty
  // but raises 305.
  EXPECT_EQ(T(p_read_profile_string(S("HKEY_1"), S(kKey), S("binary"))), "");
  EXPECT_EQ(p_last_error_code(), 0);
  EXPECT_EQ(T(p_read_profile_string(S("HKEY_1"), S(kKey), S("big"))), "");  // larger than the buffer
  EXPECT_EQ(p_last_error_code(), 305);
}

TEST_F(Registry, MissingValueAndKeyWarn305) {
  p_write_profile_string(S("HKEY_1"), S(kKey), S("present"), S("1"));
  EXPECT_EQ(T(p_read_profile_string(S("HKEY_1"), S(kKey), S("absent"))), "");
  // A missing value gives kind 1 and code 305, and the detail names both the value and the key.
  EXPECT_EQ(p_last_error_kind(), 1);
  EXPECT_EQ(p_last_error_code(), 305);
  EXPECT_EQ(T(p_error_detail()), "\"absent\" nicht in \"Software\\ZelmoraTest\\Builtins\" gefunden.");
  EXPECT_EQ(T(p_read_profile_string(S("HKEY_1"), S("Software\\ZelmoraTest\\Nope"), S("x"))), "");
  EXPECT_EQ(p_last_error_code(), 305);
  EXPECT_EQ(T(p_error_detail()), "RegOpenKeyEx scheiterte f\xFCr \"Software\\ZelmoraTest\\Nope\".");
  // "HKEY_9" names no root, so the read fails with the same code.
  EXPECT_EQ(T(p_read_profile_string(S("HKEY_9"), S(kKey), S("present"))), "");  // no root
  EXPECT_EQ(p_last_error_code(), 305);
}

TEST_F(Registry, WritingToNoRootWarnsOnceAndWritesNothing) {
  p_write_profile_string(S("HKEY_Q"), S(kKey), S("v"), S("1"));
  EXPECT_EQ(p_last_error_code(), 305);
  EXPECT_EQ(T(p_error_detail()), "RegCreateKeyEx scheiterte f\xFCr \"Software\\ZelmoraTest\\Builtins\".");
  EXPECT_EQ(p_last_error_code(), 0);  // read-and-clear: nothing else was raised
  HKEY key;
  // The failed create left no key behind.
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
}

class Ini : public ::testing::Test {
 protected:
  void SetUp() override {
    p_set_errorlevel(-1);
    p_last_error_code();
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The file sits in the temp directory and is deleted before and after each test, so every test
    // starts with no file.
    path = std::string(temp) + "zelmora_registry_test.ini";
    DeleteFileA(path.c_str());
  }
  void TearDown() override { DeleteFileA(path.c_str()); }
  std::string path;
};

TEST_F(Ini, ValuesRoundTripAndMissingOnesAreEmpty) {
  // A first argument that is no root text is taken as an INI file path.
  p_write_profile_string(S(path), S("Game"), S("numCards"), S("24"));
  p_write_profile_string(S(path), S("Game"), S("name"), S("Zelmora"));
  EXPECT_EQ(T(p_read_profile_string(S(path), S("Game"), S("numCards"))), "24");
  // Section and key names are matched in any case.
  EXPECT_EQ(T(p_read_profile_string(S(path), S("game"), S("NAME"))), "Zelmora");
  EXPECT_EQ(T(p_read_profile_string(S(path), S("Game"), S("missing"))), "");
  EXPECT_EQ(T(p_read_profile_string(S(path), S("Other"), S("numCards"))), "");
  // A file that does not exist reads as empty, like a missing section or key.
  EXPECT_EQ(T(p_read_profile_string(S(path + ".none"), S("Game"), S("numCards"))), "");
  EXPECT_EQ(p_last_error_code(), 0);  // INI reads never warn
}

TEST_F(Ini, FailedWriteWarns303WithTheFileName) {
  // The write goes to a directory that does not exist, so it fails; the warning is 303 and its
  // detail is the file name.
  const std::string bad = "Q:\\no\\such\\dir\\x.ini";
  p_write_profile_string(S(bad), S("Game"), S("a"), S("1"));
  EXPECT_EQ(p_last_error_code(), 303);
  EXPECT_EQ(T(p_error_detail()), bad);
}

}  // namespace
