// The moments the picture cuts from one shot to the next, in demo seconds:
// where the camera in charge changes, where camera E switches trackers on
// its sync event, and where the scenes change under one camera. The cameras'
// windows, the sync event, the benchmarks' sections and the final pass's
// tears (as a shader define) all take them from here.
// Header only and free of GL.
#pragma once

constexpr float TitleCut = 22.15f;         // camera B: title, streaks, beam rig
constexpr float CorridorCut = 31.12f;      // camera C: corridor and houses
constexpr float SpheresCut = 51.07f;       // camera D: pulsing spheres
constexpr float TerrainCut = 81.07f;       // camera E: terrain and beams
constexpr float TrackerSwitchCut = 90.0f;  // camera E's sync event: its second tracker
constexpr float CheckerCut = 110.77f;      // camera F: checker planes, streams, cubes
constexpr float TerrainAgainCut = 140.0f;  // camera E: the terrain again
constexpr float SpheresAgainCut = 144.1f;  // camera D: the spheres again
constexpr float SpaceAgainCut = 147.8f;    // camera E: space
constexpr float SkyAndSpaceCut = 151.9f;   // camera E: sky and space alternating
constexpr float SmokeCut = 155.2f;         // camera D: smoke spiral, snow, the fade

// Every cut in time order: the final pass tears the picture at each.
inline constexpr float CameraCuts[] = {TitleCut,        CorridorCut,     SpheresCut,    TerrainCut,
                                       TrackerSwitchCut, CheckerCut,      TerrainAgainCut, SpheresAgainCut,
                                       SpaceAgainCut,   SkyAndSpaceCut,  SmokeCut};
