// exports_test: every function of the binding table is exported, undecorated, by the DLL the
// game loads it from, and the table holds the rows the game binds.
#include <gtest/gtest.h>

#include <string>

#include "binding_table.h"
#include "stand_in_dll.h"

namespace zelmora_dlls_test {
namespace {

using zelmora_dlls::dll_bindings;

// Any DLL other than the two named ones counts as system. The counts 35 + 13 + 4 must add up to
// dll_binding_count, 52.
TEST(BindingTable, HoldsTheRowsOfEachDll) {
  int mouser = 0, prospeed = 0, system = 0;
  for (const auto& row : dll_bindings) {
    const std::string dll = row.dll;
    if (dll == "mouser.dll") ++mouser;
    else if (dll == "ProSpeed.dll") ++prospeed;
    else ++system;
    // No row may carry a negative count, the value binding_arg_count returns for a pair it does
    // not hold.
    EXPECT_GE(row.arg_count, 0) << row.export_name;
  }
  EXPECT_EQ(35, mouser);
  EXPECT_EQ(13, prospeed);
  EXPECT_EQ(4, system);
  EXPECT_EQ(52, zelmora_dlls::dll_binding_count);
}

TEST(BindingTable, LooksUpArgumentCountsByDllAndName) {
  // static_assert requires the lookup to be evaluated at compile time. An export asked of the
  // wrong DLL gives -1.
  static_assert(zelmora_dlls::binding_arg_count("mouser.dll", "GetButton") == 1, "");
  static_assert(zelmora_dlls::binding_arg_count("ProSpeed.dll", "ImportPng") == 4, "");
  static_assert(zelmora_dlls::binding_arg_count("ProSpeed.dll", "GetButton") == -1, "");
  static_assert(zelmora_dlls::binding_arg_count("kernel32.dll", "Sleep") == 1, "");
  // This name appears only as row 14's alias, and the lookup matches export names, so it gives -1.
  EXPECT_EQ(-1, zelmora_dlls::binding_arg_count("mouser.dll", "GetMouseRotateXOneOneAddr"));
}

// The rows in the game's binding order. The order matters: the first row of a DLL that fails to
// load names that DLL's error ("GetButton" for a missing mouser.dll), and row 14 binds the export of
// row 15 under its X twin's alias.
struct expected_row {
  const char* dll;
  const char* export_name;
  // Empty when the row binds under its own export name. A non-empty alias binds an export that
  // another row already names.
  const char* alias;
  int arg_count;
};
constexpr const char* kMouser = "mouser.dll";
constexpr const char* kProSpeed = "ProSpeed.dll";
// 52 rows: 35 for mouser.dll, 13 for ProSpeed.dll and 4 for system DLLs, matching the counts of
// the first test.
const expected_row kGameOrder[] = {
    {kMouser, "GetButton", "", 1},
    {kMouser, "GetButtonAddr", "", 1},
    {kMouser, "GetWheel", "", 0},
    {kMouser, "GetMouseX", "", 0},
    {kMouser, "GetMouseY", "", 0},
    {kMouser, "GetMouseXAddr", "", 0},
    {kMouser, "GetMouseYAddr", "", 0},
    {kMouser, "GetAllButtons", "", 0},
    {kMouser, "GetAllButtonsAddr", "", 0},
    {kMouser, "GetKey", "", 1},
    {kMouser, "GetKeyOnce", "", 1},
    {kMouser, "SetDebugListBox", "", 1},
    {kMouser, "GetAllKeysAddr", "", 0},
    {kMouser, "GetMouseRotateYOneOneAddr", "GetMouseRotateXOneOneAddr", 0},
    {kMouser, "GetMouseRotateYOneOneAddr", "", 0},
    {kMouser, "GetMouseRotateXZeroOneAddr", "", 0},
    {kMouser, "GetMouseRotateYZeroOneAddr", "", 0},
    {kMouser, "GetMouseRotateXDegAddr", "", 0},
    {kMouser, "GetMouseRotateYDegAddr", "", 0},
    {kMouser, "GetMouseRotateXRadAddr", "", 0},
    {kMouser, "GetMouseRotateYRadAddr", "", 0},
    {kMouser, "GetMouseRotateXOneOne", "", 0},
    {kMouser, "GetMouseRotateYOneOne", "", 0},
    {kMouser, "GetMouseRotateXZeroOne", "", 0},
    {kMouser, "GetMouseRotateYZeroOne", "", 0},
    {kMouser, "GetMouseRotateXDeg", "", 0},
    {kMouser, "GetMouseRotateYDeg", "", 0},
    {kMouser, "GetMouseRotateXRad", "", 0},
    {kMouser, "GetMouseRotateYRad", "", 0},
    {kMouser, "GetMouseRotateXSpeed", "", 0},
    {kMouser, "GetMouseRotateYSpeed", "", 0},
    {kMouser, "SetMouseRotateXSpeed", "", 1},
    {kMouser, "SetMouseRotateYSpeed", "", 1},
    {kMouser, "SetMouseRotateXLimit", "", 1},
    {kMouser, "SetMouseRotateYLimit", "", 1},
    {kProSpeed, "DSoundInit", "", 1},
    {kProSpeed, "DSoundDeInit", "", 0},
    {kProSpeed, "DSoundLoad", "", 1},
    {kProSpeed, "DSoundPlay", "", 2},
    {kProSpeed, "DSoundStop", "", 1},
    {kProSpeed, "DSoundUnLoad", "", 1},
    {kProSpeed, "DSoundGetNextBuffer", "", 1},
    {kProSpeed, "DSoundSetGlobalVolume", "", 1},
    {kProSpeed, "DSoundSetVolume", "", 2},
    {kProSpeed, "DSoundSetGlobalPan", "", 1},
    {kProSpeed, "DSoundSetPan", "", 2},
    {kProSpeed, "DSoundGetInterfaces", "", 0},
    {kProSpeed, "ImportPng", "", 4},
    {"user32.dll", "SetCursorPos", "", 2},
    {"kernel32.dll", "QueryPerformanceCounter", "", 1},
    {"kernel32.dll", "QueryPerformanceFrequency", "", 1},
    {"kernel32.dll", "Sleep", "SleepW", 1},
};

TEST(BindingTable, RowsAreInTheGamesBindingOrder) {
  // ASSERT stops the test before the loop could index past the end of kGameOrder.
  ASSERT_EQ(static_cast<int>(sizeof kGameOrder / sizeof kGameOrder[0]), zelmora_dlls::dll_binding_count);
  for (int i = 0; i < zelmora_dlls::dll_binding_count; ++i) {
    const auto& row = dll_bindings[i];
    const expected_row& want = kGameOrder[i];
    // Failure messages use 1-based row numbers, the same numbering as the comment above
    // expected_row.
    EXPECT_STREQ(want.dll, row.dll) << "row " << i + 1;
    EXPECT_STREQ(want.export_name, row.export_name) << "row " << i + 1;
    EXPECT_STREQ(want.alias, row.alias) << "row " << i + 1;
    EXPECT_EQ(want.arg_count, row.arg_count) << "row " << i + 1 << " " << row.export_name;
  }
}

// Each row of the table, as the game binds it: load the DLL by file name, find the export.
class BindingExport : public ::testing::TestWithParam<int> {};

// One test instance per table row. The DLL is loaded by its bare file name, as the game loads it.
TEST_P(BindingExport, IsExportedByItsDll) {
  const auto& row = dll_bindings[GetParam()];
  stand_in_dll dll(row.dll);
  ASSERT_TRUE(dll.loaded()) << row.dll << " does not load";
  EXPECT_NE(nullptr, dll.find(row.export_name)) << row.dll << " lacks " << row.export_name;
}

// Each test is named by row number plus export name. Rows 14 and 15 share an export name, so only
// the number keeps "14_GetMouseRotateYOneOneAddr" and "15_GetMouseRotateYOneOneAddr" apart.
INSTANTIATE_TEST_SUITE_P(AllRows, BindingExport, ::testing::Range(0, zelmora_dlls::dll_binding_count),
                         [](const ::testing::TestParamInfo<int>& info) {
                           const auto& row = dll_bindings[info.param];
                           std::string name = std::to_string(info.param + 1) + "_" + row.export_name;
                           return name;
                         });

// The stand-ins export the table's names and nothing else: no decorated duplicates.
TEST(BindingExport, StandInsExportOnlyTheTableNames) {
  for (const char* file : {"mouser.dll", "ProSpeed.dll"}) {
    // The image is mapped without running its DllMain or resolving its imports, which is enough to
    // read its export directory.
    HMODULE module = LoadLibraryExA(file, nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(nullptr, module) << file;
    const auto* base = reinterpret_cast<const unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // e_lfanew locates the NT headers. Their export entry gives the relative address of the export
    // directory. Every address is the module base plus a relative address.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    ASSERT_NE(0u, dir.VirtualAddress) << file;
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    int expected = 0;
    for (const auto& row : dll_bindings) {
      // Aliased rows do not add an export name, so mouser.dll expects 34 names (35 rows minus row
      // 14) and ProSpeed.dll expects 13.
      if (std::string(row.dll) == file && row.alias[0] == '\0') ++expected;
    }
    EXPECT_EQ(static_cast<DWORD>(expected), exports->NumberOfNames) << file;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
      const std::string name = reinterpret_cast<const char*>(base + names[i]);
      bool in_table = false;
      // Each exported name must be some row's export name for this same file, so a decorated or
      // extra name fails here.
      for (const auto& row : dll_bindings) in_table = in_table || (name == row.export_name && std::string(row.dll) == file);
      EXPECT_TRUE(in_table) << file << " exports " << name << ", which the table does not hold";
    }
    FreeLibrary(module);
  }
}

}  // namespace
}  // namespace zelmora_dlls_test
