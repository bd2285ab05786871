// Edition B's class library as a program links it: the program's one application object stands
// on LibraryProfileB.

#include "toolkit/controls/Application.h"

namespace {

TApplication TheApplication(LibraryProfileB);

} // namespace

TApplication* const Application = &TheApplication;
