/*
 * Decodes a dialog template in one forward pass of a ResourceReader, so the order of the reads is
 * the format itself and must not change. LoadDialogTemplate finds the bytes, ReadDialogTemplate
 * takes the header and the optional font, and ReadControl takes one control at a time. The single
 * reads are not checked; the reader's Ok decides at the end whether the whole result counts.
 * ControlClassName works apart from this, on a class id already read.
 */
#include "platform/dialog_template.h"

#include <utility>

#include "platform/resource_reader.h"

namespace platform {

namespace {

constexpr uint16_t kExtendedTemplateVersion = 1;
constexpr uint16_t kExtendedTemplateSignature = 0xFFFF;
constexpr uint32_t kStyleSetFont = 0x0040;  // DS_SETFONT, also part of DS_SHELLFONT
// Each control's entry starts on a 4-byte boundary of the template.
constexpr size_t kControlAlignment = 4;

DialogUnitRect ReadRect(ResourceReader& reader) {
  DialogUnitRect rect;
  rect.x = reader.Short();
  rect.y = reader.Short();
  rect.width = reader.Short();
  rect.height = reader.Short();
  return rect;
}

DialogControlTemplate ReadControl(ResourceReader& reader) {
  // Texts and creation data can end anywhere, so the gap is skipped first: after an entry that
  // ends at byte 46, the next starts at 48.
  reader.Align(kControlAlignment);
  DialogControlTemplate control;
  control.helpId = reader.Dword();
  control.exStyle = reader.Dword();
  control.style = reader.Dword();
  control.rect = ReadRect(reader);
  // Through int32_t, the stored 0xFFFFFFFF becomes the id -1.
  control.id = static_cast<int>(static_cast<int32_t>(reader.Dword()));
  control.windowClass = reader.Id();
  control.text = reader.Id();
  // The 16-bit length stands before the data and is read first, as the argument.
  control.creationData = reader.Bytes(reader.Word());
  return control;
}

struct ClassSpelling {
  uint16_t atom;  // 0 for a class that templates can only name
  const wchar_t* name;
};

// The predefined classes and the common controls of the module's dialogs.
constexpr ClassSpelling kClassSpellings[] = {
    {kControlAtomButton, L"Button"},
    {kControlAtomEdit, L"Edit"},
    {kControlAtomStatic, L"Static"},
    {kControlAtomListBox, L"ListBox"},
    {kControlAtomScrollBar, L"ScrollBar"},
    {kControlAtomComboBox, L"ComboBox"},
    {0, L"msctls_trackbar32"},
    {0, L"msctls_updown32"},
};

}  // namespace

bool ReadDialogTemplate(const ResourceBytes& bytes, DialogTemplate& out) {
  ResourceReader reader(bytes.data, bytes.size);
  // The || fixes the order of the two reads: version, then signature. A plain DLGTEMPLATE has its
  // style in these four bytes and is turned away here.
  if (reader.Word() != kExtendedTemplateVersion || reader.Word() != kExtendedTemplateSignature) {
    return false;
  }
  DialogTemplate dialog;
  dialog.helpId = reader.Dword();
  dialog.exStyle = reader.Dword();
  dialog.style = reader.Dword();
  const uint16_t controlCount = reader.Word();
  dialog.rect = ReadRect(reader);
  dialog.menu = reader.Id();
  dialog.windowClass = reader.Id();
  dialog.caption = reader.Text();
  dialog.hasFont = (dialog.style & kStyleSetFont) != 0;
  // The font fields exist only with this style bit. Reading them without it would consume the
  // bytes of the first control.
  if (dialog.hasFont) {
    dialog.font.pointSize = reader.Word();
    dialog.font.weight = reader.Word();
    dialog.font.italic = reader.Byte() != 0;
    dialog.font.charset = reader.Byte();
    dialog.font.typeface = reader.Text();
  }
  // Testing Ok on each round ends the loop soon after the data runs out, whatever count the header
  // gives.
  for (uint16_t i = 0; i < controlCount && reader.Ok(); ++i) {
    dialog.controls.push_back(ReadControl(reader));
  }
  if (!reader.Ok()) return false;
  // The result is handed over only here, so a failed read leaves the caller's template as it was.
  out = std::move(dialog);
  return true;
}

bool LoadDialogTemplate(int templateId, DialogTemplate& out) {
  ResourceBytes bytes{};
  return FindModuleResource(kResourceTypeDialog, templateId, bytes) &&
         ReadDialogTemplate(bytes, out);
}

std::wstring ControlClassName(const ResourceId& windowClass) {
  for (const ClassSpelling& spelling : kClassSpellings) {
    // A number is compared with atoms only, and the test for 0 keeps a class number of 0 from
    // matching the trackbar's row. Number 0x0081 gives "Edit".
    const bool same = windowClass.IsNumber()
                          ? spelling.atom != 0 && windowClass.number == spelling.atom
                          : SameResourceId(windowClass, spelling.name);
    if (same) {
      return spelling.name;
    }
  }
  return windowClass.text;
}

}  // namespace platform
