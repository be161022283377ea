#pragma once
/* The module's exported camera look-ups, for applications in C and C++ that list attached cameras
 * without building a graph. The module "rq5500.ax" exports both under their plain names, in the C
 * calling convention; load it and find them with GetProcAddress (the package carries no import
 * library). */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the instance numbers of the attached cameras, ascending, to instances (16 places) and
 * returns how many there are. */
int GetDeviceInstance(uint16_t* instances);
/* 1 when at least one camera is attached, else 0. */
int IsDevicePresent(void);

#ifdef __cplusplus
}
#endif
