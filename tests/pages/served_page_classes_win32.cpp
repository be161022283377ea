/*
 * Gets a class factory for each page from a one-entry table and registers it with COM, skipping
 * past failures but recording them in served_.
 */
#include "served_page_classes_win32.h"

#include "pages/page_factories.h"

namespace pages_test {

ServedPageClasses::ServedPageClasses() {
  for (int i = 0; i < kPages; ++i) {
    const FactoryTable table{&kPageFactoryTemplates[i], 1};
    void* factory = nullptr;
    if (FAILED(GetClassObjectFrom(table, *table.entries->clsid, IID_IClassFactory, &factory))) {
      served_ = false;
      continue;
    }
    factories_[i] = static_cast<IClassFactory*>(factory);
    if (FAILED(CoRegisterClassObject(*table.entries->clsid, factories_[i], CLSCTX_INPROC_SERVER,
                                     REGCLS_MULTIPLEUSE, &cookies_[i]))) {
      served_ = false;
    }
  }
}

ServedPageClasses::~ServedPageClasses() {
  for (int i = 0; i < kPages; ++i) {
    // Cookies and factories start as zero and null, so the destructor undoes only what the
    // constructor obtained.
    if (cookies_[i] != 0) CoRevokeClassObject(cookies_[i]);
    if (factories_[i] != nullptr) factories_[i]->Release();
  }
}

}  // namespace pages_test
