// The program exactly as main.cpp starts it, with the first-paint marker of the start-up
// benchmark added.
#include "first_paint_marker.h"
#include "ui/application_shell.h"

int main(int argc, char** argv) {
  return pramik::RunApplication(argc, argv);
}
