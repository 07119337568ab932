// OFFICE and STATS are static programs with SQLite inside. SQLite opens a library only to load
// an extension, which the suite never asks for, and a static program has no dynamic loader to
// do it with: the link sends that call here (-Wl,--wrap=dlopen), and it fails as a missing
// library would ("unable to open shared library").
extern "C" void* __wrap_dlopen(const char*, int) {
  return nullptr;
}
