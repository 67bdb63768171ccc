#pragma once

namespace oravel {

// glibc gives each thread that allocates a heap arena of its own and keeps
// what was freed in it. The app's threads (the embedded backend's workers,
// SQLite, Qt's helpers) allocate little beside the interface, yet their
// arenas held tens of megabytes; they share one heap instead. Call first in
// main, before any thread starts.
void shareOneHeapArena();

}  // namespace oravel
