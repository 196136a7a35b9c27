// exit_keeper: starts a Windows program and writes its exit code to a file before it ends itself.
// tools/wine-run starts every program of a build through it: Wine kills a process whose Unix
// side takes over a second to exit once its Windows side has ended (as on a busy machine), and
// the shell then sees "killed" instead of the program's exit code; the file still holds it.
//   exit_keeper.exe CODE_FILE PROGRAM [ARGUMENTS...]
// The program's command line is the rest of this one as given, and it inherits the standard
// handles. Exit code: the program's, or 127 when it cannot be started.
#include <windows.h>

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

}  // namespace

int main() {
  std::wstring code_file;
  const wchar_t* rest = next_argument(GetCommandLineW(), nullptr);
  rest = next_argument(rest, &code_file);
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

  HANDLE file = CreateFileW(code_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%lu\n", code);
    DWORD written = 0;
    WriteFile(file, text, static_cast<DWORD>(length), &written, nullptr);
    CloseHandle(file);
  }
  std::fflush(nullptr);
  ExitProcess(code);
}
