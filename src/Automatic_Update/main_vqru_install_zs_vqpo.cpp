// vqru_install_zs_vqpo: the installer of the sibling spreadsheet-import product.
#include "Automatic_Update/InstallerMain.h"

int main(int argc, char *argv[])
{
    return installerMain(Edition::vqru_install_zs_vqpo(), argc, argv);
}
