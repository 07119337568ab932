// OFFICE: one of our stand-ins for the suite's programs (see README.md).
#include "common/program/program.h"
#include "suite/office/office.h"

int main() {
  return sideline::runProgram([](sideline::Console& console, sideline::Files& files) {
    sideline::suite::Office office(console, files);
    office.run();
  });
}
