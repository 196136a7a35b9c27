// mesh_3arg: the reader of the game's binary mesh format "3ARG V0.1A" (the tables of an OBJ
// file and its materials, little-endian, see mesh_3arg.cpp for the layout). Plain C++: no
// Windows or OpenGL header.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "program/mesh_tables.h"

namespace mesh3arg {
constexpr char magic[] = "3ARG V0.1A";  // the first ten bytes of a file
constexpr int32_t magicLength = 10;
constexpr int32_t polygonRecordBytes = 26137;
constexpr int32_t polygonTexCoordBytes = 6533;
constexpr int32_t polygonNormalBytes = 9800;
constexpr int32_t polygonPositionBytes = 9800;
}  // namespace mesh3arg

// True when the last four characters of a file name, lower-cased, are "3arg": such a file is
// read as 3ARG, any other as OBJ text.
bool is3argName(const std::string& name);

enum class Mesh3argResult {
  read,          // the tables hold the file
  wrongMagic,    // not a 3ARG file: nothing read
  rejected,      // a count, start or index lies outside its table: nothing kept
};

// Reads the file's bytes into tables (cleared first). A file shorter than its counts say reads
// as if it went on with zero bytes (a name whose length lies past the end is empty, one that the
// end cuts off keeps the bytes that are there). Once every table is read and checked, each
// material's texture file is made into a texture through services: a name of 5 bytes or more
// that exists gets a texture of its own, one that does not exist none, and a shorter name the
// texture made last in this file. On anything but `read` the tables are left empty and no
// texture is made.
Mesh3argResult read3arg(const uint8_t* bytes, size_t size, MeshServices& services, MeshTables* tables);
