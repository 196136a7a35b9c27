// runtime.h: the one header a program written against the runtime includes: the core (values,
// frames, errors, built-ins), the host's commands (start, threads, ends, the main window) and
// the 3D command layer (the command, calls by name, the backend seam, the OpenGL window).
// Internal headers live below runtime/internal/ and are not on a program's include path.
#pragma once

#include "core/core.h"
#include "host/host.h"
#include "gl3d/gl3d.h"
