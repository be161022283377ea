/*
 * Defines each GUID listed in dshow_guids.inc as a constant.
 */
#include "host_sdk/dshow_host.h"

#define RQ_DSHOW_GUID(name, data1, data2, data3, ...) \
  const GUID name = {data1, data2, data3, {__VA_ARGS__}};
#include "host_sdk/dshow_guids.inc"
#undef RQ_DSHOW_GUID
