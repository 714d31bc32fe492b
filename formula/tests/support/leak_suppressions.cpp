// Linked into every formula test. CLN, under GiNaC, allocates a few bytes
// at static initialisation that it never frees; LeakSanitizer (in the
// sanitizer build) reports them at exit of every program that links it,
// test discovery included. They are not ours: suppress that one library.

extern "C" const char* __lsan_default_suppressions();  // NOLINT(readability-identifier-naming)

extern "C" const char* __lsan_default_suppressions() { return "leak:libcln.so\n"; }
