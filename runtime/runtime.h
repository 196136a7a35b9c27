// runtime.h: the one header a program written against the runtime includes.
// Core (values, errors, built-ins), host (threads, windows, requests) and the 3D command layer.
#pragma once

#include "core/core.h"
#include "host/host.h"
#include "gl3d/gl3d.h"
