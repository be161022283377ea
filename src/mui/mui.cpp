/*
 * Replaces English texts by translations from one table held for the whole process. Translating a
 * dialog, finding a text and showing a message box all pass through MuiLoad first, which fills the
 * table at most once, and then look texts up by exact match. A load that finds nothing shows only
 * as lookups returning null, so a window keeps its text and MuiText gives back its argument.
 */
#include "mui/mui.h"

#include <cstdarg>
#include <string_view>

#include "mui/mui_tables.h"
#include "mui/mui_testing.h"
#include "platform/module_resource.h"
#include "platform/wide_format.h"

namespace {

// Longest window text that is read for translation, and longest message, with the terminator.
constexpr size_t kTextCapacity = 4096;

struct MuiState {
  bool loadAttempted = false;
  MuiTables tables;
};

// Lives as long as the module; written once by the first call, only read afterwards.
MuiState& State() {
  static MuiState state;
  return state;
}

const wchar_t* Lookup(const wchar_t* text) {
  if (text == nullptr) return nullptr;
  const MuiTextMap& strings = State().tables.strings;
  const auto found = strings.find(std::wstring_view(text));
  // Points into the map's own string, which stays put because the map is not changed after
  // loading, except by MuiResetForTesting.
  return found == strings.end() ? nullptr : found->second.c_str();
}

void TranslateWindow(platform::WindowHandle window, void* /*context*/) {
  wchar_t text[kTextCapacity];
  if (platform::ReadWindowText(window, text, kTextCapacity) == 0) return;
  if (const wchar_t* translation = Lookup(text)) platform::WriteWindowText(window, translation);
}

}  // namespace

void MuiLoad(uint16_t langId) {
  MuiState& state = State();
  if (state.loadAttempted) return;
  // Set first, so that a load that fails is not tried again.
  state.loadAttempted = true;
  platform::ResourceBytes resource{};
  if (!platform::FindModuleResource(L"MUI", L"MUI", resource) || resource.size == 0) return;
  if (langId == 0) langId = platform::UserInterfaceLanguage();
  // The result can be ignored: whatever was filled is used, and an empty map makes Lookup return
  // null.
  MuiBuildTables(resource.data, resource.size, langId, state.tables);
}

void MuiTranslateDialog(uint16_t langId, platform::WindowHandle window, int includeSelf) {
  // Must come before any window is visited, because TranslateWindow uses Lookup, which does not
  // load the table itself.
  MuiLoad(langId);
  if (includeSelf != 0) TranslateWindow(window, nullptr);
  platform::ForEachDescendantWindow(window, TranslateWindow, nullptr);
}

const wchar_t* MuiFind(uint16_t langId, const wchar_t* text) {
  MuiLoad(langId);
  return Lookup(text);
}

const wchar_t* MuiText(uint16_t langId, const wchar_t* text) {
  const wchar_t* translation = MuiFind(langId, text);
  return translation != nullptr ? translation : text;
}

void MuiMessageBox(uint16_t langId, platform::WindowHandle owner, const wchar_t* format,
                   const wchar_t* caption, uint32_t style, ...) {
  wchar_t message[kTextCapacity];
  va_list args;
  va_start(args, style);
  // The translation serves as the format, so its conversions must match the arguments passed for
  // the English text.
  platform::FormatWideCut(message, kTextCapacity, MuiText(langId, format), args);
  va_end(args);
  platform::ShowMessageBox(owner, message, caption, style);
}

void MuiResetForTesting() {
  MuiState& state = State();
  state.loadAttempted = false;
  state.tables = MuiTables{};
}
