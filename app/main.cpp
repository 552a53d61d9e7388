// The orbfall executable (app/OrbfallMain.cpp has its command line).
#include "OrbfallMain.h"

int main(int argc, char** argv) {
  return orbfall_app::Main(argc, argv);
}
