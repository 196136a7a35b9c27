// png_import: the file is read whole and decoded with stb_image (PNG only); pictures with an
// alpha channel (or a transparent palette entry) give RGBA, all others RGB.
#include "png_import.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "low_memory.h"
#include "stb_png.h"
#include "file_bytes.h"

namespace zelmora_prospeed {

namespace {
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

void png_import_attach() { InitializeCriticalSection(&g_lock); }

void png_import_detach() {
  zelmora_dlls::low_free(g_last);
  g_last = nullptr;
  DeleteCriticalSection(&g_lock);
}

png_pixels import_png(const char* path) {
  locked guard;
  zelmora_dlls::low_free(g_last);
  g_last = nullptr;
  png_pixels out;
  std::vector<unsigned char> file;
  if (!zelmora_dlls::read_file_bytes(path, kMaxFileBytes, file)) return out;
  int width = 0, height = 0, channels = 0;
  const int length = static_cast<int>(file.size());
  if (!stb_png_info(file.data(), length, &width, &height, &channels)) return out;
  const int wanted = channels == 2 || channels == 4 ? 4 : 3;
  const long long size = static_cast<long long>(width) * height * wanted;
  if (width <= 0 || height <= 0 || size > 0x7FFFFFFF) return out;
  unsigned char* decoded = stb_png_decode(file.data(), length, wanted, &width, &height);
  if (decoded == nullptr) return out;
  void* block = zelmora_dlls::low_alloc(static_cast<size_t>(size));
  if (block != nullptr) {
    std::memcpy(block, decoded, static_cast<size_t>(size));
    g_last = block;
    out.pixels = block;
    out.width = width;
    out.height = height;
    out.size = static_cast<int32_t>(size);
  }
  stb_png_free(decoded);
  return out;
}

}  // namespace zelmora_prospeed
