// The production's timed text: credits, title and scroller lines, the
// "Greets:" heading and the sixteen greetings. Placements are created just
// before their line, because every Shaker draws three random numbers when it
// is made and that order is part of the show.
#pragma once

class Demo;

// Lines 1 to 26, in order.
void addTextSchedule(Demo* demo);
// Two lines for one greeting, visible from 125 + 3 index to 128 + 3 index s:
// a black shadow 2 units right and down, then the white text over it.
void addGreeting(const char* text, int index, Demo* demo);
// The sixteen greetings in order (index 14 is left empty).
void addGreetings(Demo* demo);
