// Edition B's main program.

#include "board/b/unit1.h"
#include "toolkit/controls/Application.h"

using namespace EditionB;

static const TLibrarySelection Library(LibraryProfileB);

int main() {
    RequireDerivedFormResource = true;
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
}
