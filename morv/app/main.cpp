// morv: the sampling-error teaching program.
#include "host/window.h"
#include "morv/app/program.h"

int main(int argc, char** argv) {
  morv::RunMorv(argc, argv, host::CreatePlatform);
}
