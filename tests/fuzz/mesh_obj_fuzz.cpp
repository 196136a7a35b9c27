// mesh_obj_fuzz: the OBJ and MTL reader on any text: the input is the OBJ file, a NUL, and the
// text every "mtllib" line reads. Whatever it keeps, the builder's walk over the tables stays
// inside them; what it refuses leaves the tables empty.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "program/mesh_obj.h"
#include "support/fuzz_check.h"
#include "support/mesh_fuzz_services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const char* nul = static_cast<const char*>(std::memchr(text, 0, size));
  FuzzMeshServices services;
  const std::string obj(text, nul ? nul : text + size);
  if (nul) services.library.assign(nul + 1, text + size);
  MeshTables tables;
  const MeshObjResult result = readObj(FuzzMeshServices::splitLines(obj), services, &tables);
  if (result != MeshObjResult::read) {
    FUZZ_REQUIRE(tables.groups.empty() && tables.polygons.empty());
    return 0;
  }
  walkMeshTables(tables);
  for (const std::string& line : FuzzMeshServices::splitLines(obj)) {
    size_t total = 0;
    for (const std::string& field : lineFields(line)) total += field.size();
    FUZZ_REQUIRE(total <= line.size());
  }
  return 0;
}
