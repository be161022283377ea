// The type library as the system finds it after the test module's registration, against the
// hand-written header that applications compile: each control interface's methods by name, in the
// slots the C++ compiler gives the header's declarations, with COM's convention and the header's
// result and parameter types, for this build's bitness. And the registration that comes with it:
// both modules carry the library, the system finds it in the registered module's file, and
// unregistering removes it.
// clang-format off
#include <windows.h>
#include <oleauto.h>
// clang-format on

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "module_fixture.h"
#include "rq5500/rq5500_methods.h"

namespace module_test {
namespace {

constexpr int kUnknownSlots = 3;  // QueryInterface, AddRef, Release
constexpr ptrdiff_t kSlotBytes = sizeof(void*);

// The byte offset of a virtual method in its class's function table. The compiler (GCC, whose
// C++ ABI this relies on) represents a pointer to a virtual member function as that offset plus
// one, followed by an adjustment of the object pointer.
template <typename Member>
ptrdiff_t VtableOffset(Member member) {
  struct Representation {
    ptrdiff_t function;
    ptrdiff_t adjustment;
  };
  static_assert(sizeof(Member) == sizeof(Representation));
  Representation representation;
  std::memcpy(&representation, &member, sizeof representation);
  return representation.function - 1;
}

// A C++ type as a type library spells it: no const, arrays passed as pointers, callbacks and
// records by their names.
template <typename T>
std::string CxxTypeName() {
  using Bare = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<Bare, HistogramCallback>) return "HistogramCallback";
  if constexpr (std::is_same_v<Bare, ExposureCallback>) return "ExposureCallback";
  if constexpr (std::is_same_v<Bare, const wchar_t*>) return "LPWSTR";
  if constexpr (std::is_pointer_v<Bare>) return CxxTypeName<std::remove_pointer_t<Bare>>() + "*";
  if constexpr (std::is_same_v<Bare, HRESULT>) return "HRESULT";
  if constexpr (std::is_same_v<Bare, int>) return "int";
  if constexpr (std::is_same_v<Bare, unsigned>) return "unsigned int";
  if constexpr (std::is_same_v<Bare, double>) return "double";
  if constexpr (std::is_same_v<Bare, BYTE>) return "BYTE";
  if constexpr (std::is_same_v<Bare, USHORT>) return "USHORT";
  if constexpr (std::is_same_v<Bare, char>) return "char";
  if constexpr (std::is_same_v<Bare, void>) return "void";
  if constexpr (std::is_same_v<Bare, RECT>) return "tagRECT";
  return "unnamed C++ type";
}

std::string Utf8(const wchar_t* text) {
  std::string narrow;
  for (const wchar_t* c = text; c != nullptr && *c != L'\0'; ++c) {
    narrow += static_cast<char>(*c);
  }
  return narrow;
}

std::string TypeInfoName(ITypeInfo* info) {
  BSTR name = nullptr;
  if (FAILED(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr))) return "?";
  std::string text = Utf8(name);
  SysFreeString(name);
  return text;
}

// A type of the library in the spelling of CxxTypeName.
std::string LibraryTypeName(ITypeInfo* owner, const TYPEDESC& type) {
  switch (type.vt) {
    case VT_PTR:
      return LibraryTypeName(owner, *type.lptdesc) + "*";
    case VT_CARRAY:
      return LibraryTypeName(owner, type.lpadesc->tdescElem) + "*";
    case VT_USERDEFINED: {
      ITypeInfo* referenced = nullptr;
      if (FAILED(owner->GetRefTypeInfo(type.hreftype, &referenced))) return "?";
      std::string name = TypeInfoName(referenced);
      referenced->Release();
      return name;
    }
    case VT_HRESULT:
      return "HRESULT";
    case VT_INT:
      return "int";
    case VT_UINT:
      return "unsigned int";
    case VT_R8:
      return "double";
    case VT_UI1:
      return "BYTE";
    case VT_UI2:
      return "USHORT";
    case VT_I1:
      return "char";
    case VT_VOID:
      return "void";
    case VT_LPWSTR:
      return "LPWSTR";
    default:
      return "VARTYPE " + std::to_string(type.vt);
  }
}

// What the header declares of one method.
struct DeclaredMethod {
  std::string name;
  ptrdiff_t offset;
  std::string result;
  std::vector<std::string> parameters;
};

template <typename Interface, typename Result, typename... Parameters>
DeclaredMethod Declared(const char* name,
                        Result (STDMETHODCALLTYPE Interface::*member)(Parameters...)) {
  return {name, VtableOffset(member), CxxTypeName<Result>(), {CxxTypeName<Parameters>()...}};
}

#define RQ_DECLARED_METHOD(Interface, result, method, parameters, arguments) \
  Declared(#method, &Interface::method),

struct DeclaredInterface {
  const char* name;
  const IID* iid;
  std::vector<DeclaredMethod> methods;
};

std::vector<DeclaredInterface> HeaderInterfaces() {
  return {
      {"IVexlo", &IID_IVexlo, {RQ_IVEXLO_METHODS(RQ_DECLARED_METHOD, IVexlo)}},
      {"IVexloInternal",
       &IID_IVexloInternal,
       {RQ_IVEXLO_INTERNAL_METHODS(RQ_DECLARED_METHOD, IVexloInternal)}},
      {"IVexloSerialNumber",
       &IID_IVexloSerialNumber,
       {RQ_IVEXLO_SERIAL_NUMBER_METHODS(RQ_DECLARED_METHOD, IVexloSerialNumber)}},
      {"IVexloInstance",
       &IID_IVexloInstance,
       {RQ_IVEXLO_INSTANCE_METHODS(RQ_DECLARED_METHOD, IVexloInstance)}},
  };
}

std::wstring ModuleFile(HMODULE module) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  return std::wstring(path, length);
}

// The production module of the same build, which the test program does not load.
std::wstring ProductModuleFile() {
  std::wstring own = ModuleFile(nullptr);
  own = own.substr(0, own.find_last_of(L'\\') + 1) + L"..\\..\\src\\module\\rq5500.ax";
  wchar_t full[MAX_PATH];
  const DWORD length = GetFullPathNameW(own.c_str(), MAX_PATH, full, nullptr);
  return std::wstring(full, length);
}

// The library attributes of the type library in a module file; the library id is null when the
// file carries none.
TLIBATTR LibraryInFile(const std::wstring& file) {
  TLIBATTR attributes = {};
  ITypeLib* library = nullptr;
  if (FAILED(LoadTypeLibEx(file.c_str(), REGKIND_NONE, &library))) return attributes;
  TLIBATTR* found = nullptr;
  if (SUCCEEDED(library->GetLibAttr(&found))) {
    attributes = *found;
    library->ReleaseTLibAttr(found);
  }
  library->Release();
  return attributes;
}

// The registered library with the test module's library id and version, or null.
ITypeLib* RegisteredLibrary(HRESULT* result = nullptr) {
  const TLIBATTR attributes = LibraryInFile(ModuleFile(TestModule()));
  ITypeLib* library = nullptr;
  const HRESULT loaded = LoadRegTypeLib(attributes.guid, attributes.wMajorVerNum,
                                        attributes.wMinorVerNum, attributes.lcid, &library);
  if (result != nullptr) *result = loaded;
  return library;
}

using TypeLibraryTest = ModuleTest;

TEST_F(TypeLibraryTest, EveryInterfaceHasTheHeadersMethodsInTheHeadersSlots) {
  ITypeLib* library = RegisteredLibrary();
  ASSERT_NE(library, nullptr);
  for (const DeclaredInterface& declared : HeaderInterfaces()) {
    SCOPED_TRACE(declared.name);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(library->GetTypeInfoOfGuid(*declared.iid, &info), S_OK);
    EXPECT_EQ(TypeInfoName(info), declared.name);
    TYPEATTR* type = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&type), S_OK);
    EXPECT_EQ(type->typekind, TKIND_INTERFACE);
    ASSERT_EQ(static_cast<size_t>(type->cFuncs), declared.methods.size());
    EXPECT_EQ(static_cast<ptrdiff_t>(type->cbSizeVft),
              (kUnknownSlots + static_cast<ptrdiff_t>(declared.methods.size())) * kSlotBytes);
    ASSERT_EQ(type->cImplTypes, 1);
    info->ReleaseTypeAttr(type);

    HREFTYPE baseReference = 0;
    ITypeInfo* base = nullptr;
    ASSERT_EQ(info->GetRefTypeOfImplType(0, &baseReference), S_OK);
    ASSERT_EQ(info->GetRefTypeInfo(baseReference, &base), S_OK);
    EXPECT_EQ(TypeInfoName(base), "IUnknown");
    base->Release();

    for (size_t slot = 0; slot < declared.methods.size(); ++slot) {
      const DeclaredMethod& method = declared.methods[slot];
      SCOPED_TRACE(method.name);
      FUNCDESC* function = nullptr;
      ASSERT_EQ(info->GetFuncDesc(static_cast<UINT>(slot), &function), S_OK);
      BSTR name = nullptr;
      ASSERT_EQ(info->GetDocumentation(function->memid, &name, nullptr, nullptr, nullptr), S_OK);
      EXPECT_EQ(Utf8(name), method.name);
      SysFreeString(name);
      EXPECT_EQ(method.offset, (kUnknownSlots + static_cast<ptrdiff_t>(slot)) * kSlotBytes);
      EXPECT_EQ(function->oVft, method.offset);
      EXPECT_EQ(function->callconv, CC_STDCALL);
      EXPECT_EQ(function->funckind, FUNC_PUREVIRTUAL);
      EXPECT_EQ(function->invkind, INVOKE_FUNC);
      EXPECT_EQ(LibraryTypeName(info, function->elemdescFunc.tdesc), method.result);
      std::vector<std::string> parameters;
      for (SHORT p = 0; p < function->cParams; ++p) {
        parameters.push_back(LibraryTypeName(info, function->lprgelemdescParam[p].tdesc));
      }
      EXPECT_EQ(parameters, method.parameters);
      info->ReleaseFuncDesc(function);
    }
    info->Release();
  }
  library->Release();
}

// What a scripting language creates: the filter's class, with the four interfaces it answers.
TEST_F(TypeLibraryTest, TheLibraryNamesTheFilterClassWithItsControlInterfaces) {
  ITypeLib* library = RegisteredLibrary();
  ASSERT_NE(library, nullptr);
  ITypeInfo* info = nullptr;
  ASSERT_EQ(library->GetTypeInfoOfGuid(CLSID_RQ5500, &info), S_OK);
  EXPECT_EQ(TypeInfoName(info), "RQ5500");
  TYPEATTR* type = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&type), S_OK);
  EXPECT_EQ(type->typekind, TKIND_COCLASS);
  EXPECT_TRUE(type->wTypeFlags & TYPEFLAG_FCANCREATE);
  std::vector<std::string> interfaces;
  for (UINT i = 0; i < type->cImplTypes; ++i) {
    HREFTYPE reference = 0;
    ITypeInfo* implemented = nullptr;
    ASSERT_EQ(info->GetRefTypeOfImplType(i, &reference), S_OK);
    ASSERT_EQ(info->GetRefTypeInfo(reference, &implemented), S_OK);
    interfaces.push_back(TypeInfoName(implemented));
    implemented->Release();
  }
  info->ReleaseTypeAttr(type);
  EXPECT_EQ(interfaces, (std::vector<std::string>{"IVexlo", "IVexloInternal", "IVexloSerialNumber",
                                                  "IVexloInstance"}));
  INT flags = 0;
  EXPECT_EQ(info->GetImplTypeFlags(0, &flags), S_OK);
  EXPECT_TRUE(flags & IMPLTYPEFLAG_FDEFAULT);
  info->Release();
  library->Release();
}

TEST_F(TypeLibraryTest, BothModulesCarryTheLibraryAndTheSystemFindsItInTheRegisteredFile) {
  const std::wstring testModule = ModuleFile(TestModule());
  const TLIBATTR inTestModule = LibraryInFile(testModule);
  const TLIBATTR inProduct = LibraryInFile(ProductModuleFile());
  EXPECT_NE(inTestModule.guid, GUID_NULL);
  EXPECT_EQ(inProduct.guid, inTestModule.guid);
  EXPECT_EQ(inProduct.syskind, inTestModule.syskind);
  EXPECT_EQ(inTestModule.syskind, sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32);
  EXPECT_EQ(inTestModule.wMajorVerNum, 1);
  EXPECT_EQ(inTestModule.wMinorVerNum, 0);

  BSTR path = nullptr;
  ASSERT_EQ(QueryPathOfRegTypeLib(inTestModule.guid, inTestModule.wMajorVerNum,
                                  inTestModule.wMinorVerNum, inTestModule.lcid, &path),
            S_OK);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(_wcsicmp(path, testModule.c_str()), 0) << Utf8(path);
  SysFreeString(path);
}

TEST_F(TypeLibraryTest, UnregisteringRemovesTheLibraryAndRegisteringBringsItBack) {
  ASSERT_EQ(CallRegistrationExport("DllUnregisterServer"), S_OK);
  HRESULT loaded = S_OK;
  EXPECT_EQ(RegisteredLibrary(&loaded), nullptr);
  EXPECT_EQ(loaded, TYPE_E_LIBNOTREGISTERED);

  // The later cases find the module registered again.
  ASSERT_EQ(CallRegistrationExport("DllRegisterServer"), S_OK);
  ITypeLib* library = RegisteredLibrary(&loaded);
  EXPECT_EQ(loaded, S_OK);
  if (library != nullptr) library->Release();
}

}  // namespace
}  // namespace module_test
