#pragma once

#include <cstdio>

// One line per goal, the same in every benchmark, so that runs can be compared line by line:
// "goal <name>: <value> (limit <limit>)", in the goal's own unit (a ratio, or frames). Printed
// whether the goal is met or not.
inline void printGoal(const char* name, double value, double limit) {
    std::printf("goal %s: %.3f (limit %.3f)\n", name, value, limit);
    std::fflush(stdout);
}
