// Under the leak checker of the sanitizer build: fontconfig, which Qt uses to find fonts, keeps
// a few blocks of its own cache to the end of the process. They are not the program's.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
