// decorations: the five decorations of the round table (an arch, a rectangle, a semicircle, a
// fir tree and a textured box), each standing over its own soft shadow.
#pragma once

// Draws them in the card space of a round (camera and round card offset applied), with the
// depth test on inside each; the frame renderer runs it after the card pass in a round only.
// Plain scene units: no card scale, no mirrored y.
void drawDecorations();
