// Registration on Windows, into the test prefix's own registry: the class keys through the
// registry seam, and the filter through the run time's own filter mapper.
#include <gtest/gtest.h>

#include <string>

#include "kit/filter_registration.h"
#include "kit/module_server.h"
#include "kit/server_registration.h"
#include "kit_fixture.h"
#include "test_module.h"

namespace kit_test {
namespace {

// Room for the 38 characters of a GUID in braces and the terminator.
std::wstring ClassKey(REFCLSID clsid) {
  OLECHAR text[39];
  StringFromGUID2(clsid, text, 39);
  return std::wstring(L"CLSID\\") + text;
}

// The string value, or "(missing)".
std::wstring Value(const std::wstring& key, const wchar_t* name) {
  wchar_t text[512];
  // RegGetValueW takes the buffer's size in bytes, not characters. It also fails on a value that
  // isn't a string, which then reads as missing.
  DWORD bytes = sizeof text;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &bytes) !=
      ERROR_SUCCESS) {
    return L"(missing)";
  }
  return text;
}

bool KeyExists(const std::wstring& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(opened);
  return true;
}

// Passes its own path and skips the filter mapper, so only the class keys are under test.
TEST_F(KitTest, ServerKeysGoIntoTheRegistryAndComeOutDeepestFirst) {
  const FactoryTable table{g_Templates, g_cTemplates};
  ASSERT_EQ(RegisterServers(table, L"C:\\kit\\kit_test.ax"), S_OK);
  for (int i = 0; i < g_cTemplates; ++i) {
    const std::wstring key = ClassKey(*g_Templates[i].clsid);
    EXPECT_EQ(Value(key, nullptr), g_Templates[i].name);
    EXPECT_EQ(Value(key + L"\\InprocServer32", nullptr), L"C:\\kit\\kit_test.ax");
    EXPECT_EQ(Value(key + L"\\InprocServer32", L"ThreadingModel"), L"Both");
  }
  EXPECT_EQ(UnregisterServers(table), S_OK);
  for (int i = 0; i < g_cTemplates; ++i) {
    // The class key had InprocServer32 beneath it, so its absence shows that the subkey went as
    // well.
    EXPECT_FALSE(KeyExists(ClassKey(*g_Templates[i].clsid)));
  }
  EXPECT_EQ(UnregisterServers(table), S_OK) << "absent keys count as removed";
}

TEST_F(KitTest, TheFilterMapperKnowsTheFilterUntilItIsUnregistered) {
  // Builds CLSID\{category}\Instance\{source}. ClassKey puts its prefix before both GUIDs; substr
  // drops the second one, 6 characters, being the 7 bytes of the narrow literal less its
  // terminator.
  const std::wstring instance = ClassKey(CLSID_LegacyAmFilterCategory) + L"\\Instance\\" +
                                ClassKey(CLSID_KitTestSource).substr(sizeof "CLSID\\" - 1);
  ASSERT_EQ(KitDllRegisterServer(), S_OK);
  EXPECT_EQ(Value(instance, L"FriendlyName"), L"Kit test source");
  wchar_t path[MAX_PATH];
  // A null module means the running executable. The test module is linked into it, so this is the
  // path registration should have written.
  ASSERT_NE(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
  EXPECT_EQ(Value(ClassKey(CLSID_KitTestSource) + L"\\InprocServer32", nullptr), path);

  EXPECT_EQ(KitDllUnregisterServer(), S_OK);
  // The mapper's instance entry and the class key are removed by separate steps, so each is
  // checked.
  EXPECT_FALSE(KeyExists(instance));
  EXPECT_FALSE(KeyExists(ClassKey(CLSID_KitTestSource)));
  EXPECT_EQ(KitDllUnregisterServer(), S_OK) << "the mapper's not-found counts as success";
}

}  // namespace
}  // namespace kit_test
