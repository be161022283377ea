# Script (cmake -P): writes a C++ source that holds files as byte arrays in the host's table of
# embedded resources. The Windows build carries the same files as real resources instead.
#   -DOUTPUT=file.cpp -DRESOURCES=TYPE|NAME|path;TYPE|NAME|path...
set(body "")
set(entries "")
set(index 0)
foreach(resource IN LISTS RESOURCES)
  string(REPLACE "|" ";" fields "${resource}")
  list(GET fields 0 type)
  list(GET fields 1 name)
  list(GET fields 2 path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
  string(APPEND body "alignas(8) const uint8_t kResource${index}[${size} + 1] = {\n    ${bytes}0};\n")
  string(APPEND entries "    {L\"${type}\", L\"${name}\", kResource${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from the files under resources/; do not edit.\n"
  "#include \"platform/embedded_resource.h\"\n\nnamespace platform {\n\nnamespace {\n\n"
  "${body}\n}  // namespace\n\nconst EmbeddedResource kEmbeddedResources[] = {\n${entries}};\n"
  "const size_t kEmbeddedResourceCount = ${index};\n\n}  // namespace platform\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
