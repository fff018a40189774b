// Large files format much faster when the C library backs its heap with huge pages, since a
// large run mostly pays for touching fresh memory. The C library reads that setting only when a
// program starts, so for a large input the program starts itself again with it set.
#pragma once

#include <cstddef>

/// For a file of at least kHugePagesFrom bytes, replaces the process with the same program and
/// arguments, with the C library's huge-page setting on. Returns when it does not apply or the
/// restart fails; the run then goes on in this process.
void RestartWithHugePagesForLargeFile(char** argv, const char* path);

inline constexpr long kHugePagesFrom = 1L << 20;

/// For the other runs: makes the heap grow in one large step backed by huge pages where the
/// system offers them, so that loading a large rule file (thousands of small objects) does not
/// pay for a fault on every fresh page. The heap's next blocks start on a huge-page boundary that
/// nothing has touched yet (a page touched before the advice keeps its whole 2 MB range in small
/// pages). Does nothing where the C library's setting is on. Leaves the heap's mapping threshold
/// changed: the caller sets its own afterwards.
void PrepareHeapForSmallRun();

/// For a thread that formats files: where the program's heap was prepared, the thread's own
/// heap (the C library gives each thread one) is backed by huge pages too, from a boundary that
/// nothing has touched yet. Call first thing in the thread; its first blocks are never freed.
void PrepareThreadHeap();

/// Maps in one step the next `bytes` of the heap's free top (as far as the heap reaches), so that
/// the blocks taken from it next meet no page fault one page at a time. For a load whose size is
/// known beforehand; does nothing where the system cannot.
void PrefaultHeap(size_t bytes);
