// A buffered reader over one page body, cutting it into lines or into HTML
// tokens (a whole tag, or the text between two tags). The body is pulled in
// chunks of at most 1023 bytes from a source; no page is ever held whole.
#pragma once

#include <cstdint>

namespace candora {

struct HttpClient;
struct HttpRequest;

// Pulls up to cap bytes into buf; 0 at the end of the body (or on an error,
// which looks the same to the parsers).
using PageReadFn = int (*)(void* source, char* buf, int cap);

constexpr int kChunkCapacity = 1024;     // a read asks for capacity - 1 bytes
constexpr int kLineBufferSize = 1024;    // caller's line buffer
constexpr int kTokenBufferSize = 1024;   // caller's token buffer
constexpr int kConvertedUnits = 512;     // UTF-16 units of one converted token

struct PageReader {
  PageReadFn read;
  void* source;
  HttpRequest* request;  // owned when the page came from a URL
  char* chunk;           // kChunkCapacity + 1 bytes
  int capacity;          // 0 once destroyed
  int bytes;             // delivered by the last read
  int lineCursor;        // next unread byte, line mode
  int tokenCursor;       // next unread byte, token mode
  char pending;          // a '<' that ended the previous token, else 0
  int inTag;
  int tokenLength;
};

// A reader over any source. False when the chunk cannot be allocated.
bool initPageReader(PageReader* r, PageReadFn read, void* source);
// Opens url on client; false when the URL cannot be opened (r is then
// already destroyed and safe to destroy again).
bool openPageReader(PageReader* r, HttpClient* client, const char* url);
// Closes the request when open and frees the chunk; idempotent.
void destroyPageReader(PageReader* r);
// After the body ended: true when it arrived whole (always for a source
// other than a URL), false when the transfer broke off or was aborted.
bool pageReaderComplete(const PageReader* r);

// The next line (CR and LF end a line and are not stored; at most 1023
// bytes, the rest comes with the next call), zero-terminated in line. Its
// length, or -1 at the end of the body; a partial last line is dropped.
int nextLine(char* line, PageReader* r);

// The next token, zero-terminated in token: a tag from '<' to '>', or the
// text between two tags. CR and LF vanish everywhere. A token is cut at
// kTokenBufferSize - 1 bytes; the rest comes as the next token. Its length,
// or -1 at the end of the body; a partial last token is dropped.
int nextToken(char* token, PageReader* r);

// EUC-JP bytes -> UTF-16 into out (kConvertedUnits, zero-terminated, cut at
// the limit); returns the unit count. Undecodable bytes become U+FFFD.
int convertPageText(const char* bytes, int n, char16_t* out);

// A source over bytes in memory that delivers at most `step` bytes per read,
// so tests and benchmarks can place chunk boundaries anywhere.
struct MemorySource {
  const char* data;
  int64_t size;
  int64_t pos;
  int step;  // <= 0 means no limit beyond the reader's own
};
int readMemorySource(void* source, char* buf, int cap);

}  // namespace candora
