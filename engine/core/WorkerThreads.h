// Whether work may go to a worker thread. An Emscripten build without threads (a page served
// without cross-origin isolation cannot have them) does it on the calling thread instead.
#pragma once

namespace eng {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kWorkerThreads = false;
#else
inline constexpr bool kWorkerThreads = true;
#endif

}  // namespace eng
