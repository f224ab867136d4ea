# Sourced from the top of the tree by the scripts that run the sanitizer builds (tests, monkey,
# fuzzing): how the sanitizers report and what the leak check leaves to system libraries.
# intercept_tls_get_addr=0: the leak check of these runtimes (GCC 12, Clang 14) guesses the bounds of
# a dynamic TLS block from the 16 bytes before it when the block starts 16 bytes into a page, as
# glibc 2.19 laid them out; glibc now mallocs them, so those bytes are the allocator's chunk header,
# and the check scans a garbage range and dies ("Tracer caught signal 11") whenever the GL driver's
# block lands there. Without the guess the check has fewer roots, so it can only report more, never
# hide a leak.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
