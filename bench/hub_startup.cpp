// The start-up cost of the hub: `during` run headless from its start to its first menu (a
// match week under way, no keys, so it stops there with "No more keys"), next to starting an
// empty program. Both are a fork, an exec and a wait.
//   cmake -S . -B build-bench -DSIDELINE_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target during hub_startup && build-bench/bench/hub_startup
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string record(std::string text, std::size_t length) {
  text.resize(length, '\0');
  return text;
}

// A folder with the six files the hub reads before its first menu.
fs::path matchWeekFolder() {
  const fs::path root = fs::temp_directory_path() / ("hub-startup-" + std::to_string(::getpid()));
  fs::create_directories(root / "data");
  fs::create_directories(root / "progs");
  std::string score = record("1,3,0,0,7,1\r\n", 32);
  for (int r = 2; r <= 17; ++r) score += std::string(32, '\0');
  writeFile(root / "data" / "SCORE.DAT", score + record("0\r\n", 32));
  writeFile(root / "data" / "NAME.DAT", "\"Lakeside\"\r\n\"L\"\r\n\"Lakeside Lions\"\r\n\"3\"\r\n");
  writeFile(root / "data" / "dur.dat", record("-99,0,0,0,0,0,0,0,0,0,0\r\n", 64));
  std::string over, team, mini;
  for (int k = 1; k <= 18; ++k) over += "0,0,0,0\r\n";
  for (int s = 1; s <= 28; ++s) team += std::to_string(s) + "\r\n";
  for (int p = 1; p <= 45; ++p) mini += "\"Player " + std::to_string(p) + "\",\"LB\",24,60,0,0\r\n";
  writeFile(root / "data" / "OVER.DAT", over);
  writeFile(root / "data" / "team.dat", team);
  writeFile(root / "data" / "MINI.DAT", mini);
  return root;
}

fs::path duringBinary() {
  if (const char* bin = std::getenv("SIDELINE_BIN")) return fs::path(bin) / "during";
  return fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "during";
}

// Runs program in folder with no keys; the exit status.
int runOnce(const fs::path& program, const fs::path& folder) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int none = ::open("/dev/null", O_RDWR);
    ::dup2(none, 0);
    ::dup2(none, 1);
    ::dup2(none, 2);
    ::execl(program.c_str(), program.filename().c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void startProgram(benchmark::State& state, const fs::path& program, int expectedStatus) {
  const fs::path folder = matchWeekFolder();
  if (runOnce(program, folder) != expectedStatus) {
    state.SkipWithError(("unexpected exit status from " + program.string()).c_str());
  }
  for (auto _ : state) benchmark::DoNotOptimize(runOnce(program, folder));
  fs::remove_all(folder);
}

void EmptyProgram(benchmark::State& state) {
  startProgram(state, "/bin/true", 0);
}
// Exit status 3: out of keys at the first menu, after the tables were loaded and it was drawn.
void HubToFirstMenu(benchmark::State& state) {
  startProgram(state, duringBinary(), 3);
}

BENCHMARK(EmptyProgram)->Unit(benchmark::kMillisecond);
BENCHMARK(HubToFirstMenu)->Unit(benchmark::kMillisecond);

}  // namespace
