#pragma once
// The filter-mapper half of registration: a filter's setup data in the run time's default
// DirectShow filter category, through IFilterMapper2, or IFilterMapper where the former cannot be
// made. The mapper's answer that the filter was not registered (HRESULT_FROM_WIN32
// (ERROR_FILE_NOT_FOUND)) counts as success. COM is initialised around the work.
//
// Threads: the registering program's thread; nothing is shared.

#include "kit/class_factory.h"
#include "kit/setup_data.h"

// Unregisters the filter and, when registering, registers it anew with its name, merit and pins.
HRESULT RegisterFilterSetup(const AMOVIESETUP_FILTER& setup, bool registering);
// RegisterFilterSetup for every entry of the table that has setup data; the first failure ends
// the loop.
HRESULT RegisterFilters(const FactoryTable& table, bool registering);
