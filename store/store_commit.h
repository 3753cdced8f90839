// Switching a save's files into place as one step.
//
// A save writes each file under "<name>.tmp" and fsyncs it. It then writes
// the commit record (kCommitFile: the names whose temporaries replace them)
// through its own temporary, fsyncs it and renames it into place: from that
// moment the new files are the store, whatever happens next. The renames
// follow, then the record is removed. A process killed or a machine stopped
// anywhere in between leaves either no record (the old files are untouched;
// stale temporaries are ignored) or a whole record, which the next reader or
// writer of the folder finishes through settleFolder() before it looks at any
// file. So a folder always reads as exactly the old store or exactly the new.
#pragma once

#include <string>
#include <vector>

#include "platform/ui.h"

namespace candora {

constexpr char kCommitFile[] = "commit.csv";

// Test seam: called before each step of a save; returning false makes that
// step fail as a full disk would. Steps: "value", "index", "quick", "len"
// (the store files), "commit" (the record), "rename" (before each rename).
using WriteFaultHook = bool (*)(const char* step);
void setWriteFaultHook(WriteFaultHook hook);
bool writeStepAllowed(const char* step);

// The finished temporaries of one save, waiting for the switch.
struct StagedFiles {
  std::string folder;
  std::vector<std::string> names;  // final names inside folder, in switch order
};

// Where the temporary of name goes: "<folder>/<name>.tmp".
std::string stagedPath(const StagedFiles& staged, const std::string& name);
bool isStaged(const StagedFiles& staged, const std::string& name);

// Writes the commit record and switches every staged file into place. False
// when the record could not be written (the temporaries are removed and the
// old files stay) or a rename failed after it (the record stays, so the next
// settleFolder() finishes the switch).
bool commitStaged(StagedFiles* staged);

// Removes the staged temporaries; the old files stay.
void abandonStaged(StagedFiles* staged);

// Results of settleFolder.
enum SettleResult {
  kSettleNothing = 0,   // no interrupted save
  kSettleFinished = 1,  // an interrupted save was finished
  kSettleFailed = -1,   // a record is there but a rename failed: the files are mixed
};

// Finishes the switch of a save interrupted after its commit record was
// written. Every reader and writer of a folder's store calls it first; it
// costs one failed open when there is nothing to do. A record that is not
// whole (never written by a save) is removed without switching anything.
int settleFolder(const std::string& folder);

// The same, telling the user when the switch cannot be finished. False then.
bool settleFolder(const std::string& folder, Messages& messages);

// fsync of a folder, so that the renames in it survive a power loss.
void syncFolder(const std::string& folder);

}  // namespace candora
