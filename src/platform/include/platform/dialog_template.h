#pragma once
// Reads an extended dialog template (DLGTEMPLATEEX, what DIALOGEX in a resource script makes):
// the dialog's styles, caption, font and size in dialog units, and each control's class, id,
// text, styles and rectangle. Both targets read the module's templates with it, so the host's
// headless dialogs and the tests see what the window system builds its dialogs from.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/module_resource.h"

namespace platform {

// A rectangle in dialog units: horizontal units are a quarter of the font's average character
// width, vertical units an eighth of its height.
struct DialogUnitRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
inline bool operator==(const DialogUnitRect& a, const DialogUnitRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

struct DialogFont {
  int pointSize = 0;
  int weight = 0;
  bool italic = false;
  int charset = 0;
  std::wstring typeface;
};

struct DialogControlTemplate {
  uint32_t helpId = 0;
  uint32_t exStyle = 0;
  uint32_t style = 0;
  DialogUnitRect rect;
  int id = 0;              // -1 for the controls no code addresses
  ResourceId windowClass;  // a predefined class's atom (kControlAtomButton...) or a class name
  ResourceId text;         // usually a text; a number names a resource (an icon of a static)
  std::vector<uint8_t> creationData;
};

struct DialogTemplate {
  uint32_t helpId = 0;
  uint32_t exStyle = 0;
  uint32_t style = 0;
  DialogUnitRect rect;
  ResourceId menu;         // number 0: none
  ResourceId windowClass;  // number 0: the system's dialog class
  std::wstring caption;
  bool hasFont = false;  // the template names a font (DS_SETFONT or DS_SHELLFONT)
  DialogFont font;
  std::vector<DialogControlTemplate> controls;
};

// Atoms of the predefined control classes, as templates name them.
constexpr uint16_t kControlAtomButton = 0x0080;
constexpr uint16_t kControlAtomEdit = 0x0081;
constexpr uint16_t kControlAtomStatic = 0x0082;
constexpr uint16_t kControlAtomListBox = 0x0083;
constexpr uint16_t kControlAtomScrollBar = 0x0084;
constexpr uint16_t kControlAtomComboBox = 0x0085;

// Reads an extended template; false when the bytes are not one or end early.
bool ReadDialogTemplate(const ResourceBytes& bytes, DialogTemplate& out);
// Finds the module's dialog resource with the id and reads it.
bool LoadDialogTemplate(int templateId, DialogTemplate& out);

// The name under which the window system registers a control's class, in its own spelling:
// "Button" for the button atom, "msctls_trackbar32" for a template that spells it in capitals.
// A class the system does not predefine keeps the template's spelling.
std::wstring ControlClassName(const ResourceId& windowClass);

}  // namespace platform
