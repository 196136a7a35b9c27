// mesh_obj: the reader of Wavefront OBJ text and its MTL material libraries into the mesh
// tables, line by line as the game has always read them (see mesh_obj.cpp). Plain C++: no
// Windows or OpenGL header.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "program/mesh_tables.h"

enum class MeshObjResult {
  read,      // the tables hold the file
  rejected,  // an index, count or table would pass its limit: nothing kept
};

// Reads the OBJ file's lines into tables (cleared first); "mtllib" lines read their libraries
// through services (file number 2), and texture lines make their textures through it. On
// `rejected` the tables are left empty (textures already made stay made).
MeshObjResult readObj(const std::vector<std::string>& lines, MeshServices& services, MeshTables* tables);

// The fields of a line: the parts between single blanks (two blanks in a row give an empty
// field; a line without a blank is one field).
std::vector<std::string> lineFields(const std::string& line);
