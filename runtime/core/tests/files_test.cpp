// Tests of files by number (slots, binary and text reads, the status word, failures above
// code 18), reads cut to the destination block, and the queries by name.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "core/address32.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/storage.h"
#include "core/sysvars.h"

namespace {

// Exercises files by number through a fixture that silences errors at level -1, resets the file
// state and works in a scratch folder under the temp directory. TearDown closes slots 1 to 99 both
// ways, clears their names and empties the folder. A test assigns a name to a slot, opens it as
// binary or text, reads, and checks the slot's state letter, its handles, the returned count and
// p_ioresult, along with the error code and detail the raises leave. Further tests cover reads cut
// to a block the runtime allocated, reads by file name, the size and existence queries, chdir and
// the reset of the status word and file mode.
std::string T(const p_string& s) { return std::string(s.buffer, static_cast<size_t>(s.length)); }
p_string S(const std::string& s) { return p_string(s.data(), static_cast<int32_t>(s.size())); }

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    p_set_errorlevel(-1);
    // Clears the error code left by an earlier test, so each check of p_last_error_code sees only
    // this test's raises.
    p_last_error_code();
    p_file_state_reset();
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    dir = std::string(temp) + "zelmora_files_test\\";
    // The result is ignored, so a folder left from an earlier run is reused.
    CreateDirectoryA(dir.c_str(), nullptr);
  }
  void TearDown() override {
    // Closes both kinds on every slot and clears its name, so no open handle keeps a file from
    // being deleted below.
    for (int n = 1; n <= 99; ++n) {
      p_close_file(n);
      p_close_text(n);
      p_assign_file(n, p_string());
    }
    WIN32_FIND_DATAA f;
    HANDLE h = FindFirstFileA((dir + "*").c_str(), &f);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        // Only files are deleted here; the one folder a test makes, sub, is removed by name below.
        if (!(f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((dir + f.cFileName).c_str());
      } while (FindNextFileA(h, &f));
      FindClose(h);
    }
    RemoveDirectoryA((dir + "sub").c_str());
    RemoveDirectoryA(dir.c_str());
    p_file_state_reset();
  }
  // Creates or overwrites a file in the scratch folder with exactly these bytes and returns its
  // full path; failures are not checked.
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = dir + name;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    return path;
  }
  // Scratch folder path ending in a backslash, so names are appended directly.
  std::string dir;
};

TEST_F(Files, NumbersOutsideOneTo99RaiseError210) {
  // Slot numbers run from 1 to 99; each reader given 0, 100 or -1 raises 210 and returns its
  // failure value: -1 for a block read, 0 for a long, the text "0" for a string and 1 for eof.
  for (int n : {0, 100, -1}) {
    p_assign_file(n, S("x"));
    EXPECT_EQ(p_last_error_code(), 210) << n;
    p_open_file(n);
    EXPECT_EQ(p_last_error_code(), 210);
    EXPECT_EQ(p_block_read(n, nullptr, 0, 4), -1);
    EXPECT_EQ(p_last_error_code(), 210);
    EXPECT_EQ(p_read_long(n), 0);
    EXPECT_EQ(T(p_read_string(n, 3)), "0");
    EXPECT_EQ(p_text_eof(n), 1);
    EXPECT_EQ(p_last_error_code(), 210);
  }
  // Entry 0 of the table is left untouched by the rejected calls.
  EXPECT_EQ(p_file_table()[0].state, 0);
}

TEST_F(Files, SlotStates) {
  const std::string path = write("a.bin", "abcd");
  p_assign_file(1, S(path));
  // '*' marks a slot with a name and nothing open.
  EXPECT_EQ(p_file_table()[1].state, '*');
  p_open_file(1);
  // 'O' marks a binary open and 'R' below a text open for reading.
  EXPECT_EQ(p_file_table()[1].state, 'O');
  p_close_file(1);
  EXPECT_EQ(p_file_table()[1].state, '*');
  EXPECT_EQ(p_file_table()[1].handle, nullptr);
  p_open_text(1);
  EXPECT_EQ(p_file_table()[1].state, 'R');
  p_close_text(1);
  EXPECT_EQ(p_file_table()[1].state, '*');
  EXPECT_EQ(p_file_table()[1].stream, nullptr);
  // An empty name returns the slot to state 0.
  p_assign_file(1, S(""));
  EXPECT_EQ(p_file_table()[1].state, 0);
}

TEST_F(Files, EachCloseAlsoClosesTheOtherKindAndAssigningKeepsTheFileOpen) {
  const std::string path = write("x.txt", "line\n");
  p_assign_file(14, S(path));
  p_open_text(14);
  ASSERT_NE(p_file_table()[14].stream, nullptr);
  // Set to a nonzero value first, so the check shows that the close resets the status word to 0.
  p_ioresult = 9;
  p_close_file(14);  // a text open: closed as a text file
  EXPECT_EQ(p_file_table()[14].stream, nullptr);
  EXPECT_EQ(p_file_table()[14].text_open, 0);
  EXPECT_EQ(p_file_table()[14].state, '*');
  EXPECT_EQ(p_ioresult, 0);
  p_open_file(14);
  ASSERT_NE(p_file_table()[14].handle, nullptr);
  p_assign_file(14, S(dir + "other.bin"));  // a new name: the open file stays open
  EXPECT_NE(p_file_table()[14].handle, nullptr);
  // The handle still reads the file named before: the name change only takes effect at the next
  // open.
  EXPECT_EQ(p_read_long(14), 0x656E696C);  // "line", little-endian
  p_ioresult = 9;
  p_close_text(14);  // a binary open: closed as a binary file
  EXPECT_EQ(p_file_table()[14].handle, nullptr);
  EXPECT_EQ(p_ioresult, 0);
  EXPECT_EQ(p_file_table()[14].state, '*');
}

TEST_F(Files, ReadLongNearTheEndTakesTheBytesThatAreThere) {
  p_assign_file(15, S(write("short.bin", std::string("\x11\x22\x33\x44\x55\x66", 6))));
  p_open_file(15);
  EXPECT_EQ(p_read_long(15), 0x44332211);
  // Only two bytes remain and they fill the low bytes, giving 0x6655; a short read is not an
  // error.
  EXPECT_EQ(p_read_long(15), 0x6655);
  EXPECT_EQ(p_ioresult, 0);
  // At the end nothing is read: 0, and the status stays 0.
  EXPECT_EQ(p_read_long(15), 0);
  EXPECT_EQ(p_ioresult, 0);
}

TEST_F(Files, OpenForReadingCreatesAMissingFile) {
  const std::string path = dir + "new.bin";
  // With file mode 0 an open of a missing file creates it empty instead of failing.
  p_sysvars.filemode = 0;
  p_assign_file(2, S(path));
  p_open_file(2);
  EXPECT_EQ(p_ioresult, 0);
  EXPECT_EQ(GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES, true);
  EXPECT_EQ(p_read_long(2), 0);  // empty: nothing read
  EXPECT_EQ(p_ioresult, 0);
}

TEST_F(Files, BinaryReads) {
  // Four bytes for a long, four for a string with a zero byte inside and three for a short read:
  // 11 in all.
  const std::string bytes("\x01\x02\x03\x04" "ab\0c" "xyz", 11);
  p_assign_file(3, S(write("b.bin", bytes)));
  p_open_file(3);
  ASSERT_EQ(p_ioresult, 0);
  EXPECT_EQ(p_read_long(3), 0x04030201);
  EXPECT_EQ(T(p_read_string(3, 4)), std::string("ab\0c", 4));
  // A negative count reads nothing and does not move the position, since the next read still
  // starts at 'x'.
  EXPECT_EQ(T(p_read_string(3, -5)), "");
  EXPECT_EQ(T(p_read_string(3, 10)), "xyz");  // only what is there
  EXPECT_EQ(p_ioresult, 0);
  EXPECT_EQ(T(p_read_string(3, 0x7FFFFFFF)), "");  // a damaged count: no giant buffer
  EXPECT_EQ(p_read_long(3), 0);
  char buffer[16] = {0};
  EXPECT_EQ(p_block_read(3, buffer, 0, 4), 0);  // at the end
  // Closing and reopening starts again at byte 0.
  p_close_file(3);
  p_open_file(3);
  // Writes from offset 2 of the destination; the two bytes before it are not written.
  EXPECT_EQ(p_block_read(3, buffer, 2, 5), 5);
  EXPECT_EQ(std::memcmp(buffer + 2, "\x01\x02\x03\x04" "a", 5), 0);
  p_ioresult = 77;
  EXPECT_EQ(p_block_read(3, buffer, 0, 0), 0);  // count below 1: status untouched
  EXPECT_EQ(p_ioresult, 77);
}

TEST_F(Files, ReadsOnASlotThatIsNotOpen) {
  p_assign_file(4, S(dir + "nothing.bin"));
  char buffer[4];
  EXPECT_EQ(p_block_read(4, buffer, 0, 4), -1);
  // Each reader on a slot with a name but no open file sets 103 and returns its failure value.
  EXPECT_EQ(p_ioresult, 103);
  p_ioresult = 0;
  EXPECT_EQ(p_read_long(4), 0);
  EXPECT_EQ(p_ioresult, 103);
  p_ioresult = 0;
  EXPECT_EQ(T(p_read_string(4, 2)), "0");
  EXPECT_EQ(p_ioresult, 103);
}

TEST_F(Files, FailuresAboveCode18AreNotReportedAsSuccess) {
  const std::string path = write("shared.bin", "1234");
  p_assign_file(5, S(path));
  p_assign_file(6, S(path));
  p_open_file(5);
  ASSERT_EQ(p_ioresult, 0);
  p_open_file(6);  // no sharing: the second open fails with a sharing violation (32)
  // 32 is above 18 and still comes through as the failure code instead of 0.
  EXPECT_EQ(p_ioresult, ERROR_SHARING_VIOLATION);
  // The failed open leaves no handle in the slot.
  EXPECT_EQ(p_file_table()[6].handle, nullptr);
  p_close_file(5);
  // Codes of 18 or less stay as they are: a read on a file opened for writing only.
  p_sysvars.filemode = 1;
  p_open_file(5);
  ASSERT_EQ(p_ioresult, 0);
  EXPECT_EQ(p_read_long(5), 0);
  EXPECT_EQ(p_ioresult, ERROR_ACCESS_DENIED);
  // An open that fails with a small code.
  p_assign_file(7, S(dir + "no\\such\\dir\\f.bin"));
  p_open_file(7);
  EXPECT_EQ(p_ioresult, ERROR_PATH_NOT_FOUND);
}

TEST_F(Files, BlockReadsAreCutToTheDestinationBlock) {
  p_area_cell area = 0;
  // An 8-byte block from the runtime's allocator, whose size the reads below are checked against.
  p_area_dim(&area, 8);
  // Turns the area cell into the block's address.
  char* block = static_cast<char*>(p_addr_from32(area));
  ASSERT_NE(block, nullptr);
  p_assign_file(8, S(write("c.bin", "0123456789ABCDEF")));
  p_open_file(8);
  // 16 asked into 8 bytes: only 8 are read and ERROR_INSUFFICIENT_BUFFER marks the cut.
  EXPECT_EQ(p_block_read(8, block, 0, 16), 8);
  EXPECT_EQ(p_ioresult, ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::memcmp(block, "01234567", 8), 0);
  // The file is at byte 8 now; from offset 6 two bytes fit, so "89" is read and the file moves to
  // byte 10.
  EXPECT_EQ(p_block_read(8, block, 6, 4), 2);  // from the offset to the end of the block
  EXPECT_EQ(p_ioresult, ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::memcmp(block + 6, "89", 2), 0);
  EXPECT_EQ(p_block_read(8, block, 8, 4), 0);  // no room at all
  EXPECT_EQ(p_ioresult, ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(p_block_read(8, block, -4, 4), 0);  // before the block
  EXPECT_EQ(p_ioresult, ERROR_INSUFFICIENT_BUFFER);
  // Bytes 10 to 15, "ABCDEF", fit and bring the file to its end, so the status is back at 0.
  EXPECT_EQ(p_block_read(8, block, 0, 6), 6);  // fits
  EXPECT_EQ(p_ioresult, 0);
  EXPECT_EQ(p_block_read(8, block, 0, 100), 0);  // the file is at its end: nothing was cut off
  EXPECT_EQ(p_ioresult, 0);
  p_area_dispose(&area);
}

TEST_F(Files, BlockReadIntoABlockTheRuntimeDoesNotKnow) {
  char buffer[32] = {0};
  p_assign_file(9, S(write("d.bin", "0123456789")));
  p_open_file(9);
  // A stack buffer the runtime did not allocate is not cut: the count is taken as given and the
  // file's 10 bytes are read.
  EXPECT_EQ(p_block_read(9, buffer, 4, 32 - 4), 10);
  EXPECT_EQ(p_ioresult, 0);
  EXPECT_EQ(std::memcmp(buffer + 4, "0123456789", 10), 0);
}

TEST_F(Files, NamedFileReads) {
  const std::string path = write("e.bin", "0123456789ABCDEF");
  char buffer[32] = {0};
  // Reads from the start of the named file into offset 2 of the buffer.
  EXPECT_EQ(p_read_named_file(S(path), buffer, 2, 5), 5);
  EXPECT_EQ(std::memcmp(buffer + 2, "01234", 5), 0);
  // A count of 0 reads nothing.
  EXPECT_EQ(p_read_named_file(S(path), buffer, 0, 0), 0);
  EXPECT_EQ(p_read_named_file(S(path), buffer, 0, 32), 16);  // the whole file
  EXPECT_EQ(p_last_error_code(), 0);
  // A missing file returns 0, raises 300 and keeps the name as the detail.
  EXPECT_EQ(p_read_named_file(S(dir + "missing.bin"), buffer, 0, 4), 0);
  EXPECT_EQ(p_last_error_code(), 300);
  EXPECT_EQ(T(p_error_detail()), dir + "missing.bin");
}

TEST_F(Files, NamedFileReadsAreCutToTheDestinationBlock) {
  const std::string path = write("f.bin", "0123456789ABCDEF");
  p_area_cell area = 0;
  p_area_dim(&area, 10);
  char* block = static_cast<char*>(p_addr_from32(area));
  // From offset 4 of the 10-byte block there is room for 6 of the 16 asked, so 6 are read and 276
  // is raised with the path as detail.
  EXPECT_EQ(p_read_named_file(S(path), block, 4, 16), 6);
  EXPECT_EQ(p_last_error_code(), 276);
  EXPECT_EQ(T(p_error_detail()), path);
  EXPECT_EQ(std::memcmp(block + 4, "012345", 6), 0);
  const std::string small = write("g.bin", "xy");
  EXPECT_EQ(p_read_named_file(S(small), block, 4, 16), 2);  // asks too much, but all of it fits
  EXPECT_EQ(p_last_error_code(), 0);
  p_area_dispose(&area);
}

TEST_F(Files, TextFileEndingWithANewline) {
  p_assign_file(10, S(write("t1.txt", "first\r\nsecond\r\n")));
  p_open_text(10);
  ASSERT_EQ(p_ioresult, 0);
  p_string line;
  EXPECT_EQ(p_text_eof(10), 0);
  // CR LF is stripped from the line.
  p_read_line(10, line);
  EXPECT_EQ(T(line), "first");
  EXPECT_EQ(p_text_eof(10), 0);
  p_read_line(10, line);
  EXPECT_EQ(T(line), "second");
  EXPECT_EQ(p_text_eof(10), 1);  // no empty extra line
  // A read past the end gives an empty line with status 0.
  p_read_line(10, line);
  EXPECT_EQ(T(line), "");
  EXPECT_EQ(p_ioresult, 0);
}

TEST_F(Files, TextFileWithoutTheLastNewline) {
  p_assign_file(11, S(write("t2.txt", "one\ntwo")));
  p_open_text(11);
  p_string line;
  // A bare LF ends a line too.
  p_read_line(11, line);
  EXPECT_EQ(T(line), "one");
  p_read_line(11, line);
  // The last line has no newline yet is returned whole, and eof is 1 after it.
  EXPECT_EQ(T(line), "two");
  EXPECT_EQ(p_text_eof(11), 1);
}

TEST_F(Files, LongLinesComeInPieces) {
  const std::string longline(40000, 'z');
  p_assign_file(12, S(write("t3.txt", longline + "\nend\n")));
  p_open_text(12);
  p_string line;
  p_read_line(12, line);
  // A line longer than 32767 bytes is split: the first read gives 32767 bytes and the next the
  // remaining 7233.
  EXPECT_EQ(line.length, 32767);
  p_read_line(12, line);
  EXPECT_EQ(line.length, 40000 - 32767);
  p_read_line(12, line);
  EXPECT_EQ(T(line), "end");
  EXPECT_EQ(p_text_eof(12), 1);
}

TEST_F(Files, TextFailures) {
  p_open_text(13);  // no name
  EXPECT_EQ(p_ioresult, 102);
  p_assign_file(13, S(dir + "missing.txt"));
  p_open_text(13);
  // 2 is the system code for a file that is not found.
  EXPECT_EQ(p_ioresult, 2);
  p_string line("old");
  // A read on a slot whose text open failed sets 104 and empties the line.
  p_read_line(13, line);
  EXPECT_EQ(p_ioresult, 104);
  EXPECT_EQ(T(line), "");
  p_ioresult = 0;
  // eof on that slot answers 1 and sets 104 again.
  EXPECT_EQ(p_text_eof(13), 1);
  EXPECT_EQ(p_ioresult, 104);
}

TEST_F(Files, SizeAndExistence) {
  write("h.bin", "12345");
  CreateDirectoryA((dir + "sub").c_str(), nullptr);
  EXPECT_EQ(p_file_size(S(dir + "h.bin")), 5);
  EXPECT_EQ(p_ioresult, 0);
  EXPECT_EQ(p_file_size(S(dir + "h.*")), 5);  // wildcards: the first match
  EXPECT_EQ(p_last_error_code(), 0);
  // A name that matches nothing gives -1, status 103 and warning 209 (kind 1) with the name as
  // detail.
  EXPECT_EQ(p_file_size(S(dir + "missing.bin")), -1);
  EXPECT_EQ(p_ioresult, 103);
  EXPECT_EQ(p_last_error_kind(), 1);
  EXPECT_EQ(p_last_error_code(), 209);
  EXPECT_EQ(T(p_error_detail()), dir + "missing.bin");
  // A folder gives -2 with the same status and warning.
  EXPECT_EQ(p_file_size(S(dir + "sub")), -2);
  EXPECT_EQ(p_ioresult, 103);
  EXPECT_EQ(p_last_error_code(), 209);
  p_ioresult = 55;
  // The existence query neither touches the status word nor raises: 55 survives, and the code is 0
  // because the read above cleared 209.
  EXPECT_EQ(p_file_exists(S(dir + "h.bin")), 1);
  EXPECT_EQ(p_file_exists(S(dir + "sub")), 0);
  EXPECT_EQ(p_file_exists(S(dir + "missing.bin")), 0);
  EXPECT_EQ(p_ioresult, 55);
  EXPECT_EQ(p_last_error_code(), 0);
}

TEST_F(Files, ChangeDirectory) {
  char here[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, here);
  CreateDirectoryA((dir + "sub").c_str(), nullptr);
  p_chdir(S(dir + "sub"));
  EXPECT_EQ(p_ioresult, 0);
  char now[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, now);
  // GetCurrentDirectoryA gives no trailing backslash, so one is added before comparing.
  EXPECT_EQ(std::string(now) + "\\", dir + "sub\\");
  // A folder that does not exist leaves a nonzero status.
  p_chdir(S(dir + "nope"));
  EXPECT_NE(p_ioresult, 0);
  // Back to the starting folder, so later tests resolve relative paths as before.
  p_chdir(S(here));
  EXPECT_EQ(p_ioresult, 0);
}

TEST_F(Files, StateReset) {
  p_sysvars.filemode = 0;
  p_ioresult = 9;
  // The reset sets file mode 2 and clears the status word.
  p_file_state_reset();
  EXPECT_EQ(p_sysvars.filemode, 2);
  EXPECT_EQ(p_ioresult, 0);
}

}  // namespace
