// mesh_tables: the working tables of one mesh load (two vertex streams, the polygon store, the
// group and material tables), what the 3ARG reader and the OBJ/MTL reader fill and the display
// list is built from, and the services both readers need from outside. Plain C++: no Windows
// or OpenGL header, so the readers can also be built natively (fuzzing).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mesh {
// Limits of the tables; a file that would pass one is rejected.
constexpr int32_t maxStreamVertices = 104166;   // per stream (triangles, quads)
constexpr int32_t maxPoolEntry = 104165;        // OBJ "v ", "vn ", "vt " entries 1..this
constexpr int32_t maxGroupEntry = 101;          // group entries 0..101 (the last one ends)
constexpr int32_t maxUseMaterialLines = 100;    // "usemtl" lines of one OBJ file
constexpr int32_t maxMaterial = 100;            // materials 0..100
constexpr int32_t maxPolygons = 2000;           // polygon records
constexpr int32_t maxPolygonStoreEntry = 2000;  // a group's first polygon: 0..this
constexpr int32_t maxPolygonVertices = 408;     // what one polygon record holds
constexpr int32_t maxDrawnPolygonVertices = 49; // longer polygons are kept and not drawn

// 1.0f, the dissolve of a material that does not give one (opaque).
constexpr uint32_t opaqueDissolve = 0x3F800000u;
}  // namespace mesh

// One vertex stream: per vertex three, three and two doubles, vertex 0 first.
struct MeshStream {
  std::vector<double> positions;
  std::vector<double> normals;
  std::vector<double> texCoords;
  int32_t count() const { return static_cast<int32_t>(positions.size() / 3); }
  // Zero vertices 0..n-1.
  void resize(int32_t n);
  void append(const double* position, const double* normal, const double* texCoord);
};

// A polygon of five or more vertices (the polygon store), vertices in drawing order.
struct MeshPolygon {
  int32_t vertexCount = 0;
  std::vector<double> positions;  // 3 per vertex
  std::vector<double> normals;    // 3 per vertex
  std::vector<double> texCoords;  // 2 per vertex
};

// A group: its material's name and where its vertices and polygons start. Entry G (the last)
// ends the ranges of group G - 1.
struct MeshGroup {
  std::string material;
  int32_t first[2] = {0, 0};  // first vertex of stream 1 (triangles) and stream 2 (quads)
  int32_t firstPolygon = 0;
};

enum TextureKind : int { textureColour = 0, textureDissolve = 1, textureBump = 2 };

// A material. Colours and scalars are the bit patterns of 32-bit floats, handed to OpenGL as
// they are.
struct MeshMaterial {
  std::string name;
  uint32_t ambient[3] = {0, 0, 0};
  uint32_t diffuse[3] = {0, 0, 0};
  uint32_t specular[3] = {0, 0, 0};
  uint32_t dissolve = 0;
  uint32_t shininess = 0;
  std::string textureFile[3];   // by TextureKind
  int32_t texture[3] = {0, 0, 0};  // texture names, 0 none
};

struct MeshTables {
  MeshStream streams[2];              // [0] triangles (three vertices each), [1] quads (four)
  std::vector<MeshPolygon> polygons;  // P records, numbered from 0
  std::vector<MeshGroup> groups;      // entries 0..G; empty when nothing was read
  std::vector<MeshMaterial> materials;  // entries 0..M at least
  int32_t materialCount = 0;          // M, the highest material number in use

  int32_t groupCount() const { return groups.empty() ? 0 : static_cast<int32_t>(groups.size()) - 1; }
  // The first material 1..M whose name equals name byte for byte; 0 for none (material 0 is
  // never matched).
  int32_t findMaterial(const std::string& name) const;
  // Back to nothing read: no groups, no polygons, no materials.
  void clear();
};

// What the readers need from outside: files (relative to the mesh folder), texture making and
// the runtime's reading of numbers. The game's implementation uses the runtime; tests and the
// fuzzer their own.
class MeshServices {
 public:
  virtual ~MeshServices() = default;
  // True when a file (not a directory) of that name exists.
  virtual bool fileExists(const std::string& name) = 0;
  // The lines of a text file as the runtime's line reader gives them, without line ends, read
  // as file number fileNumber; false (no lines) when it cannot be opened.
  virtual bool readLines(const std::string& name, int32_t fileNumber, std::vector<std::string>* lines) = 0;
  // A mipmapped texture made from the picture file name; its texture name, 0 when none was made.
  virtual int32_t makeTexture(const std::string& name) = 0;
  // The number at the start of a text as Val reads it (0 when there is none).
  virtual double number(const std::string& text) = 0;
};

// The bit pattern of the 32-bit float nearest x.
uint32_t floatBits(double x);
