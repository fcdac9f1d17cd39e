// The picture in the drawing area: the rotating mono view (each vector in its
// own colour, parts behind the picture plane dashed) and the red/cyan stereo
// pair, drawn from the geometry of view/picture.h.
#pragma once
#include "model/workspace.h"
#include "view/picture.h"
#include "widgets/ui.h"

namespace orv {

// Brings the picture up to date and keeps it so (rotating it frame by frame
// while rotation is on) until a key is waiting or a mouse button is down.
void RunViewLoop(Workspace& ws, Ui& ui);

// One frame of that loop: the rotation step, then the mono or stereo picture.
void DrawFrame(Workspace& ws, Ui& ui);

void DrawMonoView(Workspace& ws, Ui& ui);    // one frame; nothing when still and up to date
void DrawStereoView(Workspace& ws, Ui& ui);

}  // namespace orv
