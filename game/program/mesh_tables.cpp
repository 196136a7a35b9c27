// mesh_tables: the working tables of a mesh load. Plain C++ (no Windows or OpenGL header).
#include "program/mesh_tables.h"

#include <cfloat>
#include <cmath>
#include <cstring>

void MeshStream::resize(int32_t n) {
  positions.assign(static_cast<size_t>(n) * 3, 0.0);
  normals.assign(static_cast<size_t>(n) * 3, 0.0);
  texCoords.assign(static_cast<size_t>(n) * 2, 0.0);
}

void MeshStream::append(const double* position, const double* normal, const double* texCoord) {
  positions.insert(positions.end(), position, position + 3);
  normals.insert(normals.end(), normal, normal + 3);
  texCoords.insert(texCoords.end(), texCoord, texCoord + 2);
}

int32_t MeshTables::findMaterial(const std::string& name) const {
  for (int32_t m = 1; m <= materialCount && m < static_cast<int32_t>(materials.size()); ++m)
    if (materials[m].name == name) return m;
  return 0;
}

void MeshTables::clear() {
  for (MeshStream& s : streams) s.resize(0);
  polygons.clear();
  groups.clear();
  materials.clear();
  materialCount = 0;
}

uint32_t floatBits(double x) {
  // Beyond the float range (or NaN) the conversion itself is not defined: give the infinity.
  float f = 0.0f;
  if (std::isnan(x)) f = NAN;
  else if (x > FLT_MAX) f = INFINITY;
  else if (x < -FLT_MAX) f = -INFINITY;
  else f = static_cast<float>(x);
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
