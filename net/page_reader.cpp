/*
 * Implements the chunked reader. refill pulls up to capacity - 1 bytes into one heap chunk and
 * zero-terminates it; nextLine and nextToken walk that same chunk, each with its own cursor, and
 * every refill resets both cursors. A page from a URL reaches httpRead through readRequest, while
 * tests feed bytes through readMemorySource. convertPageText turns a token's EUC-JP bytes into
 * UTF-16 and keeps a per-thread cache of short non-ASCII texts.
 */
#include "net/page_reader.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "net/http_client.h"
#include "platform/codepage.h"

namespace candora {
namespace {

// Bytes the tokenizer must look at one by one.
constexpr auto kSpecial = [] {
  // A 256-entry flag table built at compile time, so the tokenizer's inner scan costs one lookup
  // per byte.
  struct Table { bool v[256] = {}; constexpr bool operator[](int i) const { return v[i]; } } t;
  t.v[static_cast<unsigned char>('<')] = t.v[static_cast<unsigned char>('>')] = true;
  // NUL is flagged so the bulk copy never carries a zero into the token; CR, LF and NUL are then
  // dropped one at a time.
  t.v[static_cast<unsigned char>('\n')] = t.v[static_cast<unsigned char>('\r')] = t.v[0] = true;
  return t;
}();

// Reads the next chunk; false at the end of the body.
bool refill(PageReader* r) {
  // A destroyed reader, whose chunk is freed, reports the end of the body instead of reading.
  if (!r->chunk) return false;
  const int n = r->read(r->source, r->chunk, r->capacity - 1);
  // One byte is always kept for the terminator: a read reporting more than capacity - 1 is clamped
  // to that, and a negative result counts as the end.
  r->bytes = n > 0 ? (n < r->capacity ? n : r->capacity - 1) : 0;
  r->chunk[r->bytes] = 0;
  r->lineCursor = 0;
  r->tokenCursor = 0;
  return r->bytes > 0;
}

int readRequest(void* source, char* buf, int cap) {
  return httpRead(static_cast<HttpRequest*>(source), buf, cap);
}

}  // namespace

bool initPageReader(PageReader* r, PageReadFn read, void* source) {
  std::memset(r, 0, sizeof *r);
  r->chunk = static_cast<char*>(std::malloc(kChunkCapacity + 1));
  if (!r->chunk) return false;
  r->chunk[0] = 0;
  r->capacity = kChunkCapacity;
  r->read = read;
  r->source = source;
  return true;
}

bool openPageReader(PageReader* r, HttpClient* client, const char* url) {
  // The source is set only after httpOpen succeeds; on failure destroyPageReader frees the chunk
  // and nulls request, so destroying again does nothing.
  if (!initPageReader(r, readRequest, nullptr)) return false;
  r->request = client ? httpOpen(client, url) : nullptr;
  if (!r->request) {
    destroyPageReader(r);
    return false;
  }
  r->source = r->request;
  return true;
}

void destroyPageReader(PageReader* r) {
  if (r->request) httpClose(r->request);
  r->request = nullptr;
  std::free(r->chunk);
  r->chunk = nullptr;
  r->capacity = 0;
  r->bytes = 0;
}

// A reader without a request, such as a memory source, always counts as complete.
bool pageReaderComplete(const PageReader* r) { return !r->request || httpCompleted(r->request); }

int nextLine(char* line, PageReader* r) {
  int n = 0;
  for (;;) {
    // When no more bytes come, any bytes already gathered for an unterminated last line are
    // discarded with the -1.
    if (r->lineCursor >= r->bytes && !refill(r)) return -1;
    while (r->lineCursor < r->bytes) {
      // Here n is 1023, so the line is returned full and the byte at lineCursor stays unread for
      // the next call.
      if (n == kLineBufferSize - 1) {  // the rest of the line comes next call
        line[n] = 0;
        return n;
      }
      const char c = r->chunk[r->lineCursor++];
      // CR and LF each end a line, so "a\r\nb" gives "a", then an empty line, then "b".
      if (c == '\n' || c == '\r') {
        line[n] = 0;
        return n;
      }
      if (c == 0) continue;  // a NUL would cut the C string short
      line[n++] = c;
    }
  }
}

int nextToken(char* token, PageReader* r) {
  // The length lives in the reader, so a token can keep growing across refills within one call.
  int& n = r->tokenLength;
  n = 0;
  // A '<' that ended the previous text token starts this one, so the tag it opens comes out whole.
  if (r->pending) {
    token[n++] = r->pending;
    r->pending = 0;
  }
  for (;;) {
    if (r->tokenCursor >= r->bytes && !refill(r)) {
      n = 0;
      return -1;
    }
    const char* p = r->chunk;
    int i = r->tokenCursor;
    const int end = r->bytes;
    while (i < end) {
      // Runs of ordinary bytes go in one copy, as far as the token's room allows.
      int run = i;
      // room is the index at which the token buffer fills: with n = 1000 and i = 10 it is 10 + 23
      // = 33, so at most 23 ordinary bytes are copied.
      const int room = i + (kTokenBufferSize - 1 - n);
      const int stop = end < room ? end : room;
      while (run < stop && !kSpecial[static_cast<unsigned char>(p[run])]) ++run;
      if (run > i) {
        std::memcpy(token + n, p + i, run - i);
        n += run - i;
        i = run;
        // The chunk ran out mid-run; the outer loop refills and keeps extending the same token.
        if (i >= end) break;
      }
      const char c = p[i];
      if (c == '<') {
        // Text before a '<' is returned on its own; the '<' is held in pending so that the next
        // call starts the tag with it.
        if (n > 0) {
          r->tokenCursor = i + 1;
          r->pending = '<';
          r->inTag = 1;
          token[n] = 0;
          const int len = n;
          n = 0;
          return len;
        }
        token[n++] = '<';
        r->inTag = 1;
        ++i;
        continue;
      }
      if (c == '\n' || c == '\r' || c == 0) {
        ++i;
        continue;
      }
      if (n == kTokenBufferSize - 1) {  // cut here; this byte starts the next token
        r->tokenCursor = i;
        token[n] = 0;
        const int len = n;
        n = 0;
        return len;
      }
      token[n++] = c;
      ++i;
      // '>' ends a token only inside a tag; outside one it stays part of the text.
      if (c == '>' && r->inTag) {
        r->tokenCursor = i;
        r->inTag = 0;
        token[n] = 0;
        const int len = n;
        n = 0;
        return len;
      }
    }
    // The chunk is used up. The partial token survives the refill, but if the body ends here it is
    // dropped and -1 returned.
    r->tokenCursor = i;
  }
}

namespace {

// Pages of one download repeat the same short non-ASCII texts (dates, labels,
// market names) on every stock, so recent conversions are kept per thread.
constexpr int kCacheSlots = 512;
constexpr int kCacheBytes = 48;
// Each slot holds at most 48 key bytes and 48 UTF-16 units, so both lengths fit in uint8_t.
struct ConvertCache {
  struct Slot {
    uint8_t bytes;
    uint8_t units;
    char key[kCacheBytes];
    char16_t text[kCacheBytes];
  } slots[kCacheSlots];
};

uint32_t hashBytes(const char* p, int n) {
  // 32-bit FNV-1a with its standard offset basis and prime.
  uint32_t h = 2166136261u;
  for (int i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 16777619u;
  return h;
}

}  // namespace

int convertPageText(const char* bytes, int n, char16_t* out) {
  if (n < 0) n = 0;
  int ascii = 0;
  while (ascii < n && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
  // Pure ASCII maps byte to unit directly, with neither the code-page call nor the cache; "<td>"
  // gives four units.
  if (ascii == n) {
    const int m = n < kConvertedUnits - 1 ? n : kConvertedUnits - 1;
    for (int i = 0; i < m; ++i) out[i] = static_cast<unsigned char>(bytes[i]);
    out[m] = 0;
    return m;
  }
  // Allocated once per thread; if the allocation fails, cache stays null and every conversion goes
  // through fromCodePage.
  thread_local std::unique_ptr<ConvertCache> cache(new (std::nothrow) ConvertCache{});
  ConvertCache::Slot* slot = nullptr;
  // Only texts up to 48 bytes are cached, and a new text whose hash lands on an occupied slot
  // replaces it.
  if (n <= kCacheBytes && cache) {
    slot = &cache->slots[hashBytes(bytes, n) % kCacheSlots];
    // An unused slot has bytes 0, while a text reaching this point has at least one non-ASCII
    // byte, so an empty slot never matches.
    if (slot->bytes == n && std::memcmp(slot->key, bytes, n) == 0) {
      std::memcpy(out, slot->text, slot->units * sizeof(char16_t));
      out[slot->units] = 0;
      return slot->units;
    }
  }
  const std::u16string wide = fromCodePage(kCp20932, std::string_view(bytes, n));
  const int m = static_cast<int>(wide.size()) < kConvertedUnits - 1 ? static_cast<int>(wide.size())
                                                                     : kConvertedUnits - 1;
  std::memcpy(out, wide.data(), m * sizeof(char16_t));
  out[m] = 0;
  if (slot && m <= kCacheBytes) {  // EUC-JP never decodes to more units than bytes
    slot->bytes = static_cast<uint8_t>(n);
    slot->units = static_cast<uint8_t>(m);
    std::memcpy(slot->key, bytes, n);
    std::memcpy(slot->text, out, m * sizeof(char16_t));
  }
  return m;
}

int readMemorySource(void* source, char* buf, int cap) {
  auto* m = static_cast<MemorySource*>(source);
  int64_t want = cap;
  // With step 0, size 2500 and cap 1023, successive reads return 1023, 1023, 454, then 0.
  if (m->step > 0 && want > m->step) want = m->step;
  const int64_t left = m->size - m->pos;
  if (want > left) want = left;
  // At the end of the data, or when pos is already past size, 0 is returned, which the reader
  // takes as the end of the body.
  if (want <= 0) return 0;
  std::memcpy(buf, m->data + m->pos, static_cast<size_t>(want));
  m->pos += want;
  return static_cast<int>(want);
}

}  // namespace candora
