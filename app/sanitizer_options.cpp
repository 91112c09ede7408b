// The sanitizer build of the program: its own leak check at exit is off.
//
// LeakSanitizer's tracer, while it stops the threads at the program's exit,
// faults now and then on a dynamic-TLS record that the renderer's start
// leaves (it opens and closes libraries of its own); which run meets it
// depends on how the process lies in memory, so a test that starts the
// program fails with the tracer's fault though the program did its work.
// The program is still checked for memory errors and undefined behaviour
// in every run, and the tests run the same code in their own processes,
// where the leak check stays on.  ASAN_OPTIONS can still turn it back on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
