// The program's entry: starts the application shell and nothing else.
#include "ui/application_shell.h"

int main(int argc, char** argv) {
  return pramik::RunApplication(argc, argv);
}
