// mesh_3arg_fuzz: the 3ARG reader on any bytes. Whatever it keeps, the builder's walk over the
// tables stays inside them; what it refuses leaves the tables empty.
#include <cstddef>
#include <cstdint>

#include "program/mesh_3arg.h"
#include "support/fuzz_check.h"
#include "support/mesh_fuzz_services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzMeshServices services;
  MeshTables tables;
  const Mesh3argResult result = read3arg(data, size, services, &tables);
  if (result != Mesh3argResult::read) {
    FUZZ_REQUIRE(tables.groups.empty() && tables.polygons.empty() && services.textures == 0);
    return 0;
  }
  walkMeshTables(tables);
  return 0;
}
