// mesh_fixtures: 3ARG files built field by field in a test, and mesh services over files held
// in memory. No Windows or OpenGL header: the mesh reader tests build with the pure readers alone.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "program/mesh_3arg.h"
#include "program/mesh_tables.h"

// Writes a 3ARG file field by field, little-endian, as the format lays them out.
class Arg3Writer {
 public:
  Arg3Writer& magic(const char* text = mesh3arg::magic) {
    bytes_.append(text, mesh3arg::magicLength);
    return *this;
  }
  Arg3Writer& i32(int32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Arg3Writer& f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return i32(static_cast<int32_t>(bits));
  }
  Arg3Writer& f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<char>(bits >> (8 * i)));
    return *this;
  }
  Arg3Writer& doubles(std::initializer_list<double> vs) {
    for (double v : vs) f64(v);
    return *this;
  }
  Arg3Writer& name(const std::string& s) {
    i32(static_cast<int32_t>(s.size()));
    bytes_ += s;
    return *this;
  }
  // A polygon record of n vertices; vertex k has texture (k, k + 0.5), normal (0, 0, 1) and
  // position (k, 2k, 3k).
  Arg3Writer& polygon(int32_t n) {
    std::string record(mesh3arg::polygonRecordBytes, '\0');
    put(record, 0, &n, 4);
    for (int32_t k = 0; k < n && k < 408; ++k) {
      const double t[2] = {double(k), k + 0.5}, nrm[3] = {0, 0, 1}, p[3] = {double(k), 2.0 * k, 3.0 * k};
      put(record, 4 + 16 * k, t, 16);
      put(record, 4 + mesh3arg::polygonTexCoordBytes + 24 * k, nrm, 24);
      put(record, 4 + mesh3arg::polygonTexCoordBytes + mesh3arg::polygonNormalBytes + 24 * k, p, 24);
    }
    bytes_ += record;
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  static void put(std::string& s, size_t at, const void* v, size_t n) { std::memcpy(&s[at], v, n); }
  std::string bytes_;
};

// Mesh services over a map of file names to contents. Textures get the names 100, 101, ... in
// the order they are made; `made` lists the files.
class MemoryMeshServices : public MeshServices {
 public:
  std::map<std::string, std::string> files;
  std::vector<std::string> made;
  std::vector<std::string> linesRead;  // "name#fileNumber"

  bool fileExists(const std::string& name) override { return files.count(name) != 0; }
  bool readLines(const std::string& name, int32_t fileNumber, std::vector<std::string>* lines) override {
    linesRead.push_back(name + "#" + std::to_string(fileNumber));
    auto f = files.find(name);
    if (f == files.end()) return false;
    size_t start = 0;
    const std::string& text = f->second;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      lines->push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return true;
  }
  int32_t makeTexture(const std::string& name) override {
    made.push_back(name);
    return 99 + static_cast<int32_t>(made.size());
  }
  double number(const std::string& text) override { return std::strtod(text.c_str(), nullptr); }
};

// The meshes of the game's data/objects (from the folder that holds data/), with the fake
// textures of MemoryMeshServices.
class MeshFolder : public MemoryMeshServices {
 public:
  bool fileExists(const std::string& name) override { return std::ifstream(path(name)).good(); }
  bool readLines(const std::string& name, int32_t, std::vector<std::string>* lines) override {
    std::ifstream in(path(name), std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines->push_back(line);
    }
    return true;
  }
  std::string bytes(const std::string& name) {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  static std::string path(const std::string& name) { return "data/objects/" + name; }
};
