// pixrun: runs a PILOT lesson on an emulated PC, in a window, in the terminal or headless.
#include "pixrun/front/run.h"

int main(int argc, char** argv) {
  return pixrun::RunPixrun(argc, argv);
}
