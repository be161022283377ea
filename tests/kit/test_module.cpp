/*
 * Builds a class table whose creation functions succeed, report an error or return no object. The
 * test source's row alone has an init routine, which records its calls in one shared InitCalls
 * that TestInitCalls hands out by reference.
 */
#include "test_module.h"

#include <new>

#include "kit/module_server.h"
#include "test_source.h"

namespace kit_test {

const CLSID CLSID_KitFailingClass = {
    0x3f0c6a52, 0x2d4e, 0x4b7a, {0x9c, 0x61, 0x5e, 0x1d, 0x27, 0x83, 0xa4, 0x0b}};
const CLSID CLSID_KitMemorylessClass = {
    0x3f0c6a53, 0x2d4e, 0x4b7a, {0x9c, 0x61, 0x5e, 0x1d, 0x27, 0x83, 0xa4, 0x0b}};
const CLSID CLSID_KitPlainClass = {
    0x3f0c6a54, 0x2d4e, 0x4b7a, {0x9c, 0x61, 0x5e, 0x1d, 0x27, 0x83, 0xa4, 0x0b}};

namespace {

// Reports E_ACCESSDENIED and still returns an object, so a caller that tests only the pointer
// would miss the failure.
CUnknown* CreateFailing(IUnknown* outer, HRESULT* result) {
  *result = E_ACCESSDENIED;
  return new (std::nothrow) CUnknown(L"Failing", outer);
}

// Leaves the result untouched, so the null pointer is the sole sign of failure, as when a nothrow
// new fails.
CUnknown* CreateNothing(IUnknown*, HRESULT*) { return nullptr; }

CUnknown* CreatePlain(IUnknown* outer, HRESULT*) {
  return new (std::nothrow) CUnknown(L"Plain", outer);
}

void CountInit(BOOL loading, const CLSID* clsid) {
  InitCalls& calls = TestInitCalls();
  ++(loading ? calls.loading : calls.unloading);
  calls.lastClass = clsid;
}

}  // namespace

InitCalls& TestInitCalls() {
  static InitCalls calls;
  return calls;
}

}  // namespace kit_test

const CFactoryTemplate g_Templates[] = {
    {L"Kit test source", &kit_test::CLSID_KitTestSource, kit_test::TestSource::CreateInstance,
     kit_test::CountInit, &kit_test::kTestSourceSetup},
    {L"Kit failing class", &kit_test::CLSID_KitFailingClass, kit_test::CreateFailing, nullptr,
     nullptr},
    {L"Kit memoryless class", &kit_test::CLSID_KitMemorylessClass, kit_test::CreateNothing, nullptr,
     nullptr},
    {L"Kit plain class", &kit_test::CLSID_KitPlainClass, kit_test::CreatePlain, nullptr, nullptr},
};
const int g_cTemplates = sizeof g_Templates / sizeof g_Templates[0];
