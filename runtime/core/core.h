// core.h: everything the runtime core offers a program.
// Each module's header is listed here as it comes.
#pragma once

#include "core/address32.h"
#include "core/values.h"
#include "core/numtext.h"
#include "core/errors.h"
#include "core/frames.h"
#include "core/arrays.h"
#include "core/storage.h"
#include "core/objects.h"
