// morv: the sampling-error teaching program.
#include "host/window.h"
#include "morv/app/program.h"

int main(int argc, char** argv) {
  return morv::RunMorv(argc, argv, host::CreatePlatform);
}
