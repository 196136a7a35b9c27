// handles: freeing any picture handle the runtime gave the program (icon, enhanced metafile,
// bitmap or other GDI object).
#include <windows.h>

#include "host/window_commands.h"

void p_delete_handle(intptr_t handle) {
  HICON icon = reinterpret_cast<HICON>(handle);
  ICONINFO info = {};
  if (GetIconInfo(icon, &info)) {
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    return;
  }
  HGDIOBJ object = reinterpret_cast<HGDIOBJ>(handle);
  if (GetObjectType(object) == OBJ_ENHMETAFILE) {
    DeleteEnhMetaFile(reinterpret_cast<HENHMETAFILE>(handle));
    return;
  }
  DeleteObject(object);
}
