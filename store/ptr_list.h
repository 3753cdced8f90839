// Operations on PtrList. A zeroed PtrList is an empty list.
#pragma once

#include "store/records.h"

namespace candora {

// Appends data after the tail; false when the node cannot be allocated.
bool ptrListAppend(PtrList* list, void* data);
// Starts an iteration: the cursor goes to the head.
inline void ptrListRewind(PtrList* list) { list->cursor = list->head; }
// The cursor node's data, moving the cursor on; nullptr at the end.
void* ptrListNext(PtrList* list);
// Unlinks and frees the node holding data (the first such node); false when absent.
bool ptrListRemove(PtrList* list, void* data);
bool ptrListContains(const PtrList* list, const void* data);
// Frees every node; with freeData, each data pointer is passed to it first.
void ptrListClear(PtrList* list, void (*freeData)(void*) = nullptr);

}  // namespace candora
