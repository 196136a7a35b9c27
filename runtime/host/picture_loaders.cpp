// picture_loaders: image files into bitmaps (PNG through the runtime's decoder, the rest through
// OLE picture loading), the special picture sources, and enhanced metafiles from WMF and EMF.
#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <climits>
#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/sysvars.h"
#include "gl3d/gl_host_calls.h"
#include "gl3d/gl_state.h"
#include "host/host_state.h"
#include "host/pictures.h"
#include "host/png_decoder.h"

// The runtime's off-screen drawing bitmap ("&membmp"); no command of this system sets it.
HBITMAP p_offscreen_bitmap = nullptr;

namespace {

// The whole file in one buffer; empty when it cannot be opened, is empty or reads nothing
// (warning 228 with the file name then).
std::vector<unsigned char> read_picture_file(const char* file) {
  std::vector<unsigned char> bytes;
  HANDLE h = CreateFileA(file, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    LARGE_INTEGER size = {};
    if (GetFileSizeEx(h, &size) && size.QuadPart > 0 && size.QuadPart < INT_MAX) {
      bytes.resize(static_cast<size_t>(size.QuadPart));
      DWORD got = 0;
      if (!ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) || got == 0)
        bytes.clear();
      else
        bytes.resize(got);
    }
    CloseHandle(h);
  }
  if (bytes.empty()) p_warning(228, file);
  return bytes;
}

// A copy of a window's client area, as a bitmap compatible with `like` (its own context when
// null).
HBITMAP copy_client_area(HWND window, HDC like) {
  if (!window) return nullptr;
  RECT client = {};
  GetClientRect(window, &client);
  HDC source = GetDC(window);
  if (!source) return nullptr;
  HBITMAP bitmap = CreateCompatibleBitmap(like ? like : source, client.right, client.bottom);
  if (bitmap) {
    HDC target = CreateCompatibleDC(source);
    HGDIOBJ old = SelectObject(target, bitmap);
    BitBlt(target, 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
    SelectObject(target, old);
    DeleteDC(target);
  }
  ReleaseDC(window, source);
  return bitmap;
}

// "&oglbmp": the last rendered frame, read from OpenGL before it is shown, as a bitmap compatible
// with the window. Not the window's GDI pixels: under Wine a window whose pixel format the
// program thread has just set still gives its GDI picture (the back buffer it paints from) to a
// copy from its DC until the GUI thread has run again, and a paint of the window lays that back
// buffer over the frame on screen until the next swap. On a thread where the layer's context is
// not current the frame cannot be read: the window's client area then, as it shows.
HBITMAP opengl_frame_copy() {
  p_gl_frame frame;
  const bool read = p_gl_read_frame(&frame);
  p_gl_show();
  if (!read) return copy_client_area(p_gl_window, nullptr);
  HDC dc = GetDC(p_gl_window);
  if (!dc) return nullptr;
  HBITMAP bitmap = CreateCompatibleBitmap(dc, frame.width, frame.height);
  if (bitmap && !frame.pixels.empty()) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = frame.width;
    info.bmiHeader.biHeight = frame.height;  // rows bottom to top, as OpenGL reads them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBits(dc, bitmap, 0, static_cast<UINT>(frame.height), frame.pixels.data(), &info, DIB_RGB_COLORS);
  }
  ReleaseDC(p_gl_window, dc);
  return bitmap;
}

// The clipboard's bitmap, copied: the clipboard keeps its own (a handle the program later frees
// must never be the clipboard's).
HBITMAP clipboard_bitmap() {
  if (!OpenClipboard(p_main_window_now())) return nullptr;
  HBITMAP copy = nullptr;
  if (HANDLE data = GetClipboardData(CF_BITMAP))
    copy = static_cast<HBITMAP>(CopyImage(data, IMAGE_BITMAP, 0, 0, 0));
  CloseClipboard();
  return copy;
}

bool ends_with_nocase(const char* text, const char* ending) {
  size_t n = std::strlen(text), m = std::strlen(ending);
  return n >= m && lstrcmpiA(text + n - m, ending) == 0;
}

// The placeable header's frame as a picture-size hint: anisotropic, its extent in HIMETRIC.
// Null when the header gives no usable frame (the conversion then chooses).
bool wmf_frame_hint(const unsigned char* header, METAFILEPICT* hint) {
  auto word = [header](int at) { return static_cast<int16_t>(header[at] | (header[at + 1] << 8)); };
  int left = word(6), top = word(8), right = word(10), bottom = word(12);
  int inch = static_cast<uint16_t>(word(14));
  if (inch == 0 || right <= left || bottom <= top) return false;
  hint->mm = MM_ANISOTROPIC;
  hint->xExt = MulDiv(right - left, 2540, inch);
  hint->yExt = MulDiv(bottom - top, 2540, inch);
  hint->hMF = nullptr;
  return true;
}

constexpr size_t P_WMF_HEADER = 22;  // the placeable-metafile header before the records

}  // namespace

HBITMAP p_picture_load_ole(const char* file, int32_t width, int32_t height) {
  std::vector<unsigned char> bytes = read_picture_file(file);
  if (bytes.empty()) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return nullptr;
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
    GlobalFree(block);
    return nullptr;
  }
  IPicture* picture = nullptr;
  HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                                  reinterpret_cast<void**>(&picture));
  stream->Release();
  if (FAILED(loaded) || !picture) return nullptr;

  OLE_XSIZE_HIMETRIC hm_width = 0;
  OLE_YSIZE_HIMETRIC hm_height = 0;
  picture->get_Width(&hm_width);
  picture->get_Height(&hm_height);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  if (width == 0 && height == 0) {
    width = MulDiv(hm_width, GetDeviceCaps(dc, LOGPIXELSX), 2540);
    height = MulDiv(hm_height, GetDeviceCaps(dc, LOGPIXELSY), 2540);
  }
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  bool drawn = false;
  if (bitmap) {
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF back = static_cast<COLORREF>(p_sysvars.picbackcol);
    if (back == 0xFFFFFF) {
      PatBlt(dc, 0, 0, width, height, WHITENESS);
    } else {
      HBRUSH brush = CreateSolidBrush(back);
      HGDIOBJ old_brush = SelectObject(dc, brush);
      PatBlt(dc, 0, 0, width, height, PATCOPY);
      SelectObject(dc, old_brush);
      DeleteObject(brush);
    }
    // The source rectangle runs from the bottom-left corner upwards, so the picture stands upright.
    drawn = SUCCEEDED(picture->Render(dc, 0, 0, width, height, 0, hm_height, hm_width, -hm_height, nullptr));
    SelectObject(dc, old);
  }
  DeleteDC(dc);
  picture->Release();
  if (!drawn && bitmap) {
    DeleteObject(bitmap);
    bitmap = nullptr;
  }
  return bitmap;
}

HBITMAP p_picture_load_png(const char* file) {
  p_png_image image;
  {
    std::vector<unsigned char> bytes = read_picture_file(file);
    if (bytes.empty()) return nullptr;
    image = p_png_decode(bytes.data(), bytes.size());
  }
  if (!image.rgba) return nullptr;
  const int32_t w = image.width, h = image.height;
  const int32_t row = p_png_row_bytes(w);
  if (static_cast<int64_t>(row) * h > INT_MAX) {
    p_png_free(image);
    return nullptr;
  }
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // rows top to bottom
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    for (int32_t y = 0; y < h; ++y) {
      const unsigned char* from = image.rgba + static_cast<size_t>(y) * w * 4;
      unsigned char* to = static_cast<unsigned char*>(bits) + static_cast<size_t>(y) * row;
      for (int32_t x = 0; x < w; ++x, from += 4, to += 3) {
        to[0] = p_png_over_white(from[2], from[3]);
        to[1] = p_png_over_white(from[1], from[3]);
        to[2] = p_png_over_white(from[0], from[3]);
      }
    }
    GdiFlush();
  }
  p_png_free(image);
  return bitmap;
}

HBITMAP p_picture_special(const p_string& name) {
  const char* text = name.c_str();
  if (lstrcmpiA(text, "&membmp") == 0)
    return p_offscreen_bitmap ? static_cast<HBITMAP>(CopyImage(p_offscreen_bitmap, IMAGE_BITMAP, 0, 0, LR_COPYRETURNORG))
                              : nullptr;
  if (lstrcmpiA(text, "&scrbmp") == 0) return copy_client_area(p_main_window_now(), g_window.window_dc);
  if (lstrcmpiA(text, "&dskbmp") == 0) return copy_client_area(GetDesktopWindow(), nullptr);
  if (lstrcmpiA(text, "&oglbmp") == 0) {
    if (!p_gl_window) {
      p_error(400, nullptr);
      return nullptr;
    }
    return opengl_frame_copy();
  }
  if (lstrcmpiA(text, "&clpbmp") == 0) return clipboard_bitmap();
  return static_cast<HBITMAP>(LoadImageA(g_host.instance, text, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

HENHMETAFILE p_metafile_load(const char* file) {
  if (ends_with_nocase(file, ".emf")) return GetEnhMetaFileA(file);
  if (!ends_with_nocase(file, ".wmf")) return nullptr;
  HANDLE h = CreateFileA(file, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    p_error(300, file);
    return nullptr;
  }
  std::vector<unsigned char> bytes;
  LARGE_INTEGER size = {};
  if (GetFileSizeEx(h, &size) && size.QuadPart > 0 && size.QuadPart < INT_MAX) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    if (!ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) got = 0;
    bytes.resize(got);
  }
  CloseHandle(h);
  // A file shorter than its header holds no records: nothing to convert.
  if (bytes.size() <= P_WMF_HEADER) return nullptr;
  METAFILEPICT hint = {};
  bool framed = wmf_frame_hint(bytes.data(), &hint);
  return SetWinMetaFileBits(static_cast<UINT>(bytes.size() - P_WMF_HEADER), bytes.data() + P_WMF_HEADER,
                            g_host.display_dc, framed ? &hint : nullptr);
}
