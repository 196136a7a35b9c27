// renderer_state: the frame renderer's own values with their start values.
#include "scene/renderer_state.h"

int32_t maxPairs = 0;
int32_t leaderCount = 0;
int32_t tableList = 0;
int32_t spriteNext = 0;
int32_t spritesDrawn = 0;
int32_t framesDrawn = 0;
