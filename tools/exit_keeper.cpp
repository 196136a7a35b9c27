// exit_keeper: starts a Windows program and writes its exit code to a file before it ends itself.
// tools/wine-run starts every program of a build through it: Wine kills a process whose Unix
// side takes over a second to exit once its Windows side has ended (as on a busy machine), and
// the shell then sees "killed" instead of the program's exit code; the file still holds it.
//   exit_keeper.exe CODE_FILE PROGRAM [ARGUMENTS...]
// The program's command line is the rest of this one as given, and it inherits the standard
// handles. Exit code: the program's, or 127 when it cannot be started.
//   exit_keeper.exe --watch IMAGE CODE_FILE
// Keeps the exit code of a program started some other way (straight under wine64, where the
// shell sees a crash of its Unix side as a signal): waits up to two minutes for a process of
// that image name (say zelmora.exe) to run, opens it, writes "watching" to its standard output,
// and once the process has ended "ended CODE" and the file. Exit code: 0, or 127 when no such
// process came.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>

namespace {

// The command line's argument at the front (quotes removed), and what follows it.
const wchar_t* next_argument(const wchar_t* line, std::wstring* argument) {
  while (*line == L' ' || *line == L'\t') ++line;
  bool quoted = false;
  for (; *line && (quoted || (*line != L' ' && *line != L'\t')); ++line) {
    if (*line == L'"') quoted = !quoted;
    else if (argument) argument->push_back(*line);
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return line;
}

void write_code(const std::wstring& code_file, DWORD code) {
  HANDLE file = CreateFileW(code_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%lu\n", code);
  DWORD written = 0;
  WriteFile(file, text, static_cast<DWORD>(length), &written, nullptr);
  CloseHandle(file);
}

// A running process of that image name, opened to wait for it and read its exit code; null
// when there is none.
HANDLE open_running(const std::wstring& image) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return nullptr;
  HANDLE process = nullptr;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !process; more = Process32NextW(snapshot, &entry)) {
    if (lstrcmpiW(entry.szExeFile, image.c_str()) == 0)
      process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return process;
}

int watch(const wchar_t* rest) {
  std::wstring image, code_file;
  next_argument(next_argument(rest, &image), &code_file);
  if (image.empty() || code_file.empty()) {
    std::fputs("usage: exit_keeper.exe --watch IMAGE CODE_FILE\n", stderr);
    return 2;
  }
  HANDLE process = nullptr;
  for (int tries = 0; tries < 6000 && !(process = open_running(image)); ++tries) Sleep(20);
  if (!process) {
    std::fprintf(stderr, "exit_keeper: no %ls ran\n", image.c_str());
    return 127;
  }
  std::puts("watching");
  std::fflush(stdout);
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  std::printf("ended %lu\n", code);
  std::fflush(stdout);
  write_code(code_file, code);
  return 0;
}

}  // namespace

int main() {
  std::wstring code_file;
  const wchar_t* rest = next_argument(GetCommandLineW(), nullptr);
  const wchar_t* after = next_argument(rest, &code_file);
  if (code_file == L"--watch") return watch(after);
  rest = after;
  std::wstring command = rest;
  if (code_file.empty() || command.empty()) {
    std::fputs("usage: exit_keeper.exe CODE_FILE PROGRAM [ARGUMENTS...]\n", stderr);
    return 2;
  }

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process = {};
  DWORD code = 127;
  if (CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    std::fprintf(stderr, "exit_keeper: cannot start %ls (error %lu)\n", command.c_str(), GetLastError());
  }

  write_code(code_file, code);
  std::fflush(nullptr);
  ExitProcess(code);
}
