// A 64 KiB buffered reader over a file descriptor. It remembers the file
// position of its buffer window, so a seek that lands inside the window only
// moves within the buffer: reading a full text store seeks once per stock,
// almost always to the byte the previous stock ended at.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace candora {

constexpr size_t kReaderBufferSize = 65536;
// Readable bytes past the window's end, so that parsers may load a whole
// short line (64 bytes) at once near the window's end.
constexpr size_t kReaderPadding = 64;
// Lines longer than this come back in chunks of this many bytes.
constexpr int kLineLimit = 255;

struct BufferedReader {
  int fd = -1;
  off_t windowStart = 0;  // file offset of buf[0]
  size_t windowLen = 0;   // valid bytes in buf
  size_t pos = 0;         // next byte to hand out
  off_t fileSize = 0;
  char* buf = nullptr;
};

bool openReader(BufferedReader* r, const std::string& path);
void closeReader(BufferedReader* r);
// False when offset is negative or beyond the end of the file.
bool seekReader(BufferedReader* r, off_t offset);
inline off_t readerTell(const BufferedReader* r) { return r->windowStart + static_cast<off_t>(r->pos); }
// Copies up to limit bytes of the next line into out (NUL-terminated, LF and CR
// dropped); returns its length, or -1 at end of file. A line longer than
// limit is returned in limit-byte chunks, each as a line of its own.
int readLine(BufferedReader* r, char* out, int limit = kLineLimit);
// Like readLine, but when the whole line lies inside the buffer window it is
// not copied: *line points into the window (valid until the next call).
// Otherwise the line is copied into scratch (limit + 1 bytes) as readLine does.
int readLineView(BufferedReader* r, const char** line, char* scratch, int limit = kLineLimit);
// Points *data at the next bytes inside the window (refilling an exhausted
// window) without consuming them; returns how many are there (at most n),
// 0 at end of file. Consume them with skipBytes.
size_t peekBytes(BufferedReader* r, const char** data, size_t n);
inline void skipBytes(BufferedReader* r, size_t n) { r->pos += n; }
// Reads up to n bytes; returns how many were read (less at end of file).
size_t readBytes(BufferedReader* r, void* dst, size_t n);

}  // namespace candora
