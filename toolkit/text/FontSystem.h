#pragma once
// What each platform's half of the text room provides to the part both share (the cache of
// opened fonts in FontCache.cpp), besides Font::Make: the lock that guards the fonts.

#include <mutex>

namespace Text {

// Every use of the fonts, their faces and caches holds this lock.
std::unique_lock<std::mutex> LockFonts();

} // namespace Text
