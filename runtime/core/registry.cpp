// registry: INI values through the profile functions, registry values through RegOpenKeyEx /
// RegCreateKeyEx and RegQueryValueEx / RegSetValueEx; every key opened here is closed again.
#include "core/registry.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "core/strbuiltins.h"

namespace {

constexpr DWORD kValueBuffer = 256;

bool starts_with_ignoring_case(const p_string& text, const char* prefix) {
  const int32_t n = static_cast<int32_t>(std::strlen(prefix));
  if (text.length < n) return false;
  for (int32_t i = 0; i < n; ++i)
    if (std::toupper(text.at(i)) != std::toupper(static_cast<unsigned char>(prefix[i]))) return false;
  return true;
}

bool is_registry(const p_string& where) { return starts_with_ignoring_case(where, "HKEY_"); }

// The marker in a root text, found without regard to case (and never as a pattern, whatever
// the "regex" setting says).
bool is_dword(const p_string& where) {
  const p_string upper = p_upper(where);
  return p_find_bytes(upper.buffer, "_DW_", upper.length, 4) != nullptr;
}

// A registry path in double quotes, for the warning texts.
p_string quoted(const p_string& text) {
  p_string q("\"");
  q.append(text);
  q.append_char('"');
  return q;
}

// Signed decimal text to a 32-bit value: blanks, an optional sign, digits; wraps.
DWORD decimal_to_dword(const p_string& text) {
  const char* p = text.buffer;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  uint32_t v = 0;
  while (*p >= '0' && *p <= '9') v = v * 10u + static_cast<uint32_t>(*p++ - '0');
  return negative ? 0u - v : v;
}

}  // namespace

HKEY p_registry_root(p_string text) {
  // Every "_DW_" becomes "_", byte for byte as replace-all does (plain, whatever the "regex"
  // setting says): a marker in lower case stays, and the root it hides is then no root.
  p_string cleaned;
  const char* p = text.buffer;
  const char* end = text.buffer + text.length;
  while (const char* hit = p_find_bytes(p, "_DW_", static_cast<int32_t>(end - p), 4)) {
    cleaned.append_bytes(p, static_cast<int32_t>(hit - p));
    cleaned.append_char('_');
    p = hit + 4;
  }
  cleaned.append_bytes(p, static_cast<int32_t>(end - p));
  static const HKEY kRoots[7] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER,  HKEY_LOCAL_MACHINE,
                                 HKEY_USERS,        HKEY_PERFORMANCE_DATA, HKEY_CURRENT_CONFIG,
                                 HKEY_DYN_DATA};
  for (int i = 0; i < 7; ++i) {
    char name[7];
    std::snprintf(name, sizeof name, "HKEY_%d", i);
    if (cleaned.length >= 6 && starts_with_ignoring_case(cleaned, name)) return kRoots[i];
  }
  return nullptr;
}

p_string p_read_profile_string(const p_string& where, const p_string& section, const p_string& key) {
  if (!is_registry(where)) {
    char value[kValueBuffer + 2] = {0};
    GetPrivateProfileStringA(section.buffer, key.buffer, "", value, kValueBuffer, where.buffer);
    return p_string(value);
  }
  const bool dword = is_dword(where);
  HKEY opened = nullptr;
  if (RegOpenKeyExA(p_registry_root(where), section.buffer, 0, KEY_READ, &opened) != ERROR_SUCCESS) {
    p_string detail("RegOpenKeyEx scheiterte f\xFCr ");
    detail.append(quoted(section));
    detail.append_char('.');
    p_warning(305, detail.buffer);
    return p_string();
  }
  DWORD type = 0;
  char data[kValueBuffer + 2] = {0};
  int32_t number = 0;
  DWORD size = dword ? sizeof number : kValueBuffer;
  const LONG status = RegQueryValueExA(opened, key.buffer, nullptr, &type,
                                       dword ? reinterpret_cast<BYTE*>(&number) : reinterpret_cast<BYTE*>(data),
                                       &size);
  RegCloseKey(opened);
  if (status != ERROR_SUCCESS) {
    p_string detail = quoted(key);
    detail.append_cstr(" nicht in ");
    detail.append(quoted(section));
    detail.append_cstr(" gefunden.");
    p_warning(305, detail.buffer);
    return p_string();
  }
  if (dword) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(number));
    return p_string(text);
  }
  if (size == 0) return p_string();
  if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) return p_string(data);
  return p_string();
}

void p_write_profile_string(const p_string& where, const p_string& section, const p_string& key,
                            const p_string& value) {
  if (!is_registry(where)) {
    if (!WritePrivateProfileStringA(section.buffer, key.buffer, value.buffer, where.buffer))
      p_warning(303, where.buffer);
    return;
  }
  const bool dword = is_dword(where);
  HKEY created = nullptr;
  if (RegCreateKeyExA(p_registry_root(where), section.buffer, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE, nullptr, &created, nullptr) != ERROR_SUCCESS) {
    p_string detail("RegCreateKeyEx scheiterte f\xFCr ");
    detail.append(quoted(section));
    detail.append_char('.');
    p_warning(305, detail.buffer);
    return;
  }
  if (dword) {
    const DWORD number = decimal_to_dword(value);
    RegSetValueExA(created, key.buffer, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  } else {
    RegSetValueExA(created, key.buffer, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.buffer),
                   static_cast<DWORD>(value.length) + 1);
  }
  RegCloseKey(created);
}

int p_files_start() { return 0; }

