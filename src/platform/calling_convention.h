#pragma once
// The callee-cleaned convention of COM callbacks where the platform has one.
#if defined(_WIN32)
#define RQ_STDCALL __stdcall
#else
#define RQ_STDCALL
#endif
