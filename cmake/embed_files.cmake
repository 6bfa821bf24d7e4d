# Writes OUT: a C++ source that holds every file of the folders FOLDERS (comma-separated, under
# BASE) as a byte array, reachable through helvord::embeddedFile("folder/name").
string(REPLACE "," ";" folders "${FOLDERS}")
set(body "")
set(index "")
set(i 0)
foreach(folder IN LISTS folders)
  file(GLOB files ${BASE}/${folder}/*)
  list(SORT files)
  foreach(f IN LISTS files)
    get_filename_component(name ${f} NAME)
    file(READ ${f} hex HEX)
    string(LENGTH "${hex}" hexlen)
    math(EXPR size "${hexlen} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND body "alignas(8) const unsigned char f${i}[] = {${bytes}};\n")
    string(APPEND index "    {\"${folder}/${name}\", {reinterpret_cast<const char*>(f${i}), ${size}}},\n")
    math(EXPR i "${i} + 1")
  endforeach()
endforeach()
file(WRITE ${OUT}.tmp "// Generated from the assets folder; do not edit.
#include \"assets/embedded.h\"
#include <map>
#include <string>
namespace {
${body}}
namespace helvord {
std::string_view embeddedFile(std::string_view name)
{
    static const std::map<std::string, std::string_view, std::less<>> files = {
${index}    };
    const auto it = files.find(name);
    return it == files.end() ? std::string_view{} : it->second;
}
}
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
