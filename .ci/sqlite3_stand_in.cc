// A stand-in sqlite3.exe for wine, which has no sqlite3 of its own: it
// keeps the arguments as cmd hands them on, in the first free
// sqlite3-call-N, NUL after each, for the Linux sqlite3 to run with.
#include <cstdio>
int main(int argc, char** argv) {
  char name[32];
  for (int call = 1;; ++call) {
    std::snprintf(name, sizeof name, "sqlite3-call-%d", call);
    if (FILE* taken = std::fopen(name, "rb")) {
      std::fclose(taken);
      continue;
    }
    FILE* out = std::fopen(name, "wb");
    for (int i = 1; i < argc; ++i) std::fprintf(out, "%s%c", argv[i], 0);
    return std::fclose(out) == 0 ? 0 : 1;
  }
}
