// Writing the data folder's files: code page 932 text with CR LF line ends,
// and the write-to-temporary-then-rename discipline that keeps a crash from
// leaving half-written files under their real names.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace candora {

// A file written under "<path>.tmp" and moved into place by commit().
struct AtomicFile {
  std::string path;     // final name
  std::string tmpPath;  // where the bytes go until commit
  FILE* fp = nullptr;
  long long written = 0;  // bytes so far, the offset of the next byte
  bool failed = false;    // a write failed; commit will refuse
  int error = 0;          // errno of the first failure, for the message
};

bool atomicOpen(AtomicFile* f, const std::string& path);
bool atomicWrite(AtomicFile* f, const void* data, size_t n);
// Code page 932 bytes of text plus CR LF.
bool atomicWriteLine(AtomicFile* f, std::u16string_view text);
// ASCII text as given (the caller's "\n" become CR LF).
bool atomicWriteAscii(AtomicFile* f, std::string_view text);
// Flushes the temporary file (and fsyncs it when durable) and closes it;
// false on any error. Files the program never reads back skip the fsync.
bool atomicFinish(AtomicFile* f, bool durable = true);
// Renames the finished temporary file into place.
bool atomicRename(AtomicFile* f);
// Closes and removes the temporary file.
void atomicAbandon(AtomicFile* f);
// What the user is told when f could not be written: "<path> open error"
// when it never opened, otherwise the path and why the bytes did not land
// (a full disk above all).
std::u16string atomicErrorText(const AtomicFile& f);
// fsync of the folder holding path, so that renames survive a power loss.
void syncFolderOf(const std::string& path);

// A text line of a data-folder file, read with a byte limit: CR and LF
// dropped, converted from code page 932. Returns false at end of file.
// A longer line is cut at the limit and the rest of it skipped.
bool readTextLine(FILE* fp, std::u16string* line, int limit);

// Replaces each comma by a full-width comma (U+FF0C) so a name cannot split
// its CSV line.
std::u16string withoutCommas(std::u16string_view text);

}  // namespace candora
