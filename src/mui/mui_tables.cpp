/*
 * Turns the UTF-16 XML resource into two maps. The languages are read first, because the language
 * id selects a name from them, and that name is then the attribute from which each string's
 * translation is taken. A failure on the way returns false without clearing the maps.
 */
#include "mui/mui_tables.h"

#include <cstring>
#include <new>
#include <pugixml.hpp>
#include <vector>

#include "mui/mui_language.h"

namespace {

bool IsElement(const pugi::xml_node& node, const char* name) {
  return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// The parser reads the text as 16-bit units, so it must lie at an even address.
bool IsAligned(const uint8_t* text) {
  return reinterpret_cast<uintptr_t>(text) % alignof(uint16_t) == 0;
}

bool Parse(const uint8_t* data, size_t size, pugi::xml_document& document) {
  // Counts whole 16-bit units, so an odd last byte is ignored: 5 bytes give 2 characters.
  size_t characters = size / 2;
  const uint8_t* text = data;
  if (data[0] == 0xFF) {  // byte-order mark
    // With a single byte there is no unit to take off, and the subtraction below would wrap around
    // to a huge size.
    if (characters == 0) return false;
    characters -= 1;
    text += 2;
  }
  const size_t bytes = characters * 2;
  // Declared outside the branch because text may point into it until the parser has run.
  std::vector<uint16_t> alignedCopy;
  if (!IsAligned(text)) {
    alignedCopy.resize(characters);
    std::memcpy(alignedCopy.data(), text, bytes);
    text = reinterpret_cast<const uint8_t*>(alignedCopy.data());
  }
  // The parser never fetches external entities nor expands entities declared in a document type;
  // only the predefined ones and character references are decoded.
  return document.load_buffer(text, bytes, pugi::parse_default, pugi::encoding_utf16_le);
}

void ReadLanguages(const pugi::xml_node& root, MuiTextMap& languages) {
  for (const pugi::xml_node& node : root.children()) {
    if (!IsElement(node, "lang")) continue;
    const pugi::xml_attribute id = node.attribute("id");
    const pugi::xml_attribute name = node.attribute("name");
    // emplace keeps the first entry when an id is listed twice. Both attributes must be present,
    // though either may be empty.
    if (id && name) languages.emplace(pugi::as_wide(id.value()), pugi::as_wide(name.value()));
  }
}

void ReadStrings(const pugi::xml_node& root, const std::string& languageName, MuiTextMap& strings) {
  for (const pugi::xml_node& node : root.children()) {
    if (!IsElement(node, "str")) continue;
    const pugi::xml_attribute english = node.attribute("en");
    // The attribute is named after the language, so for "de" an element with en and de attributes
    // gives one entry; one lacking the de attribute is skipped and its text stays untranslated.
    const pugi::xml_attribute translation = node.attribute(languageName.c_str());
    if (english && translation) {
      strings.emplace(pugi::as_wide(english.value()), pugi::as_wide(translation.value()));
    }
  }
}

}  // namespace

bool MuiBuildTables(const uint8_t* data, size_t size, uint16_t langId, MuiTables& tables) noexcept {
  if (data == nullptr || size == 0) return false;
  try {
    pugi::xml_document document;
    if (!Parse(data, size, document)) return false;
    const pugi::xml_node root = document.child("mui");
    if (!root) return false;
    ReadLanguages(root, tables.languages);
    const std::wstring* language = MuiChooseLanguage(tables.languages, langId);
    if (language == nullptr) return false;
    // The parser's attribute names are narrow UTF-8 text here, so the wide language name is
    // converted back before it is used as one.
    ReadStrings(root, pugi::as_utf8(*language), tables.strings);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}
