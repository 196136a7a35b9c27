// png_import: the file is read whole, decoded by stb_png, and the pixels copied into a block
// below 2 GB.
#include "png_import.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "low_memory.h"
#include "stb_png.h"
#include "file_bytes.h"

namespace zelmora_prospeed {

namespace {
// The size cap handed to read_file_bytes: 256 MB.
constexpr size_t kMaxFileBytes = 256u << 20;
void* g_last = nullptr;  // the buffer of the last import
CRITICAL_SECTION g_lock;

class locked {
 public:
  locked() { EnterCriticalSection(&g_lock); }
  ~locked() { LeaveCriticalSection(&g_lock); }
  locked(const locked&) = delete;
  locked& operator=(const locked&) = delete;
};
}  // namespace

// Must run before any import_png, and detach after the last, since both use g_lock.
void png_import_attach() { InitializeCriticalSection(&g_lock); }

void png_import_detach() {
  zelmora_dlls::low_free(g_last);
  g_last = nullptr;
  DeleteCriticalSection(&g_lock);
}

// Runs whole under g_lock, so two imports cannot free each other's buffer; the previous buffer is
// freed even when this import fails, which returns null pixels and zero sizes.
png_pixels import_png(const char* path) {
  locked guard;
  zelmora_dlls::low_free(g_last);
  g_last = nullptr;
  png_pixels out;
  std::vector<unsigned char> file;
  if (!zelmora_dlls::read_file_bytes(path, kMaxFileBytes, file)) return out;
  png_image image;
  if (!stb_png_decode(file.data(), file.size(), &image)) return out;
  void* block = zelmora_dlls::low_alloc(static_cast<size_t>(image.size));
  if (block != nullptr) {
    std::memcpy(block, image.pixels, static_cast<size_t>(image.size));
    g_last = block;
    out.pixels = block;
    out.width = image.width;
    out.height = image.height;
    out.size = image.size;
  }
  // The decoder's buffer is freed in both outcomes; only the low copy outlives the call.
  stb_png_free(image.pixels);
  return out;
}

}  // namespace zelmora_prospeed
