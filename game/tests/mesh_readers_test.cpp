// The mesh readers without OpenGL: 3ARG files built byte by byte (the format's edge cases,
// empty, wrong magic, damaged counts, short files), OBJ and MTL text (indices, groups,
// materials, textures, libraries), and the game's own meshes read both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "program/mesh_3arg.h"
#include "program/mesh_obj.h"
#include "support/mesh_fixtures.h"

namespace {

uint32_t bits(float f) { return floatBits(f); }

MeshTables read(const std::string& bytes, MemoryMeshServices& services, Mesh3argResult expected = Mesh3argResult::read) {
  MeshTables t;
  EXPECT_EQ(read3arg(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), services, &t), expected);
  return t;
}

// A 3ARG file with one triangle (group 0) and one quad (group 1), M materials named "m1".."mM"
// with texture names given, and P polygons of pn vertices each, group 1 owning them.
struct Spec {
  int32_t T = 3, Q = 4, M = 2, P = 0, pn = 5;
  std::vector<std::string> textures = {"", "", ""};
  int32_t reserved = 0;
};

Arg3Writer file(const Spec& s) {
  Arg3Writer w;
  w.magic().i32(s.T).i32(s.Q).i32(2).i32(s.M);
  for (int i = 0; i < 6; ++i) w.i32(s.reserved);
  for (int v = 0; v < s.T; ++v) w.doubles({double(v), 1.0, 2.0});          // stream-1 positions
  for (int v = 0; v < s.T; ++v) w.doubles({0.0, 0.0, 1.0});                 // normals
  for (int v = 0; v < s.Q; ++v) w.doubles({0.25 * v, 0.5});                 // texture coords (Q)
  for (int v = 0; v < s.Q; ++v) w.doubles({10.0 + v, 11.0, 12.0});         // stream-2 positions
  for (int v = 0; v < s.Q; ++v) w.doubles({0.0, 1.0, 0.0});
  for (int v = 0; v < s.Q; ++v) w.doubles({0.125 * v, 0.75});
  for (int part = 0; part < 3; ++part)                                       // ambient, diffuse, specular
    for (int m = 0; m <= s.M; ++m) w.f32(0.1f * m).f32(0.2f + part).f32(0.3f);
  for (int m = 0; m <= s.M; ++m) w.f32(m == 0 ? 0.0f : 1.0f);               // dissolve
  for (int m = 0; m <= s.M; ++m) w.f32(10.0f * m);                          // shininess
  w.i32(0).i32(s.T).i32(s.T);                                                // stream-1 starts
  w.i32(0).i32(0).i32(s.Q);                                                  // stream-2 starts
  w.i32(s.P);
  for (int p = 0; p < s.P; ++p) w.polygon(s.pn);
  w.i32(0).i32(0).i32(s.P);                                                  // first polygons
  w.name("m1").name("m2").name("");                                          // group materials
  for (int m = 0; m <= s.M; ++m) w.name(m == 0 ? "" : "m" + std::to_string(m));
  for (int m = 0; m <= s.M; ++m) w.name(m < int(s.textures.size()) ? s.textures[m] : "");
  return w;
}

TEST(Mesh3arg, AWholeFileFillsEveryTable) {
  MemoryMeshServices sv;
  Spec s;
  s.P = 2;
  s.reserved = -123456;  // the reserved integers may hold anything
  const MeshTables t = read(file(s).bytes(), sv);
  ASSERT_EQ(t.groupCount(), 2);
  EXPECT_EQ(t.materialCount, 2);
  EXPECT_EQ(t.streams[0].count(), 3);
  EXPECT_EQ(t.streams[1].count(), 4);
  EXPECT_EQ(t.streams[0].positions[3], 1.0);
  EXPECT_EQ(t.streams[1].positions[3 * 3], 13.0);
  EXPECT_EQ(t.streams[1].texCoords[2 * 3], 0.375);
  EXPECT_EQ(t.materials[2].diffuse[0], bits(0.2f));
  EXPECT_EQ(t.materials[2].diffuse[1], bits(1.2f));
  EXPECT_EQ(t.materials[2].specular[1], bits(2.2f));
  EXPECT_EQ(t.materials[1].dissolve, bits(1.0f));
  EXPECT_EQ(t.materials[2].shininess, bits(20.0f));
  EXPECT_EQ(t.groups[1].material, "m2");
  EXPECT_EQ(t.groups[1].first[0], 3);
  EXPECT_EQ(t.groups[2].first[1], 4);
  ASSERT_EQ(t.polygons.size(), 2u);
  EXPECT_EQ(t.polygons[1].vertexCount, 5);
  EXPECT_EQ(t.polygons[1].positions[3 * 4 + 2], 12.0);  // vertex 4: (4, 8, 12)
  EXPECT_EQ(t.polygons[1].texCoords[2 * 4 + 1], 4.5);
  EXPECT_EQ(t.groups[2].firstPolygon, 2);
  EXPECT_EQ(t.findMaterial("m2"), 2);
  EXPECT_TRUE(sv.made.empty());
}

TEST(Mesh3arg, AnEmptyFileReadsAsNoGeometry) {
  Arg3Writer w;
  w.magic().i32(0).i32(0).i32(0).i32(0);
  for (int i = 0; i < 6; ++i) w.i32(7);
  for (int i = 0; i < 5; ++i) w.i32(0);      // material 0's colours, dissolve, shininess...
  for (int i = 0; i < 6; ++i) w.i32(0);
  w.i32(0).i32(0);                          // starts of entry 0
  w.i32(0);                                 // P
  w.i32(0).name("").name("").name("");      // first polygon, group name, material, texture
  MemoryMeshServices sv;
  const MeshTables t = read(w.bytes(), sv);
  EXPECT_EQ(t.groupCount(), 0);
  EXPECT_EQ(t.materialCount, 0);
  EXPECT_EQ(t.streams[0].count() + t.streams[1].count(), 0);
  EXPECT_TRUE(t.polygons.empty());
}

TEST(Mesh3arg, StreamOneTextureCoordinatesFollowTheQuadCount) {
  MemoryMeshServices sv;
  Spec fewer;  // Q < T: vertices from Q on keep (0, 0)
  fewer.T = 6;
  fewer.Q = 4;
  MeshTables t = read(file(fewer).bytes(), sv);
  EXPECT_EQ(t.streams[0].texCoords[2 * 3], 0.75);
  EXPECT_EQ(t.streams[0].texCoords[2 * 4], 0.0);
  EXPECT_EQ(t.streams[0].texCoords[2 * 5 + 1], 0.0);
  EXPECT_EQ(t.streams[1].positions[0], 10.0);  // stream 2 read from the right place

  Spec more;  // Q > T: the pairs beyond T are read and dropped
  more.T = 3;
  more.Q = 8;
  t = read(file(more).bytes(), sv);
  EXPECT_EQ(t.streams[0].texCoords.size(), 6u);
  EXPECT_EQ(t.streams[1].positions[3 * 7], 17.0);
  EXPECT_EQ(t.streams[1].texCoords[2 * 7], 0.875);
}

TEST(Mesh3arg, ShortTextureNamesTakeTheTextureMadeLast) {
  MemoryMeshServices sv;
  sv.files["wood.png"] = "x";
  Spec s;
  s.M = 5;
  s.textures = {"none", "", "wood.png", "", "gone.png", "abcd"};
  const MeshTables t = read(file(s).bytes(), sv);
  EXPECT_EQ(t.materials[0].texture[textureColour], 0);  // none made yet
  EXPECT_EQ(t.materials[1].texture[textureColour], 0);
  EXPECT_EQ(t.materials[2].texture[textureColour], 100);
  EXPECT_EQ(t.materials[3].texture[textureColour], 100);
  EXPECT_EQ(t.materials[4].texture[textureColour], 0);  // missing file: none, nothing reported
  EXPECT_EQ(t.materials[5].texture[textureColour], 100);
  EXPECT_EQ(sv.made, std::vector<std::string>{"wood.png"});
}

TEST(Mesh3arg, OneTextureFileNamedTwiceGivesTwoTextures) {
  MemoryMeshServices sv;
  sv.files["wood.png"] = "x";
  Spec s;
  s.textures = {"", "wood.png", "wood.png"};
  const MeshTables t = read(file(s).bytes(), sv);
  EXPECT_EQ(t.materials[1].texture[textureColour], 100);
  EXPECT_EQ(t.materials[2].texture[textureColour], 101);
}

TEST(Mesh3arg, MaterialZeroIsNeverMatched) {
  MemoryMeshServices sv;
  MeshTables t = read(file(Spec()).bytes(), sv);
  EXPECT_EQ(t.materials[0].name, "");
  EXPECT_EQ(t.findMaterial(""), 0);
  t.materials[0].name = "m1";
  t.materials[2].name = "m1";  // two of one name: the lower number
  EXPECT_EQ(t.findMaterial("m1"), 1);
  EXPECT_EQ(t.findMaterial("M1"), 0);  // byte for byte
}

TEST(Mesh3arg, AWrongMagicReadsNothing) {
  MemoryMeshServices sv;
  sv.files["wood.png"] = "x";
  Spec s;
  s.textures = {"", "wood.png", ""};
  std::string bytes = file(s).bytes();
  for (const char* magic : {"3ARG V0.1B", "3arg v0.1a", "OBJ V0.1A!"}) {
    std::string other = bytes;
    other.replace(0, 10, magic);
    const MeshTables t = read(other, sv, Mesh3argResult::wrongMagic);
    EXPECT_EQ(t.groupCount(), 0) << magic;
  }
  read("3ARG V0", sv, Mesh3argResult::wrongMagic);  // shorter than the magic
  read("", sv, Mesh3argResult::wrongMagic);
  EXPECT_TRUE(sv.made.empty());
}

// Rewrites the int32 at byte offset `at` of a valid file.
std::string patched(std::string bytes, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
  return bytes;
}

TEST(Mesh3arg, DamagedCountsStartsAndIndicesRejectTheFile) {
  Spec s;
  s.P = 1;
  s.textures = {"", "wood.png", ""};
  const std::string good = file(s).bytes();
  // Offsets in the file of Spec with T 3, Q 4, G 2, M 2, P 1.
  const size_t T = 10, Q = 14, G = 18, M = 22;
  const size_t starts1 = 50 + 3 * 48 + 4 * 16 + 4 * 64 + 3 * 44;
  const size_t starts2 = starts1 + 12, polygonCount = starts2 + 12, record = polygonCount + 4;
  const size_t firstPolygons = record + mesh3arg::polygonRecordBytes;
  struct Case {
    const char* what;
    size_t at;
    int32_t value;
  } cases[] = {
      {"negative T", T, -1},
      {"T beyond the stream", T, mesh::maxStreamVertices + 1},
      {"negative Q", Q, -3},
      {"Q beyond the stream", Q, 0x7FFFFFFF},
      {"G beyond the group table", G, mesh::maxGroupEntry + 1},
      {"negative G", G, -1},
      {"M beyond the material table", M, mesh::maxMaterial + 1},
      {"negative M", M, -2},
      {"a stream-1 start before 0", starts1, -1},
      {"stream-1 starts out of order", starts1 + 4, 4},
      {"a stream-1 start past T", starts1 + 8, 4},
      {"a stream-2 start past Q", starts2 + 8, 5},
      {"P beyond the store", polygonCount, mesh::maxPolygons + 1},
      {"negative P", polygonCount, -1},
      {"a polygon too long for its record", record, mesh::maxPolygonVertices + 1},
      {"a polygon of negative length", record, -5},
      {"a first polygon beyond the store", firstPolygons + 4, mesh::maxPolygonStoreEntry + 1},
      {"a negative first polygon", firstPolygons, -1},
  };
  MemoryMeshServices sv;
  sv.files["wood.png"] = "x";
  read(good, sv);
  ASSERT_EQ(sv.made.size(), 1u);  // the offsets are right: the good file reads
  for (const Case& c : cases) {
    sv.made.clear();
    const MeshTables t = read(patched(good, c.at, c.value), sv, Mesh3argResult::rejected);
    EXPECT_EQ(t.groupCount(), 0) << c.what;
    EXPECT_TRUE(t.polygons.empty() && t.materials.empty()) << c.what;
    EXPECT_TRUE(sv.made.empty()) << c.what;
  }
  // The limits themselves still read.
  read(patched(good, record, mesh::maxPolygonVertices), sv);
  read(patched(good, firstPolygons + 8, mesh::maxPolygonStoreEntry), sv);
}

TEST(Mesh3arg, AShortFileReadsOnAsZeros) {
  MemoryMeshServices sv;
  Spec s;
  const std::string whole = file(s).bytes();
  // Cut inside the stream-2 normals: what follows reads as zeros, names as empty.
  const size_t cut = 50 + 3 * 48 + 4 * 16 + 4 * 24 + 8;
  const MeshTables t = read(whole.substr(0, cut), sv);
  EXPECT_EQ(t.groupCount(), 2);
  EXPECT_EQ(t.streams[1].positions[3 * 3], 13.0);
  EXPECT_EQ(t.streams[1].normals[1], 0.0);
  EXPECT_EQ(t.materials[2].diffuse[1], 0u);
  EXPECT_EQ(t.groups[1].first[0], 0);
  EXPECT_EQ(t.groups[1].material, "");
  // A name cut off by the end keeps the bytes that are there; a negative length reads as empty.
  Arg3Writer w;
  w.magic().i32(0).i32(0).i32(0).i32(0);
  for (int i = 0; i < 6 + 5 + 6 + 2 + 1 + 1; ++i) w.i32(0);
  w.i32(-4).i32(100);
  const MeshTables u = read(w.bytes() + "abc", sv);
  EXPECT_EQ(u.groups[0].material, "");
  EXPECT_EQ(u.materials[0].name, "abc");

  // A double cut by the end keeps its bytes that are there: its lowest byte 1 is the smallest
  // double above zero. The counts' largest blocks after it read as zeros.
  Arg3Writer x;
  x.magic().i32(mesh::maxStreamVertices).i32(mesh::maxStreamVertices).i32(0).i32(0);
  for (int i = 0; i < 6; ++i) x.i32(0);
  x.f64(1.5);
  const MeshTables v = read(x.bytes() + std::string("\x01\x00\x00", 3), sv);
  ASSERT_EQ(v.streams[0].count(), mesh::maxStreamVertices);
  ASSERT_EQ(v.streams[1].count(), mesh::maxStreamVertices);
  EXPECT_EQ(v.streams[0].positions[0], 1.5);
  EXPECT_EQ(v.streams[0].positions[1], std::numeric_limits<double>::denorm_min());
  for (const MeshStream& stream : v.streams) {
    const size_t first = &stream == &v.streams[0] ? 2 : 0;
    EXPECT_TRUE(std::all_of(stream.positions.begin() + first, stream.positions.end(), [](double d) { return d == 0; }));
    EXPECT_TRUE(std::all_of(stream.normals.begin(), stream.normals.end(), [](double d) { return d == 0; }));
    EXPECT_TRUE(std::all_of(stream.texCoords.begin(), stream.texCoords.end(), [](double d) { return d == 0; }));
  }
  EXPECT_EQ(v.groupCount(), 0);
}

TEST(Mesh3arg, TheNameDecidesTheFormat) {
  for (const char* yes : {"arch.3arg", "ARCH.3ARG", "rect3arg", "x.3ArG", "3arg"}) EXPECT_TRUE(is3argName(yes)) << yes;
  for (const char* no : {"arch.obj", "arch.3ar", "arg", "", "arch.3arg "}) EXPECT_FALSE(is3argName(no)) << no;
}

// ---------------------------------------------------------------------------------------------
MeshTables readObjText(const std::string& text, MemoryMeshServices& sv, MeshObjResult expected = MeshObjResult::read) {
  sv.files["test.obj"] = text;
  std::vector<std::string> lines;
  sv.readLines("test.obj", 1, &lines);
  MeshTables t;
  EXPECT_EQ(readObj(lines, sv, &t), expected);
  return t;
}

const char* const cube =
    "mtllib box.mtl\n"
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\n"
    "vt 0 0\nvt 1 0\nvt 1 1\n"
    "vn 0 0 1\nvn 0 1 0\n";

TEST(MeshObj, FacesGoToTheirStreamsAndGroupsToTheirMaterials) {
  MemoryMeshServices sv;
  sv.files["box.mtl"] = "newmtl red\nKa 0.1 0.2 0.3\nKd 0.4 0.5 0.6\nKs 0.7 0.8 0.9\nNs 50\nd 0.5\n"
                        "newmtl blue\nKd 0 0 1\n";
  const MeshTables t = readObjText(std::string(cube) +
                                       "f 1 2 3\n"
                                       "usemtl red\n"
                                       "f 1/1/1 2/2/1 3/3/1\nf 1/1/2 2/2/2 3/3/2 4/1/2\n"
                                       "usemtl blue\n"
                                       "f 1 2 3 4 5\nf 5 4 3 2 1 2\n",
                                   sv);
  ASSERT_EQ(t.groupCount(), 3);  // entry 0 (before any usemtl), red, blue, then the end entry
  EXPECT_EQ(t.groups[0].material, "");
  EXPECT_EQ(t.groups[1].material, "red");
  EXPECT_EQ(t.groups[1].first[0], 3);
  EXPECT_EQ(t.groups[2].material, "blue");
  EXPECT_EQ(t.groups[2].first[0], 6);
  EXPECT_EQ(t.groups[2].first[1], 4);
  EXPECT_EQ(t.groups[2].firstPolygon, 0);
  EXPECT_EQ(t.groups[3].firstPolygon, 2);
  EXPECT_EQ(t.streams[0].count(), 6);
  EXPECT_EQ(t.streams[1].count(), 4);
  ASSERT_EQ(t.polygons.size(), 2u);
  EXPECT_EQ(t.polygons[0].vertexCount, 5);
  EXPECT_EQ(t.polygons[1].vertexCount, 6);
  EXPECT_EQ(t.polygons[0].positions[3 * 4 + 2], 1.0);  // vertex 5 = (0, 0, 1)
  // 1/1/1 2/2/1 3/3/1: positions, texture coordinates and normals of their entries.
  EXPECT_EQ(t.streams[0].positions[3 * 4], 1.0);
  EXPECT_EQ(t.streams[0].texCoords[2 * 5 + 1], 1.0);
  EXPECT_EQ(t.streams[0].normals[3 * 5 + 2], 1.0);
  EXPECT_EQ(t.streams[1].normals[1], 1.0);
  EXPECT_EQ(t.materialCount, 2);
  EXPECT_EQ(t.materials[1].name, "red");
  EXPECT_EQ(t.materials[1].ambient[2], bits(0.3f));
  EXPECT_EQ(t.materials[1].diffuse[0], bits(0.4f));
  EXPECT_EQ(t.materials[1].specular[1], bits(0.8f));
  EXPECT_EQ(t.materials[1].shininess, bits(50.0f));
  EXPECT_EQ(t.materials[1].dissolve, bits(0.5f));  // an explicit dissolve is kept
  EXPECT_EQ(t.materials[2].dissolve, bits(1.0f));  // none given: opaque
  EXPECT_EQ(t.findMaterial("blue"), 2);
}

TEST(MeshObj, TokenFormsTakeTheirPoolEntries) {
  MemoryMeshServices sv;
  const MeshTables t = readObjText(std::string(cube) +
                                       "f 2//2 3//2 4//2\n"  // a//c: texture entry 0
                                       "f 2 3 5\n"           // bare a: normal entry a (none filled: zeros)
                                       "f 1/2 2/3 3/1\n",    // a/b: normal entry b
                                   sv);
  const MeshStream& s = t.streams[0];
  EXPECT_EQ(s.texCoords[0], 0.0);
  EXPECT_EQ(s.normals[1], 1.0);
  EXPECT_EQ(s.normals[3 * 3 + 2], 0.0);     // normal entry 2 = (0, 1, 0)
  EXPECT_EQ(s.normals[3 * 3 + 1], 1.0);
  EXPECT_EQ(s.normals[3 * 5 + 0], 0.0);     // normal entry 5 was never filled
  EXPECT_EQ(s.texCoords[2 * 6], 1.0);       // texture entry 2 = (1, 0)
  EXPECT_EQ(s.normals[3 * 6 + 1], 1.0);     // normal entry 2
  EXPECT_EQ(s.normals[3 * 8 + 2], 1.0);     // 3/1: normal entry 1
}

TEST(MeshObj, NegativeIndicesCountBackFromTheLastEntry) {
  MemoryMeshServices sv;
  const MeshTables t = readObjText(std::string(cube) + "f -3/-1/-1 -2/-2/-2 -1/-3/-1\nv 9 9 9\nf -1 -2 -6/1/1\n", sv);
  const MeshStream& s = t.streams[0];
  EXPECT_EQ(s.positions[0], 1.0);  // -3 of five: entry 3 (1, 1, 0)
  EXPECT_EQ(s.positions[1], 1.0);
  EXPECT_EQ(s.positions[3 * 2 + 2], 1.0);  // -1: entry 5 (0, 0, 1)
  EXPECT_EQ(s.texCoords[1], 1.0);          // -1 of three: entry 3 (1, 1)
  EXPECT_EQ(s.normals[1], 1.0);            // -1 of two: entry 2 (0, 1, 0)
  EXPECT_EQ(s.normals[3 + 2], 1.0);        // -2: entry 1
  EXPECT_EQ(s.positions[3 * 3], 9.0);      // after a sixth "v": -1 is entry 6
  EXPECT_EQ(s.positions[3 * 5], 0.0);      // -6 of six: entry 1
}

TEST(MeshObj, IndicesOutsideThePoolsRejectTheFile) {
  for (const char* face : {"f -6 1 2\n", "f 1/-4 2 3\n", "f 1//-3 2//1 3//1\n", "f 1 2 104166\n",
                           "f 1 2 -99999999999\n", "f 1 2 3 1e300\n"}) {
    MemoryMeshServices sv;
    const MeshTables t = readObjText(std::string(cube) + "usemtl x\n" + face, sv, MeshObjResult::rejected);
    EXPECT_EQ(t.groupCount(), 0) << face;
    EXPECT_TRUE(t.materials.empty()) << face;
  }
  MemoryMeshServices sv;  // above the entries filled but inside the pool: zeros
  const MeshTables t = readObjText(std::string(cube) + "f 1 2 104165\n", sv);
  EXPECT_EQ(t.streams[0].positions[3 * 2], 0.0);
}

TEST(MeshObj, LineQuirksAsTheGameReadsThem) {
  MemoryMeshServices sv;
  sv.files["box.mtl"] = "newmtl a\n";
  const MeshTables t = readObjText(
      "mtllib box.mtl\nv 1 2 3 4\nvt 5 6 7\n v 8 8 8\nvn  1 2\n"
      "f 1/1 1/1 1/1 \n"      // a trailing blank: four fields, a quad whose last vertex is entry 0
      "xx usemtl a\n",        // "usemtl" anywhere: the name is the line from its eighth byte
      sv);
  EXPECT_EQ(t.streams[1].count(), 4);
  EXPECT_EQ(t.streams[1].positions[2], 4.0);  // the fourth number is z
  EXPECT_EQ(t.streams[1].texCoords[1], 7.0);  // the third number is v
  EXPECT_EQ(t.streams[1].positions[3 * 3], 0.0);
  ASSERT_EQ(t.groupCount(), 2);
  EXPECT_EQ(t.groups[1].material, "tl a");
  // The indented "v" line was no vertex: entry 2 does not exist.
  MemoryMeshServices sv2;
  const MeshTables u = readObjText("v 1 1 1\n v 2 2 2\nf 2 2 2\n", sv2);
  EXPECT_EQ(u.streams[0].positions[0], 0.0);
}

TEST(MeshObj, WithoutUsemtlEverythingIsInGroupZero) {
  MemoryMeshServices sv;
  const MeshTables t = readObjText(std::string(cube) + "f 1 2 3\n", sv);
  ASSERT_EQ(t.groupCount(), 1);
  EXPECT_EQ(t.groups[0].material, "");
  EXPECT_EQ(t.findMaterial(t.groups[0].material), 0);
}

TEST(MeshObj, MissingLibrariesAreSkippedAndASecondLibraryNumbersFromOne) {
  MemoryMeshServices sv;
  sv.files["one.mtl"] = "newmtl a\nd 0.25\nnewmtl b\nd 0.5\nnewmtl c\n";
  sv.files["two.mtl"] = "newmtl z\nKd 1 1 1\n";
  const MeshTables t = readObjText("mtllib gone.mtl\nmtllib one.mtl\nmtllib two.mtl\n", sv);
  EXPECT_EQ(sv.linesRead, (std::vector<std::string>{"test.obj#1", "one.mtl#2", "two.mtl#2"}));
  EXPECT_EQ(t.materialCount, 1);
  EXPECT_EQ(t.materials[1].name, "z");
  EXPECT_EQ(t.materials[1].dissolve, bits(0.25f));  // what the second does not give stays
  EXPECT_EQ(t.materials[1].diffuse[2], bits(1.0f));
  EXPECT_EQ(t.findMaterial("b"), 0);                 // beyond M
}

TEST(MeshObj, TexturesAreMadeOncePerFileAndKind) {
  MemoryMeshServices sv;
  sv.files["box.mtl"] =
      "newmtl a\nmap_Kd wood.png\nmap_d wood.png\n"
      "newmtl b\n  map_Kd   wood.png  \nmap_Bump bump.png\nmap_Kd gone.png\n"
      "newmtl c\nmap_d mask.png\n";
  sv.files["wood.png"] = sv.files["bump.png"] = sv.files["mask.png"] = "x";
  const MeshTables t = readObjText("mtllib box.mtl\n", sv);
  EXPECT_EQ(sv.made, (std::vector<std::string>{"wood.png", "wood.png", "bump.png", "mask.png"}));
  EXPECT_EQ(t.materials[1].texture[textureColour], 100);
  EXPECT_EQ(t.materials[1].texture[textureDissolve], 101);
  EXPECT_EQ(t.materials[2].texture[textureColour], 100);  // shared with material a
  EXPECT_EQ(t.materials[2].textureFile[textureColour], "wood.png");  // the missing file changed nothing
  EXPECT_EQ(t.materials[2].texture[textureBump], 102);
  EXPECT_EQ(t.materials[3].texture[textureDissolve], 103);
  EXPECT_EQ(t.materials[3].texture[textureColour], 0);
}

TEST(MeshObj, TablesBeyondTheirLimitsRejectTheFile) {
  std::string polygon = "f";
  for (int i = 0; i <= mesh::maxPolygonVertices; ++i) polygon += " 1";
  std::string usemtl, newmtl;
  for (int i = 0; i <= mesh::maxUseMaterialLines; ++i) usemtl += "usemtl m\n";
  for (int i = 0; i <= mesh::maxMaterial; ++i) newmtl += "newmtl m\n";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"a polygon longer than a record", "v 1 1 1\n" + polygon + "\n"},
      {"more usemtl lines than groups", usemtl},
      {"more materials than the table", "mtllib many.mtl\n"},
  };
  for (const Case& c : cases) {
    MemoryMeshServices sv;
    sv.files["many.mtl"] = newmtl;
    const MeshTables t = readObjText(c.text, sv, MeshObjResult::rejected);
    EXPECT_EQ(t.groupCount(), 0) << c.what;
  }
  // At the limits it still reads.
  MemoryMeshServices sv;
  sv.files["many.mtl"] = newmtl.substr(0, newmtl.size() - 9);
  const MeshTables t = readObjText(usemtl.substr(0, usemtl.size() - 9) + "mtllib many.mtl\n", sv);
  EXPECT_EQ(t.groupCount(), mesh::maxGroupEntry);
  EXPECT_EQ(t.materialCount, mesh::maxMaterial);
}

TEST(MeshObj, StreamAndPolygonCountsRejectPastTheirLimits) {
  std::ostringstream text;
  text << "v 1 1 1\n";
  for (int i = 0; i < mesh::maxStreamVertices / 3; ++i) text << "f 1 1 1\n";
  MemoryMeshServices sv;
  readObjText(text.str(), sv);  // 104,166 stream-1 vertices: the limit
  text << "f 1 1 1\n";
  readObjText(text.str(), sv, MeshObjResult::rejected);
  std::ostringstream polygons;
  for (int i = 0; i <= mesh::maxPolygons; ++i) polygons << "f 1 1 1 1 1\n";
  readObjText(polygons.str(), sv, MeshObjResult::rejected);
}

TEST(LineFields, SingleBlanksSeparate) {
  EXPECT_EQ(lineFields("f 1 2 3"), (std::vector<std::string>{"f", "1", "2", "3"}));
  EXPECT_EQ(lineFields("a  b "), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(lineFields(""), (std::vector<std::string>{""}));
}

// ---------------------------------------------------------------------------------------------
// The game's meshes: each .3arg was converted from its .obj, so both readers give one set of tables.
TEST(GameMeshes, ObjAndThreeArgGiveTheSameTables) {
  for (const char* mesh : {"arch", "semicircle", "fir", "rect"}) {
    SCOPED_TRACE(mesh);
    MeshFolder folder;
    const std::string arg = folder.bytes(std::string(mesh) + ".3arg");
    ASSERT_GT(arg.size(), 100u);
    MeshTables a, o;
    ASSERT_EQ(read3arg(reinterpret_cast<const uint8_t*>(arg.data()), arg.size(), folder, &a), Mesh3argResult::read);
    std::vector<std::string> lines;
    ASSERT_TRUE(folder.readLines(std::string(mesh) + ".obj", 1, &lines));
    ASSERT_EQ(readObj(lines, folder, &o), MeshObjResult::read);
    ASSERT_GT(a.groupCount(), 1);
    ASSERT_EQ(a.groupCount(), o.groupCount());
    for (int g = 0; g <= a.groupCount(); ++g) {
      EXPECT_EQ(a.groups[g].material, o.groups[g].material);
      EXPECT_EQ(a.groups[g].first[0], o.groups[g].first[0]);
      EXPECT_EQ(a.groups[g].first[1], o.groups[g].first[1]);
      EXPECT_EQ(a.groups[g].firstPolygon, o.groups[g].firstPolygon);
    }
    for (int s = 0; s < 2; ++s) {
      EXPECT_EQ(a.streams[s].positions, o.streams[s].positions);
      EXPECT_EQ(a.streams[s].normals, o.streams[s].normals);
      // Stream 1's texture block follows the quad count; the game's meshes have no textures.
      EXPECT_EQ(a.streams[s].texCoords, o.streams[s].texCoords);
    }
    EXPECT_EQ(a.polygons.size(), o.polygons.size());
    ASSERT_EQ(a.materialCount, o.materialCount);
    for (int m = 1; m <= a.materialCount; ++m) {
      const MeshMaterial &x = a.materials[m], &y = o.materials[m];
      EXPECT_EQ(x.name, y.name);
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(x.ambient[c], y.ambient[c]);
        EXPECT_EQ(x.diffuse[c], y.diffuse[c]);
        EXPECT_EQ(x.specular[c], y.specular[c]);
      }
      EXPECT_EQ(x.dissolve, bits(1.0f));  // every material of the game's meshes is opaque
      EXPECT_EQ(x.dissolve, y.dissolve);
      EXPECT_EQ(x.shininess, y.shininess);
    }
    // Every group names a material of the file.
    for (int g = 1; g < a.groupCount(); ++g) EXPECT_GT(a.findMaterial(a.groups[g].material), 0) << g;
  }
}

}  // namespace
