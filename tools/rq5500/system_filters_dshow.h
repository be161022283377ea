#pragma once
// The class ids of the system's Sample Grabber and Null Renderer (Windows), which the import
// libraries of the cross compiler do not all carry.

#include <windows.h>

namespace system_filters {

const CLSID kSampleGrabber = {
    0xc1f400a0, 0x3f08, 0x11d3, {0x9f, 0x0b, 0x00, 0x60, 0x08, 0x03, 0x9e, 0x37}};
const CLSID kNullRenderer = {
    0xc1f400a4, 0x3f08, 0x11d3, {0x9f, 0x0b, 0x00, 0x60, 0x08, 0x03, 0x9e, 0x37}};

}  // namespace system_filters
