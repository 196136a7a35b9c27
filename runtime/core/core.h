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
#include "core/tokenizer.h"
#include "core/strbuiltins.h"
#include "core/sysvars.h"
#include "core/datetime.h"
#include "core/random.h"
#include "core/ticks.h"
#include "core/params.h"
#include "core/builtins.h"
#include "core/files.h"
#include "core/registry.h"
#include "core/dll_call.h"
