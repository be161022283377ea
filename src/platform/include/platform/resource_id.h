#pragma once
// The type or the name of a resource, or a class or menu named in a dialog template: a number
// from 1 to 65535 or a text, as the window system keeps them.

#include <cstdint>
#include <string>

namespace platform {

struct ResourceId {
  // Implicit, so that a call reads FindModuleResource(kResourceTypeDialog, IDD_SIZE_PAGE, ...).
  ResourceId(int id = 0) : number(static_cast<uint16_t>(id)) {}
  ResourceId(const wchar_t* name) : text(name != nullptr ? name : L"") {}

  bool IsNumber() const { return text.empty(); }

  uint16_t number = 0;  // meaningful when text is empty; 0 where a template names nothing
  std::wstring text;
};

// Whether two ids name the same resource: equal numbers, or texts that differ at most in the case
// of ASCII letters, as the window system compares resource and class names.
bool SameResourceId(const ResourceId& a, const ResourceId& b);

}  // namespace platform
