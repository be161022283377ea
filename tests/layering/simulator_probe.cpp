// Compiled with the include path of each library under src/, which must not reach the simulated
// camera's headers: the camera link and everything above it talk to whatever driver the program
// links, never to the simulator itself.
#include "sim/bus.h"
