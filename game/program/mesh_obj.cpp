// mesh_obj: the OBJ and MTL reader. Plain C++ (no Windows or OpenGL header).
//
// A line's fields are its parts between single blanks; the last field is the part after the
// last blank. Keywords are compared byte for byte: "v ", "vn ", "vt ", "f ", "fo " and "mtllib"
// at the start of a line, "usemtl" anywhere in it; every test that matches a line applies.
// Faces of three vertices go to stream 1, of four to stream 2, longer ones to the polygon
// store. A vertex token a/b/c takes position entry a, texture entry b and normal entry c
// (a bare a: normal entry a; a/b: normal entry b); entry 0 and entries never filled read as
// zeros, and a negative index counts back from the last entry read so far (-1 the last).
#include "program/mesh_obj.h"

#include <cstring>
#include <initializer_list>
#include <map>
#include <utility>

namespace {

bool startsWith(const std::string& line, const char* keyword) { return line.compare(0, std::strlen(keyword), keyword) == 0; }

bool contains(const std::string& line, const char* keyword) { return line.find(keyword) != std::string::npos; }

// The line from its eighth byte on ("mtllib name", "usemtl name").
std::string afterKeyword(const std::string& line) { return line.size() > 7 ? line.substr(7) : std::string(); }

// Without leading and trailing bytes whose signed value is 32 or less, as the runtime's trim.
std::string trimmed(const std::string& line) {
  size_t first = 0, end = line.size();
  while (first < end && static_cast<signed char>(line[first]) <= 32) ++first;
  while (end > first && static_cast<signed char>(line[end - 1]) <= 32) --end;
  return line.substr(first, end - first);
}

// A pool of OBJ entries ("v ", "vn ", "vt "): entry 0 stays zero, lines fill entries from 1 on.
class Pool {
 public:
  explicit Pool(int width) : width_(width), values_(width, 0.0) {}
  int32_t filled() const { return static_cast<int32_t>(values_.size() / width_) - 1; }
  bool add(const double* v) {
    if (filled() >= mesh::maxPoolEntry) return false;
    values_.insert(values_.end(), v, v + width_);
    return true;
  }
  // The entry an index of a face names, or false when the index lies outside the pool: before
  // entry 1 when counted back, or beyond the pool's capacity.
  bool entry(double index, int32_t* out) const {
    if (!(index > -2147483649.0 && index < 2147483648.0)) return false;
    int64_t i = static_cast<int64_t>(index);  // truncated toward zero
    if (i < 0) {
      i += static_cast<int64_t>(filled()) + 1;
      if (i < 1) return false;
    }
    if (i > mesh::maxPoolEntry) return false;
    *out = static_cast<int32_t>(i);
    return true;
  }
  // The values of entry i (zeros for an entry never filled).
  const double* at(int32_t i) const { return i <= filled() ? &values_[static_cast<size_t>(i) * width_] : zeros_; }

 private:
  int width_;
  std::vector<double> values_;
  const double zeros_[3] = {0.0, 0.0, 0.0};
};

class ObjReader {
 public:
  ObjReader(MeshServices& services, MeshTables* tables) : services_(services), t_(*tables) {}

  bool readLines(const std::vector<std::string>& lines) {
    t_.groups.assign(1, MeshGroup());
    t_.materials.assign(static_cast<size_t>(mesh::maxMaterial) + 1, MeshMaterial());
    for (MeshMaterial& m : t_.materials) m.dissolve = mesh::opaqueDissolve;
    t_.materialCount = 0;
    for (const std::string& line : lines)
      if (!objLine(line)) return false;
    t_.groups.push_back(groupHere(std::string()));  // the end entry
    return true;
  }

 private:
  double number(const std::vector<std::string>& f, size_t i) { return i < f.size() ? services_.number(f[i]) : 0.0; }
  double last(const std::vector<std::string>& f) { return services_.number(f.back()); }

  MeshGroup groupHere(const std::string& material) const {
    MeshGroup g;
    g.material = material;
    g.first[0] = t_.streams[0].count();
    g.first[1] = t_.streams[1].count();
    g.firstPolygon = static_cast<int32_t>(t_.polygons.size());
    return g;
  }

  bool objLine(const std::string& line) {
    const std::vector<std::string> f = lineFields(line);
    if (startsWith(line, "v ")) {
      const double v[3] = {number(f, 1), number(f, 2), last(f)};
      if (!positions_.add(v)) return false;
    }
    if (startsWith(line, "vn ")) {
      const double v[3] = {number(f, 1), number(f, 2), last(f)};
      if (!normals_.add(v)) return false;
    }
    if (startsWith(line, "vt ")) {
      const double v[2] = {number(f, 1), last(f)};
      if (!texCoords_.add(v)) return false;
    }
    if (startsWith(line, "mtllib")) {
      const std::string library = afterKeyword(line);
      if (services_.fileExists(library) && !readLibrary(library)) return false;
    }
    if (contains(line, "usemtl")) {
      if (t_.groupCount() >= mesh::maxUseMaterialLines) return false;
      t_.groups.push_back(groupHere(afterKeyword(line)));
    }
    if (startsWith(line, "f ") || startsWith(line, "fo ")) return face(f);
    return true;
  }

  // A face line of n fields (the keyword included).
  bool face(const std::vector<std::string>& f) {
    const size_t n = f.size();
    if (n == 4) return toStream(t_.streams[0], {&f[1], &f[2], &f.back()});
    if (n == 5) return toStream(t_.streams[1], {&f[1], &f[2], &f[3], &f.back()});
    if (n > 5) {
      if (static_cast<int32_t>(t_.polygons.size()) >= mesh::maxPolygons) return false;
      if (static_cast<int32_t>(n - 1) > mesh::maxPolygonVertices) return false;
      MeshPolygon p;
      p.vertexCount = static_cast<int32_t>(n - 1);
      for (size_t k = 1; k < n; ++k) {
        const double *position, *normal, *texCoord;
        if (!vertex(f[k], &position, &normal, &texCoord)) return false;
        p.positions.insert(p.positions.end(), position, position + 3);
        p.normals.insert(p.normals.end(), normal, normal + 3);
        p.texCoords.insert(p.texCoords.end(), texCoord, texCoord + 2);
      }
      t_.polygons.push_back(std::move(p));
    }
    return true;
  }

  bool toStream(MeshStream& stream, std::initializer_list<const std::string*> tokens) {
    if (stream.count() + static_cast<int32_t>(tokens.size()) > mesh::maxStreamVertices) return false;
    for (const std::string* token : tokens) {
      const double *position, *normal, *texCoord;
      if (!vertex(*token, &position, &normal, &texCoord)) return false;
      stream.append(position, normal, texCoord);
    }
    return true;
  }

  // A vertex token split at "/": position index from its first part, texture index from its
  // second, normal index from its last.
  bool vertex(const std::string& token, const double** position, const double** normal, const double** texCoord) {
    const size_t slash = token.find('/');
    const std::string first = token.substr(0, slash);
    std::string second;
    if (slash != std::string::npos) {
      const size_t next = token.find('/', slash + 1);
      second = token.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
    }
    const size_t lastSlash = token.rfind('/');
    const std::string lastPart = lastSlash == std::string::npos ? token : token.substr(lastSlash + 1);
    int32_t a = 0, b = 0, c = 0;
    if (!positions_.entry(services_.number(first), &a) || !texCoords_.entry(services_.number(second), &b) ||
        !normals_.entry(services_.number(lastPart), &c))
      return false;
    *position = positions_.at(a);
    *texCoord = texCoords_.at(b);
    *normal = normals_.at(c);
    return true;
  }

  // An MTL library, read completely; its materials are numbered from 1.
  bool readLibrary(const std::string& name) {
    std::vector<std::string> lines;
    services_.readLines(name, 2, &lines);  // one that cannot be opened reads as empty
    int32_t k = 0;
    for (const std::string& line : lines) {
      const std::vector<std::string> f = lineFields(line);
      MeshMaterial& m = t_.materials[k];
      textureLine(line, &m);
      if (startsWith(line, "Ns ")) m.shininess = floatBits(last(f));
      if (startsWith(line, "d ")) m.dissolve = floatBits(last(f));
      if (startsWith(line, "Ka ")) colour(f, m.ambient);
      if (startsWith(line, "Kd ")) colour(f, m.diffuse);
      if (startsWith(line, "Ks ")) colour(f, m.specular);
      if (contains(line, "newmtl")) {
        if (++k > mesh::maxMaterial) return false;
        t_.materials[k].name = f.back();
        t_.materialCount = k;
      }
    }
    return true;
  }

  // The third-last, second-last and last field.
  void colour(const std::vector<std::string>& f, uint32_t* rgb) {
    const size_t n = f.size();
    for (size_t i = 0; i < 3; ++i) rgb[i] = floatBits(n + i >= 3 ? number(f, n + i - 3) : 0.0);
  }

  // "map_Kd", "map_d", "map_Bump" anywhere in a line (in this order of precedence): the last
  // field of the trimmed line names the picture. A file loaded before in this load for the same
  // kind shares its texture.
  void textureLine(const std::string& line, MeshMaterial* m) {
    int kind = -1;
    if (contains(line, "map_Kd")) kind = textureColour;
    else if (contains(line, "map_d")) kind = textureDissolve;
    else if (contains(line, "map_Bump")) kind = textureBump;
    if (kind < 0) return;
    const std::string file = lineFields(trimmed(line)).back();
    auto loaded = loadedTextures_[kind].find(file);
    if (loaded != loadedTextures_[kind].end()) {
      m->texture[kind] = loaded->second;
    } else if (services_.fileExists(file)) {
      m->texture[kind] = services_.makeTexture(file);
      loadedTextures_[kind][file] = m->texture[kind];
    } else {
      return;
    }
    m->textureFile[kind] = file;
  }

  MeshServices& services_;
  MeshTables& t_;
  Pool positions_{3}, normals_{3}, texCoords_{2};
  std::map<std::string, int32_t> loadedTextures_[3];
};

}  // namespace

std::vector<std::string> lineFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t blank = line.find(' ', start);
    if (blank == std::string::npos) break;
    fields.push_back(line.substr(start, blank - start));
    start = blank + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

MeshObjResult readObj(const std::vector<std::string>& lines, MeshServices& services, MeshTables* tables) {
  tables->clear();
  ObjReader reader(services, tables);
  if (!reader.readLines(lines)) {
    tables->clear();
    return MeshObjResult::rejected;
  }
  return MeshObjResult::read;
}
