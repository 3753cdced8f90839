/*
 * Manages PtrList nodes: each append mallocs one node, and remove and clear free nodes. Data
 * pointers are released only through clear's optional freeData. The cursor is shared iteration
 * state: appending to an empty list sets it to the new node, removal moves it past the removed
 * node, and clear resets it.
 */
#include "store/ptr_list.h"

#include <cstdlib>

namespace candora {

bool ptrListAppend(PtrList* list, void* data) {
  PtrNode* node = static_cast<PtrNode*>(std::malloc(sizeof(PtrNode)));
  if (!node) return false;
  node->next = nullptr;
  node->prev = list->tail;
  node->data = data;
  if (list->tail) {
    list->tail->next = node;
  } else {
    list->head = node;
    // An iteration begun on an empty list thereby starts at the first appended node.
    list->cursor = node;
  }
  list->tail = node;
  ++list->count;
  return true;
}

void* ptrListNext(PtrList* list) {
  PtrNode* node = list->cursor;
  if (!node) return nullptr;
  list->cursor = node->next;
  return node->data;
}

bool ptrListRemove(PtrList* list, void* data) {
  for (PtrNode* n = list->head; n; n = n->next) {
    if (n->data != data) continue;
    if (n->prev) n->prev->next = n->next; else list->head = n->next;
    if (n->next) n->next->prev = n->prev; else list->tail = n->prev;
    // Moving the cursor on keeps an iteration in progress valid when its next node is removed.
    if (list->cursor == n) list->cursor = n->next;
    --list->count;
    std::free(n);
    return true;
  }
  return false;
}

bool ptrListContains(const PtrList* list, const void* data) {
  for (const PtrNode* n = list->head; n; n = n->next)
    if (n->data == data) return true;
  return false;
}

void ptrListClear(PtrList* list, void (*freeData)(void*)) {
  PtrNode* n = list->head;
  while (n) {
    PtrNode* next = n->next;
    // freeData gets each data pointer once per node, so a pointer stored twice is passed to it
    // twice.
    if (freeData) freeData(n->data);
    std::free(n);
    n = next;
  }
  list->head = list->tail = list->cursor = nullptr;
  list->count = 0;
}

}  // namespace candora
