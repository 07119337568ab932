// The program a test puts in progs/ in place of the next one of a hand-off: it appends its
// name to ran.log, then begins and commits a run on data/ as any program would, so a run the
// program before left pending to it stands.
#include <cstdio>
#include <filesystem>

#include "common/files/files.h"
#include "common/numbers/failure.h"

int main(int argc, char** argv) {
  const std::filesystem::path root = std::filesystem::current_path();
  if (std::FILE* log = std::fopen((root / "ran.log").c_str(), "a")) {
    std::fprintf(log, "%s\n", argc > 1 ? argv[1] : "?");
    std::fclose(log);
  }
  try {
    sideline::Files files(root / "data");
    files.beginRun();
    files.commitRun();
  } catch (const sideline::Failure& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  return 0;
}
