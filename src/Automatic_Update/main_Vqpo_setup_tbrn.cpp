// Vqpo_setup_tbrn: the installer of the main program, the reseller's edition.
#include "Automatic_Update/InstallerMain.h"

int main(int argc, char *argv[])
{
    return installerMain(Edition::Vqpo_setup_tbrn(), argc, argv);
}
