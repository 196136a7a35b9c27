// mesh_fuzz_services: what the mesh readers get from outside in the fuzzers: material libraries
// held in memory, textures numbered as they are made, numbers read by the runtime's own Val; and
// the walk over the tables that the display-list builder makes, reading every value it reads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/numtext.h"
#include "program/mesh_tables.h"
#include "fuzz_check.h"

class FuzzMeshServices : public MeshServices {
 public:
  std::string library;  // the text every "mtllib" line reads
  int32_t textures = 0;

  // Every library exists; a texture file exists when its name has an odd length.
  bool fileExists(const std::string& name) override { return name.size() % 2 == 1 || name.find(".mtl") != std::string::npos; }
  bool readLines(const std::string&, int32_t, std::vector<std::string>* lines) override {
    *lines = splitLines(library);
    return true;
  }
  int32_t makeTexture(const std::string&) override { return ++textures; }
  double number(const std::string& text) override {
    return p_val(p_string(text.data(), static_cast<int32_t>(text.size()))).float_value;
  }

  // Lines as the runtime's line reader gives them: split at LF, a CR before it dropped.
  static std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      size_t stop = end;
      if (stop > start && text[stop - 1] == '\r') --stop;
      lines.push_back(text.substr(start, stop - start));
      start = end + 1;
    }
    return lines;
  }
};

// What the display-list builder reads from tables that a reader kept: every vertex of every
// group's range of both streams, every polygon of every group's range, and the materials.
inline void walkMeshTables(const MeshTables& t) {
  double sum = 0;
  for (int s = 0; s < 2; ++s) {
    const MeshStream& stream = t.streams[s];
    const size_t n = static_cast<size_t>(stream.count());
    FUZZ_REQUIRE(stream.normals.size() == 3 * n && stream.texCoords.size() == 2 * n);
  }
  const int32_t P = static_cast<int32_t>(t.polygons.size());
  for (const MeshPolygon& p : t.polygons) {
    FUZZ_REQUIRE(p.vertexCount >= 0 && p.vertexCount <= mesh::maxPolygonVertices);
    const size_t n = static_cast<size_t>(p.vertexCount);
    FUZZ_REQUIRE(p.positions.size() == 3 * n && p.normals.size() == 3 * n && p.texCoords.size() == 2 * n);
  }
  FUZZ_REQUIRE(t.materials.size() >= static_cast<size_t>(t.materialCount) + 1 || t.groups.empty());
  for (int32_t g = 0; g < t.groupCount(); ++g) {
    const MeshGroup& group = t.groups[static_cast<size_t>(g)];
    const MeshGroup& next = t.groups[static_cast<size_t>(g) + 1];
    const int32_t material = t.findMaterial(group.material);
    FUZZ_REQUIRE(material >= 0 && material <= t.materialCount);
    sum += t.materials[static_cast<size_t>(material)].diffuse[0];
    for (int s = 0; s < 2; ++s) {
      const MeshStream& stream = t.streams[s];
      FUZZ_REQUIRE(group.first[s] >= 0 && group.first[s] <= next.first[s] && next.first[s] <= stream.count());
      for (int32_t v = group.first[s]; v < next.first[s]; ++v) {
        const size_t i = static_cast<size_t>(v);
        sum += stream.positions[3 * i] + stream.normals[3 * i + 2] + stream.texCoords[2 * i + 1];
      }
    }
    const int32_t end = next.firstPolygon < P ? next.firstPolygon : P;
    for (int32_t q = group.firstPolygon; q < end; ++q) {
      FUZZ_REQUIRE(q >= 0);
      const MeshPolygon& p = t.polygons[static_cast<size_t>(q)];
      for (int32_t k = 0; k < p.vertexCount; ++k) sum += p.positions[3 * static_cast<size_t>(k)];
    }
  }
  volatile double keep = sum;
  (void)keep;
}
