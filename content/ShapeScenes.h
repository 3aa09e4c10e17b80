// Scenes of plain lit shapes: the four pulsing spheres on a spinning frame
// (each switches to its second scale for one beat after every bar) and the
// grey backdrop between two vast checker planes.
#pragma once

class Demo;

void buildPulsingSpheres(Demo* demo);
void buildCheckerPlanes(Demo* demo);
