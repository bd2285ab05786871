#pragma once
// What each platform's half of the text room provides to the part both share (the cache of
// opened fonts in FontCache.cpp), besides Font::Make: the lock that guards the fonts, and the
// early start of the font system.

#include <mutex>

namespace Text {

// Every use of the fonts, their faces and caches holds this lock.
std::unique_lock<std::mutex> LockFonts();

// Starts what the first font will need on a worker thread, so that it overlaps the program's
// other start-up work; the first font opened waits for it. Idempotent.
void StartFontSystem();

} // namespace Text
