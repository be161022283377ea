# Script (cmake -P): writes a C++ source that holds the host's compiled resource file as a byte
# array (platform/embedded_resource.h). The Windows build links the same resources in instead.
#   -DINPUT=file.res -DOUTPUT=file.cpp
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp" "// Generated from resources/rq5500.rc; do not edit.\n"
  "#include \"platform/embedded_resource.h\"\n\nnamespace platform {\n\n"
  "alignas(8) const uint8_t kEmbeddedResourceFile[${size} + 1] = {\n    ${bytes}0};\n"
  "const size_t kEmbeddedResourceFileSize = ${size};\n\n}  // namespace platform\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
