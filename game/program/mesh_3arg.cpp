// mesh_3arg: the 3ARG reader. Plain C++ (no Windows or OpenGL header).
//
// Layout (every integer int32 little-endian, coordinates doubles, colours float bit patterns,
// names an int32 length and that many bytes):
//   magic "3ARG V0.1A"; T, Q, G, M; six reserved integers;
//   stream-1 positions (T x 3 doubles), normals (T x 3), texture coordinates (Q x 2: the block
//   follows the quad count); stream-2 positions, normals (Q x 3 each), texture coordinates (Q x 2);
//   ambient, diffuse, specular (M + 1 x 3 floats each), dissolve, shininess (M + 1 floats each);
//   group stream-1 starts, stream-2 starts (G + 1 each); P; P polygon records of 26,137 bytes
//   (vertex count, then 6533, 9800 and 9800 bytes of texture coordinates, normals, positions);
//   group first polygons (G + 1); group material names (G + 1); material names (M + 1);
//   texture file names (M + 1).
#include "program/mesh_3arg.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads little-endian fields; past the end of the bytes everything reads as zero.
class ByteCursor {
 public:
  ByteCursor(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  int32_t int32() {
    uint8_t b[4] = {0, 0, 0, 0};
    block(b, 4);
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
  }
  uint32_t bits32() { return static_cast<uint32_t>(int32()); }
  double float64() {
    uint8_t b[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    block(b, 8);
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | b[i];
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
  }
  // n doubles into out (zeros past the end). Only the doubles the file still holds are read one
  // by one: a short file whose counts ask for large blocks fills them with one pass of zeros.
  void doubles(double* out, size_t n) {
    const size_t whole = at_ < size_ ? (size_ - at_) / 8 : 0;
    const size_t there = std::min(n, whole);
    for (size_t i = 0; i < there; ++i) out[i] = float64();
    if (there == n) return;
    out[there] = float64();  // the end may cut it: the bytes that are there, then zeros
    std::memset(out + there + 1, 0, (n - there - 1) * sizeof(double));  // all bits zero: 0.0
    skip((n - there - 1) * 8);
  }
  // Copies n bytes (zeros past the end) and moves on by n.
  void block(uint8_t* out, size_t n) {
    const size_t there = at_ < size_ ? std::min(n, size_ - at_) : 0;
    if (there > 0) std::memcpy(out, bytes_ + at_, there);
    std::memset(out + there, 0, n - there);
    skip(n);
  }
  void skip(size_t n) { at_ = n > size_ - std::min(at_, size_) ? size_ : at_ + n; }
  // A counted name: a negative length reads as empty, a name cut off by the end keeps the bytes
  // that are there.
  std::string name() {
    const int32_t length = int32();
    if (length <= 0 || at_ >= size_) return std::string();
    const size_t n = std::min(static_cast<size_t>(length), size_ - at_);
    std::string s(reinterpret_cast<const char*>(bytes_ + at_), n);
    skip(n);
    return s;
  }
  bool textEquals(const char* text, size_t n) {
    std::string s(n, '\0');
    block(reinterpret_cast<uint8_t*>(&s[0]), n);
    return std::memcmp(s.data(), text, n) == 0;
  }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t at_ = 0;
};

bool inRange(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// Starts of one stream for groups 0..G: non-decreasing, from 0 up to the stream's length.
bool startsValid(const std::vector<MeshGroup>& groups, int stream, int32_t length) {
  int32_t previous = 0;
  for (const MeshGroup& g : groups) {
    const int32_t s = g.first[stream];
    if (s < previous || s > length) return false;
    previous = s;
  }
  return true;
}

// One polygon record: the vertex count and the first n vertices of each block.
bool readPolygon(ByteCursor& in, MeshPolygon* polygon) {
  using namespace mesh3arg;
  const int32_t n = in.int32();
  if (!inRange(n, 0, mesh::maxPolygonVertices)) return false;
  polygon->vertexCount = n;
  polygon->texCoords.resize(static_cast<size_t>(n) * 2);
  polygon->normals.resize(static_cast<size_t>(n) * 3);
  polygon->positions.resize(static_cast<size_t>(n) * 3);
  in.doubles(polygon->texCoords.data(), polygon->texCoords.size());
  in.skip(polygonTexCoordBytes - polygon->texCoords.size() * 8);
  in.doubles(polygon->normals.data(), polygon->normals.size());
  in.skip(polygonNormalBytes - polygon->normals.size() * 8);
  in.doubles(polygon->positions.data(), polygon->positions.size());
  in.skip(polygonPositionBytes - polygon->positions.size() * 8);
  return true;
}

bool readTables(ByteCursor& in, MeshTables* t) {
  const int32_t T = in.int32(), Q = in.int32(), G = in.int32(), M = in.int32();
  if (!inRange(T, 0, mesh::maxStreamVertices) || !inRange(Q, 0, mesh::maxStreamVertices) ||
      !inRange(G, 0, mesh::maxGroupEntry) || !inRange(M, 0, mesh::maxMaterial))
    return false;
  in.skip(6 * 4);  // reserved

  MeshStream& s1 = t->streams[0];
  MeshStream& s2 = t->streams[1];
  s1.resize(T);
  s2.resize(Q);
  in.doubles(s1.positions.data(), s1.positions.size());
  in.doubles(s1.normals.data(), s1.normals.size());
  // Stream 1's texture coordinates are a block of Q pairs: those beyond T are read and dropped,
  // and with Q below T the vertices from Q on keep (0, 0).
  const size_t kept = static_cast<size_t>(std::min(T, Q)) * 2;
  in.doubles(s1.texCoords.data(), kept);
  in.skip((static_cast<size_t>(Q) * 2 - kept) * 8);
  in.doubles(s2.positions.data(), s2.positions.size());
  in.doubles(s2.normals.data(), s2.normals.size());
  in.doubles(s2.texCoords.data(), s2.texCoords.size());

  t->materials.assign(static_cast<size_t>(M) + 1, MeshMaterial());
  t->materialCount = M;
  for (MeshMaterial& m : t->materials)
    for (uint32_t& c : m.ambient) c = in.bits32();
  for (MeshMaterial& m : t->materials)
    for (uint32_t& c : m.diffuse) c = in.bits32();
  for (MeshMaterial& m : t->materials)
    for (uint32_t& c : m.specular) c = in.bits32();
  for (MeshMaterial& m : t->materials) m.dissolve = in.bits32();
  for (MeshMaterial& m : t->materials) m.shininess = in.bits32();

  t->groups.assign(static_cast<size_t>(G) + 1, MeshGroup());
  for (MeshGroup& g : t->groups) g.first[0] = in.int32();
  for (MeshGroup& g : t->groups) g.first[1] = in.int32();
  if (!startsValid(t->groups, 0, T) || !startsValid(t->groups, 1, Q)) return false;

  const int32_t P = in.int32();
  if (!inRange(P, 0, mesh::maxPolygons)) return false;
  t->polygons.resize(static_cast<size_t>(P));
  for (MeshPolygon& p : t->polygons)
    if (!readPolygon(in, &p)) return false;

  for (MeshGroup& g : t->groups) {
    g.firstPolygon = in.int32();
    if (!inRange(g.firstPolygon, 0, mesh::maxPolygonStoreEntry)) return false;
  }
  for (MeshGroup& g : t->groups) g.material = in.name();
  for (MeshMaterial& m : t->materials) m.name = in.name();
  for (MeshMaterial& m : t->materials) m.textureFile[textureColour] = in.name();
  return true;
}

// A name of 5 bytes or more is a file of its own; a shorter one takes the texture made last.
void makeTextures(MeshServices& services, MeshTables* t) {
  int32_t last = 0;
  for (MeshMaterial& m : t->materials) {
    const std::string& file = m.textureFile[textureColour];
    if (file.size() >= 5) {
      if (services.fileExists(file)) {
        m.texture[textureColour] = services.makeTexture(file);
        last = m.texture[textureColour];
      }
    } else {
      m.texture[textureColour] = last;
    }
  }
}

}  // namespace

bool is3argName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return tail == "3arg";
}

Mesh3argResult read3arg(const uint8_t* bytes, size_t size, MeshServices& services, MeshTables* tables) {
  tables->clear();
  ByteCursor in(bytes, size);
  if (!in.textEquals(mesh3arg::magic, mesh3arg::magicLength)) return Mesh3argResult::wrongMagic;
  if (!readTables(in, tables)) {
    tables->clear();
    return Mesh3argResult::rejected;
  }
  makeTextures(services, tables);
  return Mesh3argResult::read;
}
