#include "host_sdk/property_page_host.h"

#define RQ_PROPERTY_PAGE_GUID(name, data1, data2, data3, ...) \
  const GUID name = {data1, data2, data3, {__VA_ARGS__}};
#include "host_sdk/property_page_guids.inc"
#undef RQ_PROPERTY_PAGE_GUID
