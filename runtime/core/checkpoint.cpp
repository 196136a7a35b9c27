// checkpoint: the one hook behind p_checkpoint (see checkpoint.h).
#include "core/checkpoint.h"

namespace {

p_checkpoint_fn g_checkpoint = nullptr;

}  // namespace

void p_set_checkpoint(p_checkpoint_fn hook) { g_checkpoint = hook; }

void p_checkpoint() {
  if (g_checkpoint) g_checkpoint();
}
