// exports_test: every function of the binding table is exported, undecorated, by the DLL the
// game loads it from, and the table holds the rows the game binds.
#include <gtest/gtest.h>

#include <string>

#include "binding_table.h"
#include "stand_in_dll.h"

namespace zelmora_dlls_test {
namespace {

using zelmora_dlls::dll_bindings;

TEST(BindingTable, HoldsTheRowsOfEachDll) {
  int mouser = 0, prospeed = 0, system = 0;
  for (const auto& row : dll_bindings) {
    const std::string dll = row.dll;
    if (dll == "mouser.dll") ++mouser;
    else if (dll == "ProSpeed.dll") ++prospeed;
    else ++system;
    EXPECT_GE(row.arg_count, 0) << row.export_name;
  }
  EXPECT_EQ(35, mouser);
  EXPECT_EQ(13, prospeed);
  EXPECT_EQ(4, system);
  EXPECT_EQ(52, zelmora_dlls::dll_binding_count);
}

TEST(BindingTable, LooksUpArgumentCountsByDllAndName) {
  static_assert(zelmora_dlls::binding_arg_count("mouser.dll", "GetButton") == 1, "");
  static_assert(zelmora_dlls::binding_arg_count("ProSpeed.dll", "ImportPng") == 4, "");
  static_assert(zelmora_dlls::binding_arg_count("ProSpeed.dll", "GetButton") == -1, "");
  static_assert(zelmora_dlls::binding_arg_count("kernel32.dll", "Sleep") == 1, "");
  EXPECT_EQ(-1, zelmora_dlls::binding_arg_count("mouser.dll", "GetMouseRotateXOneOneAddr"));
}

// Each row of the table, as the game binds it: load the DLL by file name, find the export.
class BindingExport : public ::testing::TestWithParam<int> {};

TEST_P(BindingExport, IsExportedByItsDll) {
  const auto& row = dll_bindings[GetParam()];
  stand_in_dll dll(row.dll);
  ASSERT_TRUE(dll.loaded()) << row.dll << " does not load";
  EXPECT_NE(nullptr, dll.find(row.export_name)) << row.dll << " lacks " << row.export_name;
}

INSTANTIATE_TEST_SUITE_P(AllRows, BindingExport, ::testing::Range(0, zelmora_dlls::dll_binding_count),
                         [](const ::testing::TestParamInfo<int>& info) {
                           const auto& row = dll_bindings[info.param];
                           std::string name = std::to_string(info.param + 1) + "_" + row.export_name;
                           return name;
                         });

// The stand-ins export the table's names and nothing else: no decorated duplicates.
TEST(BindingExport, StandInsExportOnlyTheTableNames) {
  for (const char* file : {"mouser.dll", "ProSpeed.dll"}) {
    HMODULE module = LoadLibraryExA(file, nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(nullptr, module) << file;
    const auto* base = reinterpret_cast<const unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    ASSERT_NE(0u, dir.VirtualAddress) << file;
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    int expected = 0;
    for (const auto& row : dll_bindings) {
      if (std::string(row.dll) == file && row.alias[0] == '\0') ++expected;
    }
    EXPECT_EQ(static_cast<DWORD>(expected), exports->NumberOfNames) << file;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
      const std::string name = reinterpret_cast<const char*>(base + names[i]);
      bool in_table = false;
      for (const auto& row : dll_bindings) in_table = in_table || (name == row.export_name && std::string(row.dll) == file);
      EXPECT_TRUE(in_table) << file << " exports " << name << ", which the table does not hold";
    }
    FreeLibrary(module);
  }
}

}  // namespace
}  // namespace zelmora_dlls_test
