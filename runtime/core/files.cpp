// files: the numbered file table with binary (Win32 handles) and text (C streams) reads, the
// status word, and the queries by name. Nothing here writes to a file.
#include "core/files.h"

#include <cstring>

#include "core/address32.h"
#include "core/errors.h"
#include "core/storage.h"
#include "core/sysvars.h"

int32_t p_ioresult = 0;

namespace {

constexpr int kLineLimit = 32768;  // fgets limit: at most 32,767 characters and the NUL
char line_buffer[kLineLimit + 1];

// A failure's status: the Windows code (those of 18 or less as they are, larger ones too, so
// that no failure reads as success); a failure without a code gives ERROR_GEN_FAILURE.
int32_t failure_code(DWORD error) { return error != 0 ? static_cast<int32_t>(error) : ERROR_GEN_FAILURE; }

bool valid_number(int32_t n) {
  if (n >= 1 && n <= 99) return true;
  p_error(210, nullptr);
  return false;
}

// Bytes left between the file pointer and the end of the file; -1 when unknown.
int64_t bytes_left(HANDLE h) {
  LARGE_INTEGER size, zero, position;
  zero.QuadPart = 0;
  if (!GetFileSizeEx(h, &size) || !SetFilePointerEx(h, zero, &position, FILE_CURRENT)) return -1;
  return size.QuadPart > position.QuadPart ? size.QuadPart - position.QuadPart : 0;
}

// Cuts count so that offset + count stays inside the destination block. Returns the count to
// read; *cut is set when the cut keeps bytes that the file still holds from being read.
int32_t fit_to_block(const void* area, int32_t offset, int32_t count, int64_t file_bytes, bool* cut) {
  *cut = false;
  const int64_t room = p_destination_room(area);
  if (room < 0) return count;  // a block the runtime does not know: the caller answers for it
  const int64_t space = offset < 0 || offset > room ? 0 : room - offset;
  if (count <= space) return count;
  *cut = file_bytes < 0 || file_bytes > space;
  return static_cast<int32_t>(space);
}

void mark_closed(p_file& f) { f.state = f.name.length ? '*' : 0; }

}  // namespace

p_file* p_file_table() {
  static p_file table[P_FILE_SLOTS] = {};
  return table;
}

int64_t p_destination_room(const void* area) { return p_area_room(area); }

void p_file_state_reset() {
  p_sysvars.filemode = 2;
  p_ioresult = 0;
}

void p_file_state_close() {}

// --- numbered binary files -------------------------------------------------------------------

void p_assign_file(int32_t n, const p_string& name) {
  if (!valid_number(n)) return;
  p_file& f = p_file_table()[n];
  f.name.assign(name);
  f.state = name.length ? '*' : 0;
}

void p_open_file(int32_t n) {
  if (!valid_number(n)) return;
  p_file& f = p_file_table()[n];
  p_ioresult = 0;
  SetLastError(0);
  DWORD access = GENERIC_READ | GENERIC_WRITE;
  if (p_sysvars.filemode == 0) access = GENERIC_READ;
  if (p_sysvars.filemode == 1) access = GENERIC_WRITE;
  HANDLE h = CreateFileA(f.name.buffer, access, 0, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    p_ioresult = failure_code(GetLastError());
    f.handle = 0;
    return;
  }
  f.handle = h;
  f.state = 'O';
}

void p_close_file(int32_t n) {
  if (!valid_number(n)) return;
  p_file& f = p_file_table()[n];
  if (f.handle) {
    CloseHandle(f.handle);
    f.handle = 0;
  } else if (f.stream) {
    p_close_text(n);
  }
  mark_closed(f);
}

int32_t p_block_read(int32_t n, void* area, int32_t offset, int32_t count) {
  if (!valid_number(n)) return -1;
  p_file& f = p_file_table()[n];
  if (!f.handle) {
    p_ioresult = 103;
    return -1;
  }
  if (count < 1) return 0;
  p_ioresult = 0;
  bool cut = false;
  count = fit_to_block(area, offset, count, bytes_left(f.handle), &cut);
  DWORD read = 0;
  if (count > 0) {
    SetLastError(0);
    if (!ReadFile(f.handle, static_cast<char*>(area) + offset, static_cast<DWORD>(count), &read, nullptr)) {
      p_ioresult = failure_code(GetLastError());
      return static_cast<int32_t>(read);
    }
  }
  if (cut) p_ioresult = ERROR_INSUFFICIENT_BUFFER;
  return static_cast<int32_t>(read);
}

int32_t p_read_long(int32_t n) {
  if (!valid_number(n)) return 0;
  p_file& f = p_file_table()[n];
  if (!f.handle) {
    p_ioresult = 103;
    return 0;
  }
  p_ioresult = 0;
  int32_t value = 0;
  DWORD read = 0;
  SetLastError(0);
  if (!ReadFile(f.handle, &value, sizeof value, &read, nullptr)) p_ioresult = failure_code(GetLastError());
  return value;
}

p_string p_read_string(int32_t n, int32_t count) {
  if (!valid_number(n)) return p_string("0");
  p_file& f = p_file_table()[n];
  if (!f.handle) {
    p_ioresult = 103;
    return p_string("0");
  }
  p_ioresult = 0;
  if (count < 0) count = 0;
  // The count usually comes from the file itself: never more than the file still holds, so a
  // damaged count neither overflows the buffer size nor asks for gigabytes.
  const int64_t left = bytes_left(f.handle);
  if (left >= 0 && count > left) count = static_cast<int32_t>(left);
  char* block = static_cast<char*>(p_low_alloc_or_abort(static_cast<size_t>(count) + 2));
  DWORD read = 0;
  if (count > 0) {
    SetLastError(0);
    if (!ReadFile(f.handle, block, static_cast<DWORD>(count), &read, nullptr))
      p_ioresult = failure_code(GetLastError());
  }
  block[read] = 0;
  block[read + 1] = 0;
  p_string result;
  result.adopt(block, static_cast<int32_t>(read));
  return result;
}

// --- numbered text files ---------------------------------------------------------------------

void p_open_text(int32_t n) {
  if (!valid_number(n)) return;
  p_file& f = p_file_table()[n];
  p_ioresult = 0;
  if (f.name.length == 0) {
    p_ioresult = 102;
    return;
  }
  f.stream = std::fopen(f.name.buffer, "rt");
  if (!f.stream || std::ferror(f.stream)) {
    p_ioresult = 2;
    return;
  }
  f.text_open = 1;
  f.state = 'R';
}

void p_close_text(int32_t n) {
  if (!valid_number(n)) return;
  p_file& f = p_file_table()[n];
  p_ioresult = 0;
  f.text_open = 0;
  if (f.stream) {
    std::fclose(f.stream);
    f.stream = nullptr;
  } else if (f.handle) {
    p_close_file(n);
  }
  mark_closed(f);
}

void p_read_line(int32_t n, p_string& line) {
  if (!valid_number(n)) return;
  p_file& f = p_file_table()[n];
  line.assign_cstr("");
  p_ioresult = 0;
  if (!f.stream || std::ferror(f.stream)) {
    p_ioresult = 104;
    return;
  }
  if (std::feof(f.stream)) return;
  line_buffer[0] = 0;
  if (!std::fgets(line_buffer, kLineLimit, f.stream)) line_buffer[0] = 0;
  if (std::ferror(f.stream)) {
    p_ioresult = 104;
    return;
  }
  size_t length = std::strlen(line_buffer);
  if (length > 0 && line_buffer[length - 1] == '\n') line_buffer[--length] = 0;
  line.assign_cstr(line_buffer);
  // Look one character ahead, so that the end is known as soon as the last line is read.
  const int c = std::fgetc(f.stream);
  if (!std::feof(f.stream) && !std::ferror(f.stream)) std::ungetc(c, f.stream);
}

int32_t p_text_eof(int32_t n) {
  if (!valid_number(n)) return 1;
  p_file& f = p_file_table()[n];
  p_ioresult = 0;
  if (!f.stream || std::ferror(f.stream)) {
    p_ioresult = 104;
    return 1;
  }
  if (f.text_open) return std::feof(f.stream) ? 1 : 0;
  return 1;
}

// --- by name ---------------------------------------------------------------------------------

int32_t p_read_named_file(const p_string& name, void* area, int32_t offset, int32_t count) {
  if (count < 1) return 0;
  HANDLE h = CreateFileA(name.buffer, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    p_error(300, name.buffer);
    return 0;
  }
  bool cut = false;
  count = fit_to_block(area, offset, count, bytes_left(h), &cut);
  if (cut) p_error(276, name.buffer);
  DWORD read = 0;
  if (count > 0 && !ReadFile(h, static_cast<char*>(area) + offset, static_cast<DWORD>(count), &read, nullptr))
    p_error(300, name.buffer);
  CloseHandle(h);
  return static_cast<int32_t>(read);
}

int32_t p_file_size(const p_string& name) {
  p_ioresult = 0;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(name.buffer, &found);
  if (search == INVALID_HANDLE_VALUE) {
    p_ioresult = 103;
    p_warning(209, name.buffer);
    return -1;
  }
  FindClose(search);
  if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    p_ioresult = 103;
    p_warning(209, name.buffer);
    return -2;
  }
  return static_cast<int32_t>(found.nFileSizeLow);
}

int32_t p_file_exists(const p_string& name) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(name.buffer, &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  FindClose(search);
  return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
}

void p_chdir(const p_string& path) {
  p_ioresult = 0;
  SetLastError(0);
  if (!SetCurrentDirectoryA(path.buffer)) p_ioresult = failure_code(GetLastError());
}
