#pragma once

#include "Automatic_Update/Edition.h"

// The installer program of an edition (each edition's main() calls it).
int installerMain(const Edition &edition, int argc, char *argv[]);
