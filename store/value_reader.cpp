/*
 * Implements BufferedReader, where one heap buffer holds a window of the file read with pread at
 * windowStart + pos. The descriptor's own offset is never used, so a seek only changes that sum.
 * openReader must run before the other calls, and closeReader releases the file and buffer. Line
 * readers and byte readers share one window and position, so their calls can be mixed.
 */
#include "store/value_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace candora {
namespace {

// Refills the window from the current position; false at end of file.
bool refill(BufferedReader* r) {
  // Reading at the logical position means an emptied window, as after a distant seek, refills from
  // the seek target. A read error other than EINTR is treated like end of file.
  const off_t at = readerTell(r);
  ssize_t n;
  do {
    n = pread(r->fd, r->buf, kReaderBufferSize, at);
  } while (n < 0 && errno == EINTR);
  r->windowStart = at;
  r->pos = 0;
  r->windowLen = n > 0 ? static_cast<size_t>(n) : 0;
  return r->windowLen > 0;
}

}  // namespace

bool openReader(BufferedReader* r, const std::string& path) {
  // Any previous file is released first, so r must start default-initialized.
  closeReader(r);
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  // pread never writes past kReaderBufferSize, so the padding zeroed by calloc stays zero for
  // parsers that read a little beyond the data.
  r->buf = static_cast<char*>(std::calloc(1, kReaderBufferSize + kReaderPadding));
  if (!r->buf) {
    close(fd);
    return false;
  }
  r->fd = fd;
  r->fileSize = st.st_size;
  r->windowStart = 0;
  r->windowLen = 0;
  r->pos = 0;
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return true;
}

void closeReader(BufferedReader* r) {
  if (r->fd >= 0) close(r->fd);
  std::free(r->buf);
  *r = BufferedReader{};
}

bool seekReader(BufferedReader* r, off_t offset) {
  if (offset < 0 || offset > r->fileSize) return false;
  // The window's end counts as inside: pos becomes windowLen, and the next read refills from
  // there. Any other target empties the window at offset. Example: for window 0..65536, a seek to
  // 70000 sets windowStart to 70000, so the next read preads at 70000.
  if (offset >= r->windowStart && offset <= r->windowStart + static_cast<off_t>(r->windowLen)) {
    r->pos = static_cast<size_t>(offset - r->windowStart);
    return true;
  }
  r->windowStart = offset;
  r->windowLen = 0;
  r->pos = 0;
  return true;
}

int readLine(BufferedReader* r, char* out, int limit) {
  int len = 0;
  bool any = false;
  for (;;) {
    if (r->pos >= r->windowLen && !refill(r)) break;
    any = true;
    const char* start = r->buf + r->pos;
    size_t avail = r->windowLen - r->pos;
    // out needs limit + 1 bytes for the NUL. A line that crosses the window's end is assembled
    // over several refills.
    size_t room = static_cast<size_t>(limit - len);
    size_t scan = avail < room ? avail : room;
    const char* nl = static_cast<const char*>(std::memchr(start, '\n', scan));
    if (nl) {
      size_t take = static_cast<size_t>(nl - start);
      std::memcpy(out + len, start, take);
      len += static_cast<int>(take);
      r->pos += take + 1;
      break;
    }
    std::memcpy(out + len, start, scan);
    len += static_cast<int>(scan);
    r->pos += scan;
    if (len >= limit) break;  // the rest comes back as the next line
  }
  // -1 comes only when no byte was available, so a last line without an LF is still returned. A
  // line of exactly limit bytes comes back followed by an empty line for its LF.
  if (!any) return -1;
  if (len > 0 && out[len - 1] == '\r') --len;
  out[len] = '\0';
  return len;
}

int readLineView(BufferedReader* r, const char** line, char* scratch, int limit) {
  // The fast path needs the LF inside the window and within limit bytes. The view is not
  // NUL-terminated, so only the returned length bounds it.
  if (r->pos < r->windowLen) {
    const char* start = r->buf + r->pos;
    const size_t avail = r->windowLen - r->pos;
    const size_t scan = avail < static_cast<size_t>(limit) ? avail : static_cast<size_t>(limit);
    const char* nl = static_cast<const char*>(std::memchr(start, '\n', scan));
    if (nl) {
      int len = static_cast<int>(nl - start);
      r->pos += static_cast<size_t>(len) + 1;
      if (len > 0 && start[len - 1] == '\r') --len;
      *line = start;
      return len;
    }
  }
  *line = scratch;
  return readLine(r, scratch, limit);
}

size_t peekBytes(BufferedReader* r, const char** data, size_t n) {
  // Only an exhausted window is refilled, so near the window's end fewer than n bytes can come
  // back even before end of file.
  if (r->pos >= r->windowLen && !refill(r)) return 0;
  const size_t avail = r->windowLen - r->pos;
  *data = r->buf + r->pos;
  return avail < n ? avail : n;
}

size_t readBytes(BufferedReader* r, void* dst, size_t n) {
  char* d = static_cast<char*>(dst);
  size_t done = 0;
  while (done < n) {
    // Unlike peekBytes, this keeps refilling until n bytes are copied, so a short count means end
    // of file or a read error.
    if (r->pos >= r->windowLen && !refill(r)) break;
    size_t avail = r->windowLen - r->pos;
    size_t take = n - done < avail ? n - done : avail;
    std::memcpy(d + done, r->buf + r->pos, take);
    r->pos += take;
    done += take;
  }
  return done;
}

}  // namespace candora
