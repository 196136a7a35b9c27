// gl_file: reading a named file whole, for the layer's file loaders (BMP textures, VTGL models).
#pragma once
#include <cstdint>
#include <vector>

// False when the file does not open; otherwise bytes holds what could be read (the file's
// length at the time of opening at most).
bool p_gl_read_file(const char* name, std::vector<uint8_t>* bytes);
