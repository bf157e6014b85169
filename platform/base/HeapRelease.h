#pragma once
// What the C library's allocator keeps of the memory the program frees. By default each thread that
// allocates is given an arena of its own (up to eight per core), and an arena keeps the pages of what
// was freed in it: the pictures of a set of decoder threads stayed resident after the threads had
// ended, and every later set, taking arenas as they came, left more behind. A few arenas for the
// whole program, and the free pages given back once a set of threads has ended, keep the resident
// memory near what is in use. Without the GNU C library both do nothing.

// The arenas the allocator may make for the whole program; called at start-up, before any thread.
void LimitHeapArenas(int arenas);
// Gives the free pages of every arena back to the system; they are mapped again when reused.
void ReleaseFreeHeap();
