/*
 * Writes or removes filters' setup data through whichever system filter mapper can be created.
 * Both routes unregister first, so registering replaces an old record, and both pass their last
 * result through Lenient. RegisterFilters walks a class table and calls RegisterFilterSetup for
 * each filter, which opens its own COM scope and mapper.
 */
#include "kit/filter_registration.h"

#include "kit/com_scope.h"

namespace {

constexpr HRESULT kNotRegistered = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

HRESULT Lenient(HRESULT result) { return result == kNotRegistered ? S_OK : result; }

HRESULT RegisterWithMapper2(IFilterMapper2* mapper, const AMOVIESETUP_FILTER& setup,
                            bool registering) {
  HRESULT result = mapper->UnregisterFilter(&CLSID_LegacyAmFilterCategory, nullptr, *setup.clsID);
  if (registering) {
    REGFILTER2 record = {};
    // Version 1 selects the cPins and rgPins form of the record, whose pin layout the setup data
    // shares, so lpPin is passed without conversion.
    record.dwVersion = 1;
    record.dwMerit = setup.dwMerit;
    record.cPins = setup.nPins;
    record.rgPins = setup.lpPin;
    // Replaces the unregister result, so failing to remove an old record does not stop a
    // registration.
    result = mapper->RegisterFilter(*setup.clsID, setup.strName, nullptr,
                                    &CLSID_LegacyAmFilterCategory, nullptr, &record);
  }
  return Lenient(result);
}

// The first mapper knows pins and their types one call at a time.
HRESULT RegisterPinsWithMapper(IFilterMapper* mapper, const AMOVIESETUP_FILTER& setup) {
  for (UINT p = 0; p < setup.nPins; ++p) {
    const AMOVIESETUP_PIN& pin = setup.lpPin[p];
    // The identifier is passed by value, so a null pointer in the setup data becomes CLSID_NULL.
    const CLSID connectsTo =
        pin.clsConnectsToFilter != nullptr ? *pin.clsConnectsToFilter : CLSID_NULL;
    HRESULT result = mapper->RegisterPin(*setup.clsID, pin.strName, pin.bRendered, pin.bOutput,
                                         pin.bZero, pin.bMany, connectsTo, pin.strConnectsToPin);
    // A failed RegisterPin skips this loop. Two pins with three types each make two RegisterPin
    // and six RegisterPinType calls.
    for (UINT t = 0; SUCCEEDED(result) && t < pin.nMediaTypes; ++t) {
      result = mapper->RegisterPinType(*setup.clsID, pin.strName, *pin.lpMediaType[t].clsMajorType,
                                       *pin.lpMediaType[t].clsMinorType);
    }
    if (FAILED(result)) return result;
  }
  return S_OK;
}

HRESULT RegisterWithMapper(IFilterMapper* mapper, const AMOVIESETUP_FILTER& setup,
                           bool registering) {
  HRESULT result = mapper->UnregisterFilter(*setup.clsID);
  if (registering) {
    result = mapper->RegisterFilter(*setup.clsID, setup.strName, setup.dwMerit);
    // Pins are filed under the filter's identifier, so the filter's own record comes first.
    if (SUCCEEDED(result)) result = RegisterPinsWithMapper(mapper, setup);
  }
  return Lenient(result);
}

}  // namespace

HRESULT RegisterFilterSetup(const AMOVIESETUP_FILTER& setup, bool registering) {
  // Lives until the function returns, so COM is still up when the mapper is released.
  ComScope com;
  IFilterMapper2* mapper2 = nullptr;
  HRESULT result = CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IFilterMapper2, reinterpret_cast<void**>(&mapper2));
  if (SUCCEEDED(result)) {
    result = RegisterWithMapper2(mapper2, setup, registering);
    mapper2->Release();
    // A failure from this mapper is final; the older one is tried just when this one cannot be
    // created.
    return result;
  }
  IFilterMapper* mapper = nullptr;
  result = CoCreateInstance(CLSID_FilterMapper, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper,
                            reinterpret_cast<void**>(&mapper));
  if (FAILED(result)) return result;
  result = RegisterWithMapper(mapper, setup, registering);
  mapper->Release();
  return result;
}

HRESULT RegisterFilters(const FactoryTable& table, bool registering) {
  for (int i = 0; i < table.count; ++i) {
    if (table.entries[i].setup == nullptr) continue;
    const HRESULT result = RegisterFilterSetup(*table.entries[i].setup, registering);
    // Entries handled before the failure keep their new state; nothing is rolled back.
    if (FAILED(result)) return result;
  }
  return S_OK;
}
