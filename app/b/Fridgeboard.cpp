// Edition B's main program.

#include "board/b/unit1.h"
#include "toolkit/controls/Application.h"

using namespace EditionB;

int main() {
    // Set before CreateForm, so the flag already holds when Form1 is created.
    RequireDerivedFormResource = true;
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
}
