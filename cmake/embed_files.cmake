# Writes a C++ source that holds the help manual, its pictures and the
# program's icon as byte arrays, so that the installation writes them without
# looking for data files at run time. Run at build time:
#   cmake -DMANUAL=<html> -DICON=<svg> -DPICTURES=<png;png;...> -DOUTPUT=<cpp>
#         -P embed_files.cmake

# The bytes of file as the body of an array initialiser, 16 to a line.
function(byte_array file out_var)
  file(READ "${file}" hex HEX)
  if(hex STREQUAL "")
    message(FATAL_ERROR "${file} is empty")
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
  set(${out_var} "${bytes}" PARENT_SCOPE)
endfunction()

foreach(var MANUAL ICON OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_files.cmake needs -D${var}=...")
  endif()
endforeach()

byte_array("${MANUAL}" manual_bytes)
byte_array("${ICON}" icon_bytes)
get_filename_component(manual_name "${MANUAL}" NAME)
get_filename_component(icon_name "${ICON}" NAME)

# The pictures: one array each, and a table of their names.
set(picture_arrays "")
set(picture_table "")
set(index 0)
foreach(picture IN LISTS PICTURES)
  byte_array("${picture}" picture_bytes)
  get_filename_component(picture_name "${picture}" NAME)
  string(APPEND picture_arrays "constexpr unsigned char Picture_${index}[] = {\n    ${picture_bytes}};\n\n")
  string(APPEND picture_table "      {\"${picture_name}\", Bytes_Of(Picture_${index}, sizeof Picture_${index})},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${OUTPUT}" "// Made at build time from data/${manual_name}, data/pictures and
// data/${icon_name}; do not edit.
#include \"app/installation.h\"

namespace zz {

namespace {

[[maybe_unused]] std::string_view Bytes_Of(const unsigned char* bytes, std::size_t size) {
  return {reinterpret_cast<const char*>(bytes), size};
}

${picture_arrays}
constexpr unsigned char Manual_Bytes[] = {
    ${manual_bytes}};

constexpr unsigned char Icon_Bytes[] = {
    ${icon_bytes}};

}  // namespace

std::string_view Help_Manual() {
  return {reinterpret_cast<const char*>(Manual_Bytes), sizeof Manual_Bytes};
}

std::string_view Program_Icon() {
  return {reinterpret_cast<const char*>(Icon_Bytes), sizeof Icon_Bytes};
}

std::vector<Embedded_File> Manual_Pictures() {
  return {
${picture_table}  };
}

}  // namespace zz
")
