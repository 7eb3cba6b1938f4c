// kavrel, the main program.
#include "app_kavrel/main_block.h"
#include "platform/version_resource.h"

VELDARO_VERSION_RESOURCE(VELDARO_PROJECT_VERSION);

// Kavrel_Main does the whole run; its 0 or 1 becomes the exit status.
int main(int argc, char** argv) { return kavrel::Kavrel_Main(argc, argv); }
