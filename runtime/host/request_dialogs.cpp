// request_dialogs: the GUI thread's work for the modal dialogs of the request protocol: the
// file dialog with its filter, the folder browser, the colour chooser and the template dialogs.
#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "host/host_state.h"
#include "host/program_dialogs.h"
#include "host/request_work.h"

namespace {

// The file dialog's record without the later fields (76 bytes on 32-bit Windows): the classic
// dialog.
constexpr DWORD P_OPENFILENAME_SIZE =
    offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(OPENFILENAMEA::lpTemplateName);
#if defined(__i386__)
// The size counts the fields up to lpTemplateName, leaving out pvReserved, dwReserved and FlagsEx.
// The checks are made only for the 32-bit x86 layout.
static_assert(P_OPENFILENAME_SIZE == 76, "the file dialog's record is 76 bytes");
static_assert(sizeof(CHOOSECOLORA) == 36, "the colour dialog's record is 36 bytes");
#endif

// At BFFM_INITIALIZED the current directory is preselected; TRUE tells the dialog that the lparam
// is a path string.
int CALLBACK browse_folder_callback(HWND dialog, UINT event, LPARAM, LPARAM) {
  if (event == BFFM_INITIALIZED) {
    char buffer[296] = {};
    GetCurrentDirectoryA(284, buffer);
    SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(buffer));
  }
  return 0;
}

char* copy_text(const char* text) {
  size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::calloc(n + 1, 1));
  std::memcpy(copy, text, n);
  return copy;
}

}  // namespace

// With '|' the text is a ready filter whose bars become NULs, and the zeroed 2 * length + 32
// buffer supplies the closing double NUL. Otherwise one pattern is built from the last extension
// of the text (open) or of the file buffer (save). Example: opening with "pic.bmp" gives "*.bmp",
// NUL, "*.bmp", NUL, NUL.
p_file_filter p_build_file_filter(const char* filter_text, char* file_buffer, bool save) {
  const char* text = filter_text ? filter_text : "";
  size_t length = std::strlen(text);
  p_file_filter f = {static_cast<char*>(std::calloc(2 * length + 32, 1)), nullptr};
  if (std::strchr(text, '|')) {
    std::memcpy(f.filter, text, length);
    for (size_t i = 0; i < length; ++i)
      if (f.filter[i] == '|') f.filter[i] = '\0';
    if (save) {
      f.default_ext = copy_text("");
      if (file_buffer) file_buffer[0] = '\0';
    }
    return f;
  }
  const char* source = save ? (file_buffer ? file_buffer : "") : text;
  const char* dot = std::strrchr(source, '.');
  // Only a save dialog gets a default extension; an open one leaves it null.
  if (save) f.default_ext = copy_text(dot ? dot + 1 : "");
  if (dot) {
    // "*.ext" NUL "*.ext" NUL NUL: 2 * (n + 3) + 1 bytes of the zeroed buffer. An extension taken
    // from a save dialog's file buffer may be longer than the buffer allows: then no filter.
    size_t n = std::strlen(dot + 1);
    // Example: an empty filter text gives a 32-byte buffer, so an extension of up to 12 bytes fits
    // (31 bytes), while 13 bytes would need 33.
    if (2 * (n + 3) + 1 > 2 * length + 32) return f;
    char* p = f.filter;
    for (int k = 0; k < 2; ++k) {
      *p++ = '*';
      *p++ = '.';
      std::memcpy(p, dot + 1, n);
      // The n + 1 steps over the NUL already present in the zeroed buffer.
      p += n + 1;
    }
  }
  return f;
}

// Nulling both fields means a second call frees only null pointers.
void p_free_file_filter(p_file_filter& f) {
  std::free(f.filter);
  std::free(f.default_ext);
  f = {nullptr, nullptr};
}

// r->file must hold the 292 bytes given as nMaxFile. The filter is freed only after the dialog
// returns, because ofn points into it. Cancel leaves result 2 and an empty file name.
void p_serve_file_dialog(p_file_dialog_request* r) {
  p_file_filter f = p_build_file_filter(r->filter, r->file, r->save != 0);
  char initial[276] = {};
  GetCurrentDirectoryA(276, initial);
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = P_OPENFILENAME_SIZE;
  ofn.hwndOwner = p_main_window_now();
  ofn.hInstance = g_host.instance;
  ofn.lpstrFilter = f.filter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = r->file;
  ofn.nMaxFile = 292;
  ofn.lpstrInitialDir = initial;
  ofn.lpstrTitle = r->title;
  ofn.lpstrDefExt = f.default_ext;
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  BOOL ok = r->save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  if (ok) {
    p_cell_set(p_input_cells.dialog_result, 1);
  } else {
    p_cell_set(p_input_cells.dialog_result, 2);
    r->file[0] = '\0';
  }
  p_free_file_filter(f);
}

void p_serve_browse_folder(p_browse_request* r) {
  BROWSEINFOA info = {};
  info.hwndOwner = p_main_window_now();
  info.pszDisplayName = r->path;
  info.lpszTitle = r->title;
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = browse_folder_callback;
  LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
  // The full path overwrites the display name in r->path, so r->path needs room for a path. The ID
  // list is then returned to the shell allocator.
  if (chosen) {
    SHGetPathFromIDListA(chosen, r->path);
    p_cell_set(p_input_cells.dialog_result, 1);
    IMalloc* allocator = nullptr;
    if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator) {
      allocator->Free(chosen);
      allocator->Release();
    }
  } else {
    r->path[0] = '\0';
    p_cell_set(p_input_cells.dialog_result, 2);
  }
}

void p_serve_editbox_dialog(p_editbox_request* r) {
  // The template's EndDialog value becomes r->result: 1 for OK, 0 for Cancel, and -1 when the box
  // cannot be created.
  const char* name = r->variant == 2 ? "EDITBOX2" : "EDITBOX1";
  r->result = static_cast<int32_t>(DialogBoxParamA(g_host.instance, name, p_main_window_now(), p_editbox_dlgproc,
                                                   reinterpret_cast<LPARAM>(r)));
}

void p_serve_listbox_dialog(p_listbox_request* r) {
  char name[] = "LISTBOX7";
  // Kinds 1 to 8 replace the template's final digit, so kind 3 gives "LISTBOX3"; any other kind
  // keeps "LISTBOX7".
  if (r->kind >= 1 && r->kind <= 8) name[7] = static_cast<char>('0' + r->kind);
  DialogBoxParamA(g_host.instance, name, p_main_window_now(), p_listbox_dlgproc, reinterpret_cast<LPARAM>(r));
}

void p_serve_input_dialog(p_input_request* r) {
  DialogBoxParamA(g_host.instance, "INPUT", p_main_window_now(), p_input_dlgproc, reinterpret_cast<LPARAM>(r));
}

void p_serve_choose_color(p_color_request* r) {
  COLORREF custom[16] = {};
  CHOOSECOLORA cc = {};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = r->owner;
  cc.rgbResult = static_cast<COLORREF>(r->colour);
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
  // The custom colours start zeroed on every call and are not kept. Cancel or failure gives -1.
  r->colour = ChooseColorA(&cc) ? static_cast<int32_t>(cc.rgbResult) : -1;
}
