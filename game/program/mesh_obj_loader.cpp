// mesh_obj_loader: mesh files read through the runtime's files, textures made through picture
// handles, and the tables compiled into a display list with vertex arrays.
#include "program/mesh_obj_loader.h"

#include <GL/gl.h>

#include <cstring>
#include <string>
#include <vector>

#include "program/game_state.h"
#include "program/mesh_3arg.h"
#include "program/mesh_obj.h"
#include "program/procedure.h"

namespace {

// The runtime's files, pictures and numbers, for the readers.
class RuntimeMeshServices : public MeshServices {
 public:
  bool fileExists(const std::string& name) override { return p_file_exists(text(name)) != 0; }

  bool readLines(const std::string& name, int32_t fileNumber, std::vector<std::string>* lines) override {
    p_assign_file(fileNumber, text(name));
    p_open_text(fileNumber);
    if (p_ioresult != 0) return false;
    p_string line;
    while (p_text_eof(fileNumber) == 0) {
      p_read_line(fileNumber, line);
      lines->emplace_back(line.buffer, static_cast<size_t>(line.length));
    }
    p_close_text(fileNumber);
    return true;
  }

  // A mipmapped texture of the picture; the picture handle is deleted again.
  int32_t makeTexture(const std::string& name) override {
    const int32_t picture = p_create("hPic", value(-1), value(name.c_str()));
    if (picture == 0) return 0;
    const int32_t texture = gl("GetTextureBMP", picture, 3).int_value;
    p_delete_handle(picture);
    return texture;
  }

  double number(const std::string& s) override { return p_val(text(s)).float_value; }

 private:
  static p_string text(const std::string& s) { return p_string(s.data(), static_cast<int32_t>(s.size())); }
};

// The file's bytes, opened as file number 1 for reading only (a read-only installation still
// shows its meshes). A file that does not open reads as no bytes.
std::vector<uint8_t> readBinaryFile(const p_string& name) {
  std::vector<uint8_t> bytes;
  const int32_t mode = p_sysvars.filemode;
  p_sysvars.filemode = 0;
  p_assign_file(1, name);
  p_open_file(1);
  p_sysvars.filemode = mode;
  if (p_ioresult == 0) {
    const int32_t size = p_file_size(name);
    if (size > 0) {
      bytes.resize(static_cast<size_t>(size));
      const int32_t read = p_block_read(1, bytes.data(), 0, size);
      bytes.resize(read > 0 ? static_cast<size_t>(read) : 0);
    }
  }
  p_close_file(1);
  return bytes;
}

std::vector<std::string> readTextFile(RuntimeMeshServices& services, const p_string& name) {
  std::vector<std::string> lines;
  services.readLines(std::string(name.buffer, static_cast<size_t>(name.length)), 1, &lines);
  return lines;
}

// Reads the file into the tables; a missing file is reported and reads as nothing.
void readMeshFile(const p_string& file, MeshTables* tables) {
  RuntimeMeshServices services;
  if (p_file_exists(file) == 0) {
    p_message_box(p_string("Object file not found"), p_string("Error"), 0x30);
    return;
  }
  if (is3argName(std::string(file.buffer, static_cast<size_t>(file.length)))) {
    const std::vector<uint8_t> bytes = readBinaryFile(file);
    read3arg(bytes.data(), bytes.size(), services, tables);
  } else {
    readObj(readTextFile(services, file), services, tables);
  }
}

// Memory whose address the OpenGL functions called by name take as a 32-bit argument.
class LowBuffer {
 public:
  explicit LowBuffer(size_t bytes) : block_(p_low_calloc(bytes > 0 ? bytes : 1)) {}
  ~LowBuffer() { p_low_free(block_); }
  LowBuffer(const LowBuffer&) = delete;
  LowBuffer& operator=(const LowBuffer&) = delete;
  bool ok() const { return block_ != nullptr; }
  int32_t address() const { return p_addr32(block_); }
  void fill(const void* bytes, size_t n) { std::memcpy(block_, bytes, n); }

 private:
  void* block_;
};

double floatOf(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

class ListBuilder {
 public:
  ListBuilder(const MeshTables& tables, int32_t setMaterial, int32_t useTexture)
      : t_(tables), setMaterial_(setMaterial == 1), useTexture_(useTexture == 1) {}

  void streams() {
    static const int32_t modes[2] = {GL_TRIANGLES, GL_QUADS};
    for (int s = 0; s < 2; ++s) {
      const MeshStream& stream = t_.streams[s];
      LowBuffer texCoords(stream.texCoords.size() * 8), normals(stream.normals.size() * 8),
          positions(stream.positions.size() * 8);
      if (!texCoords.ok() || !normals.ok() || !positions.ok()) continue;
      texCoords.fill(stream.texCoords.data(), stream.texCoords.size() * 8);
      normals.fill(stream.normals.data(), stream.normals.size() * 8);
      positions.fill(stream.positions.data(), stream.positions.size() * 8);
      pointTo(texCoords, normals, positions);
      for (int32_t g = 1; g <= t_.groupCount(); ++g) {
        const MeshGroup& group = t_.groups[g - 1];
        const int32_t m = t_.findMaterial(group.material);
        if (m == 0) continue;
        texture(m);
        if (!setMaterial_) continue;
        material(m);
        glCall(glCallCache.glDrawArrays, modes[s], group.first[s], t_.groups[g].first[s] - group.first[s]);
      }
    }
  }

  // Every polygon of every group (1 to 49 vertices), through one set of scratch buffers: the
  // list copies what each draw takes, so they are refilled for the next polygon.
  void polygons() {
    const int32_t P = static_cast<int32_t>(t_.polygons.size());
    if (P == 0) return;
    LowBuffer texCoords(mesh::maxPolygonVertices * 16), normals(mesh::maxPolygonVertices * 24),
        positions(mesh::maxPolygonVertices * 24);
    if (!texCoords.ok() || !normals.ok() || !positions.ok()) return;
    pointTo(texCoords, normals, positions);
    for (int32_t g = 0; g < t_.groupCount(); ++g) {
      const int32_t end = t_.groups[g + 1].firstPolygon < P ? t_.groups[g + 1].firstPolygon : P;
      for (int32_t q = t_.groups[g].firstPolygon; q < end; ++q) {
        const MeshPolygon& polygon = t_.polygons[q];
        if (polygon.vertexCount < 1 || polygon.vertexCount > mesh::maxDrawnPolygonVertices) continue;
        const int32_t m = t_.findMaterial(t_.groups[g].material);
        if (m == 0) continue;
        texture(m);
        if (setMaterial_) material(m);
        texCoords.fill(polygon.texCoords.data(), polygon.texCoords.size() * 8);
        normals.fill(polygon.normals.data(), polygon.normals.size() * 8);
        positions.fill(polygon.positions.data(), polygon.positions.size() * 8);
        glCall(glCallCache.glDrawArrays, GL_POLYGON, 0, polygon.vertexCount);
      }
    }
  }

 private:
  void pointTo(const LowBuffer& texCoords, const LowBuffer& normals, const LowBuffer& positions) {
    glCall(glCallCache.glTexCoordPointer, 2, GL_DOUBLE, 0, texCoords.address());
    glCall(glCallCache.glNormalPointer, GL_DOUBLE, 0, normals.address());
    glCall(glCallCache.glVertexPointer, 3, GL_DOUBLE, 0, positions.address());
  }

  void texture(int32_t m) { gl("Texture", useTexture_ ? t_.materials[m].texture[textureColour] : 0, 1); }

  // Ambient, diffuse and specular as (red, green, blue, dissolve), then the shininess.
  void material(int32_t m) {
    const MeshMaterial& mat = t_.materials[m];
    const struct {
      int32_t name;
      const uint32_t* rgb;
    } colours[3] = {{GL_AMBIENT, mat.ambient}, {GL_DIFFUSE, mat.diffuse}, {GL_SPECULAR, mat.specular}};
    for (const auto& c : colours) {
      const uint32_t rgba[4] = {c.rgb[0], c.rgb[1], c.rgb[2], mat.dissolve};
      colour_.fill(rgba, sizeof rgba);
      glCall(glCallCache.glMaterialfv, GL_FRONT_AND_BACK, c.name, colour_.address());
    }
    glCall(glCallCache.glMaterialf, GL_FRONT_AND_BACK, GL_SHININESS, floatOf(mat.shininess));
  }

  const MeshTables& t_;
  bool setMaterial_, useTexture_;
  LowBuffer colour_{16};
};

// The list: attributes and matrix saved, colour material off, the rotation, the groups of both
// streams, the polygons, and everything restored.
int32_t buildList(const MeshTables& tables, int32_t setMaterial, int32_t useTexture, double rx, double ry, double rz) {
  const int32_t list = gl("StartList").int_value;
  gl("Push");
  glCall(glCallCache.glDisable, GL_COLOR_MATERIAL);
  glCall(glCallCache.glEnableClientState, GL_TEXTURE_COORD_ARRAY);
  glCall(glCallCache.glEnableClientState, GL_NORMAL_ARRAY);
  glCall(glCallCache.glEnableClientState, GL_VERTEX_ARRAY);
  gl("Rotate", rx, ry, rz);
  ListBuilder builder(tables, setMaterial, useTexture);
  builder.streams();
  builder.polygons();
  glCall(glCallCache.glDisableClientState, GL_VERTEX_ARRAY);
  glCall(glCallCache.glDisableClientState, GL_NORMAL_ARRAY);
  glCall(glCallCache.glDisableClientState, GL_TEXTURE_COORD_ARRAY);
  gl("Pop");
  gl("EndList");
  return list;
}

}  // namespace

p_variant* loadObject(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const p_string file = p_param_string(1);
  const int32_t setMaterial = p_param_long(3), useTexture = p_param_long(4);
  const double rx = p_param_double(5), ry = p_param_double(6), rz = p_param_double(7);
  p_set_decimals(6);
  MeshTables tables;
  p_chdir(p_string("data\\objects\\"));
  readMeshFile(file, &tables);
  const int32_t list = buildList(tables, setMaterial, useTexture, rx, ry, rz);
  p_chdir(startDir);
  return procedureResult(result, list);
}
