// Edition A's class library as a program links it: the program's one application object stands
// on LibraryProfileA.

#include "toolkit/controls/Application.h"

namespace {

TApplication TheApplication(LibraryProfileA);

} // namespace

TApplication* const Application = &TheApplication;
