// checkpoint: the places where a program thread that is being closed down ends itself: entries
// of the runtime that a program passes through all the time (the 3D command, MCI commands, DLL
// calls made in place), where it holds nothing of the runtime's and is inside no driver.
#pragma once

// What a checkpoint does: the host's close-down sets it at the runtime start; without one a
// checkpoint does nothing. It returns at once unless the calling thread is to end.
using p_checkpoint_fn = void (*)();
void p_set_checkpoint(p_checkpoint_fn hook);

void p_checkpoint();
