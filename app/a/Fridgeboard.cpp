// Edition A's main program.

#include "board/a/unit1.h"
#include "toolkit/controls/Application.h"

using namespace EditionA;

int main() {
    Application->Initialize();
    // Form1 is created before Run, so the program starts with its form.
    Application->CreateForm(Form1);
    Application->Run();
}
